#include "presentation/screens/dashboard/send/send_amount_filter.h"

#include <QRegularExpression>

namespace SendAmountFilter {

QString pattern(const QString &currencyName)
{
    const QString name = currencyName.toLower();
    // [0-9], not \d: \d would let other scripts' digits in, which no number reader takes.
    if (name == QLatin1String("usdt") || name == QLatin1String("usdc"))
        return QStringLiteral("^[0-9]+\\.?[0-9]{0,2}");
    return QStringLiteral("^[0-9]+\\.?[0-9]{0,10}");
}

QString filter(const QString &text, const QString &currencyName)
{
    const QRegularExpression expression(pattern(currencyName));
    const QRegularExpressionMatch match = expression.match(text);
    return match.hasMatch() ? match.captured(0) : QString();
}

} // namespace SendAmountFilter
