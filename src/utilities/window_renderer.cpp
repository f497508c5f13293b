/*
 * Picks the Qt Quick renderer before the first window exists. startProbe may fork a child that
 * builds its own QGuiApplication, runs askPlatform and writes three lines down a pipe. prepare()
 * takes that answer through probeAnswer, or calls askPlatform in this process, then passes it to
 * decide() and logs explain(). Only a Software choice changes the graphics API. The file-scope
 * state (g_prepared, g_choice, g_probe, g_probeAnswer) links startProbe, prepare, chosen and
 * retryInSoftware. watch() turns a scene-graph error into the graphicsFailedExit code.
 */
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

#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcWindow, "korvalent.window")

namespace WindowRenderer {

namespace {
bool g_prepared = false;
Choice g_choice = Choice::OpenGL;
// -1 means no probe is running, or its answer has already been collected. g_probeAnswer is the
// read end of the pipe.
pid_t g_probe = -1;
int g_probeAnswer = -1;
// A probe that has not answered by then has hung in its driver.
constexpr int kProbeTimeoutMs = 10000;

bool developerChose()
{
    // Either variable being set counts as a developer's choice. No probe is started, and the
    // platform is not queried.
    return !qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND") || !qEnvironmentVariableIsEmpty("QSG_RHI_BACKEND");
}

Platform askPlatform()
{
    Platform platform;
    platform.quickBackend = qEnvironmentVariable("QT_QUICK_BACKEND");
    platform.rhiBackend = qEnvironmentVariable("QSG_RHI_BACKEND");
    // The flags stay false here, which does not matter: decide() returns Developer before it reads
    // them.
    if (!platform.quickBackend.isEmpty() || !platform.rhiBackend.isEmpty())
        return platform;
    QPlatformIntegration *integration = QGuiApplicationPrivate::platformIntegration();
    // A null integration counts as offering no OpenGL.
    platform.offersOpenGL = integration && integration->hasCapability(QPlatformIntegration::OpenGL);
    // Asking for a context where the platform offers none only prints warnings.
    if (!platform.offersOpenGL)
        return platform;
    QOpenGLContext context;
    // If no context is made, contextStarts stays false and decide() picks Software.
    if (!context.create())
        return platform;
    QOffscreenSurface surface;
    // The surface takes the context's format so makeCurrent can succeed on it.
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
// The probe process's answer: "offers OpenGL\ncontext starts\nGL_RENDERER". A probe
// that died or hung without a whole answer found no context that starts.
std::optional<Platform> probeAnswer()
{
    // Without a probe, prepare() falls back to asking in this process.
    if (g_probe <= 0)
        return std::nullopt;
    QByteArray answer;
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        pollfd readable{g_probeAnswer, POLLIN, 0};
        // The 10 s budget counts from the first poll. Each poll waits only for what is left, so a
        // trickle of partial reads cannot stretch it.
        const int left = int(kProbeTimeoutMs - waited.elapsed());
        if (left <= 0 || poll(&readable, 1, left) <= 0)
            break;
        char buffer[512];
        const ssize_t got = read(g_probeAnswer, buffer, sizeof buffer);
        // 0 is end of file: the child has closed its end or exited.
        if (got <= 0)
            break;
        answer.append(buffer, got);
    }
    close(g_probeAnswer);
    // The child is killed whatever state it is in, then reaped. Resetting g_probe makes a second
    // call return nullopt.
    kill(g_probe, SIGKILL);
    waitpid(g_probe, nullptr, 0);
    g_probe = -1;
    const QList<QByteArray> lines = answer.split('\n');
    Platform platform;
    // An incomplete answer leaves contextStarts false, so decide() picks Software. An empty answer
    // splits into one element. "1\n1\nllvmpipe\n" splits into four, and the first three are read.
    platform.offersOpenGL = true;
    if (lines.size() >= 3) {
        platform.offersOpenGL = lines.at(0) == "1";
        platform.contextStarts = lines.at(1) == "1";
        platform.glRenderer = QString::fromUtf8(lines.at(2));
    }
    return platform;
}
} // namespace

void startProbe(int argc, char **argv)
{
    // Only one probe runs at a time, and none runs once a developer has set a backend.
    if (g_probe > 0 || developerChose())
        return;
    int fds[2];
    // O_CLOEXEC keeps both pipe ends out of any program executed later.
    if (pipe2(fds, O_CLOEXEC) != 0)
        return;
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return;
    }
    // The child closes the read end. count is a copy because QGuiApplication takes argc by
    // reference.
    if (pid == 0) {
        close(fds[0]);
        int count = argc;
        QGuiApplication probe(count, argv);
        const Platform platform = askPlatform();
        const QByteArray answer = QByteArray::number(int(platform.offersOpenGL)) + '\n'
            + QByteArray::number(int(platform.contextStarts)) + '\n' + platform.glRenderer.toUtf8() + '\n';
        const ssize_t written = write(fds[1], answer.constData(), size_t(answer.size()));
        // _exit skips atexit handlers and static destructors inherited from the parent. The parent
        // only reads the pipe, not this status.
        _exit(written == answer.size() ? 0 : 1);
    }
    // The parent closes its write end so that read() reports end of file once the child is done.
    close(fds[1]);
    g_probe = pid;
    g_probeAnswer = fds[0];
}

bool isSoftwareRasteriser(const QString &glRenderer)
{
    // Compiled once. The \b boundaries make "swr" match only as a whole word, while "llvmpipe
    // (LLVM, 256 bits)" matches.
    static const QRegularExpression software(QStringLiteral("\\b(llvmpipe|softpipe|swrast|swr|lavapipe)\\b|"
                                                            "software rasteri[sz]er|Microsoft Basic Render"),
                                             QRegularExpression::CaseInsensitiveOption);
    return software.match(glRenderer).hasMatch();
}

Choice decide(const Platform &platform)
{
    if (!platform.quickBackend.isEmpty() || !platform.rhiBackend.isEmpty())
        return Choice::Developer;
    // No OpenGL, or a context that will not start, ranks before the renderer-name check.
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
    // The reasons are tested in the same order as in decide().
    if (!platform.offersOpenGL)
        return QStringLiteral("the platform offers no OpenGL: Qt Quick's software renderer draws the window");
    if (!platform.contextStarts)
        return QStringLiteral("no OpenGL context starts here: Qt Quick's software renderer draws the window");
    return QStringLiteral("OpenGL here is a software rasteriser (%1): Qt Quick's software renderer draws the window")
        .arg(platform.glRenderer);
}

Choice prepare()
{
    // Later calls return the first answer without asking again.
    if (g_prepared)
        return g_choice;
    g_prepared = true;
    QElapsedTimer timer;
    timer.start();
    Platform platform;
    if (const std::optional<Platform> answer = developerChose() ? std::nullopt : probeAnswer())
        platform = *answer;
    else
        platform = askPlatform();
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
    // This is false for a Developer or Software choice, and when the API is already Software
    // however it was set.
    return g_choice == Choice::OpenGL && QQuickWindow::graphicsApi() != QSGRendererInterface::Software;
}

} // namespace WindowRenderer
