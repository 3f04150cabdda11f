#include "ProjectPageKit.h"

#include "project/UpdatePro.h"
#include "project/UpdateToolForApi.h"
#include "core/Http.h"
#include "core/Addresses.h"

#include <QApplication>
#include <QDirIterator>
#include <QPushButton>
#include <QRegularExpression>
#include <QTcpServer>

const QString kFailed = QStringLiteral("项目模板未能应用，更新未完成，详见logs目录中当天的日志！");

// What a test of the page on the served sample packages stands on, declared
// in the order the tests made it, so it goes in reverse: the page first, the
// program folder last. Another job's hold on the download slot, where a test
// asks for it, is taken before the page is made and let go after it.
struct ServedUpdate
{
    enum Slot { SlotFree, SlotHeldByAnother };

    explicit ServedUpdate(const SamplePackages &packages, Slot slot = SlotFree)
        : program(packages.configIni()), server(packages.root.path()),
          other(slot == SlotHeldByAnother ? std::make_unique<DownloadJobSlot>() : nullptr)
    {
    }
    ProgramFolder program;
    ServedCoder server;
    QTemporaryDir project;
    std::unique_ptr<DownloadJobSlot> other;
    DialogScript script;
    TUpdateProForm page;

    // Types the folder and clicks start: what the page does at once, before any job's end.
    void startOn(const QString &folder)
    {
        page.firepath->setText(folder);
        page.parts.updatePro->click();
    }
};

class TestUpdatePro : public QObject
{
    Q_OBJECT

    SamplePackages m_packages;
    QStringList m_opened;

    // A web project whose own files differ from the package's.
    static void makeProject(const QString &dir)
    {
        writeFile(dir + "/WebRoot/index.jsp", "old index");
        writeFile(dir + "/WebRoot/WEB-INF/web.xml", "project web.xml");
        writeFile(dir + "/WebRoot/WEB-INF/dwr.xml", "project dwr.xml");
        writeFile(dir + "/src/config.properties", "jdbc.url=mine\r\n");
        writeFile(dir + "/src/springconfig/applicationContext-base.xml", "project spring");
        writeFile(dir + "/.project", "project description");
        writeFile(dir + "/own.txt", "own file");
    }

