/*
 * Formats the quote's figures into the strings the form and the summary show, each one joining a
 * truncated coin amount, its unit and the dollar value as Utils formats it. Each function reads
 * only the record and the unit it is given.
 */
#include "presentation/screens/dashboard/send/send_figure_texts.h"

#include "utilities/format_utils.h"

namespace SendFigureTexts {

QString coins(double value)
{
    return Utils::plainNumberText(Utils::truncateNumbersResult(Number::real(value)));
}

QString dollars(double value)
{
    return Utils::formatNumberFiat(Number::real(value));
}

QString feeUnit(const CurrencyModel &currency)
{
    // A token's fee is shown in its upper-cased network id, so a token whose network id is eth
    // shows ETH; a coin shows its own code.
    return currency.isToken() ? currency.networkId.toUpper() : currency.coin.toUpper();
}

QString feeRow(const FeeAndAmountAfterSendModel &record, const QString &unit)
{
    return coins(record.fee) + QLatin1Char(' ') + unit + QStringLiteral(" ($") + dollars(record.feeUsd)
        + QStringLiteral(" USD)");
}

QString totalRow(const FeeAndAmountAfterSendModel &record, const QString &coinCode)
{
    return coins(record.total) + QLatin1Char(' ') + coinCode + QStringLiteral(" ($") + dollars(record.totalUsd)
        + QStringLiteral(" USD)");
}

QString summaryFee(const FeeAndAmountAfterSendModel &record, const QString &unit)
{
    // Unlike feeRow, there is no "$" before the dollars.
    return coins(record.fee) + QLatin1Char(' ') + unit + QStringLiteral(" (") + dollars(record.feeUsd)
        + QStringLiteral(" USD)");
}

QString totalDollars(const FeeAndAmountAfterSendModel &record)
{
    return QStringLiteral("≈ $") + dollars(record.totalUsd) + QStringLiteral(" USD");
}

QString receiveDollars(const FeeAndAmountAfterSendModel &record)
{
    return QStringLiteral("≈") + dollars(record.amountUsd) + QStringLiteral(" USD");
}

} // namespace SendFigureTexts
