#pragma once

#include <QHash>
#include <QObject>
#include <functional>
#include <map>

// One-shot delays on the UI thread. Controls with timed behaviour (toasts, the
// PIN field) take a clock so that tests can step time exactly instead of sleeping.
class UiClock {
public:
    using Token = quint64;
    virtual ~UiClock() = default;

    // Runs fn once, ms from now. The token cancels it; a token of a delay that
    // already ran (or 0) is ignored.
    virtual Token start(int ms, std::function<void()> fn) = 0;
    virtual void cancel(Token token) = 0;

    // QTimer-based, on the current thread's event loop.
    static UiClock *system();
};

class SystemUiClock : public QObject, public UiClock {
public:
    using QObject::QObject;
    Token start(int ms, std::function<void()> fn) override;
    void cancel(Token token) override;

private:
    Token m_next = 1;
    QHash<Token, QObject *> m_timers;
};

// Time stands still until advance() moves it; due delays run in order of their
// due time (and of their start for equal times), each seeing now() at its due time.
class ManualUiClock : public UiClock {
public:
    Token start(int ms, std::function<void()> fn) override;
    void cancel(Token token) override;

    void advance(qint64 ms);
    qint64 now() const { return m_now; }
    int pendingCount() const { return int(m_pending.size()); }

private:
    struct Pending {
        Token token;
        std::function<void()> fn;
    };
    qint64 m_now = 0;
    Token m_next = 1;
    std::multimap<qint64, Pending> m_pending;
};
