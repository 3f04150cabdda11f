#pragma once

#include "wizard/DialogKit.h"

#include <QComboBox>
#include <QDialog>
#include <QString>
#include <QStringList>

class QGroupBox;
class QListWidget;
class QPushButton;

// ---- The event dialog "事件选择" --------------------------------------------
// Offers the events, the check methods (plus "checkSelf") and the append effects
// of the code server; the lists are read once, when the dialog is created.
class TEventForm : public QDialog
{
    Q_OBJECT

public:
    explicit TEventForm(QWidget *parent = nullptr);

    void FormCreate();
    void FormShow(); // every showing starts from an empty choice

    // After "确定" the caller reads events->currentText() (the event, may be
    // empty), chkName->currentText() (the check method, may be empty) and
    // appName->text() (the append effects).
    QGroupBox *bsSkinGroupBox1 = nullptr;
    QComboBox *chkName = nullptr;
    CheckComboBox *appName = nullptr;
    QComboBox *events = nullptr;
    QPushButton *bsSkinButton3 = nullptr; // "确定"
    QPushButton *bsSkinButton4 = nullptr; // "取消"

protected:
    void showEvent(QShowEvent *event) override;
};

// The one event dialog, created on first use and kept until the program ends.
extern TEventForm *EventForm;
TEventForm *getEventForm();

// Shows the event dialog modally; on "确定" line is the event line built from
// it (empty when no event was chosen) and the result is true.
bool chooseEventLine(QString &line, QWidget *parent = nullptr);

// The "增加" of an event list: on "确定" the event line is appended (an empty
// one too). Returns true when a line was appended.
bool addEventLine(QListWidget *list, QWidget *parent = nullptr);

// The "删除" of an event list: always asks "确定移除吗？" (warning, Cancel the
// default); on OK removes the selected entry, nothing when none is selected.
// Returns true when an entry was removed.
bool removeEventLine(QListWidget *list, QWidget *parent = nullptr);
