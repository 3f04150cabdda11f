#include "project/UpdateToolForApi.h"

#include "core/ErrorLogsUnit.h"
#include "core/Errors.h"
#include "core/Http.h"
#include "core/Ini.h"
#include "core/ProgramDir.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QPointer>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>

#include <sodium.h>

#include <limits>
#include <mutex>

namespace {

// ---- the one-job rule ----

std::mutex g_slotMutex;
bool g_slotBusy = false;

// The live worker, so the program's end can stop it (only one can exist).
TDownTool *g_live = nullptr;
bool g_liveInFinish = false;

struct Aborted
{
};

// Generous limits, in MB, unless config.ini [server] says otherwise.
constexpr qint64 kDefaultDownloadLimitMb = 1024;
constexpr qint64 kDefaultUnpackLimitMb = 4096;

qint64 LimitSetting(const QString &key, qint64 defaultMb)
{
    bool ok = false;
    const qint64 mb = ReadIniValue(QStringLiteral("server"), key).toLongLong(&ok);
    return (ok && mb > 0 ? mb : defaultMb) * 1024 * 1024;
}

// ---- "ed" files waiting for the program they were opened with ----

int g_openedGrace = 30000;
QStringList g_pendingDeletes;

void DeleteOpenedFile(const QString &path)
{
    if (!g_pendingDeletes.removeOne(path))
        return;
    const QFileInfo fi(path);
    if ((fi.exists() || fi.isSymLink()) && !QFile::remove(path)) {
        try {
            WriteLog(QStringLiteral("删除") + path + QStringLiteral("失败"));
        } catch (...) {
        }
    }
}

void ScheduleOpenedFileDelete(const QString &path)
{
    g_pendingDeletes << path;
    QTimer::singleShot(g_openedGrace, QCoreApplication::instance(), [path] { DeleteOpenedFile(path); });
}

FileOpener &opener()
{
    static FileOpener o;
    return o;
}

bool OpenWithDesktop(const QString &path)
{
    if (opener())
        return opener()(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void InstallShutdownHooks()
{
    static bool installed = false;
    if (installed || !QCoreApplication::instance())
        return;
    installed = true;
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                     QCoreApplication::instance(), [] { AbortDownloadJobs(); });
    qAddPostRoutine([] { AbortDownloadJobs(); });
}

// ---- helpers of the job ----

QString Slashes(QString text)
{
    text.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return text;
}

// An absolute path or one with a ".." part would reach outside its folder.
bool EscapesFolder(const QString &slashPath)
{
    if (slashPath.startsWith(QLatin1Char('/')))
        return true;
    if (slashPath.size() >= 2 && slashPath.at(1) == QLatin1Char(':'))
        return true; // a drive letter
    const QStringList parts = slashPath.split(QLatin1Char('/'));
    return parts.contains(QStringLiteral(".."));
}

constexpr quint32 kTypeMask = 0170000;
constexpr quint32 kRegular = 0100000;
constexpr quint32 kDirectory = 0040000;

// Refuses an archive entry that could write outside the update folder or is
// anything but a plain file or folder.
void CheckEntry(const QuaZipFileInfo64 &info)
{
    const QString name = Slashes(info.name);
    if (name.isEmpty() || name.contains(QChar(0)))
        throw CoderError(QStringLiteral("压缩包中有无效的文件名"));
    if (EscapesFolder(name))
        throw CoderError(QStringLiteral("压缩包中的文件名越出目录：") + info.name);
    const quint32 type = (info.externalAttr >> 16) & kTypeMask;
    if (info.isSymbolicLink() || (type != 0 && type != kRegular && type != kDirectory))
        throw CoderError(QStringLiteral("压缩包中有链接或特殊文件：") + info.name);
}

constexpr qint64 kChunk = 256 * 1024;

// Copies one archive entry into target piece by piece; total counts what the
// archive has unpacked so far and may not pass maxTotal.
void WriteExtracted(QuaZipFile &entry, const QString &target, const QuaZipFileInfo64 &info, qint64 &total,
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

// Unpacks the archive file entry by entry into folder, never holding more than
// a piece of one entry in memory; every name is checked first, so a refused
// entry leaves nothing half-applied. Names without the UTF-8 flag are GBK, as
// the archivers of a Chinese Windows write them.
void Extract(const QString &archive, const QString &folder, qint64 maxTotal)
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
        CheckEntry(info);
        if (Slashes(info.name) == own) // would be written over while it is read
            throw CoderError(QStringLiteral("压缩包中有与压缩包同名的文件：") + info.name);
    }
    if (zip.getZipError() != UNZ_OK)
        throw CoderError(QStringLiteral("压缩包已损坏"));

    qint64 total = 0;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFileInfo64 info;
        if (!zip.getCurrentFileInfo(&info))
            throw CoderError(QStringLiteral("压缩包已损坏"));
        const QString name = Slashes(info.name);
        const QString target = folder + QLatin1Char('/') + name;
        if (name.endsWith(QLatin1Char('/'))) {
            if (!QDir().mkpath(target))
                throw CoderError(QStringLiteral("无法创建目录：") + target);
            continue;
        }
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::ReadOnly))
            throw CoderError(QStringLiteral("无法解压：") + info.name);
        WriteExtracted(file, target, info, total, maxTotal);
        file.close();
        if (file.getZipError() != UNZ_OK)
            throw CoderError(QStringLiteral("压缩包已损坏：") + info.name);
    }
    if (zip.getZipError() != UNZ_OK)
        throw CoderError(QStringLiteral("压缩包已损坏"));
    zip.close();
}

