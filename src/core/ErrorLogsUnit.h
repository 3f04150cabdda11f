#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

// Appends one entry to the day's log "logs/yyyy-MM-dd.log" beside the program:
// the message + "(" + hh:mm:ss + ")", or an empty line for an empty message.
// Does not create "logs"; a file that cannot be written throws CoderError.
void WriteLog(const QString &Msg);

// WriteLog for callers whose outcome a log line must not change: a line that
// cannot be written is dropped, nothing is thrown. Returns whether it was written.
bool tryWriteLog(const QString &message) noexcept;

// Tests pin the clock; nullptr restores the real one.
void setLogClock(std::function<QDateTime()> clock);
