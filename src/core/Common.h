#pragma once

#include <QString>
#include <QStringList>

// Shared helpers of the tool. Errors that reach the caller are CoderError.

using StringArray = QStringList;

// Escapes text for the framework: "^" + 4 hex digits above 0xFF, letters and
// digits unchanged, "~" + 2 hex digits for every other code unit.
QString EncodeText(const QString &S);

// Downloads Base + "/res/" + Name from the code server and returns its lines (GBK).
QStringList LoadServerList(const QString &Name, const QString &Base);

// A local path with each "\" taken as "/".
QString stripSeparators(QString path);

// Names of the entries of Dir matching Mask (files and folders).
QStringList ListFiles(const QString &Dir, const QString &Mask);

void ReplaceInFile(const QString &FileName, const QString &OldText, const QString &NewText);

// Copies a file or folder tree, overwriting; into Dest when Dest is an existing
// folder or ends in "/". Refuses to copy a folder into itself or a file onto itself.
bool CopyFiles(const QString &Source, const QString &Dest);

// False with Msg set when a folder is missing or cannot be made.
bool CheckWebProject(const QString &Dir, QString &Msg);
bool CheckMobileProject(const QString &Dir, QString &Msg);

StringArray SplitString(const QString &S, const QString &Delim);

QString BoolText(bool B);
