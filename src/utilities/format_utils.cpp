#include "utilities/format_utils.h"

#include "lang/localization.h"

#include <QRegularExpression>

#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace {

// A finite, non-zero real as its shortest round-trip digits: the value is
// 0.<digits> x 10^pointPos, the way JavaScript's Number::toString reasons.
struct ShortestDigits {
    bool negative = false;
    std::string digits;
    int pointPos = 0;
};

ShortestDigits shortestDigits(double v)
{
    // std::to_chars gives the shortest digits that read back as v; it is only
    // used for those digits, never to round to a fixed number of places.
    char buf[40];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific);
    const std::string_view text(buf, res.ptr - buf);
    const auto e = text.find('e');
    ShortestDigits out;
    out.negative = std::signbit(v);
    out.digits.push_back(text[0]);
    if (e > 2)
        out.digits.append(text.substr(2, e - 2));
    std::string_view exponent = text.substr(e + 1);
    if (!exponent.empty() && exponent.front() == '+')
        exponent.remove_prefix(1);
    int exp10 = 0;
    std::from_chars(exponent.data(), exponent.data() + exponent.size(), exp10);
    out.pointPos = exp10 + 1;
    return out;
}

// Plain digits without sign; an integral value gets no point.
std::string positionalDigits(const ShortestDigits &d)
{
    const int len = int(d.digits.size());
    if (d.pointPos <= 0)
        return "0." + std::string(size_t(-d.pointPos), '0') + d.digits;
    if (d.pointPos >= len)
        return d.digits + std::string(size_t(d.pointPos - len), '0');
    return d.digits.substr(0, size_t(d.pointPos)) + '.' + d.digits.substr(size_t(d.pointPos));
}

bool isIntegral(const ShortestDigits &d)
{
    return d.pointPos >= int(d.digits.size());
}

QString nonFiniteText(double v)
{
    if (std::isnan(v))
        return QStringLiteral("NaN");
    return v > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
}

bool isFinite(const Number &value)
{
    return value.isInteger() || std::isfinite(value.toDouble());
}

// Positional digits for every magnitude: ".0" for an integral real.
QString positionalRealText(double v)
{
    if (v == 0.0)
        return std::signbit(v) ? QStringLiteral("-0.0") : QStringLiteral("0.0");
    const ShortestDigits d = shortestDigits(v);
    std::string text = positionalDigits(d);
    if (isIntegral(d))
        text += ".0";
    return QString::fromLatin1((d.negative ? "-" : "") + text);
}

QString realText(double v)
{
    if (!std::isfinite(v))
        return nonFiniteText(v);
    if (v == 0.0)
        return std::signbit(v) ? QStringLiteral("-0.0") : QStringLiteral("0.0");
    const ShortestDigits d = shortestDigits(v);
    if (d.pointPos > -6 && d.pointPos <= 21)
        return positionalRealText(v);
    std::string text = d.negative ? "-" : "";
    text += d.digits[0];
    if (d.digits.size() > 1)
        text += '.' + d.digits.substr(1);
    const int exp10 = d.pointPos - 1;
    text += exp10 >= 0 ? "e+" : "e-";
    text += std::to_string(std::abs(exp10));
    return QString::fromLatin1(text);
}

bool isExponentForm(double v)
{
    if (!std::isfinite(v) || v == 0.0)
        return false;
    const int pointPos = shortestDigits(v).pointPos;
    return pointPos <= -6 || pointPos > 21;
}

// An amount that comes out as zero is shown without a sign: "-0" reads as a
// debt that is not there.
QString withoutNegativeZero(QString text)
{
    if (!text.startsWith(QLatin1Char('-')))
        return text;
    for (qsizetype i = 1; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('0') && c != QLatin1Char('.'))
            return text;
    }
    return text.mid(1);
}

