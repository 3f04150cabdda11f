// The run without its window: the user's decisions come in as callbacks and
// every entry reached ends with its outcome; no dialog is shown.

#include "TestSupport.h"

#include "../fixtures/pagedocs/MobileModule.h"

#include "generator/GenerationRun.h"
#include "generator/OutputEntries.h"
#include "generator/WebLib.h"
#include "core/Addresses.h"
#include "core/ErrorLogsUnit.h"
#include "core/Errors.h"
#include "core/Gbk.h"

#include <QApplication>
#include <QDir>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTemporaryDir>

#include <memory>

namespace {

QString U(const char *s) { return QString::fromUtf8(s); }

QList<GenerationTarget> listed(const TModelCode &m)
{
    QList<GenerationTarget> targets;
    for (int e = 0; e < OutputEntries::listedCount(m); ++e)
        targets.append({OutputEntries::targetPath(m, e), OutputEntries::relativePath(m, e)});
    return targets;
}

GenerationChoices ticking(const QList<int> &entries, std::function<bool(const QString &)> overwrite)
{
    GenerationChoices c;
    c.ticked = [entries](int e) { return entries.contains(e); };
    c.templateFolder = [] { return QStringLiteral("\\template"); };
    c.overwrite = std::move(overwrite);
    return c;
}

// The fixtures' mobile user module in a folder of its own, with its web.xml.
struct Module
{
    QTemporaryDir work;
    TModelCode m;

    explicit Module(bool webXml = true)
    {
        PageDocsFixture::fillMobileModule(m, work.filePath("web"), work.filePath("mobile"));
        if (webXml)
            writeFile(webXmlFile(), PageDocsFixture::webXmlFile());
    }
    QString webXmlFile() const { return m.ProjectPath + "/WebRoot/WEB-INF/web.xml"; }
};

// What a run sent out.
struct Recorder
{
    QStringList logged;
    QList<int> reached;
    int started = 0;
    QList<bool> finished; // webXmlFailed of each end
    QStringList ended;

    explicit Recorder(GenerationRun &run)
    {
        QObject::connect(&run, &GenerationRun::started, [this] { ++started; });
        QObject::connect(&run, &GenerationRun::logged, [this](const QString &l) { logged << l; });
        QObject::connect(&run, &GenerationRun::entryReached, [this](int e) { reached << e; });
        QObject::connect(&run, &GenerationRun::finished, [this](TModelCode *, bool failed) { finished << failed; });
        QObject::connect(&run, &GenerationRun::Ended, [this](const QString &reason) { ended << reason; });
    }
};

} // namespace

class TestGenerationRun : public QObject
{
    Q_OBJECT

    ProgramFolder m_folder;
    std::unique_ptr<ServedCoder> m_server;

    QString logFileText() const { return Gbk::decode(readFile(m_folder.file("logs/2026-03-05.log"))); }

private slots:
    void initTestCase()
    {
        m_folder.prepare();
        GenerationRun::setDocumentDate([] { return QDate(2026, 3, 5); });
        setLogClock([] { return QDateTime(QDate(2026, 3, 5), QTime(9, 30)); });
        TWebForm::setTimeouts(15000, 3000);
        m_server = std::make_unique<ServedCoder>(sourceDir() + "/codeserver");
        QVERIFY(m_server->isRunning());
    }

    void cleanupTestCase()
    {
        setLogClock(nullptr);
        GenerationRun::setDocumentDate(nullptr);
    }

    void outcomeOfEachTarget()
    {
        Module module;
        TModelCode &m = module.m;
        m.ConditionTypes.Clear();
        auto target = [&](int e) { return OutputEntries::targetPath(m, e); };
        writeFile(target(3), "old 3");
        writeFile(target(4), "old 4");
        writeFile(m.ProjectPath + "/src/springconfig", "in the way"); // entry 9 cannot be saved
        DialogScript dialogs; // none may be asked

        GenerationRun run;
        Recorder sent(run);
        QStringList asked;
        run.Start(&m, listed(m), ticking({3, 4, 7, 8, 9}, [&](const QString &t) {
                      asked << t;
                      return t == target(4);
                  }));
        QTRY_VERIFY_WITH_TIMEOUT(!run.running(), 120000);

        QCOMPARE(sent.started, 1);
        QCOMPARE(asked, (QStringList{target(3), target(4)}));
        const QMap<int, TargetOutcome> outcomes{{3, TargetOutcome::Skipped},
                                                {4, TargetOutcome::Overwritten},
                                                {7, TargetOutcome::Kept}, // entry 9 failed
                                                {8, TargetOutcome::Generated},
                                                {9, TargetOutcome::Failed}};
        QCOMPARE(run.outcomes(), outcomes);
        QCOMPARE(run.failedCount(), 1);
        QCOMPARE(sent.reached, (QList<int>{4, 7, 8, 9}));
        QCOMPARE(sent.logged, (QStringList{U("跳过") + target(3), U("备份") + target(4) + "...",
                                           U("覆盖生成") + target(4) + U("完毕.."), U("生成") + target(8) + U("完毕.."),
                                           U("生成") + target(9) + U("失败..")}));
        QCOMPARE(readFile(m_folder.file("bak/user/dao/hibernateImpl/UserDAOImpl.java")), QByteArray("old 4"));
        QCOMPARE(readFile(target(3)), QByteArray("old 3"));
        // No Struts file, so web.xml is left alone and nothing failed there.
        QCOMPARE(sent.finished, QList<bool>{false});
        QCOMPARE(readFile(module.webXmlFile()), PageDocsFixture::webXmlFile());
        QVERIFY(sent.ended.isEmpty());
        QVERIFY(dialogs.asked.isEmpty());
    }

