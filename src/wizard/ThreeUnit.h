#pragma once

#include "model/ModelLib.h"
#include "wizard/PageChecks.h"
#include "wizard/WizardGrid.h"
#include "wizard/WizardPage.h"

#include <QList>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;

// The per-row data of "formList", one set per process.
extern FormRowArrays formArrays;

// The nine display types of a form field, in the order of the editor.
QStringList formShowTypes();

// ---- The page "表单页面" ---------------------------------------------------------
class TThreeModel : public WizardPage
{
    Q_OBJECT

public:
    explicit TThreeModel(TModelCode *model, QWidget *parent = nullptr);

    void InitPage() override;
    bool CheckPage(QString &Msg) override;

    // Handlers.
    void formListSelectCell(int aCol, int aRow);
    void proListExit();
    void showTypeListExit();
    void bsSkinButton4Click(); // add a row
    void bsSkinButton3Click(); // delete the current row
    void bsSkinButton7Click(); // move up
    void bsSkinButton8Click(); // move down
    void bsSkinButton5Click(); // data fetching of the current row
    void bsSkinButton6Click(); // validation editor of the current row
    void showRightMessageClick();
    void showTeachMessageClick();
    void onCheckEnter();
    void bsSkinButton1Click(); // add a page event
    void bsSkinButton2Click(); // remove the selected page event

    // The grid workings of "formList".
    WizardGrid *Grid = nullptr;
    GridEditor *FieldEditor = nullptr;
    GridEditor *ShowTypeEditor = nullptr;

    QLabel *bsSkinLabel2 = nullptr;
    QGroupBox *bsSkinExPanel1 = nullptr;
    QCheckBox *showRightMessage = nullptr;
    QComboBox *rightMessage = nullptr;
    QCheckBox *showTeachMessage = nullptr;
    QComboBox *teachMessage = nullptr;
    QComboBox *hipTop = nullptr;
    QComboBox *onCheck = nullptr;
    QGroupBox *bsSkinGroupBox2 = nullptr;
    QListWidget *events = nullptr;
    QPushButton *bsSkinButton1 = nullptr;
    QPushButton *bsSkinButton2 = nullptr;
    QGroupBox *bsSkinExPanel2 = nullptr;
    QTableWidget *formList = nullptr;
    QPushButton *bsSkinButton4 = nullptr;
    QPushButton *bsSkinButton3 = nullptr;
    QPushButton *bsSkinButton5 = nullptr;
    QPushButton *bsSkinButton6 = nullptr;
    QPushButton *bsSkinButton7 = nullptr;
    QPushButton *bsSkinButton8 = nullptr;
    QComboBox *proList = nullptr;
    QComboBox *showTypeList = nullptr;

private:
    void updateFetchButton(int aRow);

    TModelCode *m_model = nullptr;
};
