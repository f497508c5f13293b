/*
 * Checks how WindowRenderer picks a renderer from a Platform description. The description holds
 * the two backend environment variables, whether OpenGL is offered, whether a context starts, and
 * the GL renderer string. decide gives the Choice and explain gives the log line; each row checks
 * both, the line by a substring. The last test uses the process-wide prepare, which reads the real
 * environment, stores its answer and returns it again on later calls.
 */
#include "utilities/window_renderer.h"

#include <QGuiApplication>
#include <QTest>

using WindowRenderer::Choice;
using WindowRenderer::Platform;

// Registers Choice so it can serve as a data column and be read back by QFETCH.
Q_DECLARE_METATYPE(WindowRenderer::Choice)

// The renderer chosen from what the platform says; the window itself on an X
// server without OpenGL is in tst_software_window_flows.
class TestWindowRenderer : public QObject {
    Q_OBJECT

private slots:
    void theChoiceFollowsThePlatform_data()
    {
        QTest::addColumn<QString>("quickBackend");
        QTest::addColumn<QString>("rhiBackend");
        QTest::addColumn<bool>("offersOpenGL");
        QTest::addColumn<bool>("contextStarts");
        QTest::addColumn<QString>("glRenderer");
        QTest::addColumn<Choice>("choice");
        QTest::addColumn<QString>("logSays");

        const QString gpu = QStringLiteral("AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)");
        const QString llvmpipe = QStringLiteral("llvmpipe (LLVM 15.0.6, 256 bits)");
        // A hardware renderer string gives OpenGL, and the log line quotes the start of the
        // renderer name.
        QTest::newRow("a GPU") << QString() << QString() << true << true << gpu << Choice::OpenGL
                               << QStringLiteral("OpenGL (AMD Radeon");
        QTest::newRow("no OpenGL on the platform") << QString() << QString() << false << false << QString()
                                                   << Choice::Software << QStringLiteral("offers no OpenGL");
        QTest::newRow("a context that does not start") << QString() << QString() << true << false << QString()
                                                       << Choice::Software << QStringLiteral("no OpenGL context");
        // Renderer strings naming a software rasteriser (llvmpipe, softpipe, Software Rasterizer)
        // give Software even though a context started.
        QTest::newRow("llvmpipe") << QString() << QString() << true << true << llvmpipe << Choice::Software
                                  << QStringLiteral("software rasteriser (llvmpipe");
        QTest::newRow("softpipe") << QString() << QString() << true << true << QStringLiteral("softpipe")
                                  << Choice::Software << QStringLiteral("software rasteriser");
        QTest::newRow("swrast") << QString() << QString() << true << true
                                << QStringLiteral("Software Rasterizer") << Choice::Software
                                << QStringLiteral("software rasteriser");
        // The letters swrast inside a longer word are not enough to count as a software
        // rasteriser, so this row stays OpenGL.
        QTest::newRow("a renderer that only contains the letters") << QString() << QString() << true << true
                                                                   << QStringLiteral("Mali-G610 swrastless")
                                                                   << Choice::OpenGL << QStringLiteral("OpenGL");
        // A developer's choice wins, whatever the platform answers.
        QTest::newRow("QT_QUICK_BACKEND over no OpenGL")
            << QStringLiteral("rhi") << QString() << false << false << QString() << Choice::Developer
            << QStringLiteral("QT_QUICK_BACKEND=\"rhi\"");
        // Either variable set gives Developer, even alongside llvmpipe, and the log names the
        // variable with its quoted value.
        QTest::newRow("QT_QUICK_BACKEND over llvmpipe") << QStringLiteral("software") << QString() << true << true
                                                        << llvmpipe << Choice::Developer
                                                        << QStringLiteral("QT_QUICK_BACKEND=\"software\"");
        QTest::newRow("QSG_RHI_BACKEND") << QString() << QStringLiteral("opengl") << true << true << llvmpipe
                                         << Choice::Developer << QStringLiteral("QSG_RHI_BACKEND=\"opengl\"");
    }

    void theChoiceFollowsThePlatform()
    {
        QFETCH(QString, quickBackend);
        QFETCH(QString, rhiBackend);
        QFETCH(bool, offersOpenGL);
        QFETCH(bool, contextStarts);
        QFETCH(QString, glRenderer);
        QFETCH(Choice, choice);
        QFETCH(QString, logSays);
        // Fields in order: the QT_QUICK_BACKEND value, the QSG_RHI_BACKEND value, OpenGL offered,
        // context started, renderer string.
        const Platform platform{quickBackend, rhiBackend, offersOpenGL, contextStarts, glRenderer};
        QCOMPARE(WindowRenderer::decide(platform), choice);
        const QString line = WindowRenderer::explain(platform, choice);
        QVERIFY2(line.contains(logSays), qPrintable(line));
    }

    void theDevelopersChoiceIsNotProbed()
    {
        // Under QT_QUICK_BACKEND the platform is not asked and the renderer not set.
        qputenv("QT_QUICK_BACKEND", "software");
        // prepare reports its reason at info level. ignoreMessage expects that line, so the test
        // fails if it never appears.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("QT_QUICK_BACKEND=\"software\"")));
        QCOMPARE(WindowRenderer::prepare(), Choice::Developer);
        QCOMPARE(WindowRenderer::chosen(), Choice::Developer);
        // With the developer's backend in force, there is no software retry to offer.
        QVERIFY(!WindowRenderer::retryInSoftware());
        // Asked once per process: the window's renderer cannot change once chosen.
        qunsetenv("QT_QUICK_BACKEND");
        // Without the variable, a fresh decision could differ. Getting Developer again shows that
        // prepare returns its stored answer; unsetting the variable also leaves the environment
        // clean for later tests.
        QCOMPARE(WindowRenderer::prepare(), Choice::Developer);
    }
};

QTEST_MAIN(TestWindowRenderer)
#include "tst_window_renderer.moc"
