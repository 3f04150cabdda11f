#include "core/HistoryBoxes.h"
#include "wizard/WizardWidgets.h"

#include "core/Gbk.h"
#include "core/ProgramDir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

QPushButton *NewButton(const QString &Name, const QString &Caption, QWidget *Parent)
{
    auto *button = new QPushButton(Caption, Parent);
    button->setObjectName(Name);
    return button;
}

QPushButton *NewDialogButton(const QString &Name, const QString &Caption, QWidget *Parent)
{
    QPushButton *button = NewButton(Name, Caption, Parent);
    button->setAutoDefault(false);
    return button;
}

QGroupBox *NewGroup(const QString &Name, const QString &Caption, QWidget *Parent)
{
    auto *group = new QGroupBox(Caption, Parent);
    group->setObjectName(Name);
    return group;
}

QLineEdit *NewEdit(const QString &Name, QWidget *Parent)
{
    auto *edit = new QLineEdit(Parent);
    edit->setObjectName(Name);
    return edit;
}

QCheckBox *NewCheck(const QString &Name, const QString &Caption, bool Checked, QWidget *Parent)
{
    auto *box = new QCheckBox(Caption, Parent);
    box->setObjectName(Name);
    box->setChecked(Checked);
    return box;
}

QComboBox *NewEditBox(const QString &Name, QWidget *Parent)
{
    auto *box = new QComboBox(Parent);
    box->setObjectName(Name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

QComboBox *NewList(const QString &Name, QWidget *Parent, int MinimumWidth)
{
    auto *box = new QComboBox(Parent);
    box->setObjectName(Name);
    box->setEditable(false);
    if (MinimumWidth > 0)
        box->setMinimumWidth(MinimumWidth);
    return box;
}

QStringList ListEntries(const QListWidget *List)
{
    QStringList items;
    for (int i = 0; i < List->count(); ++i)
        items << List->item(i)->text();
    return items;
}

void RememberHistories(const QList<THistoryBox> &Boxes)
{
    for (const THistoryBox &h : Boxes) {
        const QString text = h.Box->currentText();
        if (!text.isEmpty() && h.Box->findText(text, Qt::MatchFixedString) < 0) {
            h.Box->addItem(text);
            h.Box->setEditText(text);
        }
    }
    QDir().mkpath(ProgramFile(QStringLiteral("res/box")));
    for (const THistoryBox &h : Boxes)
        Gbk::writeLines(HistoryFile(h.File), BoxItems(h.Box));
}
