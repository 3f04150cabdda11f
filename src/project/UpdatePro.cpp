#include "project/UpdatePro.h"

#include <QLabel>
#include <QVBoxLayout>

TUpdateProForm::TUpdateProForm(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("UpdateProForm"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("检查项目更新"), this), 0, Qt::AlignCenter);
}

