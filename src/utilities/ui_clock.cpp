/*
 * Implements the two clocks behind UiClock. SystemUiClock gives each delay its own single-shot
 * QTimer, tracked by token. ManualUiClock keeps delays in a multimap keyed by due time and runs
 * them only from advance. Tokens count up from 1 in each clock.
 */
#include "utilities/ui_clock.h"

#include <QTimer>

UiClock *UiClock::system()
{
    static SystemUiClock *clock = new SystemUiClock;
    return clock;
}

UiClock::Token SystemUiClock::start(int ms, std::function<void()> fn)
{
    const Token token = m_next++;
    auto *timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer, &QTimer::timeout, this, [this, token, timer, fn = std::move(fn)] {
        // The entry is dropped before fn runs, so cancelling this token from inside fn, or later,
        // finds nothing.
        m_timers.remove(token);
        timer->deleteLater();
        fn();
    });
    m_timers.insert(token, timer);
    timer->start(std::max(0, ms));
    return token;
}

void SystemUiClock::cancel(Token token)
{
    if (QObject *timer = m_timers.take(token))
        delete timer;
}

UiClock::Token ManualUiClock::start(int ms, std::function<void()> fn)
{
    const Token token = m_next++;
    // The multimap keeps equal due times in insertion order, so delays due together run in the
    // order they were started.
    m_pending.emplace(m_now + std::max(0, ms), Pending{token, std::move(fn)});
    return token;
}

void ManualUiClock::cancel(Token token)
{
    for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
        if (it->second.token == token) {
            m_pending.erase(it);
            return;
        }
    }
}

void ManualUiClock::advance(qint64 ms)
{
    const qint64 end = m_now + std::max<qint64>(0, ms);
    // A delay started by a running one may itself fall due before the end.
    while (!m_pending.empty() && m_pending.begin()->first <= end) {
        auto it = m_pending.begin();
        m_now = it->first;
        auto fn = std::move(it->second.fn);
        m_pending.erase(it);
        fn();
    }
    m_now = end;
}
