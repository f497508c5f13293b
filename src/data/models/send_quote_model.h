/*
 * Declares the cost quote of a send: a status and message, an optional cost with its unit and
 * dollar value, an optional exchange rate, and two token figures that default to zero.
 */
#pragma once

#include "data/models/json_reader.h"

#include <QString>
#include <optional>

// The answer of "estimateTransactionCost".
struct SendQuoteModel {
    qint64 status = 0;
    QString msg;
    std::optional<Number> cost;
    std::optional<QString> unit;
    std::optional<Number> costInDollar;
    std::optional<Number> dollarExchangeRate;
    Number dollarExchangeRateToken = Number::integer(0);
    Number costInToken = Number::integer(0);

    static std::optional<SendQuoteModel> fromJson(const JsonNode &json);
    Json toJson() const;
};
