#pragma once

#include <QImage>
#include <QStringList>

class QQuickWindow;

// What a walk through the screens finds wrong that LayoutCheck does not look for,
// on the item tree and a grab of the window, on the top dialog or page:
// - a toast lying over something the user may press on it;
// - a field filled for the user that shows the middle or end of its text, not its
//   start ("c1qar0…" for "bc1qar0…");
// - on a desktop-sized window, a line of filter chips broken onto a second line
//   while the first line has room for the next chip;
// - a field's hint touching the icon beside it, or the caret drawn over its first
//   letter.
// Each fault is one line naming the items.
namespace WalkCheck {

QStringList faults(QQuickWindow *window, const QImage &grab);

} // namespace WalkCheck
