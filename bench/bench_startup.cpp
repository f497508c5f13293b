// Starts the client's shell exactly as the executable does, headless, and reports
// when the first frame of the splash was rendered and the peak resident memory at
// that moment. bench/startup.sh runs it several times and prints medians.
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

Q_IMPORT_QML_PLUGIN(KorvalentPlugin)

static long long realtimeNs()
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

static long peakRssKb()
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

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Korvalent"));
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    Localization::setCurrentLocale(Utils::getSelectedLanguage());

    MyApp shell{MyApp::Options{}};
    QQmlApplicationEngine engine;
    QQuickWindow *window = shell.start(engine);
    if (!window)
        return 1;
    QObject::connect(window, &QQuickWindow::frameSwapped, &app, [] {
        std::printf("first_frame_realtime_ns %lld\npeak_rss_kb %ld\n", realtimeNs(), peakRssKb());
        std::fflush(stdout);
        QCoreApplication::exit(0);
    }, Qt::SingleShotConnection);
    return app.exec();
}
