#include "wizard/WizardGrid.h"

#include "core/Dialogs.h"
#include "wizard/getDataLib.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTableWidget>

// ---- Per-row arrays ---------------------------------------------------------

// The grid registers the arrays; the arrays themselves need no windows.
void FetchArrays::attach(WizardGrid &grid)
{
    grid.addArray(&StaticData);
    grid.addArray(&services);
    grid.addArray(&dicCodes);
    grid.addArray(&FetchModes);
}

// ---- In-place editors -------------------------------------------------------

GridEditor::GridEditor(QComboBox *box)
    : QObject(box), Box(box)
{
    Box->setEditable(false);
    Box->hide();
    Box->installEventFilter(this);
}

void GridEditor::setItems(const QStringList &items)
{
    const QSignalBlocker block(Box);
    Box->clear();
    Box->addItems(items);
    Box->setCurrentIndex(-1);
}

void GridEditor::Open(WizardGrid *grid, int col, int row)
{
    QTableWidget *table = grid->table;
    QTableWidgetItem *item = table->item(row - 1, col);
    if (item)
        table->scrollToItem(item);
    const QRect cell = table->visualRect(table->model()->index(row - 1, col));
    QWidget *host = Box->parentWidget() ? Box->parentWidget() : grid->Page;
    const QPoint topLeft = host->mapFromGlobal(table->viewport()->mapToGlobal(cell.topLeft()));
    Box->move(topLeft);
    Box->resize(table->columnWidth(col), Box->height());
    Box->setCurrentIndex(Box->findText(grid->cell(col, row), Qt::MatchExactly | Qt::MatchCaseSensitive));
    Owner = grid;
    Box->show();
    Box->raise();
    Box->setFocus(Qt::OtherFocusReason);
    Box->showPopup();
}

void GridEditor::close()
{
    if (Box->isHidden())
        return;
    Box->hide();
    if (Box->currentIndex() < 0 || !Owner)
        return;
    const QString chosen = Box->currentText();
    if (Owner->Row() >= 1)
        Owner->setCell(Owner->Col(), Owner->Row(), chosen);
    if (onClose)
        onClose(Owner, chosen);
}

// The editor closes when the focus moves to another control of the window;
// its own drop-down list taking the focus, or another window becoming the
// active one, is no exit.
bool GridEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Box && event->type() == QEvent::FocusOut) {
        const auto *focus = static_cast<QFocusEvent *>(event);
        const bool ownList = focus->reason() == Qt::PopupFocusReason || Box->view()->isVisible();
        if (!ownList && focus->reason() != Qt::ActiveWindowFocusReason)
            close();
    }
    return QObject::eventFilter(watched, event);
}

// ---- The grid ---------------------------------------------------------------

WizardGrid::WizardGrid(QTableWidget *table, QWidget *page)
    : QObject(table), table(table), Page(page)
{
    table->setRowCount(0);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setSectionsClickable(false);
    table->horizontalHeader()->setSectionsMovable(false);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    table->setShowGrid(true);
    table->setSelectionMode(QAbstractItemView::ContiguousSelection);
    table->setSelectionBehavior(QAbstractItemView::SelectItems);
    table->setDragDropMode(QAbstractItemView::NoDragDrop);
    setEditing(true);
    table->viewport()->installEventFilter(this);
    connect(table, &QTableWidget::currentCellChanged, this,
            [this](int row, int col) { onCurrentCellChanged(row, col); });
}

void WizardGrid::setTitles(const QStringList &titles)
{
    m_titles = titles;
    if (table->columnCount() < titles.size())
        table->setColumnCount(titles.size());
    table->setHorizontalHeaderLabels(titles);
}

QStringList WizardGrid::titles() const
{
    QStringList out;
    for (int c = 0; c < table->columnCount(); ++c)
        out << cell(c, 0);
    return out;
}

void WizardGrid::setEditor(int col, GridEditor *editor)
{
    while (m_editors.size() <= col)
        m_editors.append(nullptr);
    m_editors[col] = editor;
}

GridEditor *WizardGrid::columnEditor(int col) const
{
    return col >= 0 && col < m_editors.size() ? m_editors.at(col) : nullptr;
}

void WizardGrid::addArray(RowArray *array)
{
    m_arrays.append(array);
}

int WizardGrid::RowCount() const
{
    return table->rowCount() + 1;
}

int WizardGrid::colCount() const
{
    return table->columnCount();
}

int WizardGrid::Row() const
{
    return table->currentRow() + 1;
}

int WizardGrid::Col() const
{
    return qMax(0, table->currentColumn());
}

int WizardGrid::fixedRows() const
{
    return table->rowCount() > 0 ? 1 : 0;
}

void WizardGrid::setCurrent(int row, int col, bool quiet)
{
    if (col < 0)
        col = Col();
    if (row < 1 || row >= RowCount())
        row = 0;
    // Making the current cell current again selects it again.
    const bool same = row == Row() && (row == 0 || col == table->currentColumn());
    const bool wasQuiet = m_quiet;
    m_quiet = quiet;
    if (row == 0)
        table->setCurrentCell(-1, -1);
    else
        table->setCurrentCell(row - 1, col);
    m_quiet = wasQuiet;
    if (same && !quiet)
        selectCell(row == 0 ? col : table->currentColumn(), row);
}