    // Clicks the start button and waits for the page's closing box.
    static void runUpdate(TUpdateProForm &page, DialogScript &script)
    {
        QVERIFY(page.parts.updatePro->isEnabled());
        page.parts.updatePro->click();
        QVERIFY(!page.parts.updatePro->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(page.parts.updatePro->isEnabled(), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(!DownloadJobSlot::busy(), 10000);
        Q_UNUSED(script);
    }

    static QStringList backupFolders(const ProgramFolder &program)
    {
        return QDir(program.file("bak")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_packages.build());
        setFolderOpener([this](const QString &folder) { m_opened << folder; });
        Http::setTimeout(5000);
    }

    void cleanupTestCase() { setFolderOpener(nullptr); }

    void init() { m_opened.clear(); }

    void folderThatIsNoWebProject_data()
    {
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QString>("message");
        QTest::newRow("no WebRoot") << QStringList{"src"} << "目录错误,找不到WebRoot！";
        QTest::newRow("no src") << QStringList{"WebRoot"} << "目录错误,找不到src！";
        QTest::newRow("missing folder") << QStringList() << "目录错误,找不到WebRoot！";
    }

    void folderThatIsNoWebProject()
    {
        QFETCH(QStringList, folders);
        QFETCH(QString, message);
        ServedUpdate t(m_packages);
        const QString dir = folders.isEmpty() ? t.project.path() + "/none" : t.project.path();
        for (const QString &f : folders)
            QDir(dir).mkpath(f);

        t.startOn(dir);

        QCOMPARE(t.script.asked.size(), 1);
        QCOMPARE(t.script.asked[0].text, message);
        QCOMPARE(t.script.asked[0].caption, QStringLiteral("提示"));
        QCOMPARE(t.script.asked[0].icon, Dialogs::Icon::Error);
        QCOMPARE(t.script.asked[0].buttons, int(Dialogs::Ok));
        QVERIFY(t.page.parts.updatePro->isEnabled());
        QVERIFY(!DownloadJobSlot::busy());
        QVERIFY(t.server.requests().isEmpty());
        QVERIFY(backupFolders(t.program).isEmpty());
        QVERIFY(!QFileInfo::exists(dir + "/src/hibernatemap"));
    }

    // The package applied in update mode, with or without the backup.
    void updateLeavesProjectFilesAlone_data()
    {
        QTest::addColumn<bool>("backup");
        QTest::newRow("backup") << true;
        QTest::newRow("no backup") << false;
    }

    void updateLeavesProjectFilesAlone()
    {
        QFETCH(bool, backup);
        ServedUpdate t(m_packages);
        QVERIFY(t.server.isRunning());
        makeProject(t.project.path());

        t.script.push(backup ? Dialogs::Ok : Dialogs::Cancel); // "是否备份？"
        t.page.firepath->setText(t.project.path());
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        t.page.parts.updatePro->click();
        QVERIFY(!t.page.parts.updatePro->isEnabled()); // no second start while the job runs
        QTRY_VERIFY_WITH_TIMEOUT(askedTexts(t.script).contains(QStringLiteral("更新完毕！")), 60000);
        const QDateTime after = QDateTime::currentDateTime();
        QTRY_VERIFY_WITH_TIMEOUT(!DownloadJobSlot::busy(), 10000);

        QCOMPARE(askedTexts(t.script), QStringList({"是否备份？", "更新完毕！"}));
        QCOMPARE(t.script.asked[0].icon, Dialogs::Icon::Question);
        QCOMPARE(t.script.asked[0].buttons, int(Dialogs::Ok | Dialogs::Cancel));
        QCOMPARE(t.script.asked[1].icon, Dialogs::Icon::Information);
        QVERIFY(t.page.parts.updatePro->isEnabled());
        QCOMPARE(m_opened, QStringList{t.project.path()});

        const QStringList log = logLines(t.page.parts);
        QCOMPARE(log.first(), QStringLiteral("下载文件列表..."));
        QVERIFY(log.contains(QStringLiteral("更新时间：2026-12-01")));
        QVERIFY(!log.contains(QStringLiteral("发生错误...")));

        // Framework resources are brought up to date ...
        const QString tree = sourceDir() + "/packages/baseweb/tree";
        QCOMPARE(readFile(t.project.path() + "/WebRoot/index.jsp"), readFile(tree + "/WebRoot/index.jsp"));
        QCOMPARE(readFile(t.project.path() + "/WebRoot/css/brudel/base.css"), readFile(tree + "/WebRoot/css/brudel/base.css"));
        // ... the project's own files are not.
        QCOMPARE(readFile(t.project.path() + "/WebRoot/WEB-INF/web.xml"), QByteArray("project web.xml"));
        QCOMPARE(readFile(t.project.path() + "/WebRoot/WEB-INF/dwr.xml"), QByteArray("project dwr.xml"));
        QCOMPARE(readFile(t.project.path() + "/src/config.properties"), QByteArray("jdbc.url=mine\r\n"));
        QCOMPARE(readFile(t.project.path() + "/src/springconfig/applicationContext-base.xml"), QByteArray("project spring"));
        QCOMPARE(readFile(t.project.path() + "/.project"), QByteArray("project description"));
        QCOMPARE(readFile(t.project.path() + "/own.txt"), QByteArray("own file"));
        for (const char *absent : {"/.mymetadata", "/velocity.log", "/.settings", "/src/hibernatemap/readme.txt"})
            QVERIFY2(!QFileInfo::exists(t.project.path() + absent), absent);
        QVERIFY(QFileInfo(t.project.path() + "/src/hibernatemap").isDir()); // made by the project check

        const QStringList backups = backupFolders(t.program);
        if (!backup) {
            QVERIFY(backups.isEmpty());
            return;
        }
        QCOMPARE(backups.size(), 1);
        const QRegularExpression name("^(\\d{4}-\\d{2}-\\d{8})更新项目备份$");
        const auto match = name.match(backups[0]);
        QVERIFY2(match.hasMatch(), qPrintable(backups[0]));
        const QDateTime stamp = QDateTime::fromString(match.captured(1), "yyyy-MM-ddHHmmss");
        QVERIFY(stamp.isValid());
        QVERIFY(stamp >= before.addMSecs(-before.time().msec()) && stamp <= after);
        // The project as it was before the update, under its own name.
        const QString copy = t.program.file("bak/" + backups[0] + "/" + QFileInfo(t.project.path()).fileName());
        QCOMPARE(readFile(copy + "/WebRoot/index.jsp"), QByteArray("old index"));
        QCOMPARE(readFile(copy + "/own.txt"), QByteArray("own file"));
    }

    // A failed job is never reported as done: the user is pointed to the day log.
    void unreachableServerIsReported()
    {
        ProgramFolder program(m_packages.configIni());
        CoderPath = unreachableCoderPath();
        QVERIFY(!CoderPath.isEmpty());
        QTemporaryDir project;
        makeProject(project.path());

        DialogScript script;
        script.push(Dialogs::Cancel);
        TUpdateProForm page;
        page.firepath->setText(project.path());
        runUpdate(page, script);
        QCOMPARE(logLines(page.parts), QStringList({"下载文件列表...", "发生错误..."}));
        QCOMPARE(askedTexts(script), QStringList({"是否备份？", kFailed}));
        QCOMPARE(script.asked[1].icon, Dialogs::Icon::Error);
        QVERIFY(page.parts.updatePro->isEnabled());
        QVERIFY(m_opened.isEmpty());
        QCOMPARE(readFile(project.path() + "/WebRoot/index.jsp"), QByteArray("old index"));
        QVERIFY2(dayLog(program).contains("下载任务失败："), qPrintable(dayLog(program)));

        // A later job's lines follow the earlier ones.
        script.push(Dialogs::Cancel);
        runUpdate(page, script);
        QCOMPARE(logLines(page.parts), QStringList({"下载文件列表...", "发生错误...", "下载文件列表...", "发生错误..."}));
    }

    void refusedWhileAnotherJobRuns()
    {
        ServedUpdate t(m_packages, ServedUpdate::SlotHeldByAnother);
        makeProject(t.project.path());

        t.script.push(Dialogs::Ok); // the backup is made before the refusal
        t.startOn(t.project.path());
        QCOMPARE(askedTexts(t.script), QStringList({"是否备份？", downloadBusyText()}));
        QCOMPARE(t.script.asked[1].icon, Dialogs::Icon::Error);
        QVERIFY(t.page.parts.updatePro->isEnabled());
        QCOMPARE(backupFolders(t.program).size(), 1);
        QVERIFY(t.server.noRequestWithin(200));
        QVERIFY(m_opened.isEmpty());
    }

    // A backup that cannot be made stops the update instead of going on unprotected.
    void failedBackupStopsTheUpdate()
    {
        ServedUpdate t(m_packages);
        makeProject(t.project.path());
        // "bak" is a file: no backup folder can be made below it.
        QDir(t.program.file("bak")).removeRecursively();
        writeFile(t.program.file("bak"), "not a folder");

        t.script.push(Dialogs::Ok);
        t.startOn(t.project.path());
        QCOMPARE(askedTexts(t.script), QStringList({"是否备份？", "备份失败，未更新！"}));
        QCOMPARE(t.script.asked[1].icon, Dialogs::Icon::Error);
        QVERIFY(t.page.parts.updatePro->isEnabled());
        QVERIFY(!DownloadJobSlot::busy());
        QVERIFY(t.server.noRequestWithin(200));
        QCOMPARE(readFile(t.project.path() + "/WebRoot/index.jsp"), QByteArray("old index"));
    }

    void gaugeFollowsTheNotifications()
    {
        TUpdateProForm page;
        SkinGauge *gauge = page.parts.bsSkinGauge1;
        QCOMPARE(gauge->text(), QStringLiteral("进度...0%"));
        page.DownBegin();
        page.DownWork(50);
        QCOMPARE(gauge->text(), QStringLiteral("下载中...50%"));
        page.DownWork(123456); // byte counts pass the maximum: a full gauge
        QCOMPARE(gauge->text(), QStringLiteral("下载中...100%"));
        QCOMPARE(gauge->value(), gauge->maximum());
        page.UnzipBegin(0);
        page.FileWork(3);
        QCOMPARE(gauge->text(), QStringLiteral("解压中...0%"));
        page.UnzipBegin(8);
        QCOMPARE(gauge->text(), QStringLiteral("解压中...0%"));
        page.FileWork(2);
        QCOMPARE(gauge->text(), QStringLiteral("解压中...25%"));
        QCOMPARE(gauge->value(), 2);
        page.DownBegin();
        QCOMPARE(gauge->text(), QStringLiteral("下载中...0%"));
        page.AddLog("a");
        page.AddLog("b");
        QCOMPARE(logLines(page.parts), QStringList({"a", "b"}));
    }

    // A file the job could not copy or delete makes the update a failure.
    void partlyAppliedUpdateIsReported_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("not copied") << "u";
        QTest::newRow("not deleted") << "d";
    }

    void partlyAppliedUpdateIsReported()
    {
        QFETCH(QString, action);
        ProgramFolder program(m_packages.configIni());
        auto root = m_packages.copyRoot();
        QVERIFY(root);
        if (action == "d") {
            const QByteArray list = readFile(root->path() + "/coder/baseweb.xml")
                                        .replace("<file action=\"u\">WebRoot\\index.jsp</file>",
                                                 "<file action=\"d\">WebRoot\\index.jsp</file>");
            QVERIFY(list.contains("action=\"d\""));
            QVERIFY(m_packages.replaceSigned(*root, "baseweb.xml", list));
        }
        ServedCoder server(root->path());
        QTemporaryDir project;
        makeProject(project.path());
        // A folder where the package has a file: it can be neither replaced nor deleted.
        QFile::remove(project.path() + "/WebRoot/index.jsp");
        writeFile(project.path() + "/WebRoot/index.jsp/keep.txt", "kept");

        DialogScript script;
        script.push(Dialogs::Cancel);
        TUpdateProForm page;
        page.firepath->setText(project.path());
        runUpdate(page, script);
        QCOMPARE(askedTexts(script), QStringList({"是否备份？", kFailed}));
        QCOMPARE(script.asked[1].icon, Dialogs::Icon::Error);
        QVERIFY(page.parts.updatePro->isEnabled());
        QVERIFY(m_opened.isEmpty());
        const QStringList log = logLines(page.parts);
        QVERIFY(log.contains(action == "u" ? "WebRoot/index.jsp更新失败" : "删除WebRoot/index.jsp失败"));
        QCOMPARE(log.last(), QStringLiteral("发生错误..."));
        // The other files were still applied, and the day log names the one that was not.
        QCOMPARE(readFile(project.path() + "/WebRoot/css/brudel/base.css"),
                 readFile(sourceDir() + "/packages/baseweb/tree/WebRoot/css/brudel/base.css"));
        QVERIFY2(dayLog(program).contains("WebRoot/index.jsp"), qPrintable(dayLog(program)));
        QCOMPARE(readFile(project.path() + "/WebRoot/index.jsp/keep.txt"), QByteArray("kept"));
    }

    // The backup holds the project's database password: only its user may read it.
    void backupIsReadableByItsUserAlone()
    {
        ProgramFolder program(m_packages.configIni());
        QTemporaryDir project;
        makeProject(project.path());
        DownloadJobSlot other; // the backup is made, then the job is refused
        DialogScript script;
        script.push(Dialogs::Ok);
        TUpdateProForm page;
        page.firepath->setText(project.path());
        page.parts.updatePro->click();
        QCOMPARE(askedTexts(script), QStringList({"是否备份？", downloadBusyText()}));
        const QStringList backups = backupFolders(program);
        QCOMPARE(backups.size(), 1);
        const QFileInfo backup(program.file("bak/" + backups[0]));
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                          | QFile::WriteOther | QFile::ExeOther;
        const QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
        QCOMPARE(int(backup.permissions() & others), 0);
        QCOMPARE(int(backup.permissions() & owner), int(owner));
        QCOMPARE(readFile(backup.filePath() + "/" + QFileInfo(project.path()).fileName() + "/src/config.properties"),
                 QByteArray("jdbc.url=mine\r\n"));
    }

    // The finish opens the folder that was updated, whatever the field says by then.
    void finishUsesTheFolderOfTheClick()
    {
        ServedUpdate t(m_packages);
        makeProject(t.project.path());
        t.script.push(Dialogs::Cancel);
        t.startOn(t.project.path());
        t.page.firepath->setText("/typed/later"); // the job's finish cannot have run yet
        QTRY_VERIFY_WITH_TIMEOUT(t.page.parts.updatePro->isEnabled(), 60000);
        QCOMPARE(askedTexts(t.script), QStringList({"是否备份？", "更新完毕！"}));
        QCOMPARE(m_opened, QStringList{t.project.path()});
    }
};

CODER_TEST_MAIN(TestUpdatePro)
#include "tst_updatepro.moc"
