#include "tst_records_fuzz_corpus.h"

#include "data/models/currency_rate_response.h"
#include "data/models/delete_account_response.h"
#include "data/models/main_app_response.h"
#include "data/models/registration_response_model.h"
#include "data/models/reset_password_response_model.h"
#include "data/models/send_quote_model.h"
#include "data/models/send_response_model.h"
#include "data/models/username_addresses_response.h"
#include "data/models/username_availability_response.h"
#include "data/models/validate_address_response.h"
#include "presentation/screens/dashboard/currency_details/currency_transaction_response.h"
#include "presentation/screens/dashboard/market/coin_details_model.h"
#include "presentation/screens/dashboard/market/market_model.h"
#include "presentation/screens/dashboard/news/news_model.h"
#include "presentation/screens/dashboard/transactions/transactions_model.h"
#include "utilities/api_utils.h"

#include <QtTest>

#include <limits>
#include <random>

// A generated corpus of hostile answers fed to every record reader: random JSON,
// answers mutated node by node, and answer texts damaged byte by byte. A reader
// may refuse an answer; it must never crash, hang or throw. Run it in the
// sanitizer build (-DKORVALENT_SANITIZE=ON) to catch memory and UB faults too.
namespace {

class Fuzzer {
public:
    explicit Fuzzer(quint64 seed) : m_random(seed), m_keys(knownKeys()) {}

    quint64 next() { return m_random(); }
    quint64 below(quint64 bound) { return bound ? next() % bound : 0; }
    bool chance(int percent) { return below(100) < quint64(percent); }

    Json scalar()
    {
        switch (below(16)) {
        case 0: return nullptr;
        case 1: return chance(50);
        case 2: return std::numeric_limits<std::int64_t>::max();
        case 3: return std::numeric_limits<std::int64_t>::min();
        case 4: return std::numeric_limits<std::uint64_t>::max();
        case 5: return 1e308;
        case 6: return -0.0;
        case 7: return 5e-324;
        case 8: return std::int64_t(below(2000)) - 1000;
        case 9: return double(below(100000)) / 7.0;
        case 10: return "";
        case 11: {
            static const char *const texts[] = {"NaN", "Infinity", "-1e400", "0x10", " 12 ", "true", "null",
                                                "2024-03-14T07:10:36Z", "session timeout", "passcode", "token",
                                                "\xc3\xa9\xe2\x82\xac", "1.0", "-0", "1e-7"};
            return texts[below(std::size(texts))];
        }
        case 12: return std::string(size_t(below(3000)), 'x');
        case 13: return key();
        case 14: return Json::array();
        default: return Json::object();
        }
    }

    std::string key() { return m_keys.at(qsizetype(below(quint64(m_keys.size())))); }

    Json value(int depth)
    {
        if (depth <= 0 || chance(45))
            return scalar();
        if (chance(50)) {
            Json a = Json::array();
            for (quint64 i = 0, n = below(6); i < n; ++i)
                a.push_back(value(depth - 1));
            return a;
        }
        Json o = Json::object();
        for (quint64 i = 0, n = below(10); i < n; ++i)
            o[chance(90) ? key() : std::to_string(next())] = value(depth - 1);
        return o;
    }

    // Replaces, removes or retypes one node somewhere in the tree.
    void mutate(Json &root, int steps)
    {
        for (int s = 0; s < steps; ++s) {
            Json *node = &root;
            for (int d = 0; d < 8 && (node->is_object() || node->is_array()) && !node->empty() && chance(70); ++d) {
                auto it = node->begin();
                std::advance(it, std::ptrdiff_t(below(node->size())));
                node = &*it;
            }
            if (node->is_object() && !node->empty() && chance(40)) {
                auto it = node->begin();
                std::advance(it, std::ptrdiff_t(below(node->size())));
                node->erase(it.key());
            } else if (node->is_number_integer() && chance(50)) {
                *node = double(node->get<std::int64_t>());
            } else if (chance(20)) {
                *node = Json::array({*node});
            } else {
                *node = value(3);
            }
        }
    }

