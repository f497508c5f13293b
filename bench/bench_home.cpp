// From process start to the first rendered frame of the home page for a user
// with a live session and 30 currencies in its list (the lock screen unlocked
// here), and the peak resident memory at that moment.
//   bench_home --serve FILE    runs the backend double with that user and writes
//                              its address, token word and session cookie to FILE
//   bench_home --backend FILE  the measured client, against that double: the
//                              double's own data and time stay in its process
//   bench_home --bare          a bare Qt Quick window, measured the same way
//   --splash-speed N|skip      plays the splash animation N times as fast, or not
//                              at all: the start without its 2.5 s animation,
//                              the client's own work to compare with the bare window's
// bench/home.sh runs the double once and the other two several times, and prints medians.
#include "backend_double.h"
#include "lang/localization.h"
#include "my_app.h"
#include "presentation/screens/general/splash_view_model.h"
#include "utilities/credentials.h"
#include "utilities/secure_storage.h"

#include <QFile>
#include <QSaveFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>
#include <ctime>
#include <limits>

Q_IMPORT_QML_PLUGIN(KorvalentPlugin)

namespace {

long long realtimeNs()
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

long peakRssKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

void report()
{
    std::printf("first_frame_realtime_ns %lld\npeak_rss_kb %ld\n", realtimeNs(), peakRssKb());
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

int bareWindow(QGuiApplication &app)
{
    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick\nWindow { width: 1920; height: 1080; visible: true; color: \"white\" }");
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (!window)
        return 1;
    QObject::connect(window, &QQuickWindow::frameSwapped, &app, report, Qt::SingleShotConnection);
    return app.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Korvalent"));
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    if (app.arguments().contains(QStringLiteral("--bare")))
        return bareWindow(app);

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

    MyApp::Options options;
    options.api = ApiConfig{QUrl(QString::fromUtf8(lines.at(0))), lines.at(1)};
    MyApp shell{options};
    QQmlApplicationEngine engine;
    QQuickWindow *window = shell.start(engine);
    if (!window)
        return 1;
    window->resize(1920, 1080);

    // Where the time goes, for bench/home.sh's breakdown: each step's moment, as the first frame's.
    const auto phase = [](const char *name) {
        std::printf("phase_realtime_ns %s %lld\n", name, realtimeNs());
    };
    QObject::connect(window, &QQuickWindow::frameSwapped, &app, [phase] { phase("splash_frame"); },
                     Qt::SingleShotConnection);
    // Unlock the lock screen as soon as it shows, then wait for the home page's first frame.
    bool typed = false;
    bool dashboardShown = false;
    bool homeShown = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        QQuickItem *root = window->contentItem();
        if (!typed && findItem(root, QStringLiteral("lockPasscodeField"))) {
            typed = true;
            phase("lock_screen");
            typeDigits(window, passcode);
        }
        if (!dashboardShown && findItem(root, QStringLiteral("dashboardPage"))) {
            dashboardShown = true;
            phase("dashboard");
        }
        // The list makes only the rows it shows: the home page counts once its list holds all 30.
        QQuickItem *list = homeShown ? nullptr : findItem(root, QStringLiteral("assetList"));
        if (list && list->property("count").toInt() >= 30 && findItem(root, QStringLiteral("assetRow:0"))) {
            homeShown = true;
            poll.stop();
            QObject::connect(window, &QQuickWindow::frameSwapped, &app, report, Qt::SingleShotConnection);
            window->update();
        }
    });
    poll.start();
    QTimer::singleShot(60000, &app, [] {
        std::fprintf(stderr, "the home page did not show\n");
        QCoreApplication::exit(2);
    });
    return app.exec();
}
