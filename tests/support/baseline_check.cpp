#include "baseline_check.h"

#include "focus_ring_check.h"
#include "quick_test_utils.h"

#include "layout_check.h"
#include "lang/localization.h"

#include <QAccessible>
#include <QColor>
#include <QHash>
#include <QQuickItem>
#include <QQuickWindow>

#include <cmath>

namespace BaselineCheck {

namespace {

using LayoutCheck::describe;
using LayoutCheck::rectText;
using LayoutCheck::commonest;
using LayoutCheck::inked;
using LayoutCheck::topEntry;

constexpr qreal kSlack = 2;
// Icons are small; a picture larger than this is a backdrop a text may stand on.
constexpr qreal kIconSide = 64;
// An icon beside its text may stand this far from the middle of its letters.
constexpr qreal kIconSlack = 4;
// The largest icon set inside a line of text.
constexpr qreal kInlineIcon = 24;

struct Shown {
    QQuickItem *item = nullptr;
    QRectF box;     // in scene coordinates
    QRectF visible; // what its clipping ancestors let through
};

bool isText(const QQuickItem *item)
{
    return item->inherits("QQuickText");
}

bool isReadyImage(const QQuickItem *item)
{
    return item->inherits("QQuickImageBase") && item->property("status").toInt() == 1;
}



QRectF sceneBox(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// Where a Text's lines stand inside it, placed by its alignment.
QRectF textBox(QQuickItem *item)
{
    const qreal w = item->property("contentWidth").toReal();
    const qreal h = item->property("contentHeight").toReal();
    const int hAlign = item->property("effectiveHorizontalAlignment").toInt();
    const int vAlign = item->property("verticalAlignment").toInt();
    qreal x = 0, y = 0;
    if (hAlign & Qt::AlignRight)
        x = item->width() - w;
    else if (hAlign & Qt::AlignHCenter)
        x = (item->width() - w) / 2;
    if (vAlign & Qt::AlignBottom)
        y = item->height() - h;
    else if (vAlign & Qt::AlignVCenter)
        y = (item->height() - h) / 2;
    return item->mapRectToScene(QRectF(x, y, w, h));
}

// The first line of a text, in scene coordinates.
QRectF firstLine(QQuickItem *item)
{
    const QRectF box = textBox(item);
    const int lines = qMax(1, item->property("lineCount").toInt());
    return QRectF(box.left(), box.top(), box.width(), box.height() / lines);
}

qreal baseline(const QQuickItem *item)
{
    return item->mapToScene(QPointF(0, item->baselineOffset())).y();
}

void collect(QQuickItem *item, const QRectF &clip, qreal opacity, QList<Shown> &out)
{
    if (!item->isVisible())
        return;
    opacity *= item->opacity();
    if (opacity < 0.05)
        return;
    const QRectF box = sceneBox(item);
    out.append({item, box, box.intersected(clip)});
    const QRectF inner = item->clip() ? clip.intersected(box) : clip;
    if (item->clip() && inner.isEmpty())
        return;
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children)
        collect(child, inner, opacity, out);
}

bool related(const QQuickItem *a, const QQuickItem *b)
{
    return a == b || a->isAncestorOf(b) || b->isAncestorOf(a);
}

// Two items laid out together: their nearest common ancestor is a few steps up
// from each (a label and its value in one row, not two texts of a page that
// happen to stand at one height).
bool closeKin(const QQuickItem *a, const QQuickItem *b, int steps)
{
    const QQuickItem *up = a;
    for (int i = 0; i <= steps && up; ++i, up = up->parentItem()) {
        const QQuickItem *other = b;
        for (int j = 0; j <= steps && other; ++j, other = other->parentItem()) {
            if (other == up)
                return true;
        }
    }
    return false;
}

qreal verticalOverlap(const QRectF &a, const QRectF &b)
{
    return qMin(a.bottom(), b.bottom()) - qMax(a.top(), b.top());
}

qreal horizontalGap(const QRectF &a, const QRectF &b)
{
    return qMax(a.left(), b.left()) - qMin(a.right(), b.right());
}



bool hasText(const QQuickItem *item)
{
    return !item->property("text").toString().trimmed().isEmpty();
}

bool bordered(const QQuickItem *item)
{
    if (!item->inherits("QQuickRectangle"))
        return false;
    QObject *border = item->property("border").value<QObject *>();
    return border && border->property("width").toReal() > 0
        && border->property("color").value<QColor>().alpha() > 0;
}

QAccessible::Role roleOf(QQuickItem *item)
{
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(item);
    return a ? a->role() : QAccessible::NoRole;
}

bool holdsShownText(const QQuickItem *item)
{
    if (!item->isVisible())
        return false;
    if (isText(item) && hasText(item))
        return true;
    const QList<QQuickItem *> children = item->childItems();
    for (const QQuickItem *child : children) {
        if (holdsShownText(child))
            return true;
    }
    return false;
}

// A text that is one line of a stack (a name over its code, a category over its
// description), or the label of a chip or tag, is not meant to share the baseline
// of what stands beside the stack or the chip: it is centred with it.
bool stackedOrTagged(const QQuickItem *text, const QQuickItem *other)
{
    for (const QQuickItem *p = text->parentItem(); p && !p->isAncestorOf(other); p = p->parentItem()) {
        if (p->inherits("QQuickColumn") || p->inherits("QQuickColumnLayout")) {
            int lines = 0;
            const QList<QQuickItem *> children = p->childItems();
            for (const QQuickItem *child : children)
                lines += holdsShownText(child) ? 1 : 0;
            if (lines > 1)
                return true;
        }
        if (p->inherits("QQuickRectangle")
            && (p->property("color").value<QColor>().alpha() > 0 || bordered(p)) && p->height() < 3 * text->height())
            return true;
    }
    return false;
}

// Texts side by side on one line share a baseline.
void baselines(const QList<Shown> &texts, QStringList &found)
{
    for (int i = 0; i < texts.size(); ++i) {
        for (int j = i + 1; j < texts.size(); ++j) {
            const Shown &a = texts.at(i), &b = texts.at(j);
            if (related(a.item, b.item) || !closeKin(a.item, b.item, 3))
                continue;
            if (stackedOrTagged(a.item, b.item) || stackedOrTagged(b.item, a.item))
                continue;
            const QRectF la = firstLine(a.item), lb = firstLine(b.item);
            if (horizontalGap(la, lb) < -kSlack)
                continue;
            if (verticalOverlap(la, lb) < 0.6 * qMin(la.height(), lb.height()))
                continue;
            const qreal apart = baseline(b.item) - baseline(a.item);
            if (std::abs(apart) > kBaselineSlack)
                found << QStringLiteral("off the baseline by %1 px: %2 at %3 beside %4 at %5")
                             .arg(apart, 0, 'f', 1)
                             .arg(describe(a.item), rectText(la), describe(b.item), rectText(lb));
        }
    }
}

// An icon beside its one-line text stands centred on the text's letters.
void iconsBesideTexts(const QList<Shown> &texts, const QList<Shown> &icons, const QImage &grab, qreal ratio,
                      QStringList &found)
{
    for (const Shown &icon : icons) {
        for (const Shown &text : texts) {
            if (related(icon.item, text.item) || !closeKin(icon.item, text.item, 2))
                continue;
            if (text.item->property("lineCount").toInt() != 1)
                continue;
            const QRectF line = firstLine(text.item);
            // An icon set in the line (a status mark), not a button beside a heading.
            if (icon.box.height() > kInlineIcon)
                continue;
            const qreal gap = horizontalGap(icon.box, line);
            if (gap < -kSlack || gap > 24 || verticalOverlap(icon.box, line) <= 0)
                continue;
            const QRectF ink = inked(grab, ratio, line.intersected(text.visible));
            if (ink.isEmpty())
                continue;
            const qreal apart = icon.box.center().y() - ink.center().y();
            if (std::abs(apart) > kIconSlack)
                found << QStringLiteral("icon off its text's middle by %1 px: %2 at %3 beside %4 at %5")
                             .arg(apart, 0, 'f', 1)
                             .arg(describe(icon.item), rectText(icon.box), describe(text.item), rectText(ink));
        }
    }
}

// A table's heading stands over the first content of its column in the reading
// direction: "Asset" over the icon, wherever the names beside it stand.
void headingsOverColumns(const QList<Shown> &shown, const QImage &grab, qreal ratio, QStringList &found)
{
    const bool rightToLeft = Localization::isRightToLeft();
    for (const Shown &table : shown) {
        if (!table.item->inherits("QQuickItemView") || roleOf(table.item) != QAccessible::Table)
            continue;
        QQuickItem *card = table.item->parentItem();
        auto *content = table.item->property("contentItem").value<QQuickItem *>();
        if (!card || !content)
            continue;
        QList<const Shown *> headings;
        for (const Shown &s : shown) {
            if (isText(s.item) && hasText(s.item) && card->isAncestorOf(s.item) && !table.item->isAncestorOf(s.item)
                && s.box.bottom() <= table.box.top() + kSlack && s.box.top() >= sceneBox(card).top())
                headings << &s;
        }
        const QList<QQuickItem *> rows = content->childItems();
        for (QQuickItem *row : rows) {
            if (!row->isVisible() || !table.visible.contains(sceneBox(row).center()))
                continue;
            for (const Shown *heading : std::as_const(headings)) {
                const QRectF column = heading->box;
                const Shown *first = nullptr;
                for (const Shown &s : shown) {
                    if (!row->isAncestorOf(s.item) || s.visible.isEmpty())
                        continue;
                    // Texts, pictures, and the empty places kept for a picture still loading.
                    bool slot = s.box.width() > 0 && s.box.height() > 0 && s.box.width() <= column.width()
                        && !isText(s.item);
                    const QList<QQuickItem *> inside = s.item->childItems();
                    for (const QQuickItem *child : inside)
                        slot = slot && !child->isVisible();
                    if (!(isText(s.item) && hasText(s.item)) && !isReadyImage(s.item) && !slot)
                        continue;
                    const qreal middle = s.box.center().x();
                    if (middle < column.left() || middle > column.right())
                        continue;
                    if (!first || (rightToLeft ? s.box.right() > first->box.right() : s.box.left() < first->box.left()))
                        first = &s;
                }
                if (!first)
                    continue;
                const QRectF headingInk = inked(grab, ratio, textBox(heading->item).intersected(heading->visible));
                const QRectF firstInk = isText(first->item)
                    ? inked(grab, ratio, textBox(first->item).intersected(first->visible))
                    : first->visible;
                if (headingInk.isEmpty() || firstInk.isEmpty())
                    continue;
                if (horizontalGap(headingInk, firstInk) > -kSlack)
                    found << QStringLiteral("heading not over its column: %1 at %2, the column's first content %3 at %4")
                                 .arg(describe(heading->item), rectText(headingInk), describe(first->item),
                                      rectText(firstInk));
            }
        }
    }
}

// Texts are not drawn over the small icons beside them, and are given room to be drawn.
void textsOverIcons(const QList<Shown> &texts, const QList<Shown> &icons, const QList<Shown> &shown,
                    const QImage &grab, qreal ratio, QStringList &found)
{
    for (const Shown &text : texts) {
        const QRectF ink = inked(grab, ratio, textBox(text.item).intersected(text.visible));
        if (ink.isEmpty())
            continue;
        for (const Shown &icon : icons) {
            if (related(icon.item, text.item))
                continue;
            // A corner badge grazing a text is not what this looks for: a text drawn
            // over a good part of the icon, or the icon over a good part of the text.
            const QRectF both = ink.intersected(icon.visible);
            const qreal smaller = qMin(ink.width() * ink.height(), icon.visible.width() * icon.visible.height());
            if (both.width() > kSlack && both.height() > kSlack && both.width() * both.height() > 0.25 * smaller)
                found << QStringLiteral("drawn over an icon: %1 at %2 over %3 at %4")
                             .arg(describe(text.item), rectText(ink), describe(icon.item), rectText(icon.visible));
        }
    }
    for (const Shown &s : shown) {
        if (isText(s.item) && hasText(s.item) && (s.item->width() <= 0 || s.item->height() <= 0))
            found << QStringLiteral("laid out with no room, so not drawn: %1 at %2")
                         .arg(describe(s.item), rectText(s.box));
    }
}

// A text keeps clear of the hairline dividers above and below it: marks over the
// letters (Devanagari's, Arabic's) count, as the reader sees them touch.
void textsOffDividers(const QList<Shown> &texts, const QList<Shown> &shown, const QImage &grab, qreal ratio,
                      QStringList &found)
{
    for (const Shown &line : shown) {
        if (!line.item->inherits("QQuickRectangle") || line.box.height() > 2 || line.box.width() < 24
            || line.item->property("color").value<QColor>().alpha() == 0 || line.visible.isEmpty())
            continue;
        for (const Shown &text : texts) {
            if (related(line.item, text.item))
                continue;
            const QRectF ink = inked(grab, ratio, textBox(text.item).intersected(text.visible));
            if (ink.isEmpty() || qMin(ink.right(), line.box.right()) - qMax(ink.left(), line.box.left()) <= 0)
                continue;
            const qreal gap = qMax(ink.top() - line.box.bottom(), line.box.top() - ink.bottom());
            if (gap < 2 && verticalOverlap(ink, line.box) < ink.height() - 1)
                found << QStringLiteral("touches a divider: %1 at %2, the divider at %3")
                             .arg(describe(text.item), rectText(ink), rectText(line.box));
        }
    }
}

// A value broken anywhere (an address, an id) does not leave a letter or two alone
// on its last line.
void loneEnds(const QList<Shown> &texts, const QImage &grab, qreal ratio, QStringList &found)
{
    for (const Shown &text : texts) {
        const int lines = text.item->property("lineCount").toInt();
        if (lines < 2 || text.item->property("wrapMode").toInt() != 3) // Text.WrapAnywhere
            continue;
        const QRectF box = textBox(text.item);
        const qreal lineHeight = box.height() / lines;
        const QRectF first = inked(grab, ratio, QRectF(box.left(), box.top(), box.width(), lineHeight));
        const QRectF last = inked(grab, ratio, QRectF(box.left(), box.bottom() - lineHeight, box.width(), lineHeight));
        if (!first.isEmpty() && !last.isEmpty() && last.width() < first.width() * 0.2)
            found << QStringLiteral("a lone end on its last line: %1, %2 px of %3")
                         .arg(describe(text.item)).arg(qRound(last.width())).arg(qRound(first.width()));
    }
}

bool scrollsAlong(const QQuickItem *clip, Qt::Orientation axis)
{
    if (!clip->inherits("QQuickFlickable"))
        return false;
    if (axis == Qt::Vertical)
        return clip->property("contentHeight").toReal() > clip->height() + 1;
    return clip->property("contentWidth").toReal() > clip->width() + 1;
}

// A bordered card is cut only where what cuts it can be scrolled to show the rest.
void cardsCut(const QList<Shown> &shown, QStringList &found)
{
    for (const Shown &s : shown) {
        if (!bordered(s.item) || s.box.width() < 24 || s.box.height() < 24)
            continue;
        // A list or page that scrolls, on the way up to the clip, brings the rest into view.
        bool scrollsAcross = false, scrollsSideways = false;
        for (QQuickItem *p = s.item->parentItem(); p; p = p->parentItem()) {
            scrollsAcross = scrollsAcross || scrollsAlong(p, Qt::Vertical);
            scrollsSideways = scrollsSideways || scrollsAlong(p, Qt::Horizontal);
            if (!p->clip())
                continue;
            const QRectF frame = sceneBox(p);
            const bool cutAcross = s.box.top() < frame.top() - kSlack || s.box.bottom() > frame.bottom() + kSlack;
            const bool cutAlong = s.box.left() < frame.left() - kSlack || s.box.right() > frame.right() + kSlack;
            const bool inFrame = frame.intersects(s.box);
            if (inFrame && ((cutAcross && !scrollsAcross) || (cutAlong && !scrollsSideways)))
                found << QStringLiteral("card cut by %1 at %2: %3 at %4")
                             .arg(describe(p), rectText(frame), describe(s.item), rectText(s.box));
            break;
        }
    }
}


} // namespace

QStringList faultsIn(QQuickItem *root, const QImage &shot)
{
    QStringList found;
    QQuickWindow *window = root->window();
    if (!window || shot.isNull())
        return found;
    const QImage grab = FocusRingCheck::withoutRings(window, shot);
    const qreal ratio = grab.width() / qreal(window->width());
    const QRectF scene(0, 0, window->width(), window->height());
    QList<Shown> shown;
    collect(root, QRectF(-1e6, -1e6, 2e6, 2e6), 1, shown);

    QList<Shown> texts, icons;
    for (const Shown &s : std::as_const(shown)) {
        // What is scrolled out of sight, or half of it, is not judged.
        if (s.visible.isEmpty() || !scene.contains(s.visible) || s.visible.height() < s.box.height() * 0.9)
            continue;
        if (isText(s.item) && hasText(s.item) && s.item->width() > 0)
            texts << s;
        else if (isReadyImage(s.item) && s.box.width() <= kIconSide && s.box.height() <= kIconSide && s.box.width() > 4)
            icons << s;
    }
    baselines(texts, found);
    iconsBesideTexts(texts, icons, grab, ratio, found);
    headingsOverColumns(shown, grab, ratio, found);
    textsOverIcons(texts, icons, shown, grab, ratio, found);
    textsOffDividers(texts, shown, grab, ratio, found);
    loneEnds(texts, grab, ratio, found);
    cardsCut(shown, found);
    return found;
}

QStringList faults(QQuickWindow *window, const QImage &taken)
{
    const QImage grab = QuickTestUtils::settledPicture(window, taken);
    QStringList found;
    const QList<QQuickItem *> top = window->contentItem()->childItems();
    bool popup = false;
    for (QQuickItem *item : top) {
        if (!item->inherits("QQuickOverlay") || !item->isVisible())
            continue;
        const QList<QQuickItem *> shown = item->childItems();
        for (QQuickItem *p : shown) {
            if (p->isVisible() && p->inherits("QQuickPopupItem")) {
                found << faultsIn(p, grab);
                popup = true;
            }
        }
    }
    if (popup)
        return found;
    QQuickItem *entry = topEntry(window);
    if (!entry)
        return found;
    return faultsIn(entry, grab);
}

} // namespace BaselineCheck
