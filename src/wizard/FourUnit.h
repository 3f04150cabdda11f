#pragma once

#include "model/ModelLib.h"
#include "wizard/PageChecks.h"
#include "wizard/WizardGrid.h"
#include "wizard/WizardPage.h"

#include <QList>
#include <QString>
#include <QStringList>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;

// The data-fetching arrays of the view grid, one set per process: element r - 1
// belongs to data row r of "viewGrid".
extern FetchArrays viewArrays;

// Wizard page "其他": the fields of the view page and the attachments.
class TFourMoel : public WizardPage
{
    Q_OBJECT

public:
    explicit TFourMoel(TModelCode *model, QWidget *parent = nullptr);

    void InitPage() override;
    bool CheckPage(QString &Msg) override;

    // Handlers.
    void viewGridSelectCell(int aCol, int aRow);
    void proListExit();
    void bsSkinButton9Click();  // add a view row
    void bsSkinButton10Click(); // delete the current view row
    void bsSkinButton11Click(); // move up
    void bsSkinButton12Click(); // move down
    void bsSkinButton5Click();  // data fetching of the current view row
    void fjGridSelectCell(int aCol, int aRow);
    void orderBoxExit();
    void bsSkinButton1Click(); // add an attachment
    void bsSkinButton2Click(); // delete the current attachment
    void bsSkinButton3Click(); // move up
    void bsSkinButton4Click(); // move down

    WizardGrid *ViewGrid = nullptr;
    WizardGrid *FjGrid = nullptr;
    GridEditor *FieldEditor = nullptr;
    GridEditor *OrderEditor = nullptr;

    QLabel *bsSkinLabel1 = nullptr;
    QGroupBox *bsSkinExPanel1 = nullptr; // "查看页面"
    QPushButton *bsSkinButton9 = nullptr;
    QPushButton *bsSkinButton10 = nullptr;
    QPushButton *bsSkinButton11 = nullptr;
    QPushButton *bsSkinButton12 = nullptr;
    QPushButton *bsSkinButton5 = nullptr;
    QTableWidget *viewGrid = nullptr;
    QGroupBox *bsSkinExPanel2 = nullptr; // "附件"
    QPushButton *bsSkinButton1 = nullptr;
    QPushButton *bsSkinButton2 = nullptr;
    QPushButton *bsSkinButton3 = nullptr;
    QPushButton *bsSkinButton4 = nullptr;
    QTableWidget *fjGrid = nullptr;
    QComboBox *proList = nullptr;
    QComboBox *orderBox = nullptr;

private:
    TModelCode *m_model = nullptr;
};
