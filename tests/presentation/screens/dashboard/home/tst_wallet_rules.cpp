/*
 * Unit tests for the wallet screens' rules, run without a window: history grouping and row texts,
 * portfolio shares, currency search and flow choice, receive texts, layout sizes, QR version
 * choice and pull-to-refresh. The helpers in the anonymous namespace build currency and
 * transaction records with just the fields these rules read. The slots do not depend on each
 * other. pullNeedsTheWholeDistance installs a stack-held manual clock into PullRefresh and must
 * clear it before the clock goes out of scope. Each _data table feeds its same-named slot one row
 * per run.
 */
#include "presentation/common_widgets/pull_refresh.h"
#include "presentation/screens/dashboard/currency_details/currency_details_view_model.h"
#include "presentation/screens/dashboard/currency_details/timed_currency_transaction_result.h"
#include "presentation/screens/dashboard/home/currency_list_model.h"
#include "presentation/screens/dashboard/home/home_view_model.h"
#include "presentation/screens/dashboard/home/wallet_layout.h"
#include "presentation/screens/dashboard/receive/qr_code_item.h"
#include "presentation/screens/dashboard/receive/receive_view_model.h"
#include "presentation/screens/dashboard/select_currency/currency_select_view_model.h"
#include "utilities/ui_clock.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QTest>

namespace {

// Sets only the fields the tested rules read. The icon URL is built from the code, so each
// currency's icon differs and a test can tell which one getNetworkImage returned. Worth becomes
// AmountInDollar, the figure that portfolio shares divide.
CurrencyModel coin(const QString &code, const QString &name, double worth = 0, const QString &type = "coin",
                   const QString &network = QString())
{
    CurrencyModel c;
    c.coin = code;
    c.name = name;
    c.type = type;
    // An empty network falls back to the name, so coin("eth", "Ethereum") has the network
    // "Ethereum".
    c.network = network.isEmpty() ? name : network;
    c.networkId = code;
    c.icon = QStringLiteral("https://cdn.example.com/%1.png").arg(code);
    c.AmountInDollar = Number::real(worth);
    return c;
}

// The destination is fixed at "0xdest", which is what the "send without name" row expects to see.
// The category defaults to "send".
TransactionsModel tx(qint64 time, const QString &from, const QString &category = "send")
{
    TransactionsModel t;
    t.time = time;
    t.from = from;
    t.to = QStringLiteral("0xdest");
    t.category = category;
    return t;
}

// Interprets the wall-clock time in the local zone, so the grouping test checks local days rather
// than UTC ones, whatever zone the machine uses.
qint64 localMs(int y, int m, int d, int h, int min)
{
    return QDateTime(QDate(y, m, d), QTime(h, min), Qt::LocalTime).toMSecsSinceEpoch();
}

} // namespace

// The wallet screens' rules, away from any view.
class TestWalletRules : public QObject {
    Q_OBJECT

private slots:
    void historyGroupsByLocalDay()
    {
        // 23:30 and 00:30 of the next day are two days.
        const auto late = tx(localMs(2024, 3, 5, 23, 30), "a");
        const auto early = tx(localMs(2024, 3, 6, 0, 30), "b");
        // The two transactions are only an hour apart, but they fall on either side of local
        // midnight, so they land in two groups keyed as yyyy-MM-dd strings.
        auto groups = TimedCurrencyTransactionResult::groupByDay({late, early});
        QCOMPARE(groups.size(), 2);
        QCOMPARE(groups[0].dayKey, QStringLiteral("2024-03-05"));
        QCOMPARE(groups[1].dayKey, QStringLiteral("2024-03-06"));

        // A (day 1), B (day 2), C (day 1): day 1 holds C then A, day 2 holds B.
        const auto a = tx(localMs(2024, 3, 5, 10, 0), "A");
        const auto b = tx(localMs(2024, 3, 4, 10, 0), "B");
        const auto c = tx(localMs(2024, 3, 5, 8, 0), "C");
        // b is a day earlier, yet its group comes second. In both cases the groups follow the
        // order in which their days first appear in the input, not the calendar. Inside day one, C
        // (08:00) comes before A (10:00).
        groups = TimedCurrencyTransactionResult::groupByDay({a, b, c});
        QCOMPARE(groups.size(), 2);
        QCOMPARE(groups[0].transactions, (QList<TransactionsModel>{c, a}));
        QCOMPARE(groups[1].transactions, QList<TransactionsModel>{b});

        // Read top to bottom the list shows A above C, then B.
        CurrencyHistoryModel model;
        // setGroups flattens the groups into one row per transaction, three here. Within a day it
        // lists them in the reverse of the group's order. Each row keeps its day key, which
        // DayKeyRole returns.
        model.setGroups(groups, coin("eth", "Ethereum"));
        QCOMPARE(model.count(), 3);
        QCOMPARE(model.at(0)->from, QStringLiteral("A"));
        QCOMPARE(model.at(1)->from, QStringLiteral("C"));
        QCOMPARE(model.at(2)->from, QStringLiteral("B"));
        QCOMPARE(model.data(model.index(2), CurrencyHistoryModel::DayKeyRole).toString(), QStringLiteral("2024-03-04"));
    }

