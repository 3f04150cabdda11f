#include "generator/PageDocuments.h"

#include "generator/ModuleDocument.h"
#include "core/Errors.h"

namespace {

using ModuleDoc::arr;
using ModuleDoc::boolean;
using ModuleDoc::num;
using ModuleDoc::object;
using ModuleDoc::quotedBool;
using ModuleDoc::quotedNum;
using ModuleDoc::str;

// Blank: nothing left once the characters at or below the space are cut from both ends.
bool isBlank(const QString &s)
{
    for (const QChar c : s)
        if (c.unicode() > 0x20)
            return false;
    return true;
}

// Flags of the form page, set while its members are written.
struct FormFlags
{
    bool tip = false;
    bool datepack = false;
    bool dic = false;
    bool lhg = false;
    bool warn = false;
    bool fck = false;
};

// A row of the module description; a hole in a collection is a model that
// cannot be described, not a crash.
template <typename Row>
const Row &Item(const std::shared_ptr<Row> &P)
{
    if (!P)
        throw CoderError(QStringLiteral("模块描述不完整，无法生成"));
    return *P;
}

// "key"/"value" objects of every entry, empty ones included.
QString pairList(const QString &K, const StringArrPtr &pairs)
{
    QStringList items;
    for (int i = 0; pairs && i < pairs->Count(); ++i)
        items << object({str(QStringLiteral("key"), pairs->Keys.at(i)), str(QStringLiteral("value"), pairs->Values.at(i))});
    return arr(K, items);
}

const TCheckRule &ruleOf(const TFormType &field)
{
    static const TCheckRule none = [] {
        TCheckRule r;
        r.NeedCheck = false;
        return r;
    }();
    return field.Rule ? *field.Rule : none;
}

// Setting objects of the non-blank settings; notes "tip" and "lhgAlert" in the values.
QString settingList(const QString &K, const TStringArr &settings, FormFlags &flags)
{
    QStringList items;
    for (int i = 0; i < settings.Count(); ++i) {
        const QString &value = settings.Values.at(i);
        if (isBlank(value))
            continue;
        items << object({str(QStringLiteral("key"), settings.Keys.at(i)), str(QStringLiteral("value"), value)});
        if (value.contains(QLatin1String("tip")))
            flags.tip = true;
        if (value.contains(QLatin1String("lhgAlert")))
            flags.lhg = true;
    }
    return arr(K, items);
}

// "hasEvent" and, with events, all lines joined into "events".
QStringList eventMembers(const QStringList &events)
{
    if (events.isEmpty())
        return {boolean(QStringLiteral("hasEvent"), false)};
    return {boolean(QStringLiteral("hasEvent"), true), str(QStringLiteral("events"), events.join(QLatin1Char(',')))};
}

bool qualifies(const TFormType &field)
{
    return ruleOf(field).NeedCheck && !ruleOf(field).Rules.isEmpty();
}

// A warning rule needs the page's alert dialog; the check method gains it once
// unless it already shows its messages some other way.
void noteWarning(TModelCode &model)
{
    const QString onCheck = model.FormRule.Settings.Get(QStringLiteral("onCheck"));
    if (onCheck.contains(QLatin1String("lhgAlert")) || onCheck.contains(QLatin1String("alert"))
        || onCheck.contains(QLatin1String("ymPrompt")))
        return;
    model.FormRule.Settings.Put(QStringLiteral("onCheck"), onCheck + QStringLiteral(",lhgAlert"));
}

QString needList(const QStringList &rules, TModelCode &model, FormFlags &flags)
{
    QStringList items;
    for (int i = 0; i < rules.size(); ++i) {
        const QString &line = rules.at(i);
        if (line.contains(QLatin1String("isWarn"))) {
            flags.warn = true;
            noteWarning(model);
        }
        const bool last = i == rules.size() - 1;
        items << object({str(QStringLiteral("need"), line), str(QStringLiteral("adh"), last ? QString() : QStringLiteral(","))});
    }
    return arr(QStringLiteral("needs"), items);
}

// The rule elements of the validated fields; the reduced form leaves out
// settings and events.
QString ruleList(TModelCode &model, bool reduced, FormFlags &flags)
{
    const TFormTypes &fields = model.FormTypes;
    QList<int> chosen;
    for (int i = 0; i < fields.Count(); ++i)
        if (qualifies(Item(fields.Values.at(i))))
            chosen << i;
    QStringList items;
    for (int n = 0; n < chosen.size(); ++n) {
        const int i = chosen.at(n);
        const TCheckRule *rule = &ruleOf(*fields.Values.at(i));
        QStringList members{str(QStringLiteral("ruleName"), fields.Keys.at(i))};
        if (!reduced) {
            members << settingList(QStringLiteral("rules"), rule->Settings, flags);
            members << eventMembers(rule->Events);
        }
        members << needList(rule->Rules, model, flags);
        members << str(QStringLiteral("dh"), n + 1 < chosen.size() ? QStringLiteral(",") : QString());
        items << object(members);
    }
    return arr(QStringLiteral("formRules"), items);
}

QString formFieldElement(const TFormType &field, FormFlags &flags)
{
    QStringList members{boolean(field.ShowType, true)};
    if (field.ShowType == QStringLiteral("时间控件文本框"))
        flags.datepack = true;
    if (field.ShowType == QStringLiteral("富文本框"))
        flags.fck = true;
    members << str(QStringLiteral("comment"), field.Description) << str(QStringLiteral("dataName"), field.Field)
            << str(QStringLiteral("timerCoder"), field.DateFormat);
    if (field.FetchMode == FetchDictionary) {
        members << str(QStringLiteral("diccode"), field.DicCode);
        if (!field.DicCode.isEmpty())
            flags.dic = true;
    } else if (field.FetchMode == FetchStatic) {
        members << pairList(QStringLiteral("StringArr"), field.StaticData);
    }
    bool must = false;
    for (const QString &line : ruleOf(field).Rules)
        if (line.contains(QLatin1String("must")))
            must = true;
    members << boolean(QStringLiteral("must"), must);
    return object(members);
}

// One element per form field, validated or not (the form and the mobile page).
QString formFieldList(const TFormTypes &fields, FormFlags &flags)
{
    QStringList items;
    for (const FormTypePtr &field : fields.Values)
        items << formFieldElement(Item(field), flags);
    return arr(QStringLiteral("FormTypes"), items);
}

QString attachmentList(const TFJS &fjs)
{
    QStringList items;
    for (int i = 0; i < fjs.size(); ++i) {
        const TFj &fj = fjs.at(i);
        QStringList members{str(QStringLiteral("name"), QStringLiteral("accfrm") + QString::number(i)),
                            str(QStringLiteral("type"), fj.FileType),
                            str(QStringLiteral("qz"), fj.Prefix),
                            str(QStringLiteral("hz"), fj.Suffix),
                            quotedNum(QStringLiteral("maxCount"), fj.MaxCount),
                            str(QStringLiteral("showAsImg"), fj.ShowAsImg),
                            quotedNum(QStringLiteral("height"), fj.MaxCount * 20 + 80)};
        if (fj.Path.isEmpty())
            members << boolean(QStringLiteral("notpath"), true);
        else
            members << str(QStringLiteral("path"), QStringLiteral("/") + fj.Path);
        members << str(QStringLiteral("comment"), fj.Description);
        items << object(members);
    }
    return arr(QStringLiteral("fjs"), items);
}

QString viewFieldList(const TViewTypes &views)
{
    QStringList items;
    for (const ViewTypePtr &row : views.Values) {
        const TViewType *view = &Item(row);
        QStringList members{str(QStringLiteral("dataName"), view->Field),
                            boolean(QStringLiteral("data") + QString::number(view->FetchMode), true)};
        if (view->FetchMode == FetchStatic)
            members << pairList(QStringLiteral("StringArr"), view->StaticData);
        members << str(QStringLiteral("comment"), view->Description);
        items << object(members);
    }
    return arr(QStringLiteral("viewList"), items);
}

QString idName(const TModelCode &model)
{
    if (!model.IdPrototype)
        throw CoderError(QStringLiteral("模块%1没有主键字段，无法生成").arg(model.ModelName));
    return model.IdPrototype->Name;
}

// The page header with the date right after it.
QStringList header(const TModelCode &model, const QDate &date)
{
    return ModuleDoc::pageHeader(model) << ModuleDoc::date(date);
}

} // namespace

