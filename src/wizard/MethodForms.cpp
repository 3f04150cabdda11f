#include "wizard/MethodForms.h"

#include "core/FirstUse.h"
#include "core/SafeCall.h"
#include "wizard/DialogKit.h"
#include "wizard/ValidationText.h"
#include "wizard/WizardWidgets.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TMethodForm *MethodForm = nullptr;

TMethodForm::TMethodForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MethodForm"));
    setWindowTitle(QStringLiteral("选择check方法"));
    useDialogFrame(this);

    bsSkinGroupBox1 = newGroup(QStringLiteral("bsSkinGroupBox1"), QStringLiteral("验证方法设置"), this);
    chkName = newList(QStringLiteral("chkName"), bsSkinGroupBox1, 220);
    appName = new CheckComboBox(bsSkinGroupBox1);
    appName->setObjectName(QStringLiteral("appName"));
    appName->setMinimumWidth(220);
    auto *form = new QFormLayout(bsSkinGroupBox1);
    form->addRow(QStringLiteral("CHECK主方法："), chkName);
    form->addRow(QStringLiteral("追加效果："), appName);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(bsSkinGroupBox1);
    layout->addLayout(okCancelRow(this, bsSkinButton3, bsSkinButton4));

    FormCreate();
}

void TMethodForm::FormCreate()
{
    runGuarded([this] {
        loadServerItems(QStringLiteral("checkNames.txt"), chkName);
        loadServerItems(QStringLiteral("appendNames.txt"), appName);
    });
    FormShow();
}

void TMethodForm::FormShow()
{
    chkName->setCurrentIndex(-1);
    appName->clearChecks();
}

void TMethodForm::showEvent(QShowEvent *event)
{
    FormShow();
    centerOnOpener(this);
    QDialog::showEvent(event);
}

namespace {

// Calls its handler when the watched widget gets the focus from inside its
// window; the focus coming back with the window is no entering.
class EnterWatcher : public QObject
{
public:
    EnterWatcher(QWidget *widget, std::function<void()> handler)
        : QObject(widget), m_handler(std::move(handler))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn && !m_running) {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
                m_running = true;
                runGuarded(m_handler);
                m_running = false;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_handler;
    bool m_running = false;
};

} // namespace

TMethodForm *getMethodForm()
{
    return createOnFirstUse<TMethodForm, MethodForm>();
}

bool chooseCheckMethod(QString &text, QWidget *parent)
{
    Q_UNUSED(parent);
    TMethodForm *dialog = getMethodForm();
    if (dialog->exec() != QDialog::Accepted)
        return false;
    text = checkMethodText(dialog->chkName->currentText(), dialog->appName->text());
    return true;
}

bool runCheckMethodDialog(QComboBox *box, QWidget *parent)
{
    QString text;
    if (!chooseCheckMethod(text, parent))
        return false;
    if (box->isEditable())
        box->setEditText(text);
    else
        box->setCurrentText(text);
    return true;
}

void onEnter(QWidget *widget, std::function<void()> handler)
{
    new EnterWatcher(widget, std::move(handler));
}
