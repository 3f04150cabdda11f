#include "TestSupport.h"

#include "core/Errors.h"
#include "core/SafeCall.h"

#include <QComboBox>
#include <QPushButton>

namespace {

// A window's handlers, as the pages write them.
class Handlers : public QObject
{
public:
    void chosen(int index) { indexes << index; }
    void pressed() { ++presses; }
    void fails() { throw CoderError(QStringLiteral("坏了")); }
    void failsOddly() { throw 42; }

    QList<int> indexes;
    int presses = 0;
};

} // namespace

// connectGuarded: the handler gets the signal's arguments it declares, and a
// failure in it is shown instead of crossing the event loop.
class TestSafeCall : public QObject
{
    Q_OBJECT

private slots:
    void handlerGetsTheArgumentsItDeclares()
    {
        QComboBox box;
        box.addItems({QStringLiteral("a"), QStringLiteral("b")});
        box.setCurrentIndex(-1);
        Handlers handlers;
        QStringList texts;
        QList<bool> checks;
        connectGuarded(&box, &QComboBox::currentIndexChanged, &handlers, &Handlers::chosen);
        connectGuarded(&box, &QComboBox::currentTextChanged, &handlers,
                       [&texts](const QString &text) { texts << text; });
        box.setCurrentIndex(1);
        QCOMPARE(handlers.indexes, QList<int>{1});
        QCOMPARE(texts, QStringList{QStringLiteral("b")});

        QPushButton button;
        button.setCheckable(true);
        connectGuarded(&button, &QPushButton::clicked, &handlers, &Handlers::pressed);
        connectGuarded(&button, &QPushButton::clicked, &handlers, [&checks](bool checked) { checks << checked; });
        int seen = 0;
        connectGuarded(&button, &QPushButton::clicked, &handlers, [&seen, count = 0]() mutable { seen = ++count; });
        button.click();
        button.click();
        QCOMPARE(handlers.presses, 2);
        QCOMPARE(checks, QList<bool>({true, false}));
        QCOMPARE(seen, 2);
    }

    void failureIsShownAndTheWindowGoesOn_data()
    {
        QTest::addColumn<bool>("ours");
        QTest::addColumn<QString>("text");
        QTest::newRow("our error") << true << QStringLiteral("坏了");
        QTest::newRow("anything else") << false << QStringLiteral("未知错误");
    }

    void failureIsShownAndTheWindowGoesOn()
    {
        QFETCH(bool, ours);
        QFETCH(QString, text);
        DialogScript dialogs;
        Handlers handlers;
        QPushButton button;
        connectGuarded(&button, &QPushButton::clicked, &handlers, ours ? &Handlers::fails : &Handlers::failsOddly);
        // Connected after the failing one: still called.
        connectGuarded(&button, &QPushButton::clicked, &handlers, &Handlers::pressed);
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        QTest::mouseClick(&button, Qt::LeftButton);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(dialogs.asked.size(), 2);
        QCOMPARE(dialogs.asked.at(0).text, text);
        QCOMPARE(dialogs.asked.at(0).caption, QStringLiteral("提示"));
        QCOMPARE(dialogs.asked.at(0).icon, Dialogs::Icon::Error);
        QCOMPARE(handlers.presses, 2);
    }

    // As with connect, the receiver is the connection's context.
    void goneReceiverIsNotCalled()
    {
        QPushButton button;
        bool called = false;
        auto *handlers = new Handlers;
        connectGuarded(&button, &QPushButton::clicked, handlers, [&called] { called = true; });
        delete handlers;
        button.click();
        QVERIFY(!called);
    }
};

CODER_TEST_MAIN(TestSafeCall)
#include "tst_safecall.moc"
