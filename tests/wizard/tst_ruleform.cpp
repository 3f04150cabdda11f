#include "DialogsKit.h"

#include "wizard/EventForms.h"
#include "wizard/MethodForms.h"
#include "wizard/RuleFormUnit.h"
#include "wizard/RulesUnit.h"
#include "wizard/CompareUnit.h"
#include <QLabel>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTimer>

#include <memory>

namespace {

QStringList Keys(const TStringArr &s)
{
    return s.Keys;
}

QString Value(const TStringArr &s, const QString &key)
{
    return s.contains(key) ? s.Get(key) : QStringLiteral("<absent>");
}

} // namespace

// One row of the form grid as page 3 keeps it.
struct FieldRow
{
    TStringArr Settings;
    QStringList Rules;
    QStringList Events;
    bool NeedCheck = false;
    QString Description = QStringLiteral("用户名");
};

// The validation editor, its text formats and its sub-dialogs.
class TestRuleForm : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramFolder> program;
    std::unique_ptr<ServedLists> lists;

    // Opens the editor for Row; Step acts inside it and returns the button to
    // press at the end (or an empty name to press nothing more).
    bool Edit(FieldRow &row, bool pageTeach, bool pageRight, const std::function<QString(TRuleFactory *)> &step)
    {
        ModalDriver<TRuleFactory> driver([&](TRuleFactory *f) {
            const QString button = step(f);
            if (!button.isEmpty())
                clickButton(f, button);
            return true;
        }, 30000);
        const bool ok = editFieldRule(row.Settings, row.Rules, row.Events, row.NeedCheck, row.Description,
                                      pageTeach, pageRight);
        return driver.verify() && ok;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(serveRepositoryLists(program, lists));
    }

    void cleanupTestCase() { lists.reset(); }

    // The frame blinks twelve ticks after creation and eleven on every later
    // showing, and always ends at its normal width.
    void attentionFrameBlinks()
    {
        TRuleFactory f;
        QVERIFY(f.Timer->isActive());
        QCOMPARE(f.Timer->interval(), 100);
        QCOMPARE(f.Shape->width(), TRuleFactory::ShapeWidth);
        QCOMPARE(f.Shape->height(), TRuleFactory::ShapeHeight);
        for (int showing = 0; showing < 2; ++showing) {
            int ticks = 0;
            QList<int> widths;
            auto c = connect(f.Timer, &QTimer::timeout, [&] { ++ticks; });
            auto w = connect(f.Timer, &QTimer::timeout, &f, [&] { widths << f.Shape->width(); }, Qt::QueuedConnection);
            ModalDriver<TRuleFactory> driver([&](TRuleFactory *d) {
                if (d->Timer->isActive())
                    return false;
                QTest::qWait(300); // no tick once the blinking has stopped, three intervals on
                return clickButton(d, QStringLiteral("bsSkinButton5"));
            }, 20000);
            f.exec();
            disconnect(c);
            disconnect(w);
            QCOMPARE(ticks, showing == 0 ? 12 : 11);
            QCOMPARE(f.Shape->width(), TRuleFactory::ShapeWidth);
            QCOMPARE(f.Shape->Tag, 1);
            QVERIFY(widths.contains(TRuleFactory::ShapeWideWidth));
        }
    }

    void firstOpeningShowsDefaults()
    {
        FieldRow row;
        bool checked = false;
        const bool ok = Edit(row, true, false, [&](TRuleFactory *f) {
            checked = true;
            [&] {
                QCOMPARE(f->windowTitle(), QStringLiteral("定义验证规则"));
                QCOMPARE(f->realName->text(), QStringLiteral("用户名"));
                QVERIFY(f->valid->isChecked());
                QVERIFY(f->showTeachMessage->isChecked()); // as the page's box
                QVERIFY(!f->showRightMessage->isChecked());
                QVERIFY(f->teachMessage->isEnabledTo(f->bsSkinGroupBox2));
                QVERIFY(!f->rightMessage->isEnabledTo(f->bsSkinGroupBox2));
                QCOMPARE(f->teachMessage->currentText(), QString());
                QCOMPARE(f->onCheck->currentText(), QString());
                QCOMPARE(f->events->count(), 0);
                QCOMPARE(f->rules->toPlainText(), QString());
                QVERIFY(!f->needCheck->isChecked());
                for (QGroupBox *g : {f->bsSkinGroupBox1, f->bsSkinGroupBox2, f->bsSkinGroupBox3, f->bsSkinGroupBox5})
                    QVERIFY(!g->isEnabled());
                QVERIFY(!f->realName->isEnabled());
                QVERIFY(!f->onCheck->hasFocus());
                // the switch enables the groups at once
                clickCheck(f->needCheck);
                QVERIFY(f->bsSkinGroupBox1->isEnabled());
                QVERIFY(f->bsSkinGroupBox5->isEnabled());
                QVERIFY(f->realName->isEnabled());
            }();
            return QStringLiteral("bsSkinButton5");
        });
        QVERIFY(checked);
        QVERIFY(!ok);
        // cancelled: only the description stored as the true name stays
        QCOMPARE(Keys(row.Settings), QStringList({"realName"}));
        QCOMPARE(row.Settings.Get("realName"), QStringLiteral("用户名"));
        QVERIFY(!row.NeedCheck);
        QVERIFY(row.Rules.isEmpty());
    }

    void messageSwitchesStoreDeviationsOnly()
    {
        FieldRow row;
        // page shows right messages: unchecking the field's box stores "no"
        QVERIFY(Edit(row, false, true, [](TRuleFactory *f) {
            clickCheck(f->needCheck);
            if (!f->showRightMessage->isChecked()) {
                failNow(QStringLiteral("the field's box does not follow the page"));
                return QString();
            }
            clickCheck(f->showRightMessage);
            clickCheck(f->showTeachMessage); // page hides hints: "yes"
            return QStringLiteral("bsSkinButton4");
        }));
        QCOMPARE(Value(row.Settings, "showRightMessage"), QStringLiteral("no"));
        QCOMPARE(Value(row.Settings, "showTeachMessage"), QStringLiteral("yes"));
        QVERIFY(row.NeedCheck);

        bool shown = true;
        QVERIFY(Edit(row, false, true, [&](TRuleFactory *f) {
            shown = f->showRightMessage->isChecked() || !f->showTeachMessage->isChecked() || f->rightMessage->isEnabled();
            clickCheck(f->showRightMessage);
            return QStringLiteral("bsSkinButton4");
        }));
        QVERIFY(!shown);
        QCOMPARE(Value(row.Settings, "showRightMessage"), QStringLiteral("<absent>"));
        QCOMPARE(Value(row.Settings, "showTeachMessage"), QStringLiteral("yes"));
    }

    void skipBoxAndMessages()
    {
        FieldRow row;
        row.Settings.Put("realName", "R");
        row.Settings.Put("teachMessage", "old hint");
        row.Settings.Put("rightMessage", "old right");
        row.NeedCheck = true;
        QVERIFY(Edit(row, true, true, [](TRuleFactory *f) {
            clickCheck(f->valid);
            f->teachMessage->setEditText(QString());
            f->rightMessage->setEditText(QString());
            return QStringLiteral("bsSkinButton4");
        }));
        QCOMPARE(Keys(row.Settings), QStringList({"realName", "valid"}));
        QCOMPARE(row.Settings.Get("valid"), QStringLiteral("no"));
        bool unchecked = false;
        QVERIFY(Edit(row, true, true, [&](TRuleFactory *f) {
            unchecked = !f->valid->isChecked();
            clickCheck(f->valid);
            f->realName->clear(); // an empty true name is accepted
            return QStringLiteral("bsSkinButton4");
        }));
        QVERIFY(unchecked);
        QCOMPARE(Keys(row.Settings), QStringList({"realName"}));
        QCOMPARE(row.Settings.Get("realName"), QString());
    }

    // Cancel after editing leaves the row as it was.
    void cancelKeepsTheRow()
    {
        FieldRow row;
        row.Settings.Put("realName", "R");
        row.Settings.Put("valid", "no");
        row.Rules = QStringList{"must:{}"};
        row.Events = QStringList{"onblur>"};
        row.NeedCheck = true;
        const FieldRow before = row;
        QVERIFY(!Edit(row, false, false, [](TRuleFactory *f) {
            clickCheck(f->valid);
            clickCheck(f->needCheck);
            f->rules->setPlainText("x:{}");
            f->events->clear();
            return QStringLiteral("bsSkinButton5");
        }));
        QCOMPARE(row.Settings.Keys, before.Settings.Keys);
        QCOMPARE(row.Settings.Values, before.Settings.Values);
        QCOMPARE(row.Rules, before.Rules);
        QCOMPARE(row.Events, before.Events);
        QCOMPARE(row.NeedCheck, true);
    }

    void handTypedRuleLinesAreKept_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("two lines") << "a:{}\nb:{}" << QStringList{"a:{}", "b:{}"};
        QTest::newRow("empty line inside") << "a:{}\n\nb:{}" << QStringList{"a:{}", "", "b:{}"};
        QTest::newRow("break at the end") << "a:{}\n" << QStringList{"a:{}"};
        QTest::newRow("empty last line") << "a:{}\n\n" << QStringList{"a:{}", ""};
        QTest::newRow("nothing") << "" << QStringList{};
        QTest::newRow("one empty line") << "\n" << QStringList{""};
    }

    void handTypedRuleLinesAreKept()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, stored);
        FieldRow row;
        row.NeedCheck = true;
        QVERIFY(Edit(row, false, false, [&](TRuleFactory *f) {
            f->rules->setPlainText(typed);
            return QStringLiteral("bsSkinButton4");
        }));
        QCOMPARE(row.Rules, stored);
        // and the same lines come back on the next opening
        QVERIFY(Edit(row, false, false, [](TRuleFactory *) { return QStringLiteral("bsSkinButton4"); }));
        QCOMPARE(row.Rules, stored);
    }

    void rulesComeFromTheChooser()
    {
        FieldRow row;
        row.NeedCheck = true;
        row.Rules = QStringList{"typed:{}"};
        QString help;
        QVERIFY(Edit(row, false, false, [&](TRuleFactory *f) {
            f->realName->setText(QStringLiteral("密码"));
            // a rule with message, parameter and warning
            ModalDriver<TRulesChoose> choose([&](TRulesChoose *c) {
                pickEntry(c->rulesList, RuleNames.indexOf("suffix"));
                clickButton(c, QStringLiteral("bsSkinButton1"));
                help = c->HelpLable->text();
                c->params->setText("jpg,png");
                c->message->setText(QStringLiteral("只能是'图片'"));
                clickCheck(c->isWarn);
                return clickButton(c, QStringLiteral("Button2"));
            }, 20000);
            clickButton(f, QStringLiteral("bsSkinButton3"));
            // a comparison array without a message
            ModalDriver<TCompareForm> compare([](TCompareForm *d) {
                pickEntry(d->action, 1);
                d->CPname->setEditText("5");
                return clickButton(d, QStringLiteral("bsSkinButton3"));
            }, 20000);
            ModalDriver<TRulesChoose> array([&](TRulesChoose *c) {
                pickEntry(c->rulesList, RuleNames.indexOf("compareLength"));
                clickButton(c, QStringLiteral("bsSkinButton1"));
                clickCheck(c->isWarn);
                return clickButton(c, QStringLiteral("Button2"));
            }, 20000);
            clickButton(f, QStringLiteral("bsSkinButton3"));
            // cancelled: nothing appended
            ModalDriver<TRulesChoose> cancel([](TRulesChoose *c) {
                pickEntry(c->rulesList, 0);
                clickButton(c, QStringLiteral("bsSkinButton1"));
                return clickButton(c, QStringLiteral("bsSkinButton3"));
            }, 20000);
            clickButton(f, QStringLiteral("bsSkinButton3"));
            return QStringLiteral("bsSkinButton4");
        }));
        QVERIFY(help.contains(QStringLiteral("密码文件类型错误")));
        QCOMPARE(row.Rules, QStringList({"typed:{}", QStringLiteral("suffix:{message:'只能是'图片'',params:'jpg,png',isWarn:true}"),
                                         "compareLength:{params:['>=5'],isWarn:true}"}));
    }

    void eventsAddedAndRemoved()
    {
        FieldRow row;
        row.NeedCheck = true;
        row.Events = QStringList{"onfocus>", "onblur>tip"};
        DialogScript dialogs;
        QVERIFY(Edit(row, false, false, [&](TRuleFactory *f) {
            ModalDriver<TEventForm> add([](TEventForm *e) {
                pickEntry(e->events, 2);
                pickEntry(e->chkName, 3);
                tickEntries(e->appName, {1});
                return clickButton(e, QStringLiteral("bsSkinButton3"));
            }, 20000);
            clickButton(f, QStringLiteral("bsSkinButton1"));
            ModalDriver<TEventForm> none([](TEventForm *e) { return clickButton(e, QStringLiteral("bsSkinButton3")); }, 20000);
            clickButton(f, QStringLiteral("bsSkinButton1"));
            ModalDriver<TEventForm> cancel([](TEventForm *e) {
                pickEntry(e->events, 0);
                return clickButton(e, QStringLiteral("bsSkinButton4"));
            }, 20000);
            clickButton(f, QStringLiteral("bsSkinButton1"));
            f->events->setCurrentRow(0);
            dialogs.push(Dialogs::Cancel);
            clickButton(f, QStringLiteral("bsSkinButton2"));
            dialogs.push(Dialogs::Ok);
            clickButton(f, QStringLiteral("bsSkinButton2"));
            return QStringLiteral("bsSkinButton4");
        }));
        QCOMPARE(row.Events, QStringList({"onblur>tip", "onkeyup>checkSelf,lhgAlert", ""}));
        QCOMPARE(dialogs.asked.size(), 2);
        QCOMPARE(dialogs.asked.at(0).caption, QStringLiteral("确定移除吗？"));
        QCOMPARE(dialogs.asked.at(0).defaultButton, int(Dialogs::Cancel));
    }

    void checkMethodBoxOpensItsDialog()
    {
        FieldRow row;
        row.NeedCheck = true;
        row.Settings.Put("onCheck", "old>");
        int opened = 0;
        int tabbed = 0;
        QVERIFY(Edit(row, false, false, [&](TRuleFactory *f) {
            ModalDriver<TMethodForm> nothing([&](TMethodForm *m) {
                ++opened;
                return clickButton(m, QStringLiteral("bsSkinButton3"));
            }, 20000);
            QTest::mouseClick(f->onCheck->lineEdit(), Qt::LeftButton);
            QTest::qWait(200); // no second method dialog when the focus comes back, within 200 ms
            return QStringLiteral("bsSkinButton4");
        }));
        QCOMPARE(opened, 1);
        QCOMPARE(row.Settings.Get("onCheck"), QStringLiteral(">"));

        QVERIFY(Edit(row, false, false, [&](TRuleFactory *f) {
            ModalDriver<TMethodForm> cancel([&](TMethodForm *m) {
                ++opened;
                pickEntry(m->chkName, 0);
                return clickButton(m, QStringLiteral("bsSkinButton4"));
            }, 20000);
            f->activateWindow();
            if (!QTest::qWaitForWindowActive(f)) {
                failNow(QStringLiteral("editor not active"));
                return QString();
            }
            // the hint box is disabled, so the tab key goes on to the check-method box
            f->showTeachMessage->setFocus(Qt::MouseFocusReason);
            QTest::keyClick(f->showTeachMessage, Qt::Key_Tab);
            tabbed = opened; // the dialog ran on tabbing in
            return QStringLiteral("bsSkinButton4");
        }));
        QCOMPARE(tabbed, 2);
        QCOMPARE(row.Settings.Get("onCheck"), QStringLiteral(">"));
    }
};

CODER_TEST_MAIN(TestRuleForm)
#include "tst_ruleform.moc"
