/*
 * Tests the number, date and text formatters in Utils, TruncateDoubles and ExtString, plus
 * FormatBridge, which accepts QVariant values and is reachable from QML. The tests work in two
 * layers. The oracle slot runs each helper named in rowChecks over its rows in format_cases.json,
 * which initTestCase loads once into m_cases. The hand-written data-driven slots pin edge cases:
 * zero signs, rounding ties, exponent thresholds, non-finite values, date parsing and URL
 * stripping. initTestCase first sets an Arabic default locale, so every later slot also shows that
 * the output stays US-English whatever the default is.
 */
#include "utilities/format_bridge.h"
#include "quick_test_utils.h"
#include "utilities/format_utils.h"

#include <QLocale>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTimeZone>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <functional>
#include <map>

using json = nlohmann::ordered_json;

// Links the QML plugin statically so the module imported in bridgeFromQml resolves without a
// plugin file on disk.
Q_IMPORT_QML_PLUGIN(KorvalentPlugin)


namespace {

// A JSON float becomes a real Number and any other number an integer one. The kind matters because
// helpers print real 12.0 as "12.0" and integer 12 as "12".
Number numberFrom(const json &j)
{
    return j.is_number_float() ? Number::real(j.get<double>()) : Number::integer(j.get<qint64>());
}

QString text(const json &j)
{
    return QString::fromStdString(j.get<std::string>());
}

// Checks the kind, the value and the sign bit. The sign bit is needed because -0.0 == 0.0 is true,
// yet truncating -0.001 to 2 places must give +0.0.
bool sameReal(const Number &actual, double expected)
{
    return actual.isReal() && actual.toDouble() == expected
        && std::signbit(actual.toDouble()) == std::signbit(expected);
}

// One oracle row: the helper's result, compared with the row's last entries.
// Returns the empty text on a match, otherwise what was got.
using RowCheck = std::function<std::optional<QString>(const json &row)>;

// Yields no value on a match, or the text actually produced, which the oracle puts into its
// failure message.
std::optional<QString> expectText(const QString &got, const json &expected)
{
    if (got == text(expected))
        return std::nullopt;
    return got;
}

// On a mismatch the produced bool is turned into "true" or "false" text for the failure message.
std::optional<QString> expectBool(bool got, const json &expected)
{
    if (got == expected.get<bool>())
        return std::nullopt;
    return got ? QStringLiteral("true") : QStringLiteral("false");
}

// Built once as a function-local static. Each key names a test row in oracle_data and a list under
// "cases" in the data file. In each row the leading entries are inputs and the last one or two are
// the expected output.
const std::map<std::string, RowCheck> &rowChecks()
{
    static const std::map<std::string, RowCheck> checks = {
        {"plainNumberText", [](const json &r) { return expectText(Utils::plainNumberText(numberFrom(r[0])), r[1]); }},
        {"fixedDecimalsText",
         [](const json &r) { return expectText(Utils::fixedDecimalsText(numberFrom(r[0]), r[1].get<int>()), r[2]); }},
        {"getBalanceFraction",
         [](const json &r) { return expectText(Utils::getBalanceFraction(numberFrom(r[0]), text(r[1])), r[2]); }},
        {"formatNumberFiat", [](const json &r) { return expectText(Utils::formatNumberFiat(numberFrom(r[0])), r[1]); }},
        {"truncateToDecimalPlaces",
         [](const json &r) -> std::optional<QString> {
             // A mismatch is reported through plainNumberText so the printed value shows its real
             // or integer kind.
             const Number got = TruncateDoubles::truncateToDecimalPlaces(numberFrom(r[0]), r[1].get<int>());
             if (sameReal(got, r[2].get<double>()))
                 return std::nullopt;
             return Utils::plainNumberText(got);
         }},
        {"truncateNumbersResult",
         [](const json &r) -> std::optional<QString> {
             const Number got = Utils::truncateNumbersResult(numberFrom(r[0]));
             if (sameReal(got, r[1].get<double>()))
                 return std::nullopt;
             return Utils::plainNumberText(got);
         }},
        {"formatNumber", [](const json &r) { return expectText(Utils::formatNumber(numberFrom(r[0])), r[1]); }},
        {"formatNumberCoinPrice",
         [](const json &r) { return expectText(Utils::formatNumberCoinPrice(numberFrom(r[0])), r[1]); }},
        {"numberToTextFormat",
         [](const json &r) { return expectText(Utils::numberToTextFormat(numberFrom(r[0])), r[1]); }},
        {"formatNumberToTextIntl",
         [](const json &r) { return expectText(Utils::formatNumberToTextIntl(numberFrom(r[0])), r[1]); }},
        {"formatDateText",
         [](const json &r) -> std::optional<QString> {
             // ok starts opposite to the expected flag, so a helper that never writes through the
             // pointer fails the row.
             bool ok = !r[2].get<bool>();
             const QString got = Utils::formatDateText(text(r[0]), &ok);
             if (got == text(r[1]) && ok == r[2].get<bool>())
                 return std::nullopt;
             return got + (ok ? QStringLiteral(" (ok)") : QStringLiteral(" (not ok)"));
         }},
        {"getCorrectWordingTitle",
         [](const json &r) { return expectText(Utils::getCorrectWordingTitle(r[0].get<int>()), r[1]); }},
        {"getTimingFormat",
         [](const json &r) {
             const json &f = r[0];
             // The first entry is a [year, month, day, hour, minute, second] array, read as a UTC
             // date-time.
             const QDateTime at(QDate(f[0].get<int>(), f[1].get<int>(), f[2].get<int>()),
                                QTime(f[3].get<int>(), f[4].get<int>(), f[5].get<int>()), Qt::UTC);
             return expectText(Utils::getTimingFormat(at), r[1]);
         }},
        {"getMonthName",
         [](const json &r) { return expectText(Utils::getMonthName(QDate::fromString(text(r[0]), Qt::ISODate)), r[1]); }},
        {"getNewsDifferenceDate",
         [](const json &r) -> std::optional<QString> {
             // An unparsable now counts as a mismatch, so a bad row in the data file cannot pass
             // silently.
             const QDateTime now = QDateTime::fromString(text(r[1]), Qt::ISODateWithMs);
             bool ok = !r[3].get<bool>();
             const QString got = Utils::getNewsDifferenceDate(text(r[0]), now, &ok);
             if (now.isValid() && got == text(r[2]) && ok == r[3].get<bool>())
                 return std::nullopt;
             return got + (ok ? QStringLiteral(" (ok)") : QStringLiteral(" (not ok)"));
         }},
        {"formatAddress", [](const json &r) { return expectText(Utils::formatAddress(text(r[0])), r[1]); }},
        {"removeUrls", [](const json &r) { return expectText(Utils::removeUrls(text(r[0])), r[1]); }},
        {"getImageForTransaction",
         [](const json &r) { return expectText(Utils::getImageForTransaction(text(r[0])), r[1]); }},
        {"containsNumber", [](const json &r) { return expectBool(ExtString::containsNumber(text(r[0])), r[1]); }},
        {"containsUppercase", [](const json &r) { return expectBool(ExtString::containsUppercase(text(r[0])), r[1]); }},
        {"isValidEmail", [](const json &r) { return expectBool(ExtString::isValidEmail(text(r[0])), r[1]); }},
    };
    return checks;
}

// Builds a UTC date-time so expected values do not depend on the machine's zone.
QDateTime utc(int y, int mo, int d, int h, int mi, int s)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}

} // namespace

class TestFormatUtils : public QObject {
    Q_OBJECT

private:
    // The whole parsed data file. Its "cases" object maps helper names to row arrays.
    json m_cases;

private slots:
    void initTestCase();

    void oracle_data();
    void oracle();

    void plainNumberText_data();
    void plainNumberText();
    void fixedDecimalsText_data();
    void fixedDecimalsText();
    void getBalanceFraction_data();
    void getBalanceFraction();
    void formatNumberFiat_data();
    void formatNumberFiat();
    void truncateToDecimalPlaces_data();
    void truncateToDecimalPlaces();
    void formatNumber_data();
    void formatNumber();
    void formatNumberCoinPrice_data();
    void formatNumberCoinPrice();
    void numberToTextFormat_data();
    void numberToTextFormat();
    void numberToShortText_data();
    void numberToShortText();
    void formatNumberToTextIntl_data();
    void formatNumberToTextIntl();
    void nonFiniteNumbers();

    void formatDateText_data();
    void formatDateText();
    void getCorrectWordingTitle_data();
    void getCorrectWordingTitle();
    void getTimingFormat();
    void getMonthName();
    void getNewsDifferenceDate_data();
    void getNewsDifferenceDate();
    void getNewsDifferenceDateRejects_data();
    void getNewsDifferenceDateRejects();

    void formatAddress_data();
    void formatAddress();
    void removeUrls_data();
    void removeUrls();
    void getImageForTransaction_data();
    void getImageForTransaction();
    void textTests_data();
    void textTests();

    void bridgeNumbers_data();
    void bridgeNumbers();
    void bridgeFromQml();
};

void TestFormatUtils::initTestCase()
{
    // Every helper must write English (US) whatever the default locale is; an
    // Arabic default has other digits, separators, month and weekday names.
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    // If the default stayed an English-style locale, a helper that formats with QLocale() would
    // pass unnoticed; this check makes such a setup fail instead.
    QVERIFY(QLocale().toString(1234.5) != QLatin1String("1,234.5"));

    std::ifstream in(QuickTestUtils::dataDir().toStdString() + "/format_cases.json");
    QVERIFY2(in, "tests/data/format_cases.json is missing: run tools/gen_format_cases.py");
    // With a null callback and exceptions turned off, bad JSON yields a discarded value instead of
    // throwing, and the next line tests for it.
    m_cases = json::parse(in, nullptr, false);
    QVERIFY2(!m_cases.is_discarded() && m_cases.contains("cases"), "format_cases.json does not parse");
}

void TestFormatUtils::oracle_data()
{
    QTest::addColumn<QString>("helper");
    // std::map iterates in key order, so the oracle rows appear sorted by helper name.
    for (const auto &[name, check] : rowChecks()) {
        // Only the name is needed here, and Q_UNUSED silences the warning for the structured
        // binding's other half.
        Q_UNUSED(check);
        QTest::newRow(name.c_str()) << QString::fromStdString(name);
    }
}

void TestFormatUtils::oracle()
{
    QFETCH(QString, helper);
    const json &rows = m_cases["cases"][helper.toStdString()];
    QVERIFY2(rows.is_array() && !rows.empty(), "no cases for this helper in format_cases.json");
    const RowCheck &check = rowChecks().at(helper.toStdString());
    QStringList failures;
    // Failure messages are capped at 12. The loop stops at the thirteenth mismatch, so one broken
    // helper cannot flood the log.
    for (const json &row : rows) {
        if (const std::optional<QString> got = check(row)) {
            if (failures.size() < 12)
                failures << QStringLiteral("%1 gave %2").arg(QString::fromStdString(row.dump()), *got);
            else
                break;
        }
    }
    // The message lists each failing row's JSON next to what the helper produced.
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
}

