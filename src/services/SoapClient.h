#pragma once

#include "core/Transfer.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class QXmlStreamWriter;

// A small SOAP 1.1 document/literal client over QtNetwork: records with
// assigned flags, the registrations that fix what travels on the wire, the
// invocation object that reads the WSDL and posts the calls. Calls are
// synchronous (a local event loop) and give up after a time-out; https
// certificates are verified. Every failure is a CoderError.
namespace Soap {

class TRemotable;
class PropertyVisitor;

// A property value and whether it was ever written (only assigned properties travel).
template <typename T>
class Prop
{
public:
    const T &get() const { return m_value; }
    operator const T &() const { return m_value; }
    bool assigned() const { return m_assigned; }
    void set(const T &value)
    {
        m_value = value;
        m_assigned = true;
    }
    Prop &operator=(const T &value)
    {
        set(value);
        return *this;
    }

private:
    T m_value{};
    bool m_assigned = false;
};

// A record-typed property, seen by the SOAP layer without knowing the type.
class RecordSlot
{
public:
    virtual ~RecordSlot() = default;
    bool assigned() const { return m_assigned; }
    virtual TRemotable *record() const = 0;
    virtual QString itemType() const = 0;
    // Puts a new empty record in place and returns it.
    virtual TRemotable *make() = 0;
    // Assigns no record (nil on the wire).
    virtual void setNull() = 0;
    // Hands the record over to out and clears the reference; the flag stays.
    virtual void take(std::vector<std::shared_ptr<TRemotable>> &out) = 0;

protected:
    bool m_assigned = false;
};

template <typename T>
class RecordProp : public RecordSlot
{
public:
    const std::shared_ptr<T> &get() const { return m_value; }
    T *operator->() const { return m_value.get(); }
    explicit operator bool() const { return bool(m_value); }
    void set(std::shared_ptr<T> value)
    {
        m_value = std::move(value);
        m_assigned = true;
    }
    RecordProp &operator=(std::shared_ptr<T> value)
    {
        set(std::move(value));
        return *this;
    }
    TRemotable *record() const override { return m_value.get(); }
    QString itemType() const override { return QString::fromLatin1(T::TypeName); }
    TRemotable *make() override
    {
        set(std::make_shared<T>());
        return m_value.get();
    }
    void setNull() override { set(nullptr); }
    void take(std::vector<std::shared_ptr<TRemotable>> &out) override
    {
        if (m_value)
            out.push_back(std::move(m_value));
        m_value.reset();
    }

private:
    std::shared_ptr<T> m_value;
};

// An array-of-records property.
class ArraySlot
{
public:
    virtual ~ArraySlot() = default;
    bool assigned() const { return m_assigned; }
    virtual QString arrayType() const = 0;
    virtual QString itemType() const = 0;
    virtual int count() const = 0;
    virtual TRemotable *item(int i) const = 0;
    // Makes the array assigned and empty.
    virtual void reset() = 0;
    // Appends a new empty record (or a nil item) and returns it.
    virtual TRemotable *append(bool nil) = 0;
    // Hands the items over to out, first to last, then empties the array.
    virtual void take(std::vector<std::shared_ptr<TRemotable>> &out) = 0;

protected:
    bool m_assigned = false;
};

template <typename T>
class ArrayProp : public ArraySlot
{
public:
    using Array = QList<std::shared_ptr<T>>;
    const Array &get() const { return m_value; }
    operator const Array &() const { return m_value; }
    void set(const Array &value)
    {
        m_value = value;
        m_assigned = true;
    }
    ArrayProp &operator=(const Array &value)
    {
        set(value);
        return *this;
    }
    QString arrayType() const override { return QString::fromLatin1(T::ArrayName); }
    QString itemType() const override { return QString::fromLatin1(T::TypeName); }
    int count() const override { return int(m_value.size()); }
    TRemotable *item(int i) const override { return m_value.at(i).get(); }
    void reset() override
    {
        m_value.clear();
        m_assigned = true;
    }
    TRemotable *append(bool nil) override
    {
        m_value.append(nil ? nullptr : std::make_shared<T>());
        m_assigned = true;
        return m_value.last().get();
    }
    void take(std::vector<std::shared_ptr<TRemotable>> &out) override
    {
        for (auto &item : m_value)
            if (item)
                out.push_back(std::move(item));
        m_value.clear();
    }

private:
    Array m_value;
};

enum PropFlag { Nillable = 0, NotNillable = 1 };

// Visits the properties of a record in declaration order, by property name.
class PropertyVisitor
{
public:
    virtual ~PropertyVisitor() = default;
    virtual void visit(const char *name, Prop<QString> &p, int flags = Nillable) = 0;
    virtual void visit(const char *name, Prop<int> &p, int flags = Nillable) = 0;
    virtual void visit(const char *name, Prop<bool> &p, int flags = Nillable) = 0;
    // An any: a value of any simple type.
    virtual void visit(const char *name, Prop<QVariant> &p, int flags = Nillable) = 0;
    // ArrayOfString.
    virtual void visit(const char *name, Prop<QStringList> &p, int flags = Nillable) = 0;
    virtual void visit(const char *name, RecordSlot &p, int flags = Nillable) = 0;
    virtual void visit(const char *name, ArraySlot &p, int flags = Nillable) = 0;
};

// The base of every record.
class TRemotable
{
public:
    virtual ~TRemotable() = default;
    virtual const char *typeName() const = 0;
    virtual void properties(PropertyVisitor &v) = 0;

protected:
    // Destroyers of owning records call this: arrays first, then records, each
    // in declaration order. Nested parts are freed one after another, not by
    // recursion, so that a long chain of records cannot exhaust the stack.
    void releaseOwned();
};

// What one service has registered: its contract and the types that travel
// through it. Namespaces are kept as their suffix before the organisation's
// domain, or whole where they stand without it.
class Registry
{
public:
    struct Contract
    {
        QString namespaceSuffix;
        QString encoding = QStringLiteral("UTF-8");
        QString soapAction;   // default action, empty
        bool document = true; // document/literal, wrapped
        QString returnName = QStringLiteral("out");
    };

