#include "DialogsKit.h"

#include "wizard/CompareUnit.h"
#include "wizard/RulesUnit.h"
#include "wizard/TypesUnit.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include <memory>

namespace {

PrototypePtr Field(const QString &name, const QString &label, bool own)
{
    auto p = std::make_shared<TPrototype>();
    p->Kind = QStringLiteral("property");
    p->Name = name;
    p->Label = label;
    p->Own = own;
    return p;
}

struct ChooserState
{
    bool paramsEnabled = false;
    bool paramsReadOnly = false;
    bool messageEnabled = false;
    bool messageReadOnly = false;
    bool okEnabled = false;
    bool warnEnabled = false;
    QString help;
    QString params;
};

ChooserState stateOf(TRulesChoose *c)
{
    ChooserState s;
    s.paramsEnabled = c->params->isEnabled();
    s.paramsReadOnly = c->params->isReadOnly();
    s.messageEnabled = c->message->isEnabled();
    s.messageReadOnly = c->message->isReadOnly();
    s.okEnabled = c->Button2->isEnabled();
    s.warnEnabled = c->isWarn->isEnabled();
    s.help = c->HelpLable->text();
    s.params = c->params->text();
    return s;
}

} // namespace

// The rule chooser with its type and comparison dialogs.
class TestRulesChoose : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramFolder> program;
    std::unique_ptr<ServedLists> lists;
    TModelCode model;

    // Picks the rule Key in the shown chooser and presses "选择、增加".
    static void choose(TRulesChoose *c, const QString &key)
    {
        const int row = RuleNames.indexOf(key);
        if (row < 0)
            return failNow(QStringLiteral("no rule ") + key);
        pickEntry(c->rulesList, row);
        clickButton(c, QStringLiteral("bsSkinButton1"));
    }

    // Runs the chooser modally; Step acts in it; it is closed with "取消".
    void Run(const std::function<void(TRulesChoose *)> &step)
    {
        TRulesChoose *c = getRulesChoose();
        c->Model = &model;
        ModalDriver<TRulesChoose> driver([&](TRulesChoose *d) {
            step(d);
            clickButton(d, QStringLiteral("bsSkinButton3"));
            return true;
        }, 30000);
        c->exec();
        QVERIFY(!driver.timedOut);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(serveRepositoryLists(program, lists));
        model.Prototypes.Put("id", Field("id", "", true));
        model.Prototypes.Values.first()->Kind = QStringLiteral("id");
        model.Prototypes.Put("pwd", Field("pwd", QStringLiteral("密码"), true));
        model.Prototypes.Put("dept.name", Field("dept.name", QStringLiteral("部门名称"), false));
    }

    void cleanupTestCase() { lists.reset(); }

    void rulesAreReadOnceFromTheServer()
    {
        TRulesChoose *c = getRulesChoose();
        QCOMPARE(c->windowTitle(), QStringLiteral("选择规则"));
        QCOMPARE(RuleNames, QStringList({"must", "trimCheck", "types", "illegal", "compareLength", "compareValue",
                                         "chooseCompare", "suffix", "unsuffix", "regular", "dwr", "method"}));
        QCOMPARE(RuleCaptions.size(), RuleNames.size());
        QCOMPARE(RuleCaptions.first(), QStringLiteral("必填")); // GBK as declared
        QCOMPARE(Entries(c->rulesList), RuleCaptions);
        Run([](TRulesChoose *) {});
        Run([](TRulesChoose *) {});
        QCOMPARE(lists->fetched(QStringLiteral("rules.xml")), 1);
    }

    void showingStartsEmpty()
    {
        ChooserState before;
        bool listEmpty = false;
        RuleControlName = QStringLiteral("用户名");
        Run([](TRulesChoose *c) {
            choose(c, "suffix");
            c->params->setText("x");
            c->message->setText("y");
            clickCheck(c->isWarn);
        });
        Run([&](TRulesChoose *c) {
            before = stateOf(c);
            listEmpty = c->rulesList->currentIndex() == -1 && c->rulesList->currentText().isEmpty();
            QVERIFY(!c->isWarn->isChecked());
        });
        QVERIFY(listEmpty);
        QVERIFY(!before.paramsEnabled && !before.messageEnabled && !before.okEnabled && !before.warnEnabled);
        QCOMPARE(before.params, QString());
        // the help of the last choice stays
        QVERIFY(before.help.startsWith(QStringLiteral("params中输入文件类型")));
    }

    void noRuleChosen()
    {
        DialogScript dialogs;
        bool ok = true;
        Run([&](TRulesChoose *c) {
            clickButton(c, QStringLiteral("bsSkinButton1"));
            ok = c->Button2->isEnabled();
        });
        QVERIFY(!ok);
        QCOMPARE(dialogs.asked.size(), 1);
        QCOMPARE(dialogs.asked.first().text, QStringLiteral("请选择规则！"));
        QCOMPARE(dialogs.asked.first().caption, QStringLiteral("提示"));
        QCOMPARE(dialogs.asked.first().icon, Dialogs::Icon::Error);
    }

    void helpTextsOfTypedRules_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("paramsReadOnly");
        QTest::addColumn<QString>("help");
        QTest::newRow("must") << "must" << true << QStringLiteral("不需要参数！\n默认消息：请输入用户名");
        QTest::newRow("trimCheck") << "trimCheck" << true << QStringLiteral("不需要参数！\n默认消息：用户名不能输入空格！");
        QTest::newRow("suffix") << "suffix" << false
                                << QStringLiteral("params中输入文件类型，多个类型用英文逗号分隔\n默认消息:用户名文件类型错误,请选择后缀名为xxx的文件");
        QTest::newRow("unsuffix") << "unsuffix" << false
                                  << QStringLiteral("params中输入文件类型，多个类型用英文逗号分隔\n默认消息:用户名文件类型错误,不能选择后缀名为xxx的文件");
        QTest::newRow("dwr") << "dwr" << false
                             << QStringLiteral("参数dwr调用方法，如DWRBaseClass.checkObjcect(v1,v2,v3)\n如果是控件的内容，请加^,如DWRBaseClass.checkObjcect(name^,name2^)\n输入的用户名已经存在！");
        QTest::newRow("method") << "method" << false << QStringLiteral("自定义方法需要返回boolean值\n默认消息：用户名输入错误！");
        QTest::newRow("illegal") << "illegal" << false
                                 << QStringLiteral("参数是非法字符！\n默认消息：用户名不能包含非法字符！\n默认参数：<>&%;$#");
    }

    void helpTextsOfTypedRules()
    {
        QFETCH(QString, key);
        QFETCH(bool, paramsReadOnly);
        QFETCH(QString, help);
        RuleControlName = QStringLiteral("用户名");
        ChooserState s;
        QString chosen;
        Run([&](TRulesChoose *c) {
            choose(c, key);
            s = stateOf(c);
            chosen = ChosenRuleName;
        });
        QCOMPARE(chosen, key);
        QCOMPARE(s.help, help);
        QCOMPARE(s.paramsReadOnly, paramsReadOnly);
        QVERIFY(!s.messageReadOnly);
        QVERIFY(s.paramsEnabled && s.messageEnabled && s.okEnabled && s.warnEnabled);
        QCOMPARE(s.params, QString()); // the chooser never fills in a default
    }

    void illegalListIsFetchedAtEveryChoice()
    {
        const int before = lists->fetched(QStringLiteral("illegal.txt"));
        Run([](TRulesChoose *c) {
            choose(c, "illegal");
            choose(c, "illegal");
        });
        QCOMPARE(lists->fetched(QStringLiteral("illegal.txt")), before + 2);
    }

    // Another selection empties the boxes but keeps the chosen key.
    void selectingAnotherRuleKeepsTheKey()
    {
        QString key;
        QString params = QStringLiteral("unset");
        Run([&](TRulesChoose *c) {
            choose(c, "dwr");
            c->params->setText("A.b(x^)");
            c->message->setText("m");
            pickEntry(c->rulesList, RuleNames.indexOf("method"));
            key = ChosenRuleName;
            params = c->params->text() + c->message->text();
        });
        QCOMPARE(key, QStringLiteral("dwr"));
        QCOMPARE(params, QString());
    }

    void comparisonArray()
    {
        ChooserState afterCancel;
        QString params;
        QStringList objects;
        QStringList names;
        bool emptyStart = false;
        Run([&](TRulesChoose *c) {
            choose(c, "must"); // params read-only now
            ModalDriver<TCompareForm> first([&](TCompareForm *d) {
                objects = Entries(d->CPname);
                names = Entries(d->realName);
                emptyStart = d->action->currentIndex() == -1 && d->CPname->currentText().isEmpty()
                             && d->realName->currentText().isEmpty();
                pickEntry(d->action, 1);
                d->CPname->setEditText("5");
                return clickButton(d, QStringLiteral("bsSkinButton4")); // cancelled
            }, 20000);
            choose(c, "compareLength");
            afterCancel = stateOf(c);
            ModalDriver<TCompareForm> second([&](TCompareForm *d) {
                pickEntry(d->action, 1);
                d->CPname->setEditText("5");
                return clickButton(d, QStringLiteral("bsSkinButton3"));
            }, 20000);
            choose(c, "compareLength");
            ModalDriver<TCompareForm> third([&](TCompareForm *d) {
                pickEntry(d->action, 4);
                pickEntry(d->CPname, 1);
                d->realName->setEditText("T");
                return clickButton(d, QStringLiteral("bsSkinButton3"));
            }, 20000);
            choose(c, "compareLength");
            ModalDriver<TCompareForm> fourth([&](TCompareForm *d) {
                pickEntry(d->action, 5);
                pickEntry(d->CPname, 2);
                pickEntry(d->realName, 2);
                return clickButton(d, QStringLiteral("bsSkinButton3"));
            }, 20000);
            choose(c, "compareLength");
            params = c->params->text();
            QVERIFY(!c->params->isReadOnly());
        });
        QVERIFY(emptyStart);
        QCOMPARE(objects, QStringList({"^id", "^pwd", "^dept.name"}));
        QCOMPARE(names, QStringList({"", QStringLiteral("密码"), QStringLiteral("部门名称")}));
        // a cancelled comparison changes nothing but still explains and enables
        QCOMPARE(afterCancel.params, QString());
        QVERIFY(afterCancel.paramsReadOnly);
        QVERIFY(afterCancel.okEnabled);
        QVERIFY(afterCancel.help.startsWith(QStringLiteral("参数是一个数组！\n默认的message例如\n选择比较方式是>=,message是用户名的长度不能小于5")));
        QCOMPARE(params, QStringLiteral("['>=5','<=^pwd|T','!=^dept.name|部门名称']"));
    }

    void helpOfTheOtherComparisons_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("example");
        QTest::newRow("compareValue") << "compareValue" << QStringLiteral("选择比较方式是>=,message是用户名不能小于5");
        QTest::newRow("chooseCompare") << "chooseCompare" << QStringLiteral("选择比较方式是>=,message是用户名的选择个数不能小于5");
    }

    void helpOfTheOtherComparisons()
    {
        QFETCH(QString, key);
        QFETCH(QString, example);
        QString help;
        QString params;
        Run([&](TRulesChoose *c) {
            ModalDriver<TCompareForm> ok([](TCompareForm *d) {
                pickEntry(d->action, 2);
                d->CPname->setEditText("x");
                return clickButton(d, QStringLiteral("bsSkinButton3"));
            }, 20000);
            choose(c, key);
            help = c->HelpLable->text();
            params = c->params->text();
        });
        QCOMPARE(help, QStringLiteral("参数是一个数组！\n默认的message例如\n") + example
                           + QStringLiteral("\n如果选择的比较方式是大于，那消息就是不能小于等于"));
        QCOMPARE(params, QStringLiteral("['==x']"));
    }

    void regularExpressions()
    {
        DialogScript dialogs;
        dialogs.push(Dialogs::Ok, QStringLiteral("[a-z]+"));
        dialogs.push(Dialogs::Ok, QStringLiteral("\\d"));
        dialogs.push(Dialogs::Cancel);
        QString params;
        QString help;
        bool readOnly = true;
        Run([&](TRulesChoose *c) {
            choose(c, "must");
            choose(c, "regular");
            choose(c, "regular");
            choose(c, "regular"); // cancelled: the default, an empty text
            params = c->params->text();
            help = c->HelpLable->text();
            readOnly = c->params->isReadOnly();
        });
        QCOMPARE(params, QStringLiteral("['[a-z]+','\\d']"));
        QCOMPARE(help, QStringLiteral("参数是一个数组"));
        QVERIFY(!readOnly);
        QCOMPARE(dialogs.asked.size(), 3);
        QCOMPARE(dialogs.asked.first().kind, Dialogs::Kind::Input);
        QCOMPARE(dialogs.asked.first().caption, QStringLiteral("请输入自定义正则表达式！"));
        QCOMPARE(dialogs.asked.first().text, QStringLiteral("正则表达式："));
        QCOMPARE(dialogs.asked.first().defaultText, QString());
    }

    void inputTypes()
    {
        ChooserState picked;
        ChooserState none;
        ChooserState cancelled;
        QStringList captions;
        Run([&](TRulesChoose *c) {
            choose(c, "must");
            ModalDriver<TTypesForm> cancel([](TTypesForm *t) {
                pickEntry(t->types, 0);
                return clickButton(t, QStringLiteral("bsSkinButton2"));
            }, 20000);
            choose(c, "types");
            cancelled = stateOf(c);
            ModalDriver<TTypesForm> pick([&](TTypesForm *t) {
                captions = Entries(t->types);
                pickEntry(t->types, 3);
                return clickButton(t, QStringLiteral("bsSkinButton1"));
            }, 20000);
            choose(c, "types");
            picked = stateOf(c);
            // without a selection (every showing starts without one)
            ModalDriver<TTypesForm> empty([](TTypesForm *t) { return clickButton(t, QStringLiteral("bsSkinButton1")); }, 20000);
            choose(c, "types");
            none = stateOf(c);
        });
        QCOMPARE(captions.size(), TypeNames.size());
        QCOMPARE(captions.at(3), QStringLiteral("电子邮件"));
        QVERIFY(cancelled.paramsReadOnly);
        QVERIFY(cancelled.okEnabled);
        QCOMPARE(picked.params, QStringLiteral("email"));
        QCOMPARE(picked.help, QStringLiteral("这是一些自定义正则表达式！\n默认消息：请输入正确的电子邮件地址！"));
        QVERIFY(!picked.paramsReadOnly);
        QCOMPARE(none.params, picked.params);
        QCOMPARE(none.help, picked.help);
        QVERIFY(!none.paramsReadOnly && none.okEnabled);
        QCOMPARE(lists->fetched(QStringLiteral("types.xml")), 1);
    }

    void comparisonListsFollowTheModule()
    {
        TModelCode other;
        other.Prototypes.Put("code", Field("code", QStringLiteral("编码"), true));
        TCompareForm *d = getCompareForm();
        d->Model = &other;
        d->FormShow();
        QCOMPARE(Entries(d->CPname), QStringList({"^code"}));
        QCOMPARE(Entries(d->realName), QStringList({QStringLiteral("编码")}));
        QCOMPARE(Entries(d->action), QStringList({">", ">=", "==", "<", "<=", "!="}));
        d->Model = nullptr; // no wizard here: empty lists
        d->FormShow();
        QCOMPARE(d->CPname->count(), 0);
    }

    // ---- fresh dialogs on other server content (these replace the unit-level lists) ----

    void oddRules()
    {
        ServedLists odd(fixturePath(QStringLiteral("dialogs/odd")));
        TRulesChoose c;
        QCOMPARE(RuleNames, QStringList({"must", "custom", "trimCheck", "", "illegal"}));
        QCOMPARE(RuleCaptions, QStringList({QStringLiteral("必填"), QStringLiteral("自定义"), QStringLiteral("必填"),
                                            QStringLiteral("无名"), QStringLiteral("非法字符")}));
        c.show();
        RuleControlName = QStringLiteral("名");
        // the second "必填" is the first one's key
        pickEntry(c.rulesList, 2);
        clickButton(&c, QStringLiteral("bsSkinButton1"));
        QCOMPARE(ChosenRuleName, QStringLiteral("must"));
        const ChooserState must = stateOf(&c);
        // a key the chooser does not know: help and states stay, the boxes open
        pickEntry(c.rulesList, 1);
        clickButton(&c, QStringLiteral("bsSkinButton1"));
        QCOMPARE(ChosenRuleName, QStringLiteral("custom"));
        ChooserState custom = stateOf(&c);
        QCOMPARE(custom.help, must.help);
        QVERIFY(custom.paramsReadOnly);
        QVERIFY(custom.okEnabled);

        // a list of one line: the error is shown and the boxes are not opened
        DialogScript dialogs;
        c.FormShow();
        pickEntry(c.rulesList, 4);
        clickButton(&c, QStringLiteral("bsSkinButton1"));
        QCOMPARE(dialogs.asked.size(), 1);
        QCOMPARE(dialogs.asked.first().icon, Dialogs::Icon::Error);
        const ChooserState illegal = stateOf(&c);
        QCOMPARE(illegal.help, must.help);
        QVERIFY(!illegal.paramsReadOnly); // made editable before the failure
        QVERIFY(!illegal.okEnabled);
        QVERIFY(!illegal.paramsEnabled);
    }

    void oddTypes()
    {
        ServedLists odd(fixturePath(QStringLiteral("dialogs/odd")));
        DialogScript dialogs;
        TTypesForm t;
        QVERIFY(dialogs.asked.isEmpty()); // the type without a caption reads as an empty one
        QCOMPARE(TypeNames, QStringList({"int", "email", "zip", "url"}));
        QCOMPARE(TypeMessages, QStringList({QStringLiteral("：请输入整数！"), QString(), QStringLiteral("：请输入邮编！"),
                                            QStringLiteral("：请输入网址！")}));
        QCOMPARE(Entries(t.types), QStringList({QStringLiteral("整数"), QStringLiteral("电子邮件"), QString(),
                                                QStringLiteral("网址")}));
        QCOMPARE(t.types->currentIndex(), -1);
    }

    void unreadableRules_data()
    {
        QTest::addColumn<QString>("root");
        QTest::newRow("not XML") << fixturePath(QStringLiteral("dialogs/broken"));
        QTest::newRow("missing") << QStringLiteral("<empty>");
    }

    void unreadableRules()
    {
        QFETCH(QString, root);
        QTemporaryDir empty;
        ServedLists served(root == QStringLiteral("<empty>") ? empty.path() : root);
        DialogScript dialogs;
        TRulesChoose c;
        QCOMPARE(dialogs.asked.size(), 1);
        QCOMPARE(dialogs.asked.first().icon, Dialogs::Icon::Error);
        QCOMPARE(c.rulesList->count(), 0);
        QVERIFY(RuleNames.isEmpty());
        c.show();
        clickButton(&c, QStringLiteral("bsSkinButton1"));
        QCOMPARE(dialogs.asked.last().text, QStringLiteral("请选择规则！"));
    }
};

CODER_TEST_MAIN(TestRulesChoose)
#include "tst_ruleschoose.moc"
