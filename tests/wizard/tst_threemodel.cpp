#include "Page34Kit.h"

#include "core/Gbk.h"
#include "core/ProgramDir.h"
#include "core/Addresses.h"
#include "wizard/EventForms.h"
#include "wizard/FourUnit.h"
#include "wizard/MethodForms.h"
#include "wizard/RuleFormUnit.h"
#include "wizard/ThreeUnit.h"
#include "wizard/getDataLib.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>

namespace {

// The form page on its own, shown offscreen over a hand-filled notice module.
struct PageKit
{
    PageKit()
    {
        program.prepare();
        fillNoticeModel(model);
        page = std::make_unique<TThreeModel>(&model);
        page->resize(1000, 760);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    }

    void copyHistory()
    {
        for (const char *name : {"onCheck.txt", "rightMessage.txt", "events.txt", "hipTop.txt"})
            writeFile(program.file(QStringLiteral("res/box/") + QLatin1String(name)),
                      readFile(fixturePath(QStringLiteral("page34/box/") + QLatin1String(name))));
    }

    // A page that passes: a check method and one event.
    void makeValid()
    {
        page->onCheck->setEditText(QStringLiteral("checkForm>"));
        page->events->clear();
        page->events->addItem(QStringLiteral("onblur>"));
    }

    WizardGrid *grid() const { return page->Grid; }

    ProgramFolder program;
    DialogScript dialogs;
    TModelCode model;
    std::unique_ptr<TThreeModel> page;
};

QString history(const ProgramFolder &program, const QString &name)
{
    return Gbk::readLines(program.file(QStringLiteral("res/box/") + name)).join(QLatin1Char('|'));
}

} // namespace

class TestThreeModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // the event and check-method dialogs read their lists from here, once
        server = std::make_unique<ServedCoder>(fixturePath(QStringLiteral("page34/server")));
    }

    void initRowsAndHistory()
    {
        PageKit kit;
        kit.copyHistory();
        kit.page->showRightMessage->setChecked(true);
        kit.page->hipTop->setEditText(QStringLiteral("typed"));
        kit.page->InitPage();

        WizardGrid *grid = kit.grid();
        QCOMPARE(grid->titles(), QStringList({"序号", "描述", "对应字段", "显示方式", "时间控件格式"}));
        QCOMPARE(grid->RowCount(), 5);
        QCOMPARE(grid->fixedRows(), 1);
        QCOMPARE(columnOf(grid, 0), QStringList({"1", "2", "3", "4"}));
        QCOMPARE(columnOf(grid, 1), QStringList({"", "标题", "内容", "发送日期"}));
        QCOMPARE(columnOf(grid, 2), QStringList({"id", "title", "content", "sendDate"}));
        QCOMPARE(columnOf(grid, 3), QStringList({"隐藏域", "普通文本框", "普通文本框", "普通文本框"}));
        QCOMPARE(columnOf(grid, 4), QStringList({"", "", "", ""}));
        QCOMPARE(formArrays.formChecks.Count(), 4);
        QCOMPARE(formArrays.fetch.FetchModes.items, QList<int>({3, 3, 3, 3}));
        QVERIFY(!formArrays.formChecks[0]->NeedCheck);
        // fields of the department get no row but can be chosen
        QCOMPARE(kit.page->proList->count(), kit.model.FieldNames.size());
        QCOMPARE(kit.page->proList->itemText(5), QStringLiteral("dept.name"));

        // the combo boxes show their first remembered entry; an empty file keeps the text
        QCOMPARE(kit.page->onCheck->currentText(), QStringLiteral("checkForm>showTip"));
        QCOMPARE(kit.page->onCheck->count(), 2);
        QCOMPARE(kit.page->rightMessage->currentText(), QStringLiteral("输入正确"));
        QCOMPARE(kit.page->hipTop->currentText(), QStringLiteral("typed"));
        QCOMPARE(kit.page->events->count(), 2);
        QCOMPARE(kit.page->events->currentRow(), 0);
        QVERIFY(kit.page->showRightMessage->isChecked());
        QVERIFY(kit.page->rightMessage->isEnabled());
        QVERIFY(!kit.page->teachMessage->isEnabled());

        // a validation edit, then another module: only its fields, default data
        formArrays.formChecks[1]->NeedCheck = true;
        formArrays.fetch.FetchModes[1] = 0;
        fillUserModel(kit.model);
        kit.page->InitPage();
        QCOMPARE(columnOf(grid, 2), QStringList({"userId", "loginName"}));
        QCOMPARE(formArrays.fetch.FetchModes.items, QList<int>({3, 3}));
        QVERIFY(!formArrays.formChecks[1]->NeedCheck);
        QVERIFY(kit.page->showRightMessage->isChecked());
        QCOMPARE(kit.page->proList->count(), 2);
    }

    void editorsAndDefaults()
    {
        PageKit kit;
        kit.page->InitPage();
        WizardGrid *grid = kit.grid();
        QTableWidget *table = kit.page->formList;

        // the display type: a date picker gets a default format, an edited one stays
        clickCell(table, 3, 2);
        QVERIFY(kit.page->showTypeList->isVisible());
        QCOMPARE(kit.page->showTypeList->currentText(), QStringLiteral("普通文本框"));
        chooseInEditor(kit.page->showTypeList, QStringLiteral("时间控件文本框"), table, 2);
        QCOMPARE(grid->cell(4, 2), QStringLiteral("yyyy-MM-dd"));
        QVERIFY(!kit.page->bsSkinButton5->isEnabled());
        grid->setCell(4, 2, QStringLiteral("yyyy-MM-dd HH:mm"));
        clickCell(table, 3, 2);
        chooseInEditor(kit.page->showTypeList, QStringLiteral("时间控件文本框"), table, 2);
        QCOMPARE(grid->cell(4, 2), QStringLiteral("yyyy-MM-dd HH:mm"));
        clickCell(table, 4, 2);
        QVERIFY(grid->editing());
        clickCell(table, 3, 2);
        chooseInEditor(kit.page->showTypeList, QStringLiteral("下拉框"), table, 2);
        QCOMPARE(grid->cell(4, 2), QString());
        QVERIFY(kit.page->bsSkinButton5->isEnabled());
        // the fetching button follows the selected row
        clickCell(table, 1, 3);
        QVERIFY(!kit.page->bsSkinButton5->isEnabled());
        clickCell(table, 1, 2);
        QVERIFY(kit.page->bsSkinButton5->isEnabled());

        // free text: description always, date format only on date rows
        clickCell(table, 1, 1);
        QVERIFY(grid->editing());
        clickCell(table, 4, 3);
        QVERIFY(!grid->editing());
        clickCell(table, 0, 3);
        QVERIFY(!grid->editing());

        // an added row; choosing a field fills only an empty description
        click(kit.page->bsSkinButton4);
        QCOMPARE(grid->RowCount(), 6);
        QCOMPARE(grid->rowCells(5), QStringList({"5", "", "", "普通文本框", ""}));
        QCOMPARE(formArrays.fetch.FetchModes[4], 3);
        QVERIFY(formArrays.formChecks[4]->Settings.Count() == 0 && formArrays.formChecks[4]->Rules.isEmpty());
        clickCell(table, 2, 5);
        QVERIFY(kit.page->proList->isVisible());
        QCOMPARE(kit.page->proList->currentIndex(), -1);
        chooseInEditor(kit.page->proList, QStringLiteral("dept.name"), table, 5);
        QCOMPARE(grid->cell(2, 5), QStringLiteral("dept.name"));
        QCOMPARE(grid->cell(1, 5), QStringLiteral("部门名称"));
        clickCell(table, 2, 2);
        chooseInEditor(kit.page->proList, QStringLiteral("content"), table, 2);
        QCOMPARE(grid->cell(1, 2), QStringLiteral("标题"));
        // leaving without a choice changes nothing
        clickCell(table, 2, 3);
        kit.page->proList->setCurrentIndex(-1);
        leaveEditor(kit.page->proList, table, 3);
        QCOMPARE(grid->cell(2, 3), QStringLiteral("content"));
    }

    void rowsKeepTheirData()
    {
        PageKit kit;
        kit.page->InitPage();
        WizardGrid *grid = kit.grid();
        const CheckRulePtr second = formArrays.formChecks[1];
        const CheckRulePtr third = formArrays.formChecks[2];
        second->Rules << QStringLiteral("required:{}");
        clickCell(kit.page->formList, 0, 1);
        kit.dialogs.push(Dialogs::Ok);
        click(kit.page->bsSkinButton3);
        QCOMPARE(kit.dialogs.asked.last().text, QStringLiteral("确定删除？"));
        QCOMPARE(columnOf(grid, 0), QStringList({"1", "2", "3"}));
        QCOMPARE(columnOf(grid, 2), QStringList({"title", "content", "sendDate"}));
        QCOMPARE(formArrays.formChecks[0], second);
        QCOMPARE(formArrays.formChecks[1], third);

        // down and up again restores rows and data
        clickCell(kit.page->formList, 0, 1);
        click(kit.page->bsSkinButton8);
        QCOMPARE(grid->Row(), 2);
        QCOMPARE(columnOf(grid, 2), QStringList({"content", "title", "sendDate"}));
        QCOMPARE(formArrays.formChecks[1], second);
        click(kit.page->bsSkinButton7);
        QCOMPARE(grid->Row(), 1);
        QCOMPARE(columnOf(grid, 0), QStringList({"1", "2", "3"}));
        QCOMPARE(columnOf(grid, 2), QStringList({"title", "content", "sendDate"}));
        QCOMPARE(formArrays.formChecks[0], second);
    }

    void checkFailures_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("row"); // the row left current, 0: not looked at
        QTest::newRow("no check method") << "noOnCheck" << "check事件没有定义！" << 0;
        QTest::newRow("no check method, no rows") << "noOnCheck,noRows" << "check事件没有定义！" << 0;
        QTest::newRow("no rows") << "noRows" << "至少要有一个表单内容！" << 0;
        QTest::newRow("no field") << "r3:field=" << "第3行对应字段没有定义！" << 3;
        QTest::newRow("no display type") << "r2:type=" << "第2行显示方式没有定义！" << 2;
        QTest::newRow("no description") << "r2:desc=" << "第2行字段描述没有定义！" << 2;
        QTest::newRow("hidden without description") << "r2:desc=,r2:type=隐藏域" << "" << 4;
        QTest::newRow("date without format") << "r4:type=时间控件文本框" << "第4行显示方式为时间控件，但没有定义时间格式！" << 4;
        QTest::newRow("date with format") << "r4:type=时间控件文本框,r4:date=yyyy" << "" << 4;
        QTest::newRow("validated without realName") << "r2:need,r2:rule" << "title验证规则中没有定义正式名称！" << 2;
        QTest::newRow("validated without rule") << "r2:need,r2:real" << "title没有一个验证规则！" << 2;
        QTest::newRow("validated") << "r2:need,r2:real,r2:rule" << "" << 4;
        QTest::newRow("linked field messages name it short") << "r3:field=dept.name,r3:need"
                                                           << "name验证规则中没有定义正式名称！" << 3;
        QTest::newRow("select static without pairs") << "r2:type=下拉框,r2:mode=0" << "第2行取数方式为静态取数，但是没有定义键值！" << 2;
        QTest::newRow("select static") << "r2:type=下拉框,r2:mode=0,r2:pair" << "" << 4;
        QTest::newRow("select dynamic without service") << "r2:type=下拉框,r2:mode=1" << "第2行取数方式为动态取数，但是没有定义service！" << 2;
        QTest::newRow("select dynamic without key") << "r2:type=下拉框,r2:mode=1,r2:service" << "第2行取数方式为动态取数，但是没有定义key！" << 2;
        QTest::newRow("select dynamic without value") << "r2:type=下拉框,r2:mode=1,r2:service,r2:key"
                                                      << "第2行取数方式为动态取数，但是没有定义value！" << 2;
        QTest::newRow("text row with half a definition") << "r2:mode=1,r2:service,r2:key" << "" << 4;
        QTest::newRow("dictionary without code") << "r2:type=下拉框,r2:mode=2" << "第2行取数方式为数据字典，但是没有定义数据字典编码！" << 2;
        QTest::newRow("dictionary with value field") << "r2:type=下拉框,r2:mode=2,r2:value" << "" << 4;
        QTest::newRow("dictionary with code") << "r2:type=下拉框,r2:mode=2,r2:code" << "" << 4;
        QTest::newRow("tree without fetching") << "r3:type=树形菜单文本框" << "第3行必须定义取数！" << 3;
        QTest::newRow("no id field") << "r1:field=title" << "没有主键？" << 4;
        // a linked field must not take the place of another row's field in the form
        QTest::newRow("linked field on the module's id") << "r4:field=dept.id"
                                                         << "第1行对应字段id与第4行对应字段dept.id在表单中同名（id）！" << 4;
        QTest::newRow("a linked entity's id is no primary key") << "r1:field=dept.id" << "没有主键？" << 4;
        QTest::newRow("module's id after a linked one") << "r1:field=dept.id,r2:field=id"
                                                        << "第1行对应字段dept.id与第2行对应字段id在表单中同名（id）！" << 2;
    }

    void checkFailures()
    {
        QFETCH(QString, setup);
        QFETCH(QString, message);
        QFETCH(int, row);
        PageKit kit;
        kit.page->InitPage();
        kit.makeValid();
        WizardGrid *grid = kit.grid();
        for (const QString &step : setup.split(QLatin1Char(','))) {
            if (step == QLatin1String("noOnCheck")) {
                kit.page->onCheck->setEditText(QString());
                continue;
            }
            if (step == QLatin1String("noRows")) {
                while (grid->RowCount() > 1) {
                    grid->setCurrent(1, 0, true);
                    kit.dialogs.push(Dialogs::Ok);
                    grid->deleteRow();
                }
                continue;
            }
            const int r = step.mid(1, step.indexOf(QLatin1Char(':')) - 1).toInt();
            const QString what = step.mid(step.indexOf(QLatin1Char(':')) + 1);
            const QString value = what.section(QLatin1Char('='), 1);
            TCheckRule &check = *formArrays.formChecks[r - 1];
            TService &service = *formArrays.fetch.services[r - 1];
            if (what.startsWith(QLatin1String("field=")))
                grid->setCell(2, r, value);
            else if (what.startsWith(QLatin1String("type=")))
                grid->setCell(3, r, value);
            else if (what.startsWith(QLatin1String("desc=")))
                grid->setCell(1, r, value);
            else if (what.startsWith(QLatin1String("date=")))
                grid->setCell(4, r, value);
            else if (what.startsWith(QLatin1String("mode=")))
                formArrays.fetch.FetchModes[r - 1] = value.toInt();
            else if (what == QLatin1String("need"))
                check.NeedCheck = true;
            else if (what == QLatin1String("real"))
                check.Settings.Put(QStringLiteral("realName"), QStringLiteral("标题"));
            else if (what == QLatin1String("rule"))
                check.Rules << QStringLiteral("required:{}");
            else if (what == QLatin1String("pair"))
                formArrays.fetch.StaticData[r - 1]->Put(QStringLiteral("1"), QStringLiteral("是"));
            else if (what == QLatin1String("service"))
                service.Service = QStringLiteral("Dept");
            else if (what == QLatin1String("key"))
                service.KeyField = QStringLiteral("id");
            else if (what == QLatin1String("value"))
                service.ValueField = QStringLiteral("name");
            else if (what == QLatin1String("code"))
                formArrays.fetch.dicCodes[r - 1] = QStringLiteral("D01");
            else
                QFAIL(qPrintable(step));
        }
        kit.dialogs.asked.clear();
        const FormTypePtr before = std::make_shared<TFormType>();
        kit.model.FormTypes.Put(QStringLiteral("old"), before);
        kit.model.FormRule.Settings.Put(QStringLiteral("onCheck"), QStringLiteral("old"));

        QString msg;
        const bool ok = kit.page->CheckPage(msg);
        QCOMPARE(msg, message);
        QCOMPARE(ok, message.isEmpty());
        QVERIFY(kit.dialogs.asked.isEmpty());
        if (row > 0)
            QCOMPARE(grid->Row(), row);
        if (!ok) {
            // nothing stored
            QCOMPARE(kit.model.FormTypes.Keys, QStringList({"old"}));
            QCOMPARE(kit.model.FormRule.Settings.Get(QStringLiteral("onCheck")), QStringLiteral("old"));
            QVERIFY(!QFileInfo::exists(kit.program.file(QStringLiteral("res/box/onCheck.txt"))));
        } else {
            QVERIFY(!kit.model.FormTypes.contains(QStringLiteral("old")));
        }
    }

    void questions_data()
    {
        QTest::addColumn<QString>("box"); // the switch checked without a message
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("question");
        QTest::newRow("right, cancel") << "right" << int(Dialogs::Cancel)
                                       << "显示正确消息，但没有输入正确消息内容，将使用默认消息：“输入正确”，是否继续？";
        QTest::newRow("right, ok") << "right" << int(Dialogs::Ok)
                                   << "显示正确消息，但没有输入正确消息内容，将使用默认消息：“输入正确”，是否继续？";
        QTest::newRow("teach, cancel") << "teach" << int(Dialogs::Cancel)
                                       << "显示提示消息，但没有输入提示消息内容，将使用默认消息：“请输入xxx”，是否继续？";
        QTest::newRow("events, cancel") << "events" << int(Dialogs::Cancel)
                                        << "没有定义事件，页面中只能通过xxx.check()的方式验证，是否继续？";
        QTest::newRow("events, ok") << "events" << int(Dialogs::Ok)
                                    << "没有定义事件，页面中只能通过xxx.check()的方式验证，是否继续？";
    }

    void questions()
    {
        QFETCH(QString, box);
        QFETCH(int, answer);
        QFETCH(QString, question);
        PageKit kit;
        kit.page->InitPage();
        kit.makeValid();
        if (box == QLatin1String("right"))
            kit.page->showRightMessage->setChecked(true);
        else if (box == QLatin1String("teach"))
            kit.page->showTeachMessage->setChecked(true);
        else
            kit.page->events->clear();
        kit.dialogs.push(answer);
        QString msg;
        const bool ok = kit.page->CheckPage(msg);
        QCOMPARE(kit.dialogs.asked.size(), 1);
        const Dialogs::Request &asked = kit.dialogs.asked.first();
        QCOMPARE(asked.text, question);
        QCOMPARE(asked.caption, QStringLiteral("提示"));
        QCOMPARE(asked.icon, Dialogs::Icon::Question);
        QCOMPARE(asked.buttons, int(Dialogs::Ok | Dialogs::Cancel));
        QCOMPARE(ok, answer == Dialogs::Ok);
        QVERIFY(msg.isEmpty());
        if (!ok)
            return;
        const TStringArr &settings = kit.model.FormRule.Settings;
        if (box == QLatin1String("right")) {
            QCOMPARE(settings.Keys, QStringList({"showRightMessage", "onCheck"}));
            QCOMPARE(settings.Get(QStringLiteral("showRightMessage")), QStringLiteral("yes"));
        } else {
            QVERIFY(kit.model.FormRule.Events.isEmpty());
            QCOMPARE(history(kit.program, QStringLiteral("events.txt")), QString());
        }
    }

    void storedModule()
    {
        PageKit kit;
        kit.copyHistory();
        kit.page->InitPage();
        WizardGrid *grid = kit.grid();
        kit.page->showTeachMessage->setChecked(true);
        kit.page->showRightMessage->setChecked(true);
        kit.page->teachMessage->setEditText(QStringLiteral("请输入"));
        kit.page->rightMessage->setEditText(QStringLiteral("很好"));
        kit.page->hipTop->setEditText(QStringLiteral("hip"));
        kit.page->onCheck->setEditText(QStringLiteral("checkAll>shake"));
        // row 2 validated with a select box; row 3 a linked field; row 4 the same field as row 2
        TCheckRule &check = *formArrays.formChecks[1];
        check.NeedCheck = true;
        check.Settings.Put(QStringLiteral("realName"), QStringLiteral("标题"));
        check.Rules << QStringLiteral("required:{}");
        check.Events << QStringLiteral("onblur>");
        grid->setCell(3, 2, QStringLiteral("下拉框"));
        formArrays.fetch.FetchModes[1] = 0;
        formArrays.fetch.StaticData[1]->Put(QStringLiteral("1"), QStringLiteral("一"));
        grid->setCell(2, 3, QStringLiteral("dept.name"));
        formArrays.formChecks[2]->Rules << QStringLiteral("ignored:{}");
        formArrays.formChecks[2]->Events << QStringLiteral("onchange>");
        formArrays.fetch.FetchModes[2] = 1; // a text row: not stored
        grid->setCell(2, 4, QStringLiteral("TITLE"));
        grid->setCell(1, 4, QStringLiteral("标题二"));

        QString msg;
        QVERIFY2(kit.page->CheckPage(msg), qPrintable(msg));
        const TFormTypes &fields = kit.model.FormTypes;
        QCOMPARE(fields.Keys, QStringList({"id", "title", "name"}));
        const TFormType &title = *fields.Get(QStringLiteral("title"));
        QCOMPARE(title.Description, QStringLiteral("标题二"));
        QCOMPARE(title.Order, 4);
        const TFormType &id = *fields.Get(QStringLiteral("id"));
        QCOMPARE(id.ShowType, QStringLiteral("隐藏域"));
        QCOMPARE(id.Prototype, kit.model.Prototypes.Get(QStringLiteral("id")));
        QCOMPARE(id.Order, 1);
        const TFormType &name = *fields.Get(QStringLiteral("name"));
        QCOMPARE(name.Prototype, kit.model.Prototypes.Get(QStringLiteral("dept.name")));
        QVERIFY(!name.Rule->NeedCheck);
        QVERIFY(name.Rule->Rules.isEmpty());
        QCOMPARE(name.Rule->Events, QStringList({"onchange>"}));
        QCOMPARE(name.FetchMode, 3);
        QVERIFY(name.Service != formArrays.fetch.services[2]);

        // the row's objects are shared with the stored item until the next check
        grid->setCell(2, 4, QStringLiteral("content"));
        QVERIFY2(kit.page->CheckPage(msg), qPrintable(msg));
        const TFormType &title2 = *kit.model.FormTypes.Get(QStringLiteral("title"));
        QCOMPARE(title2.Rule, formArrays.formChecks[1]);
        QCOMPARE(title2.StaticData, formArrays.fetch.StaticData[1]);
        QCOMPARE(title2.FetchMode, 0);
        formArrays.fetch.StaticData[1]->Put(QStringLiteral("2"), QStringLiteral("二"));
        QCOMPARE(title2.StaticData->Count(), 2);

        const TCheckRule &rule = kit.model.FormRule;
        QCOMPARE(rule.Settings.Keys,
                 QStringList({"teachMessage", "rightMessage", "showTeachMessage", "showRightMessage", "onCheck"}));
        QCOMPARE(rule.Settings.Values, QStringList({"请输入", "很好", "yes", "yes", "checkAll>shake"}));
        QCOMPARE(rule.Events, QStringList({"onblur>checkForm,showTip", "onchange>"}));
        QVERIFY(rule.Rules.isEmpty());

        QCOMPARE(history(kit.program, QStringLiteral("onCheck.txt")), QStringLiteral("checkForm>showTip|checkAll>|checkAll>shake"));
        QCOMPARE(history(kit.program, QStringLiteral("rightMessage.txt")), QStringLiteral("输入正确|很好"));
        QCOMPARE(history(kit.program, QStringLiteral("teachMessage.txt")), QStringLiteral("请输入"));
        QCOMPARE(history(kit.program, QStringLiteral("hipTop.txt")), QStringLiteral("hip"));
        QCOMPARE(history(kit.program, QStringLiteral("events.txt")), QStringLiteral("onblur>checkForm,showTip|onchange>"));

        // the generator's addition to the check method is replaced by the next check
        kit.model.FormRule.Settings.Put(QStringLiteral("onCheck"), QStringLiteral("checkAll>shake,lhgAlert"));
        QVERIFY2(kit.page->CheckPage(msg), qPrintable(msg));
        QCOMPARE(kit.model.FormRule.Settings.Get(QStringLiteral("onCheck")), QStringLiteral("checkAll>shake"));
        QCOMPARE(history(kit.program, QStringLiteral("onCheck.txt")), QStringLiteral("checkForm>showTip|checkAll>|checkAll>shake"));
    }

    void validationEditor()
    {
        PageKit kit;
        kit.page->InitPage();
        kit.page->showRightMessage->setChecked(true);
        // the header current: nothing opens
        kit.grid()->setCurrent(0);
        {
            ModalDriver<TRuleFactory> none([](TRuleFactory *editor) {
                editor->reject();
                return true;
            }, 5000, ModalDriver<TRuleFactory>::MustNotShow);
            click(kit.page->bsSkinButton6);
            QCOMPARE(none.calls, 0);
        }
        clickCell(kit.page->formList, 1, 2);

        ModalDriver<TRuleFactory> driver([](TRuleFactory *editor) {
            if (editor->realName->text() != QStringLiteral("标题") || !editor->showRightMessage->isChecked()
                || editor->needCheck->isChecked())
                return false;
            QTest::mouseClick(editor->needCheck, Qt::LeftButton, {}, QPoint(6, editor->needCheck->height() / 2));
            editor->rules->setPlainText(QStringLiteral("required:{}"));
            QTest::mouseClick(editor->bsSkinButton4, Qt::LeftButton);
            return true;
        }, 20000);
        click(kit.page->bsSkinButton6);
        QVERIFY(!driver.timedOut);
        QCOMPARE(driver.calls, 1);
        const TCheckRule &check = *formArrays.formChecks[1];
        QVERIFY(check.NeedCheck);
        QCOMPARE(check.Rules, QStringList({"required:{}"}));
        QCOMPARE(check.Settings.Get(QStringLiteral("realName")), QStringLiteral("标题"));
        QVERIFY(!check.Settings.contains(QStringLiteral("showRightMessage")));
        QVERIFY(formArrays.formChecks[0]->Settings.Count() == 0);
    }

    void dataFetching()
    {
        PageKit kit;
        kit.page->InitPage();
        kit.grid()->setCell(3, 3, QStringLiteral("树形菜单文本框"));
        clickCell(kit.page->formList, 1, 3);
        QVERIFY(kit.page->bsSkinButton5->isEnabled());
        ModalDriver<TGetData> driver([](TGetData *dialog) {
            if (dialog->PageC->currentIndex() != 3 || dialog->treeid->isVisible())
                return false;
            dialog->PageC->setCurrentIndex(1);
            dialog->serviceList->setEditText(QStringLiteral("Dept"));
            dialog->dataKeys->setEditText(QStringLiteral("id"));
            dialog->dataValues->setEditText(QStringLiteral("name"));
            QTest::mouseClick(dialog->bsSkinButton3, Qt::LeftButton);
            return true;
        }, 20000);
        click(kit.page->bsSkinButton5);
        QVERIFY(!driver.timedOut);
        QCOMPARE(formArrays.fetch.FetchModes[2], 1);
        QCOMPARE(formArrays.fetch.services[2]->ValueField, QStringLiteral("name"));
        QVERIFY(formArrays.fetch.services[2]->ParentIdField.isEmpty());
        kit.makeValid();
        QString msg;
        QVERIFY2(kit.page->CheckPage(msg), qPrintable(msg));
        QCOMPARE(kit.model.FormTypes.Get(QStringLiteral("content"))->Service, formArrays.fetch.services[2]);
    }

    void pageEvents()
    {
        PageKit kit;
        kit.page->InitPage();
        kit.page->events->clear();
        kit.page->events->addItem(QStringLiteral("onblur>"));
        kit.page->events->setCurrentRow(-1);

        // no entry selected: asked all the same, nothing removed
        kit.dialogs.push(Dialogs::Ok);
        click(kit.page->bsSkinButton2);
        QCOMPARE(kit.dialogs.asked.size(), 1);
        const Dialogs::Request &asked = kit.dialogs.asked.first();
        QCOMPARE(asked.caption, QStringLiteral("确定移除吗？"));
        QCOMPARE(asked.text, QStringLiteral("请注意：此操作不可恢复！"));
        QCOMPARE(asked.icon, Dialogs::Icon::Warning);
        QCOMPARE(asked.defaultButton, int(Dialogs::Cancel));
        QCOMPARE(kit.page->events->count(), 1);

        // an event chosen with a check method and no effect
        ModalDriver<TEventForm> events([](TEventForm *dialog) {
            if (dialog->events->count() < 2)
                return false;
            dialog->events->setCurrentIndex(dialog->events->findText(QStringLiteral("onchange")));
            dialog->chkName->setCurrentIndex(dialog->chkName->findText(QStringLiteral("checkForm")));
            QTest::mouseClick(dialog->bsSkinButton3, Qt::LeftButton);
            return true;
        }, 20000);
        click(kit.page->bsSkinButton1);
        QVERIFY(!events.timedOut);
        QCOMPARE(kit.page->events->count(), 2);
        QCOMPARE(kit.page->events->item(1)->text(), QStringLiteral("onchange>checkForm,"));

        // removed with OK once selected; Cancel keeps it
        kit.page->events->setCurrentRow(0);
        kit.dialogs.push(Dialogs::Cancel);
        click(kit.page->bsSkinButton2);
        QCOMPARE(kit.page->events->count(), 2);
        kit.dialogs.push(Dialogs::Ok);
        click(kit.page->bsSkinButton2);
        QCOMPARE(kit.page->events->count(), 1);
        QCOMPARE(kit.page->events->item(0)->text(), QStringLiteral("onchange>checkForm,"));

        // the check method box opens its dialog when entered; nothing chosen gives ">"
        ModalDriver<TMethodForm> method([](TMethodForm *dialog) {
            QTest::mouseClick(dialog->bsSkinButton3, Qt::LeftButton);
            return true;
        }, 20000);
        kit.page->bsSkinButton1->setFocus();
        QApplication::setActiveWindow(kit.page.get());
        QVERIFY(QTest::qWaitForWindowActive(kit.page.get()));
        QTest::mouseClick(kit.page->onCheck, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(kit.page->onCheck->currentText(), QStringLiteral(">"), 5000);
        QVERIFY(!method.timedOut);
    }

    // Through the wizard: page 3 starts from the entity page 1 read, passes with
    // its remembered check method and events, and starts again for another entity.
    void throughTheWizard()
    {
        WizardKit kit;
        writeFile(kit.program.file(QStringLiteral("res/box/onCheck.txt")), "checkForm>\r\n");
        writeFile(kit.program.file(QStringLiteral("res/box/events.txt")), "onblur>\r\n");
        kit.show();
        kit.fillNotice();
        kit.click(QStringLiteral("nextBtn"));
        kit.click(QStringLiteral("nextBtn"));
        QCOMPARE(kit.form->CurrentPage, 2);
        TModelCode *model = kit.form->ModelCode.get();
        TThreeModel *three = kit.form->ThreeModel;
        QStringList own;
        for (const PrototypePtr &p : model->Prototypes.Values)
            if (p->Own)
                own << p->Name;
        QVERIFY(own.size() >= 2);
        QCOMPARE(columnOf(three->Grid, 2), own);
        QCOMPARE(three->Grid->cell(3, 1), QStringLiteral("隐藏域"));
        QCOMPARE(three->onCheck->currentText(), QStringLiteral("checkForm>"));

        kit.click(QStringLiteral("nextBtn"));
        QCOMPARE(kit.form->CurrentPage, 3);
        QCOMPARE(model->FormTypes.Count(), own.size());
        QCOMPARE(model->FormRule.Events, QStringList({"onblur>"}));
        QStringList listFields;
        for (const ListTypePtr &column : model->ListTypes.Values)
            listFields << column->Field;
        QCOMPARE(columnOf(kit.form->FourMoel->ViewGrid, 2), listFields);

        // another entity on page 1: page 3 starts again from its fields
        kit.click(QStringLiteral("preBtn"));
        kit.click(QStringLiteral("preBtn"));
        kit.click(QStringLiteral("preBtn"));
        kit.clickFolder(QStringLiteral("src/com/acme/org/domain"));
        kit.click(QStringLiteral("nextBtn"));
        kit.click(QStringLiteral("nextBtn"));
        QCOMPARE(kit.form->CurrentPage, 2);
        own.clear();
        for (const PrototypePtr &p : model->Prototypes.Values)
            if (p->Own)
                own << p->Name;
        QCOMPARE(columnOf(three->Grid, 2), own);
        QCOMPARE(formArrays.formChecks.Count(), own.size());
    }

private:
    std::unique_ptr<ServedCoder> server;
};

CODER_TEST_MAIN(TestThreeModel)
#include "tst_threemodel.moc"
