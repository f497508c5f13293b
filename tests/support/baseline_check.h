#pragma once

#include <QImage>
#include <QStringList>

class QQuickItem;
class QQuickWindow;

// What a reader sees misaligned on a still screen and the layout check does not
// judge, found on the item tree and on a grab of the window:
// - texts side by side on one line (a label and its value, an amount and its
//   coin code) whose baselines part by more than a pixel or two;
// - an icon beside its one-line text standing above or below the text's letters;
// - a table's column heading that does not stand over its column's first content
//   in the reading direction (the icon of the "Asset" column, from the right in
//   Arabic and Urdu);
// - a text drawn over a small icon it does not belong to, or laid out with no room
//   at all so that nothing of it is drawn;
// - a text whose letters touch a hairline divider above or below it;
// - a value broken anywhere (an id) that leaves a letter or two alone on its last line;
// - a bordered card cut by a clip that cannot be scrolled to show the rest of it.
// Each fault is one line naming the items.
namespace BaselineCheck {

// The top entry of the route stack (the top dialog, or the top page) and the
// popups over it, as the layout check takes them.
QStringList faults(QQuickWindow *window, const QImage &grab);

// The same checks below `root`.
QStringList faultsIn(QQuickItem *root, const QImage &grab);

// Baselines of texts on one line may part by this much (rounding of two fonts).
inline constexpr qreal kBaselineSlack = 2;

} // namespace BaselineCheck
