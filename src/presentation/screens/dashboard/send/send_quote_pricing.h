#pragma once

#include "data/models/send_quote_model.h"

#include <QString>
#include <optional>

// The quote the Send dialog shows, or why there is none. Replaced whole on each change.
struct FeeAndAmountAfterSendModel {
    // No usable quote: the dialog has just opened, the amount check found an error,
    // or a field changed since the quote was made.
    static constexpr int noQuote = 9;
    static constexpr int emptyAmount = 0;
    static constexpr int unknownUser = 3;

    double fee = 0;
    double total = 0;
    double totalUsd = 0;
    double amount = 0;
    double amountUsd = 0;
    double feeUsd = 0;
    int status = noQuote;

    static FeeAndAmountAfterSendModel withStatus(int status)
    {
        FeeAndAmountAfterSendModel m;
        m.status = status;
        return m;
    }
    bool operator==(const FeeAndAmountAfterSendModel &) const = default;
};

// What a quote's answer prices: its rate, whether it can price at all, and the
// figures the summary shows for the coin amount the quote was asked for.
namespace SendQuotePricing {

// The dollar rate the answer prices at: the token's for a token, the coin's otherwise.
double rateOf(const SendQuoteModel &answer, bool token);

// A usable rate and a fee in coins and in dollars that are numbers: dividing by a
// zero rate would show "Infinity" and send nonsense.
bool canPrice(const SendQuoteModel &answer, double rate);

// Dollars at a rate as the coin amount a quote asks for: 8 decimals.
QString coinsAt(double dollars, double rate);

// The figures for the coins asked (amountText), the amount typed (in dollars when
// usdEntry) and an answer that canPrice; none when amount and fee come to nothing.
// Typed dollars stand as typed while the coins are those dollars at this rate;
// otherwise the figures are what this rate makes of the coins.
std::optional<FeeAndAmountAfterSendModel> figures(const SendQuoteModel &answer, bool token, double rate,
                                                  const QString &amountText, double typed, bool usdEntry);

} // namespace SendQuotePricing
