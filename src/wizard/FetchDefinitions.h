#pragma once

// What the pages keep per grid row about fetching a field's values; no windows.

#include "model/ModelLib.h"

#include <QList>
#include <QString>

#include <functional>
#include <utility>

class TWizardGrid;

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
class TRowArray
{
public:
    virtual ~TRowArray() = default;
    virtual int Count() const = 0;
    virtual void AppendNew() = 0;           // the new-row value
    virtual void RemoveAt(int index) = 0;   // later elements move up
    virtual void Swap(int a, int b) = 0;
    virtual void Clear() = 0;
};

// An array of values of type T; New makes the value of a new row (by
// default a value-initialised T).
template <typename T>
class TRowValues : public TRowArray
{
public:
    TRowValues() : New([] { return T(); }) {}
    explicit TRowValues(std::function<T()> make) : New(std::move(make)) {}

    std::function<T()> New;
    QList<T> Items;

    int Count() const override { return Items.size(); }
    void AppendNew() override { Items.append(New()); }
    void RemoveAt(int index) override { Items.removeAt(index); }
    void Swap(int a, int b) override { Items.swapItemsAt(a, b); }
    void Clear() override { Items.clear(); }

    T &operator[](int index) { return Items[index]; }
    const T &operator[](int index) const { return Items.at(index); }
    T &last() { return Items.last(); }
};

// The four data-fetching arrays of a grid: a new row gets a new empty pair
// collection, a new empty service, an empty code and fetch mode 3 (none).
// The pair collections and services are shared with the model items that a
// page check builds from the rows.
class TFetchArrays
{
public:
    TRowValues<TStringArrPtr> StaticData{[] { return std::make_shared<TStringArr>(); }};
    TRowValues<TServicePtr> Services{[] { return std::make_shared<TService>(); }};
    TRowValues<QString> DicCodes;
    TRowValues<int> FetchModes{[] { return int(FetchNone); }};

    // Registers the four arrays with a grid (with the grid, among the windows).
    void Attach(TWizardGrid &grid);

    // The definition of data row r (r >= 1), for the dialog.
    FetchDefinition Row(int r);

    // Copies the row's definition into a model item (the objects themselves).
    void Give(int r, TPrototypeUse &item) const;
};

// True for the display types whose values are fetched ("下拉框", "树形菜单文本框").
bool FetchesData(const QString &ShowType);

// What a row's data fetching lacks, as the tail of the page's row message
// ("行取数方式为静态取数，…"); empty when it is complete. Required: a row
// without any fetching fails too.
QString FetchDefinitionFault(const TPrototypeUse &item, bool required);
