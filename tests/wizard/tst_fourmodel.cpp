#include "Page34Kit.h"

#include "wizard/FourUnit.h"
#include "wizard/getDataLib.h"

#include <QTabWidget>

namespace {

// Three list columns as page 2's check stores them: the title with static
// pairs, the department with a dynamic definition, the date with none.
void FillListColumns(TModelCode &model)
{
    model.ListTypes.Clear();
    const struct { const char *field; const char *label; int mode; } columns[] = {
        {"title", "标题", 0}, {"dept.name", "部门", 1}, {"sendDate", "发送日期", 2}};
    for (const auto &c : columns) {
        auto column = std::make_shared<TListType>();
        column->Field = QString::fromUtf8(c.field);
        column->Description = QString::fromUtf8(c.label);
        column->FetchMode = c.mode;
        column->DicCode = QStringLiteral("D") + QString::number(c.mode);
        model.ListTypes.Put(column->Field, column);
    }
    model.ListTypes.Values[0]->StaticData->Put(QStringLiteral("1"), QStringLiteral("一"));
    TService &dept = *model.ListTypes.Values[1]->Service;
    dept.Service = QStringLiteral("Dept");
    dept.KeyField = QStringLiteral("id");
    dept.ValueField = QStringLiteral("name");
}

struct PageKit
{
    PageKit()
    {
        program.prepare();
        FillNoticeModel(model);
        FillListColumns(model);
        page = std::make_unique<TFourMoel>(&model);
        page->resize(1000, 900);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    }

    ProgramFolder program;
    DialogScript dialogs;
    TModelCode model;
    std::unique_ptr<TFourMoel> page;
};

} // namespace

class TestFourModel : public QObject
{
    Q_OBJECT

private slots:
    void viewRowsFromListColumns()
    {
        PageKit kit;
        kit.page->InitPage();
        TWizardGrid *grid = kit.page->ViewGrid;
        QCOMPARE(grid->Titles(), QStringList({"序号", "描述", "对应字段"}));
        QCOMPARE(kit.page->FjGrid->Titles(),
                 QStringList({"序号", "前缀", "后缀", "文件类型", "最多个数", "是否图片", "路径", "描述"}));
        QCOMPARE(ColumnOf(grid, 0), QStringList({"1", "2", "3"}));
        QCOMPARE(ColumnOf(grid, 1), QStringList({"标题", "部门", "发送日期"}));
        QCOMPARE(ColumnOf(grid, 2), QStringList({"title", "dept.name", "sendDate"}));
        QCOMPARE(ViewArrays.FetchModes.Items, QList<int>({0, 1, 2}));
        QCOMPARE(ViewArrays.DicCodes.Items, QStringList({"D0", "D1", "D2"}));
        // the pairs and services are the list columns' own; the code a copy
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(ViewArrays.StaticData[i], kit.model.ListTypes.Values[i]->StaticData);
            QCOMPARE(ViewArrays.Services[i], kit.model.ListTypes.Values[i]->Service);
        }
        QCOMPARE(kit.page->proList->count(), kit.model.FieldNames.size());

