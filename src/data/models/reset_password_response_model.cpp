/*
 * Reads the first answer of a password reset and checks the shape of "otps" without keeping it.
 */
#include "data/models/reset_password_response_model.h"

std::optional<ResetPasswordResponseModel> ResetPasswordResponseModel::fromJson(const JsonNode &json)
{
    JsonReader r(json);
    ResetPasswordResponseModel m;
    m.status = r.optReal("status");
    m.msg = r.optText("msg");
    if (r.has("otps")) {
        const JsonNode &otps = *r.find("otps");
        // If "otps" is present it must be an object. Its "received" text is checked by a second
        // reader, and a failure there rejects the whole answer.
        if (!otps.is_object())
            return std::nullopt;
        JsonReader o(otps);
        o.optText("received");
        if (!o.ok())
            return std::nullopt;
    }
    if (!r.ok())
        return std::nullopt;
    return m;
}
