// The history page's list with the backend double's 50,000 transactions, drawn by
// the software renderer offscreen: the time to the first frame after the rows are
// handed to the list, and whole frame times while the list scrolls through all of
// them (from the window's update request, where the scroll step moves the list, to
// the swap: refill, polish, synchronise, render), beside the scene graph's share
// of them (synchronise to swap). Medians and the worst frame.
// HISTORY_PLATFORM=xcb runs it in an X display instead (run it under xvfb-run: Qt
// Quick draws through OpenGL in Mesa's software rasteriser, as on a machine without a
// GPU), and then also drags the scroll bar's thumb with the X server's own pointer
// (xdotool), a screenful of new rows at each step: each frame from the pointer's move
// reaching the window to the swap that shows it, and the render thread's part of it.
// Under X the window is drawn by the renderer the client chooses there (Qt Quick's
// software renderer where OpenGL is a software rasteriser: on the UI thread, repainting
// only what changed); QSG_RHI_BACKEND=opengl draws it through OpenGL instead.
#include "backend_double.h"
#include "bench_memory.h"
#include "data/models/json_reader.h"
#include "data/models/session.h"
#include "presentation/screens/dashboard/transactions/transaction_view_model.h"
#include "utilities/window_renderer.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QProcess>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QQuickWindow>
#include <QScreen>
#include <QSGRendererInterface>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <functional>
#include <mutex>
#include <vector>

Q_IMPORT_QML_PLUGIN(KorvalentPlugin)

