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

FetchArrays viewArrays;

// ---- The page -------------------------------------------------------------------

TFourMoel::TFourMoel(TModelCode *model, QWidget *parent)
    : WizardPage(parent), m_model(model)
{
    setObjectName(QStringLiteral("FourMoel"));

    bsSkinLabel1 = new QLabel(QStringLiteral("其他"), this);
    bsSkinLabel1->setObjectName(QStringLiteral("bsSkinLabel1"));
    QFont title = bsSkinLabel1->font();
    title.setBold(true);
    bsSkinLabel1->setFont(title);

    bsSkinExPanel1 = newGroup(QStringLiteral("bsSkinExPanel1"), QStringLiteral("查看页面"), this);
    bsSkinExPanel1->setMinimumHeight(160);
    bsSkinButton9 = newButton(QStringLiteral("bsSkinButton9"), QStringLiteral("增加"), bsSkinExPanel1);
    bsSkinButton10 = newButton(QStringLiteral("bsSkinButton10"), QStringLiteral("删除"), bsSkinExPanel1);
    bsSkinButton11 = newButton(QStringLiteral("bsSkinButton11"), QStringLiteral("上移"), bsSkinExPanel1);
    bsSkinButton12 = newButton(QStringLiteral("bsSkinButton12"), QStringLiteral("下移"), bsSkinExPanel1);
    bsSkinButton5 = newButton(QStringLiteral("bsSkinButton5"), QStringLiteral("定义取数"), bsSkinExPanel1);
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

    bsSkinExPanel2 = newGroup(QStringLiteral("bsSkinExPanel2"), QStringLiteral("附件"), this);
    bsSkinButton1 = newButton(QStringLiteral("bsSkinButton1"), QStringLiteral("增加"), bsSkinExPanel2);
    bsSkinButton2 = newButton(QStringLiteral("bsSkinButton2"), QStringLiteral("删除"), bsSkinExPanel2);
    bsSkinButton3 = newButton(QStringLiteral("bsSkinButton3"), QStringLiteral("上移"), bsSkinExPanel2);
    bsSkinButton4 = newButton(QStringLiteral("bsSkinButton4"), QStringLiteral("下移"), bsSkinExPanel2);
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

    ViewGrid = new WizardGrid(viewGrid, this);
    ViewGrid->setTitles({QStringLiteral("序号"), QStringLiteral("描述"), QStringLiteral("对应字段")});
    ViewGrid->freeText = [](int col, int) { return col == 1; };
    FieldEditor = new GridEditor(proList);
    ViewGrid->setEditor(2, FieldEditor);
    viewArrays.attach(*ViewGrid);
    FieldEditor->onClose = [this](WizardGrid *, const QString &) { proListExit(); };

    FjGrid = new WizardGrid(fjGrid, this);
    FjGrid->setTitles({QStringLiteral("序号"), QStringLiteral("前缀"), QStringLiteral("后缀"), QStringLiteral("文件类型"),
                       QStringLiteral("最多个数"), QStringLiteral("是否图片"), QStringLiteral("路径"),
                       QStringLiteral("描述")});
    FjGrid->freeText = [](int col, int) { return col != 0 && col != 5; };
    OrderEditor = new GridEditor(orderBox);
    OrderEditor->setItems({QStringLiteral("是"), QStringLiteral("否")});
    FjGrid->setEditor(5, OrderEditor);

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
    ViewGrid->reset();
    // the attachments stay for the whole program run; only their titles are written
    FjGrid->setTitles(FjGrid->titles());
    FieldEditor->setItems(m_model->FieldNames);
    // the view rows share the list columns' pairs and services
    for (const ListTypePtr &column : m_model->ListTypes.Values) {
        if (!column)
            continue;
        ViewGrid->addRow({column->Description, column->Field});
        viewArrays.StaticData.last() = column->StaticData ? column->StaticData : std::make_shared<TStringArr>();
        viewArrays.services.last() = column->Service ? column->Service : std::make_shared<TService>();
        viewArrays.dicCodes.last() = column->DicCode;
        viewArrays.FetchModes.last() = column->FetchMode;
    }
}

void TFourMoel::viewGridSelectCell(int aCol, int aRow) { ViewGrid->selectCell(aCol, aRow); }

// Run after the editor has written the chosen field.
void TFourMoel::proListExit()
{
    const int r = ViewGrid->Row();
    if (r < 1 || !ViewGrid->cell(1, r).isEmpty())
        return;
    const PrototypePtr field = m_model->Prototypes.Get(ViewGrid->cell(2, r));
    if (field)
        ViewGrid->setCell(1, r, field->Label);
}

void TFourMoel::bsSkinButton9Click() { ViewGrid->addRow({QString(), QString()}); }
void TFourMoel::bsSkinButton10Click() { ViewGrid->deleteRow(); }
void TFourMoel::bsSkinButton11Click() { ViewGrid->moveUp(); }
void TFourMoel::bsSkinButton12Click() { ViewGrid->moveDown(); }

// The parent-id box is for query conditions only.
void TFourMoel::bsSkinButton5Click() { ViewGrid->defineFetching(viewArrays, m_model, false, false); }

void TFourMoel::fjGridSelectCell(int aCol, int aRow) { FjGrid->selectCell(aCol, aRow); }

void TFourMoel::orderBoxExit() {}

void TFourMoel::bsSkinButton1Click()
{
    FjGrid->addRow({QString(), QString(), QStringLiteral("image"), QStringLiteral("1"), QStringLiteral("是"), QString(),
                    QStringLiteral("附件")});
}

void TFourMoel::bsSkinButton2Click() { FjGrid->deleteRow(); }
void TFourMoel::bsSkinButton3Click() { FjGrid->moveUp(); }
void TFourMoel::bsSkinButton4Click() { FjGrid->moveDown(); }

bool TFourMoel::CheckPage(QString &Msg)
{
    OtherPageInput page;
    for (int r = 1; r < ViewGrid->RowCount(); ++r)
        page.viewRows << ViewGrid->rowCells(r);
    for (int r = 1; r < FjGrid->RowCount(); ++r)
        page.attachmentRows << FjGrid->rowCells(r);
    int lastRow = 0;
    const bool ok = checkOtherPage(*m_model, page, viewArrays, Msg, lastRow);
    if (lastRow > 0)
        ViewGrid->setCurrent(lastRow, -1, true);
    return ok;
}
