#include "lang/localization.h"
#include "my_app.h"
#include "utilities/credentials.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(KorvalentPlugin)

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Korvalent"));
    QGuiApplication::setOrganizationName(QStringLiteral("Korvalent"));
    QQuickStyle::setStyle(QStringLiteral("Basic"));

    Localization::setCurrentLocale(Utils::getSelectedLanguage());

    MyApp shell{MyApp::Options{}};
    QQmlApplicationEngine engine;
    if (!shell.start(engine))
        return 1;
    return app.exec();
}
