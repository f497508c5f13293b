#pragma once

#include "data/models/json_reader.h"

#include <optional>

// The answer of "exchangeRate": the price of one unit of the coin in US dollars.
struct CurrencyRateResponse {
    double usd = 0;

    static std::optional<CurrencyRateResponse> fromJson(const JsonNode &json);
    Json toJson() const { return Json{{"usd", usd}}; }
};
