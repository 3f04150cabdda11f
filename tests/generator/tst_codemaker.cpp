#include "ModelBuilders.h"
#include "TestSupport.h"

#include "generator/CodeMakerLib.h"
#include "generator/GenerationRun.h"
#include "generator/OutputEntries.h"
#include "generator/WebLib.h"
#include "core/ErrorLogsUnit.h"
#include "core/Gbk.h"
#include "core/Addresses.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <memory>

namespace {

QString U(const char *s) { return QString::fromUtf8(s); }

const QDate day(2026, 3, 5);
const QDateTime logTime(QDate(2026, 3, 5), QTime(9, 30, 0));

using namespace ModelBuilders;

// The notice module of a project in Project.
std::unique_ptr<TModelCode> noticeModel(const QString &project, bool withConditions = true)
{
    auto m = std::make_unique<TModelCode>();
    m->ProjectPath = project;
    m->ModelPath = project + "/src/com/acme/oa/notice";
    m->ModelPack = "com.acme.oa.notice";
    m->ModelCNName = U("通知公告");
    m->ModelName = "notice";
    m->ModelLargeName = "Notice";
    m->Company = U("艾克米");
    m->Author = U("张三");
    m->IdPrototype = std::make_shared<TPrototype>();
    m->IdPrototype->Kind = "id";
    m->IdPrototype->Name = "id";
    m->IdPrototype->JavaType = "java.lang.Long";
    m->IdPrototype->Generated = true; // as a mapping with a generator gives it
    auto dept = std::make_shared<TModel>();
    dept->Name = "Dept";
    dept->ClassName = "com.acme.oa.dept.domain.Dept";
    m->Models.Put("Dept", dept);
    addFormField(*m, "title", "java.lang.String");
    addFormField(*m, "readCount", "java.lang.Integer");
    addFormField(*m, "publishDate", "java.util.Date");
    addFormField(*m, "dept.id", "java.lang.Long", "dept");
    m->Prototypes.Get("dept.id")->Kind = "id"; // the department's id, as its mapping gives it
    if (withConditions) {
        addCondition(*m, "title", "LIKE", "title");
        addCondition(*m, "dept.id", "EQ", "deptId");
    }
    TFj fj;
    fj.Prefix = "notice";
    fj.Suffix = "doc";
    m->Fjs.append(fj);
    return m;
}

const QByteArray webXmlFile = "<?xml version=\"1.0\" encoding=\"GBK\"?>\r\n<web-app>\r\n  <init-param>\r\n"
                          "    <param-value>\r\n      /WEB-INF/struts-config.xml\r\n    </param-value>\r\n"
                          "  </init-param>\r\n</web-app>\r\n";

const char *const pageOk = R"(<!DOCTYPE html><html><head><meta charset="utf-8"><script>
function make() {
    var d = JSON.parse(document.getElementById("json").textContent);
    document.getElementById("html").textContent = %1;
}
</script></head><body><div id="json"></div><pre id="html"></pre></body></html>
)";

QByteArray Page(const QString &expression)
{
    return QString::fromUtf8(pageOk).arg(expression).toUtf8();
}

} // namespace

class TestCodeMaker : public QObject
{
    Q_OBJECT

    ProgramFolder m_folder;
    std::unique_ptr<CodeServer> m_server; // the sample code-server content
    QList<TModelCode *> m_registered;     // modules handed to the menu registration dialog
    std::unique_ptr<CodeServer> m_broken; // pages that misbehave
    QTemporaryDir m_brokenRoot;
    QString m_brokenBase;

    QString logFileText()
    {
        return Gbk::decode(readFile(m_folder.file("logs/2026-03-05.log")));
    }

    QStringList panelLines(TCodeMaker &w)
    {
        return w.logMemo->toPlainText().split('\n');
    }

