#include "../dashboard_fixture.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickStyle>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(KorvalentPlugin)

using DashboardTest::Harness;

using QuickTestUtils::comesToRest;

// The home page draws nothing once it stands: no animation left running behind
// it, however its list came to its width.
class TestHomeAtRest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void theHomePageRestsWithinTwoSecondsOfShowing()
    {
        Harness h;
        QVERIFY(h.signInToDashboard());
        QVERIFY(h.waitFor(QStringLiteral("assetRow:0")));
        qint64 took = 0;
        // Already past its fade-in here; a second and a half more leaves the 2 s.
        QVERIFY2(comesToRest(h.window(), 1500, 700, &took),
                 qPrintable(QStringLiteral("still drawing %1 ms after the fade-in").arg(took)));

        // A new width (the window resized, the menu turned into a drawer) sets nothing going either.
        h.resize(1500, 1000);
        QVERIFY2(comesToRest(h.window(), 2000, 700, &took),
                 qPrintable(QStringLiteral("still drawing %1 ms after a resize").arg(took)));
        h.resize(1280, 720);
        QVERIFY2(comesToRest(h.window(), 2000, 700, &took),
                 qPrintable(QStringLiteral("still drawing %1 ms after a resize below the desktop size").arg(took)));
        QVERIFY2(h.qmlClean(), h.qmlReport().constData());
    }
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    TestHomeAtRest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_home_at_rest.moc"
