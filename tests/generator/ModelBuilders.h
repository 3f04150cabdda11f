#pragma once

#include "model/ModelLib.h"

#include <memory>

// Small builders of module descriptions for the generator's tests.
namespace ModelBuilders {

inline PrototypePtr proto(TModelCode &m, const QString &name, const QString &type,
                           const QString &owner = QString())
{
    auto p = std::make_shared<TPrototype>();
    p->Kind = "property";
    p->Name = name;
    p->JavaType = type;
    p->Owner = owner;
    p->Own = owner.isEmpty();
    m.Prototypes.Put(name, p);
    return p;
}

inline void addFormField(TModelCode &m, const QString &name, const QString &type,
                         const QString &owner = QString())
{
    auto f = std::make_shared<TFormType>();
    f->Field = name;
    f->Prototype = proto(m, name, type, owner);
    m.FormTypes.Put(name, f);
}

inline void addCondition(TModelCode &m, const QString &field, const QString &op, const QString &alias)
{
    auto c = std::make_shared<TConditionType>();
    c->Field = field;
    c->Operator = op;
    c->HqlAlias = alias;
    m.ConditionTypes.Put(alias, c);
    m.QueryConditionTypes.Put(alias, c);
}

} // namespace ModelBuilders
