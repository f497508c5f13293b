/*
 * Parses a "listCoins" answer into MarketResponse and its MarketModel rows, returning nullopt when
 * a read fails. MarketModel::fromJson stores only the fields the list shows and merely checks the
 * others. The reader's ok() is tested once at the end, so any earlier failure rejects the row.
 */
#include "presentation/screens/dashboard/market/market_model.h"

std::optional<SparklineIn7D> SparklineIn7D::fromJson(const JsonNode &json)
{
    JsonReader r(json);
    SparklineIn7D s{r.realList("price")};
    if (!r.ok())
        return std::nullopt;
    return s;
}

std::optional<MarketModel> MarketModel::fromJson(const JsonNode &json)
{
    JsonReader r(json);
    MarketModel m;
    m.priceChangePercentage24h = r.real("price_change_percentage_24h");
    m.symbol = r.text("symbol");
    r.requireInteger("total_volume");
    r.requireNumber("price_change_24h");
    r.requireNumber("atl_change_percentage");
    // A missing rank reads as 0, which puts such coins at the front of MarketViewModel's ascending
    // rank order.
    m.marketCapRank = r.optInteger("market_cap_rank", 0);
    r.requireDate("atl_date");
    r.requireNumber("market_cap_change_24h");
    m.marketCap = r.integer("market_cap");
    r.requireNumber("ath");
    // The sparkline is parsed only to validate it and is then dropped. A malformed one fails the
    // row through r.fail(), while a missing one is allowed.
    if (const JsonNode *sparkline = r.object("sparkline_in_7d"); sparkline && !SparklineIn7D::fromJson(*sparkline))
        r.fail();
    r.requireNumber("high_24h");
    r.requireNumber("atl");
    r.requireNumber("market_cap_change_percentage_24h");
    m.id = r.text("id");
    r.requireNumber("ath_change_percentage");
    r.requireDate("ath_date");
    m.image = r.text("image");
    r.requireNumber("circulating_supply");
    r.requireDate("last_updated");
    r.optNumber("total_supply");
    r.optInteger("fully_diluted_valuation");
    r.requireNumber("price_change_percentage_24h_in_currency");
    m.name = r.text("name");
    r.requireNumber("low_24h");
    r.optNumber("max_supply");
    m.currentPrice = r.real("current_price");
    if (!r.ok())
        return std::nullopt;
    return m;
}

std::optional<MarketResponse> MarketResponse::fromJson(const JsonNode &json)
{
    JsonReader r(json);
    MarketResponse m;
    m.status = r.integer("status");
    // "list" is read as a list of rows, each through MarketModel::fromJson.
    m.list = r.list<MarketModel>("list");
    if (!r.ok())
        return std::nullopt;
    return m;
}
