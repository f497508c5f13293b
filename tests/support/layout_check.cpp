#include "layout_check.h"

#include "focus_ring_check.h"
#include "quick_test_utils.h"
#include "size_check.h"

#include <QAccessible>
#include <QColor>
#include <QHash>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QVariant>

#include <cmath>

namespace LayoutCheck {

namespace {

// Anything smaller is a hairline of anti-aliasing or a shared border, not a fault a user sees.
constexpr qreal kSlack = 2;

struct Drawn {
    QQuickItem *item = nullptr;
    QRectF box;     // where it draws, in scene coordinates
    QRectF visible; // the part its clipping ancestors let through
    bool isText = false;
    bool isControl = false;
    QRectF own; // where others may not draw: a field's text area, else `visible`
};

double luminance(QRgb c)
{
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}



bool isTextItem(const QQuickItem *item)
{
    return item->inherits("QQuickText") || item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit");
}

// Where a Text draws its lines: its content box placed by its alignment, which
// may stand past the item itself when a line does not fit and nothing elides it.
QRectF textBox(QQuickItem *item)
{
    if (!item->inherits("QQuickText"))
        return QRectF(0, 0, item->width(), item->height());
    const qreal w = item->property("contentWidth").toReal();
    const qreal h = item->property("contentHeight").toReal();
    const qreal left = item->property("leftPadding").toReal();
    const qreal right = item->property("rightPadding").toReal();
    const qreal top = item->property("topPadding").toReal();
    const qreal bottom = item->property("bottomPadding").toReal();
    const int hAlign = item->property("effectiveHorizontalAlignment").toInt();
    const int vAlign = item->property("verticalAlignment").toInt();
    const qreal innerW = item->width() - left - right;
    const qreal innerH = item->height() - top - bottom;
    qreal x = left;
    if (hAlign & Qt::AlignRight)
        x = left + innerW - w;
    else if (hAlign & Qt::AlignHCenter)
        x = left + (innerW - w) / 2;
    qreal y = top;
    if (vAlign & Qt::AlignBottom)
        y = top + innerH - h;
    else if (vAlign & Qt::AlignVCenter)
        y = top + (innerH - h) / 2;
    return QRectF(x, y, w, h);
}

bool drawsSomething(QQuickItem *item)
{
    if (isTextItem(item))
        return !item->property("text").toString().trimmed().isEmpty();
    if (item->inherits("QQuickImageBase"))
        return item->property("status").toInt() == 1; // Image.Ready
    if (item->inherits("QQuickRectangle")) {
        const QColor fill = item->property("color").value<QColor>();
        return fill.alpha() > 0;
    }
    return item->inherits("QQuickPaintedItem") || item->inherits("QQuickShape");
}

bool holdsText(QQuickItem *item)
{
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children) {
        if (child->isVisible() && ((isTextItem(child) && !child->property("text").toString().isEmpty()) || holdsText(child)))
            return true;
    }
    return false;
}

// Controls as a user tells them apart: buttons, fields, tabs, check boxes. A row
// that only says it is a button (a list row with its texts) is judged by its
// texts: its box takes in the gap below its line, which no one sees.
bool isControl(QQuickItem *item)
{
    if (item->inherits("QQuickAbstractButton") || item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"))
        return true;
    if (holdsText(item))
        return false;
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(item);
    if (!a)
        return false;
    switch (a->role()) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::EditableText:
    case QAccessible::ComboBox:
    case QAccessible::PageTab:
        return true;
    default:
        return false;
    }
}

void collect(QQuickItem *item, const QRectF &clip, qreal opacity, QList<Drawn> &out)
{
    if (!item->isVisible())
        return;
    opacity *= item->opacity();
    if (opacity < 0.05)
        return;
    const QRectF own = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    if (item->width() > 0 && item->height() > 0) {
        const bool text = isTextItem(item);
        const bool control = isControl(item);
        if (control || drawsSomething(item)) {
            const QRectF box = text ? item->mapRectToScene(textBox(item)) : own;
            QRectF area = box.intersected(clip);
            // A field keeps room in its paddings for what it holds beside its text
            // (a paste button, a ".korvalent" suffix, an eye).
            if (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"))
                area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height())
                                                .adjusted(item->property("leftPadding").toReal(),
                                                          item->property("topPadding").toReal(),
                                                          -item->property("rightPadding").toReal(),
                                                          -item->property("bottomPadding").toReal()))
                           .intersected(clip);
            out.append({item, box, box.intersected(clip), text && drawsSomething(item), control, area});
        }
    }
    const QRectF inner = item->clip() ? clip.intersected(own) : clip;
    if (inner.isEmpty() && item->clip())
        return;
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children)
        collect(child, inner, opacity, out);
}

