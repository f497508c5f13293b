/*
 * Moves the active focus from `from` to `to` when `when` becomes true, but only if `from` is still
 * the window's active focus item at that moment.
 */
#include "presentation/common_widgets/focus_hand_over.h"

#include <QQuickWindow>

FocusHandOver::FocusHandOver(QObject *parent) : QObject(parent) {}

void FocusHandOver::setWhen(bool when)
{
    if (when == m_when)
        return;
    m_when = when;
    emit whenChanged();
    // Only the false-to-true turn hands over; setting `from` or `to` later never does.
    if (m_when)
        handOver();
}

void FocusHandOver::setFrom(QQuickItem *item)
{
    if (item == m_from)
        return;
    m_from = item;
    emit fromChanged();
}

void FocusHandOver::setTo(QQuickItem *item)
{
    if (item == m_to)
        return;
    m_to = item;
    emit toChanged();
}

void FocusHandOver::handOver()
{
    if (!m_from || !m_to)
        return;
    QQuickWindow *window = m_from->window();
    if (window && window->activeFocusItem() == m_from)
        m_to->forceActiveFocus();
}
