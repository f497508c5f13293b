/*
 * Follows the active focus of the window the flickable is in and, on each move, scrolls the
 * flickable so that the focused row and its focus ring fit in view. setFlickable keeps the watched
 * window in step with the flickable's window. focusMoved climbs to the row under `rows` and asks
 * ScrollReveal for a new contentY.
 */
#include "presentation/common_widgets/focus_reveal.h"

#include "presentation/common_widgets/focus_ring_rules.h"
#include "presentation/common_widgets/scroll_reveal.h"

#include <QQuickWindow>

FocusReveal::FocusReveal(QObject *parent) : QObject(parent) {}

void FocusReveal::setFlickable(QQuickItem *flickable)
{
    if (flickable == m_flickable)
        return;
    if (m_flickable)
        disconnect(m_flickable, nullptr, this, nullptr);
    m_flickable = flickable;
    if (m_flickable) {
        // The flickable may get a window only after it is set, or move to another one, so the
        // watched window follows it.
        connect(m_flickable, &QQuickItem::windowChanged, this, &FocusReveal::watchWindow);
        watchWindow(m_flickable->window());
    } else {
        watchWindow(nullptr);
    }
    emit flickableChanged();
}

void FocusReveal::setRows(QQuickItem *rows)
{
    if (rows == m_rows)
        return;
    m_rows = rows;
    emit rowsChanged();
}

void FocusReveal::watchWindow(QQuickWindow *window)
{
    if (window == m_window)
        return;
    if (m_window)
        disconnect(m_window, nullptr, this, nullptr);
    m_window = window;
    if (m_window)
        connect(m_window, &QQuickWindow::activeFocusItemChanged, this, &FocusReveal::focusMoved);
}

void FocusReveal::focusMoved()
{
    if (!m_window || !m_flickable || !m_rows)
        return;
    QQuickItem *row = m_window->activeFocusItem();
    // Climbs from the focused item to its ancestor that is a direct child of `rows`; a focus
    // outside the rows ends at null and scrolls nothing.
    while (row && row->parentItem() != m_rows)
        row = row->parentItem();
    auto *content = m_flickable->property("contentItem").value<QQuickItem *>();
    if (!row || !content)
        return;
    // Margin kept on each side of the row: the gap plus the stroke, 3 + 2 = 5.
    const qreal ring = FocusRingRules::kGap + FocusRingRules::kStrokeWidth;
    const qreal top = row->mapToItem(content, QPointF(0, 0)).y();
    const qreal contentY = m_flickable->property("contentY").toReal();
    const qreal y = ScrollReveal::contentYShowing(contentY, m_flickable->height(),
                                                  m_flickable->property("contentHeight").toReal(), top,
                                                  top + row->height(), ring);
    if (y != contentY)
        m_flickable->setProperty("contentY", y);
}
