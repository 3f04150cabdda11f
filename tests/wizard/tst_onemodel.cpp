#include "WizardKit.h"

#include "core/Gbk.h"
#include "wizard/TwoUnit.h"

#include <QAction>
#include <QApplication>
#include <QWindow>

// Page 1 of the module wizard, driven through the wizard on a copy of the
// fixture web project.
class TestOneModel : public QObject
{
    Q_OBJECT

private slots:
    void projectFolderCheck_data()
    {
        QTest::addColumn<QString>("layout"); // what the chosen folder holds
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("treeEnabled");
        QTest::newRow("empty folder") << "empty" << QString::fromUtf8("目录错误,找不到WebRoot！") << false;
        QTest::newRow("WebRoot only") << "webroot" << QString::fromUtf8("目录错误,找不到src！") << false;
        QTest::newRow("project without src/com") << "nocom" << QString() << true;
        QTest::newRow("project") << "project" << QString() << true;
    }

    void projectFolderCheck()
    {
        QFETCH(QString, layout);
        QFETCH(QString, message);
        QFETCH(bool, treeEnabled);
        WizardKit kit;
        kit.show();
        QString dir = kit.work.path() + QStringLiteral("/chosen");
        QDir().mkpath(dir);
        if (layout == QLatin1String("webroot") || layout == QLatin1String("nocom")) {
            QDir().mkpath(dir + QStringLiteral("/WebRoot"));
            if (layout == QLatin1String("nocom"))
                QDir().mkpath(dir + QStringLiteral("/src/hibernatemap"));
        } else if (layout == QLatin1String("project")) {
            dir = kit.project;
        }
        kit.chooseProject(dir);

        auto *tree = kit.child<QTreeWidget>(QStringLiteral("treeshell"));
        QCOMPARE(tree->isEnabled(), treeEnabled);
        if (message.isEmpty()) {
            QVERIFY(kit.dialogs.asked.isEmpty());
        } else {
            QCOMPARE(kit.dialogs.asked.size(), 1);
            QCOMPARE(kit.dialogs.asked.first().text, message);
            QCOMPARE(kit.dialogs.asked.first().caption, QString::fromUtf8("提示"));
            QCOMPARE(kit.dialogs.asked.first().icon, Dialogs::Icon::Error);
            QCOMPARE(tree->topLevelItemCount(), 0);
            return;
        }
        if (layout == QLatin1String("nocom")) {
            QCOMPARE(tree->topLevelItemCount(), 0);
            QVERIFY(QFileInfo(dir + QStringLiteral("/src/springconfig")).isDir());
            return;
        }
        QCOMPARE(tree->topLevelItemCount(), 1);
        QTreeWidgetItem *top = tree->topLevelItem(0);
        QCOMPARE(top->data(0, Qt::UserRole).toString(), kit.path(QStringLiteral("src/com")));
        QStringList children;
        for (int i = 0; i < top->childCount(); ++i)
            children << top->child(i)->text(0);
        QCOMPARE(children, QStringList({"acme", "domain"}));

        // A later wrong text reports again but keeps the tree.
        kit.chooseProject(kit.project + QStringLiteral("/WebRoot"));
        QCOMPARE(kit.dialogs.asked.size(), 1);
        QVERIFY(tree->isEnabled());
        QCOMPARE(tree->topLevelItemCount(), 1);
    }

    // A typed folder is checked when the typing ends (Enter, or leaving the
    // field), not at every key: every key reaches the field, a wrong folder
    // is reported once, and leaving the field again without a change asks
    // nothing.
    void typedFolderIsCheckedWhenTypingEnds_data()
    {
        QTest::addColumn<bool>("project");
        QTest::addColumn<int>("end");
        QTest::newRow("project, Enter") << true << int(Qt::Key_Return);
        QTest::newRow("project, leaving the field") << true << int(Qt::Key_Tab);
        QTest::newRow("wrong folder, Enter") << false << int(Qt::Key_Return);
        QTest::newRow("wrong folder, leaving the field") << false << int(Qt::Key_Tab);
    }

