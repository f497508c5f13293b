/*
 * Tests, with Qt Test, the start-locale rules and the application shell end to end. For every test
 * slot, init() builds a new MyApp that is given a FakeConnectivity, loads it into a fresh QML
 * engine and waits for its window to be exposed; cleanup() destroys them again. appRouter() is
 * shared by every run, so it is reset both before and after each test. The slots check the
 * window's properties and centring, Escape on an open dialog, connectivity-driven routes and a
 * language change.
 */
#include "bloc/lang_cubit.h"
#include "fake_connectivity.h"
#include "lang/localization.h"
#include "my_app.h"
#include "presentation/routes/app_router.h"
#include "quick_test_utils.h"
#include "utilities/connectivity.h"
#include "x_test_main.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QScreen>
#include <QStandardPaths>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Links the app's QML module statically so the engine can resolve it.
Q_IMPORT_QML_PLUGIN(KorvalentPlugin)

namespace {
// Counts the Escape key events that reach the object it filters.
class EscapeCount : public QObject {
public:
    // A single key click can add up to three: press, shortcut override and release are each
    // counted.
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease
             || event->type() == QEvent::ShortcutOverride)
            && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
            ++count;
        // Returning false only observes the event and never consumes it.
        return false;
    }
};
} // namespace

// The shell end to end: the real Main.qml with its route stack.
class TestMyApp : public QObject {
    Q_OBJECT
private slots:
    void startLocale_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("locale");
        // A stored value equal to a supported locale comes back unchanged.
        QTest::newRow("urdu") << "ur_PK" << "ur_PK";
        QTest::newRow("hindi") << "hi_IN" << "hi_IN";
        QTest::newRow("arabic") << "ar_AE" << "ar_AE";
        QTest::newRow("spanish") << "es_AR" << "es_AR";
        QTest::newRow("portuguese") << "pt_BR" << "pt_BR";
        QTest::newRow("russian") << "ru_RU" << "ru_RU";
        QTest::newRow("english") << "en_US" << "en_US";
        // These rows expect en_US for a different letter case ("ur_pk"), a hyphen, an unsupported
        // locale or an empty string.
        QTest::newRow("lower-case urdu") << "ur_pk" << "en_US";
        QTest::newRow("french") << "fr_FR" << "en_US";
        QTest::newRow("empty") << "" << "en_US";
        QTest::newRow("hyphen") << "ru-RU" << "en_US";
    }
    void startLocale()
    {
        QFETCH(QString, stored);
        QFETCH(QString, locale);
        QCOMPARE(Localization::startLocale(stored), locale);
    }

    void supportedLocalesInOrder()
    {
        // The full list is compared, so the order counts as well as the contents.
        QCOMPARE(Localization::supportedLocales(),
                 (QStringList{"en_US", "ur_PK", "ar_AE", "es_AR", "hi_IN", "ru_RU", "pt_BR"}));
    }

    void init()
    {
        // The router is global and outlives each MyApp. Resetting first keeps a stack left by an
        // earlier failed test out of this one.
        appRouter()->resetToInitial();
        // The fake goes in through Options so tests can drive the links with setLinks.
        m_connectivity = new FakeConnectivity;
        MyApp::Options options;
        options.connectivity = m_connectivity;
        m_app = new MyApp(options);
        m_engine = new QQmlApplicationEngine;
        m_window = m_app->start(*m_engine);
        QVERIFY(m_window);
        // Items are only searched for once the window is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }

    void cleanup()
    {
        // Deleted in reverse order of creation: engine, then app, then the fake the app was given.
        delete m_engine;
        delete m_app;
        delete m_connectivity;
        appRouter()->resetToInitial();
    }

    void windowTitleAndMinimumSize()
    {
        QCOMPARE(m_window->title(), QStringLiteral("Korvalent"));
        QCOMPARE(m_window->minimumSize(), QSize(800, 700));
        // Alpha 0: the window's own colour is fully transparent.
        QCOMPARE(m_window->color().alpha(), 0);
        QVERIFY(QuickTestUtils::findItem(m_window, QStringLiteral("splashPage")));
    }

    void windowOpensCentredOnTheScreen()
    {
        if (!m_realWindow)
            QSKIP("needs a real X display (the suite runs under xvfb-run)");
        // Maximised before it is shown: preparation brings it back to its normal size.
        m_window->hide();
        m_window->setWindowStates(Qt::WindowMaximized);
        MyApp::prepareWindow(m_window);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        QCOMPARE(m_window->windowStates(), Qt::WindowNoState);
        const QRect area = m_window->screen()->availableGeometry();
        // The centres are divided by 4 so a small offset still matches: 961 and 963 both give 240.
        // The retry allows up to 2 s for the placement to arrive.
        QTRY_COMPARE_WITH_TIMEOUT(m_window->geometry().center().x() / 4, area.center().x() / 4, 2000);
        QCOMPARE(m_window->geometry().center().y() / 4, area.center().y() / 4);
    }

    void escapeLeavesADialogOpen()
    {
        // The handle is kept to ask afterwards whether this dialog is still open.
        const int h = appRouter()->showDialog(QUrl(QStringLiteral("qrc:/Korvalent/presentation/screens/auth/AuthPage.qml")));
        QTRY_VERIFY(QuickTestUtils::findItem(m_window, QStringLiteral("authPage")));
        // What reaches the window: a key it never sees can close nothing in it. The
        // key is delivered before keyClick returns.
        EscapeCount reached;
        m_window->installEventFilter(&reached);
        QTest::keyClick(m_window, Qt::Key_Escape);
        m_window->removeEventFilter(&reached);
        // The test expects no Escape event at all to reach the window's filter.
        QCOMPARE(reached.count, 0);
        // Flushes posted events, so a deferred close would already have run before isOpen is
        // checked.
        QCoreApplication::sendPostedEvents();
        QVERIFY(appRouter()->isOpen(h));
        QVERIFY(QuickTestUtils::findItem(m_window, QStringLiteral("authPage")));
    }

    void lossOfConnectivityPushesTheOfflineScreenOnce()
    {
        // Bluetooth alone is expected to count as no usable link and to push the offline route.
        m_connectivity->setLinks(LinkKind::Bluetooth);
        QCOMPARE(appRouter()->currentPath(), QStringLiteral("/internet-connection-route"));
        QTRY_VERIFY(QuickTestUtils::findItem(m_window, QStringLiteral("internetConnectionPage")));
        m_connectivity->setLinks(LinkKind::None);
        // Losing the last link again leaves two routes, so the offline screen was not pushed a
        // second time. The splash page is no longer found.
        QCOMPARE(appRouter()->rowCount(), 2);
        QVERIFY(!QuickTestUtils::findItem(m_window, QStringLiteral("splashPage")));
    }

    void usableLinksDoNothing_data()
    {
        QTest::addColumn<int>("links");
        QTest::newRow("ethernet") << int(LinkKind::Ethernet);
        QTest::newRow("vpn") << int(LinkKind::Vpn);
        QTest::newRow("wifi") << int(LinkKind::WiFi);
        // Mobile and Bluetooth are combined into one int for the data column; LinkKinds::fromInt
        // turns it back.
        QTest::newRow("mobile and bluetooth") << int(LinkKind::Mobile) + int(LinkKind::Bluetooth);
    }
    void usableLinksDoNothing()
    {
        QFETCH(int, links);
        m_connectivity->setLinks(LinkKinds::fromInt(links));
        // The stack stays at the root route alone.
        QCOMPARE(appRouter()->paths(), QStringList{"/"});
    }

    void languageChangeKeepsTheRouteStack()
    {
        appRouter()->replace(AppRouter::DashboardRoute);
        QTRY_VERIFY(QuickTestUtils::findItem(m_window, QStringLiteral("dashboardPage")));
        QQuickItem *before = QuickTestUtils::findItem(m_window, QStringLiteral("dashboardPage"));
        m_app->langCubit()->onUpdateLanguage(QStringLiteral("ar_AE"));
        // The same item pointer shows the dashboard page was not recreated by the language change.
        QCOMPARE(QuickTestUtils::findItem(m_window, QStringLiteral("dashboardPage")), before);
        QCOMPARE(appRouter()->paths(), QStringList{"/dashboard-route"});
        // Switches back to en_US before the test ends.
        m_app->langCubit()->onUpdateLanguage(QStringLiteral("en_US"));
    }

private:
    // Under Xvfb the real window manager path runs; offscreen, the platform places the window.
    bool m_realWindow = QGuiApplication::platformName() == QLatin1String("xcb");
    // All four are created in init() and deleted in cleanup().
    FakeConnectivity *m_connectivity = nullptr;
    MyApp *m_app = nullptr;
    QQmlApplicationEngine *m_engine = nullptr;
    QQuickWindow *m_window = nullptr;
};

KORVALENT_X_TEST_MAIN(TestMyApp)
#include "tst_my_app.moc"