// The trailing zeros of the fraction and then a bare point.
QString trimFractionZeros(QString text)
{
    if (!text.contains(QLatin1Char('.')))
        return text;
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

QString groupThousands(const QString &digits)
{
    QString out;
    out.reserve(digits.size() + digits.size() / 3);
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char(',');
        out += digits.at(i);
    }
    return out;
}

bool greaterThan(const Number &value, qint64 bound)
{
    return value.isInteger() ? value.toInteger() > bound : value.toDouble() > double(bound);
}

// Magnitude digits of an integer, exact also for the lowest qint64.
std::string integerDigits(qint64 v)
{
    const quint64 magnitude = v < 0 ? quint64(0) - quint64(v) : quint64(v);
    return std::to_string(magnitude);
}

constexpr std::array<const char *, 12> monthAbbreviations = {
    "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<const char *, 7> weekdayAbbreviations = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

int monthFromAbbreviation(const QString &name)
{
    for (size_t i = 0; i < monthAbbreviations.size(); ++i) {
        if (name.compare(QLatin1String(monthAbbreviations[i]), Qt::CaseInsensitive) == 0)
            return int(i) + 1;
    }
    return 0;
}

bool isWeekdayAbbreviation(const QString &name)
{
    for (const char *weekday : weekdayAbbreviations) {
        if (name.compare(QLatin1String(weekday), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString twoDigits(int v)
{
    const QString text = QString::number(v);
    return text.size() == 2 ? text : QLatin1Char('0') + text;
}

void setOk(bool *ok, bool value)
{
    if (ok)
        *ok = value;
}

} // namespace

namespace Utils {

QString plainNumberText(const Number &value)
{
    if (value.isInteger())
        return QString::number(value.toInteger());
    return realText(value.toDouble());
}

QString fixedDecimalsText(const Number &value, int decimals)
{
    decimals = qBound(0, decimals, 100);
    if (value.isInteger()) {
        QString text = QString::number(value.toInteger());
        if (decimals > 0)
            text += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
        return text;
    }
    const double v = value.toDouble();
    if (!std::isfinite(v))
        return nonFiniteText(v);
    // QString::number rounds the exact binary value, a tie away from zero; it
    // drops the sign of negative zero, so the sign is put back here.
    const QString magnitude = QString::number(std::fabs(v), 'f', decimals);
    return std::signbit(v) ? QLatin1Char('-') + magnitude : magnitude;
}

QString getBalanceFraction(const Number &value, const QString &coinCode)
{
    if (!isFinite(value))
        return plainNumberText(value);
    if (value.isZero())
        return withoutNegativeZero(plainNumberText(value));
    const QString code = coinCode.toLower();
    if (code == QLatin1String("usdt") || code == QLatin1String("usdc"))
        return withoutNegativeZero(fixedDecimalsText(value, 2));
    return withoutNegativeZero(trimFractionZeros(fixedDecimalsText(value, 8)));
}

QString formatNumberFiat(const Number &value)
{
    if (!isFinite(value))
        return plainNumberText(value);
    QString text = plainNumberText(TruncateDoubles::truncateToDecimalPlaces(value, 2));
    // Only a final ".0" goes: an exponent that ends in 0 (1e+30) keeps its digit.
    if (text.endsWith(QLatin1String(".0")))
        text.chop(2);
    return text;
}

Number truncateNumbersResult(const Number &value)
{
    return TruncateDoubles::truncateToDecimalPlaces(value, 8);
}

QString formatNumber(const Number &value)
{
    if (!isFinite(value))
        return plainNumberText(value);
    const QByteArray fixed = fixedDecimalsText(value, 2).toLatin1();
    double rounded = 0.0;
    std::from_chars(fixed.constData(), fixed.constData() + fixed.size(), rounded);
    if (rounded == 0.0)
        return QStringLiteral("0");
    const ShortestDigits d = shortestDigits(rounded);
    const QString digits = trimFractionZeros(QString::fromLatin1(positionalDigits(d)));
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    const QString integerPart = point < 0 ? digits : digits.left(point);
    const QString fraction = point < 0 ? QString() : digits.mid(point);
    return (d.negative ? QStringLiteral("-") : QString()) + groupThousands(integerPart) + fraction;
}

QString formatNumberCoinPrice(const Number &value)
{
    if (!isFinite(value))
        return plainNumberText(value);
    QString text;
    if (greaterThan(value, 1))
        text = formatNumber(value);
    else if (value.isReal() && isExponentForm(value.toDouble()))
        text = positionalRealText(value.toDouble());
    else
        text = plainNumberText(value);
    // A negative zero prices nothing: it shows as 0.00, never -0.00.
    text = withoutNegativeZero(text);
    const qsizetype point = text.lastIndexOf(QLatin1Char('.'));
    if (point < 0)
        return text + QLatin1String(".00");
    if (text.size() - point - 1 >= 2)
        return text;
    return text + QLatin1Char('0');
}

namespace {
// The market's short form; `sign` leads a scaled value ("$" for dollars).
QString shortMarketText(const Number &value, QLatin1String sign)
{
    if (!isFinite(value))
        return plainNumberText(value);
    const double v = value.toDouble();
    const auto scaled = [sign](double quotient, int decimals, const char *unit) -> QString {
        return sign + fixedDecimalsText(Number::real(quotient), decimals) + QLatin1String(unit);
    };
    if (greaterThan(value, 999999999))
        return scaled(v / 1000000000, 1, " B");
    if (greaterThan(value, 999999))
        return scaled(v / 1000000, 1, " M");
    if (greaterThan(value, 99999))
        return scaled(v / 1000, 0, " K");
    if (greaterThan(value, 999))
        return scaled(v / 1000, 1, " K");
    return withoutNegativeZero(plainNumberText(value));
}
} // namespace

QString numberToTextFormat(const Number &value)
{
    return shortMarketText(value, QLatin1String("$"));
}

QString numberToShortText(const Number &value)
{
    return shortMarketText(value, QLatin1String(""));
}

QString formatNumberToTextIntl(const Number &value)
{
    if (!isFinite(value))
        return plainNumberText(value);
    if (value.isZero())
        return QStringLiteral("0");

    // Three significant digits m (100..999) and the decimal exponent of the
    // first: the value is m x 10^(exp10 - 2), rounded half away from zero.
    bool negative = false;
    std::string m;
    int exp10 = 0;
    if (value.isInteger()) {
        negative = value.toInteger() < 0;
        const std::string digits = integerDigits(value.toInteger());
        exp10 = int(digits.size()) - 1;
        m = digits.substr(0, 3);
        if (digits.size() > 3 && digits[3] >= '5') {
            int carry = std::stoi(m) + 1;
            if (carry == 1000) {
                carry = 100;
                ++exp10;
            }
            m = std::to_string(carry);
        }
    } else {
        const double v = value.toDouble();
        negative = std::signbit(v);
        // The 'e' form of QString::number rounds the exact binary value with
        // ties away from zero, as the fixed forms do.
        const QString sci = QString::number(std::fabs(v), 'e', 2);
        const qsizetype e = sci.indexOf(QLatin1Char('e'));
        m = (sci.left(1) + sci.mid(2, e - 2)).toStdString();
        exp10 = sci.mid(e + 1).toInt();
    }
    while (m.size() < 3)
        m += '0';

    static const char *const units[] = {"", "K", "M", "B", "T"};
    const int group = exp10 < 3 ? 0 : std::min(exp10 / 3, 4);
    ShortestDigits scaled;
    scaled.digits = m;
    scaled.pointPos = exp10 - 3 * group + 1;
    const QString number = trimFractionZeros(QString::fromLatin1(positionalDigits(scaled)));
    return (negative ? QStringLiteral("-") : QString()) + number + QLatin1String(units[group]);
}

QString formatDateText(const QString &dayKey, bool *ok)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})\\z"));
    const QRegularExpressionMatch match = pattern.match(dayKey);
    const QDate date = match.hasMatch()
        ? QDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt())
        : QDate();
    if (!date.isValid()) {
        setOk(ok, false);
        return dayKey;
    }
    setOk(ok, true);
    return getCorrectWordingTitle(date.day()) + QLatin1Char(' ') + QLatin1String(monthAbbreviations[size_t(date.month() - 1)])
        + QLatin1Char(' ') + QString::number(date.year());
}

QString getCorrectWordingTitle(int day)
{
    const char *suffix = "th";
    switch (day) {
    case 1:
    case 21:
    case 31:
        suffix = "st";
        break;
    case 2:
    case 22:
        suffix = "nd";
        break;
    case 3:
    case 23:
        suffix = "rd";
        break;
    default:
        break;
    }
    return QString::number(day) + QLatin1String(suffix);
}

QString getTimingFormat(const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return {};
    const QDate date = dateTime.date();
    const QTime time = dateTime.time();
    return twoDigits(date.day()) + QLatin1Char('-') + twoDigits(date.month()) + QLatin1Char('-') + QString::number(date.year())
        + QLatin1Char(' ') + twoDigits(time.hour()) + QLatin1Char(':') + twoDigits(time.minute()) + QLatin1Char(':')
        + twoDigits(time.second());
}

QString getMonthName(const QDate &date)
{
    if (!date.isValid())
        return {};
    return QString::fromLatin1(weekdayAbbreviations[size_t(date.dayOfWeek() - 1)]).toUpper();
}

QString getMonthName(const QDateTime &dateTime)
{
    return getMonthName(dateTime.date());
}

QString getNewsDifferenceDate(const QString &publicationTime, bool *ok)
{
    return getNewsDifferenceDate(publicationTime, QDateTime::currentDateTimeUtc(), ok);
}

QString getNewsDifferenceDate(const QString &publicationTime, const QDateTime &now, bool *ok)
{
    setOk(ok, false);
    const QString text = publicationTime.trimmed();
    static const QRegularExpression pattern(QStringLiteral(
        "^([A-Za-z]{3}),\\s*(\\d{1,2})\\s+([A-Za-z]{3})\\s+(\\d{1,4})\\s+(\\d{1,2}):(\\d{1,2}):(\\d{1,2})"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch() || !isWeekdayAbbreviation(match.captured(1)) || text.size() < 5 || !now.isValid())
        return {};
    const QDate date(match.captured(4).toInt(), monthFromAbbreviation(match.captured(3)), match.captured(2).toInt());
    const QTime time(match.captured(5).toInt(), match.captured(6).toInt(), match.captured(7).toInt());
    if (!date.isValid() || !time.isValid())
        return {};

    // The zone is the last five characters, +HHMM or -HHMM; its minutes count
    // too, or a +0530 item would be half an hour off.
    const QString zone = text.right(5);
    for (qsizetype i = 1; i < 5; ++i) {
        if (zone.at(i) < QLatin1Char('0') || zone.at(i) > QLatin1Char('9'))
            return {};
    }
    const int zoneMinutes = zone.mid(3, 2).toInt();
    if (zoneMinutes > 59)
        return {};
    const int offsetSeconds = (zone.mid(1, 2).toInt() * 60 + zoneMinutes) * 60;
    const int sign = zone.contains(QLatin1Char('-')) ? -1 : 1;
    const QDateTime published = QDateTime(date, time, Qt::UTC).addSecs(-qint64(sign) * offsetSeconds);

    const qint64 minutes = published.msecsTo(now) / 60000;
    setOk(ok, true);
    // A date ahead of the clock (the two clocks disagree) reads as just published.
    if (minutes <= 0)
        return Localization::i18n(QStringLiteral("Just now"));
    const QString locale = Localization::currentLocale();
    if (minutes < 60)
        return relativeAge(minutes, AgeUnit::Minute, locale);
    const qint64 hours = minutes / 60;
    if (hours >= 24)
        return relativeAge(hours / 24, AgeUnit::Day, locale);
    return relativeAge(hours, AgeUnit::Hour, locale);
}

namespace {
// The forms of one unit in a language whose noun changes with the count.
struct CountedForms {
    const char16_t *one;
    const char16_t *two;   // Arabic dual
    const char16_t *few;   // Russian 2-4, Arabic 3-10
    const char16_t *many;  // Russian 5-20, Arabic 11-99
    const char16_t *other; // Arabic 100, 101, 102, ...
};

// Arabic names one and two by the noun alone (a minute, two minutes) and puts
// the count before it from three on, in the plural up to ten and in the
// singular above: منذ دقيقة، منذ دقيقتين، منذ 3 دقائق، منذ 11 دقيقة.
QString arabicAge(qint64 n, const CountedForms &f)
{
    const QString since = QStringLiteral("منذ ");
    if (n == 1)
        return since + QString::fromUtf16(f.one);
    if (n == 2)
        return since + QString::fromUtf16(f.two);
    const qint64 rest = n % 100;
    const char16_t *noun = rest >= 3 && rest <= 10 ? f.few : rest >= 11 ? f.many : f.other;
    return since + QString::number(n) + QLatin1Char(' ') + QString::fromUtf16(noun);
}

// Russian: 1, 21, 31 take one form, 2-4 and 22-24 another, the rest a third.
QString russianAge(qint64 n, const CountedForms &f)
{
    const qint64 ten = n % 10;
    const qint64 hundred = n % 100;
    const char16_t *noun = ten == 1 && hundred != 11                                   ? f.one
                           : ten >= 2 && ten <= 4 && (hundred < 12 || hundred > 14) ? f.few
                                                                                      : f.many;
    return QString::number(n) + QLatin1Char(' ') + QString::fromUtf16(noun) + QStringLiteral(" назад");
}
} // namespace

QString relativeAge(qint64 count, AgeUnit unit, const QString &locale)
{
    const int u = int(unit);
    const QString language = locale.section(QLatin1Char('_'), 0, 0).trimmed().toLower();
    const QString n = QString::number(count);
    if (language == QLatin1String("ar")) {
        static const CountedForms forms[] = {
            {u"دقيقة", u"دقيقتين", u"دقائق", u"دقيقة", u"دقيقة"},
            {u"ساعة", u"ساعتين", u"ساعات", u"ساعة", u"ساعة"},
            {u"يوم", u"يومين", u"أيام", u"يومًا", u"يوم"},
        };
        return arabicAge(count, forms[u]);
    }
    if (language == QLatin1String("ru")) {
        static const CountedForms forms[] = {
            {u"минуту", nullptr, u"минуты", u"минут", nullptr},
            {u"час", nullptr, u"часа", u"часов", nullptr},
            {u"день", nullptr, u"дня", u"дней", nullptr},
        };
        return russianAge(count, forms[u]);
    }
    // Hindi and Urdu keep the noun unchanged before "before" (an hour takes
    // its oblique form there); Portuguese and Spanish put "ago" first.
    if (language == QLatin1String("hi")) {
        static const char16_t *nouns[] = {u"मिनट", u"घंटे", u"दिन"};
        return n + QLatin1Char(' ') + QString::fromUtf16(nouns[u]) + QStringLiteral(" पहले");
    }
    if (language == QLatin1String("ur")) {
        static const char16_t *nouns[] = {u"منٹ", u"گھنٹے", u"دن"};
        return n + QLatin1Char(' ') + QString::fromUtf16(nouns[u]) + QStringLiteral(" پہلے");
    }
    if (language == QLatin1String("pt") || language == QLatin1String("es")) {
        static const char *singular[] = {"minuto", "hora", "dia"};
        QString noun = QString::fromLatin1(singular[u]);
        if (language == QLatin1String("es") && unit == AgeUnit::Day)
            noun = QStringLiteral("día");
        if (count != 1)
            noun += QLatin1Char('s');
        return (language == QLatin1String("pt") ? QStringLiteral("há ") : QStringLiteral("hace ")) + n
            + QLatin1Char(' ') + noun;
    }
    static const char *one[] = {"minute", "hour", "day"};
    static const char *many[] = {"minutes", "hours", "days"};
    return n + QLatin1Char(' ') + Localization::i18n(QString::fromLatin1(count == 1 ? one[u] : many[u]))
        + QLatin1Char(' ') + Localization::i18n(QStringLiteral("ago"));
}

QString formatAddress(const QString &address)
{
    const QList<uint> characters = address.toUcs4();
    // Too short to shorten: every address the client shows is far longer.
    if (characters.size() < 6)
        return address;
    const QList<uint> head = characters.first(6);
    const QList<uint> tail = characters.last(4);
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(head.constData()), head.size()) + QLatin1String("...")
        + QString::fromUcs4(reinterpret_cast<const char32_t *>(tail.constData()), tail.size());
}

QString removeUrls(const QString &text)
{
    // "." is JavaScript's: no line break of any kind inside the element.
    static const QRegularExpression link(QStringLiteral("<a\\b[^>]*>([^\\n\\r\\x{2028}\\x{2029}]*?)<\\/a>"));
    // One left-to-right pass: every element found in the text as given is replaced,
    // in order, at its first occurrence in the text as changed so far. A link that
    // only appears once an outer one is unwrapped stays, as markup nested that way
    // was never a link of the text.
    QList<QRegularExpressionMatch> matches;
    for (auto it = link.globalMatch(text); it.hasNext();)
        matches.append(it.next());
    QString out = text;
    for (const QRegularExpressionMatch &match : matches) {
        const QString element = match.captured(0);
        const qsizetype at = out.indexOf(element);
        if (at >= 0)
            out.replace(at, element.size(), match.captured(1));
    }
    return out;
}

QString getImageForTransaction(const QString &category)
{
    if (category.toLower() == QLatin1String("receive"))
        return QStringLiteral("assets/images/deposit-icon.png");
    return QStringLiteral("assets/images/withdraw-icon.png");
}

} // namespace Utils

