#include "TestBase.h"

#include "generator/OutputEntries.h"
#include "core/Errors.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>

namespace {

using Filler = std::function<void(TModelCode &)>;

const QDate day(2012, 9, 7);

QString U(const char *s) { return QString::fromUtf8(s); }

const QString H = U(R"({"modelChname":"用户","modelName":"user","company":"acme","author":"li","date":"2012-09-07")");

void Base(TModelCode &m)
{
    m.ModelPack = "com.acme.user"; // not part of the page documents
    m.ModelCNName = U("用户");
    m.ModelName = "user";
    m.Company = "acme";
    m.Author = "li";
    m.IdPrototype = std::make_shared<TPrototype>();
    m.IdPrototype->Kind = "id";
    m.IdPrototype->Name = "userId";
}

StringArrPtr pairs(const QList<QPair<QString, QString>> &pairs)
{
    auto arr = std::make_shared<TStringArr>();
    for (const auto &p : pairs)
        arr->Put(p.first, p.second);
    return arr;
}

FormTypePtr Form(TModelCode &m, const QString &key, const char *showType, const char *description, int fetch = FetchNone)
{
    auto f = std::make_shared<TFormType>();
    f->Field = key;
    f->ShowType = U(showType);
    f->Description = U(description);
    f->FetchMode = fetch;
    m.FormTypes.Put(key, f);
    return f;
}

ViewTypePtr view(TModelCode &m, const QString &field, const char *description, int fetch)
{
    auto v = std::make_shared<TViewType>();
    v->Field = field;
    v->Description = U(description);
    v->FetchMode = fetch;
    m.ViewTypes.Put(field, v);
    return v;
}

// Every display type and every way of fetching values, nothing validated.
void fields(TModelCode &m)
{
    Base(m);
    auto name = Form(m, "name", "普通文本框", "姓名");
    name->Rule->NeedCheck = false;
    name->Rule->Rules << "must:{}";
    Form(m, "dept.id", "树形菜单文本框", "部门", FetchDynamic)->Service->Service = "Dept";
    Form(m, "birthday", "时间控件文本框", "生日")->DateFormat = "yyyy-MM-dd";
    auto memo = Form(m, "memo", "文本域", "备注");
    memo->Rule->NeedCheck = false;
    memo->Rule->Rules << "maxlength:{params:'200'}";
    Form(m, "hid", "隐藏域", "隐藏");
    Form(m, "sex", "下拉框", "性别", FetchStatic)->StaticData = pairs({{"1", U("男")}, {"0", U("女")}, {"", ""}});
    Form(m, "hobby", "多选框", "爱好", FetchDictionary)->DicCode = "HOBBY";
    auto level = Form(m, "level", "单选框", "级别", FetchDictionary);
    level->StaticData = pairs({{"9", "x"}}); // unused outside static fetching
    Form(m, "content", "富文本框", "内容");
    m.MobileTitle = "name";
    view(m, "name", "姓名", FetchNone);
    view(m, "sex", "性别", FetchStatic)->StaticData = pairs({{"1", U("男")}});
    view(m, "dept.id", "部门", FetchDynamic);
    view(m, "hobby", "爱好", FetchDictionary)->DicCode = "HOBBY";
}

const QString fieldsFormTypes = U(R"("FormTypes":[)"
    R"({"普通文本框":true,"comment":"姓名","dataName":"name","timerCoder":"","must":true},)"
    R"({"树形菜单文本框":true,"comment":"部门","dataName":"dept.id","timerCoder":"","must":false},)"
    R"({"时间控件文本框":true,"comment":"生日","dataName":"birthday","timerCoder":"yyyy-MM-dd","must":false},)"
    R"({"文本域":true,"comment":"备注","dataName":"memo","timerCoder":"","must":false},)"
    R"({"隐藏域":true,"comment":"隐藏","dataName":"hid","timerCoder":"","must":false},)"
    R"({"下拉框":true,"comment":"性别","dataName":"sex","timerCoder":"","StringArr":[{"key":"1","value":"男"},{"key":"0","value":"女"},{"key":"","value":""}],"must":false},)"
    R"({"多选框":true,"comment":"爱好","dataName":"hobby","timerCoder":"","diccode":"HOBBY","must":false},)"
    R"({"单选框":true,"comment":"级别","dataName":"level","timerCoder":"","diccode":"","must":false},)"
    R"({"富文本框":true,"comment":"内容","dataName":"content","timerCoder":"","must":false}])");

const QString fieldsViewList = U(R"("viewList":[)"
    R"({"dataName":"name","data3":true,"comment":"姓名"},)"
    R"({"dataName":"sex","data0":true,"StringArr":[{"key":"1","value":"男"}],"comment":"性别"},)"
    R"({"dataName":"dept.id","data1":true,"comment":"部门"},)"
    R"({"dataName":"hobby","data2":true,"comment":"爱好"}])");

// Validated fields with settings, rule lines and events, and page-level settings.
void Rules(TModelCode &m)
{
    Base(m);
    auto name = Form(m, "name", "普通文本框", "姓名");
    name->Rule->Settings.Put("realName", U("姓名"));
    name->Rule->Settings.Put("valid", " ");
    name->Rule->Settings.Put("teachMessage", U("tip:请输入"));
    name->Rule->Rules << U("must:{message:'请填写'}") << "maxlength:{params:'20',isWarn:true}";
    name->Rule->Events << "onblur>checkName,";
    auto email = Form(m, "email", "普通文本框", "邮箱");
    email->Rule->Settings.Put("realName", U("邮箱"));
    email->Rule->Settings.Put("teachMessage", "\t\r\n");
    email->Rule->Rules << U("email:{message:'格式不对',isWarn:true}");
    email->Rule->Events << "onblur>a," << "onfocus>" << "onchange>b,x,y";
    auto age = Form(m, "age", "普通文本框", "年龄"); // rule lines, but not validated
    age->Rule->NeedCheck = false;
    age->Rule->Settings.Put("realName", U("年龄tip"));
    age->Rule->Rules << "must:{}";
    age->Rule->Events << "x>";
    auto phone = Form(m, "phone", "普通文本框", "电话"); // validated, no rule line
    phone->Rule->Settings.Put("realName", U("电话tip"));
    phone->Rule->Events << "y>";
    m.FormRule.Settings.Put("teachMessage", U("请检查"));
    m.FormRule.Settings.Put("showTeachMessage", "yes");
    m.FormRule.Settings.Put("onCheck", "check>");
    m.FormRule.Events << "onsubmit>save,";
}

const QString rulesNeedsName = U(R"("needs":[{"need":"must:{message:'请填写'}","adh":","},{"need":"maxlength:{params:'20',isWarn:true}","adh":""}])");
const QString rulesNeedsEmail = U(R"("needs":[{"need":"email:{message:'格式不对',isWarn:true}","adh":""}])");

const QString rulesFormTypes = U(R"("FormTypes":[)"
    R"({"普通文本框":true,"comment":"姓名","dataName":"name","timerCoder":"","must":true},)"
    R"({"普通文本框":true,"comment":"邮箱","dataName":"email","timerCoder":"","must":false},)"
    R"({"普通文本框":true,"comment":"年龄","dataName":"age","timerCoder":"","must":true},)"
    R"({"普通文本框":true,"comment":"电话","dataName":"phone","timerCoder":"","must":false}])");

// Attachments with and without a path; the last page-level setting is blank.
void attachments(TModelCode &m)
{
    Base(m);
    TFj photo;
    photo.FileType = "jpg|png";
    photo.Prefix = "img";
    photo.Suffix = "_s";
    photo.ShowAsImg = "1";
    photo.MaxCount = 3;
    photo.Path = "upload/img";
    photo.Description = U("照片");
    TFj doc;
    doc.FileType = "doc";
    doc.ShowAsImg = "0";
    doc.MaxCount = 0;
    doc.Description = U("文档");
    m.Fjs << photo << doc;
    m.FormRule.Settings.Put("teachMessage", U("请检查"));
    m.FormRule.Settings.Put("onCheck", " ");
}

const QString attachmentsFjs = U(R"("fjs":[)"
    R"({"name":"accfrm0","type":"jpg|png","qz":"img","hz":"_s","maxCount":"3","showAsImg":"1","height":"140","path":"/upload/img","comment":"照片"},)"
    R"({"name":"accfrm1","type":"doc","qz":"","hz":"","maxCount":"0","showAsImg":"0","height":"80","notpath":true,"comment":"文档"}])");

ConditionTypePtr condition(TModelCode &m, const QString &field, const char *showType, const char *description,
                            const QString &alias, int fetch = FetchNone)
{
    auto c = std::make_shared<TConditionType>();
    c->Field = field;
    c->ShowType = U(showType);
    c->Description = U(description);
    c->HqlAlias = alias;
    c->Operator = "LIKE";
    c->FetchMode = fetch;
    m.ConditionTypes.Put(field, c);
    m.QueryConditionTypes.Put(field, c);
    return c;
}

ListTypePtr column(TModelCode &m, const QString &key, const QString &field, const char *description, int width,
                    bool sortable, int fetch = FetchNone)
{
    auto l = std::make_shared<TListType>();
    l->Field = field;
    l->Description = U(description);
    l->Width = width;
    l->Sortable = sortable;
    l->FetchMode = fetch;
    m.ListTypes.Put(key, l);
    return l;
}

// A tree list with every kind of condition and column.
void treeList(TModelCode &m)
{
    Base(m);
    condition(m, "name", "普通文本框", "姓名", "u.name");
    condition(m, "birthday", "时间控件文本框", "生日", "u.birthday")->DateFormat = "yyyy-MM";
    condition(m, "sex", "下拉框", "性别", "u.sex", FetchStatic)->StaticData = pairs({{"1", U("男")}});
    condition(m, "type", "单选框", "类型", "u.type", FetchDictionary)->DicCode = "TYPE";
    condition(m, "dept", "树形菜单文本框", "部门", "u.dept.id", FetchDynamic);
    column(m, "name", "name", "姓名", 30, true);
    column(m, "sex", "sex", "性别", 10, false, FetchStatic)->StaticData = pairs({{"1", U("男")}, {"0", U("女")}});
    column(m, "type", "type", "类型", 20, false, FetchDictionary)->DicCode = "TYPE";
    column(m, "upper", "Name", "大写", 0, false);
    m.ShowAsTree = true;
    m.TreeParentField = "parentId";
    m.TreeNodeField = "name";
    m.CheckBox = true;
    m.RowNumbers = false;
    m.ShowExport = true;
    for (int i = 0; i < 7; ++i)
        Form(m, QString("f%1").arg(i), "普通文本框", "字段");
    for (int i = 0; i < 3; ++i)
        view(m, QString("v%1").arg(i), "字段", FetchNone);
}

// A plain numbered list; a dictionary condition without a code.
void plainList(TModelCode &m)
{
    Base(m);
    condition(m, "type", "下拉框", "类型", "t.code", FetchDictionary);
    column(m, "type", "type", "类型", 100, false, FetchDynamic);
    m.RowNumbers = true;
    m.TreeNodeField = "type"; // not shown as a tree: the column still says so
    Form(m, "type", "普通文本框", "类型");
}

// Text that JSON has to escape.
void quoted(TModelCode &m)
{
    Base(m);
    m.ModelCNName = U("用\"户\\");
    view(m, "a", "两\n行\t", FetchNone);
}

} // namespace

