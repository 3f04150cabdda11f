#include "ProjectPageKit.h"

#include "project/SecretBox.h"
#include "project/UpdateToolForApi.h"
#include "project/newFrames.h"
#include "core/Common.h"
#include "core/Gbk.h"
#include "core/Http.h"
#include "core/Addresses.h"

#include <QApplication>
#include <QDomDocument>
#include <QComboBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QAction>
#include <QStyledItemDelegate>

namespace {

const char *const kBoxFiles[] = {"driver.txt", "url.txt", "username.txt", "password.txt", "webservice.txt", "dialect.txt"};

void CopyFixtureBox(const ProgramFolder &program)
{
    for (const char *name : kBoxFiles)
        WriteFile(program.file(QStringLiteral("res/box/") + name), ReadFile(FixturePath(QStringLiteral("newpro/box/") + name)));
}

QStringList Items(const QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

QByteArray Lines(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &l : lines)
        bytes += Gbk::encode(l) + "\r\n";
    return bytes;
}

struct Values
{
    QString propath, proname, driver, url, username, password, webservice, dialect;
};

void Fill(TNewProForm &page, const Values &v)
{
    page.propath->setText(v.propath);
    page.proname->setText(v.proname);
    page.drivers->setEditText(v.driver);
    page.url->setEditText(v.url);
    page.username->setEditText(v.username);
    page.password->setEditText(v.password);
    page.webservice->setEditText(v.webservice);
    page.dialect->setEditText(v.dialect);
}

Values Typical(const QString &project)
{
    return {project, "shop", "oracle.jdbc.driver.OracleDriver", "jdbc:oracle:thin:@db:1521:orcl", "scott",
            QString(), "http://sso/services/Auth", "org.hibernate.dialect.Oracle9Dialect"};
}

// Every file below a folder, as one text, to look for a secret in it.
QByteArray AllBytes(const QString &dir)
{
    QByteArray all;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        all += ReadFile(it.next());
    return all;
}

// Every file and folder below a folder, with the files' bytes.
QMap<QString, QByteArray> Snapshot(const QString &dir)
{
    QMap<QString, QByteArray> entries;
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        entries.insert(QDir(dir).relativeFilePath(path), it.fileInfo().isDir() ? QByteArray("<folder>") : ReadFile(path));
    }
    return entries;
}

// A project of the user's: the fixture web project with its own settings and descriptions.
void MakeExistingProject(const QString &dir, const QString &marker)
{
    if (marker == "WebRoot") {
        const QString from = FixturePath("webproject");
        QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            WriteFile(dir + "/" + QDir(from).relativeFilePath(path), ReadFile(path));
        }
        WriteFile(dir + "/WebRoot/WEB-INF/dwr.xml", "<dwr><allow>own</allow></dwr>\n");
        WriteFile(dir + "/WebRoot/WEB-INF/struts-config.xml", "<struts-config>own</struts-config>\n");
    } else {
        WriteFile(dir + "/src/config.properties", "jdbc.url=jdbc:oracle:thin:@real:1521:prod\r\njdbc.password=real\r\n");
    }
    WriteFile(dir + "/.project", "<projectDescription><name>crm</name></projectDescription>\n");
}

} // namespace

const QString kFailed = QStringLiteral("项目模板未能应用，项目未配置，详见logs目录中当天的日志！");
const QString kBadName =
    QStringLiteral("项目名称须能用作Java包名：以字母、下划线或$开头，其后只有字母、数字、下划线或$！");

class TestNewPro : public QObject
{
    Q_OBJECT

    SamplePackages m_packages;
    QStringList m_opened;
    QString m_noSecrets; // why the secret service cannot be used here, if it cannot

    void RunCreate(TNewProForm &page, DialogScript &script)
    {
        page.parts.updatePro->click();
        QTRY_VERIFY_WITH_TIMEOUT(!DownloadJobSlot::busy(), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(page.parts.updatePro->isEnabled(), 10000);
        Q_UNUSED(script);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_packages.build());
        SetFolderOpener([this](const QString &folder) { m_opened << folder; });
        Http::setTimeout(5000);
        if (qEnvironmentVariableIsSet("NEWPRO_NO_SECRET_SERVICE"))
            return;
        // A key of the tests' own, never the user's.
        SecretBox::SetServiceName(QStringLiteral("brudel-coder-test"));
        SecretBox::DeleteKey();
        QString probe;
        if (!SecretBox::Seal(QStringLiteral("probe"), probe))
            m_noSecrets = SecretBox::Reason();
    }

    void cleanupTestCase()
    {
        SetFolderOpener(nullptr);
        if (m_noSecrets.isEmpty() && !qEnvironmentVariableIsSet("NEWPRO_NO_SECRET_SERVICE"))
            SecretBox::DeleteKey();
    }

    void init() { m_opened.clear(); }