    // Shows the window, ticks the given entries only and runs to the end.
    void Run(TCodeMaker &w, const QList<int> &entries, int timeoutMs = 60000)
    {
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w) || w.isVisible());
        for (int i = 0; i < w.fileList->count(); ++i)
            w.fileList->item(i)->setCheckState(entries.contains(i) ? Qt::Checked : Qt::Unchecked);
        QVERIFY(w.bsSkinButton1->isEnabled());
        w.bsSkinButton1->click();
        QTRY_VERIFY_WITH_TIMEOUT(!w.running(), timeoutMs);
    }

    void useServer(CodeServer &server)
    {
        CoderPath = server.baseUrl() + "\\coder";
        server.clearRequests();
    }

private slots:
    void initTestCase()
    {
        m_folder.prepare();
        setLogClock([] { return logTime; });
        TCodeMaker::setDocumentDate([] { return day; });
        TWebForm::setTimeouts(15000, 3000);
        m_server = std::make_unique<CodeServer>(sourceDir() + "/codeserver");
        QVERIFY(m_server->isRunning());

        // Broken pages, one per entry.
        const QString t = m_brokenRoot.path() + "/coder/template";
        // entry 0: no page (404)
        writeFile(t + "/src/action/saveAction.html", // entry 1: no "json"
                  "<html><head><script>function make(){document.getElementById('html').textContent='x';}</script>"
                  "</head><body><pre id=\"html\"></pre></body></html>");
        writeFile(t + "/src/action/showAction.html", // entry 2: make throws
                  "<html><head><script>function make(){throw new Error('broken');}</script></head>"
                  "<body><div id=\"json\"></div><pre id=\"html\"></pre></body></html>");
        // entry 3: an iframe; its own load must not start a second exchange
        writeFile(t + "/src/dao/dao.html",
                  "<html><head><script>var calls = 0; function make(){ calls++;"
                  " document.getElementById('html').textContent = 'calls=' + calls + '\\n'; }</script></head>"
                  "<body><div id=\"json\"></div><pre id=\"html\"></pre>"
                  "<iframe src=\"frame.html\"></iframe></body></html>");
        writeFile(t + "/src/dao/frame.html",
                  "<html><head><script>function make(){}</script></head><body><div id=\"json\"></div>"
                  "<pre id=\"html\"></pre></body></html>");
        writeFile(t + "/src/dao/daoimpl.html", // entry 4: make never returns
                  "<html><head><script>function make(){ for(;;){} }</script></head>"
                  "<body><div id=\"json\"></div><pre id=\"html\"></pre></body></html>");
        // entry 5: bare line feeds, a tab, Chinese, no final line break; echoes the document
        writeFile(t + "/src/service/service.html",
                  Page("'a\\n\\tb ' + d.modelChname + '\\n' + document.getElementById('json').textContent"));
        // entry 6: a character GBK cannot hold
        writeFile(t + "/src/service/serviceimpl.html", Page("'smile \\uD83D\\uDE00'"));
        // entry 8: generated after the page that hung
        writeFile(t + "/src/form/form.html", Page("'form ' + d.modelName + '\\r\\n'"));
        // entry 9: script boxes nobody can answer
        writeFile(t + "/springconfig/spring.html",
                  Page("(alert('a'), confirm('b'), prompt('c'), 'after boxes')"));
        // entries 13 and 14: only the mobile page's output gets its textarea tags mended
        writeFile(t + "/pages/view.html", Page("'<textsarea a=1></textsarea>'"));
        writeFile(t + "/mobile/o.html", Page("'<textsarea a=1>x</textsarea><TEXTSAREA></textsarea>'"));
        writeFile(t + "/strutsconfig/struts.html", // entry 10: no make
                  "<html><body><div id=\"json\"></div><pre id=\"html\">x</pre></body></html>");
        m_broken = std::make_unique<CodeServer>(m_brokenRoot.path());
        QVERIFY(m_broken->isRunning());
        m_brokenBase = m_broken->baseUrl();
    }

    void cleanupTestCase()
    {
        setLogClock(nullptr);
        TCodeMaker::setDocumentDate(nullptr);
    }

    // Entries 0-10 of a module from the sample templates, end to end.
    void generatesModule()
    {
        m_registered.clear();
        QTemporaryDir project;
        writeFile(project.filePath("WebRoot/WEB-INF/web.xml"), webXmlFile);
        auto model = noticeModel(project.path());
        DialogScript dialogs;
        dialogs.push(Dialogs::Ok); // the closing question
        useServer(*m_server);
        QGuiApplication::clipboard()->clear();

        TCodeMaker w;
        w.setModel(model.get());
        connect(&w, &TCodeMaker::menuRegistrationWanted, this, [this](TModelCode *m) { m_registered << m; });
        Run(w, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
        QVERIFY(w.goBtn->isEnabled());
        QVERIFY(!w.bsSkinButton1->isEnabled());
        QCOMPARE(w.fileList->count(), 14);

        const QStringList lines = panelLines(w);
        const QString log = logFileText();
        for (int e = 0; e <= 10; ++e) {
            const QString target = TCodeMaker::targetPath(*model, e);
            const QString expected = fixturePath("generator/expected" + TCodeMaker::relativePath(*model, e));
            // CODER_UPDATE_EXPECTED=1 rewrites the expected files from a reviewed run.
            if (qEnvironmentVariableIsSet("CODER_UPDATE_EXPECTED"))
                writeFile(expected, readFile(target));
            QCOMPARE(readFile(target), readFile(expected));
            const QString line = U("生成") + target + U("完毕..");
            QVERIFY2(lines.contains(line), qPrintable(line));
            QVERIFY2(log.contains(line + "(09:30:00)"), qPrintable(line));
        }
        // Every page came from the code server once, in entry order.
        const QStringList requests = m_server->requests();
        QStringList pages;
        for (const QString &r : requests)
            if (r.startsWith("/coder/template/"))
                pages << r;
        QCOMPARE(pages, (QStringList{"/coder/template/src/action/deleteAction.html",
                                     "/coder/template/src/action/saveAction.html",
                                     "/coder/template/src/action/showAction.html",
                                     "/coder/template/src/dao/dao.html",
                                     "/coder/template/src/dao/daoimpl.html",
                                     "/coder/template/src/service/service.html",
                                     "/coder/template/src/service/serviceimpl.html",
                                     "/coder/template/src/form/conditionForm.html",
                                     "/coder/template/src/form/form.html",
                                     "/coder/template/springconfig/spring.html",
                                     "/coder/template/strutsconfig/struts.html"}));
        QCOMPARE(readFile(project.filePath("WebRoot/WEB-INF/web.xml")),
                 QByteArray("<?xml version=\"1.0\" encoding=\"GBK\"?>\r\n<web-app>\r\n  <init-param>\r\n"
                            "    <param-value>\r\n      /WEB-INF/struts-config.xml,\r\n"
                            "      /WEB-INF/strutsconfig/struts-config-notice.xml\r\n    </param-value>\r\n"
                            "  </init-param>\r\n</web-app>\r\n"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("/noticeLoadAction.do?action=showList"));
        QCOMPARE(dialogs.asked.size(), 1);
        QCOMPARE(dialogs.asked.at(0).text, U("生成完毕！菜单地址已经复制到了剪贴板\r\n是否调用webserveice将此地址配置到平台？"));
        QCOMPARE(dialogs.asked.at(0).icon, Dialogs::Icon::Information);
        QCOMPARE(dialogs.asked.at(0).buttons, int(Dialogs::Ok | Dialogs::Cancel));
        // OK opens the menu registration for this module.
        QCOMPARE(m_registered, QList<TModelCode *>{model.get()});
    }

    // Pages that fail: each entry reports its failure line and the run goes on.
    void survivesBrokenPages()
    {
        QTemporaryDir project;
        writeFile(project.filePath("WebRoot/WEB-INF/web.xml"), webXmlFile);
        auto model = noticeModel(project.path(), false);
        // Text that would break a document spliced into the script.
        model->Author = U("'\"); alert(1); //\\ </script>\r\n\t中");
        DialogScript dialogs;
        dialogs.push(Dialogs::Cancel); // the closing question
        useServer(*m_broken);

        TCodeMaker w;
        w.setModel(model.get());
        w.show();
        for (int i = 0; i < w.fileList->count(); ++i)
            w.fileList->item(i)->setCheckState(i <= 10 ? Qt::Checked : Qt::Unchecked);
        w.bsSkinButton1->click();
        QVERIFY(w.running());
        // Neither Esc, nor the window manager, nor "关闭" closes it during a run.
        QTest::keyClick(&w, Qt::Key_Escape);
        w.close();
        w.reject();
        QVERIFY(w.isVisible());
        QVERIFY(!w.goBtn->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(!w.running(), 60000);

        auto target = [&](int e) { return TCodeMaker::targetPath(*model, e); };
        const QStringList lines = panelLines(w);
        const QString log = logFileText();
        auto failed = [&](int e) {
            const QString line = U("生成") + target(e) + U("失败..");
            return lines.contains(line) && log.contains(line) && !QFile::exists(target(e));
        };
        QVERIFY(lines.contains(U("加载模版：") + m_brokenBase + "/coder/template/src/action/deleteAction.html" + U("失败！！")));
        QVERIFY(!log.contains(U("加载模版：")));
        QVERIFY(failed(0)); // 404
        QVERIFY(failed(1)); // no "json"
        QVERIFY(failed(2)); // make throws
        QCOMPARE(readFile(target(3)), QByteArray("calls=1\n")); // one exchange only
        QVERIFY(failed(4)); // make never returns
        // Bare line feeds and a tab survive; no line break is added; GBK bytes.
        // The page received the document exactly as built.
        QCOMPARE(readFile(target(5)), Gbk::encode(U("a\n\tb 通知公告\n") + buildModuleDocument(5, *model, day)));
        QVERIFY(failed(6)); // not in GBK
        QVERIFY(!QFile::exists(target(7)));
        QCOMPARE(readFile(target(8)), QByteArray("form notice\r\n"));
        QCOMPARE(readFile(target(9)), QByteArray("after boxes"));
        QVERIFY(failed(10)); // no make
        for (int e : {3, 5, 8})
            QVERIFY(lines.contains(U("生成") + target(e) + U("完毕..")));
        const QStringList requests = m_broken->requests();
        QVERIFY(!requests.contains("/coder/template/src/form/conditionForm.html"));
        QVERIFY(requests.contains("/coder/template/src/dao/frame.html"));
        QVERIFY(requests.contains("/coder/template/src/form/form.html"));
        QVERIFY(w.goBtn->isEnabled());
        QCOMPARE(dialogs.asked.size(), 1);
    }

    // A page that never arrives fails its entry after the time-out.
    void pageThatNeverLoads()
    {
        QTcpServer silent; // accepts, never answers
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        QTemporaryDir project;
        writeFile(project.filePath("WebRoot/WEB-INF/web.xml"), webXmlFile);
        auto model = noticeModel(project.path());
        DialogScript dialogs;
        dialogs.setDefault(Dialogs::Cancel);
        CoderPath = QStringLiteral("http://127.0.0.1:%1\\coder").arg(silent.serverPort());
        TWebForm::setTimeouts(1500, 3000);
        TCodeMaker w;
        w.setModel(model.get());
        Run(w, {3, 5});
        TWebForm::setTimeouts(15000, 3000);
        const QStringList lines = panelLines(w);
        for (int e : {3, 5}) {
            const QString target = TCodeMaker::targetPath(*model, e);
            QVERIFY(lines.contains(U("生成") + target + U("失败..")));
            QVERIFY(!QFile::exists(target));
        }
        QVERIFY(lines.contains(U("加载模版：http://127.0.0.1:%1/coder/template/src/dao/dao.html失败！！")
                                   .arg(silent.serverPort())));
        QVERIFY(w.goBtn->isEnabled());
    }

    void mobilePageTextareaTags()
    {
        QTemporaryDir project;
        QTemporaryDir mobile;
        writeFile(project.filePath("WebRoot/WEB-INF/web.xml"), webXmlFile);
        auto model = noticeModel(project.path());
        model->Mobile = true;
        model->MobilePath = mobile.path();
        model->MobileTitle = "title";
        DialogScript dialogs;
        dialogs.setDefault(Dialogs::Cancel);
        useServer(*m_broken);
        TCodeMaker w;
        w.setModel(model.get());
        Run(w, {13, 14});
        QCOMPARE(readFile(TCodeMaker::targetPath(*model, 13)), QByteArray("<textsarea a=1></textsarea>"));
        QCOMPARE(readFile(TCodeMaker::targetPath(*model, 14)),
                 QByteArray("<textarea a=1>x</textarea><TEXTSAREA></textarea>"));
    }

    void overwriteAsksAndBacksUp()
    {
        QTemporaryDir project;
        writeFile(project.filePath("WebRoot/WEB-INF/web.xml"), webXmlFile);
        auto model = noticeModel(project.path(), false);
        auto target = [&](int e) { return TCodeMaker::targetPath(*model, e); };
        const QString bak = m_folder.file("bak/notice");
        QDir(bak).removeRecursively();
        for (int e : {3, 4, 5, 7})
            writeFile(target(e), "old " + QByteArray::number(e));
        // A backup that cannot be made: its folder's place is taken by a file.
        writeFile(bak + "/service", "in the way");
        DialogScript dialogs;
        dialogs.push(Dialogs::Cancel); // entry 3
        dialogs.push(Dialogs::Ok);     // entry 4
        dialogs.push(Dialogs::Ok);     // entry 5, backup fails
        dialogs.push(Dialogs::Ok);     // entry 7, no conditions
        dialogs.push(Dialogs::Cancel); // the closing question
        useServer(*m_server);

        TCodeMaker w;
        w.setModel(model.get());
        Run(w, {3, 4, 5, 7});
        QCOMPARE(dialogs.asked.size(), 5);
        QCOMPARE(dialogs.asked.at(0).text, target(3) + U("已经存在\r\r是否覆盖？？"));
        QCOMPARE(dialogs.asked.at(0).icon, Dialogs::Icon::Question);
        QCOMPARE(dialogs.asked.at(0).buttons, int(Dialogs::Ok | Dialogs::Cancel));

        const QStringList lines = panelLines(w);
        QVERIFY(lines.contains(U("跳过") + target(3)));
        QCOMPARE(readFile(target(3)), QByteArray("old 3"));
        QVERIFY(lines.contains(U("备份") + target(4) + "..."));
        QCOMPARE(readFile(bak + "/dao/hibernateImpl/NoticeDAOImpl.java"), QByteArray("old 4"));
        QVERIFY(lines.contains(U("覆盖生成") + target(4) + U("完毕..")));
        QVERIFY(readFile(target(4)).startsWith("package com.acme.oa.notice.dao.hibernateImpl;"));
        // No overwrite without its backup.
        QVERIFY(lines.contains(U("生成") + target(5) + U("失败..")));
        QCOMPARE(readFile(target(5)), QByteArray("old 5"));
        // Entry 7 without conditions: backed up, never fetched, and kept
        // because entry 5 failed.
        QCOMPARE(readFile(bak + "/form/NoticeConditionForm.java"), QByteArray("old 7"));
        QCOMPARE(readFile(target(7)), QByteArray("old 7"));
        QVERIFY(lines.contains(U("有文件生成失败，保留") + target(7)));
        const QStringList requests = m_server->requests();
        QCOMPARE(requests.filter("/coder/template/").size(), 1);
        QVERIFY(requests.contains("/coder/template/src/dao/daoimpl.html"));

        // A second run replaces the earlier backup copy; without a failure
        // the condition form is deleted at its end.
        dialogs.asked.clear();
        writeFile(target(4), "newer 4");
        writeFile(target(7), "newer 7");
        dialogs.push(Dialogs::Ok);
        dialogs.push(Dialogs::Ok);
        dialogs.push(Dialogs::Cancel);
        w.hide();
        Run(w, {4, 7});
        QCOMPARE(readFile(bak + "/dao/hibernateImpl/NoticeDAOImpl.java"), QByteArray("newer 4"));
        QCOMPARE(readFile(bak + "/form/NoticeConditionForm.java"), QByteArray("newer 7"));
        QVERIFY(!QFile::exists(target(7)));
        QVERIFY(panelLines(w).contains(U("删除") + target(7) + U("完毕..")));
        QCOMPARE(m_server->requests().filter("conditionForm").size(), 0);
    }

    // Cancel on the old show action, which imports the condition form: the
    // form stays though nothing failed.
    void declinedShowActionKeepsConditionForm()
    {
        QTemporaryDir project;
        writeFile(project.filePath("WebRoot/WEB-INF/web.xml"), webXmlFile);
        auto model = noticeModel(project.path(), false);
        auto target = [&](int e) { return TCodeMaker::targetPath(*model, e); };
        const QByteArray oldShow = "package com.acme.oa.notice.action;\r\n"
                                   "import com.acme.oa.notice.form.NoticeConditionForm;\r\n";
        writeFile(target(2), oldShow);
        writeFile(target(7), "old 7");
        DialogScript dialogs;
        dialogs.push(Dialogs::Cancel); // entry 2
        dialogs.push(Dialogs::Ok);     // entry 7
        dialogs.push(Dialogs::Cancel); // the closing question
        useServer(*m_server);

        TCodeMaker w;
        w.setModel(model.get());
        Run(w, {2, 7, 8});
        QCOMPARE(dialogs.asked.size(), 3);
        QCOMPARE(dialogs.asked.at(0).text, target(2) + U("已经存在\r\r是否覆盖？？"));
        QVERIFY(dialogs.asked.at(2).text.startsWith(U("生成完毕！")));
        const QStringList lines = panelLines(w);
        QVERIFY(lines.contains(U("跳过") + target(2)));
        QVERIFY(lines.contains(U("生成") + target(8) + U("完毕..")));
        QCOMPARE(readFile(target(2)), oldShow);
        QCOMPARE(readFile(target(7)), QByteArray("old 7"));
        QVERIFY(lines.contains(U("显示Action未重新生成，保留") + target(7)));
        QVERIFY(logFileText().contains(U("显示Action未重新生成，保留") + target(7)));
        QVERIFY(!lines.join('\n').contains(U("删除")));
    }

    void oldTemplatesFromTheirFolder()
    {
        QTemporaryDir project;
        writeFile(project.filePath("WebRoot/WEB-INF/web.xml"), webXmlFile);
        auto model = noticeModel(project.path());
        DialogScript dialogs;
        dialogs.setDefault(Dialogs::Cancel);
        useServer(*m_server);
        TCodeMaker w;
        w.setModel(model.get());
        w.setTemBanIndex(1);
        Run(w, {9});
        QCOMPARE(m_server->requests().filter("/coder/template").join(','),
                 QStringLiteral("/coder/template09x/springconfig/spring.html"));
        const QByteArray spring = readFile(TCodeMaker::targetPath(*model, 9));
        QVERIFY(spring.contains("<!-- version 0.9x -->"));
        QVERIFY(spring.contains("parent=\"baseTxService\""));
    }

    void nothingTickedAsksOnly()
    {
        QTemporaryDir project;
        writeFile(project.filePath("WebRoot/WEB-INF/web.xml"), webXmlFile);
        auto model = noticeModel(project.path());
        DialogScript dialogs;
        useServer(*m_server);
        TCodeMaker w;
        w.setModel(model.get());
        w.show();
        // The first press clears every tick, the second ticks them again.
        w.bsSkinButton2->click();
        for (int i = 0; i < w.fileList->count(); ++i)
            QCOMPARE(w.fileList->item(i)->checkState(), Qt::Unchecked);
        w.bsSkinButton1->click();
        QCOMPARE(dialogs.asked.size(), 1);
        QCOMPARE(dialogs.asked.at(0).text, U("没有要生成的文件！\r\n请在文件列表中勾选要生成的文件！"));
        QCOMPARE(dialogs.asked.at(0).icon, Dialogs::Icon::Information);
        QVERIFY(!w.running());
        QVERIFY(w.bsSkinButton1->isEnabled());
        QVERIFY(w.goBtn->isEnabled());
        QVERIFY(!w.generation()->WebForm);
        QCOMPARE(readFile(project.filePath("WebRoot/WEB-INF/web.xml")), webXmlFile);
        QVERIFY(m_server->requests().filter("/coder/template").isEmpty());
        w.bsSkinButton2->click();
        for (int i = 0; i < w.fileList->count(); ++i)
            QCOMPARE(w.fileList->item(i)->checkState(), Qt::Checked);
    }

    // A document that cannot be built ends the run with its reason.
    void documentFailureEndsRun()
    {
        QTemporaryDir project;
        writeFile(project.filePath("WebRoot/WEB-INF/web.xml"), webXmlFile);
        auto model = noticeModel(project.path());
        model->Models.Clear(); // the association's entity is unknown
        DialogScript dialogs;
        useServer(*m_server);
        TCodeMaker w;
        w.setModel(model.get());
        Run(w, {1, 3});
        QCOMPARE(dialogs.asked.size(), 1);
        QCOMPARE(dialogs.asked.at(0).icon, Dialogs::Icon::Error);
        QVERIFY(dialogs.asked.at(0).text.contains("dept"));
        QVERIFY(w.goBtn->isEnabled());
        QVERIFY(!w.bsSkinButton1->isEnabled());
        QVERIFY(!QFile::exists(TCodeMaker::targetPath(*model, 1)));
        QVERIFY(!QFile::exists(TCodeMaker::targetPath(*model, 3)));
        QCOMPARE(readFile(project.filePath("WebRoot/WEB-INF/web.xml")), webXmlFile);
        QVERIFY(w.logMemo->toPlainText().isEmpty());
        // Showing the window again allows a new run from entry 0.
        w.hide();
        w.show();
        QVERIFY(w.bsSkinButton1->isEnabled());
        QCOMPARE(w.generation()->FileIndex, 0);
    }

    void mobileModuleListsSixteen()
    {
        auto model = noticeModel("/tmp/p");
        model->Mobile = true;
        model->MobilePath = "/tmp/m";
        TCodeMaker w;
        w.setModel(model.get());
        w.show();
        QCOMPARE(w.fileList->count(), 16);
        QCOMPARE(w.fileList->item(15)->text(), QStringLiteral("/tmp/m/assets/www/resource/apps/notice.js"));
        QCOMPARE(w.RelativeFiles.at(11), QStringLiteral("/pages/notice/noticeform.jsp"));
        QCOMPARE(TCodeMaker::backupFolder(*model), m_folder.file("bak/notice"));
    }

    void webXmlFailureShowsMessageAndGoesOn()
    {
        QTemporaryDir project; // no web.xml at all
        auto model = noticeModel(project.path());
        DialogScript dialogs;
        dialogs.push(Dialogs::Ok);     // the web.xml message
        dialogs.push(Dialogs::Cancel); // the closing question
        useServer(*m_server);
        QGuiApplication::clipboard()->clear();
        TCodeMaker w;
        w.setModel(model.get());
        Run(w, {10}); // the module's Struts file is made, so web.xml is wanted
        QCOMPARE(dialogs.asked.size(), 2);
        QCOMPARE(dialogs.asked.at(0).text, U("修改web.xml时发生错误\r\nweb.xml是不是没有Struts Action 配置？"));
        QCOMPARE(dialogs.asked.at(0).icon, Dialogs::Icon::Error);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("/noticeLoadAction.do?action=showList"));
    }

    // A web.xml that cannot be read says so, not that it has no Struts list.
    void unreadableWebXmlSaysSo()
    {
        QTemporaryDir project;
        QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
        const QByteArray before = utf16.encode(QString::fromLatin1(webXmlFile));
        writeFile(project.filePath("WebRoot/WEB-INF/web.xml"), before);
        auto model = noticeModel(project.path());
        DialogScript dialogs;
        dialogs.push(Dialogs::Ok);     // the web.xml message
        dialogs.push(Dialogs::Cancel); // the closing question
        useServer(*m_server);
        TCodeMaker w;
        w.setModel(model.get());
        Run(w, {10});
        QCOMPARE(dialogs.asked.size(), 2);
        QVERIFY2(dialogs.asked.at(0).text.startsWith(U("修改web.xml时发生错误\r\n无法读取web.xml：")),
                 qPrintable(dialogs.asked.at(0).text));
        QCOMPARE(dialogs.asked.at(0).icon, Dialogs::Icon::Error);
        QCOMPARE(readFile(project.filePath("WebRoot/WEB-INF/web.xml")), before);
    }

    // web.xml lists the module only when its Struts file exists after the run, and
    // failed entries are counted in the closing question.
    void endOfRunReportsWhatFailed_data()
    {
        QTest::addColumn<QList<int>>("entries");
        QTest::addColumn<bool>("strutsBefore"); // the Struts file exists from an earlier run
        QTest::addColumn<bool>("listed");
        QTest::addColumn<int>("failed");
        QTest::newRow("Struts page fails") << QList<int>{8, 10} << false << false << 1;
        QTest::newRow("Struts file never made") << QList<int>{8} << false << false << 0;
        QTest::newRow("Struts file from an earlier run") << QList<int>{8} << true << true << 0;
        QTest::newRow("two pages fail") << QList<int>{0, 1, 8} << true << true << 2;
    }

    void endOfRunReportsWhatFailed()
    {
        QFETCH(QList<int>, entries);
        QFETCH(bool, strutsBefore);
        QFETCH(bool, listed);
        QFETCH(int, failed);
        QTemporaryDir project;
        writeFile(project.filePath("WebRoot/WEB-INF/web.xml"), webXmlFile);
        auto model = noticeModel(project.path());
        const QString struts = TCodeMaker::targetPath(*model, 10);
        if (strutsBefore)
            writeFile(struts, "<struts-config/>");
        DialogScript dialogs;
        dialogs.push(Dialogs::Cancel); // the closing question
        useServer(*m_broken);
        TCodeMaker w;
        w.setModel(model.get());
        Run(w, entries);
        QCOMPARE(QFile::exists(struts), strutsBefore);
        const QByteArray webXml = readFile(project.filePath("WebRoot/WEB-INF/web.xml"));
        QCOMPARE(webXml.contains("struts-config-notice.xml"), listed);
        if (!listed)
            QCOMPARE(webXml, webXmlFile);
        QCOMPARE(dialogs.asked.size(), 1);
        const Dialogs::Request &closing = dialogs.asked.at(0);
        const QString question = U("菜单地址已经复制到了剪贴板\r\n是否调用webserveice将此地址配置到平台？");
        if (failed == 0) {
            QCOMPARE(closing.text, U("生成完毕！") + question);
            QCOMPARE(closing.icon, Dialogs::Icon::Information);
        } else {
            QCOMPARE(closing.text, U("生成完毕，但有%1个文件生成失败，详见日志面板和logs目录中当天的日志文件！\r\n")
                                       .arg(failed) + question);
            QCOMPARE(closing.icon, Dialogs::Icon::Warning);
        }
        QCOMPARE(closing.buttons, int(Dialogs::Ok | Dialogs::Cancel));
    }

    // A day log that cannot be written does not stop the run; the panel has every line.
    void unwritableLogGoesOn()
    {
        QTemporaryDir project;
        writeFile(project.filePath("WebRoot/WEB-INF/web.xml"), webXmlFile);
        auto model = noticeModel(project.path());
        DialogScript dialogs;
        dialogs.push(Dialogs::Cancel); // the closing question
        useServer(*m_server);
        const QString logs = m_folder.file("logs");
        QVERIFY(QDir(logs).removeRecursively());
        writeFile(logs, "a file where the log folder belongs");
        struct Restore
        {
            QString logs;
            ~Restore()
            {
                QFile::remove(logs);
                QDir().mkpath(logs);
            }
        } restore{logs};

        TCodeMaker w;
        w.setModel(model.get());
        Run(w, {8, 9});
        for (int e : {8, 9}) {
            const QString target = TCodeMaker::targetPath(*model, e);
            QVERIFY2(QFile::exists(target), qPrintable(target));
            QVERIFY(panelLines(w).contains(U("生成") + target + U("完毕..")));
        }
        QCOMPARE(dialogs.asked.size(), 1); // the closing question, no error
        QCOMPARE(dialogs.asked.first().icon, Dialogs::Icon::Information);
    }
};

CODER_TEST_MAIN(TestCodeMaker)
#include "tst_codemaker.moc"
