/*
 * Decodes the deletion or recovery answer: "status" must be an integer, while msg and error
 * default to empty.
 */
#include "data/models/delete_account_response.h"

std::optional<DeleteAccountResponse> DeleteAccountResponse::fromJson(const JsonNode &json)
{
    JsonReader r(json);
    DeleteAccountResponse m;
    // A status written as 1.0 is a real, fails the integer read and refuses the record.
    m.status = r.integer("status");
    m.msg = r.optText("msg", QString());
    m.error = r.optText("error", QString());
    if (!r.ok())
        return std::nullopt;
    return m;
}
