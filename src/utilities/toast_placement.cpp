/*
 * Finds the toast's distance from the window bottom. bottomOffset tries each layer in order and
 * takes the first place nearestFree finds; failing every layer, the preferred distance stands.
 * nearestFree keeps only the areas that reach into the toast's centred column, widened by
 * kClearance on each side. It then tests a few candidate offsets: the preferred one, the lowest
 * allowed, and for each area the offsets just above and just below it.
 */
#include "utilities/toast_placement.h"

#include <cmath>
#include <optional>

namespace ToastPlacement {

namespace {

// The free distance nearest the preferred one, or none. Between two as near,
// the lower one: the toast belongs near the bottom.
std::optional<qreal> nearestFree(const QSizeF &window, const QSizeF &box, qreal preferred, const QList<QRectF> &areas)
{
    const qreal left = (window.width() - box.width()) / 2;
    const qreal right = left + box.width();
    QList<QRectF> inTheWay;
    for (const QRectF &a : areas) {
        if (a.right() > left - kClearance && a.left() < right + kClearance && a.width() > 0 && a.height() > 0)
            inTheWay << a;
    }
    // With nothing in the toast's column, the preferred distance is returned as it is, without the
    // lowest/highest range check below.
    if (inTheWay.isEmpty())
        return preferred;

    const qreal lowest = kClearance;
    const qreal highest = window.height() - box.height() - kClearance;
    // Offsets count up from the window's bottom, y down from its top. Offset 10 with a box 40 high
    // in a window 600 high gives bottom 590 and top 550.
    const auto isFree = [&](qreal offset) {
        const qreal bottom = window.height() - offset;
        const qreal top = bottom - box.height();
        for (const QRectF &a : std::as_const(inTheWay)) {
            if (a.bottom() > top - kClearance && a.top() < bottom + kClearance)
                return false;
        }
        return true;
    };

    QList<qreal> candidates{preferred, lowest};
    for (const QRectF &a : std::as_const(inTheWay)) {
        candidates << window.height() - (a.top() - kClearance);                  // just above it
        candidates << window.height() - (a.bottom() + kClearance + box.height()); // just below it
    }
    std::optional<qreal> best;
    // The 0.01 margins stop rounding from dropping a candidate that lies exactly at an edge. On a
    // tie the smaller offset, the lower place, wins.
    for (const qreal c : std::as_const(candidates)) {
        if (c < lowest - 0.01 || c > highest + 0.01 || !isFree(c))
            continue;
        const qreal distance = std::abs(c - preferred);
        if (!best || distance < std::abs(*best - preferred) - 0.01
            || (std::abs(distance - std::abs(*best - preferred)) <= 0.01 && c < *best))
            best = c;
    }
    return best;
}

} // namespace

qreal bottomOffset(const QSizeF &window, const QSizeF &box, qreal preferred, const QList<QList<QRectF>> &keepClear)
{
    for (const QList<QRectF> &layer : keepClear) {
        if (const std::optional<qreal> free = nearestFree(window, box, preferred, layer))
            return *free;
    }
    return preferred;
}

} // namespace ToastPlacement