// The project's own files that an update leaves alone.
const char *const kUpdateExclusions[] = {
    ".settings", "src", "velocity.log", ".project", "WebRoot/WEB-INF/web.xml",
    "WebRoot/WEB-INF/dwr.xml", ".myumldata", ".mymetadata",
};

void RemoveExclusions(const QString &folder)
{
    for (const char *name : kUpdateExclusions) {
        const QString path = folder + QLatin1Char('/') + QString::fromLatin1(name);
        const QFileInfo fi(path);
        if (fi.isDir() && !fi.isSymLink()) {
            if (!QDir(path).removeRecursively())
                throw CoderError(QStringLiteral("无法移除：") + path);
        } else if (fi.exists() || fi.isSymLink()) {
            if (!QFile::remove(path))
                throw CoderError(QStringLiteral("无法移除：") + path);
        }
    }
}

// ---- minisign ----

QByteArray DecodeBase64Strict(const QByteArray &text, int expectedSize, const QString &what)
{
    const auto result = QByteArray::fromBase64Encoding(text.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (!result || result.decoded.size() != expectedSize)
        throw CoderError(what + QStringLiteral("格式错误"));
    return result.decoded;
}

} // namespace

// ---------------------------------------------------------------------------

QString DownloadBusyText()
{
    return QStringLiteral("另一个下载任务正在进行，请等它结束后再试。");
}

DownloadJobSlot::DownloadJobSlot()
{
    std::lock_guard<std::mutex> lock(g_slotMutex);
    if (g_slotBusy)
        throw CoderError(DownloadBusyText());
    // Another running copy of the tool on this program folder holds the same
    // "update_temp": the folder is locked for the job's lifetime.
    auto folderLock = std::make_unique<QLockFile>(ProgramFile(QStringLiteral("update_temp.lock")));
    folderLock->setStaleLockTime(0); // a job may run long; only a dead owner frees it
    if (!folderLock->tryLock(0)) {
        if (folderLock->error() == QLockFile::LockFailedError)
            throw CoderError(DownloadBusyText());
        throw CoderError(QStringLiteral("无法锁定程序目录：") + ProgramFile(QStringLiteral("update_temp.lock")));
    }
    m_folderLock = std::move(folderLock);
    g_slotBusy = true;
}

DownloadJobSlot::~DownloadJobSlot()
{
    std::lock_guard<std::mutex> lock(g_slotMutex);
    m_folderLock.reset();
    g_slotBusy = false;
}

bool DownloadJobSlot::busy()
{
    std::lock_guard<std::mutex> lock(g_slotMutex);
    return g_slotBusy;
}

void SetFileOpener(FileOpener o)
{
    opener() = std::move(o);
}

void SetOpenedFileGrace(int ms)
{
    g_openedGrace = ms;
}

void AbortDownloadJobs()
{
    if (TDownTool *tool = g_live) {
        tool->m_abort = true;
        tool->quit(); // leaves a request's event loop at once
        tool->wait();
        if (!g_liveInFinish && g_live == tool)
            delete tool;
    }
    const QStringList pending = g_pendingDeletes;
    for (const QString &path : pending)
        DeleteOpenedFile(path);
}

