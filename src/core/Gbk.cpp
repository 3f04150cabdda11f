#include "core/Gbk.h"

#include "core/Errors.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <sys/stat.h>
#include <unistd.h>

namespace Gbk {

QString decode(const QByteArray &bytes)
{
    // The converter gives an empty text, without an error, for input beyond its
    // limit; a file read through it would seem empty and be saved over.
    if (qsizetype(bytes.size()) > kMaxTextBytes)
        throw CoderError(QStringLiteral("文本太大，无法解码"));
    QStringDecoder decoder("GBK");
    QString text = decoder.decode(bytes);
    if (text.isEmpty() && !bytes.isEmpty())
        throw CoderError(QStringLiteral("文本无法解码"));
    // A lead byte at the very end waits for its pair and would be dropped; a
    // line feed after it turns it into a replacement character like any other
    // broken pair.
    text += decoder.decode(QByteArrayView("\n", 1));
    text.chop(1);
    return text;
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

QByteArray encodeStrict(const QString &text, const FailureText &failure)
{
    bool ok = false;
    const QByteArray bytes = encode(text, &ok);
    if (!ok)
        throw CoderError(failure(text));
    return bytes;
}

QByteArray encodeFor(const QString &text, const QString &path)
{
    return encodeStrict(text, [&path](const QString &t) {
        return QStringLiteral("GBK无法表示“") + t + QStringLiteral("”，未写入文件：") + path;
    });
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

QByteArray readText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw CoderError(QStringLiteral("无法读取文件：") + path);
    if (file.size() > kMaxTextBytes)
        throw CoderError(QStringLiteral("文件太大，无法读取：") + path);
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw CoderError(QStringLiteral("无法读取文件：") + path);
    return bytes;
}

QList<QByteArray> splitRawLines(const QByteArray &bytes, QList<QByteArray> *ends)
{
    // GBK trail bytes are 0x40 and above, so CR and LF are always line ends.
    QList<QByteArray> lines;
    if (ends)
        ends->clear();
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = bytes.at(i);
        if (c != '\r' && c != '\n')
            continue;
        const qsizetype end = i;
        lines << bytes.mid(start, end - start);
        if (c == '\r' && i + 1 < n && bytes.at(i + 1) == '\n')
            ++i;
        if (ends)
            *ends << bytes.mid(end, i + 1 - end);
        start = i + 1;
    }
    if (start < n) {
        lines << bytes.mid(start);
        if (ends)
            *ends << QByteArray();
    }
    return lines;
}

QStringList readLines(const QString &path)
{
    return splitLines(decode(readText(path)));
}

namespace {

// Whether the mode bits let this user write the file. Root counts as the owner, so a
// file its owner may not write stays read-only for root too.
bool modeAllowsWriting(const struct stat &st)
{
    const uid_t user = ::geteuid();
    if (user == 0 || user == st.st_uid)
        return st.st_mode & S_IWUSR;
    bool inGroup = ::getegid() == st.st_gid;
    if (!inGroup) {
        const int count = ::getgroups(0, nullptr);
        QList<gid_t> groups(qMax(count, 0));
        if (count > 0 && ::getgroups(count, groups.data()) == count)
            inGroup = groups.contains(st.st_gid);
    }
    return st.st_mode & (inGroup ? S_IWGRP : S_IWOTH);
}

} // namespace

bool modeAllowsWriting(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return !QFileInfo::exists(path);
    return modeAllowsWriting(st);
}

void writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    // The mode bits decide, not open(): root may open any file. The new file
    // takes the old one's mode before it replaces it.
    struct stat st;
    const bool existed = ::stat(QFile::encodeName(path).constData(), &st) == 0;
    if (existed && !modeAllowsWriting(st))
        throw CoderError(QStringLiteral("文件是只读的，无法写入：") + path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()
        || (existed && ::fchmod(file.handle(), st.st_mode & 07777) != 0) || !file.commit())
        throw CoderError(QStringLiteral("无法写入文件：") + path);
}

void writeLines(const QString &path, const QStringList &lines)
{
    // A line that is already in the file keeps its own bytes, also bytes that
    // GBK cannot decode and so could not encode again.
    QHash<QString, QList<QByteArray>> kept;
    if (QFileInfo(path).isFile()) {
        try {
            for (const QByteArray &raw : splitRawLines(readText(path)))
                kept[decode(raw)] << raw;
        } catch (const CoderError &) {
            kept.clear(); // an unreadable old file has nothing to keep
        }
    }
    QList<QByteArray> encoded;
    for (const QString &line : lines) {
        auto it = kept.find(line);
        if (it != kept.end()) {
            encoded << (it->size() > 1 ? it->takeFirst() : it->first());
        } else {
            encoded << encodeFor(line, path);
        }
    }
    writeFileAtomically(path, joinLines(encoded));
}

QByteArray joinLines(const QList<QByteArray> &lines)
{
    QByteArray bytes;
    for (const QByteArray &line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    return bytes;
}

void writeStrictLines(const QString &path, const QStringList &lines, const FailureText &failure)
{
    QList<QByteArray> encoded;
    for (const QString &line : lines)
        encoded << encodeStrict(line, failure);
    writeFileAtomically(path, joinLines(encoded));
}

} // namespace Gbk
