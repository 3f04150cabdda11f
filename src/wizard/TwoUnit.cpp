#include "wizard/TwoUnit.h"

#include <QLabel>
#include <QVBoxLayout>

TTwoModel::TTwoModel(TModelCode *model, QWidget *parent)
    : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("TwoModel"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("列表页面"), this), 0, Qt::AlignCenter);
}

void TTwoModel::InitPage()
{
}

bool TTwoModel::CheckPage(QString &Msg)
{
    Q_UNUSED(Msg);
    return true;
}
