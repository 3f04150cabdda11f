#pragma once

#include <QByteArray>
#include <QSemaphore>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

class DownloadJobSlot;
class QLockFile;
class QTimer;

// The download worker: fetches a template package ("<pakName>.xml" list and
// "<pakName>.pak" archive) from the code server, checks both signatures,
// unpacks the archive into "update_temp" beside the program and applies the
// listed files to the project folder.
//
// A page creates one worker per start (no parent, no reference kept), sets the
// fields, connects the six notifications and calls Start(). The notifications
// are emitted on the thread that created the worker (the user-interface
// thread), in the order the job raises them; OnFinish comes once, last, and
// the job waits until its handlers have returned. The worker deletes itself
// afterwards.
//
// Only one download job (a worker or the update check) may be alive in the
// process: the constructor throws CoderError while another one is.
class TDownTool : public QThread
{
    Q_OBJECT

public:
    explicit TDownTool(QObject *parent = nullptr);
    ~TDownTool() override;

    QString projectPath; // the project folder the package is applied to
    QString serverUrl;   // code-server base (CoderPath); "\" is sent as "/"
    QString pakName;     // "baseweb" or "baseMobile"
    bool isUpdate = false; // leave the project's own files alone

    void Start();

    // Copies one package file into the project, creating the target folder
    // (logged as "创建目录" + folder once made). False when the copy failed.
    bool CopyToProject(const QString &source, const QString &target);

signals:
    void OnDownBegin();
    // Per cent (0 to 100) of the archive's announced length received so far.
    void OnDownWork(int count);
    void OnFileWork(int index);
    void OnUnzipBegin(int count);
    void OnLog(const QString &msg);
    // Whether the job succeeded; handlers may ignore the argument.
    void OnFinish(bool ok);

protected:
    void run() override;

private:
    void Execute();
    void HttpWork(qint64 count, qint64 total);
    void post(std::function<void()> emitter);
    bool callOnUi(std::function<void()> call);
    void log(const QString &msg);
    void checkAbort() const;
    // False when the entry's file could not be copied or deleted.
    bool applyEntry(int index, const QString &path, const QString &action, const QString &updateDir);
    void Failed(const QString &reason);

    std::unique_ptr<DownloadJobSlot> m_slot;
    QString m_signKey;
    qint64 m_downloadLimit = 0; // bytes of the archive
    qint64 m_unpackLimit = 0;   // bytes of all its files unpacked
    QByteArray stream;
    int m_downPercent = 0; // of the archive, as last reported
    std::atomic<bool> m_abort{false};
    bool m_ok = false;

    friend void abortDownloadJobs();
};

// Removes a folder tree; to the freedesktop trash when toRecycleBin. False when
// the folder does not exist or could not be removed.
bool DeleteFolder(const QString &folder, bool toRecycleBin);

// ---- the one-job rule ----

// Holds the process's one download job for its lifetime, and the program
// folder's lock, so a second copy of the tool on the same folder waits too;
// throws CoderError when another job (here or there) is alive. A lock that no
// running copy holds is taken over: one of a dead process of this host at
// once, an empty or unreadable one after a few seconds, one of another host
// once it is older than any job can take with the configured limits.
class DownloadJobSlot
{
public:
    DownloadJobSlot();
    ~DownloadJobSlot();
    DownloadJobSlot(const DownloadJobSlot &) = delete;
    DownloadJobSlot &operator=(const DownloadJobSlot &) = delete;
    static bool busy();

private:
    std::unique_ptr<QLockFile> m_folderLock;
    std::unique_ptr<QTimer> m_refresh; // keeps the lock's time fresh while the job lives
};

// The text of the error when a second job is refused.
QString downloadBusyText();
// The same when another copy's job holds the program folder's lock, naming it.
QString downloadLockedText(const QString &lockFile);

// Ends a running worker without its notifications and waits for it; runs at
// the program's end on its own, so closing during a job neither crashes nor hangs.
void abortDownloadJobs();

// ---- seams ----

// Opens a file with its associated program; true when the desktop took the
// request. Runs on the user-interface thread.
using FileOpener = std::function<bool(const QString &path)>;
// nullptr brings back the desktop's opener (QDesktopServices).
void setFileOpener(FileOpener opener);

// How often a held job lock's time is refreshed (default 60 s); another host's
// lock left unrefreshed for ten of these is taken over.
void setLockRefreshInterval(int ms);

// How long an "ed" file stays after it was handed to the opener, so the
// program it was opened with can read it (default 30 s; at the latest it goes
// when the tool ends).
void setOpenedFileGrace(int ms);
