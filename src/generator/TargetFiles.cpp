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

bool copyOverBackup(const QString &src, const QString &dest)
{
    try {
        ForceFileDir(dest);
    } catch (const CoderError &) {
        return false;
    }
    const QString temp = dest + QStringLiteral(".part");
    QFile::remove(temp);
    if (!QFile::copy(src, temp))
        return false;
    if (QFileInfo::exists(dest) && !QFile::remove(dest)) {
        QFile::remove(temp);
        return false;
    }
    if (!QFile::rename(temp, dest)) {
        QFile::remove(temp);
        return false;
    }
    return true;
}

void saveEntryOutput(int entry, const QString &target, const QString &output)
{
    ForceFileDir(target);
    QString text = output;
    if (entry == OutputEntries::MobilePage) {
        text.replace(QStringLiteral("<textsarea"), QStringLiteral("<textarea"));
        text.replace(QStringLiteral("</textsarea>"), QStringLiteral("</textarea>"));
    }
    // A character GBK cannot hold fails the entry rather than turning into "?".
    const QByteArray bytes =
        Gbk::encodeStrict(text, [](const QString &) { return QStringLiteral("GBK无法表示的字符"); });
    Gbk::writeFileAtomically(target, bytes);
}
