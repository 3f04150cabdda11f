#include "wizard/EventForms.h"

#include "core/Dialogs.h"
#include "core/FirstUse.h"
#include "core/SafeCall.h"
#include "wizard/ValidationText.h"
#include "wizard/WizardWidgets.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

// ---- TEventForm ----

TEventForm *EventForm = nullptr;

TEventForm::TEventForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("EventForm"));
    setWindowTitle(QStringLiteral("事件选择"));
    UseDialogFrame(this);

    bsSkinGroupBox1 = NewGroup(QStringLiteral("bsSkinGroupBox1"), QStringLiteral("事件设置"), this);
    chkName = NewList(QStringLiteral("chkName"), bsSkinGroupBox1, 220);
    appName = new TCheckComboBox(bsSkinGroupBox1);
    appName->setObjectName(QStringLiteral("appName"));
    appName->setMinimumWidth(220);
    events = NewList(QStringLiteral("events"), bsSkinGroupBox1, 220);
    auto *form = new QFormLayout(bsSkinGroupBox1);
    form->addRow(QStringLiteral("CHECK主方法："), chkName);
    form->addRow(QStringLiteral("追加效果："), appName);
    form->addRow(QStringLiteral("事件："), events);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(bsSkinGroupBox1);
    layout->addLayout(OkCancelRow(this, bsSkinButton3, bsSkinButton4));

    FormCreate();
}

void TEventForm::FormCreate()
{
    // a failed list stops the filling; what was read before it stays
    RunGuarded([this] {
        LoadServerItems(QStringLiteral("checkNames.txt"), chkName);
        LoadServerItems(QStringLiteral("appendNames.txt"), appName);
        LoadServerItems(QStringLiteral("events.txt"), events);
        chkName->addItem(QStringLiteral("checkSelf"));
    });
    FormShow();
}

void TEventForm::FormShow()
{
    events->setCurrentIndex(-1);
    chkName->setCurrentIndex(-1);
    appName->ClearChecks();
}

void TEventForm::showEvent(QShowEvent *event)
{
    FormShow();
    CenterOnOpener(this);
    QDialog::showEvent(event);
}

TEventForm *GetEventForm()
{
    return CreateOnFirstUse<TEventForm, EventForm>();
}

bool ChooseEventLine(QString &Line, QWidget *parent)
{
    Q_UNUSED(parent);
    TEventForm *dialog = GetEventForm();
    if (dialog->exec() != QDialog::Accepted)
        return false;
    Line = EventLine(dialog->events->currentText(), dialog->chkName->currentText(), dialog->appName->Text());
    return true;
}

bool AddEventLine(QListWidget *list, QWidget *parent)
{
    QString line;
    if (!ChooseEventLine(line, parent))
        return false;
    list->addItem(line);
    return true;
}

bool RemoveEventLine(QListWidget *list, QWidget *parent)
{
    const int answer = Dialogs::message(QStringLiteral("确定移除吗？"), QStringLiteral("请注意：此操作不可恢复！"),
                                        Dialogs::Icon::Warning, Dialogs::Ok | Dialogs::Cancel,
                                        Dialogs::Cancel, parent);
    if (answer != Dialogs::Ok)
        return false;
    const int row = list->currentRow();
    if (row < 0 || row >= list->count())
        return false;
    delete list->takeItem(row);
    return true;
}