    std::string damage(std::string text)
    {
        for (quint64 i = 0, n = 1 + below(8); i < n && !text.empty(); ++i) {
            const size_t at = size_t(below(text.size()));
            switch (below(4)) {
            case 0: text[at] = char(below(256)); break;
            case 1: text.erase(at, size_t(1 + below(20))); break;
            case 2: text.insert(at, 1, "{}[]\",:\\0e-."[below(12)]); break;
            default: text.resize(at); break;
            }
        }
        return text;
    }

private:
    std::mt19937_64 m_random;
    QList<std::string> m_keys;
};

// Calls every reader on the value; touches what it returns so that a reader
// that hands back a broken record is caught here as well.
int readAll(const JsonNode &value)
{
    int readable = 0;
    auto count = [&](bool ok) { readable += ok ? 1 : 0; };
    if (auto r = MainAppResponse::fromJson(value)) {
        count(true);
        for (const CurrencyModel &c : r->session.currencyList)
            (void)c.isToken();
        if (r->session.details)
            (void)SessionDetails::valueOf(r->session.details->userName);
    }
    count(Session::fromJson(value).has_value());
    count(SessionDetails::fromJson(value).has_value());
    count(CurrencyModel::fromJson(value).has_value());
    if (auto p = ParametersModel::fromJson(value))
        (void)p->toJson().dump();
    if (auto p = ParametersModelNum::fromJson(value))
        (void)p->toJson().dump();
    if (auto r = RegistrationResponseModel::fromJson(value))
        for (const OtpModel &o : r->otps)
            (void)o.toJson().dump();
    count(ResetPasswordResponseModel::fromJson(value).has_value());
    count(UsernameAvailabilityResponse::fromJson(value).has_value());
    if (auto r = ValidateAddressResponse::fromJson(value))
        (void)r->details.toJson().dump();
    if (auto r = CurrencyRateResponse::fromJson(value))
        (void)r->toJson().dump();
    if (auto r = SendQuoteModel::fromJson(value))
        (void)r->toJson().dump();
    if (auto r = SendResponseModel::fromJson(value))
        (void)r->toJson().dump();
    if (auto r = DeleteAccountResponse::fromJson(value))
        (void)r->toJson().dump();
    if (auto r = UsernameAddressesResponse::fromJson(value))
        (void)r->toJson().dump();
    if (auto r = TransactionResponseModel::fromJson(value)) {
        count(true);
        for (const TransactionsModel &t : r->list)
            (void)t.isPending();
    }
    count(TransactionsModel::fromJson(value).has_value());
    count(CurrencyTransactionResponse::fromJson(value).has_value());
    count(MarketResponse::fromJson(value).has_value());
    count(MarketModel::fromJson(value).has_value());
    count(SparklineIn7D::fromJson(value).has_value());
    count(CoinDetailsResponse::fromJson(value).has_value());
    count(CoinDetailsModel::fromJson(value).has_value());
    count(ImageModel::fromJson(value).has_value());
    count(Sparkline7D::fromJson(value).has_value());
    count(NewsResponse::fromJson(value).has_value());
    count(NewsModel::fromJson(value).has_value());
    // Field maps come from callers, but a hostile one must not break the writer either.
    (void)ApiUtils::initiateFieldWithTarget(value.toJson()).fieldMap.dump(-1, ' ', false, Json::error_handler_t::replace);
    return readable;
}

} // namespace

class TestRecordsFuzz : public QObject {
    Q_OBJECT

private slots:
    void seedsAreReadable()
    {
        // Each seed is a good answer of some kind; otherwise the mutations start nowhere.
        for (const std::string &seed : seedAnswers()) {
            const std::optional<Json> value = JsonText::parse(QByteArray::fromStdString(seed));
            QVERIFY2(value, seed.c_str());
            QVERIFY2(readAll(*value) > 0, seed.c_str());
        }
    }

