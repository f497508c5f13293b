#pragma once

#include "data/models/json_reader.h"

#include <QString>
#include <optional>

struct ValidateAddressDetails {
    // The network the address belongs to.
    QString network;
    QString address;

    static std::optional<ValidateAddressDetails> fromJson(const JsonNode &json);
    Json toJson() const;
    bool operator==(const ValidateAddressDetails &) const = default;
};

// The answer of "validateAddress"; status 0 means the address is not valid.
struct ValidateAddressResponse {
    qint64 status = 0;
    ValidateAddressDetails details;

    static std::optional<ValidateAddressResponse> fromJson(const JsonNode &json);
};
