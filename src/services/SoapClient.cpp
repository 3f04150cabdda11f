#include "services/SoapClient.h"

#include "core/Errors.h"
#include "core/Ini.h"

#include <QDomDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace Soap {

namespace {

const QString EnvNs = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QString XsiNs = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
const QString XsdNs = QStringLiteral("http://www.w3.org/2001/XMLSchema");
const QString WsdlNs = QStringLiteral("http://schemas.xmlsoap.org/wsdl/");
const QString WsdlSoapNs = QStringLiteral("http://schemas.xmlsoap.org/wsdl/soap/");

Transfer::Limits g_limits{30000, 30000};

// An address as it may appear in an error: without user name or password.
QString Shown(const QUrl &url)
{
    return url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery);
}

QString LocalPart(const QString &qname)
{
    const int colon = qname.indexOf(QLatin1Char(':'));
    return colon < 0 ? qname : qname.mid(colon + 1);
}

// What came back from one HTTP exchange.
struct Exchange
{
    int status = 0;
    QByteArray body;
};

// Sends one request (a POST when body is given, else a GET) and waits for the
// answer within limits(). A time-out or a transport failure throws.
Exchange Send(QNetworkAccessManager &manager, const QNetworkRequest &request, const QByteArray *body)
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
        throw CoderError(QStringLiteral("连接超时：") + Shown(request.url()));
    if (transportFailed)
        throw CoderError(QStringLiteral("连接失败：") + Shown(request.url()) + QStringLiteral(" (") + reason
                         + QLatin1Char(')'));
    return result;
}

// Writes a text so that a carriage return arrives as one: a raw one would be
// read as a line end.
void WriteText(QXmlStreamWriter &w, const QString &text)
{
    qsizetype from = 0;
    for (qsizetype cr = text.indexOf(QLatin1Char('\r')); cr >= 0; cr = text.indexOf(QLatin1Char('\r'), from)) {
        w.writeCharacters(text.mid(from, cr - from));
        w.writeEntityReference(QStringLiteral("#13"));
        from = cr + 1;
    }
    w.writeCharacters(text.mid(from));
}

// Collects the owned parts of a record: arrays first, then records.
class TakeVisitor : public PropertyVisitor
{
public:
    explicit TakeVisitor(std::vector<std::shared_ptr<TRemotable>> &out) : m_out(out) {}
    bool arrays = true;
    void visit(const char *, Prop<QString> &, int) override {}
    void visit(const char *, Prop<int> &, int) override {}
    void visit(const char *, Prop<bool> &, int) override {}
    void visit(const char *, Prop<QVariant> &, int) override {}
    void visit(const char *, Prop<QStringList> &, int) override {}
    void visit(const char *, RecordSlot &p, int) override
    {
        if (!arrays)
            p.take(m_out);
    }
    void visit(const char *, ArraySlot &p, int) override
    {
        if (arrays)
            p.take(m_out);
    }

private:
    std::vector<std::shared_ptr<TRemotable>> &m_out;
};

// The parts still to be freed by the outermost destroyer on this thread, the
// next one last; null when no destroyer runs.
thread_local std::vector<std::shared_ptr<TRemotable>> *t_pending = nullptr;

} // namespace

void TRemotable::ReleaseOwned()
{
    std::vector<std::shared_ptr<TRemotable>> parts;
    TakeVisitor v(parts);
    Properties(v);
    v.arrays = false;
    Properties(v);
    if (t_pending) {
        // A part being freed: its own parts go next, before the parts queued earlier.
        t_pending->insert(t_pending->end(), std::make_move_iterator(parts.rbegin()),
                          std::make_move_iterator(parts.rend()));
        return;
    }
    std::vector<std::shared_ptr<TRemotable>> pending(std::make_move_iterator(parts.rbegin()),
                                                     std::make_move_iterator(parts.rend()));
    t_pending = &pending;
    while (!pending.empty()) {
        std::shared_ptr<TRemotable> part = std::move(pending.back());
        pending.pop_back();
        part.reset();
    }
    t_pending = nullptr;
}

// ---- registrations ----

void Registry::RegisterInterface(const QString &guid, const Contract &contract)
{
    m_guid = guid;
    m_contract = contract;
}