    // Survival alone: almost no random value is an answer any reader accepts.
    void randomValuesNeitherCrashNorThrow()
    {
        Fuzzer f(0x6b6f7276616c656eULL);
        for (int i = 0; i < 20000; ++i)
            readAll(f.value(6));
    }

    void mutatedAnswers()
    {
        Fuzzer f(20240305);
        QList<Json> seeds;
        for (const std::string &seed : seedAnswers())
            seeds << Json::parse(seed);
        int stillReadable = 0;
        for (int i = 0; i < 30000; ++i) {
            Json v = seeds.at(qsizetype(f.below(quint64(seeds.size()))));
            f.mutate(v, 1 + int(f.below(4)));
            stillReadable += readAll(v) > 0;
        }
        // Most single mutations of a good answer leave some reader able to read it.
        QVERIFY(stillReadable > 0);
    }

    // Survival alone: what a damaged text still parses to is read without a crash or a throw.
    void damagedTextsNeitherCrashNorThrow()
    {
        Fuzzer f(1336);
        const QList<std::string> seeds = seedAnswers();
        for (int i = 0; i < 20000; ++i) {
            const std::string text = f.damage(seeds.at(qsizetype(f.below(quint64(seeds.size())))));
            if (const auto doc = JsonDocument::parse(QByteArray::fromStdString(text)))
                readAll(doc->root());
        }
    }

