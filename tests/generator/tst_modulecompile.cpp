#include "JavaCompile.h"
#include "TestSupport.h"

#include "../fixtures/pagedocs/MobileModule.h"

#include "generator/CodeMakerLib.h"
#include "generator/OutputEntries.h"
#include "core/Common.h"
#include "model/HbmMapping.h"
#include "core/Gbk.h"
#include "core/Addresses.h"

#include <QDirIterator>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

// A module read from the mapping fixtures is generated through the sample
// template pages, then its Java files are compiled against small stubs of the
// framework, and every property its pages post or read is looked up on the
// compiled beans.
namespace {

QString U(const char *s) { return QString::fromUtf8(s); }

// Text from the module that must be escaped wherever it lands.
const QString hostile = U("通知*/公告<b>&amp;\"\\u002a/${x}");

template <typename Row>
std::shared_ptr<Row> use(TModelCode &m, const QString &field, const QString &showType, int fetch = FetchNone)
{
    auto r = std::make_shared<Row>();
    r->Field = field;
    r->Prototype = m.Prototypes.Get(field);
    r->Description = r->Prototype ? r->Prototype->Label : field;
    r->ShowType = showType;
    r->FetchMode = fetch;
    return r;
}

// The notice module of the mapping fixtures: its own fields, a field of the
// linked department and one of the department's organisation. With an
// assigned id the user types the key on the form.
void fillNotice(TModelCode &m, const QString &project, const QString &mobile, bool assignedId = false)
{
    const QString maps = project + "/src/hibernatemap/";
    for (const QString entity : {"Notice", "Dept", "Org"})
        writeFile(maps + entity + ".hbm.xml", readFile(fixturePath("mapping/hibernatemap/" + entity + ".hbm.xml")));
    // The organisation gains a code: a short name that no other field has.
    QByteArray orgMap = readFile(maps + "Org.hbm.xml");
    orgMap.replace("</class>", "<property name=\"code\" type=\"java.lang.String\"><column name=\"CODE\"/></property>\n  </class>");
    writeFile(maps + "Org.hbm.xml", orgMap);
    if (assignedId) {
        QByteArray noticeMap = readFile(maps + "Notice.hbm.xml");
        QVERIFY(noticeMap.contains("<generator class=\"uuid.hex\" />"));
        noticeMap.replace("<generator class=\"uuid.hex\" />", "<generator class=\"assigned\" />");
        writeFile(maps + "Notice.hbm.xml", noticeMap);
    }
    m.HibernatePath = maps;
    m.HibernateFileName = maps + "Notice.hbm.xml";
    ReadHbmMapping(QString(), QString(), m, QString());
    QVERIFY(m.IdPrototype);
    QCOMPARE(m.IdPrototype->Generated, !assignedId);
    QVERIFY(m.Prototypes.Get("dept.org.id"));
    m.Prototypes.Get("title")->Label = hostile;

    m.ProjectPath = project;
    m.ModelPack = "com.a.b";
    m.ModelPath = project + "/src/com/a/b";
    m.ModelName = "notice";
    m.ModelLargeName = "Notice";
    m.ModelJava = "Notice.java";
    m.ModelCNName = hostile;
    m.Author = U("张三 */");
    m.Company = U("艾克米 <&>");
    m.Mobile = true;
    m.MobilePath = mobile;
    m.MobileTitle = "title";
    for (const auto &[name, cls] : {std::pair{"Dept", "com.a.domain.Dept"}, {"Org", "com.a.domain.Org"},
                                    {"Notice", "com.a.b.domain.Notice"}}) {
        auto e = std::make_shared<TModel>();
        e->Name = name;
        e->ClassName = cls;
        m.Models.Put(name, e);
    }
    auto pairs = std::make_shared<TStringArr>();
    pairs->Put("1", U("总部<&>"));
    pairs->Put("2", U("分部"));

    auto id = use<TFormType>(m, "id", assignedId ? U("普通文本框") : U("隐藏域"));
    auto title = use<TFormType>(m, "title", U("普通文本框"));
    title->Rule->Settings.Put("realName", hostile + "'</script>");
    title->Rule->Rules << U("must:{message:'请填写'}");
    auto content = use<TFormType>(m, "content", U("文本域"));
    auto dept = use<TFormType>(m, "dept.id", U("下拉框"), FetchDynamic);
    dept->Service->Service = "Dept";
    dept->Service->KeyField = "id";
    dept->Service->ValueField = "name";
    auto org = use<TFormType>(m, "dept.org.id", U("下拉框"), FetchStatic);
    org->StaticData = pairs;
    // Page 3 keeps a linked field by its short name, the link in its owner.
    auto deptName = use<TFormType>(m, "dept.name", U("普通文本框"));
    deptName->Field = "name";
    auto orgCode = use<TFormType>(m, "dept.org.code", U("普通文本框"));
    orgCode->Field = "code";
    for (const auto &f : {id, title, content, dept, org, deptName, orgCode})
        m.FormTypes.Put(f->Field, f);
    m.FormRule.Settings.Put("onCheck", "check>");

    auto byTitle = use<TConditionType>(m, "title", U("普通文本框"));
    byTitle->HqlAlias = "n.title";
    byTitle->Operator = "LIKE";
    auto byDept = use<TConditionType>(m, "dept.id", U("下拉框"), FetchStatic);
    byDept->HqlAlias = "n.dept.id";
    byDept->Operator = "EQ";
    byDept->StaticData = pairs;
    for (const auto &c : {byTitle, byDept}) {
        m.ConditionTypes.Put(c->Field, c);
        m.QueryConditionTypes.Put(c->Field, c);
    }

    for (const QString field : {"title", "dept.name", "dept.org.name"}) {
        auto l = use<TListType>(m, field, QString());
        l->Width = 30;
        m.ListTypes.Put(field, l);
    }
    m.CheckBox = true;
    for (const QString field : {"title", "content", "dept.name", "dept.org.id"})
        m.ViewTypes.Put(field, use<TViewType>(m, field, QString()));
    m.ViewTypes.Get("dept.org.id")->FetchMode = FetchStatic;
    m.ViewTypes.Get("dept.org.id")->StaticData = pairs;

    TFj fj;
    fj.FileType = "doc";
    fj.Prefix = "notice";
    fj.Suffix = "_f";
    fj.ShowAsImg = "0";
    fj.MaxCount = 2;
    fj.Description = hostile;
    m.Fjs << fj;
}

// A department module of the mapping fixtures whose links are named unlike
// their entities: its creator (class User, known to the project only through
// the link) and its parent department (class Dept, its own entity).
void fillDept(TModelCode &m, const QString &project, const QString &mobile)
{
    const QString maps = project + "/src/hibernatemap/";
    for (const QString entity : {"Dept", "User"})
        writeFile(maps + entity + ".hbm.xml", readFile(fixturePath("mapping/linked/" + entity + ".hbm.xml")));
    m.HibernatePath = maps;
    m.HibernateFileName = maps + "Dept.hbm.xml";
    ReadHbmMapping(QString(), QString(), m, QString());
    QVERIFY(m.IdPrototype);
    auto dept = std::make_shared<TModel>();
    dept->Name = "Dept";
    dept->HbmFile = maps + "Dept.hbm.xml";
    ReadHbmClassName(dept->HbmFile, dept->ClassName);
    m.Models.Put(ShortClassName(dept->ClassName), dept);

    m.ProjectPath = project;
    m.ModelPack = "com.acme.sys";
    m.ModelPath = project + "/src/com/acme/sys";
    m.ModelName = "dept";
    m.ModelLargeName = "Dept";
    m.ModelJava = "Dept.java";
    m.ModelCNName = U("部门");
    m.Mobile = true;
    m.MobilePath = mobile;
    m.MobileTitle = "name";

    auto id = use<TFormType>(m, "id", U("隐藏域"));
    auto name = use<TFormType>(m, "name", U("普通文本框"));
    auto parent = use<TFormType>(m, "parentDept.id", U("普通文本框"));
    auto creator = use<TFormType>(m, "creator.id", U("普通文本框"));
    auto login = use<TFormType>(m, "creator.loginName", U("普通文本框"));
    login->Field = "loginName";
    for (const auto &f : {id, name, parent, creator, login}) {
        QVERIFY2(f->Prototype, qPrintable(f->Field));
        m.FormTypes.Put(f->Field, f);
    }
    auto byName = use<TConditionType>(m, "name", U("普通文本框"));
    byName->HqlAlias = "d.name";
    byName->Operator = "LIKE";
    m.ConditionTypes.Put(byName->Field, byName);
    m.QueryConditionTypes.Put(byName->Field, byName);
    for (const QString field : {"name", "parentDept.name"})
        m.ListTypes.Put(field, use<TListType>(m, field, QString()));
    for (const QString field : {"name", "creator.loginName"})
        m.ViewTypes.Put(field, use<TViewType>(m, field, QString()));
}

QStringList matches(const QString &text, const QString &pattern)
{
    QStringList r;
    auto it = QRegularExpression(pattern).globalMatch(text);
    while (it.hasNext())
        r << it.next().captured(1);
    r.removeDuplicates();
    return r;
}

// The body of one method of a Java source, up to the next method.
QString methodBody(const QString &source, const QString &method)
{
    const int at = source.indexOf("public ActionForward " + method + "(");
    if (at < 0)
        return QString();
    const int next = source.indexOf("public ActionForward ", at + 1);
    return source.mid(at, next < 0 ? -1 : next - at);
}

// Runs the generator over every entry of m with the sample pages of a version.
void generate(TModelCode &m, int version)
{
    ServedCoder server(sourceDir() + "/codeserver");
    QVERIFY(server.isRunning());
    writeFile(m.ProjectPath + "/WebRoot/WEB-INF/web.xml", PageDocsFixture::webXmlFile());
    DialogScript dialogs;
    dialogs.push(Dialogs::Cancel); // no menu registration
    TCodeMaker maker;
    maker.setModel(&m);
    maker.setTemBanIndex(version);
    maker.show();
    QCOMPARE(maker.fileList->count(), 16);
    maker.bsSkinButton1Click();
    QTRY_VERIFY_WITH_TIMEOUT(!maker.running(), 300000);
    const QString log = maker.logMemo->toPlainText();
    QVERIFY2(!log.contains(U("失败")), qPrintable(log));
    QCOMPARE(dialogs.asked.size(), 1);
    QVERIFY2(dialogs.asked.at(0).text.startsWith(U("生成完毕！")), qPrintable(dialogs.asked.at(0).text));
}

QString output(const TModelCode &m, int entry)
{
    return Gbk::decode(readFile(TCodeMaker::targetPath(m, entry)));
}

// What the form page posts, in the harness's terms: a form bean property by
// its name, a request attribute the page writes as "name=@attribute".
QStringList formPosts(const QString &page)
{
    QString form = page.mid(page.indexOf("<html:form "));
    form = form.left(form.indexOf("</html:form>"));
    QStringList r;
    auto it = QRegularExpression("<html:\\w+ property=\"(\\w+)\"|<input\\b[^>]*?\\bname=\"(\\w+)\"([^>]*)>").globalMatch(form);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (m.hasCaptured(1)) {
            r << m.captured(1);
            continue;
        }
        const QString attribute = QRegularExpression("\\$\\{requestScope\\.(\\w+)\\}").match(m.captured(3)).captured(1);
        r << (attribute.isEmpty() ? m.captured(2) : m.captured(2) + "=@" + attribute);
    }
    return r;
}

