/*
 * Checks the chart's static functions without a window. They cover how the price list becomes the
 * 1D or 1W series, the y bounds and x extent, and the hour and weekday labels. They also cover the
 * tooltip price text, the layout that maps data into the plot, the smoothed curve through the
 * points, and picking the point nearest a pointer x. Each case feeds values to PriceChart and
 * compares the result directly.
 */
#include "presentation/screens/dashboard/market/widgets/price_chart.h"

#include <QtTest>

#include <algorithm>
#include <numeric>

namespace {

// 1, 2, 3, ... n: every price tells its own position (counted from 1).
QList<double> countingPrices(int n)
{
    // Prices count up from 1.0, so a block mean shows which prices it took; for example, 1..24
    // averages 12.5.
    QList<double> p(n);
    std::iota(p.begin(), p.end(), 1.0);
    return p;
}

QList<QPointF> points(std::initializer_list<std::pair<double, double>> list)
{
    QList<QPointF> out;
    for (const auto &[x, y] : list)
        out.append(QPointF(x, y));
    return out;
}

} // namespace

class TestPriceChart : public QObject {
    Q_OBJECT

private slots:
    void series_data()
    {
        QTest::addColumn<QList<double>>("prices");
        QTest::addColumn<int>("range");
        QTest::addColumn<QList<QPointF>>("expected");

        QList<QPointF> lastDay;
        for (int i = 0; i < 24; ++i)
            lastDay.append(QPointF(i, 146 + i));
        // 1D takes the last 24 prices, giving y 146 to 169 at x 0 to 23.
        QTest::newRow("1D: the last 24 of 169") << countingPrices(169) << 0 << lastDay;

        QList<QPointF> week;
        for (int i = 0; i < 7; ++i)
            week.append(QPointF(i, 24 * i + 12.5)); // mean of 24i+1 .. 24i+24
        // 1W averages blocks of 24 from the start; with 169 prices, the first 168 fill seven
        // blocks and the last price is dropped.
        QTest::newRow("1W: seven means over the first 168 of 169") << countingPrices(169) << 1 << week;
        // Range 5 is treated as 1W.
        QTest::newRow("any range other than 0 is the week") << countingPrices(168) << 5 << week;

        QTest::newRow("1D with 5 prices draws those 5")
            << countingPrices(5) << 0 << points({{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}});
        // From 60 prices come the means of 1..24 (12.5), 25..48 (36.5) and the short block 49..60
        // (54.5).
        QTest::newRow("1W with 60 prices: two days and a half day")
            << countingPrices(60) << 1 << points({{0, 12.5}, {1, 36.5}, {2, 54.5}});
        // Ten prices make one short block, and the mean of 1..10 is 5.5.
        QTest::newRow("1W with 10 prices: one shorter block") << countingPrices(10) << 1 << points({{0, 5.5}});
        QTest::newRow("no prices draw nothing (1D)") << QList<double>() << 0 << QList<QPointF>();
        QTest::newRow("no prices draw nothing (1W)") << QList<double>() << 1 << QList<QPointF>();
        // Rounding belongs to the texts: a cheap coin keeps its shape.
        QTest::newRow("small prices are drawn as they are")
            << QList<double>{0.0012, 0.0015, 0.0011} << 0 << points({{0, 0.0012}, {1, 0.0015}, {2, 0.0011}});
    }

    void series()
    {
        QFETCH(QList<double>, prices);
        QFETCH(int, range);
        QFETCH(QList<QPointF>, expected);
        QCOMPARE(PriceChart::series(prices, range), expected);
    }

    void bounds_data()
    {
        QTest::addColumn<QList<QPointF>>("points");
        QTest::addColumn<double>("minY");
        QTest::addColumn<double>("maxY");
        QTest::newRow("1, 3, 2") << points({{0, 1}, {1, 3}, {2, 2}}) << 1.0 << 3.0;
        QTest::newRow("flat") << points({{0, 7}, {1, 7}}) << 7.0 << 7.0;
        // An empty list gives 0 for both bounds.
        QTest::newRow("none") << QList<QPointF>() << 0.0 << 0.0;
        QTest::newRow("negative") << points({{0, -2}, {1, 5}}) << -2.0 << 5.0;
    }

