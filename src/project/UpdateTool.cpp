#include "project/UpdateTool.h"

#include "project/UpdateToolForApi.h"
#include "core/Dialogs.h"
#include "core/Errors.h"
#include "core/Gbk.h"
#include "core/Http.h"
#include "core/ProgramDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <memory>

namespace {

std::function<void()> &endHook()
{
    static std::function<void()> hook;
    return hook;
}

void endProgram()
{
    if (endHook()) {
        endHook()();
        return;
    }
    // Queued, so the start-up tick that asked finishes first.
    QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::exit(0); });
}

QString updaterMissingText()
{
    return QStringList{
        QStringLiteral("发现更新，但更新程序无法启动，原因可能是："),
        QString(),
        QStringLiteral("1：程序发生未知错误"),
        QStringLiteral("2：更新程序被移除或者易名"),
        QStringLiteral("3：文件被破坏"),
        QString(),
        QStringLiteral("请联系管理员解决"),
    }.join(QStringLiteral("\r\n"));
}

} // namespace

void setProgramEndHook(std::function<void()> hook)
{
    endHook() = std::move(hook);
}

bool CheckUpdate(const QString &basePath, const QString &Version, const QString &iniName,
                 const QString &Section)
{
    // The check is a download job: it shares "update_temp" with the worker.
    std::unique_ptr<DownloadJobSlot> slot;
    try {
        slot = std::make_unique<DownloadJobSlot>();
    } catch (const CoderError &) {
        return false;
    }

    const QString version = Version.trimmed().isEmpty() ? QStringLiteral("0.0") : Version;
    const QString updateDir = programFile(QStringLiteral("update_temp"));
    DeleteFolder(updateDir, false);
    QDir().mkpath(updateDir);

    QList<QByteArray> newer;
    try {
        const QByteArray body = Http::get(basePath + QStringLiteral("/WilkUpdate/updateList.txt"));
        const QString listFile = updateDir + QStringLiteral("/updateList.txt");
        Gbk::writeFileAtomically(listFile, body);
        const QList<QByteArray> lines = Gbk::splitRawLines(Gbk::readText(listFile));
        QFile::remove(listFile);
        // Compared as text, handed over as the bytes the server sent.
        for (const QByteArray &line : lines) {
            if (QString::compare(Gbk::decode(line), version, Qt::CaseSensitive) > 0)
                newer << line;
        }
        if (!newer.isEmpty()) {
            Gbk::writeFileAtomically(updateDir + QStringLiteral("/list.txt"), newer.join("\r\n") + "\r\n");
            Gbk::writeLines(updateDir + QStringLiteral("/tempIni.ini"),
                            {version, basePath, iniName, Section,
                             QFileInfo(QCoreApplication::applicationFilePath()).fileName()});
        }
    } catch (const std::exception &) {
        newer.clear(); // an unreachable server or unwritable file: no update
    }

    if (newer.isEmpty()) {
        DeleteFolder(updateDir, false);
        return false;
    }

    const QString updater = programFile(QStringLiteral("Update.exe"));
    const bool started = QFileInfo(updater).isFile()
                         && QProcess::startDetached(updater, {}, programDir());
    if (!started) {
        Dialogs::message(QStringLiteral("提示"), updaterMissingText(), Dialogs::Icon::Warning, Dialogs::Ok);
        DeleteFolder(updateDir, false);
    }
    slot.reset();
    endProgram();
    return true;
}
