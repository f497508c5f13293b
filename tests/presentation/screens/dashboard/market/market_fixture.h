/*
 * Builds JSON answers shaped like the backend's "listCoins" and "getCoin" replies for the market
 * tests. coin turns a Row into one list entry and fills every other field with fixed values.
 * listAnswer wraps those entries in an object with status 1 and serialises it to bytes. details
 * builds one coin's details around the given name, sparkline prices, price, change and
 * description, and detailsAnswer wraps it the same way. Keys are dumped in insertion order.
 */
#pragma once

// Small "listCoins" and "getCoin" answers for the market tests: rows that keep
// every rule of the records, with the few fields a test cares about set.

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <string>

namespace MarketFixture {

using Json = nlohmann::ordered_json;

// The per-coin values a test varies; price defaults to 1 and change to 0, so a row with only id,
// symbol and name set still has a usable price.
struct Row {
    std::string id;
    std::string symbol;
    std::string name;
    // An empty rank is written as JSON null for market_cap_rank, not as 0.
    std::optional<qint64> rank;
    double price = 1;
    double change = 0;
};

inline Json coin(const Row &r)
{
    Json c;
    c["id"] = r.id;
    c["symbol"] = r.symbol;
    c["name"] = r.name;
    // The image path is derived from the id, so each coin with a distinct id gets a distinct
    // image.
    c["image"] = "https://img.example/" + r.id + ".png";
    c["current_price"] = r.price;
    c["market_cap"] = qint64(1000000);
    // Both branches are wrapped in Json so the conditional has one type.
    c["market_cap_rank"] = r.rank ? Json(*r.rank) : Json(nullptr);
    c["fully_diluted_valuation"] = nullptr;
    c["total_volume"] = 5000;
    // High and low both equal the price, so the 24h range is flat.
    c["high_24h"] = r.price;
    c["low_24h"] = r.price;
    c["price_change_24h"] = 0.5;
    c["price_change_percentage_24h"] = r.change;
    c["market_cap_change_24h"] = 1.5;
    c["market_cap_change_percentage_24h"] = 0.1;
    c["circulating_supply"] = 1000;
    c["total_supply"] = nullptr;
    c["max_supply"] = nullptr;
    c["ath"] = 2.5;
    c["ath_change_percentage"] = -1.5;
    c["ath_date"] = "2024-03-14T07:10:36.635Z";
    c["atl"] = 0.5;
    c["atl_change_percentage"] = 100.5;
    c["atl_date"] = "2013-07-06";
    c["last_updated"] = "2024-05-01T10:00:00Z";
    // Every row gets the same two-point sparkline, whatever its price.
    c["sparkline_in_7d"] = Json{{"price", Json::array({1.0, 2.0})}};
    // The row's change also goes into the in-currency percentage, matching
    // price_change_percentage_24h.
    c["price_change_percentage_24h_in_currency"] = r.change;
    return c;
}

inline QByteArray listAnswer(const QList<Row> &rows)
{
    // Starting from an array makes an empty row list dump as [] rather than null.
    Json list = Json::array();
    for (const Row &r : rows)
        list.push_back(coin(r));
    return QByteArray::fromStdString(Json{{"status", 1}, {"list", list}}.dump());
}

inline Json details(const std::string &name, const QList<double> &prices, double price = 42, double change = 2.5,
                    const std::string &description = "")
{
    Json spark = Json::array();
    for (double p : prices)
        spark.push_back(p);
    Json d;
    d["symbol"] = "sym";
    d["name"] = name;
    d["description"] = description;
    d["image"] = Json{{"thumb", "https://img.example/t.png"},
                      {"small", "https://img.example/s.png"},
                      {"large", "https://img.example/l.png"}};
    d["current_price"] = price;
    // Every listed key gets the same 1.5.
    for (const char *k : {"ath", "ath_change_percentage", "atl", "atl_change_percentage", "market_cap_fdv_ratio",
                          "high_24h", "low_24h", "price_change_24h", "price_change_percentage_7d",
                          "price_change_percentage_14d", "price_change_percentage_30d", "price_change_percentage_60d",
                          "market_cap_change_percentage_24h", "price_change_24h_in_currency",
                          "price_change_percentage_1h_in_currency", "price_change_percentage_24h_in_currency",
                          "price_change_percentage_7d_in_currency", "price_change_percentage_14d_in_currency",
                          "price_change_percentage_30d_in_currency", "price_change_percentage_60d_in_currency",
                          "market_cap_change_24h_in_currency", "market_cap_change_percentage_24h_in_currency",
                          "market_cap_change_24h", "total_supply"})
        d[k] = 1.5;
    // All three date keys share one timestamp.
    for (const char *k : {"ath_date", "atl_date", "last_updated"})
        d[k] = "2024-05-01T10:00:00Z";
    d["market_cap"] = qint64(1234567890);
    d["market_cap_rank"] = 1;
    d["fully_diluted_valuation"] = qint64(2000000000);
    d["total_volume"] = qint64(35412000);
    d["price_change_percentage_24h"] = change;
    d["price_change_percentage_200d"] = nullptr;
    d["price_change_percentage_1y"] = nullptr;
    d["price_change_percentage_200d_in_currency"] = nullptr;
    d["price_change_percentage_1y_in_currency"] = nullptr;
    d["max_supply"] = nullptr;
    d["circulating_supply"] = 500.5;
    // Unlike a list entry, whose key is sparkline_in_7d, this key is sparkline_7d; an empty prices
    // list gives an empty price array.
    d["sparkline_7d"] = Json{{"price", spark}};
    return d;
}

inline QByteArray detailsAnswer(const Json &details)
{
    // The details object itself is the value of "list", not an element of an array.
    return QByteArray::fromStdString(Json{{"status", 1}, {"list", details}}.dump());
}

} // namespace MarketFixture
