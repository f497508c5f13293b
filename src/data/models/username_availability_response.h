#pragma once

#include "data/models/json_reader.h"

#include <optional>

// The answer of "userNameExists": status 1 when no account holds the name, 0 when one does.
struct UsernameAvailabilityResponse {
    qint64 status = 0;
    // False for the fallback record: the request failed, so the backend said nothing.
    bool answered = true;

    static std::optional<UsernameAvailabilityResponse> fromJson(const JsonNode &json);
};
