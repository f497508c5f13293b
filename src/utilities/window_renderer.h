#pragma once

#include <QString>

class QQuickWindow;

// Which of Qt Quick's renderers draws the client's window. Qt Quick starts its
// OpenGL path wherever the platform claims OpenGL, and ends the process when no
// context can be made (an X server without GLX or EGL, Mesa drivers that do not
// load). So the client looks before the first window is made: where OpenGL cannot
// start, and where it is only a software rasteriser (which repaints the whole
// window every frame and costs more CPU and memory than Qt Quick's own software
// renderer, as the README's figures show), the software renderer draws. A
// developer's QT_QUICK_BACKEND or QSG_RHI_BACKEND wins over both.
namespace WindowRenderer {

enum class Choice { Developer, OpenGL, Software };

// What the platform said when asked.
struct Platform {
    QString quickBackend; // QT_QUICK_BACKEND
    QString rhiBackend;   // QSG_RHI_BACKEND
    bool offersOpenGL = false;
    bool contextStarts = false;
    QString glRenderer; // GL_RENDERER of the context made, empty without one
};

// llvmpipe, softpipe, swrast and their kin: OpenGL drawn by the CPU.
bool isSoftwareRasteriser(const QString &glRenderer);

Choice decide(const Platform &platform);
// One line for the log: what was chosen, and why.
QString explain(const Platform &platform, Choice choice);

// First thing in main(), before the application object: starts the OpenGL probe in a
// process of its own, forked while this one has no threads yet. The graphics driver it
// loads (for a software rasteriser Mesa and LLVM: some 60 MiB and 150-200 ms of CPU)
// then never enters the client's memory, its CPU runs beside the client's start, and a
// driver that crashes or hangs takes the probe with it, not the client. Optional:
// without it prepare() asks in this process.
void startProbe(int argc, char **argv);

// Once, after the application object and before the first window: asks the
// platform (or takes the probe's answer), sets the renderer and logs the choice
// under korvalent.window. Later calls return the first answer.
Choice prepare();
// What prepare() chose; OpenGL before it ran.
Choice chosen();

// A scene graph that fails on the window (no context after all, a context lost
// for good) is logged and ends the event loop with graphicsFailedExit instead of
// Qt's abort; main() then starts the client again under the software renderer.
inline constexpr int graphicsFailedExit = 70;
void watch(QQuickWindow *window);
// Whether a run that ended with graphicsFailedExit may be tried again under the
// software renderer: not when it already drew with it, nor against a developer's choice.
bool retryInSoftware();

} // namespace WindowRenderer
