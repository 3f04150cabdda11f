#include "core/XmlMarkup.h"

#include <QLatin1String>

qsizetype skipNonElement(QStringView text, qsizetype i)
{
    const qsizetype n = text.size();
    const QStringView rest = text.mid(i);
    auto past = [&](QLatin1String end, qsizetype from) {
        const qsizetype at = text.indexOf(end, from);
        return at < 0 ? n : at + end.size();
    };
    if (rest.startsWith(QLatin1String("<!--")))
        return past(QLatin1String("-->"), i + 4);
    if (rest.startsWith(QLatin1String("<![CDATA[")))
        return past(QLatin1String("]]>"), i + 9);
    if (rest.startsWith(QLatin1String("<?")))
        return past(QLatin1String("?>"), i + 2);
    if (!rest.startsWith(QLatin1String("<!")))
        return -1;
    int depth = 0;
    QChar quote;
    qsizetype end = i + 2;
    for (; end < n; ++end) {
        const QChar c = text.at(end);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('[')) {
            ++depth;
        } else if (c == QLatin1Char(']')) {
            --depth;
        } else if (c == QLatin1Char('>') && depth <= 0) {
            break;
        } else if (c == QLatin1Char('<') && depth > 0 && text.mid(end).startsWith(QLatin1String("<!--"))) {
            end = past(QLatin1String("-->"), end + 4) - 1;
        }
    }
    return qMin(end + 1, n);
}
