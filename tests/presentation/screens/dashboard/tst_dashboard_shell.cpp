/*
 * Drives the signed-in shell through its view model and through the real QML in a Harness window.
 * Menu choices publish a page index, except Help & Support, which opens a URL instead. Size rules
 * choose between a permanent side column and a header button that opens a drawer, and a page is
 * rebuilt only when another page is chosen. The static rules are checked directly. The other tests
 * sign in first, then find, wait for and click items by object name, and each Harness test ends by
 * requiring that no QML warnings were recorded.
 */
#include "dashboard_fixture.h"

#include "presentation/screens/dashboard/dashboard_dialogs.h"
#include "presentation/screens/dashboard/dashboard_view_model.h"
#include "presentation/screens/dashboard/home/home_view_model.h"
#include "utilities/system_actions.h"

#include <QGuiApplication>
#include <QQuickStyle>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

// Links the statically built QML module into this binary so the shell's QML types resolve.
Q_IMPORT_QML_PLUGIN(KorvalentPlugin)

using DashboardTest::Harness;
using FrontDoorTest::kAlice;

// The signed-in shell: its menu, its page switch and its size rules, on the real
// QML against the backend double.
class TestDashboardShell : public QObject {
    Q_OBJECT

    DashboardViewModel *viewModel() const { return AppShell::registeredViewModel<DashboardViewModel>(AppShell::IfNone::none); }

private slots:
    // index is the pageIndex the view model publishes and slot is what pageSlot maps it to.
    // Settings sits at 8, past News at 5. Help & Support and an unknown title leave the index at
    // its starting 0.
    void menuChoicePublishesTheEntryPosition_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("slot");
        QTest::newRow("Dashboard") << "Dashboard" << 0 << 0;
        QTest::newRow("Transactions") << "Transactions" << 1 << 1;
        QTest::newRow("Contacts") << "Contacts" << 2 << 2;
        QTest::newRow("Market") << "Market" << 3 << 3;
        QTest::newRow("Community") << "Community" << 4 << 4;
        QTest::newRow("News") << "News" << 5 << 5;
        QTest::newRow("Settings") << "Settings" << 8 << 8;
        QTest::newRow("help keeps the page") << "Help & Support" << 0 << 0;
        QTest::newRow("unknown title") << "Nowhere" << 0 << 0;
    }

    // Each row uses a fresh view model. chooseEntry returns true even for an unknown title, and
    // only a known title other than Help publishes a change.
    void menuChoicePublishesTheEntryPosition()
    {
        QFETCH(QString, title);
        QFETCH(int, index);
        QFETCH(int, slot);
        QList<QUrl> opened;
        // Collects every URL the view model asks to open, so the help link is seen without
        // anything being launched.
        Utils::setUrlOpener([&](const QUrl &url) {
            opened << url;
            return true;
        });
        DashboardViewModel vm;
        QSignalSpy published(&vm, &DashboardViewModel::pageIndexChanged);
        QVERIFY(vm.chooseEntry(title));
        QCOMPARE(vm.pageIndex(), index);
        QCOMPARE(DashboardViewModel::pageSlot(vm.pageIndex()), slot);
        const bool help = title == QLatin1String("Help & Support");
        const bool known = title != QLatin1String("Nowhere");
        // Dashboard counts as known and not help, so it publishes once even though its index 0
        // equals the starting index.
        QCOMPARE(published.count(), known && !help ? 1 : 0);
        QCOMPARE(opened.size(), help ? 1 : 0);
        // Only the path is pinned; the host of the help centre is not compared here.
        if (help)
            QCOMPARE(opened.first().path(), QStringLiteral("/en/"));
        // The opener captures the local list by reference, so it is reset before that list goes
        // out of scope.
        Utils::setUrlOpener(nullptr);
    }

    // Repeat choices are not filtered by the view model: Market twice notifies twice, so keeping
    // the shown page is up to whoever listens.
    void publishingTheSameIndexStillNotifies()
    {
        DashboardViewModel vm;
        QSignalSpy published(&vm, &DashboardViewModel::pageIndexChanged);
        vm.chooseEntry(QStringLiteral("Market"));
        vm.chooseEntry(QStringLiteral("Market"));
        QCOMPARE(published.count(), 2);
        // Every index outside the six pages is the settings page.
        QCOMPARE(DashboardViewModel::pageSource(7), DashboardViewModel::pageSource(8));
        QCOMPARE(DashboardViewModel::pageSource(-1), DashboardViewModel::pageSource(8));
    }

    // Checks both sides of each threshold. The column is permanent from 1366 wide up. Russian,
    // Brazilian Portuguese and Argentine Spanish get a 320 menu, while English and Arabic keep
    // 300. Entry margins go from 3 to 12 above 900 tall.
    void sizeRulesHaveTheirEdges()
    {
        QVERIFY(SideMenuRules::permanentFor(1366));
        QVERIFY(!SideMenuRules::permanentFor(1365));
        QCOMPARE(SideMenuRules::widthFor(QStringLiteral("ru_RU")), 320.0);
        QCOMPARE(SideMenuRules::widthFor(QStringLiteral("pt_BR")), 320.0);
        QCOMPARE(SideMenuRules::widthFor(QStringLiteral("es_AR")), 320.0);
        QCOMPARE(SideMenuRules::widthFor(QStringLiteral("en_US")), 300.0);
        QCOMPARE(SideMenuRules::widthFor(QStringLiteral("ar_AE")), 300.0);
        QCOMPARE(SideMenuRules::entryVerticalMarginFor(900), 3.0);
        QCOMPARE(SideMenuRules::entryVerticalMarginFor(901), 12.0);
    }

    void theColumnBecomesADrawerBelowDesktopWidth()
    {
        Harness h;
        // 1366 wide is exactly the edge at which the menu stays a column.
        QVERIFY(h.signInToDashboard(kAlice, QStringLiteral("123456"), 1366, 1000));
        QVERIFY(h.waitFor(QStringLiteral("homePage")));
        QVERIFY(h.find(QStringLiteral("sideMenuColumn")));
        QVERIFY(!h.find(QStringLiteral("headerMenuButton")));
        QCOMPARE(h.find(QStringLiteral("sideMenuColumn"))->width(), 300.0);
        h.screenshot(QStringLiteral("dashboard-shell-1366-en"));

        // One pixel under the edge; the layout reacts on later events, so the check is retried.
        h.resize(1365, 1000);
        QTRY_VERIFY(!h.find(QStringLiteral("sideMenuColumn")));
        QVERIFY(h.find(QStringLiteral("headerMenuButton")));
        QVERIFY(h.click(QStringLiteral("headerMenuButton")));
        QVERIFY(h.waitFor(QStringLiteral("sideMenuInDrawer")));
        QVERIFY(h.waitFor(QStringLiteral("sideMenuEntry:Market")));
        h.screenshot(QStringLiteral("dashboard-drawer-1365-en"));

        // A choice in the drawer switches the page and closes the drawer.
        QVERIFY(h.click(QStringLiteral("sideMenuEntry:Market")));
        QVERIFY(h.waitFor(QStringLiteral("marketPage")));
        QTRY_VERIFY(!h.find(QStringLiteral("sideMenuInDrawer")));
        // The market's first load covers the window with the loading dialog; the route stays.
        QTRY_COMPARE_WITH_TIMEOUT(appRouter()->hasDialog(QStringLiteral("LoadingDialog")), false, 5000);
        // Switching pages stays inside the single dashboard route, and no route is pushed.
        QCOMPARE(appRouter()->paths(), QStringList{"/dashboard-route"});

        // "Help & Support" closes the drawer, opens the help centre and keeps the page.
        QList<QUrl> opened;
        Utils::setUrlOpener([&](const QUrl &url) {
            opened << url;
            return true;
        });
        // The Market choice closed the drawer, so it is opened again first.
        QVERIFY(h.click(QStringLiteral("headerMenuButton")));
        QVERIFY(h.click(QStringLiteral("sideMenuEntry:Help & Support")));
        QTRY_VERIFY(!h.find(QStringLiteral("sideMenuInDrawer")));
        QCOMPARE(opened.size(), 1);
        // The help link leaves Market as the shown page.
        QVERIFY(h.find(QStringLiteral("marketPage")));
        // Reset for the same reason as in the first test: the lambda holds a reference to the
        // local list.
        Utils::setUrlOpener(nullptr);
        QVERIFY2(h.qmlClean(), h.qmlReport().constData());
    }

    // News chosen twice must keep the very same item. Settings then replaces it, and the old news
    // item is destroyed.
    void choosingTheShownPageKeepsIt()
    {
        Harness h;
        QVERIFY(h.signInToDashboard());
        QVERIFY(h.choosePage(QStringLiteral("News")));
        QQuickItem *news = h.waitFor(QStringLiteral("newsPage"));
        QVERIFY(news);
        // The news page's first load covers the window with the loading dialog.
        QTRY_COMPARE_WITH_TIMEOUT(appRouter()->hasDialog(QStringLiteral("LoadingDialog")), false, 5000);
        // A QPointer nulls itself when its item is destroyed, so it shows whether the news page
        // survived.
        QPointer<QQuickItem> kept(news);
        QVERIFY(h.choosePage(QStringLiteral("News")));
        // Lets any queued rebuild or deletion run before the survival check.
        QCoreApplication::processEvents();
        QVERIFY(kept);
        QCOMPARE(h.find(QStringLiteral("newsPage")), news);

        // Another page is made anew; coming back makes the first one anew too.
        QVERIFY(h.choosePage(QStringLiteral("Settings")));
        QQuickItem *settings = h.waitFor(QStringLiteral("settingsPage"));
        QVERIFY(settings);
        // Settings is the page built with a property, the wallet type.
        QCOMPARE(settings->property("walletType").toString(), QStringLiteral("centralized"));
        // The settings entry publishes 8, not the 6 that would follow News.
        QCOMPARE(viewModel()->pageIndex(), 8);
        // The old page goes away after the switch rather than at once, so the check waits for it.
        QTRY_VERIFY(!kept);

        // The selected entry carries the wash.
        QQuickItem *entry = h.find(QStringLiteral("sideMenuEntry:Settings"));
        QVERIFY(entry);
        QCOMPARE(entry->property("selected").toBool(), true);
        QCOMPARE(h.find(QStringLiteral("sideMenuEntry:News"))->property("selected").toBool(), false);
        QVERIFY2(h.qmlClean(), h.qmlReport().constData());
    }

    // A page chosen from C++ with no QML on the stack (an answer or a timer choosing
    // it, as the benches and the flows between screens do) is built as a tap builds it.
    void aPageChosenOutsideQmlIsBuilt()
    {
        Harness h;
        QVERIFY(h.signInToDashboard());
        QVERIFY(viewModel());
        // Called straight from C++, with no QML frame running.
        viewModel()->chooseEntry(QStringLiteral("Market"));
        QVERIFY(h.waitFor(QStringLiteral("marketPage")));
        // Runs on a later event-loop turn. The view model is the timer's context, so the call is
        // dropped if it is destroyed first.
        QTimer::singleShot(0, viewModel(), [this] { viewModel()->chooseEntry(QStringLiteral("Settings")); });
        QQuickItem *settings = h.waitFor(QStringLiteral("settingsPage"));
        QVERIFY(settings);
        QCOMPARE(settings->property("walletType").toString(), QStringLiteral("centralized"));
        QVERIFY2(h.qmlClean(), h.qmlReport().constData());
    }

    void menuWidthAndMarginsFollowLocaleAndHeight()
    {
        Harness h;
        QVERIFY(h.signInToDashboard(kAlice, QStringLiteral("123456"), 1920, 901));
        QQuickItem *entry = h.waitFor(QStringLiteral("sideMenuEntry:Dashboard"));
        QVERIFY(entry);
        // topInset is the margin rule scaled by height over 1336. At 901 tall that is 12 × 901 /
        // 1336 ≈ 8.09, and at 900 tall 3 × 900 / 1336 ≈ 2.02.
        QCOMPARE(entry->property("topInset").toReal(), 12.0 * 901 / 1336);
        h.resize(1920, 900);
        QTRY_COMPARE(entry->property("topInset").toReal(), 3.0 * 900 / 1336);

        // A locale change resizes the open column without a restart.
        h.setLocale(QStringLiteral("ru_RU"));
        QTRY_COMPARE(h.find(QStringLiteral("sideMenuColumn"))->width(), 320.0);
        h.screenshot(QStringLiteral("dashboard-shell-1920-ru"));
        h.setLocale(QStringLiteral("ar_AE"));
        QTRY_COMPARE(h.find(QStringLiteral("sideMenuColumn"))->width(), 300.0);
        h.screenshot(QStringLiteral("dashboard-shell-1920-ar"));
        h.setLocale(QStringLiteral("en_US"));
        QTRY_COMPARE(h.find(QStringLiteral("sideMenuColumn"))->width(), 300.0);
        QVERIFY2(h.qmlClean(), h.qmlReport().constData());
    }

    // The shell with its menu column, and its drawer below desktop width, at every
    // screenshot size, in English, Russian and Arabic.
    void shellAtEverySize_data() { DashboardTest::Harness::addScreenshotLocales(); }
    void shellAtEverySize()
    {
        QFETCH(QString, locale);
        Harness h;
        QVERIFY(h.signInToDashboard(kAlice, QStringLiteral("123456"), 1920, 1080));
        QVERIFY(h.waitFor(QStringLiteral("homePage")));
        h.setLocale(locale);
        h.screenshotAtEverySize(QStringLiteral("dashboard-shell"));
        // Both sizes are below the 1366 edge, so the header button has to appear.
        for (const QSize size : {QSize(1280, 720), QSize(800, 700)}) {
            h.resize(size.width(), size.height());
            QTRY_VERIFY(h.find(QStringLiteral("headerMenuButton")));
            QVERIFY(h.click(QStringLiteral("headerMenuButton")));
            QVERIFY(h.waitFor(QStringLiteral("sideMenuEntry:Market")));
            QTest::qWait(400); // the drawer's slide
            h.screenshot(QStringLiteral("dashboard-drawer_%1_%2x%3").arg(locale).arg(size.width()).arg(size.height()));
            // Choosing the page already shown closes the drawer, ready for the next size.
            QVERIFY(h.click(QStringLiteral("sideMenuEntry:Dashboard")));
            QTRY_VERIFY(!h.find(QStringLiteral("sideMenuInDrawer")));
        }
        h.setLocale(QStringLiteral("en_US"));
        QVERIFY2(h.layoutClean(), h.layoutReport().constData());
        QVERIFY2(h.qmlClean(), h.qmlReport().constData());
    }

    // One move to the dashboard builds one shell and one home page: the shell's page
    // is made once, not again from a change seen while it was being made. The home
    // page's header takes a companion of the shell's view model of its own.
    void theDashboardAndItsHomeAreBuiltOnce_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("unlock") << "unlock";
        QTest::newRow("sign-in") << "sign-in";
    }
    void theDashboardAndItsHomeAreBuiltOnce()
    {
        QFETCH(QString, way);
        Harness h;
        // The build counters keep counting across rows and tests, so only the growth during this
        // row is compared.
        const int shells = DashboardState::built();
        const int homes = HomeState::built();
        if (way == QLatin1String("unlock")) {
            QVERIFY(h.signInToDashboard());
        } else {
            // The sign-in way stores a credentials record and waits for the store before starting
            // the shell, then signs in through the front door's fields.
            Utils::setCredentials(
                Utils::CredentialsRecord::encode(QStringLiteral("0"), QStringLiteral("Centralized")));
            StoredSecrets::waitForStore();
            QVERIFY(h.startShell());
            QVERIFY(h.click(QStringLiteral("emailFieldInput")));
            QuickTestUtils::typeText(h.window(), kAlice);
            QVERIFY(h.click(QStringLiteral("passwordFieldInput")));
            QuickTestUtils::typeText(h.window(), FrontDoorTest::kPassword);
            QVERIFY(h.click(QStringLiteral("signInButton")));
            QVERIFY(h.waitFor(QStringLiteral("dashboardPage"), 10000));
            QVERIFY(h.waitUntilFadedIn());
        }
        QVERIFY(h.waitFor(QStringLiteral("homePage")));
        QVERIFY(h.waitFor(QStringLiteral("assetRow:0"), 10000));
        // Whatever the first frames queued has run by the time the home's rows are drawn twice.
        for (int frame = 0; frame < 2; ++frame) {
            // The spy exists before update() is called, so the swap cannot be missed.
            QSignalSpy swapped(h.window(), &QQuickWindow::frameSwapped);
            h.window()->update();
            QVERIFY(swapped.wait(2000));
        }
        // Delivers whatever is still posted, so a build queued late would show in the counts.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(HomeState::built() - homes, 1);
        // The home header's own companion makes this 2 rather than 1.
        QCOMPARE(DashboardState::built() - shells, 2);
        QCOMPARE(h.countItems(QStringLiteral("homePage")), 1);

        // Choosing the page already shown builds nothing; another page and back builds one home more.
        QVERIFY(h.choosePage(QStringLiteral("Dashboard")));
        QCoreApplication::sendPostedEvents();
        QCOMPARE(HomeState::built() - homes, 1);
        QVERIFY(h.choosePage(QStringLiteral("Community")));
        QVERIFY(h.waitFor(QStringLiteral("communityPage")));
        QVERIFY(h.choosePage(QStringLiteral("Dashboard")));
        QVERIFY(h.waitFor(QStringLiteral("homePage")));
        // Community and back adds exactly one home, making 1 + 1 = 2.
        QCOMPARE(HomeState::built() - homes, 2);
        QVERIFY2(h.qmlClean(), h.qmlReport().constData());
    }

    void theAvatarOpensPersonalInformation()
    {
        Harness h;
        QVERIFY(h.signInToDashboard());
        QVERIFY(h.click(QStringLiteral("headerAvatar")));
        QTRY_VERIFY(appRouter()->hasDialog(QStringLiteral("PersonalInformation")));
        QVERIFY2(h.qmlClean(), h.qmlReport().constData());
    }
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // The Basic style draws the same on every platform, so sizes and screenshots compare across
    // machines.
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    // Points QStandardPaths at test locations, so stored data stays out of the user's own folders.
    QStandardPaths::setTestModeEnabled(true);
    TestDashboardShell test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_dashboard_shell.moc"
