#pragma once

#include "presentation/screens/dashboard/market/widgets/price_chart.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QQuickPaintedItem>
#include <QVariantAnimation>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

// The coin's price chart: a smoothed line with a left-to-right gradient over a
// shaded area, dashed vertical grid lines, a border, the labels under the plot
// and the tooltip of the point nearest to the pointer. Painted in C++ so that it
// draws the same under the software renderer; a change of series or range moves
// the line over 150 ms and nothing is drawn between changes.
class GraphShape : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    // The chart points (QPointF: x position, y price) as the view model built them.
    Q_PROPERTY(QVariantList points READ points WRITE setPoints NOTIFY pointsChanged)
    // 0 "1D", anything else "1W".
    Q_PROPERTY(int range READ range WRITE setRange NOTIFY rangeChanged)
    Q_PROPERTY(qreal lineWidth READ lineWidth WRITE setLineWidth NOTIFY styleChanged)
    Q_PROPERTY(qreal gridWidth READ gridWidth WRITE setGridWidth NOTIFY styleChanged)
    Q_PROPERTY(QFont tooltipFont READ tooltipFont WRITE setTooltipFont NOTIFY styleChanged)
    // The labels under the plot.
    Q_PROPERTY(QFont labelFont READ labelFont WRITE setLabelFont NOTIFY styleChanged)
    Q_PROPERTY(bool animating READ isAnimating NOTIFY animatingChanged)
    // The point under the pointer (-1 for none) and its tooltip text.
    Q_PROPERTY(int touchedIndex READ touchedIndex NOTIFY touchedChanged)
    Q_PROPERTY(QString tooltipText READ tooltipText NOTIFY touchedChanged)
public:
    static constexpr int animationMs = 150;
    // The line's left colour; the right one is primaryPurple500.
    static inline const QColor startColor{0xC2, 0xC3, 0xF3};

    explicit GraphShape(QQuickItem *parent = nullptr);

    QVariantList points() const;
    void setPoints(const QVariantList &points);
    void setSeries(const QList<QPointF> &points);
    const QList<QPointF> &series() const { return m_target.points; }
    int range() const { return m_range; }
    void setRange(int range);
    qreal lineWidth() const { return m_lineWidth; }
    void setLineWidth(qreal width);
    qreal gridWidth() const { return m_gridWidth; }
    void setGridWidth(qreal width);
    QFont tooltipFont() const { return m_tooltipFont; }
    void setTooltipFont(const QFont &font);
    QFont labelFont() const { return m_labelFont; }
    void setLabelFont(const QFont &font);
    bool isAnimating() const;
    int touchedIndex() const { return m_touched.value_or(-1); }
    QString tooltipText() const;

    // Where the plot lies now and where each point of the series is drawn (once
    // any animation has ended).
    PriceChart::Layout layout() const;
    QList<QPointF> screenPoints() const;
    // Picks the point nearest to x (item coordinates), as a pointer there would.
    Q_INVOKABLE void pointAt(qreal x);
    Q_INVOKABLE void clearPointer();
    // The clock the weekday labels read; tests set a fixed day.
    void setToday(std::function<QDate()> today) { m_today = std::move(today); }
    // The box the tooltip is drawn in, empty while none is shown.
    QRectF tooltipRect() const;

    void paint(QPainter *painter) override;

signals:
    void pointsChanged();
    void rangeChanged();
    void styleChanged();
    void animatingChanged();
    void touchedChanged();

protected:
    void hoverMoveEvent(QHoverEvent *event) override;
    void hoverLeaveEvent(QHoverEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    // A description of the chart in axis units, the x positions as fractions of the axis.
    struct Frame {
        QList<QPointF> points;
        double maxX = 1;
        double minY = 0;
        double maxY = 0;
    };
    Frame shown() const;
    static Frame interpolate(const Frame &from, const Frame &to, double t);
    void retarget();
    void setTouched(std::optional<int> index);

    Frame m_target;
    Frame m_from;
    QList<QPointF> m_points;
    int m_range = PriceChart::day;
    qreal m_lineWidth = 3;
    qreal m_gridWidth = 1;
    QFont m_tooltipFont;
    QFont m_labelFont;
    QVariantAnimation m_animation;
    double m_progress = 1;
    std::optional<double> m_pointerX;
    std::optional<int> m_touched;
    std::function<QDate()> m_today;
};
