// How long the history page takes to open in the real application, from the menu's
// choice to the first frame that shows its rows: the shell and its QML (offscreen,
// software renderer) against the backend double in a process of its own, whose
// account serves a history of 5,000, 50,000 or 200,000 transactions (SIZES, a comma
// list) as bytes prepared once, so that the double's own building of the answer is
// not counted. The anchor, measured in the same client just before each open: the
// same bytes fetched over loopback by a bare QNetworkAccessManager (request to the
// whole body read), the median of 3. Then the market and the history again: a reopen,
// timed the same way. RUNS clients a size (default 5), medians; VERBOSE=1 prints each;
// BUILT=1 lets the double build the answer from its ledger at each request instead.
//   bench_history_open                       the whole bench
//   bench_history_open --serve FILE COUNT    the double with a history of COUNT, its address,
//                                            token word, session cookie and answer size in FILE
//   bench_history_open --client FILE         one measured client against that double
#include "backend_double.h"
#include "bench_history_sizes.h"
#include "bench_memory.h"
#include "bench_shell.h"
#include "presentation/screens/dashboard/transactions/transaction_view_model.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

Q_IMPORT_QML_PLUGIN(KorvalentPlugin)

namespace {

const char *const kEmail = "busy@example.com";
const char *const kPasscode = "222222";
const char *const kCookieName = "REAXMQTNZ";

using BenchShell::spin;
using BenchShell::waitFor;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double elapsedMs(const QElapsedTimer &clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
}

// The history's bytes fetched over loopback by a bare network manager, as the client's
// request asks for them: the request to the whole body read; -1 when they did not come whole.
double fetchMs(QNetworkAccessManager &nam, const QList<QByteArray> &served)
{
    QNetworkRequest request(QUrl(QString::fromUtf8(served.at(0))));
    request.setRawHeader("Accept", "application/json");
    request.setRawHeader("Content-Type", "application/json");
    request.setRawHeader("Cookie", QByteArray(kCookieName) + '=' + served.at(2));
    request.setRawHeader("project", BackendDouble::projectToken(QString::fromUtf8(served.at(1)),
                                                                QDateTime::currentDateTimeUtc()));
    QElapsedTimer clock;
    clock.start();
    QNetworkReply *reply = nam.post(request, QByteArray(R"({"listRawTransactions":{"responseFormat":"json"}})"));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    const QByteArray body = reply->readAll();
    const double ms = elapsedMs(clock);
    reply->deleteLater();
    // (The double's own building, BUILT=1, may write a figure or two otherwise than the prepared answer.)
    return std::abs(double(body.size()) / served.value(3).toDouble() - 1) < 0.01 ? ms : -1;
}

struct Open {
    double loaded = 0; // the view model has the answer's rows
    double drawn = 0;  // the first frame with the first row swapped
};

// Chooses the history from the menu and times it to its rows' first frame.
std::optional<Open> openHistory(QQuickWindow *window, int count)
{
    bool swapped = false, rowShown = false;
    Open open;
    QElapsedTimer clock;
    const QMetaObject::Connection frames = QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        if (rowShown && !swapped) {
            open.drawn = elapsedMs(clock);
            swapped = true;
        }
    });
    clock.start();
    TransactionViewModel *viewModel =
        BenchShell::openHistory(window, 120000, [&] { open.loaded = elapsedMs(clock); });
    if (!viewModel || viewModel->rows()->rowCount() != count || !waitFor(window, QStringLiteral("transactionRow0")))
        return std::nullopt;
    // The row is in the scene; the next frame swapped shows it (so the figure may be late by
    // the poll and one frame, some 10 ms, against the frame that first drew it).
    rowShown = true;
    window->update();
    while (!swapped && clock.elapsed() < 120000)
        spin(1);
    QObject::disconnect(frames);
    if (!swapped)
        return std::nullopt;
    return open;
}

int atHome(const QList<QByteArray> &served, QQuickWindow *window)
{
    const int count = served.value(4).toInt();
    QNetworkAccessManager nam;
    nam.setProxy(QNetworkProxy::NoProxy);
    spin(1500);
    for (int i = 0; i < 2; ++i) {
        std::vector<double> fetches;
        for (int f = 0; f < 3; ++f) {
            const double ms = fetchMs(nam, served);
            if (ms < 0)
                return 1;
            fetches.push_back(ms);
        }
        const std::optional<Open> open = openHistory(window, count);
        if (!open)
            return 1;
        std::printf("open %.2f %.2f %.2f\n", median(fetches), open->loaded, open->drawn);
        std::fflush(stdout);
        if (i == 0 && (!BenchShell::choosePage(window, "Market") || !waitFor(window, QStringLiteral("marketRow_bitcoin"))))
            return 1;
        spin(1500);
    }
    return 0;
}

