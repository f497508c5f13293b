#include "walk_check.h"

#include "layout_check.h"
#include "quick_test_utils.h"
#include "responsive.h"

#include <QAccessible>
#include <QHash>
#include <QQuickItem>
#include <QQuickWindow>
#include <QVariant>

#include <functional>

namespace WalkCheck {

namespace {

using LayoutCheck::describe;
using LayoutCheck::rectText;
using LayoutCheck::commonest;

// Anything smaller is a hairline of anti-aliasing or a shared border.
constexpr qreal kSlack = 2;
// Less than this between a hint and its icon reads as one shape.
constexpr qreal kLeastHintGap = 4;
// A caret closer than this to a letter reads as a stroke of it.
constexpr qreal kLeastCaretGap = 2;

struct Scene {
    QQuickWindow *window = nullptr;
    QImage grab;
    qreal ratio = 1;
    QQuickItem *top = nullptr; // the top dialog's box or the top page
};



QRectF sceneRect(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

bool overlaps(const QRectF &a, const QRectF &b)
{
    const QRectF both = a.intersected(b);
    return both.width() > kSlack && both.height() > kSlack;
}

// Every item drawn below `root`, with the part of it its clipping ancestors let through.
void eachShown(QQuickItem *item, const QRectF &clip, qreal opacity,
               const std::function<void(QQuickItem *, const QRectF &)> &visit)
{
    if (!item->isVisible())
        return;
    opacity *= item->opacity();
    if (opacity < 0.05)
        return;
    const QRectF own = sceneRect(item);
    const QRectF shown = own.intersected(clip);
    if (!shown.isEmpty())
        visit(item, shown);
    const QRectF inner = item->clip() ? shown : clip;
    if (item->clip() && inner.isEmpty())
        return;
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children)
        eachShown(child, inner, opacity, visit);
}

bool isControl(QQuickItem *item)
{
    if (item->inherits("QQuickAbstractButton") || item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit")
        || item->activeFocusOnTab())
        return true;
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(item);
    if (!a)
        return false;
    switch (a->role()) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::EditableText:
    case QAccessible::ComboBox:
    case QAccessible::PageTab: return true;
    default: return false;
    }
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

QQuickItem *topOf(QQuickWindow *window)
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
    if (!top || top->objectName().startsWith(QLatin1String("page:")))
        return top;
    QQuickItem *loader = findNamed(top, QStringLiteral("routeLoader"));
    return loader ? loader->property("item").value<QQuickItem *>() : nullptr;
}


// The part of a box that is inked against the box's commonest colour, in scene
// units, leaving out what is drawn in `skip` (a caret over a hint).
QRectF inked(const Scene &s, const QRectF &box, const QRectF &skip = {})
{
    const QRect skipped = skip.isEmpty() ? QRect() : QRectF(skip.topLeft() * s.ratio, skip.size() * s.ratio).toAlignedRect();
    const QRect area = QRectF(box.topLeft() * s.ratio, box.size() * s.ratio).toAlignedRect().intersected(s.grab.rect());
    if (area.isEmpty())
        return {};
    const QRgb background = commonest(s.grab, area);
    int top = area.bottom() + 1, bottom = area.top() - 1, left = area.right() + 1, right = area.left() - 1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (skipped.contains(x, y) || LayoutCheck::contrastRatio(s.grab.pixel(x, y) | 0xff000000u, background) < 1.3)
                continue;
            top = qMin(top, y);
            bottom = qMax(bottom, y);
            left = qMin(left, x);
            right = qMax(right, x);
        }
    }
    if (top > bottom)
        return {};
    return QRectF(left / s.ratio, top / s.ratio, (right - left + 1) / s.ratio, (bottom - top + 1) / s.ratio);
}

// A toast stays clear of what may be pressed on the top dialog or page.
QStringList toastOverControls(const Scene &s)
{
    QQuickItem *toast = findNamed(s.window->contentItem(), QStringLiteral("toastBox"));
    if (!toast || !toast->isVisible() || toast->opacity() < 0.5)
        return {};
    const QRectF box = sceneRect(toast);
    QStringList found;
    eachShown(s.top, QRectF(0, 0, s.window->width(), s.window->height()), 1, [&](QQuickItem *item, const QRectF &shown) {
        if (isControl(item) && overlaps(box, shown))
            found << QStringLiteral("a toast at %1 covers %2 at %3").arg(rectText(box), describe(item), rectText(shown));
    });
    return found;
}

