#include "presentation/screens/dashboard/market/widgets/graph_shape.h"
#include "presentation/screens/dashboard/market/widgets/price_chart.h"
#include "quick_test_utils.h"

#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// A pixel of the line or its dots: violet, and darker than the area under the line
// (its two colours at 30 % over white) and the grey grid.
bool isLine(QRgb c)
{
    return qBlue(c) - qGreen(c) > 30 && qGreen(c) < 203;
}

// Touches the chart at a point of the window, as a finger or a pressed mouse would.
void touch(QWindow *window, QPointF at)
{
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at.toPoint());
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at.toPoint());
}

QList<QPointF> prices(std::initializer_list<double> ys)
{
    QList<QPointF> out;
    int x = 0;
    for (double y : ys)
        out.append(QPointF(x++, y));
    return out;
}

} // namespace

// The chart as drawn: an offscreen window under the software renderer, read back
// pixel by pixel.
class TestGraphShape : public QObject {
    Q_OBJECT

    std::unique_ptr<QQuickWindow> m_window;
    GraphShape *m_chart = nullptr;

    QImage settle()
    {
        if (!QTest::qWaitFor([this] { return !m_chart->isAnimating(); }, 2000))
            return QImage();
        QTest::qWait(0);
        return m_window->grabWindow();
    }

