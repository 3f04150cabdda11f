#include "wizard/newModelUni.h"

#include "generator/CodeMakerLib.h"
#include "services/WebService.h"
#include "core/Dialogs.h"
#include "core/SafeCall.h"
#include "wizard/FourUnit.h"
#include "wizard/OneUnit.h"
#include "wizard/ThreeUnit.h"
#include "wizard/TwoUnit.h"
#include "wizard/WizardWidgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

void showGenerator(TModelCode *model)
{
    TCodeMaker *maker = getCodeMaker();
    if (!maker->property("menuConnected").toBool()) {
        QObject::connect(maker, &TCodeMaker::menuRegistrationWanted, maker, &showWebServiceForm);
        maker->setProperty("menuConnected", true);
    }
    maker->setModel(model);
    maker->exec();
}

} // namespace

TNewModelForm::TNewModelForm(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("NewModelForm"));

    bsSkinGroupBox1 = newGroup(QStringLiteral("bsSkinGroupBox1"), QStringLiteral("新建模块"), this);
    modelbg = new QWidget(bsSkinGroupBox1);
    modelbg->setObjectName(QStringLiteral("modelbg"));
    auto *pagesLayout = new QGridLayout(modelbg);
    pagesLayout->setContentsMargins(0, 0, 0, 0);

    bsSkinPanel2 = new QWidget(bsSkinGroupBox1);
    bsSkinPanel2->setObjectName(QStringLiteral("bsSkinPanel2"));
    bsSkinPanel2->setFixedHeight(65);
    preBtn = newButton(QStringLiteral("preBtn"), QStringLiteral("上一步"), bsSkinPanel2);
    nextBtn = newButton(QStringLiteral("nextBtn"), QStringLiteral("下一步"), bsSkinPanel2);
    goBtn = newButton(QStringLiteral("goBtn"), QStringLiteral("生成"), bsSkinPanel2);
    preBtn->setEnabled(false);
    auto *buttons = new QHBoxLayout(bsSkinPanel2);
    buttons->addStretch();
    buttons->addWidget(preBtn);
    buttons->addStretch();
    buttons->addWidget(nextBtn);
    buttons->addStretch();
    buttons->addWidget(goBtn);
    buttons->addStretch();

    auto *groupLayout = new QVBoxLayout(bsSkinGroupBox1);
    groupLayout->addWidget(modelbg, 1);
    groupLayout->addWidget(bsSkinPanel2);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bsSkinGroupBox1);

    connectGuarded(preBtn, &QPushButton::clicked, this, &TNewModelForm::preBtnClick);
    connectGuarded(nextBtn, &QPushButton::clicked, this, &TNewModelForm::nextBtnClick);
    connectGuarded(goBtn, &QPushButton::clicked, this, &TNewModelForm::goBtnClick);
}

void TNewModelForm::addPage(WizardPage *page, bool loaded)
{
    page->hide();
    static_cast<QGridLayout *>(modelbg->layout())->addWidget(page, 0, 0);
    Pages << page;
    PageLoaded << loaded;
}

void TNewModelForm::ShowWizard()
{
    if (!OneModel) {
        ModelCode = std::make_unique<TModelCode>();
        OneModel = new TOneModel(ModelCode.get(), modelbg);
        OneModel->ModuleChanged = [this] {
            for (int i = 1; i < PageLoaded.size(); ++i)
                PageLoaded[i] = false;
        };
        addPage(OneModel, false);
        TwoModel = new TTwoModel(ModelCode.get(), modelbg);
        addPage(TwoModel, false);
        ThreeModel = new TThreeModel(ModelCode.get(), modelbg);
        addPage(ThreeModel, false);
        FourMoel = new TFourMoel(ModelCode.get(), modelbg);
        addPage(FourMoel, false);
    }
    // Page 1 is initialised once; a failed first try is tried again next time.
    if (!PageLoaded.at(0))
        InitPage(0);
    HideAllPages();
    CurrentPage = 0;
    Pages.at(0)->show();
    preBtn->setEnabled(false);
    nextBtn->setEnabled(true);
}

void TNewModelForm::InitPage(int index)
{
    if (index < 0 || index >= Pages.size())
        return;
    Pages.at(index)->InitPage();
    PageLoaded[index] = true;
}

bool TNewModelForm::CheckPage(QString &Msg, int index)
{
    if (index < 0 || index >= Pages.size())
        return false;
    return Pages.at(index)->CheckPage(Msg);
}

int TNewModelForm::lastPage() const
{
    return int(Pages.size()) - 1;
}

void TNewModelForm::HideAllPages()
{
    for (WizardPage *page : std::as_const(Pages))
        page->hide();
}

void TNewModelForm::showPage(int index)
{
    HideAllPages();
    Pages.at(index)->show();
    CurrentPage = index;
    if (!PageLoaded.at(index))
        InitPage(index);
}

void TNewModelForm::nextBtnClick()
{
    if (Pages.isEmpty() || CurrentPage >= Pages.size() - 1)
        return;
    QString Msg;
    if (!CheckPage(Msg, CurrentPage)) {
        if (!Msg.isEmpty())
            Dialogs::error(Msg, this);
        return;
    }
    showPage(CurrentPage + 1);
    if (CurrentPage == lastPage())
        nextBtn->setEnabled(false);
    preBtn->setEnabled(true);
}

void TNewModelForm::preBtnClick()
{
    if (Pages.isEmpty() || CurrentPage <= 0)
        return;
    showPage(CurrentPage - 1);
    if (CurrentPage == 0)
        preBtn->setEnabled(false);
    nextBtn->setEnabled(true);
}

void TNewModelForm::goBtnClick()
{
    if (Pages.isEmpty())
        return;
    QString Msg;
    for (int i = 0; i < Pages.size(); ++i) {
        showPage(i);
        preBtn->setEnabled(i != 0);
        nextBtn->setEnabled(i != lastPage());
        if (!CheckPage(Msg, i)) {
            if (!Msg.isEmpty())
                Dialogs::error(Msg, this);
            return;
        }
    }
    if (!checkGenerateTargets(*ModelCode, Msg)) {
        Dialogs::error(Msg, this);
        return;
    }
    showGenerator(ModelCode.get());
}
