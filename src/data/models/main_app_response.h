#pragma once

#include "data/models/session.h"

#include <QString>
#include <optional>

// The common answer of sign-in, the session status, resumption, the reset's code
// check and new password, and every profile update.
struct MainAppResponse {
    std::optional<Number> status;
    std::optional<QString> msg;
    // The empty session when the answer had none.
    Session session;
    // Set on the fallback record when no answer came from the backend (no connection,
    // time-out, TLS, a gateway's error page).
    bool transportFailure = false;

    static std::optional<MainAppResponse> fromJson(const JsonNode &json);
    // The fallback record of a failed request: status 0 and the message given.
    static MainAppResponse failure(std::optional<QString> msg = std::nullopt)
    {
        return MainAppResponse{Number::integer(0), std::move(msg), Session{}};
    }
    // 1 success, 0 failure; 1.0 counts as 1.
    bool hasStatus(double value) const { return status && status->toDouble() == value; }
    bool isSuccess() const { return hasStatus(1); }
};
