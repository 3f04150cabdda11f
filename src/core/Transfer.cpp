#include "core/Transfer.h"

#include <QNetworkReply>

namespace Transfer {

Wait::Wait(QNetworkReply *reply, const Limits &limits, bool withDeadline)
    : m_reply(reply), m_limits(limits), m_withDeadline(withDeadline)
{
    m_idle.setSingleShot(true);
    m_overall.setSingleShot(true);
    QObject::connect(&m_idle, &QTimer::timeout, &m_loop, [this] { giveUp(Stop::Idle); });
    QObject::connect(&m_overall, &QTimer::timeout, &m_loop, [this] { giveUp(Stop::Deadline); });
    // A byte now and then keeps the idle time-out away; only a window's count
    // ends such a trickle.
    QObject::connect(&m_window, &QTimer::timeout, &m_loop, [this] {
        if (m_windowBytes < m_limits.stallBytes())
            giveUp(Stop::Stalled);
        m_windowBytes = 0;
    });
    // Connected first, so the time-out restarts before the caller's slots see the progress.
    QObject::connect(reply, &QNetworkReply::downloadProgress, &m_loop,
                     [this](qint64 done, qint64) { moved(m_downloaded, done); });
    QObject::connect(reply, &QNetworkReply::uploadProgress, &m_loop,
                     [this](qint64 done, qint64) { moved(m_uploaded, done); });
    QObject::connect(reply, &QNetworkReply::finished, &m_loop, &QEventLoop::quit);
}

void Wait::moved(qint64 &last, qint64 now)
{
    if (m_stop != Stop::None)
        return;
    m_idle.start(m_limits.idle());
    // A redirect starts the count of the next request at 0.
    m_windowBytes += now >= last ? now - last : now;
    last = now;
}

void Wait::giveUp(Stop why)
{
    if (m_stop == Stop::None)
        m_stop = why;
    m_reply->abort();
    m_loop.quit();
}

bool Wait::end()
{
    const bool first = m_stop == Stop::None;
    giveUp(Stop::Ended);
    return first;
}

Stop Wait::run(QEventLoop::ProcessEventsFlags flags)
{
    m_idle.start(m_limits.idle());
    if (m_withDeadline)
        m_overall.start(m_limits.deadline());
    if (m_limits.stallWindow() > 0)
        m_window.start(m_limits.stallWindow());
    if (!m_reply->isFinished())
        m_loop.exec(flags);
    m_idle.stop();
    m_overall.stop();
    m_window.stop();
    return m_stop;
}

} // namespace Transfer