bool DeleteFolder(const QString &folder, bool toRecycleBin)
{
    const QFileInfo fi(folder);
    if (folder.isEmpty() || !fi.isDir())
        return false;
    if (fi.isSymLink())
        return QFile::remove(folder); // the link, never what it points to
    if (toRecycleBin) {
        // The trash needs its parent folder; without it this Qt would move the
        // tree into a "files" folder below the working folder.
        const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        if (data.isEmpty() || !QDir().mkpath(data))
            return false;
        QString inTrash;
        if (!QFile::moveToTrash(folder, &inTrash))
            return false;
        if (QFileInfo(inTrash).isRelative()) {
            QFile::rename(inTrash, folder);
            return false;
        }
        return true;
    }
    return QDir(folder).removeRecursively();
}

namespace {

// A signature file taken apart and checked against the configured key.
struct Minisign
{
    QByteArray algorithm;
    QByteArray signature; // over the data (or its hash)
    QByteArray trusted;   // the trusted comment
    QByteArray global;    // over signature + trusted comment
    QByteArray key;       // the public key's 32 bytes
};

Minisign ParseMinisign(const QByteArray &signatureFile, const QString &publicKey)
{
    if (sodium_init() < 0)
        throw CoderError(QStringLiteral("无法初始化签名校验"));
    if (publicKey.trimmed().isEmpty())
        throw CoderError(QStringLiteral("未配置签名公钥（config.ini [server] signkey）"));
    const QByteArray key = DecodeBase64Strict(publicKey.toLatin1(), 2 + 8 + crypto_sign_PUBLICKEYBYTES,
                                              QStringLiteral("签名公钥"));
    if (key.left(2) != "Ed")
        throw CoderError(QStringLiteral("签名公钥格式错误"));

    QList<QByteArray> lines = signatureFile.split('\n');
    for (QByteArray &line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    if (lines.size() < 4 || !lines.at(0).startsWith("untrusted comment:")
        || !lines.at(2).startsWith("trusted comment: "))
        throw CoderError(QStringLiteral("签名文件格式错误"));
    const QByteArray sig = DecodeBase64Strict(lines.at(1), 2 + 8 + crypto_sign_BYTES, QStringLiteral("签名"));
    if (sig.mid(2, 8) != key.mid(2, 8))
        throw CoderError(QStringLiteral("签名不是用所配置的密钥做的"));
    Minisign m;
    m.algorithm = sig.left(2);
    if (m.algorithm != "ED" && m.algorithm != "Ed")
        throw CoderError(QStringLiteral("不支持的签名算法"));
    m.signature = sig.mid(10);
    m.trusted = lines.at(2).mid(int(qstrlen("trusted comment: ")));
    m.global = DecodeBase64Strict(lines.at(3), crypto_sign_BYTES, QStringLiteral("签名"));
    m.key = key.mid(10);
    return m;
}

const unsigned char *Bytes(const QByteArray &a)
{
    return reinterpret_cast<const unsigned char *>(a.constData());
}

// The signature over the data, or over its hash (prehashed form), then the
// one over the trusted comment; the comment is returned.
QByteArray CheckMinisign(const Minisign &m, const QByteArray &signedText)
{
    if (crypto_sign_verify_detached(Bytes(m.signature), Bytes(signedText), quint64(signedText.size()), Bytes(m.key)) != 0)
        throw CoderError(QStringLiteral("签名校验失败"));
    const QByteArray signedComment = m.signature + m.trusted;
    if (crypto_sign_verify_detached(Bytes(m.global), Bytes(signedComment), quint64(signedComment.size()),
                                    Bytes(m.key)) != 0)
        throw CoderError(QStringLiteral("签名的可信注释校验失败"));
    return m.trusted;
}

QByteArray Blake2b(const QByteArray &data)
{
    QByteArray hash(crypto_generichash_BYTES_MAX, Qt::Uninitialized);
    crypto_generichash(reinterpret_cast<unsigned char *>(hash.data()), size_t(hash.size()), Bytes(data),
                       quint64(data.size()), nullptr, 0);
    return hash;
}

} // namespace

QByteArray VerifyMinisign(const QByteArray &data, const QByteArray &signatureFile, const QString &publicKey)
{
    const Minisign m = ParseMinisign(signatureFile, publicKey);
    return CheckMinisign(m, m.algorithm == "ED" ? Blake2b(data) : data);
}

QByteArray VerifyMinisignFile(const QString &path, const QByteArray &signatureFile, const QString &publicKey)
{
    const Minisign m = ParseMinisign(signatureFile, publicKey);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw CoderError(QStringLiteral("无法读取：") + path);
    if (m.algorithm == "Ed") {
        // The legacy form signs the data itself, which then has to be in memory.
        if (file.size() > Http::kMemoryLimit)
            throw CoderError(QStringLiteral("旧式签名只用于小文件，请用默认的签名方式"));
        return CheckMinisign(m, file.readAll());
    }
    crypto_generichash_state state;
    crypto_generichash_init(&state, nullptr, 0, crypto_generichash_BYTES_MAX);
    QByteArray chunk(kChunk, Qt::Uninitialized);
    for (;;) {
        const qint64 n = file.read(chunk.data(), chunk.size());
        if (n < 0)
            throw CoderError(QStringLiteral("无法读取：") + path);
        if (n == 0)
            break;
        crypto_generichash_update(&state, Bytes(chunk), quint64(n));
    }
    QByteArray hash(crypto_generichash_BYTES_MAX, Qt::Uninitialized);
    crypto_generichash_final(&state, reinterpret_cast<unsigned char *>(hash.data()), size_t(hash.size()));
    return CheckMinisign(m, hash);
}

void CheckSignedFor(const QString &pakName, const QByteArray &listComment, const QByteArray &archiveComment)
{
    const QByteArray name = pakName.toUtf8();
    auto names = [&name](const QByteArray &comment) { return comment == name || comment.startsWith(name + ' '); };
    if (!names(listComment))
        throw CoderError(QStringLiteral("文件列表的签名不属于包") + pakName + QStringLiteral("：")
                         + QString::fromUtf8(listComment));
    if (!names(archiveComment))
        throw CoderError(QStringLiteral("压缩包的签名不属于包") + pakName + QStringLiteral("：")
                         + QString::fromUtf8(archiveComment));
    if (listComment != archiveComment)
        throw CoderError(QStringLiteral("文件列表与压缩包不是一同签发的"));
}

QString SigningStamp(const QString &pakName, const QByteArray &comment)
{
    return QString::fromUtf8(comment.mid(pakName.toUtf8().size())).trimmed();
}

int CompareSigningStamps(const QString &a, const QString &b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a.at(i).isDigit() && b.at(j).isDigit()) {
            qsizetype ei = i;
            qsizetype ej = j;
            while (ei < a.size() && a.at(ei).isDigit())
                ++ei;
            while (ej < b.size() && b.at(ej).isDigit())
                ++ej;
            // leading zeros do not make a number larger
            QStringView x = QStringView(a).mid(i, ei - i);
            QStringView y = QStringView(b).mid(j, ej - j);
            while (x.size() > 1 && x.front() == QLatin1Char('0'))
                x = x.mid(1);
            while (y.size() > 1 && y.front() == QLatin1Char('0'))
                y = y.mid(1);
            if (x.size() != y.size())
                return x.size() < y.size() ? -1 : 1;
            if (const int c = x.compare(y))
                return c < 0 ? -1 : 1;
            i = ei;
            j = ej;
        } else {
            if (a.at(i) != b.at(j))
                return a.at(i) < b.at(j) ? -1 : 1;
            ++i;
            ++j;
        }
    }
    if (i < a.size())
        return 1;
    return j < b.size() ? -1 : 0;
}

QString AppliedSigningKey(const QString &pakName)
{
    return pakName + QStringLiteral("_signed");
}

// ---------------------------------------------------------------------------

TDownTool::TDownTool(QObject *parent)
    : QThread(parent)
{
    // Claim the one job before anything else; a refusal leaves no trace.
    auto slot = std::make_unique<DownloadJobSlot>();
    InstallShutdownHooks();
    m_signKey = ReadIniValue(QStringLiteral("server"), QStringLiteral("signkey"));
    m_downloadLimit = LimitSetting(QStringLiteral("downloadlimit"), kDefaultDownloadLimitMb);
    m_unpackLimit = LimitSetting(QStringLiteral("unpacklimit"), kDefaultUnpackLimitMb);
    // The worker releases itself when its body has ended.
    connect(this, &QThread::finished, this, &QObject::deleteLater);
    m_slot = std::move(slot);
    g_live = this;
}

TDownTool::~TDownTool()
{
    m_abort = true;
    quit();
    wait();
    if (g_live == this)
        g_live = nullptr;
}

void TDownTool::Start()
{
    start();
}

void TDownTool::run()
{
    // Nothing may leave the thread: an exception here would end the program.
    try {
        Execute();
    } catch (...) {
    }
}

void TDownTool::Post(std::function<void()> emitter)
{
    if (m_abort)
        return;
    QMetaObject::invokeMethod(this, std::move(emitter), Qt::QueuedConnection);
}

