#include "PackageKit.h"

#include "project/PackageArchive.h"
#include "core/Errors.h"
#include "core/Gbk.h"

#include <QCoreApplication>

namespace {

using Files = QMap<QString, QByteArray>;
using Entries = QList<Entry>;

} // namespace

Q_DECLARE_METATYPE(Entries)

class TestPackageArchive : public QObject
{
    Q_OBJECT

private slots:
    void escapesFolder_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("escapes");
        QTest::newRow("plain") << "a/b.txt" << false;
        QTest::newRow("dots inside a name") << "a..b/c..txt" << false;
        QTest::newRow("one dot") << "./a" << false;
        QTest::newRow("absolute") << "/etc/x" << true;
        QTest::newRow("drive letter") << "C:/x" << true;
        QTest::newRow("drive letter alone") << "c:x" << true;
        QTest::newRow("parent first") << "../x" << true;
        QTest::newRow("parent inside") << "a/../../x" << true;
        QTest::newRow("parent at the end") << "a/.." << true;
    }

    void escapesFolder()
    {
        QFETCH(QString, path);
        QFETCH(bool, escapes);
        QCOMPARE(::escapesFolder(path), escapes);
    }

    // What an archive leaves in the folder, or why it is refused; a refused
    // name leaves nothing at all, since every name is checked first.
    void extract_data()
    {
        QTest::addColumn<Entries>("entries");
        QTest::addColumn<int>("names");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<Files>("files");
        QTest::addColumn<QString>("failure"); // empty: unpacked
        const int gbk = int(EntryNames::Gbk);
        const int utf8 = int(EntryNames::Utf8);
        const qint64 mb = 1024 * 1024;
        const QString chinese = QString::fromUtf8("中文/说明.txt");

        QTest::newRow("files and a folder")
            << Entries{{"a.txt", "A"}, {"empty/", "", 0040755}, {"sub/b.txt", "B"}} << gbk << mb
            << Files{{"a.txt", "A"}, {"empty", "<dir>"}, {"sub", "<dir>"}, {"sub/b.txt", "B"}} << QString();
        QTest::newRow("backslashes separate folders")
            << Entries{{"x\\y.txt", "Y"}} << gbk << mb << Files{{"x", "<dir>"}, {"x/y.txt", "Y"}} << QString();
        QTest::newRow("GBK name without the flag")
            << Entries{{chinese, "c"}} << gbk << mb << Files{{QString::fromUtf8("中文"), "<dir>"}, {chinese, "c"}}
            << QString();
        QTest::newRow("UTF-8 name with the flag")
            << Entries{{chinese, "c"}} << utf8 << mb << Files{{QString::fromUtf8("中文"), "<dir>"}, {chinese, "c"}}
            << QString();
        QTest::newRow("just the limit") << Entries{{"a", QByteArray(mb / 2, 'a')}, {"b", QByteArray(mb / 2, 'b')}}
                                        << gbk << mb
                                        << Files{{"a", QByteArray(mb / 2, 'a')}, {"b", QByteArray(mb / 2, 'b')}}
                                        << QString();
        QTest::newRow("a byte above the limit, over two files")
            << Entries{{"a", QByteArray(mb / 2, 'a')}, {"b", QByteArray(mb / 2 + 1, 'b')}} << gbk << mb << Files()
            << QString::fromUtf8("解压后的文件超过上限（1 MB）");
        QTest::newRow("parent folder, last")
            << Entries{{"a.txt", "A"}, {"../evil.txt", "E"}} << gbk << mb << Files()
            << QString::fromUtf8("压缩包中的文件名越出目录：../evil.txt");
        QTest::newRow("parent folder by backslashes")
            << Entries{{"x\\..\\..\\evil.txt", "E"}} << gbk << mb << Files()
            << QString::fromUtf8("压缩包中的文件名越出目录：x\\..\\..\\evil.txt");
        QTest::newRow("absolute") << Entries{{"/tmp/evil.txt", "E"}} << gbk << mb << Files()
                                  << QString::fromUtf8("压缩包中的文件名越出目录：/tmp/evil.txt");
        QTest::newRow("link") << Entries{{"a.txt", "A"}, {"l", "../../x", 0120777}} << gbk << mb << Files()
                              << QString::fromUtf8("压缩包中有链接或特殊文件：l");
        QTest::newRow("pipe") << Entries{{"p", "", 0010644}} << gbk << mb << Files()
                              << QString::fromUtf8("压缩包中有链接或特殊文件：p");
        QTest::newRow("the archive's own name") << Entries{{"p.pak", "P"}} << gbk << mb << Files()
                                                << QString::fromUtf8("压缩包中有与压缩包同名的文件：p.pak");
    }

    void extract()
    {
        QFETCH(Entries, entries);
        QFETCH(int, names);
        QFETCH(qint64, limit);
        QFETCH(Files, files);
        QFETCH(QString, failure);
        QTemporaryDir dir;
        const QString folder = dir.path() + "/update";
        QVERIFY(QDir().mkpath(folder));
        // The archive lies in the folder it is unpacked into, as the job has it.
        const QString archive = folder + "/p.pak";
        makeZip(archive, entries, EntryNames(names));
        if (QTest::currentTestFailed())
            return;
        if (QTest::currentDataTag() == QLatin1String("GBK name without the flag")) // really GBK bytes, no flag
            QVERIFY(readFile(archive).contains(Gbk::encode(entries.first().name)));
        files.insert("p.pak", readFile(archive));
        try {
            extractPackage(archive, folder, limit);
            QVERIFY2(failure.isEmpty(), "unpacked");
        } catch (const CoderError &e) {
            QCOMPARE(errorText(e), failure);
            if (failure.startsWith(QString::fromUtf8("解压后")))
                return; // what was unpacked up to the limit is the job's to remove
        }
        QCOMPARE(snapshot(folder), files);
        QVERIFY(!QFile::exists(dir.path() + "/evil.txt"));
    }

    void unreadableArchive_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("not a zip") << QByteArray("PK not really a zip");
        QTest::newRow("empty") << QByteArray();
    }

    void unreadableArchive()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        writeFile(dir.path() + "/p.pak", bytes);
        try {
            extractPackage(dir.path() + "/p.pak", dir.path(), 1024);
            QFAIL("unpacked");
        } catch (const CoderError &e) {
            QCOMPARE(errorText(e), QString::fromUtf8("无法打开压缩包"));
        }
    }
};

CODER_LOGIC_TEST_MAIN(TestPackageArchive)
#include "tst_packagearchive.moc"
