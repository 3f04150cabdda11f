#pragma once

#include <QString>
#include <QStringList>

class QComboBox;
class QListWidget;

// A history file in "res/box" beside the program.
QString HistoryFile(const QString &name);

// The texts of a box's items, in order.
QStringList BoxItems(const QComboBox *box);

// Replace a box's items with the non-empty lines of a GBK history file and
// select the first; a missing file leaves the box as it is.
void LoadComboItems(QComboBox *Box, const QString &FileName);
void LoadListItems(QListWidget *Box, const QString &FileName);
