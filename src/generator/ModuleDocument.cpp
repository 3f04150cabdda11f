#include "generator/ModuleDocument.h"

#include "core/Common.h"

namespace ModuleDoc {

QString Escape(const QString &S)
{
    QString r;
    r.reserve(S.size() + 8);
    for (const QChar c : S) {
        const char16_t u = c.unicode();
        switch (u) {
        case u'"': r += QLatin1String("\\\""); break;
        case u'\\': r += QLatin1String("\\\\"); break;
        case u'\n': r += QLatin1String("\\n"); break;
        case u'\r': r += QLatin1String("\\r"); break;
        case u'\t': r += QLatin1String("\\t"); break;
        case u'\b': r += QLatin1String("\\b"); break;
        case u'\f': r += QLatin1String("\\f"); break;
        default:
            if (u < 0x20)
                r += QStringLiteral("\\u%1").arg(uint(u), 4, 16, QLatin1Char('0'));
            else
                r += c;
        }
    }
    return r;
}

QString DateText(const QDate &D)
{
    return D.toString(QStringLiteral("yyyy-MM-dd"));
}

static QString KeyPart(const QString &Key)
{
    return QLatin1Char('"') + Escape(Key) + QStringLiteral("\":");
}

QString Str(const QString &Key, const QString &Value)
{
    return KeyPart(Key) + QLatin1Char('"') + Escape(Value) + QLatin1Char('"');
}

QString Bool(const QString &Key, bool Value)
{
    return KeyPart(Key) + BoolText(Value);
}

QString QuotedBool(const QString &Key, bool Value)
{
    return KeyPart(Key) + QLatin1Char('"') + BoolText(Value) + QLatin1Char('"');
}

QString Num(const QString &Key, qint64 Value)
{
    return KeyPart(Key) + QString::number(Value);
}

QString QuotedNum(const QString &Key, qint64 Value)
{
    return KeyPart(Key) + QLatin1Char('"') + QString::number(Value) + QLatin1Char('"');
}

QString Raw(const QString &Key, const QString &Json)
{
    return KeyPart(Key) + Json;
}

QString Array(const QStringList &Elements)
{
    return QLatin1Char('[') + Elements.join(QLatin1Char(',')) + QLatin1Char(']');
}

QString Arr(const QString &Key, const QStringList &Elements)
{
    return KeyPart(Key) + Array(Elements);
}

QString Object(const QStringList &Members)
{
    return QLatin1Char('{') + Members.join(QLatin1Char(',')) + QLatin1Char('}');
}

QString Date(const QDate &D)
{
    return Str(QStringLiteral("date"), DateText(D));
}

QStringList Header(const TModelCode &Model)
{
    return {Str(QStringLiteral("pacname"), Model.ModelPack),
            Str(QStringLiteral("modelChname"), Model.ModelCNName),
            Str(QStringLiteral("modelName"), Model.ModelName),
            Str(QStringLiteral("company"), Model.Company),
            Str(QStringLiteral("author"), Model.Author)};
}

QStringList PageHeader(const TModelCode &Model)
{
    QStringList h = Header(Model);
    h.removeFirst();
    return h;
}

QStringList ShortHeader(const TModelCode &Model)
{
    return {Str(QStringLiteral("pacname"), Model.ModelPack),
            Str(QStringLiteral("modelName"), Model.ModelName)};
}

} // namespace ModuleDoc
