// The checks of the wizard's pages as functions, on the texts and rows the
// pages read; no windows.

#include "CheckKit.h"

#include "wizard/PageChecks.h"

#include <QTemporaryDir>

namespace {

// A copy of the web project and a program folder, as the wizard tests have them.
struct ProjectKit
{
    ProjectKit()
    {
        program.prepare();
        project = work.path() + QStringLiteral("/webproject");
        copyWebProject(project);
    }

    QString path(const QString &relative) const { return project + QLatin1Char('/') + relative; }

    QTemporaryDir work;
    ProgramFolder program;
    QString project;
};

// The inputs of one check: what the page reads from its widgets, its fetch
// arrays and the module's mobile option. listPassing() is the page as InitPage
// leaves it for the notice, with one plain condition row.
struct ListCase
{
    bool Mobile = false;
    ListPageInput Page;
    FetchArrays ListFetch;
    FetchArrays CondFetch;

    ListCase &listCell(int row, int col, const QString &text)
    {
        Page.listRows[row - 1][col] = text;
        return *this;
    }
    ListCase &condCell(int col, const QString &text)
    {
        Page.conditionRows[0][col] = text;
        return *this;
    }
    ListCase &mobile(const QString &title)
    {
        Mobile = true;
        Page.MobileTitle = title;
        return *this;
    }
    ListCase &tree(const QString &parent, const QString &node)
    {
        Page.ShowAsTree = true;
        Page.TreeParentField = parent;
        Page.TreeNodeField = node;
        return *this;
    }
    ListCase &noListRows()
    {
        Page.listRows.clear();
        ListFetch = FetchArrays();
        return *this;
    }
    ListCase &listFetch(int row, int mode, const QString &service = QString(), const QString &key = QString(),
                        const QString &value = QString())
    {
        ListFetch.FetchModes[row - 1] = mode;
        *ListFetch.services[row - 1] = TService{service, key, value, QString()};
        return *this;
    }
    ListCase &condPairs()
    {
        CondFetch.FetchModes[0] = FetchStatic;
        CondFetch.StaticData[0]->Put("1", "一");
        return *this;
    }
    ListCase &condCode(const QString &code)
    {
        CondFetch.FetchModes[0] = FetchDictionary;
        CondFetch.dicCodes[0] = code;
        return *this;
    }
};

ListCase listPassing()
{
    ListCase c;
    c.Page.listRows = {{"1", "编码", "code", "否", "10"}, {"2", "标题", "title", "否", "10"}};
    c.Page.conditionRows = {{"1", "条件", "code", "ccode", "EQ", "普通文本框", ""}};
    for (RowArray *array : {static_cast<RowArray *>(&c.ListFetch.StaticData),
                             static_cast<RowArray *>(&c.ListFetch.services),
                             static_cast<RowArray *>(&c.ListFetch.dicCodes),
                             static_cast<RowArray *>(&c.ListFetch.FetchModes)}) {
        array->appendNew();
        array->appendNew();
    }
    c.CondFetch.StaticData.appendNew();
    c.CondFetch.services.appendNew();
    c.CondFetch.dicCodes.appendNew();
    c.CondFetch.FetchModes.appendNew();
    return c;
}

// The inputs of one check of page 4. otherPassing() holds the view rows and
// arrays InitPage makes of the three list columns, and no attachment.
struct OtherCase
{
    OtherPageInput Page;
    FetchArrays arrays;

