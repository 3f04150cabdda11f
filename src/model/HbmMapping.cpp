#include "model/HbmMapping.h"

#include "model/XmlPatcher.h"

#include "core/Common.h"
#include "core/Errors.h"

#include <QDomDocument>
#include <QFileInfo>
#include <QSet>

namespace {

QString where(const QDomNode &node, const QString &path)
{
    return node.nodeName() + QStringLiteral("，") + path;
}

// An attribute whose text is needed: absent is an error.
QString neededAttribute(const QDomNode &node, const QString &name, const QString &path)
{
    const QDomElement element = node.toElement();
    if (element.isNull() || !element.hasAttribute(name))
        throw CoderError(QStringLiteral("映射文件缺少属性“") + name + QStringLiteral("”（") + where(node, path)
                         + QStringLiteral("）"));
    return element.attribute(name);
}

// The "length" of a node, 16 when it has none.
int lengthOf(const QDomNode &node, const QString &path)
{
    const QDomElement element = node.toElement();
    if (element.isNull() || !element.hasAttribute(QStringLiteral("length")))
        return 16;
    bool ok = false;
    const int length = element.attribute(QStringLiteral("length")).toInt(&ok);
    if (!ok)
        throw CoderError(QStringLiteral("映射文件中的长度不是整数：") + element.attribute(QStringLiteral("length"))
                         + QStringLiteral("（") + path + QStringLiteral("）"));
    return length;
}

QString nodeText(const QDomNode &node)
{
    return node.isElement() ? node.toElement().text() : node.nodeValue();
}

// The class element: the first child node of the root.
QDomElement classElement(QDomDocument &doc, const QString &path)
{
    const QDomElement root = doc.documentElement();
    if (root.isNull() || !root.hasChildNodes())
        throw CoderError(QStringLiteral("映射文件中没有类的定义：") + path);
    const QDomNode first = root.firstChild();
    if (!first.isElement())
        throw CoderError(QStringLiteral("映射文件中没有类的定义：") + path);
    return first.toElement();
}

// A class name taken from a mapping file becomes part of a path: refuse what is no name.
void checkClassName(const QString &name, const QString &path)
{
    if (name.trimmed().isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name.contains(QChar(0)))
        throw CoderError(QStringLiteral("映射文件中的类名无效：“") + name + QStringLiteral("”（") + path
                         + QStringLiteral("）"));
}

// A class name as Hibernate reads it: a short one is in the mapping's package.
QString inPackage(const QString &className, const QDomDocument &doc)
{
    const QString package = doc.documentElement().attribute(QStringLiteral("package"));
    return className.contains(QLatin1Char('.')) || package.isEmpty() ? className
                                                                      : package + QLatin1Char('.') + className;
}

// The many-to-one a file is read through: its property and its entity.
struct Link
{
    QString Owner;
    QString entity;
    QString ClassName;
};

// One reading of a module. The visited classes are kept as folded keys too:
// a long chain of links looks each class up in one step.
struct Reading
{
    TModelCode &Model;
    QSet<QString> visited;
};

void setOwner(TPrototype &p, const Link &link)
{
    p.Owner = link.Owner;
    p.OwnerEntity = link.entity;
    p.OwnerClassName = link.ClassName;
}

PrototypePtr idPrototypeOf(const QDomNode &node, const QString &prefix, const Link &link, const QString &path)
{
    auto p = std::make_shared<TPrototype>();
    p->Kind = QStringLiteral("id");
    p->Name = prefix + neededAttribute(node, QStringLiteral("name"), path);
    p->JavaType = neededAttribute(node, QStringLiteral("type"), path);
    const QDomElement column = node.firstChildElement(QStringLiteral("column"));
    p->Length = column.isNull() ? 16 : lengthOf(column, path);
    const QDomElement generator = node.firstChildElement(QStringLiteral("generator"));
    p->Generated = !(generator.hasAttribute(QStringLiteral("class"))
                     && generator.attribute(QStringLiteral("class")) == QLatin1String("assigned"));
    setOwner(*p, link);
    p->Own = prefix.isEmpty();
    return p;
}

PrototypePtr propertyPrototypeOf(const QDomNode &node, const QString &prefix, const Link &link,
                                  const QString &path)
{
    auto p = std::make_shared<TPrototype>();
    p->Kind = QStringLiteral("property");
    const QString name = neededAttribute(node, QStringLiteral("name"), path);
    p->Name = prefix + name;
    p->JavaType = neededAttribute(node, QStringLiteral("type"), path);
    const QDomNode first = node.firstChild();
    if (first.isNull())
        throw CoderError(QStringLiteral("映射文件中的属性“") + name + QStringLiteral("”没有column元素（") + path
                         + QStringLiteral("）"));
    p->Length = lengthOf(first, path);
    p->Label = first.hasChildNodes() ? nodeText(first.firstChild()) : name;
    setOwner(*p, link);
    p->Own = prefix.isEmpty();
    p->Generated = false;
    return p;
}

// Sets "name=value" of a strategy text on an element; anything but exactly one "=" changes nothing.
void applyStrategy(XmlPatcher &file, const QDomNode &node, const QString &strategy)
{
    if (strategy.isEmpty())
        return;
    const StringArray parts = SplitString(strategy, QStringLiteral("="));
    if (parts.size() == 2)
        file.setAttribute(node.toElement(), parts.at(0), parts.at(1));
}

QString folderPath(const QString &dir)
{
    QString d = stripSeparators(dir);
    if (!d.isEmpty() && !d.endsWith(QLatin1Char('/')))
        d += QLatin1Char('/');
    return d;
}

void readClassChildren(XmlPatcher &file, const QDomElement &cls, const QString &path, const QString &prefix,
                       Reading &reading, const Link &link);

void readMapping(const QString &fileName, const QString &prefix, Reading &reading, const Link &link)
{
    TModelCode &Model = reading.Model;
    const QString path = stripSeparators(fileName.isEmpty() ? Model.HibernateFileName : fileName);
    XmlPatcher file(path);
    QDomElement cls = classElement(file.doc(), path);

    if (prefix.isEmpty()) {
        if (Model.ChangeHibernate) {
            file.removeAttribute(cls, QStringLiteral("catalog"));
            file.removeAttribute(cls, QStringLiteral("schema"));
        }
        if (Model.Dynamic) {
            file.setAttribute(cls, QStringLiteral("dynamic-insert"), QStringLiteral("true"));
            file.setAttribute(cls, QStringLiteral("dynamic-update"), QStringLiteral("true"));
        }
    }

    try {
        readClassChildren(file, cls, path, prefix, reading, link);
    } catch (...) {
        // The changes of the children handled before the error are kept.
        try {
            file.save();
        } catch (const CoderError &) {
            // the first error is the one to report
        }
        throw;
    }
    file.save();
}

void readClassChildren(XmlPatcher &file, const QDomElement &cls, const QString &path, const QString &prefix,
                       Reading &reading, const Link &link)
{
    TModelCode &Model = reading.Model;
    for (QDomNode child = cls.firstChild(); !child.isNull(); child = child.nextSibling()) {
        const QString kind = child.isElement() ? child.nodeName() : QString();
        if (kind == QLatin1String("id")) {
            PrototypePtr p = idPrototypeOf(child, prefix, link, path);
            Model.Prototypes.Put(p->Name, p);
            Model.FieldNames << p->Name;
            if (!prefix.isEmpty())
                Model.AssocIdNames << p->Name;
            else
                Model.IdPrototype = p;
        } else if (kind == QLatin1String("property")) {
            PrototypePtr p = propertyPrototypeOf(child, prefix, link, path);
            Model.Prototypes.Put(p->Name, p);
            Model.FieldNames << p->Name;
        } else if (kind == QLatin1String("many-to-one")) {
            const QString className = neededAttribute(child, QStringLiteral("class"), path);
            const QString shortName = ShortClassName(className);
            checkClassName(shortName, path);
            if (!reading.visited.contains(foldedKey(shortName))) {
                Model.VisitedClasses << shortName;
                reading.visited.insert(foldedKey(shortName));
                const QString name = neededAttribute(child, QStringLiteral("name"), path);
                readMapping(folderPath(Model.HibernatePath) + shortName + QStringLiteral(".hbm.xml"),
                            prefix + name + QLatin1Char('.'), reading,
                            Link{name, shortName, inPackage(className, file.doc())});
            }
            if (prefix.isEmpty())
                applyStrategy(file, child, Model.ManyToOne);
        } else if (kind == QLatin1String("set")) {
            if (prefix.isEmpty())
                applyStrategy(file, child, Model.OneToMany);
        }
    }
}

} // namespace

