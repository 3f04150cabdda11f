#include "ProjectPageKit.h"
#include "PackageKit.h"

#include "project/UpdateTool.h"
#include "project/PackageSignature.h"
#include "project/UpdateToolForApi.h"
#include "project/DownPage.h"
#include "core/Addresses.h"
#include "core/Errors.h"
#include "core/Gbk.h"
#include "core/Ini.h"
#include "core/Http.h"
#include "core/SafeCall.h"

#include <QApplication>
#include <QPushButton>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QPointer>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTcpServer>
#include <QTcpSocket>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <zlib.h>

#include <cstdio>

namespace {

bool Run(const QString &program, const QStringList &args, const QString &dir = QString())
{
    QProcess p;
    if (!dir.isEmpty())
        p.setWorkingDirectory(dir);
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning() << program << args << p.readAllStandardError();
        return false;
    }
    return true;
}

// A minisign key pair made with the real command.
struct KeyPair
{
    QString pub, sec;
    QString keyLine() const { return QString::fromLatin1(readFile(pub).split('\n').value(1).trimmed()); }
};

KeyPair makeKey(const QString &dir)
{
    KeyPair k{dir + QStringLiteral("/minisign.pub"), dir + QStringLiteral("/minisign.key")};
    QDir().mkpath(dir);
    if (!Run(QStringLiteral("minisign"), {"-G", "-W", "-p", k.pub, "-s", k.sec}))
        qFatal("minisign -G failed");
    return k;
}

// The trusted comment names the package, as the files of one are signed.
QByteArray trustedFor(const QString &file)
{
    return QFileInfo(file).completeBaseName().toUtf8() + " test package";
}

bool sign(const KeyPair &key, const QString &file, bool legacy = false, const QByteArray &trusted = QByteArray())
{
    QStringList args{"-S", "-s", key.sec, "-m", file, "-t",
                     QString::fromUtf8(trusted.isEmpty() ? trustedFor(file) : trusted)};
    if (legacy)
        args << "-l";
    return Run(QStringLiteral("minisign"), args);
}

// Records every notification of a worker, as text, and on which thread it came.
struct Recorder
{
    QStringList events;
    QList<int> downWork;
    int finishes = 0;
    bool ok = false;
    bool offThread = false;
    bool finishWhileRunning = false;
    std::function<void()> onFinish;

    void attach(TDownTool *tool)
    {
        QPointer<TDownTool> t(tool);
        auto here = [this] {
            if (QThread::currentThread() != qApp->thread())
                offThread = true;
        };
        QObject::connect(tool, &TDownTool::OnDownBegin, [=] { here(); events << "DownBegin"; });
        QObject::connect(tool, &TDownTool::OnDownWork, [=](int n) {
            here();
            downWork << n;
            if (events.isEmpty() || events.last() != "DownWork")
                events << "DownWork";
        });
        QObject::connect(tool, &TDownTool::OnFileWork, [=](int i) { here(); events << QStringLiteral("FileWork %1").arg(i); });
        QObject::connect(tool, &TDownTool::OnUnzipBegin, [=](int n) { here(); events << QStringLiteral("UnzipBegin %1").arg(n); });
        QObject::connect(tool, &TDownTool::OnLog, [=](const QString &m) { here(); events << "Log " + m; });
        QObject::connect(tool, &TDownTool::OnFinish, [=](bool success) {
            here();
            ++finishes;
            ok = success;
            events << QStringLiteral("Finish %1").arg(success);
            // The job waits for this handler: the thread has not ended yet.
            QThread::msleep(100);
            finishWhileRunning = t && t->isRunning();
            if (onFinish)
                onFinish();
        });
    }
};

// A memory figure of this process from /proc/self/status, in MB: "VmRSS" now,
// "VmHWM" the peak since the last resetPeakMemory().
qint64 memoryMb(const QByteArray &field)
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong() / 1024;
    return -1;
}

void resetPeakMemory()
{
    QFile clear("/proc/self/clear_refs");
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// A zip entry of size zero bytes, written in pieces (deflated unless stored).
void makeZeroZip(const QString &path, const QString &name, qint64 size, bool stored)
{
    QuaZip zip(path);
    QVERIFY(zip.open(QuaZip::mdCreate));
    zip.setZip64Enabled(true);
    QuaZipNewInfo info(name);
    info.externalAttr = 0100644u << 16;
    QuaZipFile file(&zip);
    QVERIFY(file.open(QIODevice::WriteOnly, info, nullptr, 0, stored ? 0 : Z_DEFLATED, stored ? 0 : 9));
    const QByteArray block(1 << 20, '\0');
    for (qint64 done = 0; done < size; done += block.size())
        QCOMPARE(file.write(block.constData(), qMin<qint64>(block.size(), size - done)), qMin<qint64>(block.size(), size - done));
    file.close();
    QCOMPARE(file.getZipError(), 0);
    zip.close();
    QCOMPARE(zip.getZipError(), 0);
}

QByteArray dayLogs(const ProgramFolder &program)
{
    QByteArray all;
    for (const QFileInfo &fi : QDir(program.file("logs")).entryInfoList(QDir::Files))
        all += readFile(fi.filePath());
    return all;
}

} // namespace

// A served package and a project folder whose "a.txt" is its own, declared in
// the order the tests made them, with what the job delivers.
struct ServedOnProject
{
    explicit ServedOnProject(const QTemporaryDir &packageRoot) : server(packageRoot.path())
    {
        writeFile(project.path() + "/a.txt", "project");
    }
    CodeServer server;
    QTemporaryDir project;
    Recorder rec;

    QString coderUrl() const { return server.baseUrl() + "\\coder"; }
};

// A code server offering version 0.1 of the tool, for the update check.
struct ServedUpdateList
{
    ServedUpdateList() : server(withList(root)) {}
    QTemporaryDir root;
    CodeServer server;

private:
    static QString withList(const QTemporaryDir &root)
    {
        writeFile(root.path() + "/coder/WilkUpdate/updateList.txt", "0.1\r\n");
        return root.path();
    }
};

// A download page as the three project pages build theirs; it keeps what its
// last job's finish saw, for the test to wait on.
class GaugePage : public DownPage
{
public:
    GaugePage() { parts.build(this, "group", "panel", "开始", "hint"); }
    void Run(const QString &project)
    {
        finished = false;
        startJob(QStringLiteral("baseweb"), project, false, [this](bool success) {
            atFinish = parts.bsSkinGauge1->text();
            ok = success;
            finished = true;
        });
    }
    QString atFinish; // the gauge's text when the job finished
    bool finished = false, ok = false;
};

class TestDownTool : public QObject
{
    Q_OBJECT

    QTemporaryDir m_keys;
    KeyPair m_key, m_foreign;
    QStringList m_opened;
    QStringList m_openedExisting;

    // A code-server tree: <root>/coder/<pak>.xml/.pak with signatures.
    struct Package
    {
        QTemporaryDir root;
        QString coder() const { return root.path() + QStringLiteral("/coder"); }
    };

    std::unique_ptr<Package> makePackage(const QByteArray &list, const QList<Entry> &entries,
                                         const QString &name = QStringLiteral("baseweb"), bool legacy = false)
    {
        auto p = std::make_unique<Package>();
        QDir().mkpath(p->coder());
        writeFile(p->coder() + "/" + name + ".xml", list);
        makeZip(p->coder() + "/" + name + ".pak", entries);
        if (!sign(m_key, p->coder() + "/" + name + ".xml", legacy) || !sign(m_key, p->coder() + "/" + name + ".pak", legacy))
            return nullptr;
        return p;
    }

    // The small list with "a.txt" holding content, its list and archive signed
    // with the trusted comments given; null when signing failed.
    std::unique_ptr<Package> signedPackage(const QByteArray &listComment, const QByteArray &archiveComment,
                                           const QByteArray &content = "from package")
    {
        auto pkg = makePackage(readFile(fixturePath("download/small.xml")), {{"a.txt", content}});
        if (!pkg || !sign(m_key, pkg->coder() + "/baseweb.xml", false, listComment)
            || !sign(m_key, pkg->coder() + "/baseweb.pak", false, archiveComment))
            return nullptr;
        return pkg;
    }

    // Runs one job to its end; the recorder holds what it delivered.
    void runJob(Recorder &rec, const QString &serverUrl, const QString &project, bool update = false,
                const QString &pak = QStringLiteral("baseweb"))
    {
        auto *tool = new TDownTool;
        QPointer<TDownTool> alive(tool);
        tool->pakName = pak;
        tool->projectPath = project;
        tool->serverUrl = serverUrl;
        tool->isUpdate = update;
        rec.attach(tool);
        tool->Start();
        QTRY_VERIFY_WITH_TIMEOUT(rec.finishes > 0, 60000);
        QTRY_VERIFY_WITH_TIMEOUT(alive.isNull(), 10000); // released itself
        QVERIFY(!DownloadJobSlot::busy());
    }