Q_DECLARE_METATYPE(Filler)

class TestPageDocuments : public QObject
{
    Q_OBJECT

private slots:
    void documents_data()
    {
        QTest::addColumn<Filler>("fill");
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("expected");

        const QString emptyForm = H + U(R"(,"formRules":[],"rules":[],"hasEvent":false,"FormTypes":[],"fjs":[],"nothasfj":true,)"
            R"("tip":false,"datepack":false,"dic":false,"lhg":false,"warn":false,"fck":false,"idName":"userId"})");
        QTest::newRow("empty form") << Filler(Base) << 11 << emptyForm;
        QTest::newRow("empty list") << Filler(Base) << 12
            << H + U(R"(,"prototype":"userId","showExport":false,"ConditionTypes":[],"ConditionTypesLength":false,)"
                     R"("showAsList":true,"showAsTree":false,"id":"userId","treeNode":"","checkbox":false,"num":false,"nonum":true,)"
                     R"("ListTypes":[],"datepack":false,"dic":false,"width":600,"formHeight":0,"viewHeight":0,"sort":false})");
        QTest::newRow("empty view") << Filler(Base) << 13 << H + U(R"(,"fjs":[],"viewList":[]})");
        QTest::newRow("empty mobile page") << Filler(Base) << 14
            << H + U(R"(,"mobileId":"userId","mobileTitle":"","viewList":[],"FormTypes":[]})");
        QTest::newRow("empty mobile script") << Filler(Base) << 15
            << H + U(R"(,"mobileId":"userId","mobileTitle":"","formRules":[]})");

        QTest::newRow("form fields") << Filler(fields) << 11
            << H + U(R"(,"formRules":[],"rules":[],"hasEvent":false,)") + fieldsFormTypes
                   + U(R"(,"fjs":[],"nothasfj":true,"tip":false,"datepack":true,"dic":true,"lhg":false,"warn":false,"fck":true,"idName":"userId"})");
        QTest::newRow("view fields") << Filler(fields) << 13 << H + U(R"(,"fjs":[],)") + fieldsViewList + "}";
        QTest::newRow("mobile page fields") << Filler(fields) << 14
            << H + U(R"(,"mobileId":"userId","mobileTitle":"name",)") + fieldsViewList + "," + fieldsFormTypes + "}";
        QTest::newRow("mobile script without rules") << Filler(fields) << 15
            << H + U(R"(,"mobileId":"userId","mobileTitle":"name","formRules":[]})");

        QTest::newRow("form rules") << Filler(Rules) << 11
            << H + U(R"(,"formRules":[)"
                     R"({"ruleName":"name","rules":[{"key":"realName","value":"姓名"},{"key":"teachMessage","value":"tip:请输入"}],)"
                     R"("hasEvent":true,"events":"onblur>checkName,",)") + rulesNeedsName + U(R"(,"dh":","},)"
                     R"({"ruleName":"email","rules":[{"key":"realName","value":"邮箱"}],)"
                     R"("hasEvent":true,"events":"onblur>a,,onfocus>,onchange>b,x,y",)") + rulesNeedsEmail + U(R"(,"dh":""}],)"
                     R"("rules":[{"key":"teachMessage","value":"请检查"},{"key":"showTeachMessage","value":"yes"},)"
                     R"({"key":"onCheck","value":"check>,lhgAlert"}],"hasEvent":true,"events":"onsubmit>save,",)") + rulesFormTypes
                   + U(R"(,"fjs":[],"nothasfj":true,"tip":true,"datepack":false,"dic":false,"lhg":true,"warn":true,"fck":false,"idName":"userId"})");
        QTest::newRow("mobile script rules") << Filler(Rules) << 15
            << H + U(R"(,"mobileId":"userId","mobileTitle":"","formRules":[)"
                     R"({"ruleName":"name",)") + rulesNeedsName + U(R"(,"dh":","},{"ruleName":"email",)") + rulesNeedsEmail
                   + U(R"(,"dh":""}]})");
        QTest::newRow("mobile page rules") << Filler(Rules) << 14
            << H + U(R"(,"mobileId":"userId","mobileTitle":"","viewList":[],)") + rulesFormTypes + "}";

        QTest::newRow("form attachments") << Filler(attachments) << 11
            << H + U(R"(,"formRules":[],"rules":[{"key":"teachMessage","value":"请检查"}],"hasEvent":false,"FormTypes":[],)")
                   + attachmentsFjs
                   + U(R"(,"hasfj":true,"prototype":"userId","tip":false,"datepack":false,"dic":false,"lhg":true,"warn":false,"fck":false,"idName":"userId"})");
        QTest::newRow("view attachments") << Filler(attachments) << 13
            << H + "," + attachmentsFjs + U(R"(,"prototype":"userId","viewList":[]})");

        QTest::newRow("tree list") << Filler(treeList) << 12
            << H + U(R"(,"prototype":"userId","showExport":true,"ConditionTypes":[)"
                     R"({"普通文本框":true,"comment":"姓名","dataName":"u.name","timerCoder":""},)"
                     R"({"时间控件文本框":true,"comment":"生日","dataName":"u.birthday","timerCoder":"yyyy-MM"},)"
                     R"({"下拉框":true,"comment":"性别","dataName":"u.sex","StringArr":[{"key":"1","value":"男"}],"timerCoder":""},)"
                     R"({"单选框":true,"comment":"类型","dataName":"u.type","diccode":"TYPE","timerCoder":""},)"
                     R"({"树形菜单文本框":true,"comment":"部门","dataName":"u.dept.id","timerCoder":""}],)"
                     R"("ConditionTypesLength":true,"showAsList":false,"showAsTree":true,"id":"userId","treeNode":"parentId",)"
                     R"("checkbox":true,"num":false,"nonum":true,"ListTypes":[)"
                     R"({"dataName":"name","DataLength":"30%","comment":"姓名","order":"true","orderTrue":true,"getData":false,"notgetData":true,"nodetext":true},)"
                     R"({"dataName":"sex","DataLength":"10%","comment":"性别","order":"false","orderTrue":false,"getData":true,"notgetData":false,)"
                     R"("data0":true,"StringArr":[{"key":"1","value":"男"},{"key":"0","value":"女"}],"nodetext":false},)"
                     R"({"dataName":"type","DataLength":"20%","comment":"类型","order":"false","orderTrue":false,"getData":false,"notgetData":true,"nodetext":false},)"
                     R"({"dataName":"Name","DataLength":"0%","comment":"大写","order":"false","orderTrue":false,"getData":false,"notgetData":true,"nodetext":false}],)"
                     R"("datepack":true,"dic":true,"width":600,"formHeight":280,"viewHeight":120,"sort":true})");
        QTest::newRow("plain list") << Filler(plainList) << 12
            << H + U(R"(,"prototype":"userId","showExport":false,"ConditionTypes":[)"
                     R"({"下拉框":true,"comment":"类型","dataName":"t.code","diccode":"","timerCoder":""}],)"
                     R"("ConditionTypesLength":true,"showAsList":true,"showAsTree":false,"id":"userId","treeNode":"",)"
                     R"("checkbox":false,"num":true,"nonum":false,"ListTypes":[)"
                     R"({"dataName":"type","DataLength":"100%","comment":"类型","order":"false","orderTrue":false,"getData":false,"notgetData":true,"nodetext":true}],)"
                     R"("datepack":false,"dic":false,"width":600,"formHeight":40,"viewHeight":0,"sort":false})");

        QTest::newRow("escaped text") << Filler(quoted) << 13
            << U("{\"modelChname\":\"用\\\"户\\\\\",\"modelName\":"
                 R"("user","company":"acme","author":"li","date":"2012-09-07",)"
                 R"("fjs":[],"viewList":[{"dataName":"a","data3":true,"comment":"两\n行\t"}]})");
    }