// A field that is not being typed in shows its text from the first character.
QStringList fieldsNotAtStart(const Scene &s)
{
    QStringList found;
    eachShown(s.top, QRectF(0, 0, s.window->width(), s.window->height()), 1, [&](QQuickItem *item, const QRectF &) {
        if (!item->inherits("QQuickTextInput") || item->hasActiveFocus())
            return;
        const QString text = item->property("text").toString();
        if (text.isEmpty() || item->property("echoMode").toInt() != 0)
            return;
        // positionToRectangle() leaves out the padding that cursorRectangle counts
        // in: the caret's two rectangles tell the difference.
        QRectF first, atCursor;
        QMetaObject::invokeMethod(item, "positionToRectangle", Q_RETURN_ARG(QRectF, first), Q_ARG(int, 0));
        QMetaObject::invokeMethod(item, "positionToRectangle", Q_RETURN_ARG(QRectF, atCursor),
                                  Q_ARG(int, item->property("cursorPosition").toInt()));
        first.translate(item->property("cursorRectangle").toRectF().x() - atCursor.x(), 0);
        const qreal left = item->property("leftPadding").toReal();
        const qreal right = item->width() - item->property("rightPadding").toReal();
        if (first.x() < left - kSlack || first.x() > right + kSlack)
            found << QStringLiteral("a field shows its text from past its start (its first character at x %1 of %2..%3): %4")
                         .arg(qRound(first.x())).arg(qRound(left)).arg(qRound(right)).arg(describe(item));
    });
    return found;
}

// Lines of filter chips on a desktop-sized window, where they all share one line:
// a chip is on a line below while the line above still has room for it (and the
// gap before it). A narrower window gives the later chips a line of their own on
// purpose, whatever the room.
QStringList chipLinesWithRoom(const Scene &s)
{
    if (!Responsive::isDesktop(s.window->width()))
        return {};
    QList<QQuickItem *> columns;
    eachShown(s.top, QRectF(0, 0, s.window->width(), s.window->height()), 1, [&](QQuickItem *item, const QRectF &) {
        if (!item->objectName().endsWith(QLatin1String("Chip")) || !item->inherits("QQuickAbstractButton"))
            return;
        for (QQuickItem *p = item->parentItem(); p; p = p->parentItem()) {
            if (p->inherits("QQuickColumnLayout") || p->inherits("QQuickColumn")) {
                if (!columns.contains(p))
                    columns << p;
                break;
            }
        }
    });
    QStringList found;
    for (QQuickItem *column : std::as_const(columns)) {
        // Each shown child is a line: what it draws, and its first chip.
        struct Line {
            QRectF used;
            QQuickItem *firstChip = nullptr;
        };
        QList<Line> lines;
        const QList<QQuickItem *> children = column->childItems();
        for (QQuickItem *child : children) {
            if (!child->isVisible() || child->width() <= 0 || child->height() <= 0)
                continue;
            Line line;
            eachShown(child, QRectF(-1e6, -1e6, 2e6, 2e6), 1, [&](QQuickItem *item, const QRectF &shown) {
                const bool drawn = item->inherits("QQuickAbstractButton") || item->inherits("QQuickImage")
                    || (item->inherits("QQuickText") && !item->property("text").toString().isEmpty());
                if (!drawn)
                    return;
                line.used = line.used.isNull() ? shown : line.used.united(shown);
                // The first met in the tree is the first in reading order.
                if (!line.firstChip && item->inherits("QQuickAbstractButton")
                    && item->objectName().endsWith(QLatin1String("Chip")))
                    line.firstChip = item;
            });
            if (!line.used.isNull())
                lines << line;
        }
        const QRectF bar = sceneRect(column);
        for (int i = 1; i < lines.size(); ++i) {
            const Line &above = lines.at(i - 1), &below = lines.at(i);
            if (!below.firstChip)
                continue;
            // The gap between chips: their row's own, else the bar's.
            QQuickItem *row = below.firstChip->parentItem();
            while (row && row != column && !row->inherits("QQuickRow") && !row->inherits("QQuickRowLayout"))
                row = row->parentItem();
            const qreal spacing = (row && row != column ? row : column)->property("spacing").toReal();
            // The room beside the line above, on the side its lines grow towards:
            // lines here end at the bar's end, so the room is at their start.
            const qreal room = qMax(above.used.left() - bar.left(), bar.right() - above.used.right());
            const qreal needed = spacing + sceneRect(below.firstChip).width();
            if (needed <= room - kSlack)
                found << QStringLiteral("a chip line breaks with room to spare: %1 (%2 wide with its gap) on a line "
                                        "below one with %3 free")
                             .arg(describe(below.firstChip)).arg(qRound(needed)).arg(qRound(room));
        }
    }
    return found;
}

