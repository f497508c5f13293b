/*
 * Tests the catalogue lookup through Localization against the client's catalogue, against small
 * JSON fixtures, and through CatalogueTranslator for qsTr and QCoreApplication::translate. A
 * message handler installed for the whole run copies messages of the lookup's logging category
 * into g_reports and forwards every message to the handler it replaced. init restores a fresh
 * catalogue, the en_US locale and empty reports before each slot. A lookup records a pair of
 * locale and key in missingKeys when the key has no entry, and in missingTranslations when the
 * entry has no text for the current locale's own column. The tests compare these sets as well as
 * the returned text.
 */
#include "lang/catalogue.h"
#include "lang/catalogue_translator.h"
#include "lang/localization.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>
#include <QThread>

using Pair = Catalogue::Pair;
using PairList = QList<Pair>;

namespace {
QStringList g_reports;
QtMessageHandler g_previous = nullptr;

// context.category can be null, so it is checked before the comparison. Only the catalogue's own
// category is collected, but every message still goes on to the previous handler.
void collectReports(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (context.category && qstrcmp(context.category, "korvalent.i18n") == 0)
        g_reports << message;
    g_previous(type, context, message);
}

// Returns null and logs the parser's error when the JSON is refused, so callers can guard with
// QVERIFY(catalogue).
std::unique_ptr<Catalogue> fixture(const char *json)
{
    QString error;
    std::optional<Catalogue> catalogue = Catalogue::fromJson(QByteArrayView(json), &error);
    if (!catalogue)
        qWarning() << "fixture:" << error;
    return catalogue ? std::make_unique<Catalogue>(std::move(*catalogue)) : nullptr;
}

// Turns the expected list into a set, because the diagnostics are sets and their order does not
// count.
QSet<Pair> setOf(const PairList &pairs)
{
    return QSet<Pair>(pairs.cbegin(), pairs.cend());
}
} // namespace

