// What opening the history page with the backend double's 50,000 transactions adds
// to the resident memory of a process showing the page (software renderer,
// offscreen), against the answer's size; and what each reload adds after that.
// The answer travels as it does in the client: its bytes arrive, are decoded on
// the client's decoding thread and dropped, and the records are handed to the view
// model on the UI thread. Each measurement runs in a process of its own; medians
// of several.
#include "backend_double.h"
#include "bench_memory.h"
#include "data/models/json_reader.h"
#include "data/models/session.h"
#include "presentation/screens/dashboard/transactions/transaction_view_model.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <cstdio>
#include <vector>

Q_IMPORT_QML_PLUGIN(KorvalentPlugin)

namespace {

constexpr int kRuns = 5;
constexpr int kReloads = 4;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void settle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// One load as the client makes it; returns once the records are applied and drawn.
bool load(const QString &file, TransactionViewModel &viewModel, QQuickWindow &window)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = in.readAll();
    in.close();
    bool done = false;
    std::shared_ptr<std::optional<TransactionResponseModel>> decoded =
        std::make_shared<std::optional<TransactionResponseModel>>();
    JsonText::decodingPool()->start([bytes = std::move(bytes), decoded, &viewModel, &done]() mutable {
        {
            const auto doc = JsonDocument::parse(bytes);
            *decoded = doc ? TransactionResponseModel::fromJson(doc->root()) : std::nullopt;
        }
        bytes.clear();
        bytes.squeeze();
        QMetaObject::invokeMethod(
            &viewModel,
            [decoded, &viewModel, &done] {
                if (*decoded)
                    viewModel.applyAnswer(std::move(**decoded), true);
                decoded->reset();
                done = true;
            },
            Qt::QueuedConnection);
    });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    window.requestUpdate();
    settle(400);
    return viewModel.rows()->rowCount() > 0;
}

int child(const QString &file)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    int argc = 1;
    char name[] = "bench_history_memory";
    char *argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    TransactionViewModel viewModel(nullptr);
    viewModel.setCurrencies([] { return std::shared_ptr<const Session>(); });
    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/"));
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(1920, 1080);
    view.setInitialProperties({{QStringLiteral("viewModel"), QVariant::fromValue(&viewModel)}});
    view.setSource(QUrl(QStringLiteral("qrc:/Korvalent/presentation/screens/dashboard/transactions/TransactionsView.qml")));
    if (view.status() != QQuickView::Ready)
        return 1;
    view.show();
    // The empty page drawn, and one small load so that every code path the
    // measured loads run is mapped already.
    settle(500);
    viewModel.applyAnswer(TransactionResponseModel(), true);
    settle(300);
    const double before = BenchMemory::residentMiB();
    if (!load(file, viewModel, view))
        return 1;
    std::printf("%.2f", BenchMemory::residentMiB() - before);
    for (int i = 0; i < kReloads; ++i) {
        if (!load(file, viewModel, view))
            return 1;
        std::printf(" %.2f", BenchMemory::residentMiB() - before);
    }
    std::printf("\n");
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 3 && qstrcmp(argv[1], "--child") == 0)
        return child(QString::fromLocal8Bit(argv[2]));

    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("history.json"));
    qint64 answerBytes = 0;
    {
        BackendDouble double_;
        const QByteArray bytes = double_.rawHistoryAnswer(QStringLiteral("busy@example.com"));
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            return 1;
        answerBytes = bytes.size();
    }
    std::vector<double> open;
    std::vector<std::vector<double>> reloads(kReloads);
    for (int run = 0; run < kRuns; ++run) {
        QProcess p;
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), file});
        if (!p.waitForFinished(120000) || p.exitCode() != 0) {
            std::fprintf(stderr, "a run failed: %s\n", p.readAllStandardError().constData());
            return 1;
        }
        const QList<QByteArray> figures = p.readAllStandardOutput().trimmed().split(' ');
        if (figures.size() != kReloads + 1)
            return 1;
        open.push_back(figures.at(0).toDouble());
        for (int i = 0; i < kReloads; ++i)
            reloads[size_t(i)].push_back(figures.at(i + 1).toDouble());
    }
    const double answerMiB = double(answerBytes) / (1024.0 * 1024.0);
    const double first = median(open);
    std::printf("history page, 50,000 transactions: a %.1f MiB answer; resident memory added, medians of %d runs\n",
                answerMiB, kRuns);
    std::printf("%-28s %+8.1f MiB  (%.2f x the answer; aim 2.5)\n", "first open", first, first / answerMiB);
    for (int i = 0; i < kReloads; ++i) {
        const double m = median(reloads[size_t(i)]);
        std::printf("after reload %d %14s %+8.1f MiB  (%+.1f %% of the first open's)\n", i + 1, "", m,
                    100.0 * (m - first) / first);
    }
    return 0;
}
