#pragma once

#include "model/ModelLib.h"
#include "wizard/FetchDefinitions.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

class QComboBox;
class QTableWidget;
class QWidget;
class WizardGrid;

// The grids of the wizard pages share one set of workings, kept here.
//
// Rows are counted as the pages speak of them: row 0 is the header (the
// table's horizontal header holds the titles), rows 1 .. RowCount() - 1 are
// the data rows (table row r - 1). Column 0 of data row r always reads r.
//
// A page keeps, per grid, arrays with one element per data row: element
// r - 1 belongs to row r. It registers them with addArray and the grid keeps
// them in step on add, delete, move and reset.
//
// How a page sets up a grid:
//     Grid = new WizardGrid(table, page);             // table: the page's QTableWidget
//     Grid->setTitles({"序号", "描述", "对应字段"});
//     Grid->freeText = [](int col, int row) { return col == 1; };
//     Grid->setEditor(2, FieldEditor);                 // a GridEditor over a hidden QComboBox
//     Fetch.attach(*Grid);                             // the row's data-fetching arrays
//     Grid->onSelectCell = [](int col, int row) { ... page's own updates ... };
// and its handlers:
//     init:     Grid->reset(); then Grid->addRow({label, name}) per init row;
//     "增加":   Grid->addRow({QString(), QString()});
//     "删除":   Grid->deleteRow();  "上移": Grid->moveUp();  "下移": Grid->moveDown();
//     "定义取数": Grid->defineFetching(Fetch, model, showParentId, withParentId);
//     check:    for r in 1 .. RowCount() - 1: cell(c, r), Fetch.StaticData[r - 1], ...

// An in-place editor: a drop-down list (no typing) that lives hidden on the
// page and is shown over a cell while it is edited. One editor may serve
// columns of two grids; it writes into the grid that opened it last.
class GridEditor : public QObject
{
    Q_OBJECT

public:
    // box: the page's hidden combo box (made non-editable here).
    explicit GridEditor(QComboBox *box);

    QComboBox *Box = nullptr;
    WizardGrid *Owner = nullptr;

    // Runs after the editor has closed with an item chosen and written into
    // the owner's current cell: the page's side effects.
    std::function<void(WizardGrid *owner, const QString &chosen)> onClose;

    // Shows the editor over cell (col, row) of grid, with the item equal to
    // the cell's text selected (none when no item matches).
    void Open(WizardGrid *grid, int col, int row);
    // The editor's exit: hides it and, with an item chosen, writes it.
    void close();

    void setItems(const QStringList &items);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

class WizardGrid : public QObject
{
    Q_OBJECT

public:
    // page: the widget the editors are placed on.
    WizardGrid(QTableWidget *table, QWidget *page);

    QTableWidget *table = nullptr;
    QWidget *Page = nullptr;

    // Which data cells are free text; column 0, the header and editor
    // columns never are, whatever this says.
    std::function<bool(int col, int row)> freeText;
    // The page's updates after a cell selection (row 0: the header).
    std::function<void(int col, int row)> onSelectCell;

    void setTitles(const QStringList &titles);
    QStringList titles() const;
    void setEditor(int col, GridEditor *editor);
    GridEditor *columnEditor(int col) const;
    void addArray(RowArray *array);

    int RowCount() const;   // header included
    int colCount() const;
    int Row() const;        // current row; 0: no data row
    int Col() const;
    int fixedRows() const;  // 1 while a data row exists, else 0
    // Makes (col, row) current and runs the cell selection, also when it
    // was current already; row 0 clears the current cell. col -1: the
    // current column. quiet: without the cell selection (the checks name a
    // failing row this way).
    void setCurrent(int row, int col = -1, bool quiet = false);
    QString cell(int col, int row) const;  // row 0: the title
    void setCell(int col, int row, const QString &text);
    QStringList rowCells(int row) const;

    // Free-text editing of the current cell, switched at each selection.
    bool editing() const { return m_editing; }
    void setEditing(bool on);

    // The grid's select-cell event: opens the column's editor, switches free
    // text on or off, then runs onSelectCell.
    void selectCell(int col, int row);

    // Appends a data row: its number in column 0, cells in columns 1.. ,
    // and one new element in every array. Returns the new row. The current
    // cell does not move, except from the header: a grid whose header was
    // current gets its first data row current, as a fixed header cannot be.
    int addRow(const QStringList &cells);
    // "删除": asks "确定删除？" and removes the current data row and its elements.
    void deleteRow();
    // "上移" / "下移": the current row changes place with its neighbour, its
    // elements with it; it stays current.
    void moveUp();
    void moveDown();
    // Exchanges all cells of two data rows.
    void exchangeRows(int a, int b);
    // Init: all data rows removed, every array emptied, titles written.
    void reset();

    // "定义取数" on the current data row: the dialog shared by all pages,
    // filled from the row's elements and, on "确定", stored back into them.
    // showParentId shows the parent-id box; withParentId loads and stores the
    // service's ParentIdField. Returns true when confirmed; false also when no
    // data row is current.
    bool defineFetching(FetchArrays &arrays, const TModelCode *model, bool showParentId = false,
                        bool withParentId = false);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void renumber();
    void onCurrentCellChanged(int row, int col);

    QList<RowArray *> m_arrays;
    QList<GridEditor *> m_editors; // by column, nullptr where none
    QStringList m_titles;
    bool m_editing = true;
    bool m_quiet = false; // structural changes move the current cell silently
};
