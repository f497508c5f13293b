#pragma once

#include <QImage>
#include <QStringList>

class QQuickWindow;

// Where the keyboard focus is, as a user sees it on a still screen, found on the
// item tree and on a grab of the window. The control holding the focus (a button,
// an icon button, a chip, a link, a row, the current row of a list) shows the one
// shared ring (FocusRing.qml):
// - shown, and no other ring beside it;
// - drawn: its colour on the grab along each of its four sides;
// - clear: no text or icon of the control inks closer to the ring's inner edge than
//   kLeastGap.
// A control that a pointer press gave the focus shows none; a text field shows its
// caret instead. Each fault is one line naming the control.
namespace FocusRingCheck {

QStringList faults(QQuickWindow *window, const QImage &grab);

// The window grabbed again with every shown ring see-through, for the checks that
// read a text's ink or its background: a ring around a row crosses the boxes of the
// row's texts (and of the header above it) without being part of their letters.
QImage withoutRings(QQuickWindow *window, const QImage &grab);

// Logical pixels between the ring's inner edge and the nearest inked pixel of what
// it surrounds: closer, and the ring reads as part of the letters.
inline constexpr double kLeastGap = 2;

} // namespace FocusRingCheck
