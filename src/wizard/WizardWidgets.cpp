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

QPushButton *newButton(const QString &name, const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

QPushButton *newDialogButton(const QString &name, const QString &caption, QWidget *parent)
{
    QPushButton *button = newButton(name, caption, parent);
    button->setAutoDefault(false);
    return button;
}

QGroupBox *newGroup(const QString &name, const QString &caption, QWidget *parent)
{
    auto *group = new QGroupBox(caption, parent);
    group->setObjectName(name);
    return group;
}

QLineEdit *newEdit(const QString &name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

QCheckBox *newCheck(const QString &name, const QString &caption, bool checked, QWidget *parent)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->setChecked(checked);
    return box;
}

QComboBox *newEditBox(const QString &name, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

QComboBox *newList(const QString &name, QWidget *parent, int minimumWidth)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(false);
    if (minimumWidth > 0)
        box->setMinimumWidth(minimumWidth);
    return box;
}

QStringList listEntries(const QListWidget *list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

void rememberHistories(const QList<HistoryBox> &boxes)
{
    for (const HistoryBox &h : boxes) {
        const QString text = h.Box->currentText();
        if (!text.isEmpty() && h.Box->findText(text, Qt::MatchFixedString) < 0) {
            h.Box->addItem(text);
            h.Box->setEditText(text);
        }
    }
    QDir().mkpath(programFile(QStringLiteral("res/box")));
    for (const HistoryBox &h : boxes)
        Gbk::writeLines(historyFile(h.file), boxItems(h.Box));
}
