#include "presentation/routes/dialog_frame.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>

DialogFrame::DialogFrame(QObject *parent) : QObject(parent) {}

DialogFrame *DialogFrame::instance()
{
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
    return dialogHeight <= frameHeight ? std::round((frameHeight - dialogHeight) / 2) : kEdgeGap;
}

qreal DialogFrame::contentHeight(qreal frameHeight, qreal dialogHeight)
{
    return dialogHeight <= frameHeight ? frameHeight : dialogHeight + 2 * kEdgeGap;
}

qreal DialogFrame::contentYShowing(qreal contentY, qreal frameHeight, qreal contentHeight, qreal top, qreal bottom)
{
    const qreal highest = std::max<qreal>(0, contentHeight - frameHeight);
    qreal y = contentY;
    if (bottom + kEdgeGap > y + frameHeight)
        y = bottom + kEdgeGap - frameHeight;
    if (top - kEdgeGap < y)
        y = top - kEdgeGap;
    return std::clamp<qreal>(y, 0, highest);
}

void DialogFrame::showActiveFocus(QQuickItem *frame)
{
    if (!frame || !frame->window())
        return;
    QQuickItem *focused = frame->window()->activeFocusItem();
    auto *content = frame->property("contentItem").value<QQuickItem *>();
    if (!focused || !content || !content->isAncestorOf(focused))
        return;
    const QRectF rect = focused->mapRectToItem(content, QRectF(0, 0, focused->width(), focused->height()));
    const qreal y = contentYShowing(frame->property("contentY").toReal(), frame->height(),
                                    frame->property("contentHeight").toReal(), rect.top(), rect.bottom());
    frame->setProperty("contentY", y);
}
