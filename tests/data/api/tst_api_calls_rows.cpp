/*
 * Builds the data table the API call tests share: one row per Repository call. Each row gives the
 * Call that starts it, the exact request body and Cookie header it must send, and a good answer
 * with the record it yields. It also gives the fallback record expected on failure and two
 * malformed answers, one with wrong types and one with a missing key. Records are compact JSON
 * strings made by the describe overloads, one per response type, which keep only the fields the
 * tests check. out() wraps a sink so that any response is described before it is passed on.
 * Request bodies for field-based operations are rebuilt by wire and fieldsBody, so a change in
 * ids, key order or envelope shows up as a body mismatch.
 */
#include "tst_api_calls_rows.h"

#include "data/repositories/repository.h"

#include <QCryptographicHash>
#include <QtTest>

namespace {

// A reference to the cookie the tests seed into the fake secret store, so expected headers follow
// that value.
const QString &kCookie = kStoredCookie;

QByteArray md5(const QByteArray &text)
{
    // toHex gives 32 lowercase hex characters, the form the ids take in request bodies.
    return QCryptographicHash::hash(text, QCryptographicHash::Md5).toHex();
}

// One field's entry in "fields", restated from the rules: the id is the MD5 of
// "{type: t, name: n, value: v}" (a code field: "{type: t, target: e, name: n, value: v}").
QByteArray wire(const QByteArray &type, const QByteArray &name, const QByteArray &valueText,
                const QByteArray &valueJson, const QByteArray &target = {})
{
    const QByteArray form = target.isEmpty()
        ? "{type: " + type + ", name: " + name + ", value: " + valueText + "}"
        : "{type: " + type + ", target: " + target + ", name: " + name + ", value: " + valueText + "}";
    const QByteArray id = md5(form);
    // The id appears twice, as the entry's key and inside it. valueJson is already JSON text: a
    // quoted string such as "\"abc123\"" or a bare false.
    QByteArray out = "\"" + id + "\":{\"id\":\"" + id + "\",\"type\":\"" + type + "\",\"name\":\"" + name
        + "\",\"value\":" + valueJson;
    // target is written last, after value, and only for code fields.
    if (!target.isEmpty())
        out += ",\"target\":\"" + target + "\"";
    return out + "}";
}

QByteArray fieldsBody(const QByteArray &operation, const QList<QByteArray> &fields)
{
    // For example, fieldsBody("staticLoginUser", {a, b}) gives
    // {"staticLoginUser":{"fields":{a,b},"responseFormat":"json"}}. The entries keep the list's
    // order, and the body is compared byte for byte.
    return "{\"" + operation + "\":{\"fields\":{" + fields.join(',') + "},\"responseFormat\":\"json\"}}";
}

Json field(const char *json)
{
    return Json::parse(json);
}

QString dump(const Json &j)
{
    return QString::fromStdString(j.dump());
}

QString describe(const MainAppResponse &r)
{
    // Flattens the response and its session into eight keys. details becomes a bool for whether a
    // value is present, and currencies becomes a count, so kMainGoodRecord reads true and 1.
    const Session &s = r.session;
    Json j = Json::object();
    j["status"] = toJson(r.status);
    j["msg"] = toJson(r.msg);
    j["details"] = s.details.has_value();
    j["user"] = toJson(s.userName());
    j["account"] = toJson(s.accountStatus);
    j["wallet"] = toJson(s.walletType);
    j["worth"] = toJson(s.accountValueInDollar);
    j["currencies"] = s.currencyList.size();
    return dump(j);
}

QString describe(const RegistrationResponseModel &r)
{
    Json otps = Json::array();
    for (const OtpModel &o : r.otps)
        otps.push_back(o.toJson());
    // A missing status is written as null. Each OTP entry is written by its own toJson.
    return dump(Json{{"status", r.status ? Json(*r.status) : Json()}, {"msg", toJson(r.msg)}, {"otps", otps}});
}

QString describe(const ResetPasswordResponseModel &r)
{
    return dump(Json{{"status", r.status ? Json(*r.status) : Json()}, {"msg", toJson(r.msg)}});
}

QString describe(const UsernameAvailabilityResponse &r)
{
    return dump(Json{{"status", r.status}});
}

QString describe(const UsernameAddressesResponse &r)
{
    Json j = r.toJson();
    // rel is added only when the list has entries. In the good row, the answer's empty blockchain
    // comes back as "eth" with rel "ethereum".
    if (!r.list.isEmpty())
        j["rel"] = r.list.first().blockChainRel.toStdString();
    return dump(j);
}

QString describe(const ValidateAddressResponse &r)
{
    return dump(Json{{"status", r.status}, {"details", r.details.toJson()}});
}

QString describe(const CurrencyRateResponse &r)
{
    return dump(r.toJson());
}

QString describe(const SendQuoteModel &r)
{
    // The model's own JSON is extended with the dollar cost and the exchange rate fields under
    // shorter names. The expected records show rateToken and costInToken as 0 when the answer
    // omits them.
    Json j = r.toJson();
    j["costInDollar"] = toJson(r.costInDollar);
    j["rate"] = toJson(r.dollarExchangeRate);
    j["rateToken"] = toJson(r.dollarExchangeRateToken);
    j["costInToken"] = toJson(r.costInToken);
    return dump(j);
}

QString describe(const SendResponseModel &r)
{
    Json j = r.toJson();
    j["hash"] = toJson(r.hash);
    j["explorer"] = r.explorer.toStdString();
    // The key is written only when set, so good records lack it and the send fallback carries it
    // as true.
    if (r.outcomeUnknown)
        j["outcomeUnknown"] = true;
    return dump(j);
}

QString describe(const QList<TransactionsModel> &list)
{
    Json items = Json::array();
    for (const TransactionsModel &t : list)
        items.push_back(Json{{"to", t.to.toStdString()}, {"time", t.time}, {"pending", t.isPending()}});
    return dump(items);
}

QString describe(const CurrencyTransactionResponse &r)
{
    // The per-currency and the all-currencies responses share one list description.
    return describe(r.list);
}

QString describe(const TransactionResponseModel &r)
{
    return describe(r.list);
}

QString describe(const MarketResponse &r)
{
    Json items = Json::array();
    for (const MarketModel &m : r.list)
        items.push_back(Json{{"id", m.id.toStdString()}, {"rank", m.marketCapRank}, {"price", m.currentPrice}});
    return dump(Json{{"status", r.status}, {"list", items}});
}

QString describe(const CoinDetailsResponse &r)
{
    Json coin;
    // list stays null when no coin was parsed. prices is the number of sparkline points, 3 in the
    // good row.
    if (r.list)
        coin = Json{{"name", r.list->name.toStdString()}, {"cap", r.list->marketCap},
                    {"prices", r.list->sparkline7d.price.size()}};
    return dump(Json{{"status", r.status}, {"list", coin}});
}

QString describe(const NewsResponse &r)
{
    Json items = Json::array();
    for (const NewsModel &n : r.data)
        items.push_back(Json{{"title", n.title.toStdString()}, {"image", n.imageUrl.toStdString()}});
    return dump(items);
}

QString describe(const DeleteAccountResponse &r)
{
    Json j = r.toJson();
    j["error"] = r.error.toStdString();
    return dump(j);
}

auto out(Sink sink)
{
    // The sink is captured by value, so the wrapper outlives the call site. The generic lambda
    // picks the describe overload from whatever record type the API hands it.
    return [sink](auto record) { sink(describe(record)); };
}

// A template transaction. Malformed rows are made from it by text replacement, so each replaced
// fragment, trailing comma included, must match this literal exactly.
const char *const kTransaction = R"({"TrID":"t1","From":"0xfrom","To":"0xto","Amount":1,"Trusted":"",
    "Explorer":"https://explorer/t1","Time":1709640000000,"Category":"receive","Fee":0.0001,"Currency":"BTC",
    "CoinName":"Bitcoin","Coin":"btc","userName":"","Type":"","AssetType":"coin","AssetNetwork":"",
    "FullAmount":1.5,"ExchangeRate":64000,"FeeInDollar":6.4})";

