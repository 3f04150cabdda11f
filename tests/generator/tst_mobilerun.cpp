#include "TestSupport.h"

#include "../fixtures/pagedocs/MobileModule.h"

#include "generator/CodeMakerLib.h"
#include "generator/OutputEntries.h"
#include "generator/WebLib.h"
#include "core/Gbk.h"
#include "core/Addresses.h"

#include <QApplication>
#include <QDirIterator>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>

namespace {

const QDate day(2012, 9, 7);

// The page's own output for a document, straight from the browser.
QString pageOutput(const QString &address, const QString &document)
{
    TWebForm web;
    QSignalSpy loaded(&web, &TWebForm::documentComplete);
    QSignalSpy done(&web, &TWebForm::exchangeDone);
    web.navigate(address);
    if (!QTest::qWaitFor([&] { return loaded.count() > 0; }, 60000) || !loaded.at(0).at(0).toBool())
        return QStringLiteral("<page did not load>");
    web.Exchange(document);
    if (!QTest::qWaitFor([&] { return done.count() > 0; }, 60000) || !done.at(0).at(0).toBool())
        return QStringLiteral("<exchange failed>");
    return done.at(0).at(1).toString();
}

// The mobile module of the page fixtures in a web project below Work; returns the project.
QString mobileModuleIn(const QTemporaryDir &work, TModelCode &model)
{
    const QString project = work.filePath(QStringLiteral("web"));
    writeFile(project + QStringLiteral("/WebRoot/WEB-INF/web.xml"), PageDocsFixture::webXmlFile());
    PageDocsFixture::fillMobileModule(model, project, work.filePath(QStringLiteral("mobile")));
    return project;
}

void copyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        writeFile(to + file.mid(from.size()), readFile(file));
    }
}

} // namespace

