/*
 * Reads the required "usd" figure; a missing, null or non-numeric value yields nullopt.
 */
#include "data/models/currency_rate_response.h"

std::optional<CurrencyRateResponse> CurrencyRateResponse::fromJson(const JsonNode &json)
{
    JsonReader r(json);
    CurrencyRateResponse m;
    m.usd = r.real("usd");
    if (!r.ok())
        return std::nullopt;
    return m;
}
