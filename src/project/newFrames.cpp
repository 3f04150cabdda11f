#include "project/newFrames.h"

#include <QLabel>
#include <QVBoxLayout>

TNewProForm::TNewProForm(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("NewProForm"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("新建项目"), this), 0, Qt::AlignCenter);
}

void TNewProForm::LoadHistory()
{
}
