#pragma once

#include "data/models/json_reader.h"

#include <QString>
#include <optional>

// The answer of "deleteMyAccount" and "recoverMyAccount".
struct DeleteAccountResponse {
    qint64 status = 0;
    QString msg;
    QString error;
    // Set only on the fallback of a request that got no answer from the backend (ApiClient).
    bool transportFailure = false;

    static std::optional<DeleteAccountResponse> fromJson(const JsonNode &json);
    Json toJson() const { return Json{{"status", status}, {"msg", msg.toStdString()}}; }
};