// A template market-list entry; the missing-key and wrong-type rows edit it by text replacement.
const char *const kCoin = R"({"id":"bitcoin","symbol":"btc","name":"Bitcoin","image":"https://img/btc.png",
    "current_price":64000.5,"market_cap":1260000000000,"market_cap_rank":1,"fully_diluted_valuation":null,
    "total_volume":35000000000,"high_24h":65000,"low_24h":63000,"price_change_24h":-120.5,
    "price_change_percentage_24h":-0.19,"market_cap_change_24h":-1000000,"market_cap_change_percentage_24h":-0.1,
    "circulating_supply":19700000,"total_supply":21000000,"max_supply":21000000,"ath":73000,
    "ath_change_percentage":-12.3,"ath_date":"2024-03-14T07:10:36.635Z","atl":67.81,"atl_change_percentage":94000,
    "atl_date":"2013-07-06T00:00:00.000Z","last_updated":"2024-05-01T10:00:00.000Z",
    "sparkline_in_7d":{"price":[63000.1,63500,64000.5]},"price_change_percentage_24h_in_currency":-0.19})";

// drop removes one key and replaceFrom sets one key to the parsed replaceTo. For example,
// coinDetails({}, "market_cap", "1.0") turns the integer cap into a float, and
// coinDetails("fully_diluted_valuation") removes that key. The result is wrapped as
// {"status":1,"list":...}.
QByteArray coinDetails(const QByteArray &drop = {}, const QByteArray &replaceFrom = {}, const QByteArray &replaceTo = {})
{
    Json d = Json::parse(R"({"symbol":"btc","name":"Bitcoin","description":"<a href='x'>Bitcoin</a> is money",
        "image":{"thumb":"t","small":"s","large":"l"},"current_price":64000.5,"ath":73000,"ath_change_percentage":-12,
        "atl":67.8,"atl_change_percentage":94000,"ath_date":"2024-03-14T07:10:36.635Z","atl_date":"2013-07-06",
        "last_updated":"2024-05-01T10:00:00Z","market_cap":1260000000000,"market_cap_rank":1,
        "fully_diluted_valuation":1340000000000,"market_cap_fdv_ratio":0.94,"high_24h":65000,"low_24h":63000,
        "price_change_24h":-120.5,"total_volume":35000000000,"price_change_percentage_24h":-0.19,
        "price_change_percentage_7d":1.2,"price_change_percentage_14d":2.5,"price_change_percentage_30d":-3,
        "price_change_percentage_60d":10,"price_change_percentage_200d":null,"price_change_percentage_1y":120.5,
        "market_cap_change_24h":"-1000000.5","total_supply":21000000,"market_cap_change_percentage_24h":-0.1,
        "price_change_24h_in_currency":-120.5,"price_change_percentage_1h_in_currency":0.1,
        "price_change_percentage_24h_in_currency":-0.19,"price_change_percentage_7d_in_currency":1.2,
        "price_change_percentage_14d_in_currency":2.5,"price_change_percentage_30d_in_currency":-3,
        "price_change_percentage_60d_in_currency":10,"price_change_percentage_200d_in_currency":null,
        "market_cap_change_24h_in_currency":-1000000,"market_cap_change_percentage_24h_in_currency":-0.1,
        "max_supply":null,"circulating_supply":19700000.5,"sparkline_7d":{"price":[1,2.5,3]}})");
    if (!drop.isEmpty())
        d.erase(drop.toStdString());
    if (!replaceFrom.isEmpty())
        d[replaceFrom.toStdString()] = Json::parse(replaceTo.toStdString());
    return QByteArray::fromStdString(Json{{"status", 1}, {"list", d}}.dump());
}

