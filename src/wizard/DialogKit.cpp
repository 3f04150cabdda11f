#include "wizard/DialogKit.h"

#include "core/Common.h"
#include "core/Addresses.h"
#include "wizard/WizardWidgets.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QStyleOptionComboBox>
#include <QStylePainter>

// ---- CheckComboBox ----

CheckComboBox::CheckComboBox(QWidget *parent)
    : QComboBox(parent), m_items(new QStandardItemModel(this))
{
    setEditable(false);
    setModel(m_items);
    view()->viewport()->installEventFilter(this);
    connect(m_items, &QStandardItemModel::itemChanged, this, [this] { rebuild(); });
}

void CheckComboBox::setItems(const QStringList &items)
{
    m_items->clear();
    for (const QString &item : items)
        addItem(item);
    rebuild();
}

void CheckComboBox::addItem(const QString &item)
{
    auto *entry = new QStandardItem(item);
    entry->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    entry->setData(Qt::Unchecked, Qt::CheckStateRole);
    m_items->appendRow(entry);
    setCurrentIndex(-1);
}

int CheckComboBox::Count() const
{
    return m_items->rowCount();
}

bool CheckComboBox::checked(int index) const
{
    const QStandardItem *entry = m_items->item(index);
    return entry && entry->checkState() == Qt::Checked;
}

void CheckComboBox::setChecked(int index, bool checked)
{
    if (QStandardItem *entry = m_items->item(index))
        entry->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void CheckComboBox::clearChecks()
{
    for (int i = 0; i < m_items->rowCount(); ++i)
        setChecked(i, false);
    rebuild();
}

void CheckComboBox::rebuild()
{
    QStringList ticked;
    for (int i = 0; i < m_items->rowCount(); ++i)
        if (checked(i))
            ticked << m_items->item(i)->text();
    const QString text = ticked.join(QLatin1Char(','));
    if (text == m_text)
        return;
    m_text = text;
    update();
    emit textChanged(m_text);
}

bool CheckComboBox::eventFilter(QObject *watched, QEvent *event)
{
    // a release on an entry toggles its tick; eating it keeps the list open
    if (watched == view()->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QModelIndex index = view()->indexAt(mouse->position().toPoint());
        if (index.isValid())
            setChecked(index.row(), !checked(index.row()));
        return true;
    }
    return QComboBox::eventFilter(watched, event);
}

void CheckComboBox::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText = m_text;
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

// ---- shared helpers of the small dialogs ----

void loadServerItems(const QString &name, QComboBox *box)
{
    const QStringList lines = LoadServerList(name, CoderPath);
    if (auto *checks = qobject_cast<CheckComboBox *>(box)) {
        for (const QString &line : lines)
            checks->addItem(line);
        checks->clearChecks();
    } else {
        box->addItems(lines);
    }
}

void useDialogFrame(QDialog *dialog)
{
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                           | Qt::MSWindowsFixedSizeDialogHint);
    dialog->setSizeGripEnabled(false);
}

namespace {

void centerIn(QWidget *window, const QRect &area)
{
    QRect frame = window->frameGeometry();
    frame.moveCenter(area.center());
    window->move(frame.topLeft());
}

} // namespace

void centerOnOpener(QWidget *window)
{
    QWidget *opener = window->parentWidget() ? window->parentWidget()->window() : QApplication::activeWindow();
    if (opener && opener != window && opener->isVisible())
        centerIn(window, opener->frameGeometry());
    else
        centerOnScreen(window);
}

void centerOnScreen(QWidget *window)
{
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (screen)
        centerIn(window, screen->availableGeometry());
}

QHBoxLayout *okCancelRow(QDialog *dialog, QPushButton *&ok, QPushButton *&cancel)
{
    ok = newDialogButton(QStringLiteral("bsSkinButton3"), QStringLiteral("确定"), dialog);
    cancel = newDialogButton(QStringLiteral("bsSkinButton4"), QStringLiteral("取消"), dialog);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}
