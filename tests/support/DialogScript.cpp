#include "TestSupport.h"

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
