#include "TestBase.h"

#include "core/ErrorLogsUnit.h"
#include "core/Errors.h"
#include "core/Gbk.h"
#include "core/Ini.h"

#include "core/Common.h"

#include <QCoreApplication>

#include <sys/mount.h>
#include <sys/stat.h>

class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { setLogClock(nullptr); }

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
        QCOMPARE(readFile(folder.file("config.ini")), after);
    }

    void missingConfigIsLoggedAndNotCreated()
    {
        ProgramFolder folder;
        QDir(folder.path()).mkpath("logs");
        const QDateTime at(QDate(2012, 9, 7), QTime(14, 5, 9));
        setLogClock([at] { return at; });
        QCOMPARE(ReadIniValue("server", "path"), QString());
        WriteIniValue("server", "path", "x");
        QVERIFY(!QFile::exists(folder.file("config.ini")));
        const QByteArray line = Gbk::encode(QString::fromUtf8("找不到文件：") + folder.file("config.ini") + "(14:05:09)\r\n");
        QCOMPARE(readFile(folder.file("logs/2012-09-07.log")), line + line);
    }

    void logFormat()
    {
        ProgramFolder folder;
        QDir(folder.path()).mkpath("logs");
        QDateTime at(QDate(2012, 9, 7), QTime(14, 5, 9));
        setLogClock([&at] { return at; });
        WriteLog("abc");
        WriteLog(QString());
        WriteLog(QString::fromUtf8("两行\r\n文本"));
        QCOMPARE(readFile(folder.file("logs/2012-09-07.log")),
                 QByteArray("abc(14:05:09)\r\n\r\n") + Gbk::encode(QString::fromUtf8("两行\r\n文本(14:05:09)\r\n")));
        at = QDateTime(QDate(2012, 9, 8), QTime(0, 0, 1));
        WriteLog("next");
        QCOMPARE(readFile(folder.file("logs/2012-09-08.log")), QByteArray("next(00:00:01)\r\n"));
        QVERIFY(readFile(folder.file("logs/2012-09-07.log")).startsWith("abc"));
    }

    void logWithoutFolderFails()
    {
        ProgramFolder folder;
        QVERIFY_THROWS_EXCEPTION(CoderError, WriteLog("x"));
    }

    // Where WriteLog throws, tryWriteLog drops the line and says so; where it
    // writes, tryWriteLog writes the same line.
    void tryWriteLogNeverThrows_data()
    {
        QTest::addColumn<QString>("logs"); // what stands at "logs"
        QTest::addColumn<bool>("written");
        QTest::newRow("nothing") << QString() << false;
        QTest::newRow("a file") << QStringLiteral("file") << false;
        QTest::newRow("full disk") << QStringLiteral("full") << false;
        QTest::newRow("a folder") << QStringLiteral("folder") << true;
    }

    void tryWriteLogNeverThrows()
    {
        QFETCH(QString, logs);
        QFETCH(bool, written);
        static_assert(noexcept(tryWriteLog(QString())));
        ProgramFolder folder;
        setLogClock([] { return QDateTime(QDate(2012, 9, 7), QTime(14, 5, 9)); });
        const QString log = folder.file(QStringLiteral("logs/2012-09-07.log"));
        if (logs == QLatin1String("file"))
            writeFile(folder.file(QStringLiteral("logs")), QByteArray("x"));
        else if (!logs.isEmpty())
            QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("logs")));
        if (logs == QLatin1String("full"))
            QVERIFY(QFile::link(QStringLiteral("/dev/full"), log));

        if (!written)
            QVERIFY_THROWS_EXCEPTION(CoderError, WriteLog(QStringLiteral("x")));
        bool result = !written;
        QVERIFY_THROWS_NO_EXCEPTION(result = tryWriteLog(QStringLiteral("y")));
        QCOMPARE(result, written);
        if (written)
            QCOMPARE(readFile(log), QByteArray("y(14:05:09)\r\n"));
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
    // One splitter serves the settings, the history files and the text
    // replacement: every line end counts, and the lines with their ends give
    // back the bytes.
    void rawLinesKeepTheirEnds_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<QByteArray>>("lines");
        QTest::addColumn<QList<QByteArray>>("ends");
        using L = QList<QByteArray>;
        QTest::newRow("empty") << QByteArray() << L{} << L{};
        QTest::newRow("each kind of end") << QByteArray("a\r\nb\rc\nd\r\n") << L{"a", "b", "c", "d"}
                                          << L{"\r\n", "\r", "\n", "\r\n"};
        QTest::newRow("last line without an end") << QByteArray("a\nb") << L{"a", "b"} << L{"\n", ""};
        QTest::newRow("empty lines") << QByteArray("\n\r\n\r") << L{"", "", ""} << L{"\n", "\r\n", "\r"};
        QTest::newRow("CR before CR LF") << QByteArray("a\r\r\n") << L{"a", ""} << L{"\r", "\r\n"};
        QTest::newRow("LF CR is two ends") << QByteArray("a\n\rb") << L{"a", "", "b"} << L{"\n", "\r", ""};
        QTest::newRow("byte order mark stays in the first line")
            << QByteArray("\xEF\xBB\xBF[s]\r\nk=\xD6\xD0") << L{"\xEF\xBB\xBF[s]", "k=\xD6\xD0"} << L{"\r\n", ""};
        QTest::newRow("undecodable bytes") << QByteArray("\x81\x20\n\xFF") << L{"\x81\x20", "\xFF"} << L{"\n", ""};
    }

    void rawLinesKeepTheirEnds()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<QByteArray>, lines);
        QFETCH(QList<QByteArray>, ends);
        QList<QByteArray> gotEnds{"stale"};
        QCOMPARE(Gbk::splitRawLines(bytes, &gotEnds), lines);
        QCOMPARE(gotEnds, ends);
        QCOMPARE(Gbk::splitRawLines(bytes), lines);
        QByteArray joined;
        for (int i = 0; i < lines.size(); ++i)
            joined += lines.at(i) + gotEnds.at(i);
        QCOMPARE(joined, bytes);
    }

    // The settings keep each line's own end, also a last line without one.
    void iniKeepsEachLineEnd_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("last line without an end")
            << QByteArray("[server]\r\npath=old") << QByteArray("[server]\r\npath=p");
        QTest::newRow("mixed ends") << QByteArray("[server]\rpath=old\nx=1\r\n") << QByteArray("[server]\rpath=p\nx=1\r\n");
        QTest::newRow("added after a last line without an end")
            << QByteArray("[server]\nx=1") << QByteArray("[server]\nx=1\r\npath=p\r\n");
        QTest::newRow("empty lines before the key") << QByteArray("\n\r[server]\r\r\npath=\r")
                                                    << QByteArray("\n\r[server]\r\r\npath=p\r");
    }

    void iniKeepsEachLineEnd()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        ProgramFolder folder;
        folder.prepare(before);
        WriteIniValue("server", "path", "p");
        QCOMPARE(readFile(folder.file("config.ini")), after);
    }

    // The strict writer writes every line anew in GBK, ended by CR LF; a line
    // GBK cannot hold fails with the caller's own words and leaves the file.
    void strictLines_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("failure"); // empty: written
        QTest::newRow("GBK text") << QStringList{"a", QString::fromUtf8("中"), ""} << QByteArray("a\r\n\xD6\xD0\r\n\r\n")
                                  << QString();
        QTest::newRow("no lines") << QStringList() << QByteArray() << QString();
        QTest::newRow("a line GBK cannot hold") << QStringList{"a", QString::fromUtf8("b\U0001F600")} << QByteArray()
                                                << QString::fromUtf8("no: b\U0001F600");
        QTest::newRow("a replacement character") << QStringList{QString(QChar(0xFFFD))} << QByteArray()
                                                 << QString::fromUtf8("no: \uFFFD");
    }

    void strictLines()
    {
        QFETCH(QStringList, lines);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, failure);
        QTemporaryDir dir;
        const QString file = dir.path() + "/f.txt";
        // An old line is written anew, never kept: the writer is not writeLines.
        const QByteArray before("a\x81\r\nold\r\n");
        writeFile(file, before);
        auto words = [](const QString &text) { return QStringLiteral("no: ") + text; };
        if (failure.isEmpty()) {
            Gbk::writeStrictLines(file, lines, words);
            QCOMPARE(readFile(file), bytes);
            QCOMPARE(Gbk::joinLines(Gbk::splitRawLines(bytes)), bytes);
            return;
        }
        try {
            Gbk::writeStrictLines(file, lines, words);
            QFAIL("written");
        } catch (const CoderError &e) {
            QCOMPARE(errorText(e), failure);
        }
        QCOMPARE(readFile(file), before);
        QVERIFY_THROWS_EXCEPTION(CoderError, Gbk::encodeStrict(lines.last(), words));
    }

    // Only the key written changes; every other byte stays, whatever its encoding.
    void writeKeepsOtherBytes_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("latin-1 comment")
            << QByteArray("; caf\xE9\r\n[server]\r\npath=old\r\n") << "path" << "http://n"
            << QByteArray("; caf\xE9\r\n[server]\r\npath=http://n\r\n");
        QTest::newRow("undecodable value of another key")
            << QByteArray("[server]\r\nname=\x81\x20x\r\npath=old\r\n") << "path" << "p"
            << QByteArray("[server]\r\nname=\x81\x20x\r\npath=p\r\n");
        QTest::newRow("key spelled with blanks keeps them")
            << QByteArray("[server]\r\n  Path = old\r\n") << "path" << "p"
            << QByteArray("[server]\r\n  Path =p\r\n");
        QTest::newRow("utf-8 with byte order mark, replace")
            << QByteArray("\xEF\xBB\xBF[server]\r\npath=old\r\nversion=1\r\n") << "path" << QString::fromUtf8("é")
            << QByteArray("\xEF\xBB\xBF[server]\r\npath=\xC3\xA9\r\nversion=1\r\n");
        QTest::newRow("utf-8 with byte order mark, add to first section")
            << QByteArray("\xEF\xBB\xBF[server]\r\nversion=1\r\n") << "path" << "p"
            << QByteArray("\xEF\xBB\xBF[server]\r\nversion=1\r\npath=p\r\n");
    }

    void writeKeepsOtherBytes()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, after);
        ProgramFolder folder;
        folder.prepare(before);
        WriteIniValue("server", key, value);
        QCOMPARE(readFile(folder.file("config.ini")), after);
    }

    void byteOrderMarkReadsFirstSection()
    {
        ProgramFolder folder;
        folder.prepare("\xEF\xBB\xBF[server]\r\npath=http://h:1\r\nname=\xE4\xB8\xAD\r\n");
        QCOMPARE(ReadIniValue("server", "path"), QStringLiteral("http://h:1"));
        QCOMPARE(ReadIniValue("server", "name"), QString::fromUtf8("中"));
    }

    void valueGbkCannotHoldLeavesConfigAsItWas()
    {
        ProgramFolder folder;
        const QByteArray before("[server]\r\npath=old\r\n");
        folder.prepare(before);
        QVERIFY_THROWS_EXCEPTION(CoderError, WriteIniValue("server", "path", QString::fromUtf8("http://h/\U0001F600")));
        QCOMPARE(readFile(folder.file("config.ini")), before);
    }

    // History files: a line the tool did not change keeps its bytes; a new one
    // that GBK cannot hold is an error and the file stays as it was.
    void historyLinesKeepTheirBytes()
    {
        QTemporaryDir dir;
        const QString file = dir.path() + "/author.txt";
        const QByteArray before("caf\xE9\r\n\xD6\xD0\r\nx\x81\r\n");
        writeFile(file, before);
        QStringList lines = Gbk::readLines(file);
        QCOMPARE(lines.size(), 3);
        Gbk::writeLines(file, QStringList{"new"} + lines);
        QCOMPARE(readFile(file), "new\r\n" + before);
        Gbk::writeLines(file, {lines.at(1), lines.at(0)});
        QCOMPARE(readFile(file), QByteArray("\xD6\xD0\r\ncaf\xE9\r\n"));

        const QByteArray kept = readFile(file);
        for (const QString &bad : {QString::fromUtf8("\U0001F600"), QString::fromUtf8("a\U0001F600b"), QString(QChar(0xFFFD))}) {
            QVERIFY_THROWS_EXCEPTION(CoderError, Gbk::writeLines(file, {bad, lines.at(1)}));
            QCOMPARE(readFile(file), kept);
        }
        QVERIFY_THROWS_EXCEPTION(CoderError, Gbk::writeLines(dir.path() + "/new.txt", {QString::fromUtf8("\U0001F600")}));
        QVERIFY(!QFile::exists(dir.path() + "/new.txt"));
    }

    // A file too large for the decoder is an error, never an empty list that
    // the next save would write over.
    void tooLargeTextIsAnError()
    {
        QTemporaryDir dir;
        const QString file = dir.path() + "/author.txt";
        QVERIFY(writeTooLargeTextFile(file, "first\r\n"));
        QVERIFY_THROWS_EXCEPTION(CoderError, Gbk::readLines(file));
    }

    // A day-log line that cannot be written is an error to the caller: a full
    // file system (a small tmpfs when this may mount one) and /dev/full.
    void logOnFullDiskFails_data()
    {
        QTest::addColumn<bool>("tmpfs");
        QTest::addColumn<int>("length"); // a short line fails only when flushed
        QTest::newRow("full tmpfs") << true << 20000;
        QTest::newRow("/dev/full, short line") << false << 1;
        QTest::newRow("/dev/full, long line") << false << 20000;
    }

    void logOnFullDiskFails()
    {
        QFETCH(bool, tmpfs);
        QFETCH(int, length);
        ProgramFolder folder;
        QDir(folder.path()).mkpath("logs");
        setLogClock([] { return QDateTime(QDate(2012, 9, 7), QTime(14, 5, 9)); });
        const QString logs = folder.file("logs");
        const QString log = logs + "/2012-09-07.log";
        if (tmpfs) {
            if (mount("tmpfs", logs.toLocal8Bit().constData(), "tmpfs", 0, "size=64k") != 0)
                QSKIP("cannot mount a tmpfs here");
        } else {
            QVERIFY(QFile::link("/dev/full", log));
        }
        struct Unmount
        {
            QString at;
            bool on;
            ~Unmount() { if (on) umount2(at.toLocal8Bit().constData(), MNT_DETACH); }
        } unmount{logs, tmpfs};

        if (tmpfs) {
            WriteLog("first");
            QFile fill(logs + "/fill");
            QVERIFY(fill.open(QIODevice::WriteOnly));
            const QByteArray block(4096, 'x');
            while (fill.write(block) == block.size() && fill.flush()) {
            }
            fill.close();
        }
        QVERIFY_THROWS_EXCEPTION(CoderError, WriteLog(QString(length, QLatin1Char('y'))));
        if (tmpfs) // the line that did not fit is not left half written
            QCOMPARE(readFile(log), QByteArray("first(14:05:09)\r\n"));
    }

    // Every rewrite (settings, web.xml, generated files, project files) goes through one
    // writer: a file its mode keeps read-only stays as it is, also for root, and a
    // rewritten file keeps its mode.
    void atomicWriteKeepsModeAndReadOnlyFiles_data()
    {
        QTest::addColumn<uint>("mode");
        QTest::addColumn<bool>("written");
        QTest::newRow("0444") << 0444u << false;
        QTest::newRow("0400") << 0400u << false;
        QTest::newRow("0466, owner may not write") << 0466u << false;
        QTest::newRow("0600") << 0600u << true;
        QTest::newRow("0640") << 0640u << true;
        QTest::newRow("0755") << 0755u << true;
    }

    void atomicWriteKeepsModeAndReadOnlyFiles()
    {
        QFETCH(uint, mode);
        QFETCH(bool, written);
        QTemporaryDir dir;
        const QString path = dir.path() + "/web.xml";
        writeFile(path, "old");
        QVERIFY(::chmod(QFile::encodeName(path).constData(), mode) == 0);
        QString error;
        try {
            Gbk::writeFileAtomically(path, "new");
        } catch (const CoderError &e) {
            error = e.message();
        }
        QCOMPARE(readFile(path), written ? QByteArray("new") : QByteArray("old"));
        QCOMPARE(error.isEmpty(), written);
        if (!written)
            QVERIFY2(error.contains(path), qPrintable(error));
        struct stat st;
        QVERIFY(::stat(QFile::encodeName(path).constData(), &st) == 0);
        QCOMPARE(QString::number(st.st_mode & 07777, 8), QString::number(mode, 8));
    }
};

CODER_LOGIC_TEST_MAIN(TestSettings)
#include "tst_settings.moc"