// The lookup over the client's catalogue and over small fixtures.
class TestCatalogueLookup : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { g_previous = qInstallMessageHandler(collectReports); }
    void cleanupTestCase() { qInstallMessageHandler(g_previous); }

    void init()
    {
        // A fresh client catalogue each time: the diagnostic sets start empty.
        Localization::replaceCatalogueForTesting(nullptr);
        Localization::setCurrentLocale(QStringLiteral("en_US"));
        g_reports.clear();
    }

    void lookup_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        // Pairs are lower-cased locale and key, as in {"ur_pk", "Dashboard"}. A missing key is
        // always paired with en_us, whatever locale is current.
        QTest::addColumn<PairList>("missingKeys");
        QTest::addColumn<PairList>("missingTranslations");
        const PairList none;
        QTest::newRow("Russian, exact") << "ru_RU" << "Dashboard" << "Приборная панель" << none << none;
        // Urdu of Pakistan has no text in its own column for Dashboard, so the text comes from
        // another column of the same language. The pair is still recorded as a missing
        // translation.
        QTest::newRow("Urdu, found by the language scan")
            << "ur_PK" << "Dashboard" << "ڈیش بورڈ" << none << PairList{{"ur_pk", "Dashboard"}};
        QTest::newRow("the later addition of Log in") << "ru_RU" << "Log in" << "Войти" << none << none;
        QTest::newRow("Upload in English") << "en_US" << "Upload" << "Upload" << none << none;
        // Upload has no Arabic text, so the English key comes back and the pair is recorded.
        QTest::newRow("Upload in Arabic") << "ar_AE" << "Upload" << "Upload" << none << PairList{{"ar_ae", "Upload"}};
        QTest::newRow("Upload in Urdu") << "ur_PK" << "Upload" << "Upload" << none << PairList{{"ur_pk", "Upload"}};
        QTest::newRow("Buy is English alone") << "es_AR" << "Buy" << "Buy" << none << PairList{{"es_ar", "Buy"}};
        QTest::newRow("Invalid Referral ID has no entry")
            << "ru_RU" << "Invalid Referral ID" << "Invalid Referral ID" << PairList{{"en_us", "Invalid Referral ID"}}
            << none;
        QTest::newRow("Invalid Referral ID in English too")
            << "en_US" << "Invalid Referral ID" << "Invalid Referral ID" << PairList{{"en_us", "Invalid Referral ID"}}
            << none;
        QTest::newRow("Just now has its entry") << "ru_RU" << "Just now" << "Только что" << none << none;
        QTest::newRow("the unmatched passwords' toast, with its full stop")
            << "ar_AE" << "password and confirm password are not matched." << "كلمة المرور وتأكيدها غير متطابقين."
            << none << none;
        // French has no column at all, so the English key comes back and is recorded under fr_fr.
        QTest::newRow("French of France gets English")
            << "fr_FR" << "Dashboard" << "Dashboard" << none << PairList{{"fr_fr", "Dashboard"}};
        // es_MX has no column, and the language scan reaches the es_ar text. The row is recorded
        // as a missing translation because the exact column was not used.
        QTest::newRow("Spanish of Mexico gets Argentine Spanish")
            << "es_MX" << "Dashboard" << "Tablero de control" << none << PairList{{"es_mx", "Dashboard"}};
        // A bare language finds the ru_ru text through the scan, and is recorded under "ru".
        QTest::newRow("a language without a country")
            << "ru" << "Dashboard" << "Приборная панель" << none << PairList{{"ru", "Dashboard"}};
        // The locale is trimmed and lower-cased before use, so this row finds the ru_ru column
        // exactly and records nothing.
        QTest::newRow("case and outer blanks and _ do not count")
            << " RU_ru_ " << "Dashboard" << "Приборная панель" << none << none;
        QTest::newRow("Wallet address has no entry")
            << "ru_RU" << "Wallet address" << "Wallet address" << PairList{{"en_us", "Wallet address"}} << none;
        QTest::newRow("Wallet Address has one") << "ru_RU" << "Wallet Address" << "Адрес кошелька" << none << none;
        QTest::newRow("Register") << "ru_RU" << "Register" << "Зарегистрироваться" << none << none;
        // Keys are compared exactly: " Register" is its own entry, and its text keeps the leading
        // blank.
        QTest::newRow("a leading blank is another key")
            << "ru_RU" << " Register" << " Зарегистрироваться" << none << none;
        // A text built at run time has no entry. It is returned unchanged and recorded as a
        // missing key.
        QTest::newRow("a composed text gives itself")
            << "hi_IN" << "Minimum withdrawal: 12.5 USD" << "Minimum withdrawal: 12.5 USD"
            << PairList{{"en_us", "Minimum withdrawal: 12.5 USD"}} << none;
        // An empty key returns empty and records nothing in either set.
        QTest::newRow("an empty text is no key") << "ru_RU" << "" << "" << none << none;
        // An empty locale reaches no column. English comes back and the pair is recorded with an
        // empty locale.
        QTest::newRow("an empty locale gets English")
            << "" << "Dashboard" << "Dashboard" << none << PairList{{"", "Dashboard"}};
    }
    void lookup()
    {
        QFETCH(QString, locale);
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(PairList, missingKeys);
        QFETCH(PairList, missingTranslations);
        Localization::setCurrentLocale(locale);
        QCOMPARE(Localization::i18n(key), text);
        QCOMPARE(Localization::missingKeys(), setOf(missingKeys));
        QCOMPARE(Localization::missingTranslations(), setOf(missingTranslations));
    }

    void englishAndOtherLanguagesGiveEveryKeyItself()
    {
        const QStringList keys = Localization::catalogue().keys();
        // The size of the client's catalogue. This number must change whenever entries are added
        // or removed.
        QCOMPARE(keys.size(), 1210);
        for (const QString &key : keys)
            QCOMPARE(Localization::i18n(key), key);
        QVERIFY(Localization::missingKeys().isEmpty());
        QVERIFY(Localization::missingTranslations().isEmpty());
        QVERIFY(g_reports.isEmpty());
        // A language without a column gets English throughout.
        Localization::setCurrentLocale(QStringLiteral("fr_FR"));
        for (const QString &key : keys)
            QCOMPARE(Localization::i18n(key), key);
        // Under fr_FR every key is recorded once as a missing translation, which gives one pair
        // per key, 1210 in all.
        QCOMPARE(Localization::missingTranslations().size(), 1210);
        QVERIFY(Localization::missingKeys().isEmpty());
    }

    // Each pair is recorded and reported once for the life of the catalogue. Three Dashboard
    // lookups and two Invalid Referral ID lookups in ur_PK give two reports. Upload looked up
    // twice in ar_AE adds one more, making three.
    void reportsOncePerPairAndRun()
    {
        Localization::setCurrentLocale(QStringLiteral("ur_PK"));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(Localization::i18n(QStringLiteral("Dashboard")), QStringLiteral("ڈیش بورڈ"));
        for (int i = 0; i < 2; ++i)
            Localization::i18n(QStringLiteral("Invalid Referral ID"));
        QCOMPARE(Localization::missingTranslations().size(), 1);
        QCOMPARE(Localization::missingKeys().size(), 1);
        QCOMPARE(g_reports.size(), 2);
        Localization::setCurrentLocale(QStringLiteral("ar_AE"));
        Localization::i18n(QStringLiteral("Upload"));
        Localization::i18n(QStringLiteral("Upload"));
        QCOMPARE(g_reports.size(), 3);
    }

    void aReportShowsALongKeyCut()
    {
        const QString key(5000, u'x');
        QCOMPARE(Localization::i18n(key), key);
        QCOMPARE(g_reports.size(), 1);
        // A 5000-character key still gives a report shorter than 300 characters, so the key is
        // shortened in the message.
        QVERIFY(g_reports.first().size() < 300);
    }

    void fixtureLookups_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        // An empty string is a real translation and is returned as it is, not replaced by English.
        QTest::newRow("an empty text is a text")
            << QByteArray("[{\"en_us\":\"Hello\",\"ru_ru\":\"\"}]") << "ru_RU" << "";
        // A second entry with the same en_us text replaces the first one whole. The ar_ae text "x"
        // is gone, so Arabic falls back to English.
        QTest::newRow("a later addition replaces the whole entry")
            << QByteArray("[{\"en_us\":\"Hello\",\"ar_ae\":\"x\",\"ru_ru\":\"A\"},{\"en_us\":\"Hello\",\"ru_ru\":\"B\"}]")
            << "ar_AE" << "Hello";
        QTest::newRow("the later text is in force")
            << QByteArray("[{\"en_us\":\"Hello\",\"ru_ru\":\"A\"},{\"en_us\":\"Hello\",\"ru_ru\":\"B\"}]") << "ru_RU" << "B";
        // A column named by the bare language is taken before any scan for another country of that
        // language.
        QTest::newRow("a bare language before the scan")
            << QByteArray("[{\"en_us\":\"Hello\",\"es_ar\":\"Che\",\"es\":\"Hola\"}]") << "es_MX" << "Hola";
        // The scan takes the first column of the language in document order, so pt_pt wins over
        // pt_br.
        QTest::newRow("the scan takes the first of its language")
            << QByteArray("[{\"en_us\":\"Hello\",\"pt_pt\":\"Olá\",\"pt_br\":\"Oi\"}]") << "pt_AO" << "Olá";
        // Column names are not lower-cased: "UR_PK" does not match the locale, so English comes
        // back.
        QTest::newRow("the scan compares letter case")
            << QByteArray("[{\"en_us\":\"Hello\",\"UR_PK\":\"x\"}]") << "ur_PK" << "Hello";
        // Covers the standard JSON escapes, including a surrogate pair that is joined into one
        // emoji.
        QTest::newRow("escapes are read")
            << QByteArray("[{\"en_us\":\"Hello\",\"ru_ru\":\"a\\n\\\"b\\u00e9\\ud83d\\ude00\\\\\\/\\t\"}]") << "ru_RU"
            << QStringLiteral("a\n\"bé\U0001F600\\/\t");
    }
    void fixtureLookups()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, locale);
        QFETCH(QString, text);
        std::unique_ptr<Catalogue> catalogue = fixture(json.constData());
        QVERIFY(catalogue);
        const QString found = catalogue->lookup(QStringLiteral("Hello"), locale);
        QCOMPARE(found, text);
        // The result must be non-null even when empty, because Qt shows the source text when a
        // translator answers with a null string.
        QVERIFY(!found.isNull());
    }

    void malformedDataIsRefused_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("nothing") << QByteArray("");
        QTest::newRow("an object") << QByteArray("{\"en_us\":\"a\"}");
        QTest::newRow("cut off") << QByteArray("[{\"en_us\":\"a\"}");
        QTest::newRow("an unclosed text") << QByteArray("[{\"en_us\":\"a");
        QTest::newRow("a number") << QByteArray("[{\"en_us\":1}]");
        QTest::newRow("null") << QByteArray("[{\"en_us\":null}]");
        QTest::newRow("nested") << QByteArray("[{\"en_us\":{\"x\":\"y\"}}]");
        QTest::newRow("a text for an entry") << QByteArray("[\"a\"]");
        QTest::newRow("no English text") << QByteArray("[{\"ru_ru\":\"a\"}]");
        QTest::newRow("an empty entry") << QByteArray("[{}]");
        // A locale named twice in one entry is refused rather than resolved by keeping either
        // value.
        QTest::newRow("a locale twice") << QByteArray("[{\"en_us\":\"a\",\"en_us\":\"b\"}]");
        QTest::newRow("data after the array") << QByteArray("[{\"en_us\":\"a\"}] x");
        QTest::newRow("two arrays") << QByteArray("[][]");
        QTest::newRow("a trailing comma") << QByteArray("[{\"en_us\":\"a\"},]");
        QTest::newRow("invalid UTF-8") << QByteArray("[{\"en_us\":\"\xff\"}]");
        QTest::newRow("an unknown escape") << QByteArray("[{\"en_us\":\"\\q\"}]");
        QTest::newRow("a short escape") << QByteArray("[{\"en_us\":\"\\u12\"}]");
        QTest::newRow("a lone surrogate") << QByteArray("[{\"en_us\":\"\\ud800\"}]");
        QTest::newRow("a raw line break") << QByteArray("[{\"en_us\":\"a\nb\"}]");
    }
    void malformedDataIsRefused()
    {
        QFETCH(QByteArray, json);
        QString error;
        QVERIFY(!Catalogue::fromJson(json, &error));
        // Every refusal must also explain itself through the error text.
        QVERIFY(!error.isEmpty());
    }

    void anEmptyTableGivesEveryKeyItself()
    {
        // Surrounding whitespace is accepted. An empty table gives back each key unchanged.
        std::unique_ptr<Catalogue> catalogue = fixture("  [ ]\n");
        QVERIFY(catalogue);
        QCOMPARE(catalogue->lookup(QStringLiteral("Dashboard"), QStringLiteral("ru_RU")), QStringLiteral("Dashboard"));
    }

    // qsTr and QCoreApplication::translate reach the lookup through the translator;
    // Qt shows the English source when a translator answers with a null text.
    void emptyTextReachesQmlEmpty()
    {
        // The fixture's ownership passes to Localization in place of the client catalogue, until
        // the next init replaces it.
        Localization::replaceCatalogueForTesting(fixture("[{\"en_us\":\"Hello\",\"ru_ru\":\"\"}]"));
        Localization::setCurrentLocale(QStringLiteral("ru_RU"));
        CatalogueTranslator translator;
        QCoreApplication::installTranslator(&translator);
        QCOMPARE(QCoreApplication::translate("Page", "Hello"), QString(""));
        QQmlEngine engine;
        QQmlComponent component(&engine);
        // qsTr in QML goes through the same installed translator, and must also give the empty
        // Russian text.
        component.setData("import QtQml\nQtObject { property string text: qsTr(\"Hello\") }", QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QCOMPARE(object->property("text").toString(), QString(""));
        QCoreApplication::removeTranslator(&translator);
    }

    // A view that passes a text of its view model through qsTr (an error line, empty
    // while there is no error) looks nothing up while the text is empty.
    void anEmptyTextIsNotLookedUp()
    {
        Localization::setCurrentLocale(QStringLiteral("ru_RU"));
        CatalogueTranslator translator;
        QCoreApplication::installTranslator(&translator);
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import QtQml\nQtObject { property string error\n property string text: qsTr(error) }",
                          QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QCOMPARE(object->property("text").toString(), QString());
        object->setProperty("error", QStringLiteral("Invalid Email Address"));
        QCOMPARE(object->property("text").toString(), QStringLiteral("Неверный адрес электронной почты"));
        object->setProperty("error", QString());
        QCOMPARE(object->property("text").toString(), QString());
        // An empty source through translate also comes back empty. The checks below confirm that
        // it was neither recorded nor reported.
        QCOMPARE(QCoreApplication::translate("Page", ""), QString());
        QCoreApplication::removeTranslator(&translator);
        QVERIFY(Localization::missingKeys().isEmpty());
        QVERIFY2(g_reports.isEmpty(), qPrintable(g_reports.join(u'\n')));
    }

    void translationOffTheUiThreadLeavesTheText()
    {
        Localization::setCurrentLocale(QStringLiteral("ru_RU"));
        CatalogueTranslator translator;
        QCoreApplication::installTranslator(&translator);
        QString fromWorker;
        // A lookup from a thread other than the main one returns the source text unchanged. The
        // same call on the main thread gets the Russian text.
        std::unique_ptr<QThread> worker(QThread::create([&] { fromWorker = QCoreApplication::translate("QHttp", "Dashboard"); }));
        worker->start();
        // Bounded wait, so a worker that hangs fails the test instead of blocking it.
        QVERIFY(worker->wait(5000));
        QCOMPARE(fromWorker, QStringLiteral("Dashboard"));
        QCOMPARE(QCoreApplication::translate("Page", "Dashboard"), QStringLiteral("Приборная панель"));
        QCoreApplication::removeTranslator(&translator);
        QVERIFY(Localization::missingKeys().isEmpty());
    }

    // The transport's own English (a body that does not inflate, say) is Qt's to
    // keep: never looked up, never reported as a missing entry of the catalogue.
    void qtsOwnTextsAreNotLookedUp()
    {
        Localization::setCurrentLocale(QStringLiteral("ru_RU"));
        CatalogueTranslator translator;
        QCoreApplication::installTranslator(&translator);
        // Texts under Qt's own contexts, such as QHttp and QNetworkReply, come back unchanged and
        // are not recorded.
        QCOMPARE(QCoreApplication::translate("QHttp", "Decompression failed: %1"),
                 QStringLiteral("Decompression failed: %1"));
        QCOMPARE(QCoreApplication::translate("QNetworkReply", "Dashboard"), QStringLiteral("Dashboard"));
        // QrPage also begins with Q but is looked up, so the skip does not rest on a leading Q
        // alone.
        QCOMPARE(QCoreApplication::translate("QrPage", "Dashboard"), QStringLiteral("Приборная панель"));
        QCoreApplication::removeTranslator(&translator);
        QVERIFY(Localization::missingKeys().isEmpty());
    }
};

QTEST_MAIN(TestCatalogueLookup)
#include "tst_catalogue_lookup.moc"
