#pragma once

#include <QString>
#include <QStringList>

class QComboBox;
class QListWidget;

// A history file in "res/box" beside the program.
QString historyFile(const QString &name);

// The texts of a box's items, in order.
QStringList boxItems(const QComboBox *box);

// Replace a box's items with the non-empty lines of a GBK history file and
// select the first; a missing file leaves the box as it is.
void LoadComboItems(QComboBox *Box, const QString &FileName);
void LoadListItems(QListWidget *Box, const QString &FileName);

// Around each reload of a box's history: a text the user changed since the
// box's last load is put back over what the reload selected.
class KeepTypedText
{
public:
    explicit KeepTypedText(QComboBox *box);
    ~KeepTypedText();
    KeepTypedText(const KeepTypedText &) = delete;
    KeepTypedText &operator=(const KeepTypedText &) = delete;

private:
    QComboBox *m_box;
    bool m_typed;
    QString m_text;
};

// LoadComboItems for a box shown again: its list is refreshed, a text the user
// changed since the last load stays.
void reloadComboItems(QComboBox *box, const QString &fileName);
