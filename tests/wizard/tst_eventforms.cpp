#include "DialogsKit.h"

#include "wizard/EventForms.h"
#include "wizard/MethodForms.h"
#include "wizard/RuleFormUnit.h"
#include "wizard/ValidationText.h"

#include <QApplication>
#include <QListWidget>
#include <QVBoxLayout>

#include <memory>

// The event and check-method dialogs against the sample code-server lists.
class TestEventForms : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramFolder> program;
    std::unique_ptr<ServedLists> lists;

    // Shows the event dialog through its caller, lets Step choose, then clicks
    // Button; returns whether the caller got OK and the line it built.
    bool runEvent(const std::function<void(TEventForm *)> &step, const QString &button, QString &line)
    {
        ModalDriver<TEventForm> driver([&](TEventForm *f) {
            step(f);
            return clickButton(f, button);
        }, 20000);
        const bool ok = chooseEventLine(line);
        return driver.verify() && ok;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(serveRepositoryLists(program, lists));
    }

    void cleanupTestCase() { lists.reset(); }

    void eventDialogOffersServerListsAndCheckSelf()
    {
        TEventForm *f = getEventForm();
        QCOMPARE(f->windowTitle(), QStringLiteral("事件选择"));
        QCOMPARE(Entries(f->chkName),
                 QStringList({"checkAll", "checkFirst", "checkOne", "checkSelf"}));
        QCOMPARE(Entries(f->events), QStringList({"onblur", "onchange", "onkeyup", "onfocus", "onclick"}));
        QCOMPARE(Entries(f->appName), QStringList({"tip", "lhgAlert", "alert", "focus", "highlight"}));
        QVERIFY(!f->chkName->isEditable());
        QVERIFY(!f->events->isEditable());

        TMethodForm *m = getMethodForm();
        QCOMPARE(m->windowTitle(), QStringLiteral("选择check方法"));
        QCOMPARE(Entries(m->chkName), QStringList({"checkAll", "checkFirst", "checkOne"}));
        QCOMPARE(Entries(m->appName), Entries(f->appName));
        // "~temp.bmp" served its purpose and is gone
        QVERIFY(!QFile::exists(program->file(QStringLiteral("~temp.bmp"))));
    }

    void eventLinesFromTheDialog_data()
    {
        QTest::addColumn<int>("event");
        QTest::addColumn<int>("check");
        QTest::addColumn<QList<int>>("ticks");
        QTest::addColumn<QString>("line");
        QTest::newRow("event, method, effects") << 1 << 0 << QList<int>{0, 2} << "onchange>checkAll,tip,alert";
        QTest::newRow("effects ticked upwards keep list order") << 0 << -1 << QList<int>{3, 1} << "onblur>lhgAlert,focus";
        QTest::newRow("event and method") << 0 << 3 << QList<int>{} << "onblur>checkSelf,";
        QTest::newRow("event alone") << 4 << -1 << QList<int>{} << "onclick>";
        QTest::newRow("ticked twice is unticked") << 2 << -1 << QList<int>{0, 1, 0} << "onkeyup>lhgAlert";
        QTest::newRow("no event") << -1 << 1 << QList<int>{0} << "";
    }

    void eventLinesFromTheDialog()
    {
        QFETCH(int, event);
        QFETCH(int, check);
        QFETCH(QList<int>, ticks);
        QFETCH(QString, line);
        QString built = QStringLiteral("unchanged");
        bool started = false;
        const bool ok = runEvent([&](TEventForm *f) {
            // every showing starts from an empty choice
            started = f->events->currentIndex() == -1 && f->chkName->currentIndex() == -1
                      && f->appName->text().isEmpty();
            if (event >= 0)
                pickEntry(f->events, event);
            if (check >= 0)
                pickEntry(f->chkName, check);
            tickEntries(f->appName, ticks);
        }, QStringLiteral("bsSkinButton3"), built);
        QVERIFY(started);
        QVERIFY(ok);
        QCOMPARE(built, line);
    }

    void tickListTextFollowsEveryTick()
    {
        CheckComboBox box;
        box.setItems({"x", "y", "z"});
        QStringList seen;
        connect(&box, &CheckComboBox::textChanged, [&](const QString &t) { seen << t; });
        box.show();
        tickEntries(&box, {2, 0, 2});
        QCOMPARE(seen, QStringList({"z", "x,z", "x"}));
        QCOMPARE(box.text(), QStringLiteral("x"));
        QCOMPARE(box.currentIndex(), -1);
        box.clearChecks();
        QCOMPARE(box.text(), QString());
    }

    void cancelBuildsNothing()
    {
        QString line = QStringLiteral("kept");
        const bool ok = runEvent([](TEventForm *f) { pickEntry(f->events, 0); }, QStringLiteral("bsSkinButton4"), line);
        QVERIFY(!ok);
        QCOMPARE(line, QStringLiteral("kept"));
    }

    void addAndRemoveOnAList()
    {
        QListWidget list;
        list.addItems({"a>", "b>"});
        ModalDriver<TEventForm> driver([](TEventForm *f) {
            pickEntry(f->events, 1);
            return clickButton(f, QStringLiteral("bsSkinButton3"));
        }, 20000);
        QVERIFY(addEventLine(&list));
        ModalDriver<TEventForm> empty([](TEventForm *f) { return clickButton(f, QStringLiteral("bsSkinButton3")); }, 20000);
        QVERIFY(addEventLine(&list));
        QCOMPARE(list.count(), 4);
        QCOMPARE(list.item(2)->text(), QStringLiteral("onchange>"));
        QCOMPARE(list.item(3)->text(), QString()); // an empty entry all the same

        DialogScript dialogs;
        dialogs.push(Dialogs::Cancel);
        list.setCurrentRow(0);
        QVERIFY(!removeEventLine(&list));
        QCOMPARE(list.count(), 4);
        QCOMPARE(dialogs.asked.size(), 1);
        const Dialogs::Request &r = dialogs.asked.first();
        QCOMPARE(r.caption, QStringLiteral("确定移除吗？"));
        QCOMPARE(r.text, QStringLiteral("请注意：此操作不可恢复！"));
        QCOMPARE(r.icon, Dialogs::Icon::Warning);
        QCOMPARE(r.buttons, int(Dialogs::Ok | Dialogs::Cancel));
        QCOMPARE(r.defaultButton, int(Dialogs::Cancel));

        dialogs.push(Dialogs::Ok);
        QVERIFY(removeEventLine(&list));
        QCOMPARE(list.count(), 3);
        QCOMPARE(list.item(0)->text(), QStringLiteral("b>"));

        // with nothing selected the question is still asked and nothing goes
        list.setCurrentRow(-1);
        dialogs.push(Dialogs::Ok);
        QVERIFY(!removeEventLine(&list));
        QCOMPARE(list.count(), 3);
        QCOMPARE(dialogs.asked.size(), 3);
    }

    void checkMethodTexts_data()
    {
        QTest::addColumn<int>("check");
        QTest::addColumn<QList<int>>("ticks");
        QTest::addColumn<QString>("text");
        QTest::newRow("method and effects") << 2 << QList<int>{4, 0} << "checkOne>tip,highlight";
        QTest::newRow("method alone") << 0 << QList<int>{} << "checkAll>";
        QTest::newRow("effects alone") << -1 << QList<int>{1} << ">lhgAlert";
        QTest::newRow("nothing chosen") << -1 << QList<int>{} << ">";
    }

    void checkMethodTexts()
    {
        QFETCH(int, check);
        QFETCH(QList<int>, ticks);
        QFETCH(QString, text);
        bool started = false;
        ModalDriver<TMethodForm> driver([&](TMethodForm *m) {
            started = m->chkName->currentIndex() == -1 && m->appName->text().isEmpty();
            if (check >= 0)
                pickEntry(m->chkName, check);
            tickEntries(m->appName, ticks);
            return clickButton(m, QStringLiteral("bsSkinButton3"));
        }, 20000);
        QString built;
        QVERIFY(chooseCheckMethod(built));
        QVERIFY(started);
        QCOMPARE(built, text);
    }

    // The box opens the dialog when it is entered, not when its window comes back.
    void checkMethodBoxOpensTheDialogOnEntering()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *other = new QLineEdit(&window);
        auto *box = new QComboBox(&window);
        box->setEditable(true);
        layout->addWidget(other);
        layout->addWidget(box);
        int entered = 0;
        onEnter(box, [&] {
            ++entered;
            runCheckMethodDialog(box, &window);
        });
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        other->setFocus();
        QCOMPARE(entered, 0);

        ModalDriver<TMethodForm> ok([](TMethodForm *m) {
            pickEntry(m->chkName, 1);
            return clickButton(m, QStringLiteral("bsSkinButton3"));
        }, 20000);
        QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
        QCOMPARE(entered, 1);
        QCOMPARE(box->currentText(), QStringLiteral("checkFirst>"));
        QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), box, 5000);
        QTest::qWait(100); // no entering from the focus coming back, within 100 ms
        QCOMPARE(QApplication::focusWidget(), box);
        QCOMPARE(entered, 1); // the focus coming back with the window is no entering
        box->lineEdit()->setCursorPosition(0);
        QTest::keyClicks(box, "x");
        QCOMPARE(box->currentText(), QStringLiteral("xcheckFirst>")); // typing is possible

        ModalDriver<TMethodForm> cancel([](TMethodForm *m) {
            pickEntry(m->chkName, 0);
            return clickButton(m, QStringLiteral("bsSkinButton4"));
        }, 20000);
        other->setFocus();
        QTest::keyClick(other, Qt::Key_Tab);
        QCOMPARE(entered, 2);
        QCOMPARE(box->currentText(), QStringLiteral("xcheckFirst>"));
    }

    void listsAreReadOncePerRun()
    {
        for (int i = 0; i < 2; ++i) {
            ModalDriver<TEventForm> driver([](TEventForm *f) { return clickButton(f, QStringLiteral("bsSkinButton4")); }, 20000);
            QString line;
            chooseEventLine(line);
        }
        QCOMPARE(lists->fetched(QStringLiteral("checkNames.txt")), 2); // one per dialog
        QCOMPARE(lists->fetched(QStringLiteral("appendNames.txt")), 2);
        QCOMPARE(lists->fetched(QStringLiteral("events.txt")), 1);
    }

    // Entries in file order, an empty line as an empty entry, GBK text.
    void entriesInFileOrder()
    {
        ServedLists odd(fixturePath(QStringLiteral("dialogs/odd")));
        TEventForm f;
        QCOMPARE(Entries(f.chkName), QStringList({"checkAll", "", QStringLiteral("中文检查"), "checkSelf"}));
        QCOMPARE(Entries(f.events), QStringList({"onblur", "", "onchange"}));
        TMethodForm m;
        QCOMPARE(Entries(m.chkName), QStringList({"checkAll", "", QStringLiteral("中文检查")}));
    }

    // A failed list is shown and ends the filling; what was read stays.
    void failedListLeavesWhatWasRead()
    {
        ServedLists broken(fixturePath(QStringLiteral("dialogs/broken")));
        DialogScript dialogs;
        TEventForm f;
        QCOMPARE(dialogs.asked.size(), 1);
        QCOMPARE(dialogs.asked.first().icon, Dialogs::Icon::Error);
        QCOMPARE(dialogs.asked.first().caption, QStringLiteral("提示"));
        QCOMPARE(Entries(f.chkName), QStringList({"checkAll", "checkOne"}));
        QCOMPARE(f.appName->Count(), 0);
        QCOMPARE(f.events->count(), 0);

        // the dialog still works: OK with nothing chosen
        ModalDriver<TEventForm> driver([](TEventForm *d) { return clickButton(d, QStringLiteral("bsSkinButton3")); }, 20000);
        QCOMPARE(f.exec(), int(QDialog::Accepted));
        QCOMPARE(EventLine(f.events->currentText(), f.chkName->currentText(), f.appName->text()), QString());
    }
};

CODER_TEST_MAIN(TestEventForms)
#include "tst_eventforms.moc"
