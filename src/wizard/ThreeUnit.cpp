#include "wizard/ThreeUnit.h"

#include "core/Common.h"
#include "core/HistoryBoxes.h"
#include "core/Dialogs.h"
#include "core/Gbk.h"
#include "core/SafeCall.h"
#include "wizard/EventForms.h"
#include "wizard/MethodForms.h"
#include "wizard/RuleFormUnit.h"
#include "wizard/WizardWidgets.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

FormRowArrays formArrays;

namespace {

QStringList titles()
{
    return {QStringLiteral("序号"), QStringLiteral("描述"), QStringLiteral("对应字段"), QStringLiteral("显示方式"),
            QStringLiteral("时间控件格式")};
}

QString dateType() { return QStringLiteral("时间控件文本框"); }

// A history file's entries replace the box's items; the box keeps its text when
// the file is missing or holds nothing.
void loadHistory(QComboBox *box, const QString &name)
{
    const QString text = box->currentText();
    LoadComboItems(box, historyFile(name));
    if (box->count() == 0)
        box->setEditText(text);
}

} // namespace

QStringList formShowTypes()
{
    return {QStringLiteral("普通文本框"), QStringLiteral("树形菜单文本框"), QStringLiteral("时间控件文本框"),
            QStringLiteral("隐藏域"),     QStringLiteral("文本域"),         QStringLiteral("下拉框"),
            QStringLiteral("多选框"),     QStringLiteral("单选框"),         QStringLiteral("富文本框")};
}

// ---- The page -------------------------------------------------------------------

