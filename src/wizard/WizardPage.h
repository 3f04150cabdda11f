#pragma once

#include <QString>
#include <QWidget>

// One page of the module wizard as the container drives it: filled when it is
// first shown (again after another module was chosen), checked before the
// user leaves it forwards and before the generator runs.
class WizardPage : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    virtual void InitPage() = 0;
    // False with the message to show; an empty message when the user gave up
    // at a question.
    virtual bool CheckPage(QString &Msg) = 0;
};
