#pragma once

#include "model/ModelLib.h"

#include <QDate>
#include <QString>

// The files the generator writes for a module, one table row each: where the
// file goes, where its backup goes, which template page renders it, whether
// only a mobile module has it, and the document handed to that page. The
// generator window lists the rows in this order, so a list row is its entry.
namespace OutputEntries {

enum Id : int {
    DeleteAction,
    SaveAction,
    ShowAction,
    Dao,
    DaoImpl,
    Service,
    ServiceImpl,
    ConditionForm,
    Form,
    SpringConfig,
    StrutsConfig,
    FormPage,
    ListPage,
    ViewPage,
    MobilePage,
    MobileScript,
    Count
};

// The folder a target lies below.
enum class Root {
    Module,  // ModelPath
    Project, // ProjectPath
    Mobile,  // MobilePath
};

using DocumentBuilder = QString (*)(TModelCode &Model, const QDate &date);

// In the patterns "%L" stands for ModelLargeName and "%N" for ModelName.
struct Entry
{
    Root root;
    const char *folder;       // below the root, "/" at both ends
    const char *name;         // the file name
    const char *backupFolder; // below the module's backup folder, "/" at both ends
    const char *page;         // below the template folder
    bool mobileOnly;
    DocumentBuilder document;
};

// The row of an entry; nullptr outside 0 .. Count - 1.
const Entry *find(int entry);

// How many rows the window lists for the module: the mobile-only ones for a
// mobile module only.
int listedCount(const TModelCode &M);

// The file the entry writes; empty outside the table.
QString targetPath(const TModelCode &M, int entry);
// The entry's backup path below the module's backup folder; empty outside the table.
QString relativePath(const TModelCode &M, int entry);
// The entry's template page below the template folder; empty outside the table.
QString pagePath(int entry);

// The module's backup folder: beside the program, "bak/" + module name.
QString backupFolder(const TModelCode &M);
// The template folder of a version: 0 the current one, else the 0.9x one.
QString templateFolder(int version);

} // namespace OutputEntries

// The module document of an output entry at the given date. Throws
// CoderError, with the reason, when the model cannot be described (a missing
// id, a field without its prototype, an unknown association) or the entry
// is not in the table.
QString buildModuleDocument(int entry, TModelCode &model, const QDate &date);
// The same for the page entries (the form page up to the mobile script) only;
// any other entry throws CoderError.
QString buildPageDocument(int entry, TModelCode &model, const QDate &date);
