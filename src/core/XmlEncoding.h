#pragma once

#include <QByteArray>
#include <QString>

// The encoding an XML document declares, read the same way everywhere: a file
// that says "gb2312" is GBK in practice, and one without a declaration is UTF-8.
namespace XmlEncoding {

// The name in the XML declaration at the start of the bytes (after blanks or a
// UTF-8 byte order mark), or empty when there is none.
QString declared(const QByteArray &bytes);

// The codec for a declared name: gb2312, GBK, cp936 and their aliases read as
// GBK; an empty name is UTF-8; any other name is kept.
QString codecName(const QString &declaredName);

// codecName(declared(bytes)).
QString codecOf(const QByteArray &bytes);

// Decodes the bytes; an unknown codec or bytes that do not decode faithfully
// throw CoderError naming `what`.
QString decode(const QByteArray &bytes, const QString &codec, const QString &what);

// Encodes the text; an unknown codec or a character the codec cannot hold
// throws CoderError naming `what`, never writes "?".
QByteArray encode(const QString &text, const QString &codec, const QString &what);

} // namespace XmlEncoding
