/*
 * Paints the price chart item and moves it between series. A new series or range goes through
 * retarget, which keeps whatever is drawn now as the start frame, builds the target frame (x as
 * fractions of the range's axis, y bounds from the points) and restarts a linear 0-to-1 animation
 * whose every step sets m_progress and repaints. Paint, layout and screenPoints all read shown(),
 * the blend of both frames at that progress. Pointer events and resizes go through pointAt, which
 * picks against the target frame and keeps the pointer's x, so a later retarget or resize picks
 * again at the same place.
 */
#include "presentation/screens/dashboard/market/widgets/graph_shape.h"

#include "core/constants/app_styles.h"
#include "core/constants/my_colors.h"

#include <QFontMetricsF>
#include <QHoverEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Tooltip sizes in item pixels; the text wraps within 120 - 2 × 16 = 88 px.
constexpr double tooltipPaddingX = 16;
constexpr double tooltipPaddingY = 8;
constexpr double tooltipMaxWidth = 120;
constexpr double tooltipRadius = 4;
constexpr double tooltipGap = 8;

// t = 0 gives a and t = 1 gives b: lerp(10, 20, 0.25) is 12.5.
double lerp(double a, double b, double t)
{
    return a + (b - a) * t;
}

// The y of a line through the points (x as axis fractions) at fraction x.
double sample(const QList<QPointF> &points, double x)
{
    // Needs a non-empty list ordered by x; before the first x or after the last, the end y is held
    // flat.
    if (points.size() == 1 || x <= points.first().x())
        return points.first().y();
    if (x >= points.last().x())
        return points.last().y();
    for (qsizetype i = 1; i < points.size(); ++i) {
        const QPointF &a = points.at(i - 1);
        const QPointF &b = points.at(i);
        if (x <= b.x()) {
            const double span = b.x() - a.x();
            // Two points at the same x take the later y rather than divide by zero. With a = (0,
            // 10), b = (0.5, 20) and x = 0.25: 10 + 10 × 0.5 = 15.
            return span > 0 ? lerp(a.y(), b.y(), (x - a.x()) / span) : b.y();
        }
    }
    // Reached only when no comparison held, as for a NaN x or points out of order.
    return points.last().y();
}

// The colour arrives by value, so the caller's colour keeps its alpha.
QColor withAlpha(QColor c, double alpha)
{
    c.setAlphaF(float(alpha));
    return c;
}

} // namespace

// The weekday labels read the system date unless setToday replaces the clock.
GraphShape::GraphShape(QQuickItem *parent) : QQuickPaintedItem(parent), m_today([] { return QDate::currentDate(); })
{
    setAntialiasing(true);
    setAcceptHoverEvents(true);
    setAcceptedMouseButtons(Qt::LeftButton);
    m_tooltipFont = AppStyles::paragraph04().font;
    // The size of the screens' other small texts: smaller labels are not read.
    m_labelFont = AppStyles::paragraph04().font;
    m_animation.setDuration(animationMs);
    m_animation.setEasingCurve(QEasingCurve::Linear);
    m_animation.setStartValue(0.0);
    m_animation.setEndValue(1.0);
    // Each animation step sets the blend fraction and repaints.
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_progress = value.toDouble();
        update();
    });
    connect(&m_animation, &QVariantAnimation::stateChanged, this, [this] { emit animatingChanged(); });
    // Pins progress to exactly 1 so that shown() returns the target itself.
    connect(&m_animation, &QVariantAnimation::finished, this, [this] {
        m_progress = 1;
        update();
    });
}

// The series as given, x not yet divided by the axis length.
QVariantList GraphShape::points() const
{
    QVariantList out;
    out.reserve(m_points.size());
    for (const QPointF &p : m_points)
        out.append(p);
    return out;
}

void GraphShape::setPoints(const QVariantList &points)
{
    QList<QPointF> list;
    list.reserve(points.size());
    for (const QVariant &v : points) {
        const QPointF p = v.toPointF();
        // A NaN or infinite coordinate is dropped before it can reach the bounds and the mapping.
        if (std::isfinite(p.x()) && std::isfinite(p.y()))
            list.append(p);
    }
    setSeries(list);
}

