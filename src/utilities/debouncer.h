#pragma once

#include "utilities/ui_clock.h"

#include <QObject>
#include <functional>

// Runs an action once the given delay has passed without another call to run().
class Debouncer : public QObject {
    Q_OBJECT
public:
    explicit Debouncer(int milliseconds, QObject *parent = nullptr);
    ~Debouncer() override;

    int milliseconds() const { return m_milliseconds; }
    bool isPending() const { return m_token != 0; }

    void run(std::function<void()> action);
    void cancel();

    // The clock the delay is timed on (null: the system's); tests step their own.
    void setClock(UiClock *clock);

private:
    int m_milliseconds;
    UiClock *m_clock;
    UiClock::Token m_token = 0;
    std::function<void()> m_action;
};