// ---- the documents ------------------------------------------------------------

QString formPageDocument(TModelCode &model, const QDate &date)
{
    FormFlags flags;
    QStringList members = header(model, date);
    members << ruleList(model, false, flags);
    // after the rule list, so it shows "onCheck" as the warnings left it
    members << settingList(QStringLiteral("rules"), model.FormRule.Settings, flags);
    members << eventMembers(model.FormRule.Events);
    members << formFieldList(model.FormTypes, flags);
    members << attachmentList(model.Fjs);
    if (!model.Fjs.isEmpty()) {
        members << boolean(QStringLiteral("hasfj"), true) << str(QStringLiteral("prototype"), idName(model));
        flags.lhg = true;
    } else {
        // no "prototype" here: a page may read it as "has attachments"
        members << boolean(QStringLiteral("nothasfj"), true);
    }
    members << boolean(QStringLiteral("tip"), flags.tip) << boolean(QStringLiteral("datepack"), flags.datepack)
            << boolean(QStringLiteral("dic"), flags.dic) << boolean(QStringLiteral("lhg"), flags.lhg)
            << boolean(QStringLiteral("warn"), flags.warn) << boolean(QStringLiteral("fck"), flags.fck);
    // Our own member, last: the sample page posts the record's id by this
    // name, also when the id is no form field.
    if (model.IdPrototype)
        members << str(QStringLiteral("idName"), model.IdPrototype->Name);
    return object(members);
}

