#include "dashboard_fixture.h"

#include "data/api/api_client.h"

#include "presentation/screens/dashboard/market/market_view_model.h"
#include "presentation/screens/dashboard/news/news_view_model.h"
#include "presentation/screens/dashboard/send/send_view_model.h"

#include <QtQml/qqmlextensionplugin.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(KorvalentPlugin)

using DashboardTest::Harness;
using FrontDoorTest::kAlice;
using FrontDoorTest::kPassword;

namespace {

// The value the request sent under the session's name; null when it sent none.
QString sessionValue(const BackendDouble::Request &request)
{
    for (const QByteArray &pair : request.header("Cookie").split(';')) {
        const QByteArray trimmed = pair.trimmed();
        if (trimmed.startsWith("REAXMQTNZ="))
            return QString::fromLatin1(trimmed.mid(10));
    }
    return QString();
}

} // namespace

// The backend behind a sticky load balancer, whose cookie comes with every
// answer: alone, or beside the session's, before it or after it. A user signs
// in on a fresh install and goes through the market, the news, the history and
// a send; the session holds throughout.
class TestBalancerFlows : public QObject {
    Q_OBJECT

    std::unique_ptr<Harness> m_h;

    bool waitForLoaded(const QString &page, const std::function<bool()> &loaded)
    {
        return m_h->waitFor(page) && QTest::qWaitFor(loaded, 15000);
    }

private slots:
    void init() { m_h = std::make_unique<Harness>(); }

    void cleanup()
    {
        const bool clean = m_h->qmlClean();
        const QByteArray report = m_h->qmlReport();
        m_h.reset();
        QVERIFY2(clean, report.constData());
    }

    void theSessionHoldsBehindABalancer_data()
    {
        QTest::addColumn<QByteArray>("balancer");
        QTest::addColumn<bool>("first");
        const QByteArray route = "LBROUTE=node-7; Path=/";
        const QByteArray alb = "AWSALB=q2Jx8m7ZtR0kVbW4yN1cE5fG9hL3pS6dA+Ue/oTi; Path=/";
        QTest::newRow("route after the backend's cookie") << route << false;
        QTest::newRow("route before the backend's cookie") << route << true;
        QTest::newRow("AWSALB after the backend's cookie") << alb << false;
        QTest::newRow("AWSALB before the backend's cookie") << alb << true;
    }

    void theSessionHoldsBehindABalancer()
    {
        QFETCH(QByteArray, balancer);
        QFETCH(bool, first);
        BackendDouble &backend = m_h->backend();
        backend.setBalancerCookie(balancer, first ? BackendDouble::BalancerPlacement::beforeBackend
                                                  : BackendDouble::BalancerPlacement::afterBackend);
        QStringList routes;
        QObject watch;
        QObject::connect(appRouter(), &AppRouter::stackChanged, &watch, [&routes] { routes << appRouter()->paths(); });

        // A fresh install whose last user signed out: the start leads to sign-in.
        Utils::setCredentials(Utils::CredentialsRecord::encode(QStringLiteral("0"), QStringLiteral("Centralized")));
        FrontDoorTest::waitForStore();
        QVERIFY(m_h->startShell(1280, 720));
        QVERIFY(m_h->waitFor(QStringLiteral("loginPage")));
        // The start's own request was answered with the balancer's cookie alone.
        QVERIFY(backend.requestCount(QStringLiteral("status")) >= 1);
        QVERIFY(m_h->typeInto(QStringLiteral("emailFieldInput"), kAlice));
        QVERIFY(m_h->typeInto(QStringLiteral("passwordFieldInput"), kPassword));
        QVERIFY(m_h->click(QStringLiteral("signInButton")));
        QVERIFY(m_h->waitFor(QStringLiteral("dashboardPage"), 10000));
        QVERIFY(m_h->waitUntilFadedIn());

        QVERIFY(m_h->choosePage(QStringLiteral("Market")));
        QVERIFY(waitForLoaded(QStringLiteral("marketPage"), [] {
            auto *vm = AppShell::registeredViewModel<MarketViewModel>(AppShell::IfNone::none);
            return vm && vm->hasRows();
        }));
        QVERIFY(m_h->choosePage(QStringLiteral("News")));
        // The news's first load holds the loading dialog over the shell until its answer
        // is in: the request alone having arrived, the menu is not yet to be had.
        QVERIFY(waitForLoaded(QStringLiteral("newsPage"), [] {
            auto *vm = AppShell::registeredViewModel<NewsViewModel>(AppShell::IfNone::none);
            return vm && vm->isLoaded() && !appRouter()->hasDialog(QStringLiteral("LoadingDialog"));
        }));
        QVERIFY(backend.requestCount(QStringLiteral("news")) >= 1);
        QVERIFY(m_h->choosePage(QStringLiteral("Transactions")));
        QVERIFY(m_h->waitFor(QStringLiteral("transactionsPage")));
        QTRY_VERIFY_WITH_TIMEOUT(backend.requestCount(QStringLiteral("listRawTransactions")) >= 1, 10000);

        SendViewModel::openSendDialog(QStringLiteral("eth"), QStringLiteral("coin"), QStringLiteral("Ethereum"),
                                      TransactionType::send);
        QVERIFY(m_h->waitFor(QStringLiteral("sendPage")));
        QVERIFY(m_h->clickDrawn(QStringLiteral("internalTab")));
        QVERIFY(m_h->clickDrawn(QStringLiteral("sendUsernameField")));
        QuickTestUtils::typeText(m_h->window(), QStringLiteral("bob"));
        QVERIFY(m_h->clickDrawn(QStringLiteral("sendAmountField")));
        QuickTestUtils::typeText(m_h->window(), QStringLiteral("0.1"));
        QTRY_COMPARE_WITH_TIMEOUT(AppShell::registeredViewModel<SendViewModel>(AppShell::IfNone::none)->quoteStatus(), 1, 8000);
        QVERIFY(m_h->clickDrawn(QStringLiteral("sendContinueButton")));
        QVERIFY(m_h->waitFor(QStringLiteral("sendSummaryDialog")));
        // Confirm acts once the summary has been on show for its presentation delay.
        QTRY_VERIFY_WITH_TIMEOUT(AppShell::registeredViewModel<SendViewModel>(AppShell::IfNone::none)->confirmReady(), 3000);
        QVERIFY(m_h->clickDrawn(QStringLiteral("summaryConfirmButton")));
        QVERIFY(m_h->waitFor(QStringLiteral("summarySuccessful"), 10000));
        QCOMPARE(backend.requestCount(QStringLiteral("sendCoins")), 1);

        const QList<BackendDouble::Request> all = backend.requests();
        int signIn = -1;
        for (int i = 0; i < all.size(); ++i) {
            if (all.at(i).operation == QLatin1String("staticLoginUser"))
                signIn = i;
        }
        QVERIFY(signIn >= 0 && signIn + 1 < all.size());
        // Sign-in went out with nothing of the balancer's: no session was stored yet.
        QCOMPARE(sessionValue(all.at(signIn)), QStringLiteral("null"));
        // Every request since carried the session the sign-in gave.
        QString session;
        QStringList operations;
        for (int i = signIn + 1; i < all.size(); ++i) {
            const BackendDouble::Request &r = all.at(i);
            if (r.method != "POST")
                continue;
            operations << r.operation;
            if (session.isEmpty()) {
                session = sessionValue(r);
                QCOMPARE(backend.sessionAccount(session), kAlice);
            }
            QVERIFY2(sessionValue(r) == session,
                     qPrintable(QStringLiteral("%1 went out with %2").arg(r.operation, QString::fromLatin1(r.header("Cookie")))));
        }
        for (const char *needed : {"listCoins", "news", "listRawTransactions", "sendCoins"})
            QVERIFY2(operations.contains(QLatin1String(needed)), needed);
        QVERIFY(backend.hasLiveSession(kAlice));
        for (const QString &path : std::as_const(routes))
            QVERIFY2(!path.contains(QLatin1String("user-validation")), qPrintable(routes.join(QLatin1Char(' '))));
        QVERIFY(!m_h->find(QStringLiteral("lockPasscodeField"), false));
        QCOMPARE(appRouter()->paths().value(0), QStringLiteral("/dashboard-route"));
        for (const QString &path : appRouter()->paths())
            QVERIFY2(!path.contains(QLatin1String("user-validation")), qPrintable(path));
    }

