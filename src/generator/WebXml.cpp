#include "generator/WebXml.h"

#include "core/Errors.h"
#include "core/Gbk.h"
#include "core/XmlEncoding.h"
#include "core/XmlMarkup.h"

#include <QFile>

namespace {

const QByteArray strutsMarker = "/WEB-INF/struts-config.xml";
const QByteArray paramValue = "param-value";
const QByteArray paramName = "param-name";

bool isBlankByte(char c)
{
    return uchar(c) <= 0x20;
}

QByteArray trimBytes(const QByteArray &s)
{
    int b = 0;
    int e = s.size();
    while (b < e && isBlankByte(s.at(b)))
        ++b;
    while (e > b && isBlankByte(s.at(e - 1)))
        --e;
    return s.mid(b, e - b);
}

// The Struts list as it stands in the file: the character data of the first
// <param-value> whose text holds the marker, of a parameter named "config" (or
// "config/" and a module's name) or of no named parameter, and not of the
// application's <context-param>. Comments, the DOCTYPE, processing
// instructions and markup are skipped, so a marker there does not count.
struct StrutsList
{
    QByteArray text;           // the character data, pieces joined
    QList<qsizetype> origin;   // file offset of each byte of text
    qsizetype close = -1;      // offset of "</param-value>"
};

bool findStrutsList(const QByteArray &T, StrutsList &found)
{
    const qsizetype n = T.size();
    // One character per byte, so offsets agree; only ASCII markup is looked for.
    const QString latin1 = QString::fromLatin1(T);
    struct Open {
        QByteArray tag;
        bool named = false;    // a <param-name> child was read
        QByteArray paramName;
    };
    QList<Open> open{Open()}; // the document, then each open element
    bool inValue = false;
    bool inName = false;
    bool valueCounts = false;
    QByteArray nameText;
    StrutsList current;

    auto addText = [&](qsizetype from, qsizetype to) {
        if (inValue) {
            for (qsizetype k = from; k < to; ++k) {
                current.text += T.at(k);
                current.origin.append(k);
            }
        } else if (inName) {
            nameText += T.mid(from, to - from);
        }
    };

    qsizetype i = 0;
    while (i < n) {
        if (T.at(i) != '<') {
            qsizetype next = T.indexOf('<', i);
            if (next < 0)
                next = n;
            addText(i, next);
            i = next;
            continue;
        }
        if (T.mid(i, 9) == "<![CDATA[") {
            const qsizetype end = T.indexOf("]]>", i + 9);
            addText(i + 9, end < 0 ? n : end);
            i = end < 0 ? n : end + 3;
            continue;
        }
        if (const qsizetype end = skipNonElement(latin1, i); end >= 0) {
            i = end;
            continue;
        }
        const bool endTag = T.mid(i, 2) == "</";
        qsizetype k = i + (endTag ? 2 : 1);
        const qsizetype nameStart = k;
        while (k < n && !isBlankByte(T.at(k)) && T.at(k) != '>' && T.at(k) != '/')
            ++k;
        const QByteArray tag = T.mid(nameStart, k - nameStart);
        char quote = 0;
        for (; k < n; ++k) {
            const char c = T.at(k);
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                break;
            }
        }
        if (k >= n)
            return false;
        i = k + 1;
        if (endTag) {
            if (inValue && tag == paramValue) {
                current.close = nameStart - 2;
                if (valueCounts && current.text.contains(strutsMarker)) {
                    found = current;
                    return true;
                }
                inValue = false;
            }
            if (open.size() > 1)
                open.removeLast();
            // The name belongs to the element that holds the <param-name>.
            if (inName && tag == paramName) {
                inName = false;
                open.last().named = true;
                open.last().paramName = trimBytes(nameText);
            }
        } else if (T.at(k - 1) != '/') {
            if (!inValue && tag == paramValue) {
                const Open &parameter = open.last();
                inValue = true;
                current = StrutsList();
                valueCounts = parameter.tag != "context-param"
                              && (!parameter.named || parameter.paramName == "config"
                                  || parameter.paramName.startsWith("config/"));
            } else if (!inValue && tag == paramName) {
                inName = true;
                nameText.clear();
            }
            open.append(Open{tag, false, {}});
        }
    }
    return false;
}

