/*
 * Adapts QML values to the C++ formatters in Utils. toNumber turns each QVariant into a Number,
 * and each number method forwards that Number to the Utils function of the same name. Text and
 * date methods forward their argument unchanged.
 */
#include "utilities/format_bridge.h"

#include "utilities/format_utils.h"

#include <limits>

namespace {

// Converts once and calls format only on success. A value toNumber rejects (a string, a bool, an
// invalid QVariant) gives the empty text without reaching Utils.
template<typename F>
QString withNumber(const QVariant &value, F &&format)
{
    const std::optional<Number> number = FormatBridge::toNumber(value);
    return number ? format(*number) : QString();
}

} // namespace

FormatBridge::FormatBridge(QObject *parent)
    : QObject(parent)
{
}

std::optional<Number> FormatBridge::toNumber(const QVariant &value)
{
    // Must come before the switch: a Number's type id is none of the listed built-ins, so it would
    // fall to default and be lost. Its integer or real kind is kept as handed out.
    if (value.metaType() == QMetaType::fromType<Number>())
        return value.value<Number>();
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::LongLong:
        // Every signed width fits qlonglong exactly, so these become integers.
        return Number::integer(value.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong v = value.toULongLong();
        // An unsigned value above qint64's maximum, such as 2^63, cannot be an integer Number. It
        // becomes the nearest double, a real.
        if (v <= qulonglong(std::numeric_limits<qint64>::max()))
            return Number::integer(qint64(v));
        return Number::real(double(v));
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return Number::real(value.toDouble());
    default:
        // Text is never parsed: "12" gives nullopt, so the caller shows the empty text.
        return std::nullopt;
    }
}

QString FormatBridge::plainNumberText(const QVariant &value) const
{
    return withNumber(value, [](const Number &n) { return Utils::plainNumberText(n); });
}

QString FormatBridge::getBalanceFraction(const QVariant &value, const QString &coinCode) const
{
    return withNumber(value, [&](const Number &n) { return Utils::getBalanceFraction(n, coinCode); });
}

QString FormatBridge::formatNumberFiat(const QVariant &value) const
{
    return withNumber(value, [](const Number &n) { return Utils::formatNumberFiat(n); });
}

QString FormatBridge::truncateNumbersResult(const QVariant &value) const
{
    // The truncated result is always a real, so an integer input gains a point: 5 is written
    // "5.0".
    return withNumber(value, [](const Number &n) { return Utils::plainNumberText(Utils::truncateNumbersResult(n)); });
}

QString FormatBridge::formatNumber(const QVariant &value) const
{
    return withNumber(value, [](const Number &n) { return Utils::formatNumber(n); });
}

QString FormatBridge::formatNumberCoinPrice(const QVariant &value) const
{
    return withNumber(value, [](const Number &n) { return Utils::formatNumberCoinPrice(n); });
}

QString FormatBridge::numberToTextFormat(const QVariant &value) const
{
    return withNumber(value, [](const Number &n) { return Utils::numberToTextFormat(n); });
}

QString FormatBridge::formatNumberToTextIntl(const QVariant &value) const
{
    return withNumber(value, [](const Number &n) { return Utils::formatNumberToTextIntl(n); });
}

// No ok flag is passed, so a key that is not a date comes back unchanged.
QString FormatBridge::formatDateText(const QString &dayKey) const
{
    return Utils::formatDateText(dayKey);
}

QString FormatBridge::getCorrectWordingTitle(int day) const
{
    return Utils::getCorrectWordingTitle(day);
}

QString FormatBridge::getTimingFormat(const QDateTime &dateTime) const
{
    return Utils::getTimingFormat(dateTime);
}

// Only the date part of dateTime is used; the time and zone are ignored.
QString FormatBridge::getMonthName(const QDateTime &dateTime) const
{
    return Utils::getMonthName(dateTime);
}

QString FormatBridge::getNewsDifferenceDate(const QString &publicationTime) const
{
    return Utils::getNewsDifferenceDate(publicationTime);
}

QString FormatBridge::formatAddress(const QString &address) const
{
    return Utils::formatAddress(address);
}

QString FormatBridge::removeUrls(const QString &text) const
{
    return Utils::removeUrls(text);
}

QString FormatBridge::getImageForTransaction(const QString &category) const
{
    return Utils::getImageForTransaction(category);
}