namespace {
// The UI thread's own CPU time: a frame's wall time less what the machine's other work took from it.
double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

// The same clock on every thread.
qint64 nowNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

bool xdotool(const QStringList &arguments)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), arguments);
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}
// The scroll bar's thumb dragged by the X server's pointer: pressed at its centre,
// moved down the track 3 px a step to its end and back up, a step at a time, each once
// the frame showing the one before has been swapped. Each step's frame is timed from
// the move reaching the window (on the UI thread: the scroll bar moves the list, the
// list puts its rows in place, polish) to the swap of the first frame synchronised
// after it; the render thread's part is from that synchronisation to the swap.
// `lastFrame` gives the last swapped frame's synchronisation start and swap.
bool dragThumb(QQuickView &view, QQuickItem *list, const std::function<std::pair<qint64, qint64>()> &lastFrame)
{
    auto *bar = view.rootObject()->findChild<QQuickItem *>(QStringLiteral("transactionScrollBar"));
    auto *thumb = bar ? bar->property("contentItem").value<QQuickItem *>() : nullptr;
    if (!thumb || !xdotool({QStringLiteral("version")})) {
        std::fprintf(stderr, "no scroll bar thumb, or xdotool does not answer\n");
        return false;
    }
    const auto spinUntil = [](const std::function<bool()> &done, int ms) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        return done();
    };
    list->setProperty("contentY", 0);
    spinUntil([] { return false; }, 300);

    struct MoveClock : QObject {
        std::atomic<qint64> ns{0};
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::MouseMove)
                ns = nowNs();
            return false;
        }
    } moves;
    view.installEventFilter(&moves);

    const QPoint start = view.mapToGlobal(thumb->mapToScene(QPointF(thumb->width() / 2, thumb->height() / 2)).toPoint());
    const int top = start.y();
    // The track may run past the screen's edge, where the pointer cannot follow.
    const int bottom = std::min(view.mapToGlobal(bar->mapToScene(QPointF(0, bar->height())).toPoint()).y()
                                    - int(thumb->height() / 2),
                                view.screen()->geometry().bottom());
    const QString x = QString::number(start.x());
    if (!xdotool({QStringLiteral("mousemove"), x, QString::number(top)}) || !xdotool({QStringLiteral("mousedown"), QStringLiteral("1")})
        || !spinUntil([bar] { return bar->property("pressed").toBool(); }, 5000)) {
        std::fprintf(stderr, "the thumb was not pressed\n");
        return false;
    }
    std::vector<double> whole;
    std::vector<double> render;
    const int stepPx = 3;
    int missed = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (int y = pass == 0 ? top + stepPx : bottom - stepPx; pass == 0 ? y <= bottom : y >= top;
             y += pass == 0 ? stepPx : -stepPx) {
            const qreal before = list->property("contentY").toReal();
            moves.ns = 0;
            if (!xdotool({QStringLiteral("mousemove"), x, QString::number(y)}))
                return false;
            if (!spinUntil([&] { return moves.ns != 0; }, 2000)) {
                ++missed;
                continue;
            }
            const qint64 moved = moves.ns;
            if (list->property("contentY").toReal() == before)
                continue;
            if (!spinUntil([&] { return lastFrame().first > moved; }, 5000)) {
                ++missed;
                continue;
            }
            const auto [sync, swap] = lastFrame();
            whole.push_back(double(swap - moved) / 1e6);
            render.push_back(double(swap - sync) / 1e6);
        }
    }
    xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    view.removeEventFilter(&moves);
    if (whole.empty()) {
        std::fprintf(stderr, "the thumb's drag drew no frame\n");
        return false;
    }
    const auto over = [](const std::vector<double> &v, double ms) {
        return qlonglong(std::count_if(v.begin(), v.end(), [ms](double f) { return f > ms; }));
    };
    std::printf("thumb drag under X, %zu steps of %d px down the track and back (a screenful of new rows each), "
                "pointer move to swap: median %.2f ms, p90 %.2f ms, worst %.2f ms, over 16 ms: %lld, over 33 ms: %lld"
                "%s\n",
                whole.size(), stepPx, median(whole), percentile(whole, 0.9), *std::max_element(whole.begin(), whole.end()),
                over(whole, 16), over(whole, 33), missed ? qPrintable(QStringLiteral(" (%1 moves missed)").arg(missed)) : "");
    std::printf("  of it synchronising, rendering and the swap (on the render thread under OpenGL): median %.2f ms, p90 %.2f ms, worst %.2f ms\n",
                median(render), percentile(render, 0.9), *std::max_element(render.begin(), render.end()));
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    const bool underX = qgetenv("HISTORY_PLATFORM") == "xcb";
    if (underX) {
        qputenv("QT_QPA_PLATFORM", "xcb");
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("QT_QUICK_BACKEND", "software");
    }
    if (underX)
        WindowRenderer::startProbe(argc, argv);
    QGuiApplication app(argc, argv);
    // Under X the client's renderer, chosen as main() chooses it.
    if (underX)
        WindowRenderer::prepare();
    BenchMemory::printMachine();
    QQuickStyle::setStyle(QStringLiteral("Basic"));

    BackendDouble double_;
    const auto doc = JsonDocument::parse(double_.rawHistoryAnswer(QStringLiteral("busy@example.com")));
    std::optional<TransactionResponseModel> answer = doc ? TransactionResponseModel::fromJson(doc->root()) : std::nullopt;
    if (!answer) {
        std::fprintf(stderr, "the double's history could not be read\n");
        return 1;
    }
    const qsizetype count = answer->list.size();

    TransactionViewModel viewModel(nullptr);
    viewModel.setCurrencies([] { return std::shared_ptr<const Session>(); });

    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/"));
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(1920, 1080);
    view.setInitialProperties({{QStringLiteral("viewModel"), QVariant::fromValue(&viewModel)}});
    view.setSource(QUrl(QStringLiteral("qrc:/Korvalent/presentation/screens/dashboard/transactions/TransactionsView.qml")));
    if (view.status() != QQuickView::Ready) {
        for (const QQmlError &e : view.errors())
            std::fprintf(stderr, "%s\n", qPrintable(e.toString()));
        return 1;
    }
    view.show();

    // A whole frame, as a scroll makes one: it starts where the window takes its update request,
    // with the scroll's step applied there (as an animation tick moves the list just before its
    // frame), so the list's refill of the rows coming into view, the polish, the synchronisation,
    // the render and the swap all fall inside it. The scene graph's own share (synchronise to
    // swap), which this bench timed alone before, is kept beside it.
    struct FrameClock : QObject {
        std::function<void()> step;
        QElapsedTimer whole;
        double cpuAtStart = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::UpdateRequest) {
                whole.start();
                cpuAtStart = threadCpuMs();
                if (step) {
                    auto now = std::move(step);
                    step = nullptr;
                    now();
                }
            }
            return false;
        }
    } clock;
    view.installEventFilter(&clock);
    QElapsedTimer scene;
    std::vector<double> frames;
    std::vector<double> sceneFrames;
    std::vector<double> cpuFrames;
    // Under X the scene graph synchronises and renders on a thread of its own (the UI
    // thread waits for the synchronisation only): the frames are noted there.
    std::mutex frameLock;
    std::atomic<qint64> swapCount{0};
    qint64 lastSwapNs = 0;
    std::atomic<qint64> syncStartNs{0};
    // The last swap's synchronisation start and its end, together.
    qint64 lastSyncNs = 0;
    QObject::connect(&view, &QQuickWindow::beforeSynchronizing, &view, [&] {
        scene.start();
        syncStartNs = nowNs();
    }, Qt::DirectConnection);
    QObject::connect(&view, &QQuickWindow::frameSwapped, &view, [&] {
        const qint64 now = nowNs();
        {
            const std::lock_guard<std::mutex> lock(frameLock);
            frames.push_back(double(clock.whole.nsecsElapsed()) / 1e6);
            sceneFrames.push_back(double(scene.nsecsElapsed()) / 1e6);
            cpuFrames.push_back(threadCpuMs() - clock.cpuAtStart);
        }
        {
            const std::lock_guard<std::mutex> lock(frameLock);
            lastSyncNs = syncStartNs;
            lastSwapNs = now;
        }
        ++swapCount;
    }, Qt::DirectConnection);
    const auto frameCount = [&] {
        const std::lock_guard<std::mutex> lock(frameLock);
        return frames.size();
    };
    // An idle first frame, then the rows arrive.
    while (frameCount() == 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    frames.clear();
    sceneFrames.clear();
    cpuFrames.clear();

    QElapsedTimer open;
    open.start();
    viewModel.applyAnswer(std::move(*answer), false);
    while (frameCount() == 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double openMs = double(open.nsecsElapsed()) / 1e6;
    const double firstFrame = frames.front();
    // Whatever the first frame left to draw is drawn before the scrolling starts.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    frames.clear();
    sceneFrames.clear();
    cpuFrames.clear();

    auto *list = view.rootObject()->findChild<QQuickItem *>(QStringLiteral("transactionList"));
    if (!list) {
        std::fprintf(stderr, "no list\n");
        return 1;
    }
    const auto scrollTo = [&](qreal y) {
        clock.step = [list, y] { list->setProperty("contentY", y); };
        view.requestUpdate();
        const size_t before = frameCount();
        while (frameCount() == before)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // A frame the step asked for besides its own (a row's late change) is drawn before the next step.
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    };
    // Scroll in steps of three rows a frame, then jump through the whole list.
    const qreal contentHeight = list->property("contentHeight").toReal();
    const qreal step = 3 * 72;
    int steps = 0;
    for (qreal y = step; y < std::min<qreal>(contentHeight, 401 * step) && steps < 400; y += step, ++steps)
        scrollTo(y);
    const size_t stepFrames = frameCount();
    for (int jump = 1; jump <= 100; ++jump)
        scrollTo(contentHeight * jump / 101.0);
    {
        // A frame still on the render thread is done before the figures are read.
        const qint64 swaps = swapCount;
        QElapsedTimer settle;
        settle.start();
        while (swapCount == swaps && settle.elapsed() < 200)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    std::unique_lock<std::mutex> frozen(frameLock);
    const bool software = view.rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
    std::printf("history page, %lld rows, 1920 x 1080, %s\n", qlonglong(count),
                underX ? (software ? "under X, Qt Quick's software renderer" : "under X (OpenGL, Mesa's software rasteriser)")
                       : "software renderer offscreen");
    std::printf("rows handed to the list until the first frame: %.1f ms (frame itself %.1f ms)\n", openMs, firstFrame);
    const auto over16 = [](const std::vector<double> &v) {
        return qlonglong(std::count_if(v.begin(), v.end(), [](double f) { return f > 16.0; }));
    };
    // No frame of the same run draws the same work without the list, so the anchor is the
    // frame's budget at 60 Hz.
    std::printf("scrolling, %zu whole frames (update request to swap, the step's refill inside): median %.2f ms, "
                "worst %.2f ms, over 16 ms: %lld; of a 16 ms frame: median %.2f, worst %.2f\n",
                frames.size(), median(frames), *std::max_element(frames.begin(), frames.end()), over16(frames),
                median(frames) / 16.0, *std::max_element(frames.begin(), frames.end()) / 16.0);
    std::printf("  of them the steps of three rows: worst %.2f ms; the jumps to a screenful of new rows: worst %.2f ms\n",
                *std::max_element(frames.begin(), frames.begin() + stepFrames),
                *std::max_element(frames.begin() + stepFrames, frames.end()));
    const size_t worst = size_t(std::max_element(frames.begin(), frames.end()) - frames.begin());
    // Under X the swap is noted on the render thread, whose CPU clock is not the UI thread's.
    if (!underX)
        std::printf("  the UI thread's CPU time in those frames: median %.2f ms, most %.2f ms (in the slowest frame %.2f ms)\n",
                    median(cpuFrames), *std::max_element(cpuFrames.begin(), cpuFrames.end()), cpuFrames[worst]);
    std::printf("the same frames from synchronising to swap only: median %.2f ms, worst %.2f ms, over 16 ms: %lld\n",
                median(sceneFrames), *std::max_element(sceneFrames.begin(), sceneFrames.end()), over16(sceneFrames));
    frozen.unlock();
    if (underX && !dragThumb(view, list, [&] {
            const std::lock_guard<std::mutex> lock(frameLock);
            return std::pair(lastSyncNs, lastSwapNs);
        }))
        return 1;
    BenchMemory::printMachine(" (after)");
    return 0;
}
