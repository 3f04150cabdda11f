#pragma once

#include "project/DownPage.h"

#include <QString>
#include <QStringList>

#include <functional>

class QComboBox;

// The configuration of a new Android project made from the "baseMobile"
// template, kept apart from the page so it can be run on its own.
namespace MobileProject {

// What the page's fields held at the click; the project is configured with these.
struct Settings
{
    QString ProjectPath; // propath
    QString Name;        // proname
    QString chName;      // proChName
    QString appCode;     // appCode
    QString ModelCode;   // modelCode, may be empty
    QString loginUrlN;   // inside login address
    QString loginUrlW;   // outside login address
};

// An Android project is already there: its "AndroidManifest.xml".
bool holdsAndroidProject(const QString &folder);

// name with a leading a-z turned to upper case, followed by "Activity".
QString activityName(const QString &name);

// The generated Java classes, as lines (each file ends every line with CR LF).
QStringList activityLines(const QString &name);
QStringList buildConfigLines(const QString &name);
QStringList rLines(const QString &name);

// The new lines 72 to 74 of the start page and line 6 of the string resources.
QStringList indexLines(const Settings &s);
QString stringsLine(const Settings &s);

// Renames the template project after the new one, writes the activity, build
// and resource classes and patches the start page and the string resources.
// Each finished step is reported through log; a failing step throws CoderError
// and the later ones do not run.
void configure(const Settings &s, const std::function<void(const QString &)> &log);

// Writes lines in GBK, each ended by CR LF; throws CoderError when a character
// cannot be held or the file cannot be written.
void writeGbkLines(const QString &path, const QStringList &lines);

// Replaces the given 1-based lines of a GBK text file (of an XML file in the
// encoding it declares, when asDeclaredXml); the other lines keep their bytes.
// Throws CoderError when the file cannot be read or written, is shorter than
// the highest line number, or the text does not fit its encoding.
void replaceLines(const QString &path, const QList<QPair<int, QString>> &lines, bool asDeclaredXml = false);

} // namespace MobileProject

// The page that creates a new mobile project.
class TMobileFream : public DownPage
{
    Q_OBJECT

public:
    explicit TMobileFream(QWidget *parent = nullptr);

    // Fills the two login address boxes from their history files; while the
    // page's job runs they keep what was typed.
    void LoadHistory();

    DirectoryEdit *propath = nullptr;
    QLineEdit *proname = nullptr;
    QComboBox *loginUrlN = nullptr;
    QLineEdit *proChName = nullptr;
    QLineEdit *appCode = nullptr;
    QLineEdit *modelCode = nullptr;
    QComboBox *loginUrlW = nullptr;

    // What the fields hold now; the job finishes with those of the click.
    MobileProject::Settings readSettings() const;

    void updateProClick();
    // The job's finish: remembers the addresses, and configures the project
    // only after a job that worked.
    void ConfigProject(bool ok, const MobileProject::Settings &s);

private:
    void rememberAddresses(const MobileProject::Settings &s);
};
