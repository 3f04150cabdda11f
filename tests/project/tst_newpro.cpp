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

void copyFixtureBox(const ProgramFolder &program)
{
    for (const char *name : kBoxFiles)
        writeFile(program.file(QStringLiteral("res/box/") + name), readFile(fixturePath(QStringLiteral("newpro/box/") + name)));
}

QStringList items(const QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

QByteArray lines(const QStringList &lines)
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

void fill(TNewProForm &page, const Values &v)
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

Values typical(const QString &project)
{
    return {project, "shop", "oracle.jdbc.driver.OracleDriver", "jdbc:oracle:thin:@db:1521:orcl", "scott",
            QString(), "http://sso/services/Auth", "org.hibernate.dialect.Oracle9Dialect"};
}

// What a page test with the sample packages served stands on, declared in the
// order the tests made it, so it goes in reverse: the page first, the program
// folder last.
struct ServedPage
{
    explicit ServedPage(const SamplePackages &packages)
        : program(packages.configIni()), server(packages.root.path())
    {
    }
    ProgramFolder program;
    ServedCoder server;
    QTemporaryDir project;
    DialogScript script;
    TNewProForm page;

    void fillAndClick(const Values &v)
    {
        fill(page, v);
        page.parts.updatePro->click();
    }
};

// A page on a project folder with its "src", its boxes loaded from the
// history beside the program, for the tests that configure it directly.
struct HistoryPage
{
    HistoryPage()
    {
        QDir(project.path()).mkpath("src");
        page.LoadHistory();
    }
    QTemporaryDir project;
    DialogScript script;
    TNewProForm page;

    // The closing work of the page with this password typed, without a job before it.
    void configureWithPassword(const QString &password)
    {
        page.password->setEditText(password);
        page.ConfigProject(true, page.readSettings());
    }
};

// Every file below a folder, as one text, to look for a secret in it.
QByteArray allBytes(const QString &dir)
{
    QByteArray all;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        all += readFile(it.next());
    return all;
}

// Every file and folder below a folder, with the files' bytes.
QMap<QString, QByteArray> snapshot(const QString &dir)
{
    QMap<QString, QByteArray> entries;
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        entries.insert(QDir(dir).relativeFilePath(path), it.fileInfo().isDir() ? QByteArray("<folder>") : readFile(path));
    }
    return entries;
}

