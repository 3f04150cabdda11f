#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

// Appends one entry to the day's log "logs/yyyy-MM-dd.log" beside the program:
// the message + "(" + hh:mm:ss + ")", or an empty line for an empty message.
// Does not create "logs"; a file that cannot be written throws CoderError.
void WriteLog(const QString &Msg);

// Tests pin the clock; nullptr restores the real one.
void SetLogClock(std::function<QDateTime()> clock);
