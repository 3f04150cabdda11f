#include "ModelBuilders.h"
#include "TestBase.h"

#include "generator/JavaDocuments.h"
#include "generator/ModuleDocument.h"
#include "generator/OutputEntries.h"
#include "model/HbmMapping.h"
#include "core/Errors.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <functional>

namespace {

using Filler = std::function<void(TModelCode &)>;

const QDate day(2026, 3, 5);

QString U(const char *s) { return QString::fromUtf8(s); }

const QString H = U(R"({"pacname":"com.acme.oa.notice","modelChname":"通知公告","modelName":"notice","company":"艾克米","author":"张三")");
const QString D = QStringLiteral(R"("date":"2026-03-05")");

using namespace ModelBuilders;

void addFj(TModelCode &m, const QString &prefix, const QString &suffix)
{
    TFj f;
    f.Prefix = prefix;
    f.Suffix = suffix;
    f.MaxCount = 3;
    m.Fjs.append(f);
}

void Base(TModelCode &m)
{
    m.ModelPack = "com.acme.oa.notice";
    m.ModelCNName = U("通知公告");
    m.ModelName = "notice";
    m.ModelLargeName = "Notice";
    m.Company = U("艾克米");
    m.Author = U("张三");
    m.IdPrototype = std::make_shared<TPrototype>();
    m.IdPrototype->Kind = "id";
    m.IdPrototype->Name = "id";
    m.IdPrototype->JavaType = "java.lang.Long";
    m.IdPrototype->Generated = true; // as a mapping with a generator gives it
    auto dept = std::make_shared<TModel>();
    dept->Name = "Dept";
    dept->ClassName = "com.acme.oa.dept.domain.Dept";
    m.Models.Put("Dept", dept);
}

void filled(TModelCode &m)
{
    Base(m);
    m.Mobile = true;
    m.MobileTitle = "title";
    addFormField(m, "title", "java.lang.String");
    addFormField(m, "readCount", "java.lang.Integer");
    addFormField(m, "publishDate", "java.util.Date");
    addFormField(m, "weight", "long");
    addFormField(m, "kind", "string");
    addFormField(m, "dept.id", "java.lang.Long", "dept");
    addFormField(m, "dept.name", "java.lang.String", "dept");
    addCondition(m, "title", "LIKE", "title");
    addCondition(m, "dept.id", "EQ", "deptId");
    addFj(m, "notice", "doc");
    addFj(m, "img", "jpg");
}

void empty(TModelCode &m)
{
    Base(m);
    m.ShowAsTree = true;
}

void one(TModelCode &m)
{
    Base(m);
    addFormField(m, "title", "java.lang.String");
    addCondition(m, "title", "LIKE", "title");
    addFj(m, "notice", "doc");
}

void onlyAssociated(TModelCode &m)
{
    Base(m);
    addFormField(m, "dept.name", "java.lang.String", "dept");
}

// A form field, a query condition and view fields with fetched values: a
// row fetching nothing, one from an entity the project does not know.
void fetched(TModelCode &m)
{
    one(m);
    m.Models.Get("Dept")->ServiceBeanId = "deptService";
    m.FormTypes.Get("title")->FetchMode = FetchDictionary;
    m.FormTypes.Get("title")->DicCode = "KIND";
    addCondition(m, "dept.id", "EQ", "deptId");
    m.QueryConditionTypes.Get("deptId")->FetchMode = FetchDynamic;
    *m.QueryConditionTypes.Get("deptId")->Service = TService{"dept", "id", "name", "parentId"};
    const QList<QPair<QString, int>> views{{"title", FetchNone}, {"kind", FetchStatic}, {"dept.id", FetchDynamic}};
    for (const auto &v : views) {
        auto row = std::make_shared<TViewType>();
        row->Field = v.first;
        row->FetchMode = v.second;
        m.ViewTypes.Put(v.first, row);
    }
    m.ViewTypes.Get("kind")->StaticData->Put("a", U("甲"));
    m.ViewTypes.Get("dept.id")->Service->Service = "Org";
}

const QString filledLinks = QStringLiteral(
    R"("LinkTypes":[{"className":"dept","pacName":"com.acme.oa.dept.domain.Dept","name":"dept.id","path":"dept.id"},)"
    R"({"className":"dept","pacName":"com.acme.oa.dept.domain.Dept","name":"dept.name","path":"dept.name"}])");

} // namespace

