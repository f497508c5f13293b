/*
 * Reads the common backend answer: an optional status and message, and a session when one is
 * present.
 */
#include "data/models/main_app_response.h"

std::optional<MainAppResponse> MainAppResponse::fromJson(const JsonNode &json)
{
    JsonReader r(json);
    MainAppResponse m;
    m.status = r.optNumber("status");
    m.msg = r.optText("msg");
    if (r.has("session")) {
        std::optional<Session> s = Session::fromJson(*r.find("session"));
        if (!s)
            return std::nullopt;
        m.session = std::move(*s);
    }
    // Catches a status or msg of the wrong kind.
    if (!r.ok())
        return std::nullopt;
    return m;
}
