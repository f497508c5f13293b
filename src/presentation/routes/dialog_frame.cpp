/*
 * DialogFrame is a C++-owned singleton of geometry helpers for a dialog inside a scrolling frame:
 * dialogY and contentHeight place the dialog, contentYShowing hands ScrollReveal the edge gap, and
 * showActiveFocus reads the Flickable's contentItem, contentY and contentHeight by property name
 * to scroll the focus item into view. FocusInFrame follows its frame's window and, on each
 * active-focus change, scrolls either the focused row of `rows`, ring included, or the focus item
 * through showActiveFocus.
 */
#include "presentation/routes/dialog_frame.h"

#include "presentation/common_widgets/focus_ring_rules.h"
#include "presentation/common_widgets/scroll_reveal.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <cmath>

DialogFrame::DialogFrame(QObject *parent) : QObject(parent) {}

DialogFrame *DialogFrame::instance()
{
    // Built on the first call and never deleted; create gives QML this same object under C++
    // ownership so the engine does not delete it.
    static DialogFrame *frame = new DialogFrame(nullptr);
    return frame;
}

DialogFrame *DialogFrame::create(QQmlEngine *, QJSEngine *)
{
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}

qreal DialogFrame::dialogY(qreal frameHeight, qreal dialogHeight)
{
    // Example: a 400 dialog in a 600 frame sits at (600 - 400) / 2 = 100; a 700 dialog starts at
    // the gap, 16.
    return dialogHeight <= frameHeight ? std::round((frameHeight - dialogHeight) / 2) : kEdgeGap;
}

qreal DialogFrame::contentHeight(qreal frameHeight, qreal dialogHeight)
{
    // Example: a 700 dialog in a 600 frame gives 700 + 2 * 16 = 732 of content, so the gap also
    // follows its end.
    return dialogHeight <= frameHeight ? frameHeight : dialogHeight + 2 * kEdgeGap;
}

qreal DialogFrame::contentYShowing(qreal contentY, qreal frameHeight, qreal contentHeight, qreal top, qreal bottom)
{
    return ScrollReveal::contentYShowing(contentY, frameHeight, contentHeight, top, bottom, kEdgeGap);
}

void DialogFrame::showActiveFocus(QQuickItem *frame)
{
    if (!frame || !frame->window())
        return;
    QQuickItem *focused = frame->window()->activeFocusItem();
    auto *content = frame->property("contentItem").value<QQuickItem *>();
    // A focus outside the frame's content leaves the scroll position as it is.
    if (!focused || !content || !content->isAncestorOf(focused))
        return;
    // Mapped into the content item, the coordinates contentY is measured in.
    const QRectF rect = focused->mapRectToItem(content, QRectF(0, 0, focused->width(), focused->height()));
    const qreal y = contentYShowing(frame->property("contentY").toReal(), frame->height(),
                                    frame->property("contentHeight").toReal(), rect.top(), rect.bottom());
    frame->setProperty("contentY", y);
}

FocusInFrame::FocusInFrame(QObject *parent) : QObject(parent) {}

void FocusInFrame::setFrame(QQuickItem *frame)
{
    if (frame == m_frame)
        return;
    // Old connections go first so a previous frame no longer drives this object.
    if (m_frame)
        disconnect(m_frame, nullptr, this, nullptr);
    m_frame = frame;
    // windowChanged keeps the watch right when the frame moves to another window; the direct call
    // below covers the window it has now.
    if (m_frame)
        connect(m_frame, &QQuickItem::windowChanged, this, &FocusInFrame::watchWindow);
    watchWindow(m_frame ? m_frame->window() : nullptr);
    emit frameChanged();
}

void FocusInFrame::watchWindow(QQuickWindow *window)
{
    if (window == m_window)
        return;
    if (m_window)
        disconnect(m_window, nullptr, this, nullptr);
    m_window = window;
    if (m_window)
        connect(m_window, &QQuickWindow::activeFocusItemChanged, this, &FocusInFrame::showFocus);
}

void FocusInFrame::setRows(QQuickItem *rows)
{
    if (rows == m_rows)
        return;
    m_rows = rows;
    emit rowsChanged();
}

void FocusInFrame::showFocus()
{
    if (m_rows)
        showFocusedRow();
    else
        DialogFrame::showActiveFocus(m_frame);
}

void FocusInFrame::showFocusedRow()
{
    if (!m_window || !m_frame)
        return;
    QQuickItem *row = m_window->activeFocusItem();
    // Climbs to the direct child of `rows`; a focus outside the rows ends at null and scrolls
    // nothing.
    while (row && row->parentItem() != m_rows)
        row = row->parentItem();
    auto *content = m_frame->property("contentItem").value<QQuickItem *>();
    if (!row || !content)
        return;
    // The margin holds the ring's gap and stroke, so the ring drawn around the row shows too.
    const qreal ring = FocusRingRules::kGap + FocusRingRules::kStrokeWidth;
    const qreal top = row->mapToItem(content, QPointF(0, 0)).y();
    const qreal contentY = m_frame->property("contentY").toReal();
    const qreal y = ScrollReveal::contentYShowing(contentY, m_frame->height(), m_frame->property("contentHeight").toReal(),
                                                  top, top + row->height(), ring);
    if (y != contentY)
        m_frame->setProperty("contentY", y);
}