    OtherCase &noViewRows()
    {
        Page.viewRows.clear();
        arrays = FetchArrays();
        return *this;
    }
    OtherCase &viewCell(int row, int col, const QString &text)
    {
        Page.viewRows[row - 1][col] = text;
        return *this;
    }
    OtherCase &clearPairs(int row)
    {
        arrays.StaticData[row - 1]->Clear();
        return *this;
    }
    OtherCase &service(int row, const QString &service, const QString &key, const QString &value)
    {
        *arrays.services[row - 1] = TService{service, key, value, QString()};
        return *this;
    }
    OtherCase &code(int row, const QString &code)
    {
        arrays.dicCodes[row - 1] = code;
        return *this;
    }
    // A row as "增加" adds it.
    OtherCase &attachment()
    {
        Page.attachmentRows << QStringList({QString::number(Page.attachmentRows.size() + 1), "", "", "image", "1",
                                            "是", "", "附件"});
        return *this;
    }
    OtherCase &fjCell(int row, int col, const QString &text)
    {
        Page.attachmentRows[row - 1][col] = text;
        return *this;
    }
};

OtherCase otherPassing()
{
    OtherCase c;
    c.Page.viewRows = {{"1", "标题", "title"}, {"2", "部门", "dept.name"}, {"3", "发送日期", "sendDate"}};
    for (int mode : {0, 1, 2}) {
        c.arrays.StaticData.appendNew();
        c.arrays.services.appendNew();
        c.arrays.dicCodes.items << QStringLiteral("D") + QString::number(mode);
        c.arrays.FetchModes.items << mode;
    }
    c.arrays.StaticData[0]->Put(QStringLiteral("1"), QStringLiteral("一"));
    *c.arrays.services[1] = TService{"Dept", "id", "name", QString()};
    return c;
}

} // namespace

Q_DECLARE_METATYPE(ListCase)
Q_DECLARE_METATYPE(OtherCase)

class TestPageChecks : public QObject
{
    Q_OBJECT

private slots:
    // The check of page 1: the cases of the page, with the inputs the page reads.
    void checkBasicPage_data()
    {
        basicPageCases(); // mobile "": not ticked, "empty": no folder, "good", "nogen"
        QTest::newRow("passes without mobile") << "m" << "a" << "c" << "" << "" << "" << QString() << true;
    }

    void checkBasicPage()
    {
        QFETCH(QString, name);
        QFETCH(QString, author);
        QFETCH(QString, company);
        QFETCH(QString, oneToMany);
        QFETCH(QString, manyToOne);
        QFETCH(QString, mobile);
        QFETCH(QString, message);
        QFETCH(bool, historyWritten);
        QTemporaryDir work;
        const QString mobileProject = work.path() + QStringLiteral("/mobileproject");
        copyFolder(fixturePath(QStringLiteral("mobileproject")), mobileProject);
        if (mobile == QLatin1String("nogen"))
            QDir(mobileProject + "/gen").removeRecursively();

        BasicPageInput page;
        page.ModelName = name;
        page.Author = author;
        page.Company = company;
        page.OneToMany = oneToMany;
        page.ManyToOne = manyToOne;
        page.Mobile = !mobile.isEmpty();
        if (mobile == QLatin1String("good") || mobile == QLatin1String("nogen"))
            page.MobilePath = mobileProject;
        TModelCode model;
        model.Author = QStringLiteral("before");
        model.Mobile = true; // only a passing check sets it
        int remembers = 0;
        int changes = 0;
        QString msg;
        const bool ok = ::checkBasicPage(model, page, msg, [&] { ++remembers; }, [&] { ++changes; });
        QCOMPARE(msg, message);
        QCOMPARE(ok, message.isEmpty());
        QCOMPARE(remembers, historyWritten ? 1 : 0);
        // The module is the one read before (none): nothing is read or stored.
        QCOMPARE(changes, 0);
        QCOMPARE(model.Author, QStringLiteral("before"));
        QCOMPARE(model.ModelName, QString());
        QCOMPARE(model.Mobile, !ok || page.Mobile);
        QCOMPARE(model.MobilePath, ok && page.Mobile ? mobileProject : QString());
    }

