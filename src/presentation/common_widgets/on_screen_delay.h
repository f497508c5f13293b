#pragma once

#include "utilities/ui_clock.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <atomic>
#include <memory>

class QQuickItem;
class QQuickWindow;

// How long an item has been on screen, counted from the first frame of its window
// that shows it. A dialog asked to show is not yet seen: on a loaded machine its
// first frame comes most of a second later, and a delay counted from the asking
// would be spent before the user could read a word of it.
//
// A frame shows the item when the scene it draws was synchronized after the item
// was put up (start): with Qt Quick's threaded render loop a frame may be swapped
// after the item was made and still be one synchronized before it.
class OnScreenDelay : public QObject {
    Q_OBJECT
public:
    explicit OnScreenDelay(int delayMs, QObject *parent = nullptr);
    ~OnScreenDelay() override;

    void setClock(UiClock *clock);
    int delayMs() const { return m_delayMs; }

    // Counts afresh for the item, from the next frame of its window that draws it.
    // Without an item (it has not been made yet) the count waits for one.
    void start(QQuickItem *item = nullptr);
    // The item that is shown now; a start() waiting for it goes on with it.
    void setItem(QQuickItem *item);
    // Not ready, and nothing is counted until the next start().
    void stop();

    // The item's first frame is on screen: the delay runs from now on the clock.
    // Frames of the item's window call it; a test without a window may too.
    void drawn();

    bool ready() const { return m_state == State::ready; }
    // A frame drew the item and the delay is running.
    bool counting() const { return m_state == State::counting; }

signals:
    void readyChanged();
    // The first frame was drawn; the delay runs from here.
    void countingStarted();

private:
    enum class State { idle, waitingForFrame, counting, ready };
    // The window's frame counters, shared with its render thread.
    struct Frames {
        std::atomic<quint64> synced{0};
        std::atomic<quint64> swappedSync{0};
    };
    void watch(QQuickWindow *window);
    void unwatch();
    void frameSwapped();
    void setState(State state);

    const int m_delayMs;
    UiClock *m_clock;
    State m_state = State::idle;
    UiClock::Token m_timer = 0;
    QPointer<QQuickItem> m_item;
    QPointer<QQuickWindow> m_window;
    std::shared_ptr<Frames> m_frames = std::make_shared<Frames>();
    // The last synchronization before the count started: a frame of a later one shows the item.
    quint64 m_syncAtStart = 0;
    QMetaObject::Connection m_windowChange;
    QList<QMetaObject::Connection> m_frameConnections;
};
