#include "TestBase.h"

#include "core/Common.h"
#include "core/Errors.h"
#include "core/Gbk.h"
#include "core/XmlEncoding.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

QString U(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Every file below a folder with its content, relative names sorted.
QMap<QString, QByteArray> tree(const QString &root)
{
    QMap<QString, QByteArray> files;
    QDir dir(root);
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (entry.isDir()) {
            files.insert(entry.fileName() + "/", QByteArray());
            const auto below = tree(entry.filePath());
            for (auto it = below.begin(); it != below.end(); ++it)
                files.insert(entry.fileName() + "/" + it.key(), it.value());
        } else {
            files.insert(entry.fileName(), readFile(entry.filePath()));
        }
    }
    return files;
}

void makeSourceTree(const QString &root)
{
    writeFile(root + "/a.txt", "a");
    writeFile(root + "/.hidden", "h");
    writeFile(root + "/sub/b.txt", "b");
    writeFile(root + "/sub/deeper/c.txt", "c");
    QDir().mkpath(root + "/empty");
}

const QMap<QString, QByteArray> sourceTree = {
    {".hidden", "h"}, {"a.txt", "a"}, {"empty/", ""}, {"sub/", ""}, {"sub/b.txt", "b"},
    {"sub/deeper/", ""}, {"sub/deeper/c.txt", "c"}};

QMap<QString, QByteArray> below(const QMap<QString, QByteArray> &tree, const QString &prefix)
{
    QMap<QString, QByteArray> out;
    for (auto it = tree.begin(); it != tree.end(); ++it)
        out.insert(prefix + it.key(), it.value());
    return out;
}

} // namespace

