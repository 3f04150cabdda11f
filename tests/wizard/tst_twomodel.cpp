// Wizard page "列表页面": its grids' columns, editors and side effects, and
// the check that stores the list columns, conditions and options.

#include "TestSupport.h"
#include "WizardKit.h"

#include "wizard/TwoUnit.h"
#include "wizard/WizardGrid.h"
#include "wizard/getDataLib.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

namespace {

QStringList items(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

struct Page
{
    Page()
    {
        fillNotice(model);
        page = std::make_unique<TTwoModel>(&model);
        page->resize(1100, 700);
        page->show();
        page->InitPage();
    }

    // Chooses an item of a grid cell's editor, as a user does.
    void choose(WizardGrid *grid, int col, int row, const QString &item)
    {
        grid->setCurrent(row, col);
        GridEditor *editor = grid->columnEditor(col);
        QVERIFY(editor && editor->Box->isVisible());
        editor->Box->hidePopup();
        const int i = editor->Box->findText(item);
        QVERIFY2(i >= 0, qPrintable(item));
        editor->Box->setCurrentIndex(i);
        editor->close();
    }

    // A condition row with every column filled.
    int condition(const QString &desc, const QString &field, const QString &showType,
                  const QString &format = QString())
    {
        page->bsSkinButton2Click();
        const int r = page->CondGrid->RowCount() - 1;
        const QStringList cells{desc, field, "c" + field, "EQ", showType, format};
        for (int c = 0; c < cells.size(); ++c)
            page->CondGrid->setCell(c + 1, r, cells.at(c));
        return r;
    }

    bool check(QString &msg)
    {
        msg.clear();
        return page->CheckPage(msg);
    }

    DialogScript dialogs;
    TModelCode model;
    std::unique_ptr<TTwoModel> page;
};

} // namespace

class TestTwoModel : public QObject
{
    Q_OBJECT

private slots:
    void layout();
    void initRows();
    void initAgainDiscardsDefinitions();
    void noOwnProperty();
    void fieldChoiceFillsEmptyCells_data();
    void fieldChoiceFillsEmptyCells();
    void listFieldChoiceAndClicks();
    void showTypeSwitches();
    void fetchButtons();
    void checkStores();
    void checkKeepsModelOnFailure();
    void noConditions();
    void generateFromPageOne();
};

void TestTwoModel::layout()
{
    Page p;
    TTwoModel &w = *p.page;
    QCOMPARE(w.objectName(), QStringLiteral("TwoModel"));
    QCOMPARE(w.bsSkinLabel2->text(), QStringLiteral("列表页面"));
    QCOMPARE(w.ListGrid->titles(), QStringList({"序号", "列表标题", "显示内容", "是否排序", "宽度(%)"}));
    QCOMPARE(w.CondGrid->titles(),
             QStringList({"序号", "描述", "对应字段", "hql别名", "关系", "显示方式", "时间控件格式"}));
    QCOMPARE(w.sgrid->columnWidth(1), 288);
    QCOMPARE(w.listFormgd->columnWidth(6), 158);
    QVERIFY(!w.showExcept->isEnabled() && !w.showExcept->isChecked());
    QCOMPARE(w.showExcept->toolTip(), QStringLiteral("新样式暂时不支持！"));
    QVERIFY(w.checkbox->isChecked() && w.num->isChecked() && !w.showAsTree->isChecked());
    QVERIFY(!w.parents->isEnabled() && !w.treenode->isEnabled() && !w.mobileTitle->isEnabled());
    QVERIFY(!w.bsSkinButton4->isEnabled());
    QCOMPARE(w.eqsList->count(), 18);
    QCOMPARE(w.eqsList->itemText(17), QStringLiteral("NILIKE"));
    QCOMPARE(items(w.showTypeList), QStringList({"普通文本框", "树形菜单文本框", "时间控件文本框", "隐藏域",
                                                 "文本域", "下拉框", "多选框", "单选框"}));
    QCOMPARE(items(w.orderBox), QStringList({"是", "否"}));
    for (QComboBox *editor : {w.proList, w.orderBox, w.eqsList, w.showTypeList})
        QVERIFY(editor->isHidden() && !editor->isEditable());

    w.showAsTree->setChecked(true);
    QVERIFY(w.parents->isEnabled() && w.treenode->isEnabled());
    w.showAsTree->setChecked(false);
    QVERIFY(!w.parents->isEnabled());

    p.model.Mobile = true;
    w.FrameEnter();
    QVERIFY(w.mobileTitle->isEnabled());
}

void TestTwoModel::initRows()
{
    Page p;
    TTwoModel &w = *p.page;
    QCOMPARE(w.ListGrid->RowCount(), 3);
    QCOMPARE(w.ListGrid->fixedRows(), 1);
    QCOMPARE(w.ListGrid->rowCells(1), QStringList({"1", "编码", "code", "否", "10"}));
    QCOMPARE(w.ListGrid->rowCells(2), QStringList({"2", "标题", "title", "否", "10"}));
    QCOMPARE(w.ListFetch.FetchModes.items, QList<int>({3, 3}));
    QCOMPARE(w.CondGrid->RowCount(), 1);
    QCOMPARE(w.CondGrid->fixedRows(), 0);
    QCOMPARE(w.CondFetch.FetchModes.Count(), 0);
    QCOMPARE(items(w.proList), p.model.FieldNames);
    QCOMPARE(items(w.treenode), p.model.FieldNames);
    QCOMPARE(items(w.mobileTitle), p.model.FieldNames);
    QCOMPARE(items(w.parents), QStringList({"dept.id"}));
    QVERIFY(!w.mobileTitle->isEnabled());
}

void TestTwoModel::initAgainDiscardsDefinitions()
{
    Page p;
    TTwoModel &w = *p.page;
    const StringArrPtr old = w.ListFetch.StaticData[0];
    w.ListFetch.FetchModes[0] = FetchStatic;
    old->Put("1", "一");
    w.bsSkinButton2Click();
    w.parents->setCurrentIndex(0);
    p.model.Mobile = true;
    Field(p.model, "property", "other", "其他", true);

    w.InitPage();
    QCOMPARE(w.ListGrid->RowCount(), 4);
    QCOMPARE(w.CondGrid->RowCount(), 1);
    QCOMPARE(w.ListFetch.FetchModes.items, QList<int>({3, 3, 3}));
    for (const StringArrPtr &pairs : w.ListFetch.StaticData.items)
        QVERIFY(pairs != old && pairs->Count() == 0);
    QCOMPARE(w.parents->currentText(), QStringLiteral("dept.id")); // still offered, still chosen
    QVERIFY(w.mobileTitle->isEnabled());
}

void TestTwoModel::noOwnProperty()
{
    Page p;
    p.model.Clear();
    Field(p.model, "id", "id", QString(), true);
    Field(p.model, "property", "dept.name", "部门", false);
    p.page->InitPage();
    QCOMPARE(p.page->ListGrid->RowCount(), 1);
    QCOMPARE(p.page->ListGrid->fixedRows(), 0);
    QTest::mouseClick(p.page->bsSkinButton8, Qt::LeftButton);
    QCOMPARE(p.page->ListGrid->rowCells(1), QStringList({"1", "", "", "否", "10"}));
    QCOMPARE(p.page->ListFetch.FetchModes.items, QList<int>({3}));
    QCOMPARE(p.page->ListGrid->fixedRows(), 1);
}

void TestTwoModel::fieldChoiceFillsEmptyCells_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("alias");      // before
    QTest::addColumn<QString>("desc");       // before
    QTest::addColumn<QString>("aliasAfter");
    QTest::addColumn<QString>("descAfter");
    QTest::newRow("association field") << "dept.name" << "" << "" << "cname" << "部门名称";
    QTest::newRow("own field") << "code" << "" << "" << "ccode" << "编码";
    QTest::newRow("both filled") << "code" << "x" << "描述" << "x" << "描述";
    QTest::newRow("field without label") << "id" << "" << "" << "cid" << "";
}

