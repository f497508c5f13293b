// From process start to the first rendered frame of the home page for a user
// with a live session and 30 currencies in its list (the lock screen unlocked
// here), with what the process spent to get there: wall time, CPU time (user and
// system, every thread), page faults, the frames drawn, and resident memory.
// The waits the screens ask for are reported apart, each with the CPU time used
// while it ran: the splash animation, the PIN field's completion delay after the
// sixth digit, and every request in flight to the backend (the unlock's round
// trips), so that the start's own work can be told from its waiting.
//   bench_home --serve FILE    runs the backend double with that user and writes
//                              its address, token word and session cookie to FILE
//   bench_home --backend FILE  the measured client, against that double: the
//                              double's own data and time stay in its process
//   bench_home --bare          a bare Qt Quick window, measured the same way
//                              (BARE_RENDERER=software: drawn by the software renderer)
//   --splash-speed N|skip      plays the splash animation N times as fast, or not
//                              at all: the start without its 2.5 s animation,
//                              the client's own work to compare with the bare window's
// bench/home.sh runs the double once and the other two, interleaved, several
// times, and prints medians.
#include "backend_double.h"
#include "lang/localization.h"
#include "my_app.h"
#include "presentation/common_widgets/pin_field_controller.h"
#include "presentation/routes/app_router.h"
#include "presentation/screens/general/splash_view_model.h"
#include "utilities/credentials.h"
#include "utilities/secure_storage.h"
#include "utilities/window_renderer.h"

#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSaveFile>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <limits>
#include <optional>
#include <sys/resource.h>

Q_IMPORT_QML_PLUGIN(KorvalentPlugin)

namespace {

// What the process has spent so far.
struct Usage {
    long long realtimeNs = 0;
    long long cpuUs = 0;
    long faults = 0;
};

Usage usageNow()
{
    Usage u;
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    u.realtimeNs = ts.tv_sec * 1000000000LL + ts.tv_nsec;
    // The renderer's probe runs in a child process, waited for before the first window:
    // its CPU and faults count with the client's.
    for (const int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage r{};
        getrusage(who, &r);
        u.cpuUs += (r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1000000LL + r.ru_utime.tv_usec + r.ru_stime.tv_usec;
        u.faults += r.ru_minflt + r.ru_majflt;
    }
    return u;
}

long statusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').first().toLong();
    }
    return -1;
}

int g_frames = 0;

// One line per moment: name, realtime (ns), CPU (us), page faults, frames drawn so far.
void mark(const char *name, const Usage &u)
{
    std::printf("mark %s %lld %lld %ld %d\n", name, u.realtimeNs, u.cpuUs, u.faults, g_frames);
}

// One line per wait: its kind and the usage at its start and end.
void wait(const char *kind, const Usage &from, const Usage &to)
{
    std::printf("wait %s %lld %lld %lld %lld\n", kind, from.realtimeNs, to.realtimeNs, from.cpuUs, to.cpuUs);
}

void report()
{
    const Usage u = usageNow();
    mark("home_frame", u);
    std::printf("peak_rss_kb %ld\nrss_kb %ld\n", statusKb("VmHWM:"), statusKb("VmRSS:"));
    std::fflush(stdout);
    QCoreApplication::exit(0);
}

QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name && root->isVisible())
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

void typeDigits(QQuickWindow *window, const QString &digits)
{
    for (QChar c : digits) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + c.digitValue(), Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_0 + c.digitValue(), Qt::NoModifier, QString(c));
        QGuiApplication::sendEvent(window, &press);
        QGuiApplication::sendEvent(window, &release);
    }
}

void countFrames(QQuickWindow *window)
{
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [] { ++g_frames; });
}

int bareWindow(QGuiApplication &app)
{
    // BARE_RENDERER=software: the bare window drawn by Qt Quick's software renderer,
    // to set beside a client that chose it (bench/renderer.sh); without a probe.
    if (qgetenv("BARE_RENDERER") == "software")
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick\nWindow { width: 1920; height: 1080; visible: true; color: \"white\" }");
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (!window)
        return 1;
    countFrames(window);
    QObject::connect(window, &QQuickWindow::frameSwapped, &app, report, Qt::SingleShotConnection);
    return app.exec();
}

// The backend requests in flight, from the client's own log of each request and
// answer: the time between is the round trip the client waits for.
struct Requests {
    int inFlight = 0;
    Usage since;
};
Requests g_requests;
QtMessageHandler g_previousHandler = nullptr;

void watchRequests(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (context.category && qstrcmp(context.category, "korvalent.api") == 0) {
        if (message.contains(QLatin1String("API REQUEST"))) {
            if (g_requests.inFlight++ == 0)
                g_requests.since = usageNow();
        } else if (message.contains(QLatin1String("API RESPONSE")) && g_requests.inFlight > 0) {
            if (--g_requests.inFlight == 0)
                wait("round_trip", g_requests.since, usageNow());
        }
    }
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

} // namespace