Q_DECLARE_METATYPE(Filler)

class TestJavaDocuments : public QObject
{
    Q_OBJECT

private slots:
    void exactText_data()
    {
        QTest::addColumn<Filler>("fill");
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("expected");

        // A filled module.
        QTest::newRow("filled 0 delete") << Filler(filled) << 0
            << H + R"(,"fjs":[{"qz":"notice","hz":"doc"},{"qz":"img","hz":"jpg"}],"prototype":"id","hasfj":true,)" + D + "}";
        QTest::newRow("filled 1 save") << Filler(filled) << 1
            << H + "," + D + R"(,"mobile":true,"prototype":"id","FormTypes":[{"nottype":true,"name":"title"},)"
                   R"({"type":"new Integer","name":"readCount"},{"type":"new Date","name":"publishDate"},)"
                   R"({"type":"new long","name":"weight"},{"type":"new string","name":"kind"}],)" + filledLinks + "}";
        QTest::newRow("filled 2 show") << Filler(filled) << 2
            << H + "," + D + R"(,"showAsTree":"false","showList":"true","prototype":"id","mobile":true,)"
                   R"("mobileId":"id","mobileTitle":"title","FormTypes":[{"name":"title"},{"name":"readCount"},)"
                   R"({"name":"publishDate"},{"name":"weight"},{"name":"kind"}],)" + filledLinks
                   + R"(,"ConditionTypes":[{"dataname":"title","eq":"LIKE","name":"title"},)"
                     R"({"dataname":"dept.id","eq":"EQ","name":"deptId"}],"condition":true})";
        for (int e = 3; e <= 6; ++e)
            QTest::newRow(qPrintable(QStringLiteral("filled %1 plain").arg(e))) << Filler(filled) << e << H + "," + D + "}";
        QTest::newRow("filled 7 condition form") << Filler(filled) << 7
            << H + "," + D + R"(,"ConditionTypes":[{"name":"title"},{"name":"deptId"}]})";
        QTest::newRow("filled 8 form") << Filler(filled) << 8
            << H + "," + D + R"(,"FormTypes":[{"name":"title"},{"name":"readCount"},{"name":"publishDate"},)"
                   R"({"name":"weight"},{"name":"kind"},{"name":"dept.id"},{"name":"dept.name"}]})";
        QTest::newRow("filled 9 spring") << Filler(filled) << 9
            << QString(R"({"pacname":"com.acme.oa.notice","modelName":"notice"})");
        QTest::newRow("filled 10 struts") << Filler(filled) << 10
            << QString(R"({"pacname":"com.acme.oa.notice","modelName":"notice","condition":true})");

        // Empty collections.
        QTest::newRow("empty 0") << Filler(empty) << 0 << H + R"(,"fjs":[],)" + D + "}";
        QTest::newRow("empty 1") << Filler(empty) << 1
            << H + "," + D + R"(,"mobile":false,"prototype":"id","FormTypes":[],"LinkTypes":[]})";
        QTest::newRow("empty 2") << Filler(empty) << 2
            << H + "," + D + R"(,"showAsTree":"true","showList":"false","prototype":"id","mobile":false,)"
                   R"("mobileId":"id","mobileTitle":"","FormTypes":[],"LinkTypes":[],"ConditionTypes":[],"condition":false})";
        QTest::newRow("empty 7") << Filler(empty) << 7 << H + "," + D + R"(,"ConditionTypes":[]})";
        QTest::newRow("empty 8") << Filler(empty) << 8 << H + "," + D + R"(,"FormTypes":[]})";
        QTest::newRow("empty 10") << Filler(empty) << 10
            << QString(R"({"pacname":"com.acme.oa.notice","modelName":"notice","condition":false})");

        // One element: no comma inside the brackets.
        QTest::newRow("one 0") << Filler(one) << 0
            << H + R"(,"fjs":[{"qz":"notice","hz":"doc"}],"prototype":"id","hasfj":true,)" + D + "}";
        QTest::newRow("one 1") << Filler(one) << 1
            << H + "," + D + R"(,"mobile":false,"prototype":"id","FormTypes":[{"nottype":true,"name":"title"}],"LinkTypes":[]})";
        QTest::newRow("one 2") << Filler(one) << 2
            << H + "," + D + R"(,"showAsTree":"false","showList":"true","prototype":"id","mobile":false,)"
                   R"("mobileId":"id","mobileTitle":"","FormTypes":[{"name":"title"}],"LinkTypes":[],)"
                   R"("ConditionTypes":[{"dataname":"title","eq":"LIKE","name":"title"}],"condition":true})";
        QTest::newRow("one 7") << Filler(one) << 7 << H + "," + D + R"(,"ConditionTypes":[{"name":"title"}]})";
        QTest::newRow("one 8") << Filler(one) << 8 << H + "," + D + R"(,"FormTypes":[{"name":"title"}]})";

        // Only associated fields.
        const QString link = QStringLiteral(
            R"("LinkTypes":[{"className":"dept","pacName":"com.acme.oa.dept.domain.Dept","name":"dept.name","path":"dept.name"}])");
        QTest::newRow("associated 1") << Filler(onlyAssociated) << 1
            << H + "," + D + R"(,"mobile":false,"prototype":"id","FormTypes":[],)" + link + "}";
        QTest::newRow("associated 8") << Filler(onlyAssociated) << 8
            << H + "," + D + R"(,"FormTypes":[{"name":"dept.name"}]})";

        // The linked entity's id is marked, whatever its name.
        const QString keyed = QStringLiteral(
            R"("LinkTypes":[{"className":"dept","pacName":"com.acme.oa.dept.domain.Dept","name":"dept.code","path":"dept.code","key":true},)"
            R"({"className":"dept","pacName":"com.acme.oa.dept.domain.Dept","name":"dept.name","path":"dept.name"}])");
        const Filler linkedId = [](TModelCode &m) {
            onlyAssociated(m);
            addFormField(m, "dept.code", "java.lang.String", "dept");
            m.Prototypes.Get("dept.code")->Kind = "id";
            m.FormTypes.Keys.move(1, 0);
            m.FormTypes.Values.move(1, 0);
        };
        QTest::newRow("linked id 1") << linkedId << 1
            << H + "," + D + R"(,"mobile":false,"prototype":"id","FormTypes":[],)" + keyed + "}";
        // A key the user types is marked for the save action only.
        const Filler assigned = [](TModelCode &m) {
            one(m);
            m.IdPrototype->Generated = false;
        };
        QTest::newRow("assigned id 1") << assigned << 1
            << H + "," + D + R"(,"mobile":false,"prototype":"id","assignedId":true,)"
                   R"("FormTypes":[{"nottype":true,"name":"title"}],"LinkTypes":[]})";
        QTest::newRow("assigned id 2") << assigned << 2
            << H + "," + D + R"(,"showAsTree":"false","showList":"true","prototype":"id","mobile":false,)"
                   R"("mobileId":"id","mobileTitle":"","FormTypes":[{"name":"title"}],"LinkTypes":[],)"
                   R"("ConditionTypes":[{"dataname":"title","eq":"LIKE","name":"title"}],"condition":true})";
        // Fetched rows follow "condition": the form fields', the conditions'
        // (by alias) and the view fields'; a row fetching nothing is left out.
        QTest::newRow("fetched 2") << Filler(fetched) << 2
            << H + "," + D + R"(,"showAsTree":"false","showList":"true","prototype":"id","mobile":false,)"
                   R"("mobileId":"id","mobileTitle":"","FormTypes":[{"name":"title"}],"LinkTypes":[],)"
                   R"("ConditionTypes":[{"dataname":"title","eq":"LIKE","name":"title"},{"dataname":"dept.id","eq":"EQ","name":"deptId"}],)"
                   R"("condition":true,"FetchTypes":[{"name":"title","diccode":"KIND"}],)"
                   R"("ConditionFetchTypes":[{"name":"deptId","service":"deptService","keyField":"id","valueField":"name"}],)"
                   R"("ViewFetchTypes":[{"name":"kind","StringArr":[{"key":"a","value":"甲"}]},)"
                   R"({"name":"dept.id","service":"","keyField":"","valueField":""}]})";
        QTest::newRow("linked id 2") << linkedId << 2
            << H + "," + D + R"(,"showAsTree":"false","showList":"true","prototype":"id","mobile":false,)"
                   R"("mobileId":"id","mobileTitle":"","FormTypes":[],)" + keyed + R"(,"ConditionTypes":[],"condition":false})";
    }

