#pragma once

#include "core/number.h"

#include <QDate>
#include <QDateTime>
#include <QString>

// Every number, date and short text the client shows is written here, always
// with English (US) rules whatever the UI language or QLocale::setDefault say:
// "." before the fraction, "," between thousands, English month and day names.
namespace Utils {

// Integer: its digits. Real: the shortest digits that read back as the same
// real, "12.0" for an integral one, exponent form below 1e-6 and from 1e21
// (1e-7, 1.5e-7, 1e+21), "-0.0" for negative zero.
QString plainNumberText(const Number &value);

// The exact binary value rounded to `decimals` places, a tie away from zero,
// in plain digits with every trailing zero kept; "-" whenever the value is
// negative, also when it rounds to zero.
QString fixedDecimalsText(const Number &value, int decimals);

// 8 decimals with trailing zeros cut, or 2 decimals for USDT and USDC.
QString getBalanceFraction(const Number &value, const QString &coinCode);
// Truncated to 2 decimals, no padding, no grouping: 12, 12.5, 12.99.
QString formatNumberFiat(const Number &value);
// Truncated to 8 decimals; write it with plainNumberText.
Number truncateNumbersResult(const Number &value);
// Rounded to 2 decimals, grouped by thousands, no trailing zeros: 1,234.5.
QString formatNumber(const Number &value);
// At least 2 decimals: 1,234.50, 0.25, 0.000123.
QString formatNumberCoinPrice(const Number &value);
// Market dollar figures: $1.5 K, $250 K, $3.2 M, $1.2 B; 999 and below as is.
QString numberToTextFormat(const Number &value);
// Market counts (a coin's circulating supply) in the same short form, without
// the dollar: 1.5 K, 250 K, 19.6 M, 1.2 B; 999 and below as is.
QString numberToShortText(const Number &value);
// Compact form with three significant digits: 1.23M, 45.6K, 999.
QString formatNumberToTextIntl(const Number &value);

// "2024-03-05" gives "5th Mar 2024". A key that is not a date in that form
// comes back unchanged, with *ok set to false.
QString formatDateText(const QString &dayKey, bool *ok = nullptr);
QString getCorrectWordingTitle(int day);
// "05-03-2024 07:08:09" from the date-time's own fields, without conversion.
QString getTimingFormat(const QDateTime &dateTime);
// Despite the name: the weekday, MON to SUN.
QString getMonthName(const QDate &date);
QString getMonthName(const QDateTime &dateTime);
// Age of a news item dated like "Tue, 5 Mar 2024 14:30:00 +0300": "Just now",
// "5 minutes ago", "1 hour ago", "2 days ago" (relativeAge in the current
// locale). A date in another form gives the empty text, with *ok set to false.
QString getNewsDifferenceDate(const QString &publicationTime, bool *ok = nullptr);
QString getNewsDifferenceDate(const QString &publicationTime, const QDateTime &now, bool *ok = nullptr);

enum class AgeUnit { Minute, Hour, Day };
// A count of minutes, hours or days before now, written as the locale's
// language says it: "5 minutes ago", "منذ دقيقتين", "21 минуту назад",
// "hace 3 días". English and any language without rules of its own join the
// count with the catalogue's "minute"/"minutes" ... and "ago".
QString relativeAge(qint64 count, AgeUnit unit, const QString &locale);

// First 6 characters, "...", last 4.
QString formatAddress(const QString &address);
// Every <a ...>inner</a> element on one line replaced by its inner text.
QString removeUrls(const QString &text);
QString getImageForTransaction(const QString &category);

} // namespace Utils

namespace TruncateDoubles {
// Cuts the value's shortest decimal digits after `places` decimals, so that
// 0.29 stays 0.29; the result is always a real, and never negative zero.
Number truncateToDecimalPlaces(const Number &value, int places);
} // namespace TruncateDoubles

namespace ExtString {
bool containsNumber(const QString &text);
bool containsUppercase(const QString &text);
bool isValidEmail(const QString &text);
} // namespace ExtString
