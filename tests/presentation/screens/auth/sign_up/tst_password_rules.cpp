/*
 * Tests PasswordRules, the per-slot checks for length, symbol, capital and digit together with the
 * symbol set, and PasswordForm, which keeps one state per slot and builds a rules sentence both as
 * rich text and as plain text. The form's slot states read "null" before open, then "false" or
 * "true" while typing; after a submit, a failed slot reads its own index and a met slot reads
 * "true". PasswordRules::lookOf maps each slot's state to plain, struck or error. The sentence
 * orders the rules as characters, special character, number and capital letter, which differs from
 * the slot order.
 */
#include "presentation/screens/auth/sign_up/password_rules.h"

#include "core/constants/app_styles.h"
#include "lang/localization.h"
#include "lang/script_fonts.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

// The four password rules, how they show while typing and how a submit judges them.
class TestPasswordRules : public QObject {
    Q_OBJECT
private slots:
    // The layout test switches locales, so each test ends by returning to en_US for the next one.
    void cleanup() { Localization::setCurrentLocale(QStringLiteral("en_US")); }

    // The sentence as rich text lays out as one line of one font: every
    // character, the blanks between the rules too, in the line's family and
    // size, and no rule cut by a line break, whatever the width it wraps at.
    void theSentenceWrapsBetweenRulesInOneFont_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("password");
        // Eight rows: each of the four locales with nothing typed and with "abc1".
        for (const char *locale : {"en_US", "ar_AE", "ur_PK", "ru_RU"}) {
            QTest::addRow("%s, nothing typed", locale) << QString::fromLatin1(locale) << QString();
            QTest::addRow("%s, some rules met", locale) << QString::fromLatin1(locale) << QStringLiteral("abc1");
        }
    }
    void theSentenceWrapsBetweenRulesInOneFont()
    {
        QFETCH(QString, locale);
        QFETCH(QString, password);
        // Fonts and locale are set before the form is built, so its sentence uses that locale's
        // words and fonts.
        ScriptFonts::apply(locale);
        Localization::setCurrentLocale(locale);
        PasswordForm form;
        form.open();
        form.passwordEdited(password);
        // Built from the same i18n lookups as the sentence but with ordinary blanks, so each rule
        // can be found in shown once its no-break spaces are replaced.
        const QStringList rules = {QStringLiteral("8 ") + Localization::i18n(QStringLiteral("characters")),
                                   QStringLiteral("1 ") + Localization::i18n(QStringLiteral("special character")),
                                   QStringLiteral("1 ") + Localization::i18n(QStringLiteral("number")),
                                   QStringLiteral("1 ") + Localization::i18n(QStringLiteral("capital letter"))};
        const QFont font = AppStyles::paragraph03().font;
        QTextDocument doc;
        doc.setHtml(form.rulesSentence());
        // One block means the HTML holds no paragraph or line break of its own.
        QCOMPARE(doc.blockCount(), 1);
        const QTextBlock block = doc.begin();
        QString shown = block.text();
        // The rich text joins the words of each rule with no-break spaces, while rulesText uses
        // ordinary blanks; replacing them lets the two compare equal.
        shown.replace(QChar(0x00A0), QLatin1Char(' '));
        QCOMPARE(shown, form.rulesText());
        // Every formatted run, blanks included, must use paragraph03's family and pixel size.
        for (const QTextLayout::FormatRange &range : block.textFormats()) {
            const QString piece = shown.mid(range.start, range.length);
            QVERIFY2(range.format.font().family() == font.family(),
                     qPrintable(QStringLiteral("\"%1\" in %2").arg(piece, range.format.font().family())));
            QVERIFY2(range.format.font().pixelSize() == font.pixelSize(),
                     qPrintable(QStringLiteral("\"%1\" at %2 px").arg(piece).arg(range.format.font().pixelSize())));
        }
        // From a little more than the longest rule to a wide dialog.
        for (int width = 200; width <= 600; width += 6) {
            doc.setTextWidth(width);
            // Asking for the size forces layout at the new width; without it the line count could
            // be stale.
            doc.size(); // lays the lines out
            QTextLayout *layout = block.layout();
            for (int i = 1; i < layout->lineCount(); ++i) {
                const int start = layout->lineAt(i).textStart();
                for (const QString &rule : rules) {
                    const qsizetype at = shown.indexOf(rule);
                    QVERIFY2(at >= 0, qPrintable(rule));
                    // A wrapped line must not start strictly inside a rule: for a rule at 30 of
                    // length 12, a start of 35 fails, while 30 or 42 passes.
                    QVERIFY2(start <= at || start >= at + rule.size(),
                             qPrintable(QStringLiteral("\"%1\" broken at %2 px: \"%3\" | \"%4\"")
                                            .arg(rule).arg(width).arg(shown.left(start), shown.mid(start))));
                }
            }
        }
    }

    void theSymbolSetHoldsExactlyTheFiftyThree()
    {
        const QString &set = PasswordRules::symbolSet();
        // 32 ASCII symbols plus the 21 listed below give 53.
        QCOMPARE(set.size(), 53);
        int ascii = 0;
        // Every ASCII code is compared, controls and the blank included; only printable
        // non-alphanumerics count. Trace: 94 printable codes minus 52 letters minus 10 digits
        // gives 32.
        for (char16_t c = 0; c < 128; ++c) {
            const bool expected = c >= 33 && c <= 126 && !QChar(c).isLetterOrNumber();
            QCOMPARE(PasswordRules::isSymbol(QChar(c)), expected);
            ascii += expected;
        }
        QCOMPARE(ascii, 32);
        const QString others = QString::fromUtf16(u"\u00B7\u2014\u2018\u2019\u201C\u201D\u2026\u3001\u3002\u300A"
                                                  u"\u300B\u3010\u3011\uFF01\uFF08\uFF09\uFF0C\uFF1A\uFF1B\uFF1F\uFFE5");
        QCOMPARE(others.size(), 21);
        for (QChar c : others)
            QVERIFY2(PasswordRules::isSymbol(c), qPrintable(QString::number(c.unicode(), 16)));
        // Near misses: the en dash, the angle quotes, the full-width full stop, the yen of Latin-1.
        for (char16_t c : {u'\u2013', u'\u00AB', u'\uFF0E', u'\u00A5', u'\u3000', u'\u00A0'})
            QVERIFY2(!PasswordRules::isSymbol(QChar(c)), qPrintable(QString::number(c, 16)));
    }

    void eachRuleByItself_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QList<bool>>("met");
        // Slots: length, symbol, capital, digit.
        QTest::newRow("empty") << "" << QList<bool>{false, false, false, false};
        QTest::newRow("seven letters") << "abcdefg" << QList<bool>{false, false, false, false};
        QTest::newRow("eight letters") << "abcdefgh" << QList<bool>{true, false, false, false};
        QTest::newRow("three digits") << "123" << QList<bool>{false, false, false, true};
        QTest::newRow("all four") << "Passw0rd!" << QList<bool>{true, true, true, true};
        QTest::newRow("a blank is no symbol") << "Pass w0rd" << QList<bool>{true, false, true, true};
        QTest::newRow("middle dot") << QString::fromUtf16(u"a\u00B7") << QList<bool>{false, true, false, false};
        QTest::newRow("em dash") << QString::fromUtf16(u"a\u2014") << QList<bool>{false, true, false, false};
        QTest::newRow("ellipsis") << QString::fromUtf16(u"a\u2026") << QList<bool>{false, true, false, false};
        QTest::newRow("full-width exclamation") << QString::fromUtf16(u"\uFF01") << QList<bool>{false, true, false, false};
        QTest::newRow("accented capital") << QString::fromUtf16(u"\u00C9\u00C0\u0416") << QList<bool>{false, false, false, false};
        QTest::newRow("other digits") << QString::fromUtf16(u"\u0663\u096A\uFF11") << QList<bool>{false, false, false, false};
        // Four emoji are eight UTF-16 code units.
        QTest::newRow("four emoji") << QString::fromUtf16(u"\U0001F600\U0001F600\U0001F600\U0001F600")
                                    << QList<bool>{true, false, false, false};
        QTest::newRow("three emoji and a letter") << QString::fromUtf16(u"\U0001F600\U0001F600\U0001F600a")
                                                  << QList<bool>{false, false, false, false};
    }
    void eachRuleByItself()
    {
        QFETCH(QString, password);
        QFETCH(QList<bool>, met);
        // Each row holds four values, so slotCount must not exceed four.
        for (int slot = 0; slot < PasswordRules::slotCount; ++slot)
            QCOMPARE(PasswordRules::meets(slot, password), met.at(slot));
    }

    void slotStatesAndTheirLooks_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("submit");
        QTest::addColumn<QStringList>("states");
        QTest::addColumn<QString>("looks");
        // looks: per slot p plain, s struck, e error red.
        QTest::newRow("typing three digits") << "123" << false << QStringList{"false", "false", "false", "true"} << "ppps";
        QTest::newRow("submitting three digits") << "123" << true << QStringList{"0", "1", "2", "true"} << "eees";
        QTest::newRow("typing it all") << "Passw0rd!" << false << QStringList{"true", "true", "true", "true"} << "ssss";
        QTest::newRow("capital and digit in their own slots")
            << "A" << true << QStringList{"0", "1", "true", "3"} << "eese";
        QTest::newRow("digit only, slot three") << "9" << true << QStringList{"0", "1", "2", "true"} << "eees";
        QTest::newRow("typing then emptying") << "" << false << QStringList{"false", "false", "false", "false"} << "pppp";
    }
    void slotStatesAndTheirLooks()
    {
        QFETCH(QString, typed);
        QFETCH(bool, submit);
        QFETCH(QStringList, states);
        QFETCH(QString, looks);
        PasswordForm form;
        form.open();
        // A first edit to "x" makes the row's edit a second one, so the empty row checks the
        // states after clearing a typed password rather than the states just after open.
        form.passwordEdited(QStringLiteral("x"));
        form.passwordEdited(typed);
        if (submit)
            form.validationsMethod();
        QCOMPARE(form.passwordRules(), states);
        QString shown;
        for (int slot = 0; slot < 4; ++slot) {
            // The look depends only on the slot and the state the form holds for it.
            switch (PasswordRules::lookOf(slot, form.passwordRulesBloc().data().at(slot))) {
            case PasswordRules::Look::Plain: shown += u'p'; break;
            case PasswordRules::Look::Struck: shown += u's'; break;
            case PasswordRules::Look::Error: shown += u'e'; break;
            }
        }
        QCOMPARE(shown, looks);
    }

    void startsNullThenNoValueOnOpen()
    {
        PasswordForm form;
        QCOMPARE(form.passwordRules(), (QStringList{"null", "null", "null", "null"}));
        for (int slot = 0; slot < 4; ++slot)
            QCOMPARE(PasswordRules::lookOf(slot, form.passwordRulesBloc().data().at(slot)), PasswordRules::Look::Plain);
        // Opening after an edit resets the slots to noValueSlots and clears both fields' states.
        form.passwordEdited(QStringLiteral("abc"));
        form.open();
        QCOMPARE(form.passwordRulesBloc().data(), PasswordRules::noValueSlots());
        QVERIFY(form.passwordObscure());
        QVERIFY(form.confirmPasswordObscure());
        QVERIFY(!form.confirmPasswordError());
        QVERIFY(form.password().isEmpty());
    }

    void typingNotifiesOncePerSlotAndOnceMoreWhenEmpty()
    {
        PasswordForm form;
        QSignalSpy spy(&form, &PasswordForm::passwordRulesBlocChanged);
        form.passwordEdited(QStringLiteral("abc"));
        // Trace: the first edit from the initial state notifies once per slot, 4; clearing to
        // empty adds one per slot plus one more, 9; each of the two submits adds one, 11.
        QCOMPARE(spy.count(), 4);
        form.passwordEdited(QString());
        QCOMPARE(spy.count(), 9);
        // The same list again still notifies.
        form.validationsMethod();
        form.validationsMethod();
        QCOMPARE(spy.count(), 11);
    }

    void submitNeedsEveryRuleAndTheSameConfirmation_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<bool>("passes");
        // Submit passes only when all four rules are met and the confirmation matches exactly,
        // case included; two empty fields fail.
        QTest::newRow("good and equal") << "Passw0rd!" << "Passw0rd!" << true;
        QTest::newRow("good, other confirmation") << "Passw0rd!" << "Passw0rd?" << false;
        QTest::newRow("no symbol") << "Passw0rdd" << "Passw0rdd" << false;
        QTest::newRow("confirmation differs only in case") << "Passw0rd!" << "passw0rd!" << false;
        QTest::newRow("both empty") << "" << "" << false;
    }
    void submitNeedsEveryRuleAndTheSameConfirmation()
    {
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(bool, passes);
        PasswordForm form;
        form.open();
        form.passwordEdited(password);
        form.confirmPasswordEdited(confirmation);
        QCOMPARE(form.submit(), passes);
        QCOMPARE(form.confirmPasswordError(), !passes);
        if (!passes) {
            // The error look carries no text of its own.
            QCOMPARE(form.confirmPasswordErrorBloc().data(), std::optional<QString>(QString()));
        }
    }

    void equalTextsClearTheErrorLookFromEitherField()
    {
        PasswordForm form;
        form.open();
        form.passwordEdited(QStringLiteral("Passw0rd!"));
        // The confirmation lacks the final '!', so the submit fails on the mismatch alone.
        form.confirmPasswordEdited(QStringLiteral("Passw0rd"));
        QVERIFY(!form.submit());
        QVERIFY(form.confirmPasswordError());
        form.confirmPasswordEdited(QStringLiteral("Passw0rd!"));
        QVERIFY(!form.confirmPasswordError());

        form.passwordEdited(QStringLiteral("12"));
        QVERIFY(!form.submit());
        QCOMPARE(form.passwordRules(), (QStringList{"0", "1", "2", "true"}));
        // Typing in the confirmation leaves the rules alone.
        form.confirmPasswordEdited(QStringLiteral("1"));
        QCOMPARE(form.passwordRules(), (QStringList{"0", "1", "2", "true"}));
        QVERIFY(form.confirmPasswordError());
        // Typing in the password turns red slots back to plain or struck.
        form.passwordEdited(QStringLiteral("1"));
        QCOMPARE(form.passwordRules(), (QStringList{"false", "false", "false", "true"}));
        QVERIFY(!form.confirmPasswordError());
    }

    void theSentenceMarksEachPartByItsSlot()
    {
        PasswordForm form;
        form.open();
        form.passwordEdited(QStringLiteral("123"));
        // "123" meets only the digit rule, so after the submit three parts are red and the number
        // part stays violet.
        form.validationsMethod();
        const QString html = form.rulesSentence();
        const QString red = QColor(0xEF, 0x44, 0x44).name();
        const QString violet = QColor(0x0F, 0x06, 0x28).name();
        // Takes the 7 characters after the last "color:" before the part, such as "#ef4444"; this
        // relies on the color written directly after the colon and in QColor::name's lowercase
        // #rrggbb form.
        auto styleOf = [&](const QString &part) {
            const qsizetype at = html.indexOf(part);
            const qsizetype open = html.lastIndexOf(QStringLiteral("color:"), at);
            return html.mid(open + 6, 7);
        };
        QVERIFY(html.contains(QStringLiteral("Password should have at least")));
        // Each rule is one unbreakable run: its blanks do not break.
        QCOMPARE(styleOf(QStringLiteral(u"8\u00A0characters,")), red);
        QCOMPARE(styleOf(QStringLiteral(u"1\u00A0special\u00A0character,")), red);
        QCOMPARE(styleOf(QStringLiteral(u"1\u00A0capital\u00A0letter")), red);
        QCOMPARE(styleOf(QStringLiteral(u"1\u00A0number")), violet);
        // Only the number part is struck through.
        QCOMPARE(html.count(QStringLiteral("<s>")), 1);
        QVERIFY(html.indexOf(QStringLiteral("<s>")) < html.indexOf(QStringLiteral(u"1\u00A0number")));
        QVERIFY(html.indexOf(QStringLiteral("</s>")) > html.indexOf(QStringLiteral(u"1\u00A0number")));
        // Reading order: characters, special character, number, &, capital letter.
        QVERIFY(html.indexOf(QStringLiteral(u"special\u00A0character")) < html.indexOf(QStringLiteral(u"1\u00A0number")));
        QVERIFY(html.indexOf(QStringLiteral(u"1\u00A0number")) < html.indexOf(QStringLiteral("&amp;")));
        QVERIFY(html.indexOf(QStringLiteral("&amp;")) < html.indexOf(QStringLiteral(u"capital\u00A0letter")));
    }

    // Screen readers get the words, without markup or entities.
    void theSentenceReadsAsPlainText()
    {
        PasswordForm form;
        form.open();
        // With "1" typed the plain sentence is unchanged: it carries no markup, no no-break spaces
        // and a bare & rather than an entity.
        form.passwordEdited(QStringLiteral("1"));
        QCOMPARE(form.rulesText(), QStringLiteral("Password should have at least 8 characters, 1 special character, "
                                                  "1 number & 1 capital letter"));
    }
};

int main(int argc, char **argv)
{
    // The application object must exist before any font or layout work in the tests.
    QGuiApplication app(argc, argv);
    TestPasswordRules test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_password_rules.moc"
