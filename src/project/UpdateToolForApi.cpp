#include "project/UpdateToolForApi.h"

#include "project/PackageArchive.h"
#include "project/PackageSignature.h"
#include "core/Common.h"
#include "core/ErrorLogsUnit.h"
#include "core/Errors.h"
#include "core/Http.h"
#include "core/Ini.h"
#include "core/ProgramDir.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QPointer>
#include <QSaveFile>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTimer>
#include <QUrl>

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

qint64 limitSetting(const QString &key, qint64 defaultMb)
{
    bool ok = false;
    const qint64 mb = ReadIniValue(QStringLiteral("server"), key).toLongLong(&ok);
    return (ok && mb > 0 ? mb : defaultMb) * 1024 * 1024;
}

// ---- locks that no running copy holds ----

// Qt writes the lock's content right after creating it; an empty or
// unreadable lock older than this was left by a crash or power loss.
constexpr qint64 kUnreadableLockGraceMs = 10000;
// A holder refreshes its lock's time this often while it is alive; another
// host's lock, whose process cannot be asked after, is respected until it has
// gone unrefreshed for kLockRefreshesMissed of these.
int g_lockRefreshMs = 60000;
constexpr int kLockRefreshesMissed = 10;

enum class LockOwner { Unreadable, ThisHost, OtherHost };

// Whose the lock is, judged as QLockFile judges it: the host name, overridden
// by the machine id when both sides know one.
LockOwner ownerOf(const QLockFile &lock, const QString &path)
{
    qint64 pid = 0;
    QString host;
    if (!lock.getLockInfo(&pid, &host, nullptr))
        return LockOwner::Unreadable;
    bool sameHost = host.isEmpty() || host == QSysInfo::machineHostName();
    QFile file(path);
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QByteArray hostId;
        for (int i = 0; i < 4; ++i)
            hostId = file.readLine();
        hostId.chop(1);
        const QByteArray ours = QSysInfo::machineUniqueId();
        if (!hostId.isEmpty() && !ours.isEmpty())
            sameHost = hostId == ours;
    }
    return sameHost ? LockOwner::ThisHost : LockOwner::OtherHost;
}

bool abandoned(const QLockFile &lock, const QString &path)
{
    const QFileInfo fi(path);
    if (!fi.exists())
        return true; // released meanwhile
    const qint64 age = qAbs(fi.lastModified().msecsTo(QDateTime::currentDateTimeUtc()));
    switch (ownerOf(lock, path)) {
    case LockOwner::Unreadable:
        return age > kUnreadableLockGraceMs;
    case LockOwner::OtherHost:
        return age > qint64(g_lockRefreshMs) * kLockRefreshesMissed;
    case LockOwner::ThisHost:
        break; // QLockFile has found its process running
    }
    return false;
}

// Takes over a lock that tryLock() left because no process of this host can
// be asked about it. As QLockFile does, the removal is serialised by a second
// lock; a holder's own file lock keeps its file from being removed.
bool takeOverAbandonedLock(QLockFile &lock, const QString &path)
{
    if (!abandoned(lock, path))
        return false;
    QLockFile removal(path + QStringLiteral(".rmlock"));
    if (!removal.tryLock(0) || !abandoned(lock, path))
        return false;
    if (QFileInfo::exists(path) && !lock.removeStaleLockFile())
        return false;
    return lock.tryLock(0);
}

// ---- "ed" files waiting for the program they were opened with ----

int g_openedGrace = 30000;
QStringList g_pendingDeletes;

void deleteOpenedFile(const QString &path)
{
    if (!g_pendingDeletes.removeOne(path))
        return;
    const QFileInfo fi(path);
    if ((fi.exists() || fi.isSymLink()) && !QFile::remove(path)) {
        tryWriteLog(QStringLiteral("删除") + path + QStringLiteral("失败"));
    }
}

void scheduleOpenedFileDelete(const QString &path)
{
    g_pendingDeletes << path;
    QTimer::singleShot(g_openedGrace, QCoreApplication::instance(), [path] { deleteOpenedFile(path); });
}

FileOpener &opener()
{
    static FileOpener o;
    return o;
}