// The line break after offset `at`, else the file's first, else CR LF.
QByteArray lineBreakNear(const QByteArray &T, qsizetype at)
{
    auto breakAt = [&T](qsizetype k) -> QByteArray {
        if (T.at(k) == '\r')
            return k + 1 < T.size() && T.at(k + 1) == '\n' ? QByteArray("\r\n") : QByteArray("\r");
        return QByteArray("\n");
    };
    for (qsizetype k = at; k < T.size(); ++k)
        if (T.at(k) == '\r' || T.at(k) == '\n')
            return breakAt(k);
    for (qsizetype k = 0; k < T.size(); ++k)
        if (T.at(k) == '\r' || T.at(k) == '\n')
            return breakAt(k);
    return QByteArray("\r\n");
}

// Why the markup of the file cannot be read byte by byte, or empty. Only ASCII
// markup is looked for, so the file must be in an encoding that keeps ASCII as
// it is, and its bytes must be text of the encoding it declares.
QString Unreadable(const QByteArray &T)
{
    if (T.startsWith("\xFF\xFE") || T.startsWith("\xFE\xFF") || T.contains('\0'))
        return QStringLiteral("无法读取web.xml：文件不是以GBK或UTF-8等与ASCII兼容的编码保存的（可能是UTF-16）");
    try {
        XmlEncoding::decode(T, XmlEncoding::codecOf(T), QStringLiteral("web.xml"));
    } catch (const CoderError &e) {
        return QStringLiteral("无法读取web.xml：") + e.message();
    }
    return QString();
}

} // namespace

QByteArray addStrutsConfigToWebXmlText(const QByteArray &text, const QString &entry)
{
    bool encoded = false;
    const QByteArray entryBytes = Gbk::encode(entry, &encoded);
    if (!encoded)
        throw CoderError(QStringLiteral("web.xml无法写入") + entry);

    StrutsList list;
    if (!findStrutsList(text, list)) {
        if (const QString why = Unreadable(text); !why.isEmpty())
            throw WebXmlUnreadable(why);
        if (text.contains(strutsMarker) && !text.contains("</param-value>"))
            throw CoderError(QStringLiteral("web.xml中Struts Action配置没有结束"));
        throw CoderError(QStringLiteral("web.xml中没有Struts Action配置"));
    }
    for (const QByteArray &path : list.text.split(','))
        if (trimBytes(path).compare(entryBytes, Qt::CaseInsensitive) == 0)
            return text;

    // The marker and the end of the list on one line leave no line for the entry.
    const qsizetype marker = list.origin.at(list.text.indexOf(strutsMarker));
    const qsizetype markerLineEnd = [&] {
        for (qsizetype k = marker; k < text.size(); ++k)
            if (text.at(k) == '\r' || text.at(k) == '\n')
                return k;
        return text.size();
    }();
    if (list.close < markerLineEnd)
        throw CoderError(QStringLiteral("web.xml中没有Struts Action配置"));

    // After the last byte of the list's text that is no blank, on its own line,
    // with the indentation of that line.
    int last = list.text.size() - 1;
    while (last >= 0 && isBlankByte(list.text.at(last)))
        --last;
    const qsizetype at = list.origin.at(last) + 1;
    qsizetype lineStart = at - 1;
    while (lineStart > 0 && text.at(lineStart - 1) != '\n' && text.at(lineStart - 1) != '\r')
        --lineStart;
    qsizetype indentEnd = lineStart;
    while (indentEnd < at && (text.at(indentEnd) == ' ' || text.at(indentEnd) == '\t'))
        ++indentEnd;
    QByteArray added = list.text.at(last) == ',' ? QByteArray() : QByteArray(",");
    added += lineBreakNear(text, at) + text.mid(lineStart, indentEnd - lineStart) + entryBytes;
    QByteArray out = text;
    out.insert(at, added);
    return out;
}

void addStrutsConfigToWebXmlFile(const QString &entry, const QString &webXmlFile)
{
    QFile f(webXmlFile);
    if (!f.exists() || !f.open(QIODevice::ReadOnly))
        throw CoderError(QStringLiteral("无法读取") + webXmlFile);
    const QByteArray text = f.readAll();
    f.close();
    const QByteArray updated = addStrutsConfigToWebXmlText(text, entry);
    if (updated != text)
        Gbk::writeFileAtomically(webXmlFile, updated);
}
