/*
 * Checks the JSON readers of the market list and of coin details. MarketResponse::fromJson and
 * CoinDetailsResponse::fromJson each take a "status" and "list" envelope and return an optional,
 * which is empty when any field breaks the reader's rules. Two valid fixtures, coin() and
 * details(), are changed one field at a time with with(); kRemoved stands for a field left out, as
 * the row names have it. Data-driven slots then state for each change whether the answer is still
 * read.
 */
#include "json_fixture.h"
#include "presentation/screens/dashboard/market/coin_details_model.h"
#include "presentation/screens/dashboard/market/market_model.h"

#include <QtTest>

// Lets QTest columns and QFETCH carry Json values; addColumn<Json> needs this declaration.
Q_DECLARE_METATYPE(Json)

using JsonFixture::kRemoved;
using JsonFixture::with;

namespace {

// "\/" keeps two slashes out of the multi-line literal: moc takes them for a comment there.
Json coin()
{
    // A market row in which every field is valid, so each data row differs from an accepted answer
    // in one field only. The nulls for fully_diluted_valuation, max_supply and roi show that these
    // fields take null.
    return Json::parse(R"({"id":"bitcoin","symbol":"btc","name":"Bitcoin","image":"https:\/\/img/btc.png",
        "current_price":64000.5,"market_cap":1260000000000,"market_cap_rank":1,"fully_diluted_valuation":null,
        "total_volume":35000000000,"high_24h":65000,"low_24h":63000,"price_change_24h":-120.5,
        "price_change_percentage_24h":-0.19,"market_cap_change_24h":-1000000,"market_cap_change_percentage_24h":-0.1,
        "circulating_supply":19700000,"total_supply":21000000,"max_supply":null,"ath":73000,
        "ath_change_percentage":-12.3,"ath_date":"2024-03-14T07:10:36.635Z","atl":67.81,"atl_change_percentage":94000,
        "atl_date":"2013-07-06T00:00:00.000Z","last_updated":"2024-05-01T10:00:00.000Z",
        "sparkline_in_7d":{"price":[63000.1,63500,64000.5]},"price_change_percentage_24h_in_currency":-0.19,
        "roi":null})");
}

Json details()
{
    // Here total_supply is numeric text, circulating_supply has a fraction, and atl_date has no
    // time, and the whole answer is still read.
    return Json::parse(R"({"symbol":"btc","name":"Bitcoin","description":"","image":{"thumb":"t","small":"s","large":"l"},
        "current_price":42,"ath":73000,"ath_change_percentage":-12,"atl":67.8,"atl_change_percentage":94000,
        "ath_date":"2024-03-14T07:10:36.635Z","atl_date":"2013-07-06","last_updated":"2024-05-01T10:00:00Z",
        "market_cap":1260000000000,"market_cap_rank":1,"fully_diluted_valuation":1340000000000,
        "market_cap_fdv_ratio":0.94,"high_24h":65000,"low_24h":63000,"price_change_24h":-120.5,
        "total_volume":35000000000,"price_change_percentage_24h":2.5,"price_change_percentage_7d":1.2,
        "price_change_percentage_14d":2.5,"price_change_percentage_30d":-3,"price_change_percentage_60d":10,
        "price_change_percentage_200d":null,"price_change_percentage_1y":120.5,"market_cap_change_24h":-1000000,
        "total_supply":"21000000.0","market_cap_change_percentage_24h":-0.1,"price_change_24h_in_currency":-120.5,
        "price_change_percentage_1h_in_currency":0.1,"price_change_percentage_24h_in_currency":-0.19,
        "price_change_percentage_7d_in_currency":1.2,"price_change_percentage_14d_in_currency":2.5,
        "price_change_percentage_30d_in_currency":-3,"price_change_percentage_60d_in_currency":10,
        "market_cap_change_24h_in_currency":-1000000,"market_cap_change_percentage_24h_in_currency":-0.1,
        "max_supply":21000000,"circulating_supply":500.5,"sparkline_7d":{"price":[1,2.5,3]}})");
}
} // namespace

