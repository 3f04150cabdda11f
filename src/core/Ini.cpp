#include "core/Ini.h"

#include "core/ErrorLogsUnit.h"
#include "core/Errors.h"
#include "core/Gbk.h"
#include "core/ProgramDir.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace {

struct Line
{
    QByteArray raw;  // the line's bytes as they stand in the file
    QByteArray eol;  // its own ending, kept as it was
    QString text;    // decoded, for reading only
};

const QByteArray kUtf8Bom("\xEF\xBB\xBF");

// The file as lines of bytes: only a line the tool changes is encoded again,
// every other byte is written back as it was read. A file that begins with a
// UTF-8 byte order mark is read and written as UTF-8.
struct IniText
{
    QList<Line> lines;
    bool utf8 = false;
};

IniText readIni(const QString &path)
{
    IniText ini;
    const QByteArray bytes = Gbk::readText(path);
    ini.utf8 = bytes.startsWith(kUtf8Bom);
    QList<QByteArray> ends;
    const QList<QByteArray> raw = Gbk::splitRawLines(bytes, &ends);
    for (qsizetype i = 0; i < raw.size(); ++i) {
        Line line;
        line.raw = raw.at(i);
        line.eol = ends.at(i);
        QByteArray content = line.raw;
        if (i == 0 && ini.utf8)
            content.remove(0, kUtf8Bom.size());
        line.text = ini.utf8 ? QString::fromUtf8(content) : Gbk::decode(content);
        ini.lines << line;
    }
    return ini;
}

QByteArray encodeFor(const IniText &ini, const QString &text, const QString &path)
{
    return ini.utf8 ? text.toUtf8() : Gbk::encodeFor(text, path);
}

// Trim as the settings expect: every character up to and including the blank.
QString trimmed(const QString &s)
{
    int b = 0, e = s.size();
    while (b < e && s.at(b).unicode() <= 32)
        ++b;
    while (e > b && s.at(e - 1).unicode() <= 32)
        --e;
    return s.mid(b, e - b);
}

bool sectionName(const QString &line, QString *name)
{
    const QString t = trimmed(line);
    if (!t.startsWith(QLatin1Char('[')))
        return false;
    const int close = t.indexOf(QLatin1Char(']'));
    if (close < 0)
        return false;
    *name = trimmed(t.mid(1, close - 1));
    return true;
}

bool keyOf(const QString &line, QString *key, QString *value)
{
    const int eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return false;
    *key = trimmed(line.left(eq));
    *value = line.mid(eq + 1);
    return !key->isEmpty() && !key->startsWith(QLatin1Char(';'));
}

bool same(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString configPath()
{
    return programFile(QStringLiteral("config.ini"));
}

} // namespace

namespace IniFile {

QString read(const QString &path, const QString &section, const QString &key)
{
    bool inSection = false;
    for (const Line &line : readIni(path).lines) {
        QString name, k, v;
        if (sectionName(line.text, &name)) {
            inSection = same(name, section);
        } else if (inSection && keyOf(line.text, &k, &v) && same(k, key)) {
            return trimmed(v);
        }
    }
    return QString();
}

void write(const QString &path, const QString &section, const QString &key, const QString &value)
{
    IniText ini = readIni(path);
    QList<Line> &lines = ini.lines;
    int sectionAt = -1;
    int insertAt = -1; // after the section's last non-empty line
    bool inSection = false;
    bool replaced = false;
    for (int i = 0; i < lines.size(); ++i) {
        QString name, k, v;
        if (sectionName(lines[i].text, &name)) {
            if (inSection)
                break;
            inSection = same(name, section);
            if (inSection)
                sectionAt = insertAt = i;
        } else if (inSection) {
            if (keyOf(lines[i].text, &k, &v) && same(k, key)) {
                // The key's own bytes up to "=" stay; "=" is never part of a GBK pair.
                const qsizetype eq = lines[i].raw.indexOf('=');
                lines[i].raw = lines[i].raw.left(eq + 1) + encodeFor(ini, value, path);
                replaced = true;
                break;
            }
            if (!trimmed(lines[i].text).isEmpty())
                insertAt = i;
        }
    }
    const QByteArray crlf("\r\n");
    if (replaced) {
        // replaced in place
    } else if (sectionAt >= 0) {
        if (lines[insertAt].eol.isEmpty())
            lines[insertAt].eol = crlf;
        lines.insert(insertAt + 1, Line{encodeFor(ini, key + QLatin1Char('=') + value, path), crlf, QString()});
    } else {
        if (!lines.isEmpty() && lines.last().eol.isEmpty())
            lines.last().eol = crlf;
        lines << Line{encodeFor(ini, QLatin1Char('[') + section + QLatin1Char(']'), path), crlf, QString()}
              << Line{encodeFor(ini, key + QLatin1Char('=') + value, path), crlf, QString()};
    }
    QByteArray bytes;
    for (const Line &line : lines)
        bytes += line.raw + line.eol;
    Gbk::writeFileAtomically(path, bytes);
}

QString whyValueCannotBeWritten(const QString &path, const QString &value)
{
    IniText ini;
    try {
        if (!QFileInfo(path).isFile())
            return QStringLiteral("无法读取该文件");
        ini = readIni(path);
    } catch (const CoderError &) {
        return QStringLiteral("无法读取该文件");
    }
    bool encodable = true;
    if (!ini.utf8)
        Gbk::encode(value, &encodable);
    if (!encodable)
        return QStringLiteral("GBK无法表示其中的字符");
    if (!Gbk::modeAllowsWriting(path))
        return QStringLiteral("文件是只读的");
    // write() replaces the file through a new one beside it.
    QTemporaryFile probe(path + QStringLiteral(".XXXXXX"));
    if (!probe.open())
        return QStringLiteral("无法在其目录中写入文件");
    return QString();
}

} // namespace IniFile

QString ReadIniValue(const QString &Section, const QString &Key)
{
    const QString path = configPath();
    if (!QFileInfo::exists(path)) {
        WriteLog(QStringLiteral("找不到文件：") + path);
        return QString();
    }
    return IniFile::read(path, Section, Key);
}

void WriteIniValue(const QString &Section, const QString &Key, const QString &Value)
{
    const QString path = configPath();
    if (!QFileInfo::exists(path)) {
        WriteLog(QStringLiteral("找不到文件：") + path);
        return;
    }
    IniFile::write(path, Section, Key, Value);
}
