/*
 * Checks the Send dialog's pure rules against fixed inputs with Qt Test: the error line for a
 * typed amount, whether a quote may be asked and for how many coins, whether an answer prices and
 * which figures it yields, which currency an opener names, how figures and recipients are written,
 * and how the quote countdown ticks. Each test builds its inputs from the eth() currency and the
 * answer() quote, then compares what the static rule functions return, so nothing here needs the
 * flow, the backend or a window. Each data-driven test pairs a _data function, which adds columns
 * and rows, with a body that fetches those columns by the same names and types.
 */
#include "lang/localization.h"
#include "presentation/screens/dashboard/send/send_amount_rules.h"
#include "presentation/screens/dashboard/send/send_countdown.h"
#include "presentation/screens/dashboard/send/send_currencies.h"
#include "presentation/screens/dashboard/send/send_figure_texts.h"
#include "presentation/screens/dashboard/send/send_quote_pricing.h"
#include "presentation/screens/dashboard/send/send_recipient.h"

#include <QTest>

#include <cmath>
#include <limits>

namespace {

// 2 ETH, at least 0.01 ETH or 20 dollars to an address.
CurrencyModel eth()
{
    CurrencyModel c;
    c.coin = QStringLiteral("ETH");
    c.name = QStringLiteral("Ethereum");
    c.type = QStringLiteral("coin");
    c.balance = Number::real(2);
    c.minSendingValue = Number::real(0.01);
    c.minSendingValueInDollar = Number::integer(20);
    return c;
}

// Builds a quote answer with status 1; the fee and dollar fee are optional so rows can leave
// either unset, and the token rate and token cost default to 0, as for a coin. For example,
// answer(0.001, 2.0, 2000) has a fee of 0.001, a dollar fee of 2 and a rate of 2000.
SendQuoteModel answer(std::optional<double> cost, std::optional<double> costUsd, double rate, double tokenRate = 0,
                      double costInToken = 0)
{
    SendQuoteModel a;
    a.status = 1;
    // An absent fee leaves a.cost as the model constructs it, which is what the "no fee" row
    // relies on.
    if (cost)
        a.cost = Number::real(*cost);
    if (costUsd)
        a.costInDollar = Number::real(*costUsd);
    a.dollarExchangeRate = Number::real(rate);
    a.dollarExchangeRateToken = Number::real(tokenRate);
    a.costInToken = Number::real(costInToken);
    return a;
}

// A rate or fee that is not a number, or that is endless, must price nothing and ask for nothing.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

} // namespace

// Lets SendQuoteModel serve as a test column type, which addColumn and QFETCH in
// whetherAnAnswerPrices need.
Q_DECLARE_METATYPE(SendQuoteModel)

