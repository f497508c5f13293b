#include "core/constants/app_styles.h"
#include "core/constants/my_colors.h"
#include "responsive.h"

#include <QGuiApplication>
#include <QTest>

class TestStyles : public QObject {
    Q_OBJECT
private slots:
    void sizeClasses_data()
    {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<QString>("sizeClass");
        QTest::newRow("1366") << 1366.0 << "desktop";
        QTest::newRow("1365.9") << 1365.9 << "tablet";
        QTest::newRow("1000") << 1000.0 << "tablet";
        QTest::newRow("999.9") << 999.9 << "mobile";
        QTest::newRow("800") << 800.0 << "mobile";
        QTest::newRow("2560") << 2560.0 << "desktop";
    }
    void sizeClasses()
    {
        QFETCH(qreal, width);
        QFETCH(QString, sizeClass);
        const bool d = Responsive::isDesktop(width), t = Responsive::isTablet(width), m = Responsive::isMobile(width);
        QCOMPARE(int(d) + int(t) + int(m), 1);
        QCOMPARE(d ? "desktop" : t ? "tablet" : "mobile", sizeClass);
    }

    void designUnits_data()
    {
        QTest::addColumn<QSizeF>("window");
        QTest::addColumn<qreal>("sx");
        QTest::addColumn<qreal>("sy");
        QTest::addColumn<qreal>("sr");
        QTest::newRow("half height") << QSizeF(1920, 668) << 1.0 << 0.5 << 0.5;
        QTest::newRow("half width") << QSizeF(960, 1336) << 0.5 << 1.0 << 0.5;
        QTest::newRow("canvas") << QSizeF(1920, 1336) << 1.0 << 1.0 << 1.0;
    }
    void designUnits()
    {
        QFETCH(QSizeF, window);
        QFETCH(qreal, sx);
        QFETCH(qreal, sy);
        QFETCH(qreal, sr);
        Design *d = Design::instance();
        d->setWindowSize(window);
        QCOMPARE(d->w(100), 100 * sx);
        QCOMPARE(d->f(100), 100 * sx);
        QCOMPARE(d->h(100), 100 * sy);
        QCOMPARE(d->r(100), 100 * sr);
    }

    void stylesFollowTheWindowExceptTheLargestHeading()
    {
        Design *d = Design::instance();
        d->setWindowSize(QSizeF(1920, 1336));
        const int heading = AppStyles::heading01SemiBold().font.pixelSize();
        QCOMPARE(heading, 48);
        QCOMPARE(AppStyles::paragraph03().font.pixelSize(), 16);
        d->setWindowSize(QSizeF(960, 1336));
        QCOMPARE(AppStyles::paragraph03().font.pixelSize(), 8);
        QCOMPARE(AppStyles::heading01SemiBold().font.pixelSize(), heading);
    }

    void weightsAndColours()
    {
        QCOMPARE(AppStyles::heading06Bold().font.weight(), QFont::DemiBold);
        QCOMPARE(AppStyles::heading03Bold().font.weight(), QFont::Bold);
        QCOMPARE(AppStyles::paragraph02().font.weight(), QFont::Normal);
        QCOMPARE(AppStyles::paragraph01().color, Colors::neutralGrey600);
        QCOMPARE(AppStyles::paragraph01SemiBold().color, Colors::neutralGrey50);
        QVERIFY(!AppStyles::footer().hasColor);
        QCOMPARE(AppStyles::footer().font.family(), QStringLiteral("Inter"));
        QCOMPARE(Colors::primaryPurple500, QColor(0x66, 0x6A, 0xE1));
        QCOMPARE(Colors::placeholderTextColor.name(), QStringLiteral("#bbbcc0"));
    }
};

QTEST_MAIN(TestStyles)
#include "tst_styles.moc"