bool isAncestor(const QQuickItem *ancestor, const QQuickItem *item)
{
    for (const QQuickItem *p = item->parentItem(); p; p = p->parentItem()) {
        if (p == ancestor)
            return true;
    }
    return false;
}

// A box raised over its siblings and filled opaque (a drop-down lying over the page
// below its field) hides what it covers: that is the point of it, not a fault, and
// what lies beneath it is not judged.
const QQuickItem *raisedCover(const QQuickItem *item)
{
    for (const QQuickItem *p = item; p; p = p->parentItem()) {
        if (p->z() > 0 && p->inherits("QQuickRectangle") && p->property("color").value<QColor>().alpha() == 255)
            return p;
    }
    return nullptr;
}

bool overlaps(const QRectF &a, const QRectF &b)
{
    const QRectF both = a.intersected(b);
    return both.width() > kSlack && both.height() > kSlack;
}


QQuickItem *findNamed(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> pending{root};
    while (!pending.isEmpty()) {
        QQuickItem *item = pending.takeFirst();
        if (item->objectName() == name)
            return item;
        pending.append(item->childItems());
    }
    return nullptr;
}



} // namespace

QQuickItem *topEntry(QQuickWindow *window)
{
    QQuickItem *top = nullptr;
    QList<QQuickItem *> pending{window->contentItem()};
    while (!pending.isEmpty()) {
        QQuickItem *item = pending.takeFirst();
        const QString name = item->objectName();
        if (name.startsWith(QLatin1String("dialog:")) || name.startsWith(QLatin1String("page:"))) {
            if (item->isVisible() && (!top || item->z() >= top->z()))
                top = item;
            continue;
        }
        pending.append(item->childItems());
    }
    return top;
}


QString describe(QQuickItem *item)
{
    QString name = item->objectName();
    for (QQuickItem *p = item->parentItem(); name.isEmpty() && p; p = p->parentItem()) {
        if (!p->objectName().isEmpty())
            name = QStringLiteral("in ") + p->objectName();
    }
    QString text = item->property("text").toString();
    if (text.size() > 40)
        text = text.left(39) + QChar(0x2026);
    QString what = QString::fromLatin1(item->metaObject()->className());
    what = what.section(QLatin1Char('_'), 0, 0);
    return QStringLiteral("%1(%2%3)").arg(what, name, text.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(text));
}

QString rectText(const QRectF &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(qRound(r.x())).arg(qRound(r.y())).arg(qRound(r.width())).arg(qRound(r.height()));
}

QRgb commonest(const QImage &grab, const QRect &area)
{
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[grab.pixel(x, y) | 0xff000000u];
    }
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    }
    return background;
}

// The part of a text's box that its glyphs ink: a line's box is as tall as the
// tallest font of its fallbacks, and two boxes may meet where no letters do.
QRectF inked(const QImage &grab, qreal ratio, const QRectF &box)
{
    const QRect area = QRectF(box.topLeft() * ratio, box.size() * ratio).toAlignedRect().intersected(grab.rect());
    if (area.isEmpty())
        return {};
    const QRgb background = commonest(grab, area);
    int top = area.bottom() + 1, bottom = area.top() - 1, left = area.right() + 1, right = area.left() - 1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (contrastRatio(grab.pixel(x, y) | 0xff000000u, background) < 1.3)
                continue;
            top = qMin(top, y);
            bottom = qMax(bottom, y);
            left = qMin(left, x);
            right = qMax(right, x);
        }
    }
    if (top > bottom)
        return {};
    return QRectF(left / ratio, top / ratio, (right - left + 1) / ratio, (bottom - top + 1) / ratio);
}

