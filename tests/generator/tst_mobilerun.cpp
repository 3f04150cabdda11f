#include "TestSupport.h"

#include "../fixtures/pagedocs/MobileModule.h"

#include "generator/CodeMakerLib.h"
#include "generator/ModuleDocument.h"
#include "generator/WebLib.h"
#include "shell/Gbk.h"
#include "shell/main.h"

#include <QApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>

namespace {

const QDate Day(2012, 9, 7);

bool WaitFor(const std::function<bool()> &done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QTest::qWait(20);
    return done();
}

// The page's own output for a document, straight from the browser.
QString PageOutput(const QString &address, const QString &document)
{
    TWebForm web;
    QSignalSpy loaded(&web, &TWebForm::DocumentComplete);
    QSignalSpy done(&web, &TWebForm::ExchangeDone);
    web.Navigate(address);
    if (!WaitFor([&] { return loaded.count() > 0; }, 60000) || !loaded.at(0).at(0).toBool())
        return QStringLiteral("<page did not load>");
    web.Exchange(document);
    if (!WaitFor([&] { return done.count() > 0; }, 60000) || !done.at(0).at(0).toBool())
        return QStringLiteral("<exchange failed>");
    return done.at(0).at(1).toString();
}

void CopyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        WriteFile(to + file.mid(from.size()), ReadFile(file));
    }
}

} // namespace

class TestMobileRun : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TCodeMaker::SetDocumentDate([] { return Day; }); }
    void cleanupTestCase() { TCodeMaker::SetDocumentDate(nullptr); }

    // A mobile module against the sample code server: all sixteen files, each
    // the page's own output, the mobile page with real text areas.
    void generatesAllSixteenFiles()
    {
        ProgramFolder folder;
        folder.prepare();
        CodeServer server(SourceDir() + QStringLiteral("/codeserver"));
        QVERIFY(server.isRunning());
        CoderPath = server.baseUrl() + QStringLiteral("\\coder");
        QTemporaryDir work;
        const QString project = work.filePath("web");
        WriteFile(project + "/WebRoot/WEB-INF/web.xml", PageDocsFixture::WebXml());
        TModelCode model;
        PageDocsFixture::FillMobileModule(model, project, work.filePath("mobile"));

        DialogScript dialogs;
        dialogs.push(Dialogs::Cancel); // no menu registration
        TCodeMaker maker;
        maker.SetModel(&model);
        maker.show();
        QCOMPARE(maker.fileList->count(), 16);
        maker.bsSkinButton1Click();
        QVERIFY(WaitFor([&] { return !maker.Running(); }, 300000));
        QCOMPARE(dialogs.pending(), 0);
        QCOMPARE(dialogs.asked.size(), 1);
        QVERIFY(dialogs.asked.at(0).text.startsWith(QString::fromUtf8("生成完毕！")));

        const QString log = maker.logMemo->toPlainText();
        for (int entry = 0; entry < 16; ++entry) {
            const QString target = TCodeMaker::TargetPath(model, entry);
            QCOMPARE(maker.fileList->item(entry)->text(), target);
            QVERIFY2(log.contains(QString::fromUtf8("生成") + target + QString::fromUtf8("完毕..")), qPrintable(log));
            QVERIFY2(QFile::exists(target), qPrintable(target));
            TModelCode again;
            PageDocsFixture::FillMobileModule(again, project, work.filePath("mobile"));
            const QString address = CoderPath + QStringLiteral("\\template") + TCodeMaker::PagePath(entry);
            QString expected = PageOutput(address, BuildModuleDocument(entry, again, Day));
            QVERIFY2(!expected.startsWith(QLatin1Char('<') + QStringLiteral("page")) && !expected.startsWith("<exchange"),
                     qPrintable(address));
            if (entry == 14) {
                QVERIFY(expected.contains(QStringLiteral("<textsarea ")));
                QVERIFY(expected.contains(QStringLiteral("</textsarea>")));
                expected.replace(QStringLiteral("<textsarea"), QStringLiteral("<textarea"));
                expected.replace(QStringLiteral("</textsarea>"), QStringLiteral("</textarea>"));
            }
            QCOMPARE(ReadFile(target), Gbk::encode(expected));
        }
        const QByteArray page = ReadFile(TCodeMaker::TargetPath(model, 14));
        QVERIFY(!page.contains("textsarea"));
        QCOMPARE(page.count("<textarea "), 2);
        QCOMPARE(page.count("</textarea>"), 2);
        QVERIFY(ReadFile(project + "/WebRoot/WEB-INF/web.xml").contains("/WEB-INF/strutsconfig/struts-config-user.xml"));
        QCOMPARE(model.FormRule.Settings.Get("onCheck"), QString("check>,lhgAlert"));
    }

    // The text-area fix belongs to the mobile page alone: the same tags in
    // another entry's output are saved as the page wrote them.
    void textsareaFixOnlyOnMobilePage()
    {
        ProgramFolder folder;
        folder.prepare();
        QTemporaryDir root;
        CopyTree(SourceDir() + QStringLiteral("/codeserver"), root.path());
        WriteFile(root.filePath("coder/template/pages/view.html"), ReadFile(FixturePath("pagedocs/textsarea.html")));
        CodeServer server(root.path());
        QVERIFY(server.isRunning());
        CoderPath = server.baseUrl() + QStringLiteral("\\coder");
        QTemporaryDir work;
        const QString project = work.filePath("web");
        WriteFile(project + "/WebRoot/WEB-INF/web.xml", PageDocsFixture::WebXml());
        TModelCode model;
        PageDocsFixture::FillMobileModule(model, project, work.filePath("mobile"));

        DialogScript dialogs;
        dialogs.push(Dialogs::Cancel);
        TCodeMaker maker;
        maker.SetModel(&model);
        maker.show();
        for (int entry = 0; entry < maker.fileList->count(); ++entry)
            maker.fileList->item(entry)->setCheckState(entry == 13 || entry == 14 ? Qt::Checked : Qt::Unchecked);
        maker.bsSkinButton1Click();
        QVERIFY(WaitFor([&] { return !maker.Running(); }, 120000));

        const QByteArray view = ReadFile(TCodeMaker::TargetPath(model, 13));
        QCOMPARE(view, QByteArray("<textsarea name=\"a\"></textsarea>\r\n<textsarea>user</textsarea>"));
        const QByteArray page = ReadFile(TCodeMaker::TargetPath(model, 14));
        QVERIFY(page.contains("<textarea name=\"memo\" id=\"memo\"></textarea>"));
        QVERIFY(!page.contains("textsarea"));
        for (const int skipped : {0, 11, 12, 15})
            QVERIFY(!QFile::exists(TCodeMaker::TargetPath(model, skipped)));
    }
};

CODER_TEST_MAIN(TestMobileRun)
#include "tst_mobilerun.moc"
