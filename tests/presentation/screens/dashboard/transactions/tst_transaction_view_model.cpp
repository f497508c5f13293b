/*
 * Tests TransactionViewModel, taken from getItInstance over the repository of a CannedBackend
 * whose answers are given before the request that takes them. load() starts getTransactions and
 * waits for historyLoaded and for the LoadingDialog to close; the tests then read the lists, the
 * rows model, the chips and the show flags. Filter edits land in pending() and reach applied() and
 * the lists only when a dialog closes or a filter is cleared. init gives each test a new backend,
 * a toast log, the en_US locale and a session of four currencies, the last two the same USDT save
 * for the icon; details are read through TransactionDetailsState.
 */
#include "../../auth/canned_backend.h"

#include "bloc/session_cubit.h"
#include "data/models/session.h"
#include "lang/localization.h"
#include "presentation/screens/dashboard/transactions/transaction_details_state.h"
#include "presentation/screens/dashboard/transactions/transaction_view_model.h"

#include <QSignalSpy>
#include <QStandardPaths>

using namespace CannedTest;
using Json = nlohmann::ordered_json;

namespace {

// One history record under the backend's key names; To, Amount, Fee and Trusted are fixed, and
// details() overrides single keys of it.
Json row(const char *id, const char *category, const char *currency, const char *coinName, const char *coin,
         const char *assetType, const char *network, qint64 time, const char *from)
{
    return Json{{"TrID", id},           {"From", from},       {"To", "0xto"},           {"Amount", 0.5},
                {"Trusted", true},      {"Explorer", std::string("https://explorer.example/tx/") + id},
                {"Time", time},         {"Category", category}, {"Fee", 0.0001},       {"Currency", currency},
                {"CoinName", coinName}, {"Coin", coin},       {"userName", ""},         {"Type", ""},
                {"AssetType", assetType}, {"AssetNetwork", network}, {"FullAmount", 0.5}};
}

// ordered_json keeps keys in insertion order, so dump() writes status before list. Status 1 with a
// list is the readable answer; failedLoadKeepsTheList sends status 1 without a list as the
// unreadable one.
QByteArray answer(const QList<Json> &rows)
{
    Json list = Json::array();
    for (const Json &r : rows)
        list.push_back(r);
    return QByteArray::fromStdString(Json{{"status", 1}, {"list", list}}.dump());
}

const qint64 kT = 1740000000000; // February 2025

// Newest first, a second apart. t2 is a USDT token whose coin name is Ethereum, so the Ethereum
// filter keeps t2 along with t3.
QByteArray threeRows()
{
    return answer({row("t1", "send", "BTC", "Bitcoin", "btc", "coin", "", kT, "a"),
                   row("t2", "receive", "USDT", "Ethereum", "eth", "token", "ERC20", kT - 1000, "b"),
                   row("t3", "receive", "ETH", "Ethereum", "eth", "coin", "", kT - 2000, "c")});
}

CurrencyModel currency(const char *name, const char *coin, const char *type, const char *network, const char *icon)
{
    CurrencyModel c;
    c.name = QString::fromLatin1(name);
    c.coin = QString::fromLatin1(coin);
    c.type = QString::fromLatin1(type);
    c.network = QString::fromLatin1(network);
    c.icon = QString::fromLatin1(icon);
    return c;
}

// An unset list gives an empty one, so comparing with an empty list covers both.
QStringList ids(const std::optional<QList<TransactionsModel>> &list)
{
    QStringList out;
    for (const TransactionsModel &t : list.value_or(QList<TransactionsModel>()))
        out << t.trId;
    return out;
}

} // namespace

// The history's view model against a canned backend: loading and its failures, the
// search, the pending and applied filter values the dialogs edit, and the details.
class TestTransactionViewModel : public QObject {
    Q_OBJECT

    std::unique_ptr<CannedBackend> m_backend;
    // Collects the toasts shown, so a test can compare them and clear them between steps.
    std::unique_ptr<ToastLog> m_toasts;

