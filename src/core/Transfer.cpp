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
    const auto progress = [this] {
        if (m_stop == Stop::None)
            m_idle.start(m_limits.idle());
    };
    // Connected first, so the time-out restarts before the caller's slots see the progress.
    QObject::connect(reply, &QNetworkReply::downloadProgress, &m_loop, progress);
    QObject::connect(reply, &QNetworkReply::uploadProgress, &m_loop, progress);
    QObject::connect(reply, &QNetworkReply::finished, &m_loop, &QEventLoop::quit);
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
    if (!m_reply->isFinished())
        m_loop.exec(flags);
    m_idle.stop();
    m_overall.stop();
    return m_stop;
}

} // namespace Transfer
