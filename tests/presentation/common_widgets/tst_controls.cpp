/*
 * Tests the shared QML controls and the ControlRules calculations behind them. The calculation
 * tests call ControlRules directly: form gaps, label size and placement for scripts taller than
 * their line, and line spacing. Most other tests load one page of a gallery QML file into a fresh
 * QQuickView of a given window size, look up items by objectName, and compare geometry, colours
 * and fonts against design sizes scaled from a 1920×1336 canvas. Some also drive the controls with
 * mouse and keyboard and save screenshots. cleanup() drops the view, restores the en_US locale and
 * clears the clipboard after every test, so none leaks state into the next.
 */
#include "accessibility_bus.h"
#include "bloc/session_cubit.h"
#include "core/constants/my_colors.h"
#include "fake_connectivity.h"
#include "lang/localization.h"
#include "my_app.h"
#include "presentation/common_widgets/control_rules.h"
#include "presentation/common_widgets/password_accessibility.h"
#include "presentation/common_widgets/pin_field_controller.h"
#include "presentation/routes/app_router.h"
#include "quick_test_utils.h"
#include "screen_reader_listening.h"
#include "responsive.h"
#include "utilities/dialog_utils.h"
#include "utilities/toasts.h"
#include "utilities/ui_clock.h"

#include <QAccessible>
#include <QClipboard>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QPainterPath>
#include <QQmlApplicationEngine>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickStyle>
#include <QQuickView>
#include <QRawFont>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTextLayout>
#include <QtQml/qqmlextensionplugin.h>

#include <cmath>

Q_IMPORT_QML_PLUGIN(KorvalentPlugin)

using namespace QuickTestUtils;

