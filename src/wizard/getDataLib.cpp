#include "wizard/getDataLib.h"

#include "core/Dialogs.h"
#include "core/FirstUse.h"
#include "wizard/WizardWidgets.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

TGetData *GetData = nullptr;

namespace {

// Replaces a typing box's items; the typed text stays as it was.
void setItemsKeepText(QComboBox *box, const QStringList &items)
{
    const QString text = box->currentText();
    const QSignalBlocker block(box);
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(-1);
    box->setEditText(text);
}

} // namespace

TGetData *getGetData()
{
    return createOnFirstUse<TGetData, GetData>();
}

TGetData::TGetData(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("GetData"));
    setWindowTitle(QStringLiteral("定义取数"));
    setModal(true);
    setFixedSize(416, 266);

    PageC = new QTabWidget(this);
    PageC->setObjectName(QStringLiteral("PageC"));

    bsSkinTabSheet1 = new QWidget(PageC);
    bsSkinTabSheet1->setObjectName(QStringLiteral("bsSkinTabSheet1"));
    bsSkinButton1 = newButton(QStringLiteral("bsSkinButton1"), QStringLiteral("增加"), bsSkinTabSheet1);
    bsSkinButton2 = newButton(QStringLiteral("bsSkinButton2"), QStringLiteral("删除"), bsSkinTabSheet1);
    dataGD = new QTableWidget(0, 2, bsSkinTabSheet1);
    dataGD->setObjectName(QStringLiteral("dataGD"));
    dataGD->verticalHeader()->hide();
    dataGD->horizontalHeader()->setSectionsClickable(false);
    dataGD->setColumnWidth(0, 200);
    dataGD->setColumnWidth(1, 200);
    dataGD->setSelectionMode(QAbstractItemView::SingleSelection);
    dataGD->setEditTriggers(QAbstractItemView::AllEditTriggers);
    auto *staticButtons = new QHBoxLayout;
    staticButtons->addWidget(bsSkinButton1);
    staticButtons->addWidget(bsSkinButton2);
    staticButtons->addStretch();
    auto *staticLayout = new QVBoxLayout(bsSkinTabSheet1);
    staticLayout->addLayout(staticButtons);
    staticLayout->addWidget(dataGD, 1);
    PageC->addTab(bsSkinTabSheet1, QStringLiteral("静态取数"));

    bsSkinTabSheet2 = new QWidget(PageC);
    bsSkinTabSheet2->setObjectName(QStringLiteral("bsSkinTabSheet2"));
    serviceList = newEditBox(QStringLiteral("serviceList"), bsSkinTabSheet2);
    dataKeys = newEditBox(QStringLiteral("dataKeys"), bsSkinTabSheet2);
    dataValues = newEditBox(QStringLiteral("dataValues"), bsSkinTabSheet2);
    treeid = newEditBox(QStringLiteral("treeid"), bsSkinTabSheet2);
    treeLabel = new QLabel(QStringLiteral("父ID："), bsSkinTabSheet2);
    treeLabel->setObjectName(QStringLiteral("treeLabel"));
    auto *dynamicLayout = new QGridLayout(bsSkinTabSheet2);
    dynamicLayout->addWidget(new QLabel(QStringLiteral("对应实体类："), bsSkinTabSheet2), 0, 0);
    dynamicLayout->addWidget(serviceList, 0, 1);
    dynamicLayout->addWidget(new QLabel(QStringLiteral("值："), bsSkinTabSheet2), 1, 0);
    dynamicLayout->addWidget(dataKeys, 1, 1);
    dynamicLayout->addWidget(new QLabel(QStringLiteral("显示："), bsSkinTabSheet2), 2, 0);
    dynamicLayout->addWidget(dataValues, 2, 1);
    dynamicLayout->addWidget(treeLabel, 3, 0);
    dynamicLayout->addWidget(treeid, 3, 1);
    dynamicLayout->setRowStretch(4, 1);
    treeLabel->hide();
    treeid->hide();
    PageC->addTab(bsSkinTabSheet2, QStringLiteral("动态取数"));

    bsSkinTabSheet3 = new QWidget(PageC);
    bsSkinTabSheet3->setObjectName(QStringLiteral("bsSkinTabSheet3"));
    dicType = newEdit(QStringLiteral("dicType"), bsSkinTabSheet3);
    auto *dictionaryLayout = new QGridLayout(bsSkinTabSheet3);
    dictionaryLayout->addWidget(new QLabel(QStringLiteral("数据字典类型编码："), bsSkinTabSheet3), 0, 0);
    dictionaryLayout->addWidget(dicType, 0, 1);
    dictionaryLayout->setRowStretch(1, 1);
    PageC->addTab(bsSkinTabSheet3, QStringLiteral("数据字典"));

    bsSkinTabSheet5 = new QWidget(PageC);
    bsSkinTabSheet5->setObjectName(QStringLiteral("bsSkinTabSheet5"));
    auto *noneLayout = new QVBoxLayout(bsSkinTabSheet5);
    noneLayout->addWidget(new QLabel(QStringLiteral("选择这个选项卡表示\n不取数"), bsSkinTabSheet5),
                          0, Qt::AlignCenter);
    PageC->addTab(bsSkinTabSheet5, QStringLiteral("不取数"));

    bsSkinButton3 = newButton(QStringLiteral("bsSkinButton3"), QStringLiteral("确定"), this);
    bsSkinButton4 = newButton(QStringLiteral("bsSkinButton4"), QStringLiteral("取消"), this);
    bsSkinButton3->setAutoDefault(false);
    bsSkinButton4->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bsSkinButton3);
    buttons->addWidget(bsSkinButton4);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageC, 1);
    layout->addLayout(buttons);

    connect(bsSkinButton1, &QPushButton::clicked, this, [this] { bsSkinButton1Click(); });
    connect(bsSkinButton2, &QPushButton::clicked, this, [this] { bsSkinButton2Click(); });
    connect(bsSkinButton3, &QPushButton::clicked, this, [this] { bsSkinButton3Click(); });
    connect(bsSkinButton4, &QPushButton::clicked, this, [this] { bsSkinButton4Click(); });
    connect(serviceList, &QComboBox::editTextChanged, this, [this](const QString &text) { serviceListChange(text); });
    connect(dataGD, &QTableWidget::currentCellChanged, this,
            [this](int row, int col) { dataGDSelectCell(col, row + 1); });
}

