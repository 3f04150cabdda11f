#include "services/SoapClient.h"
#include "services/SoapClient_p.h"

#include "core/Errors.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace Soap {

namespace {

Transfer::Limits g_limits{30000, 30000};

// What came back from one HTTP exchange.
struct Exchange
{
    int status = 0;
    QByteArray body;
};

// Sends one request (a POST when body is given, else a GET) and waits for the
// answer within limits(). A time-out or a transport failure throws.
Exchange send(QNetworkAccessManager &manager, const QNetworkRequest &request, const QByteArray *body)
{
    QNetworkReply *reply = body ? manager.post(request, *body) : manager.get(request);
    Transfer::Wait wait(reply, g_limits);
    // The windows take no input until the answer is in: a second click cannot
    // start a call inside this one.
    const bool timedOut = wait.run(QEventLoop::ExcludeUserInputEvents) != Transfer::Stop::None;

    Exchange result;
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString reason = reply->errorString();
    const bool transportFailed = reply->error() != QNetworkReply::NoError && result.status == 0;
    result.body = reply->readAll();
    reply->deleteLater();
    if (timedOut)
        throw CoderError(QStringLiteral("连接超时：") + shown(request.url()));
    if (transportFailed)
        throw CoderError(QStringLiteral("连接失败：") + shown(request.url()) + QStringLiteral(" (") + reason
                         + QLatin1Char(')'));
    return result;
}

} // namespace

Transfer::Limits &limits()
{
    return g_limits;
}

void THTTPRIO::setWsdlLocation(const QString &url)
{
    m_wsdlLocation = url;
    m_wsdl.reset();
}

void THTTPRIO::setService(const QString &name)
{
    m_service = name;
    m_wsdl.reset();
}

void THTTPRIO::setPort(const QString &name)
{
    m_port = name;
    m_wsdl.reset();
}

void THTTPRIO::setUrl(const QString &url)
{
    m_url = url;
    m_wsdlLocation.clear();
    m_wsdl.reset();
}

const Wsdl &THTTPRIO::wsdl()
{
    if (!m_wsdl) {
        if (m_wsdlLocation.isEmpty()) {
            m_wsdl = std::make_unique<Wsdl>();
            m_wsdl->endpoint = m_url;
        } else {
            QString location = m_wsdlLocation;
            location.replace(QLatin1Char('\\'), QLatin1Char('/'));
            const QUrl address = QUrl::fromUserInput(location);
            if (!address.isValid()
                || (address.scheme() != QLatin1String("http") && address.scheme() != QLatin1String("https")))
                throw CoderError(QStringLiteral("无效的地址：") + shown(address));
            QNetworkAccessManager manager;
            manager.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
            QNetworkRequest request(address);
            request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
            const Exchange answer = send(manager, request, nullptr);
            if (answer.status < 200 || answer.status >= 300)
                throw CoderError(QStringLiteral("WSDL无法读取：") + shown(address) + QStringLiteral(" (")
                                 + QString::number(answer.status) + QLatin1Char(')'));
            m_wsdl = std::make_unique<Wsdl>(Wsdl::parse(answer.body, m_wsdlLocation, m_service, m_port));
        }
    }
    return *m_wsdl;
}

QString THTTPRIO::endpoint()
{
    return wsdl().endpoint;
}

Response invoke(THTTPRIO &rio, const Registry &reg, const QString &operation,
                const std::function<void(RequestWriter &)> &writeParams)
{
    const QString domain = serviceDomain();
    const Wsdl &wsdl = rio.wsdl();
    const QUrl address(wsdl.endpoint);
    if (!address.isValid()
        || (address.scheme() != QLatin1String("http") && address.scheme() != QLatin1String("https")))
        throw CoderError(QStringLiteral("无效的地址：") + shown(address));
    const QByteArray body = buildRequest(reg, wsdl, domain, operation, writeParams);
    const QString action = wsdl.soapActions.value(operation, reg.contract().soapAction);

    QNetworkAccessManager manager;
    manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    QNetworkRequest request(address);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("text/xml; charset=\"utf-8\""));
    request.setRawHeader("SOAPAction", '"' + action.toUtf8() + '"');
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    const Exchange reply = send(manager, request, &body);
    const int status = reply.status;
    const QByteArray &answer = reply.body;
    if (status == 500 && !answer.isEmpty()) {
        // A fault comes with status 500; anything else there is an HTTP error.
        readResponse(answer, reg);
    }
    if (status < 200 || status >= 300)
        throw CoderError(QStringLiteral("服务调用失败：") + shown(address) + QStringLiteral(" (")
                         + QString::number(status) + QLatin1Char(')'));
    return readResponse(answer, reg);
}

std::unique_ptr<THTTPRIO> bind(THTTPRIO *&rio, bool useWsdl, const QString &addr, const QString &service,
                               const QString &port)
{
    std::unique_ptr<THTTPRIO> own;
    if (!rio) {
        own = std::make_unique<THTTPRIO>();
        rio = own.get();
    }
    if (useWsdl) {
        rio->setWsdlLocation(addr);
        rio->setService(service);
        rio->setPort(port);
    } else {
        rio->setUrl(addr);
    }
    return own;
}

Binding::Binding(THTTPRIO *rio, bool useWsdl, const QString &addr, const QString &service, const QString &port,
                 const Registry &reg)
    : m_own(bind(rio, useWsdl, addr, service, port)), m_rio(rio), m_reg(reg)
{
}

Response Binding::call(const QString &operation, const std::function<void(RequestWriter &)> &writeParams) const
{
    return invoke(*m_rio, m_reg, operation, writeParams);
}

} // namespace Soap
