// The wizard and its dialogs driven from the keyboard.

#include "DialogsKit.h"

#include "core/Look.h"
#include "wizard/MethodForms.h"
#include "wizard/RuleFormUnit.h"
#include "wizard/ThreeUnit.h"
#include "wizard/TwoUnit.h"
#include "wizard/TypesUnit.h"
#include "wizard/WizardGrid.h"
#include "wizard/getDataLib.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QWindow>
#include <QMessageBox>

namespace {

// A key as the user presses it: to the window, which hands it to its focus.
void press(QWidget *w, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWindow *window = w->window()->windowHandle();
    QVERIFY(window);
    QTest::keyClick(window, key, modifiers);
}

// Presses Enter (or the keypad's Enter).
void pressEnter(QWidget *w, Qt::Key key = Qt::Key_Return)
{
    press(w, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
}

// Whether a window of type W was shown modally while Act ran; it is rejected.
template <typename W>
bool opened(const std::function<void()> &act)
{
    bool seen = false;
    ModalDriver<W> driver([&](W *window) {
        seen = true;
        window->reject();
        return true;
    }, 30000);
    act();
    return seen && !driver.timedOut;
}

} // namespace

class TestKeys : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { setUpApplication(); }

    // Filled grids and added rows have a current data row, so the buttons act
    // without a click into the grid first.
    void gridButtonsActWithoutAClick()
    {
        WizardKit kit;
        kit.prepareFormPage();
        kit.show();
        kit.fillNotice();
        kit.dialogs.setDefault(Dialogs::Ok);
        kit.click(QStringLiteral("nextBtn"));
        TTwoModel *two = kit.form->TwoModel;
        QVERIFY(two->isVisible());
        WizardGrid *list = two->ListGrid;
        QCOMPARE(list->Row(), 1);
        const QStringList first = list->rowCells(1), second = list->rowCells(2);
        QTest::mouseClick(two->bsSkinButton7, Qt::LeftButton); // 下移
        QCOMPARE(list->rowCells(2).mid(1), first.mid(1));
        QTest::mouseClick(two->bsSkinButton6, Qt::LeftButton); // 上移
        QCOMPARE(list->rowCells(1), first);
        QVERIFY(opened<TGetData>([&] { QTest::mouseClick(two->bsSkinButton5, Qt::LeftButton); })); // 定义取数
        const int rows = list->RowCount();
        QTest::mouseClick(two->bsSkinButton1, Qt::LeftButton); // 删除
        QCOMPARE(list->RowCount(), rows - 1);
        QCOMPARE(list->rowCells(1).mid(1), second.mid(1));

        // the empty condition grid: its first added row is current
        WizardGrid *conditions = two->CondGrid;
        QCOMPARE(conditions->Row(), 0);
        QTest::mouseClick(two->bsSkinButton2, Qt::LeftButton); // 增加
        QCOMPARE(conditions->Row(), 1);
        QTest::mouseClick(two->bsSkinButton3, Qt::LeftButton); // 删除
        QCOMPARE(conditions->RowCount(), 1);

        kit.click(QStringLiteral("nextBtn"));
        TThreeModel *three = kit.form->ThreeModel;
        QVERIFY(three->isVisible());
        QCOMPARE(three->Grid->Row(), 1);
        QVERIFY(opened<TRuleFactory>([&] { QTest::mouseClick(three->bsSkinButton6, Qt::LeftButton); })); // 验证规则设置
    }

