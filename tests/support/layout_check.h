#pragma once

#include <QImage>
#include <QRectF>
#include <QStringList>

class QQuickItem;
class QQuickWindow;

// What a user sees wrong on a still screen, found on the item tree and on a grab
// of the window:
// - a dialog's content drawn past the dialog's box where nothing scrolls or clips it
//   (a page's content past the window);
// - two controls or texts drawn over one another (a text inside a button is the
//   button's own and does not count);
// - a button's label drawn past the button;
// - a text whose drawn pixels can hardly be told from the colour behind it;
// - where the keyboard focus is, the one ring clear of what it surrounds (focus_ring_check.h).
// Each fault is one line naming the items, so that a failing run says where to look.
namespace LayoutCheck {

// The top entry of the route stack: the top dialog within its box, or the top
// page within the window.
QStringList faults(QQuickWindow *window, const QImage &grab);

// The same checks below `root`, its content kept within `frame` (scene coordinates).
QStringList faultsIn(QQuickItem *root, const QRectF &frame, const QImage &grab);

// Shared by the screenshots' other checks (size, baselines, focus rings, the walk).
// An item as a fault line names it: its class, its or its nearest ancestor's name, its text.
QString describe(QQuickItem *item);
// The top entry of the route stack (the top dialog or page), null when none shows.
QQuickItem *topEntry(QQuickWindow *window);
// A scene box as "x,y wxh", rounded.
QString rectText(const QRectF &r);
// The commonest colour of a grab's area (the background, for a box around a text).
QRgb commonest(const QImage &grab, const QRect &area);
// The part of a scene box whose pixels stand out of its commonest colour, in scene
// coordinates (`ratio`: the grab's pixels per logical pixel); empty when none do.
QRectF inked(const QImage &grab, qreal ratio, const QRectF &box);

// Whether a Flickable draws its vertical scroll bar now, at rest: a bar that
// shows only while the content moves tells nobody that there is more below.
bool drawsScrollBar(QQuickItem *flickable);

// What keeps the item from showing whole: null when it stands whole inside `frame`
// (scene coordinates: the window, a dialog's box) and inside every clipping
// ancestor; else the clipping ancestor that cuts it, or, past the frame, the
// nearest Flickable around it (or `fallback` when none scrolls it).
QQuickItem *cutBy(QQuickItem *item, const QRectF &frame, QQuickItem *fallback);

// The contrast ratio of two colours as the web's accessibility guidelines define
// it: 1 for equal colours, 21 for black on white.
double contrastRatio(QRgb a, QRgb b);

// The largest contrast between any pixel of the box and the box's commonest colour
// (the background, for a box around a line of text).
double drawnContrast(const QImage &grab, const QRect &box);

// Below this a text is not read: faint enough that it only shows by looking for it.
// The palest texts the screens are drawn with (hints, grey addresses) stay well above it.
inline constexpr double kUnreadableContrast = 1.6;

} // namespace LayoutCheck
