#include "WizardKit.h"

#include "generator/CodeMakerLib.h"
#include "wizard/FourUnit.h"
#include "wizard/ThreeUnit.h"
#include "wizard/TwoUnit.h"

#include <QApplication>
#include <QGroupBox>
#include <QListWidget>

// The wizard container: pages, buttons and the hand-over to the generator.
class TestNewModel : public QObject
{
    Q_OBJECT

    static int VisiblePage(const TNewModelForm &form)
    {
        int visible = -1;
        for (int i = 0; i < form.Pages.size(); ++i) {
            if (form.Pages.at(i)->isVisible()) {
                if (visible >= 0)
                    return -2; // more than one
                visible = i;
            }
        }
        return visible;
    }

    static void CheckButtons(const WizardKit &kit, int page)
    {
        QCOMPARE(kit.form->CurrentPage, page);
        QCOMPARE(VisiblePage(*kit.form), page);
        QCOMPARE(kit.child<QPushButton>("preBtn")->isEnabled(), page != 0);
        QCOMPARE(kit.child<QPushButton>("nextBtn")->isEnabled(), page != 3);
        QVERIFY(kit.child<QPushButton>("goBtn")->isEnabled());
    }

private slots:
    void firstShowing()
    {
        WizardKit kit;
        kit.show();
        const TNewModelForm &form = *kit.form;
        QVERIFY(form.ModelCode);
        QCOMPARE(form.Pages.size(), 4);
        QCOMPARE(form.Pages.at(0), static_cast<QWidget *>(form.OneModel));
        QCOMPARE(form.Pages.at(1), static_cast<QWidget *>(form.TwoModel));
        QCOMPARE(form.Pages.at(2), static_cast<QWidget *>(form.ThreeModel));
        QCOMPARE(form.Pages.at(3), static_cast<QWidget *>(form.FourMoel));
        QCOMPARE(form.PageLoaded, QList<bool>({true, false, false, false}));
        QCOMPARE(kit.child<QGroupBox>("bsSkinGroupBox1")->title(), QString::fromUtf8("新建模块"));
        QCOMPARE(kit.child<QPushButton>("preBtn")->text(), QString::fromUtf8("上一步"));
        QCOMPARE(kit.child<QPushButton>("nextBtn")->text(), QString::fromUtf8("下一步"));
        QCOMPARE(kit.child<QPushButton>("goBtn")->text(), QString::fromUtf8("生成"));
        QCOMPARE(kit.child<QWidget>("bsSkinPanel2")->height(), 65);
        CheckButtons(kit, 0);
    }

    void buttonsFollowThePages()
    {
        WizardKit kit;
        kit.show();
        kit.setText("modelName", "m");
        kit.setBox("author", "a");
        kit.setBox("Company", "c");
        for (int page = 1; page <= 3; ++page) {
            kit.click("nextBtn");
            CheckButtons(kit, page);
        }
        QCOMPARE(kit.form->PageLoaded, QList<bool>({true, true, true, true}));
        kit.click("preBtn");
        CheckButtons(kit, 2);
        kit.click("preBtn");
        kit.click("preBtn");
        CheckButtons(kit, 0);
        QVERIFY(kit.dialogs.asked.isEmpty());
    }

    void showingAgainResumesOnPageOne()
    {
        WizardKit kit;
        kit.show();
        TModelCode *model = kit.form->ModelCode.get();
        kit.fillNotice();
        kit.click("nextBtn");
        kit.click("nextBtn");
        kit.click("nextBtn");
        CheckButtons(kit, 3);

        // The main window's "新建模块" again.
        kit.form->ShowWizard();
        CheckButtons(kit, 0);
        QCOMPARE(kit.form->ModelCode.get(), model);
        QCOMPARE(kit.form->PageLoaded, QList<bool>({true, true, true, true}));
        QCOMPARE(kit.text("modelName"), QStringLiteral("notice"));
        QCOMPARE(kit.child<QComboBox>("author")->currentText(), QString::fromUtf8("张三"));
        QCOMPARE(model->ModelName, QStringLiteral("notice"));
    }

    void generateStopsAtFirstFailingPage()
    {
        WizardKit kit;
        kit.show();
        kit.click("goBtn");
        QCOMPARE(kit.messages(), QStringList{QString::fromUtf8("请选择实体类！")});
        QCOMPARE(kit.dialogs.asked.first().icon, Dialogs::Icon::Error);
        CheckButtons(kit, 0);
        // Pages after the failing one were neither shown nor initialised.
        QCOMPARE(kit.form->PageLoaded, QList<bool>({true, false, false, false}));
    }

    void generateRefusesTargetsOutsideTheProject_data()
    {
        QTest::addColumn<QString>("modulePath"); // typed into page 1, relative to the project
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pack");
        QTest::newRow("nothing chosen") << "" << "m" << "com.a";
        QTest::newRow("path above the project") << "../elsewhere" << "m" << "com.a";
        QTest::newRow("path outside the project") << "/elsewhere" << "m" << "com.a";
        QTest::newRow("name climbing up") << "src/com/a" << "../../x" << "com.a";
        QTest::newRow("empty package") << "src/com/a" << "m" << "";
        QTest::newRow("package climbing up") << "src/com/a" << "m" << "..";
    }

