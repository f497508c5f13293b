#pragma once

#include "core/number.h"
#include "data/models/currency_model.h"
#include "data/models/json_reader.h"
#include "data/models/parameters_model.h"

#include <QList>
#include <QString>
#include <optional>

// The profile parameters of a session. A parameter is nullopt when the session had
// no "details" at all; a key missing from a present "details" object gives a
// parameter whose type and value are both absent.
struct SessionDetails {
    std::optional<ParametersModel> userName;
    std::optional<ParametersModel> passcode;
    std::optional<ParametersModel> contacts;
    std::optional<ParametersModel> preferredLanguage;
    std::optional<ParametersModel> twofaAuth;
    std::optional<ParametersModel> fcmToken;
    std::optional<ParametersModelNum> priceChangesNotifications;
    std::optional<ParametersModelNum> newsNotifications;
    std::optional<ParametersModelNum> promotionsNotifications;

    static std::optional<SessionDetails> fromJson(const JsonNode &json);

    // The value of a parameter, absent when the parameter or its value is.
    static std::optional<QString> valueOf(const std::optional<ParametersModel> &parameter)
    {
        return parameter ? parameter->value : std::nullopt;
    }
    static std::optional<Number> valueOf(const std::optional<ParametersModelNum> &parameter)
    {
        return parameter ? parameter->value : std::nullopt;
    }
    bool operator==(const SessionDetails &) const = default;
};

// The signed-in user's session as the backend describes it. A default-made
// Session is the empty session: worth 0, no currencies, and no details, account
// status or wallet type.
struct Session {
    std::optional<SessionDetails> details;
    std::optional<QString> accountStatus;
    std::optional<QString> walletType;
    Number accountValueInDollar = Number::integer(0);
    QList<CurrencyModel> currencyList;

    static std::optional<Session> fromJson(const JsonNode &json);
    bool operator==(const Session &) const = default;

    // A profile parameter's value; absent when the session has no details or the
    // parameter no value.
    std::optional<QString> userName() const
    {
        return details ? SessionDetails::valueOf(details->userName) : std::nullopt;
    }
    std::optional<QString> passcode() const
    {
        return details ? SessionDetails::valueOf(details->passcode) : std::nullopt;
    }
    std::optional<QString> preferredLanguage() const
    {
        return details ? SessionDetails::valueOf(details->preferredLanguage) : std::nullopt;
    }
};
