// What a new user does: "新建项目" from the signed bundled web package on the
// code server, an entity with its mapping file in that project, the four
// wizard pages and "生成" through the code server's template pages. The
// project then lists the module in web.xml, its Spring files define every
// bean they refer to, and its Java compiles.

#include "../project/ProjectPageKit.h"
#include "../wizard/Page34Kit.h"
#include "JavaCompile.h"

#include "generator/CodeMakerLib.h"
#include "generator/GenerationRun.h"
#include "generator/OutputEntries.h"
#include "project/UpdateToolForApi.h"
#include "project/newFrames.h"
#include "services/WebService.h"
#include "wizard/FourUnit.h"
#include "wizard/ThreeUnit.h"
#include "wizard/TwoUnit.h"
#include "wizard/WizardGrid.h"
#include "core/Addresses.h"
#include "core/Gbk.h"
#include "model/XmlPatcher.h"

#include <QDomDocument>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>

#include <functional>

namespace {

QString U(const char *s) { return QString::fromUtf8(s); }

// The settings of a properties file (key=value lines).
QMap<QString, QString> properties(const QString &file)
{
    QMap<QString, QString> values;
    for (const QByteArray &line : readFile(file).split('\n')) {
        const int eq = line.indexOf('=');
        if (eq > 0)
            values.insert(QString::fromLatin1(line.left(eq).trimmed()), QString::fromLatin1(line.mid(eq + 1).trimmed()));
    }
    return values;
}

// Every bean name a Spring file refers to (parent=, ref=, <ref bean/local=>),
// its "${key}" placeholders taken from the settings.
QStringList referencedBeans(const QString &file, const QMap<QString, QString> &settings)
{
    QStringList names;
    auto add = [&](QString name) {
        if (name.startsWith(QLatin1String("${")) && name.endsWith(QLatin1Char('}')))
            name = settings.value(name.mid(2, name.size() - 3), name);
        if (!name.isEmpty() && !names.contains(name))
            names << name;
    };
    std::function<void(const QDomElement &)> walk = [&](const QDomElement &e) {
        if (e.tagName() == QLatin1String("bean"))
            add(e.attribute(QStringLiteral("parent")));
        else if (e.tagName() == QLatin1String("property") || e.tagName() == QLatin1String("constructor-arg"))
            add(e.attribute(QStringLiteral("ref")));
        else if (e.tagName() == QLatin1String("ref")) {
            add(e.attribute(QStringLiteral("bean")));
            add(e.attribute(QStringLiteral("local")));
        }
        for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
            walk(c);
    };
    XmlPatcher xml(file);
    walk(xml.doc().documentElement());
    return names;
}

// The beans the Spring files of a folder define, by id and name.
QStringList definedBeans(const QString &folder)
{
    QStringList names;
    for (const QFileInfo &f : QDir(folder).entryInfoList({"*.xml"}, QDir::Files)) {
        XmlPatcher xml(f.filePath());
        const QDomNodeList beans = xml.doc().elementsByTagName(QStringLiteral("bean"));
        for (int i = 0; i < beans.size(); ++i) {
            const QDomElement e = beans.at(i).toElement();
            names << e.attribute(QStringLiteral("id"));
            names << e.attribute(QStringLiteral("name")).split(QRegularExpression("[,; ]+"), Qt::SkipEmptyParts);
        }
    }
    names.removeAll(QString());
    return names;
}

} // namespace

class TestNewUser : public QObject
{
    Q_OBJECT

    SamplePackages m_packages;
    static inline int registrations = 0;

private slots:
    void initTestCase()
    {
        // One code server: the sample content, and the packages signed here over
        // whatever the sample folder holds of them.
        QProcess cp;
        cp.start("cp", {"-a", sourceDir() + "/codeserver/coder", m_packages.root.path() + "/coder"});
        QVERIFY(cp.waitForFinished(30000) && cp.exitCode() == 0);
        QVERIFY(m_packages.build());
        setFolderOpener([](const QString &) {});
        setWebServiceFormShower([](TWebServiceForm &) { ++registrations; });
        TCodeMaker::setDocumentDate([] { return QDate(2026, 12, 26); });
    }

    void cleanupTestCase()
    {
        setFolderOpener(nullptr);
        setWebServiceFormShower(nullptr);
        TCodeMaker::setDocumentDate(nullptr);
    }

