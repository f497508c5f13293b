/*
 * Reads the "userNameExists" answer. Only status is kept; msg and username are read just for the
 * reader's checks.
 */
#include "data/models/username_availability_response.h"

std::optional<UsernameAvailabilityResponse> UsernameAvailabilityResponse::fromJson(const JsonNode &json)
{
    JsonReader r(json);
    UsernameAvailabilityResponse m;
    m.status = r.integer("status");
    r.optText("msg");
    r.requireText("username");
    if (!r.ok())
        return std::nullopt;
    return m;
}