void TGetData::showEvent(QShowEvent *event)
{
    FormShow();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
}

// Closes only through its two buttons: Escape and the window's close do nothing.
void TGetData::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TGetData::closeEvent(QCloseEvent *event)
{
    event->ignore();
}

void TGetData::FormShow()
{
    dataGD->setHorizontalHeaderLabels({QStringLiteral("值"), QStringLiteral("内容")});
}

int TGetData::dataRowCount() const
{
    return dataGD->rowCount() + 1;
}

int TGetData::fixedRows() const
{
    return dataGD->rowCount() > 0 ? 1 : 0;
}

QString TGetData::dataCell(int col, int row) const
{
    if (row == 0) {
        const QTableWidgetItem *header = dataGD->horizontalHeaderItem(col);
        return header ? header->text() : QString();
    }
    const QTableWidgetItem *item = dataGD->item(row - 1, col);
    return item ? item->text() : QString();
}

void TGetData::setDataCell(int col, int row, const QString &text)
{
    if (row < 1 || row > dataGD->rowCount())
        return;
    QTableWidgetItem *item = dataGD->item(row - 1, col);
    if (!item) {
        item = new QTableWidgetItem;
        dataGD->setItem(row - 1, col, item);
    }
    item->setText(text);
}

void TGetData::setDataRow(int row)
{
    if (row < 1 || row > dataGD->rowCount())
        dataGD->setCurrentCell(-1, -1);
    else
        dataGD->setCurrentCell(row - 1, qMax(0, dataGD->currentColumn()));
}

