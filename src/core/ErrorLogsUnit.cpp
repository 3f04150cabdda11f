#include "core/ErrorLogsUnit.h"

#include "core/Errors.h"
#include "core/Gbk.h"
#include "core/ProgramDir.h"

#include <QFile>

namespace {
std::function<QDateTime()> &logClock()
{
    static std::function<QDateTime()> clock;
    return clock;
}

QDateTime now()
{
    return logClock() ? logClock()() : QDateTime::currentDateTime();
}
} // namespace

void setLogClock(std::function<QDateTime()> clock)
{
    logClock() = std::move(clock);
}

void WriteLog(const QString &Msg)
{
    const QString day = now().toString(QStringLiteral("yyyy-MM-dd"));
    const QString path = programFile(QStringLiteral("logs/") + day + QStringLiteral(".log"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        throw CoderError(QStringLiteral("无法写入日志：") + path);
    QByteArray line;
    if (!Msg.isEmpty())
        line = Gbk::encodeLossy(Msg + QLatin1Char('(') + now().toString(QStringLiteral("HH:mm:ss")) + QLatin1Char(')'));
    line += "\r\n";
    // The line only reaches the disk when the buffer is flushed: a full disk
    // shows at the flush, not at write(). A line that did not fit is taken back
    // whole, so the next entry starts on a line of its own.
    const qint64 before = file.size();
    if (file.write(line) != line.size() || !file.flush()) {
        file.close();
        QFile::resize(path, before);
        throw CoderError(QStringLiteral("无法写入日志：") + path);
    }
    file.close();
    if (file.error() != QFileDevice::NoError)
        throw CoderError(QStringLiteral("无法写入日志：") + path);
}

bool tryWriteLog(const QString &message) noexcept
{
    try {
        WriteLog(message);
        return true;
    } catch (...) {
        return false;
    }
}
