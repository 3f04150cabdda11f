#pragma once

#include "model/ModelLib.h"

#include <QString>
#include <QWidget>

// Wizard page "表单页面", a stand-in that passes until the page is built.
class TThreeModel : public QWidget
{
    Q_OBJECT

public:
    explicit TThreeModel(TModelCode *model, QWidget *parent = nullptr);

    void InitPage();
    bool CheckPage(QString &Msg);

private:
    TModelCode *m_model = nullptr;
};
