/*
 * Turns pulls into refresh requests from two sources. dragged() and released() handle a drag's
 * overshoot, and an armed flag keeps a pull that reached the threshold. Wheel events on watched
 * flickables add up in scrolled() until the threshold, which requests one refresh. The scroll is
 * then spent until scrollPauseMs pass without another. progress() is the distance over the
 * threshold, clamped to 0..1.
 */
#include "presentation/common_widgets/pull_refresh.h"

#include "utilities/ui_clock.h"

#include <QPointer>
#include <QQuickItem>
#include <QWheelEvent>
#include <algorithm>

namespace {
// One clock for every instance; null means the system clock.
UiClock *g_clock = nullptr;
UiClock *uiClock() { return g_clock ? g_clock : UiClock::system(); }
} // namespace

void PullRefresh::setClock(UiClock *c) { g_clock = c; }

PullRefresh::PullRefresh(QObject *parent) : QObject(parent) {}

PullRefresh::~PullRefresh()
{
    if (m_pauseToken)
        uiClock()->cancel(m_pauseToken);
}

void PullRefresh::setThreshold(qreal threshold)
{
    // At least 1, so progress() never divides by zero.
    threshold = std::max<qreal>(1, threshold);
    if (threshold == m_threshold)
        return;
    m_threshold = threshold;
    emit thresholdChanged();
    emit progressChanged();
}

qreal PullRefresh::progress() const
{
    // With a threshold of 60, a distance of 30 gives 0.5 and 90 gives 1.
    return std::clamp<qreal>(m_distance / m_threshold, 0, 1);
}

void PullRefresh::setDistance(qreal distance)
{
    distance = std::max<qreal>(0, distance);
    if (distance == m_distance)
        return;
    m_distance = distance;
    emit progressChanged();
}

void PullRefresh::dragged(qreal overshoot)
{
    // Armed once the threshold is reached, so easing back before release still refreshes.
    if (overshoot >= m_threshold)
        m_armed = true;
    setDistance(overshoot);
}

void PullRefresh::released()
{
    const bool refresh = m_armed || m_distance >= m_threshold;
    m_armed = false;
    setDistance(0);
    if (refresh)
        emit refreshRequested();
}

bool PullRefresh::scrolled(qreal pixelsUp, bool atTop)
{
    // A scroll down, or any scroll while a view is not at its top, resets the pull and leaves the
    // event alone.
    if (!atTop || pixelsUp <= 0) {
        if (m_pauseToken) {
            uiClock()->cancel(m_pauseToken);
            m_pauseToken = 0;
        }
        m_spent = false;
        setDistance(0);
        return false;
    }
    if (m_spent) {
        // The scroll that started a refresh goes on: it takes a pause to pull again.
        restartPause();
        return true;
    }
    // With a threshold of 80, three scrolls of 30 reach 90 on the third, which requests the
    // refresh and starts over from 0.
    const qreal distance = m_distance + pixelsUp;
    if (distance >= m_threshold) {
        m_spent = true;
        setDistance(0);
        restartPause();
        emit refreshRequested();
        return true;
    }
    // Returning true consumes the wheel event, so the view does not scroll.
    setDistance(distance);
    restartPause();
    return true;
}

void PullRefresh::restartPause()
{
    if (m_pauseToken)
        uiClock()->cancel(m_pauseToken);
    // The callback checks the object still exists before touching it.
    QPointer<PullRefresh> self(this);
    m_pauseToken = uiClock()->start(scrollPauseMs, [self] {
        if (!self)
            return;
        self->m_pauseToken = 0;
        self->m_spent = false;
        self->setDistance(0);
    });
}

void PullRefresh::watch(QQuickItem *flickable)
{
    if (!flickable)
        return;
    // A view already watched is not added twice.
    for (const auto &item : m_watched) {
        if (item == flickable)
            return;
    }
    m_watched.append(flickable);
    flickable->installEventFilter(this);
}

bool PullRefresh::allAtTop() const
{
    for (const auto &item : m_watched) {
        // A null entry is skipped; only a live view below its top blocks the pull.
        if (item && !item->property("atYBeginning").toBool())
            return false;
    }
    return true;
}

bool PullRefresh::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Wheel)
        return QObject::eventFilter(watched, event);
    auto *wheel = static_cast<QWheelEvent *>(event);
    // A wheel with modifiers is neither handled nor consumed.
    if (wheel->modifiers() != Qt::NoModifier)
        return false;
    // Pixel deltas are used when the device gives them; otherwise one notch of 120 angle units up
    // counts as pixelsPerNotch pixels.
    const qreal pixels = !wheel->pixelDelta().isNull() ? wheel->pixelDelta().y()
                                                       : wheel->angleDelta().y() / 120.0 * pixelsPerNotch;
    return scrolled(pixels, allAtTop());
}
