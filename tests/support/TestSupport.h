#pragma once

#include "shell/Dialogs.h"

#include <QList>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include <deque>
#include <memory>

// Folder of the repository, for fixtures.
QString SourceDir();
QString FixturePath(const QString &relative);

// Gives a test its own program folder ("beside the program") for its lifetime.
class ProgramFolder
{
public:
    ProgramFolder();
    ~ProgramFolder();
    QString path() const { return m_dir.path(); }
    QString file(const QString &relative) const;
    // Creates "logs", "bak", "res/box" and a config.ini with the given text.
    void prepare(const QByteArray &configIni = "[server]\r\npath=\r\n");

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
};

// A real HTTP server on loopback serving a folder; 404 for a missing file.
class CodeServer
{
public:
    explicit CodeServer(const QString &root);
    ~CodeServer();
    bool isRunning() const { return m_port > 0; }
    int port() const { return m_port; }
    QString baseUrl() const; // http://127.0.0.1:<port>
    // Paths requested so far, in order ("/coder/res/x.txt").
    QStringList requests();
    void clearRequests();

private:
    std::unique_ptr<QProcess> m_process;
    int m_port = 0;
    QStringList m_requests;
    QByteArray m_pending;
};

// Answers the tool's dialogs in order and keeps what was asked.
class DialogScript
{
public:
    DialogScript();
    ~DialogScript();
    // The next dialog gets this answer.
    void push(int button, const QString &text = QString());
    // When no answer is queued: OK with an empty text (default), or fail the test.
    void setDefault(int button, const QString &text = QString());
    QList<Dialogs::Request> asked;
    int pending() const { return int(m_answers.size()); }

private:
    std::deque<Dialogs::Answer> m_answers;
    Dialogs::Answer m_default;
};

// Writes bytes to a file, creating its folders.
void WriteFile(const QString &path, const QByteArray &bytes);
QByteArray ReadFile(const QString &path);

// A main for QtTest executables: offscreen, and what the browser engine needs here.
void PrepareTestEnvironment();

#define CODER_TEST_MAIN(TestObject)                                                                \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        PrepareTestEnvironment();                                                                  \
        QApplication app(argc, argv);                                                              \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }
