#pragma once

#include "model/ModelLib.h"

#include <QString>

// ---- Text formats of validation data ---------------------------------------
// Every place that writes validation data builds it with these, so the form page
// document always reads one format.

// key + ":{" + members + "}"; members "message:'M'", "params:'P'" (or "params:P"
// when P holds a "]", an array), "isWarn:true", each only when present, joined by
// ",". Nothing is escaped.
QString RuleLine(const QString &key, const QString &message, const QString &params, bool isWarn);

// event + ">" + (checkMethod + "," when chosen) + appends; empty without an event.
QString EventLine(const QString &event, const QString &checkMethod, const QString &appends);

// The value of "onCheck": checkMethod + ">" + appends (">" when nothing is chosen).
QString checkMethodText(const QString &checkMethod, const QString &appends);

// What the editor shows of a field's settings. The two message switches are
// stored only where they differ from the page's own boxes.
struct FieldSettings
{
    QString realName;
    bool valid = true; // "是否跳过该控件" checked: no "valid" key
    QString teachMessage;
    QString rightMessage;
    bool showTeachMessage = false;
    bool showRightMessage = false;
    QString onCheck;
};

// Reads a field's settings; a missing switch takes the page's box.
FieldSettings readFieldSettings(const TStringArr &settings, bool pageShowTeach, bool pageShowRight);

// Empties settings and writes the field-level keys in their order: "realName",
// "valid", "teachMessage", "rightMessage", "showTeachMessage", "showRightMessage",
// "onCheck", each only under its condition.
void writeFieldSettings(TStringArr &settings, const FieldSettings &field, bool pageShowTeach,
                        bool pageShowRight);

// Empties settings and writes the page-level keys: "teachMessage" and
// "rightMessage" when not empty, "showTeachMessage"/"showRightMessage" = "yes"
// when checked, and "onCheck" always.
void writePageSettings(TStringArr &settings, const QString &teachMessage, const QString &rightMessage,
                       bool showTeach, bool showRight, const QString &onCheck);

// Appends one item to a parameter array: "[" starts an empty text, otherwise the
// last "]" gives way to ","; then item and "]". Nothing is escaped.
QString appendParamItem(const QString &params, const QString &item);

// "'" + operator + object + ("|" + true name when there is one) + "'".
QString compareItem(const QString &operatorText, const QString &object, const QString &trueName);