void Registry::RegisterXSClass(const QString &typeName, const QString &xmlName, const QString &nsSuffix,
                               bool wholeNamespace)
{
    m_types.insert(typeName, TypeEntry{xmlName, nsSuffix, wholeNamespace});
}

void Registry::RegisterExternalPropName(const QString &typeName, const QString &propName,
                                        const QString &xmlName)
{
    m_propNames.insert(typeName + QLatin1Char('.') + propName, xmlName);
}

QString Registry::xmlName(const QString &typeName) const
{
    auto it = m_types.constFind(typeName);
    if (it == m_types.constEnd())
        throw CoderError(QStringLiteral("未注册的类型：") + typeName);
    return it->xmlName;
}

QString Registry::Namespace(const QString &suffix, const QString &domain)
{
    return QStringLiteral("http://") + suffix + QLatin1Char('.') + domain;
}

QString Registry::typeNamespace(const QString &typeName, const QString &domain) const
{
    auto it = m_types.constFind(typeName);
    if (it == m_types.constEnd())
        throw CoderError(QStringLiteral("未注册的类型：") + typeName);
    return it->whole ? it->ns : Namespace(it->ns, domain);
}

QString Registry::contractNamespace(const QString &domain) const
{
    return Namespace(m_contract.namespaceSuffix, domain);
}

QString Registry::propXmlName(const QString &typeName, const QString &propName) const
{
    return m_propNames.value(typeName + QLatin1Char('.') + propName, propName);
}

QString Registry::typeOfXmlName(const QString &xmlName) const
{
    for (auto it = m_types.constBegin(); it != m_types.constEnd(); ++it)
        if (it->xmlName == xmlName)
            return it.key();
    return QString();
}

QString Domain()
{
    const QString domain = ReadIniValue(QStringLiteral("server"), QStringLiteral("domain"));
    if (domain.isEmpty())
        throw CoderError(QStringLiteral("config.ini中没有设置domain！"));
    return domain;
}

Transfer::Limits &limits()
{
    return g_limits;
}

// ---- WSDL ----

