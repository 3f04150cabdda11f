#include "core/HistoryBoxes.h"

#include "core/Gbk.h"

#include <QComboBox>
#include <QFileInfo>
#include <QListWidget>

namespace {

// The non-empty lines of a history file, or nothing when there is no such file.
bool HistoryLines(const QString &FileName, QStringList &items)
{
    if (!QFileInfo(FileName).isFile())
        return false;
    items.clear();
    for (const QString &line : Gbk::readLines(FileName))
        if (!line.isEmpty())
            items << line;
    return true;
}

} // namespace

void LoadComboItems(QComboBox *Box, const QString &FileName)
{
    QStringList items;
    if (!HistoryLines(FileName, items))
        return;
    Box->clear();
    Box->addItems(items);
    if (Box->count() > 0)
        Box->setCurrentIndex(0);
}

void LoadListItems(QListWidget *Box, const QString &FileName)
{
    QStringList items;
    if (!HistoryLines(FileName, items))
        return;
    Box->clear();
    Box->addItems(items);
    if (Box->count() > 0)
        Box->setCurrentRow(0);
}