    void documents()
    {
        QFETCH(Filler, fill);
        QFETCH(int, entry);
        QFETCH(QString, expected);
        TModelCode model;
        fill(model);
        QCOMPARE(buildPageDocument(entry, model, day), expected);
    }

    // The date is the one handed in, always with two-digit month and day.
    void date()
    {
        TModelCode model;
        Base(model);
        QVERIFY(buildPageDocument(13, model, QDate(2024, 12, 31)).contains(",\"date\":\"2024-12-31\","));
        QVERIFY(buildPageDocument(15, model, QDate(2001, 1, 2)).contains(",\"date\":\"2001-01-02\","));
    }

    void mobileFormFieldsEqualFormPage()
    {
        TModelCode model;
        fields(model);
        const QString form = buildPageDocument(11, model, day);
        const QString page = buildPageDocument(14, model, day);
        const int at = form.indexOf("\"FormTypes\":");
        const QString part = form.mid(at, form.indexOf(",\"fjs\":") - at);
        QVERIFY(page.endsWith(part + "}"));
    }

    // The page's check method gains ",lhgAlert" once for warning rules, unless
    // it already shows messages another way.
    void warningSideEffect_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("ruleLine");
        QTest::addColumn<bool>("needCheck");
        QTest::addColumn<QString>("after");
        QTest::newRow("plain method") << true << "check>" << "must:{isWarn:true}" << true << "check>,lhgAlert";
        QTest::newRow("empty method") << true << "" << "must:{isWarn:true}" << true << ",lhgAlert";
        QTest::newRow("no method") << false << "" << "must:{isWarn:true}" << true << ",lhgAlert";
        QTest::newRow("has lhgAlert") << true << "x>lhgAlert" << "must:{isWarn:true}" << true << "x>lhgAlert";
        QTest::newRow("has alert") << true << "alert>" << "must:{isWarn:true}" << true << "alert>";
        QTest::newRow("has ymPrompt") << true << ">ymPrompt,x" << "must:{isWarn:true}" << true << ">ymPrompt,x";
        QTest::newRow("other case Alert") << true << "Alert>" << "must:{isWarn:true}" << true << "Alert>,lhgAlert";
        QTest::newRow("no warning") << true << "check>" << "must:{message:'m'}" << true << "check>";
        QTest::newRow("other case iswarn") << true << "check>" << "must:{iswarn:true}" << true << "check>";
        QTest::newRow("field not validated") << true << "check>" << "must:{isWarn:true}" << false << "check>";
    }

    void warningSideEffect()
    {
        QFETCH(bool, present);
        QFETCH(QString, before);
        QFETCH(QString, ruleLine);
        QFETCH(bool, needCheck);
        QFETCH(QString, after);
        for (const int entry : {11, 15}) {
            TModelCode model;
            Base(model);
            model.FormRule.Settings.Put("teachMessage", "t");
            if (present)
                model.FormRule.Settings.Put("onCheck", before);
            auto f = Form(model, "name", "普通文本框", "姓名");
            f->Rule->NeedCheck = needCheck;
            f->Rule->Rules << ruleLine << ruleLine;
            for (int round = 0; round < 3; ++round) {
                const QString doc = buildPageDocument(entry, model, day);
                QCOMPARE(model.FormRule.Settings.Get("onCheck"), after);
                const bool changed = after != before || !present;
                QCOMPARE(model.FormRule.Settings.Keys,
                         present || changed ? QStringList({"teachMessage", "onCheck"}) : QStringList({"teachMessage"}));
                if (entry == 11) {
                    QCOMPARE(doc.contains("\"warn\":true"), needCheck && ruleLine.contains("isWarn"));
                    QCOMPARE(doc.contains("\"lhg\":true"), after.contains("lhgAlert"));
                }
            }
        }
    }

    // The form page, then the mobile script in the same run, then the other
    // documents: the value grows once and only the two builders write it.
    void repeatedBuilds()
    {
        TModelCode model;
        Rules(model);
        for (const int entry : {11, 12, 13, 14, 15, 11, 15})
            buildPageDocument(entry, model, day);
        QCOMPARE(model.FormRule.Settings.Get("onCheck"), QString("check>,lhgAlert"));

        TModelCode fresh;
        Rules(fresh);
        for (const int entry : {12, 13, 14})
            buildPageDocument(entry, fresh, day);
        QCOMPARE(fresh.FormRule.Settings.Get("onCheck"), QString("check>"));
        buildPageDocument(15, fresh, day);
        QCOMPARE(fresh.FormRule.Settings.Get("onCheck"), QString("check>,lhgAlert"));
    }

    // A page may take "prototype" for "has attachments": the form page
    // document carries it with attachments only. The id's name for the
    // sample pages is "idName", whenever the module has an id.
    void formPrototypeOnlyWithAttachments_data()
    {
        QTest::addColumn<Filler>("fill");
        QTest::addColumn<bool>("attachments");
        QTest::newRow("no fields, no attachments") << Filler(Base) << false;
        QTest::newRow("fields, no attachments") << Filler(fields) << false;
        QTest::newRow("rules, no attachments") << Filler(Rules) << false;
        QTest::newRow("attachments") << Filler(attachments) << true;
    }

    void formPrototypeOnlyWithAttachments()
    {
        QFETCH(Filler, fill);
        QFETCH(bool, attachments);
        TModelCode model;
        fill(model);
        const QString text = buildPageDocument(11, model, day);
        const QJsonObject doc = QJsonDocument::fromJson(text.toUtf8()).object();
        QVERIFY2(!doc.isEmpty(), qPrintable(text));
        QCOMPARE(doc.contains("prototype"), attachments);
        QCOMPARE(text.count("\"prototype\":"), attachments ? 1 : 0);
        QCOMPARE(doc.contains("hasfj"), attachments);
        QCOMPARE(doc.contains("nothasfj"), !attachments);
        if (attachments)
            QCOMPARE(doc.value("prototype").toString(), QString("userId"));
        QCOMPARE(doc.value("idName").toString(), QString("userId"));
        // without an id there is nothing to name, and nothing fails
        model.IdPrototype.reset();
        if (!attachments)
            QVERIFY(!buildPageDocument(11, model, day).contains("\"idName\""));
    }

    void missingIdField_data()
    {
        QTest::addColumn<Filler>("fill");
        QTest::addColumn<int>("entry");
        QTest::addColumn<bool>("fails");
        QTest::newRow("form without attachments") << Filler(Base) << 11 << false;
        QTest::newRow("form with attachments") << Filler(attachments) << 11 << true;
        QTest::newRow("list") << Filler(Base) << 12 << true;
        QTest::newRow("view without attachments") << Filler(Base) << 13 << false;
        QTest::newRow("view with attachments") << Filler(attachments) << 13 << true;
        QTest::newRow("mobile page") << Filler(Base) << 14 << true;
        QTest::newRow("mobile script") << Filler(Base) << 15 << true;
    }

    void missingIdField()
    {
        QFETCH(Filler, fill);
        QFETCH(int, entry);
        QFETCH(bool, fails);
        TModelCode model;
        fill(model);
        model.IdPrototype.reset();
        bool failed = false;
        try {
            buildPageDocument(entry, model, day);
        } catch (const CoderError &) {
            failed = true;
        }
        QCOMPARE(failed, fails);
    }

    // A hole in a collection fails the build with a message instead of crashing;
    // a missing value list or rule reads as an empty one.
    void incompleteRows_data()
    {
        QTest::addColumn<int>("hole");
        QTest::addColumn<QList<int>>("failing");
        QTest::newRow("form field") << 0 << QList<int>{11, 14, 15};
        QTest::newRow("condition") << 1 << QList<int>{12};
        QTest::newRow("column") << 2 << QList<int>{12};
        QTest::newRow("view field") << 3 << QList<int>{13, 14};
    }

    void incompleteRows()
    {
        QFETCH(int, hole);
        QFETCH(QList<int>, failing);
        TModelCode model;
        Base(model);
        if (hole == 0)
            model.FormTypes.Put("x", nullptr);
        if (hole == 1)
            model.ConditionTypes.Put("x", nullptr);
        if (hole == 2)
            model.ListTypes.Put("x", nullptr);
        if (hole == 3)
            model.ViewTypes.Put("x", nullptr);
        for (int entry = 11; entry <= 15; ++entry) {
            bool failed = false;
            try {
                buildPageDocument(entry, model, day);
            } catch (const CoderError &) {
                failed = true;
            }
            QVERIFY2(failed == failing.contains(entry), qPrintable(QString::number(entry)));
        }
    }

    void missingValueListAndRule()
    {
        TModelCode model;
        Base(model);
        auto f = Form(model, "sex", "下拉框", "性别", FetchStatic);
        f->StaticData.reset();
        f->Rule.reset();
        QCOMPARE(buildPageDocument(15, model, day), H + U(R"(,"mobileId":"userId","mobileTitle":"","formRules":[]})"));
        QVERIFY(buildPageDocument(11, model, day)
                    .contains(U(R"("FormTypes":[{"下拉框":true,"comment":"性别","dataName":"sex","timerCoder":"","StringArr":[],"must":false}])")));
    }

    void otherEntriesAreNotPages()
    {
        TModelCode model;
        Base(model);
        for (const int entry : {-1, 0, 10, 16})
            QVERIFY_THROWS_EXCEPTION(CoderError, buildPageDocument(entry, model, day));
    }
};

CODER_LOGIC_TEST_MAIN(TestPageDocuments)
#include "tst_pagedocuments.moc"