    // Another copy of the tool (this program in its helper mode) and what it printed.
    struct OtherCopy
    {
        QProcess process;
        QByteArray out;
    };

    // Starts that copy on a job on the program folder; returns once the job
    // holds still in its "es" opener.
    void startOtherCopy(OtherCopy &other, const ProgramFolder &program, const QString &serverUrl, const QString &project)
    {
        QProcess &copy = other.process;
        QByteArray &out = other.out;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("BRUDEL_CODER_HOME", program.path());
        env.insert("DOWNTOOL_HELPER_JOB", serverUrl + "|" + project);
        copy.setProcessEnvironment(env);
        copy.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        copy.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(copy.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT((out += copy.readAllStandardOutput()).contains("OPENED"), 60000);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_keys.isValid());
        m_key = makeKey(m_keys.path() + "/ours");
        m_foreign = makeKey(m_keys.path() + "/foreign");
        setFileOpener([this](const QString &path) {
            m_opened << path;
            if (QFileInfo(path).isFile())
                m_openedExisting << path + "=" + QString::fromUtf8(readFile(path));
            return true;
        });
        Http::setTimeout(5000);
    }

    void cleanupTestCase() { setFileOpener(nullptr); }

    void init()
    {
        m_opened.clear();
        m_openedExisting.clear();
        setOpenedFileGrace(300);
    }

    void successfulJobInOrder()
    {
        ProgramFolder program(configWithKey(m_key.keyLine()));
        const QByteArray list = readFile(fixturePath("download/full.xml"));
        const QByteArray webXml = "<web-app version=\"new\"/>";
        const QList<Entry> entries{
            {"WebRoot\\WEB-INF\\web.xml", webXml},
            {"old.txt", "package old"},
            {"lib/new/a.jar", "JAR"},
            {"run.bat", "echo run"},
            {"readme.txt", "read me"},
            {"odd.txt", "odd"},
            {"plain.txt", "plain"},
        };
        auto pkg = makePackage(list, entries);
        QVERIFY(pkg);
        CodeServer server(pkg->root.path());
        QVERIFY(server.isRunning());

        QTemporaryDir project;
        writeFile(project.path() + "/WebRoot/WEB-INF/web.xml", "<web-app version=\"old\"/>");
        writeFile(project.path() + "/keep.txt", "keep");
        writeFile(project.path() + "/old.txt", "old");
        writeFile(project.path() + "/odd.txt", "project odd");
        // Something the previous job left behind must not be applied.
        writeFile(program.file("update_temp/notinzip.txt"), "stale");

        Recorder rec;
        runJob(rec, server.baseUrl() + "\\coder", project.path());

        const QStringList expected{
            "Log 下载文件列表...",
            "DownBegin",
            "Log 更新时间：2026-12-01",
            "Log 更新内容：",
            "Log 修正了分页标签",
            "Log 新增移动端脚本",
            "Log 下载文件...",
            "DownWork",
            "Log 解压文件...",
            "UnzipBegin 10",
            "FileWork 1",
            "Log WebRoot/WEB-INF/web.xml更新成功",
            "FileWork 3",
            "Log 删除old.txt",
            "FileWork 4",
            "Log 创建目录" + project.path() + "/lib/new",
            "Log lib/new/a.jar更新成功",
            "FileWork 5",
            "Log 执行并删除run.bat",
            "FileWork 6",
            "Log 执行并保留readme.txt",
            "FileWork 7",
            "FileWork 8",
            "Finish 1",
        };
        QCOMPARE(rec.events, expected);
        QCOMPARE(rec.finishes, 1);
        QVERIFY(rec.ok);
        QVERIFY(!rec.offThread);
        QVERIFY(rec.finishWhileRunning);
        // Progress is the archive's share received, rising to all of it.
        QVERIFY(!rec.downWork.isEmpty());
        QCOMPARE(rec.downWork.last(), 100);
        QVERIFY(std::is_sorted(rec.downWork.begin(), rec.downWork.end()));
        QVERIFY(rec.downWork.first() > 0);

        QCOMPARE(server.requests(), QStringList({"/coder/baseweb.xml", "/coder/baseweb.xml.minisig",
                                                 "/coder/baseweb.pak", "/coder/baseweb.pak.minisig"}));
        QCOMPARE(readFile(project.path() + "/WebRoot/WEB-INF/web.xml"), webXml);
        QCOMPARE(readFile(project.path() + "/keep.txt"), QByteArray("keep"));
        QVERIFY(!QFile::exists(project.path() + "/old.txt"));
        QCOMPARE(readFile(project.path() + "/lib/new/a.jar"), QByteArray("JAR"));
        QCOMPARE(readFile(project.path() + "/odd.txt"), QByteArray("project odd"));
        QVERIFY(!QFile::exists(project.path() + "/plain.txt"));
        QVERIFY(!QFile::exists(project.path() + "/notinzip.txt"));
        QVERIFY(!QFile::exists(project.path() + "/../escape.txt"));
        QVERIFY(!QFile::exists(program.file("update_temp")));

        // Both opened files were there, with the package's bytes, when the opener took them.
        QCOMPARE(m_opened, QStringList({project.path() + "/run.bat", project.path() + "/readme.txt"}));
        QCOMPARE(m_openedExisting, QStringList({project.path() + "/run.bat=echo run",
                                                project.path() + "/readme.txt=read me"}));
        // "ed" goes once the opened program has had its time; "es" stays.
        QTRY_VERIFY(!QFile::exists(project.path() + "/run.bat"));
        QCOMPARE(readFile(project.path() + "/readme.txt"), QByteArray("read me"));
    }

    // The gauge follows the archive's bytes of its announced length, then the
    // list's entries of their count, and stands full when the job succeeds;
    // each phase starts low and only rises.
    void gaugeFollowsTheJob_data()
    {
        QTest::addColumn<bool>("announced");
        QTest::newRow("length announced") << true;
        QTest::newRow("no length announced") << false;
    }

    void gaugeFollowsTheJob()
    {
        QFETCH(bool, announced);
        ProgramFolder program(configWithKey(m_key.keyLine()));
        // Two of five entries are not in the archive: the last position is 3.
        const QByteArray list = "<?xml version=\"1.0\"?><r><files><f action=\"u\">a.txt</f><f action=\"u\">b.txt</f>"
                                "<f action=\"u\">c.txt</f><f action=\"u\">x.txt</f><f action=\"u\">y.txt</f></files></r>";
        QByteArray noise;
        for (int i = 0; i < 400; ++i)
            noise += char((i * 7919) % 251);
        auto pkg = makePackage(list, {{"a.txt", noise}, {"b.txt", "B"}, {"c.txt", "C"}});
        QVERIFY(pkg);
        // The archive comes a byte at a time, so its progress is seen.
        writeFile(pkg->coder() + "/baseweb.pak.trickle", "0.001");
        if (!announced)
            writeFile(pkg->coder() + "/baseweb.pak.nolength", "1");
        ServedCoder server(pkg->root.path());
        QTemporaryDir project;

        GaugePage page;
        SkinGauge *gauge = page.parts.bsSkinGauge1;
        // As an earlier job left it.
        gauge->setProgressText(QStringLiteral("解压中..."));
        gauge->setMaxValue(100);
        gauge->setProgress(37);
        QList<QPair<QString, int>> seen;
        connect(gauge, &QProgressBar::valueChanged, this, [&] { seen << qMakePair(gauge->progressText(), gauge->percent()); });
        page.Run(project.path());
        QTRY_VERIFY_WITH_TIMEOUT(page.finished, 60000);
        QTRY_VERIFY(!DownloadJobSlot::busy()); // the worker has released itself
        QVERIFY(page.ok);
        QCOMPARE(readFile(project.path() + "/a.txt"), noise);
        QCOMPARE(page.atFinish, QStringLiteral("解压中...100%"));

        QStringList shown;
        for (const auto &s : seen)
            shown << s.first + QString::number(s.second);
        const QString trace = shown.join(' ');
        QVERIFY2(!seen.isEmpty() && seen.first() == qMakePair(QStringLiteral("下载中..."), 0), qPrintable(trace));
        QList<int> down, unzip;
        int phase = 0;
        for (const auto &s : seen) {
            const int p = s.first == QStringLiteral("下载中...") ? 1 : 2;
            QVERIFY2(p >= phase, qPrintable(trace)); // the download comes first, once
            phase = p;
            (p == 1 ? down : unzip) << s.second;
        }
        QVERIFY2(std::is_sorted(down.begin(), down.end()), qPrintable(trace));
        QVERIFY2(std::is_sorted(unzip.begin(), unzip.end()), qPrintable(trace));
        QCOMPARE(down.last(), 100);
        if (announced) // bytes of the announced length, not a full gauge at the first 100 bytes
            QVERIFY2(std::count_if(down.begin(), down.end(), [](int v) { return v > 0 && v < 100; }) >= 1, qPrintable(trace));
        QVERIFY2(!unzip.isEmpty() && unzip.first() == 0, qPrintable(trace));
        QVERIFY2(unzip.contains(60), qPrintable(trace)); // three of five
        QCOMPARE(unzip.last(), 100);
    }

