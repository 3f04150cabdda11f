#include "services/SoapClient.h"
#include "services/SoapClient_p.h"

#include "core/Errors.h"

#include <QDomDocument>
#include <QUrl>

namespace Soap {

namespace {

const QString wsdlNs = QStringLiteral("http://schemas.xmlsoap.org/wsdl/");
const QString wsdlSoapNs = QStringLiteral("http://schemas.xmlsoap.org/wsdl/soap/");

} // namespace

Wsdl Wsdl::parse(const QByteArray &text, const QString &baseUrl, const QString &service,
                 const QString &port)
{
    QDomDocument doc;
    if (!doc.setContent(text, true))
        throw CoderError(QStringLiteral("WSDL无法读取：") + shown(QUrl(baseUrl)));
    const QDomElement root = doc.documentElement();
    if (root.namespaceURI() != wsdlNs || root.localName() != QLatin1String("definitions"))
        throw CoderError(QStringLiteral("WSDL无法读取：") + shown(QUrl(baseUrl)));

    Wsdl result;
    QString bindingName;
    for (QDomElement s = root.firstChildElement(QStringLiteral("service")); !s.isNull();
         s = s.nextSiblingElement(QStringLiteral("service"))) {
        if (s.namespaceURI() != wsdlNs || s.attribute(QStringLiteral("name")) != service)
            continue;
        for (QDomElement p = s.firstChildElement(QStringLiteral("port")); !p.isNull();
             p = p.nextSiblingElement(QStringLiteral("port"))) {
            if (p.attribute(QStringLiteral("name")) != port)
                continue;
            for (QDomElement a = p.firstChildElement(QStringLiteral("address")); !a.isNull();
                 a = a.nextSiblingElement(QStringLiteral("address")))
                if (a.namespaceURI() == wsdlSoapNs && a.hasAttribute(QStringLiteral("location")))
                    result.endpoint = QUrl(baseUrl).resolved(QUrl(a.attribute(QStringLiteral("location")))).toString();
            bindingName = localPart(p.attribute(QStringLiteral("binding")));
        }
    }
    if (result.endpoint.isEmpty())
        throw CoderError(QStringLiteral("WSDL中没有服务") + service + QLatin1Char('/') + port);

    for (QDomElement b = root.firstChildElement(QStringLiteral("binding")); !b.isNull();
         b = b.nextSiblingElement(QStringLiteral("binding"))) {
        if (b.attribute(QStringLiteral("name")) != bindingName)
            continue;
        for (QDomElement op = b.firstChildElement(QStringLiteral("operation")); !op.isNull();
             op = op.nextSiblingElement(QStringLiteral("operation"))) {
            const QDomElement so = op.firstChildElement(QStringLiteral("operation"));
            if (!so.isNull() && so.namespaceURI() == wsdlSoapNs)
                result.soapActions.insert(op.attribute(QStringLiteral("name")),
                                          so.attribute(QStringLiteral("soapAction")));
        }
    }

    const QDomElement types = root.firstChildElement(QStringLiteral("types"));
    for (QDomElement sc = types.firstChildElement(QStringLiteral("schema")); !sc.isNull();
         sc = sc.nextSiblingElement(QStringLiteral("schema"))) {
        if (sc.namespaceURI() != xsdNs)
            continue;
        Schema schema;
        schema.qualified = sc.attribute(QStringLiteral("elementFormDefault")) == QLatin1String("qualified");
        for (QDomElement ct = sc.firstChildElement(QStringLiteral("complexType")); !ct.isNull();
             ct = ct.nextSiblingElement(QStringLiteral("complexType"))) {
            const QDomElement seq = ct.firstChildElement(QStringLiteral("sequence"));
            const QDomElement item = seq.firstChildElement(QStringLiteral("element"));
            if (!item.isNull() && item.attribute(QStringLiteral("maxOccurs")) == QLatin1String("unbounded"))
                schema.itemNames.insert(ct.attribute(QStringLiteral("name")), item.attribute(QStringLiteral("name")));
        }
        result.schemas.insert(sc.attribute(QStringLiteral("targetNamespace")), schema);
    }
    return result;
}

bool Wsdl::qualified(const QString &ns) const
{
    auto it = schemas.constFind(ns);
    return it == schemas.constEnd() || it->qualified;
}

QString Wsdl::itemName(const QString &ns, const QString &arrayType, const QString &fallback) const
{
    auto it = schemas.constFind(ns);
    if (it == schemas.constEnd())
        return fallback;
    return it->itemNames.value(arrayType, fallback);
}

} // namespace Soap
