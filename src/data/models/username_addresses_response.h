#pragma once

#include "data/models/json_reader.h"

#include <QList>
#include <QString>
#include <optional>

// One receiving address of another user.
struct UsernameAddressModel {
    QString address;
    // An empty text from the backend reads as "eth".
    QString blockchain;
    QString blockChainRel = QStringLiteral("ethereum");
    QString scope;

    static std::optional<UsernameAddressModel> fromJson(const JsonNode &json);
    Json toJson() const;
    bool operator==(const UsernameAddressModel &) const = default;
};

// The answer of "getUserName": the receiving addresses of another user.
struct UsernameAddressesResponse {
    qint64 status = 0;
    QList<UsernameAddressModel> list;

    static std::optional<UsernameAddressesResponse> fromJson(const JsonNode &json);
    Json toJson() const;
};
