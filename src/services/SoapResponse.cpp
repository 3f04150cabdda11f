#include "services/SoapClient.h"
#include "services/SoapClient_p.h"

#include "core/Errors.h"

#include <QXmlStreamReader>

namespace Soap {

bool Node::isNil() const
{
    const QString value = nil.trimmed();
    return value == QLatin1String("true") || value == QLatin1String("1");
}

std::unique_ptr<Node> parseXml(const QByteArray &text)
{
    const auto unreadable = [] { return CoderError(QStringLiteral("无法读取服务的应答")); };
    QXmlStreamReader reader(text);
    std::unique_ptr<Node> root;
    std::vector<Node *> open; // the elements not yet closed, innermost last
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            // SOAP messages carry no document type; its entities are not wanted.
            throw unreadable();
        case QXmlStreamReader::StartElement: {
            if (int(open.size()) >= maxDepth)
                throw unreadable();
            auto node = std::make_unique<Node>();
            node->ns = reader.namespaceUri().toString();
            node->name = reader.name().toString();
            const QXmlStreamAttributes attributes = reader.attributes();
            node->nil = attributes.value(xsiNs, QStringLiteral("nil")).toString();
            node->type = attributes.value(xsiNs, QStringLiteral("type")).toString();
            Node *raw = node.get();
            if (open.empty())
                root = std::move(node);
            else
                open.back()->children.push_back(std::move(node));
            open.push_back(raw);
            break;
        }
        case QXmlStreamReader::EndElement:
            open.pop_back();
            break;
        case QXmlStreamReader::Characters:
            if (!open.empty())
                open.back()->text += reader.text();
            break;
        default:
            break;
        }
    }
    if (reader.hasError() || !root)
        throw unreadable();
    return root;
}

namespace {

class ReadVisitor : public PropertyVisitor
{
public:
    ReadVisitor(const Node &element, const QString &typeName, const Registry &reg)
        : m_reg(reg), m_type(typeName)
    {
        for (const auto &e : element.children)
            if (!m_children.contains(e->name))
                m_children.insert(e->name, e.get());
    }

    void visit(const char *name, Prop<QString> &p, int) override
    {
        if (const Node *e = find(name))
            p = e->isNil() ? QString() : e->text;
    }
    void visit(const char *name, Prop<int> &p, int) override
    {
        if (const Node *e = find(name)) {
            if (e->isNil()) {
                p = 0;
                return;
            }
            bool ok = false;
            const int v = e->text.trimmed().toInt(&ok);
            if (!ok)
                throw CoderError(QStringLiteral("无法读取的整数：") + QString::fromLatin1(name));
            p = v;
        }
    }
    void visit(const char *name, Prop<bool> &p, int) override
    {
        if (const Node *e = find(name))
            p = parseBoolean(e->text.trimmed(), name);
    }
    void visit(const char *name, Prop<QVariant> &p, int) override
    {
        const Node *e = find(name);
        if (!e)
            return;
        if (e->isNil()) {
            p = QVariant();
            return;
        }
        const QString type = localPart(e->type);
        const QString &text = e->text;
        bool ok = true;
        QVariant v;
        if (type == QLatin1String("int") || type == QLatin1String("short") || type == QLatin1String("byte"))
            v = text.trimmed().toInt(&ok);
        else if (type == QLatin1String("long") || type == QLatin1String("integer"))
            v = text.trimmed().toLongLong(&ok);
        else if (type == QLatin1String("boolean"))
            v = parseBoolean(text.trimmed(), name);
        else if (type == QLatin1String("double") || type == QLatin1String("float") || type == QLatin1String("decimal"))
            v = text.trimmed().toDouble(&ok);
        else
            v = text;
        if (!ok)
            throw CoderError(QStringLiteral("无法读取的值：") + QString::fromLatin1(name));
        p = v;
    }
    void visit(const char *name, Prop<QStringList> &p, int) override
    {
        const Node *e = find(name);
        if (!e)
            return;
        QStringList list;
        for (const auto &c : e->children)
            list << c->text;
        p = list;
    }
    void visit(const char *name, RecordSlot &p, int) override
    {
        const Node *e = find(name);
        if (!e)
            return;
        if (e->isNil()) {
            p.setNull();
            return;
        }
        readProperties(*e, *p.make(), m_reg);
    }
    void visit(const char *name, ArraySlot &p, int) override
    {
        const Node *e = find(name);
        if (!e)
            return;
        p.reset();
        if (e->isNil())
            return;
        for (const auto &c : e->children) {
            const bool nil = c->isNil();
            TRemotable *item = p.append(nil);
            if (!nil)
                readProperties(*c, *item, m_reg);
        }
    }

private:
    const Node *find(const char *name) const
    {
        return m_children.value(m_reg.propXmlName(m_type, QString::fromLatin1(name)));
    }
    static bool parseBoolean(const QString &text, const char *name)
    {
        if (text == QLatin1String("true") || text == QLatin1String("1"))
            return true;
        if (text == QLatin1String("false") || text == QLatin1String("0"))
            return false;
        throw CoderError(QStringLiteral("无法读取的布尔值：") + QString::fromLatin1(name));
    }

    const Registry &m_reg;
    QString m_type;
    QHash<QString, const Node *> m_children; // the first child of each name
};

const Node *firstChild(const Node &parent, const QString &ns, const QString &name)
{
    for (const auto &c : parent.children)
        if (c->name == name && (ns.isNull() || c->ns == ns))
            return c.get();
    return nullptr;
}

} // namespace

void readProperties(const Node &element, TRemotable &value, const Registry &reg)
{
    // The children of each name are read once; a repeated one keeps its first.
    ReadVisitor v(element, QString::fromLatin1(value.typeName()), reg);
    value.properties(v);
}

Response readResponse(const QByteArray &body, const Registry &reg)
{
    const auto unreadable = [] { return CoderError(QStringLiteral("无法读取服务的应答")); };
    Response r;
    r.document = parseXml(body);
    const Node &env = *r.document;
    if (env.ns != envNs || env.name != QLatin1String("Envelope"))
        throw unreadable();
    const Node *bodyEl = firstChild(env, envNs, QStringLiteral("Body"));
    if (!bodyEl || bodyEl->children.empty())
        throw unreadable();
    const Node &first = *bodyEl->children.front();
    if (first.ns == envNs && first.name == QLatin1String("Fault")) {
        const Node *text = firstChild(first, QString(), QStringLiteral("faultstring"));
        throw CoderError(QStringLiteral("服务返回错误：") + (text ? text->text : QString()));
    }
    r.result = firstChild(first, QString(), reg.contract().returnName);
    return r;
}

} // namespace Soap
