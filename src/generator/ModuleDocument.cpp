#include "generator/ModuleDocument.h"

#include "core/Common.h"

namespace ModuleDoc {

QString escape(const QString &s)
{
    QString r;
    r.reserve(s.size() + 8);
    for (const QChar c : s) {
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

QString dateText(const QDate &D)
{
    return D.toString(QStringLiteral("yyyy-MM-dd"));
}

static QString keyPart(const QString &key)
{
    return QLatin1Char('"') + escape(key) + QStringLiteral("\":");
}

QString str(const QString &key, const QString &value)
{
    return keyPart(key) + QLatin1Char('"') + escape(value) + QLatin1Char('"');
}

QString boolean(const QString &key, bool value)
{
    return keyPart(key) + BoolText(value);
}

QString quotedBool(const QString &key, bool value)
{
    return keyPart(key) + QLatin1Char('"') + BoolText(value) + QLatin1Char('"');
}

QString num(const QString &key, qint64 value)
{
    return keyPart(key) + QString::number(value);
}

QString quotedNum(const QString &key, qint64 value)
{
    return keyPart(key) + QLatin1Char('"') + QString::number(value) + QLatin1Char('"');
}

QString raw(const QString &key, const QString &json)
{
    return keyPart(key) + json;
}

QString array(const QStringList &elements)
{
    return QLatin1Char('[') + elements.join(QLatin1Char(',')) + QLatin1Char(']');
}

QString arr(const QString &key, const QStringList &elements)
{
    return keyPart(key) + array(elements);
}

QString object(const QStringList &members)
{
    return QLatin1Char('{') + members.join(QLatin1Char(',')) + QLatin1Char('}');
}

QString date(const QDate &D)
{
    return str(QStringLiteral("date"), dateText(D));
}

QStringList header(const TModelCode &model)
{
    return {str(QStringLiteral("pacname"), model.ModelPack),
            str(QStringLiteral("modelChname"), model.ModelCNName),
            str(QStringLiteral("modelName"), model.ModelName),
            str(QStringLiteral("company"), model.Company),
            str(QStringLiteral("author"), model.Author)};
}

QStringList pageHeader(const TModelCode &model)
{
    QStringList h = header(model);
    h.removeFirst();
    return h;
}

QStringList shortHeader(const TModelCode &model)
{
    return {str(QStringLiteral("pacname"), model.ModelPack),
            str(QStringLiteral("modelName"), model.ModelName)};
}

} // namespace ModuleDoc
