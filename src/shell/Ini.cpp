#include "shell/Ini.h"

#include "shell/ErrorLogsUnit.h"
#include "shell/Errors.h"
#include "shell/Gbk.h"
#include "shell/ProgramDir.h"

#include <QFile>
#include <QFileInfo>

namespace {

struct Line
{
    QString text;
    QString eol; // the line's own ending, kept as it was
};

QList<Line> readIni(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw CoderError(QStringLiteral("无法读取文件：") + path);
    const QString text = Gbk::decode(file.readAll());
    QList<Line> lines;
    Line current;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            current.eol = c;
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) {
                current.eol += QLatin1Char('\n');
                ++i;
            }
            lines << current;
            current = Line();
        } else {
            current.text += c;
        }
    }
    if (!current.text.isEmpty())
        lines << current;
    return lines;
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
    return ProgramFile(QStringLiteral("config.ini"));
}

} // namespace

namespace IniFile {

QString read(const QString &path, const QString &section, const QString &key)
{
    bool inSection = false;
    for (const Line &line : readIni(path)) {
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
    QList<Line> lines = readIni(path);
    int sectionAt = -1;
    int insertAt = -1; // after the section's last non-empty line
    bool inSection = false;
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
                lines[i].text = k + QLatin1Char('=') + value;
                insertAt = -2;
                break;
            }
            if (!trimmed(lines[i].text).isEmpty())
                insertAt = i;
        }
    }
    const QString crlf = QStringLiteral("\r\n");
    if (insertAt == -2) {
        // replaced in place
    } else if (sectionAt >= 0) {
        if (lines[insertAt].eol.isEmpty())
            lines[insertAt].eol = crlf;
        lines.insert(insertAt + 1, Line{key + QLatin1Char('=') + value, crlf});
    } else {
        if (!lines.isEmpty() && lines.last().eol.isEmpty())
            lines.last().eol = crlf;
        lines << Line{QLatin1Char('[') + section + QLatin1Char(']'), crlf}
              << Line{key + QLatin1Char('=') + value, crlf};
    }
    QString text;
    for (const Line &line : lines)
        text += line.text + line.eol;
    Gbk::writeFileAtomically(path, Gbk::encodeLossy(text));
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
