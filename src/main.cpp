#include "data/api/api_client.h"
#include "lang/localization.h"
#include "my_app.h"
#include "utilities/credentials.h"
#include "utilities/window_renderer.h"

#include <QGuiApplication>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <cstdlib>

Q_IMPORT_QML_PLUGIN(KorvalentPlugin)

int main(int argc, char *argv[])
{
    WindowRenderer::startProbe(argc, argv);
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Korvalent"));
    QGuiApplication::setOrganizationName(QStringLiteral("Korvalent"));
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    WindowRenderer::prepare();

    Localization::setCurrentLocale(Utils::getSelectedLanguage());

    int code = 0;
    {
        MyApp shell{MyApp::Options{}};
        QQmlApplicationEngine engine;
        if (!shell.start(engine))
            return 1;
        code = app.exec();
    }
    if (code == WindowRenderer::graphicsFailedExit && WindowRenderer::retryInSoftware()) {
        // OpenGL started at the probe and failed on the window: the next run draws
        // with the software renderer, which needs nothing of the graphics stack.
        QProcess again;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
        again.setProcessEnvironment(environment);
        again.setProgram(QCoreApplication::applicationFilePath());
        again.setArguments(QCoreApplication::arguments().mid(1));
        if (again.startDetached())
            code = 0;
    }
    // The window is gone and the shell with it. A large answer still being read on a
    // worker thread has nowhere to go, and the application object would wait for it
    // when it is destroyed: the process ends now instead. Stored preferences are
    // written as they change.
    if (ApiClient::backgroundDecodes() > 0) {
        std::fflush(nullptr);
        std::_Exit(code);
    }
    return code;
}
