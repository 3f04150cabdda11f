#include "wizard/ThreeUnit.h"

#include <QLabel>
#include <QVBoxLayout>

TThreeModel::TThreeModel(TModelCode *model, QWidget *parent)
    : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("ThreeModel"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("表单页面"), this), 0, Qt::AlignCenter);
}

void TThreeModel::InitPage()
{
}

bool TThreeModel::CheckPage(QString &Msg)
{
    Q_UNUSED(Msg);
    return true;
}
