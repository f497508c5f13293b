#include "bench_memory.h"
#include "data/api/api_client.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <any>
#include <cstdio>
#include <future>
#include <memory>
#include <thread>
#include <vector>

// How long the UI thread is held while a large answer comes in: a 96 MB answer
// (under the 128 MB cap) is served over loopback by a server on its own thread,
// while a 1 ms timer on the UI thread notes the longest gap between its ticks,
// from the request until its answer is delivered. The body is read as it arrives
// and moved to the decoding thread, so no single step copies the whole of it.
// Medians of several runs are printed.
// ANSWER_PLATFORM=xcb (under xvfb-run): a window draws a turning busy mark meanwhile,
// as the client's loading dialog does, through OpenGL in Mesa's software rasteriser,
// so the UI thread's gaps include what its frames cost there.
namespace {

constexpr int kRuns = 7;
constexpr qsizetype kBodyBytes = 96LL * 1024 * 1024;

// Answers every request on one connection at a time with the same body.
void serve(QByteArray body, std::promise<quint16> port, int requests)
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    port.set_value(server.serverPort());
    const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: "
        + QByteArray::number(body.size()) + "\r\n\r\n";
    for (int i = 0; i < requests; ++i) {
        if (!server.waitForNewConnection(30000))
            return;
        std::unique_ptr<QTcpSocket> socket(server.nextPendingConnection());
        QByteArray request;
        while (true) {
            if (!socket->waitForReadyRead(30000))
                return;
            request += socket->readAll();
            const qsizetype end = request.indexOf("\r\n\r\n");
            if (end < 0)
                continue;
            const qsizetype at = request.indexOf("Content-Length:");
            const qsizetype length = at < 0 ? 0 : request.mid(at + 15, request.indexOf("\r\n", at) - at - 15).trimmed().toLongLong();
            if (request.size() >= end + 4 + length)
                break;
        }
        socket->write(head);
        for (qsizetype off = 0; off < body.size(); off += 1 << 20) {
            socket->write(body.constData() + off, std::min<qsizetype>(1 << 20, body.size() - off));
            while (socket->bytesToWrite() > (4 << 20))
                socket->waitForBytesWritten(30000);
        }
        while (socket->bytesToWrite() > 0 && socket->waitForBytesWritten(30000)) {
        }
        socket->disconnectFromHost();
        if (socket->state() != QAbstractSocket::UnconnectedState)
            socket->waitForDisconnected(30000);
    }
}

class Client : public ApiClient {
public:
    using ApiClient::ApiClient;
    using ApiClient::postData;
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    const QByteArray platform = qgetenv("ANSWER_PLATFORM");
    std::unique_ptr<QCoreApplication> app;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QObject> window;
    if (platform.isEmpty()) {
        app = std::make_unique<QCoreApplication>(argc, argv);
    } else {
        qputenv("QT_QPA_PLATFORM", platform);
        app = std::make_unique<QGuiApplication>(argc, argv);
        engine = std::make_unique<QQmlEngine>();
        QQmlComponent busy(engine.get());
        busy.setData("import QtQuick\n"
                     "Window { visible: true; width: 1280; height: 720; color: \"white\"\n"
                     "  Rectangle { anchors.centerIn: parent; width: 48; height: 48; radius: 8; color: \"#6b4eff\"\n"
                     "    RotationAnimation on rotation { from: 0; to: 360; duration: 1000; loops: Animation.Infinite } } }",
                     QUrl());
        window.reset(busy.create());
        if (!window) {
            std::fprintf(stderr, "%s\n", qPrintable(busy.errorString()));
            return 1;
        }
    }
    BenchMemory::printMachine();
    // One long text: cheap to decode, so the figures are those of the transfer.
    QByteArray body = "{\"status\":1,\"msg\":\"";
    body += QByteArray(kBodyBytes - body.size() - 2, 'x');
    body += "\"}";

    std::promise<quint16> portPromise;
    std::future<quint16> portFuture = portPromise.get_future();
    std::thread server(serve, body, std::move(portPromise), kRuns);
    const quint16 port = portFuture.get();

    ApiConfig config;
    config.endpoint = QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port));
    config.tokenWord = "bench";
    config.transferTimeoutMs = 120000;
    Client client(config);

    std::vector<double> worstGaps;
    std::vector<double> totals;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer clock;
        qint64 last = 0;
        qint64 worst = 0;
        QTimer tick;
        tick.setInterval(1);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            worst = std::max(worst, now - last);
            last = now;
        });
        bool done = false;
        bool answered = false;
        clock.start();
        tick.start();
        client.postData(Json{{"status", Json{{"responseFormat", "json"}}}}, false, std::nullopt, nullptr,
                        [&](const ApiResult &result) {
                            done = true;
                            answered = std::holds_alternative<ApiAnswer>(result);
                        },
                        [](const JsonNode &) { return std::any(1); });
        while (!done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const qint64 now = clock.nsecsElapsed();
        worst = std::max(worst, now - last);
        if (!answered) {
            std::fprintf(stderr, "run %d: no answer\n", run);
            server.join();
            return 1;
        }
        worstGaps.push_back(double(worst) / 1e6);
        totals.push_back(double(now) / 1e6);
    }
    server.join();
    // What reading the body whole at its end costs the UI thread: one copy of it
    // into a fresh buffer (QIODevice::readAll gathers the reply's chunks so).
    std::vector<double> copies;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer clock;
        clock.start();
        QByteArray copy(body.constData(), body.size());
        copies.push_back(double(clock.nsecsElapsed()) / 1e6);
        body[run] = copy.at(body.size() - 1 - run);
    }
    // The same timer with nothing to do, as long as a request took: what the
    // machine's own scheduling costs the UI thread.
    std::vector<double> idleGaps;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer clock;
        qint64 last = 0;
        qint64 worst = 0;
        QTimer tick;
        tick.setInterval(1);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            worst = std::max(worst, now - last);
            last = now;
        });
        clock.start();
        tick.start();
        while (clock.elapsed() < qint64(median(totals)))
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        idleGaps.push_back(double(worst) / 1e6);
    }
    std::printf("96 MB answer over loopback, %d runs (medians)%s\n", kRuns,
                platform.isEmpty() ? "" : ", a window drawing a turning mark meanwhile");
    std::printf("  longest gap of an idle UI thread:    %8.1f ms\n", median(idleGaps));
    std::printf("  one whole-body copy, for comparison: %8.1f ms\n", median(copies));
    std::printf("  request to answer:                   %8.1f ms\n", median(totals));
    std::printf("  longest UI-thread gap meanwhile:     %8.1f ms\n", median(worstGaps));
    BenchMemory::printMachine(" (after)");
    return 0;
}