int serve(const QString &path, int count)
{
    const QString email = QString::fromLatin1(kEmail);
    return BenchShell::serveDouble("bench_history_open", path, email,
                                   [&](BackendDouble &backend) -> std::optional<QList<QByteArray>> {
        QByteArray body = backend.rawHistoryAnswer(email);
        if (qEnvironmentVariableIsSet("BUILT")) {
            // BUILT=1: the double builds the answer from its ledger at each request, as in the tests.
            const int more = count - backend.transactionCount(email);
            if (more > 0 && backend.addHistory(email, QStringLiteral("btc"), QString(), more, 60000) != more)
                return std::nullopt;
            body = backend.rawHistoryAnswer(email);
        } else {
            if (count != backend.transactionCount(email))
                body = historyOf(body, count);
            if (!backend.setPreparedHistory(email, body))
                return std::nullopt;
        }
        return QList<QByteArray>{QByteArray::number(body.size()), QByteArray::number(count)};
    });
}

struct Run {
    std::vector<double> fetch, loaded, drawn;
};

bool readRun(const QByteArray &out, Run &r)
{
    for (const QByteArray &line : out.split('\n')) {
        const QList<QByteArray> words = line.simplified().split(' ');
        if (words.size() == 4 && words.at(0) == "open") {
            r.fetch.push_back(words.at(1).toDouble());
            r.loaded.push_back(words.at(2).toDouble());
            r.drawn.push_back(words.at(3).toDouble());
        }
    }
    return r.fetch.size() == 2;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 4 && qstrcmp(argv[1], "--serve") == 0)
        return serve(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());
    if (argc == 3 && qstrcmp(argv[1], "--client") == 0) {
        const QString served = QString::fromLocal8Bit(argv[2]);
        return BenchShell::runAtHome("bench_history_open", served, QString::fromLatin1(kPasscode),
                                     [&served](QQuickWindow *window, QQmlApplicationEngine &) {
                                         return atHome(BenchShell::servedLines(served), window);
                                     });
    }

    QCoreApplication app(argc, argv);
    BenchMemory::printMachine();
    const int runs = std::max(1, qEnvironmentVariableIntValue("RUNS") ? qEnvironmentVariableIntValue("RUNS") : 5);
    QList<int> sizes;
    for (const QByteArray &s : qgetenv("SIZES").split(','))
        if (s.toInt() > 0)
            sizes << s.toInt();
    if (sizes.isEmpty())
        sizes = {5000, 50000, 200000};
    std::printf("real application, home -> history -> market -> history, offscreen, software renderer; medians of %d "
                "runs a size; anchor: the same bytes fetched over loopback by a bare QNetworkAccessManager just before "
                "each open (median of 3)\n",
                runs);
    std::printf("%-8s %8s %10s | %12s %10s %8s | %12s %10s %8s\n", "history", "MB", "fetch", "open: rows", "drawn",
                "x fetch", "reopen: rows", "drawn", "x fetch");
    for (const int count : sizes) {
        QTemporaryDir dir;
        const QString served = dir.filePath(QStringLiteral("backend"));
        BenchShell::DoubleProcess backend;
        if (!backend.start(served, {QString::number(count)}))
            return 1;
        const double mb = BenchShell::servedLines(served).value(3).toDouble() / (1024.0 * 1024.0);
        std::vector<double> fetch[2], loaded[2], drawn[2], ratio[2];
        for (int run = 0; run < runs; ++run) {
            const std::optional<QByteArray> out = BenchShell::runClient(served);
            Run r;
            if (!out || !readRun(*out, r)) {
                std::fprintf(stderr, "a run failed\n");
                return 1;
            }
            for (size_t i = 0; i < 2; ++i) {
                fetch[i].push_back(r.fetch[i]);
                loaded[i].push_back(r.loaded[i]);
                drawn[i].push_back(r.drawn[i]);
                ratio[i].push_back(r.drawn[i] / r.fetch[i]);
            }
            if (qEnvironmentVariableIsSet("VERBOSE"))
                std::printf("  run %d: fetch %.1f ms, open %.1f / %.1f ms; fetch %.1f ms, reopen %.1f / %.1f ms\n",
                            run + 1, r.fetch[0], r.loaded[0], r.drawn[0], r.fetch[1], r.loaded[1], r.drawn[1]);
        }
        std::printf("%-8d %8.1f %7.1f ms | %9.1f ms %7.1f ms %7.1fx | %9.1f ms %7.1f ms %7.1fx\n", count, mb,
                    median(fetch[0]), median(loaded[0]), median(drawn[0]), median(ratio[0]), median(loaded[1]),
                    median(drawn[1]), median(ratio[1]));
        std::fflush(stdout);
    }
    BenchMemory::printMachine(" (after)");
    return 0;
}
