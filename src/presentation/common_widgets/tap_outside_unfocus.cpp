/*
 * Keeps keyboard focus from lingering on the target. The target setter follows the target's
 * current window through windowChanged, and watchWindow keeps the event filter on that window
 * alone. On a mouse press, or on the first point of a touch, that lands outside the target while
 * it holds active focus, the filter clears the focus and emits focusDropped if the target really
 * lost it.
 */
#include "presentation/common_widgets/tap_outside_unfocus.h"

#include <QMouseEvent>
#include <QQuickWindow>
#include <QTouchEvent>

TapOutsideUnfocus::TapOutsideUnfocus(QObject *parent) : QObject(parent) {}

// Every connection from the old target is dropped first, so its windowChanged can no longer move
// the filter.
void TapOutsideUnfocus::setTarget(QQuickItem *target)
{
    if (target == m_target)
        return;
    if (m_target)
        disconnect(m_target, nullptr, this, nullptr);
    m_target = target;
    if (m_target) {
        connect(m_target, &QQuickItem::windowChanged, this, &TapOutsideUnfocus::watchWindow);
        watchWindow(m_target->window());
    } else {
        watchWindow(nullptr);
    }
    emit targetChanged();
}

// Moves the filter from the old window to the new one; passing the same window does nothing, so
// the filter is never installed twice.
void TapOutsideUnfocus::watchWindow(QQuickWindow *window)
{
    if (window == m_window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
}

bool TapOutsideUnfocus::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window || !m_target)
        return false;
    QPointF scenePos;
    if (event->type() == QEvent::MouseButtonPress)
        scenePos = static_cast<QMouseEvent *>(event)->scenePosition();
    else if (event->type() == QEvent::TouchBegin && !static_cast<QTouchEvent *>(event)->points().isEmpty())
        scenePos = static_cast<QTouchEvent *>(event)->points().first().scenePosition();
    else
        return false;
    if (!m_target->hasActiveFocus())
        return false;
    const QPointF local = m_target->mapFromScene(scenePos);
    if (m_target->contains(local))
        return false;
    if (QQuickItem *focused = m_window->activeFocusItem())
        focused->setFocus(false);
    // A target that is a focus scope keeps the active focus itself once its
    // inner item lets go; it has to let go as well.
    if (m_target->hasActiveFocus())
        m_target->setFocus(false);
    // A target that keeps the focus despite both calls reports nothing.
    if (!m_target->hasActiveFocus())
        emit focusDropped();
    // Always false: the press still reaches whatever lies under it.
    return false;
}
