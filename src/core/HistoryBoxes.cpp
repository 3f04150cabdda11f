#include "core/HistoryBoxes.h"

#include "core/Gbk.h"
#include "core/ProgramDir.h"

#include <QComboBox>
#include <QFileInfo>
#include <QListWidget>

namespace {

// The text a box showed right after its last load.
const char *const loadedTextProperty = "historyLoadedText";

// The non-empty lines of a history file, or nothing when there is no such file.
bool historyLines(const QString &fileName, QStringList &items)
{
    if (!QFileInfo(fileName).isFile())
        return false;
    items.clear();
    for (const QString &line : Gbk::readLines(fileName))
        if (!line.isEmpty())
            items << line;
    return true;
}

// Replaces the box's items with the file's lines and selects the first.
template <typename Box, typename SelectFirst>
void fillFromHistory(Box *box, const QString &fileName, SelectFirst selectFirst)
{
    QStringList items;
    if (!historyLines(fileName, items))
        return;
    box->clear();
    box->addItems(items);
    if (box->count() > 0)
        selectFirst(box);
}

} // namespace

QString historyFile(const QString &name)
{
    return programFile(QStringLiteral("res/box/") + name);
}

QStringList boxItems(const QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

void LoadComboItems(QComboBox *Box, const QString &FileName)
{
    fillFromHistory(Box, FileName, [](QComboBox *box) { box->setCurrentIndex(0); });
}

void LoadListItems(QListWidget *Box, const QString &FileName)
{
    fillFromHistory(Box, FileName, [](QListWidget *box) { box->setCurrentRow(0); });
}

KeepTypedText::KeepTypedText(QComboBox *box)
    : m_box(box), m_text(box->currentText())
{
    m_typed = m_text != box->property(loadedTextProperty).toString();
}

KeepTypedText::~KeepTypedText()
{
    // What the history selected counts as loaded, also under a text kept, so
    // that the text stays at every later showing too.
    const QString loaded = m_box->currentText();
    if (!m_typed || loaded != m_text)
        m_box->setProperty(loadedTextProperty, loaded);
    if (m_typed && loaded != m_text)
        m_box->setEditText(m_text);
}

void reloadComboItems(QComboBox *box, const QString &fileName)
{
    KeepTypedText keep(box);
    LoadComboItems(box, fileName);
}
