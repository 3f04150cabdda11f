#include "wizard/CompareUnit.h"

#include "core/FirstUse.h"
#include "wizard/DialogKit.h"
#include "wizard/WizardWidgets.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TCompareForm *CompareForm = nullptr;

TCompareForm::TCompareForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CompareForm"));
    setWindowTitle(QStringLiteral("比较选择器"));
    useDialogFrame(this);

    bsSkinGroupBox1 = newGroup(QStringLiteral("bsSkinGroupBox1"), QStringLiteral("值类型比较设计"), this);
    action = newList(QStringLiteral("action"), bsSkinGroupBox1);
    action->addItems({QStringLiteral(">"), QStringLiteral(">="), QStringLiteral("=="), QStringLiteral("<"),
                      QStringLiteral("<="), QStringLiteral("!=")});
    CPname = newEditBox(QStringLiteral("CPname"), bsSkinGroupBox1);
    CPname->setMinimumWidth(220);
    realName = newEditBox(QStringLiteral("realName"), bsSkinGroupBox1);
    bsSkinStdLabel4 = new QLabel(QStringList({QStringLiteral("说明：比较对象是数字或其他已知常量时，比较对象真名不需要填写"),
                                              QStringLiteral("比较对象是一个控件时，请在控件名字前加^确认，比较对象真名即该"),
                                              QStringLiteral("控件的真名。例如："),
                                              QStringLiteral("比较方式:>，比较对象:^password,真名：用户名"),
                                              QStringLiteral("比较方式:==，比较对象：5")})
                                     .join(QLatin1Char('\n')),
                                 bsSkinGroupBox1);
    bsSkinStdLabel4->setObjectName(QStringLiteral("bsSkinStdLabel4"));
    bsSkinStdLabel4->setTextFormat(Qt::PlainText);
    auto *form = new QFormLayout(bsSkinGroupBox1);
    form->addRow(QStringLiteral("比较方式："), action);
    form->addRow(QStringLiteral("比较对象："), CPname);
    form->addRow(QStringLiteral("比较对象真名："), realName);
    form->addRow(bsSkinStdLabel4);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(bsSkinGroupBox1);
    layout->addLayout(okCancelRow(this, bsSkinButton3, bsSkinButton4));
}

void TCompareForm::FormShow()
{
    action->setCurrentIndex(-1);
    CPname->clear();
    CPname->clearEditText();
    realName->clear();
    realName->clearEditText();
    const TModelCode *model = Model;
    if (model) {
        for (const PrototypePtr &field : model->Prototypes.Values) {
            if (!field)
                continue;
            CPname->addItem(QLatin1Char('^') + field->Name);
            realName->addItem(field->Label);
        }
    }
    // the lists are offered, nothing is chosen yet
    CPname->setCurrentIndex(-1);
    CPname->clearEditText();
    realName->setCurrentIndex(-1);
    realName->clearEditText();
}

void TCompareForm::showEvent(QShowEvent *event)
{
    FormShow();
    centerOnOpener(this);
    QDialog::showEvent(event);
}

TCompareForm *getCompareForm()
{
    return createOnFirstUse<TCompareForm, CompareForm>();
}