TThreeModel::TThreeModel(TModelCode *model, QWidget *parent)
    : WizardPage(parent), m_model(model)
{
    setObjectName(QStringLiteral("ThreeModel"));

    bsSkinLabel2 = new QLabel(QStringLiteral("表单页面"), this);
    bsSkinLabel2->setObjectName(QStringLiteral("bsSkinLabel2"));
    QFont title = bsSkinLabel2->font();
    title.setBold(true);
    bsSkinLabel2->setFont(title);

    // Page-level validation defaults.
    bsSkinExPanel1 = newGroup(QStringLiteral("bsSkinExPanel1"), QStringLiteral("表单验证设置"), this);
    showRightMessage = newCheck(QStringLiteral("showRightMessage"), QStringLiteral("是否显示正确信息"), false,
                                bsSkinExPanel1);
    rightMessage = newEditBox(QStringLiteral("rightMessage"), bsSkinExPanel1);
    showTeachMessage = newCheck(QStringLiteral("showTeachMessage"), QStringLiteral("是否显示提示信息"), false,
                                bsSkinExPanel1);
    teachMessage = newEditBox(QStringLiteral("teachMessage"), bsSkinExPanel1);
    hipTop = newEditBox(QStringLiteral("hipTop"), bsSkinExPanel1);
    onCheck = newEditBox(QStringLiteral("onCheck"), bsSkinExPanel1);
    // the boxes follow their switches, unchecked at start
    rightMessage->setEnabled(false);
    teachMessage->setEnabled(false);

    bsSkinGroupBox2 = newGroup(QStringLiteral("bsSkinGroupBox2"), QStringLiteral("事件"), bsSkinExPanel1);
    events = new QListWidget(bsSkinGroupBox2);
    events->setObjectName(QStringLiteral("events"));
    bsSkinButton1 = newButton(QStringLiteral("bsSkinButton1"), QStringLiteral("增加"), bsSkinGroupBox2);
    bsSkinButton2 = newButton(QStringLiteral("bsSkinButton2"), QStringLiteral("删除"), bsSkinGroupBox2);
    auto *eventButtons = new QVBoxLayout;
    eventButtons->addWidget(bsSkinButton1);
    eventButtons->addWidget(bsSkinButton2);
    eventButtons->addStretch();
    auto *eventLayout = new QHBoxLayout(bsSkinGroupBox2);
    eventLayout->addWidget(events, 1);
    eventLayout->addLayout(eventButtons);

    auto *settings = new QGridLayout(bsSkinExPanel1);
    settings->addWidget(showRightMessage, 0, 0, 1, 2);
    settings->addWidget(new QLabel(QStringLiteral("正确消息内容："), bsSkinExPanel1), 1, 0);
    settings->addWidget(rightMessage, 1, 1);
    settings->addWidget(showTeachMessage, 2, 0, 1, 2);
    settings->addWidget(new QLabel(QStringLiteral("提示信息内容："), bsSkinExPanel1), 3, 0);
    settings->addWidget(teachMessage, 3, 1);
    settings->addWidget(new QLabel(QStringLiteral("hipTop控件名："), bsSkinExPanel1), 4, 0);
    settings->addWidget(hipTop, 4, 1);
    settings->addWidget(new QLabel(QStringLiteral("check方法："), bsSkinExPanel1), 5, 0);
    settings->addWidget(onCheck, 5, 1);
    settings->addWidget(bsSkinGroupBox2, 0, 2, 6, 1);
    settings->setColumnStretch(1, 1);
    settings->setColumnStretch(2, 1);

    // The form fields.
    bsSkinExPanel2 = newGroup(QStringLiteral("bsSkinExPanel2"), QStringLiteral("表单内容"), this);
    formList = new QTableWidget(0, 5, bsSkinExPanel2);
    formList->setObjectName(QStringLiteral("formList"));
    formList->setColumnWidth(0, 48);
    formList->setColumnWidth(1, 200);
    formList->setColumnWidth(2, 200);
    formList->setColumnWidth(3, 160);
    formList->horizontalHeader()->setStretchLastSection(true);
    bsSkinButton4 = newButton(QStringLiteral("bsSkinButton4"), QStringLiteral("增加"), bsSkinExPanel2);
    bsSkinButton3 = newButton(QStringLiteral("bsSkinButton3"), QStringLiteral("删除"), bsSkinExPanel2);
    bsSkinButton5 = newButton(QStringLiteral("bsSkinButton5"), QStringLiteral("定义取数"), bsSkinExPanel2);
    bsSkinButton5->setEnabled(false);
    bsSkinButton6 = newButton(QStringLiteral("bsSkinButton6"), QStringLiteral("验证规则设置"), bsSkinExPanel2);
    bsSkinButton7 = newButton(QStringLiteral("bsSkinButton7"), QStringLiteral("上移"), bsSkinExPanel2);
    bsSkinButton8 = newButton(QStringLiteral("bsSkinButton8"), QStringLiteral("下移"), bsSkinExPanel2);
    auto *gridButtons = new QHBoxLayout;
    for (QPushButton *b : {bsSkinButton4, bsSkinButton3, bsSkinButton5, bsSkinButton6, bsSkinButton7, bsSkinButton8})
        gridButtons->addWidget(b);
    gridButtons->addStretch();
    auto *fieldLayout = new QVBoxLayout(bsSkinExPanel2);
    fieldLayout->addLayout(gridButtons);
    fieldLayout->addWidget(formList, 1);

    // In-place editors, hidden until a cell of their column is edited.
    proList = new QComboBox(this);
    proList->setObjectName(QStringLiteral("proList"));
    proList->hide();
    showTypeList = new QComboBox(this);
    showTypeList->setObjectName(QStringLiteral("showTypeList"));
    showTypeList->hide();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(bsSkinLabel2);
    layout->addWidget(bsSkinExPanel1);
    layout->addWidget(bsSkinExPanel2, 1);

    Grid = new WizardGrid(formList, this);
    Grid->setTitles(titles());
    // the date format only on date-picker rows
    Grid->freeText = [this](int col, int row) {
        return col == 1 || (col == 4 && Grid->cell(3, row) == dateType());
    };
    FieldEditor = new GridEditor(proList);
    ShowTypeEditor = new GridEditor(showTypeList);
    ShowTypeEditor->setItems(formShowTypes());
    Grid->setEditor(2, FieldEditor);
    Grid->setEditor(3, ShowTypeEditor);
    Grid->addArray(&formArrays.formChecks);
    formArrays.fetch.attach(*Grid);
    Grid->onSelectCell = [this](int, int row) { updateFetchButton(row); };
    FieldEditor->onClose = [this](WizardGrid *, const QString &) { proListExit(); };
    ShowTypeEditor->onClose = [this](WizardGrid *, const QString &) { showTypeListExit(); };

    connectGuarded(bsSkinButton4, &QPushButton::clicked, this, &TThreeModel::bsSkinButton4Click);
    connectGuarded(bsSkinButton3, &QPushButton::clicked, this, &TThreeModel::bsSkinButton3Click);
    connectGuarded(bsSkinButton7, &QPushButton::clicked, this, &TThreeModel::bsSkinButton7Click);
    connectGuarded(bsSkinButton8, &QPushButton::clicked, this, &TThreeModel::bsSkinButton8Click);
    connectGuarded(bsSkinButton5, &QPushButton::clicked, this, &TThreeModel::bsSkinButton5Click);
    connectGuarded(bsSkinButton6, &QPushButton::clicked, this, &TThreeModel::bsSkinButton6Click);
    connectGuarded(bsSkinButton1, &QPushButton::clicked, this, &TThreeModel::bsSkinButton1Click);
    connectGuarded(bsSkinButton2, &QPushButton::clicked, this, &TThreeModel::bsSkinButton2Click);
    // a check state set by the program acts as a click does
    connectGuarded(showRightMessage, &QCheckBox::toggled, this, &TThreeModel::showRightMessageClick);
    connectGuarded(showTeachMessage, &QCheckBox::toggled, this, &TThreeModel::showTeachMessageClick);
    onEnter(onCheck, [this] { runGuarded([this] { onCheckEnter(); }); });
}

// ---- Init -------------------------------------------------------------------------