    // Contract registration, by the contract's identity.
    void registerInterface(const QString &guid, const Contract &contract);
    // A type under its XML name; wholeNamespace for a namespace without the domain.
    void registerXsClass(const QString &typeName, const QString &xmlName, const QString &nsSuffix,
                         bool wholeNamespace = false);
    void registerExternalPropName(const QString &typeName, const QString &propName,
                                  const QString &xmlName);

    QString guid() const { return m_guid; }
    const Contract &contract() const { return m_contract; }
    bool knows(const QString &typeName) const { return m_types.contains(typeName); }
    QString xmlName(const QString &typeName) const;
    // The type's namespace with the given domain; throws for a type not registered.
    QString typeNamespace(const QString &typeName, const QString &domain) const;
    QString contractNamespace(const QString &domain) const;
    QString propXmlName(const QString &typeName, const QString &propName) const;
    // The type name registered under an XML name (empty when none).
    QString typeOfXmlName(const QString &xmlName) const;

    static QString namespaceOf(const QString &suffix, const QString &domain);

private:
    struct TypeEntry
    {
        QString xmlName;
        QString ns;
        bool whole = false;
    };
    QString m_guid;
    Contract m_contract;
    QHash<QString, TypeEntry> m_types;
    QHash<QString, QString> m_propNames;
};

// The organisation's domain that ends the services' namespaces: config.ini,
// [server] domain. Throws when it is not set.
QString serviceDomain();

// What the client takes from a service's WSDL.
struct Wsdl
{
    struct Schema
    {
        bool qualified = true;
        // complexType name -> element name of its repeated item (arrays)
        QHash<QString, QString> itemNames;
    };
    QString endpoint;
    QHash<QString, QString> soapActions; // operation -> soapAction
    QHash<QString, Schema> schemas;      // targetNamespace -> schema

    // Reads the endpoint of the named service and port; throws when the
    // document cannot be read or lacks them.
    static Wsdl parse(const QByteArray &text, const QString &baseUrl, const QString &service,
                      const QString &port);
    bool qualified(const QString &ns) const;
    QString itemName(const QString &ns, const QString &arrayType, const QString &fallback) const;
};

// The remote-invocation object: a WSDL location with service and port, or an
// endpoint address. Binding again re-points it; the WSDL is read on the first
// call after a binding.
class THTTPRIO
{
public:
    void setWsdlLocation(const QString &url);
    void setService(const QString &name);
    void setPort(const QString &name);
    void setUrl(const QString &url);
    QString wsdlLocation() const { return m_wsdlLocation; }
    QString Service() const { return m_service; }
    QString Port() const { return m_port; }
    QString URL() const { return m_url; }