    void typedFolderIsCheckedWhenTypingEnds()
    {
        QFETCH(bool, project);
        QFETCH(int, end);
        WizardKit kit;
        kit.show();
        QVERIFY(QTest::qWaitForWindowActive(kit.form.get()));
        auto *edit = kit.child<QLineEdit>(QStringLiteral("firepath"));
        auto *tree = kit.child<QTreeWidget>(QStringLiteral("treeshell"));
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        const QString typed = project ? kit.project : kit.work.path() + QStringLiteral("/missing/webproject");
        QWindow *window = kit.form->windowHandle();
        for (const QChar c : typed)
            queueKeyPress(window, Qt::Key(c.toUpper().unicode()), QString(c));
        QTRY_COMPARE(edit->text(), typed);
        QVERIFY2(kit.dialogs.asked.isEmpty(), qPrintable(askedTexts(kit.dialogs).join('|')));
        QVERIFY(!tree->isEnabled());

        queueKeyPress(window, Qt::Key(end), end == Qt::Key_Tab ? QStringLiteral("\t") : QStringLiteral("\r"));
        if (project) {
            QTRY_VERIFY(tree->isEnabled());
            QCOMPARE(tree->topLevelItemCount(), 1);
            QVERIFY(kit.dialogs.asked.isEmpty());
        } else {
            QTRY_COMPARE(kit.dialogs.asked.size(), 1);
            QCOMPARE(kit.dialogs.asked.first().text, QString::fromUtf8("目录错误,找不到WebRoot！"));
            QCOMPARE(kit.dialogs.asked.first().icon, Dialogs::Icon::Error);
            QVERIFY(!tree->isEnabled());
        }
        QCOMPARE(edit->text(), typed);

        const int asked = int(kit.dialogs.asked.size());
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        queueKeyPress(window, Qt::Key_Return, QStringLiteral("\r"));
        queueKeyPress(window, Qt::Key_Tab, QStringLiteral("\t"));
        QTRY_VERIFY(!edit->hasFocus());
        QCOMPARE(kit.dialogs.asked.size(), asked);
    }

    void folderButtonsChoose()
    {
        WizardKit kit;
        kit.show();
        kit.dialogs.push(Dialogs::Ok, kit.project);
        kit.child<QAction>("firepathChoose")->trigger();
        QCOMPARE(kit.dialogs.asked.size(), 1);
        QCOMPARE(kit.dialogs.asked.first().kind, Dialogs::Kind::Folder);
        QCOMPARE(kit.text("firepath"), kit.project);
        QVERIFY(kit.child<QTreeWidget>("treeshell")->isEnabled());

        // A cancelled chooser keeps the text.
        kit.dialogs.push(Dialogs::Cancel, QString());
        kit.child<QAction>("mobilePathChoose")->trigger();
        QCOMPARE(kit.dialogs.asked.size(), 2);
        QCOMPARE(kit.dialogs.asked.last().defaultText, QString());
        QCOMPARE(kit.text("mobilePath"), QString());
        QCOMPARE(kit.text("firepath"), kit.project);
    }

    void refreshRereadsFolders()
    {
        WizardKit kit;
        kit.show();
        kit.chooseProject(kit.project);
        auto *tree = kit.child<QTreeWidget>(QStringLiteral("treeshell"));
        QDir().mkpath(kit.path(QStringLiteral("src/com/extra")));
        QCOMPARE(tree->topLevelItem(0)->childCount(), 2);
        kit.click(QStringLiteral("bsSkinButton8"));
        QCOMPARE(tree->topLevelItem(0)->childCount(), 3);
        QVERIFY(kit.treeItem(QStringLiteral("src/com/extra")));
    }

