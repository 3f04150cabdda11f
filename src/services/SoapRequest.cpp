#include "services/SoapClient.h"
#include "services/SoapClient_p.h"

#include <QDateTime>
#include <QXmlStreamWriter>

namespace Soap {

namespace {

// Writes a text so that a carriage return arrives as one: a raw one would be
// read as a line end.
void writeText(QXmlStreamWriter &w, const QString &text)
{
    qsizetype from = 0;
    for (qsizetype cr = text.indexOf(QLatin1Char('\r')); cr >= 0; cr = text.indexOf(QLatin1Char('\r'), from)) {
        w.writeCharacters(text.mid(from, cr - from));
        w.writeEntityReference(QStringLiteral("#13"));
        from = cr + 1;
    }
    w.writeCharacters(text.mid(from));
}

} // namespace

class WriteVisitor : public PropertyVisitor
{
public:
    WriteVisitor(RequestWriter &w, const QString &typeName)
        : m_w(w), m_type(typeName), m_ns(w.childNamespace(typeName)) {}

    void visit(const char *name, Prop<QString> &p, int) override
    {
        if (!p.assigned())
            return;
        start(name);
        writeText(m_w.m_w, p.get());
        m_w.m_w.writeEndElement();
    }
    void visit(const char *name, Prop<int> &p, int) override
    {
        if (!p.assigned())
            return;
        start(name);
        m_w.m_w.writeCharacters(QString::number(p.get()));
        m_w.m_w.writeEndElement();
    }
    void visit(const char *name, Prop<bool> &p, int) override
    {
        if (!p.assigned())
            return;
        start(name);
        m_w.m_w.writeCharacters(p.get() ? QStringLiteral("true") : QStringLiteral("false"));
        m_w.m_w.writeEndElement();
    }
    void visit(const char *name, Prop<QVariant> &p, int flags) override
    {
        if (!p.assigned())
            return;
        start(name);
        const QVariant &v = p.get();
        if (!v.isValid() || v.isNull()) {
            if (!(flags & NotNillable))
                m_w.m_w.writeAttribute(xsiNs, QStringLiteral("nil"), QStringLiteral("true"));
        } else {
            QString type = QStringLiteral("string");
            QString text = v.toString();
            switch (v.typeId()) {
            case QMetaType::Bool:
                type = QStringLiteral("boolean");
                text = v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
                break;
            case QMetaType::Int:
            case QMetaType::Short:
                type = QStringLiteral("int");
                break;
            case QMetaType::LongLong:
            case QMetaType::UInt:
            case QMetaType::ULongLong:
                type = QStringLiteral("long");
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                type = QStringLiteral("double");
                text = QString::number(v.toDouble(), 'g', 17);
                break;
            case QMetaType::QDateTime:
                type = QStringLiteral("dateTime");
                text = v.toDateTime().toString(Qt::ISODateWithMs);
                break;
            default:
                break;
            }
            m_w.m_w.writeAttribute(xsiNs, QStringLiteral("type"), QStringLiteral("xsd:") + type);
            writeText(m_w.m_w, text);
        }
        m_w.m_w.writeEndElement();
    }
    void visit(const char *name, Prop<QStringList> &p, int) override
    {
        if (!p.assigned())
            return;
        start(name);
        // ArrayOfString travels in the service's namespace.
        const QString ns = m_w.m_reg.typeNamespace(QStringLiteral("ArrayOfString"), m_w.m_domain);
        const QString item = m_w.m_wsdl.itemName(ns, QStringLiteral("ArrayOfString"), QStringLiteral("string"));
        for (const QString &s : p.get()) {
            m_w.startElement(m_w.m_wsdl.qualified(ns) ? ns : QString(), item);
            writeText(m_w.m_w, s);
            m_w.m_w.writeEndElement();
        }
        m_w.m_w.writeEndElement();
    }
    void visit(const char *name, RecordSlot &p, int flags) override
    {
        if (!p.assigned())
            return;
        if (!p.record()) {
            if (flags & NotNillable)
                return;
            start(name);
            m_w.m_w.writeAttribute(xsiNs, QStringLiteral("nil"), QStringLiteral("true"));
            m_w.m_w.writeEndElement();
            return;
        }
        start(name);
        m_w.properties(*p.record());
        m_w.m_w.writeEndElement();
    }
    void visit(const char *name, ArraySlot &p, int) override
    {
        if (!p.assigned())
            return;
        start(name);
        QList<TRemotable *> items;
        for (int i = 0; i < p.count(); ++i)
            items << p.item(i);
        m_w.arrayItems(items, p.itemType(), p.arrayType());
        m_w.m_w.writeEndElement();
    }

private:
    void start(const char *name)
    {
        m_w.startElement(m_ns, m_w.m_reg.propXmlName(m_type, QString::fromLatin1(name)));
    }