bool drawsScrollBar(QQuickItem *flickable)
{
    const QList<QQuickItem *> children = flickable->childItems();
    for (QQuickItem *bar : children) {
        if (!bar->inherits("QQuickScrollBar") || !bar->isVisible() || bar->opacity() < 0.05
            || bar->property("orientation").toInt() != Qt::Vertical)
            continue;
        auto *handle = bar->property("contentItem").value<QQuickItem *>();
        if (handle && handle->isVisible() && handle->opacity() > 0.5)
            return true;
    }
    return false;
}

QQuickItem *cutBy(QQuickItem *item, const QRectF &frame, QQuickItem *fallback)
{
    const auto box = [](QQuickItem *i) { return i->mapRectToScene(QRectF(0, 0, i->width(), i->height())); };
    const QRectF drawn = box(item);
    for (QQuickItem *p = item->parentItem(); p; p = p->parentItem()) {
        if (p->clip() && !box(p).adjusted(-1, -1, 1, 1).contains(drawn))
            return p;
    }
    if (frame.adjusted(-1, -1, 1, 1).contains(drawn))
        return nullptr;
    for (QQuickItem *p = item->parentItem(); p; p = p->parentItem()) {
        if (p->inherits("QQuickFlickable"))
            return p;
    }
    return fallback;
}

double contrastRatio(QRgb a, QRgb b)
{
    const double la = luminance(a), lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

double drawnContrast(const QImage &grab, const QRect &box)
{
    const QRect area = box.intersected(grab.rect());
    if (area.isEmpty())
        return 21;
    const QRgb background = commonest(grab, area);
    double best = 1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            best = qMax(best, contrastRatio(background, grab.pixel(x, y) | 0xff000000u));
    }
    return best;
}

