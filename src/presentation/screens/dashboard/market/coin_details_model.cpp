/*
 * Turns the JSON of a "getCoin" answer into CoinDetailsResponse, CoinDetailsModel, ImageModel and
 * Sparkline7D, returning nullopt when the answer is malformed. Each fromJson reads through its own
 * JsonReader, keeps the few fields its model stores and only checks the rest. It tests the
 * reader's ok() once at the end, so a failed read anywhere before rejects the object. Nested
 * objects go through their own fromJson, and a nested failure rejects the enclosing object too.
 */
#include "presentation/screens/dashboard/market/coin_details_model.h"

std::optional<ImageModel> ImageModel::fromJson(const JsonNode &json)
{
    JsonReader r(json);
    ImageModel m;
    m.thumb = r.text("thumb");
    m.small = r.text("small");
    m.large = r.text("large");
    if (!r.ok())
        return std::nullopt;
    return m;
}

std::optional<Sparkline7D> Sparkline7D::fromJson(const JsonNode &json)
{
    JsonReader r(json);
    // The list is checked through ok() before it is returned, so a bad "price" makes the whole
    // sparkline nullopt rather than leaving a partial list.
    Sparkline7D s{r.realList("price")};
    if (!r.ok())
        return std::nullopt;
    return s;
}

std::optional<CoinDetailsModel> CoinDetailsModel::fromJson(const JsonNode &json)
{
    JsonReader r(json);
    CoinDetailsModel m;
    // "symbol" must be present and well formed, but the model has no field to keep it.
    r.requireText("symbol");
    m.name = r.text("name");
    m.description = r.text("description");
    // An absent "image" leaves the default empty ImageModel; only an image that is present but
    // malformed rejects the coin.
    if (const JsonNode *image = r.object("image")) {
        std::optional<ImageModel> i = ImageModel::fromJson(*image);
        if (!i)
            return std::nullopt;
        m.image = std::move(*i);
    }
    m.currentPrice = r.real("current_price");
    // These keys are only validated, not kept: an answer with a wrongly typed figure is rejected
    // even though the model never shows that figure.
    for (const char *key : {"ath", "ath_change_percentage", "atl", "atl_change_percentage"})
        r.requireNumber(key);
    for (const char *key : {"ath_date", "atl_date", "last_updated"})
        r.requireDate(key);
    m.marketCap = r.integer("market_cap");
    for (const char *key : {"market_cap_rank", "fully_diluted_valuation"})
        r.requireInteger(key);
    for (const char *key : {"market_cap_fdv_ratio", "high_24h", "low_24h", "price_change_24h"})
        r.requireNumber(key);
    m.totalVolume = r.integer("total_volume");
    m.priceChangePercentage24h = r.real("price_change_percentage_24h");
    for (const char *key : {"price_change_percentage_7d", "price_change_percentage_14d",
                            "price_change_percentage_30d", "price_change_percentage_60d"})
        r.requireNumber(key);
    // The 200-day and one-year changes use optNumber instead of requireNumber, so they are held to
    // a looser rule than the shorter periods.
    for (const char *key : {"price_change_percentage_200d", "price_change_percentage_1y"})
        r.optNumber(key);
    // These two use requireNumberOrNumericText rather than requireNumber.
    for (const char *key : {"market_cap_change_24h", "total_supply"})
        r.requireNumberOrNumericText(key);
    for (const char *key :
         {"market_cap_change_percentage_24h", "price_change_24h_in_currency",
          "price_change_percentage_1h_in_currency", "price_change_percentage_24h_in_currency",
          "price_change_percentage_7d_in_currency", "price_change_percentage_14d_in_currency",
          "price_change_percentage_30d_in_currency", "price_change_percentage_60d_in_currency"})
        r.requireNumber(key);
    for (const char *key : {"price_change_percentage_200d_in_currency", "price_change_percentage_1y_in_currency"})
        r.optNumber(key);
    for (const char *key : {"market_cap_change_24h_in_currency", "market_cap_change_percentage_24h_in_currency"})
        r.requireNumber(key);
    r.optNumber("max_supply");
    m.circulatingSupply = r.real("circulating_supply");
    // Same rule as the image: a missing sparkline leaves an empty price list, and a malformed one
    // rejects the coin.
    if (const JsonNode *sparkline = r.object("sparkline_7d")) {
        std::optional<Sparkline7D> s = Sparkline7D::fromJson(*sparkline);
        if (!s)
            return std::nullopt;
        m.sparkline7d = std::move(*s);
    }
    if (!r.ok())
        return std::nullopt;
    return m;
}

std::optional<CoinDetailsResponse> CoinDetailsResponse::fromJson(const JsonNode &json)
{
    JsonReader r(json);
    CoinDetailsResponse m;
    m.status = r.integer("status");
    // A missing "list" leaves m.list as nullopt, which the view model treats as a failed answer; a
    // malformed one rejects the whole response.
    if (const JsonNode *list = r.object("list")) {
        std::optional<CoinDetailsModel> coin = CoinDetailsModel::fromJson(*list);
        if (!coin)
            return std::nullopt;
        m.list = std::move(*coin);
    }
    if (!r.ok())
        return std::nullopt;
    return m;
}
