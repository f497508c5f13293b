#pragma once

#include "data/models/json_reader.h"

#include <QString>
#include <optional>

// The answer of the first step of a password reset.
struct ResetPasswordResponseModel {
    std::optional<double> status;
    std::optional<QString> msg;
    // Set only on the fallback of a request that got no answer from the backend (ApiClient).
    bool transportFailure = false;

    static std::optional<ResetPasswordResponseModel> fromJson(const JsonNode &json);
};
