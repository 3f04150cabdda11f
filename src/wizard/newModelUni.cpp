#include "wizard/newModelUni.h"

#include <QLabel>
#include <QVBoxLayout>

TNewModelForm::TNewModelForm(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("NewModelForm"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("新建模块"), this), 0, Qt::AlignCenter);
}

void TNewModelForm::ShowWizard()
{
    if (!ModelCode)
        ModelCode = std::make_unique<TModelCode>();
}
