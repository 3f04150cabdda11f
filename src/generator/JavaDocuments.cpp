#include "generator/JavaDocuments.h"

#include "generator/ModuleDocument.h"
#include "core/Errors.h"

using namespace ModuleDoc;

namespace {

QString IdName(const TModelCode &Model)
{
    if (!Model.IdPrototype)
        throw CoderError(QStringLiteral("模块%1没有主键字段，无法生成").arg(Model.ModelName));
    return Model.IdPrototype->Name;
}

const TPrototype &FieldPrototype(const TFormTypePtr &F)
{
    if (!F || !F->Prototype)
        throw CoderError(QStringLiteral("表单字段%1没有对应的实体字段，无法生成")
                             .arg(F ? F->Field : QString()));
    return *F->Prototype;
}

QList<TFormTypePtr> FormFields(const TModelCode &Model, bool Own)
{
    QList<TFormTypePtr> r;
    for (const TFormTypePtr &F : Model.FormTypes.Values)
        if (FieldPrototype(F).Own == Own)
            r.append(F);
    return r;
}

QList<TConditionTypePtr> Conditions(const TModelCode &Model)
{
    for (const TConditionTypePtr &C : Model.QueryConditionTypes.Values)
        if (!C)
            throw CoderError(QStringLiteral("查询条件不完整，无法生成"));
    return Model.QueryConditionTypes.Values;
}

QString ShortType(const QString &JavaType)
{
    const int dot = JavaType.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? JavaType : JavaType.mid(dot + 1);
}

// The full class name of the entity a field was read through: the project's
// entity of the class the mapping reader reached, else the class the
// many-to-one names. A field that does not say its entity's class is looked
// up by its association's name.
QString LinkedClassName(const TModelCode &Model, const TFormTypePtr &F, const TPrototype &P)
{
    const QString Key = P.OwnerEntity.isEmpty() ? P.Owner : P.OwnerEntity;
    const TModelPtr Entity = Model.Models.Get(Key);
    const QString Name = Entity ? Entity->ClassName : P.OwnerClassName;
    if (Name.isEmpty())
        throw CoderError(QStringLiteral("关联字段%1的实体%2不在项目的实体中，无法生成").arg(F->Field, Key));
    return Name;
}

// Associated fields: the association, its entity's class, the field, its
// full path from the module's entity ("dept.org.id"), which page 3's short
// field names no longer show, and whether it is the linked entity's id: a
// changed id links another record, it must not rekey the linked one.
QStringList LinkTypes(const TModelCode &Model)
{
    QStringList r;
    for (const TFormTypePtr &F : FormFields(Model, false)) {
        const TPrototype &P = FieldPrototype(F);
        QStringList e{Str(QStringLiteral("className"), P.Owner),
                      Str(QStringLiteral("pacName"), LinkedClassName(Model, F, P)),
                      Str(QStringLiteral("name"), F->Field), Str(QStringLiteral("path"), P.Name)};
        if (P.Kind == QLatin1String("id"))
            e << Bool(QStringLiteral("key"), true);
        r << Object(e);
    }
    return r;
}

// How one row's values are fetched, for the show action to store them: its
// name, then its static pairs, the chosen entity's service bean (empty when
// the entity has none) with the key and text fields, or its dictionary code.
// A row that fetches nothing gives no element.
void FetchElement(const TModelCode &Model, const TPrototypeUse &F, const QString &Name, QStringList &r)
{
    if (F.FetchMode != FetchStatic && F.FetchMode != FetchDynamic && F.FetchMode != FetchDictionary)
        return;
    QStringList e{Str(QStringLiteral("name"), Name)};
    if (F.FetchMode == FetchStatic) {
        QStringList pairs;
        for (int i = 0; F.StaticData && i < F.StaticData->Count(); ++i)
            pairs << Object({Str(QStringLiteral("key"), F.StaticData->Keys.at(i)),
                             Str(QStringLiteral("value"), F.StaticData->Values.at(i))});
        e << Arr(QStringLiteral("StringArr"), pairs);
    } else if (F.FetchMode == FetchDynamic) {
        const TService none;
        const TService &S = F.Service ? *F.Service : none;
        const TModelPtr Entity = Model.Models.Get(S.Service);
        e << Str(QStringLiteral("service"), Entity ? Entity->ServiceBeanId : QString())
          << Str(QStringLiteral("keyField"), S.KeyField) << Str(QStringLiteral("valueField"), S.ValueField);
    } else {
        e << Str(QStringLiteral("diccode"), F.DicCode);
    }
    r << Object(e);
}

// The elements of the rows that fetch their values, each named by nameOf.
template <typename Rows, typename NameOf>
QStringList FetchTypesOf(const TModelCode &Model, const Rows &rows, NameOf nameOf)
{
    QStringList r;
    for (const auto &row : rows)
        if (row)
            FetchElement(Model, *row, nameOf(*row), r);
    return r;
}

QStringList Names(const QList<TFormTypePtr> &Fields)
{
    QStringList r;
    for (const TFormTypePtr &F : Fields) {
        if (!F)
            throw CoderError(QStringLiteral("表单字段不完整，无法生成"));
        r << Object({Str(QStringLiteral("name"), F->Field)});
    }
    return r;
}

} // namespace

