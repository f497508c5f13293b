#pragma once

// The real shell driven as a user goes, for the benches that run it: waits on what
// the window shows, a page chosen from the dashboard's menu, the lock screen passed,
// the history opened to its answer. For those that run the backend double in a
// process of their own: the double started, the client started through the lock
// screen to home with the double's address, token word and session cookie read from
// a file (a line each, written by the bench's --serve), and each measured client run
// in a process of its own with a home folder of its own.
#include "backend_double.h"
#include "bench_memory.h"
#include "fake_connectivity.h"
#include "lang/localization.h"
#include "my_app.h"
#include "presentation/screens/dashboard/dashboard_view_model.h"
#include "presentation/screens/dashboard/transactions/transaction_view_model.h"
#include "presentation/screens/general/splash_view_model.h"
#include "quick_test_utils.h"
#include "utilities/credentials.h"
#include "utilities/secure_storage.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QSaveFile>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <limits>
#include <optional>

namespace BenchShell {

inline void spin(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

inline QQuickItem *find(QQuickItem *root, const QString &name)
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

inline QQuickItem *waitFor(QQuickWindow *window, const QString &name, int ms = 60000)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        if (QQuickItem *item = find(window->contentItem(), name))
            return item;
        spin(10);
    }
    std::fprintf(stderr, "not shown: %s\n", qPrintable(name));
    return nullptr;
}

inline bool choosePage(QQuickWindow *window, const char *title)
{
    QQuickItem *shell = waitFor(window, QStringLiteral("dashboardPage"));
    auto *dashboard = shell ? shell->property("viewModel").value<DashboardViewModel *>() : nullptr;
    return dashboard && dashboard->chooseEntry(QString::fromLatin1(title));
}

// Chooses the history from the menu and waits up to `ms` for the answer of the load
// that the opening starts (`loaded` runs as it comes); its view model, or null.
inline TransactionViewModel *openHistory(QQuickWindow *window, int ms, const std::function<void()> &loaded = {})
{
    QElapsedTimer timer;
    timer.start();
    if (!choosePage(window, "Transactions"))
        return nullptr;
    // The page registers the view model (or finds it) as it is made, and loads after a zero delay.
    TransactionViewModel *viewModel = TransactionViewModel::shared();
    if (!viewModel)
        return nullptr;
    bool done = false;
    const QMetaObject::Connection c = QObject::connect(viewModel, &TransactionViewModel::historyLoaded, [&] {
        done = true;
        if (loaded)
            loaded();
    });
    while (!done && timer.elapsed() < ms)
        spin(1);
    QObject::disconnect(c);
    return done ? viewModel : nullptr;
}

// The lock screen passed with the passcode, to the dashboard.
inline bool passLockScreen(QQuickWindow *window, const QString &passcode)
{
    if (!waitFor(window, QStringLiteral("lockPasscodeField")))
        return false;
    QuickTestUtils::typeText(window, passcode);
    return waitFor(window, QStringLiteral("dashboardPage")) != nullptr;
}

// The lines of the file the bench's double wrote: address, token word, session cookie, ...
inline QList<QByteArray> servedLines(const QString &served)
{
    QFile file(served);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().split('\n');
}

// Starts the shell (offscreen with the software renderer, or HISTORY_PLATFORM), signs in
// with the passcode at the lock screen, waits for home's first asset row and runs `atHome`
// with the window; its result is the process's exit code.
inline int runAtHome(const char *program, const QString &served, const QString &passcode,
                     const std::function<int(QQuickWindow *, QQmlApplicationEngine &)> &atHome)
{
    // HISTORY_PLATFORM=xcb: under X (Qt Quick through OpenGL) instead.
    const QByteArray platform = qgetenv("HISTORY_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen") {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("QT_QUICK_BACKEND", "software");
    } else {
        qputenv("QT_QPA_PLATFORM", platform);
    }
    int argc = 1;
    QByteArray name(program);
    char *argv[] = {name.data(), nullptr};
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Korvalent"));
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QStandardPaths::setTestModeEnabled(true);
    SplashState::setAnimationSpeed(std::numeric_limits<qreal>::infinity());

    const QList<QByteArray> lines = servedLines(served);
    if (lines.size() < 3)
        return 2;
    Utils::setSecretStoreInMemoryOnly(true);
    Utils::setCookie(QString::fromUtf8(lines.at(2)));
    Utils::setCredentials(Utils::CredentialsRecord::encode(passcode, QStringLiteral("Centralized")));
    Localization::setCurrentLocale(QStringLiteral("en_US"));

    FakeConnectivity connectivity;
    MyApp::Options options;
    options.api = ApiConfig{QUrl(QString::fromUtf8(lines.at(0))), lines.at(1)};
    options.connectivity = &connectivity;
    options.prepareWindow = false;
    MyApp shell(options);
    QQmlApplicationEngine engine;
    QQuickWindow *window = shell.start(engine);
    if (!window)
        return 1;
    window->resize(1920, 1080);

    if (!passLockScreen(window, passcode) || !waitFor(window, QStringLiteral("assetRow:0")))
        return 1;
    return atHome(window, engine);
}

// The bench's --serve: the backend double, listening, with a session open for `email`;
// `prepare` readies its account and gives the lines written after the double's address,
// token word and session cookie (nullopt: it could not). Runs until the process is ended.
inline int serveDouble(const char *program, const QString &path, const QString &email,
                       const std::function<std::optional<QList<QByteArray>>(BackendDouble &)> &prepare)
{
    int argc = 1;
    QByteArray name(program);
    char *argv[] = {name.data(), nullptr};
    QCoreApplication app(argc, argv);
    BackendDouble backend;
    if (!backend.listen(0))
        return 1;
    const std::optional<QList<QByteArray>> more = prepare(backend);
    if (!more)
        return 1;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    QByteArray lines = backend.url().toString().toUtf8() + '\n' + backend.tokenWord().toUtf8() + '\n'
        + backend.openSession(email).toUtf8() + '\n';
    for (const QByteArray &line : *more)
        lines += line + '\n';
    file.write(lines);
    if (!file.commit())
        return 1;
    return app.exec();
}

// The bench's own executable with `--serve FILE extra...`: the backend double in a
// process of its own, which writes FILE once it listens, and is ended with this.
class DoubleProcess {
public:
    DoubleProcess() = default;
    DoubleProcess(const DoubleProcess &) = delete;
    DoubleProcess &operator=(const DoubleProcess &) = delete;
    ~DoubleProcess()
    {
        m_process.kill();
        m_process.waitForFinished();
    }

    // False (the process ended, or no file within two minutes) when it did not start.
    bool start(const QString &served, const QStringList &extra = {})
    {
        m_process.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        m_process.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--serve"), served} + extra);
        QElapsedTimer wait;
        wait.start();
        while (!QFile::exists(served)) {
            if (m_process.state() == QProcess::NotRunning || wait.elapsed() > 120000) {
                std::fprintf(stderr, "the backend double did not start\n");
                return false;
            }
            m_process.waitForFinished(100);
        }
        return true;
    }

private:
    QProcess m_process;
};

// The bench's own executable with `--client FILE`: one measured client, with a home
// folder of its own; its standard output, or nullopt when it failed.
inline std::optional<QByteArray> runClient(const QString &served)
{
    QTemporaryDir home;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path());
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--client"), served});
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "a run failed: %s\n", p.readAllStandardError().constData());
        return std::nullopt;
    }
    return p.readAllStandardOutput();
}

} // namespace BenchShell
