#pragma once

#include "model/ModelLib.h"

#include <QWidget>
#include <memory>

// Placeholder wizard container until the wizard is built.
class TNewModelForm : public QWidget
{
    Q_OBJECT

public:
    explicit TNewModelForm(QWidget *parent = nullptr);
    void ShowWizard();

    // The one module description, created on first use.
    std::unique_ptr<TModelCode> ModelCode;
};
