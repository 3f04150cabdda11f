#pragma once

#include <QList>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include <deque>
#include <memory>

// Folder of the repository, for fixtures.
QString sourceDir();
QString fixturePath(const QString &relative);

// Gives a test its own program folder ("beside the program") for its lifetime.
class ProgramFolder
{
public:
    ProgramFolder();
    // The folder, prepared with the given config.ini.
    explicit ProgramFolder(const QByteArray &configIni);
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
    // Whether no request has come after a wait of Ms: that a refused job sends
    // nothing can only be seen by waiting.
    bool noRequestWithin(int ms);

private:
    std::unique_ptr<QProcess> m_process;
    int m_port = 0;
    QStringList m_requests;
    QByteArray m_pending;
};

// A code server on Root that CoderPath points at while it lives.
class ServedCoder : public CodeServer
{
public:
    explicit ServedCoder(const QString &root);
    ~ServedCoder();

private:
    QString m_previous;
};

// A loopback address nobody answers on, as CoderPath for a server that is down.
QString unreachableCoderPath();

// Writes bytes to a file, creating its folders.
void writeFile(const QString &path, const QByteArray &bytes);
QByteArray readFile(const QString &path);
// A history file of the given bytes grown, sparse, to more than the decoder takes
// (520 MB); false when it cannot be made.
bool writeTooLargeTextFile(const QString &path, const QByteArray &head);

// What every test executable sets first: offscreen, and what the browser engine needs here.
// Tests of units without windows use CODER_LOGIC_TEST_MAIN, the others CODER_TEST_MAIN.
void prepareTestEnvironment();

#define CODER_LOGIC_TEST_MAIN(TestObject)                                                          \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        prepareTestEnvironment();                                                                  \
        QCoreApplication app(argc, argv);                                                          \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }
