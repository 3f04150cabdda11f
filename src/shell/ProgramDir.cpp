#include "shell/ProgramDir.h"

#include <QCoreApplication>
#include <QDir>

QString ProgramDir()
{
    const QString over = qEnvironmentVariable("BRUDEL_CODER_HOME");
    if (!over.isEmpty())
        return QDir::cleanPath(over);
    return QCoreApplication::applicationDirPath();
}

QString ProgramFile(const QString &relative)
{
    QString rel = relative;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (rel.startsWith(QLatin1Char('/')))
        rel.remove(0, 1);
    return ProgramDir() + QLatin1Char('/') + rel;
}

QString ToUrlText(const QString &address)
{
    QString s = address;
    s.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return s;
}
