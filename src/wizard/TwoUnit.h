#pragma once

#include "model/ModelLib.h"

#include <QString>
#include <QWidget>

// Wizard page "列表页面", a stand-in that passes until the page is built.
class TTwoModel : public QWidget
{
    Q_OBJECT

public:
    explicit TTwoModel(TModelCode *model, QWidget *parent = nullptr);

    void InitPage();
    bool CheckPage(QString &Msg);

private:
    TModelCode *m_model = nullptr;
};
