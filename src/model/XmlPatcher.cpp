#include "model/XmlPatcher.h"

#include "core/Errors.h"
#include "core/Gbk.h"
#include "core/XmlEncoding.h"
#include "core/XmlMarkup.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

// The attributes of one start tag as they stand in the text.
struct TagAttribute {
    qsizetype spaceStart; // the blanks before the name
    qsizetype nameStart;
    QString name;
    qsizetype valueEnd;   // just after the closing quote
};

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// Scans the start tag at text[at] ("<name ...>"); returns false when it is no well-formed tag.
bool scanTag(const QString &text, qsizetype at, QList<TagAttribute> &attributes, qsizetype &nameEnd)
{
    const qsizetype n = text.size();
    if (at >= n || text.at(at) != QLatin1Char('<'))
        return false;
    qsizetype i = at + 1;
    while (i < n && !isBlank(text.at(i)) && text.at(i) != QLatin1Char('/') && text.at(i) != QLatin1Char('>'))
        ++i;
    nameEnd = i;
    for (;;) {
        const qsizetype space = i;
        while (i < n && isBlank(text.at(i)))
            ++i;
        if (i >= n)
            return false;
        if (text.at(i) == QLatin1Char('/') || text.at(i) == QLatin1Char('>'))
            return true;
        TagAttribute a;
        a.spaceStart = space;
        a.nameStart = i;
        while (i < n && !isBlank(text.at(i)) && text.at(i) != QLatin1Char('='))
            ++i;
        a.name = text.mid(a.nameStart, i - a.nameStart);
        while (i < n && isBlank(text.at(i)))
            ++i;
        if (i >= n || text.at(i) != QLatin1Char('='))
            return false;
        ++i;
        while (i < n && isBlank(text.at(i)))
            ++i;
        if (i >= n || (text.at(i) != QLatin1Char('"') && text.at(i) != QLatin1Char('\'')))
            return false;
        const qsizetype close = text.indexOf(text.at(i), i + 1);
        if (close < 0)
            return false;
        i = close + 1;
        a.valueEnd = i;
        attributes << a;
    }
}

// Entity references and attribute defaults of a mapping file, checked before the
// file is parsed: every reference must be to an entity declared in the file itself
// with its text, and neither the references nor the defaults may expand to more
// than a few times the file's size. So nothing outside the file is read, and no
// file can blow up memory.
void checkEntities(const QString &text, const QString &path)
{
    struct Declared {
        bool external = false;
        QString value;
    };
    QHash<QString, Declared> declared;
    {
        QXmlStreamReader prolog(text);
        while (!prolog.atEnd()) {
            const QXmlStreamReader::TokenType token = prolog.readNext();
            if (token == QXmlStreamReader::DTD) {
                for (const QXmlStreamEntityDeclaration &d : prolog.entityDeclarations()) {
                    Declared &e = declared[d.name().toString()];
                    // A name declared twice counts at its worst.
                    e.external = e.external || !d.systemId().isEmpty() || !d.publicId().isEmpty()
                                 || !d.notationName().isEmpty();
                    if (d.value().size() > e.value.size())
                        e.value = d.value().toString();
                }
            }
            if (token == QXmlStreamReader::StartElement || token == QXmlStreamReader::DTD)
                break;
        }
    }

    const qint64 limit = 4 * qint64(text.size()) + 65536;
    auto tooBig = [&] {
        return CoderError(QStringLiteral("映射文件中的实体展开后过大（超过") + QString::number(limit)
                          + QStringLiteral("个字符）：") + path);
    };
    QHash<QString, qint64> lengths;
    QSet<QString> open;
    std::function<qint64(QStringView)> expanded;
    auto lengthOf = [&](const QString &name) -> qint64 {
        static const QStringList predefined{QStringLiteral("amp"), QStringLiteral("lt"), QStringLiteral("gt"),
                                            QStringLiteral("quot"), QStringLiteral("apos")};
        if (name.startsWith(QLatin1Char('#')) || predefined.contains(name))
            return 1;
        const auto it = declared.constFind(name);
        if (it == declared.constEnd())
            throw CoderError(QStringLiteral("映射文件引用了未定义的实体“") + name + QStringLiteral("”：") + path);
        if (it->external)
            throw CoderError(QStringLiteral("映射文件引用了外部实体“") + name + QStringLiteral("”，不会读取：") + path);
        const auto known = lengths.constFind(name);
        if (known != lengths.constEnd())
            return *known;
        if (open.contains(name))
            throw CoderError(QStringLiteral("映射文件中的实体“") + name + QStringLiteral("”引用了自身：") + path);
        open.insert(name);
        const qint64 length = expanded(it->value);
        open.remove(name);
        lengths.insert(name, length);
        return length;
    };
    // Characters of a text with its references expanded, stopping past the limit.
    expanded = [&](QStringView value) -> qint64 {
        qint64 length = 0;
        for (qsizetype i = 0; i < value.size() && length <= limit; ++i) {
            const qsizetype semicolon = value.at(i) == QLatin1Char('&') ? value.indexOf(QLatin1Char(';'), i) : -1;
            if (semicolon < 0) {
                ++length;
                continue;
            }
            length += lengthOf(value.mid(i + 1, semicolon - i - 1).toString());
            i = semicolon;
        }
        return length;
    };

    // The document outside comments, CDATA, processing instructions and the DOCTYPE.
    qint64 total = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('<')) {
            const qsizetype end = skipNonElement(text, i);
            i = end < 0 ? i + 1 : end;
        } else if (c == QLatin1Char('&')) {
            const qsizetype semicolon = text.indexOf(QLatin1Char(';'), i);
            if (semicolon < 0)
                break; // not well-formed: the parser says so
            total += lengthOf(text.mid(i + 1, semicolon - i - 1));
            if (total > limit)
                throw tooBig();
            i = semicolon + 1;
        } else {
            ++i;
        }
    }

    // Attribute defaults of the DOCTYPE are copied into every element they apply to.
    QXmlStreamReader content(text);
    qint64 defaults = 0;
    while (!content.atEnd()) {
        if (content.readNext() != QXmlStreamReader::StartElement)
            continue;
        for (const QXmlStreamAttribute &a : content.attributes()) {
            if (a.isDefault())
                defaults += a.value().size();
            if (defaults > limit)
                throw CoderError(QStringLiteral("映射文件中的属性默认值展开后过大（超过") + QString::number(limit)
                                 + QStringLiteral("个字符）：") + path);
        }
    }
}

