// The history page's list with the backend double's 50,000 transactions, drawn by
// the software renderer offscreen: the time to the first frame after the rows are
// handed to the list, and the scene graph's frame times (synchronise, render,
// swap) while the list scrolls through all of them. Medians and the worst frame.
#include "backend_double.h"
#include "data/models/json_reader.h"
#include "data/models/session.h"
#include "presentation/screens/dashboard/transactions/transaction_view_model.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <cstdio>
#include <vector>

Q_IMPORT_QML_PLUGIN(KorvalentPlugin)

namespace {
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

    QElapsedTimer frame;
    std::vector<double> frames;
    QObject::connect(&view, &QQuickWindow::beforeSynchronizing, &view, [&] { frame.start(); }, Qt::DirectConnection);
    QObject::connect(&view, &QQuickWindow::frameSwapped, &view, [&] { frames.push_back(double(frame.nsecsElapsed()) / 1e6); },
                     Qt::DirectConnection);
    // An idle first frame, then the rows arrive.
    while (frames.empty())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    frames.clear();

    QElapsedTimer open;
    open.start();
    viewModel.applyAnswer(std::move(*answer), false);
    while (frames.empty())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double openMs = double(open.nsecsElapsed()) / 1e6;
    const double firstFrame = frames.front();
    frames.clear();

    auto *list = view.rootObject()->findChild<QQuickItem *>(QStringLiteral("transactionList"));
    if (!list) {
        std::fprintf(stderr, "no list\n");
        return 1;
    }
    // Scroll in steps of three rows a frame, then jump through the whole list.
    const qreal contentHeight = list->property("contentHeight").toReal();
    const qreal step = 3 * 72;
    int steps = 0;
    for (qreal y = 0; y < std::min<qreal>(contentHeight, 400 * step) && steps < 400; y += step, ++steps) {
        list->setProperty("contentY", y);
        const size_t before = frames.size();
        while (frames.size() == before)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    for (int jump = 1; jump <= 100; ++jump) {
        list->setProperty("contentY", contentHeight * jump / 101.0);
        const size_t before = frames.size();
        while (frames.size() == before)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    std::printf("history page, %lld rows, 1920 x 1080, software renderer offscreen\n", qlonglong(count));
    std::printf("rows handed to the list until the first frame: %.1f ms (frame itself %.1f ms)\n", openMs, firstFrame);
    std::printf("scrolling, %zu frames: median %.2f ms, worst %.2f ms, over 16 ms: %lld\n", frames.size(),
                median(frames), *std::max_element(frames.begin(), frames.end()),
                qlonglong(std::count_if(frames.begin(), frames.end(), [](double f) { return f > 16.0; })));
    return 0;
}
