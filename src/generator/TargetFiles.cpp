#include "generator/TargetFiles.h"

#include "generator/OutputEntries.h"
#include "core/Errors.h"
#include "core/Gbk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

void ForceFileDir(const QString &Path)
{
    const int slash = Path.lastIndexOf(QLatin1Char('/'));
    if (slash <= 0)
        return;
    const QString dir = Path.left(slash);
    if (!QDir().mkpath(dir))
        throw CoderError(QStringLiteral("无法创建目录：") + dir);
}

bool CopyOverBackup(const QString &Src, const QString &Dest)
{
    try {
        ForceFileDir(Dest);
    } catch (const CoderError &) {
        return false;
    }
    const QString temp = Dest + QStringLiteral(".part");
    QFile::remove(temp);
    if (!QFile::copy(Src, temp))
        return false;
    if (QFileInfo::exists(Dest) && !QFile::remove(Dest)) {
        QFile::remove(temp);
        return false;
    }
    if (!QFile::rename(temp, Dest)) {
        QFile::remove(temp);
        return false;
    }
    return true;
}

void SaveEntryOutput(int Entry, const QString &Target, const QString &Output)
{
    ForceFileDir(Target);
    QString text = Output;
    if (Entry == OutputEntries::MobilePage) {
        text.replace(QStringLiteral("<textsarea"), QStringLiteral("<textarea"));
        text.replace(QStringLiteral("</textsarea>"), QStringLiteral("</textarea>"));
    }
    // A character GBK cannot hold fails the entry rather than turning into "?".
    const QByteArray bytes =
        Gbk::encodeStrict(text, [](const QString &) { return QStringLiteral("GBK无法表示的字符"); });
    Gbk::writeFileAtomically(Target, bytes);
}
