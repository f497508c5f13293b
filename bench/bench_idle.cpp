// Opens each front-door screen in the real shell (offscreen, software renderer),
// lets it settle, then idles for a while and reports the CPU time the process
// used and the frames it drew meanwhile. A screen at rest should draw nothing;
// the e-mail code page's countdown may draw once a second. Then it signs in as
// the user with 50,000 transactions, through the lock screen, and does the same
// for the dashboard's pages; "_search" rows idle with the page header's search
// field focused, "send_amount" with the Send dialog's amount field focused. A signed-in page counts from 2 s after it showed: it must be at
// rest by then.
// bench/idle.sh runs it several times and prints medians.
//
// Usage: bench_idle [seconds per screen, default 10] [screen ...]
#include "backend_double.h"
#include "bloc/session_cubit.h"
#include "bloc/session_status.h"
#include "data/models/session.h"
#include "fake_connectivity.h"
#include "my_app.h"
#include "presentation/routes/app_router.h"
#include "presentation/screens/auth/auth_view_model.h"
#include "presentation/screens/dashboard/dashboard_view_model.h"
#include "presentation/screens/dashboard/send/send_view_model.h"
#include "presentation/screens/general/splash_view_model.h"
#include "quick_test_utils.h"
#include "utilities/credentials.h"
#include "utilities/secure_storage.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <functional>
#include <sys/resource.h>

Q_IMPORT_QML_PLUGIN(KorvalentPlugin)

namespace {

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void spin(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

QQuickItem *find(QQuickItem *root, const QString &name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name && root->isVisible())
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = find(child, name))
            return found;
    }
    return nullptr;
}

QQuickItem *waitFor(QQuickWindow *window, const QString &name)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 10000) {
        if (QQuickItem *item = find(window->contentItem(), name))
            return item;
        spin(20);
    }
    std::fprintf(stderr, "not shown: %s\n", qPrintable(name));
    return nullptr;
}

AuthViewModel *authViewModel(QQuickWindow *window)
{
    QQuickItem *page = waitFor(window, QStringLiteral("authPage"));
    return page ? page->findChild<AuthViewModel *>() : nullptr;
}

void openSignUpPage(QQuickWindow *window, int page)
{
    appRouter()->replace(AppRouter::AuthRoute);
    AuthViewModel *auth = authViewModel(window);
    if (QQuickItem *tabs = waitFor(window, QStringLiteral("authTabs")))
        tabs->setProperty("currentIndex", 1);
    if (auth && page > 0)
        auth->moveSignUp(page, 0);
}

void openSignInPage(QQuickWindow *window, int page)
{
    appRouter()->replace(AppRouter::AuthRoute);
    AuthViewModel *auth = authViewModel(window);
    if (auth && page > 0)
        auth->moveSignIn(page, 0);
}

struct Screen {
    const char *name;
    const char *objectName;
    std::function<void(QQuickWindow *, MyApp *)> open;
    bool signedIn = false;
};

// Through the splash's decision and the lock screen, as a returning user comes.
bool signIn(QQuickWindow *window, BackendDouble &backend)
{
    const QString email = QStringLiteral("busy@example.com");
    const QString passcode = QStringLiteral("222222");
    backend.clearFaults();
    Utils::setCookie(backend.openSession(email));
    Utils::setCredentials(Utils::CredentialsRecord::encode(passcode, QStringLiteral("Centralized")));
    spin(100);
    appRouter()->replace(AppRouter::SplashRoute);
    if (!waitFor(window, QStringLiteral("lockPasscodeField")))
        return false;
    QuickTestUtils::typeText(window, passcode);
    return waitFor(window, QStringLiteral("dashboardPage")) != nullptr;
}

void choosePage(QQuickWindow *window, const char *title)
{
    QQuickItem *shell = waitFor(window, QStringLiteral("dashboardPage"));
    auto *dashboard = shell ? shell->property("viewModel").value<DashboardViewModel *>() : nullptr;
    if (dashboard)
        dashboard->chooseEntry(QString::fromLatin1(title));
}

