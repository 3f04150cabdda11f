#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

// ---- Keyed collections ----------------------------------------------------
// Keys compared in full by the keyed collections so far: what their look-ups
// cost, for the tests that bound it.
inline qint64 keyComparisons = 0;

// A key as the collections match it: each code point case-folded, as a
// case-insensitive QString comparison folds it.
inline QString foldedKey(const QString &key)
{
    QString r;
    const qsizetype n = key.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = key.at(i).unicode();
        qsizetype units = 1;
        if (QChar::isHighSurrogate(c) && i + 1 < n && key.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(key.at(i), key.at(i + 1));
            units = 2;
        }
        const char32_t f = c < 0x80 ? (c >= 'A' && c <= 'Z' ? c + 32 : c) : QChar::toCaseFolded(c);
        if (f != c && r.isNull())
            r = key.left(i);
        if (!r.isNull()) {
            if (QChar::requiresSurrogates(f)) {
                r.append(QChar(QChar::highSurrogate(f)));
                r.append(QChar(QChar::lowSurrogate(f)));
            } else {
                r.append(QChar(f));
            }
        }
        i += units - 1;
    }
    return r.isNull() ? key : r; // a key that folds to itself is shared, not copied
}

// An ordered map from a text key to an item: keys in insertion order, matched
// without regard to letter case, items in a parallel list. Items are shared:
// a collection never owns them alone.
template <typename Item>
class KeyedList
{
public:
    QStringList Keys;
    QList<Item> Values;

    void Clear()
    {
        Values.clear();
        Keys.clear();
        m_index.clear();
        m_indexed = Keys;
    }

    // Replaces the item of an existing key (keeping the key as first written)
    // or appends a new key.
    void Put(const QString &Key, const Item &Value)
    {
        const QString folded = foldedKey(Key);
        const int i = find(Key, folded);
        if (i < 0) {
            m_indexed = QStringList(); // so that the append below copies nothing
            Keys.append(Key);
            Values.append(Value);
            m_index.insert(folded, int(Keys.size()) - 1);
            m_indexed = Keys;
        } else {
            Values[i] = Value;
        }
    }

    int Count() const { return Keys.size(); }

    int indexOf(const QString &key) const { return find(key, foldedKey(key)); }

    bool contains(const QString &key) const { return indexOf(key) >= 0; }

    // The item of Key, or an empty item (nothing for shared items).
    Item Get(const QString &Key) const
    {
        const int i = indexOf(Key);
        return i < 0 ? Item() : Values.at(i);
    }

private:
    // Position of each folded key, the first where keys fold alike. Keys is
    // public and may be edited directly: m_indexed shares Keys' data as it was
    // indexed, so any such edit detaches Keys from it and shows.
    mutable QHash<QString, int> m_index;
    mutable QStringList m_indexed;

    int find(const QString &key, const QString &folded) const
    {
        sync();
        const auto found = m_index.constFind(folded);
        if (found == m_index.cend())
            return -1;
        ++keyComparisons;
        return Keys.at(found.value()).compare(key, Qt::CaseInsensitive) == 0 ? found.value() : -1;
    }

    void sync() const
    {
        if (Keys.constData() == m_indexed.constData() && Keys.size() == m_indexed.size())
            return;
        m_index.clear();
        m_index.reserve(Keys.size());
        for (qsizetype i = Keys.size() - 1; i >= 0; --i)
            m_index.insert(foldedKey(Keys.at(i)), int(i));
        m_indexed = Keys;
    }
};

class TStringArr : public KeyedList<QString>
{
public:
    using KeyedList<QString>::Get;
    void Get(const QString &Key, QString &Value) const { Value = KeyedList<QString>::Get(Key); }
    void Delete(const QString &Key)
    {
        const int i = indexOf(Key);
        if (i >= 0) {
            Keys.removeAt(i);
            Values.removeAt(i);
        }
    }
};

// ---- Item classes -----------------------------------------------------------

// One field of an entity as read from its mapping file.
class TPrototype
{
public:
    QString Kind;     // "id" or "property"
    QString JavaType; // e.g. "java.lang.String"
    QString Name;     // with the association prefix ("dept.name")
    int Length = 0;
    QString Label;
    QString Owner;    // the many-to-one property it was read through
    QString OwnerEntity;    // that property's entity: its short class name, the key of Models ("Dept")
    QString OwnerClassName; // its full class name, from the many-to-one and its mapping's package
    bool Generated = false;
    bool Own = true;
};
using PrototypePtr = std::shared_ptr<TPrototype>;

// One dynamic fetching definition.
class TService
{
public:
    QString Service; // an entity, a key of TModelCode::Models
    QString KeyField;
    QString ValueField;
    QString ParentIdField;
};
using ServicePtr = std::shared_ptr<TService>;
using StringArrPtr = std::shared_ptr<TStringArr>;