    // With the code server out of reach every entry fails, and every existing
    // file stays, the condition form of a module without conditions too: the
    // old show action that imports it stays as well.
    void unreachableServerKeepsEveryFile()
    {
        const QString before = CoderPath;
        CoderPath = unreachableCoderPath();
        QVERIFY(!CoderPath.isEmpty());

        Module module;
        TModelCode &m = module.m;
        m.ConditionTypes.Clear();
        m.QueryConditionTypes.Clear();
        const QList<GenerationTarget> targets = listed(m);
        QList<int> all;
        for (int e = 0; e < targets.size(); ++e) {
            writeFile(targets.at(e).path, "old " + QByteArray::number(e));
            all << e;
        }
        GenerationRun run;
        Recorder sent(run);
        run.Start(&m, targets, ticking(all, [](const QString &) { return true; }));
        QTRY_VERIFY_WITH_TIMEOUT(!run.running(), 120000);
        CoderPath = before;

        QCOMPARE(run.failedCount(), targets.size() - 1);
        QCOMPARE(run.outcomes().value(OutputEntries::ConditionForm), TargetOutcome::Kept);
        for (int e = 0; e < targets.size(); ++e)
            QCOMPARE(readFile(targets.at(e).path), "old " + QByteArray::number(e));
        const QString form = targets.at(OutputEntries::ConditionForm).path;
        QCOMPARE(sent.logged.last(), U("有文件生成失败，保留") + form);
        QVERIFY(logFileText().contains(U("有文件生成失败，保留") + form));
        QVERIFY(!sent.logged.join('\n').contains(U("删除")));
    }

    // Without failures the condition form goes, after every other entry.
    void conditionFormGoesAtTheEnd()
    {
        Module module;
        TModelCode &m = module.m;
        m.ConditionTypes.Clear();
        m.QueryConditionTypes.Clear();
        const QList<GenerationTarget> targets = listed(m);
        const QString form = targets.at(OutputEntries::ConditionForm).path;
        writeFile(form, "old 7");
        GenerationRun run;
        Recorder sent(run);
        run.Start(&m, targets, ticking({3, 7, 8}, [](const QString &) { return true; }));
        QTRY_VERIFY_WITH_TIMEOUT(!run.running(), 120000);

        QCOMPARE(run.failedCount(), 0);
        QCOMPARE(run.outcomes().value(OutputEntries::ConditionForm), TargetOutcome::Removed);
        QVERIFY(!QFileInfo::exists(form));
        QCOMPARE(readFile(m_folder.file("bak/user/form/UserConditionForm.java")), QByteArray("old 7"));
        QCOMPARE(sent.logged, (QStringList{U("生成") + targets.at(3).path + U("完毕.."), U("备份") + form + "...",
                                           U("生成") + targets.at(8).path + U("完毕.."), U("删除") + form + U("完毕..")}));
        QVERIFY(logFileText().contains(U("删除") + form + U("完毕..")));
    }

    // An old show action imports the condition form: while it stays, so does
    // the form, though nothing failed.
    void oldShowActionKeepsConditionForm_data()
    {
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<bool>("overwrite");
        QTest::addColumn<bool>("backupFails");
        QTest::addColumn<QString>("kept"); // the log line's text, empty: removed
        const QString stays = U("显示Action未重新生成，保留");
        QTest::newRow("declined") << true << false << false << stays;
        QTest::newRow("not ticked") << false << true << false << stays;
        QTest::newRow("failed") << true << true << true << U("有文件生成失败，保留");
        QTest::newRow("written again") << true << true << false << QString();
    }