    // An empty list leaves nothing to count; a job that succeeded still
    // stands full, and one that failed does not.
    void gaugeAfterAnEmptyListAndAfterAFailure()
    {
        ProgramFolder program(configWithKey(m_key.keyLine()));
        auto pkg = makePackage("<?xml version=\"1.0\"?><r/>", {{"a.txt", "A"}});
        QVERIFY(pkg);
        ServedCoder server(pkg->root.path());
        QTemporaryDir project;
        GaugePage page;
        page.Run(project.path());
        QTRY_VERIFY_WITH_TIMEOUT(page.finished, 60000);
        QTRY_VERIFY(!DownloadJobSlot::busy());
        QCOMPARE(page.atFinish, QStringLiteral("解压中...100%"));

        QFile::remove(pkg->coder() + "/baseweb.pak.minisig");
        page.Run(project.path());
        QTRY_VERIFY_WITH_TIMEOUT(page.finished, 60000);
        QTRY_VERIFY(!DownloadJobSlot::busy());
        QVERIFY(page.atFinish.startsWith(QStringLiteral("下载中...")));
    }

    void listWithoutOptionalElements()
    {
        ProgramFolder program(configWithKey(m_key.keyLine()));
        auto pkg = makePackage("<?xml version=\"1.0\"?><r/>", {{"a.txt", "A"}});
        QVERIFY(pkg);
        CodeServer server(pkg->root.path());
        QTemporaryDir project;
        Recorder rec;
        runJob(rec, server.baseUrl() + "/coder", project.path());
        rec.events.removeAll("DownWork");
        QCOMPARE(rec.events, QStringList({"Log 下载文件列表...", "DownBegin", "Log 更新时间：", "Log 更新内容：",
                                          "Log 下载文件...", "Log 解压文件...", "UnzipBegin 0", "Finish 1"}));
        QVERIFY(snapshot(project.path()).isEmpty());
    }

    void updateModeLeavesProjectFilesAlone()
    {
        ProgramFolder program(configWithKey(m_key.keyLine()));
        const QStringList own{"src/com/tavrin/A.java", "WebRoot/WEB-INF/web.xml", "WebRoot/WEB-INF/dwr.xml",
                              ".settings/org.eclipse.prefs", ".project", ".mymetadata", ".myumldata",
                              "velocity.log"};
        QList<Entry> entries;
        for (const QString &f : own)
            entries << Entry{f, "package " + f.toUtf8()};
        entries << Entry{"WebRoot/js/base.js", "new js"};
        auto pkg = makePackage(readFile(fixturePath("download/update.xml")), entries);
        QVERIFY(pkg);
        CodeServer server(pkg->root.path());

        QTemporaryDir project;
        for (const QString &f : own)
            writeFile(project.path() + "/" + f, "project " + f.toUtf8() + "\r\n\x00\xff");
        writeFile(project.path() + "/WebRoot/js/base.js", "old js");
        auto before = snapshot(project.path());

        Recorder rec;
        runJob(rec, server.baseUrl() + "\\coder", project.path(), true);
        QVERIFY(rec.ok);
        QVERIFY(rec.events.contains("FileWork 9"));
        QVERIFY(rec.events.contains("Log WebRoot/js/base.js更新成功"));
        QCOMPARE(rec.events.filter("FileWork").size(), 1);

        auto after = snapshot(project.path());
        QCOMPARE(after.value("WebRoot/js/base.js"), QByteArray("new js"));
        before.remove("WebRoot/js/base.js");
        after.remove("WebRoot/js/base.js");
        QCOMPARE(after, before); // the excluded files byte for byte
        QVERIFY(!QFile::exists(program.file("update_temp")));
    }

    void bothSignatureForms_data()
    {
        QTest::addColumn<bool>("legacy");
        QTest::newRow("prehashed") << false;
        QTest::newRow("legacy") << true;
    }

    void bothSignatureForms()
    {
        QFETCH(bool, legacy);
        ProgramFolder program(configWithKey(m_key.keyLine()));
        auto pkg = makePackage(readFile(fixturePath("download/small.xml")), {{"a.txt", "A"}}, "baseMobile", legacy);
        QVERIFY(pkg);
        QVERIFY(readFile(pkg->coder() + "/baseMobile.pak.minisig").split('\n').value(1).startsWith(legacy ? "RW" : "RU"));
        CodeServer server(pkg->root.path());
        QTemporaryDir project;
        Recorder rec;
        runJob(rec, server.baseUrl() + "\\coder", project.path(), false, "baseMobile");
        QVERIFY(rec.ok);
        QCOMPARE(readFile(project.path() + "/a.txt"), QByteArray("A"));
    }

    // The bundled samples, built and signed by the set-up script, apply whole.
    void samplePackagesApplyWhole_data()
    {
        QTest::addColumn<QString>("pak");
        QTest::newRow("baseweb") << "baseweb";
        QTest::newRow("baseMobile") << "baseMobile";
    }

    void samplePackagesApplyWhole()
    {
        QFETCH(QString, pak);
        SamplePackages packages;
        QVERIFY(packages.build());
        QCOMPARE(packages.keyLine,
                 QString::fromLatin1(readFile(packages.keys.path() + "/k/minisign.pub").split('\n').value(1).trimmed()));

        ProgramFolder program(packages.configIni());
        CodeServer server(packages.root.path());
        QTemporaryDir project;
        Recorder rec;
        runJob(rec, server.baseUrl() + "\\coder", project.path(), false, pak);
        QVERIFY2(rec.ok, qPrintable(rec.events.join('|')));
        auto expected = snapshot(sourceDir() + "/packages/" + pak + "/tree");
        auto got = snapshot(project.path());
        QCOMPARE(got, expected);
        QVERIFY(rec.events.filter("更新失败").isEmpty());
    }

