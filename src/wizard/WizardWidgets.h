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
QPushButton *NewButton(const QString &Name, const QString &Caption, QWidget *Parent);
// A dialog's button: Enter in a box of the dialog must not press it.
QPushButton *NewDialogButton(const QString &Name, const QString &Caption, QWidget *Parent);
QGroupBox *NewGroup(const QString &Name, const QString &Caption, QWidget *Parent);
QLineEdit *NewEdit(const QString &Name, QWidget *Parent);
QCheckBox *NewCheck(const QString &Name, const QString &Caption, bool Checked, QWidget *Parent);
// A box one types into, with entries to pick from; typing adds no entry.
QComboBox *NewEditBox(const QString &Name, QWidget *Parent);
// A drop-down list: one of its items or none, no typing. MinimumWidth 0: as
// wide as its items.
QComboBox *NewList(const QString &Name, QWidget *Parent, int MinimumWidth = 0);

QStringList ListEntries(const QListWidget *List);


// A box and the history file it is remembered in.
struct THistoryBox
{
    QComboBox *Box;
    QString File;
};

// Adds each box's text to its items when new, then writes every box's items
// to its history file.
void RememberHistories(const QList<THistoryBox> &Boxes);