class TestMobileRun : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        TCodeMaker::setDocumentDate([] { return day; });
    }
    void cleanupTestCase()
    {
        TCodeMaker::setDocumentDate(nullptr);
    }

    // A mobile module against the sample code server: all sixteen files, each
    // the page's own output, the mobile page with real text areas.
    void generatesAllSixteenFiles()
    {
        ProgramFolder folder;
        folder.prepare();
        ServedCoder server(sourceDir() + QStringLiteral("/codeserver"));
        QVERIFY(server.isRunning());
        QTemporaryDir work;
        TModelCode model;
        const QString project = mobileModuleIn(work, model);

        DialogScript dialogs;
        dialogs.push(Dialogs::Cancel); // no menu registration
        TCodeMaker maker;
        maker.setModel(&model);
        maker.show();
        QCOMPARE(maker.fileList->count(), 16);
        maker.bsSkinButton1Click();
        QVERIFY(QTest::qWaitFor([&] { return !maker.running(); }, 300000));
        QCOMPARE(dialogs.pending(), 0);
        QCOMPARE(dialogs.asked.size(), 1);
        QVERIFY(dialogs.asked.at(0).text.startsWith(QString::fromUtf8("生成完毕！")));

        const QString log = maker.logMemo->toPlainText();
        for (int entry = 0; entry < 16; ++entry) {
            const QString target = TCodeMaker::targetPath(model, entry);
            QCOMPARE(maker.fileList->item(entry)->text(), target);
            QVERIFY2(log.contains(QString::fromUtf8("生成") + target + QString::fromUtf8("完毕..")), qPrintable(log));
            QVERIFY2(QFile::exists(target), qPrintable(target));
            TModelCode again;
            PageDocsFixture::fillMobileModule(again, project, work.filePath("mobile"));
            const QString address = CoderPath + QStringLiteral("\\template") + TCodeMaker::pagePath(entry);
            QString expected = pageOutput(address, buildModuleDocument(entry, again, day));
            QVERIFY2(!expected.startsWith(QLatin1Char('<') + QStringLiteral("page")) && !expected.startsWith("<exchange"),
                     qPrintable(address));
            if (entry == 14) {
                QVERIFY(expected.contains(QStringLiteral("<textsarea ")));
                QVERIFY(expected.contains(QStringLiteral("</textsarea>")));
                expected.replace(QStringLiteral("<textsarea"), QStringLiteral("<textarea"));
                expected.replace(QStringLiteral("</textsarea>"), QStringLiteral("</textarea>"));
            }
            QCOMPARE(readFile(target), Gbk::encode(expected));
        }
        const QByteArray page = readFile(TCodeMaker::targetPath(model, 14));
        QVERIFY(!page.contains("textsarea"));
        QCOMPARE(page.count("<textarea "), 2);
        QCOMPARE(page.count("</textarea>"), 2);
        QVERIFY(readFile(project + "/WebRoot/WEB-INF/web.xml").contains("/WEB-INF/strutsconfig/struts-config-user.xml"));
        QCOMPARE(model.FormRule.Settings.Get("onCheck"), QString("check>,lhgAlert"));
    }

    // The sample pages of entries 11-15 turn the module's documents into the
    // page constructs they stand for, in both template versions.
    void samplePagesRender_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<int>("entry");
        QTest::addColumn<QStringList>("parts");
        for (const QString &folder : {QStringLiteral("\\template"), QStringLiteral("\\template09x")}) {
            const QString taglibs = folder == QLatin1String("\\template") ? "/pages/common/taglibs.jsp" : "/commons/taglibs.jsp";
            const QByteArray v = folder.mid(1).toLatin1();
            QTest::newRow((v + " form").constData()) << folder << 11 << QStringList{
                "<%@ include file=\"" + taglibs + "\"%>",
                QString::fromUtf8("  用户表单页面\r\n  @author li\r\n  @company acme\r\n  @date 2012-09-07\r\n"),
                "<html:form action=\"/userSaveAction.do\"",
                QString::fromUtf8("<th>姓名<span class=\"must\">*</span>：</th>"),
                "<html:text property=\"name\" styleId=\"name\" styleClass=\"text\"/>",
                // static pairs too come from the list the show action stores
                "<logic:iterate id=\"item\" name=\"sexList\">",
                "<label><html:radio property=\"sex\" value=\"${item.value}\"/><c:out value=\"${item.label}\"/></label>",
                "styleClass=\"Wdate\" onfocus=\"WdatePicker({dateFmt:'yyyy-MM-dd'})\"",
                "<html:textarea property=\"memo\" styleId=\"memo\" rows=\"4\" cols=\"60\"/>",
                "createEditor('content');",
                "<html:select property=\"dept_deptId\" styleId=\"dept_deptId\">",
                "<html:optionsCollection name=\"dept_deptIdList\"",
                QString::fromUtf8("  'name': {\r\n    realName: '姓名',\r\n    events: 'onblur>checkName,',\r\n"
                                  "    rules: {must:{message:'请填写姓名'},maxlength:{params:'20',isWarn:true}}\r\n  },\r\n"),
                QString::fromUtf8("  'memo': {\r\n    rules: {maxlength:{message:'太长',params:'200'}}\r\n  }\r\n};"),
                "  onCheck: 'check>,lhgAlert',",
                "/js/lhgdialog/lhgdialog.min.js",
                "/js/My97DatePicker/WdatePicker.js",
                "/fckeditor/fckeditor.js",
                "<iframe name=\"accfrm0\" frameborder=\"0\" width=\"100%\" height=\"120\"",
                "maxCount=2&amp;showAsImg=1&amp;path=/upload/user&amp;id=${requestScope.userId}"};
            QTest::newRow((v + " list").constData()) << folder << 12 << QStringList{
                "<%@ include file=\"" + taglibs + "\"%>",
                "<html:text property=\"u_name\" styleClass=\"text\"/>",
                // a condition's static pairs come from the list showList stores
                "<html:optionsCollection name=\"u_sexList\" label=\"label\" value=\"value\"/>",
                QString::fromUtf8("<th width=\"40%\" data-order=\"true\" class=\"sortable\" onclick=\"List.sort('name')\">姓名</th>"),
                QString::fromUtf8("<td><c:choose><c:when test=\"${row.sex == '1'}\">男</c:when>"),
                "<td><c:out value=\"${row.birthday}\"/></td>",
                "<table class=\"listTable\"",
                "  formHeight: 240,"};
            QTest::newRow((v + " view").constData()) << folder << 13 << QStringList{
                QString::fromUtf8("<th>性别：</th>\r\n    <td><c:choose><c:when test=\"${obj.sex == '1'}\">男</c:when>"),
                "<c:out value=\"${dept_deptIdLabel}\" default=\"${obj.dept.deptId}\"/>",
                "<td><c:out value=\"${obj.memo}\"/></td>",
                "<iframe name=\"accfrm0\"",
                "&amp;id=${obj.userId}"};
            QTest::newRow((v + " mobile page").constData()) << folder << 14 << QStringList{
                "<ul data-role=\"listview\" id=\"userItems\" data-id=\"userId\" data-title=\"name\"></ul>",
                "<textsarea name=\"memo\" id=\"memo\"></textsarea>",
                "<textsarea name=\"content\" id=\"content\"></textsarea>",
                QString::fromUtf8("<label for=\"name\">姓名<em>*</em></label>"),
                "<input type=\"date\" name=\"birthday\" id=\"birthday\" data-format=\"yyyy-MM-dd\"/>",
                "<dd data-field=\"dept.deptId\" data-kind=\"service\"></dd>"};
            QTest::newRow((v + " mobile script").constData()) << folder << 15 << QStringList{
                QString::fromUtf8(" * 用户移动脚本\n"),
                "    idField: 'userId',\n    titleField: 'name',\n",
                QString::fromUtf8("        'name': {must:{message:'请填写姓名'},maxlength:{params:'20',isWarn:true}},\n"
                                  "        'memo': {maxlength:{message:'太长',params:'200'}}\n    },")};
        }
    }

    void samplePagesRender()
    {
        QFETCH(QString, folder);
        QFETCH(int, entry);
        QFETCH(QStringList, parts);
        CodeServer server(sourceDir() + QStringLiteral("/codeserver"));
        QVERIFY(server.isRunning());
        TModelCode model;
        PageDocsFixture::fillMobileModule(model, QStringLiteral("/p"), QStringLiteral("/m"));
        const QString out = pageOutput(server.baseUrl() + QStringLiteral("\\coder") + folder + TCodeMaker::pagePath(entry),
                                       buildModuleDocument(entry, model, day));
        for (const QString &part : parts)
            QVERIFY2(out.contains(part), qPrintable(part + QStringLiteral("\n---- not in ----\n") + out));
    }

    // The text-area fix belongs to the mobile page alone: the same tags in
    // another entry's output are saved as the page wrote them.
    void textsareaFixOnlyOnMobilePage()
    {
        ProgramFolder folder;
        folder.prepare();
        QTemporaryDir root;
        copyTree(sourceDir() + QStringLiteral("/codeserver"), root.path());
        writeFile(root.filePath("coder/template/pages/view.html"), readFile(fixturePath("pagedocs/textsarea.html")));
        ServedCoder server(root.path());
        QVERIFY(server.isRunning());
        QTemporaryDir work;
        TModelCode model;
        mobileModuleIn(work, model);

        DialogScript dialogs;
        dialogs.push(Dialogs::Cancel);
        TCodeMaker maker;
        maker.setModel(&model);
        maker.show();
        for (int entry = 0; entry < maker.fileList->count(); ++entry)
            maker.fileList->item(entry)->setCheckState(entry == 13 || entry == 14 ? Qt::Checked : Qt::Unchecked);
        maker.bsSkinButton1Click();
        QVERIFY(QTest::qWaitFor([&] { return !maker.running(); }, 120000));

        const QByteArray view = readFile(TCodeMaker::targetPath(model, 13));
        QCOMPARE(view, QByteArray("<textsarea name=\"a\"></textsarea>\r\n<textsarea>user</textsarea>"));
        const QByteArray page = readFile(TCodeMaker::targetPath(model, 14));
        QVERIFY(page.contains("<textarea name=\"memo\" id=\"memo\"></textarea>"));
        QVERIFY(!page.contains("textsarea"));
        for (const int skipped : {0, 11, 12, 15})
            QVERIFY(!QFile::exists(TCodeMaker::targetPath(model, skipped)));
    }
};

CODER_TEST_MAIN(TestMobileRun)
#include "tst_mobilerun.moc"