class TestCommon : public QObject
{
    Q_OBJECT

private slots:
    void encodeText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("encoded");
        QTest::newRow("empty") << "" << "";
        QTest::newRow("letters") << "abc" << "abc";
        QTest::newRow("blank") << "a b" << "a~20b";
        QTest::newRow("menu name") << U("菜单 A-1") << "^83dc^5355~20A~2d1";
        QTest::newRow("latin-1") << U("é") << "~e9";
        QTest::newRow("punctuation") << "-_.~^" << "~2d~5f~2e~7e~5e";
        QTest::newRow("edges of ranges") << "09AZaz@[`{/:" << "09AZaz~40~5b~60~7b~2f~3a";
        QTest::newRow("control and 0x100") << U("\t\u0100") << "~09^0100";
        QTest::newRow("surrogate pair") << U("\U0001F600") << "^d83d^de00";
    }

    void encodeText()
    {
        QFETCH(QString, text);
        QFETCH(QString, encoded);
        QCOMPARE(EncodeText(text), encoded);
    }

    void splitString_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("delim");
        QTest::addColumn<QStringList>("parts");
        QTest::newRow("strategy") << "lazy=false" << "=" << QStringList({"lazy", "false"});
        QTest::newRow("three") << "a=b=c" << "=" << QStringList({"a", "b", "c"});
        QTest::newRow("empty middle") << "a==b" << "=" << QStringList({"a", "", "b"});
        QTest::newRow("empty last") << "a=" << "=" << QStringList({"a", ""});
        QTest::newRow("only delimiter") << "=" << "=" << QStringList({"", ""});
        QTest::newRow("empty text") << "" << "=" << QStringList();
        QTest::newRow("no delimiter") << "lazy" << "=" << QStringList({"lazy"});
        QTest::newRow("empty delimiter") << "a=b" << "" << QStringList({"a=b"});
        QTest::newRow("long delimiter") << "a::b:c" << "::" << QStringList({"a", "b:c"});
        QTest::newRow("case matters") << "aXbxc" << "x" << QStringList({"aXb", "c"});
    }

    void splitString()
    {
        QFETCH(QString, text);
        QFETCH(QString, delim);
        QFETCH(QStringList, parts);
        QCOMPARE(SplitString(text, delim), parts);
    }

    void declaredEncoding_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QString>("declared");
        QTest::addColumn<QString>("codec");
        QTest::newRow("none") << QByteArray("<a/>") << "" << "UTF-8";
        QTest::newRow("declaration without encoding") << QByteArray("<?xml version=\"1.0\"?><a/>") << "" << "UTF-8";
        QTest::newRow("gb2312 reads GBK") << QByteArray("<?xml version=\"1.0\" encoding=\"gb2312\"?>") << "gb2312" << "GBK";
        QTest::newRow("cp936 single quotes") << QByteArray("<?xml version='1.0' encoding='CP936'?>") << "CP936" << "GBK";
        QTest::newRow("after a byte order mark") << QByteArray("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>")
                                                 << "UTF-8" << "UTF-8";
        QTest::newRow("other names kept") << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>")
                                          << "ISO-8859-1" << "ISO-8859-1";
        QTest::newRow("encoding outside the declaration") << QByteArray("<?xml version=\"1.0\"?><a encoding=\"GBK\"/>")
                                                          << "" << "UTF-8";
    }

    void declaredEncoding()
    {
        QFETCH(QByteArray, head);
        QFETCH(QString, declared);
        QFETCH(QString, codec);
        QCOMPARE(XmlEncoding::declared(head), declared);
        QCOMPARE(XmlEncoding::codecOf(head), codec);
    }

    // "镕" is in GBK but not in GB2312: a gb2312 file holding it must still read.
    void declaredEncodingIsStrict()
    {
        const QString text = U("镕基");
        const QByteArray gbk = Gbk::encode(text);
        QCOMPARE(XmlEncoding::decode(gbk, XmlEncoding::codecName("gb2312"), "f"), text);
        QVERIFY_THROWS_EXCEPTION(CoderError, XmlEncoding::decode(QByteArray("\x81"), "GBK", "f"));
        QVERIFY_THROWS_EXCEPTION(CoderError, XmlEncoding::decode(QByteArray("\xC3"), "UTF-8", "f"));
        QVERIFY_THROWS_EXCEPTION(CoderError, XmlEncoding::encode(U("\u00e9\u4e2d"), "ISO-8859-1", "f"));
        QVERIFY_THROWS_EXCEPTION(CoderError, XmlEncoding::encode(U("\U0001F600"), "GBK", "f"));
        QCOMPARE(XmlEncoding::encode(text, "UTF-8", "f"), text.toUtf8());
    }

    void boolText()
    {
        QCOMPARE(BoolText(true), QString("true"));
        QCOMPARE(BoolText(false), QString("false"));
    }

    void listFiles_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<bool>("closingSlash");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("xml files and a folder") << "*.xml" << false << QStringList({".h.xml", "a.xml", "B.XML", "x.xml"});
        QTest::newRow("closing separator") << "*.xml" << true << QStringList({".h.xml", "a.xml", "B.XML", "x.xml"});
        QTest::newRow("everything") << "*.*" << false
                                    << QStringList({".h.xml", "a.xml", "B.XML", "noext", "t.txt", "x.xml"});
        QTest::newRow("one name") << "t.txt" << false << QStringList({"t.txt"});
        QTest::newRow("no match") << "*.java" << false << QStringList();
    }

    void listFiles()
    {
        QFETCH(QString, mask);
        QFETCH(bool, closingSlash);
        QFETCH(QStringList, names);
        QTemporaryDir dir;
        for (const char *name : {"a.xml", "B.XML", ".h.xml", "t.txt", "noext"})
            writeFile(dir.filePath(name), "x");
        QDir(dir.path()).mkdir("x.xml");
        QStringList got = ListFiles(dir.path() + (closingSlash ? "/" : ""), mask);
        got.sort(Qt::CaseInsensitive);
        QCOMPARE(got, names);
    }

    void listFilesOfMissingFolder()
    {
        QCOMPARE(ListFiles("/nonexistent/folder", "*.xml"), QStringList());
    }

    void replaceInFile_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("oldText");
        QTest::addColumn<QString>("newText");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("matching line, any case replaced")
            << QByteArray("base Base\r\nBase\r\n") << "base" << "xyz" << QByteArray("xyz xyz\r\nBase\r\n");
        QTest::newRow("line ends become CR LF, last line too")
            << QByteArray("a\rbase\nc") << "base" << "x" << QByteArray("a\r\nx\r\nc\r\n");
        QTest::newRow("GBK text")
            << QByteArray("\xcf\xee\xc4\xbf base\r\n") << "base" << U("新项目")
            << QByteArray("\xcf\xee\xc4\xbf \xd0\xc2\xcf\xee\xc4\xbf\r\n");
        QTest::newRow("untouched lines keep their bytes")
            << QByteArray("\x81\x20 odd\r\nbase\r\n") << "base" << "x" << QByteArray("\x81\x20 odd\r\nx\r\n");
        QTest::newRow("empty old text changes no line")
            << QByteArray("abc\n") << "" << "x" << QByteArray("abc\r\n");
        QTest::newRow("empty lines kept") << QByteArray("\r\n\r\nbase") << "base" << "" << QByteArray("\r\n\r\n\r\n");
    }

    void replaceInFile()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, oldText);
        QFETCH(QString, newText);
        QFETCH(QByteArray, after);
        QTemporaryDir dir;
        const QString file = dir.filePath("web.xml");
        writeFile(file, before);
        ReplaceInFile(file, oldText, newText);
        QCOMPARE(readFile(file), after);
    }

    void replaceInFileEdges()
    {
        QTemporaryDir dir;
        const QString missing = dir.filePath("missing.txt");
        ReplaceInFile(missing, "a", "b");
        QVERIFY(!QFile::exists(missing));

        // Text GBK cannot hold is refused, and the file stays as it was.
        const QString file = dir.filePath("f.txt");
        writeFile(file, "name\r\n");
        QVERIFY_THROWS_EXCEPTION(CoderError, ReplaceInFile(file, "name", U("\U0001F600")));
        QCOMPARE(readFile(file), QByteArray("name\r\n"));
    }

    void copyFileTargets()
    {
        QTemporaryDir dir;
        const QString root = dir.path();
        writeFile(root + "/src/f.txt", "new");

        // Under a new name, with the missing folders made.
        QVERIFY(CopyFiles(root + "/src/f.txt", root + "/out/g.txt"));
        QCOMPARE(readFile(root + "/out/g.txt"), QByteArray("new"));
        // Into an existing folder, overwriting.
        writeFile(root + "/out/f.txt", "old content");
        QVERIFY(CopyFiles(root + "/src/f.txt", root + "/out"));
        QCOMPARE(readFile(root + "/out/f.txt"), QByteArray("new"));
        // Into a folder still to be made.
        QVERIFY(CopyFiles(root + "/src/f.txt", root + "/made/"));
        QCOMPARE(readFile(root + "/made/f.txt"), QByteArray("new"));
        // Onto itself: refused, content kept.
        QVERIFY(!CopyFiles(root + "/src/f.txt", root + "/src/f.txt"));
        QVERIFY(!CopyFiles(root + "/src/f.txt", root + "/src"));
        QCOMPARE(readFile(root + "/src/f.txt"), QByteArray("new"));
        // Nothing to copy.
        QVERIFY(!CopyFiles(root + "/src/none.txt", root + "/out"));
    }

    void copyFolderTargets_data()
    {
        QTest::addColumn<QString>("dest");
        QTest::addColumn<QString>("copyAt");
        QTest::newRow("existing folder") << "bak" << "bak/WebRoot/";
        QTest::newRow("existing folder with closing slash") << "bak/" << "bak/WebRoot/";
        QTest::newRow("new name") << "bak/copy" << "bak/copy/";
        QTest::newRow("new folder with closing slash") << "bak/2012/" << "bak/2012/WebRoot/";
        QTest::newRow("backslashes") << "bak\\2013\\" << "bak/2013/WebRoot/";
    }

    void copyFolderTargets()
    {
        QFETCH(QString, dest);
        QFETCH(QString, copyAt);
        QTemporaryDir dir;
        const QString root = dir.path();
        makeSourceTree(root + "/project/WebRoot");
        QDir().mkpath(root + "/bak");
        QVERIFY(CopyFiles(root + "/project/WebRoot", root + "/" + dest));
        QCOMPARE(tree(root + "/" + copyAt), sourceTree);
        QCOMPARE(tree(root + "/project/WebRoot"), sourceTree);
    }

    void copyFolderMergesAndOverwrites()
    {
        QTemporaryDir dir;
        const QString root = dir.path();
        makeSourceTree(root + "/update/WebRoot");
        writeFile(root + "/project/WebRoot/a.txt", "old");
        writeFile(root + "/project/WebRoot/mine.jsp", "kept");
        QFile::setPermissions(root + "/project/WebRoot/a.txt", QFileDevice::ReadOwner);
        QVERIFY(CopyFiles(root + "/update/WebRoot", root + "/project"));
        auto expected = sourceTree;
        expected.insert("mine.jsp", "kept");
        QCOMPARE(tree(root + "/project/WebRoot"), expected);
    }

    void copyFolderIntoItselfIsRefused_data()
    {
        QTest::addColumn<QString>("dest");
        QTest::newRow("itself") << "project";
        QTest::newRow("itself with closing slash") << "project/";
        QTest::newRow("existing sub-folder") << "project/sub";
        QTest::newRow("new folder inside") << "project/sub/new/";
        QTest::newRow("new name inside") << "project/copy";
        QTest::newRow("through dots") << "other/../project/sub";
    }

    void copyFolderIntoItselfIsRefused()
    {
        QFETCH(QString, dest);
        QTemporaryDir dir;
        const QString root = dir.path();
        makeSourceTree(root + "/project");
        QDir().mkpath(root + "/other");
        QVERIFY(!CopyFiles(root + "/project", root + "/" + dest));
        QCOMPARE(tree(root + "/project"), sourceTree);
    }

    void copyFolderNextToItselfIsAllowed()
    {
        // A name that only starts like the source is not inside it.
        QTemporaryDir dir;
        const QString root = dir.path();
        makeSourceTree(root + "/project");
        QVERIFY(CopyFiles(root + "/project", root + "/project2"));
        QCOMPARE(tree(root + "/project2"), sourceTree);
        QVERIFY(CopyFiles(root + "/project/", root + "/bak/"));
        auto expected = below(sourceTree, "project/");
        expected.insert("project/", QByteArray());
        QCOMPARE(tree(root + "/bak"), expected);
    }

    void checkWebProject_data()
    {
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("nothing") << QStringList() << false << U("找不到WebRoot！") << QStringList();
        QTest::newRow("no src") << QStringList({"WebRoot"}) << false << U("找不到src！") << QStringList({"WebRoot"});
        QTest::newRow("src only") << QStringList({"src"}) << false << U("找不到WebRoot！") << QStringList({"src"});
        QTest::newRow("makes hibernatemap only")
            << QStringList({"WebRoot", "src"}) << true << "untouched"
            << QStringList({"WebRoot", "src", "src/hibernatemap"});
        QTest::newRow("then springconfig")
            << QStringList({"WebRoot", "src", "src/hibernatemap"}) << true << "untouched"
            << QStringList({"WebRoot", "src", "src/hibernatemap", "src/springconfig"});
        QTest::newRow("complete")
            << QStringList({"WebRoot", "src", "src/hibernatemap", "src/springconfig"}) << true << "untouched"
            << QStringList({"WebRoot", "src", "src/hibernatemap", "src/springconfig"});
    }

    void checkWebProject()
    {
        QFETCH(QStringList, folders);
        QFETCH(bool, ok);
        QFETCH(QString, message);
        QFETCH(QStringList, after);
        QTemporaryDir dir;
        for (const QString &f : folders)
            QDir(dir.path()).mkpath(f);
        QString msg = "untouched";
        QCOMPARE(CheckWebProject(dir.path(), msg), ok);
        QCOMPARE(msg, message);
        QStringList found;
        for (const QString f : {"WebRoot", "src", "src/hibernatemap", "src/springconfig"})
            if (QFileInfo(dir.filePath(f)).isDir())
                found << f;
        QCOMPARE(found, after);
    }

    void emptyProjectFolderIsNoProject()
    {
        QString msg;
        QVERIFY(!CheckWebProject("", msg));
        QCOMPARE(msg, U("找不到WebRoot！"));
        QVERIFY(!CheckMobileProject(" ", msg));
        QCOMPARE(msg, U("找不到assets！"));
    }

    void checkWebProjectReportsAFailedFolder()
    {
        QTemporaryDir dir;
        QDir(dir.path()).mkpath("WebRoot");
        QDir(dir.path()).mkpath("src");
        writeFile(dir.filePath("src/hibernatemap"), "a file in the way");
        QString msg;
        QVERIFY(!CheckWebProject(dir.path() + "/", msg));
        QVERIFY(msg.contains("hibernatemap"));

        QDir(dir.path()).remove("src/hibernatemap");
        QDir(dir.path()).mkpath("src/hibernatemap");
        writeFile(dir.filePath("src/springconfig"), "x");
        msg.clear();
        QVERIFY(!CheckWebProject(dir.path(), msg));
        QVERIFY(msg.contains("springconfig"));
    }

    void checkMobileProject_data()
    {
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("message");
        QTest::newRow("nothing") << QStringList() << false << U("找不到assets！");
        QTest::newRow("assets") << QStringList({"assets"}) << false << U("找不到src！");
        QTest::newRow("src and gen") << QStringList({"src", "gen"}) << false << U("找不到assets！");
        QTest::newRow("no gen") << QStringList({"assets", "src"}) << false << U("找不到gen！");
        QTest::newRow("all") << QStringList({"assets", "src", "gen"}) << true << "untouched";
    }

    void checkMobileProject()
    {
        QFETCH(QStringList, folders);
        QFETCH(bool, ok);
        QFETCH(QString, message);
        QTemporaryDir dir;
        for (const QString &f : folders)
            QDir(dir.path()).mkpath(f);
        QString msg = "untouched";
        QCOMPARE(CheckMobileProject(dir.path(), msg), ok);
        QCOMPARE(msg, message);
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), folders.size());
    }

    void loadServerList()
    {
        QTemporaryDir server;
        writeFile(server.path() + "/coder/res/events.txt", "onclick\r\n\xb5\xe3\xbb\xf7\rchange\n\r\nlast");
        writeFile(server.path() + "/coder/res/empty.txt", "");
        CodeServer code(server.path());
        QVERIFY(code.isRunning());
        ProgramFolder folder;
        folder.prepare();
        const QString temp = folder.file("~temp.bmp");

        const QString base = code.baseUrl() + "\\coder";
        QCOMPARE(LoadServerList("events.txt", base), QStringList({"onclick", U("点击"), "change", "", "last"}));
        QVERIFY(!QFile::exists(temp));

        // A file at the old fixed name may be another copy's: it is neither read nor removed.
        writeFile(temp, "left over from before\r\n");
        QCOMPARE(LoadServerList("empty.txt", base), QStringList());
        QCOMPARE(readFile(temp), QByteArray("left over from before\r\n"));
        QFile::remove(temp);

        QVERIFY_THROWS_EXCEPTION(CoderError, LoadServerList("missing.txt", base));
        QCOMPARE(QDir(folder.path()).entryList({"~temp*"}, QDir::Files | QDir::Hidden), QStringList());
        QCOMPARE(code.requests(), QStringList({"/coder/res/events.txt", "/coder/res/empty.txt", "/coder/res/missing.txt"}));
    }

    // A file that declares its encoding gets the new text in that encoding;
    // without a declaration the file is GBK.
    void replaceInFileWritesTheDeclaredEncoding_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        const QByteArray utf8 = U("商城").toUtf8();
        const QByteArray gbk = Gbk::encode(U("商城"));
        const QByteArray decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
        QTest::newRow("UTF-8 declared")
            << decl + "\n<name>base</name>\n" << decl + "\r\n<name>" + utf8 + "</name>\r\n";
        QTest::newRow("UTF-8 with byte order mark, on the declaration's line")
            << QByteArray("\xEF\xBB\xBF<?xml version='1.0' encoding='utf-8'?><name>base</name>\n")
            << "\xEF\xBB\xBF<?xml version='1.0' encoding='utf-8'?><name>" + utf8 + "</name>\r\n";
        QTest::newRow("UTF-8 text of other lines kept")
            << decl + "\n<c>" + U("模板").toUtf8() + "</c>\n<name>base</name>\n"
            << decl + "\r\n<c>" + U("模板").toUtf8() + "</c>\r\n<name>" + utf8 + "</name>\r\n";
        QTest::newRow("gb2312 declared")
            << QByteArray("<?xml version=\"1.0\" encoding=\"gb2312\"?>\n<name>base</name>\n")
            << "<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n<name>" + gbk + "</name>\r\n";
        QTest::newRow("no declaration") << QByteArray("name=base\n") << "name=" + gbk + "\r\n";
        QTest::newRow("XML declaration without an encoding: GBK")
            << QByteArray("<?xml version=\"1.0\"?>\n<name>base</name>\n")
            << "<?xml version=\"1.0\"?>\r\n<name>" + gbk + "</name>\r\n";
    }

    void replaceInFileWritesTheDeclaredEncoding()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QTemporaryDir dir;
        const QString file = dir.filePath(".project");
        writeFile(file, before);
        ReplaceInFile(file, "base", U("商城"));
        QCOMPARE(readFile(file), after);
    }

    // A link back to a folder being copied is not followed again.
    void copyFollowsNoLinkBackIntoTheTree()
    {
        QTemporaryDir dir;
        const QString root = dir.path();
        makeSourceTree(root + "/project/WebRoot");
        QVERIFY(QFile::link(root + "/project/WebRoot", root + "/project/WebRoot/sub/back"));
        QVERIFY(CopyFiles(root + "/project/WebRoot", root + "/bak/"));
        QCOMPARE(tree(root + "/bak/WebRoot"), sourceTree);
    }

    // A blank folder name is no project, even where a folder of that name
    // holds one (an empty name would be the root of the disk).
    void blankProjectFolderIsNoProject()
    {
        QTemporaryDir dir;
        for (const char *sub : {"WebRoot", "src", "assets", "gen"})
            QDir().mkpath(dir.filePath(QStringLiteral("  /") + sub));
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        QString web, mobile;
        const bool webOk = CheckWebProject("  ", web);
        const bool mobileOk = CheckMobileProject("  ", mobile);
        QDir::setCurrent(previous);
        QVERIFY(!webOk);
        QCOMPARE(web, U("找不到WebRoot！"));
        QVERIFY(!mobileOk);
        QCOMPARE(mobile, U("找不到assets！"));
    }
};

CODER_LOGIC_TEST_MAIN(TestCommon)
#include "tst_common.moc"