    void hostilePackagesChangeNothing_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char *k : {"unsigned list", "unsigned archive", "bad list signature", "bad archive signature",
                              "foreign list signature", "foreign archive signature", "altered trusted comment",
                              "wrong key id", "no key configured", "dot-dot entry", "backslash dot-dot entry",
                              "absolute entry", "symlink entry", "symlink by zip", "list not xml",
                              "missing archive", "archive not zip", "unreachable server"})
            QTest::newRow(k) << QString::fromLatin1(k);
    }

    void hostilePackagesChangeNothing()
    {
        QFETCH(QString, kind);
        ProgramFolder program(configWithKey(kind == "no key configured" ? QString() : m_key.keyLine()));
        QByteArray list = readFile(fixturePath("download/small.xml"));
        if (kind == "list not xml")
            list = "a.txt u\r\n";
        QList<Entry> entries{{"a.txt", "from package"}};
        if (kind == "dot-dot entry")
            entries << Entry{"../evil.txt", "evil"};
        if (kind == "backslash dot-dot entry")
            entries << Entry{"x\\..\\..\\evil.txt", "evil"};
        if (kind == "absolute entry")
            entries << Entry{program.path() + "/evil.txt", "evil"};
        if (kind == "symlink entry")
            entries << Entry{"a.txt.link", "../../evil.txt", 0120777};
        auto pkg = makePackage(list, entries);
        QVERIFY(pkg);
        const QString coder = pkg->coder();
        auto resign = [&](const QString &file, const KeyPair &key) { QVERIFY(sign(key, coder + file)); };

        if (kind == "unsigned list")
            QFile::remove(coder + "/baseweb.xml.minisig");
        if (kind == "unsigned archive")
            QFile::remove(coder + "/baseweb.pak.minisig");
        if (kind == "bad list signature")
            writeFile(coder + "/baseweb.xml", list + " ");
        if (kind == "bad archive signature") {
            QByteArray pak = readFile(coder + "/baseweb.pak");
            pak[pak.size() / 2] = char(pak[pak.size() / 2] ^ 1);
            writeFile(coder + "/baseweb.pak", pak);
        }
        if (kind == "foreign list signature")
            resign("/baseweb.xml", m_foreign);
        if (kind == "foreign archive signature")
            resign("/baseweb.pak", m_foreign);
        if (kind == "altered trusted comment") {
            QByteArray sig = readFile(coder + "/baseweb.pak.minisig");
            sig.replace("baseweb test package", "baseweb test packagf");
            writeFile(coder + "/baseweb.pak.minisig", sig);
        }
        if (kind == "wrong key id") {
            // Our signature, but under another key's id.
            QList<QByteArray> lines = readFile(coder + "/baseweb.xml.minisig").split('\n');
            QByteArray raw = QByteArray::fromBase64(lines[1]);
            const QByteArray foreign = QByteArray::fromBase64(m_foreign.keyLine().toLatin1());
            raw.replace(2, 8, foreign.mid(2, 8));
            lines[1] = raw.toBase64();
            writeFile(coder + "/baseweb.xml.minisig", lines.join('\n'));
        }
        if (kind == "symlink by zip") {
            QTemporaryDir tree;
            writeFile(tree.path() + "/a.txt", "from package");
            QVERIFY(QFile::link(program.path(), tree.path() + "/up"));
            QFile::remove(coder + "/baseweb.pak");
            QVERIFY(Run("zip", {"-q", "-y", "-r", coder + "/baseweb.pak", "a.txt", "up"}, tree.path()));
            resign("/baseweb.pak", m_key);
        }
        if (kind == "missing archive") {
            QFile::remove(coder + "/baseweb.pak");
            QFile::remove(coder + "/baseweb.pak.minisig");
        }
        if (kind == "archive not zip") {
            writeFile(coder + "/baseweb.pak", "PK not really a zip");
            resign("/baseweb.pak", m_key);
        }

        QString url;
        std::unique_ptr<CodeServer> server;
        if (kind == "unreachable server") {
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            url = QStringLiteral("http://127.0.0.1:%1\\coder").arg(probe.serverPort());
            probe.close();
        } else {
            server = std::make_unique<CodeServer>(pkg->root.path());
            QVERIFY(server->isRunning());
            url = server->baseUrl() + "\\coder";
        }

        QTemporaryDir project;
        writeFile(project.path() + "/a.txt", "project");
        const auto before = snapshot(project.path());
        Recorder rec;
        runJob(rec, url, project.path());

        QVERIFY2(rec.events.contains("Log 发生错误..."), qPrintable(rec.events.join('|')));
        QCOMPARE(rec.events.last(), QStringLiteral("Finish 0"));
        QCOMPARE(rec.finishes, 1);
        QVERIFY(rec.events.filter("FileWork").isEmpty());
        QVERIFY(rec.events.filter("UnzipBegin").isEmpty());
        QCOMPARE(snapshot(project.path()), before);
        QVERIFY(m_opened.isEmpty());
        QVERIFY(!QFile::exists(program.file("update_temp")));
        QVERIFY(!QFile::exists(program.file("evil.txt")));
        if (kind == "unreachable server") {
            rec.events.removeAll("DownWork");
            QCOMPARE(rec.events, QStringList({"Log 下载文件列表...", "DownBegin", "Log 发生错误...", "Finish 0"}));
        }
        if (kind.contains("list")) // nothing of an unverified list is shown
            QVERIFY(rec.events.filter("更新时间").isEmpty());
    }

    void failedCopyAndDeleteAreLoggedAsFailed()
    {
        ProgramFolder program(configWithKey(m_key.keyLine()));
        const QByteArray list = "<?xml version=\"1.0\"?><r><files>"
                                "<f action=\"u\">dir.txt</f><f action=\"d\">busy\\x</f>"
                                "<f action=\"ed\">run.sh</f><f action=\"u\">ok.txt</f></files></r>";
        auto pkg = makePackage(list, {{"dir.txt", "1"}, {"busy/x", "2"}, {"run.sh", "3"}, {"ok.txt", "4"}});
        QVERIFY(pkg);
        CodeServer server(pkg->root.path());
        QTemporaryDir project;
        // A folder where a file should go, a file in a read-only folder.
        QDir().mkpath(project.path() + "/dir.txt/inner");
        QDir().mkpath(project.path() + "/run.sh/inner");
        writeFile(project.path() + "/busy/x", "stays");
        QFile::setPermissions(project.path() + "/busy", QFile::ReadOwner | QFile::ExeOwner);
        const bool root = QFileInfo(project.path() + "/busy").isWritable();

        Recorder rec;
        runJob(rec, server.baseUrl() + "\\coder", project.path());
        QFile::setPermissions(project.path() + "/busy", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(!rec.ok); // a partly applied package is a failed job
        QVERIFY(rec.events.contains("Log 发生错误..."));
        QVERIFY(rec.events.contains("Log dir.txt更新失败"));
        QVERIFY(!rec.events.contains("Log dir.txt更新成功"));
        QVERIFY(rec.events.contains("Log run.sh更新失败"));
        QVERIFY(rec.events.filter("执行并删除").isEmpty());
        QVERIFY(m_opened.isEmpty());
        QVERIFY(rec.events.contains("Log ok.txt更新成功")); // the job goes on
        if (!root) {
            QVERIFY(rec.events.contains("Log 删除busy/x失败"));
            QCOMPARE(readFile(project.path() + "/busy/x"), QByteArray("stays"));
        }
    }

    void secondJobRefusedWhileOneRuns()
    {
        ProgramFolder program(configWithKey(m_key.keyLine()));
        auto pkg = makePackage(readFile(fixturePath("download/small.xml")), {{"a.txt", "A"}});
        QVERIFY(pkg);
        writeFile(pkg->coder() + "/WilkUpdate/updateList.txt", "9.9\r\n");
        CodeServer server(pkg->root.path());
        QTemporaryDir project;
        DialogScript dialogs;
        bool ended = false;
        setProgramEndHook([&] { ended = true; });

        Recorder rec;
        bool refusedWorker = false, refusedCheck = true;
        QStringList requestsDuring;
        rec.onFinish = [&] {
            // Still alive while its finish handler runs.
            try {
                TDownTool second;
                refusedWorker = false;
            } catch (const CoderError &e) {
                refusedWorker = e.message() == downloadBusyText();
            }
            // A page's start handler shows the refusal and stops.
            QVERIFY(!runGuarded([&] {
                auto *t = new TDownTool;
                t->Start();
            }));
            server.clearRequests();
            refusedCheck = !CheckUpdate(server.baseUrl() + "\\coder", "1.0", "config.ini", "server");
            requestsDuring = server.requests();
        };
        runJob(rec, server.baseUrl() + "\\coder", project.path());
        setProgramEndHook(nullptr);
        QVERIFY(refusedWorker);
        QVERIFY(refusedCheck);
        QVERIFY(!ended);
        QVERIFY(requestsDuring.isEmpty());
        QCOMPARE(dialogs.asked.size(), 1);
        QCOMPARE(dialogs.asked[0].caption, QStringLiteral("提示"));
        QCOMPARE(dialogs.asked[0].text, downloadBusyText());
        QCOMPARE(dialogs.asked[0].icon, Dialogs::Icon::Error);

        // Allowed again once the worker has released itself.
        auto third = std::make_unique<TDownTool>();
        QVERIFY(DownloadJobSlot::busy());
        third.reset();
        QVERIFY(!DownloadJobSlot::busy());
    }

    void workerRefusedWhileUpdateCheckRuns()
    {
        ProgramFolder program;
        program.prepare();
        ServedUpdateList served;
        bool tried = false, refused = false;
        // The check's request keeps the event loop turning, so this runs during it.
        QTimer::singleShot(0, [&] {
            tried = true;
            try {
                TDownTool t;
            } catch (const CoderError &) {
                refused = true;
            }
        });
        setProgramEndHook([] {});
        DialogScript dialogs;
        QVERIFY(CheckUpdate(served.server.baseUrl() + "\\coder", "0.0", "config.ini", "server"));
        setProgramEndHook(nullptr);
        QVERIFY(tried);
        QVERIFY(refused);
        QVERIFY(!DownloadJobSlot::busy());
    }

    void endingTheProgramDuringAJob()
    {
        ProgramFolder program(configWithKey(m_key.keyLine()));
        // A server that takes the request and never answers.
        QTcpServer stall;
        QVERIFY(stall.listen(QHostAddress::LocalHost));
        Http::setTimeout(60000);
        QTemporaryDir project;
        writeFile(project.path() + "/a.txt", "project");

        Recorder rec;
        auto *tool = new TDownTool;
        QPointer<TDownTool> alive(tool);
        tool->pakName = "baseweb";
        tool->projectPath = project.path();
        tool->serverUrl = QStringLiteral("http://127.0.0.1:%1\\coder").arg(stall.serverPort());
        rec.attach(tool);
        tool->Start();
        QTRY_VERIFY(stall.hasPendingConnections() || stall.waitForNewConnection(100));

        QElapsedTimer clock;
        clock.start();
        abortDownloadJobs();
        Http::setTimeout(5000);
        QVERIFY(clock.elapsed() < 5000);
        QVERIFY(alive.isNull());
        QVERIFY(!DownloadJobSlot::busy());
        QCoreApplication::processEvents();
        QCOMPARE(rec.finishes, 0);
        QCOMPARE(readFile(project.path() + "/a.txt"), QByteArray("project"));
        QVERIFY(!QFile::exists(program.file("update_temp")));
    }

    void deleteFolder()
    {
        QTemporaryDir dir;
        QVERIFY(!DeleteFolder(dir.path() + "/none", false));
        QVERIFY(!DeleteFolder(dir.path() + "/none", true));
        writeFile(dir.path() + "/outside/keep.txt", "k");
        writeFile(dir.path() + "/tree/a/b.txt", "b");
        QVERIFY(QFile::link(dir.path() + "/outside", dir.path() + "/tree/link"));
        QVERIFY(!DeleteFolder(dir.path() + "/tree/a/b.txt", false)); // not a folder
        QVERIFY(QFile::exists(dir.path() + "/tree/a/b.txt"));
        QVERIFY(DeleteFolder(dir.path() + "/tree", false));
        QVERIFY(!QFileInfo::exists(dir.path() + "/tree"));
        QCOMPARE(readFile(dir.path() + "/outside/keep.txt"), QByteArray("k"));

        // The recycle bin is the freedesktop trash of the user.
        const QByteArray home = qgetenv("HOME");
        qputenv("HOME", dir.path().toUtf8() + "/home");
        const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        writeFile(dir.path() + "/bin/c.txt", "c");
        const bool trashed = DeleteFolder(dir.path() + "/bin", true);
        qputenv("HOME", home);
        QVERIFY(data.startsWith(dir.path() + "/home/"));
        QVERIFY(trashed);
        QVERIFY(!QFileInfo::exists(dir.path() + "/bin"));
        QCOMPARE(readFile(data + "/Trash/files/bin/c.txt"), QByteArray("c"));
    }

    void verifyMinisignDirectly()
    {
        QTemporaryDir dir;
        const QString file = dir.path() + "/f.bin";
        writeFile(file, QByteArray(100000, 'x'));
        QVERIFY(sign(m_key, file));
        const QByteArray sig = readFile(file + ".minisig");
        verifyMinisign(readFile(file), sig, m_key.keyLine());
        QVERIFY_THROWS_EXCEPTION(CoderError, verifyMinisign(readFile(file) + "y", sig, m_key.keyLine()));
        QVERIFY_THROWS_EXCEPTION(CoderError, verifyMinisign(readFile(file), sig, m_foreign.keyLine()));
        QVERIFY_THROWS_EXCEPTION(CoderError, verifyMinisign(readFile(file), sig, "not base64!"));
        QVERIFY_THROWS_EXCEPTION(CoderError, verifyMinisign(readFile(file), sig, ""));
        QVERIFY_THROWS_EXCEPTION(CoderError, verifyMinisign(readFile(file), "", m_key.keyLine()));
        // Line ends of either kind.
        QByteArray crlf = sig;
        crlf.replace("\n", "\r\n");
        verifyMinisign(readFile(file), crlf, m_key.keyLine());
    }
    // A signature holds only for the package it names, and the list and the
    // archive of one signing run belong together.
    void signatureBoundToItsPackage_data()
    {
        QTest::addColumn<QByteArray>("listComment");
        QTest::addColumn<QByteArray>("archiveComment");
        QTest::addColumn<QString>("reason"); // empty: the job succeeds
        QTest::newRow("the other package's pair") << QByteArray("baseMobile test package") << QByteArray("baseMobile test package")
                                                  << QString::fromUtf8("文件列表的签名不属于包baseweb");
        QTest::newRow("a longer name") << QByteArray("basewebx 1") << QByteArray("basewebx 1")
                                       << QString::fromUtf8("文件列表的签名不属于包baseweb");
        QTest::newRow("an old archive with a new list") << QByteArray("baseweb 2026-12-01") << QByteArray("baseweb 2026-01-01")
                                                        << QString::fromUtf8("文件列表与压缩包不是一同签发的");
        QTest::newRow("archive of another package") << QByteArray("baseweb 1") << QByteArray("baseMobile 1")
                                                    << QString::fromUtf8("压缩包的签名不属于包baseweb");
        QTest::newRow("the name alone") << QByteArray("baseweb") << QByteArray("baseweb") << QString();
    }

    void signatureBoundToItsPackage()
    {
        QFETCH(QByteArray, listComment);
        QFETCH(QByteArray, archiveComment);
        QFETCH(QString, reason);
        ProgramFolder program(configWithKey(m_key.keyLine()));
        auto pkg = signedPackage(listComment, archiveComment);
        QVERIFY(pkg);
        ServedOnProject t(pkg->root);
        runJob(t.rec, t.coderUrl(), t.project.path());
        if (reason.isEmpty()) {
            QVERIFY2(t.rec.ok, qPrintable(t.rec.events.join('|')));
            QCOMPARE(readFile(t.project.path() + "/a.txt"), QByteArray("from package"));
            return;
        }
        QVERIFY(!t.rec.ok);
        QVERIFY(t.rec.events.contains("Log 发生错误..."));
        QVERIFY(t.rec.events.filter("UnzipBegin").isEmpty());
        QCOMPARE(readFile(t.project.path() + "/a.txt"), QByteArray("project"));
        QTRY_VERIFY2(Gbk::decode(dayLogs(program)).contains(QString::fromUtf8("下载任务失败：") + reason),
                     dayLogs(program).constData());
    }

    void signingStampsOrder_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("order");
        QTest::newRow("dates") << "2026-12-01" << "2026-11-30" << 1;
        QTest::newRow("numbers by value") << "1.9" << "1.10" << -1;
        QTest::newRow("leading zeros") << "v01" << "v1" << 0;
        QTest::newRow("equal") << "sample package 2026-12-26" << "sample package 2026-12-26" << 0;
        QTest::newRow("longer after shorter") << "1.2" << "1.2.1" << -1;
        QTest::newRow("empty first") << "" << "1" << -1;
        QTest::newRow("text") << "b" << "a" << 1;
    }

    void signingStampsOrder()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, order);
        QCOMPARE(compareSigningStamps(a, b), order);
        QCOMPARE(compareSigningStamps(b, a), -order);
    }

    // The newest signing applied of a package is remembered; one signed before it
    // is a replay and is refused before anything is unpacked.
    void olderSigningIsRefused_data()
    {
        QTest::addColumn<QByteArray>("remembered"); // config.ini lines
        QTest::addColumn<QByteArray>("comment");
        QTest::addColumn<bool>("applies");
        QTest::addColumn<QString>("rememberedAfter");
        QTest::newRow("first package") << QByteArray() << QByteArray("baseweb 2026-12-01") << true << "2026-12-01";
        QTest::newRow("newer") << QByteArray("baseweb_signed=2026-12-01\r\n") << QByteArray("baseweb 2026-12-02") << true
                               << "2026-12-02";
        QTest::newRow("the same again") << QByteArray("baseweb_signed=2026-12-01\r\n") << QByteArray("baseweb 2026-12-01")
                                        << true << "2026-12-01";
        QTest::newRow("older") << QByteArray("baseweb_signed=2026-12-02\r\n") << QByteArray("baseweb 2026-12-01") << false
                               << "2026-12-02";
        QTest::newRow("name alone after a stamped one") << QByteArray("baseweb_signed=1\r\n") << QByteArray("baseweb")
                                                        << false << "1";
        QTest::newRow("another package's record") << QByteArray("baseMobile_signed=2027\r\n") << QByteArray("baseweb 2026")
                                                  << true << "2026";
        // Fullwidth digits are text: "９" comes after "１０" as "b" after "ab".
        QTest::newRow("fullwidth digits are text") << Gbk::encode(QString::fromUtf8("baseweb_signed=１０\r\n"))
                                                   << QString::fromUtf8("baseweb ９").toUtf8() << true
                                                   << QString::fromUtf8("９");
        QTest::newRow("fullwidth digits are text, older") << Gbk::encode(QString::fromUtf8("baseweb_signed=９\r\n"))
                                                          << QString::fromUtf8("baseweb １０").toUtf8() << false
                                                          << QString::fromUtf8("９");
    }

    void olderSigningIsRefused()
    {
        QFETCH(QByteArray, remembered);
        QFETCH(QByteArray, comment);
        QFETCH(bool, applies);
        QFETCH(QString, rememberedAfter);
        ProgramFolder program(configWithKey(m_key.keyLine()) + remembered);
        auto pkg = signedPackage(comment, comment);
        QVERIFY(pkg);
        ServedOnProject t(pkg->root);
        runJob(t.rec, t.coderUrl(), t.project.path());
        QCOMPARE(t.rec.ok, applies);
        QCOMPARE(readFile(t.project.path() + "/a.txt"), applies ? QByteArray("from package") : QByteArray("project"));
        QCOMPARE(ReadIniValue("server", "baseweb_signed"), rememberedAfter);
        if (!applies) {
            QVERIFY(t.rec.events.filter("UnzipBegin").isEmpty());
            QTRY_VERIFY2(Gbk::decode(dayLogs(program)).contains(QString::fromUtf8("早于已应用过的签名")),
                         dayLogs(program).constData());
        }
    }

    // A newer stamp is applied only when config.ini can remember it; otherwise
    // an older package would be let in after it. Checked before unpacking.
    void unrecordableStampIsRefused_data()
    {
        QTest::addColumn<QByteArray>("config");    // config.ini as it begins
        QTest::addColumn<QByteArray>("remembered"); // config.ini lines
        QTest::addColumn<QString>("stamp");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("reason"); // empty: applied and remembered
        const QString gbk = QString::fromUtf8("GBK无法表示其中的字符");
        QTest::newRow("GBK cannot hold it") << QByteArray() << QByteArray() << QString::fromUtf8("٢٠٢٧") << false << gbk;
        QTest::newRow("GBK cannot hold it, newer than the record")
            << QByteArray() << QByteArray("baseweb_signed=2026\r\n") << QString::fromUtf8("2027 🚀") << false << gbk;
        QTest::newRow("config.ini read-only") << QByteArray() << QByteArray() << "2027-01-01" << true
                                              << QString::fromUtf8("文件是只读的");
        QTest::newRow("read-only, the same stamp again") << QByteArray() << QByteArray("baseweb_signed=2027-01-01\r\n")
                                                         << "2027-01-01" << true << QString();
        QTest::newRow("UTF-8 config.ini holds it") << QByteArray("\xEF\xBB\xBF") << QByteArray()
                                                   << QString::fromUtf8("٢٠٢٧") << false << QString();
    }

    void unrecordableStampIsRefused()
    {
        QFETCH(QByteArray, config);
        QFETCH(QByteArray, remembered);
        QFETCH(QString, stamp);
        QFETCH(bool, readOnly);
        QFETCH(QString, reason);
        ProgramFolder program(config + configWithKey(m_key.keyLine()) + remembered);
        const QString ini = program.file("config.ini");
        const QByteArray comment = "baseweb " + stamp.toUtf8();
        auto pkg = signedPackage(comment, comment);
        QVERIFY(pkg);
        ServedOnProject t(pkg->root);
        if (readOnly)
            QVERIFY(QFile::setPermissions(ini, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        const QByteArray before = readFile(ini);
        runJob(t.rec, t.coderUrl(), t.project.path());
        QFile::setPermissions(ini, QFile::ReadOwner | QFile::WriteOwner);
        if (reason.isEmpty()) {
            QVERIFY2(t.rec.ok, qPrintable(t.rec.events.join('|')));
            QCOMPARE(readFile(t.project.path() + "/a.txt"), QByteArray("from package"));
            QCOMPARE(ReadIniValue("server", "baseweb_signed"), stamp);
            return;
        }
        QVERIFY(!t.rec.ok);
        QVERIFY(t.rec.events.contains("Log 发生错误..."));
        QVERIFY(t.rec.events.filter("UnzipBegin").isEmpty());
        QCOMPARE(readFile(t.project.path() + "/a.txt"), QByteArray("project"));
        QCOMPARE(readFile(ini), before);
        const QString expected = QString::fromUtf8("下载任务失败：包baseweb的签名（") + stamp
                                 + QString::fromUtf8("）无法记录到") + ini + QString::fromUtf8("：") + reason;
        // The day log is GBK: what it cannot hold stands as "?".
        QTRY_VERIFY2(dayLogs(program).contains(Gbk::encodeLossy(expected)), qPrintable(Gbk::decode(dayLogs(program))));
    }

    // The same code server serving an older signed pair after a newer one was applied.
    void replayOfAnOlderPackageIsRefused()
    {
        ProgramFolder program(configWithKey(m_key.keyLine()));
        auto pkg = signedPackage("baseweb 2026-12-02", "baseweb 2026-12-02", "new");
        QVERIFY(pkg);
        auto old = signedPackage("baseweb 2026-12-01", "baseweb 2026-12-01", "old");
        QVERIFY(old);
        QTemporaryDir project;
        {
            CodeServer server(pkg->root.path());
            Recorder rec;
            runJob(rec, server.baseUrl() + "\\coder", project.path());
            QVERIFY(rec.ok);
        }
        CodeServer server(old->root.path());
        Recorder rec;
        runJob(rec, server.baseUrl() + "\\coder", project.path());
        QVERIFY(!rec.ok);
        QVERIFY(rec.events.contains("Log 发生错误..."));
        QCOMPARE(readFile(project.path() + "/a.txt"), QByteArray("new"));
    }

    // Whatever the server sends, memory stays bounded: the archive goes to a
    // file, entries unpack in pieces, and the limits end the job with the
    // reason in the day log. The memory figures are printed, not timed.
    void memoryStaysBounded_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("limits");
        QTest::addColumn<QString>("reason"); // empty: the job succeeds
        QTest::newRow("4 GB package") << "sparse 4096" << QByteArray() << QString::fromUtf8("下载内容超过上限（1024 MB）");
        QTest::newRow("archive over the set limit") << "sparse 300" << QByteArray("downloadlimit=200\r\n")
                                                    << QString::fromUtf8("下载内容超过上限（200 MB）");
        QTest::newRow("large archive, signed") << "signed sparse 400" << QByteArray() << QString::fromUtf8("无法打开压缩包");
        QTest::newRow("1 MB archive unpacking 1 GB") << "bomb 1024" << QByteArray() << QString();
        QTest::newRow("unpacked over the set limit") << "bomb 1024" << QByteArray("unpacklimit=100\r\n")
                                                     << QString::fromUtf8("解压后的文件超过上限（100 MB）");
    }

    void memoryStaysBounded()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, limits);
        QFETCH(QString, reason);
        ProgramFolder program(configWithKey(m_key.keyLine()) + limits);
        auto pkg = makePackage(readFile(fixturePath("download/small.xml")), {{"a.txt", "from package"}});
        QVERIFY(pkg);
        const QString pak = pkg->coder() + "/baseweb.pak";
        const qint64 mb = kind.section(' ', -1).toLongLong();
        if (kind.contains("sparse")) {
            QFile::remove(pak);
            QFile f(pak);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.resize(mb * 1024 * 1024));
        } else {
            makeZeroZip(pak, "zeros.bin", mb * 1024 * 1024, false);
            qInfo("archive of %lld MB unpacked: %lld KB", mb, QFileInfo(pak).size() / 1024);
        }
        if (kind.startsWith("signed") || kind.startsWith("bomb"))
            QVERIFY(sign(m_key, pak));
        CodeServer server(pkg->root.path());
        QTemporaryDir project;

        resetPeakMemory();
        const qint64 before = memoryMb("VmRSS");
        Recorder rec;
        runJob(rec, server.baseUrl() + "\\coder", project.path());
        const qint64 peak = memoryMb("VmHWM");
        qInfo("%s: resident memory %lld MB before the job, peak %lld MB during it", qPrintable(kind), before, peak);
        // Holding the archive or an entry whole would add hundreds of MB.
        QVERIFY2(peak - before < 150, qPrintable(QStringLiteral("%1 MB more").arg(peak - before)));
        if (reason.isEmpty()) {
            QVERIFY2(rec.ok, qPrintable(rec.events.join('|')));
            QVERIFY(rec.events.contains("Log 解压文件..."));
        } else {
            QVERIFY(!rec.ok);
            QVERIFY(rec.events.contains("Log 发生错误..."));
            QTRY_VERIFY2(Gbk::decode(dayLogs(program)).contains(reason), dayLogs(program).constData());
            QVERIFY(!QFile::exists(project.path() + "/a.txt"));
        }
        QVERIFY(!QFile::exists(program.file("update_temp")));
    }

    // Names without the UTF-8 flag are GBK, as archivers on a Chinese Windows
    // store them; flagged names stay UTF-8.
    void chineseEntryNames()
    {
        ProgramFolder program(configWithKey(m_key.keyLine()));
        const QString gbkName = QString::fromUtf8("中文/说明.txt");
        const QString utf8Name = QString::fromUtf8("文档.txt");
        const QByteArray list = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r><files>"
                                "<f action=\"u\">" + QString::fromUtf8("中文\\说明.txt").toUtf8() + "</f>"
                                "<f action=\"u\">" + utf8Name.toUtf8() + "</f></files></r>";
        auto pkg = makePackage(list, {{"a.txt", "x"}});
        QVERIFY(pkg);
        const QString pak = pkg->coder() + "/baseweb.pak";
        QFile::remove(pak);
        // Python's zipfile flags a non-ASCII name as UTF-8; the first entry
        // is stored the Windows way, as GBK bytes without the flag.
        const char *script = "import sys, zipfile\n"
                             "class Gbk(zipfile.ZipInfo):\n"
                             "    def _encodeFilenameFlags(self):\n"
                             "        return self.filename.encode('gbk'), self.flag_bits\n"
                             "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                             "    z.writestr(Gbk(sys.argv[2]), sys.argv[2])\n"
                             "    z.writestr(sys.argv[3], sys.argv[3])\n";
        QVERIFY(Run("python3", {"-c", script, pak, gbkName, utf8Name}));
        // The GBK bytes are really in the archive, without the flag.
        QVERIFY(readFile(pak).contains(Gbk::encode(gbkName)));
        QVERIFY(sign(m_key, pak));
        CodeServer server(pkg->root.path());
        QTemporaryDir project;
        Recorder rec;
        runJob(rec, server.baseUrl() + "\\coder", project.path());
        QVERIFY2(rec.ok, qPrintable(rec.events.join('|')));
        QCOMPARE(readFile(project.path() + "/" + gbkName), gbkName.toUtf8());
        QCOMPARE(readFile(project.path() + "/" + utf8Name), utf8Name.toUtf8());
    }

    // Two copies of the tool on one program folder: while one runs a job, the
    // other's update check counts as no update and leaves "update_temp" alone,
    // and its job is refused; the first job applies everything.
    void twoCopiesOnOneProgramFolder()
    {
        ProgramFolder program(configWithKey(m_key.keyLine()));
        const QByteArray list = "<?xml version=\"1.0\"?><r><files><f action=\"u\">a.txt</f>"
                                "<f action=\"es\">run.txt</f><f action=\"u\">z.txt</f></files></r>";
        auto pkg = makePackage(list, {{"a.txt", "A"}, {"run.txt", "R"}, {"z.txt", "Z"}});
        QVERIFY(pkg);
        writeFile(pkg->coder() + "/WilkUpdate/updateList.txt", "9.9\r\n");
        CodeServer server(pkg->root.path());
        QTemporaryDir project;

        OtherCopy first;
        startOtherCopy(first, program, server.baseUrl() + "\\coder", project.path());
        QVERIFY(first.out.contains("OPENED"));
        QVERIFY(QFile::exists(program.file("update_temp/z.txt")));

        setProgramEndHook([] { QFAIL("no update may be found"); });
        DialogScript dialogs;
        QVERIFY(!CheckUpdate(server.baseUrl() + "\\coder", "1.0", "config.ini", "server"));
        setProgramEndHook(nullptr);
        QVERIFY(QFile::exists(program.file("update_temp/z.txt")));
        QVERIFY(!QFile::exists(program.file("update_temp/list.txt")));
        try {
            TDownTool second;
            QFAIL("a second job on the same folder was allowed");
        } catch (const CoderError &e) {
            QCOMPARE(e.message(), downloadLockedText(program.file("update_temp.lock")));
        }
        QVERIFY(!DownloadJobSlot::busy());

        first.process.write("go\n");
        QVERIFY(first.process.waitForFinished(60000));
        first.out += first.process.readAllStandardOutput();
        QVERIFY2(first.out.contains("FINISH 1"), first.out.constData());
        QCOMPARE(readFile(project.path() + "/z.txt"), QByteArray("Z"));
        QVERIFY(!QFile::exists(program.file("update_temp")));
        // Free again once the other copy has ended.
        auto third = std::make_unique<TDownTool>();
        QVERIFY(DownloadJobSlot::busy());
    }

    // A copy that died mid-job leaves its lock behind; the next job takes it over.
    void lockOfADeadCopyIsTakenOver()
    {
        ProgramFolder program(configWithKey(m_key.keyLine()));
        auto pkg = makePackage("<?xml version=\"1.0\"?><r><files><f action=\"es\">run.txt</f></files></r>",
                               {{"run.txt", "R"}});
        QVERIFY(pkg);
        CodeServer server(pkg->root.path());
        QTemporaryDir project;
        OtherCopy first;
        startOtherCopy(first, program, server.baseUrl() + "\\coder", project.path());
        QVERIFY(first.out.contains("OPENED"));
        QVERIFY_THROWS_EXCEPTION(CoderError, TDownTool());
        first.process.kill();
        QVERIFY(first.process.waitForFinished(10000));
        QVERIFY(QFile::exists(program.file("update_temp.lock")));
        auto next = std::make_unique<TDownTool>();
        QVERIFY(DownloadJobSlot::busy());
    }

    // A lock that no running copy holds is taken over: one left empty or
    // unreadable after a short grace, one of another host once it is older
    // than any job can take with the configured limits; a running copy's lock
    // stands however old it looks. A refusal names the lock.
    void abandonedLocks_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("ageSeconds");
        QTest::addColumn<QByteArray>("limits");
        QTest::addColumn<bool>("takenOver");
        const qint64 hour = 3600;
        QTest::newRow("empty, just made") << "empty" << qint64(0) << QByteArray() << false;
        QTest::newRow("empty, past the grace") << "empty" << qint64(60) << QByteArray() << true;
        QTest::newRow("garbage, just made") << "garbage" << qint64(0) << QByteArray() << false;
        QTest::newRow("garbage, past the grace") << "garbage" << qint64(60) << QByteArray() << true;
        // A live holder refreshes its lock every minute.
        QTest::newRow("another host, refreshed lately") << "another host" << qint64(5 * 60) << QByteArray() << false;
        QTest::newRow("another host, unrefreshed for long") << "another host" << qint64(11 * 60) << QByteArray() << true;
        QTest::newRow("another host, days old, big limits") << "another host" << 3 * 24 * hour
                                                            << QByteArray("downloadlimit=100000\r\n") << true;
        QTest::newRow("this host's dead copy") << "dead copy" << qint64(0) << QByteArray() << true;
        QTest::newRow("a running copy, looking old") << "live copy" << 3 * 24 * hour << QByteArray() << false;
    }

    void abandonedLocks()
    {
        QFETCH(QString, kind);
        QFETCH(qint64, ageSeconds);
        QFETCH(QByteArray, limits);
        QFETCH(bool, takenOver);
        ProgramFolder program(configWithKey(m_key.keyLine()) + limits);
        const QString lock = program.file("update_temp.lock");

        QProcess live;
        if (kind == "live copy") {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("BRUDEL_CODER_HOME", program.path());
            env.insert("DOWNTOOL_HELPER_LOCK", "1");
            live.setProcessEnvironment(env);
            live.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            live.start(QCoreApplication::applicationFilePath(), {});
            QVERIFY(live.waitForStarted());
            QByteArray out;
            QTRY_VERIFY_WITH_TIMEOUT((out += live.readAllStandardOutput()).contains("LOCKED"), 30000);
        } else if (kind == "dead copy") {
            // A copy of this host that has ended: its lock as Qt writes it.
            QProcess gone;
            gone.start("sleep", {"0"});
            QVERIFY(gone.waitForStarted());
            const qint64 pid = gone.processId();
            QVERIFY(gone.waitForFinished(10000));
            writeFile(lock, QByteArray::number(pid) + "\nbrudel-coder\n" + QSysInfo::machineHostName().toUtf8() + "\n"
                                + QSysInfo::machineUniqueId() + "\n" + QSysInfo::bootUniqueId() + "\n");
        }
        QByteArray content;
        if (kind == "garbage")
            content = QByteArray("\x00\xff\xfe not a lock\r\n", 16);
        if (kind == "another host")
            content = "4242\nbrudel-coder\nrenamed-host.example\n" + QByteArray(32, 'f') + "\nboot\n";
        if (kind == "empty" || kind == "garbage" || kind == "another host")
            writeFile(lock, content);
        QVERIFY(QFile::exists(lock));
        if (ageSeconds > 0) {
            QFile f(lock);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY(f.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-ageSeconds), QFileDevice::FileModificationTime));
        }
        const QByteArray before = readFile(lock);

        try {
            DownloadJobSlot slot;
            QVERIFY2(takenOver, "the lock was taken over");
            QVERIFY(readFile(lock).startsWith(QByteArray::number(QCoreApplication::applicationPid()) + "\n"));
        } catch (const CoderError &e) {
            QVERIFY2(!takenOver, qPrintable(e.message()));
            QCOMPARE(e.message(), downloadLockedText(lock));
            QVERIFY(e.message().contains(lock));
            QCOMPARE(readFile(lock), before);
        }
        QVERIFY(!DownloadJobSlot::busy());
        if (takenOver)
            QVERIFY(!QFile::exists(lock)); // released with the job
        if (kind == "live copy") {
            live.write("go\n");
            QVERIFY(live.waitForFinished(30000));
            QCOMPARE(live.exitCode(), 0);
            DownloadJobSlot next; // free once it has ended
        }
    }

    // A held lock's time is kept fresh while the job lives, so another host
    // never takes it for abandoned; the refresh ends with the job.
    void heldLockIsRefreshed()
    {
        ProgramFolder program;
        program.prepare();
        const QString lock = program.file("update_temp.lock");
        const QDateTime old = QDateTime::currentDateTimeUtc().addSecs(-3600);
        setLockRefreshInterval(100);
        {
            DownloadJobSlot slot;
            QFile f(lock);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY(f.setFileTime(old, QFileDevice::FileModificationTime));
            f.close();
            QTRY_VERIFY(QFileInfo(lock).lastModified().secsTo(QDateTime::currentDateTimeUtc()) < 60);
        }
        setLockRefreshInterval(60000);
        QVERIFY(!QFile::exists(lock));
    }

    // The update check at start-up is not turned off by a lock a crash left.
    void updateCheckTakesOverAnAbandonedLock()
    {
        ProgramFolder program;
        program.prepare();
        ServedUpdateList served;
        const QString lock = program.file("update_temp.lock");
        writeFile(lock, QByteArray());
        QFile f(lock);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-60), QFileDevice::FileModificationTime));
        f.close();
        bool ended = false;
        setProgramEndHook([&] { ended = true; });
        DialogScript dialogs;
        const bool found = CheckUpdate(served.server.baseUrl() + "\\coder", "0.0", "config.ini", "server");
        setProgramEndHook(nullptr);
        QVERIFY(found);
        QVERIFY(ended);
        QVERIFY(!QFile::exists(lock));
    }
    // The reason of a failed job reaches the day log without the address's
    // user information.
    void dayLogShowsNoUserInformation()
    {
        ProgramFolder program(configWithKey(m_key.keyLine()));
        QTemporaryDir root;
        CodeServer server(root.path());
        QTemporaryDir project;
        Recorder rec;
        runJob(rec, QStringLiteral("http://user:s3cret@127.0.0.1:%1\\coder").arg(server.port()), project.path());
        QVERIFY(!rec.ok);
        QTRY_VERIFY(Gbk::decode(dayLogs(program)).contains(QStringLiteral("下载任务失败：")));
        const QString log = Gbk::decode(dayLogs(program));
        QVERIFY2(log.contains("127.0.0.1") && !log.contains("s3cret") && !log.contains("user:"), qPrintable(log));
    }

    // A download that breaks off or trickles ends the job with its cause in
    // the day log.
    void brokenDownloadNamesItsCause_data()
    {
        QTest::addColumn<QString>("side");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("cause");
        QTest::newRow("connection closed") << ".drop" << QByteArray("100")
                                           << QStringLiteral("连接在收到 100 / %1 字节后被服务器关闭：");
        QTest::newRow("trickle") << ".trickle" << QByteArray("0.5")
                                 << QStringLiteral("下载过慢（1 秒内收到不足 6 字节）：");
    }

    void brokenDownloadNamesItsCause()
    {
        QFETCH(QString, side);
        QFETCH(QByteArray, value);
        QFETCH(QString, cause);
        ProgramFolder program(configWithKey(m_key.keyLine()));
        auto pkg = makePackage(readFile(fixturePath("download/small.xml")), {{"a.txt", "from package"}});
        QVERIFY(pkg);
        const QString pak = pkg->coder() + "/baseweb.pak";
        writeFile(pak + side, value);
        CodeServer server(pkg->root.path());
        QTemporaryDir project;
        struct StallBack
        {
            ~StallBack() { Http::setStall(60000, 16 * 1024); }
        } back;
        Http::setStall(1000, 6);
        Recorder rec;
        runJob(rec, server.baseUrl() + "\\coder", project.path());
        QVERIFY(!rec.ok);
        QVERIFY(rec.events.contains("Log 发生错误..."));
        QVERIFY(!QFile::exists(project.path() + "/a.txt"));
        const QString expected = QStringLiteral("下载任务失败：")
                                 + (cause.contains("%1") ? cause.arg(QFileInfo(pak).size()) : cause)
                                 + server.baseUrl() + "/coder/baseweb.pak";
        QTRY_VERIFY2(Gbk::decode(dayLogs(program)).contains(expected), qPrintable(Gbk::decode(dayLogs(program))));
    }

    // A list path with a ".." part is passed over, even when a file lies
    // where it points.
    void listPathsLeavingTheFolderArePassedOver()
    {
        ProgramFolder program(configWithKey(m_key.keyLine()));
        QTemporaryDir work;
        const QString project = work.path() + "/project";
        QDir().mkpath(project);
        Recorder rec;
        runPackage(rec, "<f action=\"u\">..\\config.ini</f><f action=\"u\">ok.txt</f>", {{"ok.txt", "ok"}}, project);
        QVERIFY(rec.ok);
        QVERIFY(rec.events.filter("config.ini").isEmpty());
        QVERIFY(!QFile::exists(work.path() + "/config.ini"));
        QCOMPARE(readFile(project + "/ok.txt"), QByteArray("ok"));
    }

    // "创建目录" is logged once the folder is made, not when making it failed.
    void folderLoggedOnlyWhenMade()
    {
        ProgramFolder program(configWithKey(m_key.keyLine()));
        QTemporaryDir project;
        writeFile(project.path() + "/blocked", "a file where the folder should be");
        Recorder rec;
        runPackage(rec, "<f action=\"u\">blocked\\x.txt</f><f action=\"u\">made\\y.txt</f>",
                   {{"blocked/x.txt", "x"}, {"made/y.txt", "y"}}, project.path());
        QVERIFY(!rec.ok);
        QVERIFY(rec.events.contains("Log blocked/x.txt更新失败"));
        QVERIFY2(rec.events.filter("创建目录" + project.path() + "/blocked").isEmpty(), qPrintable(rec.events.join('|')));
        const int made = int(rec.events.indexOf("Log 创建目录" + project.path() + "/made"));
        QVERIFY(made >= 0);
        QCOMPARE(rec.events.value(made + 1), QStringLiteral("Log made/y.txt更新成功"));
        QCOMPARE(readFile(project.path() + "/blocked"), QByteArray("a file where the folder should be"));
    }

    // A file that cannot be deleted is logged as failed, also where the
    // user may delete anything (a folder stands in the file's place).
    void undeletableFileIsLoggedAsFailed()
    {
        ProgramFolder program(configWithKey(m_key.keyLine()));
        QTemporaryDir project;
        writeFile(project.path() + "/old.txt/inner.txt", "stays");
        Recorder rec;
        runPackage(rec, "<f action=\"d\">old.txt</f>", {{"old.txt", "x"}}, project.path());
        QVERIFY(rec.events.contains("Log 删除old.txt失败"));
        QVERIFY(!rec.events.contains("Log 删除old.txt"));
        QVERIFY(!rec.ok);
        QCOMPARE(readFile(project.path() + "/old.txt/inner.txt"), QByteArray("stays"));
    }

    // An "ed" file stays for the opened program until its time is up, or
    // until the program ends if that comes first.
    void openedFileStaysUntilItsTimeIsUp()
    {
        ProgramFolder program(configWithKey(m_key.keyLine()));
        QTemporaryDir project;
        const QString file = project.path() + "/setup.sh";
        setOpenedFileGrace(60000);
        Recorder rec;
        runPackage(rec, "<f action=\"ed\">setup.sh</f>", {{"setup.sh", "run me"}}, project.path());
        QVERIFY(rec.ok);
        QCOMPARE(m_opened, QStringList{file});
        QTest::qWait(300); // not removed before its time, within 300 ms
        QVERIFY(QFile::exists(file));
        abortDownloadJobs(); // the program's end
        QVERIFY(!QFile::exists(file));
    }

