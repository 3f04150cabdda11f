#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

// The small widgets the wizard pages and dialogs are built of, each with the
// object name the tests and the look find it by.
QPushButton *newButton(const QString &name, const QString &caption, QWidget *parent);
// A dialog's button: Enter in a box of the dialog must not press it.
QPushButton *newDialogButton(const QString &name, const QString &caption, QWidget *parent);
QGroupBox *newGroup(const QString &name, const QString &caption, QWidget *parent);
QLineEdit *newEdit(const QString &name, QWidget *parent);
QCheckBox *newCheck(const QString &name, const QString &caption, bool checked, QWidget *parent);
// A box one types into, with entries to pick from; typing adds no entry.
QComboBox *newEditBox(const QString &name, QWidget *parent);
// A drop-down list: one of its items or none, no typing. minimumWidth 0: as
// wide as its items.
QComboBox *newList(const QString &name, QWidget *parent, int minimumWidth = 0);

QStringList listEntries(const QListWidget *list);


// A box and the history file it is remembered in.
struct HistoryBox
{
    QComboBox *Box;
    QString file;
};

// Adds each box's text to its items when new, then writes every box's items
// to its history file.
void rememberHistories(const QList<HistoryBox> &boxes);
