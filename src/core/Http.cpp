#include "core/Http.h"

#include "core/Errors.h"
#include "core/Transfer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <exception>

namespace Http {

namespace {
// Any real link, however slow, brings 16 KB a minute; a server that sends a
// byte now and then to stay clear of the idle time-out does not.
Transfer::Limits g_limits{30000, 60000, 60000, 16 * 1024};

// The reply's own buffer; what arrives beyond it waits in the socket.
constexpr qint64 kReadBuffer = 256 * 1024;

// Redirects followed for one request before it is taken for a loop.
constexpr int kMaxRedirects = 20;

using Sink = std::function<void(const QByteArray &chunk)>;

bool onUserInterfaceThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

QString megaBytes(qint64 bytes)
{
    return QString::number(double(bytes) / (1024 * 1024), 'f', bytes % (1024 * 1024) ? 1 : 0) + QStringLiteral(" MB");
}

QString stallRule(const Transfer::Limits &limits)
{
    const qint64 bytes = limits.stallBytes();
    const QString amount = bytes >= 1024 && bytes % 1024 == 0 ? QString::number(bytes / 1024) + QStringLiteral(" KB")
                                                              : QString::number(bytes) + QStringLiteral(" 字节");
    return QString::number(limits.stallWindow() / 1000.0) + QStringLiteral(" 秒内收到不足 ") + amount;
}

bool isSuccess(int status)
{
    return status >= 200 && status < 300;
}

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// One request of a fetch: the body of a 2xx answer goes to the sink; a
// redirect gives the address it names; anything else throws.
QUrl fetchOne(QNetworkAccessManager &manager, const QUrl &address, const Transfer::Limits &limits, bool withDeadline,
              const QString &url, const Progress &progress, qint64 maxBytes, const Sink &sink)
{
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    QNetworkReply *reply = manager.get(request);
    reply->setReadBufferSize(kReadBuffer);

    // Why the request was ended here, when the wait says Ended.
    enum class Refusal { TooLarge, Answered, Failed };
    Refusal refusal = Refusal::Failed;
    std::exception_ptr failure;
    int status = 0;
    // Not a 2xx answer: what it says is in its status and headers.
    bool answered = false;
    QByteArray location;
    qint64 received = 0;
    Transfer::Wait wait(reply, limits, withDeadline);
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
                if (answered)
                    continue;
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

    // Only a 2xx answer has the body asked for; the body of any other is dropped.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, wait.context(), [&] {
        status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (!isSuccess(status)) {
            location = reply->rawHeader("Location");
            answered = true;
            // Qt sets the reply's own error right after this signal.
            QTimer::singleShot(0, wait.context(), [&] { end(Refusal::Answered); });
            return;
        }
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > maxBytes)
            end(Refusal::TooLarge);
    });
    QObject::connect(reply, &QIODevice::readyRead, wait.context(), drain);
    QObject::connect(reply, &QNetworkReply::downloadProgress, wait.context(), [&](qint64 got, qint64 total) {
        if (!progress || answered || wait.stop() != Transfer::Stop::None)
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

    if (!status)
        status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString reason = reply->errorString();
    const QNetworkReply::NetworkError error = reply->error();
    const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
    reply->deleteLater();
    switch (wait.stop()) {
    case Transfer::Stop::Ended:
        switch (refusal) {
        case Refusal::Failed:
            std::rethrow_exception(failure);
        case Refusal::TooLarge:
            throw CoderError(QStringLiteral("下载内容超过上限（") + megaBytes(maxBytes) + QStringLiteral("）：") + shown(url));
        case Refusal::Answered:
            break;
        }
        break;
    case Transfer::Stop::Idle:
        throw CoderError(QStringLiteral("连接超时：") + shown(url));
    case Transfer::Stop::Deadline:
        throw CoderError(QStringLiteral("请求超时：") + shown(url));
    case Transfer::Stop::Stalled:
        throw CoderError(QStringLiteral("下载过慢（") + stallRule(limits) + QStringLiteral("）：") + shown(url));
    case Transfer::Stop::None:
        break;
    }
    if (cancelled)
        throw CoderError(QStringLiteral("请求已取消：") + shown(url));
    if (isRedirect(status) && !location.isEmpty()) {
        const QUrl target(QString::fromUtf8(location));
        if (target.isValid())
            return address.resolved(target);
    }
    if (isSuccess(status) && error == QNetworkReply::RemoteHostClosedError) {
        const QString of = announced.isValid() ? QStringLiteral(" / ") + QString::number(announced.toLongLong()) : QString();
        throw CoderError(QStringLiteral("连接在收到 ") + QString::number(received) + of +
                         QStringLiteral(" 字节后被服务器关闭：") + shown(url));
    }
    if (!isSuccess(status) || error != QNetworkReply::NoError)
        throw CoderError(QStringLiteral("下载失败：") + shown(url) + QStringLiteral(" (") +
                         (status ? QString::number(status) : shown(reason)) + QLatin1Char(')'));
    return QUrl();
}

void fetch(const QString &url, const Progress &progress, qint64 maxBytes, const Sink &sink)
{
    QString text = url;
    text.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QUrl address = QUrl::fromUserInput(text);
    if (!address.isValid() || (address.scheme() != QLatin1String("http") && address.scheme() != QLatin1String("https")))
        throw CoderError(QStringLiteral("无效的地址：") + shown(url));

    // Redirects are followed here, one request after the other: each target is
    // checked before it is asked, and the count tells a loop.
    QNetworkAccessManager manager;
    manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    const bool withDeadline = onUserInterfaceThread();
    QElapsedTimer clock;
    clock.start();
    QUrl current = address;
    for (int redirects = 0;; ++redirects) {
        // The deadline holds for the request with all its redirects.
        const qint64 left = qMax<qint64>(0, g_limits.deadline() - clock.elapsed());
        const Transfer::Limits limits(g_limits.idle(), int(left), g_limits.stallWindow(), g_limits.stallBytes());
        const QUrl next = fetchOne(manager, current, limits, withDeadline, url, progress, maxBytes, sink);
        if (next.isEmpty())
            return;
        if (!redirectAllowed(current, next, address))
            throw CoderError(QStringLiteral("拒绝重定向到其他主机：") + shown(next.toString()));
        if (redirects == kMaxRedirects)
            throw CoderError(QStringLiteral("重定向次数过多（超过 ") + QString::number(kMaxRedirects) +
                             QStringLiteral(" 次，可能是循环重定向）：") + shown(url));
        current = next;
    }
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

int stallWindow()
{
    return g_limits.stallWindow();
}

qint64 stallBytes()
{
    return g_limits.stallBytes();
}

void setStall(int windowMs, qint64 bytes)
{
    g_limits.setStall(windowMs, bytes);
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
    fetch(url, progress, maxBytes, [&body](const QByteArray &chunk) { body += chunk; });
    return body;
}

void download(const QString &url, const QString &path, const Progress &progress, qint64 maxBytes)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw CoderError(QStringLiteral("无法写入文件：") + path);
    try {
        fetch(url, progress, maxBytes, [&](const QByteArray &chunk) {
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