    // The WSDL in force (read when a WSDL location is set), empty when bound by URL.
    const Wsdl &wsdl();
    QString endpoint();

private:
    QString m_wsdlLocation, m_service, m_port, m_url;
    std::unique_ptr<Wsdl> m_wsdl;
};

// Binds rio to a WSDL address with its service and port, or (useWsdl false)
// to a plain endpoint. Without an rio a new one is made: rio then points to it
// and the caller keeps the returned owner.
std::unique_ptr<THTTPRIO> bind(THTTPRIO *&rio, bool useWsdl, const QString &addr, const QString &service,
                               const QString &port);

// The time limits of a WSDL read or a call: given up after 30000 ms without
// progress or 30000 ms from its start unless set otherwise.
Transfer::Limits &limits();

// Writes parameters into the request's operation element.
class RequestWriter
{
public:
    RequestWriter(QXmlStreamWriter &w, const Registry &reg, const Wsdl &wsdl, const QString &domain);
    void string(const QString &name, const QString &value);
    // A record parameter of the given type (nil when null).
    void record(const QString &name, TRemotable *value, const QString &typeName);
    void array(const QString &name, const QList<TRemotable *> &items, const QString &itemType,
               const QString &arrayType);
    // The record's assigned properties as children of the current element.
    void properties(TRemotable &value);

private:
    friend class WriteVisitor;
    void startElement(const QString &ns, const QString &name);
    QString childNamespace(const QString &typeName) const;
    void arrayItems(const QList<TRemotable *> &items, const QString &itemType, const QString &arrayType);

    QXmlStreamWriter &m_w;
    const Registry &m_reg;
    const Wsdl &m_wsdl;
    QString m_domain;
    QString m_paramNs; // namespace of the operation's parameters
};

// One element of an answer as read. The client keeps its own small tree: text
// stays as sent (whitespace-only text included) and the depth is bounded.
struct Node
{
    QString ns;   // namespace URI
    QString name; // local name
    QString text; // the character data directly inside
    QString nil;  // xsi:nil as written
    QString type; // xsi:type as written
    std::vector<std::unique_ptr<Node>> children;

    // xsi:nil "true" or "1".
    bool isNil() const;
};

// Elements nested deeper than this make an answer unreadable.
constexpr int maxDepth = 256;

// Reads XML text into a tree; throws CoderError for text that is not
// well-formed, a document type declaration or nesting beyond maxDepth.
std::unique_ptr<Node> parseXml(const QByteArray &text);

// Reads a record's properties from an element; unknown children are skipped.
void readProperties(const Node &element, TRemotable &value, const Registry &reg);

template <typename T>
QList<std::shared_ptr<T>> readArray(const Node *element, const Registry &reg)
{
    QList<std::shared_ptr<T>> result;
    if (!element)
        return result;
    for (const auto &e : element->children) {
        if (e->isNil()) {
            result.append(nullptr);
            continue;
        }
        auto item = std::make_shared<T>();
        readProperties(*e, *item, reg);
        result.append(item);
    }
    return result;
}

template <typename T>
std::shared_ptr<T> readRecord(const Node *element, const Registry &reg)
{
    if (!element || element->isNil())
        return nullptr;
    auto item = std::make_shared<T>();
    readProperties(*element, *item, reg);
    return item;
}

// The answer of one call: the result element ("out"), null when there is none.
struct Response
{
    std::unique_ptr<Node> document;
    const Node *result = nullptr;
};

// One call: posts the operation element with the parameters written by
// writeParams and returns the result element. HTTP errors, transport
// failures, time-outs, faults and unreadable answers throw CoderError.
Response invoke(THTTPRIO &rio, const Registry &reg, const QString &operation,
                const std::function<void(RequestWriter &)> &writeParams);

// A contract's invocation object, bound as Bind binds it, with the
// registrations its calls travel under.
class Binding
{
public:
    Binding(THTTPRIO *rio, bool useWsdl, const QString &addr, const QString &service, const QString &port,
            const Registry &reg);
    Response call(const QString &operation, const std::function<void(RequestWriter &)> &writeParams = {}) const;

private:
    std::unique_ptr<THTTPRIO> m_own; // before m_rio: binding may make the object
    THTTPRIO *m_rio;
    const Registry &m_reg;
};

// The envelope of a call, without sending it.
QByteArray buildRequest(const Registry &reg, const Wsdl &wsdl, const QString &domain,
                        const QString &operation,
                        const std::function<void(RequestWriter &)> &writeParams);
// Reads an answer; throws on a fault or unreadable text.
Response readResponse(const QByteArray &body, const Registry &reg);

} // namespace Soap
