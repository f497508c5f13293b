/*
 * Reads and writes another user's receiving addresses. Each UsernameAddressModel is read through
 * its own reader, and the response collects the records from its "list" array.
 */
#include "data/models/username_addresses_response.h"

std::optional<UsernameAddressModel> UsernameAddressModel::fromJson(const JsonNode &json)
{
    JsonReader r(json);
    UsernameAddressModel m;
    m.address = r.text("address");
    m.blockchain = r.text("blockchain");
    // An empty blockchain text is replaced by "eth" before the other fields are read.
    if (m.blockchain.isEmpty())
        m.blockchain = QStringLiteral("eth");
    // blockChainRel keeps "ethereum" when the key is absent.
    m.blockChainRel = r.optText("blockChainRel", m.blockChainRel);
    m.scope = r.text("scope");
    if (!r.ok())
        return std::nullopt;
    return m;
}

// blockChainRel is not written. Reading the result back therefore gives "ethereum" whatever value
// was held before.
Json UsernameAddressModel::toJson() const
{
    return Json{{"address", address.toStdString()},
                {"blockchain", blockchain.toStdString()},
                {"scope", scope.toStdString()}};
}

std::optional<UsernameAddressesResponse> UsernameAddressesResponse::fromJson(const JsonNode &json)
{
    JsonReader r(json);
    UsernameAddressesResponse m;
    m.status = r.integer("status");
    m.list = r.list<UsernameAddressModel>("list");
    if (!r.ok())
        return std::nullopt;
    return m;
}

// The addresses are written in list order under "list", next to the status.
Json UsernameAddressesResponse::toJson() const
{
    Json items = Json::array();
    for (const UsernameAddressModel &a : list)
        items.push_back(a.toJson());
    return Json{{"status", status}, {"list", std::move(items)}};
}