QString listPageDocument(const TModelCode &model, const QDate &date)
{
    bool datepack = false, dic = false, sort = false;
    const QString id = idName(model);
    QStringList members = header(model, date);
    members << str(QStringLiteral("prototype"), id) << boolean(QStringLiteral("showExport"), model.ShowExport);

    QStringList conditions;
    for (const ConditionTypePtr &row : model.ConditionTypes.Values) {
        const TConditionType *c = &Item(row);
        QStringList m{boolean(c->ShowType, true)};
        if (c->ShowType == QStringLiteral("时间控件文本框"))
            datepack = true;
        m << str(QStringLiteral("comment"), c->Description) << str(QStringLiteral("dataName"), c->HqlAlias);
        if (c->FetchMode == FetchDictionary) {
            m << str(QStringLiteral("diccode"), c->DicCode);
            if (!c->DicCode.isEmpty())
                dic = true;
        } else if (c->FetchMode == FetchStatic) {
            m << pairList(QStringLiteral("StringArr"), c->StaticData);
        }
        m << str(QStringLiteral("timerCoder"), c->DateFormat);
        conditions << object(m);
    }
    members << arr(QStringLiteral("ConditionTypes"), conditions)
            << boolean(QStringLiteral("ConditionTypesLength"), !conditions.isEmpty())
            << boolean(QStringLiteral("showAsList"), !model.ShowAsTree) << boolean(QStringLiteral("showAsTree"), model.ShowAsTree)
            << str(QStringLiteral("id"), id) << str(QStringLiteral("treeNode"), model.TreeParentField)
            << boolean(QStringLiteral("checkbox"), model.CheckBox) << boolean(QStringLiteral("num"), model.RowNumbers)
            << boolean(QStringLiteral("nonum"), !model.RowNumbers);

    QStringList columns;
    for (const ListTypePtr &row : model.ListTypes.Values) {
        const TListType *l = &Item(row);
        const bool fetched = l->FetchMode == FetchStatic;
        QStringList m{str(QStringLiteral("dataName"), l->Field),
                      str(QStringLiteral("DataLength"), QString::number(l->Width) + QLatin1Char('%')),
                      str(QStringLiteral("comment"), l->Description),
                      quotedBool(QStringLiteral("order"), l->Sortable),
                      boolean(QStringLiteral("orderTrue"), l->Sortable),
                      boolean(QStringLiteral("getData"), fetched),
                      boolean(QStringLiteral("notgetData"), !fetched)};
        if (fetched)
            m << boolean(QStringLiteral("data") + QString::number(l->FetchMode), true)
              << pairList(QStringLiteral("StringArr"), l->StaticData);
        m << boolean(QStringLiteral("nodetext"), l->Field == model.TreeNodeField);
        if (l->Sortable)
            sort = true;
        columns << object(m);
    }
    members << arr(QStringLiteral("ListTypes"), columns) << boolean(QStringLiteral("datepack"), datepack)
            << boolean(QStringLiteral("dic"), dic) << num(QStringLiteral("width"), 600)
            << num(QStringLiteral("formHeight"), 40 * model.FormTypes.Count())
            << num(QStringLiteral("viewHeight"), 40 * model.ViewTypes.Count()) << boolean(QStringLiteral("sort"), sort);
    return object(members);
}

QString viewPageDocument(const TModelCode &model, const QDate &date)
{
    QStringList members = header(model, date);
    members << attachmentList(model.Fjs);
    if (!model.Fjs.isEmpty())
        members << str(QStringLiteral("prototype"), idName(model));
    members << viewFieldList(model.ViewTypes);
    return object(members);
}

QString mobilePageDocument(const TModelCode &model, const QDate &date)
{
    FormFlags unused; // the mobile page carries no flags
    QStringList members = header(model, date);
    members << str(QStringLiteral("mobileId"), idName(model)) << str(QStringLiteral("mobileTitle"), model.MobileTitle)
            << viewFieldList(model.ViewTypes) << formFieldList(model.FormTypes, unused);
    return object(members);
}

QString mobileScriptDocument(TModelCode &model, const QDate &date)
{
    FormFlags unused;
    QStringList members = header(model, date);
    members << str(QStringLiteral("mobileId"), idName(model)) << str(QStringLiteral("mobileTitle"), model.MobileTitle)
            << ruleList(model, true, unused);
    return object(members);
}
