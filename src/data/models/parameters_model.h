#pragma once

#include "data/models/json_reader.h"

#include <QString>
#include <optional>

// One profile parameter of the session with a text value ("user_name", "passcode", ...).
struct ParametersModel {
    std::optional<QString> type;
    std::optional<QString> value;

    static std::optional<ParametersModel> fromJson(const JsonNode &json);
    Json toJson() const;
    bool operator==(const ParametersModel &) const = default;
};

// One profile parameter with a number value (the notification switches: 1 for on).
struct ParametersModelNum {
    std::optional<QString> type;
    std::optional<Number> value;

    static std::optional<ParametersModelNum> fromJson(const JsonNode &json);
    Json toJson() const;
    bool operator==(const ParametersModelNum &) const = default;
};
