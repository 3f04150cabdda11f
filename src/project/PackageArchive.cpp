#include "project/PackageArchive.h"

#include "core/Common.h"
#include "core/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>

bool escapesFolder(const QString &slashPath)
{
    if (slashPath.startsWith(QLatin1Char('/')))
        return true;
    if (slashPath.size() >= 2 && slashPath.at(1) == QLatin1Char(':'))
        return true; // a drive letter
    const QStringList parts = slashPath.split(QLatin1Char('/'));
    return parts.contains(QStringLiteral(".."));
}

namespace {

constexpr quint32 kTypeMask = 0170000;
constexpr quint32 kRegular = 0100000;
constexpr quint32 kDirectory = 0040000;

// Refuses an archive entry that could write outside the update folder or is
// anything but a plain file or folder.
void checkEntry(const QuaZipFileInfo64 &info)
{
    const QString name = stripSeparators(info.name);
    if (name.isEmpty() || name.contains(QChar(0)))
        throw CoderError(QStringLiteral("压缩包中有无效的文件名"));
    if (escapesFolder(name))
        throw CoderError(QStringLiteral("压缩包中的文件名越出目录：") + info.name);
    const quint32 type = (info.externalAttr >> 16) & kTypeMask;
    if (info.isSymbolicLink() || (type != 0 && type != kRegular && type != kDirectory))
        throw CoderError(QStringLiteral("压缩包中有链接或特殊文件：") + info.name);
}

constexpr qint64 kChunk = 256 * 1024;

// Copies one archive entry into target piece by piece; total counts what the
// archive has unpacked so far and may not pass maxTotal.
void writeExtracted(QuaZipFile &entry, const QString &target, const QuaZipFileInfo64 &info, qint64 &total,
                    qint64 maxTotal)
{
    const QFileInfo fi(target);
    if (fi.isDir() && !fi.isSymLink())
        throw CoderError(QStringLiteral("无法解压：") + target);
    if (!QDir().mkpath(fi.path()))
        throw CoderError(QStringLiteral("无法创建目录：") + fi.path());
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw CoderError(QStringLiteral("无法写入：") + target);
    QByteArray chunk(kChunk, Qt::Uninitialized);
    for (;;) {
        const qint64 n = entry.read(chunk.data(), chunk.size());
        if (n < 0)
            throw CoderError(QStringLiteral("压缩包已损坏：") + info.name);
        if (n == 0)
            break;
        total += n;
        if (total > maxTotal)
            throw CoderError(QStringLiteral("解压后的文件超过上限（") + QString::number(maxTotal / (1024 * 1024))
                             + QStringLiteral(" MB）"));
        if (out.write(chunk.constData(), n) != n)
            throw CoderError(QStringLiteral("无法写入：") + target);
    }
    if (!out.flush())
        throw CoderError(QStringLiteral("无法写入：") + target);
    out.close();
    // Keep the stored permissions (rwx only: no set-id bits can be carried),
    // but never lock the tool out of its own copy.
    if ((info.externalAttr >> 16) != 0) {
        const QFile::Permissions perms = info.getPermissions() | QFile::ReadOwner | QFile::WriteOwner
                                         | QFile::ReadUser | QFile::WriteUser;
        out.setPermissions(perms);
    }
}

} // namespace

void extractPackage(const QString &archive, const QString &folder, qint64 maxTotal)
{
    QuaZip zip(archive);
    zip.setFileNameCodec("GBK");
    if (!zip.getFileNameCodec())
        throw CoderError(QStringLiteral("无法读取GBK文件名"));
    if (!zip.open(QuaZip::mdUnzip))
        throw CoderError(QStringLiteral("无法打开压缩包"));
    const QString own = QFileInfo(archive).fileName();

    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFileInfo64 info;
        if (!zip.getCurrentFileInfo(&info))
            throw CoderError(QStringLiteral("压缩包已损坏"));
        checkEntry(info);
        if (stripSeparators(info.name) == own) // would be written over while it is read
            throw CoderError(QStringLiteral("压缩包中有与压缩包同名的文件：") + info.name);
    }
    if (zip.getZipError() != UNZ_OK)
        throw CoderError(QStringLiteral("压缩包已损坏"));

    qint64 total = 0;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFileInfo64 info;
        if (!zip.getCurrentFileInfo(&info))
            throw CoderError(QStringLiteral("压缩包已损坏"));
        const QString name = stripSeparators(info.name);
        const QString target = folder + QLatin1Char('/') + name;
        if (name.endsWith(QLatin1Char('/'))) {
            if (!QDir().mkpath(target))
                throw CoderError(QStringLiteral("无法创建目录：") + target);
            continue;
        }
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::ReadOnly))
            throw CoderError(QStringLiteral("无法解压：") + info.name);
        writeExtracted(file, target, info, total, maxTotal);
        file.close();
        if (file.getZipError() != UNZ_OK)
            throw CoderError(QStringLiteral("压缩包已损坏：") + info.name);
    }
    if (zip.getZipError() != UNZ_OK)
        throw CoderError(QStringLiteral("压缩包已损坏"));
    zip.close();
}
