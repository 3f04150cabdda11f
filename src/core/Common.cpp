#include "core/Common.h"

#include "core/Errors.h"
#include "core/Gbk.h"
#include "core/Http.h"
#include "core/ProgramDir.h"
#include "core/XmlEncoding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryFile>

// ---- Text ------------------------------------------------------------------

QString EncodeText(const QString &S)
{
    static const char hex[] = "0123456789abcdef";
    QString out;
    out.reserve(S.size() * 3);
    for (const QChar c : S) {
        const ushort u = c.unicode();
        if (u > 0xFF) {
            out += QLatin1Char('^');
            out += QLatin1Char(hex[(u >> 12) & 0xF]);
            out += QLatin1Char(hex[(u >> 8) & 0xF]);
            out += QLatin1Char(hex[(u >> 4) & 0xF]);
            out += QLatin1Char(hex[u & 0xF]);
        } else if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z')) {
            out += c;
        } else {
            out += QLatin1Char('~');
            out += QLatin1Char(hex[(u >> 4) & 0xF]);
            out += QLatin1Char(hex[u & 0xF]);
        }
    }
    return out;
}

StringArray SplitString(const QString &S, const QString &Delim)
{
    StringArray parts;
    if (S.isEmpty())
        return parts;
    if (Delim.isEmpty())
        return {S};
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = S.indexOf(Delim, from, Qt::CaseSensitive);
        if (at < 0) {
            parts << S.mid(from);
            return parts;
        }
        parts << S.mid(from, at - from);
        from = at + Delim.size();
    }
}

QString BoolText(bool B)
{
    return B ? QStringLiteral("true") : QStringLiteral("false");
}

// ---- Server lists and history files ------------------------------------------

QStringList LoadServerList(const QString &Name, const QString &Base)
{
    const QByteArray body = Http::get(toUrlText(Base + QStringLiteral("/res/") + Name));

    // The body is handed over through a "~temp" file beside the program, one of
    // its own per call, so two running copies never read each other's list.
    QTemporaryFile file(programFile(QStringLiteral("~temp.XXXXXX.bmp")));
    if (!file.open() || file.write(body) != body.size() || !file.flush())
        throw CoderError(QStringLiteral("无法写入文件：") + (file.fileName().isEmpty() ? programDir() : file.fileName()));
    file.close();
    return Gbk::readLines(file.fileName());
}

// ---- Files and folders ----------------------------------------------------------

QString stripSeparators(QString path)
{
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

QStringList ListFiles(const QString &Dir, const QString &Mask)
{
    QDir dir(Dir);
    if (Dir.isEmpty() || !dir.exists())
        return {};
    // "*.*" matches every name, with or without a dot, as Windows masks do.
    const QString mask = Mask == QLatin1String("*.*") ? QStringLiteral("*") : Mask;
    // Sorted by name so that the result does not depend on the file system's order.
    return dir.entryList({mask}, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDir::Name | QDir::IgnoreCase);
}

void ReplaceInFile(const QString &FileName, const QString &OldText, const QString &NewText)
{
    if (!QFileInfo(FileName).isFile())
        return;
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        throw CoderError(QStringLiteral("无法读取文件：") + FileName);
    const QByteArray before = file.readAll();
    file.close();

    // A file that declares its encoding (an XML file) is read and written in
    // it; any other text file is GBK.
    const QString declared = XmlEncoding::declared(before);
    const QString codec = declared.isEmpty() ? QStringLiteral("GBK") : XmlEncoding::codecName(declared);
    const QByteArray bom("\xEF\xBB\xBF");

    QByteArray after;
    bool first = true;
    for (const QByteArray &raw : Gbk::splitRawLines(before)) {
        QByteArray bytes = raw;
        // The byte order mark stays in front of the first line.
        const QByteArray lead = first && raw.startsWith(bom) ? bom : QByteArray();
        first = false;
        const QByteArray body = raw.mid(lead.size());
        const QString line = declared.isEmpty() ? Gbk::decode(body) : XmlEncoding::decode(body, codec, FileName);
        if (!OldText.isEmpty() && line.contains(OldText, Qt::CaseSensitive)) {
            QString changed = line;
            changed.replace(OldText, NewText, Qt::CaseInsensitive);
            bytes = lead + XmlEncoding::encode(changed, codec, NewText);
        }
        // Lines that are not changed keep their bytes exactly.
        after += bytes;
        after += "\r\n";
    }
    Gbk::writeFileAtomically(FileName, after);
}

namespace {


// The absolute path with links resolved as far as the path exists.
QString resolvedPath(const QString &path)
{
    QString rest;
    QString existing = QDir::cleanPath(QDir(path).absolutePath());
    while (!QFileInfo::exists(existing)) {
        const QString parent = QFileInfo(existing).path();
        rest = QFileInfo(existing).fileName() + (rest.isEmpty() ? QString() : QLatin1Char('/') + rest);
        if (parent == existing)
            break;
        existing = parent;
    }
    QString canonical = QFileInfo(existing).canonicalFilePath();
    if (canonical.isEmpty())
        canonical = existing;
    return rest.isEmpty() ? canonical : QDir::cleanPath(canonical + QLatin1Char('/') + rest);
}

bool isSameOrInside(const QString &inner, const QString &outer)
{
    return inner == outer || inner.startsWith(outer.endsWith(QLatin1Char('/')) ? outer : outer + QLatin1Char('/'));
}

bool copyOneFile(const QString &from, const QString &to)
{
    const QFileInfo target(to);
    if (target.isDir() && !target.isSymLink())
        return false;
    if (!target.exists() && !target.isSymLink())
        return QFile::copy(from, to);
    // Replace an existing file only once the new copy is complete.
    const QString temp = to + QStringLiteral(".~copy");
    QFile::remove(temp);
    if (!QFile::copy(from, temp))
        return false;
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(to).constData()) != 0) {
        QFile::remove(temp);
        return false;
    }
    return true;
}

