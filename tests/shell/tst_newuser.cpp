// What a new user does: "新建项目" from the signed bundled web package on the
// code server, an entity with its mapping file in that project, the four
// wizard pages and "生成" through the code server's template pages. The
// project then lists the module in web.xml and its Java compiles.

#include "../project/ProjectPageKit.h"
#include "../wizard/Page34Kit.h"
#include "JavaCompile.h"

#include "generator/CodeMakerLib.h"
#include "project/UpdateToolForApi.h"
#include "project/newFrames.h"
#include "services/WebService.h"
#include "wizard/FourUnit.h"
#include "wizard/ThreeUnit.h"
#include "wizard/TwoUnit.h"
#include "wizard/WizardGrid.h"
#include "core/Addresses.h"
#include "core/Gbk.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

QString U(const char *s) { return QString::fromUtf8(s); }

// Chooses an item in the editor of a grid cell, as a click into the cell and a
// choice in its list do.
void Choose(TWizardGrid *grid, int col, int row, const QString &item)
{
    grid->SetCurrent(row, col);
    TGridEditor *editor = grid->Editor(col);
    QVERIFY2(editor && editor->Box->isVisible(), qPrintable(QStringLiteral("editor of column %1").arg(col)));
    editor->Box->hidePopup();
    const int i = editor->Box->findText(item);
    QVERIFY2(i >= 0, qPrintable(item));
    editor->Box->setCurrentIndex(i);
    editor->Close();
}

