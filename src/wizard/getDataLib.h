#pragma once

#include "model/ModelLib.h"
#include "wizard/FetchDefinitions.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QWidget;

// The dialog "定义取数": how the values shown for one field are obtained —
// static value/content pairs, another entity's service, a data-dictionary
// code, or nothing. The selected tab is the row's fetch mode.
//
// How a page uses it (the grids do this through WizardGrid::defineFetching):
//     TGetData *dialog = getGetData();          // created once, then reused
//     bool ok = dialog->Edit(model, definition, showParentId, withParentId);
// Edit loads the row's definition, shows the dialog modally and, only on
// "确定", writes everything back into the row's objects in place.
class TGetData : public QDialog
{
    Q_OBJECT

public:
    explicit TGetData(QWidget *parent = nullptr);

    // True after "确定", false after "取消"; kept until the next of them.
    bool Confirmed = false;

    // One row's data-fetching definition, as the pages keep it per grid row.
    using Definition = FetchDefinition;

    // The whole hand-over: entity list from the model's Models, the parent-id
    // box shown or hidden, the definition loaded, shown modally, and on
    // "确定" taken back. withParentId: the row is a query condition, whose
    // ParentIdField is loaded and stored. Returns Confirmed.
    bool Edit(const TModelCode *model, const Definition &row, bool showParentId, bool withParentId);

    // The steps of Edit, for callers and tests that drive them one by one.
    void setServices(const TModelCode *model);
    void setParentIdVisible(bool show);
    void load(const Definition &row, bool withParentId);
    void store(const Definition &row, bool withParentId) const;

    // The static grid in grid terms: row 0 is the header, 1.. the pairs.
    int dataRowCount() const;          // header included
    int fixedRows() const;             // 1 once a pair row exists, else 0
    QString dataCell(int col, int row) const;
    void setDataCell(int col, int row, const QString &text);
    void setDataRow(int row);          // makes a row current; 0: none

    void FormShow();
    void bsSkinButton1Click(); // "增加"
    void bsSkinButton2Click(); // "删除"
    void dataGDSelectCell(int col, int row);
    void serviceListChange(const QString &text);
    void bsSkinButton3Click(); // "确定"
    void bsSkinButton4Click(); // "取消"

    QTabWidget *PageC = nullptr;
    QWidget *bsSkinTabSheet1 = nullptr;
    QWidget *bsSkinTabSheet2 = nullptr;
    QWidget *bsSkinTabSheet3 = nullptr;
    QWidget *bsSkinTabSheet5 = nullptr;
    QPushButton *bsSkinButton1 = nullptr;
    QPushButton *bsSkinButton2 = nullptr;
    QTableWidget *dataGD = nullptr;
    QComboBox *serviceList = nullptr;
    QComboBox *dataKeys = nullptr;
    QComboBox *dataValues = nullptr;
    QLabel *treeLabel = nullptr;
    QComboBox *treeid = nullptr;
    QLineEdit *dicType = nullptr;
    QPushButton *bsSkinButton3 = nullptr;
    QPushButton *bsSkinButton4 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // The model whose Models the entity box offers; set by setServices.
    const TModelCode *m_model = nullptr;
};

// The one dialog of the program run, or nothing before its first use.
extern TGetData *GetData;
// Creates the dialog on first use and returns it.
TGetData *getGetData();