    // Another module is read from the project's files once its boxes pass.
    void checkBasicPageReadsAnotherModule()
    {
        ProjectKit kit;
        BasicPageInput page;
        page.ProjectPath = kit.project;
        page.ModelPath = kit.path("src/com/acme/org");
        page.ModelPack = QStringLiteral("com.acme.org");
        page.ModelJava = QStringLiteral("Org.java");
        page.ModelName = QStringLiteral("org");
        page.ModelLargeName = QStringLiteral("Org");
        page.HibernatePath = kit.path("src/hibernatemap/");
        page.SpringPath = kit.path("src/springconfig/");
        page.HibernateFileName = kit.path("src/hibernatemap/Org.hbm.xml");
        page.ModelCNName = QString::fromUtf8("机构");
        page.Author = QStringLiteral("a");
        page.Company = QStringLiteral("c");
        page.Dynamic = false;
        TModelCode model;
        model.ModelPath = QStringLiteral("old");
        model.Author = QStringLiteral("before");
        QStringList seen;
        QString msg;
        QVERIFY2(::checkBasicPage(model, page, msg, [&] { seen << "remember:" + model.ModelPath; },
                                [&] { seen << "changed:" + model.Author; }),
                 qPrintable(msg));
        QCOMPARE(seen, QStringList({"remember:old", "changed:before"}));
        QCOMPARE(model.ProjectPath, kit.project);
        QCOMPARE(model.ModelPath, page.ModelPath);
        QCOMPARE(model.ModelName, QStringLiteral("org"));
        QCOMPARE(model.ModelCNName, QString::fromUtf8("机构"));
        QCOMPARE(model.Author, QStringLiteral("a"));
        QCOMPARE(model.Dynamic, false);
        QCOMPARE(model.ChangeHibernate, true);
        QCOMPARE(model.FieldNames, QStringList({"id", "orgName"}));
        QVERIFY(model.Models.contains(QStringLiteral("Org")));

        // The same module again: not read again, the boxes' texts not stored.
        page.Author = QStringLiteral("other");
        seen.clear();
        QVERIFY(::checkBasicPage(model, page, msg, {}, [&] { seen << "changed"; }));
        QVERIFY(seen.isEmpty());
        QCOMPARE(model.Author, QStringLiteral("a"));

        // A module that cannot be read throws and counts as not read.
        page.ModelPath = kit.path("src/com/acme/none");
        page.HibernateFileName = kit.path("src/hibernatemap/None.hbm.xml");
        bool threw = false;
        try {
            ::checkBasicPage(model, page, msg);
        } catch (...) {
            threw = true;
        }
        QVERIFY(threw);
        QCOMPARE(model.ModelPath, QString());
    }