// Integers print without a point. Reals print their shortest round-trip digits and keep ".0" when
// integral. Reals switch to exponent form below 1e-6 and from 1e21 up, written as "1e-7" or
// "1e+21" with no zero padding.
void TestFormatUtils::plainNumberText_data()
{
    QTest::addColumn<Number>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("integer") << Number::integer(12) << "12";
    QTest::newRow("integral real keeps .0") << Number::real(12.0) << "12.0";
    QTest::newRow("negative integer") << Number::integer(-7) << "-7";
    QTest::newRow("shortest digits") << Number::real(0.1 + 0.2) << "0.30000000000000004";
    QTest::newRow("1e-6 is still plain") << Number::real(0.000001) << "0.000001";
    QTest::newRow("below 1e-6") << Number::real(1e-7) << "1e-7";
    QTest::newRow("below 1e-6 with fraction") << Number::real(1.5e-7) << "1.5e-7";
    QTest::newRow("just below 1e21") << Number::real(1e20) << "100000000000000000000.0";
    QTest::newRow("1e21") << Number::real(1e21) << "1e+21";
    QTest::newRow("negative zero") << Number::real(-0.0) << "-0.0";
    // The lowest qint64 has no positive counterpart, so this row catches any formatting that goes
    // through its absolute value.
    QTest::newRow("lowest integer") << Number::integer(std::numeric_limits<qint64>::min()) << "-9223372036854775808";
}

void TestFormatUtils::plainNumberText()
{
    QFETCH(Number, value);
    QFETCH(QString, expected);
    QCOMPARE(Utils::plainNumberText(value), expected);
}

// Rounding is half away from zero on the stored binary value. 0.125 is exact in binary and goes to
// 0.13, while 1.005 is stored as about 1.00499999 and goes to 1.00. A negative result that rounds
// to zero keeps its minus sign, and large values are written in plain digits.
void TestFormatUtils::fixedDecimalsText_data()
{
    QTest::addColumn<Number>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");
    QTest::newRow("exact half away from zero") << Number::real(0.125) << 2 << "0.13";
    QTest::newRow("negative half") << Number::real(-2.5) << 0 << "-3";
    QTest::newRow("1.005 is below the half") << Number::real(1.005) << 2 << "1.00";
    QTest::newRow("zeros kept") << Number::real(1.5) << 8 << "1.50000000";
    QTest::newRow("integer") << Number::integer(12) << 2 << "12.00";
    QTest::newRow("no point for 0 decimals") << Number::integer(12) << 0 << "12";
    QTest::newRow("negative rounding to zero keeps its sign") << Number::real(-0.001) << 2 << "-0.00";
    QTest::newRow("negative zero") << Number::real(-0.0) << 2 << "-0.00";
    QTest::newRow("large values in plain digits") << Number::real(1e21) << 1 << "1000000000000000000000.0";
}

void TestFormatUtils::fixedDecimalsText()
{
    QFETCH(Number, value);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    QCOMPARE(Utils::fixedDecimalsText(value, decimals), expected);
}

// USDT and USDC, in any letter case, get exactly 2 decimals. Other coins are rounded to 8 decimals
// and then lose their trailing zeros: 2.123456789 rounds up at the ninth digit to 2.12345679. Zero
// cases differ: real 0.0 gives "0.0" even for usdt, and a tiny negative that rounds away shows no
// minus.
void TestFormatUtils::getBalanceFraction_data()
{
    QTest::addColumn<Number>("value");
    QTest::addColumn<QString>("coin");
    QTest::addColumn<QString>("expected");
    QTest::newRow("stable coin keeps 2 decimals") << Number::real(1.5) << "USDT" << "1.50";
    QTest::newRow("usdc in any case") << Number::real(3.0) << "UsDc" << "3.00";
    QTest::newRow("trailing zeros cut") << Number::real(1.5) << "btc" << "1.5";
    QTest::newRow("integer zeros of the whole part stay") << Number::integer(100) << "eth" << "100";
    QTest::newRow("rounded, not truncated") << Number::real(2.123456789) << "eth" << "2.12345679";
    QTest::newRow("below the 8th decimal") << Number::real(0.000000004) << "eth" << "0";
    QTest::newRow("integer zero") << Number::integer(0) << "btc" << "0";
    QTest::newRow("real zero") << Number::real(0.0) << "usdt" << "0.0";
    QTest::newRow("no minus on a zero") << Number::real(-0.000000004) << "eth" << "0";
    QTest::newRow("no minus on negative zero") << Number::real(-0.0) << "eth" << "0.0";
    QTest::newRow("negative balance") << Number::real(-1.25) << "eth" << "-1.25";
}

void TestFormatUtils::getBalanceFraction()
{
    QFETCH(Number, value);
    QFETCH(QString, coin);
    QFETCH(QString, expected);
    QCOMPARE(Utils::getBalanceFraction(value, coin), expected);
}

