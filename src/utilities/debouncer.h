#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

// Runs an action once the given delay has passed without another call to run().
class Debouncer : public QObject {
    Q_OBJECT
public:
    explicit Debouncer(int milliseconds, QObject *parent = nullptr);

    int milliseconds() const { return m_milliseconds; }
    bool isPending() const { return m_timer.isActive(); }

    void run(std::function<void()> action);
    void cancel();

private:
    int m_milliseconds;
    QTimer m_timer;
    std::function<void()> m_action;
};