// Every Java file of the module compiled with the stubs and the harnesses
// into classes.
void compile(const TModelCode &m, const QString &stubs, const QString &classes)
{
    const QString fixtures = fixturePath("modulecompile");
    QStringList sources = frameworkStubs(stubs) + javaFiles(fixtures + "/domain") +
                          QStringList{fixtures + "/PropertyCheck.java", fixtures + "/SaveCheck.java",
                                      fixtures + "/FetchCheck.java"};
    for (int entry = 0; entry <= 8; ++entry)
        sources << TCodeMaker::targetPath(m, entry);
    compileJava(sources, classes);
}

// Generates the module through the code server and compiles it into classes.
void generateAndCompile(TModelCode &m, int version, const QString &stubs, const QString &classes)
{
    generate(m, version);
    if (!QTest::currentTestFailed())
        compile(m, stubs, classes);
}

// A module of the test's own on a work folder, beside a program folder of its
// own, declared in the order the tests made them.
struct ModuleWork
{
    ModuleWork() { folder.prepare(); }
    ProgramFolder folder;
    QTemporaryDir work;
    TModelCode m;

    void readNotice(bool assignedId = false)
    {
        fillNotice(m, work.filePath("web"), work.filePath("mobile"), assignedId);
    }
    // The generated module compiled against the stubs; the folder of its classes.
    QString compiled(int version, const QString &stubs)
    {
        const QString classes = work.filePath("classes");
        generateAndCompile(m, version, stubs, classes);
        return classes;
    }
};