// Runs call on the user-interface thread and waits for it, unless the program
// ends meanwhile (then nobody will run it and the job must not wait).
bool TDownTool::CallOnUi(std::function<void()> call)
{
    if (m_abort)
        return false;
    auto done = std::make_shared<QSemaphore>();
    QMetaObject::invokeMethod(this, [call = std::move(call), done] {
        call();
        done->release();
    }, Qt::QueuedConnection);
    while (!done->tryAcquire(1, 50)) {
        if (m_abort)
            return false;
    }
    return true;
}

void TDownTool::Log(const QString &msg)
{
    Post([this, msg] { emit OnLog(msg); });
}

void TDownTool::CheckAbort() const
{
    if (m_abort)
        throw Aborted();
}

void TDownTool::HttpWork(qint64 count)
{
    const int value = int(qMin<qint64>(count, std::numeric_limits<int>::max()));
    Post([this, value] { emit OnDownWork(value); });
}

bool TDownTool::CopyToProject(const QString &source, const QString &target)
{
    const int cut = target.lastIndexOf(QLatin1Char('/'));
    const QString folder = cut > 0 ? target.left(cut) : QString();
    if (!folder.isEmpty() && !QFileInfo(folder).isDir()) {
        Log(QStringLiteral("创建目录") + folder);
        if (!QDir().mkpath(folder))
            return false;
    }
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = in.readAll();
    if (in.error() != QFileDevice::NoError)
        return false;
    QSaveFile out(target);
    // A save file commits even after its buffered write failed: flush first.
    if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size() || !out.flush() || !out.commit())
        return false;
    QFile::setPermissions(target, in.permissions());
    return true;
}

bool TDownTool::ApplyEntry(int index, const QString &path, const QString &action, const QString &updateDir)
{
    const QString projectFile = projectPath + QLatin1Char('/') + path;
    const QString packageFile = updateDir + QLatin1Char('/') + path;
    Post([this, index] { emit OnFileWork(index); });

    if (action == QLatin1String("d")) {
        const QFileInfo fi(projectFile);
        const bool gone = !(fi.exists() || fi.isSymLink()) || QFile::remove(projectFile);
        Log(QStringLiteral("删除") + path + (gone ? QString() : QStringLiteral("失败")));
        return gone;
    }
    if (action == QLatin1String("u")) {
        const bool copied = CopyToProject(packageFile, projectFile);
        Log(path + (copied ? QStringLiteral("更新成功") : QStringLiteral("更新失败")));
        return copied;
    }
    if (action == QLatin1String("ed") || action == QLatin1String("es")) {
        if (!CopyToProject(packageFile, projectFile)) {
            Log(path + QStringLiteral("更新失败"));
            return false;
        }
        const bool remove = action == QLatin1String("ed");
        // The opener belongs to the user-interface thread; an "ed" file is
        // removed only once the opened program has had time to read it.
        CallOnUi([projectFile, remove] {
            OpenWithDesktop(projectFile);
            if (remove)
                ScheduleOpenedFileDelete(projectFile);
        });
        Log((remove ? QStringLiteral("执行并删除") : QStringLiteral("执行并保留")) + path);
    }
    return true;
}