    // A session cookie larger than a browser would keep (4 KB, name and value
    // together), set after the session's own by something in front of the backend:
    // the client keeps the session it has, and every request after it carries that.
    void anOversizedSessionCookieIsNotTaken_data()
    {
        QTest::addColumn<int>("valueBytes");
        QTest::newRow("64 KB") << 64 * 1024;
        QTest::newRow("one byte over 4 KB") << ApiClient::kMaxCookieBytes - int(qstrlen(ApiClient::kCookieName)) + 1;
    }

    void anOversizedSessionCookieIsNotTaken()
    {
        QFETCH(int, valueBytes);
        BackendDouble &backend = m_h->backend();
        QVERIFY(m_h->signInToDashboard());
        const int signedIn = int(backend.requests().size());
        backend.setBalancerCookie("REAXMQTNZ=" + QByteArray(valueBytes, 'x') + "; Path=/");
        QVERIFY(m_h->choosePage(QStringLiteral("Market")));
        QVERIFY(waitForLoaded(QStringLiteral("marketPage"), [] {
            auto *vm = AppShell::registeredViewModel<MarketViewModel>(AppShell::IfNone::none);
            return vm && vm->hasRows();
        }));
        backend.setBalancerCookie(QByteArray());
        QVERIFY(m_h->choosePage(QStringLiteral("News")));
        QVERIFY(waitForLoaded(QStringLiteral("newsPage"), [] {
            auto *vm = AppShell::registeredViewModel<NewsViewModel>(AppShell::IfNone::none);
            return vm && vm->isLoaded() && !appRouter()->hasDialog(QStringLiteral("LoadingDialog"));
        }));

        const QList<BackendDouble::Request> all = backend.requests();
        QStringList operations;
        for (int i = signedIn; i < all.size(); ++i) {
            const BackendDouble::Request &r = all.at(i);
            if (r.method != "POST")
                continue;
            operations << r.operation;
            QVERIFY2(r.header("Cookie").size() <= ApiClient::kMaxCookieBytes,
                     qPrintable(QStringLiteral("%1 went out with a Cookie header of %2 bytes")
                                    .arg(r.operation)
                                    .arg(r.header("Cookie").size())));
            QVERIFY2(backend.sessionAccount(sessionValue(r)) == kAlice, qPrintable(r.operation));
        }
        QVERIFY2(operations.contains(QLatin1String("listCoins")) && operations.contains(QLatin1String("news")),
                 qPrintable(operations.join(QLatin1Char(' '))));
        QVERIFY(backend.hasLiveSession(kAlice));
        QCOMPARE(appRouter()->paths().value(0), QStringLiteral("/dashboard-route"));
    }
};

QTEST_MAIN(TestBalancerFlows)
#include "tst_balancer_flows.moc"
