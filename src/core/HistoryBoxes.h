#pragma once

#include <QString>

class QComboBox;
class QListWidget;

// Replace a box's items with the non-empty lines of a GBK history file and
// select the first; a missing file leaves the box as it is.
void LoadComboItems(QComboBox *Box, const QString &FileName);
void LoadListItems(QListWidget *Box, const QString &FileName);
