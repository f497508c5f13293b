#include "size_check.h"

#include "focus_ring_check.h"

#include "layout_check.h"

#include <QColor>
#include <QFont>
#include <QFontInfo>
#include <QHash>
#include <QMetaProperty>
#include <QQuickItem>
#include <QQuickWindow>

#include <optional>

namespace SizeCheck {

namespace {

using LayoutCheck::describe;
using LayoutCheck::rectText;
using LayoutCheck::commonest;
using LayoutCheck::inked;

// A hairline of anti-aliasing or a shared border is no fault a user sees.
constexpr qreal kSlack = 2;

// The palette's colour of hints (MyColors.placeholderTextColor).
constexpr QRgb kHintColour = 0xffbbbcc0u;

struct Shown {
    QQuickItem *item = nullptr;
    QRectF box;     // the item's own box, in scene coordinates
    QRectF visible; // the part its clipping ancestors let through
    qreal opacity = 1;
};

bool isText(const QQuickItem *item)
{
    return item->inherits("QQuickText") || item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit");
}

bool isField(const QQuickItem *item)
{
    return item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit");
}

// A field's grey hint is a hint, not a secondary text.
bool isHint(const QQuickItem *item)
{
    return item->inherits("QQuickPlaceholderText");
}



bool hasText(const QQuickItem *item)
{
    return isText(item) && !item->property("text").toString().trimmed().isEmpty();
}

void collect(QQuickItem *item, const QRectF &clip, qreal opacity, QList<Shown> &out)
{
    if (!item->isVisible())
        return;
    opacity *= item->opacity();
    if (opacity < 0.05)
        return;
    const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    if (item->width() > 0 && item->height() > 0)
        out.append({item, box, box.intersected(clip), opacity});
    const QRectF inner = item->clip() ? clip.intersected(box) : clip;
    if (inner.isEmpty() && item->clip())
        return;
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children)
        collect(child, inner, opacity, out);
}

bool within(const QQuickItem *ancestor, const QQuickItem *item)
{
    for (const QQuickItem *p = item; p; p = p->parentItem()) {
        if (p == ancestor)
            return true;
    }
    return false;
}

QQuickItem *buttonAround(QQuickItem *item, QQuickItem *root)
{
    for (QQuickItem *p = item; p && p != root; p = p->parentItem()) {
        if (p->inherits("QQuickAbstractButton"))
            return p;
    }
    return nullptr;
}

// A button a user sees as a box: its background fills or outlines it.
bool drawsItsBox(QQuickItem *button)
{
    QList<QQuickItem *> pending;
    if (auto *background = button->property("background").value<QQuickItem *>())
        pending << background;
    pending << button->childItems();
    while (!pending.isEmpty()) {
        QQuickItem *item = pending.takeFirst();
        if (!item->isVisible() || item->opacity() < 0.05 || isText(item))
            continue;
        if (item->inherits("QQuickRectangle") && item->width() >= button->width() - kSlack
            && item->height() >= button->height() - kSlack) {
            const QColor fill = item->property("color").value<QColor>();
            auto *border = item->property("border").value<QObject *>();
            const bool outlined = border && border->property("width").toReal() > 0
                && border->property("color").value<QColor>().alpha() > 0;
            if (fill.alpha() > 0 || outlined)
                return true;
        }
        pending << item->childItems();
    }
    return false;
}

// The colour behind a text: the commonest, in coarse steps, of the pixels along
// the top and bottom of its line box (the room above and below its letters),
// leaving out its own colour and the edges of its letters. Inside the box a bold
// white label may outnumber each shade of a gradient behind it; outside it, a
// label as large as its button meets the page.
std::optional<QRgb> behind(const QImage &grab, const QRect &box, QRgb own)
{
    const QRect area = box.intersected(grab.rect());
    QHash<QRgb, int> counts;
    QHash<QRgb, QRgb> sample;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        if (y > area.top() + 1 && y < area.bottom() - 1)
            continue;
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = grab.pixel(x, y) | 0xff000000u;
            if (LayoutCheck::contrastRatio(pixel, own) < 1.3)
                continue;
            const QRgb step = pixel & 0xfff0f0f0u;
            ++counts[step];
            sample.insert(step, pixel);
        }
    }
    // Nothing but its own colour around it (a white label under a white drop-down):
    // nothing to judge it against.
    std::optional<QRgb> background;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            background = sample.value(it.key());
        }
    }
    return background;
}