    // Enter and Space on a folder of page 1's tree do what a click does.
    void treeTakesEnterAndSpace_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("return") << int(Qt::Key_Return);
        QTest::newRow("keypad enter") << int(Qt::Key_Enter);
        QTest::newRow("space") << int(Qt::Key_Space);
    }

    void treeTakesEnterAndSpace()
    {
        QFETCH(int, key);
        WizardKit kit;
        kit.show();
        kit.chooseProject(kit.project);
        kit.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(kit.form.get()));
        QTreeWidget *tree = kit.child<QTreeWidget>(QStringLiteral("treeshell"));
        QTreeWidgetItem *domain = kit.treeItem(QStringLiteral("src/com/acme/oa/notice/domain"));
        QVERIFY(domain);
        tree->setFocus();
        QTRY_VERIFY(tree->hasFocus());
        // The keyboard moves to the folder: its parent, then one down.
        tree->setCurrentItem(domain->parent());
        press(tree, Qt::Key_Down);
        QCOMPARE(tree->currentItem(), domain);
        QCOMPARE(kit.text("modelPath"), QString());
        press(tree, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QVERIFY2(kit.dialogs.asked.isEmpty(), qPrintable(askedTexts(kit.dialogs).join('|')));
        QCOMPARE(kit.text("modelPath"), kit.path(QStringLiteral("src/com/acme/oa/notice")));
        QCOMPARE(kit.text("modelJava"), QStringLiteral("Notice.java"));
        QCOMPARE(kit.text("hibernateFileName"), kit.path(QStringLiteral("src/hibernatemap/Notice.hbm.xml")));
    }

    // Enter on a focused button presses it, on a page and in a dialog.
    void enterPressesTheFocusedButton_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("return") << int(Qt::Key_Return);
        QTest::newRow("keypad enter") << int(Qt::Key_Enter);
    }

    void enterPressesTheFocusedButton()
    {
        QFETCH(int, key);
        WizardKit kit;
        kit.show();
        kit.fillNotice();
        kit.form->activateWindow();
        QPushButton *next = kit.form->nextBtn;
        next->setFocus();
        QTRY_VERIFY(next->hasFocus());
        pressEnter(next, Qt::Key(key));
        QCOMPARE(kit.form->CurrentPage, 1);

        ServedLists lists(sourceDir() + QStringLiteral("/codeserver"));
        TTypesForm types;
        for (QPushButton *button : {types.bsSkinButton1, types.bsSkinButton2}) {
            types.show();
            QVERIFY(QTest::qWaitForWindowExposed(&types));
            types.activateWindow();
            button->setFocus();
            QTRY_VERIFY(button->hasFocus());
            pressEnter(button, Qt::Key(key));
            QVERIFY(!types.isVisible());
            QCOMPARE(types.result(), button == types.bsSkinButton1 ? int(QDialog::Accepted) : int(QDialog::Rejected));
        }
    }

    // Enter in a message box presses its default button, Cancel where Cancel is
    // the default; in the input box it is OK.
    void enterInMessageBoxes_data()
    {
        QTest::addColumn<int>("defaultButton");
        QTest::newRow("OK") << int(Dialogs::Ok);
        QTest::newRow("Cancel") << int(Dialogs::Cancel);
    }

    void enterInMessageBoxes()
    {
        QFETCH(int, defaultButton);
        Dialogs::setHandler(nullptr);
        ModalDriver<QMessageBox> driver([](QMessageBox *box) {
            pressEnter(box);
            return true;
        }, 30000);
        const int pressed = Dialogs::message(QStringLiteral("确定移除吗？"), QStringLiteral("请注意：此操作不可恢复！"),
                                             Dialogs::Icon::Warning, Dialogs::Ok | Dialogs::Cancel, defaultButton);
        QVERIFY(!driver.timedOut);
        QCOMPARE(pressed, defaultButton);

        ModalDriver<QInputDialog> typing([](QInputDialog *box) {
            QLineEdit *edit = box->findChild<QLineEdit *>();
            if (!edit)
                return false;
            QTest::keyClicks(edit, QStringLiteral("127.0.0.1:8741"));
            pressEnter(edit);
            return true;
        }, 30000);
        QCOMPARE(Dialogs::input(QStringLiteral("请输入服务器路径！"), QStringLiteral("路径："), QString()),
                 QStringLiteral("127.0.0.1:8741"));
        QVERIFY(!typing.timedOut);
    }

    // The tick lists of the event and check-method dialogs tick with the space bar.
    void tickListsTickWithSpace()
    {
        ProgramFolder program;
        program.prepare();
        ServedLists lists(sourceDir() + QStringLiteral("/codeserver"));
        const QList<QPair<QDialog *, CheckComboBox *>> dialogs = {
            {getEventForm(), getEventForm()->appName},
            {getMethodForm(), getMethodForm()->appName},
        };
        for (const auto &d : dialogs) {
            CheckComboBox *box = d.second;
            QVERIFY(box->Count() >= 2);
            d.first->show();
            QVERIFY(QTest::qWaitForWindowExposed(d.first));
            d.first->activateWindow();
            box->setFocus();
            QTRY_VERIFY(box->hasFocus());
            const QString first = box->itemText(0), second = box->itemText(1);
            press(box, Qt::Key_Space); // opens the list
            QTRY_VERIFY(box->view()->isVisible());
            QAbstractItemView *view = box->view();
            press(view, Qt::Key_Home);
            press(view, Qt::Key_Space);
            QCOMPARE(box->text(), first);
            press(view, Qt::Key_Down);
            press(view, Qt::Key_Space);
            QCOMPARE(box->text(), first + QLatin1Char(',') + second);
            QVERIFY(view->isVisible()); // the list stays open for more ticks
            press(view, Qt::Key_Up);
            press(view, Qt::Key_Space);
            QCOMPARE(box->text(), second);
            box->hidePopup();
            box->clearChecks();
            d.first->hide();
        }
    }
};

CODER_TEST_MAIN(TestKeys)
#include "tst_keys.moc"
