#include "core/HistoryBoxes.h"

#include "core/Gbk.h"
#include "core/ProgramDir.h"

#include <QComboBox>
#include <QFileInfo>
#include <QListWidget>

namespace {

// The text a box showed right after its last load.
const char *const LoadedTextProperty = "historyLoadedText";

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

// Replaces the box's items with the file's lines and selects the first.
template <typename Box, typename SelectFirst>
void FillFromHistory(Box *box, const QString &FileName, SelectFirst selectFirst)
{
    QStringList items;
    if (!HistoryLines(FileName, items))
        return;
    box->clear();
    box->addItems(items);
    if (box->count() > 0)
        selectFirst(box);
}

} // namespace

QString HistoryFile(const QString &name)
{
    return ProgramFile(QStringLiteral("res/box/") + name);
}

QStringList BoxItems(const QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

void LoadComboItems(QComboBox *Box, const QString &FileName)
{
    FillFromHistory(Box, FileName, [](QComboBox *box) { box->setCurrentIndex(0); });
}

void LoadListItems(QListWidget *Box, const QString &FileName)
{
    FillFromHistory(Box, FileName, [](QListWidget *box) { box->setCurrentRow(0); });
}

KeepTypedText::KeepTypedText(QComboBox *Box)
    : m_box(Box), m_text(Box->currentText())
{
    m_typed = m_text != Box->property(LoadedTextProperty).toString();
}

KeepTypedText::~KeepTypedText()
{
    // What the history selected counts as loaded, also under a text kept, so
    // that the text stays at every later showing too.
    const QString loaded = m_box->currentText();
    if (!m_typed || loaded != m_text)
        m_box->setProperty(LoadedTextProperty, loaded);
    if (m_typed && loaded != m_text)
        m_box->setEditText(m_text);
}

void ReloadComboItems(QComboBox *Box, const QString &FileName)
{
    KeepTypedText keep(Box);
    LoadComboItems(Box, FileName);
}