// Whether some pixels of the box are drawn in the colour (a text's glyph cores).
bool inks(const QImage &grab, const QRect &box, QRgb colour)
{
    const QRect area = box.intersected(grab.rect());
    int matching = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (LayoutCheck::contrastRatio(grab.pixel(x, y) | 0xff000000u, colour) < 1.05 && ++matching >= 4)
                return true;
        }
    }
    return false;
}



qreal sceneScale(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, 100, 100)).height() / 100;
}

qreal drawnPixels(const QFont &font)
{
    return font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
}

} // namespace

QStringList faultsIn(QQuickItem *root, const QRectF &frame, const QImage &shot)
{
    Q_UNUSED(frame)
    QStringList found;
    QQuickWindow *window = root->window();
    if (!window)
        return found;
    const QImage grab = FocusRingCheck::withoutRings(window, shot);
    const QRectF scene(0, 0, window->width(), window->height());
    const qreal ratio = grab.isNull() ? 0 : grab.width() / qreal(window->width());
    QList<Shown> shown;
    // Past the window is not cut: the route frame scrolls a tall dialog into reach.
    collect(root, QRectF(-1e6, -1e6, 2e6, 2e6), 1, shown);

    for (const Shown &s : std::as_const(shown)) {
        QQuickItem *item = s.item;
        if (s.visible.intersected(scene).isEmpty())
            continue;

        // Too small to read: a text's font, or the fonts a painted item draws its texts in.
        if (hasText(item)) {
            const qreal pixels = drawnPixels(item->property("font").value<QFont>()) * sceneScale(item);
            if (pixels < kSmallestTextPixels - 0.5)
                found << QStringLiteral("text too small (%1 px): %2 at %3")
                             .arg(pixels, 0, 'f', 1)
                             .arg(describe(item), rectText(s.visible));
        } else if (item->inherits("QQuickPaintedItem")) {
            const QMetaObject *meta = item->metaObject();
            for (int i = 0; i < meta->propertyCount(); ++i) {
                const QMetaProperty property = meta->property(i);
                if (property.metaType().id() != QMetaType::QFont)
                    continue;
                const qreal pixels = drawnPixels(property.read(item).value<QFont>()) * sceneScale(item);
                if (pixels < kSmallestTextPixels - 0.5)
                    found << QStringLiteral("text too small (%1 px): %2 draws its %3 at %4")
                                 .arg(pixels, 0, 'f', 1)
                                 .arg(describe(item), QString::fromLatin1(property.name()), rectText(s.visible));
            }
        }

        // A field squeezed: shorter than it needs, or cut to a sliver by what holds it.
        if (isField(item)) {
            // Its line, not its paddings: a taller script's line may take from those,
            // but paddings that leave the line less than its height draw it cut.
            const qreal needs = item->property("contentHeight").toReal();
            const qreal room = item->height() - item->property("topPadding").toReal()
                - item->property("bottomPadding").toReal();
            if (item->height() < needs - kSlack)
                found << QStringLiteral("squeezed (%1 of its line's %2 px): %3 at %4")
                             .arg(qRound(item->height()))
                             .arg(qRound(needs))
                             .arg(describe(item), rectText(s.box));
            else if (room < needs - kSlack)
                found << QStringLiteral("squeezed by its paddings (%1 of its line's %2 px): %3 at %4")
                             .arg(qRound(room))
                             .arg(qRound(needs))
                             .arg(describe(item), rectText(s.box));
            else if (s.visible.height() > 0 && s.visible.height() < s.box.height() / 2)
                found << QStringLiteral("squeezed (%1 of its %2 px shown): %3 at %4")
                             .arg(qRound(s.visible.height()))
                             .arg(qRound(s.box.height()))
                             .arg(describe(item), rectText(s.box));
        }
    }

    // A list at its start shows its first row whole: anything cut by the list's top
    // edge then lies under what stands above the list.
    for (const Shown &list : std::as_const(shown)) {
        QQuickItem *flickable = list.item;
        if (!flickable->inherits("QQuickFlickable") || !flickable->clip()
            || !flickable->property("atYBeginning").toBool())
            continue;
        auto *content = flickable->property("contentItem").value<QQuickItem *>();
        if (!content)
            continue;
        const qreal top = list.box.top();
        for (const Shown &s : std::as_const(shown)) {
            QQuickItem *item = s.item;
            if (!within(content, item) || s.visible.isEmpty())
                continue;
            const bool drawn = hasText(item) || item->inherits("QQuickAbstractButton")
                || (item->inherits("QQuickImageBase") && item->property("status").toInt() == 1);
            if (!drawn)
                continue;
            if (s.box.top() < top - kSlack && s.box.bottom() > top + kSlack)
                found << QStringLiteral("cut at the top of its list at rest (%1 px under its top): %2 at %3")
                             .arg(qRound(top - s.box.top()))
                             .arg(describe(item), rectText(s.box));
        }
    }

    if (grab.isNull())
        return found;

    QList<QRectF> emptyFieldLines;
    for (const Shown &s : std::as_const(shown)) {
        if (isField(s.item) && s.item->property("text").toString().isEmpty() && s.item->parentItem())
            emptyFieldLines << s.item->parentItem()->mapRectToScene(
                QRectF(0, 0, s.item->parentItem()->width(), s.item->parentItem()->height()));
    }

    for (const Shown &s : std::as_const(shown)) {
        QQuickItem *item = s.item;
        if (!hasText(item) || !item->inherits("QQuickText") || isHint(item))
            continue;
        QRectF inWindow = s.visible.intersected(scene);
        if (inWindow.height() < 8 || inWindow.height() < s.box.height() * 0.6)
            continue;
        const QRect pixels = QRectF(inWindow.topLeft() * ratio, inWindow.size() * ratio).toAlignedRect();
        if (pixels.width() < 4 || pixels.height() < 4)
            continue;

        // A secondary text paler than the palest secondary colour; one already
        // unreadable is the layout check's.
        bool enabled = true;
        for (QQuickItem *p = item; p && enabled; p = p->parentItem())
            enabled = p->isEnabled();
        // A grey text in an empty field's line (its unit, say) is its hint.
        for (const QRectF &hint : std::as_const(emptyFieldLines)) {
            if (hint.contains(s.box.center()))
                enabled = false;
        }
        const QColor colour = item->property("color").value<QColor>();
        // A choice not made yet ("Select Wallet Type") reads in the hint colour.
        const bool hintColour = colour.rgb() == kHintColour;
        // A text hidden under something laid over it (a toast) shows none of its colour:
        // that is a cover, not a pale text.
        const bool drawnAtAll = colour.isValid() && inks(grab, pixels, colour.rgb() | 0xff000000u);
        if (enabled && !hintColour && drawnAtAll) {
            const qreal alpha = colour.alphaF() * s.opacity;
            const QRgb background = behind(grab, pixels, colour.rgb() | 0xff000000u).value_or(colour.rgb());
            const QRgb drawn = qRgb(qRound(colour.red() * alpha + qRed(background) * (1 - alpha)),
                                    qRound(colour.green() * alpha + qGreen(background) * (1 - alpha)),
                                    qRound(colour.blue() * alpha + qBlue(background) * (1 - alpha)));
            const double contrast = LayoutCheck::contrastRatio(drawn, background);
            if (contrast < kPalestSecondaryContrast && background != colour.rgb()
                && LayoutCheck::drawnContrast(grab, pixels) >= LayoutCheck::kUnreadableContrast)
                found << QStringLiteral("paler than a secondary text (contrast %1): %2 at %3")
                             .arg(contrast, 0, 'f', 2)
                             .arg(describe(item), rectText(inWindow));
        }

        // Letters that touch a button above or below them, judged on the ink of the
        // text's box on its own side of the button.
        // A row scrolled under its list's edge runs up to what lies beyond the edge.
        if (buttonAround(item, root) || s.visible.height() < s.box.height() - 0.5)
            continue;
        for (const Shown &b : std::as_const(shown)) {
            QQuickItem *button = b.item;
            if (!button->inherits("QQuickAbstractButton") || within(button, item) || b.visible.isEmpty()
                || !drawsItsBox(button))
                continue;
            const QRectF box = b.visible;
            if (qMin(inWindow.right(), box.right()) - qMax(inWindow.left(), box.left()) < kSlack)
                continue;
            const bool above = inWindow.center().y() < box.center().y();
            QRectF side = inWindow;
            if (above)
                side.setBottom(qMin(side.bottom(), box.top()));
            else
                side.setTop(qMax(side.top(), box.bottom()));
            if (side.height() < 1)
                continue;
            const QRectF ink = inked(grab, ratio, side);
            if (ink.isEmpty() || qMin(ink.right(), box.right()) - qMax(ink.left(), box.left()) < kSlack)
                continue;
            const qreal gap = above ? box.top() - ink.bottom() : ink.top() - box.bottom();
            if (gap < kMinimumGap)
                found << QStringLiteral("too close (%1 px): %2 at %3 and %4 at %5")
                             .arg(gap, 0, 'f', 0)
                             .arg(describe(item), rectText(ink), describe(button), rectText(box));
        }
    }
    return found;
}

} // namespace SizeCheck
