/*
 * Checks the API field helpers and two digest helpers they rely on. ApiUtils::fieldTextForm
 * renders a JSON field map as brace text in the caller's key order. initiateField and
 * initiateFieldWithTarget derive a fieldId from that text and build a wire map that puts the id
 * first. The data-driven slot checks the text form and the id together for each row. The other
 * slots pin the exact wire JSON, the handling of missing or non-object input, and fixed outputs of
 * Utils::generateMd5 and Utils::generateTimeToken.
 */
#include "utilities/api_utils.h"

#include <QtTest>

using Json = nlohmann::ordered_json;

// Registers Json as a metatype so it can be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(Json)

class TestApiUtils : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs a field map with its expected text form and id. Two rows hold the same three
    // keys in different orders and expect different text and ids, so the id follows ordered_json's
    // insertion order, not sorted keys.
    void fieldId_data()
    {
        QTest::addColumn<Json>("field");
        QTest::addColumn<QString>("textForm");
        QTest::addColumn<QString>("id");
        QTest::newRow("user name") << Json::parse(R"({"type":"username","name":"user_name","value":"abc123"})")
                                   << "{type: username, name: user_name, value: abc123}"
                                   << "a911ac922d84d8a2d0037e625ec069a9";
        QTest::newRow("the caller's key order counts")
            << Json::parse(R"({"name":"user_name","type":"username","value":"abc123"})")
            << "{name: user_name, type: username, value: abc123}" << "f86fe255daba72154041f90675117600";
        QTest::newRow("a boolean without quotes")
            << Json::parse(R"({"type":"notifications","name":"news_notifications","value":true})")
            << "{type: notifications, name: news_notifications, value: true}" << "cf46c1660b65b0cbf3eb1c56a2b13f30";
        QTest::newRow("an absent value is null")
            << Json::parse(R"({"type":"device_id","name":"device_id","value":null})")
            << "{type: device_id, name: device_id, value: null}" << "52aec97e1689b6181d9f8db7a33cdf07";
        QTest::newRow("a code field with its target")
            << Json::parse(R"({"type":"otp","target":"ann@example.com","name":"otp","value":"123456"})")
            << "{type: otp, target: ann@example.com, name: otp, value: 123456}" << "5bb8c8b5ea6b5cf1cccbc497bf8d5583";
    }

    void fieldId()
    {
        QFETCH(Json, field);
        QFETCH(QString, textForm);
        QFETCH(QString, id);
        // The text form is compared before the id, so a wrong rendering is reported as such rather
        // than only as a mismatched hash.
        QCOMPARE(ApiUtils::fieldTextForm(field), textForm);
        QCOMPARE(ApiUtils::initiateField(field).fieldId, id);
    }

    void wireForms()
    {
        // A plain field's wire map holds id, type, name and value in that order, with no target
        // key.
        const Json plain = ApiUtils::initiateField(ApiUtils::makeField(QStringLiteral("language"),
                                                                       QStringLiteral("preferred_language"),
                                                                       "ar_AE"))
                               .fieldMap;
        QCOMPARE(plain.dump(), std::string(R"({"id":"76547863843ddc0d510bc293b67014a6","type":"language",)"
                                           R"("name":"preferred_language","value":"ar_AE"})"));

        // The code field's id equals the one for the "a code field with its target" row. So
        // makeCodeField builds its map in type, target, name, value order, while the wire map
        // moves target to the end.
        const Json code =
            ApiUtils::initiateFieldWithTarget(ApiUtils::makeCodeField(QStringLiteral("ann@example.com"),
                                                                      QStringLiteral("123456")))
                .fieldMap;
        QCOMPARE(code.dump(), std::string(R"({"id":"5bb8c8b5ea6b5cf1cccbc497bf8d5583","type":"otp","name":"otp",)"
                                          R"("value":"123456","target":"ann@example.com"})"));

        // A boolean travels as a JSON boolean, not as the text "true".
        const Json flag = ApiUtils::initiateField(ApiUtils::makeField(QStringLiteral("notifications"),
                                                                      QStringLiteral("news_notifications"), true))
                              .fieldMap;
        QVERIFY(flag["value"].is_boolean());

        // Missing keys and odd input give null values, never an exception.
        const Json missing = ApiUtils::initiateFieldWithTarget(Json::parse(R"({"type":"email"})")).fieldMap;
        // The id is the MD5 of the text form of the input as given, {type: email}. The wire map
        // still adds name, value and target, each as null.
        QCOMPARE(missing.dump(), std::string(R"({"id":")" + Utils::generateMd5(QStringLiteral("{type: email}")).toStdString()
                                             + R"(","type":"email","name":null,"value":null,"target":null})"));
        // A JSON array instead of an object yields a null type rather than an error.
        QCOMPARE(ApiUtils::initiateField(Json::array({1, 2})).fieldMap["type"], Json());
    }

    void md5()
    {
        // A null QString is accepted by generateMd5 and gives a fixed digest.
        QCOMPARE(Utils::generateMd5(QString()), QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));
        QCOMPARE(Utils::generateMd5(QStringLiteral("korvalent2076")),
                 QStringLiteral("06a8afd60df852a1f529965f979a4833"));
        // UTF-8 bytes, not Latin-1 or UTF-16.
        QCOMPARE(Utils::generateMd5(QStringLiteral("ünï")), QStringLiteral("3241a66fd412a38b61bb6f5a732e1a29"));
    }

    void resumptionToken()
    {
        // The same algorithm over the stored cookie: "cookie-0123456789" + 2076.
        const QDateTime at(QDate(2024, 3, 5), QTime(14, 30, 40), Qt::UTC);
        // The time is built in UTC, so the expected base64 token does not depend on the machine's
        // zone.
        QCOMPARE(Utils::generateTimeToken(QStringLiteral("cookie-0123456789"), at),
                 QStringLiteral("ODUyOTc5ZTE1NTg2MzgxODgwYjY4MTlkYzJlYTY4OWI="));
    }
};

// QTEST_GUILESS_MAIN supplies a QCoreApplication, which is enough for these helpers.
QTEST_GUILESS_MAIN(TestApiUtils)
#include "tst_api_utils.moc"
