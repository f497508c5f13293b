/*
 * Picks the session currency the Send dialog works with, finds it again in a refreshed session
 * list, and looks up a network's icon. Each search scans the list in order and returns the first
 * match.
 */
#include "presentation/screens/dashboard/send/send_currencies.h"

namespace SendCurrencies {

std::optional<CurrencyModel> resolve(const QList<CurrencyModel> &currencies, const QString &currency,
                                     const QString &assetType, const QString &network)
{
    QString code = currency;
    // "username:btc" becomes "btc". The code is not lowered here, so it matches only if it is
    // already lower-case.
    if (code.contains(QLatin1String("username")))
        code.remove(QStringLiteral("username:"));
    const bool token = assetType.toLower() == QLatin1String("token");
    for (const CurrencyModel &candidate : currencies) {
        // A coin matches by its code alone; a token also needs its network to equal the one asked
        // for, case included.
        if (candidate.coin.toLower() == code && (!token || candidate.network == network))
            return candidate;
    }
    return std::nullopt;
}

std::optional<CurrencyModel> sameIn(const QList<CurrencyModel> &currencies, const CurrencyModel &held)
{
    for (const CurrencyModel &candidate : currencies) {
        if (candidate.coin == held.coin && candidate.network == held.network && candidate.type == held.type)
            return candidate;
    }
    return std::nullopt;
}

QString networkImage(const QString &network, const QList<CurrencyModel> &currencies)
{
    if (currencies.isEmpty())
        return QString();
    for (const CurrencyModel &currency : currencies) {
        if (currency.name.toLower() == network.toLower())
            return currency.icon;
    }
    return currencies.first().icon;
}

} // namespace SendCurrencies
