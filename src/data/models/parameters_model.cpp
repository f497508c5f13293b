/*
 * Reads and writes the two kinds of profile parameter, one holding a text value and one a number
 * value. Each fromJson reads both fields before asking ok() once, so a failed read of either field
 * gives nullopt for the whole record.
 */
#include "data/models/parameters_model.h"

std::optional<ParametersModel> ParametersModel::fromJson(const JsonNode &json)
{
    JsonReader r(json);
    ParametersModel m;
    m.type = r.optText("type");
    m.value = r.optText("value");
    if (!r.ok())
        return std::nullopt;
    return m;
}

Json ParametersModel::toJson() const
{
    Json j = Json::object();
    // The leading :: reaches the free toJson overloads for the optional fields, not this member
    // function.
    j["type"] = ::toJson(type);
    j["value"] = ::toJson(value);
    return j;
}

std::optional<ParametersModelNum> ParametersModelNum::fromJson(const JsonNode &json)
{
    JsonReader r(json);
    ParametersModelNum m;
    m.type = r.optText("type");
    m.value = r.optNumber("value");
    if (!r.ok())
        return std::nullopt;
    return m;
}

Json ParametersModelNum::toJson() const
{
    Json j = Json::object();
    j["type"] = ::toJson(type);
    j["value"] = ::toJson(value);
    return j;
}
