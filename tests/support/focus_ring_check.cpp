#include "focus_ring_check.h"

#include "layout_check.h"

#include <QAccessible>
#include <QColor>
#include <QHash>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>

namespace FocusRingCheck {

namespace {

using LayoutCheck::rectText;

// A control as a fault line names it: its class, its or its nearest named ancestor's
// name, and what a screen reader says of it.
QString describe(QQuickItem *item)
{
    QString name = item->objectName();
    for (QQuickItem *p = item->parentItem(); name.isEmpty() && p; p = p->parentItem()) {
        if (!p->objectName().isEmpty())
            name = QStringLiteral("in ") + p->objectName();
    }
    const QString what = QString::fromLatin1(item->metaObject()->className()).section(QLatin1Char('_'), 0, 0);
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(item);
    const QString spoken = a ? a->text(QAccessible::Name) : QString();
    return QStringLiteral("%1(%2%3)").arg(what, name, spoken.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(spoken));
}



QRectF sceneBox(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

bool isTextItem(const QQuickItem *item)
{
    return item->inherits("QQuickText") || item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit");
}

// What a user moves to with Tab and acts on with a key, where a ring says "here":
// buttons of every kind, and items that take Tab and name themselves a button, a
// link, a row or a tab to screen readers. A text field shows its caret instead.
bool isFocusableControl(QQuickItem *item)
{
    if (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"))
        return false;
    if (item->inherits("QQuickAbstractButton"))
        return true;
    if (!item->activeFocusOnTab())
        return false;
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(item);
    if (!a)
        return false;
    switch (a->role()) {
    case QAccessible::Button:
    case QAccessible::Link:
    case QAccessible::ListItem:
    case QAccessible::Row:
    case QAccessible::Cell:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::PageTab:
    case QAccessible::MenuItem:
        return true;
    default:
        return false;
    }
}

bool shownInScene(const QQuickItem *item)
{
    qreal opacity = 1;
    for (const QQuickItem *p = item; p; p = p->parentItem()) {
        if (!p->isVisible())
            return false;
        opacity *= p->opacity();
    }
    return opacity > 0.05;
}

// The shared ring, by its QML type.
bool isRing(const QQuickItem *item)
{
    return QLatin1String(item->metaObject()->className()).startsWith(QLatin1String("FocusRing_QMLTYPE"));
}

void collectRings(QQuickItem *item, QList<QQuickItem *> &out)
{
    if (!item->isVisible() || item->opacity() < 0.05)
        return;
    if (isRing(item))
        out << item;
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children)
        collectRings(child, out);
}

QObject *border(const QQuickItem *ring)
{
    return ring->property("border").value<QObject *>();
}

bool near(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) <= 40 && qAbs(qGreen(a) - qGreen(b)) <= 40 && qAbs(qBlue(a) - qBlue(b)) <= 40;
}

// The share of the ring's colour along the middle of its stroke on each side, at
// that side's straight part (around the side's middle where the corners take it all).
QStringList cutSides(const QImage &grab, qreal ratio, const QRectF &ring, qreal width, qreal radius, QRgb colour,
                     const QList<QRectF> &hidden)
{
    QStringList cut;
    const qreal mid = width / 2;
    struct Side {
        const char *name;
        QPointF from, to;
        QPoint across; // a pixel's step across the stroke
    };
    const qreal straightW = qMax<qreal>(ring.width() - 2 * radius, 2);
    const qreal straightH = qMax<qreal>(ring.height() - 2 * radius, 2);
    const qreal cx = ring.center().x(), cy = ring.center().y();
    const Side sides[] = {
        {"top", {cx - straightW / 2, ring.top() + mid}, {cx + straightW / 2, ring.top() + mid}, {0, 1}},
        {"bottom", {cx - straightW / 2, ring.bottom() - mid}, {cx + straightW / 2, ring.bottom() - mid}, {0, 1}},
        {"left", {ring.left() + mid, cy - straightH / 2}, {ring.left() + mid, cy + straightH / 2}, {1, 0}},
        {"right", {ring.right() - mid, cy - straightH / 2}, {ring.right() - mid, cy + straightH / 2}, {1, 0}},
    };
    for (const Side &side : sides) {
        const QPointF a = side.from * ratio, b = side.to * ratio;
        const int steps = qMax(1, qRound(qMax(qAbs(b.x() - a.x()), qAbs(b.y() - a.y()))));
        int matching = 0, total = 0;
        for (int i = 0; i <= steps; ++i) {
            const QPointF p = a + (b - a) * (qreal(i) / steps);
            const QPoint pixel(int(std::floor(p.x())), int(std::floor(p.y())));
            if (std::any_of(hidden.cbegin(), hidden.cend(), [&](const QRectF &r) { return r.contains(p / ratio); }))
                continue;
            ++total;
            // The stroke is snapped to whole pixels when drawn: a pixel either side counts.
            for (const QPoint &at : {pixel, pixel - side.across, pixel + side.across}) {
                if (grab.rect().contains(at) && near(grab.pixel(at) | 0xff000000u, colour)) {
                    ++matching;
                    break;
                }
            }
        }
        if (total > 0 && matching < total * 0.75)
            cut << QStringLiteral("%1 %2/%3").arg(QLatin1String(side.name)).arg(matching).arg(total);
    }
    return cut;
}

QRgb commonestOnEdge(const QImage &grab, const QRect &area)
{
    QHash<QRgb, int> counts;
    for (int x = area.left(); x <= area.right(); ++x) {
        ++counts[grab.pixel(x, area.top()) | 0xff000000u];
        ++counts[grab.pixel(x, area.bottom()) | 0xff000000u];
    }
    for (int y = area.top(); y <= area.bottom(); ++y) {
        ++counts[grab.pixel(area.left(), y) | 0xff000000u];
        ++counts[grab.pixel(area.right(), y) | 0xff000000u];
    }
    QRgb most = 0;
    int best = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > best) {
            best = it.value();
            most = it.key();
        }
    }
    return most;
}