void TestFormatUtils::formatNumberFiat_data()
{
    QTest::addColumn<Number>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("integer") << Number::integer(12) << "12";
    QTest::newRow("one decimal") << Number::real(12.5) << "12.5";
    QTest::newRow("truncated") << Number::real(12.999) << "12.99";
    QTest::newRow("negative truncated toward zero") << Number::real(-1.239) << "-1.23";
    QTest::newRow("below a cent") << Number::real(0.004) << "0";
    QTest::newRow("0.29 stays 0.29") << Number::real(0.29) << "0.29";
    QTest::newRow("4.35 stays 4.35") << Number::real(4.35) << "4.35";
    QTest::newRow("1.1 stays 1.1") << Number::real(1.1) << "1.1";
    QTest::newRow("no minus below a cent") << Number::real(-0.004) << "0";
    // 1e30 falls back to exponent form, and dropping trailing zeros must not remove the exponent's
    // final 0.
    QTest::newRow("exponent ending in 0 keeps it") << Number::real(1e30) << "1e+30";
}

void TestFormatUtils::formatNumberFiat()
{
    QFETCH(Number, value);
    QFETCH(QString, expected);
    QCOMPARE(Utils::formatNumberFiat(value), expected);
}

// The result is always real. 1.15 is stored below 1.15 and cuts to 1.1, and 1e-7 survives 8 places
// while 1.5e-9 cuts to 0. A negative value cut to zero comes back as +0.0, and 1e25 is returned
// unchanged.
void TestFormatUtils::truncateToDecimalPlaces_data()
{
    QTest::addColumn<Number>("value");
    QTest::addColumn<int>("places");
    QTest::addColumn<double>("expected");
    QTest::newRow("0.29 to 2") << Number::real(0.29) << 2 << 0.29;
    QTest::newRow("4.35 to 2") << Number::real(4.35) << 2 << 4.35;
    QTest::newRow("1.15 to 1") << Number::real(1.15) << 1 << 1.1;
    QTest::newRow("cut, not rounded") << Number::real(2.123456789) << 8 << 2.12345678;
    QTest::newRow("negative toward zero") << Number::real(-1.239) << 2 << -1.23;
    QTest::newRow("small fee kept") << Number::real(1e-7) << 8 << 1e-7;
    QTest::newRow("smaller fee cut to zero") << Number::real(1.5e-9) << 8 << 0.0;
    QTest::newRow("negative cut to zero has no sign") << Number::real(-0.001) << 2 << 0.0;
    QTest::newRow("integer becomes real") << Number::integer(5) << 2 << 5.0;
    QTest::newRow("places 0") << Number::real(9.99) << 0 << 9.0;
    QTest::newRow("large value unchanged") << Number::real(1e25) << 2 << 1e25;
}

void TestFormatUtils::truncateToDecimalPlaces()
{
    QFETCH(Number, value);
    QFETCH(int, places);
    QFETCH(double, expected);
    const Number got = TruncateDoubles::truncateToDecimalPlaces(value, places);
    // The result must be real even when the input was an integer, as the "integer becomes real"
    // row shows.
    QVERIFY(got.isReal());
    QCOMPARE(got.toDouble(), expected);
    QCOMPARE(std::signbit(got.toDouble()), std::signbit(expected));
    // On the 8-place rows truncateNumbersResult must agree with truncateToDecimalPlaces, so for
    // these values it behaves as truncation to 8 places.
    if (places == 8) {
        const Number viaResult = Utils::truncateNumbersResult(value);
        QCOMPARE(viaResult.toDouble(), expected);
    }
}

void TestFormatUtils::formatNumber_data()
{
    QTest::addColumn<Number>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("grouped with one decimal") << Number::real(1234.5) << "1,234.5";
    QTest::newRow("grouped integer") << Number::integer(1234) << "1,234";
    QTest::newRow("rounded to 2") << Number::real(43210.456) << "43,210.46";
    QTest::newRow("thousand") << Number::integer(1000) << "1,000";
    QTest::newRow("half") << Number::real(0.5) << "0.5";
    QTest::newRow("below half a cent") << Number::real(0.004) << "0";
    QTest::newRow("no minus on a zero") << Number::real(-0.004) << "0";
    QTest::newRow("negative") << Number::real(-1234567.891) << "-1,234,567.89";
    QTest::newRow("integral real") << Number::real(12.0) << "12";
}

void TestFormatUtils::formatNumber()
{
    QFETCH(Number, value);
    QFETCH(QString, expected);
    QCOMPARE(Utils::formatNumber(value), expected);
}

// At least 2 decimals with US grouping, so 1.5 becomes "1.50". Very small prices keep their
// significant digits in plain notation: 1e-7 is "0.0000001", where plainNumberText writes "1e-7".
void TestFormatUtils::formatNumberCoinPrice_data()
{
    QTest::addColumn<Number>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("grouped, padded") << Number::real(1234.5) << "1,234.50";
    QTest::newRow("integer") << Number::integer(12) << "12.00";
    QTest::newRow("one decimal") << Number::real(1.5) << "1.50";
    QTest::newRow("one") << Number::integer(1) << "1.00";
    QTest::newRow("real one") << Number::real(1.0) << "1.00";
    QTest::newRow("two decimals") << Number::real(0.25) << "0.25";
    QTest::newRow("padded to two") << Number::real(0.1) << "0.10";
    QTest::newRow("small price as is") << Number::real(0.000123) << "0.000123";
    QTest::newRow("43251.5") << Number::real(43251.5) << "43,251.50";
    QTest::newRow("2") << Number::integer(2) << "2.00";
    QTest::newRow("0.5") << Number::real(0.5) << "0.50";
    QTest::newRow("below 1e-6 in digits") << Number::real(1e-7) << "0.0000001";
    QTest::newRow("below 1e-6 with fraction") << Number::real(1.5e-7) << "0.00000015";
    QTest::newRow("negative zero") << Number::real(-0.0) << "0.00";
}

