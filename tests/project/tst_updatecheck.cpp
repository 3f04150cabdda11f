#include "TestSupport.h"

#include "project/UpdateTool.h"
#include "project/UpdateToolForApi.h"
#include "core/Http.h"

#include <QApplication>
#include <QTcpServer>

class TestUpdateCheck : public QObject
{
    Q_OBJECT

    int m_ends = 0;

    static QString missingText()
    {
        return QStringLiteral("发现更新，但更新程序无法启动，原因可能是：\r\n\r\n1：程序发生未知错误\r\n"
                              "2：更新程序被移除或者易名\r\n3：文件被破坏\r\n\r\n请联系管理员解决");
    }

    static QString programName() { return QFileInfo(QCoreApplication::applicationFilePath()).fileName(); }

    // A stand-in updater: notes where and with what it was started.
    static void writeUpdater(const QString &path, bool executable = true)
    {
        writeFile(path, "#!/bin/sh\npwd -P > started.txt\necho \"$#\" >> started.txt\n");
        QFile::setPermissions(path, executable ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                               : QFile::ReadOwner | QFile::WriteOwner);
    }

private slots:
    void initTestCase()
    {
        Http::setTimeout(5000);
        setProgramEndHook([this] { ++m_ends; });
    }
    void cleanupTestCase() { setProgramEndHook(nullptr); }
    void init() { m_ends = 0; }

