#include "data/api/api_client.h"
#include "lang/localization.h"
#include "my_app.h"
#include "utilities/credentials.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <cstdlib>

Q_IMPORT_QML_PLUGIN(KorvalentPlugin)

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Korvalent"));
    QGuiApplication::setOrganizationName(QStringLiteral("Korvalent"));
    QQuickStyle::setStyle(QStringLiteral("Basic"));

    Localization::setCurrentLocale(Utils::getSelectedLanguage());

    int code = 0;
    {
        MyApp shell{MyApp::Options{}};
        QQmlApplicationEngine engine;
        if (!shell.start(engine))
            return 1;
        code = app.exec();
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
