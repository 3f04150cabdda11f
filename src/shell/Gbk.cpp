#include "shell/Gbk.h"

#include "shell/Errors.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace Gbk {

QString decode(const QByteArray &bytes)
{
    QStringDecoder decoder("GBK");
    return decoder.decode(bytes);
}

QByteArray encode(const QString &text, bool *ok)
{
    QStringEncoder encoder("GBK");
    QByteArray bytes = encoder.encode(text);
    // The converter may substitute silently; a round trip tells what it could not hold.
    const bool good = encoder.isValid() && !encoder.hasError() && decode(bytes) == text;
    if (ok)
        *ok = good;
    return bytes;
}

QByteArray encodeLossy(const QString &text)
{
    QStringEncoder encoder("GBK");
    return encoder.encode(text);
}

QStringList splitLines(const QString &text)
{
    QStringList lines;
    QString current;
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines << current;
            current.clear();
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else {
            current += c;
        }
    }
    if (!current.isEmpty())
        lines << current;
    return lines;
}

QStringList readLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw CoderError(QStringLiteral("无法读取文件：") + path);
    return splitLines(decode(file.readAll()));
}

void writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw CoderError(QStringLiteral("无法写入文件：") + path);
}

void writeLines(const QString &path, const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines) {
        bytes += encodeLossy(line);
        bytes += "\r\n";
    }
    writeFileAtomically(path, bytes);
}

} // namespace Gbk
