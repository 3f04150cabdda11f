#include "shell/index.h"

#include <QVBoxLayout>
#include <QWebEngineView>

TIndexForm::TIndexForm(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("IndexForm"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    WebBrowser = new QWebEngineView(this);
    WebBrowser->setObjectName(QStringLiteral("WebBrowser"));
    layout->addWidget(WebBrowser);
}