class TestMarketModel : public QObject {
    Q_OBJECT

private slots:
    void marketRow()
    {
        // A list of one row inside the envelope the reader requires.
        const auto r = MarketResponse::fromJson(Json{{"status", 1}, {"list", Json::array({coin()})}});
        QVERIFY(r);
        QCOMPARE(r->status, 1);
        QCOMPARE(r->list.size(), 1);
        const MarketModel &m = r->list.first();
        QCOMPARE(m.id, QStringLiteral("bitcoin"));
        QCOMPARE(m.symbol, QStringLiteral("btc"));
        // The "\/" escape in the fixture must read back as a plain slash.
        QCOMPARE(m.image, QStringLiteral("https://img/btc.png"));
        QCOMPARE(m.currentPrice, 64000.5);
        // Market cap is past the 32-bit range, so it is compared as a 64-bit integer.
        QCOMPARE(m.marketCap, Q_INT64_C(1260000000000));
        QCOMPARE(m.marketCapRank, 1);
        QCOMPARE(m.priceChangePercentage24h, -0.19);
    }

    void marketRules_data()
    {
        QTest::addColumn<Json>("row");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<qint64>("rank");
        // Null and missing ranks both read as 0. Rows that stay readable with a rank of 1 show the
        // rank was untouched.
        QTest::newRow("rank null counts as 0") << with(coin(), "market_cap_rank", Json()) << true << qint64(0);
        QTest::newRow("rank missing counts as 0") << with(coin(), "market_cap_rank", kRemoved) << true << qint64(0);
        // A whole number is accepted where the field holds a double.
        QTest::newRow("a whole price is a number") << with(coin(), "current_price", 64000) << true << qint64(1);
        QTest::newRow("total supply missing") << with(coin(), "total_supply", kRemoved) << true << qint64(1);
        QTest::newRow("a date without time") << with(coin(), "ath_date", "2024-03-14") << true << qint64(1);
        QTest::newRow("no current price") << with(coin(), "current_price", kRemoved) << false << qint64(0);
        // Integer fields reject a value stored as a JSON real, even 1.0, so the reader checks the
        // JSON type and not only the value.
        QTest::newRow("a volume with a fraction") << with(coin(), "total_volume", 35000.5) << false << qint64(0);
        QTest::newRow("a market cap with a point") << with(coin(), "market_cap", 1.0) << false << qint64(0);
        QTest::newRow("a rank with a fraction") << with(coin(), "market_cap_rank", 1.5) << false << qint64(0);
        QTest::newRow("a valuation that is a real") << with(coin(), "fully_diluted_valuation", 2.5) << false
                                                    << qint64(0);
        QTest::newRow("a date that does not parse") << with(coin(), "atl_date", "yesterday") << false << qint64(0);
        // Dates must be present and parse; a date with no time part is accepted (row above), but
        // null is not.
        QTest::newRow("a null date") << with(coin(), "last_updated", Json()) << false << qint64(0);
        QTest::newRow("symbol as a number") << with(coin(), "symbol", 5) << false << qint64(0);
        // The sparkline needs a "price" array whose every entry is a number.
        QTest::newRow("a sparkline without prices")
            << with(coin(), "sparkline_in_7d", Json::object()) << false << qint64(0);
        QTest::newRow("a sparkline price that is null")
            << with(coin(), "sparkline_in_7d", Json::parse(R"({"price":[1,null]})")) << false << qint64(0);
        QTest::newRow("a sparkline price that is text")
            << with(coin(), "sparkline_in_7d", Json::parse(R"({"price":["1"]})")) << false << qint64(0);
        // Unlike market_cap_change_24h in the details, numeric text is refused for the price.
        QTest::newRow("a numeric text as price") << with(coin(), "current_price", "64000") << false << qint64(0);
    }

    void marketRules()
    {
        QFETCH(Json, row);
        QFETCH(bool, readable);
        QFETCH(qint64, rank);
        // One bad row spoils the whole answer, whatever the others hold.
        const auto r = MarketResponse::fromJson(Json{{"status", 1}, {"list", Json::array({coin(), row})}});
        QCOMPARE(bool(r), readable);
        // The rank is only checked when the answer was read. Index 1 is the changed row, after the
        // good one.
        if (r)
            QCOMPARE(r->list.at(1).marketCapRank, rank);
    }