    void oldShowActionKeepsConditionForm()
    {
        QFETCH(bool, ticked);
        QFETCH(bool, overwrite);
        QFETCH(bool, backupFails);
        QFETCH(QString, kept);
        const QString inTheWay = m_folder.file("bak/user/action");
        QDir(inTheWay).removeRecursively();
        if (backupFails)
            writeFile(inTheWay, "in the way"); // the show action's backup cannot be made
        const auto cleanup = qScopeGuard([&] { QFile::remove(inTheWay); });
        Module module;
        TModelCode &m = module.m;
        m.ConditionTypes.Clear();
        m.QueryConditionTypes.Clear();
        const QList<GenerationTarget> targets = listed(m);
        const QString show = targets.at(OutputEntries::ShowAction).path;
        const QString form = targets.at(OutputEntries::ConditionForm).path;
        const QByteArray oldShow = "package " + m.ModelPack.toUtf8() + ".action;\r\nimport " + m.ModelPack.toUtf8()
            + ".form.UserConditionForm;\r\n";
        writeFile(show, oldShow);
        writeFile(form, "old 7");
        QList<int> entries{OutputEntries::ConditionForm, OutputEntries::Form};
        if (ticked)
            entries << OutputEntries::ShowAction;
        GenerationRun run;
        Recorder sent(run);
        run.Start(&m, targets, ticking(entries, [&](const QString &t) { return t == form || overwrite; }));
        QTRY_VERIFY_WITH_TIMEOUT(!run.running(), 120000);

        QCOMPARE(run.failedCount(), backupFails ? 1 : 0);
        QCOMPARE(QFileInfo::exists(form), !kept.isEmpty());
        if (!kept.isEmpty()) {
            QCOMPARE(run.outcomes().value(OutputEntries::ConditionForm), TargetOutcome::Kept);
            QCOMPARE(readFile(show), oldShow);
            QCOMPARE(readFile(form), QByteArray("old 7"));
            QCOMPARE(sent.logged.last(), kept + form);
            QVERIFY(logFileText().contains(kept + form));
            QVERIFY(!sent.logged.join('\n').contains(U("删除")));
        } else {
            QCOMPARE(run.outcomes().value(OutputEntries::ShowAction), TargetOutcome::Overwritten);
            QVERIFY(!readFile(show).contains("ConditionForm"));
            QCOMPARE(run.outcomes().value(OutputEntries::ConditionForm), TargetOutcome::Removed);
            QCOMPARE(sent.logged.last(), U("删除") + form + U("完毕.."));
        }
        // The backup is made before anything else either way.
        QCOMPARE(readFile(m_folder.file("bak/user/form/UserConditionForm.java")), QByteArray("old 7"));
    }

    // The module's Struts file lists it in web.xml; a web.xml that cannot take it is reported.
    void endOfRunUpdatesWebXml_data()
    {
        QTest::addColumn<bool>("webXml");
        QTest::newRow("web.xml there") << true;
        QTest::newRow("no web.xml") << false;
    }

    void endOfRunUpdatesWebXml()
    {
        QFETCH(bool, webXml);
        Module module(webXml);
        TModelCode &m = module.m;
        const QString file = module.webXmlFile();
        GenerationRun run;
        Recorder sent(run);
        run.Start(&m, listed(m), ticking({10}, [](const QString &) { return true; }));
        QTRY_VERIFY_WITH_TIMEOUT(!run.running(), 120000);
        QCOMPARE(run.outcomes().value(10), TargetOutcome::Generated);
        QCOMPARE(sent.finished, QList<bool>{!webXml});
        if (webXml)
            QVERIFY(readFile(file).contains("/WEB-INF/strutsconfig/struts-config-user.xml"));
        else
            QVERIFY(!QFileInfo::exists(file));
    }

    void withoutModelNothingStarts()
    {
        GenerationRun run;
        Recorder sent(run);
        QVERIFY_THROWS_EXCEPTION(CoderError, run.Start(nullptr, {}, ticking({0}, nullptr)));
        QCOMPARE(sent.started, 0);
        QVERIFY(!run.running());
        QVERIFY(!run.WebForm);
    }

    // A document that cannot be built ends the run with its reason and nothing else.
    void documentFailureEnds()
    {
        Module module;
        TModelCode &m = module.m;
        m.IdPrototype.reset();
        GenerationRun run;
        Recorder sent(run);
        run.Start(&m, listed(m), ticking({0, 3}, [](const QString &) { return true; }));
        QTRY_VERIFY_WITH_TIMEOUT(!run.running(), 120000);
        QCOMPARE(sent.ended.size(), 1);
        QVERIFY(!sent.ended.at(0).isEmpty());
        QVERIFY(sent.finished.isEmpty());
        QVERIFY(sent.logged.isEmpty());
        QCOMPARE(run.FileIndex, 0);
        QVERIFY(!QFileInfo::exists(OutputEntries::targetPath(m, 0)));
    }
};

CODER_TEST_MAIN(TestGenerationRun)
#include "tst_generationrun.moc"