void TestFormatUtils::formatNumberCoinPrice()
{
    QFETCH(Number, value);
    QFETCH(QString, expected);
    QCOMPARE(Utils::formatNumberCoinPrice(value), expected);
}

// Values up to 999 print as they are, without $. From 1000 up they get $ and a K, M or B unit with
// one decimal, except values in the hundreds of K, which get none. The unit is chosen before
// rounding: 99999 becomes 99.999 K, one decimal gives "$100.0 K", and 999999 likewise stays "$1000
// K". Negative values are never shortened. Worked example: 12345 / 1000 = 12.345, which prints as
// "$12.3 K".
void TestFormatUtils::numberToTextFormat_data()
{
    QTest::addColumn<Number>("value");
    QTest::addColumn<QString>("expected");
    const std::pair<qint64, const char *> edges[] = {
        {999, "999"},
        {1000, "$1.0 K"},
        {1500, "$1.5 K"},
        {99999, "$100.0 K"},
        {100000, "$100 K"},
        {250000, "$250 K"},
        {999999, "$1000 K"},
        {1000000, "$1.0 M"},
        {999999999, "$1000.0 M"},
        {1000000000, "$1.0 B"},
        {3200000000, "$3.2 B"},
        {12345, "$12.3 K"},
        {150000, "$150 K"},
        {35412000, "$35.4 M"},
        {19700000, "$19.7 M"},
        {1234567890, "$1.2 B"},
        {950, "950"},
        {-5000, "-5000"},
    };
    for (const auto &[value, expected] : edges)
        QTest::addRow("%lld", value) << Number::integer(value) << expected;
    // A real up to 999 keeps its point as in plainNumberText. 999.5 is already above 999 and goes
    // to "$1.0 K". 1250 gives 1.25, which is exact in binary and rounds away from zero to 1.3.
    QTest::newRow("real at most 999 keeps its point") << Number::real(950.0) << "950.0";
    QTest::newRow("tie away from zero") << Number::real(1250.0) << "$1.3 K";
    QTest::newRow("real just above 999") << Number::real(999.5) << "$1.0 K";
    QTest::newRow("negative zero") << Number::real(-0.0) << "0.0";
}

void TestFormatUtils::numberToTextFormat()
{
    QFETCH(Number, value);
    QFETCH(QString, expected);
    QCOMPARE(Utils::numberToTextFormat(value), expected);
}

void TestFormatUtils::numberToShortText_data()
{
    QTest::addColumn<Number>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("a coin's supply in millions") << Number::real(19600000.0) << "19.6 M";
    QTest::newRow("a whole count in millions") << Number::integer(19700000) << "19.7 M";
    QTest::newRow("billions") << Number::integer(120000000000) << "120.0 B";
    QTest::newRow("hundreds of thousands") << Number::integer(250000) << "250 K";
    QTest::newRow("thousands, a tie away from zero") << Number::real(1250.0) << "1.3 K";
    QTest::newRow("at most 999 as is") << Number::real(500.5) << "500.5";
    QTest::newRow("negative zero") << Number::real(-0.0) << "0.0";
}

// A count is written as the dollar figures beside it are, without their sign.
void TestFormatUtils::numberToShortText()
{
    QFETCH(Number, value);
    QFETCH(QString, expected);
    const QString text = Utils::numberToShortText(value);
    QCOMPARE(text, expected);
    QVERIFY(!text.contains(QLatin1Char('$')));
    const QString dollars = Utils::numberToTextFormat(value);
    // For values up to 999 numberToTextFormat adds no $, so the comparison then uses its text
    // unchanged.
    QCOMPARE(dollars.startsWith(QLatin1Char('$')) ? dollars.mid(1) : dollars, text);
}

// Compact units K, M, B, T with at most three significant digits and no trailing zeros; ties round
// away from zero. 999999 is 999.999K, which rounds to 1000K and so moves up to "1M". Past T there
// is no larger unit and no grouping: 1234567890123456789 is 1234567.89T, which at three
// significant digits gives "1230000T".
void TestFormatUtils::formatNumberToTextIntl_data()
{
    QTest::addColumn<Number>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("millions") << Number::integer(1234567) << "1.23M";
    QTest::newRow("below a thousand") << Number::integer(999) << "999";
    QTest::newRow("thousand") << Number::integer(1000) << "1K";
    QTest::newRow("no trailing zero") << Number::integer(1500) << "1.5K";
    QTest::newRow("rounds up into the next unit") << Number::integer(999999) << "1M";
    QTest::newRow("tie away from zero") << Number::integer(1225000) << "1.23M";
    QTest::newRow("no grouping above T") << Number::integer(1234567890123456789) << "1230000T";
    QTest::newRow("negative") << Number::integer(-45600) << "-45.6K";
    QTest::newRow("zero") << Number::integer(0) << "0";
}

void TestFormatUtils::formatNumberToTextIntl()
{
    QFETCH(Number, value);
    QFETCH(QString, expected);
    QCOMPARE(Utils::formatNumberToTextIntl(value), expected);
}

