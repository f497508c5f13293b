/*
 * Checks how MainAppResponse::fromJson reads a server answer into a status, a message and a
 * Session, and when it refuses the whole answer. Each test parses literal JSON with the parse
 * helper, passes it to fromJson and compares the optional result. An answer with no session gives
 * an empty Session. An empty session object instead gets defaults such as account status and
 * wallet type. Data-driven rows cover the account worth read from several JSON kinds, and a list
 * of answers whose wrong types must make fromJson return nothing.
 */
#include "data/models/main_app_response.h"

#include <QtTest>

// Lets Json values travel in QTest data columns, which the worth and unreadable rows rely on.
Q_DECLARE_METATYPE(Json)

namespace {
Json parse(const char *text)
{
    return Json::parse(text);
}

// Returns nullopt when fromJson refuses the answer, so a caller can tell a rejected answer from
// one that only lacks a session.
std::optional<Session> sessionOf(const char *answer)
{
    std::optional<MainAppResponse> r = MainAppResponse::fromJson(parse(answer));
    if (!r)
        return std::nullopt;
    return r->session;
}
} // namespace

class TestSession : public QObject {
    Q_OBJECT

private slots:
    void answerWithoutSession()
    {
        const auto r = MainAppResponse::fromJson(parse(R"({"status":1,"msg":"done"})"));
        QVERIFY(r);
        QVERIFY(r->isSuccess());
        QCOMPARE(r->msg, std::optional<QString>(QStringLiteral("done")));
        // The empty session: not even the defaults of a present one.
        QCOMPARE(r->session, Session{});
        QVERIFY(!r->session.details);
        QVERIFY(!r->session.accountStatus);
        QVERIFY(!r->session.walletType);
        QCOMPARE(r->session.accountValueInDollar, Number::integer(0));
        QVERIFY(r->session.currencyList.isEmpty());
    }

    void statusKind()
    {
        const auto real = MainAppResponse::fromJson(parse(R"({"status":1.0})"));
        QVERIFY(real && real->isSuccess());
        // A status written as 1.0 still counts as success, but it keeps its real kind instead of
        // becoming an integer.
        QVERIFY(real->status->isReal());
        // An empty object is still readable; with no status present, isSuccess is false.
        const auto none = MainAppResponse::fromJson(parse(R"({})"));
        QVERIFY(none && !none->status && !none->msg && !none->isSuccess());
    }

    void emptySessionObject()
    {
        const auto s = sessionOf(R"({"status":1,"session":{}})");
        QVERIFY(s);
        QCOMPARE(s->accountStatus, std::optional<QString>(QStringLiteral("enabled")));
        QCOMPARE(s->walletType, std::optional<QString>(QStringLiteral("Centralized")));
        QCOMPARE(s->accountValueInDollar, Number::integer(0));
        QVERIFY(s->currencyList.isEmpty());
        // No "details": details whose every parameter is absent.
        QVERIFY(s->details);
        QCOMPARE(*s->details, SessionDetails{});
        QVERIFY(!s->details->userName);
    }

