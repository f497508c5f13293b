/*
 * Checks AppRouter, the model behind navigation: each route's path and page, push, replace,
 * replaceAll and pop on the page stack, dialogs opened over the top page and closed by handle, the
 * covered flag each row reports and the arguments the lock screen is built with. The router is
 * shared, so init resets it before every slot and each starts on the splash page alone.
 */
#include "presentation/routes/app_router.h"

#include <QSignalSpy>
#include <QTest>

class TestAppRouter : public QObject {
    Q_OBJECT
private slots:
    // Without this reset each slot would start on whatever stack the previous one left.
    void init() { appRouter()->resetToInitial(); }

    void paths_data()
    {
        QTest::addColumn<int>("route");
        QTest::addColumn<QString>("path");
        QTest::newRow("splash") << int(AppRouter::SplashRoute) << "/";
        QTest::newRow("onboard") << int(AppRouter::OnboardRoute) << "/onboard-route";
        QTest::newRow("dashboard") << int(AppRouter::DashboardRoute) << "/dashboard-route";
        QTest::newRow("auth") << int(AppRouter::AuthRoute) << "/auth-route";
        QTest::newRow("lock") << int(AppRouter::UserValidationRoute) << "/user-validation-route";
        QTest::newRow("passcode") << int(AppRouter::UserForgetPasscodeRoute) << "/user-forget-passcode-route";
        QTest::newRow("username") << int(AppRouter::UserForgetUsermameRoute) << "/user-forget-usermame-route";
        QTest::newRow("offline") << int(AppRouter::InternetConnectionRoute) << "/internet-connection-route";
    }
    void paths()
    {
        QFETCH(int, route);
        QFETCH(QString, path);
        QCOMPARE(AppRouter::routePath(AppRouter::Route(route)), path);
        // After init the splash is already the only page, so only the other routes are put on top
        // by replace.
        if (route != AppRouter::SplashRoute) {
            appRouter()->replace(AppRouter::Route(route));
            QCOMPARE(appRouter()->currentPath(), path);
        }
        QVERIFY(appRouter()->isOnTop(AppRouter::Route(route)));
        // A dialog over the page leaves the page on top.
        appRouter()->showDialog(QUrl(QStringLiteral("qrc:/Korvalent/presentation/common_widgets/LoadingDialog.qml")));
        QVERIFY(appRouter()->isOnTop(AppRouter::Route(route)));
        // isOnTop is false for a route never put on the stack; TransactionsRoute is also absent
        // from the route table.
        QCOMPARE(appRouter()->isOnTop(AppRouter::TransactionsRoute), false);
    }

    void tableHoldsEightRoutesEachWithAPage()
    {
        const auto table = AppRouter::routeTable();
        // The table holds the eight routes of paths_data; TransactionsRoute has no entry and so no
        // page source.
        QCOMPARE(table.size(), 8);
        QVERIFY(!table.contains(AppRouter::TransactionsRoute));
        for (auto r : table)
            QVERIFY(AppRouter::pageSource(r).isValid());
    }

    void startsOnTheSplashAlone()
    {
        // paths() lists the stack from the bottom; with one page and no dialog nothing can be
        // popped.
        QCOMPARE(appRouter()->paths(), QStringList{"/"});
        QVERIFY(!appRouter()->canPop());
    }

    void replaceKeepsPagesBelowAndTakesDialogsAlong()
    {
        AppRouter *r = appRouter();
        r->push(AppRouter::AuthRoute);
        const int loading = r->showDialog(QUrl(QStringLiteral("qrc:/x/LoadingDialog.qml")));
        QVERIFY(r->isOpen(loading));
        QVERIFY(r->canPop());
        QCOMPARE(r->currentPath(), QStringLiteral("/auth-route"));

        // replace swaps only the top page, keeping "/" beneath, and closes the loading dialog
        // shown over the page it replaces.
        r->replace(AppRouter::DashboardRoute);
        QVERIFY(!r->isOpen(loading));
        QCOMPARE(r->paths(), (QStringList{"/", "/dashboard-route"}));
    }

    void replaceNeverEmptiesTheStack()
    {
        AppRouter *r = appRouter();
        r->replace(AppRouter::OnboardRoute);
        QCOMPARE(r->paths(), QStringList{"/onboard-route"});
        // Popping the only page leaves it in place: the stack still holds one row.
        r->pop();
        QCOMPARE(r->rowCount(), 1);
    }

    void canPopWithADialogOverTheOnlyPage()
    {
        AppRouter *r = appRouter();
        const int h = r->showDialog(QUrl(QStringLiteral("qrc:/x/D.qml")));
        // A dialog over the only page makes canPop true, and pop then closes that dialog rather
        // than the page.
        QVERIFY(r->canPop());
        QCOMPARE(r->currentPath(), QStringLiteral("/"));
        r->pop();
        QVERIFY(!r->isOpen(h));
        QVERIFY(!r->canPop());
    }