private:
    // Runs one job over a package whose list holds Files, on its own server.
    void runPackage(Recorder &rec, const QByteArray &files, const QList<Entry> &entries, const QString &project)
    {
        auto pkg = makePackage("<?xml version=\"1.0\"?><r><files>" + files + "</files></r>", entries);
        QVERIFY(pkg);
        CodeServer server(pkg->root.path());
        runJob(rec, server.baseUrl() + "\\coder", project);
    }
};

// The other copy of the tool for twoCopiesOnOneProgramFolder: runs one job on
// the program folder it is given and holds still in the "es" opener until it
// reads a line.
int runHelperJob(const QString &job)
{
    const QString serverUrl = job.section('|', 0, 0);
    const QString project = job.section('|', 1);
    setFileOpener([](const QString &) {
        std::fputs("OPENED\n", stdout);
        std::fflush(stdout);
        char line[16];
        return std::fgets(line, sizeof line, stdin) != nullptr;
    });
    int result = 2;
    auto *tool = new TDownTool;
    tool->pakName = "baseweb";
    tool->projectPath = project;
    tool->serverUrl = serverUrl;
    QObject::connect(tool, &TDownTool::OnFinish, [&result](bool ok) {
        std::printf("FINISH %d\n", ok ? 1 : 0);
        std::fflush(stdout);
        result = ok ? 0 : 1;
        QTimer::singleShot(0, qApp, [] { qApp->quit(); });
    });
    tool->Start();
    QCoreApplication::exec();
    return result;
}

// Another running copy that holds the program folder's lock until it reads a line.
int runHelperLock()
{
    DownloadJobSlot slot;
    std::fputs("LOCKED\n", stdout);
    std::fflush(stdout);
    char line[16];
    return std::fgets(line, sizeof line, stdin) != nullptr ? 0 : 1;
}

int main(int argc, char *argv[])
{
    prepareTestEnvironment();
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    const QString helper = qEnvironmentVariable("DOWNTOOL_HELPER_JOB");
    if (!helper.isEmpty())
        return runHelperJob(helper);
    if (qEnvironmentVariableIsSet("DOWNTOOL_HELPER_LOCK"))
        return runHelperLock();
    TestDownTool tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_downtool.moc"
