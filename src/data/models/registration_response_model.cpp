/*
 * Turns the sign-up answer into a RegistrationResponseModel, reading its otps list as OtpModel
 * records. Each record is read through its own fromJson. An OtpModel can also be written back as
 * JSON.
 */
#include "data/models/registration_response_model.h"

std::optional<OtpModel> OtpModel::fromJson(const JsonNode &json)
{
    JsonReader r(json);
    OtpModel o;
    o.status = r.real("status");
    o.msg = r.text("msg");
    if (!r.ok())
        return std::nullopt;
    return o;
}

Json OtpModel::toJson() const
{
    return Json{{"status", status}, {"msg", msg.toStdString()}};
}

std::optional<RegistrationResponseModel> RegistrationResponseModel::fromJson(const JsonNode &json)
{
    JsonReader r(json);
    RegistrationResponseModel m;
    m.status = r.optReal("status");
    m.msg = r.optText("msg");
    // "message" is read only for the reader's check, and its value is dropped.
    r.optText("message");
    m.otps = r.optList<OtpModel>("otps");
    if (!r.ok())
        return std::nullopt;
    return m;
}
