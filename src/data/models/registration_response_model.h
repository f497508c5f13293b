#pragma once

#include "data/models/json_reader.h"

#include <QList>
#include <QString>
#include <optional>

struct OtpModel {
    double status = 0;
    QString msg;

    static std::optional<OtpModel> fromJson(const JsonNode &json);
    Json toJson() const;
    bool operator==(const OtpModel &) const = default;
};

// The answer of the sign-up steps ("staticCreateUser"). Status 1, 0.75, 0.9, 0.5 or 0.
struct RegistrationResponseModel {
    std::optional<double> status;
    std::optional<QString> msg;
    QList<OtpModel> otps;
    // Set only on the fallback of a request that got no answer from the backend (ApiClient).
    bool transportFailure = false;

    static std::optional<RegistrationResponseModel> fromJson(const JsonNode &json);
};