void TestTwoModel::fieldChoiceFillsEmptyCells()
{
    QFETCH(QString, field);
    QFETCH(QString, alias);
    QFETCH(QString, desc);
    QFETCH(QString, aliasAfter);
    QFETCH(QString, descAfter);
    Page p;
    QVERIFY(QTest::qWaitForWindowExposed(p.page.get()));
    WizardGrid *g = p.page->CondGrid;
    p.page->bsSkinButton2Click();
    g->setCell(3, 1, alias);
    g->setCell(1, 1, desc);
    p.choose(g, 2, 1, field);
    QCOMPARE(g->cell(2, 1), field);
    QCOMPARE(g->cell(3, 1), aliasAfter);
    QCOMPARE(g->cell(1, 1), descAfter);
}

// The list grid: an empty title takes the label, a title stays; real clicks
// open the shared field editor on either grid.
void TestTwoModel::listFieldChoiceAndClicks()
{
    Page p;
    TTwoModel &w = *p.page;
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.bsSkinButton8Click();
    p.choose(w.ListGrid, 2, 3, "dept.name");
    QCOMPARE(w.ListGrid->rowCells(3), QStringList({"3", "部门名称", "dept.name", "否", "10"}));
    p.choose(w.ListGrid, 2, 1, "title");
    QCOMPARE(w.ListGrid->rowCells(1), QStringList({"1", "编码", "title", "否", "10"}));
    p.choose(w.ListGrid, 3, 1, "是");
    QCOMPARE(w.ListGrid->cell(3, 1), QStringLiteral("是"));

    QTest::mouseClick(w.bsSkinButton2, Qt::LeftButton);
    const QPoint cell = w.listFormgd->visualRect(w.listFormgd->model()->index(0, 2)).center();
    QTest::mouseClick(w.listFormgd->viewport(), Qt::LeftButton, {}, cell);
    QTRY_VERIFY(w.proList->isVisible());
    QCOMPARE(w.proListEditor->Owner, w.CondGrid);
    QCOMPARE(w.proList->currentIndex(), -1);
    w.proList->hidePopup();
    w.proList->setCurrentIndex(w.proList->findText("code"));
    const QPoint other = w.listFormgd->visualRect(w.listFormgd->model()->index(0, 1)).center();
    QTest::mouseClick(w.listFormgd->viewport(), Qt::LeftButton, {}, other);
    QTRY_VERIFY(!w.proList->isVisible());
    QCOMPARE(w.CondGrid->rowCells(1), QStringList({"1", "编码", "code", "ccode", "", "", ""}));
    QCOMPARE(w.ListGrid->cell(2, 1), QStringLiteral("title"));
    QVERIFY(w.CondGrid->editing()); // the description is free text
}