QStringList faultsIn(QQuickItem *root, const QRectF &frame, const QImage &grab)
{
    QStringList found;
    QList<Drawn> drawn;
    QQuickWindow *window = root->window();
    const QRectF scene = window ? QRectF(0, 0, window->width(), window->height()) : frame;
    // Past the window counts as clipped: the route frame scrolls a tall dialog into reach.
    collect(root, QRectF(-1e6, -1e6, 2e6, 2e6), 1, drawn);

    const QRectF allowed = frame.adjusted(-kSlack, -kSlack, kSlack, kSlack);
    for (const Drawn &d : std::as_const(drawn)) {
        if (d.item == root || d.visible.isEmpty())
            continue;
        if (!allowed.contains(d.visible))
            found << QStringLiteral("runs past its frame %1: %2 at %3")
                         .arg(rectText(frame), describe(d.item), rectText(d.visible));
    }

    QList<const Drawn *> covers;
    for (const Drawn &d : std::as_const(drawn)) {
        if (raisedCover(d.item) == d.item)
            covers << &d;
    }
    const auto covered = [&covers](const Drawn &d) {
        const QQuickItem *own = raisedCover(d.item);
        for (const Drawn *c : std::as_const(covers)) {
            if (c->item != own && overlaps(c->visible, d.visible))
                return true;
        }
        return false;
    };
    QList<const Drawn *> shown;
    for (const Drawn &d : std::as_const(drawn)) {
        if ((d.isText || d.isControl) && !d.visible.intersected(scene).isEmpty() && !covered(d))
            shown << &d;
    }
    for (int i = 0; i < shown.size(); ++i) {
        for (int j = i + 1; j < shown.size(); ++j) {
            const Drawn &a = *shown.at(i), &b = *shown.at(j);
            if (isAncestor(a.item, b.item) || isAncestor(b.item, a.item))
                continue;
            if (!overlaps(a.own, b.own))
                continue;
            const qreal ratio = window && !grab.isNull() ? grab.width() / qreal(window->width()) : 0;
            const QRectF first = a.isText && ratio > 0 ? inked(grab, ratio, a.own) : a.own;
            const QRectF second = b.isText && ratio > 0 ? inked(grab, ratio, b.own) : b.own;
            if (overlaps(first, second))
                found << QStringLiteral("overlap: %1 at %2 and %3 at %4")
                             .arg(describe(a.item), rectText(first), describe(b.item), rectText(second));
        }
    }

    // A text drawn across the edge of the card it stands in (a heading wrapped onto
    // the card's border): judged on its ink, as its box may be taller than its letters.
    if (!grab.isNull() && window) {
        const qreal ratio = grab.width() / qreal(window->width());
        for (const Drawn *d : std::as_const(shown)) {
            if (!d->isText)
                continue;
            const QRectF ink = inked(grab, ratio, d->visible.intersected(scene));
            if (ink.isEmpty())
                continue;
            for (QQuickItem *p = d->item->parentItem(); p && p != root; p = p->parentItem()) {
                if (!p->inherits("QQuickRectangle") || p->clip())
                    continue;
                const bool bordered = p->property("border").value<QObject *>()
                    && p->property("border").value<QObject *>()->property("width").toReal() > 0
                    && p->property("border").value<QObject *>()->property("color").value<QColor>().alpha() > 0;
                if (!bordered)
                    continue;
                const QRectF card = p->mapRectToScene(QRectF(0, 0, p->width(), p->height()));
                if (!card.adjusted(-1, -1, 1, 1).contains(ink))
                    found << QStringLiteral("runs past its card %1: %2 at %3")
                                 .arg(rectText(card), describe(d->item), rectText(ink));
                break;
            }
        }
    }

    // A control's label drawn past the control's sides (a sort chip's name longer
    // than the chip it names): the part beyond answers no press and may lie over
    // the control beside it. Judged on the ink beside the control, within its
    // height: the line box of a taller fallback font (Arabic) may stand above or
    // below a button while none of its letters do.
    if (!grab.isNull() && window) {
        const qreal ratio = grab.width() / qreal(window->width());
        for (const Drawn *d : std::as_const(shown)) {
            if (!d->isText)
                continue;
            QQuickItem *control = d->item->parentItem();
            while (control && control != root && !control->inherits("QQuickAbstractButton"))
                control = control->parentItem();
            if (!control || control == root)
                continue;
            const QRectF text = d->visible.intersected(scene);
            const QRectF box = control->mapRectToScene(QRectF(0, 0, control->width(), control->height()));
            const qreal top = qMax(text.top(), box.top());
            const qreal bottom = qMin(text.bottom(), box.bottom());
            if (bottom - top < 1)
                continue;
            QList<QRectF> beside;
            if (text.left() < box.left() - kSlack)
                beside << QRectF(QPointF(text.left(), top), QPointF(box.left() - kSlack, bottom));
            if (text.right() > box.right() + kSlack)
                beside << QRectF(QPointF(box.right() + kSlack, top), QPointF(text.right(), bottom));
            for (const QRectF &strip : std::as_const(beside)) {
                const QRectF ink = inked(grab, ratio, strip);
                if (!ink.isEmpty())
                    found << QStringLiteral("runs past its control %1: %2 at %3")
                                 .arg(rectText(box), describe(d->item), rectText(ink));
            }
        }
    }

    if (!grab.isNull()) {
        const qreal ratio = window ? grab.width() / qreal(window->width()) : 1;
        for (const Drawn *d : std::as_const(shown)) {
            if (!d->isText)
                continue;
            const QRectF inWindow = d->visible.intersected(scene);
            // A line scrolled half out of its list cannot be judged by what is left of it.
            if (inWindow.height() < qMin<qreal>(8, d->box.height()) || inWindow.height() < d->box.height() * 0.6)
                continue;
            const QRect pixels = QRectF(inWindow.topLeft() * ratio, inWindow.size() * ratio).toAlignedRect();
            if (pixels.width() < 4 || pixels.height() < 4)
                continue;
            const double contrast = drawnContrast(grab, pixels);
            if (contrast < kUnreadableContrast)
                found << QStringLiteral("unreadable (contrast %1): %2 at %3")
                             .arg(contrast, 0, 'f', 2)
                             .arg(describe(d->item), rectText(inWindow));
        }
    }
    // What no overlap shows: too small, too pale, squeezed, cut or too close (size_check.h).
    found << SizeCheck::faultsIn(root, frame, grab);
    return found;
}

