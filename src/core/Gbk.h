#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The GBK code page (936) that the tool's text files are kept in.
namespace Gbk {

// The largest text the converter decodes; above it reading is an error.
constexpr qsizetype kMaxTextBytes = qsizetype(512) * 1024 * 1024;

// Throws CoderError when the bytes are too many to decode.
QString decode(const QByteArray &bytes);

// Encodes text; a character that GBK cannot hold fails (ok = false) instead of
// turning into "?".
QByteArray encode(const QString &text, bool *ok = nullptr);

// Encodes text for the file at path; throws CoderError naming the text and
// the file when GBK cannot hold it.
QByteArray encodeFor(const QString &text, const QString &path);

// Encodes text, writing "?" for what GBK cannot hold (for the log only).
QByteArray encodeLossy(const QString &text);

// Lines of a text: a line ends at CR LF, CR or LF; a break at the very end
// does not make an extra empty line.
QStringList splitLines(const QString &text);

// The bytes of a text file; throws CoderError when it cannot be read or is
// too large to decode.
QByteArray readText(const QString &path);

// The lines of bytes, split at CR LF, CR or LF as splitLines does.
QList<QByteArray> splitRawLines(const QByteArray &bytes);

// Reads a GBK text file as lines; throws CoderError when it cannot be read.
QStringList readLines(const QString &path);

// Writes lines in GBK, each ended by CR LF, atomically. A line that the file
// already holds keeps its bytes; a new line GBK cannot hold throws CoderError
// and leaves the file as it was.
void writeLines(const QString &path, const QStringList &lines);

// Whether the file's mode bits let this user write it (root counts as the owner);
// true for a file that does not exist.
bool modeAllowsWriting(const QString &path);

// Writes bytes atomically, keeping an existing file's mode; a file its mode bits
// keep read-only is never written, also by root. Throws CoderError on failure.
void writeFileAtomically(const QString &path, const QByteArray &bytes);

} // namespace Gbk
