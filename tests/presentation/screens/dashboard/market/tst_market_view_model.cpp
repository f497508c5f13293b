/*
 * Drives the market view model against a canned backend that is given its reply through answer(),
 * and checks what the view model shows: rows sorted by rank or by a tapped column, a search over
 * symbol and name, the row and figure texts, the coin heading in each locale, and the details with
 * their chart series. The load and openCoin helpers set the reply, start the request and wait for
 * the view model's signal, so each test reads state only after a reply has been handled. Each test
 * starts with a new backend and toast log, in US English.
 */
#include "../../auth/canned_backend.h"
#include "market_fixture.h"

#include "app_shell.h"
#include "lang/localization.h"
#include "presentation/screens/dashboard/market/market_view_model.h"

#include <QSignalSpy>
#include <QStandardPaths>

using namespace CannedTest;
using MarketFixture::Row;

namespace {

// Five coins: "nul" without a rank, and the others in an order that differs by each key.
QList<Row> fiveCoins()
{
    // The tests read the fields as id, symbol, name, rank, price and 24h change. By rank the order
    // is nul (no rank, first), aa, bb, cc, dd. By price it is dd 500, aa 50, cc 5, bb 0.5, nul
    // 0.2. By change it is nul 9, bb 3, aa 0.5, dd -0.004, cc -1.5. The symbol "btc" on dd and the
    // name "Bitcoin Beta" on bb let a search find one coin by each.
    return {
        {"cc", "ccc", "Gamma", 3, 5.0, -1.5},
        {"aa", "aaa", "Alpha", 1, 50.0, 0.5},
        {"nul", "nul", "Newcomer", std::nullopt, 0.2, 9.0},
        {"dd", "btc", "Delta", 4, 500.0, -0.004},
        {"bb", "bbb", "Bitcoin Beta", 2, 0.5, 3.0},
    };
}

// Ids of the shown rows, in the order the view model holds them after sorting and search.
QStringList ids(const MarketViewModel &vm)
{
    QStringList out;
    for (const MarketModel &m : vm.shownRows())
        out << m.id;
    return out;
}

// Reads the position number each list row displays. It counts up from 1 in a forward sort and down
// from the row count when reversed, e.g. 4, 3, 2, 1 for four reversed rows.
QList<int> positions(const MarketViewModel &vm)
{
    QList<int> out;
    const MarketListModel *list = vm.marketList();
    for (int i = 0; i < list->rowCount(); ++i)
        out << list->data(list->index(i), MarketListModel::PositionRole).toInt();
    return out;
}

} // namespace

// The market view model against a canned backend: the load, the sort columns,
// the search, the coin details and the chart series they build.
class TestMarketViewModel : public QObject {
    Q_OBJECT

    std::unique_ptr<CannedBackend> m_backend;
    std::unique_ptr<ToastLog> m_toasts;

    MarketViewModel *viewModel() { return AppShell::registeredViewModel<MarketViewModel>(); }

    void load(MarketViewModel *vm, const QByteArray &answer)
    {
        m_backend->answer(answer);
        // The spy exists before the request starts, so a reply handled quickly is not missed. The
        // failure loop relies on the signal also coming when a load fails.
        QSignalSpy loaded(vm, &MarketViewModel::marketListLoaded);
        vm->getMarketList();
        QVERIFY(loaded.wait(5000));
        // Also checks through settled() that the backend has settled at its current request count
        // before the test goes on.
        QVERIFY(settled(*m_backend, m_backend->requestCount()));
    }

