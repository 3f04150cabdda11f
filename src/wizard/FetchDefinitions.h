#pragma once

// What the pages keep per grid row about fetching a field's values; no windows.

#include "model/ModelLib.h"

#include <QList>
#include <QString>

#include <functional>
#include <utility>

class WizardGrid;

// One row's data-fetching definition, as the pages keep it per grid row.
// The pairs and the service are the row's own objects, changed in place.
struct FetchDefinition
{
    TStringArr *StaticData = nullptr;
    TService *Service = nullptr;
    QString *DicCode = nullptr;
    int *FetchMode = nullptr;
};

// One per-row array, as the grid sees it.
class RowArray
{
public:
    virtual ~RowArray() = default;
    virtual int Count() const = 0;
    virtual void appendNew() = 0;           // the new-row value
    virtual void removeAt(int index) = 0;   // later elements move up
    virtual void swap(int a, int b) = 0;
    virtual void Clear() = 0;
};

// An array of values of type T; newValue makes the value of a new row (by
// default a value-initialised T).
template <typename T>
class RowValues : public RowArray
{
public:
    RowValues() : newValue([] { return T(); }) {}
    explicit RowValues(std::function<T()> make) : newValue(std::move(make)) {}

    std::function<T()> newValue;
    QList<T> items;

    int Count() const override { return items.size(); }
    void appendNew() override { items.append(newValue()); }
    void removeAt(int index) override { items.removeAt(index); }
    void swap(int a, int b) override { items.swapItemsAt(a, b); }
    void Clear() override { items.clear(); }

    T &operator[](int index) { return items[index]; }
    const T &operator[](int index) const { return items.at(index); }
    T &last() { return items.last(); }
};

// The four data-fetching arrays of a grid: a new row gets a new empty pair
// collection, a new empty service, an empty code and fetch mode 3 (none).
// The pair collections and services are shared with the model items that a
// page check builds from the rows.
class FetchArrays
{
public:
    RowValues<StringArrPtr> StaticData{[] { return std::make_shared<TStringArr>(); }};
    RowValues<ServicePtr> services{[] { return std::make_shared<TService>(); }};
    RowValues<QString> dicCodes;
    RowValues<int> FetchModes{[] { return int(FetchNone); }};

    // Registers the four arrays with a grid (with the grid, among the windows).
    void attach(WizardGrid &grid);

    // The definition of data row r (r >= 1), for the dialog.
    FetchDefinition Row(int r);

    // Copies the row's definition into a model item (the objects themselves).
    void give(int r, TPrototypeUse &item) const;
};

// True for the display types whose values are fetched ("下拉框", "树形菜单文本框").
bool fetchesData(const QString &showType);

// What a row's data fetching lacks, as the tail of the page's row message
// ("行取数方式为静态取数，…"); empty when it is complete. With required, a row
// without any fetching fails too.
QString fetchDefinitionFault(const TPrototypeUse &item, bool required);
