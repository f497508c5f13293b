#include "../presentation/screens/front_door_fixture.h"

#include "fake_connectivity.h"
#include "presentation/screens/general/splash_view_model.h"
#include "qml_warning_guard.h"
#include "quick_test_utils.h"
#include "utilities/window_renderer.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QScreen>
#include <QStandardPaths>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(KorvalentPlugin)

using namespace FrontDoorTest;
using QuickTestUtils::findItem;
using QuickTestUtils::waitForItem;

namespace {
// What the X server shows inside the item, as a screenshot of the screen would.
QImage onScreen(QQuickItem *item)
{
    const QPoint topLeft = item->mapToGlobal(QPointF(0, 0)).toPoint();
    return item->window()->screen()->grabWindow(0, topLeft.x(), topLeft.y(), int(item->width()),
                                                int(item->height())).toImage().convertToFormat(QImage::Format_RGB32);
}

bool plain(const QImage &image)
{
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 4) {
        for (int x = 0; x < image.width(); x += 4) {
            if (image.pixel(x, y) != first)
                return false;
        }
    }
    return true;
}
} // namespace

// The client on an X server where OpenGL cannot start (run under an Xvfb of its own
// with QT_XCB_GL_INTEGRATION=none, see tests/CMakeLists.txt), started as main()
// starts it, with no renderer set by hand: it opens its window with the software
// renderer, plays the onboarding video on screen, and goes on to sign-in and home;
// and a renderer that cannot draw there is reported, never Qt's silent abort.
class TestSoftwareWindowFlows : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QCOMPARE(qgetenv("QT_XCB_GL_INTEGRATION"), QByteArray("none"));
        QVERIFY(qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"));
        QVERIFY(qEnvironmentVariableIsEmpty("QSG_RHI_BACKEND"));
        SplashState::setAnimationSpeed(10);
    }

    // A developer's choice of OpenGL is obeyed here too, where it cannot start: the
    // shell (run in a process of its own, as main() runs it) reports the failure of
    // its window's scene graph and ends its event loop with graphicsFailedExit, which
    // main() answers by starting the client again under the software renderer,
    // instead of Qt's abort.
    void aWindowThatCannotDrawIsReported()
    {
        QProcess shell;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QSG_RHI_BACKEND"), QStringLiteral("opengl"));
        shell.setProcessEnvironment(environment);
        shell.setProcessChannelMode(QProcess::MergedChannels);
        shell.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--run-shell")});
        QVERIFY(shell.waitForFinished(60000));
        const QByteArray output = shell.readAll();
        QCOMPARE(shell.exitStatus(), QProcess::NormalExit);
        QVERIFY2(shell.exitCode() == WindowRenderer::graphicsFailedExit, output.constData());
        QVERIFY2(output.contains("QSG_RHI_BACKEND=\"opengl\""), output.constData());
        QVERIFY2(output.contains("korvalent.window: the window's scene graph failed"), output.constData());
    }

    void theClientStartsPlaysTheVideoAndSignsIn()
    {
        QmlWarningGuard warnings;
        resetClientState();
        BackendDouble backend;
        QVERIFY(backend.listen(0));
        FakeConnectivity connectivity;
        MyApp::Options options;
        options.api = ApiConfig{backend.url(), backend.tokenWord().toUtf8()};
        options.connectivity = &connectivity;
        {
            MyApp app(options);
            QQmlApplicationEngine engine;
            QQuickWindow *window = app.start(engine);
            QVERIFY(window);
            QVERIFY(QTest::qWaitForWindowExposed(window));
            QCOMPARE(window->rendererInterface()->graphicsApi(), QSGRendererInterface::Software);

            QQuickItem *video = waitForItem(window, QStringLiteral("onboardVideo"), 30000);
            QVERIFY2(video, qPrintable(appRouter()->paths().join(QLatin1Char(' '))));
            // Grabs a second apart while the onboarding shows: some pair, both showing a
            // picture, differs while the video plays. A frozen picture never does, nor
            // the page's plain colour (which changes too while the page fades in).
            bool moved = false;
            int pairs = 0;
            int drawn = 0;
            QImage before = onScreen(video);
            while (!moved && findItem(window, QStringLiteral("onboardVideo"))) {
                QTest::qWait(1000);
                if (!findItem(window, QStringLiteral("onboardVideo")))
                    break;
                const QImage after = onScreen(video);
                ++pairs;
                drawn += plain(after) ? 0 : 1;
                moved = !plain(before) && !plain(after) && after != before;
                before = after;
            }
            QVERIFY2(moved, qPrintable(QStringLiteral("%1 pairs, %2 grabs with a picture").arg(pairs).arg(drawn)));

            QVERIFY(waitForItem(window, QStringLiteral("loginPage"), 30000));
            QuickTestUtils::click(window, waitForItem(window, QStringLiteral("emailFieldInput")));
            QuickTestUtils::typeText(window, kAlice);
            QuickTestUtils::click(window, waitForItem(window, QStringLiteral("passwordFieldInput")));
            QuickTestUtils::typeText(window, kPassword);
            QuickTestUtils::click(window, waitForItem(window, QStringLiteral("signInButton")));
            QVERIFY(waitForItem(window, QStringLiteral("homeTotal"), 30000));
            QCOMPARE(appRouter()->paths(), QStringList{"/dashboard-route"});
        }
        resetClientState();
        QVERIFY2(warnings.clean(), warnings.report().constData());
    }
};

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    // As main() does, before the application object and then before the first window.
    WindowRenderer::startProbe(argc, argv);
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QStandardPaths::setTestModeEnabled(true);
    WindowRenderer::prepare();
    if (app.arguments().contains(QStringLiteral("--run-shell"))) {
        // The shell alone, its event loop as main() runs it.
        BackendDouble backend;
        backend.listen(0);
        MyApp::Options options;
        options.api = ApiConfig{backend.url(), backend.tokenWord().toUtf8()};
        MyApp shell(options);
        QQmlApplicationEngine engine;
        if (!shell.start(engine))
            return 1;
        return app.exec();
    }
    TestSoftwareWindowFlows test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_software_window_flows.moc"