void TDownTool::Execute()
{
    const QString updateDir = ProgramFile(QStringLiteral("update_temp"));
    bool ok = false;
    try {
        stream.clear();
        // Only this job's files may ever be applied.
        DeleteFolder(updateDir, false);
        if (!QDir().mkpath(updateDir))
            throw CoderError(QStringLiteral("无法创建目录：") + updateDir);

        Log(QStringLiteral("下载文件列表..."));
        Post([this] { emit OnDownBegin(); });
        const QString base = Slashes(serverUrl) + QLatin1Char('/') + pakName;
        auto progress = [this](qint64 got, qint64) { HttpWork(got); };

        stream = Http::get(base + QStringLiteral(".xml"), progress);
        CheckAbort();
        // Nothing unverified is read or shown.
        const QByteArray listComment = VerifyMinisign(stream, Http::get(base + QStringLiteral(".xml.minisig")), m_signKey);
        CheckSignedFor(pakName, listComment, listComment);
        // A package signed before the newest one applied is a replay.
        const QString stamp = SigningStamp(pakName, listComment);
        QString applied;
        CallOnUi([this, &applied] { applied = ReadIniValue(QStringLiteral("server"), AppliedSigningKey(pakName)); });
        if (!applied.isEmpty() && CompareSigningStamps(stamp, applied) < 0)
            throw CoderError(QStringLiteral("包") + pakName + QStringLiteral("的签名（") + stamp
                             + QStringLiteral("）早于已应用过的签名（") + applied + QStringLiteral("）"));
        CheckAbort();

        QDomDocument doc;
        if (!doc.setContent(stream))
            throw CoderError(QStringLiteral("文件列表不是XML文档"));
        const QDomElement root = doc.documentElement();
        if (root.isNull())
            throw CoderError(QStringLiteral("文件列表不是XML文档"));

        Log(QStringLiteral("更新时间：") + root.firstChildElement(QStringLiteral("time")).text());
        Log(QStringLiteral("更新内容："));
        const QDomElement explains = root.firstChildElement(QStringLiteral("explains"));
        for (QDomElement e = explains.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
            Log(e.text());
        QList<QDomElement> files;
        const QDomElement filesElement = root.firstChildElement(QStringLiteral("files"));
        for (QDomElement e = filesElement.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
            files << e;

        stream.clear();
        Log(QStringLiteral("下载文件..."));
        // The archive goes straight to its file; it is never held in memory.
        const QString archive = updateDir + QLatin1Char('/') + pakName + QStringLiteral(".pak");
        Http::download(base + QStringLiteral(".pak"), archive, progress, m_downloadLimit);
        CheckAbort();
        const QByteArray archiveComment =
            VerifyMinisignFile(archive, Http::get(base + QStringLiteral(".pak.minisig")), m_signKey);
        CheckSignedFor(pakName, listComment, archiveComment);
        CheckAbort();

        Log(QStringLiteral("解压文件..."));
        Extract(archive, updateDir, m_unpackLimit);
        CheckAbort();
        const int count = int(files.size());
        Post([this, count] { emit OnUnzipBegin(count); });

        if (isUpdate)
            RemoveExclusions(updateDir);

        QStringList notApplied;
        for (int i = 0; i < files.size(); ++i) {
            CheckAbort();
            const QString path = Slashes(files.at(i).text());
            if (path.isEmpty() || EscapesFolder(path))
                continue;
            const QFileInfo packageFile(updateDir + QLatin1Char('/') + path);
            if (!packageFile.isFile() || packageFile.isSymLink())
                continue;
            // A missing attribute reads as empty, which matches no action.
            if (!ApplyEntry(i + 1, path, files.at(i).attribute(QStringLiteral("action")), updateDir))
                notApplied << path;
        }
        // A partly applied package is no success.
        if (!notApplied.isEmpty())
            throw CoderError(QStringLiteral("以下文件未能更新或删除：") + notApplied.join(QStringLiteral("，")));
        ok = true;
        if (CompareSigningStamps(stamp, applied) > 0) {
            QString failure;
            CallOnUi([this, &stamp, &failure] {
                try {
                    WriteIniValue(QStringLiteral("server"), AppliedSigningKey(pakName), stamp);
                } catch (const std::exception &e) {
                    failure = ErrorText(e);
                }
            });
            // The template is in place; only the guard against replays is weaker.
            if (!failure.isEmpty()) {
                Log(QStringLiteral("无法记录已应用的签名：") + failure);
                Post([failure] {
                    try {
                        WriteLog(QStringLiteral("无法记录已应用的签名：") + failure);
                    } catch (...) {
                    }
                });
            }
        }
    } catch (const Aborted &) {
    } catch (const std::exception &e) {
        Failed(ErrorText(e));
    } catch (...) {
        Failed(QString());
    }
    try {
        stream.clear();
        DeleteFolder(updateDir, false);
    } catch (...) {
    }
    m_ok = ok;
    CallOnUi([this, ok] {
        g_liveInFinish = true;
        emit OnFinish(ok);
        g_liveInFinish = false;
    });
}

// The reason goes to the day log, the page sees the one line.
void TDownTool::Failed(const QString &reason)
{
    try {
        if (!reason.isEmpty()) {
            Post([reason] {
                try {
                    WriteLog(QStringLiteral("下载任务失败：") + reason);
                } catch (...) {
                }
            });
        }
        Log(QStringLiteral("发生错误..."));
    } catch (...) {
    }
}