// The folder's node of the page 1 tree, its parents opened.
QTreeWidgetItem *TreeItem(QTreeWidget *tree, const QString &folder)
{
    QTreeWidgetItem *item = tree->topLevelItem(0);
    const QString target = QDir::cleanPath(folder);
    while (item && item->data(0, Qt::UserRole).toString() != target) {
        item->setExpanded(true);
        QTreeWidgetItem *next = nullptr;
        for (int i = 0; i < item->childCount(); ++i) {
            const QString p = item->child(i)->data(0, Qt::UserRole).toString();
            if (target == p || target.startsWith(p + QLatin1Char('/')))
                next = item->child(i);
        }
        item = next;
    }
    return item;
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
        cp.start("cp", {"-a", SourceDir() + "/codeserver/coder", m_packages.root.path() + "/coder"});
        QVERIFY(cp.waitForFinished(30000) && cp.exitCode() == 0);
        QVERIFY(m_packages.build());
        SetFolderOpener([](const QString &) {});
        SetWebServiceFormShower([](TWebServiceForm &) { ++registrations; });
        TCodeMaker::SetDocumentDate([] { return QDate(2026, 12, 26); });
    }

    void cleanupTestCase()
    {
        SetFolderOpener(nullptr);
        SetWebServiceFormShower(nullptr);
        TCodeMaker::SetDocumentDate(nullptr);
    }

    void moduleInANewProject()
    {
        ProgramFolder program;
        program.prepare(m_packages.configIni());
        CodeServer server(m_packages.root.path());
        QVERIFY(server.isRunning());
        CoderPath = server.baseUrl() + "\\coder";
        QTemporaryDir work;
        const QString project = work.path() + "/shop";

        // "新建项目" from the bundled web package.
        {
            DialogScript script;
            script.push(Dialogs::Ok); // create the folder
            script.push(Dialogs::Ok); // go on without a password
            TNewProForm page;
            page.propath->setText(project);
            page.proname->setText("Shop");
            page.drivers->setEditText("oracle.jdbc.driver.OracleDriver");
            page.url->setEditText("jdbc:oracle:thin:@db:1521:orcl");
            page.username->setEditText("scott");
            page.webservice->setEditText("http://sso/services/Auth");
            page.dialect->setEditText("org.hibernate.dialect.Oracle9Dialect");
            page.parts.updatePro->click();
            QTRY_VERIFY_WITH_TIMEOUT(AskedTexts(script).contains(U("创建完成！")), 60000);
            QTRY_VERIFY_WITH_TIMEOUT(!DownloadJobSlot::busy(), 10000);
        }
        const QString module = project + "/src/com/tavrin/Shop/notice";
        QVERIFY(QFileInfo(project + "/src/com/tavrin/Shop").isDir());
        QCOMPARE(ReadFile(project + "/WebRoot/WEB-INF/web.xml"),
                 ReadFile(SourceDir() + "/packages/baseweb/tree/WebRoot/WEB-INF/web.xml"));

        // The user's entity and its mapping beside it.
        for (const QString &name : {"Notice.java", "Notice.hbm.xml"})
            WriteFile(module + "/domain/" + name, ReadFile(FixturePath("newuser/" + name)));
        // What page 3 offers from its history files: a check function and an event.
        WriteFile(program.file("res/box/onCheck.txt"), "checkForm>\r\n");
        WriteFile(program.file("res/box/events.txt"), "onblur>\r\n");

        DialogScript dialogs;
        dialogs.push(Dialogs::Cancel); // no menu registration
        TNewModelForm form;
        form.resize(1000, 700);
        form.ShowWizard();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        // Page 1: the project, the entity's folder, author and company.
        auto *one = form.OneModel;
        form.findChild<QLineEdit *>("firepath")->setText(project);
        auto *tree = form.findChild<QTreeWidget *>("treeshell");
        QTreeWidgetItem *domain = TreeItem(tree, module + "/domain");
        QVERIFY(domain);
        tree->setCurrentItem(domain);
        one->treeshellClick();
        QCOMPARE(form.findChild<QLineEdit *>("hibernateFileName")->text(),
                 QDir::cleanPath(project + "/src/hibernatemap") + "/Notice.hbm.xml");
        form.findChild<QComboBox *>("author")->setEditText(U("张三"));
        form.findChild<QComboBox *>("Company")->setEditText(U("某公司"));
        form.findChild<QLineEdit *>("ModelCNName")->setText(U("通知公告"));
        QTest::mouseClick(form.nextBtn, Qt::LeftButton);
        QCOMPARE(form.CurrentPage, 1);

        // Page 2: the list as offered, and a query on the title.
        TTwoModel *two = form.TwoModel;
        QCOMPARE(ColumnOf(two->ListGrid, 2), (QStringList{"title", "content"}));
        QTest::mouseClick(two->bsSkinButton2, Qt::LeftButton);
        two->CondGrid->SetCell(1, 1, U("标题"));
        Choose(two->CondGrid, 2, 1, "title");
        two->CondGrid->SetCell(3, 1, "n.title");
        Choose(two->CondGrid, 4, 1, "LIKE");
        Choose(two->CondGrid, 5, 1, U("普通文本框"));
        if (QTest::currentTestFailed())
            return;
        QTest::mouseClick(form.nextBtn, Qt::LeftButton);
        QCOMPARE(form.CurrentPage, 2);

        // Page 3: the content in a text area.
        TThreeModel *three = form.ThreeModel;
        QCOMPARE(ColumnOf(three->Grid, 2), (QStringList{"id", "title", "content"}));
        Choose(three->Grid, 3, 3, U("文本域"));
        if (QTest::currentTestFailed())
            return;
        QTest::mouseClick(form.nextBtn, Qt::LeftButton);
        QCOMPARE(form.CurrentPage, 3);

        // Page 4: the view shows the list's fields.
        QCOMPARE(ColumnOf(form.FourMoel->ViewGrid, 2), (QStringList{"title", "content"}));

        // "生成": every file through the code server's pages.
        QString log;
        bool started = false;
        ModalDriver<TCodeMaker> driver([&](TCodeMaker *maker) {
            if (!started) {
                QTest::mouseClick(maker->bsSkinButton1, Qt::LeftButton);
                started = true;
                return false;
            }
            if (maker->Running() || !maker->goBtn->isEnabled())
                return false;
            log = maker->logMemo->toPlainText();
            QTest::mouseClick(maker->goBtn, Qt::LeftButton);
            return true;
        });
        QTest::mouseClick(form.goBtn, Qt::LeftButton);
        QVERIFY(started);
        QVERIFY(!driver.TimedOut);
        QVERIFY2(!log.contains(U("失败")), qPrintable(log));

        // web.xml lists the module's Struts file, which is there.
        const TModelCode &m = *form.ModelCode;
        QVERIFY(QFileInfo(project + "/WebRoot/WEB-INF/strutsconfig/struts-config-notice.xml").isFile());
        // Every other byte of the package's web.xml stays.
        QByteArray listed = ReadFile(SourceDir() + "/packages/baseweb/tree/WebRoot/WEB-INF/web.xml");
        QVERIFY(listed.contains("        /WEB-INF/struts-config.xml\r\n"));
        listed.replace("        /WEB-INF/struts-config.xml\r\n",
                       "        /WEB-INF/struts-config.xml,\r\n        /WEB-INF/strutsconfig/struts-config-notice.xml\r\n");
        QCOMPARE(ReadFile(project + "/WebRoot/WEB-INF/web.xml"), listed);
        // No message but the closing question.
        QCOMPARE(dialogs.pending(), 0);
        QVERIFY2(AskedTexts(dialogs).size() == 1 && AskedTexts(dialogs).at(0).startsWith(U("生成完毕！")),
                 qPrintable(AskedTexts(dialogs).join('\n')));
        QCOMPARE(registrations, 0);
        for (int entry = 0; entry <= 13; ++entry)
            QVERIFY2(QFileInfo(TCodeMaker::TargetPath(m, entry)).isFile(), qPrintable(TCodeMaker::TargetPath(m, entry)));

        // The module's Java compiles with the entity against the framework.
        QStringList sources = FrameworkStubs("template") + QStringList{module + "/domain/Notice.java"};
        for (int entry = 0; entry <= 8; ++entry)
            sources << TCodeMaker::TargetPath(m, entry);
        CompileJava(sources, work.path() + "/classes");
        QVERIFY(QFileInfo(work.path() + "/classes/com/tavrin/Shop/notice/action/NoticeShowAction.class").isFile());
    }
};

CODER_TEST_MAIN(TestNewUser)
#include "tst_newuser.moc"