    void closeDialogByHandleLeavesOthers()
    {
        AppRouter *r = appRouter();
        const int a = r->showDialog(QUrl(QStringLiteral("qrc:/x/A.qml")));
        const int b = r->showDialog(QUrl(QStringLiteral("qrc:/x/B.qml")));
        QVERIFY(r->closeDialog(a));
        // A second close of the same handle returns false and leaves the other dialog open.
        QVERIFY(!r->closeDialog(a));
        QVERIFY(r->isOpen(b));
        QCOMPARE(r->dialogCount(), 1);
    }

    // The three moves that push: the offline screen, the recovery's lock screen and
    // the dashboard after sign-up leave the page below in place.
    void pushesKeepThePageBelow()
    {
        AppRouter *r = appRouter();
        r->replace(AppRouter::AuthRoute);
        r->push(AppRouter::InternetConnectionRoute);
        QVERIFY(r->currentPath().contains(QLatin1String("internet-connection")));
        r->push(AppRouter::UserValidationRoute);
        QVERIFY(r->currentPath().contains(QLatin1String("user-validation")));
        r->push(AppRouter::DashboardRoute);
        // Each push lands on the page before it, so pop uncovers the page just below the
        // dashboard.
        QCOMPARE(r->paths(), (QStringList{"/auth-route", "/internet-connection-route", "/user-validation-route",
                                          "/dashboard-route"}));
        r->pop();
        QCOMPARE(r->currentPath(), QStringLiteral("/user-validation-route"));
    }

    // A new session's first page: whatever was pushed beneath the top page goes too.
    void replaceAllLeavesTheNewPageAlone()
    {
        AppRouter *r = appRouter();
        r->replace(AppRouter::DashboardRoute);
        const int send = r->showDialog(QUrl(QStringLiteral("qrc:/x/Send.qml")));
        const int summary = r->showDialog(QUrl(QStringLiteral("qrc:/x/Summary.qml")));
        r->push(AppRouter::UserValidationRoute);
        const int loading = r->showDialog(QUrl(QStringLiteral("qrc:/x/LoadingDialog.qml")));
        // The spy starts after setup, so the single emission counted is replaceAll's own.
        QSignalSpy changed(r, &AppRouter::stackChanged);
        // replaceAll takes both pages and all three dialogs away at once and leaves one page,
        // which is then neither covered nor poppable.
        r->replaceAll(AppRouter::DashboardRoute);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(r->paths(), QStringList{"/dashboard-route"});
        QVERIFY(!r->isOpen(send) && !r->isOpen(summary) && !r->isOpen(loading));
        QVERIFY(!r->canPop());
        QCOMPARE(r->data(r->index(0), AppRouter::CoveredRole).toBool(), false);
        QCOMPARE(r->topPageIndex(), 0);
    }

    void lockScreenIsAlwaysBuiltForPasscodeAndCentralized()
    {
        AppRouter *r = appRouter();
        r->push(AppRouter::UserValidationRoute,
                {{"validationType", "biometric"}, {"walletType", "decentralized"}, {"key", "k"}});
        // The last row is the page just pushed; its PropertiesRole map holds what the page is
        // built with.
        const QVariantMap props = r->data(r->index(r->rowCount() - 1), AppRouter::PropertiesRole).toMap();
        // Whatever validationType and walletType the caller passes, the lock screen gets passcode
        // and centralized.
        QCOMPARE(props.value("validationType").toString(), QStringLiteral("passcode"));
        QCOMPARE(props.value("walletType").toString(), QStringLiteral("centralized"));
    }

    void argsTextForm()
    {
        UserValidationRouteArgs a;
        a.key = QStringLiteral("k1");
        // Only key is set, so the text shows the defaults of the other two fields.
        QCOMPARE(a.toString(),
                 QStringLiteral("UserValidationRouteArgs{key: k1, validationType: passcode, walletType: centralized}"));
    }

    void coveredPagesAreReported()
    {
        AppRouter *r = appRouter();
        r->push(AppRouter::AuthRoute);
        // A pushed page marks the one beneath it as covered; a dialog over row 1 does not.
        QCOMPARE(r->data(r->index(0), AppRouter::CoveredRole).toBool(), true);
        QCOMPARE(r->data(r->index(1), AppRouter::CoveredRole).toBool(), false);
        const int d = r->showDialog(QUrl(QStringLiteral("qrc:/x/D.qml")));
        QCOMPARE(r->data(r->index(1), AppRouter::CoveredRole).toBool(), false);
        r->closeDialog(d);
        QSignalSpy changed(r, &QAbstractItemModel::dataChanged);
        r->pop();
        // Popping row 1 emits exactly one dataChanged, the one that uncovers row 0.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(r->data(r->index(0), AppRouter::CoveredRole).toBool(), false);
    }
};

QTEST_GUILESS_MAIN(TestAppRouter)
#include "tst_app_router.moc"