namespace {
// Inclusive absolute tolerance. The 0.01 default suits layout values computed from scaled design
// sizes in floating point.
bool near(qreal a, qreal b, qreal tolerance = 0.01)
{
    return std::abs(a - b) <= tolerance;
}

// On failure, prints the expression's source text, its value and the expected value. The arguments
// are evaluated more than once, so they must be plain reads without side effects.
#define COMPARE_NEAR_WITHIN(actual, expected, tolerance)                                                               \
    QVERIFY2(near((actual), (expected), (tolerance)),                                                                  \
             qPrintable(QStringLiteral("%1 is %2, expected %3").arg(#actual).arg(actual).arg(expected)))
#define COMPARE_NEAR(actual, expected) COMPARE_NEAR_WITHIN(actual, expected, 0.01)

QColor colorOf(QObject *item, const char *property)
{
    // QQmlProperty resolves grouped names such as "border.color", which QObject::property cannot.
    // A missing property gives an invalid QColor, which fails any comparison.
    return QQmlProperty::read(item, QString::fromLatin1(property)).value<QColor>();
}

// The first visible descendant of item with this objectName.
QQuickItem *child(QQuickItem *item, const QString &name)
{
    // A null item yields null instead of being passed to findItem.
    return item ? findItem(item, name) : nullptr;
}

// Found from the test sources' folder: QFINDTESTDATA misses it when the compiler
// was given the source by a path relative to the build folder.
QString galleryFile()
{
    // QT_TESTCASE_SOURCEDIR is a compile-time string, so the path is joined by literal
    // concatenation and does not depend on the working directory.
    return QStringLiteral(QT_TESTCASE_SOURCEDIR "/presentation/common_widgets/controls_gallery.qml");
}

// The font a text control draws with: its own, or that of the text inside it.
QFont drawnFont(QQuickItem *item)
{
    // With no item, a default QFont comes back, and its size then fails the caller's check.
    if (!item)
        return {};
    // property() gives an invalid QVariant for an item without a font property, which sends the
    // search on to its descendants.
    const QVariant own = item->property("font");
    if (own.isValid())
        return own.value<QFont>();
    // findChildren searches recursively, so the first descendant in child order that has a font
    // decides.
    const auto texts = item->findChildren<QQuickItem *>();
    for (QQuickItem *t : texts) {
        const QVariant f = t->property("font");
        if (f.isValid())
            return f.value<QFont>();
    }
    return {};
}

QImage crop(QQuickWindow *window, QQuickItem *item)
{
    // The item's own rectangle in scene coordinates; toAlignedRect rounds outward to whole pixels
    // before the window grab is cut.
    const QRectF r = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    return window->grabWindow().copy(r.toAlignedRect());
}
} // namespace

// Every shared control rendered offscreen: measured against its specified sizes
// on a full-size and a smaller window, driven by mouse and keyboard, and
// photographed into the build's test-output folder.
class TestControls : public QObject {
    Q_OBJECT

    std::unique_ptr<QQuickView> m_view;

    // Destroys any previous view and builds a new one, so each call starts from a freshly created
    // page. Returns null, after printing any QML errors, if the gallery fails to load or the
    // window is never exposed.
    QQuickView *show(const QString &page, const QSize &size)
    {
        m_view = std::make_unique<QQuickView>();
        m_view->engine()->addImportPath(QStringLiteral("qrc:/"));
        // The gallery root follows the window's size, so controls that size themselves from the
        // window see the size under test.
        m_view->setResizeMode(QQuickView::SizeRootObjectToView);
        m_view->resize(size);
        // Initial properties apply when the root is created, so the page must be chosen before
        // setSource().
        m_view->setInitialProperties({{QStringLiteral("page"), page}});
        m_view->setSource(QUrl::fromLocalFile(galleryFile()));
        if (m_view->status() != QQuickView::Ready) {
            for (const auto &e : m_view->errors())
                qWarning() << e.toString();
            return nullptr;
        }
        Design::instance()->attach(m_view.get());
        m_view->show();
        if (!QTest::qWaitForWindowExposed(m_view.get()))
            return nullptr;
        return m_view.get();
    }

    // Every lookup is bounded to 3000 ms; a name that never appears gives null, which the callers
    // check with QVERIFY or use directly.
    QQuickItem *item(const QString &name) { return waitForItem(m_view.get(), name, 3000); }

    // QSize(1280, 800) gives "1280x800", so each window size gets its own screenshot file.
    static QString sizeName(const QSize &s) { return QStringLiteral("%1x%2").arg(s.width()).arg(s.height()); }

    // The locale changes first and ControlRules refreshes after it. Tests call this before show(),
    // so the page is created under the new locale.
    static void setLocale(const QString &locale)
    {
        Localization::setCurrentLocale(locale);
        ControlRules::instance()->refreshLocale();
    }

private slots:
    // A card form's gaps keep their size where the form fits, share the shortfall
    // where it does not, and never go below the least.
    void formGapsGiveUpTheirRoomFirst_data()
    {
        QTest::addColumn<qreal>("natural");
        QTest::addColumn<qreal>("room");
        QTest::addColumn<qreal>("fixedHeight");
        QTest::addColumn<int>("gaps");
        QTest::addColumn<qreal>("gap");
        // Here natural is each gap's wanted size, room is the height available, and fixedHeight is
        // what the rest of the form takes. Since 300 + 2 × 13 = 326 ≤ 400, both gaps keep 13.
        QTest::newRow("fits with room to spare") << 13.0 << 400.0 << 300.0 << 2 << 13.0;
        // Exactly 326 still fits, so the boundary is inclusive.
        QTest::newRow("fits exactly") << 13.0 << 326.0 << 300.0 << 2 << 13.0;
        // 316 − 300 leaves 16, shared over 2 gaps: 8 each.
        QTest::newRow("short: the gaps share what is left") << 13.0 << 316.0 << 300.0 << 2 << 8.0;
        // 302 − 300 leaves 1 per gap, below the least, so each gap takes 4 and the form overflows
        // its room.
        QTest::newRow("shorter than the least") << 13.0 << 302.0 << 300.0 << 2 << 4.0;
        QTest::newRow("no room at all") << 13.0 << 200.0 << 300.0 << 2 << 4.0;
        // A natural gap already under the least is not raised to it.
        QTest::newRow("a natural gap below the least stays") << 2.0 << 200.0 << 300.0 << 2 << 2.0;
        // With no gaps there is nothing to share, and the natural size comes back unchanged.
        QTest::newRow("no gaps") << 13.0 << 200.0 << 300.0 << 0 << 13.0;
    }
    void formGapsGiveUpTheirRoomFirst()
    {
        QFETCH(qreal, natural);
        QFETCH(qreal, room);
        QFETCH(qreal, fixedHeight);
        QFETCH(int, gaps);
        QFETCH(qreal, gap);
        // QCOMPARE on floating point values compares fuzzily, so the shared amounts need not be
        // bit-exact.
        QCOMPARE(ControlRules::formGap(natural, room, fixedHeight, gaps), gap);
    }

    // A label in a script whose letters stand taller than its line (Nastaliq) is
    // drawn smaller where they would reach its button's border, and stands centred
    // by its letters; other labels keep their style and stand centred by their line.
    void labelsFitTheirButtons_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("tall");
        QTest::newRow("Latin") << "Continue" << false;
        QTest::newRow("nothing") << "" << false;
        // tall says whether the style must shrink; neither Latin nor an empty label may.
        QTest::newRow("Nastaliq") << "جاری رکھیں" << true;
    }
    void labelsFitTheirButtons()
    {
        QFETCH(QString, text);
        QFETCH(bool, tall);
        // Without the font, fallback glyphs of other shapes would be measured and the expectations
        // would not hold.
        if (!QFontDatabase::families().contains(QStringLiteral("Noto Nastaliq Urdu")))
            QSKIP("Noto Nastaliq Urdu is not installed (scripts/install-deps.sh installs fonts-noto-core)");
        TextStyle style = makeTextStyle(600, 20);
        // As a run started in Urdu draws it: Inter, Nastaliq behind it.
        style.font.setFamilies({QStringLiteral("Inter"), QStringLiteral("Noto Nastaliq Urdu")});
        // The button's height, which the label is fitted and centred in.
        const qreal room = 50;
        const TextStyle fitted = ControlRules::fittedLabelStyle(style, text, room);
        QCOMPARE(fitted.pixelSize() < style.pixelSize(), tall);
        QVERIFY(fitted.pixelSize() >= 10);
        // A line as a text item lays it out for that font.
        QTextLayout layout(text.isEmpty() ? QStringLiteral(" ") : text, fitted.font);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        // labelTop is given the line's height and ascent, as a text item would lay it out.
        const qreal top = ControlRules::labelTop(text, fitted.font, room, line.height(), line.ascent());
        if (!tall) {
            // Ordinary labels are centred by their line and rounded: with a 24 px line in 50 px,
            // (50 − 24) / 2 gives 13.
            QCOMPARE(top, std::round((room - line.height()) / 2));
            return;
        }
        // The glyphs' outlines as laid out, in the button.
        QRectF ink;
        // Unites every glyph's outline bounds, placed at its pen position in layout coordinates,
        // into the ink box of the line laid out from top 0.
        for (const QGlyphRun &run : layout.glyphRuns()) {
            const QList<quint32> glyphs = run.glyphIndexes();
            for (qsizetype i = 0; i < glyphs.size(); ++i)
                ink |= run.rawFont().pathForGlyph(glyphs.at(i)).boundingRect().translated(run.positions().at(i));
        }
        // Moves the ink to where labelTop places the line inside the button.
        ink.translate(0, top);
        // Centred, on a whole pixel.
        QVERIFY2(ink.top() >= 4.5 && room - ink.bottom() >= 4.5,
                 qPrintable(QStringLiteral("%1 above the letters, %2 below").arg(ink.top()).arg(room - ink.bottom())));
        // Top and bottom clearance may differ by at most 1 px, the slack of placing on a whole
        // pixel.
        QVERIFY2(qAbs(ink.top() - (room - ink.bottom())) <= 1, "the letters stand off centre");
    }

    // A small button grows to hold a Nastaliq label that even the smallest size
    // would bring onto its border; the label drawn in that room keeps clear of it.
    // Latin labels keep the button's height.
    void smallButtonsMakeRoomForTheirLetters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("grows");
        QTest::newRow("Latin") << "Copy" << false;
        QTest::newRow("nothing") << "" << false;
        QTest::newRow("Nastaliq") << "کاپی کریں" << true;
    }
    void smallButtonsMakeRoomForTheirLetters()
    {
        QFETCH(QString, text);
        QFETCH(bool, grows);
        if (!QFontDatabase::families().contains(QStringLiteral("Noto Nastaliq Urdu")))
            QSKIP("Noto Nastaliq Urdu is not installed (scripts/install-deps.sh installs fonts-noto-core)");
        TextStyle style = makeTextStyle(600, 16);
        style.font.setFamilies({QStringLiteral("Inter"), QStringLiteral("Noto Nastaliq Urdu")});
        // The button's usual height, which the room may only grow from.
        const qreal least = 40;
        // Gives back the least height unless the label needs more room.
        const qreal room = ControlRules::labelRoom(style, text, least);
        QCOMPARE(room > least, grows);
        if (!grows)
            return;
        // The label is fitted again into the grown room, as the button would draw it.
        const TextStyle fitted = ControlRules::fittedLabelStyle(style, text, room);
        QVERIFY(fitted.pixelSize() >= 10);
        QTextLayout layout(text, fitted.font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        QRectF ink;
        for (const QGlyphRun &run : layout.glyphRuns()) {
            const QList<quint32> glyphs = run.glyphIndexes();
            for (qsizetype i = 0; i < glyphs.size(); ++i)
                ink |= run.rawFont().pathForGlyph(glyphs.at(i)).boundingRect().translated(run.positions().at(i));
        }
        // Letters plus 10 px must fit in the room, so the grown button leaves a margin around
        // them.
        QVERIFY2(ink.height() + 10 <= room, qPrintable(QStringLiteral("%1 px of letters in %2").arg(ink.height()).arg(room)));
    }

    // The lines of a greeting keep their letters apart: an Urdu line's low dots
    // clear of the Latin user name beneath, by the spacing the rule gives.
    void linesKeepTheirLettersApart_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("spaced");
        QTest::newRow("Latin") << "Welcome back\n alice.korvalent" << false;
        QTest::newRow("one line") << "دوبارہ خوش آمدید" << false;
        QTest::newRow("a blank line") << "دوبارہ خوش آمدید\n " << false;
        // Only an Urdu line with a non-blank line beneath it needs extra spacing.
        QTest::newRow("Urdu over a name") << "دوبارہ خوش آمدید\n alice.korvalent" << true;
    }
    void linesKeepTheirLettersApart()
    {
        QFETCH(QString, text);
        QFETCH(bool, spaced);
        if (!QFontDatabase::families().contains(QStringLiteral("Noto Nastaliq Urdu")))
            QSKIP("Noto Nastaliq Urdu is not installed (scripts/install-deps.sh installs fonts-noto-core)");
        QFont font = makeTextStyle(700, 24).font;
        font.setFamilies({QStringLiteral("Inter"), QStringLiteral("Noto Nastaliq Urdu")});
        // A line-height factor, where 1 keeps the font's own spacing.
        const qreal factor = ControlRules::lineHeightFor(text, font);
        QCOMPARE(factor > 1, spaced);
        // The factor never goes below 1, so lines are never drawn closer than the font's spacing.
        QVERIFY(factor >= 1);
    }

    // Runs after every test and every data row; locale and clipboard changes made by one test
    // would otherwise reach the next.
    void cleanup()
    {
        m_view.reset();
        setLocale(QStringLiteral("en_US"));
        QGuiApplication::clipboard()->clear();
    }

    void windowSizes_data()
    {
        // The design canvas is 1920×1336, so the first row has scale 1 and the second 1280/1920 ≈
        // 0.667 by 800/1336 ≈ 0.599.
        QTest::addColumn<QSize>("window");
        QTest::newRow("1920x1336") << QSize(1920, 1336);
        QTest::newRow("1280x800") << QSize(1280, 800);
    }

    // Each visual test reuses the two window sizes as its rows.
    void buttons_data() { windowSizes_data(); }
    void buttons()
    {
        QFETCH(QSize, window);
        QVERIFY(show(QStringLiteral("buttons"), window));
        const qreal sx = window.width() / 1920.0, sy = window.height() / 1336.0;

        // Small buttons scale in width, height and radius, medium ones only in width, and large
        // ones fill the window width. primaryGiven keeps its set 200. At 1280×800, primarySmall is
        // 134 × 0.667 ≈ 89.3 by 33 × 0.599 ≈ 19.8 with radius about 4.8.
        const struct {
            const char *name;
            qreal width, height, radius;
        } expected[] = {
            {"primarySmall", 134 * sx, 33 * sy, 8 * sy},
            {"primaryMedium", 160 * sx, 43, 12},
            {"primaryLarge", qreal(window.width()), 56, 12},
            {"primaryGiven", 200, 56, 12},
            {"secondarySmall", 134 * sx, 33 * sy, 8 * sy},
            {"secondaryMedium", 160 * sx, 43, 12},
            {"secondaryLarge", 358 * sx, 50, 12},
            {"outlineDefault", qreal(window.width()), 50, 12},
            {"outlineViolet", 380, 50, 12},
        };
        for (const auto &e : expected) {
            QQuickItem *b = item(QString::fromLatin1(e.name));
            QVERIFY2(b, e.name);
            COMPARE_NEAR(b->width(), e.width);
            COMPARE_NEAR(b->height(), e.height);
            // A control's background property holds its background item, whose radius is the
            // button's corner.
            QQuickItem *background = qvariant_cast<QQuickItem *>(b->property("background"));
            COMPARE_NEAR(background->property("radius").toReal(), e.radius);
        }

        QQuickItem *primary = item(QStringLiteral("primaryMedium"));
        QCOMPARE(colorOf(qvariant_cast<QQuickItem *>(primary->property("background")), "color"),
                 Colors::alternativeViolet600);
        QCOMPARE(colorOf(qvariant_cast<QQuickItem *>(item("primaryGreen")->property("background")), "color"),
                 Colors::successGreen500);
        QQuickItem *secondary = qvariant_cast<QQuickItem *>(item("secondaryMedium")->property("background"));
        // The secondary button is outlined: a 1 px violet border, read through its grouped border
        // properties.
        QCOMPARE(colorOf(secondary, "border.color"), Colors::alternativeViolet600);
        QCOMPARE(QQmlProperty::read(secondary, "border.width").toReal(), 1.0);
        QCOMPARE(colorOf(qvariant_cast<QQuickItem *>(item("outlineDefault")->property("background")), "border.color"),
                 QColor(Qt::white));
        // Labels start with a capital letter and are white on the filled button.
        QQuickItem *label = child(item("primaryLarge"), "buttonLabel");
        // shownText is the text as displayed, with its first letter capitalised.
        QCOMPARE(label->property("shownText").toString(), QStringLiteral("Send money"));
        QCOMPARE(label->property("color").value<QColor>(), QColor(Qt::white));
        // The label is 16 × sx narrower than a full-width button: at 1280 wide, 1280 − 10.67.
        COMPARE_NEAR(label->width(), window.width() - 16 * sx);
        QCOMPARE(child(item("secondaryLarge"), "buttonLabel")->property("color").value<QColor>(),
                 Colors::alternativeViolet600);
        QCOMPARE(child(item("outlineDefault"), "buttonLabel")->property("color").value<QColor>(), QColor(Qt::white));

        click(m_view.get(), primary);
        QCOMPARE(primary->property("clicks").toInt(), 1);
        QQuickItem *disabled = item("primaryDisabled");
        // A click on the disabled button must record nothing.
        click(m_view.get(), disabled);
        QCOMPARE(disabled->property("clicks").toInt(), 0);

        // Photographed at rest, before the hover and press below change the look.
        saveScreenshot(m_view.get(), QStringLiteral("buttons-") + sizeName(window));
        QTest::mouseMove(m_view.get(), centreOf(item("secondaryMedium")));
        QTRY_VERIFY(item("secondaryMedium")->property("hovered").toBool());
        // The press is held without a release so the pressed state can be photographed; the
        // release follows the screenshot.
        QTest::mousePress(m_view.get(), Qt::LeftButton, {}, centreOf(primary));
        QTRY_VERIFY(primary->property("down").toBool());
        QTest::qWait(150);
        saveScreenshot(m_view.get(), QStringLiteral("buttons-hover-pressed-") + sizeName(window));
        QTest::mouseRelease(m_view.get(), Qt::LeftButton, {}, centreOf(primary));
        // Tab from the clicked button moves the keyboard focus to the next one, which shows its ring.
        QTest::keyClick(m_view.get(), Qt::Key_Tab);
        // visualFocus is the focus shown for keyboard navigation, which the Tab must reach.
        QTRY_VERIFY(item("primaryGiven")->property("visualFocus").toBool());
        saveScreenshot(m_view.get(), QStringLiteral("buttons-focus-") + sizeName(window));
    }

    void texts_data() { windowSizes_data(); }
    void texts()
    {
        QFETCH(QSize, window);
        QVERIFY(show(QStringLiteral("texts"), window));
        // The first text gets a capital, the second is shown as given, and markup is shown
        // literally rather than interpreted.
        QCOMPARE(item("textCapitalised")->property("shownText").toString(), QStringLiteral("Your balance"));
        QCOMPARE(item("textAsIs")->property("shownText").toString(), QStringLiteral("satoshi.korvalent"));
        QCOMPARE(item("textMarkup")->property("shownText").toString(), QStringLiteral("<b>not bold</b>"));
        QQuickItem *elided = item("textElided");
        // A long text is cut to one line and reports itself truncated.
        QCOMPARE(elided->property("lineCount").toInt(), 1);
        QVERIFY(elided->property("truncated").toBool());
        QCOMPARE(item("textCapitalised")->property("color").value<QColor>(), Colors::neutralGrey900);

        // Service cards: white, radius 16, a 1.2 border, padded 16 / 20, as wide as their content.
        QQuickItem *card = item("serviceByUsername");
        QQuickItem *cardBackground = qvariant_cast<QQuickItem *>(card->property("background"));
        QCOMPARE(QQmlProperty::read(cardBackground, "border.width").toReal(), 1.2);
        QCOMPARE(colorOf(cardBackground, "border.color"), Colors::neutralGrey400);
        QCOMPARE(cardBackground->property("radius").toReal(), 16.0);
        QQuickItem *title = child(card, "serviceCardTitle");
        QQuickItem *explanation = child(card, "serviceCardExplanation");
        COMPARE_NEAR(title->mapToItem(card, QPointF(0, 0)).x(), 16);
        COMPARE_NEAR(title->mapToItem(card, QPointF(0, 0)).y(), 16);
        // The explanation starts below the title after a gap of 8 × sy: 8 at 1336 high, about 4.79
        // at 800.
        COMPARE_NEAR(explanation->mapToItem(card, QPointF(0, 0)).y(), 16 + title->height() + 8 * window.height() / 1336.0);
        COMPARE_NEAR(card->width(), std::max(title->implicitWidth(), explanation->implicitWidth()) + 36);
        COMPARE_NEAR(card->height(), title->height() + explanation->height() + 8 * window.height() / 1336.0 + 32);
        QQuickItem *empty = item("serviceEmpty");
        // An empty card still builds its title, with empty text.
        QCOMPARE(child(empty, "serviceCardTitle")->property("shownText").toString(), QString());

        saveScreenshot(m_view.get(), QStringLiteral("texts-") + sizeName(window));
    }

    // Text keeps its size in logical pixels at every window size; only the boxes
    // around it follow the design canvas.
    void textSizesAreLogicalPixels_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("1920x1080") << QSize(1920, 1080);
        QTest::newRow("1280x720") << QSize(1280, 720);
        // A window narrower than 1280, to catch text that would scale with the boxes.
        QTest::newRow("800x700") << QSize(800, 700);
    }
    void textSizesAreLogicalPixels()
    {
        QFETCH(QSize, window);
        const struct {
            const char *page, *item, *inner;
            int pixels;
        } expected[] = {
            {"texts", "textCapitalised", nullptr, 25},
            {"texts", "textAsIs", nullptr, 18},
            {"texts", "textMarkup", nullptr, 16},
            {"buttons", "primarySmall", "buttonLabel", 16},
            {"buttons", "primaryMedium", "buttonLabel", 18},
            {"buttons", "primaryLarge", "buttonLabel", 20},
            {"buttons", "secondaryLarge", "buttonLabel", 20},
            {"buttons", "outlineDefault", "buttonLabel", 20},
            {"fields", "labeledField", "fieldLabel", 18},
            {"fields", "labeledField", "labeledFieldInput", 18},
            {"fields", "labeledError", "fieldError", 16},
            {"fields", "primaryField", "primaryFieldInput", 16},
        };
        // The page currently shown. Rows are grouped by page, so the view is rebuilt only when the
        // table moves to another page.
        QString shown;
        for (const auto &e : expected) {
            if (shown != QLatin1String(e.page)) {
                shown = QString::fromLatin1(e.page);
                QVERIFY(show(shown, window));
            }
            QQuickItem *control = item(QString::fromLatin1(e.item));
            QVERIFY2(control, e.item);
            // Rows without an inner name check the control's own font.
            QQuickItem *text = e.inner ? child(control, QString::fromLatin1(e.inner)) : control;
            QVERIFY2(text, e.inner);
            const QFont font = drawnFont(text);
            // Exact pixel sizes, identical at every window size.
            QVERIFY2(font.pixelSize() == e.pixels,
                     qPrintable(QStringLiteral("%1/%2 is %3 px, expected %4")
                                    .arg(e.item, e.inner ? e.inner : "")
                                    .arg(font.pixelSize())
                                    .arg(e.pixels)));
        }
    }

