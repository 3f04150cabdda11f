#include "ProjectPageKit.h"

#include "project/UpdatePro.h"
#include "project/UpdateToolForApi.h"
#include "project/newMobile.h"
#include "core/Common.h"
#include "core/Errors.h"
#include "core/Gbk.h"
#include "core/Http.h"
#include "core/Addresses.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDirIterator>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTcpServer>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

// Catches the opening of the project folder.
class FolderCatcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> urls;

public slots:
    void open(const QUrl &url) { urls << url; }
};

namespace {

bool Run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning() << program << args << p.readAllStandardError();
        return false;
    }
    return true;
}

// Zips a folder tree (files only, names with "/").
bool zipTree(const QString &tree, const QString &zipPath)
{
    QuaZip zip(zipPath);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    QDirIterator it(tree, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QuaZipNewInfo info(QDir(tree).relativeFilePath(path));
        info.externalAttr = 0100644u << 16;
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::WriteOnly, info))
            return false;
        file.write(readFile(path));
        file.close();
    }
    zip.close();
    return zip.getZipError() == 0;
}

QByteArray crlf(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += Gbk::encode(line) + "\r\n";
    return bytes;
}

// The fixture file's lines as bytes, with the given 1-based lines replaced,
// each ended by CR LF.
QByteArray patched(const QString &fixture, const QMap<int, QString> &lines, bool utf8 = false)
{
    QByteArray text = readFile(fixture);
    text.replace("\r\n", "\n");
    QList<QByteArray> raw = text.split('\n');
    if (!raw.isEmpty() && raw.last().isEmpty())
        raw.removeLast();
    for (auto it = lines.begin(); it != lines.end(); ++it)
        raw[it.key() - 1] = utf8 ? it.value().toUtf8() : Gbk::encode(it.value());
    QByteArray bytes;
    for (const QByteArray &line : raw)
        bytes += line + "\r\n";
    return bytes;
}

QStringList logLines(const TMobileFream &page)
{
    return page.parts.TbsSkinMemo2->toPlainText().split(QLatin1Char('\n'));
}

const char kActivity[] = "package com.tavrin.mobile.demo;\r\n"
                         "\r\n"
                         "import org.apache.cordova.DroidGap;\r\n"
                         "import android.os.Bundle;\r\n"
                         "\r\n"
                         "public class DemoActivity extends DroidGap {\r\n"
                         "\r\n"
                         "@Override\r\n"
                         "    public void onCreate(Bundle savedInstanceState) {\r\n"
                         "         super.onCreate(savedInstanceState);\r\n"
                         "         super.loadUrl(\"file:///android_asset/www/index.html\");\r\n"
                         "    }\r\n"
                         "}\r\n";

const char kBuildConfig[] = "package com.tavrin.mobile.demo;\r\n"
                            "\r\n"
                            "public final class BuildConfig {\r\n"
                            "   public final static boolean DEBUG = true;\r\n"
                            "}\r\n";

const char kR[] = "package com.tavrin.mobile.demo;\r\n"
                  "\r\n"
                  "public final class R {\r\n"
                  "   public static final class attr {\r\n"
                  "   }\r\n"
                  "   public static final class drawable {\r\n"
                  "       public static final int ic_launcher=0x7f020000;\r\n"
                  "   }\r\n"
                  "   public static final class layout {\r\n"
                  "       public static final int main=0x7f030000;\r\n"
                  "   }\r\n"
                  "   public static final class string {\r\n"
                  "       public static final int app_name=0x7f050001;\r\n"
                  "       public static final int hello=0x7f050000;\r\n"
                  "   }\r\n"
                  "   public static final class xml {\r\n"
                  "       public static final int cordova=0x7f040000;\r\n"
                  "       public static final int plugins=0x7f040001;\r\n"
                  "   }\r\n"
                  "}\r\n";

} // namespace

const QString kFailed = QStringLiteral("项目模板未能应用，项目未配置，详见logs目录中当天的日志！");
const QString kBadName =
    QStringLiteral("项目名称须能用作Java包名：以字母、下划线或$开头，其后只有字母、数字、下划线或$！");

// Every file below a folder with its bytes.
QMap<QString, QByteArray> tree(const QString &dir)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(dir).relativeFilePath(path), readFile(path));
    }
    return files;
}

// What a test of the page on a served code-server root stands on, declared in
// the order the tests made it, so it goes in reverse: the page first, the
// program folder last. A root of the test's own (a package it built) is kept
// here while the server serves it.
struct ServedMobile
{
    ServedMobile(const QByteArray &configIni, std::unique_ptr<QTemporaryDir> root)
        : program(configIni), pkg(std::move(root)), server(pkg->path())
    {
    }
    ServedMobile(const QByteArray &configIni, const QString &root) : program(configIni), server(root) {}
    ProgramFolder program;
    std::unique_ptr<QTemporaryDir> pkg;
    ServedCoder server;
    QTemporaryDir folder; // the project's, or the one it is made in
    DialogScript dialogs;
    TMobileFream page;
};

