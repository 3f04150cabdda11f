#include "DialogsKit.h"

#include "wizard/RulesUnit.h"
#include "wizard/TypesUnit.h"

// The rule and type lists as the code server publishes them, read in the
// encoding they declare.
class TestServerLists : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramFolder> program;

private slots:
    void initTestCase()
    {
        program = std::make_unique<ProgramFolder>();
        program->prepare();
    }

    // "gb2312" is read as GBK, so a character only GBK holds ("镕") is kept.
    void gb2312RulesReadAsGbk()
    {
        ServedLists served(fixturePath(QStringLiteral("serverlists/gb2312")));
        DialogScript dialogs;
        TRulesChoose c;
        QVERIFY(dialogs.asked.isEmpty());
        QCOMPARE(RuleNames, QStringList({"must", "dwr", "method"}));
        QCOMPARE(RuleCaptions, QStringList({QStringLiteral("必填"), QStringLiteral("镕验证"), QStringLiteral("自定义方法")}));
        QCOMPARE(Entries(c.rulesList), RuleCaptions);
    }

    // A type without "name" or "value" reads them as empty texts, and the
    // types after it are kept.
    void gb2312TypesWithMissingAttributes()
    {
        ServedLists served(fixturePath(QStringLiteral("serverlists/gb2312")));
        DialogScript dialogs;
        TTypesForm t;
        QVERIFY(dialogs.asked.isEmpty());
        QCOMPARE(TypeNames, QStringList({"int", "rong", "", "noCaption", "email"}));
        QCOMPARE(TypeMessages, QStringList({QStringLiteral("：请输入整数！"), QStringLiteral("：请输入镕字！"),
                                            QStringLiteral("：没有名字！"), QStringLiteral("：没有标题！"),
                                            QStringLiteral("：请输入正确的电子邮件地址！")}));
        QCOMPARE(Entries(t.types), QStringList({QStringLiteral("整数"), QStringLiteral("镕字"), QStringLiteral("无名"),
                                                QString(), QStringLiteral("电子邮件")}));
    }
};

CODER_TEST_MAIN(TestServerLists)
#include "tst_serverlists.moc"