// Whether `p` is `a` and `b` mixed, as the anti-aliased edge of a fill drawn over
// the colour around it.
bool blendOf(QRgb p, QRgb a, QRgb b)
{
    const int ca[] = {qRed(a), qGreen(a), qBlue(a)}, cb[] = {qRed(b), qGreen(b), qBlue(b)},
              cp[] = {qRed(p), qGreen(p), qBlue(p)};
    int widest = 0;
    for (int c = 1; c < 3; ++c) {
        if (qAbs(ca[c] - cb[c]) > qAbs(ca[widest] - cb[widest]))
            widest = c;
    }
    if (ca[widest] == cb[widest])
        return false;
    const double t = double(cp[widest] - cb[widest]) / (ca[widest] - cb[widest]);
    if (t < -0.1 || t > 1.1)
        return false;
    for (int c = 0; c < 3; ++c) {
        if (std::abs(t * ca[c] + (1 - t) * cb[c] - cp[c]) > 24)
            return false;
    }
    return true;
}

// The inked part of `box` (pixels) that lies within `within`: what stands out both
// from the colour the text or icon stands on (around the edge of `box` within
// `on`, the control) and from the colour of the ring's gap, `gapColour` (a white
// label on a filled button stands out from the fill but cannot be seen against
// the gap around the button, nor can the fill's own soft edge; the ring's rounded
// corners, inside its box, are the ring's).
QRect inked(const QImage &grab, const QRect &box, const QRect &on, const QRect &within, QRgb gapColour, QRgb ringColour)
{
    QRect edge = box.intersected(on).intersected(grab.rect());
    if (edge.width() < 2 || edge.height() < 2)
        edge = box.intersected(grab.rect());
    const QRect area = box.intersected(within).intersected(grab.rect());
    if (edge.width() < 2 || edge.height() < 2 || area.isEmpty())
        return {};
    const QRgb background = commonestOnEdge(grab, edge);
    int top = area.bottom() + 1, bottom = area.top() - 1, left = area.right() + 1, right = area.left() - 1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = grab.pixel(x, y) | 0xff000000u;
            if (LayoutCheck::contrastRatio(pixel, background) < 1.3 || LayoutCheck::contrastRatio(pixel, gapColour) < 1.3
                || blendOf(pixel, background, gapColour) || blendOf(pixel, ringColour, gapColour)
                || blendOf(pixel, ringColour, background))
                continue;
            top = qMin(top, y);
            bottom = qMax(bottom, y);
            left = qMin(left, x);
            right = qMax(right, x);
        }
    }
    if (top > bottom)
        return {};
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// A toast lies over everything for its few seconds; what it hides is judged by
// where toasts go, not here.
void collectToasts(QQuickItem *item, QList<QRectF> &out)
{
    if (!item->isVisible() || item->opacity() < 0.05)
        return;
    if (item->objectName() == QLatin1String("toastBox")) {
        out << sceneBox(item);
        return;
    }
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children)
        collectToasts(child, out);
}