    void findsNewerLines_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<QByteArray>("listTxt");   // empty: no update
        QTest::addColumn<QString>("iniVersion");
        QTest::newRow("blank version is 0.0") << "  " << QByteArray("0.1\r\n") << QByteArray("0.1\r\n") << "0.0";
        QTest::newRow("missing version is 0.0") << "" << QByteArray("0.0\r\n1.0") << QByteArray("1.0\r\n") << "0.0";
        QTest::newRow("1.10 is not newer than 1.9, 2.0 is")
            << "1.9" << QByteArray("1.10\r\n2.0\r\n") << QByteArray("2.0\r\n") << "1.9";
        QTest::newRow("equal no, longer yes, empty never")
            << "1.9" << QByteArray("1.9\r\n\r\n1.9 \r\n1.9.1\r\n\r\n") << QByteArray("1.9 \r\n1.9.1\r\n") << "1.9";
        QTest::newRow("several in list order, any line end")
            << "1.0" << QByteArray("3.0\n2.0\r2.5\r\n0.9\n") << QByteArray("3.0\r\n2.0\r\n2.5\r\n") << "1.0";
        QTest::newRow("version kept with its blanks")
            << " 1.0" << QByteArray("1.0\r\n") << QByteArray("1.0\r\n") << " 1.0";
        QTest::newRow("letter case counts") << "v1" << QByteArray("V2\r\nv2\r\n") << QByteArray("v2\r\n") << "v1";
        QTest::newRow("bytes GBK cannot decode are handed over as they came")
            << "1.0" << QByteArray("2.0\xFF\r\n3.0\x81") << QByteArray("2.0\xFF\r\n3.0\x81\r\n") << "1.0";
        QTest::newRow("nothing newer") << "2.0" << QByteArray("1.0\r\n2.0\r\n10.0\r\n") << QByteArray() << "";
        QTest::newRow("empty list") << "1.0" << QByteArray() << QByteArray() << "";
    }

    void findsNewerLines()
    {
        QFETCH(QString, version);
        QFETCH(QByteArray, list);
        QFETCH(QByteArray, listTxt);
        QFETCH(QString, iniVersion);
        ProgramFolder program;
        program.prepare();
        writeUpdater(program.file("Update.exe"));
        QTemporaryDir root;
        writeFile(root.path() + "/coder/WilkUpdate/updateList.txt", list);
        CodeServer server(root.path());
        QVERIFY(server.isRunning());
        DialogScript dialogs;
        const QString base = server.baseUrl() + "\\coder";

        const bool found = CheckUpdate(base, version, "config.ini", "server");
        QCOMPARE(server.requests(), QStringList{"/coder/WilkUpdate/updateList.txt"});
        QVERIFY(dialogs.asked.isEmpty());
        QVERIFY(!DownloadJobSlot::busy());
        if (listTxt.isEmpty()) {
            QVERIFY(!found);
            QCOMPARE(m_ends, 0);
            QVERIFY(!QFileInfo::exists(program.file("update_temp")));
            QVERIFY(!QFileInfo::exists(program.file("started.txt")));
            return;
        }
        QVERIFY(found);
        QCOMPARE(m_ends, 1);
        QCOMPARE(readFile(program.file("update_temp/list.txt")), listTxt);
        QCOMPARE(readFile(program.file("update_temp/tempIni.ini")),
                 (iniVersion + "\r\n" + base + "\r\nconfig.ini\r\nserver\r\n" + programName() + "\r\n").toUtf8());
        QVERIFY(!QFileInfo::exists(program.file("update_temp/updateList.txt")));
        // The updater ran in the program's folder, without arguments.
        QTRY_VERIFY(readFile(program.file("started.txt")).endsWith("\n0\n"));
        QCOMPARE(QString::fromUtf8(readFile(program.file("started.txt"))),
                 QFileInfo(program.path()).canonicalFilePath() + "\n0\n");
    }

    void handOverFilesInGbk()
    {
        ProgramFolder program;
        program.prepare();
        writeUpdater(program.file("Update.exe"));
        QTemporaryDir root;
        writeFile(root.path() + "/coder/WilkUpdate/updateList.txt", QByteArray("2.0\xb0\xe6\r\n")); // "2.0版"
        CodeServer server(root.path());
        QVERIFY(CheckUpdate(server.baseUrl() + "\\coder", "1.0", "配置.ini", "server"));
        QCOMPARE(readFile(program.file("update_temp/list.txt")), QByteArray("2.0\xb0\xe6\r\n"));
        QVERIFY(readFile(program.file("update_temp/tempIni.ini")).contains("\r\n\xc5\xe4\xd6\xc3.ini\r\n"));
    }

    void noUpdateWhenServerFails_data()
    {
        QTest::addColumn<bool>("reachable");
        QTest::newRow("unreachable") << false;
        QTest::newRow("no list (404)") << true;
    }

    void noUpdateWhenServerFails()
    {
        QFETCH(bool, reachable);
        ProgramFolder program;
        program.prepare();
        writeUpdater(program.file("Update.exe"));
        writeFile(program.file("update_temp/left.txt"), "from before");
        QTemporaryDir root;
        std::unique_ptr<CodeServer> server;
        QString base;
        if (reachable) {
            server = std::make_unique<CodeServer>(root.path());
            base = server->baseUrl() + "\\coder";
        } else {
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            base = QStringLiteral("http://127.0.0.1:%1\\coder").arg(probe.serverPort());
        }
        DialogScript dialogs;
        QVERIFY(!CheckUpdate(base, "1.0", "config.ini", "server"));
        QVERIFY(dialogs.asked.isEmpty()); // silent
        QCOMPARE(m_ends, 0);
        QVERIFY(!QFileInfo::exists(program.file("update_temp")));
        QVERIFY(!QFileInfo::exists(program.file("logs/" + QDate::currentDate().toString("yyyy-MM-dd") + ".log")));
    }

    void updaterThatCannotStart_data()
    {
        QTest::addColumn<bool>("present");
        QTest::newRow("missing") << false;
        QTest::newRow("present but cannot start") << true;
    }

    void updaterThatCannotStart()
    {
        QFETCH(bool, present);
        ProgramFolder program;
        program.prepare();
        if (present)
            writeUpdater(program.file("Update.exe"), false);
        QTemporaryDir root;
        writeFile(root.path() + "/coder/WilkUpdate/updateList.txt", "9.0\r\n");
        CodeServer server(root.path());
        DialogScript dialogs;
        QVERIFY(CheckUpdate(server.baseUrl() + "\\coder", "1.0", "config.ini", "server"));
        QCOMPARE(dialogs.asked.size(), 1);
        const Dialogs::Request &r = dialogs.asked.first();
        QCOMPARE(r.caption, QStringLiteral("提示"));
        QCOMPARE(r.text, missingText());
        QCOMPARE(r.icon, Dialogs::Icon::Warning);
        QCOMPARE(r.buttons, int(Dialogs::Ok));
        QVERIFY(!QFileInfo::exists(program.file("update_temp")));
        QCOMPARE(m_ends, 1);
        QVERIFY(!QFileInfo::exists(program.file("started.txt")));
    }

    void realEndQuitsTheEventLoop()
    {
        ProgramFolder program;
        program.prepare();
        QTemporaryDir root;
        writeFile(root.path() + "/coder/WilkUpdate/updateList.txt", "9.0\r\n");
        CodeServer server(root.path());
        DialogScript dialogs;
        setProgramEndHook(nullptr);
        QEventLoop loop; // stands in for the program's message loop
        bool returned = false;
        QTimer::singleShot(0, [&] {
            CheckUpdate(server.baseUrl() + "\\coder", "1.0", "config.ini", "server");
            returned = true; // the tick that called it finishes first
        });
        QTimer guard;
        guard.setSingleShot(true);
        guard.start(10000);
        connect(&guard, &QTimer::timeout, &loop, [&] { loop.exit(2); });
        const int code = loop.exec();
        setProgramEndHook([this] { ++m_ends; });
        QVERIFY(returned);
        QCOMPARE(code, 0);
    }
};

CODER_TEST_MAIN(TestUpdateCheck)
#include "tst_updatecheck.moc"