// Text as Java prints it through the harnesses: every character beyond ASCII
// as a \u escape.
QString javaEscaped(const QString &s)
{
    QString r;
    for (const QChar c : s)
        r += c.unicode() < 128 ? QString(c) : QString("\\u%1").arg(c.unicode(), 4, 16, QChar('0'));
    return r;
}

// Edits a stored record through the compiled show and save actions with what
// the form page posts: the record is updated, never inserted again, and a
// changed department links another one instead of rekeying the one before.
// A new record is saved too: with an empty key for a generated id, with a
// typed key for an assigned one.
void editThroughForm(const TModelCode &m, const QString &classes)
{
    QStringList posts = formPosts(output(m, 11));
    const QStringList ids = posts.filter(QRegularExpression("^" + m.IdPrototype->Name + "(=@|$)"));
    posts.removeDuplicates(); // choices of one property
    const QString key = m.IdPrototype->Generated ? "generated" : "typed";
    QString out;
    QVERIFY2(runTool(QStandardPaths::findExecutable("java"), QStringList{"-cp", classes, "SaveCheck", key} + posts,
                     out) == 0,
             qPrintable(posts.join(' ') + "\n" + out));
    QVERIFY2(ids.size() == 1, qPrintable(ids.join(' '))); // once
    if (!m.IdPrototype->Generated)
        QCOMPARE(ids.value(0), m.IdPrototype->Name); // typed on the form
}

} // namespace

