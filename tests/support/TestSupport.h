#pragma once

#include "TestBase.h"
#include "core/Dialogs.h"

#include <QApplication>

class QWindow;

// Answers the tool's dialogs in order and keeps what was asked.
class DialogScript
{
public:
    DialogScript();
    ~DialogScript();
    // The next dialog gets this answer.
    void push(int button, const QString &text = QString());
    // When no answer is queued: OK with an empty text (default), or fail the test.
    void setDefault(int button, const QString &text = QString());
    QList<Dialogs::Request> asked;
    int pending() const { return int(m_answers.size()); }

private:
    std::deque<Dialogs::Answer> m_answers;
    Dialogs::Answer m_default;
};

// The texts of the dialogs asked so far.
QStringList askedTexts(const DialogScript &script);

// Puts a key press and release into the platform's own queue of input events,
// as a window system does: what a loop that excludes user input leaves waiting.
void queueKeyPress(QWindow *window, Qt::Key key, const QString &text);

#define CODER_TEST_MAIN(TestObject)                                                                \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        prepareTestEnvironment();                                                                  \
        QApplication app(argc, argv);                                                              \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }
