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

    static std::optional<SendResponseModel> fromJson(const JsonNode &json);
    Json toJson() const { return Json{{"status", status}, {"msg", msg.toStdString()}}; }
};
