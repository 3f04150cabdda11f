#include "TestBase.h"

#include "../fixtures/pagedocs/MobileModule.h"

#include "generator/JavaDocuments.h"
#include "generator/OutputEntries.h"
#include "generator/PageDocuments.h"
#include "core/Errors.h"

#include <functional>

namespace {

const QDate day(2026, 3, 5);

using Builder = std::function<QString(TModelCode &, const QDate &)>;

// The mobile user module of the page fixtures, in /w/web and /w/mobile.
TModelCode sample()
{
    TModelCode m;
    PageDocsFixture::fillMobileModule(m, QStringLiteral("/w/web"), QStringLiteral("/w/mobile"));
    return m;
}

} // namespace

Q_DECLARE_METATYPE(Builder)

using namespace OutputEntries;

class TestOutputEntries : public QObject
{
    Q_OBJECT

private slots:
    // Each row by its number (the window's list row) and its name.
    void paths_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<int>("named");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("relative");
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("mobileOnly");

        const QString P = "/w/web/src/com/acme/user";
        QTest::newRow("delete action") << 0 << int(DeleteAction) << P + "/action/UserDeleteAction.java"
                                       << "/action/UserDeleteAction.java" << "\\src\\action\\deleteAction.html" << false;
        QTest::newRow("save action") << 1 << int(SaveAction) << P + "/action/UserSaveAction.java"
                                     << "/action/UserSaveAction.java" << "\\src\\action\\saveAction.html" << false;
        QTest::newRow("show action") << 2 << int(ShowAction) << P + "/action/UserShowAction.java"
                                     << "/action/UserShowAction.java" << "\\src\\action\\showAction.html" << false;
        QTest::newRow("dao") << 3 << int(Dao) << P + "/dao/UserDAO.java" << "/dao/UserDAO.java"
                             << "\\src\\dao\\dao.html" << false;
        QTest::newRow("dao impl") << 4 << int(DaoImpl) << P + "/dao/hibernateImpl/UserDAOImpl.java"
                                  << "/dao/hibernateImpl/UserDAOImpl.java" << "\\src\\dao\\daoimpl.html" << false;
        QTest::newRow("service") << 5 << int(Service) << P + "/service/UserService.java" << "/service/UserService.java"
                                 << "\\src\\service\\service.html" << false;
        QTest::newRow("service impl") << 6 << int(ServiceImpl) << P + "/service/UserServiceImpl.java"
                                      << "/service/UserServiceImpl.java" << "\\src\\service\\serviceimpl.html" << false;
        QTest::newRow("condition form") << 7 << int(ConditionForm) << P + "/form/UserConditionForm.java"
                                        << "/form/UserConditionForm.java" << "\\src\\form\\conditionForm.html" << false;
        QTest::newRow("form") << 8 << int(Form) << P + "/form/UserForm.java" << "/form/UserForm.java"
                              << "\\src\\form\\form.html" << false;
        QTest::newRow("spring") << 9 << int(SpringConfig) << "/w/web/src/springconfig/applicationContext-user.xml"
                                << "/springconfig/applicationContext-user.xml" << "\\springconfig\\spring.html" << false;
        QTest::newRow("struts") << 10 << int(StrutsConfig) << "/w/web/WebRoot/WEB-INF/strutsconfig/struts-config-user.xml"
                                << "/strutsconfig/struts-config-user.xml" << "\\strutsconfig\\struts.html" << false;
        QTest::newRow("form page") << 11 << int(FormPage) << "/w/web/WebRoot/pages/user/userform.jsp"
                                   << "/pages/user/userform.jsp" << "\\pages\\form.html" << false;
        QTest::newRow("list page") << 12 << int(ListPage) << "/w/web/WebRoot/pages/user/userlist.jsp"
                                   << "/pages/user/userlist.jsp" << "\\pages\\list.html" << false;
        QTest::newRow("view page") << 13 << int(ViewPage) << "/w/web/WebRoot/pages/user/userview.jsp"
                                   << "/pages/user/userview.jsp" << "\\pages\\view.html" << false;
        QTest::newRow("mobile page") << 14 << int(MobilePage) << "/w/mobile/assets/www/pages/user.html"
                                     << "/mobile/user.html" << "\\mobile\\o.html" << true;
        QTest::newRow("mobile script") << 15 << int(MobileScript) << "/w/mobile/assets/www/resource/apps/user.js"
                                       << "/mobile/user.js" << "\\mobile\\o.js.html" << true;
    }

    void paths()
    {
        QFETCH(int, entry);
        QFETCH(int, named);
        QFETCH(QString, target);
        QFETCH(QString, relative);
        QFETCH(QString, page);
        QFETCH(bool, mobileOnly);
        const TModelCode m = sample();
        QCOMPARE(named, entry);
        QCOMPARE(targetPath(m, entry), target);
        QCOMPARE(relativePath(m, entry), relative);
        QCOMPARE(pagePath(entry), page);
        QVERIFY(find(entry));
        QCOMPARE(find(entry)->mobileOnly, mobileOnly);
    }

    // The window lists a prefix of the table: the mobile-only rows are the last.
    void listedCount_data()
    {
        QTest::addColumn<bool>("mobile");
        QTest::addColumn<int>("count");
        QTest::newRow("web module") << false << 14;
        QTest::newRow("mobile module") << true << 16;
    }

    void listedCount()
    {
        QFETCH(bool, mobile);
        QFETCH(int, count);
        TModelCode m = sample();
        m.Mobile = mobile;
        QCOMPARE(OutputEntries::listedCount(m), count);
        for (int e = 0; e < Count; ++e)
            QCOMPARE(find(e)->mobileOnly && !mobile, e >= count);
    }

    // Names go in as they are, even one that looks like a pattern.
    void namesExpandOnce_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("relative");
        QTest::newRow("class name") << 0 << "/w/web/src/com/acme/user/action/A%NDeleteAction.java"
                                    << "/action/A%NDeleteAction.java";
        QTest::newRow("module name twice") << 11 << "/w/web/WebRoot/pages/a%L/a%Lform.jsp" << "/pages/a%L/a%Lform.jsp";
    }

    void namesExpandOnce()
    {
        QFETCH(int, entry);
        QFETCH(QString, target);
        QFETCH(QString, relative);
        TModelCode m = sample();
        m.ModelLargeName = "A%N";
        m.ModelName = "a%L";
        QCOMPARE(targetPath(m, entry), target);
        QCOMPARE(relativePath(m, entry), relative);
    }

    // Each row builds its own document.
    void documents_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<Builder>("builder");
        auto dated = [](QString (*f)(const TModelCode &, const QDate &)) {
            return Builder([f](TModelCode &m, const QDate &d) { return f(m, d); });
        };
        auto undated = [](QString (*f)(const TModelCode &)) {
            return Builder([f](TModelCode &m, const QDate &) { return f(m); });
        };
        QTest::newRow("delete action") << 0 << dated(deleteActionDocument);
        QTest::newRow("save action") << 1 << dated(saveActionDocument);
        QTest::newRow("show action") << 2 << dated(showActionDocument);
        for (int e = 3; e <= 6; ++e)
            QTest::newRow(qPrintable(QStringLiteral("plain class %1").arg(e))) << e << dated(plainClassDocument);
        QTest::newRow("condition form") << 7 << dated(conditionFormDocument);
        QTest::newRow("form") << 8 << dated(formDocument);
        QTest::newRow("spring") << 9 << undated(springDocument);
        QTest::newRow("struts") << 10 << undated(strutsDocument);
        QTest::newRow("form page") << 11 << Builder(formPageDocument);
        QTest::newRow("list page") << 12 << dated(listPageDocument);
        QTest::newRow("view page") << 13 << dated(viewPageDocument);
        QTest::newRow("mobile page") << 14 << dated(mobilePageDocument);
        QTest::newRow("mobile script") << 15 << Builder(mobileScriptDocument);
    }

    void documents()
    {
        QFETCH(int, entry);
        QFETCH(Builder, builder);
        TModelCode built = sample();
        TModelCode expected = sample();
        const QString doc = buildModuleDocument(entry, built, day);
        QVERIFY(!doc.isEmpty());
        QCOMPARE(doc, builder(expected, day));
    }

    void outsideTheTable_data()
    {
        QTest::addColumn<int>("entry");
        QTest::newRow("before") << -1;
        QTest::newRow("after") << int(Count);
    }

    void outsideTheTable()
    {
        QFETCH(int, entry);
        TModelCode m = sample();
        QVERIFY(!find(entry));
        QVERIFY(targetPath(m, entry).isEmpty());
        QVERIFY(relativePath(m, entry).isEmpty());
        QVERIFY(pagePath(entry).isEmpty());
        QVERIFY_THROWS_EXCEPTION(CoderError, buildModuleDocument(entry, m, day));
    }

    void templateFolder_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("folder");
        QTest::newRow("1.x") << 0 << "\\template";
        QTest::newRow("0.9x") << 1 << "\\template09x";
        QTest::newRow("none chosen") << -1 << "\\template09x";
    }

    void templateFolder()
    {
        QFETCH(int, version);
        QFETCH(QString, folder);
        QCOMPARE(OutputEntries::templateFolder(version), folder);
    }
};

CODER_LOGIC_TEST_MAIN(TestOutputEntries)
#include "tst_outputentries.moc"
