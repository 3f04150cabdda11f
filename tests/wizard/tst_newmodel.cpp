#include "WizardKit.h"

#include "generator/CodeMakerLib.h"
#include "services/WebService.h"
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

    static int visiblePage(const TNewModelForm &form)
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

    static void checkButtons(const WizardKit &kit, int page)
    {
        QCOMPARE(kit.form->CurrentPage, page);
        QCOMPARE(visiblePage(*kit.form), page);
        QCOMPARE(kit.child<QPushButton>("preBtn")->isEnabled(), page != 0);
        QCOMPARE(kit.child<QPushButton>("nextBtn")->isEnabled(), page != 3);
        QVERIFY(kit.child<QPushButton>("goBtn")->isEnabled());
    }

    // Menu registration dialogs the generator would have shown.
    static inline int registrations = 0;

private slots:
    // The menu registration dialog is counted, never shown modally.
    void initTestCase()
    {
        setWebServiceFormShower([](TWebServiceForm &) { ++registrations; });
    }
    void cleanupTestCase() { setWebServiceFormShower(nullptr); }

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
        checkButtons(kit, 0);
    }

    void buttonsFollowThePages()
    {
        WizardKit kit;
        kit.prepareFormPage();
        kit.show();
        kit.fillNotice();
        kit.dialogs.push(Dialogs::Ok); // page 2 has no query conditions: go on
        for (int page = 1; page <= 3; ++page) {
            kit.click("nextBtn");
            checkButtons(kit, page);
        }
        QCOMPARE(kit.form->PageLoaded, QList<bool>({true, true, true, true}));
        kit.click("preBtn");
        checkButtons(kit, 2);
        kit.click("preBtn");
        kit.click("preBtn");
        checkButtons(kit, 0);
        QCOMPARE(askedTexts(kit.dialogs), QStringList{WizardKit::noConditions()});
        QCOMPARE(kit.dialogs.pending(), 0);
    }

    void showingAgainResumesOnPageOne()
    {
        WizardKit kit;
        kit.prepareFormPage();
        kit.show();
        TModelCode *model = kit.form->ModelCode.get();
        kit.fillNotice();
        kit.dialogs.push(Dialogs::Ok); // page 2 has no query conditions: go on
        kit.click("nextBtn");
        kit.click("nextBtn");
        kit.click("nextBtn");
        checkButtons(kit, 3);
        QCOMPARE(askedTexts(kit.dialogs), QStringList{WizardKit::noConditions()});

        // The main window's "新建模块" again.
        kit.form->ShowWizard();
        checkButtons(kit, 0);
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
        QCOMPARE(askedTexts(kit.dialogs), QStringList{QString::fromUtf8("请选择实体类！")});
        QCOMPARE(kit.dialogs.asked.first().icon, Dialogs::Icon::Error);
        checkButtons(kit, 0);
        // Pages after the failing one were neither shown nor initialised.
        QCOMPARE(kit.form->PageLoaded, QList<bool>({true, false, false, false}));
    }

    // A module that cannot be read throws inside the press: the failure is
    // shown and the wizard goes on, nothing reaches the event loop.
    void generateShowsAModuleThatCannotBeRead()
    {
        WizardKit kit;
        kit.show();
        kit.fillNotice();
        writeFile(kit.path("src/hibernatemap/Notice.hbm.xml"), "<hibernate-mapping><class name=");
        ModalDriver<TCodeMaker> notOpened([](TCodeMaker *) { return true; }, 5000,
                                          ModalDriver<TCodeMaker>::MustNotShow);

        kit.click("goBtn");
        QCOMPARE(kit.dialogs.asked.size(), 1);
        QCOMPARE(kit.dialogs.asked.first().caption, QString::fromUtf8("提示"));
        QCOMPARE(kit.dialogs.asked.first().icon, Dialogs::Icon::Error);
        QVERIFY2(kit.dialogs.asked.first().text.contains(QStringLiteral("Notice.hbm.xml")),
                 qPrintable(askedTexts(kit.dialogs).join('|')));
        checkButtons(kit, 0);
        QCOMPARE(kit.form->ModelCode->ModelPath, QString());
        QVERIFY(notOpened.verify());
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
        kit.prepareFormPage();
        kit.show();
        kit.chooseProject(kit.project);
        // A hand-made module that reads the fixture's mapping files, first
        // with sound targets so that the later pages have fields to show.
        kit.setText("modelPath", kit.path("src/com/sound"));
        kit.setText("hibernate", kit.path("src/hibernatemap/"));
        kit.setText("springPath", kit.path("src/springconfig/"));
        kit.setText("hibernateFileName", kit.path("src/hibernatemap/Org.hbm.xml"));
        kit.setText("modelName", "m");
        kit.setText("modelLargeName", "M");
        kit.setText("modelPack", "com.a");
        kit.setBox("author", "a");
        kit.setBox("Company", "c");
        kit.click("nextBtn");
        QVERIFY2(kit.dialogs.asked.isEmpty(), qPrintable(askedTexts(kit.dialogs).join('|')));
        QCOMPARE(kit.form->CurrentPage, 1);
        kit.click("preBtn");

        // Another path is another module: read again with the bad targets.
        kit.setText("modelPath", modulePath.isEmpty()         ? QString()
                                 : modulePath.startsWith('/') ? kit.work.path() + modulePath
                                                              : kit.path(modulePath));
        kit.setText("modelName", name);
        kit.setText("modelPack", pack);
        kit.dialogs.push(Dialogs::Ok); // page 2 has no query conditions: go on

        kit.click("goBtn");

        QCOMPARE(kit.dialogs.asked.size(), 2);
        QCOMPARE(kit.dialogs.asked.first().text, WizardKit::noConditions());
        QCOMPARE(kit.dialogs.asked.first().icon, Dialogs::Icon::Question);
        const Dialogs::Request refusal = kit.dialogs.asked.last();
        QVERIFY2(refusal.text.contains(QStringLiteral("..")), qPrintable(askedTexts(kit.dialogs).join('|')));
        QCOMPARE(refusal.icon, Dialogs::Icon::Error);
        QCOMPARE(refusal.caption, QString::fromUtf8("提示"));
        // The module was read with the bad targets; they were not made safe.
        QCOMPARE(kit.form->ModelCode->ModelName, name);
        QCOMPARE(kit.form->ModelCode->ModelPack, pack);
        // Every page passed; the wizard stays on the last one.
        checkButtons(kit, 3);
        QCOMPARE(kit.form->PageLoaded, QList<bool>({true, true, true, true}));
    }

    void generateOpensTheGeneratorOnce()
    {
        WizardKit kit;
        kit.prepareFormPage();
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

        kit.dialogs.push(Dialogs::Ok); // page 2 has no query conditions: go on
        kit.click("goBtn");
        QCOMPARE(askedTexts(kit.dialogs), QStringList{WizardKit::noConditions()});
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first()->Model(), kit.form->ModelCode.get());
        const QStringList files = lists.first().split('\n');
        QCOMPARE(files.size(), 14);
        QCOMPARE(files.at(0), kit.path("src/com/acme/oa/notice/action/NoticeDeleteAction.java"));
        QCOMPARE(files.at(9), kit.path("src/springconfig/applicationContext-notice.xml"));
        checkButtons(kit, 3);

        // A second generation reuses the window, and checks every page again.
        kit.dialogs.push(Dialogs::Ok);
        kit.click("goBtn");
        QCOMPARE(askedTexts(kit.dialogs), QStringList({WizardKit::noConditions(), WizardKit::noConditions()}));
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.at(1), shown.at(0));
        QCOMPARE(shown.at(1), getCodeMaker());
        QVERIFY(!driver.timedOut);
        // Closed without a run: no menu registration offered.
        QCOMPARE(registrations, 0);
    }
};

CODER_TEST_MAIN(TestNewModel)
#include "tst_newmodel.moc"