    void treeClickDerivesFields_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("modulePath");
        QTest::addColumn<QString>("pack");
        QTest::addColumn<QString>("java");
        QTest::addColumn<QString>("largeName");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("mappingBeside");
        QTest::newRow("mapping beside the class is moved")
            << "src/com/acme/oa/notice/domain" << "src/com/acme/oa/notice" << "com.acme.oa.notice"
            << "Notice.java" << "Notice" << "notice" << true;
        QTest::newRow("mapping already in hibernatemap")
            << "src/com/acme/org/domain" << "src/com/acme/org" << "com.acme.org"
            << "Org.java" << "Org" << "org" << false;
        QTest::newRow("domain folder directly in src/com")
            << "src/com/domain" << "src/com" << "com" << "Root.java" << "Root" << "root" << false;
        QTest::newRow("domainModel folder")
            << "src/com/acme/sys/user/domainModel" << "src/com/acme/sys/user" << "com.acme.sys.user"
            << "User.java" << "User" << "user" << false;
    }

    void treeClickDerivesFields()
    {
        QFETCH(QString, folder);
        QFETCH(QString, modulePath);
        QFETCH(QString, pack);
        QFETCH(QString, java);
        QFETCH(QString, largeName);
        QFETCH(QString, name);
        QFETCH(bool, mappingBeside);
        WizardKit kit;
        kit.show();
        kit.chooseProject(kit.project);
        const QString mapping = kit.path(QStringLiteral("src/hibernatemap/") + largeName + ".hbm.xml");
        const QString beside = kit.path(folder + "/" + largeName + ".hbm.xml");
        const QByteArray before = readFile(mappingBeside ? beside : mapping);
        QVERIFY(!before.isEmpty());

        kit.clickFolder(folder);

        QVERIFY2(kit.dialogs.asked.isEmpty(), qPrintable(askedTexts(kit.dialogs).join('|')));
        QCOMPARE(kit.text("modelPath"), kit.path(modulePath));
        QCOMPARE(kit.text("modelPack"), pack);
        QCOMPARE(kit.text("modelJava"), java);
        QCOMPARE(kit.text("modelLargeName"), largeName);
        QCOMPARE(kit.text("modelName"), name);
        QCOMPARE(kit.text("ModelCNName"), name);
        QCOMPARE(kit.text("hibernate"), kit.path("src/hibernatemap/"));
        QCOMPARE(kit.text("springPath"), kit.path("src/springconfig/"));
        QCOMPARE(kit.text("hibernateFileName"), mapping);
        QCOMPARE(readFile(mapping), before);
        QCOMPARE(QFile::exists(beside), false);
    }

    void treeClickIgnoresOtherFolders_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("Domain in capitals") << "src/com/acme/caps/Domain";
        QTest::newRow("package folder") << "src/com/acme/oa";
        QTest::newRow("tree root") << "src/com";
    }

    void treeClickIgnoresOtherFolders()
    {
        QFETCH(QString, folder);
        WizardKit kit;
        kit.show();
        kit.chooseProject(kit.project);
        kit.clickFolder(folder);
        QVERIFY(kit.dialogs.asked.isEmpty());
        for (const char *edit : {"modelPath", "modelPack", "modelJava", "modelName", "hibernateFileName"})
            QCOMPARE(kit.text(QLatin1String(edit)), QString());
    }

    void treeClickReportsEntityProblems_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("message"); // after the folder's path, or after the mapping path
        QTest::addColumn<QString>("name");    // modelName afterwards
        QTest::newRow("two classes") << "src/com/acme/two/domain"
                                     << QString::fromUtf8("目录下没有实体类或者有其他java文件!") << "notice";
        QTest::newRow("no class") << "src/com/acme/none/domain"
                                  << QString::fromUtf8("目录下没有实体类或者有其他java文件!") << "notice";
        QTest::newRow("no mapping file") << "src/com/acme/lost/domains"
                                         << QString::fromUtf8("不存在!") << "orderItem";
    }

    void treeClickReportsEntityProblems()
    {
        QFETCH(QString, folder);
        QFETCH(QString, message);
        QFETCH(QString, name);
        WizardKit kit;
        kit.show();
        kit.chooseProject(kit.project);
        kit.clickFolder(QStringLiteral("src/com/acme/oa/notice/domain"));
        const QString noticeMapping = kit.text("hibernateFileName");
        QVERIFY(!noticeMapping.isEmpty());

        kit.clickFolder(folder);

        const QString module = QFileInfo(kit.path(folder)).path();
        QCOMPARE(kit.dialogs.asked.size(), 1);
        const Dialogs::Request r = kit.dialogs.asked.first();
        const QString expected = name == QLatin1String("notice")
            ? kit.path(folder) + message
            : kit.path("src/hibernatemap/OrderItem.hbm.xml") + message;
        QCOMPARE(r.text, expected);
        QCOMPARE(r.icon, Dialogs::Icon::Error);
        QCOMPARE(r.caption, QString::fromUtf8("提示"));
        // What was set before the stop keeps its new value; the mapping file stays.
        QCOMPARE(kit.text("modelPath"), module);
        QCOMPARE(kit.text("modelName"), name);
        QCOMPARE(kit.text("hibernateFileName"), noticeMapping);
        if (name == QLatin1String("orderItem")) {
            QCOMPARE(kit.text("modelLargeName"), QStringLiteral("OrderItem"));
            QCOMPARE(kit.text("ModelCNName"), QStringLiteral("orderItem"));
        }
    }

    void existingModuleAsksFirst()
    {
        WizardKit kit;
        kit.show();
        kit.chooseProject(kit.project);
        kit.clickFolder(QStringLiteral("src/com/acme/org/domain"));
        kit.dialogs.push(Dialogs::Cancel);
        kit.clickFolder(QStringLiteral("src/com/acme/oa/dept/domain"));
        QCOMPARE(kit.dialogs.asked.size(), 1);
        QCOMPARE(kit.dialogs.asked.first().text, QString::fromUtf8("此模块已经存在，继续吗？"));
        QCOMPARE(kit.dialogs.asked.first().icon, Dialogs::Icon::Question);
        QCOMPARE(kit.dialogs.asked.first().buttons, Dialogs::Ok | Dialogs::Cancel);
        QCOMPARE(kit.text("modelPath"), kit.path("src/com/acme/org"));
        QCOMPARE(kit.text("modelName"), QStringLiteral("org"));

        kit.dialogs.push(Dialogs::Ok);
        kit.clickFolder(QStringLiteral("src/com/acme/oa/dept/domain"));
        QCOMPARE(kit.dialogs.asked.size(), 2);
        QCOMPARE(kit.text("modelPath"), kit.path("src/com/acme/oa/dept"));
        QCOMPARE(kit.text("modelName"), QStringLiteral("dept"));
        QCOMPARE(kit.text("hibernateFileName"), kit.path("src/hibernatemap/Dept.hbm.xml"));
    }

    void failedMoveIsReported()
    {
        WizardKit kit;
        kit.show();
        kit.chooseProject(kit.project);
        // A file where the mapping folder should be: the move cannot succeed.
        QDir(kit.path("src/hibernatemap")).removeRecursively();
        writeFile(kit.path("src/hibernatemap"), "not a folder");
        const QString beside = kit.path("src/com/acme/oa/notice/domain/Notice.hbm.xml");

        kit.clickFolder(QStringLiteral("src/com/acme/oa/notice/domain"));

        QCOMPARE(kit.dialogs.asked.size(), 1);
        QCOMPARE(kit.dialogs.asked.first().icon, Dialogs::Icon::Error);
        QVERIFY2(kit.dialogs.asked.first().text.contains(beside), qPrintable(askedTexts(kit.dialogs).join('|')));
        QCOMPARE(kit.text("hibernateFileName"), QString());
        QVERIFY(QFile::exists(beside));

        // The check then has no mapping file to read and says so.
        kit.setBox("author", "a");
        kit.setBox("Company", "c");
        kit.click("nextBtn");
        QCOMPARE(kit.form->CurrentPage, 0);
        QCOMPARE(kit.dialogs.asked.size(), 2);
        QCOMPARE(kit.form->ModelCode->ModelPath, QString());
    }

    void checkMessagesInOrder_data()
    {
        basicPageCases();
    }

    void checkMessagesInOrder()
    {
        QFETCH(QString, name);
        QFETCH(QString, author);
        QFETCH(QString, company);
        QFETCH(QString, oneToMany);
        QFETCH(QString, manyToOne);
        QFETCH(QString, mobile);
        QFETCH(QString, message);
        QFETCH(bool, historyWritten);
        WizardKit kit;
        kit.show();
        kit.setText("modelName", name);
        kit.setBox("author", author);
        kit.setBox("Company", company);
        kit.setBox("OneToMany", oneToMany);
        kit.setBox("ManyToOne", manyToOne);
        if (!mobile.isEmpty()) {
            kit.tick("mobile");
            QVERIFY(kit.child<QLineEdit>("mobilePath")->isEnabled());
            if (mobile == QLatin1String("nogen"))
                QDir(kit.mobileProject + "/gen").removeRecursively();
            if (mobile != QLatin1String("empty"))
                kit.setText("mobilePath", kit.mobileProject);
            // Typing the mobile folder checks the project folder (still empty).
            kit.dialogs.asked.clear();
        }

        kit.click("nextBtn");

        if (message.isEmpty()) {
            QVERIFY2(kit.dialogs.asked.isEmpty(), qPrintable(askedTexts(kit.dialogs).join('|')));
            QCOMPARE(kit.form->CurrentPage, 1);
            QCOMPARE(kit.form->ModelCode->Mobile, true);
            QCOMPARE(kit.form->ModelCode->MobilePath, kit.mobileProject);
            // Nothing chosen in the tree: nothing else is stored.
            QCOMPARE(kit.form->ModelCode->ModelName, QString());
            QCOMPARE(kit.form->ModelCode->Author, QString());
        } else {
            QCOMPARE(kit.dialogs.asked.size(), 1);
            QCOMPARE(kit.dialogs.asked.first().text, message);
            QCOMPARE(kit.dialogs.asked.first().caption, QString::fromUtf8("提示"));
            QCOMPARE(kit.dialogs.asked.first().icon, Dialogs::Icon::Error);
            QCOMPARE(kit.form->CurrentPage, 0);
            QVERIFY(kit.form->OneModel->isVisible());
            QCOMPARE(kit.form->ModelCode->Mobile, false);
        }
        QCOMPARE(QFile::exists(kit.program.file("res/box/author.txt")), historyWritten);
        QCOMPARE(QFile::exists(kit.program.file("res/box/ManyToOne.txt")), historyWritten);
    }

    void historyFilesRemembered()
    {
        WizardKit kit;
        writeFile(kit.program.file("res/box/author.txt"), Gbk::encode(QString::fromUtf8("张三\r\n\r\nLi\r\n")));
        writeFile(kit.program.file("res/box/ManyToOne.txt"), "lazy=false\r\n");
        kit.show();
        auto *author = kit.child<QComboBox>("author");
        QCOMPARE(author->count(), 2);
        QCOMPARE(author->currentText(), QString::fromUtf8("张三"));
        QCOMPARE(kit.child<QComboBox>("ManyToOne")->currentText(), QStringLiteral("lazy=false"));
        QCOMPARE(kit.child<QComboBox>("Company")->currentText(), QString());

        kit.setText("modelName", "m");
        kit.setBox("author", "li");
        kit.setBox("Company", QString::fromUtf8("某公司"));
        kit.setBox("OneToMany", "cascade=all");
        kit.click("nextBtn");
        QVERIFY2(kit.dialogs.asked.isEmpty(), qPrintable(askedTexts(kit.dialogs).join('|')));

        QCOMPARE(readFile(kit.program.file("res/box/author.txt")), Gbk::encode(QString::fromUtf8("张三\r\nLi\r\n")));
        QCOMPARE(readFile(kit.program.file("res/box/Company.txt")), Gbk::encode(QString::fromUtf8("某公司\r\n")));
        QCOMPARE(readFile(kit.program.file("res/box/OneToMany.txt")), QByteArray("cascade=all\r\n"));
        QCOMPARE(readFile(kit.program.file("res/box/ManyToOne.txt")), QByteArray("lazy=false\r\n"));

        // A second pass adds a new author after the remembered ones.
        kit.click("preBtn");
        kit.setBox("author", "Wang");
        kit.click("nextBtn");
        QCOMPARE(readFile(kit.program.file("res/box/author.txt")),
                 Gbk::encode(QString::fromUtf8("张三\r\nLi\r\nWang\r\n")));
    }

    void moduleDescriptionAfterNext()
    {
        WizardKit kit;
        kit.show();
        kit.fillNotice(QStringLiteral("cascade=all"), QStringLiteral("lazy=false"));
        kit.setText("ModelCNName", QString::fromUtf8("通知公告"));
        kit.click("nextBtn");
        QVERIFY2(kit.dialogs.asked.isEmpty(), qPrintable(askedTexts(kit.dialogs).join('|')));
        QCOMPARE(kit.form->CurrentPage, 1);
        QVERIFY(kit.form->TwoModel->isVisible());
        QVERIFY(!kit.form->OneModel->isVisible());

        const TModelCode &m = *kit.form->ModelCode;
        const QString mapping = kit.path("src/hibernatemap/Notice.hbm.xml");
        QCOMPARE(m.ProjectPath, kit.project);
        QCOMPARE(m.ModelPath, kit.path("src/com/acme/oa/notice"));
        QCOMPARE(m.ModelPack, QStringLiteral("com.acme.oa.notice"));
        QCOMPARE(m.ModelJava, QStringLiteral("Notice.java"));
        QCOMPARE(m.ModelName, QStringLiteral("notice"));
        QCOMPARE(m.ModelLargeName, QStringLiteral("Notice"));
        QCOMPARE(m.ModelCNName, QString::fromUtf8("通知公告"));
        QCOMPARE(m.HibernateFileName, mapping);
        QCOMPARE(m.HibernatePath, kit.path("src/hibernatemap/"));
        QCOMPARE(m.SpringPath, kit.path("src/springconfig/"));
        QCOMPARE(m.Author, QString::fromUtf8("张三"));
        QCOMPARE(m.Company, QString::fromUtf8("某公司"));
        QCOMPARE(m.ChangeHibernate, true);
        QCOMPARE(m.Dynamic, true);
        QCOMPARE(m.OneToMany, QStringLiteral("cascade=all"));
        QCOMPARE(m.ManyToOne, QStringLiteral("lazy=false"));
        QCOMPARE(m.Mobile, false);

        QCOMPARE(m.FieldNames, QStringList({"id", "title", "content", "readCount", "dept.id", "dept.deptName",
                                            "dept.org.id", "dept.org.orgName", "creator.userId",
                                            "creator.userName"}));
        QCOMPARE(m.AssocIdNames, QStringList({"dept.id", "dept.org.id", "creator.userId"}));
        QVERIFY(m.IdPrototype);
        QCOMPARE(m.IdPrototype->Name, QStringLiteral("id"));
        QCOMPARE(m.IdPrototype->Generated, true);
        QCOMPARE(m.IdPrototype->Length, 32);
        const struct { const char *name; const char *label; int length; const char *owner; bool own; } fields[] = {
            {"title", "标题", 200, "", true},
            {"content", "内容", 16, "", true},
            {"readCount", "readCount", 16, "", true},
            {"dept.deptName", "部门名称", 50, "dept", false},
            {"dept.org.orgName", "机构名称", 100, "org", false},
            {"creator.userName", "userName", 30, "creator", false},
        };
        for (const auto &f : fields) {
            const PrototypePtr p = m.Prototypes.Get(QLatin1String(f.name));
            QVERIFY2(p, f.name);
            QCOMPARE(p->Kind, QStringLiteral("property"));
            QCOMPARE(p->Label, QString::fromUtf8(f.label));
            QCOMPARE(p->Length, f.length);
            QCOMPARE(p->Owner, QLatin1String(f.owner));
            QCOMPARE(p->Own, f.own);
        }
        QCOMPARE(m.Prototypes.Get("dept.id")->Generated, false);

        // The project's entities with a service bean, each with its own fields.
        QStringList keys = m.Models.Keys;
        keys.sort();
        QCOMPARE(keys, QStringList({"Dept", "Notice", "Org"}));
        QCOMPARE(m.Models.Get("Notice")->ServiceBeanId, QStringLiteral("noticeService"));
        QCOMPARE(m.Models.Get("Dept")->ServiceBeanId, QStringLiteral("deptService"));
        QCOMPARE(m.Models.Get("Org")->ServiceBeanId, QStringLiteral("orgService"));
        const ModelPtr notice = m.Models.Get("Notice");
        QCOMPARE(notice->Name, QStringLiteral("Notice"));
        QCOMPARE(notice->JavaFile, QStringLiteral("Notice.java"));
        QCOMPARE(notice->HbmFile, mapping);
        QCOMPARE(notice->ClassName, QStringLiteral("com.acme.oa.notice.domain.Notice"));
        QCOMPARE(notice->Prototypes.Keys, QStringList({"id", "title", "content", "readCount"}));
        QCOMPARE(m.Models.Get("Org")->Prototypes.Get("orgName")->Label, QString::fromUtf8("机构名称"));
        QStringList spring = m.SpringFiles;
        spring.sort();
        QCOMPARE(spring, QStringList({"ApplicationContext-Dept.xml", "applicationContext-base.xml",
                                      "applicationContext-notice.xml", "applicationContext-org.xml",
                                      "applicationContext-user.xml"}));

        // The module's mapping file is rewritten in its own encoding with the options.
        const QByteArray bytes = readFile(mapping);
        QVERIFY(bytes.startsWith("<?xml version=\"1.0\" encoding=\"GBK\"?>"));
        bool ok = false;
        Gbk::encode(QString::fromUtf8("标题"), &ok);
        QVERIFY(bytes.contains(Gbk::encode(QString::fromUtf8("标题"))));
        const QString text = Gbk::decode(bytes);
        QVERIFY(!text.contains(QStringLiteral("catalog=")));
        QVERIFY(!text.contains(QStringLiteral("schema=")));
        QVERIFY(text.contains(QStringLiteral("dynamic-insert=\"true\"")));
        QVERIFY(text.contains(QStringLiteral("dynamic-update=\"true\"")));
        QCOMPARE(text.count(QStringLiteral("lazy=\"false\"")), 2);
        QCOMPARE(text.count(QStringLiteral("cascade=\"all\"")), 1);
        // A neighbour is written back without the module's options.
        const QString dept = QString::fromUtf8(readFile(kit.path("src/hibernatemap/Dept.hbm.xml")));
        QVERIFY(!dept.contains(QStringLiteral("lazy=")));
        QVERIFY(!dept.contains(QStringLiteral("dynamic-insert")));
        QVERIFY(dept.contains(QString::fromUtf8("部门名称")));
    }

    void optionsUncheckedLeaveMappingAlone()
    {
        WizardKit kit;
        kit.show();
        kit.fillNotice();
        kit.tick("changeHibernate");
        kit.tick("dynamic");
        kit.click("nextBtn");
        QVERIFY2(kit.dialogs.asked.isEmpty(), qPrintable(askedTexts(kit.dialogs).join('|')));
        QCOMPARE(kit.form->ModelCode->ChangeHibernate, false);
        QCOMPARE(kit.form->ModelCode->Dynamic, false);
        const QString text = Gbk::decode(readFile(kit.path("src/hibernatemap/Notice.hbm.xml")));
        QVERIFY(text.contains(QStringLiteral("catalog=\"oa\"")));
        QVERIFY(!text.contains(QStringLiteral("dynamic-insert")));
        QVERIFY(!text.contains(QStringLiteral("lazy=")));
    }

    void unchangedModuleIsNotReadAgain()
    {
        WizardKit kit;
        kit.show();
        kit.fillNotice();
        kit.click("nextBtn");
        kit.dialogs.push(Dialogs::Ok); // page 2 has no query conditions: go on
        kit.click("nextBtn");
        QCOMPARE(askedTexts(kit.dialogs), QStringList{WizardKit::noConditions()});
        kit.dialogs.asked.clear();
        QCOMPARE(kit.form->CurrentPage, 2);
        QCOMPARE(kit.form->PageLoaded, QList<bool>({true, true, true, false}));
        const int fields = kit.form->ModelCode->Prototypes.Count();
        QVERIFY(fields > 0);

        // The mapping file is now unreadable, but it is not read again.
        const QByteArray good = readFile(kit.path("src/hibernatemap/Notice.hbm.xml"));
        writeFile(kit.path("src/hibernatemap/Notice.hbm.xml"), "<hibernate-mapping><class");
        kit.click("preBtn");
        kit.click("preBtn");
        kit.setBox("author", QStringLiteral("Other"));
        kit.setText("modelName", QStringLiteral("renamed"));
        kit.click("nextBtn");
        QVERIFY2(kit.dialogs.asked.isEmpty(), qPrintable(askedTexts(kit.dialogs).join('|')));
        QCOMPARE(kit.form->CurrentPage, 1);
        QCOMPARE(kit.form->PageLoaded, QList<bool>({true, true, true, false}));
        QCOMPARE(kit.form->ModelCode->Prototypes.Count(), fields);
        QCOMPARE(kit.form->ModelCode->Author, QString::fromUtf8("张三"));
        QCOMPARE(kit.form->ModelCode->ModelName, QStringLiteral("notice"));

        // Another entity is a new module: read, and the later pages due again.
        writeFile(kit.path("src/hibernatemap/Notice.hbm.xml"), good);
        kit.click("preBtn");
        kit.clickFolder(QStringLiteral("src/com/acme/org/domain"));
        kit.click("nextBtn");
        QVERIFY2(kit.dialogs.asked.isEmpty(), qPrintable(askedTexts(kit.dialogs).join('|')));
        QCOMPARE(kit.form->ModelCode->ModelName, QStringLiteral("org"));
        QCOMPARE(kit.form->ModelCode->Author, QStringLiteral("Other"));
        QCOMPARE(kit.form->ModelCode->FieldNames, QStringList({"id", "orgName"}));
        QCOMPARE(kit.form->PageLoaded, QList<bool>({true, true, false, false}));
    }

    void failedReadIsReadAgain_data()
    {
        QTest::addColumn<QString>("broken"); // file made unreadable, relative to src/hibernatemap
        QTest::newRow("module's mapping malformed") << "Notice.hbm.xml";
        QTest::newRow("neighbour's mapping missing") << "Dept.hbm.xml";
        QTest::newRow("project entity malformed") << "Root.hbm.xml";
    }

    void failedReadIsReadAgain()
    {
        QFETCH(QString, broken);
        WizardKit kit;
        kit.show();
        kit.fillNotice();
        const QString file = kit.path("src/hibernatemap/" + broken);
        const QByteArray good = readFile(file);
        if (broken == QLatin1String("Dept.hbm.xml"))
            QFile::remove(file);
        else
            writeFile(file, "<hibernate-mapping><class name=");

        kit.click("nextBtn");
        QCOMPARE(kit.dialogs.asked.size(), 1);
        QCOMPARE(kit.dialogs.asked.first().caption, QString::fromUtf8("提示"));
        QCOMPARE(kit.dialogs.asked.first().icon, Dialogs::Icon::Error);
        QCOMPARE(kit.form->CurrentPage, 0);
        QCOMPARE(kit.form->ModelCode->ModelPath, QString());

        // Pressed again with the file still broken: read again, fails again.
        kit.click("nextBtn");
        QCOMPARE(kit.dialogs.asked.size(), 2);
        QCOMPARE(kit.form->CurrentPage, 0);

        writeFile(file, good);
        kit.click("nextBtn");
        QCOMPARE(kit.dialogs.asked.size(), 2);
        QCOMPARE(kit.form->CurrentPage, 1);
        QCOMPARE(kit.form->ModelCode->ModelPath, kit.path("src/com/acme/oa/notice"));
        QCOMPARE(kit.form->ModelCode->FieldNames.size(), 10);
        QCOMPARE(kit.form->ModelCode->Models.Count(), 3);
    }

    void mobileOption()
    {
        WizardKit kit;
        kit.show();
        QVERIFY(kit.child<QCheckBox>("mobile"));
        auto *path = kit.child<QLineEdit>("mobilePath");
        QVERIFY(!path->isEnabled());
        kit.fillNotice();
        kit.tick("mobile");
        QVERIFY(path->isEnabled());
        path->setText(kit.mobileProject);
        kit.click("nextBtn");
        QVERIFY2(kit.dialogs.asked.isEmpty(), qPrintable(askedTexts(kit.dialogs).join('|')));
        QCOMPARE(kit.form->ModelCode->Mobile, true);
        QCOMPARE(kit.form->ModelCode->MobilePath, kit.mobileProject);

        kit.click("preBtn");
        kit.tick("mobile");
        QVERIFY(!path->isEnabled());
        kit.click("nextBtn");
        QCOMPARE(kit.form->ModelCode->Mobile, false);
        QCOMPARE(kit.form->ModelCode->MobilePath, kit.mobileProject);
    }
};

CODER_TEST_MAIN(TestOneModel)
#include "tst_onemodel.moc"