    void exactText()
    {
        QFETCH(Filler, fill);
        QFETCH(int, entry);
        QFETCH(QString, expected);
        TModelCode m;
        fill(m);
        const QString doc = buildModuleDocument(entry, m, day);
        QCOMPARE(doc, expected);
        // Every document is well-formed JSON.
        QJsonParseError error;
        QJsonDocument::fromJson(doc.toUtf8(), &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
    }

    // Model text can neither break the document nor reach the page's script.
    void escapesQuotesBackslashesAndControls()
    {
        QCOMPARE(ModuleDoc::escape(U("a\"b\\c\nd\re\tf\x01g\x1fh中文/<'>")),
                 U("a\\\"b\\\\c\\nd\\re\\tf\\u0001g\\u001fh中文/<'>"));
        TModelCode m;
        Base(m);
        m.ModelCNName = U("通\"知\\\n");
        m.Author = U("</script><script>alert(1)</script>");
        const QString doc = buildModuleDocument(3, m, day);
        const QString quoted = U("\"modelChname\":\"通\\\"知\\\\\\n\"");
        QVERIFY(doc.contains(quoted));
        const QJsonDocument parsed = QJsonDocument::fromJson(doc.toUtf8());
        QVERIFY(parsed.isObject());
        QCOMPARE(parsed.object().value("modelChname").toString(), m.ModelCNName);
        QCOMPARE(parsed.object().value("author").toString(), m.Author);
    }

    void headerVariants()
    {
        TModelCode m;
        Base(m);
        const QString pageHeader = U(R"({"modelChname":"通知公告","modelName":"notice","company":"艾克米","author":"张三"})");
        const QString date = QStringLiteral(R"("date":"2026-12-01")");
        const QString empty = QStringLiteral(R"("a":[])");
        const QString quotedNum = QStringLiteral(R"("n":"140")");
        const QString num = QStringLiteral(R"("n":7)");
        const QString quotedBool = QStringLiteral(R"("b":"false")");
        QCOMPARE(ModuleDoc::object(ModuleDoc::pageHeader(m)), pageHeader);
        QCOMPARE(ModuleDoc::date(QDate(2026, 12, 1)), date);
        QCOMPARE(ModuleDoc::arr("a", {}), empty);
        QCOMPARE(ModuleDoc::quotedNum("n", 140), quotedNum);
        QCOMPARE(ModuleDoc::num("n", 7), num);
        QCOMPARE(ModuleDoc::quotedBool("b", false), quotedBool);
        for (int e : {9, 10}) {
            const QString doc = buildModuleDocument(e, m, day);
            for (const char *key : {"modelChname", "company", "author", "date"})
                QVERIFY2(!doc.contains(QLatin1String(key)), key);
        }
    }

    void failsWithReason_data()
    {
        QTest::addColumn<Filler>("fill");
        QTest::addColumn<QList<int>>("failing");
        QTest::addColumn<QList<int>>("passing");
        QTest::newRow("no id, attachments")
            << Filler([](TModelCode &m) { filled(m); m.IdPrototype.reset(); })
            << QList<int>{0, 1, 2} << QList<int>{3, 7, 8, 9, 10};
        QTest::newRow("no id, no attachments")
            << Filler([](TModelCode &m) { empty(m); m.IdPrototype.reset(); })
            << QList<int>{1, 2} << QList<int>{0, 8};
        QTest::newRow("field without prototype")
            << Filler([](TModelCode &m) { filled(m); m.FormTypes.Values[1]->Prototype.reset(); })
            << QList<int>{1, 2} << QList<int>{0, 7, 8};
        QTest::newRow("unknown association entity")
            << Filler([](TModelCode &m) { filled(m); m.Models.Clear(); })
            << QList<int>{1, 2} << QList<int>{0, 8, 10};
        QTest::newRow("association named unlike its entity")
            << Filler([](TModelCode &m) { onlyAssociated(m); m.FormTypes.Values[0]->Prototype->Owner = "department"; })
            << QList<int>{1, 2} << QList<int>{8};
    }

    void failsWithReason()
    {
        QFETCH(Filler, fill);
        QFETCH(QList<int>, failing);
        QFETCH(QList<int>, passing);
        TModelCode m;
        fill(m);
        for (int e : failing) {
            bool thrown = false;
            try {
                buildModuleDocument(e, m, day);
            } catch (const CoderError &err) {
                thrown = !err.message().isEmpty();
            }
            QVERIFY2(thrown, qPrintable(QString::number(e)));
        }
        for (int e : passing)
            QVERIFY(!buildModuleDocument(e, m, day).isEmpty());
    }

    // A department read from its mapping file links its creator and its parent
    // department: association properties named unlike their entities. The
    // parent's class is short, in the mapping's package; the creator's is full.
    void linkedEntitiesFromMappingFiles_data()
    {
        QTest::addColumn<QStringList>("beans"); // the entities with a service bean
        QTest::addColumn<bool>("smallKeys");
        QTest::newRow("department has a service bean") << QStringList{"Dept"} << false;
        QTest::newRow("no service beans") << QStringList{} << false;
        QTest::newRow("both have one") << QStringList{"Dept", "User"} << false;
        QTest::newRow("entities keyed in small letters") << QStringList{"Dept", "User"} << true;
    }

    void linkedEntitiesFromMappingFiles()
    {
        QFETCH(QStringList, beans);
        QFETCH(bool, smallKeys);
        QTemporaryDir dir;
        for (const QString entity : {"Dept", "User"})
            writeFile(dir.filePath(entity + ".hbm.xml"), readFile(fixturePath("mapping/linked/" + entity + ".hbm.xml")));
        TModelCode m;
        m.ModelPack = "com.acme.sys";
        m.ModelCNName = U("部门");
        m.ModelName = "dept";
        m.ModelLargeName = "Dept";
        m.HibernatePath = dir.path() + "/";
        m.HibernateFileName = dir.filePath("Dept.hbm.xml");
        ReadHbmMapping(QString(), QString(), m, QString());
        for (const QString &name : beans) {
            auto entity = std::make_shared<TModel>();
            entity->Name = name;
            entity->HbmFile = dir.filePath(name + ".hbm.xml");
            ReadHbmClassName(entity->HbmFile, entity->ClassName);
            const QString key = ShortClassName(entity->ClassName);
            m.Models.Put(smallKeys ? key.toLower() : key, entity);
        }
        for (const QString field : {"name", "creator.id", "creator.loginName", "parentDept.id", "parentDept.name"}) {
            auto f = std::make_shared<TFormType>();
            f->Field = field;
            f->Prototype = m.Prototypes.Get(field);
            QVERIFY2(f->Prototype, qPrintable(field));
            m.FormTypes.Put(field, f);
        }
        const QString links = QStringLiteral(
            R"("LinkTypes":[{"className":"creator","pacName":"com.acme.sys.domain.User","name":"creator.id","path":"creator.id","key":true},)"
            R"({"className":"creator","pacName":"com.acme.sys.domain.User","name":"creator.loginName","path":"creator.loginName"},)"
            R"({"className":"parentDept","pacName":"com.acme.sys.domain.Dept","name":"parentDept.id","path":"parentDept.id","key":true},)"
            R"({"className":"parentDept","pacName":"com.acme.sys.domain.Dept","name":"parentDept.name","path":"parentDept.name"}])");
        auto build = [&m](int entry) {
            try {
                return buildModuleDocument(entry, m, day);
            } catch (const CoderError &e) {
                return e.message();
            }
        };
        const QString save = build(1);
        QVERIFY2(save.endsWith(R"("FormTypes":[{"nottype":true,"name":"name"}],)" + links + "}"), qPrintable(save));
        const QString show = build(2);
        QVERIFY2(show.contains(R"("FormTypes":[{"name":"name"}],)" + links + R"(,"ConditionTypes":[])"), qPrintable(show));
    }

    void associationLookupIgnoresCase()
    {
        TModelCode m;
        onlyAssociated(m);
        QVERIFY(buildModuleDocument(1, m, day).contains(QLatin1String("com.acme.oa.dept.domain.Dept")));
    }
};

CODER_LOGIC_TEST_MAIN(TestJavaDocuments)
#include "tst_javadocuments.moc"
