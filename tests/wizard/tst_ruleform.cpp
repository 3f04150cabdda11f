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
    return s.Contains(key) ? s.Get(key) : QStringLiteral("<absent>");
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
                ClickButton(f, button);
            return true;
        }, 30000);
        const bool ok = EditFieldRule(row.Settings, row.Rules, row.Events, row.NeedCheck, row.Description,
                                      pageTeach, pageRight);
        return driver.Verify() && ok;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(ServeRepositoryLists(program, lists));
    }

    void cleanupTestCase() { lists.reset(); }

    void ruleLines_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("params");
        QTest::addColumn<bool>("warn");
        QTest::addColumn<QString>("line");
        QTest::newRow("nothing") << "" << "" << false << "K:{}";
        QTest::newRow("message") << "M" << "" << false << "K:{message:'M'}";
        QTest::newRow("params") << "" << "P" << false << "K:{params:'P'}";
        QTest::newRow("array") << "" << "['>=5']" << false << "K:{params:['>=5']}";
        QTest::newRow("warn") << "" << "" << true << "K:{isWarn:true}";
        QTest::newRow("message, params") << "M" << "P" << false << "K:{message:'M',params:'P'}";
        QTest::newRow("message, warn") << "M" << "" << true << "K:{message:'M',isWarn:true}";
        QTest::newRow("params, warn") << "" << "P" << true << "K:{params:'P',isWarn:true}";
        QTest::newRow("all, array") << "M" << "['a','b']" << true << "K:{message:'M',params:['a','b'],isWarn:true}";
        QTest::newRow("quote copied") << "it's" << "a'b" << false << "K:{message:'it's',params:'a'b'}";
        QTest::newRow("bracket anywhere") << "" << "a]b" << false << "K:{params:a]b}";
        QTest::newRow("blanks kept") << " " << " x " << false << "K:{message:' ',params:' x '}";
    }

    void ruleLines()
    {
        QFETCH(QString, message);
        QFETCH(QString, params);
        QFETCH(bool, warn);
        QFETCH(QString, line);
        QCOMPARE(RuleLine(QStringLiteral("K"), message, params, warn), line);
    }

    void eventLinesAndCheckMethodTexts()
    {
        QCOMPARE(EventLine("E", "C", "X,Y"), QStringLiteral("E>C,X,Y"));
        QCOMPARE(EventLine("E", "", "X,Y"), QStringLiteral("E>X,Y"));
        QCOMPARE(EventLine("E", "C", ""), QStringLiteral("E>C,"));
        QCOMPARE(EventLine("E", "", ""), QStringLiteral("E>"));
        QCOMPARE(EventLine("", "C", "X"), QString());
        QCOMPARE(CheckMethodText("C", "X,Y"), QStringLiteral("C>X,Y"));
        QCOMPARE(CheckMethodText("", ""), QStringLiteral(">"));
    }

    void fieldSettings_data()
    {
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("teach");
        QTest::addColumn<QString>("right");
        QTest::addColumn<bool>("showTeach");
        QTest::addColumn<bool>("showRight");
        QTest::addColumn<bool>("pageTeach");
        QTest::addColumn<bool>("pageRight");
        QTest::addColumn<QString>("onCheck");
        QTest::addColumn<QStringList>("stored"); // key=value in order
        QTest::newRow("defaults") << true << "" << "" << false << false << false << false << ""
                                  << QStringList{"realName=N"};
        QTest::newRow("skip unchecked") << false << "" << "" << true << true << true << true << ""
                                        << QStringList{"realName=N", "valid=no"};
        QTest::newRow("field shows, page does not") << true << "" << "" << true << false << false << false << ""
                                                    << QStringList{"realName=N", "showTeachMessage=yes"};
        QTest::newRow("field hides, page shows") << true << "" << "" << false << false << false << true << ""
                                                 << QStringList{"realName=N", "showRightMessage=no"};
        QTest::newRow("all in order") << false << "T" << "R" << true << false << false << true << "C>X"
                                      << QStringList{"realName=N", "valid=no", "teachMessage=T", "rightMessage=R",
                                                     "showTeachMessage=yes", "showRightMessage=no", "onCheck=C>X"};
        QTest::newRow("blanks are text") << true << " " << "" << true << true << true << true << " "
                                         << QStringList{"realName=N", "teachMessage= ", "onCheck= "};
    }

    void fieldSettings()
    {
        QFETCH(bool, valid);
        QFETCH(QString, teach);
        QFETCH(QString, right);
        QFETCH(bool, showTeach);
        QFETCH(bool, showRight);
        QFETCH(bool, pageTeach);
        QFETCH(bool, pageRight);
        QFETCH(QString, onCheck);
        QFETCH(QStringList, stored);
        TFieldSettings f;
        f.RealName = QStringLiteral("N");
        f.Valid = valid;
        f.TeachMessage = teach;
        f.RightMessage = right;
        f.ShowTeachMessage = showTeach;
        f.ShowRightMessage = showRight;
        f.OnCheck = onCheck;
        TStringArr s;
        s.Put(QStringLiteral("old"), QStringLiteral("gone"));
        WriteFieldSettings(s, f, pageTeach, pageRight);
        QStringList got;
        for (int i = 0; i < s.Count(); ++i)
            got << s.Keys.at(i) + QLatin1Char('=') + s.Values.at(i);
        QCOMPARE(got, stored);
        // and back: what the editor shows is what was stored
        const TFieldSettings back = ReadFieldSettings(s, pageTeach, pageRight);
        QCOMPARE(back.Valid, valid);
        QCOMPARE(back.ShowTeachMessage, showTeach);
        QCOMPARE(back.ShowRightMessage, showRight);
        QCOMPARE(back.TeachMessage, teach);
        QCOMPARE(back.OnCheck, onCheck);
    }

    void readingStoredSettings_data()
    {
        QTest::addColumn<QString>("valid");
        QTest::addColumn<QString>("show");
        QTest::addColumn<bool>("page");
        QTest::addColumn<bool>("validBox");
        QTest::addColumn<bool>("showBox");
        QTest::newRow("missing") << "<absent>" << "<absent>" << true << true << true;
        QTest::newRow("yes") << "yes" << "yes" << false << true << true;
        QTest::newRow("no") << "no" << "no" << true << false << false;
        QTest::newRow("empty") << "" << "" << false << true << false;
        QTest::newRow("other text") << "maybe" << "maybe" << true << false << true;
    }

    void readingStoredSettings()
    {
        QFETCH(QString, valid);
        QFETCH(QString, show);
        QFETCH(bool, page);
        QFETCH(bool, validBox);
        QFETCH(bool, showBox);
        TStringArr s;
        if (valid != QStringLiteral("<absent>"))
            s.Put("valid", valid);
        if (show != QStringLiteral("<absent>"))
            s.Put("showTeachMessage", show);
        const TFieldSettings f = ReadFieldSettings(s, page, !page);
        QCOMPARE(f.Valid, validBox);
        QCOMPARE(f.ShowTeachMessage, showBox);
        QCOMPARE(f.ShowRightMessage, !page); // a missing key takes the page's box
    }

    void pageSettings()
    {
        TStringArr s;
        s.Put(QStringLiteral("realName"), QStringLiteral("x"));
        WritePageSettings(s, "T", "", true, false, ">");
        QCOMPARE(Keys(s), QStringList({"teachMessage", "showTeachMessage", "onCheck"}));
        QCOMPARE(s.Get("onCheck"), QStringLiteral(">"));
        WritePageSettings(s, "", "R", false, true, "");
        QCOMPARE(Keys(s), QStringList({"rightMessage", "showRightMessage", "onCheck"}));
    }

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
                return ClickButton(d, QStringLiteral("bsSkinButton5"));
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
                ClickCheck(f->needCheck);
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
            ClickCheck(f->needCheck);
            if (!f->showRightMessage->isChecked()) {
                FailNow(QStringLiteral("the field's box does not follow the page"));
                return QString();
            }
            ClickCheck(f->showRightMessage);
            ClickCheck(f->showTeachMessage); // page hides hints: "yes"
            return QStringLiteral("bsSkinButton4");
        }));
        QCOMPARE(Value(row.Settings, "showRightMessage"), QStringLiteral("no"));
        QCOMPARE(Value(row.Settings, "showTeachMessage"), QStringLiteral("yes"));
        QVERIFY(row.NeedCheck);

        bool shown = true;
        QVERIFY(Edit(row, false, true, [&](TRuleFactory *f) {
            shown = f->showRightMessage->isChecked() || !f->showTeachMessage->isChecked() || f->rightMessage->isEnabled();
            ClickCheck(f->showRightMessage);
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
            ClickCheck(f->valid);
            f->teachMessage->setEditText(QString());
            f->rightMessage->setEditText(QString());
            return QStringLiteral("bsSkinButton4");
        }));
        QCOMPARE(Keys(row.Settings), QStringList({"realName", "valid"}));
        QCOMPARE(row.Settings.Get("valid"), QStringLiteral("no"));
        bool unchecked = false;
        QVERIFY(Edit(row, true, true, [&](TRuleFactory *f) {
            unchecked = !f->valid->isChecked();
            ClickCheck(f->valid);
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
            ClickCheck(f->valid);
            ClickCheck(f->needCheck);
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
                PickEntry(c->rulesList, RuleNames.indexOf("suffix"));
                ClickButton(c, QStringLiteral("bsSkinButton1"));
                help = c->HelpLable->text();
                c->params->setText("jpg,png");
                c->message->setText(QStringLiteral("只能是'图片'"));
                ClickCheck(c->isWarn);
                return ClickButton(c, QStringLiteral("Button2"));
            }, 20000);
            ClickButton(f, QStringLiteral("bsSkinButton3"));
            // a comparison array without a message
            ModalDriver<TCompareForm> compare([](TCompareForm *d) {
                PickEntry(d->action, 1);
                d->CPname->setEditText("5");
                return ClickButton(d, QStringLiteral("bsSkinButton3"));
            }, 20000);
            ModalDriver<TRulesChoose> array([&](TRulesChoose *c) {
                PickEntry(c->rulesList, RuleNames.indexOf("compareLength"));
                ClickButton(c, QStringLiteral("bsSkinButton1"));
                ClickCheck(c->isWarn);
                return ClickButton(c, QStringLiteral("Button2"));
            }, 20000);
            ClickButton(f, QStringLiteral("bsSkinButton3"));
            // cancelled: nothing appended
            ModalDriver<TRulesChoose> cancel([](TRulesChoose *c) {
                PickEntry(c->rulesList, 0);
                ClickButton(c, QStringLiteral("bsSkinButton1"));
                return ClickButton(c, QStringLiteral("bsSkinButton3"));
            }, 20000);
            ClickButton(f, QStringLiteral("bsSkinButton3"));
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
                PickEntry(e->events, 2);
                PickEntry(e->chkName, 3);
                TickEntries(e->appName, {1});
                return ClickButton(e, QStringLiteral("bsSkinButton3"));
            }, 20000);
            ClickButton(f, QStringLiteral("bsSkinButton1"));
            ModalDriver<TEventForm> none([](TEventForm *e) { return ClickButton(e, QStringLiteral("bsSkinButton3")); }, 20000);
            ClickButton(f, QStringLiteral("bsSkinButton1"));
            ModalDriver<TEventForm> cancel([](TEventForm *e) {
                PickEntry(e->events, 0);
                return ClickButton(e, QStringLiteral("bsSkinButton4"));
            }, 20000);
            ClickButton(f, QStringLiteral("bsSkinButton1"));
            f->events->setCurrentRow(0);
            dialogs.push(Dialogs::Cancel);
            ClickButton(f, QStringLiteral("bsSkinButton2"));
            dialogs.push(Dialogs::Ok);
            ClickButton(f, QStringLiteral("bsSkinButton2"));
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
                return ClickButton(m, QStringLiteral("bsSkinButton3"));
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
                PickEntry(m->chkName, 0);
                return ClickButton(m, QStringLiteral("bsSkinButton4"));
            }, 20000);
            f->activateWindow();
            if (!QTest::qWaitForWindowActive(f)) {
                FailNow(QStringLiteral("editor not active"));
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