    // Returns the registered instance, registering one over the current backend's repository if
    // there is none.
    TransactionViewModel *vm() { return getItInstance().getOrRegister<TransactionViewModel>(m_backend->app->repository()); }

    // The spy is attached before the call, so an emission during getTransactions is not missed;
    // the backend then gets 5 s and the dialog 2 s.
    bool load(bool reapply = true)
    {
        QSignalSpy loaded(vm(), &TransactionViewModel::historyLoaded);
        vm()->getTransactions(reapply);
        return loaded.wait(5000) && QTest::qWaitFor([] { return !appRouter()->hasDialog(QStringLiteral("LoadingDialog")); }, 2000);
    }

private slots:
    // Standard locations point to test folders, away from the user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        m_backend = std::make_unique<CannedBackend>();
        m_toasts = std::make_unique<ToastLog>();
        Localization::setCurrentLocale(QStringLiteral("en_US"));
        Session s;
        // The two ERC20 USDT entries differ only in icon: rows show the first (usdt-a) and details
        // pick the last (usdt-b), as rowsAndDetails checks.
        s.currencyList = {currency("Bitcoin", "btc", "coin", "Bitcoin", "https://icons.example/btc.png"),
                          currency("Ethereum", "eth", "coin", "Ethereum", "https://icons.example/eth.png"),
                          currency("USDT", "usdt", "token", "ERC20", "https://icons.example/usdt-a.png"),
                          currency("USDT", "usdt", "token", "ERC20", "https://icons.example/usdt-b.png")};
        m_backend->app->sessionCubit()->onUpdateSession(s);
    }

    // The toast log goes before the backend that raised its toasts.
    void cleanup()
    {
        m_toasts.reset();
        m_backend.reset();
    }

    // While nothing is shown the dialog opens at once inside getTransactions and closes on the
    // answer.
    void loadingDialogOnlyWhileNothingIsShown()
    {
        m_backend->answer(threeRows());
        QVERIFY(!vm()->arrived());
        QSignalSpy loaded(vm(), &TransactionViewModel::historyLoaded);
        vm()->getTransactions(true);
        QVERIFY(appRouter()->hasDialog(QStringLiteral("LoadingDialog")));
        QVERIFY(loaded.wait(5000));
        QVERIFY(!appRouter()->hasDialog(QStringLiteral("LoadingDialog")));
        QCOMPARE(ids(vm()->transactionList()), (QStringList{"t1", "t2", "t3"}));
        QVERIFY(vm()->showTable());

        // With a list shown, a reload opens no dialog and updates the rows.
        m_backend->answer(threeRows());
        vm()->getTransactions(true);
        QVERIFY(!appRouter()->hasDialog(QStringLiteral("LoadingDialog")));
        QVERIFY(loaded.wait(5000));
        QCOMPARE(vm()->rows()->rowCount(), 3);
    }

    // An empty history shows nothing, so the next visit opens the dialog again.
    void emptyHistoryOpensTheDialogOnEveryVisit()
    {
        m_backend->answer(answer({}));
        QVERIFY(load());
        QVERIFY(vm()->showEmptyState());
        m_backend->answer(answer({}));
        vm()->getTransactions(true);
        QVERIFY(appRouter()->hasDialog(QStringLiteral("LoadingDialog")));
        QTRY_VERIFY(!appRouter()->hasDialog(QStringLiteral("LoadingDialog")));
    }

    void failedLoadKeepsTheList_data()
    {
        QTest::addColumn<int>("kind"); // 0 no answer, 1 unreadable, 2 refused
        QTest::addColumn<QString>("toast");
        QTest::newRow("no answer") << 0 << QStringLiteral("Please check your connection and try again.");
        QTest::newRow("a record without its list") << 1 << QStringLiteral("Something went wrong");
        QTest::newRow("a refusal") << 2 << QStringLiteral("Something went wrong");
    }

    void failedLoadKeepsTheList()
    {
        QFETCH(int, kind);
        QFETCH(QString, toast);
        // Kind 1 answers status 1 with no list, kind 2 an HTTP 500 with status 0; each must raise
        // its data row's toast.
        const auto fail = [&] {
            if (kind == 0) {
                // The network layer sends a request again once when the connection closes unanswered.
                m_backend->answer(recorder::Answer::close());
                m_backend->answer(recorder::Answer::close());
            }
            else if (kind == 1)
                m_backend->answer(QByteArray(R"({"status":1})"));
            else
                m_backend->answer(recorder::Answer::json(500, R"({"status":0,"msg":"down"})"));
        };
        // A first load that fails says the list could not be loaded, never that there is
        // none, and says why.
        fail();
        // arrived() turns true even on failure, and the failed state replaces both the empty image
        // and the table.
        QVERIFY(load());
        QVERIFY(vm()->arrived());
        QVERIFY(vm()->showLoadFailed());
        QVERIFY(!vm()->showEmptyState());
        QVERIFY(!vm()->showTable());
        QCOMPARE(m_toasts->toasts(), (QList<Toast>{{toast, 0}}));
        // A later failure keeps what is shown.
        m_backend->answer(threeRows());
        // A successful load clears the failed state.
        QVERIFY(load());
        QVERIFY(!vm()->showLoadFailed());
        // Cleared so only the second failure's toast is counted.
        m_toasts->clear();
        fail();
        QVERIFY(load());
        // The failure leaves both the shown list and the full list of three as they were.
        QCOMPARE(ids(vm()->transactionList()), (QStringList{"t1", "t2", "t3"}));
        QCOMPARE(vm()->allTransactionList().size(), 3);
        QVERIFY(!vm()->showLoadFailed());
        QCOMPARE(m_toasts->toasts(), (QList<Toast>{{toast, 0}}));
    }

    void search()
    {
        vm()->searchTransaction(QStringLiteral("send")); // before the first answer: nothing changes
        QVERIFY(!vm()->searchTransactionList());
        m_backend->answer(threeRows());
        QVERIFY(load());
        // Matching ignores letter case: "RECEIVE" finds the two received rows; "us" then finds
        // only the USDT one, t2.
        vm()->searchTransaction(QStringLiteral("RECEIVE"));
        QCOMPARE(ids(vm()->searchTransactionList()), (QStringList{"t2", "t3"}));
        QCOMPARE(vm()->rows()->rowCount(), 2);
        vm()->searchTransaction(QStringLiteral("us"));
        QCOMPARE(ids(vm()->searchTransactionList()), (QStringList{"t2"}));
        vm()->searchTransaction(QStringLiteral("nothing"));
        QCOMPARE(vm()->rows()->rowCount(), 0);
        QVERIFY(vm()->showTable()); // an empty table, not the empty-history image
        // An empty query brings back the full list of three.
        vm()->searchTransaction(QString());
        QCOMPARE(vm()->rows()->rowCount(), 3);

        // With a filter applied, emptying the search shows the filtered list again.
        vm()->transactionTypeFilter(0);
        // Type 0 is "Sent"; closing the dialog applies it and leaves t1, so an emptied search then
        // shows that one row, not all three.
        vm()->closeTypeDialog();
        QCOMPARE(ids(vm()->transactionList()), (QStringList{"t1"}));
        vm()->searchTransaction(QStringLiteral("e"));
        vm()->searchTransaction(QString());
        QCOMPARE(vm()->rows()->rowCount(), 1);
    }

    // The search result stays on the table across a new load, as the transactions it
    // found: a longer or a shorter new list changes neither its rows nor what a tap
    // on them opens, and the next keystroke searches the new list.
    void searchResultStaysAcrossAReload_data()
    {
        QTest::addColumn<QByteArray>("reloaded");
        QTest::addColumn<QStringList>("searchedAgain"); // "receive" on the new list
        QTest::newRow("a longer list")
            << answer({row("n1", "receive", "BTC", "Bitcoin", "btc", "coin", "", kT + 3000, "x"),
                       row("n2", "send", "BTC", "Bitcoin", "btc", "coin", "", kT + 2000, "y"),
                       row("n3", "send", "BTC", "Bitcoin", "btc", "coin", "", kT + 1000, "z"),
                       row("t1", "send", "BTC", "Bitcoin", "btc", "coin", "", kT, "a"),
                       row("t2", "receive", "USDT", "Ethereum", "eth", "token", "ERC20", kT - 1000, "b"),
                       row("t3", "receive", "ETH", "Ethereum", "eth", "coin", "", kT - 2000, "c")})
            << QStringList{"n1", "t2", "t3"};
        QTest::newRow("a shorter list")
            << answer({row("t1", "send", "BTC", "Bitcoin", "btc", "coin", "", kT, "a")}) << QStringList{};
        QTest::newRow("an empty list") << answer({}) << QStringList{};
    }

    void searchResultStaysAcrossAReload()
    {
        QFETCH(QByteArray, reloaded);
        QFETCH(QStringList, searchedAgain);
        m_backend->answer(threeRows());
        QVERIFY(load());
        vm()->searchTransaction(QStringLiteral("receive"));
        QCOMPARE(vm()->rows()->rowCount(), 2);

        m_backend->answer(reloaded);
        QVERIFY(load());
        // Still the two records found before the reload, whatever the new list holds; their amount
        // texts come from those records.
        QCOMPARE(ids(vm()->searchTransactionList()), (QStringList{"t2", "t3"}));
        QCOMPARE(vm()->rows()->rowCount(), 2);
        TransactionRowsModel *rows = vm()->rows();
        QCOMPARE(rows->data(rows->index(0), TransactionRowsModel::AmountTextRole).toString(), QStringLiteral("+0.50 USDT"));
        QCOMPARE(rows->data(rows->index(1), TransactionRowsModel::AmountTextRole).toString(), QStringLiteral("+0.5 eth"));
        // Each row opens the record it shows; closing the details clears the highlight before the
        // next row opens.
        for (int row = 0; row < 2; ++row) {
            QVERIFY(vm()->openDetails(row));
            QCOMPARE(vm()->currencyTransactionModel()->trId, row == 0 ? QStringLiteral("t2") : QStringLiteral("t3"));
            TransactionDetailsState(vm()).close();
        }

        // A new query searches the new list: in the longer one "receive" finds n1 beside t2 and
        // t3, in the shorter and empty ones nothing.
        vm()->searchTransaction(QStringLiteral("receiv"));
        vm()->searchTransaction(QStringLiteral("receive"));
        QCOMPARE(ids(vm()->searchTransactionList()), searchedAgain);
        QCOMPARE(vm()->rows()->rowCount(), int(searchedAgain.size()));
        // An emptied search shows the whole new list.
        vm()->searchTransaction(QString());
        QCOMPARE(vm()->rows()->rowCount(), int(vm()->allTransactionList().size()));
    }

    // Works without a load, as pending edits need no history. Choosing type 1 and then 0 leaves
    // one type entry, the latest, and period 2 reads "last year", lowered.
    void pendingEntries()
    {
        TransactionViewModel &m = *vm();
        m.transactionTypeFilter(1);
        m.transactionTypeFilter(0);
        QCOMPARE(m.pending().entries.size(), 1);
        QCOMPARE(*m.pending().entries.first()->typeText, QStringLiteral("Sent"));
        QCOMPARE(m.pendingTypeIndex(), 0);
        m.transactionDatePeriodFilter(2);
        QCOMPARE(*m.pending().entries.last()->periodText, QStringLiteral("last year"));

        // A range picked in two taps leaves the start-only entry beside the whole one.
        m.setPendingRange(QDate(2025, 3, 1), QDate());
        m.setPendingRange(QDate(2025, 3, 1), QDate(2025, 3, 10));
        // The third call replaces the whole entry and keeps the start-only one, so one of each
        // remains and the whole one starts on 2 March.
        m.setPendingRange(QDate(2025, 3, 2), QDate(2025, 3, 12));
        int starts = 0, whole = 0;
        for (const auto &e : m.pending().entries) {
            if (e->filterType != FilterType::startAndEndDate)
                continue;
            (e->endDate ? whole : starts) += 1;
            if (e->endDate)
                QCOMPARE(e->startDate->date(), QDate(2025, 3, 2));
        }
        QCOMPARE(starts, 1);
        QCOMPARE(whole, 1);
        // The lead joins both dates as "dd, MMMM yyyy" with "  >>  " between them.
        QCOMPARE(m.dateChipLead(), QStringLiteral("Date Range: 02, March 2025  >>  12, March 2025"));
        QCOMPARE(m.dateChipValue(), QString()); // a range hides the period on the chip

        // Each call toggles one currency: two picks give two, picking both again removes them and
        // the currency entry with them.
        m.transactionSelectedCurrenciesFilter(1);
        m.transactionSelectedCurrenciesFilter(0);
        QCOMPARE(m.pending().currencies.size(), 2);
        m.transactionSelectedCurrenciesFilter(1);
        m.transactionSelectedCurrenciesFilter(0);
        QVERIFY(m.pending().currencies.isEmpty());
        for (const auto &e : m.pending().entries)
            QVERIFY(e->filterType != FilterType::selectedCurrencies);
        // Nothing applies before a dialog closes.
        QVERIFY(m.applied().entries.isEmpty());
    }

    void dialogsApplyOnClose()
    {
        m_backend->answer(threeRows());
        QVERIFY(load());
        TransactionViewModel &m = *vm();
        QSignalSpy lists(&m, &TransactionViewModel::transactionListChanged);
        m.closeTypeDialog(); // nothing chosen, nothing applied: nothing happens
        m.closeCurrencyDialog();
        QCOMPARE(lists.count(), 0);

        m.transactionSelectedCurrenciesFilter(1); // Ethereum: the coin and the token on its chain
        m.closeCurrencyDialog();
        QCOMPARE(ids(m.transactionList()), (QStringList{"t2", "t3"}));
        QCOMPARE(m.currencyChipLead(), QStringLiteral("Currency: "));
        // startEditing opens the next round of edits; type 1 is Received, and both Ethereum rows
        // are received, so the list stays t2, t3.
        m.startEditing();
        m.transactionTypeFilter(1);
        m.closeTypeDialog();
        QCOMPARE(ids(m.transactionList()), (QStringList{"t2", "t3"}));
        QCOMPARE(m.typeChipLead() + m.typeChipValue(), QStringLiteral("Transaction type: Received"));

        // Clearing one kind keeps the other in force, and t2 and t3 are both received; with the
        // type cleared too all three return and the chip shows its bare lead.
        m.clearCurrencyFilter();
        QCOMPARE(ids(m.transactionList()), (QStringList{"t2", "t3"}));
        m.clearTypeFilter();
        QCOMPARE(ids(m.transactionList()), (QStringList{"t1", "t2", "t3"}));
        QCOMPARE(m.typeChipLead(), QStringLiteral("Transaction type"));

        // The date chip clears the range and the period together.
        m.startEditing();
        // Period 0 and a 2020 range must both hold, and no record is from 2020, so the list
        // empties.
        m.transactionDatePeriodFilter(0);
        m.setPendingRange(QDate(2020, 1, 1), QDate(2020, 1, 2));
        m.closeDateDialog();
        QVERIFY(m.transactionList()->isEmpty());
        QVERIFY(m.showTable()); // filters that find nothing keep the bar to remove them
        // One call clears the range and the period; the test expects periodIndex back at 10.
        m.clearDateFilters();
        QVERIFY(m.applied().entries.isEmpty());
        QCOMPARE(m.applied().periodIndex, 10);
        QVERIFY(!m.applied().startDate && !m.pending().endDate);
        QCOMPARE(m.rows()->rowCount(), 3);

        // Filters survive a new load and are run on the new list.
        m.transactionTypeFilter(0);
        // Type 0, Sent, applied before the reload keeps only n1 of the new two.
        m.closeTypeDialog();
        m_backend->answer(answer({row("n1", "send", "BTC", "Bitcoin", "btc", "coin", "", kT, "x"),
                                  row("n2", "receive", "BTC", "Bitcoin", "btc", "coin", "", kT, "y")}));
        QVERIFY(load());
        QCOMPARE(ids(m.transactionList()), (QStringList{"n1"}));
    }

    void rowsAndDetails()
    {
        // Row 2, DOGE, has no currency in the session.
        m_backend->answer(answer({row("t1", "send", "BTC", "Bitcoin", "btc", "coin", "", kT, "a"),
                                  row("t2", "receive", "USDT", "Ethereum", "eth", "token", "ERC20", kT, "b"),
                                  row("t3", "receive", "DOGE", "Dogecoin", "doge", "coin", "", kT, "c")}));
        QVERIFY(load());
        TransactionRowsModel *rows = vm()->rows();
        const auto at = [rows](int r, int role) { return rows->data(rows->index(r), role); };
        // The sent coin reads "0.5 btc" and the received token takes a sign and two decimals. The
        // token's coin icon is the first USDT currency's, and its network icon is Bitcoin's, the
        // first currency's.
        QCOMPARE(at(0, TransactionRowsModel::AmountTextRole).toString(), QStringLiteral("0.5 btc"));
        QCOMPARE(at(1, TransactionRowsModel::AmountTextRole).toString(), QStringLiteral("+0.50 USDT"));
        QCOMPARE(at(1, TransactionRowsModel::CoinIconRole).toString(), QStringLiteral("https://icons.example/usdt-a.png"));
        QCOMPARE(at(1, TransactionRowsModel::NetworkIconRole).toString(), QStringLiteral("https://icons.example/btc.png"));
        QCOMPARE(at(0, TransactionRowsModel::TypeLabelRole).toString(), QStringLiteral("Sent"));
        // The date is the record's local date, in English.
        QCOMPARE(at(0, TransactionRowsModel::DateTextRole).toString(),
                 QLocale(QLocale::English).toString(QDateTime::fromMSecsSinceEpoch(kT), QStringLiteral("dd MMMM yyyy")));

        // A token row takes the last currency with its code and network.
        QVERIFY(vm()->openDetails(1));
        // usdt-b, the last match, though the row showed usdt-a, the first.
        QCOMPARE(vm()->selectedCurrency()->icon, QStringLiteral("https://icons.example/usdt-b.png"));
        QCOMPARE(vm()->highlightedIndex(), std::optional<int>(1));
        QVERIFY(at(1, TransactionRowsModel::HighlightedRole).toBool());
        TransactionDetailsState details(vm());
        QVERIFY(details.valid());
        details.close();
        QCOMPARE(vm()->highlightedIndex(), std::nullopt);
        // No session currency for the row: nothing opens, the highlight stays as it was.
        QVERIFY(!vm()->openDetails(2));
        QCOMPARE(vm()->highlightedIndex(), std::nullopt);
    }

    void details_data()
    {
        QTest::addColumn<QByteArray>("changes");
        QTest::addColumn<QStringList>("expected");
        // expected: headline, counterpart label, value, at end, fee shown, fee, type, txid shown, explorer shown, status
        QTest::newRow("internal with a user name")
            << QByteArray(R"({"Type":"internal","userName":"bob"})")
            << QStringList{"Sent Amount", "To", "bob.korvalent", "1", "1", "0.0001 btc", "internal", "0", "0", "Successful"};
        // Internal rows name the user as name.korvalent when there is one, else the To address,
        // keep the Type text as sent, put the counterpart at the end and hide txid and explorer.
        QTest::newRow("internal without a user name")
            << QByteArray(R"({"Type":"Internal"})")
            << QStringList{"Sent Amount", "To", "0xto", "1", "1", "0.0001 btc", "Internal", "0", "0", "Successful"};
        // A receive turns headline and label to Received Amount and From, with the sender a, and
        // drops the fee row.
        QTest::newRow("external received: no fee row")
            << QByteArray(R"({"Category":"receive"})")
            << QStringList{"Received Amount", "From", "a", "0", "0", "0.0001 btc", "External", "1", "1", "Successful"};
        // Only lower-case "send" counts as sent for headline and counterpart here, while the fee
        // row still shows.
        QTest::newRow("SEND in capitals")
            << QByteArray(R"({"Category":"SEND"})")
            << QStringList{"Received Amount", "From", "a", "0", "1", "0.0001 btc", "External", "1", "1", "Successful"};
        // A zero fee still shows, as "0.0 btc", and an empty Trusted reads as Pending.
        QTest::newRow("a zero fee and a pending one")
            << QByteArray(R"({"Fee":0,"Trusted":""})")
            << QStringList{"Sent Amount", "To", "0xto", "0", "1", "0.0 btc", "External", "1", "1", "Pending"};
        // The fee shows without its sign.
        QTest::newRow("a negative fee")
            << QByteArray(R"({"Fee":-0.25})")
            << QStringList{"Sent Amount", "To", "0xto", "0", "1", "0.25 btc", "External", "1", "1", "Successful"};
    }

    void details()
    {
        QFETCH(QByteArray, changes);
        QFETCH(QStringList, expected);
        // Starts from a sent BTC coin row; update() overwrites only the top-level keys given in
        // changes.
        Json t = row("t1", "send", "BTC", "Bitcoin", "btc", "coin", "", kT, "a");
        t.update(Json::parse(changes.toStdString()));
        // The state reads the record and the currency set here, with no load.
        vm()->setCurrencyTransactionModel(*TransactionsModel::fromJson(t));
        vm()->setSelectedCurrency(currency("Bitcoin", "btc", "coin", "Bitcoin", "https://icons.example/btc.png"));
        const TransactionDetailsState d(vm());
        const QStringList got{d.headline(),
                              d.counterpartLabel(),
                              d.counterpartValue(),
                              d.counterpartAtEnd() ? "1" : "0",
                              d.showFee() ? "1" : "0",
                              d.feeText(),
                              d.typeText(),
                              d.showTxid() ? "1" : "0",
                              d.showExplorer() ? "1" : "0",
                              d.statusText()};
        QCOMPARE(got, expected);
        // The amount's code comes from Currency, upper case, while the fee uses Coin, lower case;
        // the network comes from the selected currency.
        QCOMPARE(d.amountText() + QLatin1Char(' ') + d.coinCode(), QStringLiteral("0.5 BTC"));
        QCOMPARE(d.network(), QStringLiteral("Bitcoin"));
    }

    // Only https with a non-empty host passes; another scheme, a missing host or no scheme fails.
    void links_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("safe");
        QTest::newRow("https with a host") << "https://etherscan.io/tx/0x1" << true;
        QTest::newRow("http") << "http://etherscan.io/tx/0x1" << false;
        QTest::newRow("no host") << "https:///tx" << false;
        QTest::newRow("a bare host") << "etherscan.io/tx/0x1" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("a file") << "file:///etc/passwd" << false;
        QTest::newRow("empty") << "" << false;
    }

    void links()
    {
        QFETCH(QString, address);
        QFETCH(bool, safe);
        QCOMPARE(TransactionViewModel::isSafeLink(address), safe);
    }

    // One token kept on two chains is two choices of the currency filter: each box
    // and the chip name its network, as the screen reader's names do.
    void currencyLabels_data()
    {
        // A coin takes its name; a token adds its network id upper-cased, else its network
        // upper-cased, else nothing; the type is compared in any case.
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("network");
        QTest::addColumn<QString>("networkId");
        QTest::addColumn<QString>("label");
        QTest::newRow("a coin by its name") << "coin" << "Bitcoin" << "btc" << "Bitcoin";
        QTest::newRow("a token with its chain's id") << "token" << "Ethereum" << "eth" << "USDT (ETH)";
        QTest::newRow("the kind in capitals") << "TOKEN" << "Tron" << "trx" << "USDT (TRX)";
        QTest::newRow("a token without an id names its network") << "token" << "Tron" << "" << "USDT (TRON)";
        QTest::newRow("a token naming no network") << "token" << "" << "" << "USDT";
    }

    void currencyLabels()
    {
        QFETCH(QString, type);
        QFETCH(QString, network);
        QFETCH(QString, networkId);
        QFETCH(QString, label);
        // Name and coin are fixed per kind; type, network and id come from the row.
        CurrencyModel c = currency(type == QLatin1String("coin") ? "Bitcoin" : "USDT", "usdt", "", "", "");
        c.type = type;
        c.network = network;
        c.networkId = networkId;
        QCOMPARE(TransactionViewModel::currencyLabel(c), label);
    }

    // A new session replaces init's, three currencies each with a network id.
    void currencyOptionsTellTokensApart()
    {
        Session s;
        s.currencyList = {currency("Bitcoin", "btc", "coin", "Bitcoin", ""), currency("USDT", "usdt", "token", "Ethereum", ""),
                          currency("USDT", "usdt", "token", "Tron", "")};
        s.currencyList[0].networkId = QStringLiteral("btc");
        s.currencyList[1].networkId = QStringLiteral("eth");
        s.currencyList[2].networkId = QStringLiteral("trx");
        m_backend->app->sessionCubit()->onUpdateSession(s);
        QStringList labels;
        for (const QVariant &option : vm()->currencyOptions())
            labels << option.toMap().value(QStringLiteral("label")).toString();
        QCOMPARE(labels, (QStringList{"Bitcoin", "USDT (ETH)", "USDT (TRX)"}));
        // Option 2 is the Tron token; the applied chip item and its spoken name carry the option's
        // label.
        vm()->transactionSelectedCurrenciesFilter(2);
        vm()->closeCurrencyDialog();
        QCOMPARE(vm()->currencyChipItems().value(0).toMap().value(QStringLiteral("label")).toString(),
                 QStringLiteral("USDT (TRX)"));
        QCOMPARE(vm()->currencyChipSpoken(), QStringLiteral("USDT (TRX)"));
    }

    void lookups()
    {
        // Anything not a receive reads as Sent, as "exchange" shows, and letter case is ignored.
        QCOMPARE(TransactionViewModel::getCategoryText(QStringLiteral("SEND")), QStringLiteral("Sent"));
        QCOMPARE(TransactionViewModel::getCategoryText(QStringLiteral("Receive")), QStringLiteral("Received"));
        QCOMPARE(TransactionViewModel::getCategoryText(QStringLiteral("exchange")), QStringLiteral("Sent"));
        // The picture is chosen by category in any case: send, NFT, card and receive each have
        // their own.
        QCOMPARE(TransactionViewModel::transactionImageText(QStringLiteral("SEND")), QStringLiteral("assets/images/buy-icon.png"));
        QCOMPARE(TransactionViewModel::transactionImageText(QStringLiteral("NFT buy")), QStringLiteral("assets/images/nft-icon.png"));
        QCOMPARE(TransactionViewModel::transactionImageText(QStringLiteral("Card")), QStringLiteral("assets/images/cards-icon.png"));
        QCOMPARE(TransactionViewModel::transactionImageText(QStringLiteral("receive")), QStringLiteral("assets/images/deposit-icon.png"));
        const QList<CurrencyModel> list = m_backend->app->sessionCubit()->session().currencyList;
        // Network names match currency names in any case; an unknown one gives the first
        // currency's icon, Bitcoin's, and an empty list an empty string.
        QCOMPARE(TransactionViewModel::getNetworkImage(QStringLiteral("ETHEREUM"), list), QStringLiteral("https://icons.example/eth.png"));
        QCOMPARE(TransactionViewModel::getNetworkImage(QStringLiteral("Solana"), list), QStringLiteral("https://icons.example/btc.png"));
        QCOMPARE(TransactionViewModel::getNetworkImage(QStringLiteral("Solana"), {}), QString());
        // Coin codes match in any case.
        QCOMPARE(TransactionViewModel::getCoinImage(QStringLiteral("ETH"), list), QStringLiteral("https://icons.example/eth.png"));
    }
};

QTEST_MAIN(TestTransactionViewModel)
#include "tst_transaction_view_model.moc"
