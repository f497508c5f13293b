/*
 * Counts a delay from the first frame that actually shows an item, not from when it was asked to
 * show. start() puts the delay in waitingForFrame and watches the item's window. Render-thread
 * counters in a shared Frames record which synchronization each swapped frame drew.
 * frameSwapped(), on this object's thread, starts the clock in drawn() only for a frame
 * synchronized after start(). The clock's callback then sets ready, and setState() emits
 * readyChanged only when ready() flips.
 */
#include "presentation/common_widgets/on_screen_delay.h"

#include <QQuickItem>
#include <QQuickWindow>

OnScreenDelay::OnScreenDelay(int delayMs, QObject *parent)
    : QObject(parent), m_delayMs(delayMs), m_clock(UiClock::system())
{
}

OnScreenDelay::~OnScreenDelay()
{
    // The frame connections go before the object does, and the timer is cancelled so its callback,
    // which captures this, never runs.
    unwatch();
    if (m_timer)
        m_clock->cancel(m_timer);
}

void OnScreenDelay::setClock(UiClock *clock)
{
    // Read before start() resets the state to waitingForFrame, so a running count waits for a
    // fresh frame on the new clock.
    const bool wasCounting = m_state == State::counting;
    if (m_timer)
        m_clock->cancel(m_timer);
    m_timer = 0;
    m_clock = clock ? clock : UiClock::system();
    // A delay under way counts again on the new clock, from the next frame.
    if (wasCounting)
        start();
}

void OnScreenDelay::start(QQuickItem *item)
{
    if (m_timer)
        m_clock->cancel(m_timer);
    m_timer = 0;
    setState(State::waitingForFrame);
    // A null item keeps the earlier one, so setClock() and setItem() can restart with start().
    if (item)
        m_item = item;
    if (m_windowChange)
        disconnect(m_windowChange);
    if (!m_item)
        return;
    // The item may get or change its window while waiting; the new window is watched then.
    m_windowChange = connect(m_item, &QQuickItem::windowChanged, this, [this](QQuickWindow *window) {
        if (m_state == State::waitingForFrame)
            watch(window);
    });
    watch(m_item->window());
}

void OnScreenDelay::setItem(QQuickItem *item)
{
    if (item == m_item)
        return;
    // Only a waiting start follows the new item; a count already running or finished is kept.
    const bool waiting = m_state == State::waitingForFrame;
    m_item = item;
    if (waiting)
        start();
}

void OnScreenDelay::stop()
{
    if (m_timer)
        m_clock->cancel(m_timer);
    m_timer = 0;
    if (m_windowChange)
        disconnect(m_windowChange);
    // Cleared so a later start() without an item waits for setItem().
    m_item.clear();
    setState(State::idle);
}

void OnScreenDelay::drawn()
{
    // Later frames or calls do nothing, so countingStarted comes once per start().
    if (m_state != State::waitingForFrame)
        return;
    setState(State::counting);
    m_timer = m_clock->start(m_delayMs, [this] {
        m_timer = 0;
        setState(State::ready);
    });
    emit countingStarted();
}

void OnScreenDelay::watch(QQuickWindow *window)
{
    // The same window keeps its connections and counters; only the baseline is taken again.
    if (window != m_window) {
        unwatch();
        m_window = window;
        if (window) {
            // Counted on the render thread, which may be another than this one.
            m_frames = std::make_shared<Frames>();
            std::shared_ptr<Frames> frames = m_frames;
            m_frameConnections << connect(
                window, &QQuickWindow::beforeSynchronizing, window, [frames] { ++frames->synced; },
                Qt::DirectConnection);
            m_frameConnections << connect(
                window, &QQuickWindow::frameSwapped, window,
                [frames] { frames->swappedSync.store(frames->synced.load()); }, Qt::DirectConnection);
            // With no connection type given, a swap on the render thread reaches this slot queued
            // on this object's thread.
            m_frameConnections << connect(window, &QQuickWindow::frameSwapped, this, &OnScreenDelay::frameSwapped);
        }
    }
    // Say synced is 5 here: a frame swapped with swappedSync 5 drew an older scene, one with 6
    // shows the item.
    m_syncAtStart = m_frames->synced.load();
    if (m_window)
        m_window->update();
}

void OnScreenDelay::unwatch()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_frameConnections))
        disconnect(connection);
    m_frameConnections.clear();
    m_window.clear();
}

void OnScreenDelay::frameSwapped()
{
    // A swap while the item is hidden starts nothing; a later frame that shows it does.
    if (m_state != State::waitingForFrame || !m_item || !m_item->isVisible())
        return;
    if (m_frames->swappedSync.load() > m_syncAtStart)
        drawn();
}

void OnScreenDelay::setState(State state)
{
    // Going from idle to waitingForFrame emits nothing; ready to waitingForFrame or counting to
    // ready does.
    const bool wasReady = ready();
    m_state = state;
    if (wasReady != ready())
        emit readyChanged();
}