    void bounds()
    {
        QFETCH(QList<QPointF>, points);
        QFETCH(double, minY);
        QFETCH(double, maxY);
        QCOMPARE(PriceChart::minY(points), minY);
        QCOMPARE(PriceChart::maxY(points), maxY);
        // The x extent depends only on the range: 24 hourly points end at 23, seven days at 6.
        QCOMPARE(PriceChart::maxX(0), 23.0);
        QCOMPARE(PriceChart::maxX(1), 6.0);
    }

    void dayLabels()
    {
        const QDate anyDay(2026, 12, 15);
        const QMap<int, QString> expected{{0, "12 AM"}, {3, "3 AM"},  {6, "6 AM"},  {9, "9 AM"}, {12, "12 PM"},
                                          {15, "3 PM"}, {18, "6 PM"}, {21, "9 PM"}, {23, "11 PM"}};
        // Only hours 0, 3, ..., 21 and 23 have labels. Every other position, including -1, 24 and
        // 25 outside the day, must give the empty string that QMap::value returns for a missing
        // key.
        for (int k = -1; k <= 25; ++k)
            QCOMPARE(PriceChart::bottomTitle(k, 0, anyDay), expected.value(k));
        // A position between two whole ones is cut to the lower.
        QCOMPARE(PriceChart::bottomTitle(3.9, 0, anyDay), QStringLiteral("3 AM"));
    }

