#include "TestBase.h"

#include "generator/OutputEntries.h"
#include "generator/TargetFiles.h"
#include "core/Errors.h"
#include "core/Gbk.h"

#include <QDir>
#include <QTemporaryDir>

class TestTargetFiles : public QObject
{
    Q_OBJECT

private slots:
    void saveEntryOutput_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("output");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QByteArray>("bytes");

        QTest::newRow("mobile page mends its textarea tags")
            << int(OutputEntries::MobilePage) << "<textsarea a=1>x</textsarea><TEXTSAREA></textsarea>" << true
            << QByteArray("<textarea a=1>x</textarea><TEXTSAREA></textarea>");
        QTest::newRow("view page keeps them")
            << int(OutputEntries::ViewPage) << "<textsarea a=1></textsarea>" << true
            << QByteArray("<textsarea a=1></textsarea>");
        QTest::newRow("GBK bytes, line breaks as given")
            << int(OutputEntries::Service) << QString::fromUtf8("a\n\tb 通知\r\n") << true
            << QByteArray("a\n\tb \xcd\xa8\xd6\xaa\r\n");
        QTest::newRow("no GBK form keeps the old file")
            << int(OutputEntries::ServiceImpl) << QString::fromUtf8("smile \U0001F600") << false << QByteArray("old");
    }

    void saveEntryOutput()
    {
        QFETCH(int, entry);
        QFETCH(QString, output);
        QFETCH(bool, saved);
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        // A new folder for one file, an old file for the other.
        const QString target = dir.filePath(saved ? "a/b/target.txt" : "target.txt");
        if (!saved)
            writeFile(target, "old");
        bool thrown = false;
        try {
            ::saveEntryOutput(entry, target, output);
        } catch (const CoderError &) {
            thrown = true;
        }
        QCOMPARE(thrown, !saved);
        QCOMPARE(readFile(target), bytes);
    }

    void copyOverBackup_data()
    {
        QTest::addColumn<bool>("source");      // the file to back up is there
        QTest::addColumn<QByteArray>("before"); // the old backup; empty: none
        QTest::addColumn<bool>("blocked");     // a file takes the backup folder's place
        QTest::addColumn<bool>("copied");
        QTest::addColumn<QByteArray>("after");

        QTest::newRow("first backup") << true << QByteArray() << false << true << QByteArray("new");
        QTest::newRow("replaces the old backup") << true << QByteArray("old") << false << true << QByteArray("new");
        QTest::newRow("no source keeps the old backup") << false << QByteArray("old") << false << false
                                                        << QByteArray("old");
        QTest::newRow("folder taken by a file") << true << QByteArray() << true << false << QByteArray();
    }

    void copyOverBackup()
    {
        QFETCH(bool, source);
        QFETCH(QByteArray, before);
        QFETCH(bool, blocked);
        QFETCH(bool, copied);
        QFETCH(QByteArray, after);
        QTemporaryDir dir;
        const QString src = dir.filePath("src.java");
        const QString dest = dir.filePath("bak/dao/src.java");
        if (source)
            writeFile(src, "new");
        if (!before.isEmpty())
            writeFile(dest, before);
        if (blocked)
            writeFile(dir.filePath("bak/dao"), "in the way");
        QCOMPARE(::copyOverBackup(src, dest), copied);
        if (!blocked) {
            QCOMPARE(QFileInfo::exists(dest), !after.isEmpty());
            if (!after.isEmpty())
                QCOMPARE(readFile(dest), after);
            // No copy is left beside the backup.
            QVERIFY(!QFileInfo::exists(dest + ".part"));
        } else {
            QCOMPARE(readFile(dir.filePath("bak/dao")), QByteArray("in the way"));
        }
    }

    void forceFileDir()
    {
        QTemporaryDir dir;
        ForceFileDir(dir.filePath("x/y/z.txt"));
        QVERIFY(QFileInfo(dir.filePath("x/y")).isDir());
        writeFile(dir.filePath("f"), "file");
        QVERIFY_THROWS_EXCEPTION(CoderError, ForceFileDir(dir.filePath("f/g/h.txt")));
    }
};

CODER_LOGIC_TEST_MAIN(TestTargetFiles)
#include "tst_targetfiles.moc"
