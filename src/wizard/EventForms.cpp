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
    useDialogFrame(this);

    bsSkinGroupBox1 = newGroup(QStringLiteral("bsSkinGroupBox1"), QStringLiteral("事件设置"), this);
    chkName = newList(QStringLiteral("chkName"), bsSkinGroupBox1, 220);
    appName = new CheckComboBox(bsSkinGroupBox1);
    appName->setObjectName(QStringLiteral("appName"));
    appName->setMinimumWidth(220);
    events = newList(QStringLiteral("events"), bsSkinGroupBox1, 220);
    auto *form = new QFormLayout(bsSkinGroupBox1);
    form->addRow(QStringLiteral("CHECK主方法："), chkName);
    form->addRow(QStringLiteral("追加效果："), appName);
    form->addRow(QStringLiteral("事件："), events);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(bsSkinGroupBox1);
    layout->addLayout(okCancelRow(this, bsSkinButton3, bsSkinButton4));

    FormCreate();
}

void TEventForm::FormCreate()
{
    // a failed list stops the filling; what was read before it stays
    runGuarded([this] {
        loadServerItems(QStringLiteral("checkNames.txt"), chkName);
        loadServerItems(QStringLiteral("appendNames.txt"), appName);
        loadServerItems(QStringLiteral("events.txt"), events);
        chkName->addItem(QStringLiteral("checkSelf"));
    });
    FormShow();
}

void TEventForm::FormShow()
{
    events->setCurrentIndex(-1);
    chkName->setCurrentIndex(-1);
    appName->clearChecks();
}

void TEventForm::showEvent(QShowEvent *event)
{
    FormShow();
    centerOnOpener(this);
    QDialog::showEvent(event);
}

TEventForm *getEventForm()
{
    return createOnFirstUse<TEventForm, EventForm>();
}

bool chooseEventLine(QString &line, QWidget *parent)
{
    Q_UNUSED(parent);
    TEventForm *dialog = getEventForm();
    if (dialog->exec() != QDialog::Accepted)
        return false;
    line = EventLine(dialog->events->currentText(), dialog->chkName->currentText(), dialog->appName->text());
    return true;
}

bool addEventLine(QListWidget *list, QWidget *parent)
{
    QString line;
    if (!chooseEventLine(line, parent))
        return false;
    list->addItem(line);
    return true;
}

bool removeEventLine(QListWidget *list, QWidget *parent)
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