    void openCoin(MarketViewModel *vm, int row, const QByteArray &answer)
    {
        m_backend->answer(answer);
        QSignalSpy loaded(vm, &MarketViewModel::coinDetailsLoaded);
        // selectCoin takes an index into the shown rows, so under the rank order these tests load
        // with, row 1 is aa and row 0 is nul.
        vm->selectCoin(row);
        vm->detailsShown();
        QVERIFY(loaded.wait(5000));
    }

private slots:
    // Test mode points standard paths at test-only locations, so anything written there stays
    // apart from a user's files.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        m_backend = std::make_unique<CannedBackend>();
        m_toasts = std::make_unique<ToastLog>();
        // Texts are compared in US English; one test switches the locale, and this resets it for
        // the next test.
        Localization::setCurrentLocale(QStringLiteral("en_US"));
    }

    void cleanup()
    {
        m_toasts.reset();
        m_backend.reset();
    }

    void loadSortsByRankAndKeepsRowsOnFailure()
    {
        MarketViewModel *vm = viewModel();
        load(vm, MarketFixture::listAnswer(fiveCoins()));
        // The unranked coin sorts before rank 1, and the view starts on the rank column in the
        // forward direction.
        QCOMPARE(ids(*vm), (QStringList{"nul", "aa", "bb", "cc", "dd"}));
        QCOMPARE(positions(*vm), (QList<int>{1, 2, 3, 4, 5}));
        // Row 4 is dd, whose symbol "btc" is shown uppercased.
        QCOMPARE(vm->marketList()->data(vm->marketList()->index(4), MarketListModel::SymbolRole).toString(), "BTC");

        // Three failures: a status of 0, a status of 1 with no list, and a body that is not JSON.
        for (const QByteArray &bad :
             {QByteArray(R"({"status":0,"list":[]})"), QByteArray(R"({"status":1})"), QByteArray("not json")}) {
            // With a search active, the check covers the shown rows as well as the full list;
            // neither may change on a failed load.
            vm->searchCurrency(QStringLiteral("a"));
            const QStringList before = ids(*vm);
            load(vm, bad);
            QCOMPARE(ids(*vm), before);
            vm->searchCurrency(QString());
            // Clearing the search brings back all five held rows.
            QCOMPARE(vm->allMarketList().size(), 5);
        }
    }

    void sortColumns_data()
    {
        QTest::addColumn<QList<int>>("taps");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<bool>("reversed");
        QTest::addColumn<QList<int>>("positions");
        const QList<int> up{1, 2, 3, 4, 5};
        const QList<int> down{5, 4, 3, 2, 1};
        // Column 0 is rank: the first tap sorts forward, the second reverses, the third goes
        // forward again.
        QTest::newRow("# first") << QList<int>{0} << QStringList{"nul", "aa", "bb", "cc", "dd"} << false << up;
        QTest::newRow("# second") << QList<int>{0, 0} << QStringList{"dd", "cc", "bb", "aa", "nul"} << true << down;
        QTest::newRow("# third") << QList<int>{0, 0, 0} << QStringList{"nul", "aa", "bb", "cc", "dd"} << false << up;
        // Column 1, market cap, also orders by rank.
        QTest::newRow("market cap sorts by rank")
            << QList<int>{1} << QStringList{"nul", "aa", "bb", "cc", "dd"} << false << up;
        QTest::newRow("market cap second")
            << QList<int>{1, 1} << QStringList{"dd", "cc", "bb", "aa", "nul"} << true << down;
        QTest::newRow("price: highest first")
            << QList<int>{2} << QStringList{"dd", "aa", "cc", "bb", "nul"} << false << up;
        QTest::newRow("price second: lowest first")
            << QList<int>{2, 2} << QStringList{"nul", "bb", "cc", "aa", "dd"} << true << down;
        QTest::newRow("24h: largest rise first")
            << QList<int>{3} << QStringList{"nul", "bb", "aa", "dd", "cc"} << false << up;
        QTest::newRow("24h second") << QList<int>{3, 3} << QStringList{"cc", "dd", "aa", "bb", "nul"} << true << down;
        // Price is reversed, then 24h is tapped: the new column starts forward, not reversed.
        QTest::newRow("another column starts in its first direction")
            << QList<int>{2, 2, 3} << QStringList{"nul", "bb", "aa", "dd", "cc"} << false << up;
    }

    void sortColumns()
    {
        QFETCH(QList<int>, taps);
        QFETCH(QStringList, order);
        QFETCH(bool, reversed);
        QFETCH(QList<int>, positions);
        MarketViewModel *vm = viewModel();
        load(vm, MarketFixture::listAnswer(fiveCoins()));
        for (int tap : taps)
            vm->onFilterClicked(tap);
        QCOMPARE(ids(*vm), order);
        QCOMPARE(vm->isReversed(), reversed);
        QCOMPARE(vm->selectedFilterIndex(), taps.last());
        // The leading :: picks the helper function, because QFETCH made a local variable named
        // positions.
        QCOMPARE(::positions(*vm), positions);
    }

    void search()
    {
        MarketViewModel *vm = viewModel();
        load(vm, MarketFixture::listAnswer(fiveCoins()));
        // Two taps leave price sorted lowest first.
        vm->onFilterClicked(2);
        vm->onFilterClicked(2);
        // By symbol ("btc") or by name ("Bitcoin Beta"), in any case; the order stays the base's.
        vm->searchCurrency(QStringLiteral("BTC"));
        QCOMPARE(ids(*vm), (QStringList{"dd"}));
        vm->searchCurrency(QStringLiteral("bEt"));
        QCOMPARE(ids(*vm), (QStringList{"bb"}));
        vm->searchCurrency(QStringLiteral("a"));
        // Every coin but nul has an "a". The results come back in rank order, not lowest-price
        // order, yet the positions count down because the price column stays reversed.
        QCOMPARE(ids(*vm), (QStringList{"nul", "aa", "bb", "cc", "dd"}.mid(1, 4)));
        QCOMPARE(positions(*vm), (QList<int>{4, 3, 2, 1}));
        // The trailing space is kept in the query, so "alpha " matches nothing.
        vm->searchCurrency(QStringLiteral("alpha "));
        QVERIFY(!vm->hasRows());
        // After the search is cleared, the rows return in rank order while the price column and
        // its reversed direction stay selected.
        vm->searchCurrency(QString());
        QCOMPARE(ids(*vm), (QStringList{"nul", "aa", "bb", "cc", "dd"}));
        QCOMPARE(vm->selectedFilter(), QStringLiteral("Price (USD)"));
        QVERIFY(vm->isReversed());
        // A load while a column is active sorts the new rows by it.
        load(vm, MarketFixture::listAnswer(fiveCoins()));
        // Lowest price first: nul 0.2, bb 0.5, cc 5, aa 50, dd 500.
        QCOMPARE(ids(*vm), (QStringList{"nul", "bb", "cc", "aa", "dd"}));
    }

    void rowTexts_data()
    {
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("change");
        QTest::addColumn<QString>("priceText");
        QTest::addColumn<QString>("changeText");
        QTest::addColumn<bool>("falling");
        // Prices are in dollars with grouping and two decimals; a tiny price keeps its significant
        // digits instead of rounding to $0.00.
        QTest::newRow("falling a little") << 43251.5 << -0.004 << "$43,251.50" << "-0.00%" << true;
        // A negative zero keeps its minus sign and counts as falling; a plain zero does neither.
        QTest::newRow("negative zero") << 2.0 << -0.0 << "$2.00" << "-0.00%" << true;
        QTest::newRow("no change") << 0.5 << 0.0 << "$0.50" << "0.00%" << false;
        QTest::newRow("a rise") << 0.000123 << 2.5 << "$0.000123" << "2.50%" << false;
    }

    void rowTexts()
    {
        QFETCH(double, price);
        QFETCH(double, change);
        QFETCH(QString, priceText);
        QFETCH(QString, changeText);
        QFETCH(bool, falling);
        MarketViewModel *vm = viewModel();
        // A single coin at rank 1, so the texts are read from row 0.
        load(vm, MarketFixture::listAnswer({{"x", "x", "X", 1, price, change}}));
        const QModelIndex i = vm->marketList()->index(0);
        QCOMPARE(i.data(MarketListModel::PriceTextRole).toString(), priceText);
        QCOMPARE(i.data(MarketListModel::ChangeTextRole).toString(), changeText);
        QCOMPARE(i.data(MarketListModel::FallingRole).toBool(), falling);
        QCOMPARE(i.data(MarketListModel::MarketCapTextRole).toString(), QStringLiteral("$1M"));
    }

    // The cap and the volume are dollar figures; the supply is a count of coins
    // in the same short form, without the dollar.
    void figuresWriteDollarsAndCoins_data()
    {
        QTest::addColumn<double>("supply");
        QTest::addColumn<QString>("supplyText");
        // Millions and billions keep one decimal, thousands none, and amounts under a thousand are
        // written as they are.
        QTest::newRow("millions") << 19600000.0 << "19.6 M";
        QTest::newRow("billions") << 95000000000.0 << "95.0 B";
        QTest::newRow("thousands") << 250000.0 << "250 K";
        QTest::newRow("a few coins") << 500.5 << "500.5";
    }
    void figuresWriteDollarsAndCoins()
    {
        QFETCH(double, supply);
        QFETCH(QString, supplyText);
        MarketViewModel *vm = viewModel();
        load(vm, MarketFixture::listAnswer(fiveCoins()));
        MarketFixture::Json details = MarketFixture::details("Alpha", {1, 2, 3});
        // Only the supply varies; the fixture's cap and volume give the first two texts.
        details["circulating_supply"] = supply;
        openCoin(vm, 1, MarketFixture::detailsAnswer(details));
        QVERIFY(vm->hasDetails());
        QStringList values;
        for (const QVariant &figure : vm->figures())
            values << figure.toMap().value("value").toString();
        // The figures come in the order cap, volume, supply.
        QCOMPARE(values, (QStringList{"$1.2 B", "$35.4 M", supplyText}));
    }

    // The coin's heading is its own text, not the settings' "About" of the app, and
    // each language puts the coin's name where its grammar wants it.
    void theCoinsHeadingNamesTheCoin_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("heading");
        QTest::newRow("en_US") << "en_US" << "About Alpha";
        QTest::newRow("ar_AE") << "ar_AE" << "نبذة عن Alpha";
        QTest::newRow("hi_IN") << "hi_IN" << "Alpha के बारे में";
        QTest::newRow("ur_PK") << "ur_PK" << "Alpha کے بارے میں";
        QTest::newRow("pt_BR") << "pt_BR" << "Sobre Alpha";
        QTest::newRow("es_AR") << "es_AR" << "Acerca de Alpha";
        QTest::newRow("ru_RU") << "ru_RU" << "О монете Alpha";
    }
    void theCoinsHeadingNamesTheCoin()
    {
        QFETCH(QString, locale);
        QFETCH(QString, heading);
        MarketViewModel *vm = viewModel();
        load(vm, MarketFixture::listAnswer(fiveCoins()));
        openCoin(vm, 1, MarketFixture::detailsAnswer(MarketFixture::details("Alpha", {1, 2}, 42, 1, "Alpha is a coin.")));
        // The locale changes after the details arrive, so the heading follows the locale in force
        // when aboutTitle() is read.
        Localization::setCurrentLocale(locale);
        QCOMPARE(vm->aboutTitle(), heading);
    }

    void detailsAndChart()
    {
        MarketViewModel *vm = viewModel();
        load(vm, MarketFixture::listAnswer(fiveCoins()));
        QList<double> prices;
        // Prices 1 to 169, so every chart value shows which price it came from.
        for (int i = 1; i <= 169; ++i)
            prices << i;
        const std::string twelveLines = "Alpha <a href=\"https://a.example\">Alpha</a> one\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12";
        // Price 42, change -0.004, and a description of twelve lines with a link in it.
        openCoin(vm, 1, MarketFixture::detailsAnswer(MarketFixture::details("Alpha", prices, 42, -0.004, twelveLines)));
        QVERIFY(vm->coinSelected());
        QCOMPARE(vm->selectedCoinId(), QStringLiteral("aa"));
        // The request body names the coin by the selected row's id.
        QCOMPARE(m_backend->lastBody()["getCoin"]["coin"].get<std::string>(), std::string("aa"));
        QVERIFY(vm->hasDetails());
        // The details price reads "$42.0", unlike the two decimals of the row texts.
        QCOMPARE(vm->detailsPriceText(), QStringLiteral("$42.0"));
        QCOMPARE(vm->detailsChangeText(), QStringLiteral("-0.00%"));
        QVERIFY(vm->detailsFalling());
        QCOMPARE(vm->aboutTitle(), QStringLiteral("About Alpha"));
        // The link's markup is dropped and its text kept.
        QVERIFY(vm->descriptionText().startsWith(QStringLiteral("Alpha Alpha one\n2")));
        QVERIFY(vm->showReadMore());
        QCOMPARE(vm->figures().at(0).toMap().value("value").toString(), QStringLiteral("$1.2 B"));
        QCOMPARE(vm->figures().at(1).toMap().value("value").toString(), QStringLiteral("$35.4 M"));
        QCOMPARE(vm->figures().at(2).toMap().value("value").toString(), QStringLiteral("500.5"));
        QCOMPARE(vm->figures().at(2).toMap().value("title").toString(), QStringLiteral("Circulating Supply"));

        QCOMPARE(vm->graphFilter(), 0);
        // Range 0 keeps the last 24 of the 169 prices: y 146 to 169 at x 0 to 23.
        QCOMPARE(vm->graphSpots()->size(), 24);
        QCOMPARE(vm->graphSpots()->first().y(), 146.0);
        QCOMPARE(vm->getMaxX(), 23.0);
        QCOMPARE(vm->getMinY(), 146.0);
        QCOMPARE(vm->getMaxY(), 169.0);
        // The spy is made after the first series, so it counts only what the range clicks cause.
        QSignalSpy spots(vm, &MarketViewModel::graphSpotsChanged);
        // Range 1 turns the 169 prices into seven points at x 0 to 6.
        vm->onGraphFilterClicked(1);
        QCOMPARE(vm->graphSpots()->size(), 7);
        QCOMPARE(vm->getMaxX(), 6.0);
        vm->onGraphFilterClicked(1);
        // The spy counts two changes across the two clicks on range 1.
        QCOMPARE(spots.count(), 2);
        vm->expandDescription();
        QVERIFY(!vm->showReadMore());

        // Back and the same coin again: the held details at once, no dialog, the
        // description as left, the range on "1D".
        vm->clearSelectedCoin();
        QVERIFY(!vm->coinSelected());
        // A failing reply, so any details still shown can only be the held ones.
        m_backend->answer(R"({"status":0,"msg":"backend says no"})");
        QSignalSpy loaded(vm, &MarketViewModel::coinDetailsLoaded);
        vm->selectCoin(1);
        vm->detailsShown();
        // The range goes back to 1D; QTRY keeps polling in case it is applied after the calls
        // return.
        QTRY_COMPARE(vm->graphFilter(), 0);
        QVERIFY(vm->hasDetails());
        QVERIFY(!appRouter()->hasDialog(QStringLiteral("LoadingDialog")));
        QVERIFY(vm->isDescriptionExpanded());
        // The answer may already have come while the range was awaited above.
        QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, 5000);
        // The failure keeps the held details and says only that something went wrong.
        QVERIFY(vm->hasDetails());
        // The backend's own message is not shown.
        QCOMPARE(m_toasts->toasts(), toasts({{"Something wrong happened", 0}}));
    }

    void emptyDetailsAndEmptySeries()
    {
        MarketViewModel *vm = viewModel();
        // With no coin loaded the bounds read 0, and graphData() leaves graphSpots null.
        QCOMPARE(vm->getMinY(), 0.0);
        QCOMPARE(vm->getMaxY(), 0.0);
        vm->graphData();
        QVERIFY(!vm->graphSpots());
        load(vm, MarketFixture::listAnswer(fiveCoins()));
        // Row 0 is nul, the unranked coin, given an empty price list.
        openCoin(vm, 0, MarketFixture::detailsAnswer(MarketFixture::details("Newcomer", {})));
        QVERIFY(vm->hasDetails());
        QCOMPARE(vm->aboutTitle(), QString());
        QVERIFY(!vm->showReadMore());
        // An empty price list gives an empty series rather than a null one, and the bounds fall
        // back to 0.
        QVERIFY(vm->graphSpots()->isEmpty());
        QCOMPARE(vm->getMaxY(), 0.0);
    }
};

QTEST_MAIN(TestMarketViewModel)
#include "tst_market_view_model.moc"