QString WizardGrid::cell(int col, int row) const
{
    if (row == 0) {
        const QTableWidgetItem *header = table->horizontalHeaderItem(col);
        return header ? header->text() : QString();
    }
    const QTableWidgetItem *item = table->item(row - 1, col);
    return item ? item->text() : QString();
}

void WizardGrid::setCell(int col, int row, const QString &text)
{
    if (row == 0) {
        while (m_titles.size() <= col)
            m_titles.append(QString());
        m_titles[col] = text;
        table->setHorizontalHeaderLabels(m_titles);
        return;
    }
    if (row < 1 || row >= RowCount() || col < 0 || col >= colCount())
        return;
    QTableWidgetItem *item = table->item(row - 1, col);
    if (!item) {
        item = new QTableWidgetItem;
        if (col == 0)
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        table->setItem(row - 1, col, item);
    }
    item->setText(text);
}

QStringList WizardGrid::rowCells(int row) const
{
    QStringList cells;
    for (int c = 0; c < colCount(); ++c)
        cells << cell(c, row);
    return cells;
}

void WizardGrid::setEditing(bool on)
{
    m_editing = on;
    table->setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                                    | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
                              : QAbstractItemView::NoEditTriggers);
}

void WizardGrid::selectCell(int col, int row)
{
    GridEditor *editor = row >= 1 ? columnEditor(col) : nullptr;
    if (editor) {
        if (QWidget *grabber = QWidget::mouseGrabber())
            grabber->releaseMouse();
        editor->Open(this, col, row);
    }
    setEditing(row >= 1 && col > 0 && !columnEditor(col) && freeText && freeText(col, row));
    if (onSelectCell)
        onSelectCell(col, row);
}

void WizardGrid::onCurrentCellChanged(int row, int col)
{
    if (m_quiet)
        return;
    selectCell(qMax(0, col), row + 1);
}

// A click into the current cell selects it again (it opens its editor
// again after the editor was closed).
bool WizardGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == table->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QModelIndex index = table->indexAt(mouse->position().toPoint());
        if (mouse->button() == Qt::LeftButton && index.isValid() && index == table->currentIndex())
            selectCell(index.column(), index.row() + 1);
    }
    return QObject::eventFilter(watched, event);
}

void WizardGrid::renumber()
{
    for (int r = 1; r < RowCount(); ++r)
        setCell(0, r, QString::number(r));
}

int WizardGrid::addRow(const QStringList &cells)
{
    const bool wasQuiet = m_quiet;
    m_quiet = true;
    const int row = RowCount();
    table->insertRow(row - 1);
    for (int c = 0; c < colCount(); ++c)
        setCell(c, row, c == 0 ? QString::number(row) : cells.value(c - 1));
    for (RowArray *array : std::as_const(m_arrays))
        array->appendNew();
    // The header is fixed now and cannot stay current: the first data row
    // becomes current, so the buttons act on it without a click.
    if (table->currentRow() < 0)
        table->setCurrentCell(0, qMin(qMax(1, table->currentColumn()), colCount() - 1));
    m_quiet = wasQuiet;
    return row;
}

void WizardGrid::deleteRow()
{
    const int r = Row();
    if (r < 1)
        return;
    if (!Dialogs::confirm(QStringLiteral("确定删除？"), Dialogs::Icon::Question, Page))
        return;
    for (RowArray *array : std::as_const(m_arrays))
        array->removeAt(r - 1);
    const bool wasQuiet = m_quiet;
    m_quiet = true;
    const int col = Col();
    table->removeRow(r - 1);
    renumber();
    // The row below takes the deleted row's place as the current one.
    if (table->rowCount() > 0)
        table->setCurrentCell(qMin(r, table->rowCount()) - 1, col);
    m_quiet = wasQuiet;
}

void WizardGrid::exchangeRows(int a, int b)
{
    for (int c = 0; c < colCount(); ++c) {
        const QString first = cell(c, a);
        setCell(c, a, cell(c, b));
        setCell(c, b, first);
    }
}

void WizardGrid::moveUp()
{
    const int r = Row();
    if (r < 2)
        return;
    exchangeRows(r, r - 1);
    renumber();
    for (RowArray *array : std::as_const(m_arrays))
        array->swap(r - 1, r - 2);
    setCurrent(r - 1);
}

void WizardGrid::moveDown()
{
    const int r = Row();
    if (r < 1 || r > RowCount() - 2)
        return;
    exchangeRows(r, r + 1);
    renumber();
    for (RowArray *array : std::as_const(m_arrays))
        array->swap(r - 1, r);
    setCurrent(r + 1);
}

void WizardGrid::reset()
{
    const bool wasQuiet = m_quiet;
    m_quiet = true;
    for (GridEditor *editor : std::as_const(m_editors))
        if (editor && editor->Owner == this)
            editor->Box->hide();
    table->clearContents();
    table->setRowCount(0);
    for (RowArray *array : std::as_const(m_arrays))
        array->Clear();
    setTitles(m_titles);
    m_quiet = wasQuiet;
}

bool WizardGrid::defineFetching(FetchArrays &arrays, const TModelCode *model, bool showParentId,
                                 bool withParentId)
{
    const int r = Row();
    if (r < 1 || r > arrays.FetchModes.Count())
        return false;
    return getGetData()->Edit(model, arrays.Row(r), showParentId, withParentId);
}
