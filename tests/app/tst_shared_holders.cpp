#include "../presentation/screens/auth/canned_backend.h"

#include "app_shell.h"
#include "bloc/session_cubit.h"
#include "data/models/session.h"
#include "presentation/screens/dashboard/dashboard_view_model.h"
#include "presentation/screens/dashboard/home/home_view_model.h"
#include "presentation/screens/dashboard/transactions/transaction_view_model.h"
#include "shared_holders.h"

#include <QSignalSpy>
#include <QStandardPaths>

using namespace CannedTest;

namespace {

const QByteArray kTwoRows = R"({"status":1,"list":[
    {"TrID":"t1","From":"a","To":"0xto","Amount":0.5,"Time":1740000000000,"Category":"send","Fee":0.0001,
     "Currency":"BTC","CoinName":"Bitcoin","Coin":"btc","userName":"","Type":"","AssetType":"coin",
     "AssetNetwork":"","FullAmount":0.5},
    {"TrID":"t2","From":"b","To":"0xto","Amount":0.5,"Time":1739999999000,"Category":"receive","Fee":0.0001,
     "Currency":"ETH","CoinName":"Ethereum","Coin":"eth","userName":"","Type":"","AssetType":"coin",
     "AssetNetwork":"","FullAmount":0.5}]})";

CurrencyModel coin(const char *code, const char *name)
{
    CurrencyModel c;
    c.coin = QString::fromLatin1(code);
    c.name = QString::fromLatin1(name);
    c.type = QStringLiteral("coin");
    c.network = c.name;
    return c;
}

QStringList ids(const std::optional<QList<TransactionsModel>> &list)
{
    QStringList out;
    for (const TransactionsModel &t : list.value_or(QList<TransactionsModel>()))
        out << t.trId;
    return out;
}

} // namespace

// What the screens tell each other through the holders beneath them, with the shell
// and a canned backend but no view: the home page follows the session holder, the
// history answers the reloads and loads asked of its holder, and the currency whose
// details open is marked on the home table.
class TestSharedHolders : public QObject {
    Q_OBJECT

    std::unique_ptr<CannedBackend> m_backend;

    HistoryHolder *history() { return AppShell::registeredHolder<HistoryHolder>(); }
    TransactionViewModel *registeredHistory()
    {
        return AppShell::registeredViewModel<TransactionViewModel>(AppShell::IfNone::none);
    }
    bool settle()
    {
        return QTest::qWaitFor([this] { return m_backend->inFlight() == 0; }, 5000)
            && QTest::qWaitFor([] { return !appRouter()->hasDialog(QStringLiteral("LoadingDialog")); }, 5000);
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { m_backend = std::make_unique<CannedBackend>(); }
    void cleanup() { m_backend.reset(); }

    // Whoever updates the session, the home page shows it at once, once per update.
    void homeShowsEachSessionTheHolderHolds()
    {
        HomeViewModel *home = AppShell::registeredViewModel<HomeViewModel>();
        QVERIFY(home);
        QSignalSpy shown(home, &HomeViewModel::sessionShown);
        Session session;
        session.accountValueInDollar = Number::real(1234.5);
        session.currencyList = {coin("btc", "Bitcoin"), coin("eth", "Ethereum")};
        m_backend->app->sessionCubit()->onUpdateSession(session);
        QCOMPARE(shown.count(), 1);
        QCOMPARE(home->totalText(), QStringLiteral("$1,234.5"));
        QCOMPARE(home->currencies()->rowCount(), 2);

        session.accountValueInDollar = Number::integer(0);
        session.currencyList.clear();
        m_backend->app->sessionCubit()->onUpdateSession(session);
        QCOMPARE(shown.count(), 2);
        QCOMPARE(home->totalText(), QStringLiteral("$0"));
        QCOMPARE(home->currencies()->rowCount(), 0);
    }

    // A reload is asked of the holder: a history never made stays unmade (it loads
    // when its page opens); a made one loads once, however often it is asked while
    // its load is on its way.
    void aReloadReachesOnlyAHistoryAlreadyMade()
    {
        history()->requestReload();
        QVERIFY(settle());
        QCOMPARE(registeredHistory(), nullptr);
        QCOMPARE(m_backend->requestCount(), 0);

        TransactionViewModel *vm = AppShell::registeredViewModel<TransactionViewModel>();
        QVERIFY(vm);
        QSignalSpy loaded(vm, &TransactionViewModel::historyLoaded);
        m_backend->answer(kTwoRows);
        m_backend->answer(kTwoRows);
        history()->requestReload();
        QVERIFY(vm->loading());
        history()->requestReload();
        QVERIFY(loaded.wait(5000));
        QVERIFY(settle());
        QCOMPARE(m_backend->requestCount(), 1);
        QCOMPARE(ids(vm->transactionList()), (QStringList{"t1", "t2"}));
    }

    // A load asked of the holder (a beneficiary's shared history) makes the history
    // when the dashboard serves the holder, and its list and the end of each load
    // reach whoever reads the holder. Without the dashboard nothing is made.
    void theDashboardMakesTheHistoryALoadAsksFor()
    {
        history()->requestLoad();
        QVERIFY(settle());
        QCOMPARE(registeredHistory(), nullptr);
        QVERIFY(!history()->loaded());

        DashboardViewModel *dashboard = AppShell::registeredViewModel<DashboardViewModel>();
        QVERIFY(dashboard);
        QSignalSpy loaded(history(), &HistoryHolder::historyLoaded);
        m_backend->answer(kTwoRows);
        history()->requestLoad();
        TransactionViewModel *vm = registeredHistory();
        QVERIFY(vm);
        QCOMPARE(dashboard->transactionViewModel(), vm);
        QCOMPARE(history()->viewModel(), vm);
        QVERIFY(loaded.wait(5000));
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(ids(history()->loaded()), (QStringList{"t1", "t2"}));

        // A failed load keeps the list, and still ends.
        history()->requestLoad();
        QVERIFY(loaded.wait(5000));
        QCOMPARE(ids(history()->loaded()), (QStringList{"t1", "t2"}));
        QVERIFY(settle());
        QCOMPARE(m_backend->requestCount(), 2);
    }

    // The details of a currency opening mark it on the home table; their close icon
    // takes the mark away a little later.
    void theOpenCurrencyIsMarkedOnTheHomeTable()
    {
        HomeViewModel *home = AppShell::registeredViewModel<HomeViewModel>();
        QVERIFY(home);
        const CurrencyModel eth = coin("eth", "Ethereum");
        CurrencyDetailsHolder *details = AppShell::registeredHolder<CurrencyDetailsHolder>();
        details->detailsOpening(eth);
        QCOMPARE(home->selectedCurrencyBloc().data(), std::optional<CurrencyModel>(eth));
        details->detailsClosedByIcon();
        QCOMPARE(home->selectedCurrencyBloc().data(), std::optional<CurrencyModel>(eth));
        QTRY_COMPARE(home->selectedCurrencyBloc().data(), std::optional<CurrencyModel>());
    }
};

QTEST_MAIN(TestSharedHolders)
#include "tst_shared_holders.moc"