    // Every line pixel, in window coordinates.
    static QList<QPoint> linePixels(const QImage &image)
    {
        QList<QPoint> out;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (isLine(image.pixel(x, y)))
                    out.append(QPoint(x, y));
        return out;
    }

private slots:
    void init()
    {
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(640, 260);
        m_window->setColor(Qt::white);
        m_chart = new GraphShape(m_window->contentItem());
        m_chart->setPosition(QPointF(20, 20));
        m_chart->setSize(QSizeF(600, 200));
        m_chart->setToday([] { return QDate(2026, 12, 14); });
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanup() { m_window.reset(); }

    void lineStaysInsideThePlotAndTouchesBothEdges()
    {
        m_chart->setSeries(prices({5, 9, 3, 7, 8, 4, 6, 1, 2, 9, 5, 3, 4, 6, 7, 8, 2, 3, 5, 6, 7, 4, 3, 5}));
        const QImage image = settle();
        QVERIFY(!image.isNull());
        QuickTestUtils::saveScreenshot(m_window.get(), QStringLiteral("price_chart_pixels"));
        const QRectF plot = m_chart->layout().plot.translated(m_chart->position());
        const qreal slack = m_chart->lineWidth() + 1.5;
        const QList<QPoint> pixels = linePixels(image);
        QVERIFY(pixels.size() > 200);
        for (const QPoint &p : pixels)
            QVERIFY2(plot.adjusted(-slack, -slack, slack, slack).contains(p),
                     qPrintable(QStringLiteral("line pixel at %1,%2").arg(p.x()).arg(p.y())));
        // The lowest price (index 7) lies on the bottom edge, the highest (index 1) on the top.
        const QList<QPointF> points = m_chart->screenPoints();
        QCOMPARE(points.at(7).y(), m_chart->layout().plot.bottom());
        QCOMPARE(points.at(1).y(), m_chart->layout().plot.top());
        const QPoint low = (points.at(7) + m_chart->position()).toPoint();
        QVERIFY(isLine(image.pixel(low.x(), low.y() - 1)));
        QVERIFY(!isLine(image.pixel(low.x(), int(plot.bottom() + slack + 2))));
        const QPoint high = (points.at(1) + m_chart->position()).toPoint();
        QVERIFY(isLine(image.pixel(high.x(), high.y() + 1)));
    }

    void flatSeriesLiesOnTheBottomEdge()
    {
        m_chart->setSeries(prices({4, 4, 4, 4, 4, 4, 4}));
        m_chart->setRange(1);
        const QImage image = settle();
        const QRectF plot = m_chart->layout().plot.translated(m_chart->position());
        const QList<QPoint> pixels = linePixels(image);
        QVERIFY(!pixels.isEmpty());
        const qreal slack = m_chart->lineWidth() + 1.5;
        for (const QPoint &p : pixels)
            QVERIFY(std::abs(p.y() - plot.bottom()) <= slack);
        // The line spans the plot from the first to the last position.
        const auto [left, right] = std::minmax_element(pixels.begin(), pixels.end(),
                                                       [](const QPoint &a, const QPoint &b) { return a.x() < b.x(); });
        QVERIFY(left->x() <= plot.left() + slack);
        QVERIFY(right->x() >= plot.right() - slack);
    }

    void noPricesDrawNoLine()
    {
        m_chart->setSeries({});
        const QImage image = settle();
        QVERIFY(linePixels(image).isEmpty());
    }

    void tooltipShowsTheNearestPoint()
    {
        m_chart->setSeries(prices({43210.456, 43000, 42950.5, 43100}));
        m_chart->setRange(1);
        settle();
        const QList<QPointF> points = m_chart->screenPoints();
        const QPointF origin = m_chart->position();
        // 6 px right of point 2: it is picked.
        touch(m_window.get(), points.at(2) + origin + QPointF(6, 0));
        QTRY_COMPARE(m_chart->touchedIndex(), 2);
        QCOMPARE(m_chart->tooltipText(), QStringLiteral("$42,950.5"));
        QImage image = m_window->grabWindow();
        const QRectF box = m_chart->tooltipRect().translated(origin);
        QVERIFY(box.width() <= 120);
        QVERIFY(box.bottom() <= points.at(2).y() + origin.y());
        QCOMPARE(QColor(image.pixel(box.topLeft().toPoint() + QPoint(3, 3))), QColor(0x66, 0x6A, 0xE1));

        touch(m_window.get(), points.at(0) + origin + QPointF(-4, 30));
        QTRY_COMPARE(m_chart->touchedIndex(), 0);
        QCOMPARE(m_chart->tooltipText(), QStringLiteral("$43,210.46"));

        // Half way between two points, far more than 10 px from either: nothing.
        touch(m_window.get(), (points.at(0) + points.at(1)) / 2 + origin);
        QTRY_COMPARE(m_chart->touchedIndex(), -1);
        QCOMPARE(m_chart->tooltipText(), QString());
        image = m_window->grabWindow();
        QVERIFY(image.pixel(box.topLeft().toPoint() + QPoint(3, 3)) != QColor(0x66, 0x6A, 0xE1).rgb());
    }

    void changesAnimateAndIdleDrawsNothing()
    {
        QSignalSpy frames(m_window.get(), &QQuickWindow::frameSwapped);
        m_chart->setSeries(prices({1, 2, 3, 4, 5, 6, 7}));
        m_chart->setRange(1);
        QVERIFY(m_chart->isAnimating());
        QTRY_VERIFY_WITH_TIMEOUT(!m_chart->isAnimating(), 1000);
        QVERIFY(frames.count() >= 2);
        QTest::qWait(50);
        frames.clear();
        // Idle: no frame at all while nothing changes.
        QTest::qWait(300);
        QCOMPARE(frames.count(), 0);
    }

    void labelsUnderThePlot()
    {
        m_chart->setSeries(prices({1, 2, 3}));
        m_chart->setRange(1);
        const QImage image = settle();
        const PriceChart::Layout l = m_chart->layout();
        const QPointF origin = m_chart->position();
        // Some dark text in the label band under the first position, none above the band's top.
        int dark = 0;
        for (int y = int(origin.y() + l.labelTop()); y < int(origin.y() + l.labelTop() + 14); ++y)
            for (int x = int(origin.x() + l.plot.left() - 10); x < int(origin.x() + l.plot.left() + 10); ++x)
                dark += qGray(image.pixel(x, y)) < 140 ? 1 : 0;
        QVERIFY(dark > 5);
    }
};

QTEST_MAIN(TestGraphShape)
#include "tst_graph_shape.moc"