bool openWithDesktop(const QString &path)
{
    if (opener())
        return opener()(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void installShutdownHooks()
{
    static bool installed = false;
    if (installed || !QCoreApplication::instance())
        return;
    installed = true;
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                     QCoreApplication::instance(), [] { abortDownloadJobs(); });
    qAddPostRoutine([] { abortDownloadJobs(); });
}

// ---- helpers of the job ----

// The project's own files that an update leaves alone.
const char *const kUpdateExclusions[] = {
    ".settings", "src", "velocity.log", ".project", "WebRoot/WEB-INF/web.xml",
    "WebRoot/WEB-INF/dwr.xml", ".myumldata", ".mymetadata",
};

void removeExclusions(const QString &folder)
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

} // namespace

// ---------------------------------------------------------------------------

QString downloadBusyText()
{
    return QStringLiteral("另一个下载任务正在进行，请等它结束后再试。");
}

QString downloadLockedText(const QString &lockFile)
{
    return downloadBusyText() + QStringLiteral("\n若确无别的下载任务，可删除锁文件：") + lockFile;
}

DownloadJobSlot::DownloadJobSlot()
{
    std::lock_guard<std::mutex> lock(g_slotMutex);
    if (g_slotBusy)
        throw CoderError(downloadBusyText());
    // Another running copy of the tool on this program folder holds the same
    // "update_temp": the folder is locked for the job's lifetime.
    const QString path = programFile(QStringLiteral("update_temp.lock"));
    auto folderLock = std::make_unique<QLockFile>(path);
    folderLock->setStaleLockTime(0); // a job may run long; only a dead owner frees it
    if (!folderLock->tryLock(0)) {
        if (folderLock->error() != QLockFile::LockFailedError)
            throw CoderError(QStringLiteral("无法锁定程序目录：") + path);
        if (!takeOverAbandonedLock(*folderLock, path))
            throw CoderError(downloadLockedText(path));
    }
    m_folderLock = std::move(folderLock);
    // The refresh runs on the creating thread's events, so it stops when this
    // copy does, not when a slow transfer sends nothing for a while.
    m_refresh = std::make_unique<QTimer>();
    QObject::connect(m_refresh.get(), &QTimer::timeout, [path] {
        QFile file(path);
        if (file.open(QIODevice::Append))
            file.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
    });
    m_refresh->start(g_lockRefreshMs);
    g_slotBusy = true;
}

DownloadJobSlot::~DownloadJobSlot()
{
    std::lock_guard<std::mutex> lock(g_slotMutex);
    m_refresh.reset();
    m_folderLock.reset();
    g_slotBusy = false;
}

bool DownloadJobSlot::busy()
{
    std::lock_guard<std::mutex> lock(g_slotMutex);
    return g_slotBusy;
}

void setLockRefreshInterval(int ms)
{
    g_lockRefreshMs = ms;
}

void setFileOpener(FileOpener o)
{
    opener() = std::move(o);
}

void setOpenedFileGrace(int ms)
{
    g_openedGrace = ms;
}

void abortDownloadJobs()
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
        deleteOpenedFile(path);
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

// ---------------------------------------------------------------------------

