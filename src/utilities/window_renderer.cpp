#include "utilities/window_renderer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QRegularExpression>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformintegration.h>

Q_LOGGING_CATEGORY(lcWindow, "korvalent.window")

namespace WindowRenderer {

namespace {
bool g_prepared = false;
Choice g_choice = Choice::OpenGL;

Platform askPlatform()
{
    Platform platform;
    platform.quickBackend = qEnvironmentVariable("QT_QUICK_BACKEND");
    platform.rhiBackend = qEnvironmentVariable("QSG_RHI_BACKEND");
    if (!platform.quickBackend.isEmpty() || !platform.rhiBackend.isEmpty())
        return platform;
    QPlatformIntegration *integration = QGuiApplicationPrivate::platformIntegration();
    platform.offersOpenGL = integration && integration->hasCapability(QPlatformIntegration::OpenGL);
    // Asking for a context where the platform offers none only prints warnings.
    if (!platform.offersOpenGL)
        return platform;
    QOpenGLContext context;
    if (!context.create())
        return platform;
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface))
        return platform;
    platform.contextStarts = true;
    if (const GLubyte *name = context.functions()->glGetString(GL_RENDERER))
        platform.glRenderer = QString::fromLatin1(reinterpret_cast<const char *>(name));
    context.doneCurrent();
    return platform;
}
} // namespace

bool isSoftwareRasteriser(const QString &glRenderer)
{
    static const QRegularExpression software(QStringLiteral("\\b(llvmpipe|softpipe|swrast|swr|lavapipe)\\b|"
                                                            "software rasteri[sz]er|Microsoft Basic Render"),
                                             QRegularExpression::CaseInsensitiveOption);
    return software.match(glRenderer).hasMatch();
}

Choice decide(const Platform &platform)
{
    if (!platform.quickBackend.isEmpty() || !platform.rhiBackend.isEmpty())
        return Choice::Developer;
    if (!platform.offersOpenGL || !platform.contextStarts)
        return Choice::Software;
    return isSoftwareRasteriser(platform.glRenderer) ? Choice::Software : Choice::OpenGL;
}

QString explain(const Platform &platform, Choice choice)
{
    switch (choice) {
    case Choice::Developer:
        return QStringLiteral("the renderer set by QT_QUICK_BACKEND=\"%1\" QSG_RHI_BACKEND=\"%2\" draws the window")
            .arg(platform.quickBackend, platform.rhiBackend);
    case Choice::OpenGL:
        return QStringLiteral("OpenGL (%1) draws the window").arg(platform.glRenderer);
    case Choice::Software:
        break;
    }
    if (!platform.offersOpenGL)
        return QStringLiteral("the platform offers no OpenGL: Qt Quick's software renderer draws the window");
    if (!platform.contextStarts)
        return QStringLiteral("no OpenGL context starts here: Qt Quick's software renderer draws the window");
    return QStringLiteral("OpenGL here is a software rasteriser (%1): Qt Quick's software renderer draws the window")
        .arg(platform.glRenderer);
}

Choice prepare()
{
    if (g_prepared)
        return g_choice;
    g_prepared = true;
    QElapsedTimer timer;
    timer.start();
    const Platform platform = askPlatform();
    g_choice = decide(platform);
    if (g_choice == Choice::Software)
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    qCInfo(lcWindow).noquote() << explain(platform, g_choice) << QStringLiteral("(asked in %1 ms)").arg(timer.elapsed());
    return g_choice;
}

Choice chosen()
{
    return g_choice;
}

void watch(QQuickWindow *window)
{
    // With a receiver for this signal Qt Quick reports the failure instead of aborting.
    QObject::connect(window, &QQuickWindow::sceneGraphError, window,
                     [](QQuickWindow::SceneGraphError error, const QString &message) {
                         qCCritical(lcWindow).noquote()
                             << "the window's scene graph failed (" << int(error) << "):" << message;
                         QCoreApplication::exit(graphicsFailedExit);
                     });
}

bool retryInSoftware()
{
    return g_choice == Choice::OpenGL && QQuickWindow::graphicsApi() != QSGRendererInterface::Software;
}

} // namespace WindowRenderer