void TestTwoModel::showTypeSwitches()
{
    Page p;
    TTwoModel &w = *p.page;
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    WizardGrid *g = w.CondGrid;
    w.bsSkinButton2Click();
    p.choose(g, 5, 1, "时间控件文本框");
    QCOMPARE(g->cell(6, 1), QStringLiteral("yyyy-MM-dd"));
    QVERIFY(!w.bsSkinButton4->isEnabled());
    g->setCurrent(1, 6);
    QVERIFY(g->editing());
    g->setCell(6, 1, "yyyy-MM-dd HH:mm");
    p.choose(g, 5, 1, "时间控件文本框");
    QCOMPARE(g->cell(6, 1), QStringLiteral("yyyy-MM-dd HH:mm"));
    p.choose(g, 5, 1, "下拉框");
    QCOMPARE(g->cell(6, 1), QString());
    QVERIFY(w.bsSkinButton4->isEnabled());
    g->setCurrent(1, 6);
    QVERIFY(!g->editing()); // the date format is free text on date rows only
    QVERIFY(w.bsSkinButton4->isEnabled());
    p.choose(g, 5, 1, "时间控件文本框");
    QCOMPARE(g->cell(6, 1), QStringLiteral("yyyy-MM-dd"));
    p.choose(g, 5, 1, "树形菜单文本框");
    QVERIFY(w.bsSkinButton4->isEnabled());

    // Closing without a choice writes nothing and changes nothing.
    g->setCurrent(1, 5);
    w.showTypeList->hidePopup();
    w.showTypeList->setCurrentIndex(-1);
    w.showTypeListEditor->close();
    QCOMPARE(g->cell(5, 1), QStringLiteral("树形菜单文本框"));

    g->setCurrent(0);
    QVERIFY(!w.bsSkinButton4->isEnabled());
}

