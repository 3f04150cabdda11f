#include "wizard/TwoUnit.h"

#include "core/Dialogs.h"
#include "core/SafeCall.h"
#include "core/HistoryBoxes.h"
#include "wizard/WizardWidgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString DateBox = QStringLiteral("时间控件文本框");
const QString TreeBox = QStringLiteral("树形菜单文本框");
const QString DropDown = QStringLiteral("下拉框");
const QString Hidden = QStringLiteral("隐藏域");

QTableWidget *NewGrid(const QString &name, const QList<int> &widths, QWidget *parent)
{
    auto *grid = new QTableWidget(0, int(widths.size()), parent);
    grid->setObjectName(name);
    grid->verticalHeader()->setMinimumSectionSize(20);
    grid->verticalHeader()->setDefaultSectionSize(20);
    for (int c = 0; c < widths.size(); ++c)
        grid->setColumnWidth(c, widths.at(c));
    return grid;
}

// Replaces a list's items; the chosen entry stays chosen when it is still offered.
void SetListItems(QComboBox *box, const QStringList &items)
{
    const QString chosen = box->currentText();
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(box->findText(chosen, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

} // namespace

TTwoModel::TTwoModel(TModelCode *model, QWidget *parent)
    : TWizardPage(parent), m_model(model)
{
    setObjectName(QStringLiteral("TwoModel"));

    bsSkinLabel2 = new QLabel(QStringLiteral("列表页面"), this);
    bsSkinLabel2->setObjectName(QStringLiteral("bsSkinLabel2"));

    bsSkinExPanel1 = NewGroup(QStringLiteral("bsSkinExPanel1"), QStringLiteral("列表页面显示内容"), this);
    bsSkinExPanel1->setMinimumHeight(160);
    bsSkinPanel2 = new QWidget(bsSkinExPanel1);
    bsSkinPanel2->setObjectName(QStringLiteral("bsSkinPanel2"));
    bsSkinButton8 = NewButton(QStringLiteral("bsSkinButton8"), QStringLiteral("增加"), bsSkinPanel2);
    bsSkinButton1 = NewButton(QStringLiteral("bsSkinButton1"), QStringLiteral("删除"), bsSkinPanel2);
    bsSkinButton5 = NewButton(QStringLiteral("bsSkinButton5"), QStringLiteral("定义取数"), bsSkinPanel2);
    bsSkinButton6 = NewButton(QStringLiteral("bsSkinButton6"), QStringLiteral("上移"), bsSkinPanel2);
    bsSkinButton7 = NewButton(QStringLiteral("bsSkinButton7"), QStringLiteral("下移"), bsSkinPanel2);
    showExcept = NewCheck(QStringLiteral("showExcept"), QStringLiteral("导出excel"), false, bsSkinPanel2);
    showExcept->setEnabled(false);
    showExcept->setToolTip(QStringLiteral("新样式暂时不支持！"));
    checkbox = NewCheck(QStringLiteral("checkbox"), QStringLiteral("多选框"), true, bsSkinPanel2);
    num = NewCheck(QStringLiteral("num"), QStringLiteral("序号"), true, bsSkinPanel2);
    showAsTree = NewCheck(QStringLiteral("showAsTree"), QStringLiteral("显示为树"), false, bsSkinPanel2);
    parents = NewList(QStringLiteral("parents"), bsSkinPanel2);
    parents->setEnabled(false);
    treenode = NewList(QStringLiteral("treenode"), bsSkinPanel2);
    treenode->setEnabled(false);
    mobileTitle = NewList(QStringLiteral("mobileTitle"), bsSkinPanel2);
    mobileTitle->setEnabled(false);
    // two rows, so the tool bar fits the window: the buttons and check boxes,
    // then the three lists with their labels
    auto *tools = new QVBoxLayout(bsSkinPanel2);
    tools->setContentsMargins(0, 0, 0, 0);
    auto *actions = new QHBoxLayout;
    for (QWidget *w : {static_cast<QWidget *>(bsSkinButton8), static_cast<QWidget *>(bsSkinButton1),
                       static_cast<QWidget *>(bsSkinButton5), static_cast<QWidget *>(bsSkinButton6),
                       static_cast<QWidget *>(bsSkinButton7), static_cast<QWidget *>(showExcept),
                       static_cast<QWidget *>(checkbox), static_cast<QWidget *>(num),
                       static_cast<QWidget *>(showAsTree)})
        actions->addWidget(w);
    actions->addStretch();
    auto *lists = new QHBoxLayout;
    lists->addWidget(new QLabel(QStringLiteral("父类ID："), bsSkinPanel2));
    lists->addWidget(parents, 1);
    lists->addSpacing(12);
    lists->addWidget(new QLabel(QStringLiteral("树形节点："), bsSkinPanel2));
    lists->addWidget(treenode, 1);
    lists->addSpacing(12);
    lists->addWidget(new QLabel(QStringLiteral("移动端显示字段："), bsSkinPanel2));
    lists->addWidget(mobileTitle, 1);
    lists->addStretch(1);
    tools->addLayout(actions);
    tools->addLayout(lists);
    sgrid = NewGrid(QStringLiteral("sgrid"), {87, 288, 244, 220, 87}, bsSkinExPanel1);
    auto *listLayout = new QVBoxLayout(bsSkinExPanel1);
    listLayout->addWidget(bsSkinPanel2);
    listLayout->addWidget(sgrid, 1);

    bsSkinExPanel2 = NewGroup(QStringLiteral("bsSkinExPanel2"), QStringLiteral("查询条件"), this);
    bsSkinExPanel2->setMinimumHeight(160);
    bsSkinPanel4 = new QWidget(bsSkinExPanel2);
    bsSkinPanel4->setObjectName(QStringLiteral("bsSkinPanel4"));
    bsSkinButton2 = NewButton(QStringLiteral("bsSkinButton2"), QStringLiteral("增加"), bsSkinPanel4);
    bsSkinButton3 = NewButton(QStringLiteral("bsSkinButton3"), QStringLiteral("删除"), bsSkinPanel4);
    bsSkinButton4 = NewButton(QStringLiteral("bsSkinButton4"), QStringLiteral("定义取数"), bsSkinPanel4);
    bsSkinButton4->setEnabled(false);
    bsSkinButton9 = NewButton(QStringLiteral("bsSkinButton9"), QStringLiteral("上移"), bsSkinPanel4);
    bsSkinButton10 = NewButton(QStringLiteral("bsSkinButton10"), QStringLiteral("下移"), bsSkinPanel4);
    auto *condTools = new QHBoxLayout(bsSkinPanel4);
    condTools->setContentsMargins(0, 0, 0, 0);
    for (QPushButton *b : {bsSkinButton2, bsSkinButton3, bsSkinButton4, bsSkinButton9, bsSkinButton10})
        condTools->addWidget(b);
    condTools->addStretch();
    listFormgd = NewGrid(QStringLiteral("listFormgd"), {137, 121, 124, 126, 126, 130, 158}, bsSkinExPanel2);
    auto *condLayout = new QVBoxLayout(bsSkinExPanel2);
    condLayout->addWidget(bsSkinPanel4);
    condLayout->addWidget(listFormgd, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(bsSkinLabel2);
    layout->addWidget(bsSkinExPanel1, 1);
    layout->addWidget(bsSkinExPanel2, 1);

    // The in-place editors, hidden on the page until a cell is edited.
    proList = NewList(QStringLiteral("proList"), this);
    orderBox = NewList(QStringLiteral("orderBox"), this);
    orderBox->addItems({QStringLiteral("是"), QStringLiteral("否")});
    eqsList = NewList(QStringLiteral("eqsList"), this);
    eqsList->addItems({QStringLiteral("GT"), QStringLiteral("GE"), QStringLiteral("LE"), QStringLiteral("LT"),
                       QStringLiteral("ET"), QStringLiteral("EQ"), QStringLiteral("NE"), QStringLiteral("LIKE"),
                       QStringLiteral("NLIKE"), QStringLiteral("L_LIKE"), QStringLiteral("NL_LIKE"),
                       QStringLiteral("LIKE_R"), QStringLiteral("NLIKE_R"), QStringLiteral("ILIKE"),
                       QStringLiteral("IN"), QStringLiteral("RIN"), QStringLiteral("NIN"), QStringLiteral("NILIKE")});
    showTypeList = NewList(QStringLiteral("showTypeList"), this);
    showTypeList->addItems({QStringLiteral("普通文本框"), TreeBox, DateBox, Hidden, QStringLiteral("文本域"), DropDown,
                            QStringLiteral("多选框"), QStringLiteral("单选框")});
    proListEditor = new TGridEditor(proList);
    orderBoxEditor = new TGridEditor(orderBox);
    eqsListEditor = new TGridEditor(eqsList);
    showTypeListEditor = new TGridEditor(showTypeList);
    orderBox->setCurrentIndex(-1);
    eqsList->setCurrentIndex(-1);
    showTypeList->setCurrentIndex(-1);
    proListEditor->OnClose = [this](TWizardGrid *owner, const QString &chosen) { proListExit(owner, chosen); };
    showTypeListEditor->OnClose = [this](TWizardGrid *, const QString &) { showTypeListExit(); };

    ListGrid = new TWizardGrid(sgrid, this);
    ListGrid->SetTitles({QStringLiteral("序号"), QStringLiteral("列表标题"), QStringLiteral("显示内容"),
                         QStringLiteral("是否排序"), QStringLiteral("宽度(%)")});
    ListGrid->FreeText = [](int col, int) { return col == 1 || col == 4; };
    ListGrid->SetEditor(2, proListEditor);
    ListGrid->SetEditor(3, orderBoxEditor);
    ListFetch.Attach(*ListGrid);

    CondGrid = new TWizardGrid(listFormgd, this);
    CondGrid->SetTitles({QStringLiteral("序号"), QStringLiteral("描述"), QStringLiteral("对应字段"),
                         QStringLiteral("hql别名"), QStringLiteral("关系"), QStringLiteral("显示方式"),
                         QStringLiteral("时间控件格式")});
    CondGrid->FreeText = [this](int col, int row) {
        return col == 1 || col == 3 || (col == 6 && CondGrid->Cell(5, row) == DateBox);
    };
    CondGrid->SetEditor(2, proListEditor);
    CondGrid->SetEditor(4, eqsListEditor);
    CondGrid->SetEditor(5, showTypeListEditor);
    CondGrid->OnSelectCell = [this](int, int row) { UpdateCondFetchButton(row); };
    CondGrid->SetEditing(false);
    CondFetch.Attach(*CondGrid);

    connectGuarded(bsSkinButton8, &QPushButton::clicked, this, &TTwoModel::bsSkinButton8Click);
    connectGuarded(bsSkinButton1, &QPushButton::clicked, this, &TTwoModel::bsSkinButton1Click);
    connectGuarded(bsSkinButton6, &QPushButton::clicked, this, &TTwoModel::bsSkinButton6Click);
    connectGuarded(bsSkinButton7, &QPushButton::clicked, this, &TTwoModel::bsSkinButton7Click);
    connectGuarded(bsSkinButton5, &QPushButton::clicked, this, &TTwoModel::bsSkinButton5Click);
    connectGuarded(bsSkinButton2, &QPushButton::clicked, this, &TTwoModel::bsSkinButton2Click);
    connectGuarded(bsSkinButton3, &QPushButton::clicked, this, &TTwoModel::bsSkinButton3Click);
    connectGuarded(bsSkinButton9, &QPushButton::clicked, this, &TTwoModel::bsSkinButton9Click);
    connectGuarded(bsSkinButton10, &QPushButton::clicked, this, &TTwoModel::bsSkinButton10Click);
    connectGuarded(bsSkinButton4, &QPushButton::clicked, this, &TTwoModel::bsSkinButton4Click);
    // The program's own setChecked runs the handler as a click does.
    connect(showAsTree, &QCheckBox::toggled, this, [this] { showAsTreeClick(); });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        if (now && isAncestorOf(now) && !(old && isAncestorOf(old)))
            FrameEnter();
    });
}

void TTwoModel::sgridSelectCell(int col, int row)
{
    ListGrid->SelectCell(col, row);
}

void TTwoModel::listFormgdSelectCell(int col, int row)
{
    CondGrid->SelectCell(col, row);
}

void TTwoModel::UpdateCondFetchButton(int row)
{
    bsSkinButton4->setEnabled(FetchesData(CondGrid->Cell(5, row)));
}

void TTwoModel::proListExit(TWizardGrid *owner, const QString &chosen)
{
    const TPrototypePtr field = m_model->Prototypes.Get(chosen);
    const QString label = field ? field->Label : QString();
    const int row = owner->Row();
    if (row < 1)
        return;
    if (owner == ListGrid) {
        if (owner->Cell(1, row).isEmpty())
            owner->SetCell(1, row, label);
        return;
    }
    if (owner->Cell(3, row).isEmpty()) {
        const int dot = chosen.lastIndexOf(QLatin1Char('.'));
        owner->SetCell(3, row, QLatin1Char('c') + chosen.mid(dot + 1).left(99));
    }
    if (owner->Cell(1, row).isEmpty())
        owner->SetCell(1, row, label);
}

void TTwoModel::showTypeListExit()
{
    const int row = CondGrid->Row();
    if (row < 1)
        return;
    if (CondGrid->Cell(5, row) == DateBox) {
        if (CondGrid->Cell(6, row).isEmpty())
            CondGrid->SetCell(6, row, QStringLiteral("yyyy-MM-dd"));
    } else {
        CondGrid->SetCell(6, row, QString());
    }
    UpdateCondFetchButton(row);
}

void TTwoModel::bsSkinButton8Click()
{
    ListGrid->AddRow({QString(), QString(), QStringLiteral("否"), QStringLiteral("10")});
}

void TTwoModel::bsSkinButton1Click()
{
    ListGrid->DeleteRow();
}

void TTwoModel::bsSkinButton6Click()
{
    ListGrid->MoveUp();
}

void TTwoModel::bsSkinButton7Click()
{
    ListGrid->MoveDown();
}

void TTwoModel::bsSkinButton5Click()
{
    ListGrid->DefineFetching(ListFetch, m_model, false, false);
}

void TTwoModel::bsSkinButton2Click()
{
    CondGrid->AddRow({QString(), QString(), QString(), QString(), QString(), QString()});
}

void TTwoModel::bsSkinButton3Click()
{
    CondGrid->DeleteRow();
}

void TTwoModel::bsSkinButton9Click()
{
    CondGrid->MoveUp();
}

void TTwoModel::bsSkinButton10Click()
{
    CondGrid->MoveDown();
}

void TTwoModel::bsSkinButton4Click()
{
    const int row = CondGrid->Row();
    if (row < 1)
        return;
    CondGrid->DefineFetching(CondFetch, m_model, CondGrid->Cell(5, row) == TreeBox, true);
}

void TTwoModel::showAsTreeClick()
{
    parents->setEnabled(showAsTree->isChecked());
    treenode->setEnabled(showAsTree->isChecked());
}

void TTwoModel::FrameEnter()
{
    mobileTitle->setEnabled(m_model->Mobile);
}

void TTwoModel::InitPage()
{
    ListGrid->Reset();
    CondGrid->Reset();

    SetListItems(parents, m_model->AssocIdNames);
    proListEditor->SetItems(m_model->FieldNames);
    SetListItems(mobileTitle, m_model->FieldNames);
    SetListItems(treenode, BoxItems(proList));
    mobileTitle->setEnabled(m_model->Mobile);

    for (const TPrototypePtr &field : std::as_const(m_model->Prototypes.Values)) {
        if (!field || field->Kind != QLatin1String("property") || !field->Own)
            continue;
        ListGrid->AddRow({field->Label, field->Name, QStringLiteral("否"), QStringLiteral("10")});
    }
}

bool TTwoModel::CheckPage(QString &Msg)
{
    TListPageInput page;
    page.MobileTitle = mobileTitle->currentText();
    page.ShowAsTree = showAsTree->isChecked();
    page.TreeParentField = parents->currentText();
    page.TreeNodeField = treenode->currentText();
    page.CheckBox = checkbox->isChecked();
    page.RowNumbers = num->isChecked();
    page.ShowExport = showExcept->isChecked();
    for (int r = 1; r < ListGrid->RowCount(); ++r)
        page.ListRows << ListGrid->RowCells(r);
    for (int r = 1; r < CondGrid->RowCount(); ++r)
        page.ConditionRows << CondGrid->RowCells(r);
    // the row looked at is the selected one, so a failing row is shown
    return CheckListPage(*m_model, page, ListFetch, CondFetch, Msg,
                         [this](int r) { ListGrid->SetCurrent(r, -1, true); },
                         [this](const QString &text) { return Dialogs::confirm(text, Dialogs::Icon::Question, this); });
}