void ReadHbmMapping(const QString &FileName, const QString &Prefix, TModelCode &Model, const QString &Owner)
{
    Reading reading{Model, {}};
    reading.visited.reserve(Model.VisitedClasses.size());
    for (const QString &visited : Model.VisitedClasses)
        reading.visited.insert(foldedKey(visited));
    readMapping(FileName, Prefix, reading, Link{Owner, QString(), QString()});
}

void ReadModelPrototypes(TModel &Model)
{
    const QString path = stripSeparators(Model.HbmFile);
    XmlPatcher file(path);
    const QDomElement cls = classElement(file.doc(), path);
    for (QDomNode child = cls.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement())
            continue;
        PrototypePtr p;
        if (child.nodeName() == QLatin1String("id"))
            p = idPrototypeOf(child, QString(), Link(), path);
        else if (child.nodeName() == QLatin1String("property"))
            p = propertyPrototypeOf(child, QString(), Link(), path);
        if (p)
            Model.Prototypes.Put(p->Name, p);
    }
}

void ReadHbmClassName(const QString &FileName, QString &Name)
{
    const QString path = stripSeparators(FileName);
    XmlPatcher file(path);
    const QDomElement cls = classElement(file.doc(), path);
    const QString name = neededAttribute(cls, QStringLiteral("name"), path);
    checkClassName(name, path);
    Name = inPackage(name, file.doc());
}

namespace {

QString asciiLower(const QString &s)
{
    QString out = s;
    for (QChar &c : out)
        if (c.unicode() >= 'A' && c.unicode() <= 'Z')
            c = QChar(c.unicode() + 32);
    return out;
}

} // namespace

QString FindServiceBeanId(const QString &Dir, const QString &EntityName, const QStringList &Files)
{
    const QString target = QStringLiteral("applicationcontext-") + asciiLower(EntityName) + QStringLiteral(".xml");
    for (const QString &name : Files) {
        if (asciiLower(name) != target)
            continue;
        const QString path = folderPath(Dir) + name;
        XmlPatcher file(path);
        const QDomElement root = file.doc().documentElement();
        for (QDomNode bean = root.firstChild(); !bean.isNull(); bean = bean.nextSibling()) {
            const QDomElement element = bean.toElement();
            if (!element.isNull() && element.hasAttribute(QStringLiteral("parent"))
                && element.attribute(QStringLiteral("parent")) == QLatin1String("baseTxService"))
                return neededAttribute(element, QStringLiteral("id"), path);
        }
    }
    return {};
}

QString ShortClassName(const QString &S)
{
    return S.mid(S.lastIndexOf(QLatin1Char('.')) + 1).left(999);
}