    void marketEnvelope()
    {
        // An empty list is a valid answer.
        QVERIFY(MarketResponse::fromJson(Json::parse(R"({"status":1,"list":[]})")));
        // Both "status" and "list" are required.
        QVERIFY(!MarketResponse::fromJson(Json::parse(R"({"status":1})")));
        QVERIFY(!MarketResponse::fromJson(Json::parse(R"({"list":[]})")));
        // The status must be an integer, the list an array, and each entry an object.
        QVERIFY(!MarketResponse::fromJson(Json::parse(R"({"status":1.0,"list":[]})")));
        QVERIFY(!MarketResponse::fromJson(Json::parse(R"({"status":1,"list":{}})")));
        QVERIFY(!MarketResponse::fromJson(Json::parse(R"({"status":1,"list":[null]})")));
        // An empty price array is accepted.
        QVERIFY(SparklineIn7D::fromJson(Json::parse(R"({"price":[]})")));
    }

    void coinDetails()
    {
        // For details, "list" is one object, not an array, and r->list holds it.
        const auto r = CoinDetailsResponse::fromJson(Json{{"status", 1}, {"list", details()}});
        QVERIFY(r && r->list);
        const CoinDetailsModel &c = *r->list;
        QCOMPARE(c.name, QStringLiteral("Bitcoin"));
        QCOMPARE(c.image, (ImageModel{"t", "s", "l"}));
        QCOMPARE(c.currentPrice, 42.0);
        QCOMPARE(c.totalVolume, Q_INT64_C(35000000000));
        QCOMPARE(c.circulatingSupply, 500.5);
        QCOMPARE(c.sparkline7d.price, (QList<double>{1, 2.5, 3}));
    }

    void coinDetailsRules_data()
    {
        QTest::addColumn<Json>("list");
        QTest::addColumn<bool>("readable");
        // This field accepts numeric text with a fraction, but "many" and "NaN" are refused for
        // total_supply.
        QTest::newRow("a numeric text for the 24h cap change")
            << with(details(), "market_cap_change_24h", "-1000000.5") << true;
        // max_supply and the 1y change may be null or absent. Fully diluted valuation may not be
        // absent.
        QTest::newRow("max supply null") << with(details(), "max_supply", Json()) << true;
        QTest::newRow("max supply missing") << with(details(), "max_supply", kRemoved) << true;
        QTest::newRow("1y change missing") << with(details(), "price_change_percentage_1y", kRemoved) << true;
        QTest::newRow("no fully diluted valuation") << with(details(), "fully_diluted_valuation", kRemoved) << false;
        QTest::newRow("market cap as 1.0") << with(details(), "market_cap", 1.0) << false;
        QTest::newRow("total supply as a word") << with(details(), "total_supply", "many") << false;
        QTest::newRow("total supply as NaN text") << with(details(), "total_supply", "NaN") << false;
        // A null 7d change fails, though the 200d change is null in the fixture and is accepted.
        QTest::newRow("7d change null") << with(details(), "price_change_percentage_7d", Json()) << false;
        // The image object needs all three sizes.
        QTest::newRow("an image without large")
            << with(details(), "image", Json::parse(R"({"thumb":"t","small":"s"})")) << false;
        QTest::newRow("a chart price that is null")
            << with(details(), "sparkline_7d", Json::parse(R"({"price":[1,null]})")) << false;
        // The description must be a string; the fixture's empty one passes.
        QTest::newRow("description null") << with(details(), "description", Json()) << false;
        // A day/month/year date is refused, while "2013-07-06" is accepted.
        QTest::newRow("a date that does not parse") << with(details(), "ath_date", "14/03/2024") << false;
    }

    void coinDetailsRules()
    {
        QFETCH(Json, list);
        QFETCH(bool, readable);
        QCOMPARE(CoinDetailsResponse::fromJson(Json{{"status", 1}, {"list", list}}).has_value(), readable);
    }

    void coinDetailsEnvelope()
    {
        // An array in place of the single object fails, and so does an envelope missing either
        // key.
        QVERIFY(!CoinDetailsResponse::fromJson(Json{{"status", 1}, {"list", Json::array({details()})}}));
        QVERIFY(!CoinDetailsResponse::fromJson(Json{{"list", details()}}));
        QVERIFY(!CoinDetailsResponse::fromJson(Json{{"status", 0}}));
    }
};

// Runs the tests under a core application without a GUI. The moc include below is needed because
// the Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestMarketModel)
#include "tst_market_model.moc"