void GraphShape::setSeries(const QList<QPointF> &points)
{
    // The view model emits on every build, also with the same values; each build is
    // a new description, which animates (to itself when nothing moved).
    m_points = points;
    // m_points keeps the raw values; retarget divides the x.
    retarget();
    emit pointsChanged();
}

void GraphShape::setRange(int range)
{
    // The same range neither rescales nor animates.
    if (range == m_range)
        return;
    m_range = range;
    retarget();
    emit rangeChanged();
}

void GraphShape::setLineWidth(qreal width)
{
    if (qFuzzyCompare(width, m_lineWidth))
        return;
    m_lineWidth = width;
    emit styleChanged();
    update();
}

void GraphShape::setGridWidth(qreal width)
{
    if (qFuzzyCompare(width, m_gridWidth))
        return;
    m_gridWidth = width;
    emit styleChanged();
    update();
}

void GraphShape::setTooltipFont(const QFont &font)
{
    if (font == m_tooltipFont)
        return;
    m_tooltipFont = font;
    emit styleChanged();
    update();
}

void GraphShape::setLabelFont(const QFont &font)
{
    if (font == m_labelFont)
        return;
    m_labelFont = font;
    emit styleChanged();
    update();
}

bool GraphShape::isAnimating() const
{
    return m_animation.state() == QAbstractAnimation::Running;
}

void GraphShape::retarget()
{
    // Taken before anything changes, so a change during an animation starts from where the line is
    // now instead of jumping.
    const Frame from = shown();
    Frame to;
    to.maxX = PriceChart::maxX(m_range);
    to.minY = PriceChart::minY(m_points);
    to.maxY = PriceChart::maxY(m_points);
    for (const QPointF &p : m_points)
        to.points.append(QPointF(p.x() / to.maxX, p.y()));
    m_from = from;
    m_target = to;
    // A touched index past the new series is dropped, so no later read indexes a missing point.
    if (m_touched && *m_touched >= m_target.points.size())
        setTouched(std::nullopt);
    // Restarted from 0 on every call, also when the values are the same.
    m_animation.stop();
    m_progress = 0;
    m_animation.start();
    // Picks again against the new target at the pointer's last x.
    if (m_pointerX)
        pointAt(*m_pointerX);
    update();
}

GraphShape::Frame GraphShape::shown() const
{
    // While idle or finished the target is returned as it stands.
    return m_progress >= 1 ? m_target : interpolate(m_from, m_target, m_progress);
}

GraphShape::Frame GraphShape::interpolate(const Frame &from, const Frame &to, double t)
{
    // Starts as a copy of the target, so maxX and the point count always come from it.
    Frame out = to;
    // A default frame (no points, both bounds 0) means nothing was drawn; a frame with bounds but
    // no points takes the branch below.
    if (from.points.isEmpty() && from.minY == 0 && from.maxY == 0) {
        // Nothing was drawn before: the line rises from the bottom of the new bounds.
        for (QPointF &p : out.points)
            p.setY(lerp(to.minY, p.y(), t));
        return out;
    }
    // Bounds blend linearly: t = 0.5 between minY 100 and 200 gives 150.
    out.minY = lerp(from.minY, to.minY, t);
    out.maxY = lerp(from.maxY, to.maxY, t);
    // Equal counts pair the points and blend both coordinates; otherwise each new point starts at
    // the old line's y at its own x, so the shape morphs without a pairing.
    const bool samePositions = from.points.size() == to.points.size();
    for (qsizetype i = 0; i < out.points.size(); ++i) {
        QPointF &p = out.points[i];
        if (samePositions) {
            p = QPointF(lerp(from.points.at(i).x(), p.x(), t), lerp(from.points.at(i).y(), p.y(), t));
        } else {
            const double start = from.points.isEmpty() ? to.minY : sample(from.points, p.x());
            p.setY(lerp(start, p.y(), t));
        }
    }
    return out;
}

PriceChart::Layout GraphShape::layout() const
{
    const Frame f = shown();
    // maxX is 1 because frame x values are already fractions.
    return PriceChart::Layout::of(size(), 1, f.minY, f.maxY);
}

QList<QPointF> GraphShape::screenPoints() const
{
    return layout().map(shown().points);
}