// A template news article with null image and text; rows edit it by text replacement.
const char *const kArticle = R"({"news_url":"https://news/1","image_url":null,"title":"Bitcoin rises",
    "date":"Tue, 05 Mar 2024 14:30:00 -0500","source_name":"Wire","topics":["btc"],"sentiment":"Positive",
    "text":null,"type":"Article"})";

QByteArray replaced(const char *json, const char *from, const char *to)
{
    // Every occurrence of from is replaced; if from does not occur, the copy is returned
    // unchanged.
    return QByteArray(json).replace(from, to);
}

// The main-record fallback with a null message; mainFallback fills in a message.
const QString kMainFallback = QStringLiteral(
    R"({"status":0,"msg":null,"details":false,"user":null,"account":null,"wallet":null,"worth":0,"currencies":0})");

QString mainFallback(const char *msg)
{
    // msg is inserted without JSON escaping, so it must be plain text without quotes or
    // backslashes.
    return QString(kMainFallback).replace(QLatin1String(R"("msg":null)"),
                                          QStringLiteral(R"("msg":"%1")").arg(QLatin1String(msg)));
}

// The session keys mirror the answer's own spelling, including "account status" with a space.
const QByteArray kMainGood = R"({"status":1,"msg":"ok","session":{"account status":"enabled",
    "profile":"Centralized","accountValueInDollar":12.5,"currencyList":[{"name":"Bitcoin","coin":"btc"}],
    "details":{"user_name":{"type":"username","value":"ann"}}}})";
const QString kMainGoodRecord = QStringLiteral(
    R"({"status":1,"msg":"ok","details":true,"user":"ann","account":"enabled","wallet":"Centralized","worth":12.5,"currencies":1})");
// status is sent as a string where a number is expected.
const QByteArray kMainWrong = R"({"status":"1","msg":"ok"})";

const QByteArray kRegistrationGood = R"({"status":1,"msg":"code sent","message":"x","otps":[{"status":1,"msg":"sent"}]})";
// The record writes numeric statuses as 1.0 and the fallback as 0.0, not as integers.
const QString kRegistrationGoodRecord =
    QStringLiteral(R"({"status":1.0,"msg":"code sent","otps":[{"status":1.0,"msg":"sent"}]})");
const QString kRegistrationFallback = QStringLiteral(R"({"status":0.0,"msg":null,"otps":[]})");

} // namespace

