/*
 * Checks which font families Qt actually uses to draw text in each locale, by laying the text out
 * and reading each glyph run's family. The whole case is skipped unless Inter and three Noto
 * families are installed. The first test relies on running before any other sets a locale; later
 * tests check the fallback list for each locale, and which family draws each script sample after
 * ScriptFonts::apply.
 */
#include "lang/localization.h"
#include "lang/script_fonts.h"

#include <QFontDatabase>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QRawFont>
#include <QTest>
#include <QTextLayout>

namespace {
// The families that actually draw the text, as a text item would lay it out.
QStringList drawnWith(const QFont &font, const QString &text)
{
    // A single line laid out with no width limit. Each glyph run names the font that drew it, and
    // families are kept in run order with case-insensitive duplicates dropped.
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList families;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        const QString family = run.rawFont().familyName();
        if (!families.contains(family, Qt::CaseInsensitive))
            families << family;
    }
    return families;
}

// Inter at the given pixel size, leaving any other script to the fallback families.
QFont sized(int pixels)
{
    QFont font(QStringLiteral("Inter"));
    font.setPixelSize(pixels);
    return font;
}

bool containsFamily(const QStringList &families, const QString &family)
{
    return families.contains(family, Qt::CaseInsensitive);
}
} // namespace

class TestScriptFonts : public QObject {
    Q_OBJECT
private slots:
    // A QSKIP in initTestCase skips every test in the case.
    void initTestCase()
    {
        const QStringList installed = QFontDatabase::families();
        for (const char *family : {"Inter", "Noto Sans Arabic", "Noto Nastaliq Urdu", "Noto Sans Devanagari"}) {
            if (!installed.contains(QString::fromLatin1(family), Qt::CaseInsensitive))
                QSKIP(qPrintable(QStringLiteral("%1 is not installed (scripts/install-deps.sh installs fonts-inter "
                                                "and fonts-noto-core)").arg(QString::fromLatin1(family))));
        }
    }

    // Runs first: the start locale is the first one the process sets.
    void theStartLocaleChoosesForTheRun()
    {
        const QString urdu = QStringLiteral("سیشن ختم ہو گیا ہے");
        Localization::setCurrentLocale(QStringLiteral("ur_PK"));
        QVERIFY2(containsFamily(drawnWith(sized(19), urdu), QStringLiteral("Noto Nastaliq Urdu")),
                 qPrintable(drawnWith(sized(19), urdu).join(u',')));
        // Every text of the run keeps one hand, also those first drawn after a change.
        Localization::setCurrentLocale(QStringLiteral("ar_AE"));
        // After the switch to Arabic, the same Urdu text at a new size is still drawn in Nastaliq.
        QVERIFY(containsFamily(drawnWith(sized(17), urdu), QStringLiteral("Noto Nastaliq Urdu")));
        Localization::setCurrentLocale(QStringLiteral("en_US"));
    }

    void urduAloneGetsNastaliq()
    {
        QCOMPARE(ScriptFonts::fallbacksFor(QStringLiteral("ur_PK")).first(), QStringLiteral("Noto Nastaliq Urdu"));
        // Only ur_PK gets Nastaliq; the lowercase spelling ur_pk does not.
        for (const char *locale : {"en_US", "ar_AE", "hi_IN", "ru_RU", "ur_pk"})
            QVERIFY(!ScriptFonts::fallbacksFor(QString::fromLatin1(locale)).contains(QStringLiteral("Noto Nastaliq Urdu")));
    }

    void eachScriptIsDrawnByItsFamily_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("family");
        QTest::newRow("Arabic") << "ar_AE" << "الرئيسية" << "Noto Sans Arabic";
        // Urdu letters in the Arabic locale draw with the Arabic family, while Latin text and
        // Devanagari in the Urdu locale keep Inter and the Devanagari family.
        QTest::newRow("Urdu in Arabic") << "ar_AE" << "ڈیش بورڈ" << "Noto Sans Arabic";
        QTest::newRow("Hindi") << "hi_IN" << "डैशबोर्ड" << "Noto Sans Devanagari";
        QTest::newRow("Russian") << "ru_RU" << "Приборная панель" << "Inter";
        QTest::newRow("Latin in Urdu") << "ur_PK" << "2FA" << "Inter";
        QTest::newRow("Urdu") << "ur_PK" << "ڈیش بورڈ" << "Noto Nastaliq Urdu";
        QTest::newRow("Hindi in Urdu") << "ur_PK" << "डैशबोर्ड" << "Noto Sans Devanagari";
    }
    void eachScriptIsDrawnByItsFamily()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(QString, family);
        QVERIFY(ScriptFonts::apply(locale));
        // A size no other row uses: a font Qt has not resolved before.
        static int pixels = 30;
        // The static counter is shared by every row, so the rows get 30, 31, 32 and so on pixels,
        // one new size per row.
        const QStringList drawn = drawnWith(sized(pixels++), text);
        QVERIFY2(containsFamily(drawn, family), qPrintable(drawn.join(u',')));
    }
};

QTEST_MAIN(TestScriptFonts)
#include "tst_script_fonts.moc"