void TestFormatUtils::nonFiniteNumbers()
{
    // JSON cannot carry these, but arithmetic in a view model can make one.
    const Number nan = Number::real(std::nan(""));
    // HUGE_VAL is positive infinity on IEEE platforms.
    const Number inf = Number::real(HUGE_VAL);
    QCOMPARE(Utils::plainNumberText(nan), QStringLiteral("NaN"));
    QCOMPARE(Utils::plainNumberText(Number::real(-HUGE_VAL)), QStringLiteral("-Infinity"));
    // For NaN and infinity each formatter returns exactly plainNumberText's form, and
    // truncateNumbersResult passes the value through unchanged.
    for (const Number &n : {nan, inf}) {
        const QString plain = Utils::plainNumberText(n);
        QCOMPARE(Utils::fixedDecimalsText(n, 2), plain);
        QCOMPARE(Utils::getBalanceFraction(n, QStringLiteral("btc")), plain);
        QCOMPARE(Utils::formatNumberFiat(n), plain);
        QCOMPARE(Utils::formatNumber(n), plain);
        QCOMPARE(Utils::formatNumberCoinPrice(n), plain);
        QCOMPARE(Utils::numberToTextFormat(n), plain);
        QCOMPARE(Utils::numberToShortText(n), plain);
        QCOMPARE(Utils::formatNumberToTextIntl(n), plain);
        QCOMPARE(Utils::plainNumberText(Utils::truncateNumbersResult(n)), plain);
    }
}

// The key must be strict yyyy-MM-dd and name a real calendar date. Output is the day with its
// ordinal, the English month abbreviation and the year. On failure the key comes back unchanged
// and ok is false.
void TestFormatUtils::formatDateText_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("ok");
    QTest::newRow("5 March 2024") << "2024-03-05" << "5th Mar 2024" << true;
    QTest::newRow("leap day") << "2024-02-29" << "29th Feb 2024" << true;
    QTest::newRow("21st Dec") << "2023-12-21" << "21st Dec 2023" << true;
    QTest::newRow("not a leap year") << "2023-02-29" << "2023-02-29" << false;
    QTest::newRow("month 13") << "2024-13-01" << "2024-13-01" << false;
    QTest::newRow("other separator") << "2024/03/05" << "2024/03/05" << false;
    QTest::newRow("empty") << "" << "" << false;
}

void TestFormatUtils::formatDateText()
{
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QFETCH(bool, ok);
    // Seeded opposite to the expected flag, so a helper that leaves ok untouched fails.
    bool gotOk = !ok;
    QCOMPARE(Utils::formatDateText(key, &gotOk), expected);
    QCOMPARE(gotOk, ok);
}

// 11, 12 and 13 take "th" even though their last digits would otherwise give st, nd and rd.
void TestFormatUtils::getCorrectWordingTitle_data()
{
    QTest::addColumn<int>("day");
    QTest::addColumn<QString>("expected");
    const std::pair<int, const char *> days[] = {{1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},
                                                 {11, "11th"}, {12, "12th"}, {13, "13th"}, {21, "21st"},
                                                 {22, "22nd"}, {23, "23rd"}, {30, "30th"}, {31, "31st"}};
    for (const auto &[day, expected] : days)
        QTest::addRow("%d", day) << day << expected;
}

void TestFormatUtils::getCorrectWordingTitle()
{
    QFETCH(int, day);
    QFETCH(QString, expected);
    QCOMPARE(Utils::getCorrectWordingTitle(day), expected);
}

// Output is dd-MM-yyyy HH:mm:ss of the stored fields, and an invalid QDateTime gives an empty
// string.
void TestFormatUtils::getTimingFormat()
{
    QCOMPARE(Utils::getTimingFormat(QDateTime(QDate(2025, 1, 1), QTime(0, 0), Qt::LocalTime)),
             QStringLiteral("01-01-2025 00:00:00"));
    QCOMPARE(Utils::getTimingFormat(QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9), Qt::LocalTime)),
             QStringLiteral("05-03-2024 07:08:09"));
    // The fields as given: a date-time in another zone is not converted.
    QCOMPARE(Utils::getTimingFormat(QDateTime(QDate(2024, 3, 5), QTime(23, 30), QTimeZone(5 * 3600))),
             QStringLiteral("05-03-2024 23:30:00"));
    QCOMPARE(Utils::getTimingFormat(QDateTime()), QString());
}

void TestFormatUtils::getMonthName()
{
    // The seven consecutive days used below run Monday to Sunday, which gives the order of this
    // list.
    const QStringList expected = {"MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"};
    for (int i = 0; i < 7; ++i) {
        const QDate date(2024, 3, 4 + i);
        QCOMPARE(Utils::getMonthName(date), expected.at(i));
        QCOMPARE(Utils::getMonthName(QDateTime(date, QTime(12, 0))), expected.at(i));
    }
    // An invalid date gives an empty string rather than a name.
    QCOMPARE(Utils::getMonthName(QDate()), QString());
}

