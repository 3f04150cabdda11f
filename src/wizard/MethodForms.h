#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QComboBox;
class QGroupBox;
class QPushButton;
class QWidget;
class CheckComboBox;

// ---- The check-method dialog "选择check方法" ---------------------------------
// Offers the check methods and the append effects of the code server; the lists
// are read once, when the dialog is created.
class TMethodForm : public QDialog
{
    Q_OBJECT

public:
    explicit TMethodForm(QWidget *parent = nullptr);

    void FormCreate();
    void FormShow(); // every showing starts from an empty choice

    // After "确定" the caller reads chkName->currentText() and appName->text().
    QGroupBox *bsSkinGroupBox1 = nullptr;
    QComboBox *chkName = nullptr;
    CheckComboBox *appName = nullptr;
    QPushButton *bsSkinButton3 = nullptr; // "确定"
    QPushButton *bsSkinButton4 = nullptr; // "取消"

protected:
    void showEvent(QShowEvent *event) override;
};

// The one check-method dialog, created on first use and kept until the program ends.
extern TMethodForm *MethodForm;
TMethodForm *getMethodForm();

// Shows the check-method dialog modally; on "确定" text is the check-method
// text built from it (">" with nothing chosen) and the result is true.
bool chooseCheckMethod(QString &text, QWidget *parent = nullptr);

// A check-method box's entering: the dialog, and on "确定" the box's text
// becomes the check-method text; "取消" leaves it. Returns true on "确定".
bool runCheckMethodDialog(QComboBox *box, QWidget *parent = nullptr);

// Runs handler each time widget gets the focus from elsewhere in its window (a
// click, the tab key, setFocus by the program), not when its window merely
// becomes active again, e.g. after a dialog it opened has closed.
void onEnter(QWidget *widget, std::function<void()> handler);
