#include "utilities/debouncer.h"

Debouncer::Debouncer(int milliseconds, QObject *parent)
    : QObject(parent), m_milliseconds(milliseconds)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        auto action = std::move(m_action);
        m_action = nullptr;
        if (action)
            action();
    });
}

void Debouncer::run(std::function<void()> action)
{
    m_timer.stop();
    m_action = std::move(action);
    m_timer.start(m_milliseconds);
}

void Debouncer::cancel()
{
    m_timer.stop();
    m_action = nullptr;
}