void clickItem(QQuickWindow *window, const char *objectName)
{
    if (QQuickItem *item = waitFor(window, QString::fromLatin1(objectName)))
        QuickTestUtils::click(window, item);
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QStandardPaths::setTestModeEnabled(true);
    Utils::setSecretStoreInMemoryOnly(true);
    SplashState::setAnimationSpeed(4);

    const QStringList args = app.arguments().mid(1);
    const int seconds = args.isEmpty() ? 10 : std::max(1, args.first().toInt());
    const QStringList only = args.mid(1);

    BackendDouble backend;
    if (!backend.listen(0))
        return 1;
    // The start decision never comes: every screen is opened by hand.
    backend.setSlowDelay(24 * 3600 * 1000);
    backend.setFault(QStringLiteral("status"), BackendDouble::Fault::slow);
    FakeConnectivity connectivity;
    MyApp::Options options;
    options.api = ApiConfig{backend.url(), backend.tokenWord().toUtf8()};
    options.api.transferTimeoutMs = 24 * 3600 * 1000;
    options.connectivity = &connectivity;
    options.prepareWindow = false;
    MyApp shell(options);
    QQmlApplicationEngine engine;
    QQuickWindow *window = shell.start(engine);
    if (!window)
        return 1;
    window->resize(1280, 720);
    int frames = 0;
    QObject::connect(window, &QQuickWindow::frameSwapped, &app, [&frames] { ++frames; });

    const auto withSession = [](MyApp *shell) {
        const Json details = Json::parse(R"({"passcode":{"value":"123456"},"user_name":{"value":"alice"}})");
        shell->sessionCubit()->onUpdateSession(*Session::fromJson(Json{{"details", details}}));
        SessionStatus::set(QStringLiteral("active"));
    };
    const std::vector<Screen> screens = {
        {"splash", "splashPage", [](QQuickWindow *, MyApp *) {}},
        {"sign_in", "loginPage", [](QQuickWindow *w, MyApp *) { openSignInPage(w, 0); }},
        {"reset_email", "resetPasswordPage", [](QQuickWindow *w, MyApp *) { openSignInPage(w, 1); }},
        {"sign_up_email", "registerPage", [](QQuickWindow *w, MyApp *) { openSignUpPage(w, 0); }},
        {"email_code", "emailVerifyingPage", [](QQuickWindow *w, MyApp *) { openSignUpPage(w, 1); }},
        {"sign_up_password", "createPasswordPage", [](QQuickWindow *w, MyApp *) { openSignUpPage(w, 2); }},
        {"lock_screen", "userValidationPage",
         [withSession](QQuickWindow *, MyApp *s) {
             withSession(s);
             appRouter()->replace(AppRouter::UserValidationRoute);
         }},
        {"create_passcode", "userForgetPasscodePage",
         [](QQuickWindow *, MyApp *) { appRouter()->replace(AppRouter::UserForgetPasscodeRoute); }},
        {"create_username", "userForgetUsernamePage",
         [](QQuickWindow *, MyApp *) { appRouter()->replace(AppRouter::UserForgetUsermameRoute); }},
        {"offline", "internetConnectionPage",
         [](QQuickWindow *, MyApp *) { appRouter()->replace(AppRouter::InternetConnectionRoute); }},
        {"home", "assetRow:0", [](QQuickWindow *w, MyApp *) { choosePage(w, "Dashboard"); }, true},
        // The list of 50,000 stands once its first row does.
        {"history", "transactionRow0", [](QQuickWindow *w, MyApp *) { choosePage(w, "Transactions"); }, true},
        {"history_search", "transactionRow0",
         [](QQuickWindow *w, MyApp *) {
             choosePage(w, "Transactions");
             waitFor(w, QStringLiteral("transactionRow0"));
             clickItem(w, "headerSearchField");
         },
         true},
        {"market", "marketRow_bitcoin", [](QQuickWindow *w, MyApp *) { choosePage(w, "Market"); }, true},
        {"market_search", "marketRow_bitcoin",
         [](QQuickWindow *w, MyApp *) {
             choosePage(w, "Market");
             waitFor(w, QStringLiteral("marketRow_bitcoin"));
             clickItem(w, "headerSearchField");
         },
         true},
        {"market_chart", "graphShape",
         [](QQuickWindow *w, MyApp *) {
             choosePage(w, "Market");
             clickItem(w, "marketRow_bitcoin");
         },
         true},
        {"news", "newsCard", [](QQuickWindow *w, MyApp *) { choosePage(w, "News"); }, true},
        {"settings", "settingsPage", [](QQuickWindow *w, MyApp *) { choosePage(w, "Settings"); }, true},
        // Last: the dialog stays open.
        {"send_amount", "sendAmountField",
         [](QQuickWindow *w, MyApp *) {
             SendViewModel::openSendDialog(QStringLiteral("eth"), QStringLiteral("coin"), QStringLiteral("Ethereum"),
                                           TransactionType::send);
             waitFor(w, QStringLiteral("sendAmountField"));
             clickItem(w, "sendAmountField");
         },
         true},
    };

    if (!waitFor(window, QStringLiteral("splashPage")))
        return 1;
    std::printf("screen cpu_seconds frames seconds\n");
    bool signedIn = false;
    for (const Screen &screen : screens) {
        if (!only.isEmpty() && !only.contains(QLatin1String(screen.name)))
            continue;
        if (screen.signedIn && !signedIn) {
            if (!signIn(window, backend))
                return 1;
            signedIn = true;
        }
        screen.open(window, &shell);
        if (!waitFor(window, QString::fromLatin1(screen.objectName)))
            return 1;
        // The route's fade-in, the splash's animation and the pager's move end well within this;
        // a signed-in page is to rest within 2 s of showing.
        spin(screen.signedIn ? 2000 : 2500);
        frames = 0;
        const double before = cpuSeconds();
        spin(seconds * 1000);
        std::printf("%s %.3f %d %d\n", screen.name, cpuSeconds() - before, frames, seconds);
        std::fflush(stdout);
    }
    return 0;
}
