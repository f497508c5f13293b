/*
 * Reads and writes the "estimateTransactionCost" quote.
 */
#include "data/models/send_quote_model.h"

std::optional<SendQuoteModel> SendQuoteModel::fromJson(const JsonNode &json)
{
    JsonReader r(json);
    SendQuoteModel m;
    m.status = r.optInteger("status", 0);
    m.msg = r.text("msg");
    m.cost = r.optNumber("cost");
    m.unit = r.optText("unit");
    m.costInDollar = r.optNumber("costInDollar");
    m.dollarExchangeRate = r.optNumber("dollarExchangeRate");
    // The two token figures pass their zero defaults as the fallback, so they stay numbers and
    // never become absent.
    m.dollarExchangeRateToken = r.optNumber("dollarExchangeRateToken", m.dollarExchangeRateToken);
    m.costInToken = r.optNumber("costInToken", m.costInToken);
    if (!r.ok())
        return std::nullopt;
    return m;
}

// Only status, msg, cost and unit are written. The dollar and token figures are lost on a round
// trip through JSON.
Json SendQuoteModel::toJson() const
{
    Json j = Json::object();
    j["status"] = status;
    j["msg"] = msg.toStdString();
    j["cost"] = ::toJson(cost);
    j["unit"] = ::toJson(unit);
    return j;
}
