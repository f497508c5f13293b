#include "utilities/toast_placement.h"

#include <QTest>

using Layers = QList<QList<QRectF>>;
Q_DECLARE_METATYPE(Layers)

// Where the toast stands against what lies on the top dialog or page: its own
// height near the bottom while nothing is there, else the nearest place clear of
// it, the whole dialog before its controls.
class TestToastPlacement : public QObject {
    Q_OBJECT

private slots:
    void bottomOffset_data()
    {
        // A window of 800 x 700 and a toast box of 300 x 40 centred in it (x 250..550);
        // the preferred distance from the bottom is 55 (its lower edge at y 645).
        QTest::addColumn<Layers>("keepClear");
        QTest::addColumn<qreal>("offset");

        QTest::newRow("nothing in the way") << Layers{} << 55.0;
        QTest::newRow("a button beside the band, not under it")
            << Layers{{QRectF(600, 600, 150, 50)}} << 55.0;
        QTest::newRow("a button under the band, room below it")
            << Layers{{QRectF(300, 600, 200, 40)}} << 700.0 - 640 - 8 - 40; // below: its top at 648
        QTest::newRow("a button at the bottom: the toast above it")
            << Layers{{QRectF(300, 620, 200, 70)}} << 700.0 - (620 - 8);
        QTest::newRow("a dialog leaving a band below it: the toast in the band")
            << Layers{{QRectF(100, 60, 600, 560)}, {QRectF(120, 560, 560, 48)}} << 700.0 - 620 - 8 - 40;
        QTest::newRow("a dialog leaving room only above it: the toast above its box")
            << Layers{{QRectF(100, 120, 600, 570)}, {QRectF(120, 640, 560, 40)}} << 700.0 - (120 - 8);
        QTest::newRow("a dialog filling the window: clear of its controls alone")
            << Layers{{QRectF(100, 16, 600, 668)}, {QRectF(120, 40, 560, 56), QRectF(120, 620, 560, 48)}}
            << 700.0 - (620 - 8);
        QTest::newRow("two buttons stacked at the bottom: above both")
            << Layers{{QRectF(120, 560, 560, 48), QRectF(120, 616, 560, 48)}} << 700.0 - (560 - 8);
        QTest::newRow("no free place anywhere: where its kind puts it")
            << Layers{{QRectF(0, 0, 800, 700)}} << 55.0;
    }

    void bottomOffset()
    {
        QFETCH(Layers, keepClear);
        QFETCH(qreal, offset);
        QCOMPARE(ToastPlacement::bottomOffset(QSizeF(800, 700), QSizeF(300, 40), 55, keepClear), offset);
    }

    // Wherever it goes, it stays inside the window and clear of what it avoids.
    void staysInsideAndClear()
    {
        const QSizeF window(800, 700), box(300, 40);
        for (int top = 0; top < 700; top += 7) {
            const QRectF button(260, top, 280, 44);
            const qreal offset = ToastPlacement::bottomOffset(window, box, 55, {{button}});
            const QRectF placed(250, 700 - offset - 40, 300, 40);
            QVERIFY2(placed.top() >= ToastPlacement::kClearance && placed.bottom() <= 700 - ToastPlacement::kClearance,
                     qPrintable(QString::number(top)));
            QVERIFY2(!placed.intersects(button), qPrintable(QString::number(top)));
        }
    }
};

QTEST_GUILESS_MAIN(TestToastPlacement)
#include "tst_toast_placement.moc"
