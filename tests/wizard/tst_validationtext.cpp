// The texts of validation data and of rule parameters; no windows.

#include "TestBase.h"

#include "wizard/ValidationText.h"

namespace {

QStringList Keys(const TStringArr &s)
{
    return s.Keys;
}

} // namespace

class TestValidationText : public QObject
{
    Q_OBJECT

private slots:
    void ruleLines_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("params");
        QTest::addColumn<bool>("warn");
        QTest::addColumn<QString>("line");
        QTest::newRow("nothing") << "" << "" << false << "K:{}";
        QTest::newRow("message") << "M" << "" << false << "K:{message:'M'}";
        QTest::newRow("params") << "" << "P" << false << "K:{params:'P'}";
        QTest::newRow("array") << "" << "['>=5']" << false << "K:{params:['>=5']}";
        QTest::newRow("warn") << "" << "" << true << "K:{isWarn:true}";
        QTest::newRow("message, params") << "M" << "P" << false << "K:{message:'M',params:'P'}";
        QTest::newRow("message, warn") << "M" << "" << true << "K:{message:'M',isWarn:true}";
        QTest::newRow("params, warn") << "" << "P" << true << "K:{params:'P',isWarn:true}";
        QTest::newRow("all, array") << "M" << "['a','b']" << true << "K:{message:'M',params:['a','b'],isWarn:true}";
        QTest::newRow("quote copied") << "it's" << "a'b" << false << "K:{message:'it's',params:'a'b'}";
        QTest::newRow("bracket anywhere") << "" << "a]b" << false << "K:{params:a]b}";
        QTest::newRow("blanks kept") << " " << " x " << false << "K:{message:' ',params:' x '}";
    }

    void ruleLines()
    {
        QFETCH(QString, message);
        QFETCH(QString, params);
        QFETCH(bool, warn);
        QFETCH(QString, line);
        QCOMPARE(RuleLine(QStringLiteral("K"), message, params, warn), line);
    }

    void eventLinesAndCheckMethodTexts()
    {
        QCOMPARE(EventLine("E", "C", "X,Y"), QStringLiteral("E>C,X,Y"));
        QCOMPARE(EventLine("E", "", "X,Y"), QStringLiteral("E>X,Y"));
        QCOMPARE(EventLine("E", "C", ""), QStringLiteral("E>C,"));
        QCOMPARE(EventLine("E", "", ""), QStringLiteral("E>"));
        QCOMPARE(EventLine("", "C", "X"), QString());
        QCOMPARE(checkMethodText("C", "X,Y"), QStringLiteral("C>X,Y"));
        QCOMPARE(checkMethodText("", ""), QStringLiteral(">"));
    }

    void fieldSettings_data()
    {
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("teach");
        QTest::addColumn<QString>("right");
        QTest::addColumn<bool>("showTeach");
        QTest::addColumn<bool>("showRight");
        QTest::addColumn<bool>("pageTeach");
        QTest::addColumn<bool>("pageRight");
        QTest::addColumn<QString>("onCheck");
        QTest::addColumn<QStringList>("stored"); // key=value in order
        QTest::newRow("defaults") << true << "" << "" << false << false << false << false << ""
                                  << QStringList{"realName=N"};
        QTest::newRow("skip unchecked") << false << "" << "" << true << true << true << true << ""
                                        << QStringList{"realName=N", "valid=no"};
        QTest::newRow("field shows, page does not") << true << "" << "" << true << false << false << false << ""
                                                    << QStringList{"realName=N", "showTeachMessage=yes"};
        QTest::newRow("field hides, page shows") << true << "" << "" << false << false << false << true << ""
                                                 << QStringList{"realName=N", "showRightMessage=no"};
        QTest::newRow("all in order") << false << "T" << "R" << true << false << false << true << "C>X"
                                      << QStringList{"realName=N", "valid=no", "teachMessage=T", "rightMessage=R",
                                                     "showTeachMessage=yes", "showRightMessage=no", "onCheck=C>X"};
        QTest::newRow("blanks are text") << true << " " << "" << true << true << true << true << " "
                                         << QStringList{"realName=N", "teachMessage= ", "onCheck= "};
    }

    void fieldSettings()
    {
        QFETCH(bool, valid);
        QFETCH(QString, teach);
        QFETCH(QString, right);
        QFETCH(bool, showTeach);
        QFETCH(bool, showRight);
        QFETCH(bool, pageTeach);
        QFETCH(bool, pageRight);
        QFETCH(QString, onCheck);
        QFETCH(QStringList, stored);
        FieldSettings f;
        f.realName = QStringLiteral("N");
        f.valid = valid;
        f.teachMessage = teach;
        f.rightMessage = right;
        f.showTeachMessage = showTeach;
        f.showRightMessage = showRight;
        f.onCheck = onCheck;
        TStringArr s;
        s.Put(QStringLiteral("old"), QStringLiteral("gone"));
        writeFieldSettings(s, f, pageTeach, pageRight);
        QStringList got;
        for (int i = 0; i < s.Count(); ++i)
            got << s.Keys.at(i) + QLatin1Char('=') + s.Values.at(i);
        QCOMPARE(got, stored);
        // and back: what the editor shows is what was stored
        const FieldSettings back = readFieldSettings(s, pageTeach, pageRight);
        QCOMPARE(back.valid, valid);
        QCOMPARE(back.showTeachMessage, showTeach);
        QCOMPARE(back.showRightMessage, showRight);
        QCOMPARE(back.teachMessage, teach);
        QCOMPARE(back.onCheck, onCheck);
    }

    void readingStoredSettings_data()
    {
        QTest::addColumn<QString>("valid");
        QTest::addColumn<QString>("show");
        QTest::addColumn<bool>("page");
        QTest::addColumn<bool>("validBox");
        QTest::addColumn<bool>("showBox");
        QTest::newRow("missing") << "<absent>" << "<absent>" << true << true << true;
        QTest::newRow("yes") << "yes" << "yes" << false << true << true;
        QTest::newRow("no") << "no" << "no" << true << false << false;
        QTest::newRow("empty") << "" << "" << false << true << false;
        QTest::newRow("other text") << "maybe" << "maybe" << true << false << true;
    }

    void readingStoredSettings()
    {
        QFETCH(QString, valid);
        QFETCH(QString, show);
        QFETCH(bool, page);
        QFETCH(bool, validBox);
        QFETCH(bool, showBox);
        TStringArr s;
        if (valid != QStringLiteral("<absent>"))
            s.Put("valid", valid);
        if (show != QStringLiteral("<absent>"))
            s.Put("showTeachMessage", show);
        const FieldSettings f = readFieldSettings(s, page, !page);
        QCOMPARE(f.valid, validBox);
        QCOMPARE(f.showTeachMessage, showBox);
        QCOMPARE(f.showRightMessage, !page); // a missing key takes the page's box
    }

    void pageSettings()
    {
        TStringArr s;
        s.Put(QStringLiteral("realName"), QStringLiteral("x"));
        writePageSettings(s, "T", "", true, false, ">");
        QCOMPARE(Keys(s), QStringList({"teachMessage", "showTeachMessage", "onCheck"}));
        QCOMPARE(s.Get("onCheck"), QStringLiteral(">"));
        writePageSettings(s, "", "R", false, true, "");
        QCOMPARE(Keys(s), QStringList({"rightMessage", "showRightMessage", "onCheck"}));
    }

    void comparisonItems()
    {
        QCOMPARE(appendParamItem("", "'a'"), QStringLiteral("['a']"));
        QCOMPARE(appendParamItem("['a']", "'b'"), QStringLiteral("['a','b']"));
        QCOMPARE(appendParamItem("['[x]']", "'b'"), QStringLiteral("['[x]','b']"));
        QCOMPARE(appendParamItem("typed", "'b'"), QStringLiteral("typed'b']")); // no "]" to replace
        QCOMPARE(compareItem(">=", "5", ""), QStringLiteral("'>=5'"));
        QCOMPARE(compareItem("<=", "^pwd", "T"), QStringLiteral("'<=^pwd|T'"));
    }
};

CODER_LOGIC_TEST_MAIN(TestValidationText)
#include "tst_validationtext.moc"