void GraphShape::pointAt(qreal x)
{
    m_pointerX = x;
    // Uses the target frame, not the moving one, so the pick is where the points end up.
    const PriceChart::Layout l = PriceChart::Layout::of(size(), 1, m_target.minY, m_target.maxY);
    setTouched(PriceChart::nearestPoint(l.map(m_target.points), x));
}

void GraphShape::clearPointer()
{
    m_pointerX.reset();
    setTouched(std::nullopt);
}

void GraphShape::setTouched(std::optional<int> index)
{
    // An unchanged index emits nothing and skips the repaint.
    if (index == m_touched)
        return;
    m_touched = index;
    emit touchedChanged();
    update();
}

QString GraphShape::tooltipText() const
{
    if (!m_touched || *m_touched >= m_target.points.size())
        return QString();
    // The price comes from the target frame, so the text does not change while the line moves.
    return PriceChart::tooltipText(m_target.points.at(*m_touched).y());
}

QRectF GraphShape::tooltipRect() const
{
    const QString text = tooltipText();
    if (text.isEmpty())
        return QRectF();
    // Shown frames always have the target's point count, so the index checked in tooltipText is
    // valid here; the box follows the animated point.
    const QList<QPointF> points = screenPoints();
    const QPointF anchor = points.at(*m_touched);
    const QFontMetricsF metrics(m_tooltipFont);
    // Two passes: the first finds the wrapped text's width within the widest box, the second its
    // height at that width rounded up. Text 50.3 px wide gives a box 51 + 32 = 83 px wide.
    const double textWidth
        = metrics.boundingRect(QRectF(0, 0, tooltipMaxWidth - 2 * tooltipPaddingX, 1000),
                               Qt::AlignHCenter | Qt::TextWordWrap, text)
              .width();
    const QRectF textBox = metrics.boundingRect(QRectF(0, 0, std::ceil(textWidth), 1000),
                                                Qt::AlignHCenter | Qt::TextWordWrap, text);
    const double w = std::min(tooltipMaxWidth, std::ceil(textWidth) + 2 * tooltipPaddingX);
    const double h = textBox.height() + 2 * tooltipPaddingY;
    double x = anchor.x() - w / 2;
    double y = anchor.y() - tooltipGap - h;
    // Kept inside the item: a point at the top edge gets its tooltip below it.
    if (y < 0)
        y = anchor.y() + tooltipGap;
    // The max with 0 keeps the upper bound from falling below the lower in an item narrower than
    // the box; at anchor x 10 and w 83 the box starts at 0.
    x = std::clamp(x, 0.0, std::max(0.0, width() - w));
    return QRectF(x, y, w, h);
}

