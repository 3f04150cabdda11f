#include "wizard/FourUnit.h"

#include <QLabel>
#include <QVBoxLayout>

TFourMoel::TFourMoel(TModelCode *model, QWidget *parent)
    : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("FourMoel"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("其他"), this), 0, Qt::AlignCenter);
}

void TFourMoel::InitPage()
{
}

bool TFourMoel::CheckPage(QString &Msg)
{
    Q_UNUSED(Msg);
    return true;
}
