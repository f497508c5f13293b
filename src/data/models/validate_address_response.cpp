/*
 * Reads the "validateAddress" answer together with its optional details record of network and
 * address.
 */
#include "data/models/validate_address_response.h"

std::optional<ValidateAddressDetails> ValidateAddressDetails::fromJson(const JsonNode &json)
{
    JsonReader r(json);
    ValidateAddressDetails d;
    d.network = r.text("network");
    d.address = r.text("address");
    if (!r.ok())
        return std::nullopt;
    return d;
}

Json ValidateAddressDetails::toJson() const
{
    return Json{{"network", network.toStdString()}, {"address", address.toStdString()}};
}

std::optional<ValidateAddressResponse> ValidateAddressResponse::fromJson(const JsonNode &json)
{
    JsonReader r(json);
    ValidateAddressResponse m;
    m.status = r.integer("status");
    // Without "details", the response keeps empty network and address texts. A details object that
    // fails to read rejects the whole answer.
    if (r.has("details")) {
        std::optional<ValidateAddressDetails> d = ValidateAddressDetails::fromJson(*r.find("details"));
        if (!d)
            return std::nullopt;
        m.details = std::move(*d);
    }
    // msg and checks are read only for the reader's checks, and their values are dropped.
    r.optText("msg");
    r.optionalTextList("checks");
    if (!r.ok())
        return std::nullopt;
    return m;
}
