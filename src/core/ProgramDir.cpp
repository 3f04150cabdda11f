#include "core/ProgramDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>

QString programDir()
{
    const QString over = qEnvironmentVariable("BRUDEL_CODER_HOME");
    if (!over.isEmpty())
        return QDir::cleanPath(over);
    return QCoreApplication::applicationDirPath();
}

QString programFile(const QString &relative)
{
    QString rel = relative;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (rel.startsWith(QLatin1Char('/')))
        rel.remove(0, 1);
    return programDir() + QLatin1Char('/') + rel;
}

QString toUrlText(const QString &address)
{
    QString s = address;
    s.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return s;
}

QUrl toUrl(const QString &address)
{
    // "host:port/..." has no scheme of its own; "localhost:8741" would
    // otherwise read as the scheme "localhost"
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    static const QRegularExpression host(QStringLiteral("^[A-Za-z0-9\\[]"));
    const QString text = toUrlText(address);
    if (!scheme.match(text).hasMatch() && host.match(text).hasMatch())
        return QUrl(QStringLiteral("http://") + text);
    return QUrl(text);
}