Wsdl Wsdl::parse(const QByteArray &text, const QString &baseUrl, const QString &service,
                 const QString &port)
{
    QDomDocument doc;
    if (!doc.setContent(text, true))
        throw CoderError(QStringLiteral("WSDL无法读取：") + Shown(QUrl(baseUrl)));
    const QDomElement root = doc.documentElement();
    if (root.namespaceURI() != WsdlNs || root.localName() != QLatin1String("definitions"))
        throw CoderError(QStringLiteral("WSDL无法读取：") + Shown(QUrl(baseUrl)));

    Wsdl result;
    QString bindingName;
    for (QDomElement s = root.firstChildElement(QStringLiteral("service")); !s.isNull();
         s = s.nextSiblingElement(QStringLiteral("service"))) {
        if (s.namespaceURI() != WsdlNs || s.attribute(QStringLiteral("name")) != service)
            continue;
        for (QDomElement p = s.firstChildElement(QStringLiteral("port")); !p.isNull();
             p = p.nextSiblingElement(QStringLiteral("port"))) {
            if (p.attribute(QStringLiteral("name")) != port)
                continue;
            for (QDomElement a = p.firstChildElement(QStringLiteral("address")); !a.isNull();
                 a = a.nextSiblingElement(QStringLiteral("address")))
                if (a.namespaceURI() == WsdlSoapNs && a.hasAttribute(QStringLiteral("location")))
                    result.endpoint = QUrl(baseUrl).resolved(QUrl(a.attribute(QStringLiteral("location")))).toString();
            bindingName = LocalPart(p.attribute(QStringLiteral("binding")));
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
            if (!so.isNull() && so.namespaceURI() == WsdlSoapNs)
                result.soapActions.insert(op.attribute(QStringLiteral("name")),
                                          so.attribute(QStringLiteral("soapAction")));
        }
    }

    const QDomElement types = root.firstChildElement(QStringLiteral("types"));
    for (QDomElement sc = types.firstChildElement(QStringLiteral("schema")); !sc.isNull();
         sc = sc.nextSiblingElement(QStringLiteral("schema"))) {
        if (sc.namespaceURI() != XsdNs)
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

// ---- invocation object ----

void THTTPRIO::SetWSDLLocation(const QString &url)
{
    m_wsdlLocation = url;
    m_wsdl.reset();
}

void THTTPRIO::SetService(const QString &name)
{
    m_service = name;
    m_wsdl.reset();
}

void THTTPRIO::SetPort(const QString &name)
{
    m_port = name;
    m_wsdl.reset();
}

void THTTPRIO::SetURL(const QString &url)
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
                throw CoderError(QStringLiteral("无效的地址：") + Shown(address));
            QNetworkAccessManager manager;
            manager.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
            QNetworkRequest request(address);
            request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
            const Exchange answer = Send(manager, request, nullptr);
            if (answer.status < 200 || answer.status >= 300)
                throw CoderError(QStringLiteral("WSDL无法读取：") + Shown(address) + QStringLiteral(" (")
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

// ---- writing ----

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
        WriteText(m_w.m_w, p.get());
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
                m_w.m_w.writeAttribute(XsiNs, QStringLiteral("nil"), QStringLiteral("true"));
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
            m_w.m_w.writeAttribute(XsiNs, QStringLiteral("type"), QStringLiteral("xsd:") + type);
            WriteText(m_w.m_w, text);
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
            WriteText(m_w.m_w, s);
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
            m_w.m_w.writeAttribute(XsiNs, QStringLiteral("nil"), QStringLiteral("true"));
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
    WriteText(m_w, value);
    m_w.writeEndElement();
}

void RequestWriter::record(const QString &name, TRemotable *value, const QString &typeName)
{
    m_reg.xmlName(typeName); // only registered types travel
    startElement(m_paramNs, name);
    if (value)
        properties(*value);
    else
        m_w.writeAttribute(XsiNs, QStringLiteral("nil"), QStringLiteral("true"));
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
            m_w.writeAttribute(XsiNs, QStringLiteral("nil"), QStringLiteral("true"));
        m_w.writeEndElement();
    }
}

void RequestWriter::properties(TRemotable &value)
{
    WriteVisitor v(*this, QString::fromLatin1(value.typeName()));
    value.Properties(v);
}

QByteArray BuildRequest(const Registry &reg, const Wsdl &wsdl, const QString &domain,
                        const QString &operation,
                        const std::function<void(RequestWriter &)> &writeParams)
{
    QByteArray body;
    QXmlStreamWriter w(&body);
    w.writeStartDocument();
    w.writeNamespace(EnvNs, QStringLiteral("soap"));
    w.writeNamespace(XsdNs, QStringLiteral("xsd"));
    w.writeNamespace(XsiNs, QStringLiteral("xsi"));
    w.writeStartElement(EnvNs, QStringLiteral("Envelope"));
    w.writeStartElement(EnvNs, QStringLiteral("Body"));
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

// ---- reading ----

bool Node::isNil() const
{
    const QString value = nil.trimmed();
    return value == QLatin1String("true") || value == QLatin1String("1");
}

std::unique_ptr<Node> ParseXml(const QByteArray &text)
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
            if (int(open.size()) >= MaxDepth)
                throw unreadable();
            auto node = std::make_unique<Node>();
            node->ns = reader.namespaceUri().toString();
            node->name = reader.name().toString();
            const QXmlStreamAttributes attributes = reader.attributes();
            node->nil = attributes.value(XsiNs, QStringLiteral("nil")).toString();
            node->type = attributes.value(XsiNs, QStringLiteral("type")).toString();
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
            p = Boolean(e->text.trimmed(), name);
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
        const QString type = LocalPart(e->type);
        const QString &text = e->text;
        bool ok = true;
        QVariant v;
        if (type == QLatin1String("int") || type == QLatin1String("short") || type == QLatin1String("byte"))
            v = text.trimmed().toInt(&ok);
        else if (type == QLatin1String("long") || type == QLatin1String("integer"))
            v = text.trimmed().toLongLong(&ok);
        else if (type == QLatin1String("boolean"))
            v = Boolean(text.trimmed(), name);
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
        ReadProperties(*e, *p.make(), m_reg);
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
                ReadProperties(*c, *item, m_reg);
        }
    }

