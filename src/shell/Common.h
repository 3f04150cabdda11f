#pragma once

#include "model/ModelLib.h"

#include <QString>
#include <QStringList>

class QComboBox;
class QListWidget;

// Shared helpers of the tool. Errors that reach the caller are CoderError.

using StringArray = QStringList;

// Escapes text for the framework: "^" + 4 hex digits above 0xFF, letters and
// digits unchanged, "~" + 2 hex digits for every other code unit.
QString EncodeText(const QString &S);

// Downloads Base + "/res/" + Name from the code server and returns its lines (GBK).
QStringList LoadServerList(const QString &Name, const QString &Base);

// Replace a box's items with the non-empty lines of a GBK history file and
// select the first; a missing file leaves the box as it is.
void LoadComboItems(QComboBox *Box, const QString &FileName);
void LoadListItems(QListWidget *Box, const QString &FileName);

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

// ---- Hibernate mapping reader ----
// Mapping files are written back in their own encoding, only where an attribute
// changed and only when their bytes change: once per reading, never when their
// mode bits forbid it (root included), keeping their mode. Entity references must
// name entities declared with their text in the file, within a bound on the
// expanded size.
void ReadHbmMapping(const QString &FileName, const QString &Prefix, TModelCode &Model, const QString &Owner);
void ReadModelPrototypes(TModel &Model);
void ReadHbmClassName(const QString &FileName, QString &Name);
QString FindServiceBeanId(const QString &Dir, const QString &EntityName, const QStringList &Files);
QString ShortClassName(const QString &S);