void TGetData::bsSkinButton1Click()
{
    const int row = dataGD->rowCount();
    dataGD->insertRow(row);
    dataGD->setItem(row, 0, new QTableWidgetItem);
    dataGD->setItem(row, 1, new QTableWidgetItem);
}

void TGetData::bsSkinButton2Click()
{
    const int row = dataGD->currentRow() + 1;
    if (row < 1)
        return;
    if (!Dialogs::confirm(QStringLiteral("确定删除？"), Dialogs::Icon::Question, this))
        return;
    dataGD->removeRow(row - 1);
}

// Pair cells are edited in place; the header never is (it is not a cell here).
void TGetData::dataGDSelectCell(int col, int row)
{
    Q_UNUSED(col);
    dataGD->setEditTriggers(row >= 1 ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
}

void TGetData::serviceListChange(const QString &text)
{
    if (!m_model)
        return;
    const ModelPtr entity = m_model->Models.Get(text);
    if (!entity)
        return;
    const QStringList fields = entity->Prototypes.Keys;
    setItemsKeepText(dataKeys, fields);
    setItemsKeepText(dataValues, fields);
    setItemsKeepText(treeid, fields);
}

void TGetData::bsSkinButton3Click()
{
    Confirmed = true;
    done(QDialog::Accepted);
}

void TGetData::bsSkinButton4Click()
{
    Confirmed = false;
    done(QDialog::Rejected);
}

void TGetData::setServices(const TModelCode *model)
{
    m_model = model;
    setItemsKeepText(serviceList, model ? model->Models.Keys : QStringList());
}

void TGetData::setParentIdVisible(bool show)
{
    treeLabel->setVisible(show);
    treeid->setVisible(show);
}

void TGetData::load(const Definition &row, bool withParentId)
{
    const int mode = row.FetchMode ? *row.FetchMode : int(FetchNone);
    PageC->setCurrentIndex(mode >= 0 && mode < PageC->count() ? mode : int(FetchNone));

    dataGD->setRowCount(0);
    if (row.StaticData) {
        for (int i = 0; i < row.StaticData->Count(); ++i) {
            bsSkinButton1Click();
            setDataCell(0, i + 1, row.StaticData->Keys.at(i));
            setDataCell(1, i + 1, row.StaticData->Values.at(i));
        }
    }
    const TService empty;
    const TService &service = row.Service ? *row.Service : empty;
    serviceList->setEditText(service.Service);
    dataKeys->setEditText(service.KeyField);
    dataValues->setEditText(service.ValueField);
    if (withParentId)
        treeid->setEditText(service.ParentIdField);
    dicType->setText(row.DicCode ? *row.DicCode : QString());
}

void TGetData::store(const Definition &row, bool withParentId) const
{
    if (row.FetchMode)
        *row.FetchMode = PageC->currentIndex();
    if (row.Service) {
        row.Service->Service = serviceList->currentText();
        row.Service->KeyField = dataKeys->currentText();
        row.Service->ValueField = dataValues->currentText();
        if (withParentId)
            row.Service->ParentIdField = treeid->currentText();
    }
    if (row.DicCode)
        *row.DicCode = dicType->text();
    if (row.StaticData) {
        row.StaticData->Clear();
        for (int r = 1; r < dataRowCount(); ++r) {
            const QString value = dataCell(0, r);
            const QString content = dataCell(1, r);
            if (!value.isEmpty() && !content.isEmpty())
                row.StaticData->Put(value, content);
        }
    }
}

bool TGetData::Edit(const TModelCode *model, const Definition &row, bool showParentId, bool withParentId)
{
    setServices(model);
    setParentIdVisible(showParentId);
    load(row, withParentId);
    // Only "确定" stores; a window closed any other way counts as "取消".
    const bool accepted = exec() == QDialog::Accepted && Confirmed;
    if (accepted)
        store(row, withParentId);
    return accepted;
}
