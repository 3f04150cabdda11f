#pragma once

#include <QEventLoop>
#include <QTimer>

#include <QtGlobal>

#include <atomic>

class QNetworkReply;

// Waiting for one network reply on the calling thread, with time limits:
// downloads and SOAP calls alike wait through it.
namespace Transfer {

// The time limits of one kind of request, in milliseconds; any thread may
// read and set them.
class Limits
{
public:
    constexpr Limits(int idle, int deadline, int stallWindow = 0, qint64 stallBytes = 0)
        : m_idle(idle), m_deadline(deadline), m_stallWindow(stallWindow), m_stallBytes(stallBytes)
    {
    }
    // Without progress for this long a request is given up.
    int idle() const { return m_idle.load(); }
    void setIdle(int ms) { m_idle.store(ms); }
    // A request held to a deadline is given up this long after its start.
    int deadline() const { return m_deadline.load(); }
    void setDeadline(int ms) { m_deadline.store(ms); }
    // A request that moves fewer than stallBytes() in one stall window (counted
    // window after window from its start) is given up; a window of 0 is no rule.
    int stallWindow() const { return m_stallWindow.load(); }
    qint64 stallBytes() const { return m_stallBytes.load(); }
    void setStall(int windowMs, qint64 bytes)
    {
        m_stallWindow.store(windowMs);
        m_stallBytes.store(bytes);
    }

private:
    std::atomic<int> m_idle;
    std::atomic<int> m_deadline;
    std::atomic<int> m_stallWindow;
    std::atomic<qint64> m_stallBytes;
};

// Why a wait ended before its reply finished: no progress, the deadline, too
// few bytes in a stall window, or the caller's own reason (end()).
enum class Stop { None, Idle, Deadline, Stalled, Ended };

// Runs a local event loop until the reply finishes or is given up; a reply
// given up is aborted. Progress either way restarts the idle time-out.
// Nothing may be thrown through the loop: a slot connected during the wait
// keeps its failure, calls end() and lets the caller throw after run().
class Wait
{
public:
    // withDeadline false: only the idle time-out applies.
    Wait(QNetworkReply *reply, const Limits &limits, bool withDeadline = true);

    // The context of the caller's connections to the reply while it waits.
    QObject *context() { return &m_loop; }

    // Gives the reply up for the caller's reason; false when it was already
    // given up (the first reason stands).
    bool end();

    // Waits (flags as for QEventLoop::exec). None with an unfinished reply
    // means the loop was left from outside, as at the program's end; the
    // reply is then left as it is.
    Stop run(QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);

    Stop stop() const { return m_stop; }

private:
    void giveUp(Stop why);
    void moved(qint64 &last, qint64 now);

    QNetworkReply *m_reply;
    const Limits &m_limits;
    bool m_withDeadline;
    Stop m_stop = Stop::None;
    QEventLoop m_loop;
    QTimer m_idle;
    QTimer m_overall;
    QTimer m_window;
    qint64 m_windowBytes = 0;
    qint64 m_downloaded = 0;
    qint64 m_uploaded = 0;
};

} // namespace Transfer
