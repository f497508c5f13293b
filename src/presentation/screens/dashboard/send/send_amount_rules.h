#pragma once

#include "data/models/currency_model.h"

#include <QString>
#include <optional>

// What the Send dialog makes of a typed amount before any quote: the error line it
// shows, whether the amount may be priced, and the coin amount a quote is asked for.
// An amount is typed in coins, or in US dollars (usdEntry) at the last known rate.
namespace SendAmountRules {

// A dollar rate that can divide: finite and above zero.
bool usableRate(double rate);

// The error line's text (English, as the catalogue keys it): more than the balance
// holds, or below the currency's minimum for a send to an address; empty otherwise.
// Without a rate, dollars are never more than the balance.
QString errorFor(double value, bool usdEntry, const CurrencyModel &currency, double usdRate, bool internal);

// The coin amount a quote is asked for: the coins as typed, or the dollars at the
// rate to 8 decimals; none when that is no amount (not above zero, no rate, or a
// few millionths of a dollar that come to no coin at all).
std::optional<QString> quoteAmountText(const QString &typed, double value, bool usdEntry, double usdRate);

// Whether the amount may be priced: below the balance (the fee comes on top), at
// least the minimum for an address, and an amount quoteAmountText can ask for.
bool quoteAllowed(const QString &typed, double value, bool usdEntry, const CurrencyModel &currency, double usdRate,
                  bool internal);

} // namespace SendAmountRules
