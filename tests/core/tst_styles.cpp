/*
 * Checks the responsive size-class breakpoints, the scale factors the shared Design instance
 * derives from a window size, and the pixel sizes, weights, colours and font family of the
 * AppStyles text styles. Data functions feed widths or window sizes to the matching test. Each
 * scaling and text-style case first sets a window size on Design, so every reading depends on the
 * size set just before it.
 */
#include "core/constants/app_styles.h"
#include "core/constants/my_colors.h"
#include "responsive.h"

#include <QGuiApplication>
#include <QTest>

class TestStyles : public QObject {
    Q_OBJECT
private slots:
    // The rows sit on both sides of each breakpoint: 1366 is desktop but 1365.9 is tablet, and
    // 1000 is tablet but 999.9 is mobile. So desktop starts at 1366 inclusive and tablet at 1000
    // inclusive.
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
        // Exactly one of the three predicates must hold for a width, so overlapping or gapped
        // ranges fail here before the names are compared.
        QCOMPARE(int(d) + int(t) + int(m), 1);
        QCOMPARE(d ? "desktop" : t ? "tablet" : "mobile", sizeClass);
    }

    // The rows imply a 1920x1336 canvas: sx is width/1920 and sy is height/1336, and in each row
    // sr is the smaller of the two. For example, 960x1336 gives 0.5, 1.0 and 0.5.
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
        // Design is a single shared instance, so the size set here stays in force for the tests
        // that follow until they set their own.
        Design *d = Design::instance();
        d->setWindowSize(window);
        QCOMPARE(d->w(100), 100 * sx);
        // f scales by width alone, like w, in every row.
        QCOMPARE(d->f(100), 100 * sx);
        QCOMPARE(d->h(100), 100 * sy);
        QCOMPARE(d->r(100), 100 * sr);
    }

    // Text styles are logical pixels at every window size; only the largest heading
    // is in font units, fixed at its first use.
    void stylesAreLogicalPixelsExceptTheLargestHeading_data()
    {
        QTest::addColumn<QSizeF>("window");
        QTest::newRow("1920x1080") << QSizeF(1920, 1080);
        QTest::newRow("1280x720") << QSizeF(1280, 720);
        QTest::newRow("800x700") << QSizeF(800, 700);
    }
    void stylesAreLogicalPixelsExceptTheLargestHeading()
    {
        QFETCH(QSizeF, window);
        Design *d = Design::instance();
        // The canvas size is set before the first read so that the heading resolves to 48 there,
        // whichever row runs first.
        d->setWindowSize(QSizeF(1920, 1336));
        const int heading = AppStyles::heading01SemiBold().font.pixelSize();
        QCOMPARE(heading, 48);
        d->setWindowSize(window);
        // Changing the window afterwards must leave the heading at the size it already took.
        QCOMPARE(AppStyles::heading01SemiBold().font.pixelSize(), heading);
        // Each of these styles must keep the listed pixel size in every row's window.
        const QList<QPair<TextStyle, int>> sizes = {
            {AppStyles::heading03Bold(), 33},      {AppStyles::heading04Bold(), 30},
            {AppStyles::heading05Bold(), 25},      {AppStyles::heading05SemiBold(), 25},
            {AppStyles::heading06Bold(), 21},      {AppStyles::heading06SemiBold(), 21},
            {AppStyles::subheadingSemiBold(), 22}, {AppStyles::paragraph01(), 20},
            {AppStyles::paragraph01SemiBold(), 20}, {AppStyles::paragraph02(), 18},
            {AppStyles::paragraph02SemiBold(), 18}, {AppStyles::paragraph03(), 16},
            {AppStyles::paragraph03SemiBold(), 16}, {AppStyles::paragraph04(), 14},
            {AppStyles::paragraph04SemiBold(), 14}, {AppStyles::footer(), 10},
        };
        for (const auto &[style, pixels] : sizes)
            QCOMPARE(style.font.pixelSize(), pixels);
    }

    // Weights are checked against the QFont enum and not against the style's name: heading06Bold
    // is expected to be DemiBold, while heading03Bold is Bold.
    void weightsAndColours()
    {
        QCOMPARE(AppStyles::heading06Bold().font.weight(), QFont::DemiBold);
        QCOMPARE(AppStyles::heading03Bold().font.weight(), QFont::Bold);
        QCOMPARE(AppStyles::paragraph02().font.weight(), QFont::Normal);
        QCOMPARE(AppStyles::paragraph01().color, Colors::neutralGrey600);
        QCOMPARE(AppStyles::paragraph01SemiBold().color, Colors::neutralGrey50);
        // The footer carries no colour of its own.
        QVERIFY(!AppStyles::footer().hasColor);
        QCOMPARE(AppStyles::footer().font.family(), QStringLiteral("Inter"));
        // Colours are compared by exact RGB value and by lowercase hex name.
        QCOMPARE(Colors::primaryPurple500, QColor(0x66, 0x6A, 0xE1));
        QCOMPARE(Colors::placeholderTextColor.name(), QStringLiteral("#bbbcc0"));
    }
};

QTEST_MAIN(TestStyles)
#include "tst_styles.moc"
