/*
 * Tests the stored credentials record, strict base64 decoding and the language and biometrics
 * preference helpers. A record's JSON is encoded to base64 text and decoded back, and
 * CredentialsRecord::decode decides which JSON shapes count as a readable record. The language and
 * biometrics helpers write through PreferenceStore. initTestCase must run first: it turns on
 * QStandardPaths test mode and deletes the preference file, so no stored value from a normal run
 * leaks in. The preference slots then share that one file, and changeLanguageShowsThenStores
 * builds a MyApp to watch its LangCubit.
 */
#include "bloc/lang_cubit.h"
#include "lang/localization.h"
#include "my_app.h"
#include "utilities/credentials.h"
#include "utilities/preference_store.h"

#include <QFile>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

using Utils::CredentialsRecord;

namespace {
// Builds expected stored text from raw bytes. The base64 alphabet is pure ASCII, so Latin-1
// conversion loses nothing.
QString b64(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

QString text(const nlohmann::ordered_json &json)
{
    return QString::fromStdString(json.dump());
}
} // namespace

class TestCredentials : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Test mode has to be enabled before filePath() is asked for, so the returned path points
        // into the test location and a real user's preferences are neither read nor removed.
        QStandardPaths::setTestModeEnabled(true);
        QFile::remove(PreferenceStore::filePath());
    }

    void encodeWritesTheStoredForm()
    {
        // Mixed-case "Centralized" comes out lower-case, and biometrics_type is always written as
        // "passcode" by this call. The key order shown is part of the expected bytes.
        const QString stored = CredentialsRecord::encode(QStringLiteral("123456"), QStringLiteral("Centralized"));
        QCOMPARE(QByteArray::fromBase64(stored.toLatin1()),
                 QByteArray("{\"biometrics_type\":\"passcode\",\"value\":\"123456\",\"wallet_type\":\"centralized\"}"));

        // Decoding the freshly encoded text must give the same three fields back, and the record
        // must count as a passcode record.
        const auto record = CredentialsRecord::decodeStored(stored);
        QVERIFY(record);
        QCOMPARE(record->biometricsType, QStringLiteral("passcode"));
        QCOMPARE(record->value, QStringLiteral("123456"));
        QCOMPARE(record->walletType, QStringLiteral("centralized"));
        QVERIFY(record->isPasscodeRecord());
    }

    void encodeKeepsOrderNumbersAndUnicode()
    {
        nlohmann::ordered_json map;
        map["z"] = 1;
        map["a"] = 12.0;
        map["ü"] = "✓ \"quoted\"";
        // ordered_json keeps insertion order (z before a). The real 12.0 keeps its ".0". Quotes
        // are escaped, and ü and ✓ go out as raw UTF-8 bytes before base64.
        QCOMPARE(Utils::base64EncodeString(map), b64("{\"z\":1,\"a\":12.0,\"ü\":\"✓ \\\"quoted\\\"\"}"));

        // Invalid UTF-8 inside the map must not throw out of the encoder.
        nlohmann::ordered_json broken;
        // nlohmann's dump throws on invalid UTF-8 under its default error handler. The encoder
        // must therefore not use that default path, and the test only requires some non-empty
        // result.
        broken["value"] = std::string("\xff\xfe");
        QVERIFY(!Utils::base64EncodeString(broken).isEmpty());
    }

    // Only canonical, padded, standard-alphabet base64 whose bytes are well-formed UTF-8 decodes.
    // Every other row expects an empty string: whitespace, url-safe characters, wrong padding,
    // overlong forms, surrogates, cut-off sequences, stray continuation bytes and code points past
    // U+10FFFF. Empty input also gives empty output, so an empty result alone cannot tell failure
    // from empty content.
    void base64Decode_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ascii") << b64("abc") << "abc";
        QTest::newRow("padded") << "YQ==" << "a";
        QTest::newRow("multi-byte") << b64("välue ✓") << "välue ✓";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("not base64") << "not base64!" << "";
        QTest::newRow("unpadded") << "YWI" << "";
        QTest::newRow("lone trailing character") << "YWJjZ" << "";
        QTest::newRow("short padding") << "YQ=" << "";
        QTest::newRow("padding inside") << "YW=J" << "";
        QTest::newRow("too much padding") << "YWJj====" << "";
        QTest::newRow("trailing line break") << "YWJj\n" << "";
        QTest::newRow("inner blank") << "YW Jj" << "";
        QTest::newRow("url-safe alphabet") << "-_8=" << "";
        QTest::newRow("non-latin letters") << "ЖЖЖЖ" << "";
        QTest::newRow("invalid byte") << b64("\xff") << "";
        QTest::newRow("overlong slash") << b64("\xc0\xaf") << "";
        QTest::newRow("encoded surrogate") << b64("\xed\xa0\x80") << "";
        QTest::newRow("cut-off sequence") << b64("ab\xe2\x82") << "";
        QTest::newRow("stray continuation") << b64("a\x80") << "";
        QTest::newRow("beyond unicode") << b64("\xf4\x90\x80\x80") << "";
    }
    void base64Decode()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(Utils::base64DecodeString(input), expected);
    }

    // readable says whether decode returns a record at all; the other columns are compared only
    // when it does.
    void decode_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("wallet");
        QTest::addColumn<bool>("passcode");

        // Rules shown by these rows: biometrics_type must be a string, and value must be a string,
        // absent or null. Absent or null value reads as "0", and a wallet_type that is absent or
        // not text reads as empty.
        QTest::newRow("full record") << "{\"biometrics_type\":\"passcode\",\"value\":\"654321\",\"wallet_type\":\"centralized\"}"
                                     << true << "passcode" << "654321" << "centralized" << true;
        QTest::newRow("keys in another order") << "{\"wallet_type\":\"x\",\"value\":\"1\",\"biometrics_type\":\"passcode\"}"
                                               << true << "passcode" << "1" << "x" << true;
        // An absent value is read as "0", exactly like an explicit "0" in the "value zero" row. So
        // isPasscodeRecord is false, while an empty string still counts.
        QTest::newRow("value absent") << "{\"biometrics_type\":\"passcode\"}" << true << "passcode" << "0" << ""
                                      << false;
        QTest::newRow("value null") << "{\"biometrics_type\":\"passcode\",\"value\":null}" << true << "passcode" << "0"
                                    << "" << false;
        QTest::newRow("value zero") << "{\"biometrics_type\":\"passcode\",\"value\":\"0\"}" << true << "passcode" << "0"
                                    << "" << false;
        QTest::newRow("empty passcode") << "{\"biometrics_type\":\"passcode\",\"value\":\"\"}" << true << "passcode" << ""
                                        << "" << true;
        QTest::newRow("other type") << "{\"biometrics_type\":\"fingerprint\",\"value\":\"1\"}" << true << "fingerprint"
                                    << "1" << "" << false;
        // A non-text wallet_type does not spoil the record, whereas a numeric value in the next
        // row rejects it entirely.
        QTest::newRow("wallet not text") << "{\"biometrics_type\":\"passcode\",\"value\":\"1\",\"wallet_type\":7}" << true
                                         << "passcode" << "1" << "" << true;
        QTest::newRow("value a number") << "{\"biometrics_type\":\"passcode\",\"value\":123456}" << false << "" << ""
                                        << "" << false;
        QTest::newRow("no type") << "{\"value\":\"123456\"}" << false << "" << "" << "" << false;
        QTest::newRow("type a number") << "{\"biometrics_type\":1,\"value\":\"1\"}" << false << "" << "" << "" << false;
        QTest::newRow("type null") << "{\"biometrics_type\":null}" << false << "" << "" << "" << false;
        QTest::newRow("array") << "[{\"biometrics_type\":\"passcode\"}]" << false << "" << "" << "" << false;
        QTest::newRow("string") << "\"passcode\"" << false << "" << "" << "" << false;
        QTest::newRow("number") << "42" << false << "" << "" << "" << false;
        QTest::newRow("null") << "null" << false << "" << "" << "" << false;
        QTest::newRow("empty text") << "" << false << "" << "" << "" << false;
        QTest::newRow("cut off") << "{\"biometrics_type\":\"pass" << false << "" << "" << "" << false;
        // Text after the first JSON value makes the input unreadable, so decode must consume the
        // whole string.
        QTest::newRow("trailing garbage") << "{\"biometrics_type\":\"passcode\"} {}" << false << "" << "" << ""
                                          << false;
        QTest::newRow("NUL inside") << QStringLiteral("{\"biometrics_type\":\"pass") + QChar(0) + "code\"}" << false
                                    << "" << "" << "" << false;
        // Twenty thousand levels of nesting must yield no record.
        QTest::newRow("deep nesting") << QString(20000, '[') + QString(20000, ']') << false << "" << "" << ""
                                      << false;
        // A well-formed record with a 100000-character value is still rejected, so decode enforces
        // a length bound somewhere below this size.
        QTest::newRow("huge text")
                << QStringLiteral("{\"biometrics_type\":\"passcode\",\"value\":\"%1\"}").arg(QString(100000, 'x'))
                << false << "" << "" << "" << false;
    }
    void decode()
    {
        QFETCH(QString, json);
        QFETCH(bool, readable);
        const auto record = CredentialsRecord::decode(json);
        // decode returns something testable as bool; the fields are read only after it is known to
        // hold a record.
        QCOMPARE(bool(record), readable);
        if (!record)
            return;
        // QTEST fetches the named data column and compares it with the first argument.
        QTEST(record->biometricsType, "type");
        QTEST(record->value, "value");
        QTEST(record->walletType, "wallet");
        QTEST(record->isPasscodeRecord(), "passcode");
    }

    void decodeStoredRejectsDamage_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("not base64") << "%%%%";
        QTest::newRow("base64 of invalid UTF-8") << b64("{\"biometrics_type\":\"\xff\"}");
        QTest::newRow("base64 of a list") << b64("[1,2]");
        // Chopping four characters removes one whole base64 quantum, so the rest is still valid
        // base64 of JSON cut short. The rejection must therefore come from the JSON step.
        QTest::newRow("truncated record") << CredentialsRecord::encode("123456", "centralized").chopped(4);
    }
    void decodeStoredRejectsDamage()
    {
        QFETCH(QString, stored);
        QVERIFY(!CredentialsRecord::decodeStored(stored));
    }

    // A null stored string means the key is removed. Matching is case-sensitive and limited to a
    // known set, and anything else falls back to en_US.
    void selectedLanguage_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("locale");
        QTest::newRow("never written") << QString() << "en_US";
        QTest::newRow("arabic") << "ar_AE" << "ar_AE";
        QTest::newRow("lower case") << "ar_ae" << "en_US";
        QTest::newRow("outside the table") << "fr_FR" << "en_US";
    }
    void selectedLanguage()
    {
        QFETCH(QString, stored);
        // isNull, not isEmpty, separates "never written" from a stored empty string.
        if (stored.isNull())
            PreferenceStore::remove(QStringLiteral("preferred_language"));
        else
            PreferenceStore::setString(QStringLiteral("preferred_language"), stored);
        QTEST(Utils::getSelectedLanguage(), "locale");
    }

    void changeLanguageShowsThenStores()
    {
        // Starting from a known en_US lets the test tell whether the value seen during the signal
        // is the old one or the new one.
        PreferenceStore::setString(QStringLiteral("preferred_language"), QStringLiteral("en_US"));
        // The app object owns the LangCubit whose state change the test observes.
        MyApp app{MyApp::Options{}};
        LangCubit *cubit = app.langCubit();

        QString storedWhenShown;
        // A same-thread connection runs the lambda during the emit. It therefore records the
        // stored preference at the moment the new locale is shown.
        connect(cubit, &LangCubit::stateChanged, this, [&] {
            storedWhenShown = PreferenceStore::getString(QStringLiteral("preferred_language"));
        });
        Utils::changeLanguage(QStringLiteral("ru_RU"), QStringLiteral("ru_RU"));

        QCOMPARE(cubit->locale(), QStringLiteral("ru_RU"));
        QCOMPARE(Localization::currentLocale(), QStringLiteral("ru_RU"));
        // The signal fired while en_US was still stored, so changeLanguage updates the cubit and
        // Localization first and writes the preference afterwards.
        QCOMPARE(storedWhenShown, QStringLiteral("en_US"));
        QCOMPARE(PreferenceStore::getString(QStringLiteral("preferred_language")), QStringLiteral("ru_RU"));
        QCOMPARE(Utils::getSelectedLanguage(), QStringLiteral("ru_RU"));

        // Restores English because the preference file is shared with the other slots in this run.
        Utils::changeLanguage(QStringLiteral("en_US"), QStringLiteral("en_US"));
    }

    void biometricTypeMarker()
    {
        // The marker written is the same "passcode" literal that encode puts into biometrics_type.
        Utils::setBiometricType();
        QCOMPARE(PreferenceStore::getString(QStringLiteral("biometrics_type")), QStringLiteral("passcode"));
    }
};

// QTEST_MAIN creates the application object that MyApp and its cubit need.
QTEST_MAIN(TestCredentials)
#include "tst_credentials.moc"