    RequestWriter &m_w;
    QString m_type;
    QString m_ns;
};

RequestWriter::RequestWriter(QXmlStreamWriter &w, const Registry &reg, const Wsdl &wsdl, const QString &domain)
    : m_w(w), m_reg(reg), m_wsdl(wsdl), m_domain(domain)
{
    const QString ns = reg.contractNamespace(domain);
    m_paramNs = wsdl.qualified(ns) ? ns : QString();
}

void RequestWriter::startElement(const QString &ns, const QString &name)
{
    if (ns.isEmpty())
        m_w.writeStartElement(name);
    else
        m_w.writeStartElement(ns, name);
}

QString RequestWriter::childNamespace(const QString &typeName) const
{
    const QString ns = m_reg.typeNamespace(typeName, m_domain);
    return m_wsdl.qualified(ns) ? ns : QString();
}

void RequestWriter::string(const QString &name, const QString &value)
{
    startElement(m_paramNs, name);
    writeText(m_w, value);
    m_w.writeEndElement();
}

void RequestWriter::record(const QString &name, TRemotable *value, const QString &typeName)
{
    m_reg.xmlName(typeName); // only registered types travel
    startElement(m_paramNs, name);
    if (value)
        properties(*value);
    else
        m_w.writeAttribute(xsiNs, QStringLiteral("nil"), QStringLiteral("true"));
    m_w.writeEndElement();
}

void RequestWriter::array(const QString &name, const QList<TRemotable *> &items, const QString &itemType,
                          const QString &arrayType)
{
    startElement(m_paramNs, name);
    arrayItems(items, itemType, arrayType);
    m_w.writeEndElement();
}

void RequestWriter::arrayItems(const QList<TRemotable *> &items, const QString &itemType,
                               const QString &arrayType)
{
    const QString arrayNs = m_reg.typeNamespace(arrayType, m_domain);
    const QString itemName = m_wsdl.itemName(arrayNs, arrayType, m_reg.xmlName(itemType));
    const QString ns = m_wsdl.qualified(arrayNs) ? arrayNs : QString();
    for (TRemotable *item : items) {
        startElement(ns, itemName);
        if (item)
            properties(*item);
        else
            m_w.writeAttribute(xsiNs, QStringLiteral("nil"), QStringLiteral("true"));
        m_w.writeEndElement();
    }
}

void RequestWriter::properties(TRemotable &value)
{
    WriteVisitor v(*this, QString::fromLatin1(value.typeName()));
    value.properties(v);
}

QByteArray buildRequest(const Registry &reg, const Wsdl &wsdl, const QString &domain,
                        const QString &operation,
                        const std::function<void(RequestWriter &)> &writeParams)
{
    QByteArray body;
    QXmlStreamWriter w(&body);
    w.writeStartDocument();
    w.writeNamespace(envNs, QStringLiteral("soap"));
    w.writeNamespace(xsdNs, QStringLiteral("xsd"));
    w.writeNamespace(xsiNs, QStringLiteral("xsi"));
    w.writeStartElement(envNs, QStringLiteral("Envelope"));
    w.writeStartElement(envNs, QStringLiteral("Body"));
    w.writeStartElement(reg.contractNamespace(domain), operation);
    RequestWriter writer(w, reg, wsdl, domain);
    if (writeParams)
        writeParams(writer);
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return body;
}

} // namespace Soap
