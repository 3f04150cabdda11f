#include "WizardKit.h"

#include "generator/CodeMakerLib.h"
#include "services/WebService.h"
#include "core/Gbk.h"
#include "core/Addresses.h"

#include <QClipboard>
#include <QListWidget>
#include <QPlainTextEdit>

// A module chosen on page 1 generated end to end: the wizard's "生成", the
// generator's run through the template pages of the sample code server.
class TestWizardRun : public QObject
{
    Q_OBJECT

    // Menu registration dialogs the generator would have shown.
    static inline int registrations = 0;

private slots:
    void initTestCase()
    {
        TCodeMaker::setDocumentDate([] { return QDate(2026, 12, 26); });
        // The menu registration dialog is counted, never shown modally.
        setWebServiceFormShower([](TWebServiceForm &) { ++registrations; });
    }
    void cleanupTestCase()
    {
        TCodeMaker::setDocumentDate(nullptr);
        setWebServiceFormShower(nullptr);
    }

    void generatesJavaAndConfigurationFiles()
    {
        WizardKit kit;
        ServedCoder server(sourceDir() + QStringLiteral("/codeserver"));
        QVERIFY(server.isRunning());
        kit.prepareFormPage();
        kit.show();
        kit.fillNotice(QStringLiteral("cascade=all"), QStringLiteral("lazy=false"));
        kit.setText("ModelCNName", QString::fromUtf8("通知公告"));
        const QString springFile = kit.path("src/springconfig/applicationContext-notice.xml");
        const QByteArray oldSpring = readFile(springFile);
        kit.dialogs.push(Dialogs::Ok);     // page 2 has no query conditions: go on
        kit.dialogs.push(Dialogs::Ok);     // overwrite the existing Spring file
        kit.dialogs.push(Dialogs::Cancel); // no menu registration

        QString log;
        bool started = false;
        ModalDriver<TCodeMaker> driver(generateAndClose(log, started, [](TCodeMaker *maker) {
            for (int i = 11; i < maker->fileList->count(); ++i)
                maker->fileList->item(i)->setCheckState(Qt::Unchecked);
        }));

        kit.click("goBtn");

        QVERIFY(started);
        QVERIFY(!driver.timedOut);
        QCOMPARE(kit.dialogs.pending(), 0);
        QCOMPARE(kit.dialogs.asked.size(), 3);
        QCOMPARE(kit.dialogs.asked.at(0).text, WizardKit::noConditions());
        QCOMPARE(kit.dialogs.asked.at(1).text,
                 springFile + QString::fromUtf8("已经存在\r\r是否覆盖？？"));
        QVERIFY(kit.dialogs.asked.at(2).text.startsWith(QString::fromUtf8("生成完毕！")));
        QCOMPARE(registrations, 0);

        const TModelCode &m = *kit.form->ModelCode;
        const QString module = kit.path("src/com/acme/oa/notice");
        const QStringList targets = {
            module + "/action/NoticeDeleteAction.java", module + "/action/NoticeSaveAction.java",
            module + "/action/NoticeShowAction.java", module + "/dao/NoticeDAO.java",
            module + "/dao/hibernateImpl/NoticeDAOImpl.java", module + "/service/NoticeService.java",
            module + "/service/NoticeServiceImpl.java", module + "/form/NoticeConditionForm.java",
            module + "/form/NoticeForm.java", springFile,
            kit.path("WebRoot/WEB-INF/strutsconfig/struts-config-notice.xml"),
        };
        for (int entry = 0; entry < targets.size(); ++entry) {
            QCOMPARE(TCodeMaker::targetPath(m, entry), targets.at(entry));
            if (entry == 7) {
                // No query conditions yet: the condition form is not made.
                QVERIFY(!QFile::exists(targets.at(entry)));
                continue;
            }
            QVERIFY2(log.contains(QString::fromUtf8("生成") + targets.at(entry)), qPrintable(log));
            const QByteArray bytes = readFile(targets.at(entry));
            QVERIFY2(!bytes.isEmpty(), qPrintable(targets.at(entry)));
            const QString text = Gbk::decode(bytes);
            QVERIFY2(text.contains(QStringLiteral("otice")), qPrintable(targets.at(entry)));
            if (entry < 9) {
                QVERIFY2(text.startsWith(QStringLiteral("package com.acme.oa.notice.")), qPrintable(text.left(200)));
                QVERIFY2(text.contains(QString::fromUtf8("张三")), qPrintable(targets.at(entry)));
            }
        }
        for (int entry = 11; entry <= 13; ++entry)
            QVERIFY(!QFile::exists(TCodeMaker::targetPath(m, entry)));
        QVERIFY(Gbk::decode(readFile(targets.at(3))).contains(QStringLiteral("import com.acme.oa.notice.domain.Notice;")));
        QVERIFY(Gbk::decode(readFile(targets.at(3))).contains(QString::fromUtf8("通知公告")));

        // The overwritten Spring file was backed up; web.xml lists the module.
        QCOMPARE(readFile(kit.program.file("bak/notice/springconfig/applicationContext-notice.xml")), oldSpring);
        QVERIFY(readFile(kit.path("WebRoot/WEB-INF/web.xml")).contains("/WEB-INF/strutsconfig/struts-config-notice.xml"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("/noticeLoadAction.do?action=showList"));
        // The generator's pages come from the code server below CoderPath.
        QVERIFY(server.requests().contains(QStringLiteral("/coder/template/src/dao/dao.html")));
    }
};

CODER_TEST_MAIN(TestWizardRun)
#include "tst_wizardrun.moc"