// A project of the user's: the fixture web project with its own settings and descriptions.
void makeExistingProject(const QString &dir, const QString &marker)
{
    if (marker == "WebRoot") {
        const QString from = fixturePath("webproject");
        QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            writeFile(dir + "/" + QDir(from).relativeFilePath(path), readFile(path));
        }
        writeFile(dir + "/WebRoot/WEB-INF/dwr.xml", "<dwr><allow>own</allow></dwr>\n");
        writeFile(dir + "/WebRoot/WEB-INF/struts-config.xml", "<struts-config>own</struts-config>\n");
    } else {
        writeFile(dir + "/src/config.properties", "jdbc.url=jdbc:oracle:thin:@real:1521:prod\r\njdbc.password=real\r\n");
    }
    writeFile(dir + "/.project", "<projectDescription><name>crm</name></projectDescription>\n");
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

    void runCreate(TNewProForm &page, DialogScript &script)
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
        setFolderOpener([this](const QString &folder) { m_opened << folder; });
        Http::setTimeout(5000);
        if (qEnvironmentVariableIsSet("NEWPRO_NO_SECRET_SERVICE"))
            return;
        // A key of the tests' own, never the user's.
        SecretBox::setServiceName(QStringLiteral("brudel-coder-test"));
        SecretBox::deleteKey();
        QString probe;
        if (!SecretBox::seal(QStringLiteral("probe"), probe))
            m_noSecrets = SecretBox::reason();
    }

    void cleanupTestCase()
    {
        setFolderOpener(nullptr);
        if (m_noSecrets.isEmpty() && !qEnvironmentVariableIsSet("NEWPRO_NO_SECRET_SERVICE"))
            SecretBox::deleteKey();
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
        const QStringList lines = projectConfigLines("D", url, "U", "P", "R", "W");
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
        QCOMPARE(jdbcEncryptValue(), QStringLiteral("bHVuYQ\\=\\="));
        folder.prepare("[server]\r\njdbcencrypt=  b3RoZXI\\=  \r\n");
        QCOMPARE(projectConfigLines("D", "u", "U", "P", "R", "W").at(3), QStringLiteral("jdbc.encrypt=b3RoZXI\\="));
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
        ServedPage t(m_packages);
        fill(t.page, typical(t.project.path() + "/new"));
        for (const QString &name : empty) {
            if (auto *edit = t.page.findChild<QLineEdit *>(name))
                edit->clear();
            if (auto *box = t.page.findChild<QComboBox *>(name))
                box->setEditText(QString());
        }
        t.page.parts.updatePro->click();
        QCOMPARE(askedTexts(t.script), QStringList{message});
        QCOMPARE(t.script.asked[0].icon, Dialogs::Icon::Error);
        QCOMPARE(t.script.asked[0].caption, QStringLiteral("提示"));
        QVERIFY(!QFileInfo::exists(t.project.path() + "/new"));
        QVERIFY(t.page.parts.updatePro->isEnabled());
        QVERIFY(t.server.noRequestWithin(100));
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
        ServedPage t(m_packages);
        const QString dir = t.project.path() + "/a/b";
        t.script.push(answer);          // "项目目录不存在，要创建吗？"
        t.script.push(Dialogs::Cancel); // "数据库密码未输入，继续吗？"
        Values v = typical(dir);
        v.dialect = "  ";
        t.fillAndClick(v);
        QCOMPARE(askedTexts(t.script), QStringList({"项目目录不存在，要创建吗？", "数据库密码未输入，继续吗？"}));
        for (const Dialogs::Request &r : t.script.asked) {
            QCOMPARE(r.icon, Dialogs::Icon::Question);
            QCOMPARE(r.buttons, int(Dialogs::Ok | Dialogs::Cancel));
        }
        QCOMPARE(QFileInfo(dir).isDir(), created);
        QVERIFY(t.page.parts.updatePro->isEnabled());
        QVERIFY(!DownloadJobSlot::busy());
        QVERIFY(t.server.noRequestWithin(100));
    }

    void refusedWhileAnotherJobRuns()
    {
        ProgramFolder program(m_packages.configIni());
        ServedCoder server(m_packages.root.path());
        QTemporaryDir project;
        DownloadJobSlot other;
        DialogScript script;
        TNewProForm page;
        Values v = typical(project.path());
        v.password = "pw";
        fill(page, v);
        page.parts.updatePro->click();
        QCOMPARE(askedTexts(script), QStringList{downloadBusyText()});
        QCOMPARE(script.asked[0].icon, Dialogs::Icon::Error);
        QVERIFY(page.parts.updatePro->isEnabled());
        QVERIFY(server.noRequestWithin(100));
        QVERIFY(logLines(page.parts).isEmpty());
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
        ServedPage t(m_packages);
        QVERIFY(t.server.isRunning());
        const QString dir = t.project.path() + "/shop";
        t.script.push(Dialogs::Ok); // create the folder
        t.script.push(Dialogs::Ok); // go on without a password
        t.page.LoadHistory(); // no history files yet: the boxes stay empty
        fill(t.page, typical(dir));
        t.page.proname->setText("Shop");
        t.page.parts.updatePro->click();
        QVERIFY(!t.page.parts.updatePro->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(askedTexts(t.script).contains(QStringLiteral("创建完成！")), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(!DownloadJobSlot::busy(), 10000);
        QVERIFY(t.page.parts.updatePro->isEnabled());
        QCOMPARE(askedTexts(t.script), QStringList({"项目目录不存在，要创建吗？", "数据库密码未输入，继续吗？", "创建完成！"}));
        QCOMPARE(t.script.asked[2].icon, Dialogs::Icon::Information);
        QCOMPARE(m_opened, QStringList{dir});

        const QStringList log = logLines(t.page.parts);
        QCOMPARE(log.first(), QStringLiteral("下载文件列表..."));
        QVERIFY(!log.contains(QStringLiteral("发生错误...")));
        const int at = log.indexOf(QStringLiteral("更新完毕，开始配置文件..."));
        QVERIFY(at > 0);
        QCOMPARE(log.mid(at), QStringList({"更新完毕，开始配置文件...", "config.properties修改完毕", ".mymetadata修改完毕",
                                           ".project修改完毕", "创建目录" + dir + "/src/com/tavrin/Shop",
                                           "创建目录" + dir + "/WebRoot/pages"}));

        QCOMPARE(readFile(dir + "/src/config.properties"),
                 QByteArray("hibernate.dialect=org.hibernate.dialect.Oracle9Dialect\r\n"
                            "lobHandler=oracleLobHandler\r\n"
                            "jdbc.url=jdbc:oracle:thin:@db:1521:orcl\r\n"
                            "jdbc.encrypt=bHVuYQ\\=\\=\r\n"
                            "jdbc.username=scott\r\n"
                            "jdbc.password=\r\n"
                            "jdbc.driverClassName=oracle.jdbc.driver.OracleDriver\r\n"
                            "sso.webservice.url=http://sso/services/Auth\r\n"));
        const QByteArray metadata = readFile(dir + "/.mymetadata");
        QVERIFY(metadata.contains("name=\"Shop\" id=\"myeclipse.Shop\" context-root=\"/Shop\""));
        QVERIFY(!metadata.contains("base"));
        QVERIFY(readFile(dir + "/.project").contains("\t<name>Shop</name>\r\n"));
        QVERIFY(QFileInfo(dir + "/src/com/tavrin/Shop").isDir());
        QVERIFY(QFileInfo(dir + "/WebRoot/pages").isDir());
        // The rest of the package is there as it was packed.
        QCOMPARE(readFile(dir + "/WebRoot/WEB-INF/web.xml"),
                 readFile(sourceDir() + "/packages/baseweb/tree/WebRoot/WEB-INF/web.xml"));

        // The values typed are remembered; the empty password is not.
        QCOMPARE(readFile(t.program.file("res/box/driver.txt")), QByteArray("oracle.jdbc.driver.OracleDriver\r\n"));
        QCOMPARE(readFile(t.program.file("res/box/url.txt")), QByteArray("jdbc:oracle:thin:@db:1521:orcl\r\n"));
        QCOMPARE(readFile(t.program.file("res/box/username.txt")), QByteArray("scott\r\n"));
        QCOMPARE(readFile(t.program.file("res/box/password.txt")), QByteArray());
        QCOMPARE(readFile(t.program.file("res/box/webservice.txt")), QByteArray("http://sso/services/Auth\r\n"));
        QCOMPARE(readFile(t.program.file("res/box/dialect.txt")), QByteArray("org.hibernate.dialect.Oracle9Dialect\r\n"));
    }

    // A failed job on a new folder configures nothing and says why, instead of
    // failing on the settings file; the page can start again.
    void failedJobOnANewFolderIsReported()
    {
        ProgramFolder program(m_packages.configIni());
        CoderPath = unreachableCoderPath();
        QVERIFY(!CoderPath.isEmpty());
        QTemporaryDir project;
        DialogScript script;
        script.push(Dialogs::Ok);
        TNewProForm page;
        fill(page, typical(project.path()));
        runCreate(page, script);
        QCOMPARE(askedTexts(script), QStringList({"数据库密码未输入，继续吗？", kFailed}));
        QCOMPARE(script.asked[1].icon, Dialogs::Icon::Error);
        QCOMPARE(logLines(page.parts), QStringList({"下载文件列表...", "发生错误..."}));
        QVERIFY(QDir(project.path()).isEmpty());
        QVERIFY(m_opened.isEmpty());
        QVERIFY(dayLog(program).contains("下载任务失败："));
        // What was typed is still remembered.
        QCOMPARE(readFile(program.file("res/box/username.txt")), QByteArray("scott\r\n"));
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
        ServedPage t(m_packages);
        QVERIFY(t.server.isRunning());
        const QString dir = t.project.path() + "/crm";
        makeExistingProject(dir, marker);
        const QMap<QString, QByteArray> before = snapshot(dir);

        t.script.push(answer);
        Values v = typical(dir);
        v.password = "pw";
        t.fillAndClick(v);
        QVERIFY(!t.script.asked.isEmpty());
        const Dialogs::Request question = t.script.asked.first();
        QCOMPARE(question.text, QStringLiteral("目录%1中已有项目，要覆盖该项目的文件吗？").arg(dir));
        QCOMPARE(question.caption, QStringLiteral("提示"));
        QCOMPARE(question.icon, Dialogs::Icon::Question);
        QCOMPARE(question.buttons, int(Dialogs::Ok | Dialogs::Cancel));
        QCOMPARE(question.defaultButton, int(Dialogs::Cancel));

        if (answer == Dialogs::Cancel) {
            QCOMPARE(t.script.asked.size(), 1);
            QVERIFY(t.page.parts.updatePro->isEnabled());
            QVERIFY(!DownloadJobSlot::busy());
            QVERIFY(t.server.noRequestWithin(200));
            QVERIFY(logLines(t.page.parts).isEmpty());
            QCOMPARE(snapshot(dir), before);
            QVERIFY(!QFileInfo::exists(t.program.file("res/box/url.txt")));
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(askedTexts(t.script).contains(QStringLiteral("创建完成！")), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(!DownloadJobSlot::busy(), 10000);
        QStringList asked = askedTexts(t.script);
        asked.removeAll(QStringLiteral("系统的密钥服务不可用，数据库密码不会被记住。")); // without a secret service
        QCOMPARE(asked, QStringList({question.text, "创建完成！"}));
        QCOMPARE(readFile(dir + "/WebRoot/WEB-INF/web.xml"),
                 readFile(sourceDir() + "/packages/baseweb/tree/WebRoot/WEB-INF/web.xml"));
        QVERIFY(readFile(dir + "/src/config.properties").contains("jdbc.password=pw\r\n"));
    }

    // The closing work on a folder that already holds a project.
    void configOfAnExistingProject()
    {
        ProgramFolder program;
        program.prepare();
        QTemporaryDir project;
        writeFile(project.path() + "/src/config.properties", "old=1\r\nold=2\r\n");
        writeFile(project.path() + "/.project", "<name>base</name>\r\n<n>Base</n>\r\n<x>BASE base</x>");
        QDir(project.path()).mkpath("WebRoot/pages");
        QDir(project.path()).mkpath("src/com/tavrin/My App");

        TNewProForm page;
        Values v = typical(project.path());
        v.proname = "My App";
        v.password = "pw";
        v.url = "jdbc:mysql://db/shop";
        fill(page, v);
        page.parts.updatePro->setEnabled(false);
        bool enabledAtBox = false;
        Dialogs::setHandler([&](const Dialogs::Request &r) {
            if (r.text == QStringLiteral("创建完成！"))
                enabledAtBox = page.parts.updatePro->isEnabled();
            return Dialogs::Answer{Dialogs::Ok, QString()};
        });
        const bool secretsUsable = m_noSecrets.isEmpty();
        page.ConfigProject(true, page.readSettings());
        Dialogs::setHandler(nullptr);
        QVERIFY(enabledAtBox);
        QCOMPARE(logLines(page.parts), QStringList({"更新完毕，开始配置文件...", "config.properties修改完毕",
                                                    ".mymetadata修改完毕", ".project修改完毕"}));
        QCOMPARE(readFile(project.path() + "/src/config.properties"),
                 lines(projectConfigLines(v.dialect, v.url, v.username, "pw", v.driver, v.webservice)));
        // Only lines holding "base" in this letter case change, in every letter case.
        QCOMPARE(readFile(project.path() + "/.project"),
                 QByteArray("<name>My App</name>\r\n<n>Base</n>\r\n<x>My App My App</x>\r\n"));
        QVERIFY(!QFileInfo::exists(project.path() + "/.mymetadata"));
        QCOMPARE(m_opened, QStringList{project.path()});
        // Sealed, not in the clear ("pw" itself may well occur in a sealed line's base64).
        if (secretsUsable) {
            const QStringList lines = Gbk::readLines(program.file("res/box/password.txt"));
            QCOMPARE(lines.size(), 1);
            QVERIFY2(SecretBox::isSealed(lines[0]), qPrintable(lines[0]));
            QString opened;
            QVERIFY(SecretBox::Open(lines[0], opened));
            QCOMPARE(opened, QStringLiteral("pw"));
        }
    }

    void historyIsLoadedAndExtended()
    {
        ProgramFolder program;
        program.prepare();
        copyFixtureBox(program);
        QTemporaryDir project;
        QDir(project.path()).mkpath("src");
        TNewProForm page;
        page.LoadHistory();
        QCOMPARE(items(page.drivers), QStringList({"oracle.jdbc.driver.OracleDriver", "com.mysql.jdbc.Driver"}));
        QCOMPARE(items(page.username), QStringList({"Scott", "用户甲"}));
        QCOMPARE(items(page.dialect), QStringList({"org.hibernate.dialect.Oracle9Dialect", "  ",
                                                   "org.hibernate.dialect.MySQLDialect"}));
        QCOMPARE(items(page.password), QStringList{"legacyPw"}); // a plain old line reads as it is
        QCOMPARE(page.url->currentText(), QStringLiteral("jdbc:oracle:thin:@10.0.0.5:1521:orcl"));
        QCOMPARE(page.username->currentText(), QStringLiteral("Scott"));

        page.propath->setText(project.path());
        page.proname->setText("shop");
        page.username->setEditText("SCOTT");                   // same in another letter case
        page.drivers->setEditText("org.postgresql.Driver");    // new
        page.webservice->setEditText(QString());               // empty: nothing to remember
        page.password->setEditText(QString());
        DialogScript script;
        page.ConfigProject(true, page.readSettings());
        QCOMPARE(readFile(program.file("res/box/username.txt")), lines({"Scott", "用户甲"}));
        QCOMPARE(readFile(program.file("res/box/driver.txt")),
                 lines({"oracle.jdbc.driver.OracleDriver", "com.mysql.jdbc.Driver", "org.postgresql.Driver"}));
        QCOMPARE(readFile(program.file("res/box/webservice.txt")), lines({"http://10.0.0.5:8080/sso/services/Auth"}));
        QCOMPARE(readFile(program.file("res/box/dialect.txt")),
                 lines({"org.hibernate.dialect.Oracle9Dialect", "  ", "org.hibernate.dialect.MySQLDialect"}));
        QCOMPARE(page.username->currentText(), QStringLiteral("SCOTT"));
        QCOMPARE(page.drivers->currentText(), QStringLiteral("org.postgresql.Driver"));

        // Showing the page again reloads the boxes; what was typed stays, an
        // untouched box shows its first entry.
        page.LoadHistory();
        QCOMPARE(page.drivers->currentText(), QStringLiteral("org.postgresql.Driver"));
        QCOMPARE(items(page.drivers).size(), 3);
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
        copyFixtureBox(program);

        // A line sealed under another user's key.
        SecretBox::setServiceName(QStringLiteral("brudel-coder-test-other"));
        QString foreign;
        QVERIFY(SecretBox::seal(QStringLiteral("otherPw"), foreign));
        SecretBox::deleteKey();
        SecretBox::setServiceName(QStringLiteral("brudel-coder-test"));
        writeFile(program.file("res/box/password.txt"), lines({"legacyPw", foreign}));

        HistoryPage t;
        QCOMPARE(items(t.page.password), QStringList{"legacyPw"});
        fill(t.page, typical(t.project.path()));
        t.configureWithPassword(QStringLiteral("Geheim 密码"));
        QCOMPARE(askedTexts(t.script), QStringList{"创建完成！"});

        const QStringList lines = Gbk::readLines(program.file("res/box/password.txt"));
        QCOMPARE(lines.size(), 3);
        for (const QString &line : lines)
            QVERIFY2(SecretBox::isSealed(line), qPrintable(line));
        QCOMPARE(lines[2], foreign);
        QVERIFY(lines[0] != lines[1]);
        // Nowhere beside the program in the clear (history, log), only in the project's settings.
        const QByteArray everything = allBytes(program.path());
        QVERIFY(!everything.contains("legacyPw"));
        QVERIFY(!everything.contains(Gbk::encode(QStringLiteral("Geheim 密码"))));
        QVERIFY(!everything.contains("Geheim"));

        TNewProForm again;
        again.LoadHistory();
        QCOMPARE(items(again.password), QStringList({"legacyPw", "Geheim 密码"}));
        QCOMPARE(again.password->currentText(), QStringLiteral("legacyPw"));
        // The same password typed again in another letter case is not added.
        again.propath->setText(t.project.path());
        again.password->setEditText(QStringLiteral("LEGACYPW"));
        again.ConfigProject(true, again.readSettings());
        QCOMPARE(Gbk::readLines(program.file("res/box/password.txt")).size(), 3);
        for (const Dialogs::Request &r : t.script.asked)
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
        copyFixtureBox(program);
        const QByteArray before = readFile(program.file("res/box/password.txt"));
        HistoryPage t;
        QCOMPARE(items(t.page.password), QStringList{"legacyPw"});
        fill(t.page, typical(t.project.path()));
        t.configureWithPassword(QStringLiteral("newSecret"));
        t.configureWithPassword(QStringLiteral("newSecret2"));

        const QString told = QStringLiteral("系统的密钥服务不可用，数据库密码不会被记住。");
        QCOMPARE(askedTexts(t.script), QStringList({told, "创建完成！", "创建完成！"}));
        QCOMPARE(t.script.asked[0].icon, Dialogs::Icon::Warning);
        QCOMPARE(readFile(program.file("res/box/password.txt")), before);
        QVERIFY(!allBytes(program.path()).contains("newSecret"));
        // The project still gets the password, and the other values are remembered.
        QVERIFY(readFile(t.project.path() + "/src/config.properties").contains("jdbc.password=newSecret2\r\n"));
        QVERIFY(readFile(program.file("res/box/url.txt")).contains("jdbc:oracle:thin:@db:1521:orcl\r\n"));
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
            program.prepare(configWithKey(QString::fromLatin1(readFile(otherKey.path() + "/p").split('\n').value(1).trimmed())));
        } else if (kind == "archive") {
            QVERIFY(m_packages.replaceSigned(*root, "baseweb.pak", "PK no archive at all"));
        }
        ServedCoder server(root->path());
        if (kind == "unreachable") {
            CoderPath = unreachableCoderPath();
            QVERIFY(!CoderPath.isEmpty());
        }
        QTemporaryDir project;
        const QString dir = project.path();
        const QByteArray config = "jdbc.url=jdbc:oracle:thin:@real:1521:prod\r\njdbc.password=real\r\n";
        const QByteArray description = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<projectDescription><name>base</name>\n";
        const QByteArray metadata = "<project-module name=\"base\" context-root=\"/base\"/>\n";
        writeFile(dir + "/src/config.properties", config);
        writeFile(dir + "/.project", description);
        writeFile(dir + "/.mymetadata", metadata);
        if (kind == "copy")
            writeFile(dir + "/WebRoot/index.jsp/keep.txt", "a folder where the package has a file");

        DialogScript script;
        script.push(Dialogs::Ok); // overwrite the project in the folder
        TNewProForm page;
        Values v = typical(dir);
        v.password = "pw";
        fill(page, v);
        runCreate(page, script);
        QCOMPARE(askedTexts(script),
                 QStringList({QStringLiteral("目录%1中已有项目，要覆盖该项目的文件吗？").arg(dir), kFailed}));
        QCOMPARE(script.asked[1].icon, Dialogs::Icon::Error);
        QVERIFY(page.parts.updatePro->isEnabled());
        QVERIFY(m_opened.isEmpty());
        if (kind == "copy") {
            // What the package brought before and after the failed file stays
            // as packed: the page does not configure it.
            const QString tree = sourceDir() + "/packages/baseweb/tree";
            for (const char *file : {"/src/config.properties", "/.project", "/.mymetadata"})
                QCOMPARE(readFile(dir + file), readFile(tree + file));
        } else {
            QCOMPARE(readFile(dir + "/src/config.properties"), config);
            QCOMPARE(readFile(dir + "/.project"), description);
            QCOMPARE(readFile(dir + "/.mymetadata"), metadata);
        }
        QVERIFY(!QFileInfo::exists(dir + "/src/com"));
        QVERIFY(!QFileInfo::exists(dir + "/WebRoot/pages"));
        QCOMPARE(logLines(page.parts).last(), QStringLiteral("发生错误..."));
    }

    // Showing the page again during its job keeps what was typed, and the job
    // finishes with the values of the click, whatever is typed meanwhile.
    void reshowDuringTheJobKeepsTheTypedValues()
    {
        ServedPage t(m_packages);
        copyFixtureBox(t.program);
        t.page.LoadHistory();
        Values v = typical(t.project.path());
        v.url = "jdbc:mysql://typed/db";
        v.username = "typedUser";
        v.password = "typedPw";
        t.fillAndClick(v);
        QVERIFY(!t.page.parts.updatePro->isEnabled());
        // The job's finish is delivered through the event loop: it cannot have run yet.
        t.page.LoadHistory();
        QCOMPARE(t.page.url->currentText(), v.url);
        QCOMPARE(t.page.username->currentText(), v.username);
        QCOMPARE(t.page.password->currentText(), v.password);
        t.page.proname->setText("later");
        t.page.username->setEditText("laterUser");
        QTRY_VERIFY_WITH_TIMEOUT(t.page.parts.updatePro->isEnabled(), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(!DownloadJobSlot::busy(), 10000);
        QCOMPARE(askedTexts(t.script), QStringList{"创建完成！"});
        QCOMPARE(readFile(t.project.path() + "/src/config.properties"),
                 lines(projectConfigLines(v.dialect, v.url, v.username, v.password, v.driver, v.webservice)));
        QVERIFY(QFileInfo(t.project.path() + "/src/com/tavrin/shop").isDir());
        QVERIFY(!QFileInfo::exists(t.project.path() + "/src/com/tavrin/later"));
        QVERIFY(readFile(t.project.path() + "/.project").contains("<name>shop</name>"));
        QCOMPARE(Gbk::readLines(t.program.file("res/box/username.txt")), QStringList({"Scott", "用户甲", "typedUser"}));
        QCOMPARE(t.page.username->currentText(), QStringLiteral("laterUser"));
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
        ServedPage t(m_packages);
        const QString dir = t.project.path() + "/p/q";
        Values v = typical(dir);
        v.proname = name;
        t.fillAndClick(v);
        QCOMPARE(askedTexts(t.script), QStringList{message});
        QCOMPARE(t.script.asked[0].icon, Dialogs::Icon::Error);
        QVERIFY(t.page.parts.updatePro->isEnabled());
        QVERIFY(!DownloadJobSlot::busy());
        QVERIFY(QDir(t.project.path()).isEmpty());
        QVERIFY(t.server.noRequestWithin(100));
    }

    // A Chinese project name is a valid package, and the project's XML files
    // carry it in the encoding that they declare.
    void chineseNameMakesAReadableProject()
    {
        ServedPage t(m_packages);
        Values v = typical(t.project.path());
        v.proname = QStringLiteral("商城");
        v.password = "pw";
        fill(t.page, v);
        runCreate(t.page, t.script);
        QCOMPARE(askedTexts(t.script), QStringList{"创建完成！"});
        const QByteArray name = QStringLiteral("商城").toUtf8();
        QVERIFY(readFile(t.project.path() + "/.project").contains("<name>" + name + "</name>"));
        QVERIFY(readFile(t.project.path() + "/.mymetadata").contains("context-root=\"/" + name + "\""));
        QVERIFY(QFileInfo(t.project.path() + QStringLiteral("/src/com/tavrin/商城")).isDir());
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
        QCOMPARE(checkProjectName(name, msg), accepted);
        QCOMPARE(msg.isEmpty(), accepted);
    }

    // A value put into a project's XML file keeps the file well formed and reads back as typed.
    void valuesInXmlFilesAreEscaped()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(".project");
        writeFile(file, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<p a=\"base\"><name>base</name></p>\n");
        const QString value = QStringLiteral("a&b<c>\"d'e");
        ReplaceInFile(file, "base", xmlText(value));
        QDomDocument doc;
        QVERIFY(doc.setContent(readFile(file)));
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
        ServedPage t(m_packages);
        QVERIFY(t.server.isRunning());
        if (!blocker.isEmpty())
            writeFile(t.project.filePath(blocker), "a file");
        Values values = typical(t.project.path());
        values.password = password;
        fill(t.page, values);
        runCreate(t.page, t.script);
        // (Without a secret service a notice about the password comes first.)
        QVERIFY(!t.script.asked.isEmpty());
        QCOMPARE(t.script.asked.last().text, shown.arg(t.project.path()));
        QCOMPARE(t.script.asked.last().icon, Dialogs::Icon::Error);
        QVERIFY(!askedTexts(t.script).contains(QStringLiteral("创建完成！")));
        QVERIFY(m_opened.isEmpty());
        QVERIFY(!readFile(t.project.filePath("src/config.properties")).contains("jdbc.password=pw?"));
    }
};

CODER_TEST_MAIN(TestNewPro)
#include "tst_newpro.moc"
