#include "presentation/common_widgets/link_area.h"

#include <QMetaMethod>

#include <cmath>

LinkArea::LinkArea(QObject *parent) : QObject(parent) {}

void LinkArea::setLabel(QQuickItem *label)
{
    if (m_label == label)
        return;
    for (const QMetaObject::Connection &c : std::as_const(m_watches))
        disconnect(c);
    m_watches.clear();
    m_label = label;
    if (label) {
        // A new text, font or width changes the text's size or the room it has; the
        // box is found again once, after the text has been laid out anew.
        for (auto signal : {&QQuickItem::widthChanged, &QQuickItem::heightChanged, &QQuickItem::implicitWidthChanged,
                            &QQuickItem::implicitHeightChanged})
            m_watches << connect(label, signal, this, &LinkArea::schedule);
    }
    emit labelChanged();
    update();
}

void LinkArea::schedule()
{
    if (m_scheduled)
        return;
    m_scheduled = true;
    QMetaObject::invokeMethod(this, [this] {
        m_scheduled = false;
        update();
    }, Qt::QueuedConnection);
}

void LinkArea::setLink(const QString &link)
{
    if (m_link == link)
        return;
    m_link = link;
    emit linkChanged();
    update();
}

void LinkArea::update()
{
    const QRectF box = boxOf(m_label, m_link);
    if (box == m_box)
        return;
    m_box = box;
    emit boxChanged();
}

QRectF LinkArea::boxOf(QQuickItem *label, const QString &link)
{
    if (!label || link.isEmpty())
        return {};
    const qreal width = std::ceil(label->property("contentWidth").toReal());
    const qreal height = std::ceil(label->property("contentHeight").toReal());
    // The text's own box, where its content starts (a right-aligned line starts far in).
    const qreal right = std::max(width, label->width());
    // Text's own hit test (a public invokable of the item; its class is private).
    const QMetaObject *meta = label->metaObject();
    const int index = meta->indexOfMethod("linkAt(double,double)");
    if (index < 0)
        return {};
    const QMetaMethod method = meta->method(index);
    auto linkAt = [label, &method](qreal x, qreal y) {
        QString found;
        method.invoke(label, Qt::DirectConnection, Q_RETURN_ARG(QString, found), Q_ARG(double, x), Q_ARG(double, y));
        return found;
    };
    qreal top = -1, bottom = -1, left = right, end = 0;
    for (qreal y = 0.5; y < height; y += 1) {
        qreal rowLeft = right, rowEnd = -1;
        for (qreal x = 0.5; x < right; x += 1) {
            if (linkAt(x, y) == link) {
                rowLeft = std::min(rowLeft, x - 0.5);
                rowEnd = std::max(rowEnd, x + 0.5);
            }
        }
        if (rowEnd < 0 && top < 0)
            continue;
        // The first line of the link has ended: nothing of it in this row, or only
        // the part on the next line, which starts where the first part does not stand.
        if (rowEnd < 0 || (top >= 0 && (rowLeft >= end || rowEnd <= left)))
            break;
        if (top < 0)
            top = y - 0.5;
        bottom = y + 0.5;
        left = std::min(left, rowLeft);
        end = std::max(end, rowEnd);
    }
    if (top < 0)
        return {};
    return QRectF(left, top, end - left, bottom - top);
}