    void extremeTexts_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("parses");
        QTest::newRow("deep arrays") << QByteArray(200000, '[') + QByteArray(200000, ']') << false;
        QTest::newRow("deep objects") << QByteArray("{\"a\":").repeated(100000) + "1" + QByteArray(100000, '}')
                                      << false;
        QTest::newRow("unbalanced deep") << QByteArray(100000, '{') << false;
        QTest::newRow("brackets inside a text do not count")
            << "{\"msg\":\"" + QByteArray(100000, '[') + "\"}" << true;
        QTest::newRow("nesting at the limit") << QByteArray(JsonText::kMaxDepth, '[') + QByteArray(JsonText::kMaxDepth, ']')
                                              << true;
        QTest::newRow("one past the limit")
            << QByteArray(JsonText::kMaxDepth + 1, '[') + QByteArray(JsonText::kMaxDepth + 1, ']') << false;
        QTest::newRow("an exponent beyond a double") << QByteArray(R"({"usd":1e400})") << false;
        QTest::newRow("an integer beyond 64 bits") << QByteArray(R"({"status":123456789012345678901234567890})")
                                                   << true;
        QTest::newRow("NaN is no JSON") << QByteArray(R"({"usd":NaN})") << false;
        QTest::newRow("invalid UTF-8 in a text") << QByteArray("{\"msg\":\"\xff\xfe\"}") << false;
        QTest::newRow("a lone surrogate escape") << QByteArray(R"({"msg":"\ud800"})") << false;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("nul bytes after the object") << QByteArray("{\"a\":1}\0\0", 9) << false;
        QTest::newRow("a nul byte inside a text") << QByteArray("{\"a\":\"x\0y\"}", 11) << false;
    }

    void extremeTexts()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, parses);
        const auto doc = JsonDocument::parse(text);
        QCOMPARE(bool(doc), parses);
        QCOMPARE(JsonText::parse(text).has_value(), parses);
        if (doc)
            readAll(doc->root());
    }

    void memoryBound()
    {
        // 96 MB of tiny objects: some 32 million values, refused before the parser
        // allocates for them.
        QByteArray tiny;
        tiny.reserve(96 * 1024 * 1024 + 8);
        tiny.append("{\"status\":1,\"list\":[");
        while (tiny.size() < 96 * 1024 * 1024)
            tiny.append("{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},");
        tiny.append("{}]}");
        QVERIFY(!JsonDocument::parse(tiny));
        tiny.clear();
        tiny.squeeze();

        // Within the value bound, a list whose records would take more than the
        // list budget is refused before any record is made.
        const qsizetype items = JsonText::kMaxListBytes / qsizetype(sizeof(TransactionsModel)) + 1;
        QByteArray many = "{\"status\":1,\"list\":[" + QByteArray("{},").repeated(items - 1) + "{}]}";
        const auto doc = JsonDocument::parse(many);
        QVERIFY(doc);
        QCOMPARE(doc->root().find("list")->size(), items);
        QVERIFY(!TransactionResponseModel::fromJson(doc->root()));
        // The same count of numbers is a small list of reals.
        QByteArray reals = "{\"price\":[" + QByteArray("1.5,").repeated(items - 1) + "1.5]}";
        const auto prices = JsonDocument::parse(reals);
        QVERIFY(prices);
        const std::optional<Sparkline7D> s = Sparkline7D::fromJson(prices->root());
        QVERIFY(s);
        QCOMPARE(s->price.size(), items);
    }

    void repeatedKeys()
    {
        // Of repeated keys the first counts, in the reader and in the writer-side copy.
        const auto doc = JsonDocument::parse(R"({"usd":1.5,"usd":"x"})");
        QVERIFY(doc);
        QVERIFY(CurrencyRateResponse::fromJson(doc->root()));
        QCOMPARE(doc->root().toJson().dump(), std::string(R"({"usd":1.5})"));
    }

    // A record reads its keys in the answer's order by comparing each with the next
    // field; any other order, an absent key or a key asked again is answered as a
    // lookup of the whole object would be, the first of repeated keys counting.
    void keysInAnyOrder_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QStringList>("found"); // each value's text, "-" for none
        QTest::newRow("in order") << QByteArray(R"({"a":1,"b":"x","c":null})") << QStringList{"a", "b", "c"}
                                  << QStringList{"1", "\"x\"", "null"};
        QTest::newRow("the other way round") << QByteArray(R"({"a":1,"b":2,"c":3})") << QStringList{"c", "b", "a"}
                                             << QStringList{"3", "2", "1"};
        QTest::newRow("an absent key between")
            << QByteArray(R"({"a":1,"c":3})") << QStringList{"a", "b", "c"} << QStringList{"1", "-", "3"};
        QTest::newRow("a field not asked for between")
            << QByteArray(R"({"a":1,"x":0,"c":3})") << QStringList{"a", "c"} << QStringList{"1", "3"};
        QTest::newRow("a key asked twice") << QByteArray(R"({"a":1,"b":2})") << QStringList{"a", "a", "b"}
                                           << QStringList{"1", "1", "2"};
        QTest::newRow("repeated keys, asked twice")
            << QByteArray(R"({"a":1,"a":2,"b":3})") << QStringList{"a", "a", "b"} << QStringList{"1", "1", "3"};
        QTest::newRow("a repeated key after the next one")
            << QByteArray(R"({"a":1,"b":2,"a":3})") << QStringList{"a", "b", "a"} << QStringList{"1", "2", "1"};
        QTest::newRow("a repeated key asked first out of order")
            << QByteArray(R"({"b":0,"a":1,"a":2})") << QStringList{"a", "b"} << QStringList{"1", "0"};
        QTest::newRow("long keys alike but for their middle")
            << QByteArray(R"({"abcdefgh-1-ijklmnop":1,"abcdefgh-2-ijklmnop":2})")
            << QStringList{"abcdefgh-2-ijklmnop", "abcdefgh-1-ijklmnop", "abcdefgh-3-ijklmnop"}
            << QStringList{"2", "1", "-"};
        QTest::newRow("keys of one length alike but for their last byte")
            << QByteArray(R"({"Coim":0,"AssetTypf":1,"AssetType":2,"Coin":3})")
            << QStringList{"AssetType", "AssetTypf", "Coin", "Coim"} << QStringList{"2", "1", "3", "0"};
        QTest::newRow("an empty key") << QByteArray(R"({"":1,"a":2})") << QStringList{"a", ""}
                                      << QStringList{"2", "1"};
        QTest::newRow("an empty object") << QByteArray("{}") << QStringList{"a"} << QStringList{"-"};
        QTest::newRow("no object") << QByteArray("[1]") << QStringList{"a"} << QStringList{"-"};
    }

    void keysInAnyOrder()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, asked);
        QFETCH(QStringList, found);
        const auto doc = JsonDocument::parse(text);
        QVERIFY(doc);
        JsonReader r(doc->root());
        for (qsizetype i = 0; i < asked.size(); ++i) {
            const std::string key = asked.at(i).toStdString();
            const JsonNode *value = r.find(key);
            const QString got = value ? QString::fromStdString(value->toJson().dump()) : QStringLiteral("-");
            QCOMPARE(got, found.at(i));
        }
    }

    // The pass over a text before it is parsed reads it in blocks of 16 bytes and byte
    // by byte at its end: a figure below the smallest double is found, and the values
    // counted, wherever the blocks fall.
    void theSurveyHoldsWhereverTheBlocksFall()
    {
        for (int pad = 0; pad <= 70; ++pad) {
            const QByteArray head = "{\"p\":\"" + QByteArray(pad, 'x') + "\",\"x\":";
            for (const QByteArray &tiny : {QByteArray("1e-400"), QByteArray("-1E-0400"), "0." + QByteArray(398, '0') + "1"})
                QVERIFY2(!JsonDocument::parse(head + tiny + "}"), qPrintable(QStringLiteral("pad %1").arg(pad)));
            QVERIFY(JsonDocument::parse(head + "1e-300}"));
            QVERIFY(JsonDocument::parse(head + "0." + QByteArray(398, '0') + "}"));
        }
        // The bound counts every comma and opening bracket, inside texts too.
        for (const int pad : {0, 1, 15, 16, 17, 31, 32, 33}) {
            const QByteArray head = "{\"p\":\"" + QByteArray(pad, 'x') + "\",\"msg\":\"";
            const qsizetype atBound = JsonText::kMaxValues - 2; // with the brace and the comma between the fields
            QVERIFY2(JsonDocument::parse(head + QByteArray(atBound, ',') + "\"}"), qPrintable(QString::number(pad)));
            QVERIFY2(!JsonDocument::parse(head + QByteArray(atBound + 1, ',') + "\"}"), qPrintable(QString::number(pad)));
        }
    }

    void numbersBeyond64Bits()
    {
        // Too long for 64 bits: the parser makes it a real, so only readers that take
        // any number accept it.
        const std::optional<Json> value = JsonText::parse(R"({"status":123456789012345678901234567890,"username":"a"})");
        QVERIFY(value);
        QVERIFY(MainAppResponse::fromJson(*value));
        QVERIFY(!UsernameAvailabilityResponse::fromJson(*value));
        const std::optional<Json> unsignedMax = JsonText::parse(R"({"status":18446744073709551615,"username":"a"})");
        QVERIFY(unsignedMax);
        QVERIFY(!UsernameAvailabilityResponse::fromJson(*unsignedMax));
    }

    // The text simdjson refuses for one long integer is read again with only those
    // integers rewritten: every other value, texts that look like numbers included,
    // reads as it does in an answer without them.
    void longIntegersAmongOtherValues_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("expected"); // the writer-side copy; empty: refused
        QTest::newRow("one in a list")
            << QByteArray(R"({"a":[1,123456789012345678901234567890,-2.5e3,18446744073709551615]})")
            << QByteArray(R"({"a":[1,1.2345678901234568e+29,-2500.0,18446744073709551615]})");
        QTest::newRow("below the signed range")
            << QByteArray(R"({"n":-9223372036854775809,"m":-9223372036854775808})")
            << QByteArray(R"({"n":-9.223372036854776e+18,"m":-9223372036854775808})");
        QTest::newRow("texts are left as they are")
            << QByteArray(R"({"msg":"123456789012345678901234567890 \"99999999999999999999999\"","n":99999999999999999999})")
            << QByteArray(R"({"msg":"123456789012345678901234567890 \"99999999999999999999999\"","n":1e+20})");
        QTest::newRow("keys are texts too")
            << QByteArray(R"({"123456789012345678901234567890":123456789012345678901234567890})")
            << QByteArray(R"({"123456789012345678901234567890":1.2345678901234568e+29})");
        QTest::newRow("an exponent beyond a double beside it")
            << QByteArray(R"({"n":123456789012345678901234567890,"x":1e400})") << QByteArray();
        QTest::newRow("an integer beyond a double") << "{\"n\":" + QByteArray(400, '9') + "}" << QByteArray();
        // Read as zero, it would show a balance or a price of 0: the client cannot hold it.
        QTest::newRow("a real below the smallest double beside it is refused")
            << QByteArray(R"({"n":123456789012345678901234567890,"x":1e-400})") << QByteArray();
        QTest::newRow("a real below the smallest double is refused") << QByteArray(R"({"x":-1e-400})") << QByteArray();
        QTest::newRow("so is one of 400 digits") << "{\"x\":0." + QByteArray(398, '0') + "1}" << QByteArray();
        QTest::newRow("zero written at length is zero")
            << "{\"x\":0." + QByteArray(398, '0') + "}" << QByteArray(R"({"x":0.0})");
        QTest::newRow("the smallest double reads")
            << QByteArray(R"({"x":5e-324,"y":1e-0300})") << QByteArray(R"({"x":5e-324,"y":1e-300})");
        QTest::newRow("one below the smallest in a text is only a text")
            << QByteArray(R"({"msg":"1e-400 0.0000000000000000000000000000000001"})")
            << QByteArray(R"({"msg":"1e-400 0.0000000000000000000000000000000001"})");
        QTest::newRow("a broken number beside it") << QByteArray(R"({"n":123456789012345678901234567890,"x":-})")
                                                   << QByteArray();
        QTest::newRow("of repeated keys the first, as always")
            << QByteArray(R"({"n":123456789012345678901234567890,"n":1})")
            << QByteArray(R"({"n":1.2345678901234568e+29})");
        QTest::newRow("nesting beyond the limit is refused")
            << QByteArray(JsonText::kMaxDepth + 1, '[') + "123456789012345678901234567890"
                   + QByteArray(JsonText::kMaxDepth + 1, ']')
            << QByteArray();
        QTest::newRow("a NUL in a text beside it is refused")
            << QByteArray("{\"n\":123456789012345678901234567890,\"m\":\"a\0b\"}", 46) << QByteArray();
    }

    void longIntegersAmongOtherValues()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, expected);
        const std::optional<Json> value = JsonText::parse(text);
        QCOMPARE(value.has_value(), !expected.isEmpty());
        if (value)
            QCOMPARE(QByteArray::fromStdString(JsonText::dump(*value)), expected);
    }

    void longIntegerInAHistory()
    {
        // One figure of a large answer too long for 64 bits: the history is read, that
        // amount as the nearest real and every other transaction as before.
        Json list = Json::array();
        for (int i = 0; i < 3; ++i)
            list.push_back(Json{{"To", "0xto"}, {"Time", 1700000000000 + i}, {"Fee", 0.1}, {"Currency", "ETH"},
                                {"CoinName", "Ethereum"}, {"Coin", "eth"}, {"Amount", i}});
        QByteArray text = QByteArray::fromStdString(Json{{"status", 1}, {"list", list}}.dump());
        text.replace("\"Amount\":1}", "\"Amount\":123456789012345678901234567890}");
        const auto doc = JsonDocument::parse(text);
        QVERIFY(doc);
        const std::optional<TransactionResponseModel> history = TransactionResponseModel::fromJson(doc->root());
        QVERIFY(history);
        QCOMPARE(history->list.size(), 3);
        QVERIFY(!history->list.at(1).amount.isInteger());
        QCOMPARE(history->list.at(1).amount.toDouble(), 123456789012345678901234567890.0);
        QCOMPARE(history->list.at(2).amount.toInteger(), 2);
    }
};

QTEST_GUILESS_MAIN(TestRecordsFuzz)
#include "tst_records_fuzz.moc"
