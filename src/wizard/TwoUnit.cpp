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

const QString dateBox = QStringLiteral("时间控件文本框");
const QString treeBox = QStringLiteral("树形菜单文本框");
const QString dropDown = QStringLiteral("下拉框");
const QString hidden = QStringLiteral("隐藏域");

QTableWidget *newGrid(const QString &name, const QList<int> &widths, QWidget *parent)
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
void setListItems(QComboBox *box, const QStringList &items)
{
    const QString chosen = box->currentText();
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(box->findText(chosen, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

} // namespace

TTwoModel::TTwoModel(TModelCode *model, QWidget *parent)
    : WizardPage(parent), m_model(model)
{
    setObjectName(QStringLiteral("TwoModel"));

    bsSkinLabel2 = new QLabel(QStringLiteral("列表页面"), this);
    bsSkinLabel2->setObjectName(QStringLiteral("bsSkinLabel2"));

    bsSkinExPanel1 = newGroup(QStringLiteral("bsSkinExPanel1"), QStringLiteral("列表页面显示内容"), this);
    bsSkinExPanel1->setMinimumHeight(160);
    bsSkinPanel2 = new QWidget(bsSkinExPanel1);
    bsSkinPanel2->setObjectName(QStringLiteral("bsSkinPanel2"));
    bsSkinButton8 = newButton(QStringLiteral("bsSkinButton8"), QStringLiteral("增加"), bsSkinPanel2);
    bsSkinButton1 = newButton(QStringLiteral("bsSkinButton1"), QStringLiteral("删除"), bsSkinPanel2);
    bsSkinButton5 = newButton(QStringLiteral("bsSkinButton5"), QStringLiteral("定义取数"), bsSkinPanel2);
    bsSkinButton6 = newButton(QStringLiteral("bsSkinButton6"), QStringLiteral("上移"), bsSkinPanel2);
    bsSkinButton7 = newButton(QStringLiteral("bsSkinButton7"), QStringLiteral("下移"), bsSkinPanel2);
    showExcept = newCheck(QStringLiteral("showExcept"), QStringLiteral("导出excel"), false, bsSkinPanel2);
    showExcept->setEnabled(false);
    showExcept->setToolTip(QStringLiteral("新样式暂时不支持！"));
    checkbox = newCheck(QStringLiteral("checkbox"), QStringLiteral("多选框"), true, bsSkinPanel2);
    num = newCheck(QStringLiteral("num"), QStringLiteral("序号"), true, bsSkinPanel2);
    showAsTree = newCheck(QStringLiteral("showAsTree"), QStringLiteral("显示为树"), false, bsSkinPanel2);
    parents = newList(QStringLiteral("parents"), bsSkinPanel2);
    parents->setEnabled(false);
    treenode = newList(QStringLiteral("treenode"), bsSkinPanel2);
    treenode->setEnabled(false);
    mobileTitle = newList(QStringLiteral("mobileTitle"), bsSkinPanel2);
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
    sgrid = newGrid(QStringLiteral("sgrid"), {87, 288, 244, 220, 87}, bsSkinExPanel1);
    auto *listLayout = new QVBoxLayout(bsSkinExPanel1);
    listLayout->addWidget(bsSkinPanel2);
    listLayout->addWidget(sgrid, 1);

    bsSkinExPanel2 = newGroup(QStringLiteral("bsSkinExPanel2"), QStringLiteral("查询条件"), this);
    bsSkinExPanel2->setMinimumHeight(160);
    bsSkinPanel4 = new QWidget(bsSkinExPanel2);
    bsSkinPanel4->setObjectName(QStringLiteral("bsSkinPanel4"));
    bsSkinButton2 = newButton(QStringLiteral("bsSkinButton2"), QStringLiteral("增加"), bsSkinPanel4);
    bsSkinButton3 = newButton(QStringLiteral("bsSkinButton3"), QStringLiteral("删除"), bsSkinPanel4);
    bsSkinButton4 = newButton(QStringLiteral("bsSkinButton4"), QStringLiteral("定义取数"), bsSkinPanel4);
    bsSkinButton4->setEnabled(false);
    bsSkinButton9 = newButton(QStringLiteral("bsSkinButton9"), QStringLiteral("上移"), bsSkinPanel4);
    bsSkinButton10 = newButton(QStringLiteral("bsSkinButton10"), QStringLiteral("下移"), bsSkinPanel4);
    auto *condTools = new QHBoxLayout(bsSkinPanel4);
    condTools->setContentsMargins(0, 0, 0, 0);
    for (QPushButton *b : {bsSkinButton2, bsSkinButton3, bsSkinButton4, bsSkinButton9, bsSkinButton10})
        condTools->addWidget(b);
    condTools->addStretch();
    listFormgd = newGrid(QStringLiteral("listFormgd"), {137, 121, 124, 126, 126, 130, 158}, bsSkinExPanel2);
    auto *condLayout = new QVBoxLayout(bsSkinExPanel2);
    condLayout->addWidget(bsSkinPanel4);
    condLayout->addWidget(listFormgd, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(bsSkinLabel2);
    layout->addWidget(bsSkinExPanel1, 1);
    layout->addWidget(bsSkinExPanel2, 1);

    // The in-place editors, hidden on the page until a cell is edited.
    proList = newList(QStringLiteral("proList"), this);
    orderBox = newList(QStringLiteral("orderBox"), this);
    orderBox->addItems({QStringLiteral("是"), QStringLiteral("否")});
    eqsList = newList(QStringLiteral("eqsList"), this);
    eqsList->addItems({QStringLiteral("GT"), QStringLiteral("GE"), QStringLiteral("LE"), QStringLiteral("LT"),
                       QStringLiteral("ET"), QStringLiteral("EQ"), QStringLiteral("NE"), QStringLiteral("LIKE"),
                       QStringLiteral("NLIKE"), QStringLiteral("L_LIKE"), QStringLiteral("NL_LIKE"),
                       QStringLiteral("LIKE_R"), QStringLiteral("NLIKE_R"), QStringLiteral("ILIKE"),
                       QStringLiteral("IN"), QStringLiteral("RIN"), QStringLiteral("NIN"), QStringLiteral("NILIKE")});
    showTypeList = newList(QStringLiteral("showTypeList"), this);
    showTypeList->addItems({QStringLiteral("普通文本框"), treeBox, dateBox, hidden, QStringLiteral("文本域"), dropDown,
                            QStringLiteral("多选框"), QStringLiteral("单选框")});
    proListEditor = new GridEditor(proList);
    orderBoxEditor = new GridEditor(orderBox);
    eqsListEditor = new GridEditor(eqsList);
    showTypeListEditor = new GridEditor(showTypeList);
    orderBox->setCurrentIndex(-1);
    eqsList->setCurrentIndex(-1);
    showTypeList->setCurrentIndex(-1);
    proListEditor->onClose = [this](WizardGrid *owner, const QString &chosen) { proListExit(owner, chosen); };
    showTypeListEditor->onClose = [this](WizardGrid *, const QString &) { showTypeListExit(); };

    ListGrid = new WizardGrid(sgrid, this);
    ListGrid->setTitles({QStringLiteral("序号"), QStringLiteral("列表标题"), QStringLiteral("显示内容"),
                         QStringLiteral("是否排序"), QStringLiteral("宽度(%)")});
    ListGrid->freeText = [](int col, int) { return col == 1 || col == 4; };
    ListGrid->setEditor(2, proListEditor);
    ListGrid->setEditor(3, orderBoxEditor);
    ListFetch.attach(*ListGrid);

    CondGrid = new WizardGrid(listFormgd, this);
    CondGrid->setTitles({QStringLiteral("序号"), QStringLiteral("描述"), QStringLiteral("对应字段"),
                         QStringLiteral("hql别名"), QStringLiteral("关系"), QStringLiteral("显示方式"),
                         QStringLiteral("时间控件格式")});
    CondGrid->freeText = [this](int col, int row) {
        return col == 1 || col == 3 || (col == 6 && CondGrid->cell(5, row) == dateBox);
    };
    CondGrid->setEditor(2, proListEditor);
    CondGrid->setEditor(4, eqsListEditor);
    CondGrid->setEditor(5, showTypeListEditor);
    CondGrid->onSelectCell = [this](int, int row) { updateCondFetchButton(row); };
    CondGrid->setEditing(false);
    CondFetch.attach(*CondGrid);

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
    ListGrid->selectCell(col, row);
}

void TTwoModel::listFormgdSelectCell(int col, int row)
{
    CondGrid->selectCell(col, row);
}

void TTwoModel::updateCondFetchButton(int row)
{
    bsSkinButton4->setEnabled(fetchesData(CondGrid->cell(5, row)));
}

void TTwoModel::proListExit(WizardGrid *owner, const QString &chosen)
{
    const PrototypePtr field = m_model->Prototypes.Get(chosen);
    const QString label = field ? field->Label : QString();
    const int row = owner->Row();
    if (row < 1)
        return;
    if (owner == ListGrid) {
        if (owner->cell(1, row).isEmpty())
            owner->setCell(1, row, label);
        return;
    }
    if (owner->cell(3, row).isEmpty()) {
        const int dot = chosen.lastIndexOf(QLatin1Char('.'));
        owner->setCell(3, row, QLatin1Char('c') + chosen.mid(dot + 1).left(99));
    }
    if (owner->cell(1, row).isEmpty())
        owner->setCell(1, row, label);
}

void TTwoModel::showTypeListExit()
{
    const int row = CondGrid->Row();
    if (row < 1)
        return;
    if (CondGrid->cell(5, row) == dateBox) {
        if (CondGrid->cell(6, row).isEmpty())
            CondGrid->setCell(6, row, QStringLiteral("yyyy-MM-dd"));
    } else {
        CondGrid->setCell(6, row, QString());
    }
    updateCondFetchButton(row);
}

void TTwoModel::bsSkinButton8Click()
{
    ListGrid->addRow({QString(), QString(), QStringLiteral("否"), QStringLiteral("10")});
}

void TTwoModel::bsSkinButton1Click()
{
    ListGrid->deleteRow();
}

void TTwoModel::bsSkinButton6Click()
{
    ListGrid->moveUp();
}

void TTwoModel::bsSkinButton7Click()
{
    ListGrid->moveDown();
}

void TTwoModel::bsSkinButton5Click()
{
    ListGrid->defineFetching(ListFetch, m_model, false, false);
}

void TTwoModel::bsSkinButton2Click()
{
    CondGrid->addRow({QString(), QString(), QString(), QString(), QString(), QString()});
}

void TTwoModel::bsSkinButton3Click()
{
    CondGrid->deleteRow();
}

void TTwoModel::bsSkinButton9Click()
{
    CondGrid->moveUp();
}

void TTwoModel::bsSkinButton10Click()
{
    CondGrid->moveDown();
}

void TTwoModel::bsSkinButton4Click()
{
    const int row = CondGrid->Row();
    if (row < 1)
        return;
    CondGrid->defineFetching(CondFetch, m_model, CondGrid->cell(5, row) == treeBox, true);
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
    ListGrid->reset();
    CondGrid->reset();

    setListItems(parents, m_model->AssocIdNames);
    proListEditor->setItems(m_model->FieldNames);
    setListItems(mobileTitle, m_model->FieldNames);
    setListItems(treenode, boxItems(proList));
    mobileTitle->setEnabled(m_model->Mobile);

    for (const PrototypePtr &field : std::as_const(m_model->Prototypes.Values)) {
        if (!field || field->Kind != QLatin1String("property") || !field->Own)
            continue;
        ListGrid->addRow({field->Label, field->Name, QStringLiteral("否"), QStringLiteral("10")});
    }
}

bool TTwoModel::CheckPage(QString &Msg)
{
    ListPageInput page;
    page.MobileTitle = mobileTitle->currentText();
    page.ShowAsTree = showAsTree->isChecked();
    page.TreeParentField = parents->currentText();
    page.TreeNodeField = treenode->currentText();
    page.CheckBox = checkbox->isChecked();
    page.RowNumbers = num->isChecked();
    page.ShowExport = showExcept->isChecked();
    for (int r = 1; r < ListGrid->RowCount(); ++r)
        page.listRows << ListGrid->rowCells(r);
    for (int r = 1; r < CondGrid->RowCount(); ++r)
        page.conditionRows << CondGrid->rowCells(r);
    // the row looked at is the selected one, so a failing row is shown
    return checkListPage(*m_model, page, ListFetch, CondFetch, Msg,
                         [this](int r) { ListGrid->setCurrent(r, -1, true); },
                         [this](const QString &text) { return Dialogs::confirm(text, Dialogs::Icon::Question, this); });
}
