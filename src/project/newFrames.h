#pragma once

#include "project/UpdatePro.h"

#include <QStringList>
#include <QWidget>

class QComboBox;
class QLineEdit;

// The eight lines of a new project's "src/config.properties".
// The value of "jdbc.encrypt": config.ini's "jdbcencrypt" (section "server"),
// else the framework's own.
QString jdbcEncryptValue();

QStringList projectConfigLines(const QString &dialect, const QString &url, const QString &username,
                               const QString &password, const QString &driver, const QString &webservice);

// A web project is already there: its "WebRoot" or its "src/config.properties".
bool holdsWebProject(const QString &folder);

// What the page's fields held at the click: the job finishes with these.
struct NewProSettings
{
    QString propath, proname, drivers, url, username, password, webservice, dialect;
};

// The new web project page: fills a folder with the "baseweb" package, then
// writes the project's settings and remembers what was typed.
class TNewProForm : public DownPage
{
    Q_OBJECT

public:
    explicit TNewProForm(QWidget *parent = nullptr);

    DirectoryEdit *propath = nullptr;
    QLineEdit *proname = nullptr;
    QComboBox *drivers = nullptr;
    QComboBox *url = nullptr;
    QComboBox *username = nullptr;
    QComboBox *password = nullptr;
    QComboBox *dialect = nullptr;
    QComboBox *webservice = nullptr;

    // Fills the six boxes from their history files; remembered passwords are
    // opened first. While the page's job runs the boxes keep what was typed.
    void LoadHistory();

    NewProSettings readSettings() const;

    void updateProClick();
    // The job's finish: remembers the values, and configures the project only
    // after a job that worked.
    void ConfigProject(bool ok, const NewProSettings &s);

private:
    void savePasswords();
    // Sealed lines this user's key cannot open; written back unchanged.
    QStringList m_unopened;
};
