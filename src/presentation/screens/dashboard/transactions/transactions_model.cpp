/*
 * Parses backend transaction records and the "listRawTransactions" answer into plain structs, and
 * picks a category's icon. fromJson starts from a default-made record and hands it to read. read
 * fills every field through one JsonReader and gives its verdict only at the end through r.ok(),
 * so all fields are attempted first. The response parser reads its list through the same reader.
 * qHash mixes the same two fields that operator== compares, so the hash agrees with equality.
 */
#include "presentation/screens/dashboard/transactions/transactions_model.h"

QString TransactionsModel::categoryIcon(const QString &category, QLatin1StringView nftMarker,
                                       QLatin1StringView cardMarker)
{
    // The three exact names are checked before the substring markers. Anything that matches
    // nothing falls through to the purchase icon.
    if (category == QLatin1String("exchange"))
        return QStringLiteral("assets/images/exchange-icon.png");
    if (category == QLatin1String("receive"))
        return QStringLiteral("assets/images/deposit-icon.png");
    if (category == QLatin1String("send"))
        return QStringLiteral("assets/images/withdraw-icon.png");
    // The NFT marker is tested before the card marker, so a category holding both gets the NFT
    // icon.
    if (category.contains(nftMarker))
        return QStringLiteral("assets/images/nft-icon.png");
    if (category.contains(cardMarker))
        return QStringLiteral("assets/images/cards-icon.png");
    return QStringLiteral("assets/images/buy-icon.png");
}

std::optional<TransactionsModel> TransactionsModel::fromJson(const JsonNode &json)
{
    TransactionsModel t;
    if (!read(json, t))
        return std::nullopt;
    return t;
}

bool TransactionsModel::read(const JsonNode &json, TransactionsModel &t)
{
    JsonReader r(json);
    t.trId = r.optText("TrID", QString());
    t.from = r.optSharedText("From", QString());
    t.to = r.sharedText("To");
    // The optional fields fall back to the values already in t (zero amounts, "send" category,
    // "coin" asset type), which is why read expects a default-made record.
    t.amount = r.optNumber("Amount", t.amount);
    // A boolean is kept as is. Empty text becomes false, so isPending reports it as pending. Any
    // other value is kept as raw JSON. A null or missing key leaves trusted unset, which isPending
    // treats as done.
    if (const JsonNode *trusted = r.find("Trusted"); trusted && !trusted->is_null()) {
        if (trusted->is_boolean())
            t.trusted = Json(trusted->boolean());
        else if (trusted->is_string() && trusted->string().empty())
            t.trusted = Json(false);
        else
            t.trusted = trusted->toJson();
    }
    t.explorer = r.optText("Explorer", QString());
    t.time = r.integer("Time");
    t.category = r.optSharedText("Category", t.category);
    t.fee = r.real("Fee");
    t.currency = r.sharedText("Currency");
    t.coinName = r.sharedText("CoinName");
    t.coin = r.sharedText("Coin");
    t.userName = r.optSharedText("userName", QString());
    t.type = r.optSharedText("Type", QString());
    t.assetType = r.optSharedText("AssetType", t.assetType);
    t.assetNetwork = r.optSharedText("AssetNetwork", QString());
    t.fullAmount = r.optNumber("FullAmount", t.fullAmount);
    // These two are read only for their effect on the reader; their values are not stored.
    r.optNumber("ExchangeRate");
    r.optNumber("FeeInDollar");
    return r.ok();
}

size_t qHash(const TransactionsModel &transaction, size_t seed) noexcept
{
    // Only time and from are hashed, matching operator==, so records equal by those fields share a
    // hash.
    return qHashMulti(seed, transaction.time, transaction.from);
}

std::optional<TransactionResponseModel> TransactionResponseModel::fromJson(const JsonNode &json)
{
    JsonReader r(json);
    TransactionResponseModel m;
    r.requireInteger("status");
    m.list = r.list<TransactionsModel>("list");
    // A failure in either the status or the list drops the whole answer rather than returning a
    // partial list.
    if (!r.ok())
        return std::nullopt;
    return m;
}