// The tag found in the text carries the same attribute names as the element read.
bool sameNames(const QList<TagAttribute> &attributes, const QDomElement &element)
{
    const QDomNamedNodeMap map = element.attributes();
    if (map.count() != attributes.size())
        return false;
    for (const TagAttribute &a : attributes)
        if (!element.hasAttribute(a.name))
            return false;
    return true;
}

QString escapeAttribute(const QString &value)
{
    QString out;
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '&': out += QStringLiteral("&amp;"); break;
        case '<': out += QStringLiteral("&lt;"); break;
        case '>': out += QStringLiteral("&gt;"); break;
        case '"': out += QStringLiteral("&quot;"); break;
        case '\t': out += QStringLiteral("&#9;"); break;
        case '\n': out += QStringLiteral("&#10;"); break;
        case '\r': out += QStringLiteral("&#13;"); break;
        default: out += c;
        }
    }
    return out;
}

} // namespace

class XmlPatcher::Impl
{
public:
    explicit Impl(const QString &path) : m_path(path)
    {
        QFile file(path);
        if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
            throw CoderError(QStringLiteral("找不到文件：") + path);
        m_bytes = file.readAll();
        file.close();

        QByteArray body = m_bytes;
        if (body.startsWith("\xEF\xBB\xBF")) {
            m_bom = body.left(3);
            body.remove(0, 3);
            m_codec = QStringLiteral("UTF-8");
        } else if (body.startsWith("\xFF\xFE") || body.startsWith("\xFE\xFF")) {
            m_bom = body.left(2);
            body.remove(0, 2);
            m_codec = m_bom.at(0) == '\xFF' ? QStringLiteral("UTF-16LE") : QStringLiteral("UTF-16BE");
        } else {
            m_codec = XmlEncoding::codecOf(body);
        }
        QStringDecoder decoder(m_codec.toLatin1().constData());
        if (!decoder.isValid())
            throw CoderError(QStringLiteral("不支持的文件编码：") + m_codec + QStringLiteral("（") + path + QStringLiteral("）"));
        m_text = decoder.decode(body);
        // Some converters replace bad bytes silently: only a lossless round trip is good text.
        if (decoder.hasError() || encode(m_text) != body)
            throw CoderError(QStringLiteral("文件含有无效的字符：") + path);

        checkEntities(m_text, path);
        QString message;
        int line = 0;
        int column = 0;
        if (!m_doc.setContent(m_text, &message, &line, &column))
            throw CoderError(QStringLiteral("XML文件格式错误：") + path + QStringLiteral("（第") + QString::number(line)
                             + QStringLiteral("行第") + QString::number(column) + QStringLiteral("列）") + message);
    }

