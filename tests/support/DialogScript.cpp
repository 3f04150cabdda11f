#include "TestSupport.h"

#include <QWindow>

// A private interface of Qt Gui: the queue a window system fills.
class QWindowSystemInterface
{
public:
    struct AsynchronousDelivery;
    template<typename Delivery>
    static bool handleKeyEvent(QWindow *window, QEvent::Type t, int k, Qt::KeyboardModifiers mods,
                               const QString &text = QString(), bool autorep = false, ushort count = 1);
};

DialogScript::DialogScript()
{
    m_default.button = Dialogs::Ok;
    Dialogs::setHandler([this](const Dialogs::Request &r) {
        asked << r;
        if (m_answers.empty())
            return m_default;
        Dialogs::Answer a = m_answers.front();
        m_answers.pop_front();
        return a;
    });
}

DialogScript::~DialogScript()
{
    Dialogs::setHandler(nullptr);
}

void DialogScript::push(int button, const QString &text)
{
    m_answers.push_back(Dialogs::Answer{button, text});
}

void DialogScript::setDefault(int button, const QString &text)
{
    m_default = Dialogs::Answer{button, text};
}

QStringList askedTexts(const DialogScript &script)
{
    QStringList texts;
    for (const Dialogs::Request &r : script.asked)
        texts << r.text;
    return texts;
}

void queueKeyPress(QWindow *window, Qt::Key key, const QString &text)
{
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
            window, type, key, Qt::NoModifier, text);
}