// Drawn back to front: grid, border, labels, fill, line and dots, then the touched marker and
// tooltip on top.
void GraphShape::paint(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing, true);
    const Frame f = shown();
    const PriceChart::Layout l = PriceChart::Layout::of(size(), 1, f.minY, f.maxY);
    const QRectF plot = l.plot;
    // An item no larger than the margins draws nothing.
    if (plot.width() <= 0 || plot.height() <= 0)
        return;
    const QColor grey = Colors::neutralGrey300;

    QPen gridPen(grey, m_gridWidth);
    // Dash lengths are in pen widths, so 3 px divided by the width keeps 3-pixel dashes and gaps:
    // width 2 gives 1.5. The 0.01 floor avoids dividing by zero.
    gridPen.setDashPattern({3.0 / std::max(0.01, m_gridWidth), 3.0 / std::max(0.01, m_gridWidth)});
    gridPen.setCapStyle(Qt::FlatCap);
    painter->setPen(gridPen);
    // lastX + 1 lines, the first on the left edge and the last on the right.
    const int lastX = int(PriceChart::maxX(m_range));
    for (int k = 0; k <= lastX; ++k) {
        const double x = plot.left() + double(k) / lastX * plot.width();
        painter->drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    }

    painter->setPen(QPen(grey, 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(plot);

    painter->setFont(m_labelFont);
    painter->setPen(Colors::neutralGrey900);
    const QFontMetricsF labelMetrics(m_labelFont);
    const QDate today = m_today();
    for (int k = 0; k <= lastX; ++k) {
        // bottomTitle decides which positions get a label; the others are skipped.
        const QString label = PriceChart::bottomTitle(k, m_range, today);
        if (label.isEmpty())
            continue;
        const double x = plot.left() + double(k) / lastX * plot.width();
        // Centred under its position, moved in where the chart's edge would cut it.
        const double w = labelMetrics.horizontalAdvance(label) + 2;
        const double left = std::clamp(x - w / 2, 0.0, std::max(0.0, width() - w));
        painter->drawText(QRectF(left, l.labelTop(), w, PriceChart::Layout::labelBand - l.labelGap),
                          Qt::AlignHCenter | Qt::AlignTop, label);
    }

    // Mapped with the animated frame's bounds, so the line and the grid move together.
    const QList<QPointF> points = l.map(f.points);
    if (!points.isEmpty()) {
        const QColor endColor = Colors::primaryPurple500;
        QLinearGradient line(plot.left(), 0, plot.right(), 0);
        line.setColorAt(0, startColor);
        line.setColorAt(1, endColor);
        QLinearGradient fill(plot.left(), 0, plot.right(), 0);
        fill.setColorAt(0, withAlpha(startColor, 0.3));
        fill.setColorAt(1, withAlpha(endColor, 0.3));

        painter->save();
        // The clip grows by the line width so strokes and dots on the plot's edges are not cut in
        // half.
        painter->setClipRect(plot.adjusted(-m_lineWidth, -m_lineWidth, m_lineWidth, m_lineWidth));
        painter->setPen(Qt::NoPen);
        painter->setBrush(fill);
        // The fill goes first so the line is drawn over it.
        painter->drawPath(PriceChart::area(points, plot.bottom()));
        QPen linePen(QBrush(line), m_lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter->setPen(linePen);
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(PriceChart::curve(points));
        painter->setPen(Qt::NoPen);
        painter->setBrush(QBrush(line));
        // Dots keep a radius of at least 1.5 px under thin lines.
        const double dot = std::max(1.5, m_lineWidth);
        for (const QPointF &p : points)
            painter->drawEllipse(p, dot, dot);
        painter->restore();
    }

    // Checked against the mapped points, which paint indexes next.
    if (m_touched && *m_touched < points.size()) {
        const QPointF p = points.at(*m_touched);
        painter->setPen(QPen(Colors::primaryPurple500, std::max(1.0, m_gridWidth)));
        painter->drawLine(QPointF(p.x(), plot.top()), QPointF(p.x(), plot.bottom()));
        // A white ring around the touched point's filled dot.
        painter->setPen(QPen(Qt::white, 2));
        painter->setBrush(Colors::primaryPurple500);
        painter->drawEllipse(p, m_lineWidth + 2, m_lineWidth + 2);

        const QRectF box = tooltipRect();
        painter->setPen(Qt::NoPen);
        painter->setBrush(Colors::primaryPurple500);
        painter->drawRoundedRect(box, tooltipRadius, tooltipRadius);
        painter->setPen(Qt::white);
        painter->setFont(m_tooltipFont);
        // The price text keeps left-to-right order under a right-to-left layout.
        painter->setLayoutDirection(Qt::LeftToRight);
        painter->drawText(box.adjusted(tooltipPaddingX, tooltipPaddingY, -tooltipPaddingX, -tooltipPaddingY),
                          Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap, tooltipText());
    }
}

void GraphShape::hoverMoveEvent(QHoverEvent *event)
{
    pointAt(event->position().x());
}

void GraphShape::hoverLeaveEvent(QHoverEvent *)
{
    clearPointer();
}

// Accepting the press lets the item receive the following moves and the release.
void GraphShape::mousePressEvent(QMouseEvent *event)
{
    pointAt(event->position().x());
    event->accept();
}

void GraphShape::mouseMoveEvent(QMouseEvent *event)
{
    pointAt(event->position().x());
}

void GraphShape::mouseReleaseEvent(QMouseEvent *event)
{
    // Release keeps the touched point, so a tooltip stays after a tap; only hover leave clears it.
    event->accept();
}

void GraphShape::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // A new size moves every point on screen, so the pointer's x picks again.
    if (m_pointerX)
        pointAt(*m_pointerX);
}