// The list's "定义取数" never shows the parent id; a tree condition's does,
// and stores it.
void TestTwoModel::fetchButtons()
{
    Page p;
    TTwoModel &w = *p.page;
    w.showAsTree->setChecked(true);
    w.bsSkinButton2Click();
    w.CondGrid->setCell(5, 1, "树形菜单文本框");
    w.CondGrid->setCurrent(1, 1);
    QVERIFY(w.bsSkinButton4->isEnabled());
    QStringList seen;
    {
        ModalDriver<TGetData> driver([&](TGetData *d) {
            seen << (d->treeid->isHidden() ? "hidden" : "shown");
            d->PageC->setCurrentIndex(1);
            d->serviceList->setEditText("Dept");
            d->dataKeys->setEditText("id");
            d->dataValues->setEditText("name");
            d->treeid->setEditText("parentId");
            QTest::mouseClick(d->bsSkinButton3, Qt::LeftButton);
            return true;
        });
        QTest::mouseClick(w.bsSkinButton4, Qt::LeftButton);
    }
    QCOMPARE(w.CondFetch.FetchModes[0], 1);
    QCOMPARE(w.CondFetch.services[0]->ParentIdField, QStringLiteral("parentId"));
    QCOMPARE(w.CondFetch.services[0]->ValueField, QStringLiteral("name"));

    w.ListGrid->setCurrent(2, 1);
    {
        ModalDriver<TGetData> driver([&](TGetData *d) {
            seen << (d->treeid->isHidden() ? "hidden" : "shown");
            [&] { QCOMPARE(items(d->serviceList), QStringList({"Dept"})); }();
            d->PageC->setCurrentIndex(1);
            d->serviceList->setEditText("Dept");
            d->treeid->setEditText("other");
            QTest::mouseClick(d->bsSkinButton3, Qt::LeftButton);
            return true;
        });
        QTest::mouseClick(w.bsSkinButton5, Qt::LeftButton);
    }
    QCOMPARE(seen, QStringList({"shown", "hidden"}));
    QCOMPARE(w.ListFetch.FetchModes.items, QList<int>({3, 1}));
    QCOMPARE(w.ListFetch.services[1]->Service, QStringLiteral("Dept"));
    QVERIFY(w.ListFetch.services[1]->ParentIdField.isEmpty());
}