TDownTool::TDownTool(QObject *parent)
    : QThread(parent)
{
    // Claim the one job before anything else; a refusal leaves no trace.
    auto slot = std::make_unique<DownloadJobSlot>();
    installShutdownHooks();
    m_signKey = ReadIniValue(QStringLiteral("server"), QStringLiteral("signkey"));
    m_downloadLimit = limitSetting(QStringLiteral("downloadlimit"), kDefaultDownloadLimitMb);
    m_unpackLimit = limitSetting(QStringLiteral("unpacklimit"), kDefaultUnpackLimitMb);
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

void TDownTool::post(std::function<void()> emitter)
{
    if (m_abort)
        return;
    QMetaObject::invokeMethod(this, std::move(emitter), Qt::QueuedConnection);
}

// Runs call on the user-interface thread and waits for it, unless the program
// ends meanwhile (then nobody will run it and the job must not wait).
bool TDownTool::callOnUi(std::function<void()> call)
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

void TDownTool::log(const QString &msg)
{
    post([this, msg] { emit OnLog(msg); });
}

void TDownTool::checkAbort() const
{
    if (m_abort)
        throw Aborted();
}

void TDownTool::HttpWork(qint64 count, qint64 total)
{
    // The gauge shows per cent of the announced length; an unknown length
    // moves it only when the download is complete.
    if (total <= 0)
        return;
    const int percent = int(qBound(qint64(0), count * 100 / total, qint64(100)));
    if (percent <= m_downPercent)
        return;
    m_downPercent = percent;
    post([this, percent] { emit OnDownWork(percent); });
}

bool TDownTool::CopyToProject(const QString &source, const QString &target)
{
    const int cut = target.lastIndexOf(QLatin1Char('/'));
    const QString folder = cut > 0 ? target.left(cut) : QString();
    if (!folder.isEmpty() && !QFileInfo(folder).isDir()) {
        if (!QDir().mkpath(folder))
            return false;
        log(QStringLiteral("创建目录") + folder);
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

bool TDownTool::applyEntry(int index, const QString &path, const QString &action, const QString &updateDir)
{
    const QString projectFile = projectPath + QLatin1Char('/') + path;
    const QString packageFile = updateDir + QLatin1Char('/') + path;
    post([this, index] { emit OnFileWork(index); });

    if (action == QLatin1String("d")) {
        const QFileInfo fi(projectFile);
        const bool gone = !(fi.exists() || fi.isSymLink()) || QFile::remove(projectFile);
        log(QStringLiteral("删除") + path + (gone ? QString() : QStringLiteral("失败")));
        return gone;
    }
    if (action == QLatin1String("u")) {
        const bool copied = CopyToProject(packageFile, projectFile);
        log(path + (copied ? QStringLiteral("更新成功") : QStringLiteral("更新失败")));
        return copied;
    }
    if (action == QLatin1String("ed") || action == QLatin1String("es")) {
        if (!CopyToProject(packageFile, projectFile)) {
            log(path + QStringLiteral("更新失败"));
            return false;
        }
        const bool remove = action == QLatin1String("ed");
        // The opener belongs to the user-interface thread; an "ed" file is
        // removed only once the opened program has had time to read it.
        callOnUi([projectFile, remove] {
            openWithDesktop(projectFile);
            if (remove)
                scheduleOpenedFileDelete(projectFile);
        });
        log((remove ? QStringLiteral("执行并删除") : QStringLiteral("执行并保留")) + path);
    }
    return true;
}

void TDownTool::Execute()
{
    const QString updateDir = programFile(QStringLiteral("update_temp"));
    bool ok = false;
    try {
        stream.clear();
        // Only this job's files may ever be applied.
        DeleteFolder(updateDir, false);
        if (!QDir().mkpath(updateDir))
            throw CoderError(QStringLiteral("无法创建目录：") + updateDir);

        log(QStringLiteral("下载文件列表..."));
        post([this] { emit OnDownBegin(); });
        const QString base = stripSeparators(serverUrl) + QLatin1Char('/') + pakName;
        // The gauge follows the archive; the list is small.
        stream = Http::get(base + QStringLiteral(".xml"));
        checkAbort();
        // Nothing unverified is read or shown.
        const QByteArray listComment = verifyMinisign(stream, Http::get(base + QStringLiteral(".xml.minisig")), m_signKey);
        checkSignedFor(pakName, listComment, listComment);
        // A package signed before the newest one applied is a replay.
        const QString stamp = signingStamp(pakName, listComment);
        QString applied, unrecordable;
        callOnUi([this, &applied, &unrecordable, &stamp] {
            applied = ReadIniValue(QStringLiteral("server"), appliedSigningKey(pakName));
            // A newer stamp that cannot be remembered would let older packages in after it.
            if (compareSigningStamps(stamp, applied) > 0)
                unrecordable = IniFile::whyValueCannotBeWritten(programFile(QStringLiteral("config.ini")), stamp);
        });
        if (!applied.isEmpty() && compareSigningStamps(stamp, applied) < 0)
            throw CoderError(QStringLiteral("包") + pakName + QStringLiteral("的签名（") + stamp
                             + QStringLiteral("）早于已应用过的签名（") + applied + QStringLiteral("）"));
        if (!unrecordable.isEmpty())
            throw CoderError(QStringLiteral("包") + pakName + QStringLiteral("的签名（") + stamp
                             + QStringLiteral("）无法记录到") + programFile(QStringLiteral("config.ini"))
                             + QStringLiteral("：") + unrecordable);
        checkAbort();

        QDomDocument doc;
        if (!doc.setContent(stream))
            throw CoderError(QStringLiteral("文件列表不是XML文档"));
        const QDomElement root = doc.documentElement();
        if (root.isNull())
            throw CoderError(QStringLiteral("文件列表不是XML文档"));

        log(QStringLiteral("更新时间：") + root.firstChildElement(QStringLiteral("time")).text());
        log(QStringLiteral("更新内容："));
        const QDomElement explains = root.firstChildElement(QStringLiteral("explains"));
        for (QDomElement e = explains.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
            log(e.text());
        QList<QDomElement> files;
        const QDomElement filesElement = root.firstChildElement(QStringLiteral("files"));
        for (QDomElement e = filesElement.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
            files << e;

        stream.clear();
        log(QStringLiteral("下载文件..."));
        // The archive goes straight to its file; it is never held in memory.
        const QString archive = updateDir + QLatin1Char('/') + pakName + QStringLiteral(".pak");
        m_downPercent = 0;
        Http::download(base + QStringLiteral(".pak"), archive,
                       [this](qint64 got, qint64 total) { HttpWork(got, total); }, m_downloadLimit);
        checkAbort();
        HttpWork(1, 1); // all of it, announced or not
        const QByteArray archiveComment =
            verifyMinisignFile(archive, Http::get(base + QStringLiteral(".pak.minisig")), m_signKey);
        checkSignedFor(pakName, listComment, archiveComment);
        checkAbort();

        log(QStringLiteral("解压文件..."));
        extractPackage(archive, updateDir, m_unpackLimit);
        checkAbort();
        const int count = int(files.size());
        post([this, count] { emit OnUnzipBegin(count); });

        if (isUpdate)
            removeExclusions(updateDir);

        QStringList notApplied;
        for (int i = 0; i < files.size(); ++i) {
            checkAbort();
            const QString path = stripSeparators(files.at(i).text());
            if (path.isEmpty() || escapesFolder(path))
                continue;
            const QFileInfo packageFile(updateDir + QLatin1Char('/') + path);
            if (!packageFile.isFile() || packageFile.isSymLink())
                continue;
            // A missing attribute reads as empty, which matches no action.
            if (!applyEntry(i + 1, path, files.at(i).attribute(QStringLiteral("action")), updateDir))
                notApplied << path;
        }
        // A partly applied package is no success.
        if (!notApplied.isEmpty())
            throw CoderError(QStringLiteral("以下文件未能更新或删除：") + notApplied.join(QStringLiteral("，")));
        ok = true;
        if (compareSigningStamps(stamp, applied) > 0) {
            QString failure;
            callOnUi([this, &stamp, &failure] {
                try {
                    WriteIniValue(QStringLiteral("server"), appliedSigningKey(pakName), stamp);
                } catch (const std::exception &e) {
                    failure = errorText(e);
                }
            });
            // The template is in place; only the guard against replays is weaker.
            if (!failure.isEmpty()) {
                log(QStringLiteral("无法记录已应用的签名：") + failure);
                post([failure] { tryWriteLog(QStringLiteral("无法记录已应用的签名：") + failure); });
            }
        }
    } catch (const Aborted &) {
    } catch (const std::exception &e) {
        Failed(errorText(e));
    } catch (...) {
        Failed(QString());
    }
    try {
        stream.clear();
        DeleteFolder(updateDir, false);
    } catch (...) {
    }
    m_ok = ok;
    callOnUi([this, ok] {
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
            post([reason] { tryWriteLog(QStringLiteral("下载任务失败：") + reason); });
        }
        log(QStringLiteral("发生错误..."));
    } catch (...) {
    }
}
