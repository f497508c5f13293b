// Opens each front-door screen in the real shell (offscreen, software renderer),
// lets it settle, then idles for a while and reports the CPU time the process
// used and the frames it drew meanwhile. A screen at rest should draw nothing;
// the e-mail code page's countdown may draw once a second. Then it signs in as
// the user with 50,000 transactions, through the lock screen, and does the same
// for the dashboard's pages; "_search" rows idle with the page header's search
// field focused, "send_amount" with the Send dialog's amount field focused. A
// signed-in page and the lock screen count from 2 s after they showed: they must
// be at rest by then. Each row also gives when the screen drew its last frame
// after it showed (-1: none), and a screen that moved on by itself while it was
// measured ends the run.
// bench/idle.sh runs it several times and prints medians.
//
// Usage: bench_idle [--rounds N] [seconds per screen, default 10] [screen ...]
//   --rounds N visits the screens asked for N times over, in turn ("history#2").
#include "backend_double.h"
#include "bench_shell.h"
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
#include "utilities/window_renderer.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMetaEnum>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>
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

using BenchShell::choosePage;
using BenchShell::find;
using BenchShell::spin;
using BenchShell::waitFor;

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

// What wakes the UI thread while a screen idles: every event delivered on it,
// by kind and receiver (a timer's owner names the receiver of its timer events).
// IDLE_CENSUS=1 prints it to stderr after each screen.
class WakeCensus : public QObject {
public:
    bool counting = false;
    std::map<QString, int> counts;

    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        if (!counting)
            return false;
        const QEvent::Type type = event->type();
        QString name = QString::fromLatin1(QMetaEnum::fromType<QEvent::Type>().valueToKey(type));
        if (name.isEmpty())
            name = QString::number(int(type));
        QString who = QString::fromLatin1(receiver->metaObject()->className());
        if (!receiver->objectName().isEmpty())
            who += QLatin1Char('"') + receiver->objectName() + QLatin1Char('"');
        if (auto *timer = qobject_cast<QTimer *>(receiver))
            who += QStringLiteral(" every %1 ms").arg(timer->interval());
        if (receiver->parent())
            who += QStringLiteral(" in ") + QString::fromLatin1(receiver->parent()->metaObject()->className());
        ++counts[name + QLatin1Char(' ') + who];
        return false;
    }

    void report(const char *screen)
    {
        for (const auto &[key, count] : counts)
            std::fprintf(stderr, "census %s: %d %s\n", screen, count, qPrintable(key));
        counts.clear();
    }
};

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
    return BenchShell::passLockScreen(window, passcode);
}

void clickItem(QQuickWindow *window, const char *objectName)
{
    if (QQuickItem *item = waitFor(window, QString::fromLatin1(objectName)))
        QuickTestUtils::click(window, item);
}

} // namespace

int main(int argc, char *argv[])
{
    WindowRenderer::startProbe(argc, argv);
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    // The client's renderer, chosen as main() chooses it.
    WindowRenderer::prepare();
    QStandardPaths::setTestModeEnabled(true);
    Utils::setSecretStoreInMemoryOnly(true);
    SplashState::setAnimationSpeed(4);

    QStringList args = app.arguments().mid(1);
    // --rounds N: the screens asked for are visited N times over, in turn.
    int rounds = 1;
    if (args.size() >= 2 && args.first() == QLatin1String("--rounds")) {
        rounds = std::max(1, args.at(1).toInt());
        args = args.mid(2);
    }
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
    // IDLE_AS_SHIPPED=1: the platform's connectivity watch and the window's preparation, as the
    // client starts them, in place of the controlled connectivity and the window left as placed.
    const bool asShipped = qEnvironmentVariableIntValue("IDLE_AS_SHIPPED") != 0;
    options.connectivity = asShipped ? nullptr : &connectivity;
    options.prepareWindow = asShipped;
    MyApp shell(options);
    QQmlApplicationEngine engine;
    QQuickWindow *window = shell.start(engine);
    if (!window)
        return 1;
    window->resize(1280, 720);
    int frames = 0;
    // From the moment the measured screen showed: when it drew its last frame.
    QElapsedTimer shown;
    qint64 lastFrameMs = -1;
    QObject::connect(window, &QQuickWindow::frameSwapped, &app, [&] {
        ++frames;
        if (shown.isValid())
            lastFrameMs = shown.elapsed();
    });
    WakeCensus census;
    const bool printCensus = qEnvironmentVariableIntValue("IDLE_CENSUS") != 0;
    if (printCensus)
        app.installEventFilter(&census);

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
        // A returning user's lock screen over a live session, its cookie and credentials record stored:
        // without them the screen's language check meets an expired session and moves on to sign-in.
        {"lock_screen", "userValidationPage",
         [withSession, &backend](QQuickWindow *, MyApp *s) {
             Utils::setCookie(backend.openSession(QStringLiteral("busy@example.com")));
             Utils::setCredentials(
                 Utils::CredentialsRecord::encode(QStringLiteral("123456"), QStringLiteral("Centralized")));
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
    std::printf("screen cpu_seconds frames seconds last_frame_ms\n");
    bool signedIn = false;
    std::vector<const Screen *> visits;
    for (int round = 0; round < rounds; ++round) {
        for (const Screen &screen : screens) {
            if (only.isEmpty() || only.contains(QLatin1String(screen.name)))
                visits.push_back(&screen);
        }
    }
    std::map<std::string, int> visitsOf;
    for (const Screen *visit : visits) {
        const Screen &screen = *visit;
        const int visitNumber = ++visitsOf[screen.name];
        if (screen.signedIn && !signedIn) {
            if (!signIn(window, backend))
                return 1;
            signedIn = true;
        }
        shown.invalidate();
        lastFrameMs = -1;
        screen.open(window, &shell);
        if (!waitFor(window, QString::fromLatin1(screen.objectName)))
            return 1;
        shown.start();
        // The route's fade-in, the splash's animation and the pager's move end well within this;
        // a signed-in page and the lock screen are to rest within 2 s of showing.
        const bool restsBy2s = screen.signedIn || std::strcmp(screen.name, "lock_screen") == 0;
        spin(restsBy2s ? 2000 : 2500);
        frames = 0;
        const double before = cpuSeconds();
        census.counting = printCensus;
        spin(seconds * 1000);
        census.counting = false;
        const double used = cpuSeconds() - before;
        // A screen that moved on by itself was not the one measured.
        if (!find(window->contentItem(), QString::fromLatin1(screen.objectName))) {
            std::fprintf(stderr, "%s no longer shows\n", screen.name);
            return 1;
        }
        const std::string name = rounds > 1 ? std::string(screen.name) + "#" + std::to_string(visitNumber) : screen.name;
        if (printCensus)
            census.report(name.c_str());
        std::printf("%s %.3f %d %d %lld\n", name.c_str(), used, frames, seconds, qlonglong(lastFrameMs));
        std::fflush(stdout);
    }
    return 0;
}
