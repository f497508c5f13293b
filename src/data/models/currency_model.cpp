/*
 * Reads one currency from a JSON object, keeping each default wherever a key is missing or null.
 */
#include "data/models/currency_model.h"

std::optional<CurrencyModel> CurrencyModel::fromJson(const JsonNode &json)
{
    // A null node returns all defaults early. Without this, the reader would mark any non-object
    // as not ok and the entry would be refused.
    if (json.is_null())
        return CurrencyModel{};
    JsonReader r(json);
    CurrencyModel c;
    c.name = r.optText("name", c.name);
    c.balance = r.optNumber("balance", c.balance);
    c.icon = r.optText("icon", c.icon);
    c.coin = r.optText("coin", c.coin);
    c.address = r.optText("address", c.address);
    c.AmountInDollar = r.optNumber("AmountInDollar", c.AmountInDollar);
    c.marketPriceVsDollar = r.optNumber("marketPriceVsDollar", c.marketPriceVsDollar);
    c.network = r.optText("network", c.network);
    c.networkId = r.optText("networkId", c.networkId);
    c.type = r.optText("type", c.type);
    c.standard = r.optText("standard", c.standard);
    c.net = r.optText("net", c.net);
    c.cgId = r.optText("cgId", c.cgId);
    c.minSendingValue = r.optNumber("minSendingValue", c.minSendingValue);
    c.minSendingValueInDollar = r.optNumber("minSendingValueInDollar", c.minSendingValueInDollar);
    // A present key of the wrong type, such as "balance":"12", refuses the whole entry rather than
    // falling back to that one default.
    if (!r.ok())
        return std::nullopt;
    return c;
}
