#include "wizard/ValidationText.h"

#include <QStringList>

// ---- text formats ----

QString RuleLine(const QString &key, const QString &message, const QString &params, bool isWarn)
{
    QStringList members;
    if (!message.isEmpty())
        members << QStringLiteral("message:'") + message + QLatin1Char('\'');
    if (!params.isEmpty()) {
        // an array is written as it stands, any other text quoted
        if (params.contains(QLatin1Char(']')))
            members << QStringLiteral("params:") + params;
        else
            members << QStringLiteral("params:'") + params + QLatin1Char('\'');
    }
    if (isWarn)
        members << QStringLiteral("isWarn:true");
    return key + QStringLiteral(":{") + members.join(QLatin1Char(',')) + QLatin1Char('}');
}

QString EventLine(const QString &event, const QString &checkMethod, const QString &appends)
{
    if (event.isEmpty())
        return QString();
    QString line = event + QLatin1Char('>');
    if (!checkMethod.isEmpty())
        line += checkMethod + QLatin1Char(',');
    return line + appends;
}

QString checkMethodText(const QString &checkMethod, const QString &appends)
{
    return checkMethod + QLatin1Char('>') + appends;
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

bool switchOf(const TStringArr &settings, const QString &key, bool pageBox)
{
    if (!settings.contains(key))
        return pageBox;
    const QString value = settings.Get(key);
    if (value == kYes)
        return true;
    if (value == kNo)
        return false;
    return pageBox;
}

// Only a deviation from the page's box is stored.
void putSwitch(TStringArr &settings, const QString &key, bool fieldBox, bool pageBox)
{
    if (fieldBox && !pageBox)
        settings.Put(key, kYes);
    else if (!fieldBox && pageBox)
        settings.Put(key, kNo);
}

} // namespace

FieldSettings readFieldSettings(const TStringArr &settings, bool pageShowTeach, bool pageShowRight)
{
    FieldSettings f;
    f.realName = settings.Get(kRealName);
    // an empty value counts as a missing one
    const QString valid = settings.Get(kValid);
    f.valid = valid.isEmpty() || valid == kYes;
    f.teachMessage = settings.Get(kTeachMessage);
    f.rightMessage = settings.Get(kRightMessage);
    f.showTeachMessage = switchOf(settings, kShowTeach, pageShowTeach);
    f.showRightMessage = switchOf(settings, kShowRight, pageShowRight);
    f.onCheck = settings.Get(kOnCheck);
    return f;
}

void writeFieldSettings(TStringArr &settings, const FieldSettings &field, bool pageShowTeach,
                        bool pageShowRight)
{
    settings.Clear();
    settings.Put(kRealName, field.realName);
    if (!field.valid)
        settings.Put(kValid, kNo);
    if (!field.teachMessage.isEmpty())
        settings.Put(kTeachMessage, field.teachMessage);
    if (!field.rightMessage.isEmpty())
        settings.Put(kRightMessage, field.rightMessage);
    putSwitch(settings, kShowTeach, field.showTeachMessage, pageShowTeach);
    putSwitch(settings, kShowRight, field.showRightMessage, pageShowRight);
    if (!field.onCheck.isEmpty())
        settings.Put(kOnCheck, field.onCheck);
}

void writePageSettings(TStringArr &settings, const QString &teachMessage, const QString &rightMessage,
                       bool showTeach, bool showRight, const QString &onCheck)
{
    settings.Clear();
    if (!teachMessage.isEmpty())
        settings.Put(kTeachMessage, teachMessage);
    if (!rightMessage.isEmpty())
        settings.Put(kRightMessage, rightMessage);
    if (showTeach)
        settings.Put(kShowTeach, kYes);
    if (showRight)
        settings.Put(kShowRight, kYes);
    settings.Put(kOnCheck, onCheck);
}

QString appendParamItem(const QString &params, const QString &item)
{
    QString s = params;
    if (s.isEmpty()) {
        s = QStringLiteral("[");
    } else {
        const qsizetype closing = s.lastIndexOf(QLatin1Char(']'));
        if (closing >= 0)
            s[closing] = QLatin1Char(',');
    }
    return s + item + QLatin1Char(']');
}

QString compareItem(const QString &operatorText, const QString &object, const QString &trueName)
{
    QString item = QLatin1Char('\'') + operatorText + object;
    if (!trueName.isEmpty())
        item += QLatin1Char('|') + trueName;
    return item + QLatin1Char('\'');
}