void addCallRows()
{
    // Columns are filled by position, so each row below must stream its eight values in this
    // order.
    QTest::addColumn<Call>("call");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("cookie");
    QTest::addColumn<QByteArray>("good");
    QTest::addColumn<QString>("goodRecord");
    QTest::addColumn<QString>("fallback");
    QTest::addColumn<QByteArray>("wrongType");
        // Empty where the record has no key it cannot do without.
    QTest::addColumn<QByteArray>("missingKey");

        // The Cookie header most rows expect: a fixed name followed by the stored cookie. Rows
        // with none expect no Cookie header at all.
        const QByteArray kSent = "REAXMQTNZ=" + kCookie.toUtf8();
        const QByteArray none;
        // Rows capture these by value through [=], so each Call stays valid after this function
        // returns.
        const Json email = field(R"({"type":"email","name":"email_address","value":"ann@example.com"})");
        const Json password = field(R"({"type":"password","name":"password","value":"Pa55word!"})");
        const Json code = field(R"({"type":"otp","target":"ann@example.com","name":"otp","value":"123456"})");
        // Wire forms of the three fields above; their values must match the Json literals exactly,
        // or the ids differ.
        const QByteArray emailWire = wire("email", "email_address", "ann@example.com", "\"ann@example.com\"");
        const QByteArray passwordWire = wire("password", "password", "Pa55word!", "\"Pa55word!\"");
        const QByteArray codeWire = wire("otp", "otp", "123456", "\"123456\"", "ann@example.com");

        QTest::newRow("login") << Call{[=](Repository *r, Sink s) {
            r->authenticationApi()->login(email, password, nullptr, out(s));
        }} << fieldsBody("staticLoginUser", {emailWire, passwordWire})
                               << kSent << kMainGood << kMainGoodRecord << kMainFallback << kMainWrong << none;

        // This request sends no cookie. The wrong-type answer gives otps as an object, and the
        // missing-key answer gives an OTP without status.
        QTest::newRow("emailAndPhoneRequestOTP") << Call{[=](Repository *r, Sink s) {
            r->authenticationApi()->emailAndPhoneRequestOTP(email, nullptr, out(s));
        }} << fieldsBody("staticCreateUser", {emailWire}) << none << kRegistrationGood << kRegistrationGoodRecord
                                                 << kRegistrationFallback
                                                 << QByteArray(R"({"status":1,"otps":{}})")
                                                 << QByteArray(R"({"status":1,"otps":[{"status":1}]})");

        // register expects the stored cookie under a different header name than kSent.
        QTest::newRow("register") << Call{[=](Repository *r, Sink s) {
            r->authenticationApi()->register_(password, nullptr, out(s));
        }} << fieldsBody("staticCreateUser", {passwordWire}) << "createUserCookie=" + kCookie.toUtf8()
                                  << kRegistrationGood << kRegistrationGoodRecord << kRegistrationFallback
                                  << QByteArray(R"({"status":"1"})")
                                  << QByteArray(R"({"otps":[{"msg":"no status"}]})");

        QTest::newRow("validateEmailOTP") << Call{[=](Repository *r, Sink s) {
            r->authenticationApi()->validateEmailOTP(email, code, nullptr, out(s));
        }} << fieldsBody("staticCreateUser", {emailWire, codeWire}) << kSent << kRegistrationGood
                                          << kRegistrationGoodRecord << kRegistrationFallback
                                          << QByteArray(R"({"msg":7})") << QByteArray(R"({"otps":[{}]})");

        // No cookie is sent, and no missing-key answer is listed for this row, so that kind is
        // skipped for it.
        QTest::newRow("resetPasswordEmailRequestOTP") << Call{[=](Repository *r, Sink s) {
            r->authenticationApi()->resetPasswordEmailRequestOTP(email, nullptr, out(s));
        }} << fieldsBody("staticResetPassword", {emailWire}) << none
            << QByteArray(R"({"status":1,"msg":"sent","otps":{"received":"ann@example.com"}})")
            << QStringLiteral(R"({"status":1.0,"msg":"sent"})")
            << QStringLiteral(R"({"status":0.0,"msg":"Error occured email otp"})")
            << QByteArray(R"({"status":1,"otps":"received"})") << none;

        QTest::newRow("resetPasswordValidateEmailOTP") << Call{[=](Repository *r, Sink s) {
            r->authenticationApi()->resetPasswordValidateEmailOTP(email, code, nullptr, out(s));
        }} << fieldsBody("staticResetPassword", {emailWire, codeWire}) << kSent << kMainGood << kMainGoodRecord
                                                       << mainFallback("Error occured validation email otp")
                                                       << kMainWrong << none;

        QTest::newRow("resetPasswordCreateNewPassowrd") << Call{[=](Repository *r, Sink s) {
            r->authenticationApi()->resetPasswordCreateNewPassowrd(password, nullptr, out(s));
        }} << fieldsBody("staticResetPassword", {passwordWire}) << kSent << kMainGood << kMainGoodRecord
                                                        << mainFallback("Error occured create new password")
                                                        << QByteArray(R"({"session":{"currencyList":{}}})") << none;

        // This row uses the staticResetPassword operation and shares its fallback message with
        // resetPasswordValidateEmailOTP.
        QTest::newRow("changePassword") << Call{[=](Repository *r, Sink s) {
            r->authenticationApi()->changePassword(password, nullptr, out(s));
        }} << fieldsBody("staticResetPassword", {passwordWire}) << kSent << kMainGood << kMainGoodRecord
                                        << mainFallback("Error occured validation email otp")
                                        << QByteArray(R"({"session":{"details":{"passcode":{"value":123}}}})")
                                        << none;

        QTest::newRow("addUsername") << Call{[=](Repository *r, Sink s) {
            r->authenticationApi()->addUsername(field(R"({"type":"username","name":"user_name","value":"abc123"})"),
                                                nullptr, out(s));
        }} << fieldsBody("staticUpdateUser", {wire("username", "user_name", "abc123", "\"abc123\"")}) << kSent
                                     << kMainGood << kMainGoodRecord << mainFallback("Error occured username")
                                     << QByteArray(R"({"session":{"profile":1}})") << none;

        // The call passes news first, but the body must list price changes first, then news, then
        // promotions.
        QTest::newRow("enableNotification: price changes, news, promotions") << Call{[=](Repository *r, Sink s) {
            r->authenticationApi()->enableNotification(
                field(R"({"type":"notifications","name":"news_notifications","value":true})"),
                field(R"({"type":"notifications","name":"price_changes_notifications","value":false})"),
                field(R"({"type":"notifications","name":"promotions_notifications","value":true})"), nullptr,
                out(s));
        }} << fieldsBody("staticUpdateUser",
                         {wire("notifications", "price_changes_notifications", "false", "false"),
                          wire("notifications", "news_notifications", "true", "true"),
                          wire("notifications", "promotions_notifications", "true", "true")})
            << kSent << kMainGood << kMainGoodRecord << mainFallback("Error occured notification enable")
            << QByteArray(R"({"msg":["x"]})") << none;

        QTest::newRow("enableBiometrics") << Call{[=](Repository *r, Sink s) {
            r->authenticationApi()->enableBiometrics(
                field(R"({"type":"biometrics","name":"passcode","value":"123456"})"),
                field(R"({"type":"device_id","name":"device_id","value":"MACHINE-1"})"), nullptr, out(s));
        }} << fieldsBody("staticUpdateUser", {wire("biometrics", "passcode", "123456", "\"123456\""),
                                              wire("device_id", "device_id", "MACHINE-1", "\"MACHINE-1\"")})
            << kSent << kMainGood << kMainGoodRecord << mainFallback("Error occured biometrics enable")
            << QByteArray(R"({"session":{"accountValueInDollar":"12"}})") << none;

        // The top-level key here is "status", which counts as a read, so a dropped connection
        // makes it go out again.
        QTest::newRow("getAppStartPage") << Call{[=](Repository *r, Sink s) {
            r->authenticationApi()->getAppStartPage(nullptr, out(s));
        }} << QByteArray(R"({"status":{"responseFormat":"json"}})") << kSent << kMainGood << kMainGoodRecord
                                         << kMainFallback << kMainWrong << none;

        // Unlike the other main-record rows, this fallback has a null status.
        QTest::newRow("resumeSession") << Call{[=](Repository *r, Sink s) {
            r->authenticationApi()->resumeSession(QStringLiteral("123456"), QStringLiteral("VG9rZW4="), nullptr,
                                                  out(s));
        }} << QByteArray(R"({"status":{"resumeSession":"VG9rZW4=","passcode":"123456","responseFormat":"json"}})")
                                       << kSent << kMainGood << kMainGoodRecord
                                       << QStringLiteral(R"({"status":null,"msg":"Error occured resume session",)"
                                                         R"("details":false,"user":null,"account":null,)"
                                                         R"("wallet":null,"worth":0,"currencies":0})")
                                       << kMainWrong << none;

        QTest::newRow("updateSetting") << Call{[=](Repository *r, Sink s) {
            r->customersApi()->updateSetting(field(R"({"type":"privacy","name":"twofa_auth","value":"1"})"), nullptr,
                                             out(s));
        }} << fieldsBody("staticUpdateUser", {wire("privacy", "twofa_auth", "1", "\"1\"")}) << kSent << kMainGood
                                       << kMainGoodRecord << mainFallback("Error occured notification enable")
                                       << kMainWrong << none;

        // The value is a JSON string holding a JSON array, escaped once for C++ and once as JSON.
        // The hashed form uses the unescaped array text, while the body carries the quoted string.
        QTest::newRow("addContact") << Call{[=](Repository *r, Sink s) {
            r->customersApi()->addContact(
                field("{\"type\":\"contacts\",\"name\":\"contacts\",\"value\":\"[{\\\"name\\\":\\\"Bob\\\",\\\"username\\\":\\\"bob\\\"}]\"}"),
                nullptr, out(s));
        }} << fieldsBody("staticUpdateUser", {wire("contacts", "contacts", R"([{"name":"Bob","username":"bob"}])",
                                                   "\"[{\\\"name\\\":\\\"Bob\\\",\\\"username\\\":\\\"bob\\\"}]\"")})
                                    << kSent << kMainGood << kMainGoodRecord
                                    << mainFallback("Error occured notification enable") << kMainWrong << none;

        // The good answer's extra keys are dropped from the record. The wrong-type answer sends
        // status as 1.0 instead of an integer.
        QTest::newRow("checkUsernameAvailability") << Call{[=](Repository *r, Sink s) {
            r->customersApi()->checkUsernameAvailability(QStringLiteral("ann"), nullptr, out(s));
        }} << QByteArray(R"({"userNameExists":{"username":"ann","responseFormat":"json"}})") << kSent
                                                   << QByteArray(R"({"status":1,"msg":"free","username":"ann"})")
                                                   << QStringLiteral(R"({"status":1})")
                                                   << QStringLiteral(R"({"status":0})")
                                                   << QByteArray(R"({"status":1.0,"username":"ann"})")
                                                   << QByteArray(R"({"status":1})");

        QTest::newRow("getInternalUsernameAddresses") << Call{[=](Repository *r, Sink s) {
            r->customersApi()->getInternalUsernameAddresses(QStringLiteral("bob"), nullptr, out(s));
        }} << QByteArray(R"({"getUserName":{"username":"bob","responseFormat":"json"}})") << kSent
            << QByteArray(R"({"status":1,"list":[{"address":"0xabc","blockchain":"","scope":"internal"}]})")
            << QStringLiteral(
                   R"({"status":1,"list":[{"address":"0xabc","blockchain":"eth","scope":"internal"}],"rel":"ethereum"})")
            << QStringLiteral(R"({"status":0,"list":[]})") << QByteArray(R"({"status":1,"list":{}})")
            << QByteArray(R"({"status":1,"list":[{"address":"0xabc","blockchain":"eth"}]})");

        QTest::newRow("validateAddress") << Call{[=](Repository *r, Sink s) {
            r->customersApi()->validateAddress(QStringLiteral("0xabc"), nullptr, out(s));
        }} << QByteArray(R"({"validateAddress":{"address":"0xabc","responseFormat":"json"}})") << kSent
            << QByteArray(
                   R"({"status":1,"msg":"valid","details":{"network":"ethereum","address":"0xabc"},"checks":["format"]})")
            << QStringLiteral(R"({"status":1,"details":{"network":"ethereum","address":"0xabc"}})")
            << QStringLiteral(R"({"status":0,"details":{"network":"","address":""}})")
            << QByteArray(R"({"status":1,"checks":[1]})") << QByteArray(R"({"details":{"network":"eth","address":"0x"}})");

        // The record writes the rate as 64000.0 even though the answer sent an integer.
        QTest::newRow("getCoinRate") << Call{[=](Repository *r, Sink s) {
            r->customersApi()->getCoinRate(QStringLiteral("bitcoin"), nullptr, out(s));
        }} << QByteArray(R"({"exchangeRate":{"coin":"bitcoin","responseFormat":"json"}})") << kSent
                                     << QByteArray(R"({"usd":64000})") << QStringLiteral(R"({"usd":64000.0})")
                                     << QStringLiteral(R"({"usd":0.0})") << QByteArray(R"({"usd":"64000"})")
                                     << QByteArray(R"({"eur":1})");

        const QByteArray quoteGood =
            R"({"status":1,"msg":"ok","cost":2,"unit":"eth","costInDollar":5.5,"dollarExchangeRate":2750.0})";
        const QString quoteGoodRecord = QStringLiteral(
            R"({"status":1,"msg":"ok","cost":2,"unit":"eth","costInDollar":5.5,"rate":2750.0,"rateToken":0,"costInToken":0})");
        const QString quoteFallback = QStringLiteral(
            R"({"status":0,"msg":"get quote error","cost":null,"unit":null,"costInDollar":null,"rate":null,"rateToken":0,"costInToken":0})");
        // A type spelled "Token" still puts a token key in the body, before address and amount.
        QTest::newRow("getSendQuote, token in capitals") << Call{[=](Repository *r, Sink s) {
            r->customersApi()->getSendQuote(QStringLiteral("0xto"), QStringLiteral("10.5"), QStringLiteral("ethereum"),
                                            QStringLiteral("usdt"), QStringLiteral("Token"), nullptr, out(s));
        }} << QByteArray(R"({"blockChain":{"ethereum":{"wallet":{"estimateTransactionCost":)"
                         R"({"token":"usdt","address":"0xto","amount":"10.5"}}},"responseFormat":"json"}})")
            << kSent << quoteGood << quoteGoodRecord << quoteFallback
            << QByteArray(R"({"status":1,"msg":"ok","cost":"2"})") << QByteArray(R"({"status":1,"cost":2})");

        // An answer without status is recorded with status 0 and keeps its message. The
        // missing-key answer for this row is an empty object.
        QTest::newRow("getSendQuote, coin") << Call{[=](Repository *r, Sink s) {
            r->customersApi()->getSendQuote(QStringLiteral("bc1q"), QStringLiteral("0.001"), QStringLiteral("bitcoin"),
                                            QStringLiteral("btc"), QStringLiteral("coin"), nullptr, out(s));
        }} << QByteArray(R"({"blockChain":{"bitcoin":{"wallet":{"estimateTransactionCost":)"
                         R"({"address":"bc1q","amount":"0.001"}}},"responseFormat":"json"}})")
            << kSent << QByteArray(R"({"msg":"no status"})")
            << QStringLiteral(
                   R"({"status":0,"msg":"no status","cost":null,"unit":null,"costInDollar":null,"rate":null,"rateToken":0,"costInToken":0})")
            << quoteFallback << QByteArray(R"({"status":1,"msg":"ok","unit":3})") << QByteArray(R"({})");

        const QByteArray sendGood = R"({"status":1,"msg":"sent","hash":"0xhash","explorer":"https://x/tx"})";
        const QString sendGoodRecord =
            QStringLiteral(R"({"status":1,"msg":"sent","hash":"0xhash","explorer":"https://x/tx"})");
        const QString sendFallback =
            QStringLiteral(R"({"status":0,"msg":"send error","hash":"","explorer":"","outcomeUnknown":true})");
        // For a token, the body carries five keys: coin, token, address, amount and
        // responseFormat.
        QTest::newRow("send, token: five keys") << Call{[=](Repository *r, Sink s) {
            r->customersApi()->send(QStringLiteral("0xto"), QStringLiteral("10.5"), QStringLiteral("ethereum"),
                                    QStringLiteral("usdt"), QStringLiteral("token"), nullptr, out(s));
        }} << QByteArray(R"({"sendCoins":{"coin":"ethereum","token":"usdt","address":"0xto","amount":"10.5",)"
                         R"("responseFormat":"json"}})")
                                                << kSent << sendGood << sendGoodRecord << sendFallback
                                                << QByteArray(R"({"status":"1","msg":"x"})")
                                                << QByteArray(R"({"status":1})");

        // For a coin, the body has no token key and no responseFormat. An answer with only msg
        // records status 0 and hash null.
        QTest::newRow("send, coin: three keys, amount before address") << Call{[=](Repository *r, Sink s) {
            r->customersApi()->send(QStringLiteral("bc1q"), QStringLiteral("0.001"), QStringLiteral("bitcoin"),
                                    QStringLiteral("btc"), QStringLiteral("coin"), nullptr, out(s));
        }} << QByteArray(R"({"sendCoins":{"coin":"bitcoin","amount":"0.001","address":"bc1q"}})") << kSent
            << QByteArray(R"({"msg":"sent"})") << QStringLiteral(R"({"status":0,"msg":"sent","hash":null,"explorer":""})")
            << sendFallback << QByteArray(R"({"status":1,"msg":"x","hash":5})") << QByteArray(R"({"hash":"h"})");

        const QByteArray oneTransaction = "[" + QByteArray(kTransaction) + "]";
        const QString txRecord = QStringLiteral(R"([{"to":"0xto","time":1709640000000,"pending":true}])");
        // The type "TOKEN" in capitals still sends a token key. The missing-key answer drops the
        // To field from the template.
        QTest::newRow("getCurrencyTransaction, token") << Call{[=](Repository *r, Sink s) {
            r->customersApi()->getCurrencyTransaction(QStringLiteral("tron"), QStringLiteral("usdt"),
                                                      QStringLiteral("TOKEN"), nullptr, out(s));
        }} << QByteArray(R"({"blockChain":{"tron":{"wallet":{"listTransactions":{"token":"usdt"}}},)"
                         R"("responseFormat":"json"}})")
            << kSent << R"({"address":"0xabc","list":)" + oneTransaction + "}" << txRecord << QStringLiteral("[]")
            << QByteArray(R"({"list":{}})") << "{\"list\":[" + replaced(kTransaction, R"("To":"0xto",)", "") + "]}";

        // An answer without a list records an empty list. The malformed rows send Time as a string
        // or drop Fee.
        QTest::newRow("getCurrencyTransaction, coin") << Call{[=](Repository *r, Sink s) {
            r->customersApi()->getCurrencyTransaction(QStringLiteral("bitcoin"), QString(), QStringLiteral("coin"),
                                                      nullptr, out(s));
        }} << QByteArray(R"({"blockChain":{"bitcoin":{"wallet":{"listTransactions":{}}},"responseFormat":"json"}})")
            << kSent << QByteArray(R"({"address":"bc1q"})") << QStringLiteral("[]") << QStringLiteral("[]")
            << "{\"list\":[" + replaced(kTransaction, R"("Time":1709640000000)", R"("Time":"1709640000000")") + "]}"
            << "{\"list\":[" + replaced(kTransaction, R"("Fee":0.0001,)", "") + "]}";

        QTest::newRow("getAllCurrenciesTransaction") << Call{[=](Repository *r, Sink s) {
            r->customersApi()->getAllCurrenciesTransaction(nullptr, out(s));
        }} << QByteArray(R"({"listRawTransactions":{"responseFormat":"json"}})") << kSent
            << R"({"status":1,"list":)" + oneTransaction + "}" << txRecord << QStringLiteral("[]")
            << QByteArray(R"({"status":"1","list":[]})") << QByteArray(R"({"list":[]})");

        // The wrong-type row sends market_cap as a float, and the missing-key row drops
        // current_price.
        QTest::newRow("getMarketsData") << Call{[=](Repository *r, Sink s) {
            r->customersApi()->getMarketsData(nullptr, out(s));
        }} << QByteArray(R"({"listCoins":{"responseFormat":"json"}})") << kSent
            << "{\"status\":1,\"list\":[" + QByteArray(kCoin) + "]}"
            << QStringLiteral(R"({"status":1,"list":[{"id":"bitcoin","rank":1,"price":64000.5}]})")
            << QStringLiteral(R"({"status":0,"list":[]})")
            << "{\"status\":1,\"list\":[" + replaced(kCoin, R"("market_cap":1260000000000)", R"("market_cap":1.0)") + "]}"
            << "{\"status\":1,\"list\":[" + replaced(kCoin, R"("current_price":64000.5,)", "") + "]}";

        QTest::newRow("getCoinDetails") << Call{[=](Repository *r, Sink s) {
            r->customersApi()->getCoinDetails(QStringLiteral("bitcoin"), nullptr, out(s));
        }} << QByteArray(R"({"getCoin":{"coin":"bitcoin","responseFormat":"json"}})") << kSent << coinDetails()
                                        << QStringLiteral(
                                               R"({"status":1,"list":{"name":"Bitcoin","cap":1260000000000,"prices":3}})")
                                        << QStringLiteral(R"({"status":0,"list":null})")
                                        << coinDetails({}, "market_cap", "1.0")
                                        << coinDetails("fully_diluted_valuation");

        // The wrong-type row sends topics as a string instead of an array; the missing-key row
        // drops sentiment.
        QTest::newRow("getNewsData") << Call{[=](Repository *r, Sink s) {
            r->customersApi()->getNewsData(nullptr, out(s));
        }} << QByteArray(R"({"news":{"crypto":{},"responseFormat":"json"}})") << kSent
            << "{\"data\":[" + QByteArray(kArticle) + "],\"total_pages\":3}"
            << QStringLiteral(R"([{"title":"Bitcoin rises","image":""}])") << QStringLiteral("[]")
            << "{\"data\":[" + replaced(kArticle, R"("topics":["btc"])", R"("topics":"btc")") + "],\"total_pages\":3}"
            << "{\"data\":[" + replaced(kArticle, R"("sentiment":"Positive",)", "") + "],\"total_pages\":3}";

        // Same body and records as getAppStartPage.
        QTest::newRow("getAppStatus") << Call{[=](Repository *r, Sink s) {
            r->customersApi()->getAppStatus(nullptr, out(s));
        }} << QByteArray(R"({"status":{"responseFormat":"json"}})") << kSent << kMainGood << kMainGoodRecord
                                      << kMainFallback << kMainWrong << none;

        // The body is an empty object with no responseFormat. A good answer without a session
        // records empty session fields.
        QTest::newRow("logout: an empty object") << Call{[=](Repository *r, Sink s) {
            r->customersApi()->logout(nullptr, out(s));
        }} << QByteArray(R"({"logout":{}})") << kSent << QByteArray(R"({"status":1,"msg":"bye"})")
            << QStringLiteral(
                   R"({"status":1,"msg":"bye","details":false,"user":null,"account":null,"wallet":null,"worth":0,"currencies":0})")
            << mainFallback("Error occured logout") << kMainWrong << none;

        const QByteArray deleteGood = R"({"status":1,"msg":"done"})";
        const QString deleteGoodRecord = QStringLiteral(R"({"status":1,"msg":"done","error":""})");
        // Unlike the main-record fallbacks, msg here is an empty string rather than null.
        const QString deleteFallback = QStringLiteral(R"({"status":0,"msg":"","error":""})");
        QTest::newRow("deleteAccount") << Call{[=](Repository *r, Sink s) {
            r->customersApi()->deleteAccount(QStringLiteral("Pa55word!"), nullptr, out(s));
        }} << QByteArray(R"({"deleteMyAccount":{"password":"Pa55word!","responseFormat":"json"}})") << kSent
                                       << deleteGood << deleteGoodRecord << deleteFallback
                                       << QByteArray(R"({"status":true})") << QByteArray(R"({"msg":"x"})");

        // Shares the good answer and both records with deleteAccount; only the operation name in
        // the body differs.
        QTest::newRow("recoverAccount") << Call{[=](Repository *r, Sink s) {
            r->customersApi()->recoverAccount(QStringLiteral("Pa55word!"), nullptr, out(s));
        }} << QByteArray(R"({"recoverMyAccount":{"password":"Pa55word!","responseFormat":"json"}})") << kSent
                                        << deleteGood << deleteGoodRecord << deleteFallback
                                        << QByteArray(R"({"status":1,"error":false})") << QByteArray(R"({})");
}
