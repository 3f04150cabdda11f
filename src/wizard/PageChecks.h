#pragma once

// The checks of the wizard's pages, on the texts and rows the pages read; no windows.

#include "model/ModelLib.h"
#include "wizard/FetchDefinitions.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// A question to the user; true when it is answered OK.
using PageQuestion = std::function<bool(const QString &text)>;

// ---- Page 1 "基本信息" ----------------------------------------------------------

// What the page's check reads: the texts and options of its boxes.
struct BasicPageInput
{
    QString ProjectPath;
    QString ModelPath;
    QString ModelPack;
    QString ModelJava;
    QString ModelName;
    QString ModelLargeName;
    QString HibernatePath;
    QString SpringPath;
    QString HibernateFileName;
    QString ModelCNName;
    QString Author;
    QString Company;
    bool ChangeHibernate = true;
    bool Dynamic = true;
    QString OneToMany;
    QString ManyToOne;
    bool Mobile = false;
    QString MobilePath;
};

// Validates the page. Once author, company and the strategies pass, remember
// runs (the page keeps its boxes' histories); a module other than the one
// read before is then read from its mapping and spring files, after
// moduleChanged; the mobile project is checked last. A module that cannot be
// read throws, and is read again by the next check.
bool checkBasicPage(TModelCode &model, const BasicPageInput &page, QString &msg,
                    const std::function<void()> &remember = {}, const std::function<void()> &moduleChanged = {});

// ---- Page 2 "列表页面" ----------------------------------------------------------

// What the list page's check reads: its options and the rows of its two grids.
struct ListPageInput
{
    QString MobileTitle;
    bool ShowAsTree = false;
    QString TreeParentField;
    QString TreeNodeField;
    bool CheckBox = true;
    bool RowNumbers = true;
    bool ShowExport = false;
    QList<QStringList> listRows;      // cells of each list row, columns 0 .. 4
    QList<QStringList> conditionRows; // cells of each condition row, columns 0 .. 6
};

// Validates the list page and, when it passes, stores the list columns, the
// conditions and the options; the dynamic definitions of the rows that passed
// go into ServiceAdvance even when a later row fails. listFetch and condFetch
// hold one element per row. listRowReached runs with each list row before it
// is looked at. Without conditions the user is asked (confirm; none answers
// Cancel); a Cancel gives False with an empty msg.
bool checkListPage(TModelCode &model, const ListPageInput &page, const FetchArrays &listFetch,
                   const FetchArrays &condFetch, QString &msg,
                   const std::function<void(int)> &listRowReached = {}, const PageQuestion &confirm = {});

// ---- Page 3 "表单页面" ----------------------------------------------------------

// Element r - 1 of each array belongs to data row r of "formList". The validation
// data of a row is one rule object (its Settings, Rules, Events and NeedCheck,
// False on a new row), shared with the stored item while the row is validated.
struct FormRowArrays
{
    RowValues<CheckRulePtr> formChecks{[] {
        auto rule = std::make_shared<TCheckRule>();
        rule->NeedCheck = false;
        return rule;
    }};
    FetchArrays fetch;
};

// What the form page's check reads: the page's boxes, its events and its rows.
struct FormPageInput
{
    bool showRightMessage = false;
    QString rightMessage;
    bool showTeachMessage = false;
    QString teachMessage;
    QString onCheck;
    QStringList Events;
    // Cells of each data row, columns 0 .. 4.
    QList<QStringList> rows;
};

// Validates the form page and, when it passes, stores FormTypes and FormRule.
// Questions go to confirm; a Cancel gives False with an empty msg.
// lastRow is the last row looked at (the failing one on a row failure), 0 before
// the rows.
bool checkFormPage(TModelCode &model, const FormPageInput &page, const FormRowArrays &arrays,
                   QString &msg, int &lastRow, const PageQuestion &confirm);

// ---- Page 4 "其他" --------------------------------------------------------------

// "MaxCount" of an attachment: a decimal integer with an optional sign.
bool readAttachmentCount(const QString &text, int &value);

// Builds the view items from the view rows (cells of columns 0 .. 2) and their
// arrays. False with msg set at the first failing row; lastRow is the last row
// looked at.
bool buildViewTypes(const TModelCode &model, const QList<QStringList> &rows, FetchArrays &arrays,
                    TViewTypes &views, QString &msg, int &lastRow);

// Builds the attachments from the attachment rows (cells of columns 0 .. 7).
bool buildAttachments(const QList<QStringList> &rows, TFJS &fjs, QString &msg);

// What the page's check reads: the rows of its two grids.
struct OtherPageInput
{
    QList<QStringList> viewRows;       // cells of each view row, columns 0 .. 2
    QList<QStringList> attachmentRows; // cells of each attachment row, columns 0 .. 7
};

// Validates the page and, as far as it passes, stores ViewTypes and then Fjs.
// arrays holds one element per view row. lastRow is the last view row looked
// at (the failing one on a view row failure), 0 before the rows.
bool checkOtherPage(TModelCode &model, const OtherPageInput &page, FetchArrays &arrays, QString &msg,
                    int &lastRow);

// ---- Before the generator -------------------------------------------------------

// The generated files go below the module's folder and the project folder and
// are named after the module: refuses a module whose name, folder or package
// is empty or holds "..", or whose folder is not inside the project.
bool checkGenerateTargets(const TModelCode &model, QString &msg);