    // One fault on top of a passing page; the check's message, the last list row
    // it looked at and, when it passes, the stored width of the "title" column.
    void listCheckFailures_data()
    {
        QTest::addColumn<ListCase>("input");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("lastListRow");
        QTest::addColumn<int>("titleWidth");
        const QString dateBox = QStringLiteral("时间控件文本框");
        QTest::newRow("width 100") << listPassing().listCell(2, 4, "100") << "" << 2 << 100;
        QTest::newRow("width 0") << listPassing().listCell(2, 4, "0") << "" << 2 << 0;
        QTest::newRow("width +5") << listPassing().listCell(2, 4, "+5") << "" << 2 << 5;
        QTest::newRow("width 101") << listPassing().listCell(2, 4, "101") << "列表页面第2行宽度必须在100和0之间的整数！" << 2 << 0;
        QTest::newRow("width -1") << listPassing().listCell(2, 4, "-1") << "列表页面第2行宽度必须在100和0之间的整数！" << 2 << 0;
        QTest::newRow("width huge") << listPassing().listCell(2, 4, "99999999999999999999")
                                    << "列表页面第2行宽度必须在100和0之间的整数！" << 2 << 0;
        QTest::newRow("width empty") << listPassing().listCell(2, 4, "") << "列表页面第2行宽度必须为数字！" << 2 << 0;
        QTest::newRow("width abc") << listPassing().listCell(2, 4, "abc") << "列表页面第2行宽度必须为数字！" << 2 << 0;
        QTest::newRow("width 1.5") << listPassing().listCell(2, 4, "1.5") << "列表页面第2行宽度必须为数字！" << 2 << 0;
        QTest::newRow("list field") << listPassing().listCell(2, 2, "") << "列表页面第2行对应字段没有定义！" << 2 << 0;
        QTest::newRow("list title") << listPassing().listCell(2, 1, "") << "列表页面第2行列表标题不能为空！" << 2 << 0;
        QTest::newRow("mobile without title") << listPassing().mobile("") << "没有选择移动列表页面显示字段！" << 0 << 0;
        QTest::newRow("mobile with title") << listPassing().mobile("code") << "" << 2 << 10;
        QTest::newRow("tree without node") << listPassing().tree("dept.id", "") << "显示为树时必须指定父ID和树形节点！" << 0 << 0;
        QTest::newRow("tree without parent") << listPassing().tree("", "title") << "显示为树时必须指定父ID和树形节点！" << 0 << 0;
        QTest::newRow("tree complete") << listPassing().tree("dept.id", "title") << "" << 2 << 10;
        QTest::newRow("no list rows") << listPassing().noListRows() << "列表页面至少要有一个显示的内容！" << 0 << 0;
        QTest::newRow("list static empty") << listPassing().listFetch(2, FetchStatic)
                                           << "列表页面第2行取数方式为静态取数，但是没有定义键值！" << 2 << 0;
        QTest::newRow("list dynamic no service") << listPassing().listFetch(2, FetchDynamic)
                                                 << "列表页面第2行取数方式为动态取数，但是没有定义service！" << 2 << 0;
        QTest::newRow("list dynamic no key") << listPassing().listFetch(2, FetchDynamic, "Dept")
                                             << "列表页面第2行取数方式为动态取数，但是没有定义key！" << 2 << 0;
        QTest::newRow("list dynamic no value") << listPassing().listFetch(2, FetchDynamic, "Dept", "id")
                                               << "列表页面第2行取数方式为动态取数，但是没有定义value！" << 2 << 0;
        QTest::newRow("list dictionary empty") << listPassing().listFetch(2, FetchDictionary)
                                               << "列表页面第2行取数方式为数据字典，但是没有定义数据字典编码！" << 2 << 0;
        QTest::newRow("list dictionary by value") << listPassing().listFetch(2, FetchDictionary, "", "", "name")
                                                  << "" << 2 << 10;
        QTest::newRow("condition field") << listPassing().condCell(2, "") << "查询条件第1行对应字段没有定义！" << 2 << 0;
        QTest::newRow("condition alias") << listPassing().condCell(3, "") << "查询条件第1行对应字段的别名没有定义！" << 2 << 0;
        QTest::newRow("condition show type") << listPassing().condCell(5, "") << "查询条件第1行显示方式没有定义！" << 2 << 0;
        QTest::newRow("condition description") << listPassing().condCell(1, "") << "查询条件第1行描述没有定义！" << 2 << 0;
        QTest::newRow("hidden without description") << listPassing().condCell(1, "").condCell(5, "隐藏域") << "" << 2 << 10;
        QTest::newRow("condition operator") << listPassing().condCell(4, "") << "查询条件第1行对比关系没有定义！" << 2 << 0;
        QTest::newRow("date without format") << listPassing().condCell(5, dateBox) << "查询条件第1行时间控件格式没有定义！"
                                             << 2 << 0;
        QTest::newRow("drop-down never defined") << listPassing().condCell(5, "下拉框") << "查询条件第1行必须定义取数！" << 2 << 0;
        QTest::newRow("tree with static pairs") << listPassing().condCell(5, "树形菜单文本框").condPairs() << "" << 2 << 10;
        QTest::newRow("drop-down dictionary") << listPassing().condCell(5, "下拉框").condCode("sex") << "" << 2 << 10;
    }

