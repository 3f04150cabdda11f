#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The GBK code page (936) that the tool's text files are kept in.
namespace Gbk {

QString decode(const QByteArray &bytes);

// Encodes text; a character that GBK cannot hold fails (ok = false) instead of
// turning into "?".
QByteArray encode(const QString &text, bool *ok = nullptr);

// Encodes text, writing "?" for what GBK cannot hold (for the log only).
QByteArray encodeLossy(const QString &text);

// Lines of a text: a line ends at CR LF, CR or LF; a break at the very end
// does not make an extra empty line.
QStringList splitLines(const QString &text);

// Reads a GBK text file as lines; throws CoderError when it cannot be read.
QStringList readLines(const QString &path);

// Writes lines in GBK, each ended by CR LF, atomically; throws CoderError on failure.
void writeLines(const QString &path, const QStringList &lines);

// Writes bytes atomically; throws CoderError on failure.
void writeFileAtomically(const QString &path, const QByteArray &bytes);

} // namespace Gbk
