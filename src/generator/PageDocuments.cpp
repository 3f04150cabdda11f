#include "generator/PageDocuments.h"

#include "generator/ModuleDocument.h"
#include "core/Errors.h"

namespace {

using ModuleDoc::Arr;
using ModuleDoc::Bool;
using ModuleDoc::Num;
using ModuleDoc::Object;
using ModuleDoc::QuotedBool;
using ModuleDoc::QuotedNum;
using ModuleDoc::Str;

// Blank: nothing left once the characters at or below the space are cut from both ends.
bool IsBlank(const QString &S)
{
    for (const QChar c : S)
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
QString PairList(const QString &K, const TStringArrPtr &Pairs)
{
    QStringList items;
    for (int i = 0; Pairs && i < Pairs->Count(); ++i)
        items << Object({Str(QStringLiteral("key"), Pairs->Keys.at(i)), Str(QStringLiteral("value"), Pairs->Values.at(i))});
    return Arr(K, items);
}

const TCheckRule &RuleOf(const TFormType &Field)
{
    static const TCheckRule none = [] {
        TCheckRule r;
        r.NeedCheck = false;
        return r;
    }();
    return Field.Rule ? *Field.Rule : none;
}

// Setting objects of the non-blank settings; notes "tip" and "lhgAlert" in the values.
QString SettingList(const QString &K, const TStringArr &Settings, FormFlags &Flags)
{
    QStringList items;
    for (int i = 0; i < Settings.Count(); ++i) {
        const QString &value = Settings.Values.at(i);
        if (IsBlank(value))
            continue;
        items << Object({Str(QStringLiteral("key"), Settings.Keys.at(i)), Str(QStringLiteral("value"), value)});
        if (value.contains(QLatin1String("tip")))
            Flags.tip = true;
        if (value.contains(QLatin1String("lhgAlert")))
            Flags.lhg = true;
    }
    return Arr(K, items);
}

// "hasEvent" and, with events, all lines joined into "events".
QStringList EventMembers(const QStringList &Events)
{
    if (Events.isEmpty())
        return {Bool(QStringLiteral("hasEvent"), false)};
    return {Bool(QStringLiteral("hasEvent"), true), Str(QStringLiteral("events"), Events.join(QLatin1Char(',')))};
}

bool Qualifies(const TFormType &Field)
{
    return RuleOf(Field).NeedCheck && !RuleOf(Field).Rules.isEmpty();
}

// A warning rule needs the page's alert dialog; the check method gains it once
// unless it already shows its messages some other way.
void NoteWarning(TModelCode &Model)
{
    const QString onCheck = Model.FormRule.Settings.Get(QStringLiteral("onCheck"));
    if (onCheck.contains(QLatin1String("lhgAlert")) || onCheck.contains(QLatin1String("alert"))
        || onCheck.contains(QLatin1String("ymPrompt")))
        return;
    Model.FormRule.Settings.Put(QStringLiteral("onCheck"), onCheck + QStringLiteral(",lhgAlert"));
}

QString NeedList(const QStringList &Rules, TModelCode &Model, FormFlags &Flags)
{
    QStringList items;
    for (int i = 0; i < Rules.size(); ++i) {
        const QString &line = Rules.at(i);
        if (line.contains(QLatin1String("isWarn"))) {
            Flags.warn = true;
            NoteWarning(Model);
        }
        const bool last = i == Rules.size() - 1;
        items << Object({Str(QStringLiteral("need"), line), Str(QStringLiteral("adh"), last ? QString() : QStringLiteral(","))});
    }
    return Arr(QStringLiteral("needs"), items);
}

// The rule elements of the validated fields; the reduced form leaves out
// settings and events.
QString RuleList(TModelCode &Model, bool Reduced, FormFlags &Flags)
{
    const TFormTypes &fields = Model.FormTypes;
    QList<int> chosen;
    for (int i = 0; i < fields.Count(); ++i)
        if (Qualifies(Item(fields.Values.at(i))))
            chosen << i;
    QStringList items;
    for (int n = 0; n < chosen.size(); ++n) {
        const int i = chosen.at(n);
        const TCheckRule *rule = &RuleOf(*fields.Values.at(i));
        QStringList members{Str(QStringLiteral("ruleName"), fields.Keys.at(i))};
        if (!Reduced) {
            members << SettingList(QStringLiteral("rules"), rule->Settings, Flags);
            members << EventMembers(rule->Events);
        }
        members << NeedList(rule->Rules, Model, Flags);
        members << Str(QStringLiteral("dh"), n + 1 < chosen.size() ? QStringLiteral(",") : QString());
        items << Object(members);
    }
    return Arr(QStringLiteral("formRules"), items);
}

QString FormFieldElement(const TFormType &Field, FormFlags &Flags)
{
    QStringList members{Bool(Field.ShowType, true)};
    if (Field.ShowType == QStringLiteral("时间控件文本框"))
        Flags.datepack = true;
    if (Field.ShowType == QStringLiteral("富文本框"))
        Flags.fck = true;
    members << Str(QStringLiteral("comment"), Field.Description) << Str(QStringLiteral("dataName"), Field.Field)
            << Str(QStringLiteral("timerCoder"), Field.DateFormat);
    if (Field.FetchMode == FetchDictionary) {
        members << Str(QStringLiteral("diccode"), Field.DicCode);
        if (!Field.DicCode.isEmpty())
            Flags.dic = true;
    } else if (Field.FetchMode == FetchStatic) {
        members << PairList(QStringLiteral("StringArr"), Field.StaticData);
    }
    bool must = false;
    for (const QString &line : RuleOf(Field).Rules)
        if (line.contains(QLatin1String("must")))
            must = true;
    members << Bool(QStringLiteral("must"), must);
    return Object(members);
}

// One element per form field, validated or not (the form and the mobile page).
QString FormFieldList(const TFormTypes &Fields, FormFlags &Flags)
{
    QStringList items;
    for (const TFormTypePtr &field : Fields.Values)
        items << FormFieldElement(Item(field), Flags);
    return Arr(QStringLiteral("FormTypes"), items);
}

QString AttachmentList(const TFJS &Fjs)
{
    QStringList items;
    for (int i = 0; i < Fjs.size(); ++i) {
        const TFj &fj = Fjs.at(i);
        QStringList members{Str(QStringLiteral("name"), QStringLiteral("accfrm") + QString::number(i)),
                            Str(QStringLiteral("type"), fj.FileType),
                            Str(QStringLiteral("qz"), fj.Prefix),
                            Str(QStringLiteral("hz"), fj.Suffix),
                            QuotedNum(QStringLiteral("maxCount"), fj.MaxCount),
                            Str(QStringLiteral("showAsImg"), fj.ShowAsImg),
                            QuotedNum(QStringLiteral("height"), fj.MaxCount * 20 + 80)};
        if (fj.Path.isEmpty())
            members << Bool(QStringLiteral("notpath"), true);
        else
            members << Str(QStringLiteral("path"), QStringLiteral("/") + fj.Path);
        members << Str(QStringLiteral("comment"), fj.Description);
        items << Object(members);
    }
    return Arr(QStringLiteral("fjs"), items);
}

QString ViewFieldList(const TViewTypes &Views)
{
    QStringList items;
    for (const TViewTypePtr &row : Views.Values) {
        const TViewType *view = &Item(row);
        QStringList members{Str(QStringLiteral("dataName"), view->Field),
                            Bool(QStringLiteral("data") + QString::number(view->FetchMode), true)};
        if (view->FetchMode == FetchStatic)
            members << PairList(QStringLiteral("StringArr"), view->StaticData);
        members << Str(QStringLiteral("comment"), view->Description);
        items << Object(members);
    }
    return Arr(QStringLiteral("viewList"), items);
}

QString IdName(const TModelCode &Model)
{
    if (!Model.IdPrototype)
        throw CoderError(QStringLiteral("模块%1没有主键字段，无法生成").arg(Model.ModelName));
    return Model.IdPrototype->Name;
}

// The page header with the date right after it.
QStringList Header(const TModelCode &Model, const QDate &Date)
{
    return ModuleDoc::PageHeader(Model) << ModuleDoc::Date(Date);
}

} // namespace

// ---- the documents ------------------------------------------------------------

QString FormPageDocument(TModelCode &Model, const QDate &Date)
{
    FormFlags flags;
    QStringList members = Header(Model, Date);
    members << RuleList(Model, false, flags);
    // after the rule list, so it shows "onCheck" as the warnings left it
    members << SettingList(QStringLiteral("rules"), Model.FormRule.Settings, flags);
    members << EventMembers(Model.FormRule.Events);
    members << FormFieldList(Model.FormTypes, flags);
    members << AttachmentList(Model.Fjs);
    if (!Model.Fjs.isEmpty()) {
        members << Bool(QStringLiteral("hasfj"), true) << Str(QStringLiteral("prototype"), IdName(Model));
        flags.lhg = true;
    } else {
        // no "prototype" here: a page may read it as "has attachments"
        members << Bool(QStringLiteral("nothasfj"), true);
    }
    members << Bool(QStringLiteral("tip"), flags.tip) << Bool(QStringLiteral("datepack"), flags.datepack)
            << Bool(QStringLiteral("dic"), flags.dic) << Bool(QStringLiteral("lhg"), flags.lhg)
            << Bool(QStringLiteral("warn"), flags.warn) << Bool(QStringLiteral("fck"), flags.fck);
    // Our own member, last: the sample page posts the record's id by this
    // name, also when the id is no form field.
    if (Model.IdPrototype)
        members << Str(QStringLiteral("idName"), Model.IdPrototype->Name);
    return Object(members);
}

QString ListPageDocument(const TModelCode &Model, const QDate &Date)
{
    bool datepack = false, dic = false, sort = false;
    const QString id = IdName(Model);
    QStringList members = Header(Model, Date);
    members << Str(QStringLiteral("prototype"), id) << Bool(QStringLiteral("showExport"), Model.ShowExport);

    QStringList conditions;
    for (const TConditionTypePtr &row : Model.ConditionTypes.Values) {
        const TConditionType *c = &Item(row);
        QStringList m{Bool(c->ShowType, true)};
        if (c->ShowType == QStringLiteral("时间控件文本框"))
            datepack = true;
        m << Str(QStringLiteral("comment"), c->Description) << Str(QStringLiteral("dataName"), c->HqlAlias);
        if (c->FetchMode == FetchDictionary) {
            m << Str(QStringLiteral("diccode"), c->DicCode);
            if (!c->DicCode.isEmpty())
                dic = true;
        } else if (c->FetchMode == FetchStatic) {
            m << PairList(QStringLiteral("StringArr"), c->StaticData);
        }
        m << Str(QStringLiteral("timerCoder"), c->DateFormat);
        conditions << Object(m);
    }
    members << Arr(QStringLiteral("ConditionTypes"), conditions)
            << Bool(QStringLiteral("ConditionTypesLength"), !conditions.isEmpty())
            << Bool(QStringLiteral("showAsList"), !Model.ShowAsTree) << Bool(QStringLiteral("showAsTree"), Model.ShowAsTree)
            << Str(QStringLiteral("id"), id) << Str(QStringLiteral("treeNode"), Model.TreeParentField)
            << Bool(QStringLiteral("checkbox"), Model.CheckBox) << Bool(QStringLiteral("num"), Model.RowNumbers)
            << Bool(QStringLiteral("nonum"), !Model.RowNumbers);

    QStringList columns;
    for (const TListTypePtr &row : Model.ListTypes.Values) {
        const TListType *l = &Item(row);
        const bool fetched = l->FetchMode == FetchStatic;
        QStringList m{Str(QStringLiteral("dataName"), l->Field),
                      Str(QStringLiteral("DataLength"), QString::number(l->Width) + QLatin1Char('%')),
                      Str(QStringLiteral("comment"), l->Description),
                      QuotedBool(QStringLiteral("order"), l->Sortable),
                      Bool(QStringLiteral("orderTrue"), l->Sortable),
                      Bool(QStringLiteral("getData"), fetched),
                      Bool(QStringLiteral("notgetData"), !fetched)};
        if (fetched)
            m << Bool(QStringLiteral("data") + QString::number(l->FetchMode), true)
              << PairList(QStringLiteral("StringArr"), l->StaticData);
        m << Bool(QStringLiteral("nodetext"), l->Field == Model.TreeNodeField);
        if (l->Sortable)
            sort = true;
        columns << Object(m);
    }
    members << Arr(QStringLiteral("ListTypes"), columns) << Bool(QStringLiteral("datepack"), datepack)
            << Bool(QStringLiteral("dic"), dic) << Num(QStringLiteral("width"), 600)
            << Num(QStringLiteral("formHeight"), 40 * Model.FormTypes.Count())
            << Num(QStringLiteral("viewHeight"), 40 * Model.ViewTypes.Count()) << Bool(QStringLiteral("sort"), sort);
    return Object(members);
}

QString ViewPageDocument(const TModelCode &Model, const QDate &Date)
{
    QStringList members = Header(Model, Date);
    members << AttachmentList(Model.Fjs);
    if (!Model.Fjs.isEmpty())
        members << Str(QStringLiteral("prototype"), IdName(Model));
    members << ViewFieldList(Model.ViewTypes);
    return Object(members);
}

QString MobilePageDocument(const TModelCode &Model, const QDate &Date)
{
    FormFlags unused; // the mobile page carries no flags
    QStringList members = Header(Model, Date);
    members << Str(QStringLiteral("mobileId"), IdName(Model)) << Str(QStringLiteral("mobileTitle"), Model.MobileTitle)
            << ViewFieldList(Model.ViewTypes) << FormFieldList(Model.FormTypes, unused);
    return Object(members);
}

QString MobileScriptDocument(TModelCode &Model, const QDate &Date)
{
    FormFlags unused;
    QStringList members = Header(Model, Date);
    members << Str(QStringLiteral("mobileId"), IdName(Model)) << Str(QStringLiteral("mobileTitle"), Model.MobileTitle)
            << RuleList(Model, true, unused);
    return Object(members);
}