void TestTwoModel::checkStores()
{
    Page p;
    TTwoModel &w = *p.page;
    p.model.Mobile = true;
    p.model.MobileTitle = "old";
    w.mobileTitle->setCurrentIndex(2);
    w.showAsTree->setChecked(true);
    w.parents->setCurrentIndex(0);
    w.treenode->setCurrentIndex(2);
    w.num->setChecked(false);
    w.ListGrid->setCell(3, 1, "是");
    w.ListGrid->setCell(4, 1, "25");
    w.ListFetch.FetchModes[0] = FetchDynamic;
    *w.ListFetch.services[0] = TService{"Dept", "id", "name", QString()};
    w.ListFetch.FetchModes[1] = FetchStatic;
    w.ListFetch.StaticData[1]->Put("1", "一");
    // A third list row on the first row's field: one column, the later row's.
    w.bsSkinButton8Click();
    w.ListGrid->setCell(1, 3, "编码二");
    w.ListGrid->setCell(2, 3, "code");

    p.condition("部门", "dept.name", "下拉框");
    w.CondFetch.FetchModes[0] = FetchDynamic;
    *w.CondFetch.services[0] = TService{"Dept", "parentId", "name", "pid"};
    p.condition("标题", "title", "普通文本框");
    w.CondFetch.FetchModes[1] = FetchDynamic; // defined while it was another type
    *w.CondFetch.services[1] = TService{"Dept", "other", "name", QString()};
    p.condition("日期", "code", "时间控件文本框", "yyyy-MM");
    p.condition("部门二", "dept.name", "树形菜单文本框");
    w.CondFetch.FetchModes[3] = FetchDictionary;
    w.CondFetch.dicCodes[3] = "dept";

    QString msg;
    QVERIFY2(p.check(msg), qPrintable(msg));
    QVERIFY(p.dialogs.asked.isEmpty());
    const TModelCode &m = p.model;

    QCOMPARE(m.ListTypes.Keys, QStringList({"code", "title"}));
    const ListTypePtr code = m.ListTypes.Get("code");
    QCOMPARE(code->Description, QStringLiteral("编码二"));
    QCOMPARE(code->Order, 3);
    QCOMPARE(code->Width, 10);
    QVERIFY(!code->Sortable);
    QCOMPARE(code->StaticData, w.ListFetch.StaticData[2]);
    const ListTypePtr title = m.ListTypes.Get("title");
    QCOMPARE(title->Order, 2);
    QCOMPARE(title->FetchMode, 0);
    QCOMPARE(title->StaticData, w.ListFetch.StaticData[1]);
    QCOMPARE(title->Service, w.ListFetch.services[1]);
    QCOMPARE(title->Prototype, m.Prototypes.Get("title"));
    QVERIFY(title->ShowType.isEmpty() && title->DateFormat.isEmpty());

    QCOMPARE(m.ConditionTypes.Keys, QStringList({"dept.name", "title", "code"}));
    QCOMPARE(m.QueryConditionTypes.Keys, m.ConditionTypes.Keys);
    for (int i = 0; i < m.ConditionTypes.Count(); ++i)
        QCOMPARE(m.QueryConditionTypes.Values.at(i), m.ConditionTypes.Values.at(i));
    const ConditionTypePtr dept = m.ConditionTypes.Get("dept.name");
    QCOMPARE(dept->Description, QStringLiteral("部门二"));
    QCOMPARE(dept->Order, 4);
    QCOMPARE(dept->ShowType, QStringLiteral("树形菜单文本框"));
    QCOMPARE(dept->FetchMode, 2);
    QCOMPARE(dept->DicCode, QStringLiteral("dept"));
    QCOMPARE(dept->Service, w.CondFetch.services[3]);
    QCOMPARE(dept->HqlAlias, QStringLiteral("cdept.name"));
    QCOMPARE(dept->Operator, QStringLiteral("EQ"));
    QCOMPARE(dept->Prototype, m.Prototypes.Get("dept.name"));
    const ConditionTypePtr plain = m.ConditionTypes.Get("title");
    QCOMPARE(plain->FetchMode, 3);
    QVERIFY(plain->Service != w.CondFetch.services[1]);
    QVERIFY(plain->Service->Service.isEmpty());
    QVERIFY(plain->DateFormat.isEmpty());
    QCOMPARE(m.ConditionTypes.Get("code")->DateFormat, QStringLiteral("yyyy-MM"));
    QCOMPARE(m.ConditionTypes.Get("code")->FetchMode, 3);

    // Dynamic rows go into ServiceAdvance, the plain condition's does not.
    QCOMPARE(m.ServiceAdvance.Keys, QStringList({"Dept_id", "Dept_parentId"}));
    QCOMPARE(m.ServiceAdvance.Get("Dept_id"), w.ListFetch.services[0]);
    QCOMPARE(m.ServiceAdvance.Get("Dept_parentId"), w.CondFetch.services[0]);

    QVERIFY(m.ShowAsTree);
    QCOMPARE(m.TreeParentField, QStringLiteral("dept.id"));
    QCOMPARE(m.TreeNodeField, QStringLiteral("title"));
    QVERIFY(m.CheckBox);
    QVERIFY(!m.RowNumbers);
    QVERIFY(!m.ShowExport);
    QCOMPARE(m.MobileTitle, QStringLiteral("title"));

    // A later edit of a row's pairs shows through the stored column.
    w.ListFetch.StaticData[1]->Put("2", "二");
    QCOMPARE(m.ListTypes.Get("title")->StaticData->Count(), 2);

    // Without the mobile option the stored title stays; tree texts are stored
    // even with the tree off.
    p.model.Mobile = false;
    w.mobileTitle->setCurrentIndex(-1);
    w.showAsTree->setChecked(false);
    QVERIFY2(p.check(msg), qPrintable(msg));
    QCOMPARE(m.MobileTitle, QStringLiteral("title"));
    QVERIFY(!m.ShowAsTree);
    QCOMPARE(m.TreeNodeField, QStringLiteral("title"));
}