        // an attachment entered before survives another module
        Click(kit.page->bsSkinButton1);
        FillUserModel(kit.model);
        kit.model.ListTypes.Clear();
        auto login = std::make_shared<TListType>();
        login->Field = QStringLiteral("loginName");
        login->Description = QStringLiteral("登录名");
        kit.model.ListTypes.Put(login->Field, login);
        kit.page->InitPage();
        QCOMPARE(ColumnOf(grid, 2), QStringList({"loginName"}));
        QCOMPARE(ViewArrays.FetchModes.Items, QList<int>({3}));
        QCOMPARE(ViewArrays.StaticData[0], login->StaticData);
        QCOMPARE(kit.page->FjGrid->RowCount(), 2);
    }

    void editorsAndAttachments()
    {
        PageKit kit;
        kit.page->InitPage();
        TWizardGrid *grid = kit.page->ViewGrid;
        QTableWidget *view = kit.page->viewGrid;

        // a field chosen on a row without description brings its label
        Click(kit.page->bsSkinButton9);
        QCOMPARE(grid->RowCells(4), QStringList({"4", "", ""}));
        QCOMPARE(ViewArrays.FetchModes[3], 3);
        ClickCell(view, 2, 4);
        QVERIFY(kit.page->proList->isVisible());
        ChooseInEditor(kit.page->proList, QStringLiteral("content"), view, 4);
        QCOMPARE(grid->Cell(1, 4), QStringLiteral("内容"));
        ClickCell(view, 2, 1);
        ChooseInEditor(kit.page->proList, QStringLiteral("content"), view, 1);
        QCOMPARE(grid->RowCells(1), QStringList({"1", "标题", "content"}));
        ClickCell(view, 1, 1);
        QVERIFY(grid->Editing());
        ClickCell(view, 0, 1);
        QVERIFY(!grid->Editing());

        // attachments: defaults, the picture editor, moving keeps the numbers
        TWizardGrid *fj = kit.page->FjGrid;
        QTableWidget *fjTable = kit.page->fjGrid;
        Click(kit.page->bsSkinButton1);
        Click(kit.page->bsSkinButton1);
        QCOMPARE(fj->RowCells(1), QStringList({"1", "", "", "image", "1", "是", "", "附件"}));
        fj->SetCell(7, 1, QStringLiteral("第一"));
        ClickCell(fjTable, 5, 1);
        QVERIFY(kit.page->orderBox->isVisible());
        ChooseInEditor(kit.page->orderBox, QStringLiteral("否"), fjTable, 1);
        QCOMPARE(fj->Cell(5, 1), QStringLiteral("否"));
        for (int c : {1, 2, 3, 4, 6, 7}) {
            ClickCell(fjTable, c, 2);
            QVERIFY(fj->Editing());
        }
        ClickCell(fjTable, 0, 1);
        Click(kit.page->bsSkinButton4);
        QCOMPARE(ColumnOf(fj, 0), QStringList({"1", "2"}));
        QCOMPARE(ColumnOf(fj, 7), QStringList({"附件", "第一"}));
        QCOMPARE(fj->Row(), 2);

        QString msg;
        QVERIFY2(kit.page->CheckPage(msg), qPrintable(msg));
        QCOMPARE(kit.model.Fjs.size(), 2);
        QCOMPARE(kit.model.Fjs[0].ShowAsImg, QStringLiteral("1"));
        QCOMPARE(kit.model.Fjs[1].ShowAsImg, QStringLiteral("0"));
        QCOMPARE(kit.model.Fjs[1].Description, QStringLiteral("第一"));
        QCOMPARE(kit.model.Fjs[1].FileType, QStringLiteral("image"));
        QCOMPARE(kit.model.Fjs[1].MaxCount, 1);
        // two rows on one field give one item, the later row's, in the first place
        QCOMPARE(kit.model.ViewTypes.Keys, QStringList({"content", "dept.name", "sendDate"}));
        QCOMPARE(kit.model.ViewTypes.Values[0]->Description, QStringLiteral("内容"));
        QCOMPARE(kit.model.ViewTypes.Values[0]->Order, 4);
        QCOMPARE(kit.model.ViewTypes.Values[1]->Service, kit.model.ListTypes.Values[1]->Service);
        QCOMPARE(kit.model.ViewTypes.Values[1]->Prototype, kit.model.Prototypes.Get(QStringLiteral("dept.name")));

        // delete asks on both grids
        kit.dialogs.push(Dialogs::Ok);
        Click(kit.page->bsSkinButton2);
        QCOMPARE(kit.dialogs.asked.last().text, QStringLiteral("确定删除？"));
        QCOMPARE(fj->RowCount(), 2);
        ClickCell(view, 0, 2);
        kit.dialogs.push(Dialogs::Cancel);
        Click(kit.page->bsSkinButton10);
        QCOMPARE(grid->RowCount(), 5);
    }

    // The page hands its rows to the check and selects the failing view row.
    void checkSelectsFailingRow()
    {
        PageKit kit;
        kit.page->InitPage();
        kit.page->ViewGrid->SetCell(2, 2, QString());
        kit.page->ViewGrid->SetCurrent(1, 0, true);
        QString msg;
        QVERIFY(!kit.page->CheckPage(msg));
        QCOMPARE(msg, QStringLiteral("查看页面第2行对应字段没有定义！"));
        QCOMPARE(kit.page->ViewGrid->Row(), 2);

        kit.page->ViewGrid->SetCell(2, 2, QStringLiteral("dept.name"));
        Click(kit.page->bsSkinButton1);
        kit.page->FjGrid->SetCell(4, 1, QStringLiteral("x"));
        QVERIFY(!kit.page->CheckPage(msg));
        QCOMPARE(msg, QStringLiteral("附件第1行最多个数必须为数字！"));
        QCOMPARE(kit.page->ViewGrid->Row(), 3);
        QCOMPARE(kit.model.ViewTypes.Count(), 3);
    }

    // "定义取数" on a view row changes the list column's definition too.
    void dataFetchingShared()
    {
        PageKit kit;
        kit.page->InitPage();
        ClickCell(kit.page->viewGrid, 1, 1);
        ModalDriver<TGetData> driver([](TGetData *dialog) {
            if (dialog->PageC->currentIndex() != 0 || dialog->DataRowCount() != 2 || dialog->treeid->isVisible())
                return false;
            QTest::mouseClick(dialog->bsSkinButton1, Qt::LeftButton);
            dialog->SetDataCell(0, 2, QStringLiteral("2"));
            dialog->SetDataCell(1, 2, QStringLiteral("二"));
            QTest::mouseClick(dialog->bsSkinButton3, Qt::LeftButton);
            return true;
        }, 20000);
        Click(kit.page->bsSkinButton5);
        QVERIFY(!driver.TimedOut);
        const TStringArr &pairs = *kit.model.ListTypes.Values[0]->StaticData;
        QCOMPARE(pairs.Keys, QStringList({"1", "2"}));
        QCOMPARE(pairs.Values, QStringList({"一", "二"}));
    }
};

CODER_TEST_MAIN(TestFourModel)
#include "tst_fourmodel.moc"
