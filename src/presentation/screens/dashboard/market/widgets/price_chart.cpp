/*
 * Stateless helpers of the price chart: the series built from prices, axis bounds, labels under
 * the plot, tooltip text, the mapping of axis values into the plot rectangle, the smoothed path
 * with its shaded area, and the pick of the point nearest a pointer. Layout carries the plot
 * rectangle and the bounds its map reads.
 */
#include "presentation/screens/dashboard/market/widgets/price_chart.h"

#include "utilities/format_utils.h"

#include <QSizeF>

#include <algorithm>
#include <cmath>

namespace PriceChart {

QList<QPointF> series(const QList<double> &prices, int range)
{
    QList<QPointF> points;
    const qsizetype n = prices.size();
    // Day: the last count prices in their order at x 0 to count - 1; no prices give no points.
    if (isDay(range)) {
        const qsizetype count = std::min<qsizetype>(n, hourlyPoints);
        points.reserve(count);
        for (qsizetype i = 0; i < count; ++i)
            points.append(QPointF(double(i), prices.at(n - count + i)));
        return points;
    }
    // Week: the first hourlyPoints × weekDays prices, averaged per block of hourlyPoints; a short
    // last block averages over its own length, so a block of 10, 20 and 30 gives 20.
    const qsizetype used = std::min<qsizetype>(n, qsizetype(hourlyPoints) * weekDays);
    for (qsizetype start = 0, i = 0; start < used; start += hourlyPoints, ++i) {
        const qsizetype end = std::min<qsizetype>(start + hourlyPoints, used);
        double sum = 0;
        for (qsizetype j = start; j < end; ++j)
            sum += prices.at(j);
        points.append(QPointF(double(i), sum / double(end - start)));
    }
    return points;
}

double maxX(int range)
{
    // The index of the last point, so the axis runs from 0 to it.
    return isDay(range) ? hourlyPoints - 1 : weekDays - 1;
}

double minY(const QList<QPointF> &points)
{
    // An empty series gives 0 for both bounds.
    if (points.isEmpty())
        return 0;
    return std::min_element(points.begin(), points.end(), [](const QPointF &a, const QPointF &b) {
               return a.y() < b.y();
           })->y();
}

double maxY(const QList<QPointF> &points)
{
    if (points.isEmpty())
        return 0;
    return std::max_element(points.begin(), points.end(), [](const QPointF &a, const QPointF &b) {
               return a.y() < b.y();
           })->y();
}

QString bottomTitle(double value, int range, const QDate &today)
{
    if (!std::isfinite(value))
        return QString();
    // Truncation goes toward zero: 2.9 is labelled as 2, and -0.5 becomes -0, which passes the
    // test and is labelled as 0.
    const double cut = std::trunc(value);
    if (cut < 0 || cut > 23)
        return QString();
    const int k = int(cut);
    if (isDay(range)) {
        switch (k) {
        case 0: return QStringLiteral("12 AM");
        case 3: return QStringLiteral("3 AM");
        case 6: return QStringLiteral("6 AM");
        case 9: return QStringLiteral("9 AM");
        case 12: return QStringLiteral("12 PM");
        case 15: return QStringLiteral("3 PM");
        case 18: return QStringLiteral("6 PM");
        case 21: return QStringLiteral("9 PM");
        case 23: return QStringLiteral("11 PM");
        default: return QString();
        }
    }
    if (k >= weekDays)
        return QString();
    // Position k names the day weekDays - k days before today, so the last position is yesterday.
    return Utils::getMonthName(today.addDays(-(weekDays - k)));
}

QString tooltipText(double y)
{
    return QStringLiteral("$") + Utils::formatNumber(Number::real(y));
}

Layout Layout::of(const QSizeF &size, double maxX, double minY, double maxY)
{
    Layout l;
    const double width = std::max(0.0, size.width() - leftMargin - rightMargin);
    const double height = std::max(0.0, size.height() - bottomMargin - labelBand);
    l.plot = QRectF(leftMargin, 0, width, height);
    // A maxX of 0 or below becomes 1 so map never divides by zero.
    l.maxX = maxX > 0 ? maxX : 1;
    l.minY = minY;
    l.maxY = maxY;
    return l;
}

QPointF Layout::map(const QPointF &value) const
{
    const double x = plot.left() + value.x() / maxX * plot.width();
    const double span = maxY - minY;
    // A flat series (span 0) lies along the bottom; with bounds 100 and 200 a value of 150 sits
    // halfway up.
    const double y = span > 0 ? plot.bottom() - (value.y() - minY) / span * plot.height() : plot.bottom();
    return QPointF(x, y);
}

QList<QPointF> Layout::map(const QList<QPointF> &values) const
{
    QList<QPointF> out;
    out.reserve(values.size());
    for (const QPointF &v : values)
        out.append(map(v));
    return out;
}

QPainterPath curve(const QList<QPointF> &p)
{
    QPainterPath path;
    if (p.isEmpty())
        return path;
    path.moveTo(p.first());
    const qsizetype n = p.size();
    if (n == 1)
        return path;
    // A monotone cubic (Fritsch and Carlson): each piece keeps the direction of its
    // chord and its control points within the y of its two ends, so that the line
    // never rises above the highest price or dips below the lowest, where the plot
    // would clip it flat.
    QList<double> slope(n - 1);
    for (qsizetype i = 0; i + 1 < n; ++i) {
        const double dx = p.at(i + 1).x() - p.at(i).x();
        // A zero-width step gets slope 0.
        slope[i] = dx > 0 ? (p.at(i + 1).y() - p.at(i).y()) / dx : 0;
    }
    QList<double> tangent(n);
    tangent[0] = slope.first();
    tangent[n - 1] = slope.last();
    for (qsizetype i = 1; i + 1 < n; ++i)
        tangent[i] = slope.at(i - 1) * slope.at(i) > 0 ? (slope.at(i - 1) + slope.at(i)) / 2 : 0;
    for (qsizetype i = 0; i + 1 < n; ++i) {
        // A flat segment makes both of its ends flat.
        if (slope.at(i) == 0) {
            tangent[i] = 0;
            tangent[i + 1] = 0;
            continue;
        }
        const double a = tangent.at(i) / slope.at(i);
        const double b = tangent.at(i + 1) / slope.at(i);
        const double length = std::hypot(a, b);
        // Tangents outside a radius of 3 in slope units are scaled back onto it: a = b = 3 has
        // length 4.24, and both become about 2.12.
        if (length > 3) {
            tangent[i] = 3 * a / length * slope.at(i);
            tangent[i + 1] = 3 * b / length * slope.at(i);
        }
    }
    for (qsizetype i = 1; i < n; ++i) {
        const QPointF &from = p.at(i - 1);
        const QPointF &to = p.at(i);
        // The control points lie a third of the x step along each end's tangent.
        const double third = (to.x() - from.x()) / 3;
        path.cubicTo(QPointF(from.x() + third, from.y() + tangent.at(i - 1) * third),
                     QPointF(to.x() - third, to.y() - tangent.at(i) * third), to);
    }
    return path;
}

QPainterPath area(const QList<QPointF> &p, double bottom)
{
    QPainterPath path = curve(p);
    if (p.isEmpty())
        return path;
    // Closed down to the bottom and back under the first point.
    path.lineTo(p.last().x(), bottom);
    path.lineTo(p.first().x(), bottom);
    path.closeSubpath();
    return path;
}

std::optional<int> nearestPoint(const QList<QPointF> &p, double pointerX)
{
    std::optional<int> best;
    double bestDistance = touchThreshold;
    for (qsizetype i = 0; i < p.size(); ++i) {
        const double d = std::abs(p.at(i).x() - pointerX);
        // Only points within touchThreshold count; on equal distances the earlier index stays, so
        // distances 5, 3, 3 pick index 1.
        if (d <= bestDistance && (!best || d < bestDistance)) {
            best = int(i);
            bestDistance = d;
        }
    }
    return best;
}

} // namespace PriceChart