// The published text is weekday, day, month name, year, time and a numeric zone offset, and it is
// compared with now in absolute time. Under 60 seconds, or a time after now, gives "Just now";
// otherwise the output is whole minutes, hours or days rounded down, with singular forms at 1.
// Example: 49 hours divided by 24 rounds down to 2, giving "2 days ago".
void TestFormatUtils::getNewsDifferenceDate_data()
{
    QTest::addColumn<QString>("published");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("expected");
    const QString at = QStringLiteral("Tue, 5 Mar 2024 14:30:00 +0000");
    const QDateTime base = utc(2024, 3, 5, 14, 30, 0);
    QTest::newRow("59 s") << at << base.addSecs(59) << "Just now";
    QTest::newRow("61 s") << at << base.addSecs(61) << "1 minute ago";
    QTest::newRow("59 min") << at << base.addSecs(59 * 60) << "59 minutes ago";
    QTest::newRow("60 min") << at << base.addSecs(60 * 60) << "1 hour ago";
    QTest::newRow("23 h 59 min") << at << base.addSecs(23 * 3600 + 59 * 60) << "23 hours ago";
    QTest::newRow("24 h") << at << base.addSecs(24 * 3600) << "1 day ago";
    QTest::newRow("49 h") << at << base.addSecs(49 * 3600) << "2 days ago";
    QTest::newRow("2 h") << at << base.addSecs(2 * 3600 + 1) << "2 hours ago";
    QTest::newRow("ahead of the clock") << at << base.addSecs(-600) << "Just now";
    // The zone's minutes count: 14:30 at -0530 is 20:00 UTC, 14:30 at +0530 is 09:00 UTC.
    QTest::newRow("-0530") << "Tue, 5 Mar 2024 14:30:00 -0530" << utc(2024, 3, 5, 20, 59, 0) << "59 minutes ago";
    QTest::newRow("+0530") << "Tue, 5 Mar 2024 14:30:00 +0530" << utc(2024, 3, 5, 10, 0, 0) << "1 hour ago";
    // 14:30 at +0300 is 11:30 UTC, and now at 11:45 UTC is 15 minutes later.
    QTest::newRow("+0300 from the header") << "Tue, 5 Mar 2024 14:30:00 +0300" << utc(2024, 3, 5, 11, 45, 0)
                                           << "15 minutes ago";
    // 19:35 at +05:00 is 14:35 UTC, five minutes after the published 14:30 UTC.
    QTest::newRow("now in another zone") << at << QDateTime(QDate(2024, 3, 5), QTime(19, 35), QTimeZone(5 * 3600))
                                         << "5 minutes ago";
}

void TestFormatUtils::getNewsDifferenceDate()
{
    QFETCH(QString, published);
    QFETCH(QDateTime, now);
    QFETCH(QString, expected);
    // ok starts false, so the helper must set it true on success.
    bool ok = false;
    QCOMPARE(Utils::getNewsDifferenceDate(published, now, &ok), expected);
    QVERIFY(ok);
}

// Each row breaks one requirement: the weekday prefix, a numeric zone, a real calendar date, an
// hour below 24, or zone minutes below 60. Every such input gives an empty string with ok false.
void TestFormatUtils::getNewsDifferenceDateRejects_data()
{
    QTest::addColumn<QString>("published");
    QTest::newRow("no zone") << "Tue, 5 Mar 2024 14:30:00";
    QTest::newRow("zone by name") << "Tue, 5 Mar 2024 14:30:00 GMT";
    QTest::newRow("no weekday") << "5 Mar 2024 14:30:00 +0300";
    QTest::newRow("no such day") << "Thu, 31 Feb 2024 10:00:00 +0000";
    QTest::newRow("no such month") << "Tue, 5 Foo 2024 10:00:00 +0000";
    QTest::newRow("hour 24") << "Tue, 5 Mar 2024 24:00:00 +0000";
    QTest::newRow("zone minutes 75") << "Tue, 5 Mar 2024 10:00:00 +0575";
    QTest::newRow("empty") << "";
}

void TestFormatUtils::getNewsDifferenceDateRejects()
{
    QFETCH(QString, published);
    bool ok = true;
    QCOMPARE(Utils::getNewsDifferenceDate(published, utc(2024, 3, 5, 12, 0, 0), &ok), QString());
    QVERIFY(!ok);
}

// The output is the first 6 characters, "...", then the last 4. It is applied to any text of 6 or
// more characters even when the two parts overlap, and shorter text is returned unchanged.
void TestFormatUtils::formatAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("expected");
    QTest::newRow("42 characters") << "0x52908400098527886E0F7030069857D2E4169EE7" << "0x5290...9EE7";
    QTest::newRow("6 characters overlap") << "abcdef" << "abcdef...cdef";
    QTest::newRow("9 characters overlap") << "abcdefghi" << "abcdef...fghi";
    QTest::newRow("shorter than 6 unchanged") << "abc" << "abc";
    QTest::newRow("empty") << "" << "";
}

void TestFormatUtils::formatAddress()
{
    QFETCH(QString, address);
    QFETCH(QString, expected);
    QCOMPARE(Utils::formatAddress(address), expected);
    // 6 + 3 + 4 = 13, so any 42-character address shortens to 13 characters.
    if (address.size() == 42)
        QCOMPARE(Utils::formatAddress(address).size(), 13);
}

// Only lower-case a elements are unwrapped, leaving their inner text, and other tags stay. The
// rows show that a link spanning a line break stays, <abbr> is not taken for <a>, and HTML
// entities are left undecoded.
void TestFormatUtils::removeUrls_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("link between words") << "Bitcoin is <a href=\"https://x.io/btc\">the first</a> coin"
                                        << "Bitcoin is the first coin";
    QTest::newRow("capital tag stays") << "<A HREF=\"x\">caps</A>" << "<A HREF=\"x\">caps</A>";
    QTest::newRow("other tags stay") << "<b>bold</b> <a>x</a>" << "<b>bold</b> x";
    QTest::newRow("line break inside stays") << "<a href=x>two\nlines</a>" << "<a href=x>two\nlines</a>";
    QTest::newRow("two links") << "<a href=1>one</a> and <a href=2>two</a>" << "one and two";
    QTest::newRow("<abbr> is not a link") << "<abbr>x</a>" << "<abbr>x</a>";
    // One pass: the link that only shows once its outer one is unwrapped stays.
    QTest::newRow("nested start tag, one pass") << "<a x><a>k</a></a> <a>k</a>" << "k <a>k</a>";
    QTest::newRow("nested element, one pass") << "<a><a>nested</a></a>" << "<a>nested</a>";
    QTest::newRow("entities are not decoded") << "&lt;a&gt;x&lt;/a&gt;" << "&lt;a&gt;x&lt;/a&gt;";
}

