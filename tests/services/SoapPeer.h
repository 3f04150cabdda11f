#pragma once

#include "TestBase.h"
#include "core/Http.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <memory>

// The loopback SOAP peer (peers/soapserver.py) standing in for the framework's
// services, with its test controls.
class SoapPeer
{
public:
    // With a certificate and its key the peer serves https.
    explicit SoapPeer(const QString &domain, const QString &certFile = QString(), const QString &keyFile = QString())
        : m_process(std::make_unique<QProcess>()),
          m_scheme(certFile.isEmpty() ? QStringLiteral("http") : QStringLiteral("https"))
    {
        QStringList arguments{sourceDir() + QStringLiteral("/peers/soapserver.py"), QStringLiteral("--domain"), domain};
        if (!certFile.isEmpty())
            arguments << QStringLiteral("--certfile") << certFile << QStringLiteral("--keyfile") << keyFile;
        m_process->start(QStringLiteral("python3"), arguments);
        if (!m_process->waitForStarted(10000))
            return;
        QByteArray pending;
        while (m_port == 0 && m_process->waitForReadyRead(10000)) {
            pending += m_process->readAllStandardOutput();
            const int nl = pending.indexOf('\n');
            if (nl >= 0 && pending.startsWith("PORT "))
                m_port = pending.mid(5, nl - 5).trimmed().toInt();
        }
    }
    ~SoapPeer()
    {
        if (m_process->state() != QProcess::NotRunning) {
            m_process->terminate();
            if (!m_process->waitForFinished(3000)) {
                m_process->kill();
                m_process->waitForFinished(3000);
            }
        }
    }
    bool isRunning() const { return m_port > 0; }
    QString baseUrl() const { return m_scheme + QStringLiteral("://127.0.0.1:%1").arg(m_port); }
    QString wsdl(const QString &service) const
    {
        return baseUrl() + QStringLiteral("/services/") + service + QStringLiteral("?wsdl");
    }
    void reset() { Http::get(baseUrl() + QStringLiteral("/control/reset")); }
    void setMode(const QString &mode) { Http::get(baseUrl() + QStringLiteral("/control/mode?set=") + mode); }
    // Comma-separated forms of the WSDL and of the messages (peers/soapserver.py).
    void setVariants(const QString &variants)
    {
        Http::get(baseUrl() + QStringLiteral("/control/variants?set=") + variants);
    }
    // The requests received since the last reset: {"wsdl": service} for a WSDL
    // read, else service, soapaction, contenttype, body, operation, params, and
    // fault or answer.
    QJsonArray calls() const
    {
        return QJsonDocument::fromJson(Http::get(baseUrl() + QStringLiteral("/control/calls"))).array();
    }
    QJsonArray posts() const
    {
        QJsonArray result;
        for (const auto &c : calls())
            if (!c.toObject().contains(QStringLiteral("wsdl")))
                result.append(c);
        return result;
    }
    QJsonArray store() const
    {
        return QJsonDocument::fromJson(Http::get(baseUrl() + QStringLiteral("/control/store"))).array();
    }

private:
    std::unique_ptr<QProcess> m_process;
    QString m_scheme;
    int m_port = 0;
};
