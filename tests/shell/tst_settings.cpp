#include "TestSupport.h"

#include "shell/ErrorLogsUnit.h"
#include "shell/Errors.h"
#include "shell/Gbk.h"
#include "shell/Ini.h"

#include <QApplication>

class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { SetLogClock(nullptr); }

    void readsTrimmedCaseInsensitive_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("blanks around") << QByteArray("[server]\r\npath=  http://a:1  \r\n") << "server" << "path" << "http://a:1";
        QTest::newRow("section and key case") << QByteArray("[SERVER]\r\nPath=x\r\n") << "server" << "path" << "x";
        QTest::newRow("tab and blanks") << QByteArray("[server]\r\npath=\t x \t\r\n") << "server" << "path" << "x";
        QTest::newRow("empty value") << QByteArray("[server]\r\npath=\r\n") << "server" << "path" << "";
        QTest::newRow("missing key") << QByteArray("[server]\r\npath=x\r\n") << "server" << "version" << "";
        QTest::newRow("missing section") << QByteArray("[other]\r\npath=x\r\n") << "server" << "path" << "";
        QTest::newRow("key of other section") << QByteArray("[a]\r\nk=1\r\n[server]\r\nk=2\r\n") << "server" << "k" << "2";
        QTest::newRow("LF only") << QByteArray("[server]\npath=y\n") << "server" << "path" << "y";
        QTest::newRow("GBK value") << QByteArray("[server]\r\nname=\xd6\xd0\xce\xc4\r\n") << "server" << "name" << QString::fromUtf8("中文");
        QTest::newRow("equals in value") << QByteArray("[server]\r\nbrudel=http://h/?a=b\r\n") << "server" << "brudel" << "http://h/?a=b";
    }

    void readsTrimmedCaseInsensitive()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        ProgramFolder folder;
        folder.prepare(ini);
        QCOMPARE(ReadIniValue(section, key), value);
    }

    void writesInPlaceKeepingOtherLines_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("replace")
            << QByteArray("; \xd6\xd0 comment\r\n[server]\r\npath=old\r\nversion=1.2\r\n")
            << "server" << "path" << "http://n"
            << QByteArray("; \xd6\xd0 comment\r\n[server]\r\npath=http://n\r\nversion=1.2\r\n");
        QTest::newRow("replace other case keeps key")
            << QByteArray("[Server]\nPATH=old\n") << "server" << "path" << "v"
            << QByteArray("[Server]\nPATH=v\n");
        QTest::newRow("add to its section")
            << QByteArray("[server]\r\npath=\r\n\r\n[other]\r\nx=1\r\n") << "server" << "brudel" << "b"
            << QByteArray("[server]\r\npath=\r\nbrudel=b\r\n\r\n[other]\r\nx=1\r\n");
        QTest::newRow("add section")
            << QByteArray("[other]\r\nx=1") << "server" << "path" << "p"
            << QByteArray("[other]\r\nx=1\r\n[server]\r\npath=p\r\n");
        QTest::newRow("blanks kept as given")
            << QByteArray("[server]\r\npath=\r\n") << "server" << "path" << "   "
            << QByteArray("[server]\r\npath=   \r\n");
    }

    void writesInPlaceKeepingOtherLines()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, after);
        ProgramFolder folder;
        folder.prepare(before);
        WriteIniValue(section, key, value);
        QCOMPARE(ReadFile(folder.file("config.ini")), after);
    }

    void missingConfigIsLoggedAndNotCreated()
    {
        ProgramFolder folder;
        QDir(folder.path()).mkpath("logs");
        const QDateTime at(QDate(2012, 9, 7), QTime(14, 5, 9));
        SetLogClock([at] { return at; });
        QCOMPARE(ReadIniValue("server", "path"), QString());
        WriteIniValue("server", "path", "x");
        QVERIFY(!QFile::exists(folder.file("config.ini")));
        const QByteArray line = Gbk::encode(QString::fromUtf8("找不到文件：") + folder.file("config.ini") + "(14:05:09)\r\n");
        QCOMPARE(ReadFile(folder.file("logs/2012-09-07.log")), line + line);
    }

    void logFormat()
    {
        ProgramFolder folder;
        QDir(folder.path()).mkpath("logs");
        QDateTime at(QDate(2012, 9, 7), QTime(14, 5, 9));
        SetLogClock([&at] { return at; });
        WriteLog("abc");
        WriteLog(QString());
        WriteLog(QString::fromUtf8("两行\r\n文本"));
        QCOMPARE(ReadFile(folder.file("logs/2012-09-07.log")),
                 QByteArray("abc(14:05:09)\r\n\r\n") + Gbk::encode(QString::fromUtf8("两行\r\n文本(14:05:09)\r\n")));
        at = QDateTime(QDate(2012, 9, 8), QTime(0, 0, 1));
        WriteLog("next");
        QCOMPARE(ReadFile(folder.file("logs/2012-09-08.log")), QByteArray("next(00:00:01)\r\n"));
        QVERIFY(ReadFile(folder.file("logs/2012-09-07.log")).startsWith("abc"));
    }

    void logWithoutFolderFails()
    {
        ProgramFolder folder;
        QVERIFY_THROWS_EXCEPTION(CoderError, WriteLog("x"));
    }

    void gbkLines()
    {
        QCOMPARE(Gbk::splitLines("a\r\nb\rc\nd\r\n"), QStringList({"a", "b", "c", "d"}));
        QCOMPARE(Gbk::splitLines("a\n\n"), QStringList({"a", ""}));
        QCOMPARE(Gbk::splitLines(""), QStringList());
        bool ok = true;
        Gbk::encode(QString::fromUtf8("中文"), &ok);
        QVERIFY(ok);
        Gbk::encode(QString::fromUtf8("a\u20AC\U0001F600"), &ok);
        QVERIFY(!ok);
    }
};

CODER_TEST_MAIN(TestSettings)
#include "tst_settings.moc"