    // Each row gives one transaction's category, type and user name, and the label, description
    // and amount the history model must show. Internal rows describe by user name plus a fixed
    // suffix. External or nameless rows fall back to an address.
    void historyRowsReadAsTheirCategory_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("userName");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("amount");
        QTest::newRow("internal send") << "send" << "Internal" << "trader7" << "Sent" << "To: trader7.korvalent"
                                       << "1.5 ETH";
        // An internal send with no user name is described by its destination address instead.
        QTest::newRow("send without name") << "send" << "internal" << "" << "Sent" << "To: 0xdest" << "1.5 ETH";
        // An external receive shows the source address even though a user name is set.
        QTest::newRow("chain receive") << "receive" << "external" << "bob" << "Received" << "From: 0xsrc"
                                       << "+1.5 ETH";
        QTest::newRow("internal receive") << "receive" << "internal" << "bob" << "Received"
                                          << "From: bob.korvalent" << "+1.5 ETH";
        // An exchange reads as "Sent" yet its amount carries a plus sign, and with no type it has
        // no description.
        QTest::newRow("exchange") << "exchange" << "" << "" << "Sent" << "" << "+1.5 ETH";
        // Label and icon treat "Receive" like "receive", while the IsSendRole check below compares
        // exactly.
        QTest::newRow("Receive in capitals") << "Receive" << "" << "" << "Received" << "" << "+1.5 ETH";
    }

    void historyRowsReadAsTheirCategory()
    {
        QFETCH(QString, category);
        QFETCH(QString, type);
        QFETCH(QString, userName);
        QFETCH(QString, label);
        QFETCH(QString, description);
        QFETCH(QString, amount);
        // The stored amount is -1.5. The expected texts show it with no minus, as 1.5 followed by
        // the coin code in capitals ("eth" becomes "ETH"). Every row but a send adds a leading
        // "+".
        TransactionsModel t = tx(0, QStringLiteral("0xsrc"), category);
        t.type = type;
        t.userName = userName;
        t.fullAmount = Number::real(-1.5);
        CurrencyHistoryModel model;
        model.setGroups(TimedCurrencyTransactionResult::groupByDay({t}), coin("eth", "Ethereum"));
        const QModelIndex i = model.index(0);
        QCOMPARE(model.data(i, CurrencyHistoryModel::LabelRole).toString(), label);
        QCOMPARE(model.data(i, CurrencyHistoryModel::DescriptionRole).toString(), description);
        QCOMPARE(model.data(i, CurrencyHistoryModel::AmountRole).toString(), amount);
        // IsSend holds only for the exact lower-case "send".
        QCOMPARE(model.data(i, CurrencyHistoryModel::IsSendRole).toBool(), category == QLatin1String("send"));
        // The icon follows a case-insensitive receive check: the deposit icon for receives, and
        // the withdraw icon for everything else, including exchange.
        const bool receive = category.toLower() == QLatin1String("receive");
        QVERIFY(model.data(i, CurrencyHistoryModel::IconRole).toString().endsWith(receive ? "deposit-icon.png"
                                                                                          : "withdraw-icon.png"));
    }

    // trusted acts as three states: unset is not pending, true is not pending, and only an
    // explicit false is.
    void pendingOnlyWhenTrustedIsFalse()
    {
        TransactionsModel t;
        QVERIFY(!t.isPending());
        t.trusted = Json(true);
        QVERIFY(!t.isPending());
        t.trusted = Json(false);
        QVERIFY(t.isPending());
    }

    void portfolioShares()
    {
        // The share is the dollar worth divided by the total, shown as a percentage with two
        // decimals, for integer and real totals alike. For example, 3 of 8 gives 37.50%.
        QCOMPARE(portfolioShareText(coin("btc", "Bitcoin", 25), Number::integer(100)), QStringLiteral("25.00%"));
        QCOMPARE(portfolioShareText(coin("eth", "Ethereum", 75), Number::real(100)), QStringLiteral("75.00%"));
        QCOMPARE(portfolioShareText(coin("eth", "Ethereum", 3), Number::integer(8)), QStringLiteral("37.50%"));
        // A worth 0 total shows 0% even beside a currency with a worth.
        QCOMPARE(portfolioShareText(coin("eth", "Ethereum", 75), Number::integer(0)), QStringLiteral("0%"));
    }

    void networkImagePicksTheNetworksCurrency()
    {
        const QList<CurrencyModel> list{coin("btc", "Bitcoin"), coin("eth", "Ethereum"), coin("trx", "Tron")};
        // The network is matched against the list ignoring case, so "TRON" finds the Tron entry.
        // An unknown network ("Solana") gets the first currency's icon, and an empty list gives an
        // empty string.
        QCOMPARE(getNetworkImage(QStringLiteral("TRON"), list), list[2].icon);
        QCOMPARE(getNetworkImage(QStringLiteral("Solana"), list), list[0].icon);
        QCOMPARE(getNetworkImage(QStringLiteral("Tron"), {}), QString());
    }

    void languagesInTheirOrder()
    {
        // The list has seven entries in a fixed order. The codes and their order are pinned, and
        // one native and one English name are spot-checked.
        const auto &list = HomeViewModel::languagesList();
        QCOMPARE(list.size(), 7);
        QStringList codes;
        for (const LanguageModel &l : list)
            codes << l.code;
        QCOMPARE(codes, (QStringList{"en_US", "es_AR", "ar_AE", "ur_PK", "hi_IN", "pt_BR", "ru_RU"}));
        QCOMPARE(list[1].nativeName, QStringLiteral("Español"));
        QCOMPARE(list[6].englishName, QStringLiteral("Russian"));
    }

    void searchByCodeOrNameInAnyCase()
    {
        const QList<CurrencyModel> all{coin("btc", "Bitcoin"), coin("eth", "Ethereum"),
                                       coin("doge", "Dogecoin"), coin("usdt", "Tether", 0, "token", "Tron")};
        auto codes = [](const QList<CurrencyModel> &l) {
            QStringList out;
            for (const auto &c : l)
                out << c.coin;
            return out;
        };
        // A query matches any part of the code or the name, ignoring case: "coin" hits Bitcoin and
        // Dogecoin by name. Results keep the input order, and an empty query returns every
        // currency.
        QCOMPARE(codes(CurrencySelectViewModel::searchCurrency("bt", all)), QStringList{"btc"});
        QCOMPARE(codes(CurrencySelectViewModel::searchCurrency("BT", all)), QStringList{"btc"});
        QCOMPARE(codes(CurrencySelectViewModel::searchCurrency("coin", all)), (QStringList{"btc", "doge"}));
        QCOMPARE(codes(CurrencySelectViewModel::searchCurrency("zzz", all)), QStringList{});
        QCOMPARE(codes(CurrencySelectViewModel::searchCurrency("", all)), codes(all));

        // The view model starts with every currency and filters again on each search. An empty
        // search restores the full list, and an empty source gives zero rows.
        CurrencySelectViewModel vm(all);
        QCOMPARE(vm.currencies()->count(), 4);
        vm.search(QStringLiteral("DOGE"));
        QCOMPARE(vm.currencies()->count(), 1);
        vm.search(QString());
        QCOMPARE(vm.currencies()->count(), 4);
        QCOMPARE(CurrencySelectViewModel({}).currencies()->count(), 0);
    }

    void theChoiceHandsOverItsKind()
    {
        // Three kinds pass through unchanged; only "externalcontacts" is mapped, to "receive".
        QCOMPARE(CurrencySelectViewModel::flowFor("send"), QStringLiteral("send"));
        QCOMPARE(CurrencySelectViewModel::flowFor("internalcontacts"), QStringLiteral("internalcontacts"));
        QCOMPARE(CurrencySelectViewModel::flowFor("receive"), QStringLiteral("receive"));
        QCOMPARE(CurrencySelectViewModel::flowFor("externalcontacts"), QStringLiteral("receive"));
    }

    void receiveTexts()
    {
        CurrencyModel usdt = coin("usdt", "USDT", 0, "token", "Ethereum");
        usdt.networkId = QStringLiteral("erc20");
        // The token's warning adds its networkId in brackets after the code; the coin's warning
        // names the code alone.
        QCOMPARE(ReceiveState::warningTextFor(usdt),
                 QStringLiteral("Only send usdt (erc20) to this address or you will lose your funds."));
        QCOMPARE(ReceiveState::warningTextFor(coin("btc", "Bitcoin")),
                 QStringLiteral("Only send btc to this address or you will lose your funds."));
        CurrencyModel btc = coin("btc", "Bitcoin");
        btc.address = QStringLiteral("bc1QAbC");
        // The share text puts the code in capitals but keeps the address exactly as given, mixed
        // case included.
        QCOMPARE(ReceiveState::shareTextFor(btc), QStringLiteral("My korvalent address to receive BTC:\n bc1QAbC"));

        // True for "centralized" in either case; any other value or a missing one gives false.
        QVERIFY(ReceiveState::showsTabsFor(QStringLiteral("Centralized")));
        QVERIFY(ReceiveState::showsTabsFor(QStringLiteral("centralized")));
        QVERIFY(!ReceiveState::showsTabsFor(QStringLiteral("selfcustody")));
        QVERIFY(!ReceiveState::showsTabsFor(std::nullopt));

        // A token is found by its network as well; a coin by its code alone.
        const QList<CurrencyModel> list{coin("usdt", "USDT", 0, "token", "Ethereum"),
                                        coin("usdt", "USDT", 0, "token", "Tron"), coin("btc", "Bitcoin")};
        // Both USDT entries share a code and type, so the network picks the Tron one. The coin is
        // found with an empty network. No entry is on Solana, so the last lookup yields nothing.
        QCOMPARE(ReceiveState::findCurrency(list, "usdt", "Tron", "token")->network, QStringLiteral("Tron"));
        QCOMPARE(ReceiveState::findCurrency(list, "btc", "", "coin")->coin, QStringLiteral("btc"));
        QVERIFY(!ReceiveState::findCurrency(list, "usdt", "Solana", "Token"));
    }

    void localeWidths()
    {
        // Buttons are 100 wide by default and widen to 120 for some locales: copy only for ru_RU,
        // share for ru_RU, pt_BR and es_AR.
        QCOMPARE(WalletLayout::copyButtonWidthFor("ru_RU"), 120.0);
        QCOMPARE(WalletLayout::shareButtonWidthFor("ru_RU"), 120.0);
        QCOMPARE(WalletLayout::copyButtonWidthFor("pt_BR"), 100.0);
        QCOMPARE(WalletLayout::shareButtonWidthFor("pt_BR"), 120.0);
        QCOMPARE(WalletLayout::shareButtonWidthFor("es_AR"), 120.0);
        QCOMPARE(WalletLayout::copyButtonWidthFor("en_US"), 100.0);
        QCOMPARE(WalletLayout::shareButtonWidthFor("en_US"), 100.0);
        // The table height is a fraction of the window height that depends on the window size, for
        // example 1260 × 0.534 = 672.84 at 1920×1260.
        QCOMPARE(WalletLayout::assetTableHeightFor(1920, 1260), 1260 * 0.534);
        QCOMPARE(WalletLayout::assetTableHeightFor(1920, 1080), 1080 * 0.596);
        QCOMPARE(WalletLayout::assetTableHeightFor(1280, 800), 800 * 0.58);
        // Both the side margin and the currency-choice width switch at a width of 1366: 50 and 544
        // from there up, 30 and 500 below it.
        QCOMPARE(WalletLayout::homeSideMarginFor(1366), 50.0);
        QCOMPARE(WalletLayout::homeSideMarginFor(1365), 30.0);
        QCOMPARE(WalletLayout::currencyChoiceWidthFor(1366), 544.0);
        QCOMPARE(WalletLayout::currencyChoiceWidthFor(1365), 500.0);
    }

    // A figure's cell of the asset table keeps its width, or grows to its figure's,
    // into the gaps beside it less a margin on each side.
    void figureCellsGrowIntoTheirGaps_data()
    {
        QTest::addColumn<qreal>("base");
        QTest::addColumn<qreal>("wanted");
        QTest::addColumn<qreal>("gap");
        QTest::addColumn<qreal>("width");
        // A wanted width under the base keeps the base. A wanted 104.4 is expected as a whole 105.
        // Wanting 400 with gaps of 58 is held to 300 = 200 + 2 × 50, so each gap lends 50. Gaps of
        // 3 lend nothing.
        QTest::newRow("a figure that fits") << 100.0 << 62.0 << 40.0 << 100.0;
        QTest::newRow("$60,000.00 beside wide gaps") << 100.0 << 104.4 << 40.0 << 105.0;
        QTest::newRow("as far as the gaps go") << 200.0 << 400.0 << 58.0 << 300.0;
        QTest::newRow("no gaps at the smallest window") << 100.0 << 140.0 << 3.0 << 100.0;
    }
    void figureCellsGrowIntoTheirGaps()
    {
        QFETCH(qreal, base);
        QFETCH(qreal, wanted);
        QFETCH(qreal, gap);
        QFETCH(qreal, width);
        QCOMPARE(WalletLayout::grownCellWidth(base, wanted, gap), width);
    }

    // The receive card's code takes the room the page leaves it, between its
    // smallest and its full side.
    void receiveCodeSideFollowsTheRoom_data()
    {
        QTest::addColumn<qreal>("room");
        QTest::addColumn<qreal>("side");
        // The side is held between 180 and 268. Inside that range a room of 240.6 gives 240, a
        // whole pixel below the room. Any room under 180, even a negative one, still gives 180.
        QTest::newRow("room to spare") << 600.0 << 268.0;
        QTest::newRow("exactly full") << 268.0 << 268.0;
        QTest::newRow("the opening size's tab") << 240.6 << 240.0;
        QTest::newRow("at the smallest") << 180.0 << 180.0;
        QTest::newRow("below the smallest: the page scrolls") << 120.0 << 180.0;
        QTest::newRow("no room") << -40.0 << 180.0;
    }
    void receiveCodeSideFollowsTheRoom()
    {
        QFETCH(qreal, room);
        QFETCH(qreal, side);
        QCOMPARE(WalletLayout::receiveCodeSide(room), side);
    }

    void qrUsesTheSmallestVersionAtLevelM()
    {
        // Byte mode at level M: version 1 (21 modules) holds 14 bytes, version 2 (25) 26.
        QCOMPARE(QrMatrix::encode(QString(14, QLatin1Char('a')))->size, 21);
        // Fifteen bytes no longer fit version 1, so the size steps up to 25 modules. An empty
        // string yields no matrix at all.
        QCOMPARE(QrMatrix::encode(QString(15, QLatin1Char('a')))->size, 25);
        QVERIFY(!QrMatrix::encode(QString()));
    }

    void pullNeedsTheWholeDistance()
    {
        ManualUiClock clock;
        // With the manual clock, the scroll pause passes only when clock.advance is called. The
        // inner block destroys pull before the clock is cleared.
        PullRefresh::setClock(&clock);
        {
            PullRefresh pull;
            QSignalSpy refresh(&pull, &PullRefresh::refreshRequested);
            QVERIFY(!pull.pulling());
            pull.dragged(40);
            // A drag of 40 gives progress 0.5, so the full distance is 80.
            QCOMPARE(pull.progress(), 0.5);
            QVERIFY(pull.pulling());
            pull.released();
            QCOMPARE(refresh.count(), 0);
            QCOMPARE(pull.progress(), 0.0);
            QVERIFY(!pull.pulling());
            // Past the threshold and back a little still counts; the indicator ends at once.
            pull.dragged(100);
            // The drag already passed 80 on its way to 100, so easing back to 70 before release
            // still refreshes.
            pull.dragged(70);
            QVERIFY(pull.pulling());
            pull.released();
            QCOMPARE(refresh.count(), 1);
            QCOMPARE(pull.progress(), 0.0);
            QVERIFY(!pull.pulling());

            // Scrolling: only at the top, and one refresh per scroll until it pauses.
            QVERIFY(!pull.scrolled(200, false));
            QVERIFY(pull.scrolled(40, true));
            QCOMPARE(pull.progress(), 0.5);
            QVERIFY(pull.pulling());
            // After a pause with no further scroll, progress clears without a refresh because 40
            // is below 80.
            clock.advance(PullRefresh::scrollPauseMs);
            QCOMPARE(pull.progress(), 0.0);
            QVERIFY(!pull.pulling());
            QVERIFY(pull.scrolled(40, true));
            QVERIFY(pull.scrolled(40, true));
            // Two 40 steps in one burst add up to 80 and fire the second refresh.
            QCOMPARE(refresh.count(), 2);
            QVERIFY(pull.scrolled(200, true));
            // A further 200 in the same burst fires no second refresh.
            QCOMPARE(refresh.count(), 2);
            clock.advance(PullRefresh::scrollPauseMs);
            // After a pause a new burst starts, and 80 refreshes at once.
            QVERIFY(pull.scrolled(80, true));
            QCOMPARE(refresh.count(), 3);
        }
        // The clock is a local, so the static pointer is cleared before the clock is destroyed.
        PullRefresh::setClock(nullptr);
    }
};

QTEST_GUILESS_MAIN(TestWalletRules)
#include "tst_wallet_rules.moc"
