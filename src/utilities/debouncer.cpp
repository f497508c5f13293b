/*
 * Each run cancels the pending delay and stores the new action, so only the last action of a burst
 * runs, once a full delay passes without another run.
 */
#include "utilities/debouncer.h"

Debouncer::Debouncer(int milliseconds, QObject *parent)
    : QObject(parent), m_milliseconds(milliseconds), m_clock(UiClock::system())
{
}

Debouncer::~Debouncer()
{
    cancel();
}

void Debouncer::run(std::function<void()> action)
{
    m_clock->cancel(m_token);
    m_action = std::move(action);
    m_token = m_clock->start(m_milliseconds, [this] {
        m_token = 0;
        // The action is moved out before it runs, so it can call run and schedule a new one that
        // nothing clears afterwards.
        auto due = std::move(m_action);
        m_action = nullptr;
        if (due)
            due();
    });
}

void Debouncer::cancel()
{
    m_clock->cancel(m_token);
    m_token = 0;
    m_action = nullptr;
}

void Debouncer::setClock(UiClock *clock)
{
    // A delay already running starts again, whole, on the new clock.
    std::function<void()> waiting = m_token ? std::move(m_action) : nullptr;
    cancel();
    m_clock = clock ? clock : UiClock::system();
    if (waiting)
        run(std::move(waiting));
}