    void details()
    {
        const auto empty = sessionOf(R"({"session":{"details":{}}})");
        QVERIFY(empty && empty->details);
        // Nine parameters, each present with absent type and value.
        const SessionDetails &d = *empty->details;
        // The six text parameters compare equal to ParametersModel{} and the three notification
        // ones to ParametersModelNum{}, so each one is present but empty.
        for (const auto *p : {&d.userName, &d.passcode, &d.contacts, &d.preferredLanguage, &d.twofaAuth, &d.fcmToken})
            QCOMPARE(*p, std::optional<ParametersModel>(ParametersModel{}));
        for (const auto *p : {&d.priceChangesNotifications, &d.newsNotifications, &d.promotionsNotifications})
            QCOMPARE(*p, std::optional<ParametersModelNum>(ParametersModelNum{}));

        // An unknown key such as email_address is ignored rather than making the answer
        // unreadable, and parameters left out still come back present and empty.
        const auto one = sessionOf(R"({"session":{"details":{"user_name":{"type":"username","value":"ann"},
            "news_notifications":{"type":"notifications","value":1},"email_address":{"value":"ignored"}}}})");
        QVERIFY(one);
        QCOMPARE(SessionDetails::valueOf(one->details->userName), std::optional<QString>(QStringLiteral("ann")));
        QCOMPARE(SessionDetails::valueOf(one->details->newsNotifications), std::optional<Number>(Number::integer(1)));
        QCOMPARE(one->details->passcode, std::optional<ParametersModel>(ParametersModel{}));
        // toJson writes type before value; a default ParametersModelNum writes both of them as
        // null.
        QCOMPARE(one->details->userName->toJson().dump(), std::string(R"({"type":"username","value":"ann"})"));
        QCOMPARE(ParametersModelNum{}.toJson().dump(), std::string(R"({"type":null,"value":null})"));
    }

    void worth_data()
    {
        QTest::addColumn<Json>("worth");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<Number>("expected");
        // Integer and real values keep their kind, an object or null reads as integer 0, and a
        // text or an array refuses the whole answer, in which case expected is not compared.
        QTest::newRow("integer") << Json(12) << true << Number::integer(12);
        QTest::newRow("real keeps its kind") << Json(12.0) << true << Number::real(12.0);
        QTest::newRow("an object reads as 0") << Json::object({{"usd", 3}}) << true << Number::integer(0);
        QTest::newRow("null reads as 0") << Json() << true << Number::integer(0);
        QTest::newRow("a text cannot be read") << Json("12") << false << Number();
        QTest::newRow("an array cannot be read") << Json::array({12}) << false << Number();
    }

    void worth()
    {
        QFETCH(Json, worth);
        QFETCH(bool, readable);
        QFETCH(Number, expected);
        // Starts from a readable answer with an empty session, so only accountValueInDollar
        // changes from row to row.
        Json answer = parse(R"({"session":{}})");
        answer["session"]["accountValueInDollar"] = worth;
        const auto r = MainAppResponse::fromJson(answer);
        QCOMPARE(bool(r), readable);
        if (r)
            QCOMPARE(r->session.accountValueInDollar, expected);
    }

    void currency()
    {
        // The first element spells amountInDollar in lower case, the second is null, and the third
        // has no type field.
        const auto s = sessionOf(R"({"session":{"currencyList":[
            {"name":"Tether","balance":12,"amountInDollar":5,"type":"Token","coin":"usdt","notes":"x","transactions":[1]},
            null,
            {"name":"Bitcoin","balance":0.5,"AmountInDollar":32000.25,"marketPriceVsDollar":64000}]}})");
        QVERIFY(s);
        QCOMPARE(s->currencyList.size(), 3);
        const CurrencyModel &token = s->currencyList.at(0);
        QCOMPARE(token.balance, Number::integer(12));
        // Only "AmountInDollar" with a capital A is read.
        QCOMPARE(token.AmountInDollar, Number::integer(0));
        // With no marketPriceVsDollar given, the price defaults to real 1.0.
        QCOMPARE(token.marketPriceVsDollar, Number::real(1.0));
        QVERIFY(token.isToken());
        // A null element in currencyList becomes a default CurrencyModel instead of refusing the
        // answer.
        QCOMPARE(s->currencyList.at(1), CurrencyModel{});
        QCOMPARE(s->currencyList.at(2).AmountInDollar, Number::real(32000.25));
        QCOMPARE(s->currencyList.at(2).marketPriceVsDollar, Number::integer(64000));
        QVERIFY(!s->currencyList.at(2).isToken());
    }

    void unreadable_data()
    {
        QTest::addColumn<Json>("answer");
        // Each row puts one value of the wrong JSON kind at some depth, and that one value is
        // enough to refuse the whole answer, not just its field.
        QTest::newRow("status as text") << parse(R"({"status":"1"})");
        QTest::newRow("msg as number") << parse(R"({"status":1,"msg":5})");
        QTest::newRow("session as array") << parse(R"({"session":[]})");
        QTest::newRow("session as text") << parse(R"({"session":"x"})");
        QTest::newRow("account status as number") << parse(R"({"session":{"account status":1}})");
        QTest::newRow("profile as bool") << parse(R"({"session":{"profile":true}})");
        QTest::newRow("currency list as object") << parse(R"({"session":{"currencyList":{}}})");
        QTest::newRow("currency as text") << parse(R"({"session":{"currencyList":["btc"]}})");
        QTest::newRow("balance as text") << parse(R"({"session":{"currencyList":[{"balance":"1"}]}})");
        QTest::newRow("name as number") << parse(R"({"session":{"currencyList":[{"name":1}]}})");
        QTest::newRow("details as array") << parse(R"({"session":{"details":[]}})");
        QTest::newRow("parameter as text") << parse(R"({"session":{"details":{"user_name":"ann"}}})");
        QTest::newRow("text parameter with a number")
            << parse(R"({"session":{"details":{"passcode":{"type":"biometrics","value":123456}}}})");
        QTest::newRow("number parameter with a text")
            << parse(R"({"session":{"details":{"news_notifications":{"value":"1"}}}})");
        QTest::newRow("an integer beyond 64 bits") << parse(R"({"status":18446744073709551615})");
        // A top-level array and a null document are refused as well.
        QTest::newRow("not an object") << parse(R"([{"status":1}])");
        QTest::newRow("null") << Json();
    }

    void unreadable()
    {
        QFETCH(Json, answer);
        QVERIFY(!MainAppResponse::fromJson(answer));
    }
};

// Runs without a GUI application, since none of these tests draw anything.
QTEST_GUILESS_MAIN(TestSession)
#include "tst_session.moc"
