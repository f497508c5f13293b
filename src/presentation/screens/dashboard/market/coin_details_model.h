#pragma once

#include "data/models/json_reader.h"

#include <QList>
#include <QString>
#include <optional>

// Web addresses of a coin's picture in three sizes.
struct ImageModel {
    QString thumb;
    QString small;
    QString large;

    static std::optional<ImageModel> fromJson(const JsonNode &json);
    bool operator==(const ImageModel &) const = default;
};

// A coin's hourly prices over 7 days, oldest first.
struct Sparkline7D {
    QList<double> price;

    static std::optional<Sparkline7D> fromJson(const JsonNode &json);
    bool operator==(const Sparkline7D &) const = default;
};

// The coin of a "getCoin" answer.
struct CoinDetailsModel {
    QString name;
    // May be empty; may hold web-link markup.
    QString description;
    ImageModel image;
    double currentPrice = 0;
    qint64 marketCap = 0;
    qint64 totalVolume = 0;
    double priceChangePercentage24h = 0;
    double circulatingSupply = 0;
    Sparkline7D sparkline7d;

    static std::optional<CoinDetailsModel> fromJson(const JsonNode &json);
    bool operator==(const CoinDetailsModel &) const = default;
};

// The answer of "getCoin"; "list" is one object, not an array.
struct CoinDetailsResponse {
    qint64 status = 0;
    // Absent only in the fallback record.
    std::optional<CoinDetailsModel> list;

    static std::optional<CoinDetailsResponse> fromJson(const JsonNode &json);
};