    void configLines_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("lob");
        QTest::newRow("oracle thin") << "jdbc:oracle:thin:@db:1521:orcl" << "oracleLobHandler";
        QTest::newRow("capitals") << "jdbc:ORACLE:thin:@db" << "defaultLobHandler";
        QTest::newRow("mixed case") << "jdbc:Oracle:thin:@db" << "defaultLobHandler";
        QTest::newRow("mysql") << "jdbc:mysql://db/shop" << "defaultLobHandler";
        QTest::newRow("begins with oracle") << "oracle:thin:@db" << "defaultLobHandler";
        QTest::newRow("second character") << "xoracle" << "oracleLobHandler";
        QTest::newRow("empty") << "" << "defaultLobHandler";
    }

    void configLines()
    {
        QFETCH(QString, url);
        QFETCH(QString, lob);
        const QStringList lines = ProjectConfigLines("D", url, "U", "P", "R", "W");
        QCOMPARE(lines, QStringList({"hibernate.dialect=D", "lobHandler=" + lob, "jdbc.url=" + url,
                                     "jdbc.encrypt=bHVuYQ\\=\\=", "jdbc.username=U", "jdbc.password=P",
                                     "jdbc.driverClassName=R", "sso.webservice.url=W"}));
        QCOMPARE(lines[3].mid(QStringLiteral("jdbc.encrypt=").size()).size(), 10);
    }

    // The framework's key is a setting; without one it is the framework's own value.
    void encryptKeyIsASetting()
    {
        ProgramFolder folder;
        folder.prepare("[server]\r\npath=\r\n");
        QCOMPARE(JdbcEncryptValue(), QStringLiteral("bHVuYQ\\=\\="));
        folder.prepare("[server]\r\njdbcencrypt=  b3RoZXI\\=  \r\n");
        QCOMPARE(ProjectConfigLines("D", "u", "U", "P", "R", "W").at(3), QStringLiteral("jdbc.encrypt=b3RoZXI\\="));
    }

    void missingField_data()
    {
        QTest::addColumn<QStringList>("empty");
        QTest::addColumn<QString>("message");
        QTest::newRow("propath") << QStringList{"propath", "proname"} << "请输入项目目录！";
        QTest::newRow("proname") << QStringList{"proname"} << "请输入项目名称！";
        QTest::newRow("drivers") << QStringList{"drivers", "url"} << "请选择数据库驱动！";
        QTest::newRow("url") << QStringList{"url"} << "请输入数据库连接语句！";
        QTest::newRow("username") << QStringList{"username"} << "请输入数据库用户名！";
        QTest::newRow("webservice and dialect") << QStringList{"dialect", "webservice"} << "请输入webservice地址！";
        QTest::newRow("dialect") << QStringList{"dialect"} << "请输入数据库方言！";
    }

    void missingField()
    {
        QFETCH(QStringList, empty);
        QFETCH(QString, message);
        ProgramFolder program(m_packages.configIni());
        ServedCoder server(m_packages.root.path());
        QTemporaryDir project;
        DialogScript script;
        TNewProForm page;
        Fill(page, Typical(project.path() + "/new"));
        for (const QString &name : empty) {
            if (auto *edit = page.findChild<QLineEdit *>(name))
                edit->clear();
            if (auto *box = page.findChild<QComboBox *>(name))
                box->setEditText(QString());
        }
        page.parts.updatePro->click();
        QCOMPARE(AskedTexts(script), QStringList{message});
        QCOMPARE(script.asked[0].icon, Dialogs::Icon::Error);
        QCOMPARE(script.asked[0].caption, QStringLiteral("提示"));
        QVERIFY(!QFileInfo::exists(project.path() + "/new"));
        QVERIFY(page.parts.updatePro->isEnabled());
        QVERIFY(server.noRequestWithin(100));
    }

    // Blanks count as filled in; the missing folder is made only on OK, and
    // Cancel on the folder question goes on to the password question.
    void folderQuestionThenPasswordQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("created");
        QTest::newRow("create") << int(Dialogs::Ok) << true;
        QTest::newRow("do not create") << int(Dialogs::Cancel) << false;
    }

    void folderQuestionThenPasswordQuestion()
    {
        QFETCH(int, answer);
        QFETCH(bool, created);
        ProgramFolder program(m_packages.configIni());
        ServedCoder server(m_packages.root.path());
        QTemporaryDir project;
        const QString dir = project.path() + "/a/b";
        DialogScript script;
        script.push(answer);          // "项目目录不存在，要创建吗？"
        script.push(Dialogs::Cancel); // "数据库密码未输入，继续吗？"
        TNewProForm page;
        Values v = Typical(dir);
        v.dialect = "  ";
        Fill(page, v);
        page.parts.updatePro->click();
        QCOMPARE(AskedTexts(script), QStringList({"项目目录不存在，要创建吗？", "数据库密码未输入，继续吗？"}));
        for (const Dialogs::Request &r : script.asked) {
            QCOMPARE(r.icon, Dialogs::Icon::Question);
            QCOMPARE(r.buttons, int(Dialogs::Ok | Dialogs::Cancel));
        }
        QCOMPARE(QFileInfo(dir).isDir(), created);
        QVERIFY(page.parts.updatePro->isEnabled());
        QVERIFY(!DownloadJobSlot::busy());
        QVERIFY(server.noRequestWithin(100));
    }

    void refusedWhileAnotherJobRuns()
    {
        ProgramFolder program(m_packages.configIni());
        ServedCoder server(m_packages.root.path());
        QTemporaryDir project;
        DownloadJobSlot other;
        DialogScript script;
        TNewProForm page;
        Values v = Typical(project.path());
        v.password = "pw";
        Fill(page, v);
        page.parts.updatePro->click();
        QCOMPARE(AskedTexts(script), QStringList{DownloadBusyText()});
        QCOMPARE(script.asked[0].icon, Dialogs::Icon::Error);
        QVERIFY(page.parts.updatePro->isEnabled());
        QVERIFY(server.noRequestWithin(100));
        QVERIFY(LogLines(page.parts).isEmpty());
    }

    void fieldsOfThePage()
    {
        DialogScript script;
        TNewProForm page;
        QWidget *order[] = {page.propath,  page.proname,  page.drivers, page.url,           page.username,
                            page.password, page.dialect, page.webservice, page.parts.updatePro};
        page.show();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        page.propath->setFocus();
        for (int i = 0; i < int(std::size(order)); ++i) {
            QWidget *focus = QApplication::focusWidget();
            QVERIFY2(focus == order[i] || focus->parentWidget() == order[i], qPrintable(QString::number(i)));
            QTest::keyClick(focus, Qt::Key_Tab);
        }
        QCOMPARE(page.password->lineEdit()->echoMode(), QLineEdit::Password);
        auto *delegate = qobject_cast<QStyledItemDelegate *>(page.password->itemDelegate());
        QVERIFY(delegate);
        QVERIFY(!delegate->displayText(QStringLiteral("secret"), QLocale()).contains("secret"));
        for (QComboBox *box : {page.drivers, page.url, page.username, page.password, page.dialect, page.webservice}) {
            QVERIFY(box->isEditable());
            QCOMPARE(box->maxVisibleItems(), 5);
        }

        // The folder field's browse button takes the chosen folder; a cancelled choice changes nothing.
        QAction *browse = page.propath->findChild<QAction *>("browse");
        QVERIFY(browse);
        page.propath->setText("/start");
        script.push(Dialogs::Ok, "/chosen/folder");
        browse->trigger();
        QCOMPARE(script.asked.last().kind, Dialogs::Kind::Folder);
        QCOMPARE(script.asked.last().defaultText, QStringLiteral("/start"));
        QCOMPARE(page.propath->text(), QStringLiteral("/chosen/folder"));
        script.push(Dialogs::Cancel, QString());
        browse->trigger();
        QCOMPARE(page.propath->text(), QStringLiteral("/chosen/folder"));
    }

    // A new project from the signed sample package, configured afterwards.
    void newProjectFromPackage()
    {
        ProgramFolder program(m_packages.configIni());
        ServedCoder server(m_packages.root.path());
        QVERIFY(server.isRunning());
        QTemporaryDir project;
        const QString dir = project.path() + "/shop";
        DialogScript script;
        script.push(Dialogs::Ok); // create the folder
        script.push(Dialogs::Ok); // go on without a password
        TNewProForm page;
        page.LoadHistory(); // no history files yet: the boxes stay empty
        Fill(page, Typical(dir));
        page.proname->setText("Shop");
        page.parts.updatePro->click();
        QVERIFY(!page.parts.updatePro->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(AskedTexts(script).contains(QStringLiteral("创建完成！")), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(!DownloadJobSlot::busy(), 10000);
        QVERIFY(page.parts.updatePro->isEnabled());
        QCOMPARE(AskedTexts(script), QStringList({"项目目录不存在，要创建吗？", "数据库密码未输入，继续吗？", "创建完成！"}));
        QCOMPARE(script.asked[2].icon, Dialogs::Icon::Information);
        QCOMPARE(m_opened, QStringList{dir});

        const QStringList log = LogLines(page.parts);
        QCOMPARE(log.first(), QStringLiteral("下载文件列表..."));
        QVERIFY(!log.contains(QStringLiteral("发生错误...")));
        const int at = log.indexOf(QStringLiteral("更新完毕，开始配置文件..."));
        QVERIFY(at > 0);
        QCOMPARE(log.mid(at), QStringList({"更新完毕，开始配置文件...", "config.properties修改完毕", ".mymetadata修改完毕",
                                           ".project修改完毕", "创建目录" + dir + "/src/com/tavrin/Shop",
                                           "创建目录" + dir + "/WebRoot/pages"}));

        QCOMPARE(ReadFile(dir + "/src/config.properties"),
                 QByteArray("hibernate.dialect=org.hibernate.dialect.Oracle9Dialect\r\n"
                            "lobHandler=oracleLobHandler\r\n"
                            "jdbc.url=jdbc:oracle:thin:@db:1521:orcl\r\n"
                            "jdbc.encrypt=bHVuYQ\\=\\=\r\n"
                            "jdbc.username=scott\r\n"
                            "jdbc.password=\r\n"
                            "jdbc.driverClassName=oracle.jdbc.driver.OracleDriver\r\n"
                            "sso.webservice.url=http://sso/services/Auth\r\n"));
        const QByteArray metadata = ReadFile(dir + "/.mymetadata");
        QVERIFY(metadata.contains("name=\"Shop\" id=\"myeclipse.Shop\" context-root=\"/Shop\""));
        QVERIFY(!metadata.contains("base"));
        QVERIFY(ReadFile(dir + "/.project").contains("\t<name>Shop</name>\r\n"));
        QVERIFY(QFileInfo(dir + "/src/com/tavrin/Shop").isDir());
        QVERIFY(QFileInfo(dir + "/WebRoot/pages").isDir());
        // The rest of the package is there as it was packed.
        QCOMPARE(ReadFile(dir + "/WebRoot/WEB-INF/web.xml"),
                 ReadFile(SourceDir() + "/packages/baseweb/tree/WebRoot/WEB-INF/web.xml"));

        // The values typed are remembered; the empty password is not.
        QCOMPARE(ReadFile(program.file("res/box/driver.txt")), QByteArray("oracle.jdbc.driver.OracleDriver\r\n"));
        QCOMPARE(ReadFile(program.file("res/box/url.txt")), QByteArray("jdbc:oracle:thin:@db:1521:orcl\r\n"));
        QCOMPARE(ReadFile(program.file("res/box/username.txt")), QByteArray("scott\r\n"));
        QCOMPARE(ReadFile(program.file("res/box/password.txt")), QByteArray());
        QCOMPARE(ReadFile(program.file("res/box/webservice.txt")), QByteArray("http://sso/services/Auth\r\n"));
        QCOMPARE(ReadFile(program.file("res/box/dialect.txt")), QByteArray("org.hibernate.dialect.Oracle9Dialect\r\n"));
    }

    // A failed job on a new folder configures nothing and says why, instead of
    // failing on the settings file; the page can start again.
    void failedJobOnANewFolderIsReported()
    {
        ProgramFolder program(m_packages.configIni());
        CoderPath = UnreachableCoderPath();
        QVERIFY(!CoderPath.isEmpty());
        QTemporaryDir project;
        DialogScript script;
        script.push(Dialogs::Ok);
        TNewProForm page;
        Fill(page, Typical(project.path()));
        RunCreate(page, script);
        QCOMPARE(AskedTexts(script), QStringList({"数据库密码未输入，继续吗？", kFailed}));
        QCOMPARE(script.asked[1].icon, Dialogs::Icon::Error);
        QCOMPARE(LogLines(page.parts), QStringList({"下载文件列表...", "发生错误..."}));
        QVERIFY(QDir(project.path()).isEmpty());
        QVERIFY(m_opened.isEmpty());
        QVERIFY(DayLog(program).contains("下载任务失败："));
        // What was typed is still remembered.
        QCOMPARE(ReadFile(program.file("res/box/username.txt")), QByteArray("scott\r\n"));
    }

    // A folder that holds a project is asked about before anything is
    // written: Cancel (the default) leaves every byte and starts no job, OK
    // applies the package over it.
    void existingProjectIsAskedAbout_data()
    {
        QTest::addColumn<QString>("marker");
        QTest::addColumn<int>("answer");
        QTest::newRow("WebRoot, cancelled") << "WebRoot" << int(Dialogs::Cancel);
        QTest::newRow("settings only, cancelled") << "config.properties" << int(Dialogs::Cancel);
        QTest::newRow("WebRoot, overwritten") << "WebRoot" << int(Dialogs::Ok);
    }

    void existingProjectIsAskedAbout()
    {
        QFETCH(QString, marker);
        QFETCH(int, answer);
        ProgramFolder program(m_packages.configIni());
        ServedCoder server(m_packages.root.path());
        QVERIFY(server.isRunning());
        QTemporaryDir project;
        const QString dir = project.path() + "/crm";
        MakeExistingProject(dir, marker);
        const QMap<QString, QByteArray> before = Snapshot(dir);

        DialogScript script;
        script.push(answer);
        TNewProForm page;
        Values v = Typical(dir);
        v.password = "pw";
        Fill(page, v);
        page.parts.updatePro->click();
        QVERIFY(!script.asked.isEmpty());
        const Dialogs::Request question = script.asked.first();
        QCOMPARE(question.text, QStringLiteral("目录%1中已有项目，要覆盖该项目的文件吗？").arg(dir));
        QCOMPARE(question.caption, QStringLiteral("提示"));
        QCOMPARE(question.icon, Dialogs::Icon::Question);
        QCOMPARE(question.buttons, int(Dialogs::Ok | Dialogs::Cancel));
        QCOMPARE(question.defaultButton, int(Dialogs::Cancel));

        if (answer == Dialogs::Cancel) {
            QCOMPARE(script.asked.size(), 1);
            QVERIFY(page.parts.updatePro->isEnabled());
            QVERIFY(!DownloadJobSlot::busy());
            QVERIFY(server.noRequestWithin(200));
            QVERIFY(LogLines(page.parts).isEmpty());
            QCOMPARE(Snapshot(dir), before);
            QVERIFY(!QFileInfo::exists(program.file("res/box/url.txt")));
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(AskedTexts(script).contains(QStringLiteral("创建完成！")), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(!DownloadJobSlot::busy(), 10000);
        QStringList asked = AskedTexts(script);
        asked.removeAll(QStringLiteral("系统的密钥服务不可用，数据库密码不会被记住。")); // without a secret service
        QCOMPARE(asked, QStringList({question.text, "创建完成！"}));
        QCOMPARE(ReadFile(dir + "/WebRoot/WEB-INF/web.xml"),
                 ReadFile(SourceDir() + "/packages/baseweb/tree/WebRoot/WEB-INF/web.xml"));
        QVERIFY(ReadFile(dir + "/src/config.properties").contains("jdbc.password=pw\r\n"));
    }

    // The closing work on a folder that already holds a project.
    void configOfAnExistingProject()
    {
        ProgramFolder program;
        program.prepare();
        QTemporaryDir project;
        WriteFile(project.path() + "/src/config.properties", "old=1\r\nold=2\r\n");
        WriteFile(project.path() + "/.project", "<name>base</name>\r\n<n>Base</n>\r\n<x>BASE base</x>");
        QDir(project.path()).mkpath("WebRoot/pages");
        QDir(project.path()).mkpath("src/com/tavrin/My App");

        TNewProForm page;
        Values v = Typical(project.path());
        v.proname = "My App";
        v.password = "pw";
        v.url = "jdbc:mysql://db/shop";
        Fill(page, v);
        page.parts.updatePro->setEnabled(false);
        bool enabledAtBox = false;
        Dialogs::setHandler([&](const Dialogs::Request &r) {
            if (r.text == QStringLiteral("创建完成！"))
                enabledAtBox = page.parts.updatePro->isEnabled();
            return Dialogs::Answer{Dialogs::Ok, QString()};
        });
        const bool secretsUsable = m_noSecrets.isEmpty();
        page.ConfigProject(true, page.ReadSettings());
        Dialogs::setHandler(nullptr);
        QVERIFY(enabledAtBox);
        QCOMPARE(LogLines(page.parts), QStringList({"更新完毕，开始配置文件...", "config.properties修改完毕",
                                                    ".mymetadata修改完毕", ".project修改完毕"}));
        QCOMPARE(ReadFile(project.path() + "/src/config.properties"),
                 Lines(ProjectConfigLines(v.dialect, v.url, v.username, "pw", v.driver, v.webservice)));
        // Only lines holding "base" in this letter case change, in every letter case.
        QCOMPARE(ReadFile(project.path() + "/.project"),
                 QByteArray("<name>My App</name>\r\n<n>Base</n>\r\n<x>My App My App</x>\r\n"));
        QVERIFY(!QFileInfo::exists(project.path() + "/.mymetadata"));
        QCOMPARE(m_opened, QStringList{project.path()});
        // Sealed, not in the clear ("pw" itself may well occur in a sealed line's base64).
        if (secretsUsable) {
            const QStringList lines = Gbk::readLines(program.file("res/box/password.txt"));
            QCOMPARE(lines.size(), 1);
            QVERIFY2(SecretBox::IsSealed(lines[0]), qPrintable(lines[0]));
            QString opened;
            QVERIFY(SecretBox::Open(lines[0], opened));
            QCOMPARE(opened, QStringLiteral("pw"));
        }
    }

    void historyIsLoadedAndExtended()
    {
        ProgramFolder program;
        program.prepare();
        CopyFixtureBox(program);
        QTemporaryDir project;
        QDir(project.path()).mkpath("src");
        TNewProForm page;
        page.LoadHistory();
        QCOMPARE(Items(page.drivers), QStringList({"oracle.jdbc.driver.OracleDriver", "com.mysql.jdbc.Driver"}));
        QCOMPARE(Items(page.username), QStringList({"Scott", "用户甲"}));
        QCOMPARE(Items(page.dialect), QStringList({"org.hibernate.dialect.Oracle9Dialect", "  ",
                                                   "org.hibernate.dialect.MySQLDialect"}));
        QCOMPARE(Items(page.password), QStringList{"legacyPw"}); // a plain old line reads as it is
        QCOMPARE(page.url->currentText(), QStringLiteral("jdbc:oracle:thin:@10.0.0.5:1521:orcl"));
        QCOMPARE(page.username->currentText(), QStringLiteral("Scott"));

        page.propath->setText(project.path());
        page.proname->setText("shop");
        page.username->setEditText("SCOTT");                   // same in another letter case
        page.drivers->setEditText("org.postgresql.Driver");    // new
        page.webservice->setEditText(QString());               // empty: nothing to remember
        page.password->setEditText(QString());
        DialogScript script;
        page.ConfigProject(true, page.ReadSettings());
        QCOMPARE(ReadFile(program.file("res/box/username.txt")), Lines({"Scott", "用户甲"}));
        QCOMPARE(ReadFile(program.file("res/box/driver.txt")),
                 Lines({"oracle.jdbc.driver.OracleDriver", "com.mysql.jdbc.Driver", "org.postgresql.Driver"}));
        QCOMPARE(ReadFile(program.file("res/box/webservice.txt")), Lines({"http://10.0.0.5:8080/sso/services/Auth"}));
        QCOMPARE(ReadFile(program.file("res/box/dialect.txt")),
                 Lines({"org.hibernate.dialect.Oracle9Dialect", "  ", "org.hibernate.dialect.MySQLDialect"}));
        QCOMPARE(page.username->currentText(), QStringLiteral("SCOTT"));
        QCOMPARE(page.drivers->currentText(), QStringLiteral("org.postgresql.Driver"));

        // Showing the page again reloads the boxes; what was typed stays, an
        // untouched box shows its first entry.
        page.LoadHistory();
        QCOMPARE(page.drivers->currentText(), QStringLiteral("org.postgresql.Driver"));
        QCOMPARE(Items(page.drivers).size(), 3);
        QCOMPARE(page.url->currentText(), QStringLiteral("jdbc:oracle:thin:@10.0.0.5:1521:orcl"));
    }

    // Remembered passwords are sealed; old plain lines get sealed at the next
    // save; lines sealed under another key are kept but not shown.
    void passwordsAreSealed()
    {
        if (!m_noSecrets.isEmpty())
            QSKIP(qPrintable("no usable secret service in this session: " + m_noSecrets));
        ProgramFolder program;
        program.prepare();
        CopyFixtureBox(program);

        // A line sealed under another user's key.
        SecretBox::SetServiceName(QStringLiteral("brudel-coder-test-other"));
        QString foreign;
        QVERIFY(SecretBox::Seal(QStringLiteral("otherPw"), foreign));
        SecretBox::DeleteKey();
        SecretBox::SetServiceName(QStringLiteral("brudel-coder-test"));
        WriteFile(program.file("res/box/password.txt"), Lines({"legacyPw", foreign}));

        QTemporaryDir project;
        QDir(project.path()).mkpath("src");
        DialogScript script;
        TNewProForm page;
        page.LoadHistory();
        QCOMPARE(Items(page.password), QStringList{"legacyPw"});
        Fill(page, Typical(project.path()));
        page.password->setEditText(QStringLiteral("Geheim 密码"));
        page.ConfigProject(true, page.ReadSettings());
        QCOMPARE(AskedTexts(script), QStringList{"创建完成！"});

        const QStringList lines = Gbk::readLines(program.file("res/box/password.txt"));
        QCOMPARE(lines.size(), 3);
        for (const QString &line : lines)
            QVERIFY2(SecretBox::IsSealed(line), qPrintable(line));
        QCOMPARE(lines[2], foreign);
        QVERIFY(lines[0] != lines[1]);
        // Nowhere beside the program in the clear (history, log), only in the project's settings.
        const QByteArray everything = AllBytes(program.path());
        QVERIFY(!everything.contains("legacyPw"));
        QVERIFY(!everything.contains(Gbk::encode(QStringLiteral("Geheim 密码"))));
        QVERIFY(!everything.contains("Geheim"));

        TNewProForm again;
        again.LoadHistory();
        QCOMPARE(Items(again.password), QStringList({"legacyPw", "Geheim 密码"}));
        QCOMPARE(again.password->currentText(), QStringLiteral("legacyPw"));
        // The same password typed again in another letter case is not added.
        again.propath->setText(project.path());
        again.password->setEditText(QStringLiteral("LEGACYPW"));
        again.ConfigProject(true, again.ReadSettings());
        QCOMPARE(Gbk::readLines(program.file("res/box/password.txt")).size(), 3);
        for (const Dialogs::Request &r : script.asked)
            QVERIFY2(r.icon != Dialogs::Icon::Warning, qPrintable(r.text));
    }

    // Without a secret service the password is not remembered, the file stays
    // as it was and the user is told once. Runs in a child without one.
    void withoutSecretService()
    {
        if (!qEnvironmentVariableIsSet("NEWPRO_NO_SECRET_SERVICE")) {
            QProcess child;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("NEWPRO_NO_SECRET_SERVICE", "1");
            env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/brudel-test-bus");
            child.setProcessEnvironment(env);
            child.setProcessChannelMode(QProcess::MergedChannels);
            child.start(QCoreApplication::applicationFilePath(), {"withoutSecretService"});
            QVERIFY(child.waitForFinished(120000));
            const QByteArray out = child.readAll();
            QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, out.constData());
            QVERIFY2(out.contains("PASS   : TestNewPro::withoutSecretService()"), out.constData());
            return;
        }

        ProgramFolder program;
        program.prepare();
        CopyFixtureBox(program);
        const QByteArray before = ReadFile(program.file("res/box/password.txt"));
        QTemporaryDir project;
        QDir(project.path()).mkpath("src");
        DialogScript script;
        TNewProForm page;
        page.LoadHistory();
        QCOMPARE(Items(page.password), QStringList{"legacyPw"});
        Fill(page, Typical(project.path()));
        page.password->setEditText(QStringLiteral("newSecret"));
        page.ConfigProject(true, page.ReadSettings());
        page.password->setEditText(QStringLiteral("newSecret2"));
        page.ConfigProject(true, page.ReadSettings());

        const QString told = QStringLiteral("系统的密钥服务不可用，数据库密码不会被记住。");
        QCOMPARE(AskedTexts(script), QStringList({told, "创建完成！", "创建完成！"}));
        QCOMPARE(script.asked[0].icon, Dialogs::Icon::Warning);
        QCOMPARE(ReadFile(program.file("res/box/password.txt")), before);
        QVERIFY(!AllBytes(program.path()).contains("newSecret"));
        // The project still gets the password, and the other values are remembered.
        QVERIFY(ReadFile(project.path() + "/src/config.properties").contains("jdbc.password=newSecret2\r\n"));
        QVERIFY(ReadFile(program.file("res/box/url.txt")).contains("jdbc:oracle:thin:@db:1521:orcl\r\n"));
    }

    // A job that fails on a folder holding a project leaves its settings and
    // descriptions byte for byte as they were.
    void failedJobLeavesTheProjectAlone_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("unreachable server") << "unreachable";
        QTest::newRow("foreign signature") << "signature";
        QTest::newRow("broken archive") << "archive";
        QTest::newRow("file not copied") << "copy";
    }

    void failedJobLeavesTheProjectAlone()
    {
        QFETCH(QString, kind);
        ProgramFolder program(m_packages.configIni());
        auto root = m_packages.copyRoot();
        QVERIFY(root);
        QTemporaryDir otherKey;
        if (kind == "signature") {
            QProcess gen;
            gen.start("minisign", {"-G", "-W", "-p", otherKey.path() + "/p", "-s", otherKey.path() + "/s"});
            QVERIFY(gen.waitForFinished(30000) && gen.exitCode() == 0);
            program.prepare(ConfigWithKey(QString::fromLatin1(ReadFile(otherKey.path() + "/p").split('\n').value(1).trimmed())));
        } else if (kind == "archive") {
            QVERIFY(m_packages.replaceSigned(*root, "baseweb.pak", "PK no archive at all"));
        }
        ServedCoder server(root->path());
        if (kind == "unreachable") {
            CoderPath = UnreachableCoderPath();
            QVERIFY(!CoderPath.isEmpty());
        }
        QTemporaryDir project;
        const QString dir = project.path();
        const QByteArray config = "jdbc.url=jdbc:oracle:thin:@real:1521:prod\r\njdbc.password=real\r\n";
        const QByteArray description = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<projectDescription><name>base</name>\n";
        const QByteArray metadata = "<project-module name=\"base\" context-root=\"/base\"/>\n";
        WriteFile(dir + "/src/config.properties", config);
        WriteFile(dir + "/.project", description);
        WriteFile(dir + "/.mymetadata", metadata);
        if (kind == "copy")
            WriteFile(dir + "/WebRoot/index.jsp/keep.txt", "a folder where the package has a file");

        DialogScript script;
        script.push(Dialogs::Ok); // overwrite the project in the folder
        TNewProForm page;
        Values v = Typical(dir);
        v.password = "pw";
        Fill(page, v);
        RunCreate(page, script);
        QCOMPARE(AskedTexts(script),
                 QStringList({QStringLiteral("目录%1中已有项目，要覆盖该项目的文件吗？").arg(dir), kFailed}));
        QCOMPARE(script.asked[1].icon, Dialogs::Icon::Error);
        QVERIFY(page.parts.updatePro->isEnabled());
        QVERIFY(m_opened.isEmpty());
        if (kind == "copy") {
            // What the package brought before and after the failed file stays
            // as packed: the page does not configure it.
            const QString tree = SourceDir() + "/packages/baseweb/tree";
            for (const char *file : {"/src/config.properties", "/.project", "/.mymetadata"})
                QCOMPARE(ReadFile(dir + file), ReadFile(tree + file));
        } else {
            QCOMPARE(ReadFile(dir + "/src/config.properties"), config);
            QCOMPARE(ReadFile(dir + "/.project"), description);
            QCOMPARE(ReadFile(dir + "/.mymetadata"), metadata);
        }
        QVERIFY(!QFileInfo::exists(dir + "/src/com"));
        QVERIFY(!QFileInfo::exists(dir + "/WebRoot/pages"));
        QCOMPARE(LogLines(page.parts).last(), QStringLiteral("发生错误..."));
    }

    // Showing the page again during its job keeps what was typed, and the job
    // finishes with the values of the click, whatever is typed meanwhile.
    void reshowDuringTheJobKeepsTheTypedValues()
    {
        ProgramFolder program(m_packages.configIni());
        CopyFixtureBox(program);
        ServedCoder server(m_packages.root.path());
        QTemporaryDir project;
        DialogScript script;
        TNewProForm page;
        page.LoadHistory();
        Values v = Typical(project.path());
        v.url = "jdbc:mysql://typed/db";
        v.username = "typedUser";
        v.password = "typedPw";
        Fill(page, v);
        page.parts.updatePro->click();
        QVERIFY(!page.parts.updatePro->isEnabled());
        // The job's finish is delivered through the event loop: it cannot have run yet.
        page.LoadHistory();
        QCOMPARE(page.url->currentText(), v.url);
        QCOMPARE(page.username->currentText(), v.username);
        QCOMPARE(page.password->currentText(), v.password);
        page.proname->setText("later");
        page.username->setEditText("laterUser");
        QTRY_VERIFY_WITH_TIMEOUT(page.parts.updatePro->isEnabled(), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(!DownloadJobSlot::busy(), 10000);
        QCOMPARE(AskedTexts(script), QStringList{"创建完成！"});
        QCOMPARE(ReadFile(project.path() + "/src/config.properties"),
                 Lines(ProjectConfigLines(v.dialect, v.url, v.username, v.password, v.driver, v.webservice)));
        QVERIFY(QFileInfo(project.path() + "/src/com/tavrin/shop").isDir());
        QVERIFY(!QFileInfo::exists(project.path() + "/src/com/tavrin/later"));
        QVERIFY(ReadFile(project.path() + "/.project").contains("<name>shop</name>"));
        QCOMPARE(Gbk::readLines(program.file("res/box/username.txt")), QStringList({"Scott", "用户甲", "typedUser"}));
        QCOMPARE(page.username->currentText(), QStringLiteral("laterUser"));
    }

    // The name becomes a Java package and a folder: a name that is neither is
    // refused before anything is written or asked.
    void projectNameIsChecked_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("traversing") << "../../outside" << kBadName;
        QTest::newRow("separator") << "a/b" << kBadName;
        QTest::newRow("backslash") << "a\\b" << kBadName;
        QTest::newRow("digit first") << "1shop" << kBadName;
        QTest::newRow("hyphen") << "my-shop" << kBadName;
        QTest::newRow("dot") << "a.b" << kBadName;
        QTest::newRow("blank") << " " << kBadName;
        QTest::newRow("inner blank") << "my shop" << kBadName;
        QTest::newRow("keyword") << "class" << QStringLiteral("项目名称不能是Java关键字：class");
        QTest::newRow("literal") << "null" << QStringLiteral("项目名称不能是Java关键字：null");
    }

    void projectNameIsChecked()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        ProgramFolder program(m_packages.configIni());
        ServedCoder server(m_packages.root.path());
        QTemporaryDir base;
        const QString dir = base.path() + "/p/q";
        DialogScript script;
        TNewProForm page;
        Values v = Typical(dir);
        v.proname = name;
        Fill(page, v);
        page.parts.updatePro->click();
        QCOMPARE(AskedTexts(script), QStringList{message});
        QCOMPARE(script.asked[0].icon, Dialogs::Icon::Error);
        QVERIFY(page.parts.updatePro->isEnabled());
        QVERIFY(!DownloadJobSlot::busy());
        QVERIFY(QDir(base.path()).isEmpty());
        QVERIFY(server.noRequestWithin(100));
    }

    // A Chinese project name is a valid package, and the project's XML files
    // carry it in the encoding that they declare.
    void chineseNameMakesAReadableProject()
    {
        ProgramFolder program(m_packages.configIni());
        ServedCoder server(m_packages.root.path());
        QTemporaryDir project;
        DialogScript script;
        TNewProForm page;
        Values v = Typical(project.path());
        v.proname = QStringLiteral("商城");
        v.password = "pw";
        Fill(page, v);
        RunCreate(page, script);
        QCOMPARE(AskedTexts(script), QStringList{"创建完成！"});
        const QByteArray name = QStringLiteral("商城").toUtf8();
        QVERIFY(ReadFile(project.path() + "/.project").contains("<name>" + name + "</name>"));
        QVERIFY(ReadFile(project.path() + "/.mymetadata").contains("context-root=\"/" + name + "\""));
        QVERIFY(QFileInfo(project.path() + QStringLiteral("/src/com/tavrin/商城")).isDir());
    }

    // Java identifier rules with letters of any script; no keyword.
    void projectNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("plain") << "shop" << true;
        QTest::newRow("capital and digit") << "Shop1" << true;
        QTest::newRow("underscore first") << "_shop" << true;
        QTest::newRow("dollar first") << "$shop" << true;
        QTest::newRow("Chinese") << QStringLiteral("商城") << true;
        QTest::newRow("Chinese and digit") << QStringLiteral("移动办公2") << true;
        QTest::newRow("accented") << QStringLiteral("café") << true;
        QTest::newRow("contextual keyword") << "var" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("digit first") << "1a" << false;
        QTest::newRow("full-width digit first") << QStringLiteral("１a") << false;
        QTest::newRow("hyphen") << "a-b" << false;
        QTest::newRow("dot") << "a.b" << false;
        QTest::newRow("tab") << "a\tb" << false;
        QTest::newRow("zero-width space") << QStringLiteral("a\u200Bb") << false;
        QTest::newRow("Chinese full stop") << QStringLiteral("商城。") << false;
        QTest::newRow("emoji") << QString::fromUtf8("a\xF0\x9F\x98\x80") << false;
        QTest::newRow("keyword") << "int" << false;
        QTest::newRow("literal") << "true" << false;
        QTest::newRow("underscore alone") << "_" << false;
    }

    void projectNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        QString msg;
        QCOMPARE(CheckProjectName(name, msg), accepted);
        QCOMPARE(msg.isEmpty(), accepted);
    }

    // A value put into a project's XML file keeps the file well formed and reads back as typed.
    void valuesInXmlFilesAreEscaped()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(".project");
        WriteFile(file, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<p a=\"base\"><name>base</name></p>\n");
        const QString value = QStringLiteral("a&b<c>\"d'e");
        ReplaceInFile(file, "base", XmlText(value));
        QDomDocument doc;
        QVERIFY(doc.setContent(ReadFile(file)));
        QCOMPARE(doc.documentElement().attribute("a"), value);
        QCOMPARE(doc.documentElement().firstChildElement("name").text(), value);
    }

    // A step of the configuration that fails is shown as an error and ends
    // it: no "?" for text GBK cannot hold, no folder reported made that is not.
    void failingStepIsShownAndEndsTheConfiguration_data()
    {
        QTest::addColumn<QString>("password"); // remembered sealed, written as typed
        QTest::addColumn<QString>("blocker");  // a file where the configuration wants a folder
        QTest::addColumn<QString>("shown");
        QTest::newRow("text GBK cannot hold") << QString::fromUtf8("pw\U0001F600") << QString()
                                              << QStringLiteral("文本无法以GBK保存：jdbc.password");
        QTest::newRow("folder that cannot be made") << "pw" << "src/com"
                                                    << QStringLiteral("无法创建目录：%1/src/com/tavrin/shop");
    }

    void failingStepIsShownAndEndsTheConfiguration()
    {
        QFETCH(QString, password);
        QFETCH(QString, blocker);
        QFETCH(QString, shown);
        ProgramFolder program(m_packages.configIni());
        ServedCoder server(m_packages.root.path());
        QVERIFY(server.isRunning());
        QTemporaryDir project;
        if (!blocker.isEmpty())
            WriteFile(project.filePath(blocker), "a file");
        DialogScript script;
        TNewProForm page;
        Values values = Typical(project.path());
        values.password = password;
        Fill(page, values);
        RunCreate(page, script);
        // (Without a secret service a notice about the password comes first.)
        QVERIFY(!script.asked.isEmpty());
        QCOMPARE(script.asked.last().text, shown.arg(project.path()));
        QCOMPARE(script.asked.last().icon, Dialogs::Icon::Error);
        QVERIFY(!AskedTexts(script).contains(QStringLiteral("创建完成！")));
        QVERIFY(m_opened.isEmpty());
        QVERIFY(!ReadFile(project.filePath("src/config.properties")).contains("jdbc.password=pw?"));
    }
};

CODER_TEST_MAIN(TestNewPro)
#include "tst_newpro.moc"