    void moduleInANewProject()
    {
        WizardKit kit; // its own program folder, dialog script and wizard
        kit.program.prepare(m_packages.configIni());
        ServedCoder server(m_packages.root.path());
        QVERIFY(server.isRunning());
        QTemporaryDir work;
        kit.project = work.path() + "/shop";
        const QString project = kit.project;

        // "新建项目" from the bundled web package.
        {
            kit.dialogs.push(Dialogs::Ok); // create the folder
            kit.dialogs.push(Dialogs::Ok); // go on without a password
            TNewProForm page;
            page.propath->setText(project);
            page.proname->setText("Shop");
            page.drivers->setEditText("oracle.jdbc.driver.OracleDriver");
            page.url->setEditText("jdbc:oracle:thin:@db:1521:orcl");
            page.username->setEditText("scott");
            page.webservice->setEditText("http://sso/services/Auth");
            page.dialect->setEditText("org.hibernate.dialect.Oracle9Dialect");
            page.parts.updatePro->click();
            QTRY_VERIFY_WITH_TIMEOUT(askedTexts(kit.dialogs).contains(U("创建完成！")), 60000);
            QTRY_VERIFY_WITH_TIMEOUT(!DownloadJobSlot::busy(), 10000);
            QCOMPARE(kit.dialogs.pending(), 0);
            kit.dialogs.asked.clear();
        }
        const QString domain = QStringLiteral("src/com/tavrin/Shop/notice/domain");
        QVERIFY(QFileInfo(kit.path("src/com/tavrin/Shop")).isDir());
        QCOMPARE(readFile(kit.path("WebRoot/WEB-INF/web.xml")),
                 readFile(sourceDir() + "/packages/baseweb/tree/WebRoot/WEB-INF/web.xml"));

        // The user's entity and its mapping beside it.
        for (const QString name : {"Notice.java", "Notice.hbm.xml"})
            writeFile(kit.path(domain + "/" + name), readFile(fixturePath("newuser/" + name)));

        kit.dialogs.push(Dialogs::Cancel); // no menu registration
        kit.prepareFormPage();
        kit.show();
        TNewModelForm &form = *kit.form;

        // Page 1: the project, the entity's folder, author and company.
        kit.chooseProject(project);
        kit.clickFolder(domain);
        QCOMPARE(kit.text("hibernateFileName"), QDir::cleanPath(kit.path("src/hibernatemap")) + "/Notice.hbm.xml");
        kit.setBox("author", U("张三"));
        kit.setBox("Company", U("某公司"));
        kit.setText("ModelCNName", U("通知公告"));
        kit.click("nextBtn");
        QCOMPARE(form.CurrentPage, 1);

        // Page 2: the list as offered, and a query on the title.
        TTwoModel *two = form.TwoModel;
        QCOMPARE(columnOf(two->ListGrid, 2), (QStringList{"title", "content"}));
        click(two->bsSkinButton2);
        QTableWidget *conditions = two->listFormgd;
        two->CondGrid->setCell(1, 1, U("标题"));
        clickCell(conditions, 2, 1);
        chooseInEditor(two->proList, "title", conditions, 1);
        two->CondGrid->setCell(3, 1, "n.title");
        clickCell(conditions, 4, 1);
        chooseInEditor(two->eqsList, "LIKE", conditions, 1);
        clickCell(conditions, 5, 1);
        chooseInEditor(two->showTypeList, U("普通文本框"), conditions, 1);
        if (QTest::currentTestFailed())
            return;
        kit.click("nextBtn");
        QCOMPARE(form.CurrentPage, 2);

        // Page 3: the content in a text area.
        TThreeModel *three = form.ThreeModel;
        QCOMPARE(columnOf(three->Grid, 2), (QStringList{"id", "title", "content"}));
        clickCell(three->formList, 3, 3);
        chooseInEditor(three->showTypeList, U("文本域"), three->formList, 3);
        if (QTest::currentTestFailed())
            return;
        kit.click("nextBtn");
        QCOMPARE(form.CurrentPage, 3);

        // Page 4: the view shows the list's fields.
        QCOMPARE(columnOf(form.FourMoel->ViewGrid, 2), (QStringList{"title", "content"}));

        // "生成": every file through the code server's pages.
        QString log;
        bool started = false;
        ModalDriver<TCodeMaker> driver(generateAndClose(log, started));
        kit.click("goBtn");
        QVERIFY(started);
        QVERIFY(!driver.timedOut);
        QVERIFY2(!log.contains(U("失败")), qPrintable(log));

        // web.xml lists the module's Struts file, which is there.
        const TModelCode &m = *form.ModelCode;
        QVERIFY(QFileInfo(kit.path("WebRoot/WEB-INF/strutsconfig/struts-config-notice.xml")).isFile());
        const QByteArray webXml = readFile(kit.path("WebRoot/WEB-INF/web.xml"));
        QVERIFY2(webXml.contains("/WEB-INF/strutsconfig/struts-config-notice.xml"), webXml.constData());
        // Every other byte of the package's web.xml stays.
        QByteArray listed = readFile(sourceDir() + "/packages/baseweb/tree/WebRoot/WEB-INF/web.xml");
        QVERIFY(listed.contains("        /WEB-INF/struts-config.xml\r\n"));
        listed.replace("        /WEB-INF/struts-config.xml\r\n",
                       "        /WEB-INF/struts-config.xml,\r\n        /WEB-INF/strutsconfig/struts-config-notice.xml\r\n");
        QCOMPARE(webXml, listed);
        // No message but the closing question.
        QCOMPARE(kit.dialogs.pending(), 0);
        QVERIFY2(askedTexts(kit.dialogs).size() == 1 && askedTexts(kit.dialogs).at(0).startsWith(U("生成完毕！")),
                 qPrintable(askedTexts(kit.dialogs).join('\n')));
        QCOMPARE(registrations, 0);
        // What the pages stored, and every file of the module.
        QCOMPARE(m.ConditionTypes.Keys, QStringList{"title"});
        QCOMPARE(m.ConditionTypes.Get("title")->Operator, QStringLiteral("LIKE"));
        QCOMPARE(m.FormTypes.Get("content")->ShowType, U("文本域"));
        for (int entry = 0; entry <= 13; ++entry)
            QVERIFY2(QFileInfo(TCodeMaker::targetPath(m, entry)).isFile(), qPrintable(TCodeMaker::targetPath(m, entry)));

        // Spring can start: every bean the project's Spring files refer to,
        // the module's among them, is defined in them.
        const QString spring = kit.path("src/springconfig");
        QCOMPARE(QDir(spring).entryList({"*.xml"}, QDir::Files),
                 (QStringList{"applicationContext-base.xml", "applicationContext-notice.xml"}));
        const QStringList defined = definedBeans(spring);
        const QMap<QString, QString> settings = properties(kit.path("src/config.properties"));
        const QStringList moduleRefs = referencedBeans(TCodeMaker::targetPath(m, 9), settings);
        QVERIFY2(moduleRefs.contains("baseTxService") && moduleRefs.contains("sessionFactory"),
                 qPrintable(moduleRefs.join(',')));
        for (const QFileInfo &f : QDir(spring).entryInfoList({"*.xml"}, QDir::Files))
            for (const QString &bean : referencedBeans(f.filePath(), settings))
                QVERIFY2(defined.contains(bean), qPrintable(f.fileName() + ": " + bean));
        // The 0.9x templates' Spring file (<ref bean=>) too, rendered beside the project.
        {
            const QString old = work.path() + "/applicationContext-notice-09x.xml";
            QList<GenerationTarget> targets;
            for (int e = 0; e < OutputEntries::listedCount(m); ++e)
                targets.append({e == OutputEntries::SpringConfig ? old : TCodeMaker::targetPath(m, e),
                                OutputEntries::relativePath(m, e)});
            GenerationChoices choices;
            choices.ticked = [](int e) { return e == OutputEntries::SpringConfig; };
            choices.templateFolder = [] { return OutputEntries::templateFolder(1); };
            choices.overwrite = [](const QString &) { return false; };
            GenerationRun run;
            run.Start(form.ModelCode.get(), targets, choices);
            QTRY_VERIFY_WITH_TIMEOUT(!run.running(), 60000);
            QCOMPARE(run.outcomes().value(OutputEntries::SpringConfig), TargetOutcome::Generated);
            QVERIFY(readFile(old).contains("<ref bean=\"sessionFactory\"/>"));
            const QStringList oldRefs = referencedBeans(old, settings);
            QVERIFY(oldRefs.contains("baseTxService") && oldRefs.contains("sessionFactory"));
            for (const QString &bean : oldRefs)
                QVERIFY2(defined.contains(bean), qPrintable("0.9x: " + bean));
        }

        // The module's Java compiles with the entity against the framework.
        QStringList sources = frameworkStubs("template") + QStringList{kit.path(domain + "/Notice.java")};
        for (int entry = 0; entry <= 8; ++entry)
            sources << TCodeMaker::targetPath(m, entry);
        compileJava(sources, work.path() + "/classes");
        QVERIFY(QFileInfo(work.path() + "/classes/com/tavrin/Shop/notice/action/NoticeShowAction.class").isFile());
    }
};

CODER_TEST_MAIN(TestNewUser)
#include "tst_newuser.moc"
