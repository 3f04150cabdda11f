#pragma once

#include "model/ModelLib.h"
#include "wizard/PageChecks.h"
#include "wizard/WizardGrid.h"
#include "wizard/WizardPage.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;

// Wizard page "列表页面": the columns of the module's list page with their
// display options, and the query conditions the list page offers.
class TTwoModel : public WizardPage
{
    Q_OBJECT

public:
    explicit TTwoModel(TModelCode *model, QWidget *parent = nullptr);

    void InitPage() override;
    bool CheckPage(QString &Msg) override;

    void sgridSelectCell(int col, int row);
    void listFormgdSelectCell(int col, int row);
    void bsSkinButton8Click(); // list "增加"
    void bsSkinButton1Click(); // list "删除"
    void bsSkinButton6Click(); // list "上移"
    void bsSkinButton7Click(); // list "下移"
    void bsSkinButton5Click(); // list "定义取数"
    void bsSkinButton2Click(); // conditions "增加"
    void bsSkinButton3Click(); // conditions "删除"
    void bsSkinButton9Click(); // conditions "上移"
    void bsSkinButton10Click(); // conditions "下移"
    void bsSkinButton4Click(); // conditions "定义取数"
    void showAsTreeClick();
    void FrameEnter();

    QLabel *bsSkinLabel2 = nullptr;
    QGroupBox *bsSkinExPanel1 = nullptr;
    QWidget *bsSkinPanel2 = nullptr;
    QTableWidget *sgrid = nullptr;
    QPushButton *bsSkinButton8 = nullptr;
    QPushButton *bsSkinButton1 = nullptr;
    QPushButton *bsSkinButton5 = nullptr;
    QPushButton *bsSkinButton6 = nullptr;
    QPushButton *bsSkinButton7 = nullptr;
    QCheckBox *showExcept = nullptr;
    QCheckBox *checkbox = nullptr;
    QCheckBox *num = nullptr;
    QCheckBox *showAsTree = nullptr;
    QComboBox *parents = nullptr;
    QComboBox *treenode = nullptr;
    QComboBox *mobileTitle = nullptr;
    QGroupBox *bsSkinExPanel2 = nullptr;
    QWidget *bsSkinPanel4 = nullptr;
    QTableWidget *listFormgd = nullptr;
    QPushButton *bsSkinButton2 = nullptr;
    QPushButton *bsSkinButton3 = nullptr;
    QPushButton *bsSkinButton4 = nullptr;
    QPushButton *bsSkinButton9 = nullptr;
    QPushButton *bsSkinButton10 = nullptr;
    QComboBox *proList = nullptr;
    QComboBox *orderBox = nullptr;
    QComboBox *eqsList = nullptr;
    QComboBox *showTypeList = nullptr;

    // The grid workings of the two grids and their in-place editors.
    WizardGrid *ListGrid = nullptr;
    WizardGrid *CondGrid = nullptr;
    GridEditor *proListEditor = nullptr;
    GridEditor *orderBoxEditor = nullptr;
    GridEditor *eqsListEditor = nullptr;
    GridEditor *showTypeListEditor = nullptr;

    // Per-row data fetching of the list rows (ListStaticData, ListServices,
    // ListDicCodes, ListFetchModes) and of the condition rows (Cond...).
    FetchArrays ListFetch;
    FetchArrays CondFetch;

private:
    void proListExit(WizardGrid *owner, const QString &chosen);
    void showTypeListExit();
    void updateCondFetchButton(int row);

    TModelCode *m_model = nullptr;
};
