#pragma once

#include "core/Errors.h"

#include <QByteArray>
#include <QString>

// web.xml is there but its text cannot be read (UTF-16, bytes that are not
// text of its encoding), so whether it has a Struts list is not known.
class WebXmlUnreadable : public CoderError
{
public:
    using CoderError::CoderError;
};

// Adds entry to the Struts list of web.xml given as bytes and returns the new
// bytes: a comma after the list's last path and the entry on a line of its own;
// every other byte, and so the file's own encoding, passes through. An entry
// already listed returns the bytes as they are. Throws CoderError (bytes
// untouched) when the Struts servlet's config list cannot be found, a
// WebXmlUnreadable when the bytes cannot be read to look for it.
QByteArray addStrutsConfigToWebXmlText(const QByteArray &text, const QString &entry);

// The same on the file webXmlFile, replaced whole or not at all; a listed entry
// leaves the file unwritten. Throws CoderError when it cannot be read or changed.
void addStrutsConfigToWebXmlFile(const QString &entry, const QString &webXmlFile);
