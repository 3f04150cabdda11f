#include "core/Http.h"

#include "core/Errors.h"
#include "core/Transfer.h"

#include <QCoreApplication>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QThread>
#include <QUrl>

#include <exception>

namespace Http {

namespace {
Transfer::Limits g_limits{30000, 60000};

// The reply's own buffer; what arrives beyond it waits in the socket.
constexpr qint64 kReadBuffer = 256 * 1024;

using Sink = std::function<void(const QByteArray &chunk)>;

bool OnUserInterfaceThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

QString MegaBytes(qint64 bytes)
{
    return QString::number(double(bytes) / (1024 * 1024), 'f', bytes % (1024 * 1024) ? 1 : 0) + QStringLiteral(" MB");
}

void Fetch(const QString &url, const Progress &progress, qint64 maxBytes, const Sink &sink)
{
    QString text = url;
    text.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QUrl address = QUrl::fromUserInput(text);
    if (!address.isValid() || (address.scheme() != QLatin1String("http") && address.scheme() != QLatin1String("https")))
        throw CoderError(QStringLiteral("无效的地址：") + shown(url));

    QNetworkAccessManager manager;
    manager.setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    QNetworkReply *reply = manager.get(request);
    reply->setReadBufferSize(kReadBuffer);

    // Why the request was ended here, when the wait says Ended.
    enum class Refusal { TooLarge, Redirect, Failed };
    Refusal refusal = Refusal::Failed;
    QString refusedTarget;
    std::exception_ptr failure;
    qint64 received = 0;
    Transfer::Wait wait(reply, g_limits, OnUserInterfaceThread());
    // Nothing may be thrown through the event loop: a failure is kept, the
    // request ends and the failure is thrown once the loop has returned.
    auto end = [&](Refusal why) {
        if (wait.end())
            refusal = why;
    };
    auto drain = [&] {
        try {
            while (wait.stop() == Transfer::Stop::None && reply->bytesAvailable() > 0) {
                const QByteArray chunk = reply->read(kReadBuffer);
                received += chunk.size();
                if (received > maxBytes) {
                    end(Refusal::TooLarge);
                    return;
                }
                sink(chunk);
            }
        } catch (...) {
            failure = std::current_exception();
            end(Refusal::Failed);
        }
    };

    QObject::connect(reply, &QNetworkReply::redirected, wait.context(), [&](const QUrl &to) {
        if (redirectAllowed(reply->url(), to, address)) {
            emit reply->redirectAllowed();
        } else {
            refusedTarget = to.toString();
            end(Refusal::Redirect);
        }
    });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, wait.context(), [&] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > maxBytes)
            end(Refusal::TooLarge);
    });
    QObject::connect(reply, &QIODevice::readyRead, wait.context(), drain);
    QObject::connect(reply, &QNetworkReply::downloadProgress, wait.context(), [&](qint64 got, qint64 total) {
        if (!progress || wait.stop() != Transfer::Stop::None)
            return;
        try {
            progress(got, total);
        } catch (...) {
            failure = std::current_exception();
            end(Refusal::Failed);
        }
    });

    // The window keeps its input; the program's end (or the thread's quit)
    // leaves this loop as it leaves every other one. Only a request on the
    // user-interface thread is held to the deadline.
    const bool cancelled = wait.run() == Transfer::Stop::None && !reply->isFinished();
    if (cancelled)
        reply->abort();
    else
        drain();

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString reason = reply->errorString();
    const bool failed = reply->error() != QNetworkReply::NoError;
    reply->deleteLater();
    switch (wait.stop()) {
    case Transfer::Stop::Ended:
        switch (refusal) {
        case Refusal::Failed:
            std::rethrow_exception(failure);
        case Refusal::TooLarge:
            throw CoderError(QStringLiteral("下载内容超过上限（") + MegaBytes(maxBytes) + QStringLiteral("）：") + shown(url));
        case Refusal::Redirect:
            throw CoderError(QStringLiteral("拒绝重定向到其他主机：") + shown(refusedTarget));
        }
        break;
    case Transfer::Stop::Idle:
        throw CoderError(QStringLiteral("连接超时：") + shown(url));
    case Transfer::Stop::Deadline:
        throw CoderError(QStringLiteral("请求超时：") + shown(url));
    case Transfer::Stop::None:
        break;
    }
    if (cancelled)
        throw CoderError(QStringLiteral("请求已取消：") + shown(url));
    if (failed || status >= 400)
        throw CoderError(QStringLiteral("下载失败：") + shown(url) + QStringLiteral(" (") +
                         (status ? QString::number(status) : shown(reason)) + QLatin1Char(')'));
}

} // namespace

int timeout()
{
    return g_limits.idle();
}

void setTimeout(int ms)
{
    g_limits.setIdle(ms);
}

int deadline()
{
    return g_limits.deadline();
}

void setDeadline(int ms)
{
    g_limits.setDeadline(ms);
}

bool redirectAllowed(const QUrl &from, const QUrl &to, const QUrl &asked)
{
    if (to.host().compare(asked.host(), Qt::CaseInsensitive) != 0)
        return false;
    const QString scheme = to.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    return scheme == QLatin1String("http") && from.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0;
}

QString shown(const QString &url)
{
    // Any "scheme://user:password@" in the text loses what stands before "@".
    static const QRegularExpression userInfo(QStringLiteral("([A-Za-z][A-Za-z0-9+.-]*:[/\\\\]{2})[^/\\\\@\\s]*@"));
    QString text = url;
    text.replace(userInfo, QStringLiteral("\\1"));
    return text;
}

QByteArray get(const QString &url, const Progress &progress, qint64 maxBytes)
{
    QByteArray body;
    Fetch(url, progress, maxBytes, [&body](const QByteArray &chunk) { body += chunk; });
    return body;
}

void download(const QString &url, const QString &path, const Progress &progress, qint64 maxBytes)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw CoderError(QStringLiteral("无法写入文件：") + path);
    try {
        Fetch(url, progress, maxBytes, [&](const QByteArray &chunk) {
            if (out.write(chunk) != chunk.size())
                throw CoderError(QStringLiteral("无法写入文件：") + path);
        });
        if (!out.flush())
            throw CoderError(QStringLiteral("无法写入文件：") + path);
        out.close();
    } catch (...) {
        out.close();
        out.remove();
        throw;
    }
}

} // namespace Http
