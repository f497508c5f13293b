#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>

// Where the toast stands: centred near the bottom of the window, at the height
// its kind asks for, unless something the user needs lies there. A toast never
// hides what may be pressed beneath it (a dialog's Cancel, a page's last button):
// it moves up or down, as little as it can, to where it covers none of it.
namespace ToastPlacement {

// Space kept between the toast and what it keeps clear of, and the window's edges.
inline constexpr qreal kClearance = 8;

// The box's distance from the window's bottom edge. `keepClear` is a list of
// layers in order of preference, each a list of areas in window coordinates:
// the first layer that leaves a place free decides (the top dialog's whole box,
// say, then only its controls when the box fills the window). With no free place
// in any layer, or nothing in the way, the preferred distance stands.
qreal bottomOffset(const QSizeF &window, const QSizeF &box, qreal preferred, const QList<QList<QRectF>> &keepClear);

} // namespace ToastPlacement
