#include "lang/catalogue.h"
#include "lang/localization.h"
#include "presentation/common_widgets/text_helper.h"
#include "utilities/text_cutting.h"
#include "utilities/toasts.h"
#include "utilities/ui_clock.h"

#include <QSignalSpy>
#include <QTest>

// Backend texts of any length are cut before they are shown and lose their
// direction controls, and the report of texts missing from the catalogue stays
// bounded however many the backend sends.
class TestTextCutting : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { Localization::replaceCatalogueForTesting(nullptr); }

    void cutsOnGraphemeBoundaries_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<QString>("expected");
        const QString ellipsis(QChar(0x2026));
        QTest::newRow("short stays") << "hello" << 5 << "hello";
        QTest::newRow("empty stays") << "" << 3 << "";
        QTest::newRow("plain cut") << "abcdefgh" << 3 << QStringLiteral("abc") + ellipsis;
        // U+1F600 is two UTF-16 units: the cut never splits it.
        QTest::newRow("surrogate pair kept whole")
            << QStringLiteral("ab\U0001F600cd") << 3 << QStringLiteral("ab") + ellipsis;
        // e + combining acute: the mark stays with its letter.
        QTest::newRow("combining mark kept with its letter")
            << QStringLiteral("abe\u0301fg") << 3 << QStringLiteral("ab") + ellipsis;
        QTest::newRow("Arabic") << QStringLiteral("مرحبا بالعالم") << 5 << QStringLiteral("مرحبا") + ellipsis;
    }
    void cutsOnGraphemeBoundaries()
    {
        QFETCH(QString, text);
        QFETCH(int, maxLength);
        QFETCH(QString, expected);
        QCOMPARE(TextCutting::cut(text, maxLength), expected);
    }

    void aClusterLongerThanTheLimitIsStillCut()
    {
        const QString zalgo = QStringLiteral("a") + QString(2000, QChar(0x0301));
        const QString cut = TextCutting::cut(zalgo, 100);
        QCOMPARE(cut.size(), 101);
        QVERIFY(cut.endsWith(QChar(0x2026)));
    }

    void everyCatalogueTextFitsUncut()
    {
        Catalogue &catalogue = Localization::catalogue();
        const QStringList keys = catalogue.keys();
        QVERIFY(!keys.isEmpty());
        for (const QString &key : keys) {
            for (const QString &locale : catalogue.localeKeys(key)) {
                const QString text = catalogue.lookup(key, locale);
                QVERIFY2(TextCutting::cut(text) == text, qPrintable(key));
            }
        }
    }

    // A 10 MB message from the backend: the toast and the text control show its
    // start only.
    void hugeBackendMessagesAreCutBeforeTheyAreShown()
    {
        const QString huge(10 * 1024 * 1024, QLatin1Char('x'));
        ManualUiClock clock;
        ToastQueue queue(&clock);
        queue.enqueue(Localization::i18n(huge), ToastKind::error, false);
        QCOMPARE(queue.message().size(), TextCutting::kMaxShownLength + 1);
        QVERIFY(queue.message().startsWith(QStringLiteral("Xxx")));
        QCOMPARE(TextHelper::displayText(huge, true, Qt::RightToLeft).size(), TextCutting::kMaxShownLength + 2);
    }

    // Content a screen shows whole (a coin's description after "Read more", an
    // article's title) is not cut like a message, yet a hostile one stays bounded.
    void contentShownWholeHasItsOwnBound_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("wholeContent");
        QTest::addColumn<int>("shownLength");
        QTest::newRow("a long description, whole") << 3000 << true << 3000;
        QTest::newRow("the same as a message, cut") << 3000 << false << int(TextCutting::kMaxShownLength) + 1;
        QTest::newRow("a hostile description, cut far out")
            << 10 * 1024 * 1024 << true << int(TextCutting::kMaxContentLength) + 1;
    }
    void contentShownWholeHasItsOwnBound()
    {
        QFETCH(int, length);
        QFETCH(bool, wholeContent);
        QFETCH(int, shownLength);
        const QString text(length, QLatin1Char('d'));
        QCOMPARE(TextHelper::displayText(text, false, Qt::LayoutDirectionAuto, wholeContent).size(), shownLength);
    }

    // An override or isolate from the backend would turn the rest of the line
    // round ("\u202Egnp.exe" reads as "exe.png"); every shown text loses them,
    // and nothing else.
    void directionControlsNeverReachTheScreen_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("override in a message") << QStringLiteral("transfer \u202Edeliated") << "transfer deliated";
        QTest::newRow("every embedding and override")
            << QStringLiteral("a\u202Ab\u202Bc\u202Cd\u202De\u202Ef") << "abcdef";
        QTest::newRow("every isolate") << QStringLiteral("\u2066x\u2067y\u2068z\u2069") << "xyz";
        QTest::newRow("an address") << QStringLiteral("0x8b14\u202E0000dead") << "0x8b140000dead";
        // Marks and joiners are no controls: they stay.
        QTest::newRow("marks and joiners stay")
            << QStringLiteral("\u200Eabc\u200F \u200D\u061C") << QStringLiteral("\u200Eabc\u200F \u200D\u061C");
        QTest::newRow("Arabic stays") << QStringLiteral("مرحبا") << QStringLiteral("مرحبا");
    }
    void directionControlsNeverReachTheScreen()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(TextCutting::shown(text), shown);
        QCOMPARE(TextHelper::displayText(text, false, Qt::LayoutDirectionAuto), shown);
        QCOMPARE(TextHelper::displayText(text, false, Qt::LayoutDirectionAuto, true), shown);
        QCOMPARE(TextHelper::richTextPlain(QStringLiteral("base"), {text}), QStringLiteral("base ") + shown);
        QVERIFY(!TextHelper::richTextHtml(text, AppStyles::paragraph03(), {text}, {}, Qt::black).contains(QChar(0x202E)));
        ManualUiClock clock;
        ToastQueue queue(&clock);
        queue.enqueue(text, ToastKind::error, false);
        QCOMPARE(queue.message(), TextHelper::capitalizeFirst(shown));
    }

    // The cut counts what is shown: controls do not use up the length.
    // An address loses every character that draws nothing, in or beyond the
    // basic plane; what shows (letters, digits, marks on them) stays as it is.
    void anAddressKeepsOnlyWhatIsDrawn_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "TLmUEJwekm3vdRr5of" << "TLmUEJwekm3vdRr5of";
        QTest::newRow("overrides and isolates") << QStringLiteral("ab\u202Ecd\u202Cef\u2066gh\u2069") << "abcdefgh";
        QTest::newRow("zero-width space, joiners, marks of direction")
            << QStringLiteral("a\u200Bb\u200Cc\u200Dd\u200Ee\u200Ff\u061Cg\u2060h") << "abcdefgh";
        QTest::newRow("byte-order mark, soft hyphen, filler")
            << QStringLiteral("\uFEFFab\u00ADcd\u3164ef\u034Fgh") << "abcdefgh";
        QTest::newRow("controls and separators") << QStringLiteral("ab\tcd\nef\u2028gh\u0007") << "abcdefgh";
        QTest::newRow("variation selector") << QStringLiteral("ab\uFE0Fcd") << "abcd";
        QTest::newRow("tag characters beyond the basic plane")
            << QStringLiteral("ab\U000E0041\U000E007Fcd") << "abcd";
        QTest::newRow("a letter beyond the basic plane stays")
            << QStringLiteral("ab\U0001D400cd") << QStringLiteral("ab\U0001D400cd");
        QTest::newRow("a combining mark stays") << QStringLiteral("e\u0301") << QStringLiteral("e\u0301");
    }
    void anAddressKeepsOnlyWhatIsDrawn()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(TextCutting::withoutInvisibles(text), expected);
    }

    // A message is one paragraph: every run of line breaks, separators and controls
    // is one space between the words it parted, and nothing at either end.
    void aMessageIsOneParagraph_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("three blank lines")
            << QStringLiteral("\u2713 Transaction complete\n\n\n\nRefused") << QStringLiteral("\u2713 Transaction complete Refused");
        QTest::newRow("carriage returns") << QStringLiteral("one\r\ntwo\rthree") << "one two three";
        QTest::newRow("line and paragraph separators")
            << QStringLiteral("one\u2028two\u2029\u2029three") << "one two three";
        QTest::newRow("other controls") << QStringLiteral("a\tb\u000Bc\u000Cd\u0085e\u001Bf\u007Fg") << "a b c d e f g";
        QTest::newRow("beside a blank, no second one") << QStringLiteral("one \n two\n three") << "one  two three";
        QTest::newRow("at either end") << QStringLiteral("\n\r\u2028one two\n\n\u2029") << "one two";
        QTest::newRow("nothing to do") << QStringLiteral("Insufficient balance") << "Insufficient balance";
        QTest::newRow("Arabic and a letter beyond the basic plane")
            << QStringLiteral("\u0645\u0631\u062D\u0628\u0627\n\U0001D400") << QStringLiteral("\u0645\u0631\u062D\u0628\u0627 \U0001D400");
    }
    void aMessageIsOneParagraph()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(TextCutting::oneParagraph(text), expected);
        ManualUiClock clock;
        ToastQueue queue(&clock);
        QSignalSpy enqueued(&queue, &ToastQueue::enqueued);
        queue.enqueue(text, ToastKind::error, false);
        QCOMPARE(queue.message(), TextHelper::capitalizeFirst(expected));
        // The copy confirmation's toast as well.
        queue.enqueue(text, ToastKind::success, true);
        QCOMPARE(enqueued.size(), 2);
        QCOMPARE(enqueued.at(1).at(0).toString(), expected);
    }

    void controlsAreRemovedBeforeTheCut()
    {
        const QString text = QString(600, QChar(0x202E)) + QStringLiteral("visible");
        QCOMPARE(TextCutting::shown(text), QStringLiteral("visible"));
    }

    void theMissingTextReportIsBounded()
    {
        for (int i = 0; i < Catalogue::kMaxReported + 50; ++i)
            Localization::i18n(QString::number(i) + QString(1000, QLatin1Char('m')));
        const QSet<Catalogue::Pair> missing = Localization::missingKeys();
        QCOMPARE(missing.size(), Catalogue::kMaxReported);
        for (const Catalogue::Pair &pair : missing)
            QVERIFY(pair.second.size() <= Catalogue::kMaxReportedLength + 1);
    }
};

QTEST_GUILESS_MAIN(TestTextCutting)
#include "tst_text_cutting.moc"
