#pragma once

// Variations of a complete JSON fixture, one key at a time.

#include <nlohmann/json.hpp>

namespace JsonFixture {

// Stands for a key taken out of the fixture.
inline const nlohmann::ordered_json kRemoved = nlohmann::ordered_json(nlohmann::ordered_json::value_t::discarded);

// A copy of base with key set to value; kRemoved removes the key.
inline nlohmann::ordered_json with(nlohmann::ordered_json base, const char *key, const nlohmann::ordered_json &value)
{
    if (value.is_discarded())
        base.erase(key);
    else
        base[key] = value;
    return base;
}

} // namespace JsonFixture
