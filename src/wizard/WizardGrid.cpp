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
void TFetchArrays::Attach(TWizardGrid &grid)
{
    grid.AddArray(&StaticData);
    grid.AddArray(&Services);
    grid.AddArray(&DicCodes);
    grid.AddArray(&FetchModes);
}

// ---- In-place editors -------------------------------------------------------

TGridEditor::TGridEditor(QComboBox *box)
    : QObject(box), Box(box)
{
    Box->setEditable(false);
    Box->hide();
    Box->installEventFilter(this);
}

void TGridEditor::SetItems(const QStringList &items)
{
    const QSignalBlocker block(Box);
    Box->clear();
    Box->addItems(items);
    Box->setCurrentIndex(-1);
}

void TGridEditor::Open(TWizardGrid *grid, int col, int row)
{
    QTableWidget *table = grid->Table;
    QTableWidgetItem *item = table->item(row - 1, col);
    if (item)
        table->scrollToItem(item);
    const QRect cell = table->visualRect(table->model()->index(row - 1, col));
    QWidget *host = Box->parentWidget() ? Box->parentWidget() : grid->Page;
    const QPoint topLeft = host->mapFromGlobal(table->viewport()->mapToGlobal(cell.topLeft()));
    Box->move(topLeft);
    Box->resize(table->columnWidth(col), Box->height());
    Box->setCurrentIndex(Box->findText(grid->Cell(col, row), Qt::MatchExactly | Qt::MatchCaseSensitive));
    Owner = grid;
    Box->show();
    Box->raise();
    Box->setFocus(Qt::OtherFocusReason);
    Box->showPopup();
}

void TGridEditor::Close()
{
    if (Box->isHidden())
        return;
    Box->hide();
    if (Box->currentIndex() < 0 || !Owner)
        return;
    const QString chosen = Box->currentText();
    if (Owner->Row() >= 1)
        Owner->SetCell(Owner->Col(), Owner->Row(), chosen);
    if (OnClose)
        OnClose(Owner, chosen);
}

// The editor closes when the focus moves to another control of the window;
// its own drop-down list taking the focus, or another window becoming the
// active one, is no exit.
bool TGridEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Box && event->type() == QEvent::FocusOut) {
        const auto *focus = static_cast<QFocusEvent *>(event);
        const bool ownList = focus->reason() == Qt::PopupFocusReason || Box->view()->isVisible();
        if (!ownList && focus->reason() != Qt::ActiveWindowFocusReason)
            Close();
    }
    return QObject::eventFilter(watched, event);
}

// ---- The grid ---------------------------------------------------------------

TWizardGrid::TWizardGrid(QTableWidget *table, QWidget *page)
    : QObject(table), Table(table), Page(page)
{
    Table->setRowCount(0);
    Table->verticalHeader()->hide();
    Table->horizontalHeader()->setSectionsClickable(false);
    Table->horizontalHeader()->setSectionsMovable(false);
    Table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    Table->setShowGrid(true);
    Table->setSelectionMode(QAbstractItemView::ContiguousSelection);
    Table->setSelectionBehavior(QAbstractItemView::SelectItems);
    Table->setDragDropMode(QAbstractItemView::NoDragDrop);
    SetEditing(true);
    Table->viewport()->installEventFilter(this);
    connect(Table, &QTableWidget::currentCellChanged, this,
            [this](int row, int col) { OnCurrentCellChanged(row, col); });
}

void TWizardGrid::SetTitles(const QStringList &titles)
{
    m_titles = titles;
    if (Table->columnCount() < titles.size())
        Table->setColumnCount(titles.size());
    Table->setHorizontalHeaderLabels(titles);
}

QStringList TWizardGrid::Titles() const
{
    QStringList out;
    for (int c = 0; c < Table->columnCount(); ++c)
        out << Cell(c, 0);
    return out;
}

void TWizardGrid::SetEditor(int col, TGridEditor *editor)
{
    while (m_editors.size() <= col)
        m_editors.append(nullptr);
    m_editors[col] = editor;
}

TGridEditor *TWizardGrid::Editor(int col) const
{
    return col >= 0 && col < m_editors.size() ? m_editors.at(col) : nullptr;
}

void TWizardGrid::AddArray(TRowArray *array)
{
    m_arrays.append(array);
}

int TWizardGrid::RowCount() const
{
    return Table->rowCount() + 1;
}

int TWizardGrid::ColCount() const
{
    return Table->columnCount();
}

int TWizardGrid::Row() const
{
    return Table->currentRow() + 1;
}

int TWizardGrid::Col() const
{
    return qMax(0, Table->currentColumn());
}

int TWizardGrid::FixedRows() const
{
    return Table->rowCount() > 0 ? 1 : 0;
}

void TWizardGrid::SetCurrent(int row, int col, bool quiet)
{
    if (col < 0)
        col = Col();
    if (row < 1 || row >= RowCount())
        row = 0;
    // Making the current cell current again selects it again.
    const bool same = row == Row() && (row == 0 || col == Table->currentColumn());
    const bool wasQuiet = m_quiet;
    m_quiet = quiet;
    if (row == 0)
        Table->setCurrentCell(-1, -1);
    else
        Table->setCurrentCell(row - 1, col);
    m_quiet = wasQuiet;
    if (same && !quiet)
        SelectCell(row == 0 ? col : Table->currentColumn(), row);
}

