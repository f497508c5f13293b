#pragma once

#include "data/models/currency_model.h"

#include <QList>
#include <QString>
#include <optional>

// Which of the session's currencies the Send dialog sends.
namespace SendCurrencies {

// The currency an opener names: its coin code (a "username:" mark taken off, matched
// as given against the lower-case codes), and for a token ("token" in any case) its
// network too; none when the session holds no such currency.
std::optional<CurrencyModel> resolve(const QList<CurrencyModel> &currencies, const QString &currency,
                                     const QString &assetType, const QString &network);

// The same currency (coin, network and kind) in a newer list of the session, with
// that list's balance; none when the list no longer holds it.
std::optional<CurrencyModel> sameIn(const QList<CurrencyModel> &currencies, const CurrencyModel &held);

// The icon of the first currency whose name matches the network (in any case),
// else of the list's first currency; empty for an empty list.
QString networkImage(const QString &network, const QList<CurrencyModel> &currencies);

} // namespace SendCurrencies
