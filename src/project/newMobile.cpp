#include "project/newMobile.h"

#include <QLabel>
#include <QVBoxLayout>

TMobileFream::TMobileFream(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("MobileFream"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("新建移动项目"), this), 0, Qt::AlignCenter);
}

void TMobileFream::LoadHistory()
{
}
