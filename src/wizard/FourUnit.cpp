#include "wizard/FourUnit.h"

#include "core/SafeCall.h"
#include "wizard/WizardWidgets.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TFetchArrays ViewArrays;

// ---- The page -------------------------------------------------------------------

TFourMoel::TFourMoel(TModelCode *model, QWidget *parent)
    : TWizardPage(parent), m_model(model)
{
    setObjectName(QStringLiteral("FourMoel"));

    bsSkinLabel1 = new QLabel(QStringLiteral("其他"), this);
    bsSkinLabel1->setObjectName(QStringLiteral("bsSkinLabel1"));
    QFont title = bsSkinLabel1->font();
    title.setBold(true);
    bsSkinLabel1->setFont(title);

    bsSkinExPanel1 = NewGroup(QStringLiteral("bsSkinExPanel1"), QStringLiteral("查看页面"), this);
    bsSkinExPanel1->setMinimumHeight(160);
    bsSkinButton9 = NewButton(QStringLiteral("bsSkinButton9"), QStringLiteral("增加"), bsSkinExPanel1);
    bsSkinButton10 = NewButton(QStringLiteral("bsSkinButton10"), QStringLiteral("删除"), bsSkinExPanel1);
    bsSkinButton11 = NewButton(QStringLiteral("bsSkinButton11"), QStringLiteral("上移"), bsSkinExPanel1);
    bsSkinButton12 = NewButton(QStringLiteral("bsSkinButton12"), QStringLiteral("下移"), bsSkinExPanel1);
    bsSkinButton5 = NewButton(QStringLiteral("bsSkinButton5"), QStringLiteral("定义取数"), bsSkinExPanel1);
    viewGrid = new QTableWidget(0, 3, bsSkinExPanel1);
    viewGrid->setObjectName(QStringLiteral("viewGrid"));
    const int viewWidths[] = {64, 360, 280};
    for (int c = 0; c < 3; ++c)
        viewGrid->setColumnWidth(c, viewWidths[c]);
    auto *viewButtons = new QHBoxLayout;
    for (QPushButton *b : {bsSkinButton9, bsSkinButton10, bsSkinButton11, bsSkinButton12, bsSkinButton5})
        viewButtons->addWidget(b);
    viewButtons->addStretch();
    auto *viewLayout = new QVBoxLayout(bsSkinExPanel1);
    viewLayout->addLayout(viewButtons);
    viewLayout->addWidget(viewGrid, 1);

    bsSkinExPanel2 = NewGroup(QStringLiteral("bsSkinExPanel2"), QStringLiteral("附件"), this);
    bsSkinButton1 = NewButton(QStringLiteral("bsSkinButton1"), QStringLiteral("增加"), bsSkinExPanel2);
    bsSkinButton2 = NewButton(QStringLiteral("bsSkinButton2"), QStringLiteral("删除"), bsSkinExPanel2);
    bsSkinButton3 = NewButton(QStringLiteral("bsSkinButton3"), QStringLiteral("上移"), bsSkinExPanel2);
    bsSkinButton4 = NewButton(QStringLiteral("bsSkinButton4"), QStringLiteral("下移"), bsSkinExPanel2);
    fjGrid = new QTableWidget(0, 8, bsSkinExPanel2);
    fjGrid->setObjectName(QStringLiteral("fjGrid"));
    const int fjWidths[] = {61, 114, 87, 83, 74, 84, 139, 67};
    for (int c = 0; c < 8; ++c)
        fjGrid->setColumnWidth(c, fjWidths[c]);
    auto *fjButtons = new QHBoxLayout;
    for (QPushButton *b : {bsSkinButton1, bsSkinButton2, bsSkinButton3, bsSkinButton4})
        fjButtons->addWidget(b);
    fjButtons->addStretch();
    auto *fjLayout = new QVBoxLayout(bsSkinExPanel2);
    fjLayout->addLayout(fjButtons);
    fjLayout->addWidget(fjGrid, 1);

    proList = new QComboBox(this);
    proList->setObjectName(QStringLiteral("proList"));
    proList->hide();
    orderBox = new QComboBox(this);
    orderBox->setObjectName(QStringLiteral("orderBox"));
    orderBox->hide();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(bsSkinLabel1);
    layout->addWidget(bsSkinExPanel1, 1);
    layout->addWidget(bsSkinExPanel2, 1);

    ViewGrid = new TWizardGrid(viewGrid, this);
    ViewGrid->SetTitles({QStringLiteral("序号"), QStringLiteral("描述"), QStringLiteral("对应字段")});
    ViewGrid->FreeText = [](int col, int) { return col == 1; };
    FieldEditor = new TGridEditor(proList);
    ViewGrid->SetEditor(2, FieldEditor);
    ViewArrays.Attach(*ViewGrid);
    FieldEditor->OnClose = [this](TWizardGrid *, const QString &) { proListExit(); };

    FjGrid = new TWizardGrid(fjGrid, this);
    FjGrid->SetTitles({QStringLiteral("序号"), QStringLiteral("前缀"), QStringLiteral("后缀"), QStringLiteral("文件类型"),
                       QStringLiteral("最多个数"), QStringLiteral("是否图片"), QStringLiteral("路径"),
                       QStringLiteral("描述")});
    FjGrid->FreeText = [](int col, int) { return col != 0 && col != 5; };
    OrderEditor = new TGridEditor(orderBox);
    OrderEditor->SetItems({QStringLiteral("是"), QStringLiteral("否")});
    FjGrid->SetEditor(5, OrderEditor);

    connectGuarded(bsSkinButton9, &QPushButton::clicked, this, &TFourMoel::bsSkinButton9Click);
    connectGuarded(bsSkinButton10, &QPushButton::clicked, this, &TFourMoel::bsSkinButton10Click);
    connectGuarded(bsSkinButton11, &QPushButton::clicked, this, &TFourMoel::bsSkinButton11Click);
    connectGuarded(bsSkinButton12, &QPushButton::clicked, this, &TFourMoel::bsSkinButton12Click);
    connectGuarded(bsSkinButton5, &QPushButton::clicked, this, &TFourMoel::bsSkinButton5Click);
    connectGuarded(bsSkinButton1, &QPushButton::clicked, this, &TFourMoel::bsSkinButton1Click);
    connectGuarded(bsSkinButton2, &QPushButton::clicked, this, &TFourMoel::bsSkinButton2Click);
    connectGuarded(bsSkinButton3, &QPushButton::clicked, this, &TFourMoel::bsSkinButton3Click);
    connectGuarded(bsSkinButton4, &QPushButton::clicked, this, &TFourMoel::bsSkinButton4Click);
}

