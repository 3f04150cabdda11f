#pragma once

#include "model/ModelLib.h"

#include <QString>

// ---- Text formats of validation data ---------------------------------------
// Every place that writes validation data builds it with these, so the form page
// document always reads one format.

// Key + ":{" + members + "}"; members "message:'M'", "params:'P'" (or "params:P"
// when P holds a "]", an array), "isWarn:true", each only when present, joined by
// ",". Nothing is escaped.
QString RuleLine(const QString &Key, const QString &Message, const QString &Params, bool IsWarn);

// Event + ">" + (CheckMethod + "," when chosen) + Appends; empty without an event.
QString EventLine(const QString &Event, const QString &CheckMethod, const QString &Appends);

// The value of "onCheck": CheckMethod + ">" + Appends (">" when nothing is chosen).
QString CheckMethodText(const QString &CheckMethod, const QString &Appends);

// What the editor shows of a field's settings. The two message switches are
// stored only where they differ from the page's own boxes.
struct TFieldSettings
{
    QString RealName;
    bool Valid = true; // "是否跳过该控件" checked: no "valid" key
    QString TeachMessage;
    QString RightMessage;
    bool ShowTeachMessage = false;
    bool ShowRightMessage = false;
    QString OnCheck;
};

// Reads a field's settings; a missing switch takes the page's box.
TFieldSettings ReadFieldSettings(const TStringArr &Settings, bool PageShowTeach, bool PageShowRight);

// Empties Settings and writes the field-level keys in their order: "realName",
// "valid", "teachMessage", "rightMessage", "showTeachMessage", "showRightMessage",
// "onCheck", each only under its condition.
void WriteFieldSettings(TStringArr &Settings, const TFieldSettings &Field, bool PageShowTeach,
                        bool PageShowRight);

// Empties Settings and writes the page-level keys: "teachMessage" and
// "rightMessage" when not empty, "showTeachMessage"/"showRightMessage" = "yes"
// when checked, and "onCheck" always.
void WritePageSettings(TStringArr &Settings, const QString &TeachMessage, const QString &RightMessage,
                       bool ShowTeach, bool ShowRight, const QString &OnCheck);

// Appends one item to a parameter array: "[" starts an empty text, otherwise the
// last "]" gives way to ","; then Item and "]". Nothing is escaped.
QString AppendParamItem(const QString &Params, const QString &Item);

// "'" + operator + object + ("|" + true name when there is one) + "'".
QString CompareItem(const QString &Operator, const QString &Object, const QString &TrueName);