    void richTextSegmentsCallTheirActions()
    {
        QVERIFY(show(QStringLiteral("texts"), QSize(1280, 800)));
        QQuickItem *rich = item("richConsent");
        QQuickItem *label = child(rich, "richTextLabel");
        QVERIFY(label);

        // Find where each segment lies along the first line.
        QHash<QString, QPointF> at;
        // Scans the middle of the label's height in 2 px steps, taking the first point of each
        // link plus 4 px so the click lands inside it.
        const qreal y = label->height() / 2;
        for (qreal x = 0; x < label->width(); x += 2) {
            QString link;
            // linkAt is a QML-side method, reached through the meta-object with named argument
            // types.
            QMetaObject::invokeMethod(label, "linkAt", Q_RETURN_ARG(QString, link), Q_ARG(qreal, x), Q_ARG(qreal, y));
            if (!link.isEmpty() && !at.contains(link))
                at.insert(link, QPointF(x + 4, y));
        }
        QVERIFY2(at.contains("segment1") && at.contains("segment2") && at.contains("segment3"),
                 qPrintable(QStringList(at.keys()).join(',')));
        QString baseLink;
        // 4 px into the label is plain text, with no link.
        QMetaObject::invokeMethod(label, "linkAt", Q_RETURN_ARG(QString, baseLink), Q_ARG(qreal, 4), Q_ARG(qreal, y));
        QVERIFY(baseLink.isEmpty());

        auto clickAt = [&](const QPointF &p) {
            QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, label->mapToScene(p).toPoint());
        };
        // segment3 drives the second action only; segment1 and segment2 both drive the first.
        clickAt(at.value("segment3"));
        QCOMPARE(rich->property("secondTaps").toInt(), 1);
        QCOMPARE(rich->property("firstTaps").toInt(), 0);
        clickAt(at.value("segment1"));
        clickAt(at.value("segment2"));
        QCOMPARE(rich->property("firstTaps").toInt(), 2);
        QCOMPARE(rich->property("secondTaps").toInt(), 1);
    }

    void fields_data() { windowSizes_data(); }
    void fields()
    {
        QFETCH(QSize, window);
        QVERIFY(show(QStringLiteral("fields"), window));
        // Radii scale by the smaller of the two factors: at 1280×800, min(0.667, 0.599) = 0.599,
        // so the primary field's radius is 42 × 0.599 ≈ 25.2.
        const qreal sy = window.height() / 1336.0, sr = std::min(window.width() / 1920.0, sy);

        QQuickItem *primary = item("primaryField");
        // The height of one line in the input's font, part of the expected field height.
        const qreal line3 = QFontMetricsF(child(primary, "primaryFieldInput")->property("font").value<QFont>()).height();
        QVERIFY(primary->height() >= 36 * sy - 0.01);
        // The field takes the larger of 36 × sy and 30 × sy plus one text line, within 1 px.
        COMPARE_NEAR_WITHIN(primary->height(), std::max(36 * sy, 30 * sy + line3), 1.0);
        QQuickItem *primaryOutline = qvariant_cast<QQuickItem *>(child(primary, "primaryFieldInput")->property("background"));
        COMPARE_NEAR(primaryOutline->property("radius").toReal(), 42 * sr);
        QCOMPARE(colorOf(primaryOutline, "border.color"), Colors::neutralGrey500);

        QQuickItem *labeled = item("labeledField");
        QQuickItem *labelText = child(labeled, "fieldLabel");
        QQuickItem *input = child(labeled, "labeledFieldInput");
        const qreal line2 = QFontMetricsF(input->property("font").value<QFont>()).height();
        // The label is inset 5 px on each side, and the input starts 5 × sy below it.
        COMPARE_NEAR(labelText->mapToItem(labeled, QPointF(0, 0)).x(), 5);
        COMPARE_NEAR(labelText->width(), labeled->width() - 10);
        COMPARE_NEAR(input->mapToItem(labeled, QPointF(0, 0)).y(), labelText->height() + 5 * sy);
        // The input is 36 plus one line high, within 1 px: with a 22 px line, 58.
        COMPARE_NEAR_WITHIN(input->height(), 36 + line2, 1.0);
        QCOMPARE(child(labeled, "fieldOutline")->property("radius").toReal(), 12.0);
        QCOMPARE(input->property("leftPadding").toReal(), 12.0);
        QCOMPARE(input->property("topPadding").toReal(), 18.0);

        // The error line sits under the field, in red; the outline takes the error colour while unfocused.
        QQuickItem *error = item("labeledError");
        QQuickItem *errorLine = child(error, "fieldError");
        QQuickItem *errorInput = child(error, "labeledErrorInput");
        QVERIFY(errorLine);
        // The error line starts no higher than the input's bottom edge.
        QVERIFY(errorLine->mapToItem(error, QPointF(0, 0)).y() >= errorInput->mapToItem(error, QPointF(0, errorInput->height())).y());
        QCOMPARE(errorLine->property("color").value<QColor>(), Colors::errorRed500);
        QQuickItem *errorOutline = child(error, "fieldOutline");
        QCOMPARE(colorOf(errorOutline, "border.color"), Colors::errorRed500);

        QQuickItem *counter = child(item("labeledCounter"), "fieldCounter");
        // Left to right by its own characters: no mark leads it.
        QCOMPARE(counter->property("shownText").toString(), QStringLiteral("7/20"));

        saveScreenshot(m_view.get(), QStringLiteral("fields-") + sizeName(window));
        // Once the field has focus its outline returns to neutral grey; the error colour holds
        // only while it is unfocused.
        click(m_view.get(), errorInput);
        QTRY_VERIFY(errorInput->hasActiveFocus());
        QCOMPARE(colorOf(errorOutline, "border.color"), Colors::neutralGrey500);
        saveScreenshot(m_view.get(), QStringLiteral("fields-focused-") + sizeName(window));
    }

    // A hidden password is a password field on the accessibility bus, and what a
    // screen reader (or any program on the bus) reads of it is mask characters.
    void passwordFieldsAreMaskedForScreenReaders()
    {
        // Recording and the password interface are both set up before the page exists, so the
        // fields created with it are covered.
        AccessibilityBus::record();
        PasswordAccessibility::install();
        QVERIFY(show(QStringLiteral("fields"), QSize(1280, 800)));
        // Qt Quick sends its text events only while a screen reader listens.
        ScreenReaderListening::Scope listening;
        // Cleared once listening starts, so only events caused by the test are counted.
        AccessibilityBus::clear();

        QQuickItem *field = item("labeledError");
        QQuickItem *input = item("labeledErrorInput");
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(input);
        QVERIFY(iface);
        QCOMPARE(iface->role(), QAccessible::EditableText);
        QVERIFY(iface->state().passwordEdit);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Password"));
        const QString sixMasks(6, QChar(0x25CF));
        QCOMPARE(iface->text(QAccessible::Value), sixMasks);
        QVERIFY(iface->textInterface());
        QCOMPARE(iface->textInterface()->characterCount(), 6);
        QCOMPARE(iface->textInterface()->text(0, 6), sixMasks);
        // The interface must have a parent, so the field can be reached in the accessibility tree.
        QVERIFY(iface->parent());

        click(m_view.get(), input);
        // End puts the caret after the existing text, so the typing appends: "secret" + "Xq7".
        QTest::keyClick(m_view.get(), Qt::Key_End);
        typeText(m_view.get(), QStringLiteral("Xq7"));
        QCOMPARE(input->property("text").toString(), QStringLiteral("secretXq7"));
        // Nine characters now, still all masks.
        QCOMPARE(iface->text(QAccessible::Value), QString(9, QChar(0x25CF)));
        // The typing reached the bus (as caret moves: all Qt 6.4 sends of an edit); the
        // text events a bridge also gets of an edit go out as mask characters. Nothing on
        // the bus reads the text.
        QVERIFY(AccessibilityBus::eventsOf(input) >= 3);
        // An edit is sent by hand with its old and new text; it must reach the bus masked like the
        // rest.
        AccessibilityBus::sendTextChange(input, QStringLiteral("secretXq"), QStringLiteral("secretXq7"));
        QVERIFY(AccessibilityBus::maskedEventsOf(input, QChar(0x25CF)) >= 3);
        // No recorded event may carry any of the real text, typed or preset.
        for (const AccessibilityBus::Event &event : AccessibilityBus::events()) {
            QVERIFY2(!event.text.contains(QLatin1Char('X')) && !event.text.contains(QLatin1String("secret")),
                     qPrintable(event.text));
        }

        // Shown by its eye, the text is shown to the screen reader too.
        field->setProperty("hidden", false);
        // Once shown, the field is no longer a password edit and its value reads as plain text.
        QVERIFY(!iface->state().passwordEdit);
        QCOMPARE(iface->text(QAccessible::Value), QStringLiteral("secretXq7"));
        // An ordinary field keeps Qt Quick's own interface.
        QAccessibleInterface *plain = QAccessible::queryAccessibleInterface(item("primaryFieldInput"));
        QVERIFY(plain);
        QVERIFY(!plain->state().passwordEdit);
    }

    void primaryFieldLosesFocusOnAClickOutside()
    {
        QVERIFY(show(QStringLiteral("fields"), QSize(1280, 800)));
        QQuickItem *input = item("primaryFieldInput");
        click(m_view.get(), input);
        QTRY_VERIFY(input->hasActiveFocus());
        typeText(m_view.get(), QStringLiteral("btc"));
        QCOMPARE(input->property("text").toString(), QStringLiteral("btc"));
        // A click on an empty part of the page takes the focus away but keeps the typed text.
        click(m_view.get(), item("emptyArea"));
        QTRY_VERIFY(!input->hasActiveFocus());
        QCOMPARE(input->property("text").toString(), QStringLiteral("btc"));
        // A click inside keeps it.
        click(m_view.get(), input);
        QTRY_VERIFY(input->hasActiveFocus());
        // A click 4 px inside the field's right edge must leave the focus where it is.
        QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, input->mapToScene(QPointF(input->width() - 4, 4)).toPoint());
        QVERIFY(input->hasActiveFocus());
    }

    void fieldsAlignByTheLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("right");
        QTest::newRow("ur_PK") << "ur_PK" << true;
        QTest::newRow("ar_AE") << "ar_AE" << true;
        // Only the right-to-left locales, Urdu and Arabic, align right.
        QTest::newRow("en_US") << "en_US" << false;
        QTest::newRow("hi_IN") << "hi_IN" << false;
        QTest::newRow("pt_BR") << "pt_BR" << false;
        QTest::newRow("es_AR") << "es_AR" << false;
        QTest::newRow("ru_RU") << "ru_RU" << false;
    }
    void fieldsAlignByTheLocale()
    {
        QFETCH(QString, locale);
        QFETCH(bool, right);
        setLocale(locale);
        QVERIFY(show(QStringLiteral("fields"), QSize(1280, 800)));
        // Compared as int because the property is read through a QVariant.
        const int expected = right ? Qt::AlignRight : Qt::AlignLeft;
        for (const char *name : {"primaryFieldInput", "labeledFieldInput"}) {
            QQuickItem *input = item(QString::fromLatin1(name));
            QCOMPARE(input->property("effectiveHorizontalAlignment").toInt(), expected);
        }
        // Every field is as high as its padding and its style make it, whatever the
        // script of its hint and text (a fallback font's taller lines stay inside).
        QQuickItem *email = item("labeledFieldInput");
        QQuickItem *password = item("labeledErrorInput");
        // Arabic hint and Arabic text, drawn by a fallback font with taller lines, must not change
        // either field's height.
        email->setProperty("placeholderText", QStringLiteral("أدخل بريدك الإلكتروني"));
        password->setProperty("text", QStringLiteral("كلمة●"));
        const qreal height =
            ControlRules::fieldHeight(email->property("font").value<QFont>(), email->property("topPadding").toReal());
        // The height follows only from the font and the top padding, so both fields must match it
        // exactly.
        QCOMPARE(email->height(), height);
        QCOMPARE(password->height(), height);
        if (locale == QLatin1String("ur_PK"))
            saveScreenshot(m_view.get(), QStringLiteral("fields-ur_PK"));
    }

    void pins_data() { windowSizes_data(); }
    void pins()
    {
        QFETCH(QSize, window);
        QVERIFY(show(QStringLiteral("pins"), window));
        QQuickItem *pin = item("pinEmpty");
        // Each box is 65 high plus 16; six cells of a 72 box and 10 of spacing give 492.
        COMPARE_NEAR(pin->height(), 65 + 16);
        COMPARE_NEAR(pin->width(), 6 * (72 + 10));
        for (int i = 0; i < 6; ++i) {
            QQuickItem *box = child(child(pin, QStringLiteral("pinCell%1").arg(i)), "pinCellBox");
            COMPARE_NEAR(box->width(), 72);
            COMPARE_NEAR(box->height(), 65);
            QCOMPARE(box->property("radius").toReal(), 16.0);
            QCOMPARE(QQmlProperty::read(box, "border.width").toReal(), 2.0);
            // Each 82-wide cell centres its 72 box 5 in: cell 3's box starts at 5 + 3 × 82 = 251.
            COMPARE_NEAR(box->mapToItem(pin, QPointF(0, 0)).x(), 5 + i * 82);
        }

        QQuickItem *partial = item("pinPartial");
        QQuickItem *filledBox = child(child(partial, "pinCell0"), "pinCellBox");
        QQuickItem *emptyBox = child(child(partial, "pinCell4"), "pinCellBox");
        // Waited for, since the filled box may take frames to reach white; empty boxes stay fully
        // transparent.
        QTRY_COMPARE(colorOf(filledBox, "color"), QColor(Qt::white));
        QCOMPARE(colorOf(emptyBox, "color").alpha(), 0);
        QCOMPARE(colorOf(filledBox, "border.color"), Colors::neutralGrey400);

        // The error flag: red borders on the filled boxes and red digits.
        QQuickItem *error = item("pinError");
        QQuickItem *errorBox = child(child(error, "pinCell2"), "pinCellBox");
        // The error flag colours filled borders red 300 and digits red 600; clearing it restores
        // grey 400 and grey 900.
        QTRY_COMPARE(colorOf(errorBox, "border.color"), Colors::errorRed300);
        QCOMPARE(error->property("characterColor").value<QColor>(), Colors::errorRed600);
        saveScreenshot(m_view.get(), QStringLiteral("pins-") + sizeName(window));
        error->setProperty("error", false);
        QTRY_COMPARE(colorOf(errorBox, "border.color"), Colors::neutralGrey400);
        QCOMPARE(error->property("characterColor").value<QColor>(), Colors::neutralGrey900);

        QQuickItem *circle = child(child(item("pinCircle"), "pinCell0"), "pinCellBox");
        // The circle style uses radius 12 in place of 16.
        QCOMPARE(circle->property("radius").toReal(), 12.0);
    }

    void typingTheSixthDigitReleasesFocusAndCompletesOnce()
    {
        QVERIFY(show(QStringLiteral("pins"), QSize(1280, 800)));
        QQuickItem *pin = item("pinTyped");
        auto *controller = pin->property("controller").value<PinFieldController *>();
        QVERIFY(controller);
        ManualUiClock clock;
        // A manual clock, so the completion delay advances only through advance().
        controller->setClock(&clock);
        QQuickItem *input = findItem(pin, QStringLiteral("pinTypedInput"), false);
        // The field takes the focus by itself once shown.
        QTRY_VERIFY(input->hasActiveFocus());

        QSignalSpy changed(controller, &PinFieldController::changed);
        QSignalSpy completed(controller, &PinFieldController::completed);
        typeText(m_view.get(), QStringLiteral("12345"));
        // One change per digit.
        QCOMPARE(changed.count(), 5);
        QVERIFY(input->hasActiveFocus());
        // The next cell has the next-cell border while the field has the focus.
        QTRY_COMPARE(colorOf(child(child(pin, "pinCell5"), "pinCellBox"), "border.color"), Colors::neutralGrey700);
        // Five digits never complete, however long the wait.
        clock.advance(1000);
        QCOMPARE(completed.count(), 0);

        QTest::keyClick(m_view.get(), Qt::Key_6);
        QCOMPARE(changed.count(), 6);
        QCOMPARE(changed.last().first().toString(), QStringLiteral("123456"));
        // The sixth digit gives up the focus at once, before completion fires.
        QVERIFY(!input->hasActiveFocus());
        clock.advance(299);
        QCOMPARE(completed.count(), 0);
        clock.advance(1);
        // Completion fires 300 ms after the sixth digit: nothing at 299 ms, then exactly once at
        // 300.
        QCOMPARE(completed.count(), 1);
        QCOMPARE(completed.first().first().toString(), QStringLiteral("123456"));
        clock.advance(1000);
        // A further second must not fire it again.
        QCOMPARE(completed.count(), 1);
        // Detached before the clock on the stack is destroyed, since the controller's page lives
        // until cleanup().
        controller->setClock(nullptr);
    }

    void longPressPastesTheFirstSixCharacters()
    {
        QVERIFY(show(QStringLiteral("pins"), QSize(1280, 800)));
        QQuickItem *pin = item("pinEmpty");
        // Surrounding spaces and eight digits: the expected 987654 drops the spaces and keeps the
        // first six digits.
        QGuiApplication::clipboard()->setText(QStringLiteral(" 98765432 "));
        const QPoint p = centreOf(pin);
        QTest::mousePress(m_view.get(), Qt::LeftButton, {}, p);
        // The confirmation is awaited while the button is still held, as a long press opens it;
        // the release comes after.
        QQuickItem *paste = waitForItem(m_view.get(), QStringLiteral("pasteConfirmButton"), 3000);
        QTest::mouseRelease(m_view.get(), Qt::LeftButton, {}, p);
        QVERIFY(paste);
        QCOMPARE(item("pastePinCode")->property("shownText").toString(), QStringLiteral("987654"));
        saveScreenshot(m_view.get(), QStringLiteral("pins-paste-confirmation"));
        click(m_view.get(), paste);
        auto *controller = pin->property("controller").value<PinFieldController *>();
        QCOMPARE(controller->text(), QStringLiteral("987654"));
        // Confirming fills the field and closes the confirmation.
        QTRY_VERIFY(!findItem(m_view.get(), QStringLiteral("pasteConfirmButton")));
    }

    void pinRowFollowsTheLanguage()
    {
        setLocale(QStringLiteral("ur_PK"));
        QVERIFY(show(QStringLiteral("pins"), QSize(1280, 800)));
        QQuickItem *pin = item("pinPartial");
        QQuickItem *first = child(pin, "pinCell0");
        QQuickItem *last = child(pin, "pinCell5");
        // In Urdu the first cell stands right of the last, so the row reads right to left.
        QVERIFY(first->mapToScene(QPointF(0, 0)).x() > last->mapToScene(QPointF(0, 0)).x());
        saveScreenshot(m_view.get(), QStringLiteral("pins-ur_PK"));
    }

    void header_data() { windowSizes_data(); }
    void header()
    {
        QFETCH(QSize, window);
        QVERIFY(show(QStringLiteral("header"), window));
        const qreal sx = window.width() / 1920.0, sy = window.height() / 1336.0;
        // Windows 1366 wide and up get the desktop layout; headerAtTheDesktopEdge checks both
        // sides of that width.
        const bool desktop = window.width() >= 1366;
        QQuickItem *header = item("headerWithSearch");
        QQuickItem *divider = child(header, "headerDivider");
        QCOMPARE(divider->height(), 1.0);
        QCOMPARE(divider->width(), header->width());
        QCOMPARE(colorOf(divider, "color"), Colors::neutralGrey300);
        QQuickItem *search = child(header, "headerSearchBox");
        // At 1280 wide the search box is 626 × 0.667 ≈ 417.3.
        COMPARE_NEAR(search->width(), 626 * sx);
        COMPARE_NEAR(search->height(), 44);
        QCOMPARE(search->property("radius").toReal(), 42.0);
        QQuickItem *avatar = child(header, "headerAvatar");
        QCOMPARE(avatar->width(), 40.0);
        QCOMPARE(colorOf(avatar, "color"), Colors::alternativeViolet500);
        QCOMPARE(child(header, "headerAvatarInitial")->property("text").toString(), QStringLiteral("S"));
        QCOMPARE(child(header, "headerTitle")->property("shownText").toString(), QStringLiteral("Transactions"));
        QQuickItem *row = child(header, "headerRow");
        // Inset 32 × sy on desktop, 16 × sy otherwise: at 1280×800, 16 × 0.599 ≈ 9.58.
        COMPARE_NEAR(row->x(), (desktop ? 32 : 16) * sy);
        COMPARE_NEAR(row->y(), 24 * sy);
        // Only narrower windows have the menu button.
        QCOMPARE(findItem(header, QStringLiteral("headerMenuButton")) != nullptr, !desktop);
        // The search box stands midway between the title and the avatar.
        QQuickItem *title = child(header, "headerTitle");
        const qreal leftGap = search->mapToScene(QPointF(0, 0)).x() - title->mapToScene(QPointF(title->width(), 0)).x();
        const qreal rightGap = avatar->mapToScene(QPointF(0, 0)).x() - search->mapToScene(QPointF(search->width(), 0)).x()
                               - (desktop ? 0 : 0);
        // The gaps either side of the search box agree within 1 px on desktop and 9 px otherwise.
        COMPARE_NEAR_WITHIN(leftGap, rightGap, desktop ? 1.0 : 9.0);

        QQuickItem *home = item("headerHome");
        QVERIFY(!findItem(home, QStringLiteral("headerSearchBox")));
        QCOMPARE(child(home, "headerAvatarInitial")->property("text").toString(), QString());
        QQuickItem *homeAvatar = child(home, "headerAvatar");
        // Layouts place their items on whole pixels.
        COMPARE_NEAR_WITHIN(homeAvatar->mapToItem(home, QPointF(40, 0)).x(),
                            home->width() - (desktop ? 32 : 16) * sy - (desktop ? 0 : 8), 0.5);

        QQuickItem *field = child(header, "headerSearchField");
        click(m_view.get(), field);
        typeText(m_view.get(), QStringLiteral("eth"));
        // lastSearch holds what was typed into the search field.
        QCOMPARE(header->property("lastSearch").toString(), QStringLiteral("eth"));
        // Icon and text stand in the middle of the box, whatever the text's length.
        QQuickItem *searchContent = field->parentItem();
        // The icon and text are centred in the box within 1 px and stay narrower than it.
        COMPARE_NEAR_WITHIN(searchContent->mapToScene(QPointF(searchContent->width() / 2, 0)).x(),
                            search->mapToScene(QPointF(search->width() / 2, 0)).x(), 1.0);
        QVERIFY(searchContent->width() < search->width());
        click(m_view.get(), avatar);
        QCOMPARE(header->property("avatarClicks").toInt(), 1);
        if (!desktop) {
            click(m_view.get(), child(header, "headerMenuButton"));
            QCOMPARE(header->property("menuPresses").toInt(), 1);
        }
        saveScreenshot(m_view.get(), QStringLiteral("header-") + sizeName(window));
    }

    void headerAtTheDesktopEdge_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("menu");
        QTest::newRow("1365") << 1365 << true;
        QTest::newRow("1366") << 1366 << false;
    }
    void headerAtTheDesktopEdge()
    {
        QFETCH(int, width);
        QFETCH(bool, menu);
        QVERIFY(show(QStringLiteral("header"), QSize(width, 800)));
        QQuickItem *header = item("headerHome");
        QCOMPARE(findItem(header, QStringLiteral("headerMenuButton")) != nullptr, menu);
        // At 1365 the menu shows and the inset is 16 × 800/1336 ≈ 9.58; at 1366 it is 32 ×
        // 800/1336 ≈ 19.16.
        COMPARE_NEAR(child(header, "headerRow")->x(), (menu ? 16 : 32) * 800 / 1336.0);
    }

    void avatarMarginsFollowTheLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<qreal>("left");
        QTest::newRow("ur_PK") << "ur_PK" << 8.0;
        QTest::newRow("en_US") << "en_US" << 0.0;
    }
    void avatarMarginsFollowTheLocale()
    {
        QFETCH(QString, locale);
        QFETCH(qreal, left);
        setLocale(locale);
        QVERIFY(show(QStringLiteral("header"), QSize(1280, 800)));
        QQuickItem *avatar = child(item("headerHome"), "headerAvatar");
        // In Urdu the avatar has 8 px on its left, in English none.
        QCOMPARE(avatar->x(), left);
        // Its container is the margin plus the 40 avatar plus 8 on the other side: 56 in Urdu, 48
        // in English.
        QCOMPARE(avatar->parentItem()->width(), left + 40 + 8);
        if (locale == QLatin1String("ur_PK"))
            saveScreenshot(m_view.get(), QStringLiteral("header-ur_PK"));
    }

    void headerReadsTheHeldUserName_data()
    {
        QTest::addColumn<QVariant>("userName");
        QTest::addColumn<QString>("initial");
        QTest::newRow("small letters") << QVariant("alice") << "A";
        QTest::newRow("empty") << QVariant("") << "";
        // With no user name, the held name and the initial are both empty.
        QTest::newRow("absent") << QVariant() << "";
    }
    void headerReadsTheHeldUserName()
    {
        QFETCH(QVariant, userName);
        QFETCH(QString, initial);
        FakeConnectivity connectivity;
        MyApp::Options options;
        options.connectivity = &connectivity;
        // A whole app instance with fake connectivity, so the header can read a real session
        // cubit.
        MyApp app(options);
        Session session;
        session.details = SessionDetails{};
        if (userName.isValid())
            session.details->userName = ParametersModel{QStringLiteral("username"), userName.toString()};
        app.sessionCubit()->onUpdateSession(session);
        // ControlRules exposes the held name; an absent one reads as the empty string, as
        // QVariant().toString() gives.
        QCOMPARE(ControlRules::instance()->sessionUserName(), userName.toString());

        // Built directly, without show(): the header is read right after the page loads, with no
        // window exposed.
        m_view = std::make_unique<QQuickView>();
        m_view->engine()->addImportPath(QStringLiteral("qrc:/"));
        m_view->resize(1280, 800);
        m_view->setInitialProperties({{QStringLiteral("page"), QStringLiteral("header")}});
        m_view->setSource(QUrl::fromLocalFile(galleryFile()));
        QQuickItem *header = findItem(m_view->rootObject(), QStringLiteral("headerSession"));
        QVERIFY(header);
        // The initial is the name's first letter capitalised, "alice" giving "A"; an empty name
        // gives none.
        QCOMPARE(findItem(header, QStringLiteral("headerAvatarInitial"))->property("text").toString(), initial);
        // A view that reads the held session follows it: a claimed user name shows at once.
        Session other;
        other.details = SessionDetails{};
        other.details->userName = ParametersModel{QStringLiteral("username"), QStringLiteral("zed")};
        app.sessionCubit()->onUpdateSession(other);
        QCOMPARE(findItem(header, QStringLiteral("headerAvatarInitial"))->property("text").toString(),
                 QStringLiteral("Z"));
        // The view goes while the app is still alive, before the app it reads from is destroyed at
        // the end of the scope.
        m_view.reset();
    }

    void serviceCardFillsItsWidthInArabic()
    {
        setLocale(QStringLiteral("ar_AE"));
        QVERIFY(show(QStringLiteral("texts"), QSize(1280, 800)));
        // In Arabic the card's implicit width fills the 1280 window rather than following its
        // content.
        QCOMPARE(item("serviceByUsername")->implicitWidth(), 1280.0);
    }

    void dialogs_data() { windowSizes_data(); }
    void dialogs()
    {
        QFETCH(QSize, window);
        QVERIFY(show(QStringLiteral("dialogs"), window));
        const qreal sx = window.width() / 1920.0, sy = window.height() / 1336.0;
        QQuickItem *loading = item("galleryLoading");
        // The loading box stays 48 square at every size, while its radius and animation scale.
        QCOMPARE(loading->width(), 48.0);
        QCOMPARE(loading->height(), 48.0);
        COMPARE_NEAR(child(loading, "loadingBox")->property("radius").toReal(), 6 * std::min(sx, sy));
        QQuickItem *animation = child(loading, "loadingAnimation");
        COMPARE_NEAR(animation->width(), 24 * sx);
        COMPARE_NEAR(animation->height(), 24 * sy);

        for (const char *name : {"galleryInternalSend", "galleryAddressSend"}) {
            QQuickItem *send = item(QString::fromLatin1(name));
            // Both send dialogs keep 350 square and radius 16 at every window size.
            QCOMPARE(send->width(), 350.0);
            QCOMPARE(send->height(), 350.0);
            QCOMPARE(send->property("radius").toReal(), 16.0);
            QCOMPARE(child(send, "sendProgressAnimation")->width(), 150.0);
            QCOMPARE(child(send, "sendProgressTitle")->property("shownText").toString(),
                     QStringLiteral("Transaction in progress..."));
        }
        QCOMPARE(child(item("galleryInternalSend"), "sendProgressMessage")->property("shownText").toString(),
                 QStringLiteral("Your transaction is currently in progress!"));
        QVERIFY(child(item("galleryAddressSend"), "sendProgressMessage")
                    ->property("shownText").toString().contains(QStringLiteral("verified by the blockchain")));
        // Gives the animations 400 ms to draw before the screenshot.
        QTest::qWait(400);
        saveScreenshot(m_view.get(), QStringLiteral("dialogs-") + sizeName(window));
    }

    void animationsMove()
    {
        QVERIFY(show(QStringLiteral("lottie"), QSize(1280, 800)));
        const QStringList names = {"lottieLoading", "lottieSend", "lottieSplash"};
        QList<QQuickItem *> boxes;
        for (const QString &name : names) {
            boxes << item(name);
            QVERIFY(boxes.last());
            QTRY_COMPARE(boxes.last()->property("status").toInt(), 2);
        }
        // The splash plays once, so every first frame is taken before any wait.
        QList<QImage> first;
        // All first frames are taken before any waiting, since the splash plays once and may end
        // during a wait.
        for (QQuickItem *box : std::as_const(boxes))
            first << crop(m_view.get(), box);
        for (int i = 0; i < boxes.size(); ++i) {
            // Each box must change within 2 s of its first frame.
            QTRY_VERIFY2_WITH_TIMEOUT(crop(m_view.get(), boxes[i]) != first[i], qPrintable(names[i]), 2000);
            // Not a blank frame: something other than white is drawn.
            const QImage later = crop(m_view.get(), boxes[i]);
            bool coloured = false;
            // Every second pixel in both directions; one that is not white is enough.
            for (int y = 0; y < later.height() && !coloured; y += 2)
                for (int x = 0; x < later.width() && !coloured; x += 2)
                    coloured = later.pixelColor(x, y) != QColor(Qt::white);
            QVERIFY2(coloured, qPrintable(names[i]));
        }
        saveScreenshot(m_view.get(), QStringLiteral("animations"));
    }

    // The real window: the toast layer above an open, dimming dialog.
    void toastStandsAboveADialog()
    {
        // The shared router is reset before and after, so this and later tests start from the
        // initial route.
        appRouter()->resetToInitial();
        FakeConnectivity connectivity;
        MyApp::Options options;
        options.connectivity = &connectivity;
        options.prepareWindow = false;
        MyApp app(options);
        QQmlApplicationEngine engine;
        QQuickWindow *window = app.start(engine);
        QVERIFY(window);
        window->resize(1280, 800);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // Waits until Design reports the resized width, so sizes measured below are for 1280.
        QTRY_COMPARE(Design::instance()->windowWidth(), 1280.0);

        // The returned id is what closeLoading takes to dismiss this dialog.
        const int progress = Utils::showTransactionLoading(false);
        QQuickItem *dialog = waitForItem(window, QStringLiteral("sendProgressDialog"));
        QVERIFY(dialog);
        // The dialog's centre, 175,175 of its 350 box, stands at the window's centre 640,400
        // within 1 px.
        COMPARE_NEAR_WITHIN(dialog->mapToScene(QPointF(175, 175)).x(), 640, 1);
        COMPARE_NEAR_WITHIN(dialog->mapToScene(QPointF(175, 175)).y(), 400, 1);

        ToastQueue::instance()->toast(QStringLiteral("network error"), ToastKind::error);
        QQuickItem *box = waitForItem(window, QStringLiteral("toastBox"));
        QVERIFY(box);
        QTRY_COMPARE(box->opacity(), 1.0);
        const qreal sy = 800 / 1336.0;
        // The toast's bottom stands 50 + 10 × sy above the window's bottom: 50 + 5.99 ≈ 55.99.
        COMPARE_NEAR_WITHIN(window->height() - box->mapToScene(QPointF(0, box->height())).y(), 50 + 10 * sy, 0.5);
        COMPARE_NEAR_WITHIN(box->mapToScene(QPointF(box->width() / 2, 0)).x(), 640, 0.5);
        QCOMPARE(findItem(box, QStringLiteral("toastMessage"))->property("text").toString(), QStringLiteral("Network error"));

        const QImage shot = window->grabWindow();
        const QPoint inToast = box->mapToScene(QPointF(3, box->height() / 2)).toPoint();
        // name() compares RGB only, ignoring alpha.
        QCOMPARE(shot.pixelColor(inToast).name(), Colors::errorRed50.name());
        // Beside the toast the page lies under the 10 % black of the progress dialog.
        const QColor dimmed = shot.pixelColor(QPoint(10, window->height() - 10));
        // The dimmed page reads red between 215 and 240, darker than white but still light.
        QVERIFY2(dimmed.red() < 240 && dimmed.red() > 215, qPrintable(dimmed.name()));
        saveScreenshot(window, QStringLiteral("main-toast-over-send-progress"));

        // Each dialog is closed by its id, so the next one is the only one open.
        QVERIFY(Utils::closeLoading(progress));
        const int loading = Utils::showLoading();
        QQuickItem *loadingDialog = waitForItem(window, QStringLiteral("loadingDialog"));
        QVERIFY(loadingDialog);
        // The loading dialog's centre, 24,24 of its 48 box, stands at the window's horizontal
        // centre.
        COMPARE_NEAR_WITHIN(loadingDialog->mapToScene(QPointF(24, 24)).x(), 640, 1);
        QTest::qWait(300);
        saveScreenshot(window, QStringLiteral("main-loading"));
        QVERIFY(Utils::closeLoading(loading));
        appRouter()->resetToInitial();
    }

};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    // Test mode sends writable standard locations to test folders, away from the user's own.
    QStandardPaths::setTestModeEnabled(true);
    TestControls test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_controls.moc"