// The Send dialog's rules for a typed amount and for the figures a quote's answer
// gives, away from the flow that applies them.
class TestSendRules : public QObject {
    Q_OBJECT

private slots:
    // Against eth(): a balance of 2, and minimums of 0.01 ETH or 20 USD that hold only when
    // sending to an address. For example, 4001 dollars at 2000 is 2.0005 ETH, which is over the
    // balance of 2.
    void theErrorLine_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("usdEntry");
        QTest::addColumn<double>("rate");
        QTest::addColumn<bool>("internal");
        QTest::addColumn<QString>("error");
        QTest::newRow("coins within the balance") << 1.0 << false << 2000.0 << false << QString();
        QTest::newRow("coins over the balance") << 2.5 << false << 2000.0 << false << "Insufficient balance";
        QTest::newRow("the whole balance") << 2.0 << false << 2000.0 << false << QString();
        QTest::newRow("coins below the minimum") << 0.001 << false << 2000.0 << false << "Minimum withdrawal: 0.01 ETH";
        QTest::newRow("below the minimum to a user") << 0.001 << false << 2000.0 << true << QString();
        QTest::newRow("dollars over the balance") << 4001.0 << true << 2000.0 << false << "Insufficient balance";
        QTest::newRow("dollars below the minimum") << 19.0 << true << 2000.0 << false << "Minimum withdrawal: 20 USD";
        // With a rate of 0, even a billion dollars gets no error line: the dollar checks are
        // skipped when there is no rate.
        QTest::newRow("dollars without a rate") << 1e9 << true << 0.0 << false << QString();
        QTest::newRow("dollars below the minimum to a user") << 19.0 << true << 2000.0 << true << QString();
    }
    void theErrorLine()
    {
        QFETCH(double, value);
        QFETCH(bool, usdEntry);
        QFETCH(double, rate);
        QFETCH(bool, internal);
        QFETCH(QString, error);
        QCOMPARE(SendAmountRules::errorFor(value, usdEntry, eth(), rate, internal), error);
    }

    // Dollars become coins cut to 8 decimals: 100 / 3000 = 0.0333333…, which is asked as
    // "0.03333333". The whole balance still yields a text but may not be asked, since it leaves
    // nothing for the fee.
    void whatAQuoteIsAskedFor_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("usdEntry");
        QTest::addColumn<double>("rate");
        QTest::addColumn<bool>("internal");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<QString>("amount");
        QTest::newRow("coins as typed") << "0.5" << false << 2000.0 << false << true << "0.5";
        QTest::newRow("dollars at the rate, 8 decimals") << "100" << true << 3000.0 << false << true << "0.03333333";
        QTest::newRow("the whole balance leaves nothing for the fee") << "2" << false << 2000.0 << false << false << "2";
        QTest::newRow("below the minimum to an address") << "0.001" << false << 2000.0 << false << false << "0.001";
        QTest::newRow("below the minimum to a user") << "0.001" << false << 2000.0 << true << true << "0.001";
        QTest::newRow("dollars without a rate") << "100" << true << 0.0 << false << false << QString();
        QTest::newRow("dollars at a rate that is no number") << "100" << true << kNaN << false << false << QString();
        QTest::newRow("dollars at an endless rate") << "100" << true << kInf << true << false << QString();
        // 0.000001 / 3000 is about 3.3e-10, which is 0.00000000 at 8 decimals, so there is no
        // amount to ask for.
        QTest::newRow("millionths of a dollar come to no coin") << "0.000001" << true << 3000.0 << true << false
                                                                 << QString();
        QTest::newRow("zero") << "0" << false << 2000.0 << true << false << QString();
    }
    void whatAQuoteIsAskedFor()
    {
        QFETCH(QString, typed);
        QFETCH(bool, usdEntry);
        QFETCH(double, rate);
        QFETCH(bool, internal);
        QFETCH(bool, allowed);
        QFETCH(QString, amount);
        // Both rules get the typed text and its value; value_or turns "no amount text" into an
        // empty string, so rows can expect QString().
        const double value = typed.toDouble();
        QCOMPARE(SendAmountRules::quoteAllowed(typed, value, usdEntry, eth(), rate, internal), allowed);
        QCOMPARE(SendAmountRules::quoteAmountText(typed, value, usdEntry, rate).value_or(QString()), amount);
    }

    // rateOf reads the coin's rate, or the token's own rate for a token. A token without its own
    // rate reads 0 even though the coin rate is 2000, and canPrice refuses a zero rate, as well as
    // a fee or dollar fee that is missing, not a number or endless.
    void whetherAnAnswerPrices_data()
    {
        QTest::addColumn<SendQuoteModel>("quote");
        QTest::addColumn<bool>("token");
        QTest::addColumn<double>("rate");
        QTest::addColumn<bool>("prices");
        QTest::newRow("a coin's rate and fee") << answer(0.001, 2.0, 2000) << false << 2000.0 << true;
        QTest::newRow("a token's own rate") << answer(0.001, 2.0, 2000, 1.0) << true << 1.0 << true;
        QTest::newRow("a token without its rate") << answer(0.001, 2.0, 2000, 0) << true << 0.0 << false;
        QTest::newRow("no fee") << answer(std::nullopt, 2.0, 2000) << false << 2000.0 << false;
        QTest::newRow("no dollar fee") << answer(0.001, std::nullopt, 2000) << false << 2000.0 << false;
        QTest::newRow("a fee that is no number") << answer(kNaN, 2.0, 2000) << false << 2000.0 << false;
        QTest::newRow("an endless dollar fee") << answer(0.001, kInf, 2000) << false << 2000.0 << false;
        QTest::newRow("a zero rate") << answer(0.001, 2.0, 0) << false << 0.0 << false;
    }
    void whetherAnAnswerPrices()
    {
        QFETCH(SendQuoteModel, quote);
        QFETCH(bool, token);
        QFETCH(double, rate);
        QFETCH(bool, prices);
        QCOMPARE(SendQuotePricing::rateOf(quote, token), rate);
        QCOMPARE(SendQuotePricing::canPrice(quote, SendQuotePricing::rateOf(quote, token)), prices);
    }

    // Typed coins are priced as typed; typed dollars stand as typed while the coins
    // are those dollars at the answer's rate, else the rate prices the coins; a
    // token's total adds its fee in the token.
    void theFiguresAQuoteShows()
    {
        // Coins typed: 0.5 at 2000 gives 1000 USD; the total is 0.5 + 0.001 = 0.501 coins and 1000
        // + 2 = 1002 USD.
        auto coins = SendQuotePricing::figures(answer(0.001, 2.0, 2000), false, 2000, QStringLiteral("0.5"), 0.5, false);
        QVERIFY(coins);
        QCOMPARE(coins->amount, 0.5);
        QCOMPARE(coins->amountUsd, 1000.0);
        QCOMPARE(coins->fee, 0.001);
        QCOMPARE(coins->feeUsd, 2.0);
        QCOMPARE(coins->total, 0.501);
        QCOMPARE(coins->totalUsd, 1002.0);
        QCOMPARE(coins->status, 1);

        const QString atRate = SendQuotePricing::coinsAt(100, 3000);
        QCOMPARE(atRate, QStringLiteral("0.03333333"));
        // Dollars typed: the amount in dollars stays the 100 typed, and the dollar total adds the
        // dollar fee: 100 + 3 = 103.
        auto dollars = SendQuotePricing::figures(answer(0.001, 3.0, 3000), false, 3000, atRate, 100, true);
        QVERIFY(dollars);
        QCOMPARE(dollars->amount, 0.03333333);
        QCOMPARE(dollars->amountUsd, 100.0);
        QCOMPARE(dollars->totalUsd, 103.0);
        // The rate moved under the second asking: what this rate makes of the coins.
        auto moved = SendQuotePricing::figures(answer(0.001, 3.0, 2000), false, 2000, atRate, 100, true);
        QVERIFY(moved);
        // Here the typed 100 dollars no longer stand; the dollars are the coins at the moved rate,
        // 0.03333333 × 2000 ≈ 66.67.
        QCOMPARE(moved->amountUsd, 0.03333333 * 2000);

        // Token: 10 tokens at a token rate of 1.0, plus a fee of 1.5 in the token, gives a total
        // of 11.5 tokens and 11.5 USD.
        auto token = SendQuotePricing::figures(answer(0.0005, 1.5, 3000, 1.0, 1.5), true, 1.0, QStringLiteral("10"),
                                               10, false);
        QVERIFY(token);
        QCOMPARE(token->total, 11.5);
        QCOMPARE(token->totalUsd, 11.5);

        // A zero amount, or a negative fee, gives no figures at all.
        QVERIFY(!SendQuotePricing::figures(answer(0, 0, 2000), false, 2000, QStringLiteral("0"), 0, false));
        QVERIFY(!SendQuotePricing::figures(answer(-1, 0, 2000), false, 2000, QStringLiteral("0.5"), 0.5, false));
    }

    // The opener's coin and kind pick the session's currency; a token by its network too.
    void theCurrencyAnOpenerNames()
    {
        CurrencyModel usdtEth = eth();
        usdtEth.coin = QStringLiteral("usdt");
        usdtEth.type = QStringLiteral("token");
        usdtEth.network = QStringLiteral("Ethereum");
        usdtEth.icon = QStringLiteral("https://icons.example/usdt-eth.png");
        CurrencyModel usdtTron = usdtEth;
        usdtTron.network = QStringLiteral("Tron");
        CurrencyModel ether = eth();
        ether.coin = QStringLiteral("eth");
        ether.icon = QStringLiteral("https://icons.example/eth.png");
        const QList<CurrencyModel> list{ether, usdtEth, usdtTron};

        // The kind is matched regardless of case ("Coin", "TOKEN"), and a "username:" prefix
        // before the coin still finds ether.
        QCOMPARE(SendCurrencies::resolve(list, "eth", "coin", QString()), std::optional<CurrencyModel>(ether));
        QCOMPARE(SendCurrencies::resolve(list, "username:eth", "Coin", QString()), std::optional<CurrencyModel>(ether));
        QCOMPARE(SendCurrencies::resolve(list, "usdt", "TOKEN", "Tron"), std::optional<CurrencyModel>(usdtTron));
        // With the kind "coin", Tron is not used to choose: the first usdt listed, the Ethereum
        // one, comes back.
        QCOMPARE(SendCurrencies::resolve(list, "usdt", "coin", "Tron"), std::optional<CurrencyModel>(usdtEth));
        QCOMPARE(SendCurrencies::resolve(list, "usdt", "token", "Solana"), std::optional<CurrencyModel>());
        // The coin itself is matched with case: "ETH" does not find "eth".
        QCOMPARE(SendCurrencies::resolve(list, "ETH", "coin", QString()), std::optional<CurrencyModel>());

        CurrencyModel richer = usdtTron;
        richer.balance = Number::integer(50);
        // sameIn finds the listed entry that matches, even though its balance differs, and returns
        // that entry with its own balance.
        QCOMPARE(SendCurrencies::sameIn({ether, usdtEth, richer}, usdtTron), std::optional<CurrencyModel>(richer));
        QCOMPARE(SendCurrencies::sameIn({ether, usdtEth}, usdtTron), std::optional<CurrencyModel>());

        // The network name is matched regardless of case. An unknown network, Solana, also gets
        // ether's icon in this list, and an empty list gives no image.
        QCOMPARE(SendCurrencies::networkImage("ethereum", list), ether.icon);
        QCOMPARE(SendCurrencies::networkImage("Solana", list), ether.icon);
        QCOMPARE(SendCurrencies::networkImage("Ethereum", {}), QString());
    }

    // Each figure one blank from its unit; coins cut (never rounded) to 8 decimals.
    void theFiguresRead()
    {
        FeeAndAmountAfterSendModel record;
        record.fee = 0.000123456789;
        record.feeUsd = 0.25;
        record.total = 1.000123456789;
        record.totalUsd = 1234.5;
        record.amount = 1;
        record.amountUsd = 60;
        // Cut, not rounded: 0.123456789 becomes 0.12345678, where rounding would give …79; the fee
        // 0.000123456789 likewise becomes 0.00012345.
        QCOMPARE(SendFigureTexts::coins(0.123456789), QStringLiteral("0.12345678"));
        // The fee row puts "$" inside the brackets while the summary fee does not; dollar figures
        // drop trailing zeros, so 1234.5 reads "1234.5".
        QCOMPARE(SendFigureTexts::feeRow(record, "ETH"), QStringLiteral("0.00012345 ETH ($0.25 USD)"));
        QCOMPARE(SendFigureTexts::summaryFee(record, "ETH"), QStringLiteral("0.00012345 ETH (0.25 USD)"));
        QCOMPARE(SendFigureTexts::totalRow(record, "ETH"), QStringLiteral("1.00012345 ETH ($1234.5 USD)"));
        // The total's "≈" is followed by a blank and "$", while the receive figure has neither.
        QCOMPARE(SendFigureTexts::totalDollars(record), QStringLiteral("≈ $1234.5 USD"));
        QCOMPARE(SendFigureTexts::receiveDollars(record), QStringLiteral("≈60 USD"));

        CurrencyModel usdt = eth();
        usdt.coin = QStringLiteral("usdt");
        usdt.type = QStringLiteral("token");
        usdt.networkId = QStringLiteral("trx");
        // A token's fee is paid in its network's coin: its networkId "trx" is shown upper-cased as
        // "TRX"; a coin's fee unit is its own coin.
        QCOMPARE(SendFigureTexts::feeUnit(usdt), QStringLiteral("TRX"));
        QCOMPARE(SendFigureTexts::feeUnit(eth()), QStringLiteral("ETH"));
    }

    // What the field gives as the recipient, whether an address is refused, and how
    // the summary names the recipient.
    void theRecipientOfTheField_data()
    {
        const QString address = QStringLiteral("bc1qxy2kgdygjrsqtzq2n0yrf2493p83kkfjhx0wlh");
        QTest::addColumn<QString>("entered");
        QTest::addColumn<bool>("internal");
        QTest::addColumn<QString>("recipient");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("shown");
        QTest::newRow("an address as typed") << address << false << address << false << address;
        // Blanks at the ends are trimmed, including a no-break space and the blank braille cell
        // U+2800.
        QTest::newRow("blanks at an address's ends")
            << QStringLiteral(" ") + address + QChar(0x00A0) + QChar(0x2800) << false << address << false << address;
        // A zero-width space inside an address is kept as typed, and the address is then refused.
        const QString inside = address.left(10) + QChar(0x200B) + address.mid(10);
        QTest::newRow("a format character inside an address") << inside << false << inside << true << inside;
        // For a user name, blanks and zero-width characters are removed wherever they sit, not
        // only at the ends, and the summary shows the name with a suffix added.
        QTest::newRow("a user name loses what draws nothing")
            << QStringLiteral(" bo") + QChar(0x200B) + QStringLiteral("b ") << true << "bob" << false << "bob.korvalent";
        QTest::newRow("a user name is no address to refuse") << "alice" << true << "alice" << false << "alice.korvalent";
    }
    void theRecipientOfTheField()
    {
        QFETCH(QString, entered);
        QFETCH(bool, internal);
        QFETCH(QString, recipient);
        QFETCH(bool, refused);
        QFETCH(QString, shown);
        QCOMPARE(SendRecipient::fromField(entered, internal), recipient);
        QCOMPARE(SendRecipient::refusedAddress(recipient, internal), refused);
        QCOMPARE(SendRecipient::shown(recipient, internal), shown);
    }

    // The countdown wakes as its whole seconds change and at the end, and reads 0 after it.
    void theQuoteCountdown()
    {
        // The wait is to the next whole-second change: 10000 ms waits 1000 and 9500 waits 500; 1
        // ms left waits that 1 ms, to the end.
        QCOMPARE(SendCountdown::nextTickIn(10000), qint64(1000));
        QCOMPARE(SendCountdown::nextTickIn(9500), qint64(500));
        QCOMPARE(SendCountdown::nextTickIn(1), qint64(1));
        Localization::setCurrentLocale(QStringLiteral("en_US"));
        // Whole seconds are cut down: 9500 ms reads as 9 seconds and 999 ms as 0 seconds, while 0
        // or a negative time reads as a bare "0".
        QCOMPARE(SendCountdown::text(9500), Localization::secondsText(9));
        QCOMPARE(SendCountdown::text(999), Localization::secondsText(0));
        QCOMPARE(SendCountdown::text(0), QStringLiteral("0"));
        QCOMPARE(SendCountdown::text(-20), QStringLiteral("0"));
    }
};

QTEST_MAIN(TestSendRules)
#include "tst_send_rules.moc"
