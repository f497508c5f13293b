#include "lang/catalogue.h"
#include "lang/localization.h"
#include "presentation/common_widgets/text_helper.h"
#include "utilities/text_cutting.h"
#include "utilities/toasts.h"
#include "utilities/ui_clock.h"

#include <QTest>

// Backend texts of any length are cut before they are shown, and the report of
// texts missing from the catalogue stays bounded however many the backend sends.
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
        QCOMPARE(TextHelper::displayText(huge, true, Qt::LeftToRight).size(), TextCutting::kMaxShownLength + 2);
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
