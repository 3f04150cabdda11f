#include "generator/JavaDocuments.h"

#include "generator/ModuleDocument.h"
#include "core/Errors.h"

using namespace ModuleDoc;

namespace {

QString idName(const TModelCode &model)
{
    if (!model.IdPrototype)
        throw CoderError(QStringLiteral("模块%1没有主键字段，无法生成").arg(model.ModelName));
    return model.IdPrototype->Name;
}

const TPrototype &fieldPrototype(const FormTypePtr &F)
{
    if (!F || !F->Prototype)
        throw CoderError(QStringLiteral("表单字段%1没有对应的实体字段，无法生成")
                             .arg(F ? F->Field : QString()));
    return *F->Prototype;
}

QList<FormTypePtr> formFields(const TModelCode &model, bool own)
{
    QList<FormTypePtr> r;
    for (const FormTypePtr &F : model.FormTypes.Values)
        if (fieldPrototype(F).Own == own)
            r.append(F);
    return r;
}

QList<ConditionTypePtr> queryConditions(const TModelCode &model)
{
    for (const ConditionTypePtr &C : model.QueryConditionTypes.Values)
        if (!C)
            throw CoderError(QStringLiteral("查询条件不完整，无法生成"));
    return model.QueryConditionTypes.Values;
}

QString shortType(const QString &javaType)
{
    const int dot = javaType.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? javaType : javaType.mid(dot + 1);
}

// The full class name of the entity a field was read through: the project's
// entity of the class the mapping reader reached, else the class the
// many-to-one names. A field that does not say its entity's class is looked
// up by its association's name.
QString linkedClassName(const TModelCode &model, const FormTypePtr &F, const TPrototype &P)
{
    const QString Key = P.OwnerEntity.isEmpty() ? P.Owner : P.OwnerEntity;
    const ModelPtr entity = model.Models.Get(Key);
    const QString Name = entity ? entity->ClassName : P.OwnerClassName;
    if (Name.isEmpty())
        throw CoderError(QStringLiteral("关联字段%1的实体%2不在项目的实体中，无法生成").arg(F->Field, Key));
    return Name;
}

// Associated fields: the association, its entity's class, the field, its
// full path from the module's entity ("dept.org.id"), which page 3's short
// field names no longer show, and whether it is the linked entity's id: a
// changed id links another record, it must not rekey the linked one.
QStringList linkTypes(const TModelCode &model)
{
    QStringList r;
    for (const FormTypePtr &F : formFields(model, false)) {
        const TPrototype &P = fieldPrototype(F);
        QStringList e{str(QStringLiteral("className"), P.Owner),
                      str(QStringLiteral("pacName"), linkedClassName(model, F, P)),
                      str(QStringLiteral("name"), F->Field), str(QStringLiteral("path"), P.Name)};
        if (P.Kind == QLatin1String("id"))
            e << boolean(QStringLiteral("key"), true);
        r << object(e);
    }
    return r;
}

// How one row's values are fetched, for the show action to store them: its
// name, then its static pairs, the chosen entity's service bean (empty when
// the entity has none) with the key and text fields, or its dictionary code.
// A row that fetches nothing gives no element.
void fetchElement(const TModelCode &model, const TPrototypeUse &F, const QString &name, QStringList &r)
{
    if (F.FetchMode != FetchStatic && F.FetchMode != FetchDynamic && F.FetchMode != FetchDictionary)
        return;
    QStringList e{str(QStringLiteral("name"), name)};
    if (F.FetchMode == FetchStatic) {
        QStringList pairs;
        for (int i = 0; F.StaticData && i < F.StaticData->Count(); ++i)
            pairs << object({str(QStringLiteral("key"), F.StaticData->Keys.at(i)),
                             str(QStringLiteral("value"), F.StaticData->Values.at(i))});
        e << arr(QStringLiteral("StringArr"), pairs);
    } else if (F.FetchMode == FetchDynamic) {
        const TService none;
        const TService &S = F.Service ? *F.Service : none;
        const ModelPtr entity = model.Models.Get(S.Service);
        e << str(QStringLiteral("service"), entity ? entity->ServiceBeanId : QString())
          << str(QStringLiteral("keyField"), S.KeyField) << str(QStringLiteral("valueField"), S.ValueField);
    } else {
        e << str(QStringLiteral("diccode"), F.DicCode);
    }
    r << object(e);
}

// The elements of the rows that fetch their values, each named by nameOf.
template <typename Rows, typename NameOf>
QStringList fetchTypesOf(const TModelCode &model, const Rows &rows, NameOf nameOf)
{
    QStringList r;
    for (const auto &row : rows)
        if (row)
            fetchElement(model, *row, nameOf(*row), r);
    return r;
}

QStringList names(const QList<FormTypePtr> &fields)
{
    QStringList r;
    for (const FormTypePtr &F : fields) {
        if (!F)
            throw CoderError(QStringLiteral("表单字段不完整，无法生成"));
        r << object({str(QStringLiteral("name"), F->Field)});
    }
    return r;
}

} // namespace