    QDomDocument &doc() { return m_doc; }

    // Writes the file back when something was changed; equal content leaves it alone.
    // The mode bits decide, not the open(): root may open any file.
    void save()
    {
        if (!m_changed)
            return;
        m_changed = false;
        applyEdits();
        const QByteArray body = encode(m_text);
        QStringDecoder check(m_codec.toLatin1().constData());
        if (check.decode(body) != m_text)
            throw CoderError(QStringLiteral("映射文件的内容无法以") + m_codec + QStringLiteral("保存：") + m_path);
        const QByteArray bytes = m_bom + body;
        if (bytes == m_bytes)
            return;
        if (!Gbk::modeAllowsWriting(m_path))
            throw CoderError(QStringLiteral("映射文件是只读的，无法保存修改：") + m_path);
        Gbk::writeFileAtomically(m_path, bytes);
        m_bytes = bytes;
    }

    void setAttribute(QDomElement element, const QString &name, const QString &value)
    {
        if (element.hasAttribute(name) && element.attribute(name) == value)
            return;
        static const QRegularExpression xmlName(QStringLiteral("^[\\p{L}_:][\\p{L}\\p{N}._:\\-]*$"));
        if (!xmlName.match(name).hasMatch())
            throw CoderError(QStringLiteral("无效的属性名：") + name);
        QList<TagAttribute> attributes;
        qsizetype nameEnd = 0;
        locateForEdit(element, name, attributes, nameEnd);
        const QString written = name + QStringLiteral("=\"") + escapeAttribute(value) + QLatin1Char('"');
        bool replaced = false;
        for (const TagAttribute &a : attributes) {
            if (a.name == name) {
                m_edits.append({a.nameStart, a.valueEnd, written});
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            const qsizetype at = attributes.isEmpty() ? nameEnd : attributes.last().valueEnd;
            m_edits.append({at, at, QLatin1Char(' ') + written});
        }
        element.setAttribute(name, value);
        m_changed = true;
    }

    void removeAttribute(QDomElement element, const QString &name)
    {
        if (!element.hasAttribute(name))
            return;
        QList<TagAttribute> attributes;
        qsizetype nameEnd = 0;
        locateForEdit(element, name, attributes, nameEnd);
        for (const TagAttribute &a : attributes) {
            if (a.name == name) {
                m_edits.append({a.spaceStart, a.valueEnd, QString()});
                break;
            }
        }
        element.removeAttribute(name);
        m_changed = true;
    }

private:
    // One change of the text as read: [start, end) becomes text.
    struct Edit {
        qsizetype start;
        qsizetype end;
        QString text;
    };

    QByteArray encode(const QString &text) const
    {
        QStringEncoder encoder(m_codec.toLatin1().constData());
        QByteArray bytes = encoder.encode(text);
        if (encoder.hasError())
            throw CoderError(QStringLiteral("映射文件的内容无法以") + m_codec + QStringLiteral("保存：") + m_path);
        return bytes;
    }

    // Makes the collected changes in one pass; edits of one place keep their order.
    void applyEdits()
    {
        if (m_edits.isEmpty())
            return;
        std::stable_sort(m_edits.begin(), m_edits.end(),
                         [](const Edit &a, const Edit &b) { return a.start < b.start; });
        QString out;
        out.reserve(m_text.size() + 64 * m_edits.size());
        qsizetype from = 0;
        for (const Edit &e : std::as_const(m_edits)) {
            if (e.start < from)
                throw CoderError(QStringLiteral("无法修改映射文件：") + m_path);
            out += QStringView(m_text).mid(from, e.start - from);
            out += e.text;
            from = e.end;
        }
        out += QStringView(m_text).mid(from);
        m_text = out;
        m_edits.clear();
        m_edited.clear();
        m_lastElement = QDomElement();
        m_scanAt = 0;
        m_scanSeen = 0;
    }

    // The start tag of an element for a change of one attribute; a second change of
    // the same attribute first makes the earlier ones, so edits never overlap.
    void locateForEdit(const QDomElement &element, const QString &name, QList<TagAttribute> &attributes,
                       qsizetype &nameEnd)
    {
        qsizetype at = locate(element, attributes, nameEnd);
        // A tag with changes still to make no longer matches its element: make them.
        if (at < 0 || m_edited.contains({at, name})) {
            applyEdits();
            at = locate(element, attributes, nameEnd);
        }
        if (at < 0)
            throw CoderError(QStringLiteral("无法修改映射文件：") + m_path);
        m_edited.insert({at, name});
    }

    // The element after `node` in document order.
    static QDomNode nextInOrder(QDomNode node)
    {
        if (node.hasChildNodes())
            return node.firstChild();
        while (!node.isNull()) {
            if (!node.nextSibling().isNull())
                return node.nextSibling();
            node = node.parentNode();
        }
        return {};
    }

    // Number of the element in document order, going on from the last one found:
    // the children are changed in order, so each search is short.
    int elementNumber(const QDomElement &element)
    {
        for (int pass = 0; pass < 2; ++pass) {
            if (pass == 1 || m_walkNode.isNull()) {
                m_walkNode = m_doc;
                m_walkNumber = -1;
            }
            int number = m_walkNumber;
            for (QDomNode n = nextInOrder(m_walkNode); !n.isNull(); n = nextInOrder(n)) {
                if (!n.isElement())
                    continue;
                ++number;
                if (n == element) {
                    m_walkNode = n;
                    m_walkNumber = number;
                    return number;
                }
            }
            if (m_walkNumber < 0)
                break;
        }
        throw CoderError(QStringLiteral("无法修改映射文件：") + m_path);
    }

    // Finds the start tag of an element in the text as read: the n-th element in
    // document order is the n-th start tag; -1 when that tag is not the element's.
    qsizetype locate(const QDomElement &element, QList<TagAttribute> &attributes, qsizetype &nameEnd)
    {
        if (!m_lastElement.isNull() && element == m_lastElement) {
            attributes.clear();
            scanTag(m_text, m_lastAt, attributes, nameEnd);
            return m_lastAt;
        }
        const int wanted = elementNumber(element);

        // A small scan over well-formed text: skip comments, CDATA, processing
        // instructions, declarations and end tags; count the start tags.
        int seen = 0;
        qsizetype i = 0;
        if (wanted >= m_scanSeen) {
            seen = m_scanSeen;
            i = m_scanAt;
        }
        const qsizetype n = m_text.size();
        while ((i = m_text.indexOf(QLatin1Char('<'), i)) >= 0) {
            qsizetype end = skipNonElement(m_text, i);
            if (end >= 0) {
                // nothing to count
            } else if (QStringView(m_text).mid(i).startsWith(QLatin1String("</"))) {
                end = m_text.indexOf(QLatin1Char('>'), i);
                end = end < 0 ? n : end + 1;
            } else {
                attributes.clear();
                if (!scanTag(m_text, i, attributes, nameEnd))
                    break;
                if (seen == wanted) {
                    if (m_text.mid(i + 1, nameEnd - i - 1) == element.tagName() && sameNames(attributes, element)) {
                        m_scanAt = i;
                        m_scanSeen = seen;
                        m_lastElement = element;
                        m_lastAt = i;
                        return i;
                    }
                    break;
                }
                ++seen;
                end = (attributes.isEmpty() ? nameEnd : attributes.last().valueEnd);
                end = m_text.indexOf(QLatin1Char('>'), end);
                end = end < 0 ? n : end + 1;
            }
            i = end;
        }
        return -1;
    }

    QString m_path;
    QByteArray m_bytes; // the file's content as last read or written
    QByteArray m_bom;
    QString m_codec;
    QString m_text;     // the content after the byte order mark, as read or last saved
    bool m_changed = false;
    QDomDocument m_doc;
    QList<Edit> m_edits;                     // changes of m_text not yet made
    QSet<QPair<qsizetype, QString>> m_edited; // (tag, attribute) of those changes
    // Where the searches go on: the last element found, its number and its start tag.
    QDomNode m_walkNode;
    int m_walkNumber = -1;
    int m_scanSeen = 0;
    qsizetype m_scanAt = 0;
    QDomElement m_lastElement;
    qsizetype m_lastAt = 0;
};

XmlPatcher::XmlPatcher(const QString &path) : d(std::make_unique<Impl>(path)) {}

XmlPatcher::~XmlPatcher() = default;

QDomDocument &XmlPatcher::doc()
{
    return d->doc();
}

void XmlPatcher::save()
{
    d->save();
}

void XmlPatcher::setAttribute(QDomElement element, const QString &name, const QString &value)
{
    d->setAttribute(element, name, value);
}

void XmlPatcher::removeAttribute(QDomElement element, const QString &name)
{
    d->removeAttribute(element, name);
}