// A field's hint keeps its distance from the icon beside it, and the caret of an
// empty field in use does not stand over the hint's first letter.
QStringList hintsTouching(const Scene &s)
{
    QStringList found;
    eachShown(s.top, QRectF(0, 0, s.window->width(), s.window->height()), 1, [&](QQuickItem *item, const QRectF &) {
        if (!item->inherits("QQuickTextInput") || !item->property("text").toString().isEmpty())
            return;
        QQuickItem *hint = nullptr;
        const QList<QQuickItem *> children = item->childItems();
        for (QQuickItem *child : children) {
            if (child->inherits("QQuickPlaceholderText") && child->isVisible()
                && !child->property("text").toString().isEmpty())
                hint = child;
        }
        if (!hint)
            return;
        // Where the caret is drawn: its delegate, or the field's own cursor.
        QQuickItem *delegate = nullptr;
        for (QQuickItem *child : children) {
            if (child->objectName() == QLatin1String("caret"))
                delegate = child;
        }
        const QRectF caretBox = delegate ? sceneRect(delegate)
                                         : item->mapRectToScene(item->property("cursorRectangle").toRectF());
        const QRectF caret(caretBox.x(), caretBox.y(), qMax<qreal>(1, caretBox.width()), caretBox.height());
        const QRectF ink = inked(s, sceneRect(hint).intersected(sceneRect(item)), item->hasActiveFocus() ? caret : QRectF());
        if (ink.isEmpty())
            return;
        const QRectF field = sceneRect(item);
        // Icons drawn over the field: its own children or its box's.
        QQuickItem *box = item->parentItem() ? item->parentItem() : item;
        eachShown(box, field, 1, [&](QQuickItem *icon, const QRectF &shown) {
            if (!icon->inherits("QQuickImage") || icon->property("status").toInt() != 1 || icon->isAncestorOf(item)
                || shown.width() >= field.width() / 2)
                return;
            if (shown.bottom() < ink.top() || shown.top() > ink.bottom())
                return;
            const qreal gap = shown.right() <= ink.center().x() ? ink.left() - shown.right() : shown.left() - ink.right();
            if (gap < kLeastHintGap)
                found << QStringLiteral("a hint %1 px from its icon: %2 at %3, icon at %4")
                             .arg(qRound(gap)).arg(describe(hint), rectText(ink), rectText(shown));
        });
        // The caret blinks beside the first letter, a gap away, never against or over it.
        if (item->hasActiveFocus() && caret.bottom() > ink.top() && caret.top() < ink.bottom()) {
            const qreal clear = qMax(ink.left() - caret.right(), caret.left() - ink.right());
            if (clear < kLeastCaretGap)
                found << QStringLiteral("the caret at %1 stands against the hint's first letter (%2 px clear): %3 at %4")
                             .arg(rectText(caret)).arg(qRound(clear)).arg(describe(hint), rectText(ink));
        }
    });
    return found;
}

} // namespace

QStringList faults(QQuickWindow *window, const QImage &taken)
{
    const QImage grab = QuickTestUtils::settledPicture(window, taken);
    Scene s;
    s.window = window;
    s.grab = grab;
    s.ratio = grab.isNull() ? 1 : grab.width() / qreal(window->width());
    s.top = topOf(window);
    if (!s.top)
        return {};
    // What each check looks for and, for the output, its name.
    static const QList<std::pair<const char *, QStringList (*)(const Scene &)>> checks = {
        {"toast", toastOverControls},
        {"field start", fieldsNotAtStart},
        {"chip lines", chipLinesWithRoom},
        {"hint", hintsTouching},
    };
    QStringList found;
    for (const auto &[name, check] : checks) {
        if (grab.isNull() && QLatin1String(name) == QLatin1String("hint"))
            continue;
        for (const QString &fault : check(s))
            found << QStringLiteral("%1: %2").arg(QLatin1String(name), fault);
    }
    return found;
}

} // namespace WalkCheck
