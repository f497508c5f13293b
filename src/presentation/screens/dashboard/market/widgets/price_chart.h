#pragma once

#include <QDate>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>

// What the price chart draws, worked out apart from any painting so that it can
// be checked number by number: the series of a range, the axis bounds, the
// labels under the plot, the place of every point and the curve through them.
namespace PriceChart {

enum Range { day = 0, week = 1 };

inline constexpr int hourlyPoints = 24;
inline constexpr int weekDays = 7;
// How far, along the horizontal axis, a pointer may be from a point and still pick it.
inline constexpr double touchThreshold = 10;

// Any range other than 0 counts as the week.
inline bool isDay(int range) { return range == day; }

// "1D": the last 24 prices, oldest first, as they are (rounding is for texts only:
// a coin priced 0.0012 must not be drawn flat at 0). "1W": the mean of each block
// of 24 over the first 168 prices. A shorter list draws what there is: the last
// prices it has for "1D", its blocks for "1W" with a last, shorter block averaged
// over the prices it holds; no prices draw nothing.
QList<QPointF> series(const QList<double> &prices, int range);

double maxX(int range);
// The lowest and highest y of the points; 0 when there are none.
double minY(const QList<QPointF> &points);
double maxY(const QList<QPointF> &points);

// The label under the plot at position value: clock texts for "1D", the weekday of
// today - 7 + k for "1W", the empty text elsewhere.
QString bottomTitle(double value, int range, const QDate &today);
// The tooltip's text for a price: "$" and the price rounded to 2 decimals, grouped.
QString tooltipText(double y);

// Where the plot lies in an item of the given size, and where each value falls in it.
struct Layout {
    static constexpr double leftMargin = 15;
    static constexpr double rightMargin = 20;
    static constexpr double bottomMargin = 10;
    static constexpr double labelBand = 30;
    static constexpr double labelGap = 8;

    QRectF plot;
    double maxX = 1;
    double minY = 0;
    double maxY = 0;

    static Layout of(const QSizeF &size, double maxX, double minY, double maxY);
    // A series whose bounds are equal lies on the bottom edge rather than dividing by zero.
    QPointF map(const QPointF &value) const;
    QList<QPointF> map(const QList<QPointF> &values) const;
    // Top-left of the label band under position x.
    double labelTop() const { return plot.bottom() + labelGap; }
};

// One smoothed curve through the points (in screen coordinates, x rising): from each
// point to the next a cubic that stays between the two points' y, so that the curve
// never leaves the range of the data.
QPainterPath curve(const QList<QPointF> &screenPoints);
// The curve closed along the bottom edge of the plot.
QPainterPath area(const QList<QPointF> &screenPoints, double bottom);

// The index of the point nearest to pointerX along the horizontal axis, if within the threshold.
std::optional<int> nearestPoint(const QList<QPointF> &screenPoints, double pointerX);

} // namespace PriceChart