QString DeleteActionDocument(const TModelCode &Model, const QDate &D)
{
    QStringList m = Header(Model);
    QStringList fjs;
    for (const TFj &F : Model.Fjs)
        fjs << Object({Str(QStringLiteral("qz"), F.Prefix), Str(QStringLiteral("hz"), F.Suffix)});
    m << Arr(QStringLiteral("fjs"), fjs);
    if (!Model.Fjs.isEmpty()) {
        m << Str(QStringLiteral("prototype"), IdName(Model));
        m << Bool(QStringLiteral("hasfj"), true);
    }
    m << Date(D);
    return Object(m);
}

QString SaveActionDocument(const TModelCode &Model, const QDate &D)
{
    QStringList m = Header(Model);
    m << Date(D);
    m << Bool(QStringLiteral("mobile"), Model.Mobile);
    m << Str(QStringLiteral("prototype"), IdName(Model));
    // A key the user types: the save action puts it on a new record.
    if (!Model.IdPrototype->Generated)
        m << Bool(QStringLiteral("assignedId"), true);
    QStringList own;
    for (const TFormTypePtr &F : FormFields(Model, true)) {
        const QString JavaType = F->Prototype->JavaType;
        QStringList e;
        if (JavaType != QLatin1String("java.lang.String"))
            e << Str(QStringLiteral("type"), QStringLiteral("new ") + ShortType(JavaType));
        else
            e << Bool(QStringLiteral("nottype"), true);
        e << Str(QStringLiteral("name"), F->Field);
        own << Object(e);
    }
    m << Arr(QStringLiteral("FormTypes"), own);
    m << Arr(QStringLiteral("LinkTypes"), LinkTypes(Model));
    return Object(m);
}

QString ShowActionDocument(const TModelCode &Model, const QDate &D)
{
    QStringList m = Header(Model);
    m << Date(D);
    m << QuotedBool(QStringLiteral("showAsTree"), Model.ShowAsTree);
    m << QuotedBool(QStringLiteral("showList"), !Model.ShowAsTree);
    const QString Id = IdName(Model);
    m << Str(QStringLiteral("prototype"), Id);
    m << Bool(QStringLiteral("mobile"), Model.Mobile);
    m << Str(QStringLiteral("mobileId"), Id);
    m << Str(QStringLiteral("mobileTitle"), Model.MobileTitle);
    m << Arr(QStringLiteral("FormTypes"), Names(FormFields(Model, true)));
    m << Arr(QStringLiteral("LinkTypes"), LinkTypes(Model));
    QStringList conditions;
    for (const TConditionTypePtr &C : Conditions(Model))
        conditions << Object({Str(QStringLiteral("dataname"), C->Field),
                              Str(QStringLiteral("eq"), C->Operator),
                              Str(QStringLiteral("name"), C->HqlAlias)});
    m << Arr(QStringLiteral("ConditionTypes"), conditions);
    m << Bool(QStringLiteral("condition"), !conditions.isEmpty());
    // Our own members: the form fields, the query conditions (by their alias,
    // the condition form's property) and the view fields whose values are
    // fetched, so that the action stores each one's list for the form and list
    // pages and each shown record's label for the view page.
    const auto field = [](const TPrototypeUse &F) { return F.Field; };
    const QList<std::pair<QString, QStringList>> fetched{
        {QStringLiteral("FetchTypes"), FetchTypesOf(Model, Model.FormTypes.Values, field)},
        {QStringLiteral("ConditionFetchTypes"),
         FetchTypesOf(Model, Conditions(Model), [](const TConditionType &C) { return C.HqlAlias; })},
        {QStringLiteral("ViewFetchTypes"), FetchTypesOf(Model, Model.ViewTypes.Values, field)}};
    for (const auto &[name, elements] : fetched)
        if (!elements.isEmpty())
            m << Arr(name, elements);
    return Object(m);
}

QString PlainClassDocument(const TModelCode &Model, const QDate &D)
{
    QStringList m = Header(Model);
    m << Date(D);
    return Object(m);
}

QString ConditionFormDocument(const TModelCode &Model, const QDate &D)
{
    QStringList m = Header(Model);
    m << Date(D);
    QStringList conditions;
    for (const TConditionTypePtr &C : Conditions(Model))
        conditions << Object({Str(QStringLiteral("name"), C->HqlAlias)});
    m << Arr(QStringLiteral("ConditionTypes"), conditions);
    return Object(m);
}

QString FormDocument(const TModelCode &Model, const QDate &D)
{
    QStringList m = Header(Model);
    m << Date(D);
    m << Arr(QStringLiteral("FormTypes"), Names(Model.FormTypes.Values));
    return Object(m);
}

QString SpringDocument(const TModelCode &Model)
{
    return Object(ShortHeader(Model));
}

QString StrutsDocument(const TModelCode &Model)
{
    QStringList m = ShortHeader(Model);
    m << Bool(QStringLiteral("condition"), Model.QueryConditionTypes.Count() > 0);
    return Object(m);
}
