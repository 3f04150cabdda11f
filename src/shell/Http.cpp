#include "shell/Http.h"

#include "shell/Errors.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <atomic>

namespace Http {

namespace {
std::atomic<int> g_timeout{30000};
}

int timeout()
{
    return g_timeout.load();
}

void setTimeout(int ms)
{
    g_timeout.store(ms);
}

QByteArray get(const QString &url, const Progress &progress)
{
    QString text = url;
    text.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QUrl address = QUrl::fromUserInput(text);
    if (!address.isValid() || (address.scheme() != QLatin1String("http") && address.scheme() != QLatin1String("https")))
        throw CoderError(QStringLiteral("无效的地址：") + url);

    QNetworkAccessManager manager;
    manager.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    QNetworkReply *reply = manager.get(request);

    QEventLoop loop;
    QTimer idle;
    idle.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(&idle, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, &loop, [&](qint64 got, qint64 total) {
        idle.start(timeout());
        if (progress)
            progress(got, total);
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    idle.start(timeout());
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString reason = reply->errorString();
    const bool failed = reply->error() != QNetworkReply::NoError;
    QByteArray body = reply->readAll();
    reply->deleteLater();
    if (timedOut)
        throw CoderError(QStringLiteral("连接超时：") + url);
    if (failed || status >= 400)
        throw CoderError(QStringLiteral("下载失败：") + url + QStringLiteral(" (") +
                         (status ? QString::number(status) : reason) + QLatin1Char(')'));
    return body;
}

} // namespace Http
