// Starts the client's shell exactly as the executable does, headless, and reports
// when the first frame of the splash was rendered, with what the process spent to
// get there: CPU time (user and system, every thread), page faults (minor and
// major), and resident memory at that moment.
//   bench_startup          the client
//   bench_startup --bare   a bare Qt Quick window of the client's first size, from
//                          the same binary, measured the same way
// bench/startup.sh runs both in turn several times and prints medians.
#include "lang/localization.h"
#include "my_app.h"
#include "utilities/credentials.h"

#include <QFile>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>

Q_IMPORT_QML_PLUGIN(KorvalentPlugin)

static long statusKb(const char *field)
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

static void reportAtFirstFrame(QQuickWindow *window)
{
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [] {
        timespec ts{};
        clock_gettime(CLOCK_REALTIME, &ts);
        rusage r{};
        getrusage(RUSAGE_SELF, &r);
        const long long cpuUs =
            (r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1000000LL + r.ru_utime.tv_usec + r.ru_stime.tv_usec;
        std::printf("first_frame_realtime_ns %lld\ncpu_us %lld\nfaults %ld\npeak_rss_kb %ld\n",
                    ts.tv_sec * 1000000000LL + ts.tv_nsec, cpuUs, r.ru_minflt + r.ru_majflt, statusKb("VmHWM:"));
        std::fflush(stdout);
        QCoreApplication::exit(0);
    }, Qt::SingleShotConnection);
}

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Korvalent"));
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    if (app.arguments().contains(QStringLiteral("--bare"))) {
        QQmlApplicationEngine engine;
        engine.loadData("import QtQuick\nWindow { width: 1280; height: 720; visible: true; color: \"white\" }");
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
        if (!window)
            return 1;
        reportAtFirstFrame(window);
        return app.exec();
    }
    Localization::setCurrentLocale(Utils::getSelectedLanguage());

    MyApp shell{MyApp::Options{}};
    QQmlApplicationEngine engine;
    QQuickWindow *window = shell.start(engine);
    if (!window)
        return 1;
    reportAtFirstFrame(window);
    return app.exec();
}
