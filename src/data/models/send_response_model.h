#pragma once

#include "data/models/json_reader.h"

#include <QString>
#include <optional>

// The answer of "sendCoins".
struct SendResponseModel {
    qint64 status = 0;
    QString msg;
    // The transaction's hash.
    std::optional<QString> hash;
    // The address of the transaction's page in a block explorer.
    QString explorer;
    // No readable answer came: a time-out, a connection closed after the request went
    // out, an error page, a body that could not be read. The backend may have moved
    // the coins all the same, so this is never a refusal.
    bool outcomeUnknown = false;

    static std::optional<SendResponseModel> fromJson(const JsonNode &json);
    Json toJson() const { return Json{{"status", status}, {"msg", msg.toStdString()}}; }
};