private:
    const Node *find(const char *name) const
    {
        return m_children.value(m_reg.propXmlName(m_type, QString::fromLatin1(name)));
    }
    static bool Boolean(const QString &text, const char *name)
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

const Node *FirstChild(const Node &parent, const QString &ns, const QString &name)
{
    for (const auto &c : parent.children)
        if (c->name == name && (ns.isNull() || c->ns == ns))
            return c.get();
    return nullptr;
}

} // namespace

void ReadProperties(const Node &element, TRemotable &value, const Registry &reg)
{
    // The children of each name are read once; a repeated one keeps its first.
    ReadVisitor v(element, QString::fromLatin1(value.typeName()), reg);
    value.Properties(v);
}

Response ReadResponse(const QByteArray &body, const Registry &reg)
{
    const auto unreadable = [] { return CoderError(QStringLiteral("无法读取服务的应答")); };
    Response r;
    r.document = ParseXml(body);
    const Node &env = *r.document;
    if (env.ns != EnvNs || env.name != QLatin1String("Envelope"))
        throw unreadable();
    const Node *bodyEl = FirstChild(env, EnvNs, QStringLiteral("Body"));
    if (!bodyEl || bodyEl->children.empty())
        throw unreadable();
    const Node &first = *bodyEl->children.front();
    if (first.ns == EnvNs && first.name == QLatin1String("Fault")) {
        const Node *text = FirstChild(first, QString(), QStringLiteral("faultstring"));
        throw CoderError(QStringLiteral("服务返回错误：") + (text ? text->text : QString()));
    }
    r.result = FirstChild(first, QString(), reg.contract().returnName);
    return r;
}

Response Invoke(THTTPRIO &rio, const Registry &reg, const QString &operation,
                const std::function<void(RequestWriter &)> &writeParams)
{
    const QString domain = Domain();
    const Wsdl &wsdl = rio.wsdl();
    const QUrl address(wsdl.endpoint);
    if (!address.isValid()
        || (address.scheme() != QLatin1String("http") && address.scheme() != QLatin1String("https")))
        throw CoderError(QStringLiteral("无效的地址：") + Shown(address));
    const QByteArray body = BuildRequest(reg, wsdl, domain, operation, writeParams);
    const QString action = wsdl.soapActions.value(operation, reg.contract().soapAction);

    QNetworkAccessManager manager;
    manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    QNetworkRequest request(address);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("text/xml; charset=\"utf-8\""));
    request.setRawHeader("SOAPAction", '"' + action.toUtf8() + '"');
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    const Exchange reply = Send(manager, request, &body);
    const int status = reply.status;
    const QByteArray &answer = reply.body;
    if (status == 500 && !answer.isEmpty()) {
        // A fault comes with status 500; anything else there is an HTTP error.
        ReadResponse(answer, reg);
    }
    if (status < 200 || status >= 300)
        throw CoderError(QStringLiteral("服务调用失败：") + Shown(address) + QStringLiteral(" (")
                         + QString::number(status) + QLatin1Char(')'));
    return ReadResponse(answer, reg);
}

std::unique_ptr<THTTPRIO> Bind(THTTPRIO *&rio, bool useWsdl, const QString &addr, const QString &service,
                               const QString &port)
{
    std::unique_ptr<THTTPRIO> own;
    if (!rio) {
        own = std::make_unique<THTTPRIO>();
        rio = own.get();
    }
    if (useWsdl) {
        rio->SetWSDLLocation(addr);
        rio->SetService(service);
        rio->SetPort(port);
    } else {
        rio->SetURL(addr);
    }
    return own;
}

Binding::Binding(THTTPRIO *rio, bool useWsdl, const QString &addr, const QString &service, const QString &port,
                 const Registry &reg)
    : m_own(Bind(rio, useWsdl, addr, service, port)), m_rio(rio), m_reg(reg)
{
}

Response Binding::call(const QString &operation, const std::function<void(RequestWriter &)> &writeParams) const
{
    return Invoke(*m_rio, m_reg, operation, writeParams);
}

} // namespace Soap
