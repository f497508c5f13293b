/*
 * Data-driven QTest cases for the shared text helpers and the button measures: each *_data slot
 * fills a table of rows, and its paired slot fetches them by column name and compares the helper's
 * result. The text cases cover capitalization, direction marks, what a screen reader gets, the
 * address field's trimming, the verbatim font choice, paragraph direction, even wrapping, initials
 * and rich-text segments. The button cases set the window size on the shared Design instance
 * before building a ButtonMetrics, because each row's expected numbers depend on that size.
 */
#include "core/constants/app_styles.h"
#include "core/constants/my_colors.h"
#include "presentation/common_widgets/address_validator.h"
#include "presentation/common_widgets/button_metrics.h"
#include "presentation/common_widgets/text_helper.h"

#include "drawn_as_typed.h"
#include "presentation/enums/control_enums.h"
#include "responsive.h"

#include <QGlyphRun>
#include <QSignalSpy>
#include <QTest>
#include <QTextLayout>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

// The text rules of the shared controls and the button measures.
class TestTextHelper : public QObject {
    Q_OBJECT
private slots:
    // Only the first character is raised, so a digit, a blank or a caseless script leaves the text
    // as is, and "eTH" becomes "ETH". The last two rows hold characters outside the basic plane,
    // stored as surrogate pairs, so the rule has to work on the whole code point rather than on
    // one QChar.
    void capitalizeFirst_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("small letters") << "send money" << "Send money";
        QTest::newRow("all capitals stay") << "ALL" << "ALL";
        QTest::newRow("eTH") << "eTH" << "ETH";
        QTest::newRow("digit first") << "1st place" << "1st place";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("blank first") << " abc" << " abc";
        QTest::newRow("one letter") << "a" << "A";
        QTest::newRow("cyrillic") << QString::fromUtf8("привет") << QString::fromUtf8("Привет");
        QTest::newRow("arabic has no case") << QString::fromUtf8("مرحبا") << QString::fromUtf8("مرحبا");
        QTest::newRow("outside the basic plane") << QString::fromUtf8("\U0001D41A") << QString::fromUtf8("\U0001D41A");
        QTest::newRow("deseret small letter") << QString::fromUtf8("\U00010428x") << QString::fromUtf8("\U00010400x");
    }
    void capitalizeFirst()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(TextHelper::capitalizeFirst(text), shown);
        // With its second argument true, displayText applies the same capitalization. With false
        // it returns the text untouched; the Auto direction adds no mark even to the Arabic row.
        QCOMPARE(TextHelper::displayText(text, true, Qt::LayoutDirectionAuto), shown);
        QCOMPARE(TextHelper::displayText(text, false, Qt::LayoutDirectionAuto), text);
    }

    // A direction is led by its mark where the text's own letters would take the
    // other one; a text that takes it already has no mark, which has no glyph in
    // the Latin font and would bring the fallback's (Nastaliq's) tall line.
    void directionLeadsWithItsMark_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("direction");
        QTest::addColumn<QString>("shown");
        // These are the left-to-right and right-to-left marks that displayText may put in front of
        // the text.
        const QString lrm(QChar(0x200E)), rlm(QChar(0x200F));
        const QString urdu = QStringLiteral("جاری");
        QTest::newRow("an address left to right") << QStringLiteral("0x12") << int(Qt::LeftToRight) << QStringLiteral("0x12");
        QTest::newRow("a figure left to right") << QStringLiteral("60,000.00") << int(Qt::LeftToRight)
                                                << QStringLiteral("60,000.00");
        // Urdu letters lead right to left on their own, so asking for left to right needs the
        // leading mark. The trailing digit does not change that.
        QTest::newRow("Urdu letters left to right") << urdu + QStringLiteral(" 2") << int(Qt::LeftToRight)
                                                    << lrm + urdu + QStringLiteral(" 2");
        QTest::newRow("Latin letters right to left") << QStringLiteral("abc") << int(Qt::RightToLeft) << rlm + "abc";
        // A figure has no strong letter, so right to left still takes the mark. Only text that
        // already begins with right-to-left letters goes without one.
        QTest::newRow("a figure right to left") << QStringLiteral("-5%") << int(Qt::RightToLeft) << rlm + "-5%";
        QTest::newRow("Urdu letters right to left") << urdu << int(Qt::RightToLeft) << urdu;
        QTest::newRow("empty") << QString() << int(Qt::RightToLeft) << QString();
    }
    void directionLeadsWithItsMark()
    {
        QFETCH(QString, text);
        QFETCH(int, direction);
        QFETCH(QString, shown);
        const QString drawn = TextHelper::displayText(text, false, direction);
        QCOMPARE(drawn, shown);
        // isRightToLeft follows the first strong character, so it must be true exactly when right
        // to left was asked for a non-empty text, either through the mark or through the text's
        // own first letter.
        QCOMPARE(drawn.isRightToLeft(), direction == Qt::RightToLeft && !text.isEmpty());
        // spokenText removes the mark again, so the round trip gives back the caller's text.
        QCOMPARE(TextHelper::spokenText(drawn, direction), text);
    }

    // What a screen reader reads is what is drawn: neither the mark that sets the
    // paragraph's direction nor, for an address, a character that draws nothing.
    void spokenTextIsTheTextDrawn_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("direction");
        QTest::addColumn<bool>("verbatim");
        QTest::addColumn<QString>("spoken");
        const QString address = QStringLiteral("bc1qxy2kgdygjrsqtzq2n0yrf2493p83kkf");
        // The address is followed by an override, a zero-width space, a byte-order mark, an
        // isolate initiator and a left-to-right mark, mixed in with visible letters. None of these
        // characters draws anything.
        const QString planted = address + QChar(0x202E) + QStringLiteral("jhx0") + QChar(0x200B) + QStringLiteral("wlh")
            + QChar(0xFEFF) + QChar(0x2066) + QChar(0x200E);
        QTest::newRow("left to right") << address << int(Qt::LeftToRight) << true << address;
        QTest::newRow("right to left") << QStringLiteral("abc") << int(Qt::RightToLeft) << false << QStringLiteral("abc");
        QTest::newRow("following the language") << address << int(Qt::LayoutDirectionAuto) << true << address;
        // Read as verbatim, only the visible letters remain, in their typed order after the
        // address.
        QTest::newRow("an address holding what draws nothing")
            << planted << int(Qt::LeftToRight) << true << address + QStringLiteral("jhx0wlh");
        // A message keeps its joiners (an emoji sequence, a Persian word): only direction controls go.
        QTest::newRow("a message keeps its joiners")
            << QStringLiteral("a") + QChar(0x200D) + QStringLiteral("b") + QChar(0x202E) << int(Qt::LeftToRight) << false
            << QStringLiteral("a") + QChar(0x200D) + QStringLiteral("b");
        QTest::newRow("empty") << QString() << int(Qt::LeftToRight) << true << QString();
        // One line, no blank at either end, single blanks between words.
        QTest::newRow("a line break and its indent")
            << QStringLiteral("Welcome back\n alice.korvalent") << int(Qt::LayoutDirectionAuto) << false
            << QStringLiteral("Welcome back alice.korvalent");
        QTest::newRow("a lead's trailing blank")
            << QStringLiteral("Transaction type: ") << int(Qt::LayoutDirectionAuto) << false
            << QStringLiteral("Transaction type:");
        // Right to left adds a mark to what is drawn, yet the spoken text still collapses the
        // double blank. The equality check below does not run for this row.
        QTest::newRow("a double blank") << QStringLiteral("0.00084  ETH") << int(Qt::RightToLeft) << false
                                        << QStringLiteral("0.00084 ETH");
    }
    void spokenTextIsTheTextDrawn()
    {
        QFETCH(QString, text);
        QFETCH(int, direction);
        QFETCH(bool, verbatim);
        QFETCH(QString, spoken);
        // The fifth argument marks the text as verbatim. For the left-to-right rows, drawn must
        // already equal spoken, so displayText itself drops the direction controls, and in
        // verbatim text every character that draws nothing.
        const QString drawn = TextHelper::displayText(text, false, direction, false, verbatim);
        QCOMPARE(TextHelper::spokenText(drawn, direction), spoken);
        // Latin letters left to right need no mark.
        if (direction == Qt::LeftToRight)
            QCOMPARE(drawn, spoken);
    }

    // An address field takes what comes in without the blanks and the characters
    // that draw nothing at its ends, the caret staying after the same character;
    // what stands inside stays for the rule to refuse; nothing is refused here.
    void addressFieldKeepsWhatDraws_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("pos");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<int>("keptPos");
        // The ideographic space, the filler and the braille blank all come out when they stand at
        // an end, as the rows below show.
        const QString rlo(QChar(0x202E)), zwsp(QChar(0x200B)), bom(QChar(0xFEFF)), nbsp(QChar(0x00A0)),
            braille(QChar(0x2800)), ideographic(QChar(0x3000)), filler(QChar(0x3164));
        QTest::newRow("nothing to take out") << "bc1qxy" << 6 << "bc1qxy" << 6;
        // Ten letters are followed by three invisible characters. The caret at 13 moves back to
        // 10, right after the last kept letter.
        QTest::newRow("pasted at the end") << "kkfjhx0wlh" + rlo + zwsp + braille << 13 << "kkfjhx0wlh" << 10;
        // Caret 4 sits after "ab" (space, no-break space, a, b). Two leading characters go, so the
        // caret becomes 2 and still follows the b.
        QTest::newRow("blanks at both ends, caret inside")
            << " " + nbsp + "abc" + ideographic + filler << 4 << "abc" << 2;
        // Caret 1 lies inside the removed prefix, so it goes to 0, the start of what is kept.
        QTest::newRow("caret among the leading blanks") << nbsp + braille + "abc" << 1 << "abc" << 0;
        // The byte-order mark and zero-width space inside the text stay for the validation rule to
        // refuse. Only the trailing space and no-break space go, and caret 7 is unchanged because
        // nothing before it is removed.
        QTest::newRow("inside, kept") << "ab" + bom + "cd" + zwsp + "ef " + nbsp << 7 << "ab" + bom + "cd" + zwsp + "ef"
                                      << 7;
        QTest::newRow("a space inside, kept") << "ab cd" << 3 << "ab cd" << 3;
        // Caret 5 falls after the trailing newline, so once both ends are trimmed it stands at 2,
        // the end of "ab".
        QTest::newRow("line and paragraph separators, tab, newline at the ends")
            << QString(QChar(0x2028)) + "\tab\n" + QChar(0x2029) << 5 << "ab" << 2;
        // Everything is removed, leaving an empty text with the caret at 0. The result is still
        // Acceptable, since this step refuses nothing.
        QTest::newRow("only what draws nothing") << rlo + zwsp + " " << 3 << "" << 0;
        // The tag character takes two QChars, so both halves of the surrogate pair must go
        // together. Caret 4, at the end, comes back to 2.
        QTest::newRow("a tag character outside the basic plane at the end")
            << QString("xy") + QString::fromUcs4(U"\U000E0041") << 4 << "xy" << 2;
        // The full-width letter draws, so only the final space is trimmed and caret 4 becomes 3.
        QTest::newRow("a full-width letter at the end draws: kept")
            << QString("xy") + QChar(0xFF48) + " " << 4 << QString("xy") + QChar(0xFF48) << 3;
    }
    void addressFieldKeepsWhatDraws()
    {
        QFETCH(QString, input);
        QFETCH(int, pos);
        QFETCH(QString, kept);
        QFETCH(int, keptPos);
        AddressValidator validator;
        // validate edits input and pos in place, so both are compared after the call.
        QCOMPARE(validator.validate(input, pos), QValidator::Acceptable);
        QCOMPARE(input, kept);
        QCOMPARE(pos, keptPos);
    }

    // Inter's contextual alternates draw the x of "0x8b14" (between digits) as a
    // multiplication sign; the verbatim font draws the letter as it does alone.
    void verbatimFontDrawsAnAddressAsHeld()
    {
        QFont inter(QStringLiteral("Inter"));
        inter.setPixelSize(16);
        using DrawnAsTyped::glyphOfX;
        // The lone x gives the reference glyph. A zero result would make the comparisons below
        // prove nothing, so it is checked first.
        const quint32 letter = glyphOfX(inter, QStringLiteral("x"));
        QVERIFY(letter != 0);
        // This first confirms that the font really substitutes the x between digits; without that,
        // the verbatim comparison would pass trivially.
        QVERIFY2(glyphOfX(inter, QStringLiteral("0x8b14")) != letter, "the font shapes 0x8b14 with a plain x");
        QCOMPARE(glyphOfX(TextHelper::verbatimFont(inter), QStringLiteral("0x8b14")), letter);
        // verbatimFont keeps the pixel size of the font it starts from.
        QCOMPARE(TextHelper::verbatimFont(inter).pixelSize(), 16);
    }

    // A field's font drops the shaping only where nothing needs it: an Arabic
    // user name, or the Arabic hint of an empty field, drawn without it would
    // lose its joined letter forms.
    void aFieldDrawsVerbatimOnlyWhatNeedsNoShaping_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("verbatim");
        // Only rows made of Latin letters, digits and signs expect verbatim. An empty text, or any
        // text holding Arabic, keeps the shaping.
        QTest::newRow("address") << "0x8b14c2f9e0a7" << true;
        QTest::newRow("bech32 address") << "bc1qar0srrr7xfkvy5l643lydnw9re59gtzzwf5mdq" << true;
        QTest::newRow("user name") << "b0x8_name" << true;
        QTest::newRow("Latin accents") << QString::fromUtf8("jos\u00e9") << true;
        QTest::newRow("empty: the hint shows") << "" << false;
        QTest::newRow("Arabic user name") << QString::fromUtf8("\u0645\u062d\u0645\u062f") << false;
        QTest::newRow("Latin and Arabic") << QString::fromUtf8("b0x8\u0645\u062d\u0645\u062f") << false;
    }
    void aFieldDrawsVerbatimOnlyWhatNeedsNoShaping()
    {
        QFETCH(QString, text);
        QFETCH(bool, verbatim);
        QFont inter(QStringLiteral("Inter"));
        inter.setPixelSize(16);
        const QFont font = TextHelper::verbatimFontFor(inter, text);
        // The verbatim choice is read from the PreferNoShaping bit of the style strategy.
        QCOMPARE(bool(font.styleStrategy() & QFont::PreferNoShaping), verbatim);
        QCOMPARE(font.pixelSize(), 16);
        // Lays the text out on one line and collects every glyph index, giving a comparable
        // picture of how the font shaped it.
        auto glyphs = [](const QFont &f, const QString &t) {
            QTextLayout layout(t, f);
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
            QList<quint32> out;
            for (const QGlyphRun &run : layout.glyphRuns())
                out += run.glyphIndexes();
            return out;
        };
        // Where the shaping stays, it is needed: without it the letters would change.
        if (!verbatim && !text.isEmpty())
            QVERIFY(glyphs(TextHelper::verbatimFont(inter), text) != glyphs(font, text));
    }

    void paragraphDirection_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("asked");
        QTest::addColumn<bool>("rightToLeftLanguage");
        QTest::addColumn<int>("direction");
        const int follow = Qt::LayoutDirectionAuto;
        const QString arabic = QStringLiteral("\u062a\u0641\u0639\u064a\u0644");
        // With a right-to-left interface language, a line that starts with Latin but holds Arabic
        // is forced right to left. Lines led by Arabic, or holding no Arabic, keep Auto, because
        // their own first letter already decides.
        QTest::newRow("Arabic led by 2FA") << QStringLiteral("2FA ") + arabic << follow << true << int(Qt::RightToLeft);
        QTest::newRow("Arabic led by a user name")
            << QStringLiteral("alice.korvalent ") + arabic << follow << true << int(Qt::RightToLeft);
        QTest::newRow("Arabic from its first letter") << arabic + QStringLiteral(" BTC") << follow << true << follow;
        QTest::newRow("Latin only, in Arabic") << QStringLiteral("0.5234 BTC") << follow << true << follow;
        // The same line under a left-to-right language keeps Auto.
        QTest::newRow("the same line in English") << QStringLiteral("2FA ") + arabic << follow << false << follow;
        // An explicit left-to-right request, as for an address, is kept even under a right-to-left
        // language.
        QTest::newRow("an address kept left to right")
            << QStringLiteral("0x8b14 ") + arabic << int(Qt::LeftToRight) << true << int(Qt::LeftToRight);
        QTest::newRow("empty") << QString() << follow << true << follow;
    }

    void paragraphDirection()
    {
        QFETCH(QString, text);
        QFETCH(int, asked);
        QFETCH(bool, rightToLeftLanguage);
        QFETCH(int, direction);
        // The arguments are the text, the direction the caller asked for, and whether the
        // interface language is right to left.
        QCOMPARE(TextHelper::paragraphDirection(text, asked, rightToLeftLanguage), direction);
        // What is drawn then lays the line out right to left from its first character.
        if (direction == Qt::RightToLeft)
            QVERIFY(TextHelper::displayText(text, false, direction).isRightToLeft());
    }

    // An id broken anywhere shares its characters evenly among no more lines than
    // it needs: no character alone on the last line, and as wide as its widest line.
    void evenWrapWidth_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qreal>("widest");
        // widest is the allowed width in pixels. Going by the row names, these widths give one,
        // two and three lines.
        QTest::newRow("an address on one line") << QStringLiteral("TzUySKz67JxJYj3c8SFqWKaCWzdY4fN9je") << qreal(350);
        QTest::newRow("an id over two lines") << QStringLiteral("00b7e31917df1f565a8c42084cca3c936ecb91ad7aae4d1d501522bd28a2ef1e") << qreal(300);
        QTest::newRow("an id over three lines") << QStringLiteral("00b7e31917df1f565a8c42084cca3c936ecb91ad7aae4d1d501522bd28a2ef1e") << qreal(200);
    }
    void evenWrapWidth()
    {
        QFETCH(QString, text);
        QFETCH(qreal, widest);
        QFont font = AppStyles::paragraph03SemiBold().font;
        // Counts the lines that WrapAnywhere produces at a given width, optionally recording each
        // line's natural width. The layout is rebuilt on every call.
        auto lines = [&](qreal width, QList<qreal> *widths) {
            QTextLayout layout(text, font);
            QTextOption option;
            option.setWrapMode(QTextOption::WrapAnywhere);
            layout.setTextOption(option);
            layout.beginLayout();
            int n = 0;
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine(), ++n) {
                line.setLineWidth(width);
                if (widths)
                    *widths << line.naturalTextWidth();
            }
            layout.endLayout();
            return n;
        };
        // The result must lie in (0, widest] and give the same number of lines as widest itself.
        const qreal width = TextHelper::evenWrapWidth(text, font, widest);
        QVERIFY(width > 0 && width <= widest);
        QList<qreal> widths;
        QCOMPARE(lines(width, &widths), lines(widest, nullptr));
        // As wide as its widest line, and its last line no short end.
        QVERIFY(std::ceil(*std::max_element(widths.begin(), widths.end())) == width);
        // For example, at a width of 300 a last line shorter than 150 pixels counts as a short
        // end. A one-line text is exempt, and on failure the message shows the last line's width.
        QVERIFY2(widths.last() > width * 0.5 || widths.size() == 1, qPrintable(QString::number(widths.last())));
    }

    void initials_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initial");
        // An empty or blank name gives no initial. A digit is returned as is, and a leading
        // direction override is skipped before the first letter is taken and raised.
        QTest::newRow("small") << "satoshi" << "S";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("blank") << "   " << "";
        QTest::newRow("digit") << "9lives" << "9";
        QTest::newRow("after a direction override") << QStringLiteral("\u202Esatoshi") << "S";
    }
    void initials()
    {
        QFETCH(QString, name);
        QFETCH(QString, initial);
        QCOMPARE(TextHelper::initialOf(name), initial);
    }

    // What the paragraph reads as, once the markup is laid out.
    static QString plainOf(const QString &html)
    {
        // Parsing the HTML through QTextDocument turns entities back into characters, so escaped
        // markup reads as it was typed.
        QTextDocument doc;
        doc.setHtml(html);
        return doc.toPlainText();
    }

    void richTextSegments_data()
    {
        QTest::addColumn<QVariantList>("segments");
        QTest::addColumn<QString>("plain");
        // The lead text is followed by a blank and each segment in turn. Null QVariants, including
        // one holding nullptr, add nothing.
        QTest::newRow("first only") << QVariantList{"Privacy Policy"} << "I have read and accepted Privacy Policy";
        QTest::newRow("absent add nothing")
            << QVariantList{"Privacy Policy", QVariant(), QVariant::fromValue(nullptr), QVariant(), QVariant()}
            << "I have read and accepted Privacy Policy";
        QTest::newRow("consent line")
            << QVariantList{"Privacy Policy", "and", "Terms of Service"}
            << "I have read and accepted Privacy Policy and Terms of Service";
        // An empty string differs from an absent segment: it still adds its separating blank.
        QTest::newRow("empty segment still adds its blank") << QVariantList{"a", ""} << "I have read and accepted a ";
        // Markup inside a segment must be escaped in the HTML, so the plain text shows the tags
        // literally.
        QTest::newRow("markup shows as typed")
            << QVariantList{"<b>bold</b> & <a href='x'>link</a>"}
            << "I have read and accepted <b>bold</b> & <a href='x'>link</a>";
    }
    void richTextSegments()
    {
        QFETCH(QVariantList, segments);
        QFETCH(QString, plain);
        const QString html = TextHelper::richTextHtml(QStringLiteral("I have read and accepted"), AppStyles::paragraph03(),
                                                      segments, {}, Colors::neutralGrey900);
        QCOMPARE(plainOf(html), plain);
        QCOMPARE(TextHelper::richTextPlain(QStringLiteral("I have read and accepted"), segments), plain);
        // If the segment's markup reached the HTML unescaped, it would contain "<b>bold" and the
        // word would be drawn bold.
        QVERIFY(!html.contains(QLatin1String("<b>bold")));
    }

    void richTextStyles()
    {
        // base colours the lead text. The style list styles only the first segment, so the second
        // falls back to the default.
        const TextStyle base = AppStyles::paragraph03().copyWith(Colors::neutralGrey700);
        const TextStyle link = AppStyles::paragraph03SemiBold().copyWith(Colors::alternativeViolet600);
        const QString html = TextHelper::richTextHtml(QStringLiteral("base"), base,
                                                      {QStringLiteral("one"), QStringLiteral("two")},
                                                      {QVariant::fromValue(link)}, Colors::neutralGrey900);
        QTextDocument doc;
        doc.setHtml(html);
        const auto formatAt = [&](const QString &word) {
            QTextCursor c(&doc);
            // The cursor is placed one character into the word, because a cursor's charFormat is
            // the format of the character before it.
            c.setPosition(int(doc.toPlainText().indexOf(word)) + 1);
            return c.charFormat();
        };
        QCOMPARE(formatAt(QStringLiteral("base")).foreground().color(), Colors::neutralGrey700);
        QCOMPARE(formatAt(QStringLiteral("base")).fontWeight(), 400);
        QCOMPARE(formatAt(QStringLiteral("one")).foreground().color(), Colors::alternativeViolet600);
        QCOMPARE(formatAt(QStringLiteral("one")).fontWeight(), 600);
        // Each segment becomes an anchor named by its one-based index, and richTextAction maps
        // that name back to an action.
        QCOMPARE(formatAt(QStringLiteral("one")).anchorHref(), QStringLiteral("segment1"));
        // Segment links are drawn without an underline.
        QVERIFY(!formatAt(QStringLiteral("one")).fontUnderline());
        // Segment two falls back to paragraph03SemiBold in neutralGrey700.
        QCOMPARE(formatAt(QStringLiteral("two")).foreground().color(), Colors::neutralGrey700);
        QCOMPARE(formatAt(QStringLiteral("two")).fontWeight(), 600);
        QCOMPARE(formatAt(QStringLiteral("two")).anchorHref(), QStringLiteral("segment2"));
        QVERIFY(!formatAt(QStringLiteral("base")).isAnchor());
    }

    void richTextActions_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<int>("action");
        // segment3 is the only link that gives action 2. The other segment links give 1, and any
        // other link, or an empty one, gives 0.
        QTest::newRow("1") << "segment1" << 1;
        QTest::newRow("2") << "segment2" << 1;
        QTest::newRow("3") << "segment3" << 2;
        QTest::newRow("4") << "segment4" << 1;
        QTest::newRow("5") << "segment5" << 1;
        QTest::newRow("other") << "https://example.com" << 0;
        QTest::newRow("empty") << "" << 0;
    }
    void richTextActions()
    {
        QFETCH(QString, link);
        QFETCH(int, action);
        QCOMPARE(TextHelper::richTextAction(link), action);
        // The control's links report that action, and only that one.
        RichTextLinks links;
        QSignalSpy first(&links, &RichTextLinks::firstTapped);
        QSignalSpy second(&links, &RichTextLinks::secondTapped);
        links.activate(link);
        QCOMPARE(first.count(), action == 1 ? 1 : 0);
        QCOMPARE(second.count(), action == 2 ? 1 : 0);
    }

    void enumTextForms()
    {
        // enumText writes the type name, a dot, and the value name starting in lowercase.
        QCOMPARE(enumText(ButtonSize::small), QStringLiteral("ButtonSize.small"));
        QCOMPARE(enumText(ButtonSize::Medium), QStringLiteral("ButtonSize.medium"));
        QCOMPARE(enumText(ButtonSize::large), QStringLiteral("ButtonSize.large"));
        QCOMPARE(enumText(ButtonState::normal), QStringLiteral("ButtonState.normal"));
        QCOMPARE(enumText(InputFieldSize::large), QStringLiteral("InputFieldSize.large"));
    }

    void buttonMeasures_data()
    {
        QTest::addColumn<QSizeF>("window");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("size");
        QTest::addColumn<QSizeF>("expected");
        QTest::addColumn<qreal>("radius");
        using K = ButtonMetrics::Kind;
        const QSizeF full(1920, 1336), small(1280, 800);
        // These scale from the full 1920 x 1336 design to a 1280 x 800 window: sx is about 0.667
        // and sy about 0.599.
        const qreal sx = 1280 / 1920.0, sy = 800 / 1336.0;
        QTest::newRow("primary small, full") << full << int(K::Primary) << int(ButtonSize::small) << QSizeF(134, 33) << 8.0;
        QTest::newRow("primary medium, full") << full << int(K::Primary) << int(ButtonSize::medium) << QSizeF(160, 43) << 12.0;
        // A large primary button takes the whole window width. A large secondary keeps a fixed 358
        // width, which is scaled by sx on the smaller window.
        QTest::newRow("primary large, full") << full << int(K::Primary) << int(ButtonSize::large) << QSizeF(1920, 56) << 12.0;
        QTest::newRow("secondary large, full") << full << int(K::Secondary) << int(ButtonSize::large) << QSizeF(358, 50) << 12.0;
        // On the small window: width 134 * sx ≈ 89.3, height 33 * sy ≈ 19.8, and radius 8 * sy ≈
        // 4.8.
        QTest::newRow("primary small, 1280") << small << int(K::Primary) << int(ButtonSize::small)
                                             << QSizeF(134 * sx, 33 * sy) << 8 * sy;
        // A medium secondary scales only its width (160 * sx ≈ 106.7); its height of 43 and radius
        // of 12 stay.
        QTest::newRow("secondary medium, 1280") << small << int(K::Secondary) << int(ButtonSize::medium)
                                                << QSizeF(160 * sx, 43) << 12.0;
        QTest::newRow("primary large, 1280") << small << int(K::Primary) << int(ButtonSize::large) << QSizeF(1280, 56) << 12.0;
        QTest::newRow("secondary large, 1280") << small << int(K::Secondary) << int(ButtonSize::large)
                                               << QSizeF(358 * sx, 50) << 12.0;
        // An outline button fills the window width at height 50, even though a small size was
        // asked for.
        QTest::newRow("outline, 1280") << small << int(K::Outline) << int(ButtonSize::small) << QSizeF(1280, 50) << 12.0;
    }
    void buttonMeasures()
    {
        QFETCH(QSizeF, window);
        QFETCH(int, kind);
        QFETCH(int, size);
        QFETCH(QSizeF, expected);
        QFETCH(qreal, radius);
        // Design is a shared instance, so the window size is set before ButtonMetrics reads it,
        // and it carries over into later tests.
        Design::instance()->setWindowSize(window);
        ButtonMetrics m;
        m.setKind(ButtonMetrics::Kind(kind));
        m.setSize(ButtonSize(size));
        QCOMPARE(m.width(), expected.width());
        QCOMPARE(m.height(), expected.height());
        QCOMPARE(m.radius(), radius);
        // A requested width and height replace the computed measures outright.
        m.setRequestedWidth(200);
        m.setRequestedHeight(20);
        QCOMPARE(m.width(), 200.0);
        QCOMPARE(m.height(), 20.0);
    }

    void buttonLabelStyles()
    {
        // The full design size is set again, because buttonMeasures leaves its last row's 1280 x
        // 800 window in place.
        Design::instance()->setWindowSize(QSizeF(1920, 1336));
        ButtonMetrics m;
        m.setSize(ButtonSize::small);
        // Label text grows from 16 to 18 to 20 pixels from small to large, at weight 600.
        QCOMPARE(m.labelStyle().font.pixelSize(), 16);
        QCOMPARE(m.labelStyle().font.weight(), 600);
        m.setSize(ButtonSize::medium);
        QCOMPARE(m.labelStyle().font.pixelSize(), 18);
        m.setSize(ButtonSize::large);
        QCOMPARE(m.labelStyle().font.pixelSize(), 20);
        QCOMPARE(m.spacerWidth(), 8.0);
    }
};

// Creates the application object that fonts and text layout need, then runs the private slots in
// declaration order, each after its _data table.
QTEST_MAIN(TestTextHelper)
#include "tst_text_helper.moc"
