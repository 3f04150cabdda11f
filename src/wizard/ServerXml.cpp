#include "wizard/ServerXml.h"

#include "core/Errors.h"
#include "core/Http.h"
#include "core/ProgramDir.h"
#include "core/XmlEncoding.h"
#include "core/Addresses.h"

#include <QDomDocument>

QDomDocument loadServerXml(const QString &name)
{
    const QByteArray body = Http::get(toUrlText(CoderPath + QStringLiteral("/res/") + name));
    // in the encoding the document declares, with the GBK aliases
    const QString text = XmlEncoding::decode(body, XmlEncoding::codecOf(body), name);
    QDomDocument doc;
    QString message;
    int line = 0;
    int column = 0;
    const bool ok = doc.setContent(text, &message, &line, &column);
    if (!ok)
        throw CoderError(name + QStringLiteral("格式错误（第") + QString::number(line) + QStringLiteral("行第")
                         + QString::number(column) + QStringLiteral("列）：") + message);
    return doc;
}