    void weekLabels_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QStringList>("labels");
        // 2026-12-14 is a Monday: seven days back is a Monday too.
        QTest::newRow("on a Monday") << QDate(2026, 12, 14)
                                     << QStringList{"MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"};
        // The first of March 2027 is a Monday; the labels run through February without a gap.
        QTest::newRow("on the first of a month")
            << QDate(2027, 3, 1) << QStringList{"MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"};
        // On a Thursday the labels start on THU and wrap past SUN.
        QTest::newRow("on a Thursday") << QDate(2026, 12, 17)
                                       << QStringList{"THU", "FRI", "SAT", "SUN", "MON", "TUE", "WED"};
    }

    void weekLabels()
    {
        QFETCH(QDate, today);
        QFETCH(QStringList, labels);
        QStringList got;
        for (int k = 0; k < 7; ++k)
            got << PriceChart::bottomTitle(k, 1, today);
        QCOMPARE(got, labels);
        // Positions outside 0..6 have no label.
        QCOMPARE(PriceChart::bottomTitle(7, 1, today), QString());
        QCOMPARE(PriceChart::bottomTitle(-1, 1, today), QString());
    }

    void tooltipTexts_data()
    {
        QTest::addColumn<double>("y");
        QTest::addColumn<QString>("text");
        // At most two decimals, with trailing zeros dropped: 1000 gives $1,000, and 0.0012 rounds
        // to $0.
        QTest::newRow("grouped, rounded") << 43210.456 << "$43,210.46";
        QTest::newRow("whole") << 1000.0 << "$1,000";
        QTest::newRow("small") << 0.0012 << "$0";
    }

    void tooltipTexts()
    {
        QFETCH(double, y);
        QFETCH(QString, text);
        QCOMPARE(PriceChart::tooltipText(y), text);
    }

    void layoutPlacesBoundsOnTheEdges()
    {
        // For a size of 335x140, x up to 23 and y from 1 to 3, the plot is 300 wide and 100 high
        // starting at x 15, and larger y is drawn higher.
        const PriceChart::Layout l = PriceChart::Layout::of(QSizeF(335, 140), 23, 1, 3);
        QCOMPARE(l.plot, QRectF(15, 0, 300, 100));
        QCOMPARE(l.map(QPointF(0, 1)), QPointF(15, 100));
        QCOMPARE(l.map(QPointF(23, 3)), QPointF(315, 0));
        // The middle of the data maps to the middle of the plot: x is 15 + 11.5 * 300 / 23 = 165,
        // and y is 100 - (2 - 1) / (3 - 1) * 100 = 50.
        QCOMPARE(l.map(QPointF(11.5, 2)), QPointF(165, 50));
        // Equal bounds put the whole series on the bottom edge, with no division by zero.
        const PriceChart::Layout flat = PriceChart::Layout::of(QSizeF(335, 140), 23, 5, 5);
        QCOMPARE(flat.map(QPointF(4, 5)).y(), 100.0);
        QVERIFY(std::isfinite(flat.map(QPointF(4, 5)).x()));
    }

    // The curve runs through every point and, between two of them, stays within
    // their y: a sharp fall to the day's lowest price and a rise to the week's
    // highest, then a flat stretch, are drawn without a dip below or a bump above
    // what the data holds (the plot would clip it flat there).
    void curveThroughEveryPointWithinTheData_data()
    {
        QTest::addColumn<QList<QPointF>>("p");
        // Each case has a sharp turn or a flat stretch where a smoothed curve could overshoot the
        // neighbouring y values.
        QTest::newRow("fall to the bottom, then flat") << points({{0, 100}, {50, 0}, {100, 60}, {150, 60}});
        QTest::newRow("rise to the top, then back") << points({{0, 90}, {20, 88}, {40, 5}, {60, 80}, {80, 79}});
        QTest::newRow("a single spike") << points({{0, 50}, {10, 50}, {20, 0}, {30, 50}, {40, 50}});
        QTest::newRow("uneven spacing") << points({{0, 10}, {1, 90}, {100, 95}, {101, 10}, {300, 12}});
        QTest::newRow("two points") << points({{0, 10}, {100, 90}});
    }
    void curveThroughEveryPointWithinTheData()
    {
        QFETCH(QList<QPointF>, p);
        const QPainterPath path = PriceChart::curve(p);
        // One move, then three elements per cubic piece (two control points and the end point), so
        // point i sits at element 3i.
        QCOMPARE(path.elementCount(), 1 + 3 * (p.size() - 1));
        QCOMPARE(QPointF(path.elementAt(0)), p.at(0));
        for (int i = 1; i < p.size(); ++i) {
            QCOMPARE(QPointF(path.elementAt(3 * i)), p.at(i));
            const double low = std::min(p.at(i - 1).y(), p.at(i).y());
            const double high = std::max(p.at(i - 1).y(), p.at(i).y());
            // A cubic lies within the hull of its control points.
            for (int c : {3 * i - 2, 3 * i - 1}) {
                const QPointF control = path.elementAt(c);
                QVERIFY2(control.y() >= low - 1e-9 && control.y() <= high + 1e-9,
                         qPrintable(QStringLiteral("piece %1: control y %2 outside %3..%4")
                                        .arg(i).arg(control.y()).arg(low).arg(high)));
                // Control points also stay between the piece's end x values, so the curve never
                // runs backward.
                QVERIFY(control.x() >= p.at(i - 1).x() && control.x() <= p.at(i).x());
            }
        }
        const auto [lowest, highest] = std::minmax_element(p.begin(), p.end(),
                                                           [](const QPointF &a, const QPointF &b) { return a.y() < b.y(); });
        const QRectF drawn = path.boundingRect();
        // In data coordinates the rectangle's top is the least y; 1e-9 allows for rounding.
        QVERIFY(drawn.top() >= lowest->y() - 1e-9);
        QVERIFY(drawn.bottom() <= highest->y() + 1e-9);
    }

    void curveOfNoneOrOnePoint()
    {
        QVERIFY(PriceChart::curve({}).isEmpty());
        // A single point makes only the move to it.
        QCOMPARE(PriceChart::curve(points({{3, 4}})).elementCount(), 1);
    }

    void nearestPointWithinTenPixels_data()
    {
        QTest::addColumn<double>("pointerX");
        QTest::addColumn<int>("index");
        QTest::newRow("on a point") << 40.0 << 1;
        QTest::newRow("nearer the second") << 48.0 << 1;
        QTest::newRow("nearer the third") << 62.0 << 2;
        // The points are at x 0, 40 and 70, and 55 is 15 from both, beyond the 10 px reach.
        QTest::newRow("between two, too far from both") << 55.0 << -1;
        // Exactly 10 away still counts; 80.5 does not.
        QTest::newRow("ten away") << 80.0 << 2;
        QTest::newRow("more than ten away") << 80.5 << -1;
        QTest::newRow("before the first") << -9.0 << 0;
    }

    void nearestPointWithinTenPixels()
    {
        QFETCH(double, pointerX);
        QFETCH(int, index);
        const QList<QPointF> p = points({{0, 5}, {40, 9}, {70, 1}});
        // nearestPoint returns an empty optional when no point is within reach, read here as -1.
        QCOMPARE(PriceChart::nearestPoint(p, pointerX).value_or(-1), index);
    }
};

// The functions draw nothing, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestPriceChart)
#include "tst_price_chart.moc"
