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
class TWizardGrid;

// The grids of the wizard pages share one set of workings, kept here.
//
// Rows are counted as the pages speak of them: row 0 is the header (the
// table's horizontal header holds the titles), rows 1 .. RowCount() - 1 are
// the data rows (table row r - 1). Column 0 of data row r always reads r.
//
// A page keeps, per grid, arrays with one element per data row: element
// r - 1 belongs to row r. It registers them with AddArray and the grid keeps
// them in step on add, delete, move and reset.
//
// How a page sets up a grid:
//     Grid = new TWizardGrid(table, page);             // table: the page's QTableWidget
//     Grid->SetTitles({"序号", "描述", "对应字段"});
//     Grid->FreeText = [](int col, int row) { return col == 1; };
//     Grid->SetEditor(2, FieldEditor);                 // a TGridEditor over a hidden QComboBox
//     Fetch.Attach(*Grid);                             // the row's data-fetching arrays
//     Grid->OnSelectCell = [](int col, int row) { ... page's own updates ... };
// and its handlers:
//     init:     Grid->Reset(); then Grid->AddRow({label, name}) per init row;
//     "增加":   Grid->AddRow({QString(), QString()});
//     "删除":   Grid->DeleteRow();  "上移": Grid->MoveUp();  "下移": Grid->MoveDown();
//     "定义取数": Grid->DefineFetching(Fetch, model, showParentId, withParentId);
//     check:    for r in 1 .. RowCount() - 1: Cell(c, r), Fetch.StaticData[r - 1], ...

// An in-place editor: a drop-down list (no typing) that lives hidden on the
// page and is shown over a cell while it is edited. One editor may serve
// columns of two grids; it writes into the grid that opened it last.
class TGridEditor : public QObject
{
    Q_OBJECT

public:
    // box: the page's hidden combo box (made non-editable here).
    explicit TGridEditor(QComboBox *box);

    QComboBox *Box = nullptr;
    TWizardGrid *Owner = nullptr;

    // Runs after the editor has closed with an item chosen and written into
    // the owner's current cell: the page's side effects.
    std::function<void(TWizardGrid *owner, const QString &chosen)> OnClose;

    // Shows the editor over cell (col, row) of grid, with the item equal to
    // the cell's text selected (none when no item matches).
    void Open(TWizardGrid *grid, int col, int row);
    // The editor's exit: hides it and, with an item chosen, writes it.
    void Close();

    void SetItems(const QStringList &items);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

class TWizardGrid : public QObject
{
    Q_OBJECT

public:
    // page: the widget the editors are placed on.
    TWizardGrid(QTableWidget *table, QWidget *page);

    QTableWidget *Table = nullptr;
    QWidget *Page = nullptr;

    // Which data cells are free text; column 0, the header and editor
    // columns never are, whatever this says.
    std::function<bool(int col, int row)> FreeText;
    // The page's updates after a cell selection (row 0: the header).
    std::function<void(int col, int row)> OnSelectCell;

    void SetTitles(const QStringList &titles);
    QStringList Titles() const;
    void SetEditor(int col, TGridEditor *editor);
    TGridEditor *Editor(int col) const;
    void AddArray(TRowArray *array);

    int RowCount() const;   // header included
    int ColCount() const;
    int Row() const;        // current row; 0: no data row
    int Col() const;
    int FixedRows() const;  // 1 while a data row exists, else 0
    // Makes (col, row) current and runs the cell selection, also when it
    // was current already; row 0 clears the current cell. col -1: the
    // current column. quiet: without the cell selection (the checks name a
    // failing row this way).
    void SetCurrent(int row, int col = -1, bool quiet = false);
    QString Cell(int col, int row) const;  // row 0: the title
    void SetCell(int col, int row, const QString &text);
    QStringList RowCells(int row) const;

    // Free-text editing of the current cell, switched at each selection.
    bool Editing() const { return m_editing; }
    void SetEditing(bool on);

    // The grid's select-cell event: opens the column's editor, switches free
    // text on or off, then runs OnSelectCell.
    void SelectCell(int col, int row);

    // Appends a data row: its number in column 0, cells in columns 1.. ,
    // and one new element in every array. Returns the new row. The current
    // cell does not move, except from the header: a grid whose header was
    // current gets its first data row current, as a fixed header cannot be.
    int AddRow(const QStringList &cells);
    // "删除": asks "确定删除？" and removes the current data row and its elements.
    void DeleteRow();
    // "上移" / "下移": the current row changes place with its neighbour, its
    // elements with it; it stays current.
    void MoveUp();
    void MoveDown();
    // Exchanges all cells of two data rows.
    void ExchangeRows(int a, int b);
    // Init: all data rows removed, every array emptied, titles written.
    void Reset();

    // "定义取数" on the current data row: the dialog shared by all pages,
    // filled from the row's elements and, on "确定", stored back into them.
    // showParentId shows the parent-id box; withParentId loads and stores the
    // service's ParentIdField. Returns true when confirmed; false also when no
    // data row is current.
    bool DefineFetching(TFetchArrays &arrays, const TModelCode *model, bool showParentId = false,
                        bool withParentId = false);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Renumber();
    void OnCurrentCellChanged(int row, int col);

    QList<TRowArray *> m_arrays;
    QList<TGridEditor *> m_editors; // by column, nullptr where none
    QStringList m_titles;
    bool m_editing = true;
    bool m_quiet = false; // structural changes move the current cell silently
};
