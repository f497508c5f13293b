#pragma once

// The real shell driven as a user goes, for the benches that run it against the
// backend double in a process of their own: waits on what the window shows, a page
// chosen from the dashboard's menu, and the client started through the lock screen
// to home with the double's address, token word and session cookie read from a file
// (a line each, written by the bench's --serve).
#include "bench_memory.h"
#include "fake_connectivity.h"
#include "lang/localization.h"
#include "my_app.h"
#include "presentation/screens/dashboard/dashboard_view_model.h"
#include "presentation/screens/general/splash_view_model.h"
#include "quick_test_utils.h"
#include "utilities/credentials.h"
#include "utilities/secure_storage.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <limits>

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

    if (!waitFor(window, QStringLiteral("lockPasscodeField")))
        return 1;
    QuickTestUtils::typeText(window, passcode);
    if (!waitFor(window, QStringLiteral("dashboardPage")) || !waitFor(window, QStringLiteral("assetRow:0")))
        return 1;
    return atHome(window, engine);
}

} // namespace BenchShell