namespace TruncateDoubles {

Number truncateToDecimalPlaces(const Number &value, int places)
{
    places = std::max(places, 0);
    if (value.isInteger())
        return Number::real(value.toDouble());
    const double v = value.toDouble();
    if (!std::isfinite(v))
        return value;
    if (v == 0.0)
        return Number::real(0.0);
    const ShortestDigits d = shortestDigits(v);
    const int fractionDigits = int(d.digits.size()) - d.pointPos;
    if (fractionDigits <= places)
        return value;
    const int keep = d.pointPos + places;
    if (keep <= 0)
        return Number::real(0.0);
    const std::string cut = d.digits.substr(0, size_t(keep)) + 'e' + std::to_string(d.pointPos - keep);
    double magnitude = 0.0;
    std::from_chars(cut.data(), cut.data() + cut.size(), magnitude);
    return Number::real(d.negative ? -magnitude : magnitude);
}

} // namespace TruncateDoubles

namespace ExtString {

bool containsNumber(const QString &text)
{
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            return true;
    }
    return false;
}

bool containsUppercase(const QString &text)
{
    for (const QChar c : text) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            return true;
    }
    return false;
}

bool isValidEmail(const QString &text)
{
    // "+-/" inside the first class is a range (plus, comma, hyphen, point,
    // slash), and nothing anchors the end: the check is of the start only.
    static const QRegularExpression pattern(
        QStringLiteral("^[a-zA-Z0-9.a-zA-Z0-9.!#$%&'*+-/=?^_`{|}~]+@[a-zA-Z0-9-]+\\.[a-zA-Z]+"));
    return pattern.match(text).hasMatch();
}

} // namespace ExtString