    void generateRefusesTargetsOutsideTheProject()
    {
        QFETCH(QString, modulePath);
        QFETCH(QString, name);
        QFETCH(QString, pack);
        WizardKit kit;
        kit.show();
        kit.chooseProject(kit.project);
        if (!modulePath.isEmpty())
            kit.setText("modelPath", modulePath.startsWith('/') ? kit.work.path() + modulePath
                                                                : kit.path(modulePath));
        // A hand-made module that reads the fixture's mapping files.
        kit.setText("hibernate", kit.path("src/hibernatemap/"));
        kit.setText("springPath", kit.path("src/springconfig/"));
        kit.setText("hibernateFileName", kit.path("src/hibernatemap/Org.hbm.xml"));
        kit.setText("modelName", name);
        kit.setText("modelLargeName", "M");
        kit.setText("modelPack", pack);
        kit.setBox("author", "a");
        kit.setBox("Company", "c");

        kit.click("goBtn");

        QCOMPARE(kit.dialogs.asked.size(), 1);
        QVERIFY2(kit.dialogs.asked.first().text.contains(QStringLiteral("..")),
                 qPrintable(kit.messages().join('|')));
        QCOMPARE(kit.dialogs.asked.first().icon, Dialogs::Icon::Error);
        QCOMPARE(kit.dialogs.asked.first().caption, QString::fromUtf8("提示"));
        // Every page passed; the wizard stays on the last one.
        CheckButtons(kit, 3);
        QCOMPARE(kit.form->PageLoaded, QList<bool>({true, true, true, true}));
    }

    void generateOpensTheGeneratorOnce()
    {
        WizardKit kit;
        kit.show();
        kit.fillNotice();
        QList<TCodeMaker *> shown;
        QStringList lists;
        ModalDriver<TCodeMaker> driver([&](TCodeMaker *maker) {
            shown << maker;
            QStringList lines;
            for (int i = 0; i < maker->fileList->count(); ++i)
                lines << maker->fileList->item(i)->text();
            lists << lines.join('\n');
            QTest::mouseClick(maker->goBtn, Qt::LeftButton);
            return false; // keep watching for the second showing
        });

        kit.click("goBtn");
        QVERIFY2(kit.dialogs.asked.isEmpty(), qPrintable(kit.messages().join('|')));
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first()->Model(), kit.form->ModelCode.get());
        const QStringList files = lists.first().split('\n');
        QCOMPARE(files.size(), 14);
        QCOMPARE(files.at(0), kit.path("src/com/acme/oa/notice/action/NoticeDeleteAction.java"));
        QCOMPARE(files.at(9), kit.path("src/springconfig/applicationContext-notice.xml"));
        CheckButtons(kit, 3);

        // A second generation reuses the window, and checks every page again.
        kit.click("goBtn");
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.at(1), shown.at(0));
        QCOMPARE(shown.at(1), GetCodeMaker());
        QVERIFY(!driver.TimedOut);
    }

    void generateTargetsCheck_data()
    {
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("largeName");
        QTest::addColumn<QString>("pack");
        QTest::addColumn<bool>("ok");
        QTest::newRow("inside") << "/p" << "/p/src/com/a" << "a" << "A" << "com.a" << true;
        QTest::newRow("project with closing slash") << "/p/" << "/p/src/com/a" << "a" << "A" << "com.a" << true;
        QTest::newRow("project itself") << "/p" << "/p" << "a" << "A" << "com.a" << false;
        QTest::newRow("sibling with same prefix") << "/p" << "/p2/src/com/a" << "a" << "A" << "com.a" << false;
        QTest::newRow("dots in path") << "/p" << "/p/src/../../etc" << "a" << "A" << "com.a" << false;
        QTest::newRow("empty project") << "" << "/p/src/com/a" << "a" << "A" << "com.a" << false;
        QTest::newRow("blank name") << "/p" << "/p/src/com/a" << " " << "A" << "com.a" << false;
        QTest::newRow("dots in large name") << "/p" << "/p/src/com/a" << "a" << "../A" << "com.a" << false;
        QTest::newRow("dots in package") << "/p" << "/p/src/com/a" << "a" << "A" << "com..a" << false;
    }

    void generateTargetsCheck()
    {
        QFETCH(QString, project);
        QFETCH(QString, module);
        QFETCH(QString, name);
        QFETCH(QString, largeName);
        QFETCH(QString, pack);
        QFETCH(bool, ok);
        TModelCode model;
        model.ProjectPath = project;
        model.ModelPath = module;
        model.ModelName = name;
        model.ModelLargeName = largeName;
        model.ModelPack = pack;
        QString msg;
        QCOMPARE(CheckGenerateTargets(model, msg), ok);
        QCOMPARE(msg.isEmpty(), ok);
    }
};

CODER_TEST_MAIN(TestNewModel)
#include "tst_newmodel.moc"
