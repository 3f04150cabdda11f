#pragma once

#include "model/ModelLib.h"
#include "wizard/PageChecks.h"
#include "wizard/WizardPage.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <memory>

class QGroupBox;
class QPushButton;
class TOneModel;
class TTwoModel;
class TThreeModel;
class TFourMoel;

// The module wizard: four pages shown one at a time, each checked before the
// next, and the generator once all of them pass.
class TNewModelForm : public QWidget
{
    Q_OBJECT

public:
    explicit TNewModelForm(QWidget *parent = nullptr);

    // Called by the main window each time the wizard is chosen, before it is shown.
    void ShowWizard();

    void InitPage(int index);
    bool CheckPage(QString &Msg, int index);
    void HideAllPages();

    void nextBtnClick();
    void preBtnClick();
    void goBtnClick();

    // The one module description, created on first use.
    std::unique_ptr<TModelCode> ModelCode;

    TOneModel *OneModel = nullptr;
    TTwoModel *TwoModel = nullptr;
    TThreeModel *ThreeModel = nullptr;
    TFourMoel *FourMoel = nullptr;
    QList<WizardPage *> Pages;
    QList<bool> PageLoaded;
    int CurrentPage = 0;

    QGroupBox *bsSkinGroupBox1 = nullptr;
    QWidget *modelbg = nullptr;
    QWidget *bsSkinPanel2 = nullptr;
    QPushButton *preBtn = nullptr;
    QPushButton *nextBtn = nullptr;
    QPushButton *goBtn = nullptr;

private:
    void showPage(int index);
    void addPage(WizardPage *page, bool loaded);
    int lastPage() const;
};
