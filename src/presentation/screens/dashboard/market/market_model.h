#pragma once

#include "data/models/json_reader.h"

#include <QList>
#include <QString>
#include <optional>

// The 7-day prices of a "listCoins" row; read to check the row, not kept.
struct SparklineIn7D {
    QList<double> price;

    static std::optional<SparklineIn7D> fromJson(const JsonNode &json);
};

// One coin of the market list.
struct MarketModel {
    QString id;
    QString symbol;
    QString name;
    // Web address of the coin's icon.
    QString image;
    double currentPrice = 0;
    qint64 marketCap = 0;
    // A null or missing rank counts as 0.
    qint64 marketCapRank = 0;
    double priceChangePercentage24h = 0;

    static std::optional<MarketModel> fromJson(const JsonNode &json);
    bool operator==(const MarketModel &) const = default;
};

// The answer of "listCoins".
struct MarketResponse {
    qint64 status = 0;
    QList<MarketModel> list;
    // Set on the fallback record when no answer came from the backend (ApiClient).
    bool transportFailure = false;

    static std::optional<MarketResponse> fromJson(const JsonNode &json);
};

// The active sort column of the market list.
struct MarketFilterModel {
    QString filterName;
    bool operator==(const MarketFilterModel &) const = default;
};

// The title of one figure card of the coin details.
struct MarketCurrenecyParameterModel {
    QString title;
    bool operator==(const MarketCurrenecyParameterModel &) const = default;
};
