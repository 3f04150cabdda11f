#pragma once

#include "model/ModelLib.h"

#include <QDate>
#include <QString>
#include <QStringList>

// The JSON text handed to a template page for one output entry, and the
// pieces every such document is assembled from. Documents are one object
// with no white space outside values; members and elements keep the order
// of the model's collections.
namespace ModuleDoc {

// Escapes a value as JSON does: '"', '\' and the control characters below
// U+0020; every other character (Chinese included) stays as it is. Keeps
// model text from breaking the document or reaching the page's script.
QString Escape(const QString &S);

// The date as the documents write it: "yyyy-MM-dd".
QString DateText(const QDate &D);

// One member: "key": followed by the value in the form named.
QString Str(const QString &Key, const QString &Value);      // "key":"value"
QString Bool(const QString &Key, bool Value);                // "key":true
QString QuotedBool(const QString &Key, bool Value);          // "key":"true"
QString Num(const QString &Key, qint64 Value);               // "key":12
QString QuotedNum(const QString &Key, qint64 Value);         // "key":"12"
QString Raw(const QString &Key, const QString &Json);        // "key":<Json as given>

// An array of already written elements: "[e1,e2]", "[]" when empty.
QString Array(const QStringList &Elements);
// An array member: "key":[e1,e2].
QString Arr(const QString &Key, const QStringList &Elements);

// An object of already written members: "{m1,m2}".
QString Object(const QStringList &Members);

// The date member: "date":"yyyy-MM-dd".
QString Date(const QDate &D);

// The module header members, in order: "pacname", "modelChname", "modelName",
// "company", "author" (all strings).
QStringList Header(const TModelCode &Model);
// The header of the page documents: the module header without "pacname".
QStringList PageHeader(const TModelCode &Model);
// The start of the configuration documents: "pacname" and "modelName".
QStringList ShortHeader(const TModelCode &Model);

} // namespace ModuleDoc