void TestFormatUtils::removeUrls()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(Utils::removeUrls(input), expected);
}

// "receive" in any letter case gets the deposit icon, and every other category, including an empty
// one, gets the withdraw icon.
void TestFormatUtils::getImageForTransaction_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("expected");
    const QString deposit = QStringLiteral("assets/images/deposit-icon.png");
    const QString withdraw = QStringLiteral("assets/images/withdraw-icon.png");
    QTest::newRow("receive") << "receive" << deposit;
    QTest::newRow("RECEIVE") << "RECEIVE" << deposit;
    QTest::newRow("send") << "send" << withdraw;
    QTest::newRow("empty") << "" << withdraw;
    QTest::newRow("anything else") << "deposit" << withdraw;
}

void TestFormatUtils::getImageForTransaction()
{
    QFETCH(QString, category);
    QFETCH(QString, expected);
    QCOMPARE(Utils::getImageForTransaction(category), expected);
}

// containsNumber and containsUppercase look only at ASCII 0-9 and A-Z, so accented capitals and
// Arabic digits count as neither. isValidEmail accepts text that starts with an address and
// ignores what follows. It needs non-blank characters before @ and a point after it, and it lets a
// comma through before @.
void TestFormatUtils::textTests_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("number");
    QTest::addColumn<bool>("uppercase");
    QTest::addColumn<bool>("email");
    QTest::newRow("shortest e-mail") << "a@b.c" << false << false << true;
    QTest::newRow("no point after @") << "a@b" << false << false << false;
    QTest::newRow("starts with @") << "@b.c" << false << false << false;
    QTest::newRow("comma in the range") << "a,b@c.d" << false << false << true;
    QTest::newRow("second-level domain") << "User1@mail.co.uk" << true << true << true;
    QTest::newRow("anything after the start") << "a@b.c and more" << false << false << true;
    QTest::newRow("blank before @") << "a b@c.d" << false << false << false;
    QTest::newRow("accented capital is not A-Z") << "\u00c9t\u00e9" << false << false << false;
    QTest::newRow("arabic digit is not 0-9") << "\u0663" << false << false << false;
}

void TestFormatUtils::textTests()
{
    QFETCH(QString, input);
    QFETCH(bool, number);
    QFETCH(bool, uppercase);
    QFETCH(bool, email);
    QCOMPARE(ExtString::containsNumber(input), number);
    QCOMPARE(ExtString::containsUppercase(input), uppercase);
    QCOMPARE(ExtString::isValidEmail(input), email);
}

void TestFormatUtils::bridgeNumbers_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("balance");
    QTest::newRow("int") << QVariant(12) << "12" << "12";
    QTest::newRow("qlonglong") << QVariant(qlonglong(5000000000)) << "5000000000" << "5000000000";
    QTest::newRow("double") << QVariant(12.0) << "12.0" << "12";
    QTest::newRow("Number keeps its kind") << QVariant::fromValue(Number::real(2.5)) << "2.5" << "2.5";
    QTest::newRow("text is not a number") << QVariant(QStringLiteral("12")) << "" << "";
    QTest::newRow("nothing") << QVariant() << "" << "";
    QTest::newRow("bool is not a number") << QVariant(true) << "" << "";
}

void TestFormatUtils::bridgeNumbers()
{
    QFETCH(QVariant, value);
    QFETCH(QString, plain);
    QFETCH(QString, balance);
    FormatBridge format;
    QCOMPARE(format.plainNumberText(value), plain);
    QCOMPARE(format.getBalanceFraction(value, QStringLiteral("btc")), balance);
    // toNumber holds a value exactly when the row expects non-empty plain text.
    QCOMPARE(FormatBridge::toNumber(value).has_value(), !plain.isEmpty());
}

void TestFormatUtils::bridgeFromQml()
{
    QQmlEngine engine;
    // The qrc root is added so the engine can find the module's files among the compiled-in
    // resources.
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    // The literal 12 reaches the bridge as an integer and prints without a point, while the string
    // "12" is refused as a number. formatDateText is callable from QML without an ok argument.
    component.setData(R"(
        import QtQml
        import Korvalent
        QtObject {
            property string balance: Format.getBalanceFraction(1.5, "usdt")
            property string integer: Format.plainNumberText(12)
            property string real: Format.plainNumberText(0.5)
            property string notANumber: Format.formatNumber("12")
            property string day: Format.formatDateText("2024-03-05")
        })",
                      QUrl());
    // Declared after engine, so the created object is deleted before the engine that made it is
    // destroyed.
    std::unique_ptr<QObject> object(component.create());
    // On a failed create, the component's error text becomes the failure message.
    QVERIFY2(object, qPrintable(component.errorString()));
    QCOMPARE(object->property("balance").toString(), QStringLiteral("1.50"));
    QCOMPARE(object->property("integer").toString(), QStringLiteral("12"));
    QCOMPARE(object->property("real").toString(), QStringLiteral("0.5"));
    QCOMPARE(object->property("notANumber").toString(), QString());
    QCOMPARE(object->property("day").toString(), QStringLiteral("5th Mar 2024"));
}

// QTEST_MAIN provides the application object that the QML engine and component need.
QTEST_MAIN(TestFormatUtils)
#include "tst_format_utils.moc"
