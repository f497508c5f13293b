/*
 * Checks the answer records' fromJson readers and toJson writers against small literal answers.
 * Each slot reads a good answer, compares its fields and the written copy, then expects refusal
 * for a missing required key, a wrong type or a null element. parse turns a literal into Json, and
 * readable reports only whether a record type accepted a text.
 */
#include "data/models/currency_rate_response.h"
#include "data/models/delete_account_response.h"
#include "data/models/registration_response_model.h"
#include "data/models/reset_password_response_model.h"
#include "data/models/send_quote_model.h"
#include "data/models/send_response_model.h"
#include "data/models/username_addresses_response.h"
#include "data/models/username_availability_response.h"
#include "data/models/validate_address_response.h"

#include <QtTest>

// Registers Json with Qt's meta-type system, so it can be carried in a QVariant.
Q_DECLARE_METATYPE(Json)

namespace {
Json parse(const char *text)
{
    return Json::parse(text);
}

// A refused answer comes back as an empty optional, so only has_value is checked; an accepted
// record is not inspected here.
template <typename Record>
bool readable(const char *text)
{
    return Record::fromJson(parse(text)).has_value();
}
} // namespace

class TestAnswerRecords : public QObject {
    Q_OBJECT

private slots:
    void registration()
    {
        const auto r = RegistrationResponseModel::fromJson(parse(R"({"status":1,"msg":"ok"})"));
        QVERIFY(r);
        // The integer 1 in the answer reads as the real 1.0 in this optional double.
        QCOMPARE(r->status, std::optional<double>(1.0));
        // An absent otps list reads as empty rather than refusing the record.
        QVERIFY(r->otps.isEmpty());
        const auto withCodes =
            RegistrationResponseModel::fromJson(parse(R"({"status":0.75,"otps":[{"status":1,"msg":"sent"}]})"));
        QVERIFY(withCodes);
        QCOMPARE(withCodes->otps.size(), 1);
        // The writer emits status as a real, 1.0, though the answer had the integer 1.
        QCOMPARE(withCodes->otps.first().toJson().dump(), std::string(R"({"status":1.0,"msg":"sent"})"));
        QVERIFY(!readable<RegistrationResponseModel>(R"({"status":1,"message":2})"));
        // A bad element inside otps, a text where a number belongs or a null, refuses the whole
        // outer record.
        QVERIFY(!readable<RegistrationResponseModel>(R"({"otps":[{"status":"1","msg":"x"}]})"));
        QVERIFY(!readable<RegistrationResponseModel>(R"({"otps":[null]})"));
    }

    void resetPassword()
    {
        const auto r = ResetPasswordResponseModel::fromJson(parse(R"({"status":0.5,"otps":{"received":"a@b.c"}})"));
        QVERIFY(r);
        QCOMPARE(r->status, std::optional<double>(0.5));
        // An absent msg stays an empty optional.
        QVERIFY(!r->msg);
        QVERIFY(!readable<ResetPasswordResponseModel>(R"({"otps":"a@b.c"})"));
        QVERIFY(!readable<ResetPasswordResponseModel>(R"({"otps":{"received":1}})"));
    }

    void usernameAvailability()
    {
        const auto r = UsernameAvailabilityResponse::fromJson(parse(R"({"status":0,"username":"ann"})"));
        QVERIFY(r);
        QCOMPARE(r->status, 0);
        // This record needs username, and its status must be an integer: 1.0 is refused where 0
        // and 1 are read.
        QVERIFY(!readable<UsernameAvailabilityResponse>(R"({"status":1})"));
        QVERIFY(!readable<UsernameAvailabilityResponse>(R"({"status":1.0,"username":"ann"})"));
        QVERIFY(!readable<UsernameAvailabilityResponse>(R"({"status":1,"username":"ann","msg":false})"));
    }

    void validateAddress()
    {
        const auto bare = ValidateAddressResponse::fromJson(parse(R"({"status":0})"));
        QVERIFY(bare);
        // With only status given, details keeps its default value.
        QCOMPARE(bare->details, ValidateAddressDetails{});
        const auto full = ValidateAddressResponse::fromJson(
            parse(R"({"status":1,"msg":"ok","checks":["a","b"],"details":{"network":"tron","address":"T9"}})"));
        QVERIFY(full);
        QCOMPARE(full->details.toJson().dump(), std::string(R"({"network":"tron","address":"T9"})"));
        // A details object without address refuses the record, and so does a missing status even
        // when details are whole.
        QVERIFY(!readable<ValidateAddressResponse>(R"({"status":1,"details":{"network":"tron"}})"));
        QVERIFY(!readable<ValidateAddressResponse>(R"({"status":1,"checks":"a"})"));
        QVERIFY(!readable<ValidateAddressResponse>(R"({"details":{"network":"t","address":"a"}})"));
    }