void TestTwoModel::checkKeepsModelOnFailure()
{
    Page p;
    TTwoModel &w = *p.page;
    QString msg;
    p.condition("条件", "code", "普通文本框");
    QVERIFY(p.check(msg));
    const ListTypePtr stored = p.model.ListTypes.Values.first();
    const ConditionTypePtr condition = p.model.ConditionTypes.Values.first();

    // Row 1 passes with a dynamic definition, row 3 fails.
    w.ListFetch.FetchModes[0] = FetchDynamic;
    *w.ListFetch.services[0] = TService{"Dept", "id", "name", QString()};
    w.bsSkinButton8Click();
    w.ListGrid->setCurrent(1, 1);
    w.num->setChecked(false);
    w.bsSkinButton2Click();
    QVERIFY(!p.check(msg));
    QCOMPARE(msg, QStringLiteral("列表页面第3行对应字段没有定义！"));
    QCOMPARE(w.ListGrid->Row(), 3);
    QCOMPARE(p.model.ListTypes.Count(), 2);
    QCOMPARE(p.model.ListTypes.Values.first(), stored);
    QCOMPARE(p.model.ConditionTypes.Values.first(), condition);
    QVERIFY(p.model.RowNumbers);
    QCOMPARE(p.model.ServiceAdvance.Keys, QStringList({"Dept_id"}));

    // A failing condition row keeps the list columns as they were too.
    w.ListGrid->setCell(1, 3, "标");
    w.ListGrid->setCell(2, 3, "dept.name");
    w.CondGrid->setCurrent(1, 1);
    QVERIFY(!p.check(msg));
    QCOMPARE(msg, QStringLiteral("查询条件第2行对应字段没有定义！"));
    QCOMPARE(w.CondGrid->Row(), 1);
    QCOMPARE(p.model.ListTypes.Count(), 2);
}

void TestTwoModel::noConditions()
{
    Page p;
    QString msg = "x";
    p.model.ConditionTypes.Put("old", std::make_shared<TConditionType>());
    p.model.QueryConditionTypes = p.model.ConditionTypes;
    p.dialogs.push(Dialogs::Cancel);
    QVERIFY(!p.page->CheckPage(msg));
    QVERIFY(msg.isEmpty());
    QCOMPARE(p.dialogs.asked.size(), 1);
    const Dialogs::Request &q = p.dialogs.asked.first();
    QCOMPARE(q.text, QStringLiteral("没有一个查询条件，是否继续？"));
    QCOMPARE(q.caption, QStringLiteral("提示"));
    QCOMPARE(q.icon, Dialogs::Icon::Question);
    QCOMPARE(q.buttons, Dialogs::Ok | Dialogs::Cancel);
    QCOMPARE(p.model.ConditionTypes.Count(), 1);
    QCOMPARE(p.model.ListTypes.Count(), 0);

    p.dialogs.push(Dialogs::Ok);
    QVERIFY(p.page->CheckPage(msg));
    QCOMPARE(p.model.ConditionTypes.Count(), 0);
    QCOMPARE(p.model.QueryConditionTypes.Count(), 0);
    QCOMPARE(p.model.ListTypes.Keys, QStringList({"code", "title"}));
}

// "生成" on page 1 of a fresh module initialises page 2 and checks it at
// once: the init rows pass and the missing conditions are asked about.
void TestTwoModel::generateFromPageOne()
{
    WizardKit kit;
    kit.show();
    kit.fillNotice();
    kit.dialogs.push(Dialogs::Cancel);
    kit.click("goBtn");
    QCOMPARE(askedTexts(kit.dialogs), QStringList({"没有一个查询条件，是否继续？"}));
    QCOMPARE(kit.form->CurrentPage, 1);
    QVERIFY(kit.form->TwoModel->isVisible());
    const TTwoModel &two = *kit.form->TwoModel;
    QCOMPARE(two.ListGrid->RowCount(), 4);
    QCOMPARE(two.ListGrid->rowCells(1).mid(2), QStringList({"title", "否", "10"}));
    QCOMPARE(two.ListGrid->cell(2, 3), QStringLiteral("readCount"));
    QCOMPARE(two.ListFetch.FetchModes.items, QList<int>({3, 3, 3}));
}

CODER_TEST_MAIN(TestTwoModel)
#include "tst_twomodel.moc"
