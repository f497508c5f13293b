/*
 * Checks a typed amount, in coins or in dollars turned into coins at the last rate, against the
 * currency's balance and minimum send, and turns it into the coin text a quote asks for. errorFor
 * gives the form's error line. quoteAllowed applies stricter bounds and ends by calling
 * quoteAmountText, so an amount it allows always has a quote text.
 */
#include "presentation/screens/dashboard/send/send_amount_rules.h"

#include "utilities/format_utils.h"

#include <cmath>

namespace SendAmountRules {

bool usableRate(double rate)
{
    // NaN fails both tests, so a rate that came back as NaN is refused too.
    return std::isfinite(rate) && rate > 0;
}

QString errorFor(double value, bool usdEntry, const CurrencyModel &currency, double usdRate, bool internal)
{
    const double balance = currency.balance.toDouble();
    if (usdEntry) {
        // Dollars become coins by dividing by the rate: 1000 USD at 2000 a coin is 0.5 coins,
        // which is then checked against the balance.
        if (usdRate != 0 && value / usdRate > balance)
            return QStringLiteral("Insufficient balance");
        if (value < currency.minSendingValueInDollar.toDouble() && !internal)
            return QStringLiteral("Minimum withdrawal: ") + Utils::plainNumberText(currency.minSendingValueInDollar)
                + QStringLiteral(" USD");
        return QString();
    }
    if (value > balance)
        return QStringLiteral("Insufficient balance");
    if (value < currency.minSendingValue.toDouble() && !internal)
        return QStringLiteral("Minimum withdrawal: ") + Utils::plainNumberText(currency.minSendingValue)
            + QLatin1Char(' ') + currency.coin;
    return QString();
}

std::optional<QString> quoteAmountText(const QString &typed, double value, bool usdEntry, double usdRate)
{
    if (!std::isfinite(value) || !(value > 0))
        return std::nullopt;
    if (!usdEntry)
        return typed;
    // No rate, no coin amount: a division by zero would price "inf".
    if (!usableRate(usdRate))
        return std::nullopt;
    // Example: 100 USD at a rate of 2000 gives "0.05000000".
    const QString coins = QString::number(value / usdRate, 'f', 8);
    // A few millionths of a dollar come to no coin at all at 8 decimals: that is no amount.
    if (!(coins.toDouble() > 0))
        return std::nullopt;
    return coins;
}

bool quoteAllowed(const QString &typed, double value, bool usdEntry, const CurrencyModel &currency, double usdRate,
                  bool internal)
{
    if (!(value > 0))
        return false;
    const double balance = currency.balance.toDouble();
    if (usdEntry) {
        // Strictly below: an amount equal to the balance shows no error line, yet it is not
        // priced.
        if (!usableRate(usdRate) || !(value / usdRate < balance))
            return false;
        if (!internal && value < currency.minSendingValueInDollar.toDouble())
            return false;
    } else {
        if (!(value < balance))
            return false;
        if (!internal && value < currency.minSendingValue.toDouble())
            return false;
    }
    return quoteAmountText(typed, value, usdEntry, usdRate).has_value();
}

} // namespace SendAmountRules