QString deleteActionDocument(const TModelCode &model, const QDate &D)
{
    QStringList m = header(model);
    QStringList fjs;
    for (const TFj &F : model.Fjs)
        fjs << object({str(QStringLiteral("qz"), F.Prefix), str(QStringLiteral("hz"), F.Suffix)});
    m << arr(QStringLiteral("fjs"), fjs);
    if (!model.Fjs.isEmpty()) {
        m << str(QStringLiteral("prototype"), idName(model));
        m << boolean(QStringLiteral("hasfj"), true);
    }
    m << date(D);
    return object(m);
}

QString saveActionDocument(const TModelCode &model, const QDate &D)
{
    QStringList m = header(model);
    m << date(D);
    m << boolean(QStringLiteral("mobile"), model.Mobile);
    m << str(QStringLiteral("prototype"), idName(model));
    // A key the user types: the save action puts it on a new record.
    if (!model.IdPrototype->Generated)
        m << boolean(QStringLiteral("assignedId"), true);
    QStringList own;
    for (const FormTypePtr &F : formFields(model, true)) {
        const QString JavaType = F->Prototype->JavaType;
        QStringList e;
        if (JavaType != QLatin1String("java.lang.String"))
            e << str(QStringLiteral("type"), QStringLiteral("new ") + shortType(JavaType));
        else
            e << boolean(QStringLiteral("nottype"), true);
        e << str(QStringLiteral("name"), F->Field);
        own << object(e);
    }
    m << arr(QStringLiteral("FormTypes"), own);
    m << arr(QStringLiteral("LinkTypes"), linkTypes(model));
    return object(m);
}

QString showActionDocument(const TModelCode &model, const QDate &D)
{
    QStringList m = header(model);
    m << date(D);
    m << quotedBool(QStringLiteral("showAsTree"), model.ShowAsTree);
    m << quotedBool(QStringLiteral("showList"), !model.ShowAsTree);
    const QString Id = idName(model);
    m << str(QStringLiteral("prototype"), Id);
    m << boolean(QStringLiteral("mobile"), model.Mobile);
    m << str(QStringLiteral("mobileId"), Id);
    m << str(QStringLiteral("mobileTitle"), model.MobileTitle);
    m << arr(QStringLiteral("FormTypes"), names(formFields(model, true)));
    m << arr(QStringLiteral("LinkTypes"), linkTypes(model));
    QStringList conditions;
    for (const ConditionTypePtr &C : queryConditions(model))
        conditions << object({str(QStringLiteral("dataname"), C->Field),
                              str(QStringLiteral("eq"), C->Operator),
                              str(QStringLiteral("name"), C->HqlAlias)});
    m << arr(QStringLiteral("ConditionTypes"), conditions);
    m << boolean(QStringLiteral("condition"), !conditions.isEmpty());
    // Our own members: the form fields, the query conditions (by their alias,
    // the condition form's property) and the view fields whose values are
    // fetched, so that the action stores each one's list for the form and list
    // pages and each shown record's label for the view page.
    const auto field = [](const TPrototypeUse &F) { return F.Field; };
    const QList<std::pair<QString, QStringList>> fetched{
        {QStringLiteral("FetchTypes"), fetchTypesOf(model, model.FormTypes.Values, field)},
        {QStringLiteral("ConditionFetchTypes"),
         fetchTypesOf(model, queryConditions(model), [](const TConditionType &C) { return C.HqlAlias; })},
        {QStringLiteral("ViewFetchTypes"), fetchTypesOf(model, model.ViewTypes.Values, field)}};
    for (const auto &[name, elements] : fetched)
        if (!elements.isEmpty())
            m << arr(name, elements);
    return object(m);
}

QString plainClassDocument(const TModelCode &model, const QDate &D)
{
    QStringList m = header(model);
    m << date(D);
    return object(m);
}

QString conditionFormDocument(const TModelCode &model, const QDate &D)
{
    QStringList m = header(model);
    m << date(D);
    QStringList conditions;
    for (const ConditionTypePtr &C : queryConditions(model))
        conditions << object({str(QStringLiteral("name"), C->HqlAlias)});
    m << arr(QStringLiteral("ConditionTypes"), conditions);
    return object(m);
}

QString formDocument(const TModelCode &model, const QDate &D)
{
    QStringList m = header(model);
    m << date(D);
    m << arr(QStringLiteral("FormTypes"), names(model.FormTypes.Values));
    return object(m);
}

QString springDocument(const TModelCode &model)
{
    return object(shortHeader(model));
}

QString strutsDocument(const TModelCode &model)
{
    QStringList m = shortHeader(model);
    m << boolean(QStringLiteral("condition"), model.QueryConditionTypes.Count() > 0);
    return object(m);
}