    void listCheckFailures()
    {
        QFETCH(ListCase, input);
        QFETCH(QString, message);
        QFETCH(int, lastListRow);
        QFETCH(int, titleWidth);
        QStringList asked;
        TModelCode model;
        fillNotice(model);
        model.Mobile = input.Mobile;
        QString msg;
        int reached = 0;
        const bool passed = checkListPage(model, input.Page, input.ListFetch, input.CondFetch, msg,
                                          [&reached](int r) { reached = r; },
                                          [&asked](const QString &text) { asked << text; return true; });
        QCOMPARE(msg, message);
        QCOMPARE(passed, message.isEmpty());
        QCOMPARE(reached, lastListRow); // the page selects the row, so a failing one is shown
        QVERIFY(asked.isEmpty());
        if (passed)
            QCOMPARE(model.ListTypes.Get("title")->Width, titleWidth);
        else
            QCOMPARE(model.ListTypes.Count(), 0);
    }

    void attachmentCounts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("value");
        QTest::newRow("one") << "1" << true << 1;
        QTest::newRow("minus one") << "-1" << true << -1;
        QTest::newRow("plus") << "+7" << true << 7;
        QTest::newRow("largest") << "2147483647" << true << 2147483647;
        QTest::newRow("smallest") << "-2147483648" << true << int(-2147483647 - 1);
        QTest::newRow("too large") << "2147483648" << false << 0;
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("sign only") << "-" << false << 0;
        QTest::newRow("fraction") << "1.5" << false << 0;
        QTest::newRow("spaces") << " 1" << false << 0;
        QTest::newRow("hex") << "0x10" << false << 0;
        QTest::newRow("full-width digit") << "１" << false << 0;
    }

    void attachmentCounts()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(int, value);
        int read = 0;
        QCOMPARE(readAttachmentCount(text, read), ok);
        if (ok)
            QCOMPARE(read, value);
    }

    // One fault on top of the rows InitPage makes of the list columns; the
    // message, whether the view items were stored, the last view row looked at.
    void otherCheckFailures_data()
    {
        QTest::addColumn<OtherCase>("input");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("viewsStored");
        QTest::addColumn<int>("lastViewRow");
        QTest::newRow("no view row") << otherPassing().noViewRows() << "至少要有一个查看内容！" << false << 0;
        QTest::newRow("no field") << otherPassing().viewCell(2, 2, "") << "查看页面第2行对应字段没有定义！" << false << 2;
        QTest::newRow("no title") << otherPassing().viewCell(3, 1, "") << "查看页面第3行列表标题不能为空！" << false << 3;
        QTest::newRow("static without pairs") << otherPassing().clearPairs(1)
                                              << "查看页面第1行取数方式为静态取数，但是没有定义键值！" << false << 1;
        QTest::newRow("dynamic without service") << otherPassing().service(2, "", "id", "name")
                                                 << "查看页面第2行取数方式为动态取数，但是没有定义service！" << false << 2;
        QTest::newRow("dynamic without key") << otherPassing().service(2, "Dept", "", "name")
                                             << "查看页面第2行取数方式为动态取数，但是没有定义key！" << false << 2;
        QTest::newRow("dynamic without value") << otherPassing().service(2, "Dept", "id", "")
                                               << "查看页面第2行取数方式为动态取数，但是没有定义value！" << false << 2;
        QTest::newRow("dictionary without code") << otherPassing().code(3, "")
                                                 << "查看页面第3行取数方式为数据字典，但是没有定义数据字典编码！" << false << 3;
        QTest::newRow("dictionary with a value field") << otherPassing().code(3, "").service(3, "", "", "name")
                                                       << "" << true << 3;
        QTest::newRow("no attachment type") << otherPassing().attachment().fjCell(1, 3, "") << "附件第1行类型不能为空！"
                                            << true << 3;
        QTest::newRow("count empty") << otherPassing().attachment().attachment().fjCell(2, 4, "")
                                     << "附件第2行最多个数必须为数字！" << true << 3;
        QTest::newRow("count fraction") << otherPassing().attachment().fjCell(1, 4, "1.5") << "附件第1行最多个数必须为数字！"
                                        << true << 3;
        QTest::newRow("count negative") << otherPassing().attachment().fjCell(1, 4, "-1") << "" << true << 3;
        QTest::newRow("no attachment description") << otherPassing().attachment().fjCell(1, 7, "")
                                                   << "附件第1行描述不能为空！" << true << 3;
    }

    void otherCheckFailures()
    {
        QFETCH(OtherCase, input);
        QFETCH(QString, message);
        QFETCH(bool, viewsStored);
        QFETCH(int, lastViewRow);
        TModelCode model;
        fillNoticeModel(model);
        TFj previous;
        previous.Description = QStringLiteral("旧");
        model.Fjs = {previous};
        model.ViewTypes.Put(QStringLiteral("old"), std::make_shared<TViewType>());

        QString msg;
        int lastRow = -1;
        const bool ok = checkOtherPage(model, input.Page, input.arrays, msg, lastRow);
        QCOMPARE(msg, message);
        QCOMPARE(ok, message.isEmpty());
        QCOMPARE(!model.ViewTypes.contains(QStringLiteral("old")), viewsStored);
        if (viewsStored)
            QCOMPARE(model.ViewTypes.Keys, QStringList({"title", "dept.name", "sendDate"}));
        if (ok) {
            QCOMPARE(model.Fjs.size(), input.Page.attachmentRows.size());
            QVERIFY(model.Fjs.isEmpty() || model.Fjs[0].Description != QStringLiteral("旧"));
        }
        else
            QCOMPARE(model.Fjs[0].Description, QStringLiteral("旧"));
        QCOMPARE(lastRow, lastViewRow);
    }

    void generateTargetsCheck_data()
    {
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("largeName");
        QTest::addColumn<QString>("pack");
        QTest::addColumn<bool>("ok");
        QTest::newRow("inside") << "/p" << "/p/src/com/a" << "a" << "A" << "com.a" << true;
        QTest::newRow("project with closing slash") << "/p/" << "/p/src/com/a" << "a" << "A" << "com.a" << true;
        QTest::newRow("project itself") << "/p" << "/p" << "a" << "A" << "com.a" << false;
        QTest::newRow("sibling with same prefix") << "/p" << "/p2/src/com/a" << "a" << "A" << "com.a" << false;
        QTest::newRow("dots in path") << "/p" << "/p/src/../../etc" << "a" << "A" << "com.a" << false;
        QTest::newRow("empty project") << "" << "/p/src/com/a" << "a" << "A" << "com.a" << false;
        QTest::newRow("blank name") << "/p" << "/p/src/com/a" << " " << "A" << "com.a" << false;
        QTest::newRow("dots in large name") << "/p" << "/p/src/com/a" << "a" << "../A" << "com.a" << false;
        QTest::newRow("dots in package") << "/p" << "/p/src/com/a" << "a" << "A" << "com..a" << false;
    }

    void generateTargetsCheck()
    {
        QFETCH(QString, project);
        QFETCH(QString, module);
        QFETCH(QString, name);
        QFETCH(QString, largeName);
        QFETCH(QString, pack);
        QFETCH(bool, ok);
        TModelCode model;
        model.ProjectPath = project;
        model.ModelPath = module;
        model.ModelName = name;
        model.ModelLargeName = largeName;
        model.ModelPack = pack;
        QString msg;
        QCOMPARE(checkGenerateTargets(model, msg), ok);
        QCOMPARE(msg.isEmpty(), ok);
    }
};

CODER_LOGIC_TEST_MAIN(TestPageChecks)
#include "tst_pagechecks.moc"
