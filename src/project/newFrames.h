#pragma once

#include "project/UpdatePro.h"

#include <QStringList>
#include <QWidget>

class QComboBox;
class QLineEdit;

// The eight lines of a new project's "src/config.properties".
// The value of "jdbc.encrypt": config.ini's "jdbcencrypt" (section "server"),
// else the framework's own.
QString JdbcEncryptValue();

QStringList ProjectConfigLines(const QString &dialect, const QString &url, const QString &username,
                               const QString &password, const QString &driver, const QString &webservice);

// The new web project page: fills a folder with the "baseweb" package, then
// writes the project's settings and remembers what was typed.
class TNewProForm : public QWidget
{
    Q_OBJECT

public:
    explicit TNewProForm(QWidget *parent = nullptr);

    TDirectoryEdit *propath = nullptr;
    QLineEdit *proname = nullptr;
    QComboBox *drivers = nullptr;
    QComboBox *url = nullptr;
    QComboBox *username = nullptr;
    QComboBox *password = nullptr;
    QComboBox *dialect = nullptr;
    QComboBox *webservice = nullptr;
    TDownPageParts parts;

    // Fills the six boxes from their history files; remembered passwords are
    // opened first.
    void LoadHistory();

    void updateProClick();
    void ConfigProject();
    void DownBegin();
    void DownWork(int count);
    void UnzipBegin(int count);
    void FileWork(int index);
    void AddLog(const QString &msg);

private:
    void SavePasswords();
    // Sealed lines this user's key cannot open; written back unchanged.
    QStringList m_unopened;
};
