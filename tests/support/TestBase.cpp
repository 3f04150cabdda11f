#include "TestBase.h"

#include "core/Addresses.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTcpServer>

#include <unistd.h>

QString sourceDir()
{
    return QStringLiteral(CODER_SOURCE_DIR);
}

QString fixturePath(const QString &relative)
{
    return sourceDir() + QStringLiteral("/tests/fixtures/") + relative;
}

ProgramFolder::ProgramFolder()
{
    m_previous = qgetenv("BRUDEL_CODER_HOME");
    qputenv("BRUDEL_CODER_HOME", m_dir.path().toLocal8Bit());
}

ProgramFolder::ProgramFolder(const QByteArray &configIni) : ProgramFolder()
{
    prepare(configIni);
}

ProgramFolder::~ProgramFolder()
{
    if (m_previous.isEmpty())
        qunsetenv("BRUDEL_CODER_HOME");
    else
        qputenv("BRUDEL_CODER_HOME", m_previous);
}

QString ProgramFolder::file(const QString &relative) const
{
    return m_dir.path() + QLatin1Char('/') + relative;
}

void ProgramFolder::prepare(const QByteArray &configIni)
{
    QDir dir(m_dir.path());
    dir.mkpath(QStringLiteral("logs"));
    dir.mkpath(QStringLiteral("bak"));
    dir.mkpath(QStringLiteral("res/box"));
    writeFile(file(QStringLiteral("config.ini")), configIni);
}

CodeServer::CodeServer(const QString &root)
    : m_process(std::make_unique<QProcess>())
{
    m_process->setProcessChannelMode(QProcess::SeparateChannels);
    m_process->start(QStringLiteral("python3"),
                     {sourceDir() + QStringLiteral("/peers/codeserver.py"), root});
    if (!m_process->waitForStarted(10000))
        return;
    while (m_port == 0 && m_process->waitForReadyRead(10000)) {
        m_pending += m_process->readAllStandardOutput();
        const int nl = m_pending.indexOf('\n');
        if (nl >= 0 && m_pending.startsWith("PORT ")) {
            m_port = m_pending.mid(5, nl - 5).trimmed().toInt();
            m_pending.remove(0, nl + 1);
        }
    }
}

CodeServer::~CodeServer()
{
    if (m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        if (!m_process->waitForFinished(3000)) {
            m_process->kill();
            m_process->waitForFinished(3000);
        }
    }
}

bool CodeServer::noRequestWithin(int ms)
{
    QTest::qWait(ms);
    return requests().isEmpty();
}

QString CodeServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

ServedCoder::ServedCoder(const QString &root) : CodeServer(root), m_previous(CoderPath)
{
    CoderPath = baseUrl() + QStringLiteral("\\coder");
}

ServedCoder::~ServedCoder()
{
    CoderPath = m_previous;
}

QString unreachableCoderPath()
{
    QTcpServer closed; // the port is free again once it closes
    if (!closed.listen(QHostAddress::LocalHost))
        return QString();
    return QStringLiteral("http://127.0.0.1:%1\\coder").arg(closed.serverPort());
}

QStringList CodeServer::requests()
{
    // The server prints before it answers; give a line in flight a moment.
    m_process->waitForReadyRead(50);
    m_pending += m_process->readAllStandardOutput();
    int nl;
    while ((nl = m_pending.indexOf('\n')) >= 0) {
        const QByteArray line = m_pending.left(nl).trimmed();
        m_pending.remove(0, nl + 1);
        if (line.startsWith("GET "))
            m_requests << QString::fromUtf8(line.mid(4));
    }
    return m_requests;
}

void CodeServer::clearRequests()
{
    requests();
    m_requests.clear();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    f.write(bytes);
}

bool writeTooLargeTextFile(const QString &path, const QByteArray &head)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(head) == head.size()
           && f.resize(qint64(520) * 1024 * 1024); // sparse
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

void prepareTestEnvironment()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
                "--disable-gpu --disable-background-networking --disable-component-update");
    QStandardPaths::setTestModeEnabled(true);
}