int main(int argc, char *argv[])
{
    // The client starts its renderer's probe as main() does.
    if (std::find_if(argv, argv + argc, [](const char *a) { return qstrcmp(a, "--backend") == 0; }) != argv + argc)
        WindowRenderer::startProbe(argc, argv);
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Korvalent"));
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    if (app.arguments().contains(QStringLiteral("--bare")))
        return bareWindow(app);
    // The client's renderer, chosen as main() chooses it (its probe counted in the start).
    if (!app.arguments().contains(QStringLiteral("--serve")))
        WindowRenderer::prepare();

    const QString email = QStringLiteral("alice@example.com");
    const QString passcode = QStringLiteral("123456");
    const QStringList args = app.arguments();
    const qsizetype serve = args.indexOf(QStringLiteral("--serve"));
    if (serve > 0 && serve + 1 < args.size()) {
        BackendDouble backend;
        if (!backend.listen(0))
            return 1;
        // The seeded six currencies and 24 tokens more.
        backend.addTokens(email, 24);
        QSaveFile file(args.at(serve + 1));
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write(backend.url().toString().toUtf8() + '\n' + backend.tokenWord().toUtf8() + '\n'
                   + backend.openSession(email).toUtf8() + '\n');
        if (!file.commit())
            return 1;
        return app.exec();
    }
    const qsizetype client = args.indexOf(QStringLiteral("--backend"));
    QFile served(client > 0 && client + 1 < args.size() ? args.at(client + 1) : QString());
    if (!served.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "usage: bench_home --serve FILE | --backend FILE | --bare\n");
        return 2;
    }
    const QList<QByteArray> lines = served.readAll().split('\n');
    if (lines.size() < 3)
        return 2;
    const qsizetype speed = args.indexOf(QStringLiteral("--splash-speed"));
    if (speed > 0 && speed + 1 < args.size())
        SplashState::setAnimationSpeed(args.at(speed + 1) == QLatin1String("skip")
                                           ? std::numeric_limits<qreal>::infinity()
                                           : args.at(speed + 1).toDouble());
    Utils::setSecretStoreInMemoryOnly(true);
    Utils::setCookie(QString::fromUtf8(lines.at(2)));
    Utils::setCredentials(Utils::CredentialsRecord::encode(passcode, QStringLiteral("Centralized")));
    Localization::setCurrentLocale(QStringLiteral("en_US"));
    g_previousHandler = qInstallMessageHandler(watchRequests);

    MyApp::Options options;
    options.api = ApiConfig{QUrl(QString::fromUtf8(lines.at(0))), lines.at(1)};
    MyApp shell{options};
    QQmlApplicationEngine engine;
    QQuickWindow *window = shell.start(engine);
    if (!window)
        return 1;
    window->resize(1920, 1080);
    countFrames(window);

    QObject::connect(window, &QQuickWindow::frameSwapped, &app, [] { mark("splash_frame", usageNow()); },
                     Qt::SingleShotConnection);

    // The splash's wait: from its animation ready to play to the decision's request.
    // Skipped, the decision starts in the same turn as the animation is ready.
    QPointer<QQuickItem> splash = findItem(window->contentItem(), QStringLiteral("splashAnimation"));
    std::optional<Usage> splashReady;
    QTimer splashPoll;
    splashPoll.setInterval(1);
    QObject::connect(&splashPoll, &QTimer::timeout, &app, [&] {
        // LottieAnimation.Ready
        if (splash && !splashReady && splash->property("status").toInt() == 2)
            splashReady = g_requests.inFlight > 0 ? g_requests.since : usageNow();
        if (!splash || (splashReady && g_requests.inFlight > 0)) {
            splashPoll.stop();
            if (splashReady)
                wait("splash", *splashReady, g_requests.since);
        }
    });
    splashPoll.start();

    // The PIN field's wait: from the sixth digit to the page its completion opens.
    std::optional<Usage> typedAt;
    bool typed = false;
    bool dashboardShown = false;
    QPointer<QQuickItem> list;
    QTimer homePoll;
    homePoll.setInterval(2);
    // Each page the router puts in is looked at once it is built: the lock screen is
    // unlocked as soon as it shows, the home page waited for.
    const auto lookAtPages = [&] {
        QQuickItem *root = window->contentItem();
        if (!typed) {
            if (findItem(root, QStringLiteral("lockPasscodeField"))) {
                typed = true;
                mark("lock_screen", usageNow());
                typeDigits(window, passcode);
                typedAt = usageNow();
                mark("typed", *typedAt);
            }
        }
        if (!dashboardShown && findItem(root, QStringLiteral("dashboardPage"))) {
            dashboardShown = true;
            mark("dashboard", usageNow());
            homePoll.start();
        }
    };
    AppRouter *router = appRouter();
    QObject::connect(router, &QAbstractItemModel::rowsAboutToBeInserted, &app, [&] {
        if (typedAt) {
            const Usage now = usageNow();
            wait("pin_delay", *typedAt, now);
            typedAt.reset();
        }
    });
    QObject::connect(router, &QAbstractItemModel::rowsInserted, &app,
                     [&] { QTimer::singleShot(0, &app, lookAtPages); });
    // The list makes only the rows it shows: the home page counts once its list holds all 30.
    // Home's first frame is the first one whose scene is synchronized with the full list:
    // the scene is looked at as each frame begins (from the unlock on), and a frame is
    // asked for once the list is full.
    bool homeFrameArmed = false;
    const auto homeReady = [&] {
        if (!typed)
            return false;
        if (!list)
            list = findItem(window->contentItem(), QStringLiteral("assetList"));
        return list && list->property("count").toInt() >= 30 && findItem(list, QStringLiteral("assetRow:0"));
    };
    QObject::connect(window, &QQuickWindow::beforeSynchronizing, &app, [&] {
        if (!homeFrameArmed && homeReady()) {
            homeFrameArmed = true;
            homePoll.stop();
            QObject::connect(window, &QQuickWindow::frameSwapped, &app, report, Qt::SingleShotConnection);
        }
    }, Qt::DirectConnection);
    QObject::connect(&homePoll, &QTimer::timeout, &app, [&] {
        if (homeReady()) {
            homePoll.stop();
            window->update();
        }
    });
    QTimer::singleShot(60000, &app, [] {
        std::fprintf(stderr, "the home page did not show\n");
        QCoreApplication::exit(2);
    });
    return app.exec();
}
