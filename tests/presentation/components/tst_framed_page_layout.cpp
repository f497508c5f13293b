/*
 * Checks the FramedPageLayout singleton's measures as the window and the language change: the edge
 * gap and card heights by window size, the back button's width per locale and per label, and the
 * home page opened through the utilities' URL opener. The singleton keeps its state between slots,
 * so each slot sets the Design window size or the language it needs before reading a measure.
 */
#include "bloc/lang_cubit.h"
#include "lang/localization.h"
#include "my_app.h"
#include "presentation/components/framed_page_layout.h"
#include "responsive.h"
#include "utilities/system_actions.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

// The measures every framed page shares.
class TestFramedPageLayout : public QObject {
    Q_OBJECT
private slots:
    void gapsAndCards_data()
    {
        QTest::addColumn<QSizeF>("window");
        QTest::addColumn<qreal>("gap");
        QTest::addColumn<qreal>("card");
        QTest::addColumn<qreal>("offlineCard");
        // Desktop measures scale with height against the 1336 canvas: 668 high halves 50 and
        // 721.44 to 25 and 360.72. Below 1366 wide the cards stay at 400 and 450 and only the gap
        // scales, 30 at 1336 high and 30 × 700 / 1336 at 700.
        QTest::newRow("design canvas") << QSizeF(1920, 1336) << 50.0 << 721.44 << 721.44;
        QTest::newRow("desktop from 1366") << QSizeF(1366, 668) << 25.0 << 360.72 << 360.72;
        QTest::newRow("just below desktop") << QSizeF(1365.9, 1336) << 30.0 << 400.0 << 450.0;
        QTest::newRow("smallest window") << QSizeF(800, 700) << 30.0 * 700 / 1336 << 400.0 << 450.0;
    }
    void gapsAndCards()
    {
        QFETCH(QSizeF, window);
        QFETCH(qreal, gap);
        QFETCH(qreal, card);
        QFETCH(qreal, offlineCard);
        Design::instance()->setWindowSize(window);
        FramedPageLayout *layout = FramedPageLayout::instance();
        QCOMPARE(layout->edgeGap(), gap);
        QCOMPARE(layout->cardHeight(), card);
        QCOMPARE(layout->offlineCardHeight(), offlineCard);
        // Card and logo widths stay the same for every window in the rows.
        QCOMPARE(layout->cardWidth(), 544.0);
        QCOMPARE(layout->logoWidth(), 520.0);
    }

    void backButtonIsWiderOnlyInRussian()
    {
        MyApp app(MyApp::Options{});
        // The spy is attached before the first language change, so every switch in the loop is
        // counted.
        QSignalSpy changed(FramedPageLayout::instance(), &FramedPageLayout::layoutChanged);
        for (const QString &locale : Localization::supportedLocales()) {
            app.langCubit()->onUpdateLanguage(locale);
            QCOMPARE(FramedPageLayout::instance()->backButtonWidth(), locale == QLatin1String("ru_RU") ? 380.0 : 270.0);
        }
        QVERIFY(changed.count() >= 6);
        // The language and the singleton outlive this slot, so English is restored for the slots
        // that follow.
        app.langCubit()->onUpdateLanguage(QStringLiteral("en_US"));
    }

    // A label longer than the locale's width leaves (Hindi's) widens the button to
    // hold it on one line with room on both sides, never past the window's margins.
    void backButtonHoldsItsLabelOnOneLine_data()
    {
        QTest::addColumn<qreal>("localeWidth");
        QTest::addColumn<qreal>("labelWidth");
        QTest::addColumn<qreal>("windowWidth");
        QTest::addColumn<qreal>("width");
        QTest::newRow("a label that fits") << 270.0 << 180.0 << 1280.0 << 270.0;
        QTest::newRow("Russian's wider button") << 380.0 << 300.0 << 1280.0 << 380.0;
        // A 262.3 label is too wide for the 270 button, so the button grows to 311; an 800 window
        // stops the width at 768, and a 200 window still gets the locale's 270.
        QTest::newRow("a label wider than the button") << 270.0 << 262.3 << 1280.0 << 311.0;
        QTest::newRow("at the window's margins") << 270.0 << 900.0 << 800.0 << 768.0;
        QTest::newRow("never below the locale's") << 270.0 << 900.0 << 200.0 << 270.0;
    }
    void backButtonHoldsItsLabelOnOneLine()
    {
        QFETCH(qreal, localeWidth);
        QFETCH(qreal, labelWidth);
        QFETCH(qreal, windowWidth);
        QFETCH(qreal, width);
        QCOMPARE(FramedPageLayout::backButtonWidthFitting(localeWidth, labelWidth, windowWidth), width);
    }

    void backButtonOpensTheHomePage()
    {
        QUrl opened;
        // The opener holds `opened` by reference, so it is cleared before this slot returns and
        // the local goes out of scope.
        Utils::setUrlOpener([&opened](const QUrl &url) {
            opened = url;
            return true;
        });
        QVERIFY(FramedPageLayout::instance()->openOfficialWebsite());
        QCOMPARE(opened, FramedPageLayout::homePage());
        QVERIFY(opened.scheme() == QLatin1String("https"));
        Utils::setUrlOpener(nullptr);
    }
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    TestFramedPageLayout test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_framed_page_layout.moc"