class TestModuleCompile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        TCodeMaker::setDocumentDate([] { return QDate(2026, 12, 26); });
    }
    void cleanupTestCase()
    {
        TCodeMaker::setDocumentDate(nullptr);
    }

    void generatedModuleWorks_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("stubs");
        QTest::newRow("1.x") << 0 << "template";
        QTest::newRow("0.9x") << 1 << "template09x";
    }

    void generatedModuleWorks()
    {
        QFETCH(int, version);
        QFETCH(QString, stubs);
        const QString java = QStandardPaths::findExecutable("java");
        QVERIFY2(!java.isEmpty(), "java comes with default-jdk-headless");

        ModuleWork t;
        t.readNotice();
        if (QTest::currentTestFailed())
            return;
        // The list page shows a column's static pairs itself; the conditions'
        // pairs come from showList.
        t.m.ListTypes.Get("dept.org.name")->FetchMode = FetchStatic;
        t.m.ListTypes.Get("dept.org.name")->StaticData = t.m.ConditionTypes.Get("dept.id")->StaticData;
        generate(t.m, version);
        if (QTest::currentTestFailed())
            return;
        auto text = [&](int entry) { return output(t.m, entry); };

        // Every Java file compiles against the framework's stubs and the entities.
        const QString classes = t.work.filePath("classes");
        compile(t.m, stubs, classes);
        if (QTest::currentTestFailed())
            return;
        QString out;

        // What the pages post and read exists on the beans they use.
        const QString form = text(11), list = text(12), view = text(13), mobile = text(14);
        QString mobileForm = mobile.mid(mobile.indexOf("<form "));
        mobileForm = mobileForm.left(mobileForm.indexOf("</form>"));
        const QStringList posted = matches(form, "property=\"([^\"]+)\"");
        const QStringList mobilePosted = matches(mobileForm, "\\bname=\"([^\"]+)\"");
        const QStringList queried = matches(list, "property=\"([^\"]+)\"");
        const QStringList rows = matches(list, "\\$\\{row\\.([\\w.]+)");
        const QStringList shown = matches(view, "\\$\\{obj\\.([\\w.]+)");
        // What the actions read from and copy onto the entity exists there too.
        const QString show = text(2);
        const QStringList read = matches(show, "BeanUtils\\.getProperty\\(entity, \"([\\w.]*)\"\\)");
        QStringList copied;
        auto copies = QRegularExpression("copyProperty\\(entity\\.get(\\w)(\\w*)\\(\\), \"([\\w.]*)\"").globalMatch(text(1));
        while (copies.hasNext()) {
            const QRegularExpressionMatch c = copies.next();
            copied << c.captured(1).toLower() + c.captured(2) + "." + c.captured(3);
        }
        QVERIFY(read.contains("dept.name") && copied.contains("dept.name") && read.contains("dept.org.code"));
        QVERIFY(posted.size() >= 5 && mobilePosted.size() >= 5 && queried.size() == 2 && rows.size() >= 3 &&
                shown.size() >= 4);
        const QString viewBean = matches(view, "<c:set var=\"obj\" value=\"\\$\\{(?:requestScope\\.)?(\\w+)\\}\"").value(0);
        const QMap<QString, QString> beans{{"noticeForm", "com.a.b.form.NoticeForm"},
                                           {"notice", "com.a.b.domain.Notice"}};
        QVERIFY2(beans.contains(viewBean), qPrintable(viewBean));
        const QStringList checks{
            "write:com.a.b.form.NoticeForm=" + posted.join(','),
            "write:com.a.b.form.NoticeForm=" + mobilePosted.join(','),
            "write:com.a.b.form.NoticeConditionForm=" + queried.join(','),
            "read:com.a.b.domain.Notice=" + rows.join(','),
            "read:" + beans.value(viewBean) + "=" + shown.join(','),
            "read:com.a.b.domain.Notice=" + read.join(','),
            "write:com.a.b.domain.Notice=" + copied.join(','),
        };
        QVERIFY2(runTool(java, QStringList{"-cp", classes, "PropertyCheck"} + checks, out) == 0, qPrintable(out));

        // A value list that no action stores is looked for before it is read:
        // the Struts tags fail the page on a missing bean.
        const QString showForm = methodBody(show, "showForm");
        const QStringList lists = matches(form + list, "<(?:html:optionsCollection|logic:iterate id=\"\\w+\") name=\"(\\w+)\"");
        QVERIFY(lists.contains("dept_idList"));
        for (const QString &bean : lists)
            QVERIFY2(showForm.contains("request.setAttribute(\"" + bean + "\"") ||
                         (form + list).contains("<logic:present name=\"" + bean + "\">"), qPrintable(bean));

        // The record's values are written escaped, never as bare expressions.
        for (const QString &page : {list, view})
            QVERIFY2(!page.contains(QRegularExpression(">\\$\\{(?:row|obj)\\.")), qPrintable(page));

        // The save action finds the record by its id and never overwrites it.
        QVERIFY(!text(1).contains("entity.setId("));

        // An edited record keeps its links' records and is saved onto itself.
        editThroughForm(t.m, classes);

        // The mobile page writes its hidden id once.
        QCOMPARE(mobileForm.count("name=\"id\""), 1);

        // The list page iterates what the list action stores.
        const QString stored = matches(methodBody(show, "showList"), "request\\.setAttribute\\(\"(\\w+)\\\", list\\)").value(0);
        QVERIFY(!stored.isEmpty());
        QVERIFY2(list.contains("items=\"${" + stored + "}\""), qPrintable(stored));

        // Add and view go to a mapping whose action class has the method and
        // whose forwards hold the one the method returns.
        const QString struts = text(10);
        const QStringList links = matches(list, "/(notice\\w+\\.do\\?action=\\w+)");
        QVERIFY2(links.size() >= 3, qPrintable(links.join(' ')));
        for (const QString &link : links) {
            const QString path = link.section(".do", 0, 0);
            const QString method = link.section("action=", 1);
            const QRegularExpressionMatch a = QRegularExpression(
                "<action path=\"/" + path + "\" type=\"com\\.a\\.b\\.action\\.Notice(\\w+)\"[^>]*>(.*?)</action>",
                QRegularExpression::DotMatchesEverythingOption).match(struts);
            QVERIFY2(a.hasMatch(), qPrintable(link));
            QCOMPARE(a.captured(1), QString("ShowAction"));
            const QString forward = matches(methodBody(show, method), "findForward\\(\"(\\w+)\"\\)").value(0);
            QVERIFY2(!forward.isEmpty(), qPrintable(link));
            QVERIFY2(a.captured(2).contains("<forward name=\"" + forward + "\""), qPrintable(link));
        }

        // Module text is escaped where it lands.
        const QString escaped = U("通知*/公告&lt;b&gt;&amp;amp;&quot;\\u002a/&#36;{x}");
        for (const int entry : {11, 12, 13, 14}) {
            // Comments may hold the text as it is; the rendered parts may not.
            QString page = text(entry);
            page.remove(QRegularExpression("<%--.*?--%>|<!--.*?-->", QRegularExpression::DotMatchesEverythingOption));
            QVERIFY2(!page.contains(U("公告<b>")) && !page.contains("${x}"), qPrintable(TCodeMaker::targetPath(t.m, entry)));
            QVERIFY2(page.contains("<title>" + escaped + "</title>"), qPrintable(TCodeMaker::targetPath(t.m, entry)));
        }
        QVERIFY(form.contains("<th>" + escaped));
        QVERIFY(!form.contains("'</script>"));
        QVERIFY(!list.contains(U("总部<&>")) && list.contains(U("总部&lt;&amp;&gt;")));
        const QString script = text(15);
        QCOMPARE(script.count("*/"), 1);
        QVERIFY(!text(0).contains(U("公告*/")));
    }

    // Links named unlike their entities' classes generate, and what the
    // actions link, read and copy exists on the entities.
    void linksNamedUnlikeTheirEntity_data() { generatedModuleWorks_data(); }

    void linksNamedUnlikeTheirEntity()
    {
        QFETCH(int, version);
        QFETCH(QString, stubs);
        ModuleWork t;
        fillDept(t.m, t.work.filePath("web"), t.work.filePath("mobile"));
        if (QTest::currentTestFailed())
            return;
        const QString classes = t.compiled(version, stubs);
        if (QTest::currentTestFailed())
            return;
        const QString save = output(t.m, 1), show = output(t.m, 2);
        QVERIFY2(save.contains("import com.acme.sys.domain.User;") && save.contains("entity.setParentDept(link);") &&
                     save.contains("entity.setCreator(link);"),
                 qPrintable(save));
        const QStringList read = matches(show, "BeanUtils\\.getProperty\\(entity, \"([\\w.]*)\"\\)");
        QVERIFY2(read.contains("parentDept.id") && read.contains("creator.loginName"), qPrintable(read.join(' ')));
        QString out;
        QVERIFY2(runTool(QStandardPaths::findExecutable("java"),
                         QStringList{"-cp", classes, "PropertyCheck", "read:com.acme.sys.domain.Dept=" + read.join(',')},
                         out) == 0,
                 qPrintable(out));
    }

    // A Struts form tag needs a form bean on the mapping it posts to; the
    // list's mapping has one only for query conditions.
    void formTagsHaveTheirBean_data() { generatedModuleWorks_data(); }

    void formTagsHaveTheirBean()
    {
        QFETCH(int, version);
        ModuleWork t;
        t.readNotice();
        t.m.ConditionTypes.Clear();
        t.m.QueryConditionTypes.Clear();
        generate(t.m, version);
        if (QTest::currentTestFailed())
            return;
        const QString struts = output(t.m, 10);
        int forms = 0;
        for (const int entry : {11, 12, 13}) {
            for (const QString &path : matches(output(t.m, entry), "<html:form action=\"/(\\w+)")) {
                const QString mapping = matches(struts, "(<action path=\"/" + path + "\"[^>]*>)").value(0);
                QVERIFY2(mapping.contains(" name=\""), qPrintable(path + ": " + mapping));
                ++forms;
            }
        }
        QCOMPARE(forms, 1); // the form page's
        QVERIFY(output(t.m, 12).contains("<form action=\"${ctx}/noticeLoadAction.do?action=showList\" method=\"post\">"));
    }

    // Records are saved through the compiled form and save action: one
    // edited on a form that holds neither the id as a field nor attachments
    // is still found by its id; for an entity whose id the user types, a new
    // key inserts a record that carries it and a stored key updates that record.
    void savesThroughForm_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("stubs");
        QTest::addColumn<bool>("typedKey");
        QTest::newRow("1.x without id field") << 0 << "template" << false;
        QTest::newRow("0.9x without id field") << 1 << "template09x" << false;
        QTest::newRow("1.x typed key") << 0 << "template" << true;
        QTest::newRow("0.9x typed key") << 1 << "template09x" << true;
    }

    void savesThroughForm()
    {
        QFETCH(int, version);
        QFETCH(QString, stubs);
        QFETCH(bool, typedKey);
        ModuleWork t;
        t.readNotice(typedKey);
        if (QTest::currentTestFailed())
            return;
        if (!typedKey) {
            const int idRow = t.m.FormTypes.indexOf(t.m.IdPrototype->Name);
            QVERIFY(idRow >= 0);
            t.m.FormTypes.Keys.removeAt(idRow);
            t.m.FormTypes.Values.removeAt(idRow);
            t.m.Fjs.clear();
        }
        const QString classes = t.compiled(version, stubs);
        if (QTest::currentTestFailed())
            return;
        editThroughForm(t.m, classes);
    }

    // Every fetched form field's list reaches the request under the name the
    // form page reads: the chosen entity's records through its service bean,
    // the static pairs, and the entries of a data dictionary. An entity typed
    // in the fetch dialog that has no service bean leaves its list out; the
    // page looks for it first.
    void fetchedListsReachTheForm_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("stubs");
        QTest::addColumn<bool>("serviceBean");
        QTest::newRow("1.x") << 0 << "template" << true;
        QTest::newRow("0.9x") << 1 << "template09x" << true;
        QTest::newRow("1.x entity without service bean") << 0 << "template" << false;
    }

    void fetchedListsReachTheForm()
    {
        QFETCH(int, version);
        QFETCH(QString, stubs);
        QFETCH(bool, serviceBean);
        ModuleWork t;
        t.readNotice();
        if (QTest::currentTestFailed())
            return;
        // dept.id is fetched from the departments, dept.org.id from static pairs
        QCOMPARE(t.m.FormTypes.Get("dept.id")->FetchMode, int(FetchDynamic));
        QCOMPARE(t.m.FormTypes.Get("dept.org.id")->FetchMode, int(FetchStatic));
        if (serviceBean)
            t.m.Models.Get("Dept")->ServiceBeanId = "deptService";
        else
            t.m.FormTypes.Get("dept.id")->Service->Service = "Department";
        auto remark = use<TFormType>(t.m, "remark", U("下拉框"), FetchDictionary);
        remark->DicCode = "LEVEL";
        t.m.FormTypes.Put(remark->Field, remark);
        // what the show action's document says about them, after "condition"
        const QString service = serviceBean ? "deptService" : "";
        QVERIFY(buildModuleDocument(2, t.m, QDate(2026, 12, 26)).endsWith(
            ",\"condition\":true,\"FetchTypes\":[{\"name\":\"dept.id\",\"service\":\"" + service +
            "\",\"keyField\":\"id\",\"valueField\":\"name\"},{\"name\":\"dept.org.id\",\"StringArr\":"
            "[{\"key\":\"1\",\"value\":\"" + U("总部<&>") + "\"},{\"key\":\"2\",\"value\":\"" + U("分部") +
            "\"}]},{\"name\":\"remark\",\"diccode\":\"LEVEL\"}],"
            // then the static condition and view field of the module
            "\"ConditionFetchTypes\":[{\"name\":\"n.dept.id\",\"StringArr\":[{\"key\":\"1\",\"value\":\"" +
            U("总部<&>") + "\"},{\"key\":\"2\",\"value\":\"" + U("分部") + "\"}]}],"
            "\"ViewFetchTypes\":[{\"name\":\"dept.org.id\",\"StringArr\":[{\"key\":\"1\",\"value\":\"" +
            U("总部<&>") + "\"},{\"key\":\"2\",\"value\":\"" + U("分部") + "\"}]}]}"));
        const QString classes = t.compiled(version, stubs);
        if (QTest::currentTestFailed())
            return;

        const QString form = output(t.m, 11);
        QStringList read = matches(form, "<(?:html:optionsCollection|logic:iterate id=\"\\w+\") name=\"(\\w+)\"");
        read.sort();
        QCOMPARE(read, QStringList({"dept_idList", "dept_org_idList", "remarkList"}));

        QStringList lists{"dept_idList=d1:Sales,d2:Support", "dept_org_idList=" + javaEscaped(U("1:总部<&>,2:分部")),
                          "remarkList=1:High,2:Low"};
        if (!serviceBean)
            lists.removeFirst();
        QString expected;
        for (const char *run : {"edit ", "new "})
            for (const QString &l : lists)
                expected += run + l + "\n";
        QString out;
        QCOMPARE(runTool(QStandardPaths::findExecutable("java"), {"-cp", classes, "FetchCheck"}, out), 0);
        QCOMPARE(out, expected);

        // Without fetched fields, conditions and view fields the document ends
        // with "condition", as before.
        for (const FormTypePtr &f : t.m.FormTypes.Values)
            f->FetchMode = FetchNone;
        for (const ConditionTypePtr &c : t.m.ConditionTypes.Values)
            c->FetchMode = FetchNone;
        for (const ViewTypePtr &v : t.m.ViewTypes.Values)
            v->FetchMode = FetchNone;
        QVERIFY(buildModuleDocument(2, t.m, QDate(2026, 12, 26)).endsWith(",\"condition\":true}"));
    }

    // The list page's fetched query conditions and the view page's fetched
    // fields read what the compiled show action stores: showList stores each
    // condition's list (a department's records, static pairs, a dictionary's
    // entries) under the condition's name with "List", showView the shown
    // record's label of each field fetched from an entity or a dictionary
    // under the field's name with "Label"; a record without the department
    // or the value gets no label and the page shows the value itself.
    void fetchedValuesReachListAndView_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("stubs");
        QTest::addColumn<bool>("tree");
        QTest::newRow("1.x") << 0 << "template" << false;
        QTest::newRow("0.9x") << 1 << "template09x" << false;
        QTest::newRow("1.x tree") << 0 << "template" << true;
    }

    void fetchedValuesReachListAndView()
    {
        QFETCH(int, version);
        QFETCH(QString, stubs);
        QFETCH(bool, tree);
        ModuleWork t;
        t.readNotice();
        if (QTest::currentTestFailed())
            return;
        t.m.Models.Get("Dept")->ServiceBeanId = "deptService";
        t.m.ShowAsTree = tree;
        t.m.TreeParentField = "parent.id";
        // n.dept.id has static pairs; a second department from the
        // departments, the remark from a dictionary
        QCOMPARE(t.m.ConditionTypes.Get("dept.id")->FetchMode, int(FetchStatic));
        auto byDept2 = use<TConditionType>(t.m, "dept2.id", U("单选框"), FetchDynamic);
        byDept2->HqlAlias = "n.dept2.id";
        byDept2->Operator = "EQ";
        byDept2->Service->Service = "Dept";
        byDept2->Service->KeyField = "id";
        byDept2->Service->ValueField = "name";
        auto byRemark = use<TConditionType>(t.m, "remark", U("多选框"), FetchDictionary);
        byRemark->HqlAlias = "n.remark";
        byRemark->Operator = "IN";
        byRemark->DicCode = "LEVEL";
        for (const auto &c : {byDept2, byRemark}) {
            t.m.ConditionTypes.Put(c->Field, c);
            t.m.QueryConditionTypes.Put(c->Field, c);
        }
        auto deptView = use<TViewType>(t.m, "dept.id", QString(), FetchDynamic);
        deptView->Service->Service = "Dept";
        deptView->Service->KeyField = "id";
        deptView->Service->ValueField = "name";
        auto remarkView = use<TViewType>(t.m, "remark", QString(), FetchDictionary);
        remarkView->DicCode = "LEVEL";
        for (const auto &v : {deptView, remarkView})
            t.m.ViewTypes.Put(v->Field, v);
        QCOMPARE(t.m.ViewTypes.Get("dept.org.id")->FetchMode, int(FetchStatic));
        const QString classes = t.compiled(version, stubs);
        if (QTest::currentTestFailed())
            return;

        const QString java = QStandardPaths::findExecutable("java");
        QString out;
        QCOMPARE(runTool(java, {"-cp", classes, "FetchCheck", "list"}, out), 0);
        QCOMPARE(out, "list n_dept2_idList=d1:Sales,d2:Support\n"
                      "list n_dept_idList=" + javaEscaped(U("1:总部<&>,2:分部")) + "\n"
                      "list n_remarkList=1:High,2:Low\n");
        QStringList read = matches(output(t.m, 12), "<(?:html:optionsCollection|logic:iterate id=\"\\w+\") name=\"(\\w+)\"");
        read.sort();
        QCOMPARE(read, QStringList({"n_dept2_idList", "n_dept_idList", "n_remarkList"}));

        QCOMPARE(runTool(java, {"-cp", classes, "FetchCheck", "view"}, out), 0);
        QCOMPARE(out, QString("view n1 dept_idLabel=Sales\nview n1 remarkLabel=Low\n"));
        const QString view = output(t.m, 13);
        QStringList labels = matches(view, "\\$\\{(\\w+Label)\\}");
        labels.sort();
        QCOMPARE(labels, QStringList({"dept_idLabel", "remarkLabel"}));
        // without a label the value itself; static pairs the page shows itself
        QVERIFY(view.contains("<c:out value=\"${remarkLabel}\" default=\"${obj.remark}\"/>"));
        QVERIFY(view.contains("<c:when test=\"${obj.dept.org.id == '1'}\">" + U("总部&lt;&amp;&gt;") + "</c:when>"));
    }
};

CODER_TEST_MAIN(TestModuleCompile)
#include "tst_modulecompile.moc"
