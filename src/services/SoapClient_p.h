#pragma once

#include <QString>
#include <QUrl>

// What the SOAP client's sources share; not for use outside them.
namespace Soap {

inline const QString envNs = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
inline const QString xsiNs = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
inline const QString xsdNs = QStringLiteral("http://www.w3.org/2001/XMLSchema");

// An address as it may appear in an error: without user name or password.
inline QString shown(const QUrl &url)
{
    return url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery);
}

inline QString localPart(const QString &qname)
{
    const int colon = qname.indexOf(QLatin1Char(':'));
    return colon < 0 ? qname : qname.mid(colon + 1);
}

} // namespace Soap
