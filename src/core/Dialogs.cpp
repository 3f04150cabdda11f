#include "core/Dialogs.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace Dialogs {

namespace {

Handler &handler()
{
    static Handler h;
    return h;
}

QMessageBox::Icon qtIcon(Icon icon)
{
    switch (icon) {
    case Icon::Information: return QMessageBox::Information;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Error: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

const struct { int ours; QMessageBox::StandardButton qt; } kButtons[] = {
    {Ok, QMessageBox::Ok}, {Cancel, QMessageBox::Cancel},
    {Yes, QMessageBox::Yes}, {No, QMessageBox::No},
};

Answer showReal(const Request &r, QWidget *parent)
{
    Answer a;
    switch (r.kind) {
    case Kind::Message: {
        QMessageBox box(qtIcon(r.icon), r.caption, r.text, QMessageBox::NoButton, parent);
        for (const auto &b : kButtons) {
            if (r.buttons & b.ours) {
                QAbstractButton *button = box.addButton(b.qt);
                if (b.ours == Ok)
                    button->setText(QStringLiteral("确定"));
                else if (b.ours == Cancel)
                    button->setText(QStringLiteral("取消"));
                if (r.defaultButton == b.ours)
                    box.setDefaultButton(b.qt);
            }
        }
        box.exec();
        a.button = Cancel;
        for (const auto &b : kButtons)
            if (box.standardButton(box.clickedButton()) == b.qt)
                a.button = b.ours;
        if (!box.clickedButton() && (r.buttons & Cancel) == 0)
            a.button = r.defaultButton;
        break;
    }
    case Kind::Input: {
        bool ok = false;
        const QString text = QInputDialog::getText(parent, r.caption, r.text, QLineEdit::Normal,
                                                   r.defaultText, &ok);
        a.button = ok ? Ok : Cancel;
        a.text = ok ? text : r.defaultText;
        break;
    }
    case Kind::Folder: {
        a.text = QFileDialog::getExistingDirectory(parent, r.caption, r.defaultText);
        a.button = a.text.isEmpty() ? Cancel : Ok;
        break;
    }
    }
    return a;
}

} // namespace

void setHandler(Handler h)
{
    handler() = std::move(h);
}

Answer ask(const Request &request, QWidget *parent)
{
    if (handler())
        return handler()(request);
    return showReal(request, parent);
}

int message(const QString &caption, const QString &text, Icon icon, int buttons, int defaultButton,
            QWidget *parent)
{
    Request r;
    r.kind = Kind::Message;
    r.caption = caption;
    r.text = text;
    r.icon = icon;
    r.buttons = buttons;
    r.defaultButton = defaultButton;
    return ask(r, parent).button;
}

void info(const QString &text, QWidget *parent)
{
    message(QStringLiteral("提示"), text, Icon::Information, Ok, Ok, parent);
}

void warning(const QString &text, QWidget *parent)
{
    message(QStringLiteral("提示"), text, Icon::Warning, Ok, Ok, parent);
}

void error(const QString &text, QWidget *parent)
{
    message(QStringLiteral("提示"), text, Icon::Error, Ok, Ok, parent);
}

bool confirm(const QString &text, Icon icon, QWidget *parent)
{
    return message(QStringLiteral("提示"), text, icon, Ok | Cancel, Ok, parent) == Ok;
}

QString input(const QString &caption, const QString &prompt, const QString &defaultText, QWidget *parent)
{
    Request r;
    r.kind = Kind::Input;
    r.caption = caption;
    r.text = prompt;
    r.defaultText = defaultText;
    r.buttons = Ok | Cancel;
    const Answer a = ask(r, parent);
    return a.button == Ok ? a.text : defaultText;
}

QString chooseFolder(const QString &caption, const QString &start, QWidget *parent)
{
    Request r;
    r.kind = Kind::Folder;
    r.caption = caption;
    r.defaultText = start;
    r.buttons = Ok | Cancel;
    const Answer a = ask(r, parent);
    return a.button == Ok ? a.text : QString();
}

} // namespace Dialogs