// How a row's displayed values are obtained.
enum FetchModes { FetchStatic = 0, FetchDynamic = 1, FetchDictionary = 2, FetchNone = 3 };

// Validation data of one form field, or of the whole form page.
class TCheckRule
{
public:
    TStringArr Settings;
    QStringList Rules;
    QStringList Events;
    bool NeedCheck = true;

    // Empties the settings and lines; NeedCheck keeps its value.
    void Clear()
    {
        Settings.Clear();
        Rules.clear();
        Events.clear();
    }
};
using CheckRulePtr = std::shared_ptr<TCheckRule>;

// The common base of one row of the list, condition, form and view grids.
class TPrototypeUse
{
public:
    virtual ~TPrototypeUse() = default;
    QString Field;
    QString Description;
    PrototypePtr Prototype;
    StringArrPtr StaticData = std::make_shared<TStringArr>();
    ServicePtr Service = std::make_shared<TService>();
    QString DicCode;
    int FetchMode = FetchNone;
    QString ShowType;
    QString DateFormat;
    int Order = 0;
};

class TListType : public TPrototypeUse
{
public:
    bool Sortable = false;
    int Width = 0;
};

class TConditionType : public TPrototypeUse
{
public:
    QString HqlAlias;
    QString Operator;
};

class TFormType : public TPrototypeUse
{
public:
    CheckRulePtr Rule = std::make_shared<TCheckRule>();
};

class TViewType : public TPrototypeUse
{
};

using ListTypePtr = std::shared_ptr<TListType>;
using ConditionTypePtr = std::shared_ptr<TConditionType>;
using FormTypePtr = std::shared_ptr<TFormType>;
using ViewTypePtr = std::shared_ptr<TViewType>;

// One attachment of the form and view pages.
class TFj
{
public:
    QString FileType;
    QString Prefix;
    QString Suffix;
    QString ShowAsImg; // "1" shown as a picture, "0" not
    int MaxCount = 0;
    QString Path;
    QString Description;
};
using TFJS = QList<TFj>;

class TPrototypes : public KeyedList<PrototypePtr> {};
class TListTypes : public KeyedList<ListTypePtr> {};
class TConditionTypes : public KeyedList<ConditionTypePtr> {};
class TFormTypes : public KeyedList<FormTypePtr> {};
class TViewTypes : public KeyedList<ViewTypePtr> {};
class TServiceAdvance : public KeyedList<ServicePtr> {};

// One entity of the project.
class TModel
{
public:
    QString JavaFile;      // Name + ".java"
    QString ServiceBeanId;
    QString Name;          // the mapping file's name up to ".hbm"
    QString HbmFile;       // full path of the mapping file
    QString ClassName;     // full class name
    TPrototypes Prototypes;
};
using ModelPtr = std::shared_ptr<TModel>;

class TModels : public KeyedList<ModelPtr> {};

// ---- The module description -----------------------------------------------
class TModelCode
{
public:
    bool Mobile = false;
    QString MobilePath;
    QString MobileTitle;
    QString ProjectPath;
    QString ModelPath;
    QString ModelPack;
    QString ModelLargeName;
    QString ModelJava;
    QString ModelName;
    QString HibernateFileName;
    QString ModelCNName;
    QString HibernatePath; // ends in "/"
    QString Author;
    QString Company;
    bool ChangeHibernate = false;
    bool Dynamic = false;
    QString OneToMany;
    QString ManyToOne;
    TPrototypes Prototypes;
    TConditionTypes ConditionTypes;
    TListTypes ListTypes;
    TConditionTypes QueryConditionTypes; // the same objects as ConditionTypes
    TFormTypes FormTypes;
    QStringList AssocIdNames;
    QStringList FieldNames;
    QStringList VisitedClasses;
    TModels Models;
    QStringList SpringFiles;
    QString SpringPath; // ends in "/"
    TCheckRule FormRule;
    TViewTypes ViewTypes;
    PrototypePtr IdPrototype;
    bool ShowAsTree = false;
    bool ShowExport = false;
    QString TreeParentField;
    QString TreeNodeField;
    TServiceAdvance ServiceAdvance;
    bool CheckBox = false;
    bool RowNumbers = false;
    TFJS Fjs;

    // Empties the collections only: texts, flags, IdPrototype and Fjs stay.
    void Clear()
    {
        Prototypes.Clear();
        ConditionTypes.Clear();
        ListTypes.Clear();
        FormTypes.Clear();
        FieldNames.clear();
        AssocIdNames.clear();
        VisitedClasses.clear();
        Models.Clear();
        SpringFiles.clear();
        FormRule.Clear();
        ViewTypes.Clear();
        ServiceAdvance.Clear();
        QueryConditionTypes.Clear();
    }
};