static QStringList shownFaults(QQuickWindow *window, const QImage &grab)
{
    // An open popup (the side menu's drawer, a drop-down) stands over every route
    // and is what the user looks at.
    QList<QQuickItem *> popups;
    const QList<QQuickItem *> top = window->contentItem()->childItems();
    for (QQuickItem *item : top) {
        if (!item->inherits("QQuickOverlay") || !item->isVisible())
            continue;
        const QList<QQuickItem *> shown = item->childItems();
        for (QQuickItem *popup : shown) {
            if (popup->isVisible() && popup->inherits("QQuickPopupItem"))
                popups << popup;
        }
    }
    if (!popups.isEmpty()) {
        QStringList found;
        for (QQuickItem *popup : std::as_const(popups))
            found << faultsIn(popup, popup->mapRectToScene(QRectF(0, 0, popup->width(), popup->height())), grab);
        return found;
    }
    QQuickItem *entry = topEntry(window);
    if (!entry)
        return {};
    if (entry->objectName().startsWith(QLatin1String("page:")))
        return faultsIn(entry, QRectF(0, 0, window->width(), window->height()), grab);
    QQuickItem *loader = findNamed(entry, QStringLiteral("routeLoader"));
    auto *dialog = loader ? loader->property("item").value<QQuickItem *>() : nullptr;
    if (!dialog)
        return {};
    QStringList found = faultsIn(dialog, dialog->mapRectToScene(QRectF(0, 0, dialog->width(), dialog->height())), grab);
    // A dialog taller than the window, or a part of it that scrolls (it has a scroll
    // bar), cut with no bar drawn: nothing tells the user that more lies below.
    QList<QQuickItem *> scrolling;
    if (QQuickItem *frame = findNamed(entry, QStringLiteral("dialogFrame")))
        scrolling << frame;
    QList<QQuickItem *> pending{dialog};
    while (!pending.isEmpty()) {
        QQuickItem *item = pending.takeFirst();
        if (!item->isVisible())
            continue;
        if (item->inherits("QQuickFlickable") && item->clip()) {
            const QList<QQuickItem *> children = item->childItems();
            for (QQuickItem *bar : children) {
                if (bar->inherits("QQuickScrollBar")) {
                    scrolling << item;
                    break;
                }
            }
        }
        pending << item->childItems();
    }
    for (QQuickItem *flickable : std::as_const(scrolling)) {
        const qreal cut = flickable->property("contentHeight").toReal() - flickable->height();
        if (cut > kSlack && !drawsScrollBar(flickable))
            found << QStringLiteral("cut by %1 px with no scroll bar drawn: %2 at %3")
                         .arg(qRound(cut))
                         .arg(describe(flickable),
                              rectText(flickable->mapRectToScene(QRectF(0, 0, flickable->width(), flickable->height()))));
    }
    return found;
}

QStringList faults(QQuickWindow *window, const QImage &grab)
{
    const QImage picture = QuickTestUtils::settledPicture(window, grab);
    return shownFaults(window, picture) + FocusRingCheck::faults(window, picture);
}

} // namespace LayoutCheck