QString TWizardGrid::Cell(int col, int row) const
{
    if (row == 0) {
        const QTableWidgetItem *header = Table->horizontalHeaderItem(col);
        return header ? header->text() : QString();
    }
    const QTableWidgetItem *item = Table->item(row - 1, col);
    return item ? item->text() : QString();
}

void TWizardGrid::SetCell(int col, int row, const QString &text)
{
    if (row == 0) {
        while (m_titles.size() <= col)
            m_titles.append(QString());
        m_titles[col] = text;
        Table->setHorizontalHeaderLabels(m_titles);
        return;
    }
    if (row < 1 || row >= RowCount() || col < 0 || col >= ColCount())
        return;
    QTableWidgetItem *item = Table->item(row - 1, col);
    if (!item) {
        item = new QTableWidgetItem;
        if (col == 0)
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        Table->setItem(row - 1, col, item);
    }
    item->setText(text);
}

QStringList TWizardGrid::RowCells(int row) const
{
    QStringList cells;
    for (int c = 0; c < ColCount(); ++c)
        cells << Cell(c, row);
    return cells;
}

void TWizardGrid::SetEditing(bool on)
{
    m_editing = on;
    Table->setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                                    | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
                              : QAbstractItemView::NoEditTriggers);
}

void TWizardGrid::SelectCell(int col, int row)
{
    TGridEditor *editor = row >= 1 ? Editor(col) : nullptr;
    if (editor) {
        if (QWidget *grabber = QWidget::mouseGrabber())
            grabber->releaseMouse();
        editor->Open(this, col, row);
    }
    SetEditing(row >= 1 && col > 0 && !Editor(col) && FreeText && FreeText(col, row));
    if (OnSelectCell)
        OnSelectCell(col, row);
}

void TWizardGrid::OnCurrentCellChanged(int row, int col)
{
    if (m_quiet)
        return;
    SelectCell(qMax(0, col), row + 1);
}

// A click into the current cell selects it again (it opens its editor
// again after the editor was closed).
bool TWizardGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Table->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QModelIndex index = Table->indexAt(mouse->position().toPoint());
        if (mouse->button() == Qt::LeftButton && index.isValid() && index == Table->currentIndex())
            SelectCell(index.column(), index.row() + 1);
    }
    return QObject::eventFilter(watched, event);
}

void TWizardGrid::Renumber()
{
    for (int r = 1; r < RowCount(); ++r)
        SetCell(0, r, QString::number(r));
}

int TWizardGrid::AddRow(const QStringList &cells)
{
    const bool wasQuiet = m_quiet;
    m_quiet = true;
    const int row = RowCount();
    Table->insertRow(row - 1);
    for (int c = 0; c < ColCount(); ++c)
        SetCell(c, row, c == 0 ? QString::number(row) : cells.value(c - 1));
    for (TRowArray *array : std::as_const(m_arrays))
        array->AppendNew();
    // The header is fixed now and cannot stay current: the first data row
    // becomes current, so the buttons act on it without a click.
    if (Table->currentRow() < 0)
        Table->setCurrentCell(0, qMin(qMax(1, Table->currentColumn()), ColCount() - 1));
    m_quiet = wasQuiet;
    return row;
}

void TWizardGrid::DeleteRow()
{
    const int r = Row();
    if (r < 1)
        return;
    if (!Dialogs::confirm(QStringLiteral("确定删除？"), Dialogs::Icon::Question, Page))
        return;
    for (TRowArray *array : std::as_const(m_arrays))
        array->RemoveAt(r - 1);
    const bool wasQuiet = m_quiet;
    m_quiet = true;
    const int col = Col();
    Table->removeRow(r - 1);
    Renumber();
    // The row below takes the deleted row's place as the current one.
    if (Table->rowCount() > 0)
        Table->setCurrentCell(qMin(r, Table->rowCount()) - 1, col);
    m_quiet = wasQuiet;
}

void TWizardGrid::ExchangeRows(int a, int b)
{
    for (int c = 0; c < ColCount(); ++c) {
        const QString first = Cell(c, a);
        SetCell(c, a, Cell(c, b));
        SetCell(c, b, first);
    }
}

void TWizardGrid::MoveUp()
{
    const int r = Row();
    if (r < 2)
        return;
    ExchangeRows(r, r - 1);
    Renumber();
    for (TRowArray *array : std::as_const(m_arrays))
        array->Swap(r - 1, r - 2);
    SetCurrent(r - 1);
}

void TWizardGrid::MoveDown()
{
    const int r = Row();
    if (r < 1 || r > RowCount() - 2)
        return;
    ExchangeRows(r, r + 1);
    Renumber();
    for (TRowArray *array : std::as_const(m_arrays))
        array->Swap(r - 1, r);
    SetCurrent(r + 1);
}

void TWizardGrid::Reset()
{
    const bool wasQuiet = m_quiet;
    m_quiet = true;
    for (TGridEditor *editor : std::as_const(m_editors))
        if (editor && editor->Owner == this)
            editor->Box->hide();
    Table->clearContents();
    Table->setRowCount(0);
    for (TRowArray *array : std::as_const(m_arrays))
        array->Clear();
    SetTitles(m_titles);
    m_quiet = wasQuiet;
}

bool TWizardGrid::DefineFetching(TFetchArrays &arrays, const TModelCode *model, bool showParentId,
                                 bool withParentId)
{
    const int r = Row();
    if (r < 1 || r > arrays.FetchModes.Count())
        return false;
    return GetGetData()->Edit(model, arrays.Row(r), showParentId, withParentId);
}
