#include "wizard/ValidationText.h"

#include <QStringList>

// ---- text formats ----

QString RuleLine(const QString &Key, const QString &Message, const QString &Params, bool IsWarn)
{
    QStringList members;
    if (!Message.isEmpty())
        members << QStringLiteral("message:'") + Message + QLatin1Char('\'');
    if (!Params.isEmpty()) {
        // an array is written as it stands, any other text quoted
        if (Params.contains(QLatin1Char(']')))
            members << QStringLiteral("params:") + Params;
        else
            members << QStringLiteral("params:'") + Params + QLatin1Char('\'');
    }
    if (IsWarn)
        members << QStringLiteral("isWarn:true");
    return Key + QStringLiteral(":{") + members.join(QLatin1Char(',')) + QLatin1Char('}');
}

QString EventLine(const QString &Event, const QString &CheckMethod, const QString &Appends)
{
    if (Event.isEmpty())
        return QString();
    QString line = Event + QLatin1Char('>');
    if (!CheckMethod.isEmpty())
        line += CheckMethod + QLatin1Char(',');
    return line + Appends;
}

QString CheckMethodText(const QString &CheckMethod, const QString &Appends)
{
    return CheckMethod + QLatin1Char('>') + Appends;
}

namespace {

const QString kRealName = QStringLiteral("realName");
const QString kValid = QStringLiteral("valid");
const QString kTeachMessage = QStringLiteral("teachMessage");
const QString kRightMessage = QStringLiteral("rightMessage");
const QString kShowTeach = QStringLiteral("showTeachMessage");
const QString kShowRight = QStringLiteral("showRightMessage");
const QString kOnCheck = QStringLiteral("onCheck");
const QString kYes = QStringLiteral("yes");
const QString kNo = QStringLiteral("no");

bool SwitchOf(const TStringArr &Settings, const QString &Key, bool PageBox)
{
    if (!Settings.Contains(Key))
        return PageBox;
    const QString value = Settings.Get(Key);
    if (value == kYes)
        return true;
    if (value == kNo)
        return false;
    return PageBox;
}

// Only a deviation from the page's box is stored.
void PutSwitch(TStringArr &Settings, const QString &Key, bool FieldBox, bool PageBox)
{
    if (FieldBox && !PageBox)
        Settings.Put(Key, kYes);
    else if (!FieldBox && PageBox)
        Settings.Put(Key, kNo);
}

} // namespace

TFieldSettings ReadFieldSettings(const TStringArr &Settings, bool PageShowTeach, bool PageShowRight)
{
    TFieldSettings f;
    f.RealName = Settings.Get(kRealName);
    // an empty value counts as a missing one
    const QString valid = Settings.Get(kValid);
    f.Valid = valid.isEmpty() || valid == kYes;
    f.TeachMessage = Settings.Get(kTeachMessage);
    f.RightMessage = Settings.Get(kRightMessage);
    f.ShowTeachMessage = SwitchOf(Settings, kShowTeach, PageShowTeach);
    f.ShowRightMessage = SwitchOf(Settings, kShowRight, PageShowRight);
    f.OnCheck = Settings.Get(kOnCheck);
    return f;
}

void WriteFieldSettings(TStringArr &Settings, const TFieldSettings &Field, bool PageShowTeach,
                        bool PageShowRight)
{
    Settings.Clear();
    Settings.Put(kRealName, Field.RealName);
    if (!Field.Valid)
        Settings.Put(kValid, kNo);
    if (!Field.TeachMessage.isEmpty())
        Settings.Put(kTeachMessage, Field.TeachMessage);
    if (!Field.RightMessage.isEmpty())
        Settings.Put(kRightMessage, Field.RightMessage);
    PutSwitch(Settings, kShowTeach, Field.ShowTeachMessage, PageShowTeach);
    PutSwitch(Settings, kShowRight, Field.ShowRightMessage, PageShowRight);
    if (!Field.OnCheck.isEmpty())
        Settings.Put(kOnCheck, Field.OnCheck);
}

void WritePageSettings(TStringArr &Settings, const QString &TeachMessage, const QString &RightMessage,
                       bool ShowTeach, bool ShowRight, const QString &OnCheck)
{
    Settings.Clear();
    if (!TeachMessage.isEmpty())
        Settings.Put(kTeachMessage, TeachMessage);
    if (!RightMessage.isEmpty())
        Settings.Put(kRightMessage, RightMessage);
    if (ShowTeach)
        Settings.Put(kShowTeach, kYes);
    if (ShowRight)
        Settings.Put(kShowRight, kYes);
    Settings.Put(kOnCheck, OnCheck);
}

QString AppendParamItem(const QString &Params, const QString &Item)
{
    QString s = Params;
    if (s.isEmpty()) {
        s = QStringLiteral("[");
    } else {
        const qsizetype closing = s.lastIndexOf(QLatin1Char(']'));
        if (closing >= 0)
            s[closing] = QLatin1Char(',');
    }
    return s + Item + QLatin1Char(']');
}

QString CompareItem(const QString &Operator, const QString &Object, const QString &TrueName)
{
    QString item = QLatin1Char('\'') + Operator + Object;
    if (!TrueName.isEmpty())
        item += QLatin1Char('|') + TrueName;
    return item + QLatin1Char('\'');
}
