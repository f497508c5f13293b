// The history page's list with the backend double's 50,000 transactions, drawn by
// the software renderer offscreen: the time to the first frame after the rows are
// handed to the list, and whole frame times while the list scrolls through all of
// them (from the window's update request, where the scroll step moves the list, to
// the swap: refill, polish, synchronise, render), beside the scene graph's share
// of them (synchronise to swap). Medians and the worst frame.
#include "backend_double.h"
#include "data/models/json_reader.h"
#include "data/models/session.h"
#include "presentation/screens/dashboard/transactions/transaction_view_model.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <functional>
#include <cstdio>
#include <ctime>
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
} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);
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
    QObject::connect(&view, &QQuickWindow::beforeSynchronizing, &view, [&] { scene.start(); }, Qt::DirectConnection);
    QObject::connect(&view, &QQuickWindow::frameSwapped, &view, [&] {
        frames.push_back(double(clock.whole.nsecsElapsed()) / 1e6);
        sceneFrames.push_back(double(scene.nsecsElapsed()) / 1e6);
        cpuFrames.push_back(threadCpuMs() - clock.cpuAtStart);
    }, Qt::DirectConnection);
    // An idle first frame, then the rows arrive.
    while (frames.empty())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    frames.clear();
    sceneFrames.clear();
    cpuFrames.clear();

    QElapsedTimer open;
    open.start();
    viewModel.applyAnswer(std::move(*answer), false);
    while (frames.empty())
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
        const size_t before = frames.size();
        while (frames.size() == before)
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
    const size_t stepFrames = frames.size();
    for (int jump = 1; jump <= 100; ++jump)
        scrollTo(contentHeight * jump / 101.0);
    std::printf("history page, %lld rows, 1920 x 1080, software renderer offscreen\n", qlonglong(count));
    std::printf("rows handed to the list until the first frame: %.1f ms (frame itself %.1f ms)\n", openMs, firstFrame);
    const auto over16 = [](const std::vector<double> &v) {
        return qlonglong(std::count_if(v.begin(), v.end(), [](double f) { return f > 16.0; }));
    };
    std::printf("scrolling, %zu whole frames (update request to swap, the step's refill inside): median %.2f ms, "
                "worst %.2f ms, over 16 ms: %lld\n",
                frames.size(), median(frames), *std::max_element(frames.begin(), frames.end()), over16(frames));
    std::printf("  of them the steps of three rows: worst %.2f ms; the jumps to a screenful of new rows: worst %.2f ms\n",
                *std::max_element(frames.begin(), frames.begin() + stepFrames),
                *std::max_element(frames.begin() + stepFrames, frames.end()));
    const size_t worst = size_t(std::max_element(frames.begin(), frames.end()) - frames.begin());
    std::printf("  the UI thread's CPU time in those frames: median %.2f ms, most %.2f ms (in the slowest frame %.2f ms)\n",
                median(cpuFrames), *std::max_element(cpuFrames.begin(), cpuFrames.end()), cpuFrames[worst]);
    std::printf("the same frames from synchronising to swap only: median %.2f ms, worst %.2f ms, over 16 ms: %lld\n",
                median(sceneFrames), *std::max_element(sceneFrames.begin(), sceneFrames.end()), over16(sceneFrames));
    return 0;
}