bool copyTree(const QString &from, const QString &to, QSet<QString> &open)
{
    const QString canonical = QFileInfo(from).canonicalFilePath();
    if (open.contains(canonical))
        return true; // a link back to a folder being copied: nothing more to copy
    open.insert(canonical);
    bool ok = QDir().mkpath(to);
    const QFileInfoList entries = QDir(from).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (!ok)
            break;
        const QString target = to + QLatin1Char('/') + entry.fileName();
        ok = entry.isDir() ? copyTree(entry.filePath(), target, open) : copyOneFile(entry.filePath(), target);
    }
    open.remove(canonical);
    return ok;
}

} // namespace

bool CopyFiles(const QString &Source, const QString &Dest)
{
    const QString source = stripSeparators(Source);
    QString dest = stripSeparators(Dest);
    const QFileInfo sourceInfo(source);
    if (source.isEmpty() || dest.isEmpty() || !sourceInfo.exists())
        return false;

    const QString name = QFileInfo(QDir::cleanPath(sourceInfo.absoluteFilePath())).fileName();
    QString target;
    if (QFileInfo(dest).isDir())
        target = QDir::cleanPath(dest) + QLatin1Char('/') + name;
    else if (dest.endsWith(QLatin1Char('/')))
        target = QDir::cleanPath(dest) + QLatin1Char('/') + name; // a folder still to be made
    else
        target = QDir::cleanPath(dest);

    // Never copy something onto itself or a folder into itself.
    const QString sourcePath = resolvedPath(source);
    const QString targetPath = resolvedPath(target);
    if (sourceInfo.isDir() ? isSameOrInside(targetPath, sourcePath) : targetPath == sourcePath)
        return false;

    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        return false;
    if (sourceInfo.isDir()) {
        QSet<QString> open;
        return copyTree(source, target, open);
    }
    return copyOneFile(source, target);
}

namespace {

QString subPath(const QString &folder, const QString &relative)
{
    QString path = stripSeparators(folder);
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path + relative;
}

bool isFolder(const QString &path)
{
    return QFileInfo(path).isDir();
}

bool makeFolder(const QString &path, QString &msg)
{
    if (QDir().mkdir(path))
        return true;
    msg = QStringLiteral("无法创建目录：") + path;
    return false;
}

} // namespace

bool CheckWebProject(const QString &Dir, QString &Msg)
{
    // No folder given: nothing to look at (and never the root of the disk).
    if (Dir.trimmed().isEmpty() || !isFolder(subPath(Dir, QStringLiteral("WebRoot")))) {
        Msg = QStringLiteral("找不到WebRoot！");
        return false;
    }
    if (!isFolder(subPath(Dir, QStringLiteral("src")))) {
        Msg = QStringLiteral("找不到src！");
        return false;
    }
    // One folder per call: "hibernatemap" first, "springconfig" on a later call.
    const QString hibernate = subPath(Dir, QStringLiteral("src/hibernatemap"));
    if (!isFolder(hibernate))
        return makeFolder(hibernate, Msg);
    const QString spring = subPath(Dir, QStringLiteral("src/springconfig"));
    if (!isFolder(spring))
        return makeFolder(spring, Msg);
    return true;
}

bool CheckMobileProject(const QString &Dir, QString &Msg)
{
    static const char *const folders[] = {"assets", "src", "gen"};
    for (const char *folder : folders) {
        if (Dir.trimmed().isEmpty() || !isFolder(subPath(Dir, QLatin1String(folder)))) {
            Msg = QStringLiteral("找不到") + QLatin1String(folder) + QStringLiteral("！");
            return false;
        }
    }
    return true;
}
