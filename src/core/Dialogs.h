#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// Every message box, question and input box of the tool goes through here, so
// tests can answer them and check what was asked.
namespace Dialogs {

enum class Kind { Message, Input, Folder };
enum class Icon { None, Information, Warning, Error, Question };
enum Button { NoButton = 0, Ok = 0x1, Cancel = 0x2, Yes = 0x4, No = 0x8 };

struct Request
{
    Kind kind = Kind::Message;
    QString caption;
    QString text;        // the message, or the prompt of an input box
    QString defaultText; // input box default, or the folder to start from
    Icon icon = Icon::None;
    int buttons = Ok;
    int defaultButton = Ok;
};

struct Answer
{
    int button = Ok;
    QString text; // the input box's text or the chosen folder
};

using Handler = std::function<Answer(const Request &)>;

// Tests install a handler; nullptr brings back the real Qt dialogs.
void setHandler(Handler handler);

Answer ask(const Request &request, QWidget *parent = nullptr);

// A box with the given caption, icon and buttons; returns the button pressed.
int message(const QString &caption, const QString &text, Icon icon,
            int buttons = Ok, int defaultButton = Ok, QWidget *parent = nullptr);

// Shortcuts for the boxes captioned "提示".
void info(const QString &text, QWidget *parent = nullptr);
void warning(const QString &text, QWidget *parent = nullptr);
void error(const QString &text, QWidget *parent = nullptr);
// An OK/Cancel question captioned "提示"; true on OK.
bool confirm(const QString &text, Icon icon = Icon::Question, QWidget *parent = nullptr);

// An input box; a cancelled box returns defaultText.
QString input(const QString &caption, const QString &prompt, const QString &defaultText,
              QWidget *parent = nullptr);

// A folder chooser; an empty text when cancelled.
QString chooseFolder(const QString &caption, const QString &start, QWidget *parent = nullptr);

} // namespace Dialogs