class TestNewMobile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_keys;
    QString m_pub, m_sec, m_keyLine;
    FolderCatcher m_folders;

    // A code-server tree holding a signed "baseMobile" package built from tree.
    std::unique_ptr<QTemporaryDir> makePackage(const QString &tree, const QString &list)
    {
        auto root = std::make_unique<QTemporaryDir>();
        const QString coder = root->path() + QStringLiteral("/coder");
        QDir().mkpath(coder);
        writeFile(coder + "/baseMobile.xml", readFile(list));
        if (!zipTree(tree, coder + "/baseMobile.pak"))
            return nullptr;
        for (const char *file : {"/baseMobile.xml", "/baseMobile.pak"})
            if (!Run("minisign", {"-S", "-s", m_sec, "-m", coder + file, "-t", "baseMobile test package"}))
                return nullptr;
        return root;
    }

    void fill(TMobileFream &page, const QString &project, const QString &modelCode = QStringLiteral("m01"))
    {
        page.propath->setText(project);
        page.proname->setText("demo");
        page.proChName->setText(QStringLiteral("移动办公"));
        page.appCode->setText("oa");
        page.modelCode->setText(modelCode);
        page.loginUrlN->setEditText("http://10.0.0.1/brudel/login.do?x=1");
        page.loginUrlW->setEditText("http://oa.example/brudel/login.do");
    }

    // Clicks the start button and waits until the job is over and the page done.
    void runPage(TMobileFream &page)
    {
        page.parts.updatePro->click();
        QVERIFY(!page.parts.updatePro->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(page.parts.updatePro->isEnabled(), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(!DownloadJobSlot::busy(), 10000);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_keys.isValid());
        m_pub = m_keys.path() + "/minisign.pub";
        m_sec = m_keys.path() + "/minisign.key";
        QVERIFY(Run("minisign", {"-G", "-W", "-p", m_pub, "-s", m_sec}));
        m_keyLine = QString::fromLatin1(readFile(m_pub).split('\n').value(1).trimmed());
        QDesktopServices::setUrlHandler("file", &m_folders, "open");
        Http::setTimeout(5000);
    }

    void cleanupTestCase() { QDesktopServices::unsetUrlHandler("file"); }

    void init() { m_folders.urls.clear(); }

    void activityName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("activity");
        QTest::newRow("demo") << "demo" << "DemoActivity";
        QTest::newRow("upper already") << "Demo" << "DemoActivity";
        QTest::newRow("one letter") << "z" << "ZActivity";
        QTest::newRow("digit first") << "1app" << "1appActivity";
        QTest::newRow("underscore first") << "_app" << "_appActivity";
        QTest::newRow("letter outside a-z") << QString::fromUtf8("éa") << QString::fromUtf8("éaActivity");
    }

    void activityName()
    {
        QFETCH(QString, name);
        QFETCH(QString, activity);
        QCOMPARE(MobileProject::activityName(name), activity);
    }

    // A filled form against a real signed package: every generated and patched file, byte for byte.
    void createsProjectFromSignedPackage_data()
    {
        QTest::addColumn<QString>("modelCode");
        QTest::addColumn<bool>("existingClasses");
        QTest::addColumn<QString>("line72");
        QTest::newRow("with module code") << "m01" << false << "$.appcode = \"oa\";$.modelcode=\"m01\";";
        QTest::newRow("without module code") << "" << false << "$.appcode = \"oa\";";
        QTest::newRow("classes replaced") << "m01" << true << "$.appcode = \"oa\";$.modelcode=\"m01\";";
    }

    void createsProjectFromSignedPackage()
    {
        QFETCH(QString, modelCode);
        QFETCH(bool, existingClasses);
        QFETCH(QString, line72);
        auto pkg = makePackage(fixturePath("newmobile/tree"), fixturePath("newmobile/baseMobile.xml"));
        QVERIFY(pkg);
        ServedMobile t(configWithKey(m_keyLine), std::move(pkg));
        QVERIFY(t.server.isRunning());

        const QString project = t.folder.path() + "/demo";
        if (existingClasses) {
            writeFile(project + "/src/com/tavrin/mobile/demo/DemoActivity.java", "old activity");
            writeFile(project + "/gen/com/tavrin/mobile/demo/BuildConfig.java", "old build");
            writeFile(project + "/gen/com/tavrin/mobile/demo/R.java", "old r");
        }
        fill(t.page, project, modelCode);
        runPage(t.page);

        QCOMPARE(readFile(project + "/src/com/tavrin/mobile/demo/DemoActivity.java"), QByteArray(kActivity));
        QCOMPARE(readFile(project + "/gen/com/tavrin/mobile/demo/BuildConfig.java"), QByteArray(kBuildConfig));
        QCOMPARE(readFile(project + "/gen/com/tavrin/mobile/demo/R.java"), QByteArray(kR));

        const QString tree = fixturePath("newmobile/tree");
        QCOMPARE(readFile(project + "/.project"),
                 patched(tree + "/.project", {{3, "\t<name>demo</name>"}, {5, "\t<!-- demo, demo -->"}}));
        // Only ".basemobile" + quote and quote + ".BasemobileActivity" + quote change.
        QCOMPARE(readFile(project + "/AndroidManifest.xml"),
                 patched(tree + "/AndroidManifest.xml", {{3, "    package=\"com.tavrin.mobile.demo\""},
                                                         {10, "        <activity android:name=\".DemoActivity\">"}}));
        QCOMPARE(readFile(project + "/assets/www/index.html"),
                 patched(tree + "/assets/www/index.html",
                         {{72, line72},
                          {73, "$.loginUrlN = \"http://10.0.0.1/brudel/login.do?x=1&mobile=1\","
                               "$.loginUrlW = \"http://oa.example/brudel/login.do&mobile=1\";"},
                          {74, QStringLiteral("$(\".apptitle\").html(\"移动办公\");")}}));
        QCOMPARE(readFile(project + "/res/values/strings.xml"),
                 patched(tree + "/res/values/strings.xml",
                         {{6, QStringLiteral("<string name=\"app_name\">移动办公</string>")}}, true));
        // The start page's own GBK text is kept byte for byte.
        QVERIFY(readFile(project + "/assets/www/index.html").contains(Gbk::encode(QStringLiteral("<title>移动模板</title>\r\n"))));

        QString msg;
        QVERIFY2(CheckMobileProject(project, msg), qPrintable(msg));

        const QStringList log = logLines(t.page);
        QCOMPARE(log.first(), QStringLiteral("下载文件列表..."));
        const QStringList tail{
            "更新完毕，开始配置文件...",
            ".project修改完毕",
            "AndroidManifest.xml修改完毕",
            "com.tavrin.mobile.demoClassName生成完毕",
            "com.tavrin.mobile.BuildConfig生成完毕",
            "com.tavrin.mobile.R生成完毕",
            project + "/assets/www/index.html修改完毕",
        };
        QCOMPARE(log.mid(log.size() - tail.size()), tail);
        QVERIFY(log.contains("assets/www/index.html更新成功"));
        QVERIFY(!log.contains("发生错误..."));

        QCOMPARE(t.dialogs.asked.size(), 1);
        QCOMPARE(t.dialogs.asked[0].caption, QStringLiteral("提示"));
        QCOMPARE(t.dialogs.asked[0].text, QStringLiteral("创建完成！"));
        QCOMPARE(t.dialogs.asked[0].icon, Dialogs::Icon::Information);
        QCOMPARE(t.dialogs.asked[0].buttons, int(Dialogs::Ok));
        QCOMPARE(m_folders.urls, QList<QUrl>({QUrl::fromLocalFile(project)}));

        QCOMPARE(readFile(t.program.file("res/box/loginUrlN.txt")), QByteArray("http://10.0.0.1/brudel/login.do?x=1\r\n"));
        QCOMPARE(readFile(t.program.file("res/box/loginUrlW.txt")), QByteArray("http://oa.example/brudel/login.do\r\n"));
        QCOMPARE(t.server.requests(), QStringList({"/coder/baseMobile.xml", "/coder/baseMobile.xml.minisig",
                                                 "/coder/baseMobile.pak", "/coder/baseMobile.pak.minisig"}));
    }

    // The bundled sample package, built and signed by the set-up script, makes a mobile project.
    void samplePackageMakesMobileProject()
    {
        SamplePackages packages;
        QVERIFY(packages.build());
        ServedMobile t(packages.configIni(), packages.root.path());
        fill(t.page, t.folder.path());
        runPage(t.page);

        QCOMPARE(t.dialogs.asked.size(), 1);
        QCOMPARE(t.dialogs.asked[0].text, QStringLiteral("创建完成！"));
        QString msg;
        QVERIFY2(CheckMobileProject(t.folder.path(), msg), qPrintable(msg));
        QCOMPARE(readFile(t.folder.path() + "/gen/com/tavrin/mobile/demo/R.java"), QByteArray(kR));
        const QList<QByteArray> index = readFile(t.folder.path() + "/assets/www/index.html").split('\n');
        QCOMPARE(index.value(73), Gbk::encode(QStringLiteral("$(\".apptitle\").html(\"移动办公\");\r")));
        const QByteArray manifest = readFile(t.folder.path() + "/AndroidManifest.xml");
        QVERIFY(manifest.contains("package=\"com.tavrin.mobile.demo\""));
        QVERIFY(manifest.contains("android:name=\".DemoActivity\""));
        QVERIFY(!manifest.contains("basemobile"));
        QVERIFY(readFile(t.folder.path() + "/.project").contains("<name>demo</name>"));
        // The resources that the generated resource class names.
        for (const char *file : {"res/drawable/ic_launcher.png", "res/layout/main.xml", "res/xml/cordova.xml",
                                 "res/xml/plugins.xml"})
            QVERIFY2(QFile::exists(t.folder.path() + "/" + file), file);
    }

    void clickChecksFieldsInOrder_data()
    {
        QTest::addColumn<QString>("empty");
        QTest::addColumn<QString>("message");
        QTest::newRow("propath") << "propath" << "请输入项目目录！";
        QTest::newRow("proname") << "proname" << "请输入项目名称！";
        QTest::newRow("proChName") << "proChName" << "请输入项目中文名称！";
        QTest::newRow("loginUrlN") << "loginUrlN" << "请输入登录地址(内)！";
        QTest::newRow("loginUrlW") << "loginUrlW" << "请输入登录地址(外)！";
        QTest::newRow("appCode") << "appCode" << "请输入对应系统编码！";
        // The table's order, not the tab order: loginUrlW is checked before appCode.
        QTest::newRow("appCode and loginUrlW") << "appCode,loginUrlW" << "请输入登录地址(外)！";
        QTest::newRow("all") << "propath,proname,proChName,loginUrlN,loginUrlW,appCode" << "请输入项目目录！";
        QTest::newRow("name with a separator") << "name:../up" << kBadName;
        QTest::newRow("name with a backslash") << "name:a\\b" << kBadName;
        QTest::newRow("name dot-dot") << "name:.." << kBadName;
        QTest::newRow("name traversing") << "name:../../outside" << kBadName;
        QTest::newRow("name of blanks") << "name: " << kBadName;
        QTest::newRow("name with a digit first") << "name:1app" << kBadName;
        QTest::newRow("name with a hyphen") << "name:my-app" << kBadName;
        QTest::newRow("name a keyword") << "name:int" << QStringLiteral("项目名称不能是Java关键字：int");
    }

    void clickChecksFieldsInOrder()
    {
        QFETCH(QString, empty);
        QFETCH(QString, message);
        ServedMobile t(configWithKey(m_keyLine), std::make_unique<QTemporaryDir>());
        fill(t.page, t.folder.path());
        if (empty.startsWith("name:")) {
            t.page.proname->setText(empty.mid(5));
        } else {
            for (const QString &name : empty.split(',')) {
                if (auto *edit = t.page.findChild<QLineEdit *>(name))
                    edit->clear();
                if (auto *box = t.page.findChild<QComboBox *>(name))
                    box->setEditText(QString());
            }
        }
        t.page.parts.updatePro->click();
        QCOMPARE(t.dialogs.asked.size(), 1);
        QCOMPARE(t.dialogs.asked[0].caption, QStringLiteral("提示"));
        QCOMPARE(t.dialogs.asked[0].text, message);
        QCOMPARE(t.dialogs.asked[0].icon, Dialogs::Icon::Error);
        QCOMPARE(t.dialogs.asked[0].buttons, int(Dialogs::Ok));
        QVERIFY(t.page.parts.updatePro->isEnabled());
        QVERIFY(!DownloadJobSlot::busy());
        QVERIFY(t.server.noRequestWithin(200));
        QVERIFY(t.page.parts.TbsSkinMemo2->toPlainText().isEmpty());
        QVERIFY(QDir(t.folder.path()).isEmpty());
        QVERIFY(!QFile::exists(t.program.file("res/box/loginUrlN.txt")));
    }

    // Blanks count as filled, an empty module code is allowed; a job that fails
    // configures nothing, says so, and still remembers the addresses.
    void failedJobConfiguresNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("unreachable server") << "unreachable server";
        QTest::newRow("foreign signature") << "foreign signature";
        QTest::newRow("file not deleted") << "file not deleted";
    }

    void failedJobConfiguresNothing()
    {
        QFETCH(QString, kind);
        ProgramFolder program;
        std::unique_ptr<QTemporaryDir> pkg;
        std::unique_ptr<ServedCoder> server;
        if (kind == "unreachable server") {
            program.prepare(configWithKey(m_keyLine));
            CoderPath = unreachableCoderPath();
            QVERIFY(!CoderPath.isEmpty());
        } else if (kind == "file not deleted") {
            program.prepare(configWithKey(m_keyLine));
            QTemporaryDir lists;
            writeFile(lists.path() + "/baseMobile.xml",
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<update><time>t</time><files>"
                      "<file action=\"d\">assets\\www\\index.html</file></files></update>\n");
            pkg = makePackage(fixturePath("newmobile/tree"), lists.path() + "/baseMobile.xml");
            QVERIFY(pkg);
            server = std::make_unique<ServedCoder>(pkg->path());
        } else {
            QTemporaryDir other;
            QVERIFY(Run("minisign", {"-G", "-W", "-p", other.path() + "/p", "-s", other.path() + "/s"}));
            program.prepare(configWithKey(QString::fromLatin1(readFile(other.path() + "/p").split('\n').value(1).trimmed())));
            pkg = makePackage(fixturePath("newmobile/tree"), fixturePath("newmobile/baseMobile.xml"));
            QVERIFY(pkg);
            server = std::make_unique<ServedCoder>(pkg->path());
        }
        QTemporaryDir project;
        if (kind == "file not deleted") // a folder where the package has a file
            writeFile(project.path() + "/assets/www/index.html/keep.txt", "kept");
        const QMap<QString, QByteArray> before = tree(project.path());
        DialogScript dialogs;
        TMobileFream page;
        fill(page, project.path(), QString());
        page.proChName->setText(" ");
        page.appCode->setText(" ");
        page.loginUrlN->setEditText(" ");
        runPage(page);

        const QStringList log = logLines(page);
        QCOMPARE(log.first(), QStringLiteral("下载文件列表..."));
        QCOMPARE(log.last(), QStringLiteral("发生错误..."));
        QVERIFY(!log.contains("更新完毕，开始配置文件..."));
        QCOMPARE(dialogs.asked.size(), 1);
        QCOMPARE(dialogs.asked[0].text, kFailed);
        QCOMPARE(dialogs.asked[0].icon, Dialogs::Icon::Error);
        QCOMPARE(tree(project.path()), before);
        QVERIFY(!QFileInfo::exists(project.path() + "/src"));
        QVERIFY(m_folders.urls.isEmpty());
        QCOMPARE(readFile(program.file("res/box/loginUrlN.txt")), QByteArray(" \r\n"));
        QCOMPARE(readFile(program.file("res/box/loginUrlW.txt")), QByteArray("http://oa.example/brudel/login.do\r\n"));
    }

    // A step that fails stops the configuration there, tells the user and gives the button back.
    void failingStepStopsThere_data()
    {
        QTest::addColumn<QString>("broken");
        QTest::addColumn<QString>("reason");
        QTest::newRow("start page of 73 lines") << "index" << "/assets/www/index.html不足74行";
        QTest::newRow("string resources of 5 lines") << "strings" << "/res/values/strings.xml不足6行";
    }

    void failingStepStopsThere()
    {
        QFETCH(QString, broken);
        QFETCH(QString, reason);
        QTemporaryDir tree;
        QVERIFY(CopyFiles(fixturePath("newmobile/tree"), tree.path() + "/t"));
        const QString index = tree.path() + "/t/assets/www/index.html";
        const QString strings = tree.path() + "/t/res/values/strings.xml";
        if (broken == "index")
            writeFile(index, crlf(Gbk::readLines(index).mid(0, 73)));
        else
            writeFile(strings, crlf(Gbk::readLines(strings).mid(0, 5)));
        const QByteArray indexBefore = readFile(index), stringsBefore = readFile(strings);

        auto pkg = makePackage(tree.path() + "/t", fixturePath("newmobile/baseMobile.xml"));
        QVERIFY(pkg);
        ServedMobile t(configWithKey(m_keyLine), std::move(pkg));
        fill(t.page, t.folder.path());
        runPage(t.page);

        QCOMPARE(t.dialogs.asked.size(), 1);
        QCOMPARE(t.dialogs.asked[0].text, QStringLiteral("配置项目失败：") + t.folder.path() + reason);
        QCOMPARE(t.dialogs.asked[0].icon, Dialogs::Icon::Error);
        QVERIFY(m_folders.urls.isEmpty());
        QCOMPARE(readFile(t.folder.path() + "/gen/com/tavrin/mobile/demo/R.java"), QByteArray(kR));
        QCOMPARE(readFile(t.folder.path() + "/res/values/strings.xml"), stringsBefore);
        if (broken == "index") {
            QCOMPARE(readFile(t.folder.path() + "/assets/www/index.html"), indexBefore);
            QVERIFY(!logLines(t.page).contains(t.folder.path() + "/assets/www/index.html修改完毕"));
        } else {
            QVERIFY(logLines(t.page).contains(t.folder.path() + "/assets/www/index.html修改完毕"));
        }
        QCOMPARE(logLines(t.page).last(), t.dialogs.asked[0].text);
    }

    void typedValuesLandAsTyped()
    {
        MobileProject::Settings s;
        s.appCode = "a\"b";
        s.ModelCode = "c\\d";
        s.loginUrlN = "http://in/x.do?a=1&b=\"2\"";
        s.loginUrlW = "http://out/";
        s.chName = QStringLiteral("研发&测试 <b>\"新\"</b> it's");
        const QStringList index = MobileProject::indexLines(s);
        QCOMPARE(index.value(0), QStringLiteral("$.appcode = \"a\\\"b\";$.modelcode=\"c\\\\d\";"));
        QCOMPARE(index.value(1), QStringLiteral("$.loginUrlN = \"http://in/x.do?a=1&b=\\\"2\\\"&mobile=1\","
                                                "$.loginUrlW = \"http://out/&mobile=1\";"));
        // A title may carry markup, but cannot end the page's script.
        QCOMPARE(index.value(2), QStringLiteral("$(\".apptitle\").html(\"研发&测试 <b>\\\"新\\\"<\\/b> it's\");"));
        QCOMPARE(MobileProject::stringsLine(s),
                 QStringLiteral("<string name=\"app_name\">研发&amp;测试 &lt;b&gt;\\\"新\\\"&lt;/b&gt; it\\'s</string>"));
        s.chName = "@app";
        QCOMPARE(MobileProject::stringsLine(s), QStringLiteral("<string name=\"app_name\">\\@app</string>"));
    }

    // An XML file is written in the encoding it declares, never GBK bytes under a UTF-8 declaration.
    void xmlKeepsItsDeclaredEncoding_data()
    {
        QTest::addColumn<QByteArray>("declaration");
        QTest::addColumn<QByteArray>("line");
        const QString text = QStringLiteral("<string name=\"app_name\">移动办公</string>");
        QTest::newRow("utf-8") << QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>") << text.toUtf8();
        QTest::newRow("none") << QByteArray("<?xml version=\"1.0\"?>") << text.toUtf8();
        QTest::newRow("GBK") << QByteArray("<?xml version='1.0' encoding='GBK'?>") << Gbk::encode(text);
        QTest::newRow("gb2312") << QByteArray("<?xml version=\"1.0\" encoding=\"gb2312\"?>") << Gbk::encode(text);
    }

    void xmlKeepsItsDeclaredEncoding()
    {
        QFETCH(QByteArray, declaration);
        QFETCH(QByteArray, line);
        QTemporaryDir dir;
        const QString file = dir.path() + "/strings.xml";
        writeFile(file, declaration + "\n<resources>\n<string name=\"app_name\">x</string>\n</resources>\n");
        MobileProject::replaceLines(file, {{3, QStringLiteral("<string name=\"app_name\">移动办公</string>")}}, true);
        QCOMPARE(readFile(file), declaration + "\r\n<resources>\r\n" + line + "\r\n</resources>\r\n");
    }

    void textOutsideGbkIsAnError()
    {
        QTemporaryDir dir;
        const QString file = dir.path() + "/strings.xml";
        writeFile(file, "1\r\n2\r\n");
        QVERIFY_THROWS_EXCEPTION(CoderError, MobileProject::replaceLines(file, {{2, QString::fromUtf8("\xF0\x9F\x98\x80")}}));
        QCOMPARE(readFile(file), QByteArray("1\r\n2\r\n"));
        QVERIFY_THROWS_EXCEPTION(CoderError, MobileProject::replaceLines(dir.path() + "/none.xml", {{1, "x"}}));
        QVERIFY(!QFile::exists(dir.path() + "/none.xml"));
    }

    void historiesRememberedCaseInsensitively()
    {
        ProgramFolder program;
        program.prepare();
        writeFile(program.file("res/box/loginUrlN.txt"), "http://in/Login.do\r\n\r\nhttp://in2/login.do\r\n");
        writeFile(program.file("res/box/loginUrlW.txt"), "http://out/login.do\r\n");
        DialogScript dialogs;
        TMobileFream page;
        page.LoadHistory();
        QCOMPARE(page.loginUrlN->count(), 2);
        QCOMPARE(page.loginUrlN->currentText(), QStringLiteral("http://in/Login.do"));
        QCOMPARE(page.loginUrlW->currentText(), QStringLiteral("http://out/login.do"));

        page.loginUrlN->setEditText("HTTP://IN/login.DO"); // known in another letter case
        page.loginUrlW->setEditText("http://out2/login.do");
        page.ConfigProject(false, page.readSettings());
        QCOMPARE(readFile(program.file("res/box/loginUrlN.txt")),
                 QByteArray("http://in/Login.do\r\nhttp://in2/login.do\r\n"));
        QCOMPARE(readFile(program.file("res/box/loginUrlW.txt")),
                 QByteArray("http://out/login.do\r\nhttp://out2/login.do\r\n"));
        QCOMPARE(page.loginUrlN->count(), 2);
        QCOMPARE(page.loginUrlW->count(), 2);

        // Each showing reloads the lists; what was typed stays.
        page.loginUrlW->setEditText("typed");
        page.LoadHistory();
        QCOMPARE(page.loginUrlW->currentText(), QStringLiteral("typed"));
        QCOMPARE(page.loginUrlW->itemText(1), QStringLiteral("http://out2/login.do"));

        // Without history files the boxes keep what they hold.
        ProgramFolder empty;
        empty.prepare();
        page.LoadHistory();
        QCOMPARE(page.loginUrlN->count(), 2);
    }

    void refusedWhileAnotherJobRuns()
    {
        ServedMobile t(configWithKey(m_keyLine), std::make_unique<QTemporaryDir>());
        fill(t.page, t.folder.path());
        {
            TDownTool other; // alive, never started
            t.page.parts.updatePro->click();
        }
        QCOMPARE(t.dialogs.asked.size(), 1);
        QCOMPARE(t.dialogs.asked[0].text, downloadBusyText());
        QCOMPARE(t.dialogs.asked[0].icon, Dialogs::Icon::Error);
        QVERIFY(t.page.parts.updatePro->isEnabled());
        QVERIFY(!DownloadJobSlot::busy());
        QVERIFY(t.server.noRequestWithin(200));
    }

    void folderButtonAndTabOrder()
    {
        QTemporaryDir dir;
        DialogScript dialogs;
        TMobileFream page;
        page.propath->setText("/start");
        dialogs.push(Dialogs::Ok, dir.path());
        page.findChild<QAction *>("browse")->trigger();
        QCOMPARE(dialogs.asked.size(), 1);
        QCOMPARE(dialogs.asked[0].kind, Dialogs::Kind::Folder);
        QCOMPARE(dialogs.asked[0].defaultText, QStringLiteral("/start"));
        QCOMPARE(page.propath->text(), dir.path());
        dialogs.push(Dialogs::Cancel, QString());
        page.findChild<QAction *>("browse")->trigger();
        QCOMPARE(page.propath->text(), dir.path());

        QStringList chain;
        QWidget *w = page.propath;
        for (int i = 0; i < 8; ++i) {
            chain << w->objectName();
            do
                w = w->nextInFocusChain();
            while (w->focusPolicy() == Qt::NoFocus || w->objectName().isEmpty()
                   || qobject_cast<QComboBox *>(w->parentWidget()));
        }
        QCOMPARE(chain, QStringList({"propath", "proname", "loginUrlN", "proChName", "appCode", "modelCode", "loginUrlW",
                                     "updatePro"}));
    }

    void gauge_data()
    {
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("maximum");
        QTest::newRow("new page") << QStringList() << "进度...0%" << 0 << 100;
        QTest::newRow("download begins") << QStringList{"down"} << "下载中...0%" << 0 << 100;
        QTest::newRow("bytes within range") << QStringList{"down", "work 42"} << "下载中...42%" << 42 << 100;
        QTest::newRow("bytes beyond range") << QStringList{"down", "work 5000"} << "下载中...100%" << 100 << 100;
        QTest::newRow("unzip of four") << QStringList{"down", "work 5000", "unzip 4", "file 1"} << "解压中...25%" << 1 << 4;
        QTest::newRow("unzip of none") << QStringList{"down", "unzip 0"} << "解压中...0%" << 0 << 1;
        QTest::newRow("next job") << QStringList{"unzip 4", "file 4", "down"} << "下载中...0%" << 0 << 100;
    }

    void gauge()
    {
        QFETCH(QStringList, calls);
        QFETCH(QString, text);
        QFETCH(int, value);
        QFETCH(int, maximum);
        TMobileFream page;
        for (const QString &call : calls) {
            const int n = call.section(' ', 1).toInt();
            if (call == "down")
                page.DownBegin();
            else if (call.startsWith("work"))
                page.DownWork(n);
            else if (call.startsWith("unzip"))
                page.UnzipBegin(n);
            else
                page.FileWork(n);
        }
        QCOMPARE(page.parts.bsSkinGauge1->text(), text);
        QCOMPARE(page.parts.bsSkinGauge1->value(), value);
        QCOMPARE(page.parts.bsSkinGauge1->maximum(), maximum);
    }

    // Showing the page again during its job keeps what was typed, and the job
    // finishes with the values of the click, whatever is typed meanwhile.
    void reshowDuringTheJobKeepsTheTypedValues()
    {
        auto pkg = makePackage(fixturePath("newmobile/tree"), fixturePath("newmobile/baseMobile.xml"));
        QVERIFY(pkg);
        ServedMobile t(configWithKey(m_keyLine), std::move(pkg));
        writeFile(t.program.file("res/box/loginUrlN.txt"), "http://remembered/in\r\n");
        writeFile(t.program.file("res/box/loginUrlW.txt"), "http://remembered/out\r\n");
        const QString project = t.folder.path() + "/demo";
        t.page.LoadHistory();
        fill(t.page, project);
        t.page.parts.updatePro->click();
        QVERIFY(!t.page.parts.updatePro->isEnabled());
        // The job's finish is delivered through the event loop: it cannot have run yet.
        t.page.LoadHistory();
        QCOMPARE(t.page.loginUrlN->currentText(), QStringLiteral("http://10.0.0.1/brudel/login.do?x=1"));
        QCOMPARE(t.page.loginUrlW->currentText(), QStringLiteral("http://oa.example/brudel/login.do"));
        t.page.proname->setText("later");
        t.page.proChName->setText("later");
        t.page.loginUrlN->setEditText("http://later/in");
        t.page.propath->setText(t.folder.path() + "/later");
        QTRY_VERIFY_WITH_TIMEOUT(t.page.parts.updatePro->isEnabled(), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(!DownloadJobSlot::busy(), 10000);
        QCOMPARE(t.dialogs.asked.size(), 1);
        QCOMPARE(t.dialogs.asked[0].text, QStringLiteral("创建完成！"));
        QCOMPARE(readFile(project + "/src/com/tavrin/mobile/demo/DemoActivity.java"), QByteArray(kActivity));
        QVERIFY(readFile(project + "/assets/www/index.html").contains("http://10.0.0.1/brudel/login.do?x=1&mobile=1"));
        QVERIFY(readFile(project + "/assets/www/index.html").contains(Gbk::encode(QStringLiteral("移动办公"))));
        QVERIFY(!QFileInfo::exists(t.folder.path() + "/later"));
        QCOMPARE(readFile(t.program.file("res/box/loginUrlN.txt")),
                 QByteArray("http://remembered/in\r\nhttp://10.0.0.1/brudel/login.do?x=1\r\n"));
        QCOMPARE(m_folders.urls, QList<QUrl>({QUrl::fromLocalFile(project)}));
    }

    // A Chinese project name is a valid package; the XML files carry it in the
    // encoding that they declare, the Java sources in GBK.
    void chineseNameMakesAReadableProject()
    {
        auto pkg = makePackage(fixturePath("newmobile/tree"), fixturePath("newmobile/baseMobile.xml"));
        QVERIFY(pkg);
        ServedMobile t(configWithKey(m_keyLine), std::move(pkg));
        fill(t.page, t.folder.path());
        const QString name = QStringLiteral("移动");
        t.page.proname->setText(name);
        runPage(t.page);
        QCOMPARE(t.dialogs.asked.size(), 1);
        QCOMPARE(t.dialogs.asked[0].text, QStringLiteral("创建完成！"));
        QVERIFY(readFile(t.folder.path() + "/AndroidManifest.xml").contains("package=\"com.tavrin.mobile." + name.toUtf8() + "\""));
        QVERIFY(readFile(t.folder.path() + "/AndroidManifest.xml").contains("android:name=\"." + name.toUtf8() + "Activity\""));
        QVERIFY(readFile(t.folder.path() + "/.project").contains("<name>" + name.toUtf8() + "</name>"));
        QVERIFY(readFile(t.folder.path() + "/src/com/tavrin/mobile/" + name + "/" + name + "Activity.java")
                    .startsWith(Gbk::encode("package com.tavrin.mobile." + name + ";\r\n")));
    }

    // A folder that holds an Android project is asked about before anything
    // is written: Cancel (the default) leaves every byte and starts no job.
    void existingProjectIsAskedAbout_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("cancelled") << int(Dialogs::Cancel);
        QTest::newRow("overwritten") << int(Dialogs::Ok);
    }

    void existingProjectIsAskedAbout()
    {
        QFETCH(int, answer);
        auto pkg = makePackage(fixturePath("newmobile/tree"), fixturePath("newmobile/baseMobile.xml"));
        QVERIFY(pkg);
        ServedMobile t(configWithKey(m_keyLine), std::move(pkg));
        QVERIFY(t.server.isRunning());
        const QString project = t.folder.path() + "/crm";
        writeFile(project + "/AndroidManifest.xml", "<manifest package=\"com.example.crm\"/>\n");
        writeFile(project + "/res/values/strings.xml", "<resources><string name=\"app_name\">CRM</string></resources>\n");
        writeFile(project + "/src/com/example/crm/CrmActivity.java", "package com.example.crm;\n");
        const QMap<QString, QByteArray> before = tree(project);
        const auto folders = [&] {
            QStringList out;
            QDirIterator it(project, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext())
                out << it.next();
            out.sort();
            return out;
        };
        const QStringList foldersBefore = folders();

        t.dialogs.push(answer);
        fill(t.page, project);
        t.page.parts.updatePro->click();
        QVERIFY(!t.dialogs.asked.isEmpty());
        const Dialogs::Request question = t.dialogs.asked.first();
        QCOMPARE(question.text, QStringLiteral("目录%1中已有项目，要覆盖该项目的文件吗？").arg(project));
        QCOMPARE(question.caption, QStringLiteral("提示"));
        QCOMPARE(question.icon, Dialogs::Icon::Question);
        QCOMPARE(question.buttons, int(Dialogs::Ok | Dialogs::Cancel));
        QCOMPARE(question.defaultButton, int(Dialogs::Cancel));

        if (answer == Dialogs::Cancel) {
            QCOMPARE(t.dialogs.asked.size(), 1);
            QVERIFY(t.page.parts.updatePro->isEnabled());
            QVERIFY(!DownloadJobSlot::busy());
            QVERIFY(t.server.noRequestWithin(200));
            QCOMPARE(t.page.parts.TbsSkinMemo2->toPlainText(), QString());
            QCOMPARE(tree(project), before);
            QCOMPARE(folders(), foldersBefore);
            QVERIFY(!QFileInfo::exists(t.program.file("res/box/loginUrlN.txt")));
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(t.page.parts.updatePro->isEnabled(), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(!DownloadJobSlot::busy(), 10000);
        QCOMPARE(t.dialogs.asked.size(), 2);
        QCOMPARE(t.dialogs.asked[1].text, QStringLiteral("创建完成！"));
        QCOMPARE(readFile(project + "/src/com/tavrin/mobile/demo/DemoActivity.java"), QByteArray(kActivity));
        QVERIFY(readFile(project + "/AndroidManifest.xml").contains("package=\"com.tavrin.mobile.demo\""));
    }

    // The page sits in the main window as the other download pages do.
    void placedLikeTheOtherPages()
    {
        TMobileFream mobile;
        TUpdateProForm update;
        for (QWidget *page : {static_cast<QWidget *>(&mobile), static_cast<QWidget *>(&update)}) {
            page->resize(898, 535);
            page->show();
            QVERIFY(QTest::qWaitForWindowExposed(page));
        }
        auto *group = mobile.findChild<QWidget *>("bsSkinGroupBox1");
        auto *button = mobile.findChild<QWidget *>("updatePro");
        QCOMPARE(group->geometry(), update.parts.bsSkinGroupBox1->geometry());
        QCOMPARE(button->geometry(), update.parts.updatePro->geometry());
    }

    // The configuration itself refuses a name that is no folder name, so no
    // caller can have it write beside the project.
    void configureRefusesANameThatLeavesTheProject_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : {"../out", "a/b", "a\\b", "..", ".", ""})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void configureRefusesANameThatLeavesTheProject()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        const QString project = dir.path() + "/project";
        QVERIFY(CopyFiles(fixturePath("newmobile/tree"), project + "/"));
        const auto before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        MobileProject::Settings s;
        s.ProjectPath = project;
        s.Name = name;
        s.chName = QStringLiteral("移动办公");
        s.appCode = "oa";
        QStringList log;
        QVERIFY_THROWS_EXCEPTION(CoderError, MobileProject::configure(s, [&](const QString &m) { log << m; }));
        QVERIFY(log.isEmpty());
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
        QVERIFY(!QFileInfo::exists(project + "/src/com/tavrin/mobile/out"));
    }
};

CODER_TEST_MAIN(TestNewMobile)
#include "tst_newmobile.moc"
