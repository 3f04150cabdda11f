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

// ---- TCheckComboBox ----

TCheckComboBox::TCheckComboBox(QWidget *parent)
    : QComboBox(parent), m_items(new QStandardItemModel(this))
{
    setEditable(false);
    setModel(m_items);
    view()->viewport()->installEventFilter(this);
    connect(m_items, &QStandardItemModel::itemChanged, this, [this] { Rebuild(); });
}

void TCheckComboBox::SetItems(const QStringList &items)
{
    m_items->clear();
    for (const QString &item : items)
        AddItem(item);
    Rebuild();
}

void TCheckComboBox::AddItem(const QString &item)
{
    auto *entry = new QStandardItem(item);
    entry->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    entry->setData(Qt::Unchecked, Qt::CheckStateRole);
    m_items->appendRow(entry);
    setCurrentIndex(-1);
}

int TCheckComboBox::Count() const
{
    return m_items->rowCount();
}

bool TCheckComboBox::Checked(int index) const
{
    const QStandardItem *entry = m_items->item(index);
    return entry && entry->checkState() == Qt::Checked;
}

void TCheckComboBox::SetChecked(int index, bool checked)
{
    if (QStandardItem *entry = m_items->item(index))
        entry->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void TCheckComboBox::ClearChecks()
{
    for (int i = 0; i < m_items->rowCount(); ++i)
        SetChecked(i, false);
    Rebuild();
}

void TCheckComboBox::Rebuild()
{
    QStringList ticked;
    for (int i = 0; i < m_items->rowCount(); ++i)
        if (Checked(i))
            ticked << m_items->item(i)->text();
    const QString text = ticked.join(QLatin1Char(','));
    if (text == m_text)
        return;
    m_text = text;
    update();
    emit TextChanged(m_text);
}

bool TCheckComboBox::eventFilter(QObject *watched, QEvent *event)
{
    // a release on an entry toggles its tick; eating it keeps the list open
    if (watched == view()->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QModelIndex index = view()->indexAt(mouse->position().toPoint());
        if (index.isValid())
            SetChecked(index.row(), !Checked(index.row()));
        return true;
    }
    return QComboBox::eventFilter(watched, event);
}

void TCheckComboBox::paintEvent(QPaintEvent *)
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

void LoadServerItems(const QString &Name, QComboBox *box)
{
    const QStringList lines = LoadServerList(Name, CoderPath);
    if (auto *checks = qobject_cast<TCheckComboBox *>(box)) {
        for (const QString &line : lines)
            checks->AddItem(line);
        checks->ClearChecks();
    } else {
        box->addItems(lines);
    }
}

void UseDialogFrame(QDialog *dialog)
{
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                           | Qt::MSWindowsFixedSizeDialogHint);
    dialog->setSizeGripEnabled(false);
}

namespace {

void CenterIn(QWidget *window, const QRect &area)
{
    QRect frame = window->frameGeometry();
    frame.moveCenter(area.center());
    window->move(frame.topLeft());
}

} // namespace

void CenterOnOpener(QWidget *window)
{
    QWidget *opener = window->parentWidget() ? window->parentWidget()->window() : QApplication::activeWindow();
    if (opener && opener != window && opener->isVisible())
        CenterIn(window, opener->frameGeometry());
    else
        CenterOnScreen(window);
}

void CenterOnScreen(QWidget *window)
{
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (screen)
        CenterIn(window, screen->availableGeometry());
}

QHBoxLayout *OkCancelRow(QDialog *dialog, QPushButton *&ok, QPushButton *&cancel)
{
    ok = NewDialogButton(QStringLiteral("bsSkinButton3"), QStringLiteral("确定"), dialog);
    cancel = NewDialogButton(QStringLiteral("bsSkinButton4"), QStringLiteral("取消"), dialog);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}