void TThreeModel::InitPage()
{
    loadHistory(rightMessage, QStringLiteral("rightMessage.txt"));
    loadHistory(teachMessage, QStringLiteral("teachMessage.txt"));
    loadHistory(hipTop, QStringLiteral("hipTop.txt"));
    loadHistory(onCheck, QStringLiteral("onCheck.txt"));
    LoadListItems(events, historyFile(QStringLiteral("events.txt")));

    Grid->reset();
    FieldEditor->setItems(m_model->FieldNames);

    for (const PrototypePtr &field : m_model->Prototypes.Values) {
        if (!field || !field->Own)
            continue;
        Grid->addRow({field->Label, field->Name,
                      field->Kind == QLatin1String("property") ? QStringLiteral("普通文本框") : QStringLiteral("隐藏域"),
                      QString()});
    }
    updateFetchButton(Grid->Row());
}

// ---- Cell selection and editors ------------------------------------------------------

void TThreeModel::formListSelectCell(int aCol, int aRow)
{
    Grid->selectCell(aCol, aRow);
}

// Run after the editor has written the chosen field.
void TThreeModel::proListExit()
{
    const int r = Grid->Row();
    if (r < 1 || !Grid->cell(1, r).isEmpty())
        return;
    const PrototypePtr field = m_model->Prototypes.Get(Grid->cell(2, r));
    if (field)
        Grid->setCell(1, r, field->Label);
}

// Run after the editor has written the chosen display type.
void TThreeModel::showTypeListExit()
{
    const int r = Grid->Row();
    if (r < 1)
        return;
    if (Grid->cell(3, r) == dateType()) {
        if (Grid->cell(4, r).isEmpty())
            Grid->setCell(4, r, QStringLiteral("yyyy-MM-dd"));
    } else {
        Grid->setCell(4, r, QString());
    }
    updateFetchButton(r);
}

void TThreeModel::updateFetchButton(int aRow)
{
    bsSkinButton5->setEnabled(fetchesData(Grid->cell(3, aRow)));
}

// ---- Row operations -------------------------------------------------------------------

void TThreeModel::bsSkinButton4Click()
{
    Grid->addRow({QString(), QString(), QStringLiteral("普通文本框"), QString()});
}

void TThreeModel::bsSkinButton3Click()
{
    Grid->deleteRow();
}

void TThreeModel::bsSkinButton7Click()
{
    Grid->moveUp();
}

void TThreeModel::bsSkinButton8Click()
{
    Grid->moveDown();
}

// The parent-id box is for query conditions only.
void TThreeModel::bsSkinButton5Click()
{
    Grid->defineFetching(formArrays.fetch, m_model, false, false);
}

void TThreeModel::bsSkinButton6Click()
{
    const int r = Grid->Row();
    if (r < 1 || r > formArrays.formChecks.Count())
        return;
    TCheckRule &check = *formArrays.formChecks[r - 1];
    editFieldRule(check.Settings, check.Rules, check.Events, check.NeedCheck, Grid->cell(1, r),
                  showTeachMessage->isChecked(), showRightMessage->isChecked(), m_model, this);
}

// ---- Page-level controls ------------------------------------------------------------------

void TThreeModel::showRightMessageClick()
{
    rightMessage->setEnabled(showRightMessage->isChecked());
}

void TThreeModel::showTeachMessageClick()
{
    teachMessage->setEnabled(showTeachMessage->isChecked());
}

void TThreeModel::onCheckEnter()
{
    runCheckMethodDialog(onCheck, this);
}

void TThreeModel::bsSkinButton1Click()
{
    addEventLine(events, this);
}

void TThreeModel::bsSkinButton2Click()
{
    removeEventLine(events, this);
}

// ---- The check ------------------------------------------------------------------------------

bool TThreeModel::CheckPage(QString &Msg)
{
    FormPageInput page;
    page.showRightMessage = showRightMessage->isChecked();
    page.rightMessage = rightMessage->currentText();
    page.showTeachMessage = showTeachMessage->isChecked();
    page.teachMessage = teachMessage->currentText();
    page.onCheck = onCheck->currentText();
    page.Events = listEntries(events);
    for (int r = 1; r < Grid->RowCount(); ++r)
        page.rows << Grid->rowCells(r);
    int lastRow = 0;
    const bool ok = checkFormPage(*m_model, page, formArrays, Msg, lastRow,
                                  [](const QString &text) { return Dialogs::confirm(text); });
    if (lastRow > 0)
        Grid->setCurrent(lastRow, -1, true);
    if (!ok)
        return false;

    // remember the boxes' texts and the page events
    rememberHistories({{rightMessage, QStringLiteral("rightMessage.txt")},
                       {teachMessage, QStringLiteral("teachMessage.txt")},
                       {hipTop, QStringLiteral("hipTop.txt")},
                       {onCheck, QStringLiteral("onCheck.txt")}});
    Gbk::writeLines(historyFile(QStringLiteral("events.txt")), listEntries(events));
    return true;
}
