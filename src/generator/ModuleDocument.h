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
QString escape(const QString &s);

// The date as the documents write it: "yyyy-MM-dd".
QString dateText(const QDate &D);

// One member: "key": followed by the value in the form named.
QString str(const QString &key, const QString &value);      // "key":"value"
QString boolean(const QString &key, bool value);                // "key":true
QString quotedBool(const QString &key, bool value);          // "key":"true"
QString num(const QString &key, qint64 value);               // "key":12
QString quotedNum(const QString &key, qint64 value);         // "key":"12"
QString raw(const QString &key, const QString &json);        // "key":<Json as given>

// An array of already written elements: "[e1,e2]", "[]" when empty.
QString array(const QStringList &elements);
// An array member: "key":[e1,e2].
QString arr(const QString &key, const QStringList &elements);

// An object of already written members: "{m1,m2}".
QString object(const QStringList &members);

// The date member: "date":"yyyy-MM-dd".
QString date(const QDate &D);

// The module header members, in order: "pacname", "modelChname", "modelName",
// "company", "author" (all strings).
QStringList header(const TModelCode &model);
// The header of the page documents: the module header without "pacname".
QStringList pageHeader(const TModelCode &model);
// The start of the configuration documents: "pacname" and "modelName".
QStringList shortHeader(const TModelCode &model);

} // namespace ModuleDoc
