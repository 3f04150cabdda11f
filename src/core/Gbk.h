#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// The GBK code page (936) that the tool's text files are kept in.
namespace Gbk {

// The largest text the converter decodes; above it reading is an error.
constexpr qsizetype kMaxTextBytes = qsizetype(512) * 1024 * 1024;

// Throws CoderError when the bytes are too many to decode.
QString decode(const QByteArray &bytes);

// Encodes text; a character that GBK cannot hold fails (ok = false) instead of
// turning into "?".
QByteArray encode(const QString &text, bool *ok = nullptr);

// The error's text when GBK cannot hold text; each caller words its own.
using FailureText = std::function<QString(const QString &text)>;

// Encodes text; throws CoderError with failure(text) when GBK cannot hold it.
QByteArray encodeStrict(const QString &text, const FailureText &failure);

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

// The lines of bytes, split at CR LF, CR or LF as splitLines does. With ends,
// each line's own ending is kept there ("\r\n", "\r" or "\n"; empty for a last
// line without one), so the lines and their ends give back the bytes.
QList<QByteArray> splitRawLines(const QByteArray &bytes, QList<QByteArray> *ends = nullptr);

// Reads a GBK text file as lines; throws CoderError when it cannot be read.
QStringList readLines(const QString &path);

// The lines, each ended by CR LF, as the tool writes its text files.
QByteArray joinLines(const QList<QByteArray> &lines);

// Writes lines in GBK, each ended by CR LF, atomically, whatever the file held;
// a line GBK cannot hold throws CoderError with failure(line) and leaves the
// file as it was.
void writeStrictLines(const QString &path, const QStringList &lines, const FailureText &failure);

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
