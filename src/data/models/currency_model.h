#pragma once

#include "data/models/json_reader.h"

#include <QString>
#include <optional>

// One currency of the session: balance, addresses and the names its requests use.
// Member names follow the backend's keys ("AmountInDollar" with a capital A).
struct CurrencyModel {
    QString name;
    Number balance = Number::integer(0);
    QString icon;
    QString coin;
    QString address;
    Number AmountInDollar = Number::integer(0);
    Number marketPriceVsDollar = Number::real(1.0);
    QString network;
    QString networkId;
    // The kind: "coin" or "token", in whatever letter case the backend sends.
    QString type;
    QString standard;
    QString net;
    QString cgId;
    Number minSendingValue = Number::integer(0);
    Number minSendingValueInDollar = Number::integer(0);

    // A null entry reads as a currency with every default.
    static std::optional<CurrencyModel> fromJson(const JsonNode &json);
    bool isToken() const { return type.compare(QLatin1String("token"), Qt::CaseInsensitive) == 0; }
    bool operator==(const CurrencyModel &) const = default;
};
