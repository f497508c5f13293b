/*
 * Reads a "sendCoins" answer. The explorer field falls back to an empty text rather than staying
 * absent.
 */
#include "data/models/send_response_model.h"

std::optional<SendResponseModel> SendResponseModel::fromJson(const JsonNode &json)
{
    JsonReader r(json);
    SendResponseModel m;
    m.status = r.optInteger("status", 0);
    m.msg = r.text("msg");
    m.hash = r.optText("hash");
    m.explorer = r.optText("explorer", QString());
    if (!r.ok())
        return std::nullopt;
    return m;
}
