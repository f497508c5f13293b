#pragma once

#include "data/models/currency_model.h"
#include "presentation/screens/dashboard/send/send_quote_pricing.h"

#include <QString>

// The Send dialog's and its summary's figures as they read: coin amounts truncated
// to 8 decimals, dollars as the fiat rule writes them, each one blank from its unit.
namespace SendFigureTexts {

QString coins(double value);
QString dollars(double value);
// The unit a fee is paid in: a token's network coin, otherwise the coin itself, in capitals.
QString feeUnit(const CurrencyModel &currency);

// "0.001 ETH ($2 USD)": the form's fee row, and the total row with the coin's code.
QString feeRow(const FeeAndAmountAfterSendModel &record, const QString &unit);
QString totalRow(const FeeAndAmountAfterSendModel &record, const QString &coinCode);
// "0.001 ETH (2 USD)": the summary's fee.
QString summaryFee(const FeeAndAmountAfterSendModel &record, const QString &unit);
// "≈ $1,002 USD" under the summary's total; "≈1,000 USD" under what the recipient gets.
QString totalDollars(const FeeAndAmountAfterSendModel &record);
QString receiveDollars(const FeeAndAmountAfterSendModel &record);

} // namespace SendFigureTexts
