#include "TestBase.h"

#include "model/ModelLib.h"

#include <QCoreApplication>

namespace {

PrototypePtr Field(const QString &name)
{
    auto p = std::make_shared<TPrototype>();
    p->Name = name;
    return p;
}

} // namespace

class TestModelLib : public QObject
{
    Q_OBJECT

private slots:
    void putReplacesWithoutRegardToCase_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("ascii") << "Name" << "NAME";
        QTest::newRow("same") << "Name" << "Name";
        QTest::newRow("non-ascii letters") << QString::fromUtf8("Äb") << QString::fromUtf8("äB");
    }

    void putReplacesWithoutRegardToCase()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);

        TStringArr texts;
        texts.Put(first, "a");
        texts.Put(second, "b");
        QCOMPARE(texts.Keys, QStringList({first}));
        QCOMPARE(texts.Values, QList<QString>({"b"}));
        QCOMPARE(texts.Count(), 1);

        TPrototypes fields;
        const PrototypePtr a = Field("a");
        const PrototypePtr b = Field("b");
        fields.Put(first, a);
        fields.Put(second, b);
        QCOMPARE(fields.Keys, QStringList({first}));
        QCOMPARE(fields.Count(), 1);
        QCOMPARE(fields.Get(second), b);
        QCOMPARE(a->Name, QString("a")); // the replaced item is left alone
    }

    // A key is found exactly when a case-insensitive comparison calls it equal.
    void keysMatchAsTextComparisonDoes_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("sought");
        auto u = [](const char *s) { return QString::fromUtf8(s); };
        QTest::newRow("final sigma") << u("ΣΟΦΙΑ") << u("σοφιας");
        QTest::newRow("sigma") << u("Σ") << u("σ");
        QTest::newRow("kelvin sign") << u("\u212A") << "k";
        QTest::newRow("capital sharp s") << u("\u1E9E") << u("ß");
        QTest::newRow("sharp s and ss") << u("ß") << "ss";
        QTest::newRow("dotted capital I") << u("\u0130") << "i";
        QTest::newRow("dotless i") << u("\u0131") << "I";
        QTest::newRow("title case digraph") << u("\u01C5") << u("\u01C6");
        QTest::newRow("deseret, outside the basic plane") << u("\U00010400x") << u("\U00010428X");
        QTest::newRow("cyrillic") << u("Дело") << u("дЕЛО");
        QTest::newRow("lone surrogate") << QString(QChar(0xD801)) + "A" << QString(QChar(0xD801)) + "a";
        QTest::newRow("different lengths") << "ab" << "abc";
        QTest::newRow("empty") << "" << "";
    }

    void keysMatchAsTextComparisonDoes()
    {
        QFETCH(QString, stored);
        QFETCH(QString, sought);
        const bool equal = stored.compare(sought, Qt::CaseInsensitive) == 0;
        TStringArr texts;
        texts.Put("other", "o");
        texts.Put(stored, "v");
        QCOMPARE(texts.contains(sought), equal);
        QCOMPARE(texts.Get(sought), equal ? QString("v") : QString());
        texts.Put(sought, "w");
        QCOMPARE(texts.Count(), equal ? 2 : 3);
        QCOMPARE(texts.Get(stored), equal ? QString("w") : QString("v"));
    }

    // Keys and items are public: what is edited there directly is what look-ups see.
    void directEditsOfKeysAreSeen()
    {
        TStringArr texts;
        for (const QString key : {"a", "b", "c"})
            texts.Put(key, key + "1");
        texts.Keys.move(2, 0);
        texts.Values.move(2, 0);
        QCOMPARE(texts.indexOf("C"), 0);
        QCOMPARE(texts.Get("a"), QString("a1"));
        texts.Keys[1] = "z";
        QCOMPARE(texts.Get("Z"), QString("a1"));
        QVERIFY(!texts.contains("a"));
        texts.Keys.removeAt(0);
        texts.Values.removeAt(0);
        QCOMPARE(texts.indexOf("b"), 1);
        texts.Keys.append("d");
        texts.Values.append("d1");
        QCOMPARE(texts.Get("D"), QString("d1"));
        // Duplicates put there by hand: the first one counts, as a search from the start finds it.
        texts.Keys.append("Z");
        texts.Values.append("z2");
        QCOMPARE(texts.indexOf("z"), 0);

        // A copy is a collection of its own.
        TStringArr copy = texts;
        copy.Put("e", "e1");
        copy.Keys[0] = "y";
        QVERIFY(!texts.contains("e") && texts.contains("z") && !texts.contains("y"));
        QVERIFY(copy.contains("e") && copy.contains("y"));
        texts.Clear();
        QVERIFY(!texts.contains("z") && texts.Count() == 0);
        QCOMPARE(copy.Count(), 5);
    }

    void newKeysAreAppendedInOrder()
    {
        TListTypes list;
        auto one = std::make_shared<TListType>();
        auto two = std::make_shared<TListType>();
        auto three = std::make_shared<TListType>();
        list.Put("b", one);
        list.Put("a", two);
        list.Put("c", three);
        list.Put("A", one);
        QCOMPARE(list.Keys, QStringList({"b", "a", "c"}));
        QCOMPARE(list.Values, QList<ListTypePtr>({one, one, three}));
        QCOMPARE(list.Count(), 3);
    }

    void deleteKeepsKeysAndItemsPaired()
    {
        TStringArr texts;
        texts.Put("1", "one");
        texts.Put("2", "two");
        texts.Put("3", "three");
        texts.Delete("2");
        QCOMPARE(texts.Keys, QStringList({"1", "3"}));
        QCOMPARE(texts.Values, QList<QString>({"one", "three"}));
        QCOMPARE(texts.Get("3"), QString("three"));

        texts.Delete("absent");
        QCOMPARE(texts.Keys, QStringList({"1", "3"}));
        QCOMPARE(texts.Values, QList<QString>({"one", "three"}));

        texts.Delete("1");
        texts.Delete("3");
        QCOMPARE(texts.Count(), 0);
        QCOMPARE(texts.Values.size(), 0);
    }

    void getOfAbsentKeyIsEmpty()
    {
        TStringArr texts;
        texts.Put("k", "v");
        QString value = "stale";
        texts.Get("absent", value);
        QCOMPARE(value, QString());
        texts.Get("K", value);
        QCOMPARE(value, QString("v"));
        QCOMPARE(texts.Get("absent"), QString());

        TPrototypes fields;
        fields.Put("id", Field("id"));
        QVERIFY(!fields.Get("name"));
        QVERIFY(fields.Get("ID"));

        TModels models;
        QVERIFY(!models.Get("Notice"));
        models.Put("Notice", std::make_shared<TModel>());
        QVERIFY(models.Get("notice"));
    }

    void clearForgetsItemsOthersStillUse()
    {
        TServiceAdvance advance;
        ServicePtr service = std::make_shared<TService>();
        service->Service = "Dept";
        advance.Put("Dept_id", service);
        auto condition = std::make_shared<TConditionType>();
        condition->Service = service;

        advance.Clear();
        QCOMPARE(advance.Count(), 0);
        QCOMPARE(advance.Values.size(), 0);
        QCOMPARE(condition->Service->Service, QString("Dept"));
        advance.Put("x", service);
        QCOMPARE(advance.Keys, QStringList({"x"}));
    }

    void moduleDescriptionStartsEmpty()
    {
        const TModelCode model;
        QVERIFY(!model.Mobile && !model.ChangeHibernate && !model.Dynamic && !model.ShowAsTree);
        QVERIFY(!model.ShowExport && !model.CheckBox && !model.RowNumbers);
        for (const QString &text : {model.MobilePath, model.MobileTitle, model.ProjectPath, model.ModelPath,
                                    model.ModelPack, model.ModelLargeName, model.ModelJava, model.ModelName,
                                    model.HibernateFileName, model.ModelCNName, model.HibernatePath, model.Author,
                                    model.Company, model.OneToMany, model.ManyToOne, model.SpringPath,
                                    model.TreeParentField, model.TreeNodeField})
            QVERIFY(text.isEmpty());
        QCOMPARE(model.Prototypes.Count() + model.ConditionTypes.Count() + model.ListTypes.Count()
                     + model.QueryConditionTypes.Count() + model.FormTypes.Count() + model.Models.Count()
                     + model.ViewTypes.Count() + model.ServiceAdvance.Count(),
                 0);
        QVERIFY(model.AssocIdNames.isEmpty() && model.FieldNames.isEmpty() && model.VisitedClasses.isEmpty());
        QVERIFY(model.SpringFiles.isEmpty());
        QVERIFY(model.FormRule.NeedCheck);
        QCOMPARE(model.FormRule.Settings.Count(), 0);
        QVERIFY(!model.IdPrototype);
        QVERIFY(model.Fjs.isEmpty());
    }

    void clearEmptiesCollectionsOnly()
    {
        TModelCode model;
        model.ModelName = "notice";
        model.Dynamic = true;
        model.Mobile = true;
        const PrototypePtr id = Field("id");
        model.IdPrototype = id;
        model.Prototypes.Put("id", id);
        model.FieldNames << "id";
        model.AssocIdNames << "dept.id";
        model.VisitedClasses << "Dept";
        model.SpringFiles << "a.xml";
        auto condition = std::make_shared<TConditionType>();
        model.ConditionTypes.Put("title", condition);
        model.QueryConditionTypes.Put("title", condition);
        model.ListTypes.Put("title", std::make_shared<TListType>());
        model.FormTypes.Put("title", std::make_shared<TFormType>());
        model.ViewTypes.Put("title", std::make_shared<TViewType>());
        model.Models.Put("Dept", std::make_shared<TModel>());
        model.ServiceAdvance.Put("Dept_id", condition->Service);
        model.FormRule.Settings.Put("onCheck", "x");
        model.FormRule.Rules << "r";
        model.FormRule.Events << "e";
        model.FormRule.NeedCheck = false;
        model.Fjs << TFj();

        model.Clear();
        QCOMPARE(model.Prototypes.Count() + model.ConditionTypes.Count() + model.ListTypes.Count()
                     + model.QueryConditionTypes.Count() + model.FormTypes.Count() + model.Models.Count()
                     + model.ViewTypes.Count() + model.ServiceAdvance.Count(),
                 0);
        QVERIFY(model.FieldNames.isEmpty() && model.AssocIdNames.isEmpty() && model.VisitedClasses.isEmpty());
        QVERIFY(model.SpringFiles.isEmpty());
        QCOMPARE(model.FormRule.Settings.Count(), 0);
        QVERIFY(model.FormRule.Rules.isEmpty() && model.FormRule.Events.isEmpty());
        QVERIFY(!model.FormRule.NeedCheck);
        QCOMPARE(model.ModelName, QString("notice"));
        QVERIFY(model.Dynamic && model.Mobile);
        QCOMPARE(model.IdPrototype, id);
        QCOMPARE(model.Fjs.size(), 1);
        QCOMPARE(id->Name, QString("id"));
        QVERIFY(condition->Service);
    }

    void itemDefaults()
    {
        const TPrototype field;
        QVERIFY(!field.Generated);
        QVERIFY(field.Own);

        const TFormType a;
        const TFormType b;
        QVERIFY(a.Rule && b.Rule && a.Rule != b.Rule);
        QVERIFY(a.Rule->NeedCheck);
        QCOMPARE(a.FetchMode, int(FetchNone));
        QCOMPARE(a.FetchMode, 3);
        QVERIFY(a.StaticData && a.Service);
        QVERIFY(a.StaticData != b.StaticData && a.Service != b.Service);
        QCOMPARE(a.StaticData->Count(), 0);
        QVERIFY(!a.Prototype);

        const TListType column;
        QVERIFY(!column.Sortable);
        QCOMPARE(column.Width, 0);
        QCOMPARE(column.FetchMode, 3);

        const TModel entity;
        QCOMPARE(entity.Prototypes.Count(), 0);
    }

    void checkRuleClearKeepsNeedCheck_data()
    {
        QTest::addColumn<bool>("needCheck");
        QTest::newRow("false") << false;
        QTest::newRow("true") << true;
    }

    void checkRuleClearKeepsNeedCheck()
    {
        QFETCH(bool, needCheck);
        TCheckRule rule;
        QVERIFY(rule.NeedCheck);
        rule.NeedCheck = needCheck;
        rule.Settings.Put("k", "v");
        rule.Rules << "r";
        rule.Events << "e";
        rule.Clear();
        QCOMPARE(rule.NeedCheck, needCheck);
        QCOMPARE(rule.Settings.Count(), 0);
        QVERIFY(rule.Rules.isEmpty() && rule.Events.isEmpty());
    }
};

CODER_LOGIC_TEST_MAIN(TestModelLib)
#include "tst_modellib.moc"
