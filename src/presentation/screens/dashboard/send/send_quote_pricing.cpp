/*
 * Reads a quote answer. rateOf picks the dollar rate, canPrice checks that rate and the fee
 * fields, and figures builds the record of fee, amount and totals in coins and dollars. figures
 * dereferences cost and costInDollar, so canPrice must pass first.
 */
#include "presentation/screens/dashboard/send/send_quote_pricing.h"

#include "presentation/screens/dashboard/send/send_amount_rules.h"

#include <cmath>

namespace SendQuotePricing {

double rateOf(const SendQuoteModel &answer, bool token)
{
    // A coin answer without a rate reads 0, which canPrice then refuses.
    return token ? answer.dollarExchangeRateToken.toDouble()
                 : answer.dollarExchangeRate.value_or(Number::integer(0)).toDouble();
}

bool canPrice(const SendQuoteModel &answer, double rate)
{
    return SendAmountRules::usableRate(rate) && answer.cost && answer.costInDollar
        && std::isfinite(answer.cost->toDouble()) && std::isfinite(answer.costInDollar->toDouble());
}

QString coinsAt(double dollars, double rate)
{
    return QString::number(dollars / rate, 'f', 8);
}

std::optional<FeeAndAmountAfterSendModel> figures(const SendQuoteModel &answer, bool token, double rate,
                                                  const QString &amountText, double typed, bool usdEntry)
{
    const double cost = answer.cost->toDouble();
    const double costUsd = answer.costInDollar->toDouble();
    // A token's total adds its fee in token units, while record.fee stays the cost the fee rows
    // show.
    const double ownFee = token ? answer.costInToken.toDouble() : cost;
    // The coin amount is the one that was priced and that the send will carry.
    const double coins = amountText.toDouble();

    FeeAndAmountAfterSendModel record;
    record.fee = cost;
    record.feeUsd = costUsd;
    record.status = int(answer.status);
    bool ok = false;
    if (usdEntry) {
        ok = coins + cost > 0;
        const bool atItsRate = coinsAt(typed, rate) == amountText;
        // Example: 100 USD at 2000 gives "0.05000000", which equals amountText, so the amount
        // stays exactly 100 USD rather than 0.05 times the rate.
        const double worth = atItsRate ? typed : coins * rate;
        record.amount = coins;
        record.amountUsd = worth;
        record.total = coins + ownFee;
        record.totalUsd = worth + costUsd;
    } else {
        ok = typed + cost > 0;
        record.amount = typed;
        record.amountUsd = typed * rate;
        record.total = typed + ownFee;
        record.totalUsd = typed * rate + costUsd;
    }
    if (!ok)
        return std::nullopt;
    return record;
}

} // namespace SendQuotePricing
