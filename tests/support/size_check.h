#pragma once

#include <QImage>
#include <QRectF>
#include <QStringList>

class QQuickItem;

// What a user sees wrong on a still screen that no overlap shows: things drawn too
// small, too pale, too close or cut where nothing is to be scrolled. Run by the
// layout check on the same top dialog or page (layout_check.h); each fault is one
// line naming the item.
// - a text drawn smaller than the smallest style of the screens (a painted item's
//   texts judged by the fonts it holds);
// - a field lower than its line of text, or cut by its scroll view to a sliver;
// - a secondary text paler than the palest secondary colour of the screens;
// - a row cut at the top of a list that stands at its start;
// - a text whose letters come closer to a button than a user can tell them apart.
namespace SizeCheck {

QStringList faultsIn(QQuickItem *root, const QRectF &frame, const QImage &grab);

// The smallest text the screens are drawn with (the network tags' footer style).
inline constexpr qreal kSmallestTextPixels = 10;

// The contrast of the palest secondary colour of the screens (coin codes, fiat and
// second lines: neutralGrey500, 0xFFA5A5B2) on the palest background it stands on, a
// hovered row's alternativeViolet50 (2.15; 2.4 on white), a little below it for
// anti-aliasing. The hint grey once used for the news ages reads 1.8 on white.
inline constexpr double kPalestSecondaryContrast = 2.0;

// The least room between a text's letters and a button above or below it.
inline constexpr qreal kMinimumGap = 6;

} // namespace SizeCheck
