#pragma once

#include <QString>
#include <QUrl>

// The folder "beside the program": the executable's folder, unless the
// environment variable BRUDEL_CODER_HOME names another one (used by tests).
QString programDir();

// programDir() + "/" + relative, with any "\" in relative taken as "/".
QString programFile(const QString &relative);

// Turns a code-server address as the tool builds it (with "\") into a URL text.
QString toUrlText(const QString &address);

// The browser address of a code-server address: toUrlText, with http when the
// address begins with a host and names no scheme ("127.0.0.1:8741\coder").
QUrl toUrl(const QString &address);