void TFourMoel::InitPage()
{
    ViewGrid->Reset();
    // the attachments stay for the whole program run; only their titles are written
    FjGrid->SetTitles(FjGrid->Titles());
    FieldEditor->SetItems(m_model->FieldNames);
    // the view rows share the list columns' pairs and services
    for (const TListTypePtr &column : m_model->ListTypes.Values) {
        if (!column)
            continue;
        ViewGrid->AddRow({column->Description, column->Field});
        ViewArrays.StaticData.last() = column->StaticData ? column->StaticData : std::make_shared<TStringArr>();
        ViewArrays.Services.last() = column->Service ? column->Service : std::make_shared<TService>();
        ViewArrays.DicCodes.last() = column->DicCode;
        ViewArrays.FetchModes.last() = column->FetchMode;
    }
}

void TFourMoel::viewGridSelectCell(int ACol, int ARow) { ViewGrid->SelectCell(ACol, ARow); }

// Run after the editor has written the chosen field.
void TFourMoel::proListExit()
{
    const int r = ViewGrid->Row();
    if (r < 1 || !ViewGrid->Cell(1, r).isEmpty())
        return;
    const TPrototypePtr field = m_model->Prototypes.Get(ViewGrid->Cell(2, r));
    if (field)
        ViewGrid->SetCell(1, r, field->Label);
}

void TFourMoel::bsSkinButton9Click() { ViewGrid->AddRow({QString(), QString()}); }
void TFourMoel::bsSkinButton10Click() { ViewGrid->DeleteRow(); }
void TFourMoel::bsSkinButton11Click() { ViewGrid->MoveUp(); }
void TFourMoel::bsSkinButton12Click() { ViewGrid->MoveDown(); }

// The parent-id box is for query conditions only.
void TFourMoel::bsSkinButton5Click() { ViewGrid->DefineFetching(ViewArrays, m_model, false, false); }

void TFourMoel::fjGridSelectCell(int ACol, int ARow) { FjGrid->SelectCell(ACol, ARow); }

void TFourMoel::orderBoxExit() {}

void TFourMoel::bsSkinButton1Click()
{
    FjGrid->AddRow({QString(), QString(), QStringLiteral("image"), QStringLiteral("1"), QStringLiteral("是"), QString(),
                    QStringLiteral("附件")});
}

void TFourMoel::bsSkinButton2Click() { FjGrid->DeleteRow(); }
void TFourMoel::bsSkinButton3Click() { FjGrid->MoveUp(); }
void TFourMoel::bsSkinButton4Click() { FjGrid->MoveDown(); }

bool TFourMoel::CheckPage(QString &Msg)
{
    TOtherPageInput page;
    for (int r = 1; r < ViewGrid->RowCount(); ++r)
        page.ViewRows << ViewGrid->RowCells(r);
    for (int r = 1; r < FjGrid->RowCount(); ++r)
        page.AttachmentRows << FjGrid->RowCells(r);
    int lastRow = 0;
    const bool ok = CheckOtherPage(*m_model, page, ViewArrays, Msg, lastRow);
    if (lastRow > 0)
        ViewGrid->SetCurrent(lastRow, -1, true);
    return ok;
}
