#pragma once

#include "model/ModelLib.h"

#include <QString>
#include <QWidget>

// Wizard page "其他", a stand-in that passes until the page is built.
class TFourMoel : public QWidget
{
    Q_OBJECT

public:
    explicit TFourMoel(TModelCode *model, QWidget *parent = nullptr);

    void InitPage();
    bool CheckPage(QString &Msg);

private:
    TModelCode *m_model = nullptr;
};
