#include "Page34Kit.h"

#include "wizard/FourUnit.h"
#include "wizard/getDataLib.h"

#include <QTabWidget>

namespace {

// Three list columns as page 2's check stores them: the title with static
// pairs, the department with a dynamic definition, the date with none.
void fillListColumns(TModelCode &model)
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
        fillNoticeModel(model);
        fillListColumns(model);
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
        WizardGrid *grid = kit.page->ViewGrid;
        QCOMPARE(grid->titles(), QStringList({"序号", "描述", "对应字段"}));
        QCOMPARE(kit.page->FjGrid->titles(),
                 QStringList({"序号", "前缀", "后缀", "文件类型", "最多个数", "是否图片", "路径", "描述"}));
        QCOMPARE(columnOf(grid, 0), QStringList({"1", "2", "3"}));
        QCOMPARE(columnOf(grid, 1), QStringList({"标题", "部门", "发送日期"}));
        QCOMPARE(columnOf(grid, 2), QStringList({"title", "dept.name", "sendDate"}));
        QCOMPARE(viewArrays.FetchModes.items, QList<int>({0, 1, 2}));
        QCOMPARE(viewArrays.dicCodes.items, QStringList({"D0", "D1", "D2"}));
        // the pairs and services are the list columns' own; the code a copy
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(viewArrays.StaticData[i], kit.model.ListTypes.Values[i]->StaticData);
            QCOMPARE(viewArrays.services[i], kit.model.ListTypes.Values[i]->Service);
        }
        QCOMPARE(kit.page->proList->count(), kit.model.FieldNames.size());

        // an attachment entered before survives another module
        click(kit.page->bsSkinButton1);
        fillUserModel(kit.model);
        kit.model.ListTypes.Clear();
        auto login = std::make_shared<TListType>();
        login->Field = QStringLiteral("loginName");
        login->Description = QStringLiteral("登录名");
        kit.model.ListTypes.Put(login->Field, login);
        kit.page->InitPage();
        QCOMPARE(columnOf(grid, 2), QStringList({"loginName"}));
        QCOMPARE(viewArrays.FetchModes.items, QList<int>({3}));
        QCOMPARE(viewArrays.StaticData[0], login->StaticData);
        QCOMPARE(kit.page->FjGrid->RowCount(), 2);
    }

    void editorsAndAttachments()
    {
        PageKit kit;
        kit.page->InitPage();
        WizardGrid *grid = kit.page->ViewGrid;
        QTableWidget *view = kit.page->viewGrid;

        // a field chosen on a row without description brings its label
        click(kit.page->bsSkinButton9);
        QCOMPARE(grid->rowCells(4), QStringList({"4", "", ""}));
        QCOMPARE(viewArrays.FetchModes[3], 3);
        clickCell(view, 2, 4);
        QVERIFY(kit.page->proList->isVisible());
        chooseInEditor(kit.page->proList, QStringLiteral("content"), view, 4);
        QCOMPARE(grid->cell(1, 4), QStringLiteral("内容"));
        clickCell(view, 2, 1);
        chooseInEditor(kit.page->proList, QStringLiteral("content"), view, 1);
        QCOMPARE(grid->rowCells(1), QStringList({"1", "标题", "content"}));
        clickCell(view, 1, 1);
        QVERIFY(grid->editing());
        clickCell(view, 0, 1);
        QVERIFY(!grid->editing());

        // attachments: defaults, the picture editor, moving keeps the numbers
        WizardGrid *fj = kit.page->FjGrid;
        QTableWidget *fjTable = kit.page->fjGrid;
        click(kit.page->bsSkinButton1);
        click(kit.page->bsSkinButton1);
        QCOMPARE(fj->rowCells(1), QStringList({"1", "", "", "image", "1", "是", "", "附件"}));
        fj->setCell(7, 1, QStringLiteral("第一"));
        clickCell(fjTable, 5, 1);
        QVERIFY(kit.page->orderBox->isVisible());
        chooseInEditor(kit.page->orderBox, QStringLiteral("否"), fjTable, 1);
        QCOMPARE(fj->cell(5, 1), QStringLiteral("否"));
        for (int c : {1, 2, 3, 4, 6, 7}) {
            clickCell(fjTable, c, 2);
            QVERIFY(fj->editing());
        }
        clickCell(fjTable, 0, 1);
        click(kit.page->bsSkinButton4);
        QCOMPARE(columnOf(fj, 0), QStringList({"1", "2"}));
        QCOMPARE(columnOf(fj, 7), QStringList({"附件", "第一"}));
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
        click(kit.page->bsSkinButton2);
        QCOMPARE(kit.dialogs.asked.last().text, QStringLiteral("确定删除？"));
        QCOMPARE(fj->RowCount(), 2);
        clickCell(view, 0, 2);
        kit.dialogs.push(Dialogs::Cancel);
        click(kit.page->bsSkinButton10);
        QCOMPARE(grid->RowCount(), 5);
    }

    // The page hands its rows to the check and selects the failing view row.
    void checkSelectsFailingRow()
    {
        PageKit kit;
        kit.page->InitPage();
        kit.page->ViewGrid->setCell(2, 2, QString());
        kit.page->ViewGrid->setCurrent(1, 0, true);
        QString msg;
        QVERIFY(!kit.page->CheckPage(msg));
        QCOMPARE(msg, QStringLiteral("查看页面第2行对应字段没有定义！"));
        QCOMPARE(kit.page->ViewGrid->Row(), 2);

        kit.page->ViewGrid->setCell(2, 2, QStringLiteral("dept.name"));
        click(kit.page->bsSkinButton1);
        kit.page->FjGrid->setCell(4, 1, QStringLiteral("x"));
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
        clickCell(kit.page->viewGrid, 1, 1);
        ModalDriver<TGetData> driver([](TGetData *dialog) {
            if (dialog->PageC->currentIndex() != 0 || dialog->dataRowCount() != 2 || dialog->treeid->isVisible())
                return false;
            QTest::mouseClick(dialog->bsSkinButton1, Qt::LeftButton);
            dialog->setDataCell(0, 2, QStringLiteral("2"));
            dialog->setDataCell(1, 2, QStringLiteral("二"));
            QTest::mouseClick(dialog->bsSkinButton3, Qt::LeftButton);
            return true;
        }, 20000);
        click(kit.page->bsSkinButton5);
        QVERIFY(!driver.timedOut);
        const TStringArr &pairs = *kit.model.ListTypes.Values[0]->StaticData;
        QCOMPARE(pairs.Keys, QStringList({"1", "2"}));
        QCOMPARE(pairs.Values, QStringList({"一", "二"}));
    }
};

CODER_TEST_MAIN(TestFourModel)
#include "tst_fourmodel.moc"