    void rate()
    {
        const auto r = CurrencyRateResponse::fromJson(parse(R"({"usd":2})"));
        QVERIFY(r);
        QCOMPARE(r->usd, 2.0);
        // usd read from the integer 2 is written back as the real 2.0.
        QCOMPARE(r->toJson().dump(), std::string(R"({"usd":2.0})"));
        QVERIFY(!readable<CurrencyRateResponse>(R"({})"));
        QVERIFY(!readable<CurrencyRateResponse>(R"({"usd":null})"));
        QVERIFY(!readable<CurrencyRateResponse>(R"({"usd":"2"})"));
    }

    void quote()
    {
        const auto whole = SendQuoteModel::fromJson(parse(R"({"msg":"ok","cost":3,"unit":"trx"})"));
        QVERIFY(whole);
        // An absent status reads as 0, and the absent token rate and token cost as
        // Number::integer(0); the dollar cost and rate stay empty.
        QCOMPARE(whole->status, 0);
        QCOMPARE(whole->cost, std::optional<Number>(Number::integer(3)));
        QCOMPARE(whole->dollarExchangeRateToken, Number::integer(0));
        QCOMPARE(whole->costInToken, Number::integer(0));
        QVERIFY(!whole->costInDollar && !whole->dollarExchangeRate);
        // Number keeps integer 3 apart from a real, so cost is written as 3; status is written
        // even though the answer had none.
        QCOMPARE(whole->toJson().dump(), std::string(R"({"status":0,"msg":"ok","cost":3,"unit":"trx"})"));
        const auto token = SendQuoteModel::fromJson(
            parse(R"({"status":2,"msg":"ok","cost":0.25,"dollarExchangeRateToken":1.001,"costInToken":0.3})"));
        QVERIFY(token);
        QCOMPARE(token->status, 2);
        QCOMPARE(token->cost, std::optional<Number>(Number::real(0.25)));
        QCOMPARE(token->costInToken, Number::real(0.3));
        // msg is required: a status alone is refused.
        QVERIFY(!readable<SendQuoteModel>(R"({"status":1})"));
        QVERIFY(!readable<SendQuoteModel>(R"({"status":"1","msg":"ok"})"));
    }

    void sendAnswer()
    {
        const auto r = SendResponseModel::fromJson(parse(R"({"status":1,"msg":"sent","hash":"0x1"})"));
        QVERIFY(r);
        QCOMPARE(r->hash, std::optional<QString>(QStringLiteral("0x1")));
        // An absent explorer reads as an empty text, and the written copy leaves out hash although
        // it was read.
        QCOMPARE(r->explorer, QString());
        QCOMPARE(r->toJson().dump(), std::string(R"({"status":1,"msg":"sent"})"));
        QVERIFY(!readable<SendResponseModel>(R"({"status":1})"));
        QVERIFY(!readable<SendResponseModel>(R"({"msg":"x","explorer":1})"));
    }

    void deleteAccount()
    {
        const auto r = DeleteAccountResponse::fromJson(parse(R"({"status":1})"));
        QVERIFY(r);
        QCOMPARE(r->msg, QString());
        QCOMPARE(r->error, QString());
        // An absent msg is written back as an empty text.
        QCOMPARE(r->toJson().dump(), std::string(R"({"status":1,"msg":""})"));
        QVERIFY(!readable<DeleteAccountResponse>(R"({"msg":"x"})"));
        // status must be an integer here, so 0.0 is refused.
        QVERIFY(!readable<DeleteAccountResponse>(R"({"status":0.0})"));
    }

    void usernameAddresses()
    {
        const auto r = UsernameAddressesResponse::fromJson(parse(R"({"status":1,"list":[
            {"address":"0xa","blockchain":"","scope":"internal"},
            {"address":"T9","blockchain":"trx","blockChainRel":"tron","scope":"external"}]})"));
        QVERIFY(r);
        // An empty blockchain reads as "eth" with blockChainRel "ethereum"; a given blockChainRel
        // is kept as it is.
        QCOMPARE(r->list.at(0).blockchain, QStringLiteral("eth"));
        QCOMPARE(r->list.at(0).blockChainRel, QStringLiteral("ethereum"));
        QCOMPARE(r->list.at(1).blockChainRel, QStringLiteral("tron"));
        // The writer drops blockChainRel from each list item.
        QCOMPARE(r->toJson().dump(),
                 std::string(R"({"status":1,"list":[{"address":"0xa","blockchain":"eth","scope":"internal"},)"
                             R"({"address":"T9","blockchain":"trx","scope":"external"}]})"));
        QVERIFY(!readable<UsernameAddressesResponse>(R"({"status":1})"));
        // A list item without blockchain, or with it null, refuses the whole answer.
        QVERIFY(!readable<UsernameAddressesResponse>(R"({"status":1,"list":[{"address":"a","scope":"s"}]})"));
        QVERIFY(!readable<UsernameAddressesResponse>(
            R"({"status":1,"list":[{"address":"a","blockchain":null,"scope":"s"}]})"));
    }
};

// Runs the slots in order without a GUI application.
QTEST_GUILESS_MAIN(TestAnswerRecords)
#include "tst_answer_records.moc"
