#include "lang/localization.h"
#include "utilities/address_rule.h"

#include <QSet>
#include <QString>
#include <QTest>

namespace {

const QString kAddress = QStringLiteral("bc1qxy2kgdygjrsqtzq2n0yrf2493p83kkfjhx0wlh");

// One of each kind of character that draws nothing or draws as a blank.
struct Blank {
    const char *name;
    char32_t code;
};
const Blank kBlanks[] = {
    {"space", 0x0020},
    {"tab", 0x0009},
    {"line feed", 0x000A},
    {"next line", 0x0085},
    {"no-break space", 0x00A0},
    {"ogham space mark", 0x1680},
    {"en quad", 0x2000},
    {"figure space", 0x2007},
    {"hair space", 0x200A},
    {"line separator", 0x2028},
    {"paragraph separator", 0x2029},
    {"narrow no-break space", 0x202F},
    {"medium mathematical space", 0x205F},
    {"ideographic space", 0x3000},
    {"braille blank", 0x2800},
    {"Hangul choseong filler", 0x115F},
    {"Hangul jungseong filler", 0x1160},
    {"Hangul filler", 0x3164},
    {"half-width Hangul filler", 0xFFA0},
    {"zero-width space", 0x200B},
    {"right-to-left override", 0x202E},
    {"left-to-right isolate", 0x2066},
    {"byte-order mark", 0xFEFF},
    {"soft hyphen", 0x00AD},
    {"variation selector 16", 0xFE0F},
    {"tag letter A", 0xE0041},
};

// QString::fromUcs4 would drop a leading byte-order mark.
QString text(char32_t u)
{
    if (QChar::requiresSurrogates(u))
        return QString(QChar(QChar::highSurrogate(u))) + QChar(QChar::lowSurrogate(u));
    return QString(QChar(char16_t(u)));
}

} // namespace

// The one address rule: blanks and what draws nothing go at the ends; inside, they
// and every character outside printable ASCII make the address not valid.
class TestAddressRule : public QObject {
    Q_OBJECT

private slots:
    void blanksGoAtTheEndsAndRefuseInside_data()
    {
        QTest::addColumn<QString>("entered");
        QTest::addColumn<QString>("trimmed");
        QTest::addColumn<bool>("valid");
        for (const Blank &b : kBlanks) {
            const QString c = text(b.code);
            QTest::addRow("%s at the start", b.name) << c + kAddress << kAddress << true;
            QTest::addRow("%s at the end", b.name) << kAddress + c << kAddress << true;
            QTest::addRow("%s at both ends, twice", b.name) << c + c + kAddress + c + c << kAddress << true;
            QTest::addRow("%s inside", b.name) << kAddress.left(20) + c + kAddress.mid(20)
                                               << kAddress.left(20) + c + kAddress.mid(20) << false;
        }
    }
    void blanksGoAtTheEndsAndRefuseInside()
    {
        QFETCH(QString, entered);
        QFETCH(QString, trimmed);
        QFETCH(bool, valid);
        QCOMPARE(AddressRule::trimmed(entered), trimmed);
        QCOMPARE(AddressRule::isValid(AddressRule::trimmed(entered)), valid);
    }

    // Letters and digits that draw but are not the ASCII ones they look like stay
    // where they are and make the address not valid, at the ends as well as inside.
    void lookAlikesAreNotValid_data()
    {
        QTest::addColumn<QString>("entered");
        const QList<QPair<const char *, char32_t>> lookAlikes = {
            {"full-width h", 0xFF48}, {"full-width 1", 0xFF11}, {"Cyrillic a", 0x0430}, {"Greek omicron", 0x03BF},
            {"a letter outside the basic plane", 0x1D41A}};
        for (const auto &[name, code] : lookAlikes) {
            QTest::addRow("%s at the end", name) << kAddress + text(code);
            QTest::addRow("%s at the start", name) << text(code) + kAddress;
            QTest::addRow("%s inside", name) << kAddress.left(10) + text(code) + kAddress.mid(10);
        }
    }
    void lookAlikesAreNotValid()
    {
        QFETCH(QString, entered);
        QCOMPARE(AddressRule::trimmed(entered), entered);
        QVERIFY(!AddressRule::isValid(AddressRule::trimmed(entered)));
    }

    // Every printable ASCII character but the space may stand in an address; the
    // empty text has nothing wrong in it (the callers ask for a recipient).
    void printableAsciiIsValid()
    {
        QString all;
        for (char c = 0x21; c <= 0x7E; ++c)
            all += QLatin1Char(c);
        QVERIFY(AddressRule::isValid(all));
        QCOMPARE(AddressRule::trimmed(all), all);
        QVERIFY(AddressRule::isValid(QString()));
        QCOMPARE(AddressRule::trimmed(QStringLiteral(" \u2800 ")), QString());
        QVERIFY(!AddressRule::isValid(QStringLiteral("\x7F")));
    }

    // A lone surrogate (a text cut in the middle of a pair) is no blank and no ASCII.
    void loneSurrogatesStay()
    {
        const QString high = kAddress + QChar(0xD835);
        const QString low = QString(QChar(0xDC1A)) + kAddress;
        QCOMPARE(AddressRule::trimmed(high), high);
        QCOMPARE(AddressRule::trimmed(low), low);
        QVERIFY(!AddressRule::isValid(high));
    }

    // The error line the address fields show is a catalogue text in every language.
    void theErrorLineIsTranslatedInEveryLanguage()
    {
        const QString key = QString::fromLatin1(AddressRule::invalidKey);
        QSet<QString> texts;
        for (const QString &locale : Localization::supportedLocales()) {
            Localization::setCurrentLocale(locale);
            const QString shown = Localization::i18n(key);
            QVERIFY2(!shown.isEmpty(), qPrintable(locale));
            texts << shown;
        }
        Localization::setCurrentLocale(QStringLiteral("en_US"));
        // Seven languages, seven texts: none falls back to the English key.
        QCOMPARE(texts.size(), Localization::supportedLocales().size());
    }
};

QTEST_GUILESS_MAIN(TestAddressRule)
#include "tst_address_rule.moc"