// The texts and icons the control draws: what its ring must stay clear of.
void collectContent(QQuickItem *item, QList<QQuickItem *> &out)
{
    if (!item->isVisible() || item->opacity() < 0.05 || isRing(item))
        return;
    if (isTextItem(item) && !item->property("text").toString().trimmed().isEmpty())
        out << item;
    else if (item->inherits("QQuickImageBase") && item->property("status").toInt() == 1)
        out << item;
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children)
        collectContent(child, out);
}

} // namespace

QStringList faults(QQuickWindow *window, const QImage &grab)
{
    QQuickItem *focus = window ? window->activeFocusItem() : nullptr;
    if (!focus)
        return {};
    QQuickItem *control = focus;
    // A list that holds the focus shows it on its current row.
    if (focus->inherits("QQuickItemView")) {
        control = focus->property("currentItem").value<QQuickItem *>();
        if (!control) {
            if (focus->property("count").toInt() > 0)
                return {QStringLiteral("the focus is on a list with no current row: %1").arg(describe(focus))};
            return {};
        }
    } else if (!isFocusableControl(focus)) {
        return {};
    }
    // A pointer press put it there: the pointer shows where the user is.
    bool known = false;
    const int reason = control->property("focusReason").toInt(&known);
    if (known && reason == Qt::MouseFocusReason)
        return {};
    // Focus left on a control that is no longer shown (in a closed drawer) has nothing to draw around.
    if (!shownInScene(control))
        return {};
    const QRectF controlBox = sceneBox(control);
    if (!controlBox.intersects(QRectF(0, 0, window->width(), window->height())))
        return {};

    QList<QQuickItem *> rings;
    collectRings(window->contentItem(), rings);
    QList<QQuickItem *> own;
    QStringList found;
    for (QQuickItem *ring : std::as_const(rings)) {
        if (!shownInScene(ring))
            continue;
        if (ring->property("control").value<QQuickItem *>() == control || control->isAncestorOf(ring))
            own << ring;
        else
            found << QStringLiteral("a ring shown away from the focus: around %1 at %2")
                         .arg(describe(ring->parentItem() ? ring->parentItem() : ring), rectText(sceneBox(ring)));
    }
    if (own.isEmpty()) {
        found << QStringLiteral("the focus has no ring: %1 at %2").arg(describe(control), rectText(controlBox));
        return found;
    }
    if (own.size() > 1)
        found << QStringLiteral("the focus has %1 rings: %2").arg(own.size()).arg(describe(control));
    if (grab.isNull())
        return found;

    QQuickItem *ring = own.first();
    const qreal ratio = grab.width() / qreal(window->width());
    const QRectF outer = sceneBox(ring);
    QObject *stroke = border(ring);
    const qreal width = stroke ? stroke->property("width").toReal() : 0;
    const QColor colour = stroke ? stroke->property("color").value<QColor>() : QColor();
    if (width < 1 || colour.alpha() == 0) {
        found << QStringLiteral("the ring of %1 draws no stroke").arg(describe(control));
        return found;
    }
    QList<QRectF> toasts;
    collectToasts(window->contentItem(), toasts);
    const QStringList cut = cutSides(grab, ratio, outer, width, ring->property("radius").toReal(), colour.rgb(), toasts);
    if (!cut.isEmpty())
        found << QStringLiteral("the ring of %1 at %2 is not drawn in full (ring-coloured pixels: %3)")
                     .arg(describe(control), rectText(outer), cut.join(QStringLiteral(", ")));

    const QRectF inner = outer.adjusted(width, width, -width, -width);
    const QRect innerPixels(QPoint(int(std::ceil(inner.left() * ratio)), int(std::ceil(inner.top() * ratio))),
                            QPoint(int(std::floor(inner.right() * ratio)) - 1, int(std::floor(inner.bottom() * ratio)) - 1));
    if (innerPixels.width() < 3 || innerPixels.height() < 3 || !grab.rect().contains(innerPixels))
        return found;
    const QRgb gapColour = commonestOnEdge(grab, innerPixels);
    const QRect controlPixels = QRectF(controlBox.topLeft() * ratio, controlBox.size() * ratio).toAlignedRect();
    QList<QQuickItem *> content;
    collectContent(control, content);
    for (QQuickItem *item : std::as_const(content)) {
        if (!shownInScene(item))
            continue;
        const QRectF box = sceneBox(item);
        if (std::any_of(toasts.cbegin(), toasts.cend(), [&](const QRectF &r) { return r.intersects(box); }))
            continue;
        const QRect boxPixels = QRectF(box.topLeft() * ratio, box.size() * ratio).toAlignedRect();
        // Less the ring's own anti-aliased inner edge.
        const QRect ink = inked(grab, boxPixels, controlPixels, innerPixels.adjusted(1, 1, -1, -1), gapColour,
                                colour.rgb());
        if (ink.isNull())
            continue;
        const qreal gap = qMin(qMin(ink.left() - innerPixels.left(), innerPixels.right() - ink.right()),
                               qMin(ink.top() - innerPixels.top(), innerPixels.bottom() - ink.bottom()))
            / ratio;
        if (gap < kLeastGap)
            found << QStringLiteral("the ring of %1 touches %2: %3 px between its inner edge %4 and the ink %5")
                         .arg(describe(control), describe(item))
                         .arg(gap, 0, 'f', 1)
                         .arg(rectText(inner),
                              rectText(QRectF(ink.x() / ratio, ink.y() / ratio, ink.width() / ratio, ink.height() / ratio)));
    }
    return found;
}

QImage withoutRings(QQuickWindow *window, const QImage &grab)
{
    if (!window || grab.isNull())
        return grab;
    QList<QQuickItem *> rings;
    QList<QQuickItem *> pending{window->contentItem()};
    while (!pending.isEmpty()) {
        QQuickItem *item = pending.takeLast();
        if (!item->isVisible() || item->opacity() <= 0)
            continue;
        if (item->objectName() == QLatin1String("focusRing"))
            rings << item;
        pending << item->childItems();
    }
    if (rings.isEmpty())
        return grab;
    // The same still screen drawn once more with the rings see-through: what lies
    // under a ring's stroke (a header's grey, a divider) stays as it is drawn.
    QList<qreal> opacities;
    for (QQuickItem *ring : std::as_const(rings)) {
        opacities << ring->opacity();
        ring->setOpacity(0);
    }
    const QImage bare = window->grabWindow();
    for (int i = 0; i < rings.size(); ++i)
        rings[i]->setOpacity(opacities[i]);
    return bare.size() == grab.size() ? bare : grab;
}

} // namespace FocusRingCheck
