#include "backend_double.h"
#include "backend_protocol.h"
#include "qml_warning_guard.h"
#include "tst_network_image_opens.h"
#include "utilities/network_images.h"

#include <QDir>
#include <QDirIterator>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QStandardPaths>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <memory>

Q_IMPORT_QML_PLUGIN(KorvalentPlugin)

namespace {

// An HTTP server on every IPv4 address that answers any request with a picture
// and counts the connections it gets: the target of a redirect that must not be
// followed. Reached as http://0.0.0.0:port/, which is no loopback address by
// the rule, yet connects to this machine.
class TrapServer {
public:
    TrapServer()
    {
        m_server.listen(QHostAddress::AnyIPv4, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                ++connections;
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    if (!socket->readAll().contains("\r\n\r\n"))
                        return;
                    const QByteArray png = backend::solidPng(64, 64, 0xFF0000);
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nConnection: close\r\nContent-Length: "
                                  + QByteArray::number(png.size()) + "\r\n\r\n" + png);
                    socket->disconnectFromHost();
                });
            }
        });
    }
    QString url() const { return QStringLiteral("http://0.0.0.0:%1/trap.png").arg(m_server.serverPort()); }
    int connections = 0;

private:
    QTcpServer m_server;
};

// What the kernel says of this process's memory, in bytes: "VmRSS" (resident
// now) or "VmHWM" (the most resident since the last resetPeak()).
qint64 memoryOf(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(QByteArray(field) + ':'))
            return line.mid(qstrlen(field) + 1).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

bool resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

QString redirectTo(const BackendDouble &backend, const QString &target)
{
    return backend.url().toString() + QStringLiteral("redirect?to=") + QString::fromLatin1(QUrl::toPercentEncoding(target));
}

} // namespace

// Network pictures: which addresses are fetched at all, the fallback of one that
// fails, and the shared disk cache.
class TestNetworkImage : public QObject {
    Q_OBJECT

    std::unique_ptr<QQuickItem> makeImage(QQmlEngine &engine, const QString &source, bool collapse = false)
    {
        QQmlComponent component(&engine);
        component.setData(QStringLiteral("import QtQuick\nimport Korvalent\n"
                                         "NetworkImage { width: 64; height: 64; naturalWidth: 64; naturalHeight: 64;"
                                         " fallbackSource: \"qrc:/assets/images/check_icon.svg\"; source: \"%1\";"
                                         " collapseOnFailure: %2 }")
                              .arg(source, collapse ? QStringLiteral("true") : QStringLiteral("false"))
                              .toUtf8(),
                          QUrl(QStringLiteral("qrc:/test/NetworkImageTest.qml")));
        auto *item = qobject_cast<QQuickItem *>(component.create());
        if (!item)
            qWarning() << component.errors();
        return std::unique_ptr<QQuickItem>(item);
    }

    // Shows one 64 x 64 picture for each address until every one is shown or
    // failed, then drops them all; returns what that added to the resident memory
    // at its peak and what it left resident once the host in this process has let
    // go of the answers the client stopped reading.
    struct Cost {
        qint64 peak = 0;
        qint64 left = 0;
        // Read as soon as the pictures were dropped, the host's sockets maybe still full.
        qint64 leftAtOnce = 0;
        int shown = 0;
        QSet<QSize> sizes;
    };
    Cost costOfShowing(QQmlEngine &engine, const BackendDouble &host, const QStringList &urls)
    {
        NetworkImageLoader::instance()->clearMemory();
        QCoreApplication::processEvents();
        const qint64 before = memoryOf("VmRSS");
        if (!resetPeak())
            return {};
        Cost cost;
        {
            std::vector<std::unique_ptr<QQuickItem>> items;
            for (const QString &url : urls)
                items.push_back(makeImage(engine, url));
            const auto settled = [&] {
                return std::all_of(items.begin(), items.end(), [](const auto &item) {
                    return item && (item->property("ready").toBool() || item->property("failed").toBool());
                });
            };
            [&] { QTRY_VERIFY_WITH_TIMEOUT(settled(), 120000); }();
            for (const auto &item : items) {
                if (!item->property("ready").toBool())
                    continue;
                ++cost.shown;
                // What the view was given: decoded at the size shown.
                auto *picture = item->template findChild<QQuickItem *>(QStringLiteral("networkImagePicture"));
                cost.sizes.insert(picture ? QSize(int(picture->implicitWidth()), int(picture->implicitHeight()))
                                          : QSize());
            }
        }
        cost.peak = memoryOf("VmHWM") - before;
        NetworkImageLoader::instance()->clearMemory();
        QCoreApplication::processEvents();
        cost.leftAtOnce = memoryOf("VmRSS") - before;
        // A refused answer is cut after its first bytes, but the host wrote all of it
        // to its socket at once; that copy goes when the host sees the connection
        // closed, which on a busy machine comes some event loop turns later.
        [&] { QTRY_COMPARE_WITH_TIMEOUT(host.unsentBytes(), 0, 30000); }();
        QCoreApplication::processEvents();
        cost.left = memoryOf("VmRSS") - before;
        return cost;
    }

private slots:
    void initTestCase()
    {
        QDir(NetworkImages::cacheDirectory()).removeRecursively();
        // The backend double's host, as the shell sets it for a development backend.
        NetworkImages::setBackend(QUrl(QStringLiteral("http://127.0.0.1:8787/")));
    }

    void onlySecureOrLoopbackAddressesAreFetched_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https") << "https://cdn.example.com/a.png" << true;
        QTest::newRow("HTTPS in capitals") << "HTTPS://cdn.example.com/a.png" << true;
        QTest::newRow("http elsewhere") << "http://cdn.example.com/a.png" << false;
        QTest::newRow("http loopback") << "http://127.0.0.1:8787/icons/btc.png" << true;
        QTest::newRow("http on another port of the backend's host") << "http://127.0.0.1:9/icons/btc.png" << true;
        QTest::newRow("http localhost, not the backend's host") << "http://localhost/icons/btc.png" << false;
        QTest::newRow("http ipv6 loopback, not the backend's host") << "http://[::1]/a.png" << false;
        QTest::newRow("http on another loopback host") << "http://127.0.0.2:8799/lo2.png" << false;
        QTest::newRow("http private range") << "http://192.168.1.2/a.png" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("no host") << "https:///a.png" << false;
        QTest::newRow("bare host") << "cdn.example.com/a.png" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
    }

    void onlySecureOrLoopbackAddressesAreFetched()
    {
        QFETCH(QString, url);
        QFETCH(bool, allowed);
        QCOMPARE(NetworkImages::isAllowed(QUrl(url)), allowed);
    }

    void aServedPictureShowsAndIsCached()
    {
        BackendDouble backend;
        QVERIFY(backend.listen(0));
        QmlWarningGuard guard;
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        NetworkImages::install(engine);

        const QString url = backend.url().toString() + QStringLiteral("icons/btc.png");
        auto item = makeImage(engine, url);
        QVERIFY(item);
        QTRY_VERIFY(item->property("ready").toBool());
        QCOMPARE(item->property("failed").toBool(), false);
        QCOMPARE(backend.requestCount(QString()), 1);

        QTRY_VERIFY2(QDirIterator(NetworkImages::cacheDirectory(), QDir::Files, QDirIterator::Subdirectories).hasNext(),
                     "the picture was not written to the disk cache");
        // What is held in memory takes the picture's own size, not the reading limit.
        const auto heldTight = [&] {
            const QByteArray held = NetworkImageLoader::instance()->bytes(QUrl(url));
            return !held.isEmpty() && held.capacity() < held.size() + 1024;
        };
        QVERIFY(heldTight());

        // Once dropped from memory it comes back from the disk cache, without a request.
        item.reset();
        NetworkImageLoader::instance()->clearMemory();
        item = makeImage(engine, url);
        QVERIFY(item);
        QTRY_VERIFY(item->property("ready").toBool());
        QCOMPARE(backend.requestCount(QString()), 1);
        QVERIFY(heldTight());
        QVERIFY2(guard.clean(), guard.report().constData());
    }

    // A list reuses a row's item for another row: given another picture that is
    // already held, the item shows that one, not the one it showed before.
    void aReusedImageShowsItsNewPicture()
    {
        BackendDouble backend;
        QVERIFY(backend.listen(0));
        QmlWarningGuard guard;
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        NetworkImages::install(engine);

        const QString btc = backend.url().toString() + QStringLiteral("icons/btc.png");
        const QString eth = backend.url().toString() + QStringLiteral("icons/eth.png");
        for (const QString &url : {btc, eth}) {
            auto warm = makeImage(engine, url);
            QVERIFY(warm);
            QTRY_VERIFY(warm->property("ready").toBool());
        }
        auto item = makeImage(engine, btc);
        QVERIFY(item);
        QTRY_VERIFY(item->property("ready").toBool());
        auto *picture = item->findChild<QQuickItem *>(QStringLiteral("networkImagePicture"));
        QVERIFY(picture);
        QCOMPARE(picture->property("source").toUrl(), NetworkImages::providerUrl(QUrl(btc)));
        item->setProperty("source", QUrl(eth));
        QCOMPARE(picture->property("source").toUrl(), NetworkImages::providerUrl(QUrl(eth)));
        item->setProperty("source", QUrl(btc));
        QCOMPARE(picture->property("source").toUrl(), NetworkImages::providerUrl(QUrl(btc)));
        QVERIFY2(guard.clean(), guard.report().constData());
    }

    void decodedSizeFollowsTheShownSize_data()
    {
        QTest::addColumn<QSize>("natural");
        QTest::addColumn<QSize>("requested");
        QTest::addColumn<QSize>("decoded");
        QTest::newRow("both sides: fitted, ratio kept") << QSize(2800, 1400) << QSize(200, 200) << QSize(200, 100);
        QTest::newRow("only the height (a news picture)") << QSize(2800, 1400) << QSize(0, 200) << QSize(400, 200);
        QTest::newRow("only the width") << QSize(2800, 1400) << QSize(300, -1) << QSize(300, 150);
        QTest::newRow("no size: the picture's own") << QSize(2800, 1400) << QSize() << QSize(2800, 1400);
        QTest::newRow("never larger than the picture") << QSize(64, 64) << QSize(128, 128) << QSize(64, 64);
        QTest::newRow("a sliver keeps a pixel") << QSize(4000, 2) << QSize(0, 1) << QSize(2000, 1);
        // 4096 x 4096 would take 64 MB: scaled down to the decoded bound.
        QTest::newRow("bounded by decoded bytes") << QSize(4096, 4096) << QSize() << QSize(2896, 2896);
    }
    void decodedSizeFollowsTheShownSize()
    {
        QFETCH(QSize, natural);
        QFETCH(QSize, requested);
        QFETCH(QSize, decoded);
        QCOMPARE(NetworkImageLoader::decodedSize(natural, requested), decoded);
        QVERIFY(qint64(decoded.width()) * decoded.height() * 4 <= NetworkImageLoader::maxDecodedBytes);
    }

    // A small file may hold a picture of huge dimensions: it is judged by what it
    // would take once decoded, not by its bytes on the wire alone.
    void picturesAreBoundedByTheirDecodedSize_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("an icon") << backend::solidPng(64, 64, 0x00FF00) << true;
        QTest::newRow("2800 x 1400, 16 MB decoded") << backend::solidPng(2800, 1400, 0x3B82F6) << true;
        const QByteArray huge = backend::whiteBitmapPng(5700, 5700);
        QVERIFY(huge.size() < 100 * 1024);
        QTest::newRow("5700 x 5700 in a few KB, 130 MB decoded") << huge << false;
        QTest::newRow("a side over the limit") << backend::whiteBitmapPng(9000, 8) << false;
        QTest::newRow("not a picture") << QByteArray("<html>not found</html>") << false;
        QTest::newRow("a vector picture") << backend::svgNamingFile(QStringLiteral("/nonexistent.png"), 64) << false;
        QTest::newRow("a vector picture after blanks")
            << QByteArray("\n  ") + backend::svgNamingFile(QStringLiteral("/nonexistent.png"), 64) << false;
        QTest::newRow("a large animated GIF, 31 MB decoded")
            << backend::animatedGif(2800, 2800, {0xFF0000, 0x0000FF}, 4) << true;
        QTest::newRow("an animated GIF beyond the bound") << backend::animatedGif(3000, 3000, {0xFF0000}, 2) << false;
        {
            QByteArray jpeg;
            QBuffer buffer(&jpeg);
            buffer.open(QIODevice::WriteOnly);
            QImage photo(320, 180, QImage::Format_RGB32);
            photo.fill(0x3B82F6);
            QVERIFY(photo.save(&buffer, "JPEG"));
            QTest::newRow("a photo") << jpeg << true;
        }
        QTest::newRow("a cut-off picture") << backend::solidPng(64, 64, 0x00FF00).left(40) << false;
    }
    void picturesAreBoundedByTheirDecodedSize()
    {
        QFETCH(QByteArray, data);
        QFETCH(bool, accepted);
        QCOMPARE(NetworkImageLoader::acceptable(data), accepted);
    }

    // A hostile picture host: vector pictures (one naming a large picture on the
    // user's disk, one drawing 90,000 circles) and a large animated GIF, served
    // as icons under addresses and types that claim PNG as well as their own.
    // Showing a screenful of them costs what a screenful of small icons costs
    // but for one bounded decode at a time, and leaves nothing behind; the named
    // file is never opened; the vector ones are refused, the GIF shows its first
    // frame at the size shown. The host runs in this process, so what it sends
    // counts too: few of the heavy ones.
    void hostilePicturesCostWhatSmallOnesCost_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("shown");
        QTest::newRow("vector naming a file, as svg") << "linked-%1.svg" << 21 << false;
        QTest::newRow("vector naming a file, as png") << "linked-%1.png" << 21 << false;
        QTest::newRow("heavy vector, as svg") << "heavy-%1.svg" << 3 << false;
        QTest::newRow("heavy vector, as png") << "heavy-%1.png" << 3 << false;
        QTest::newRow("large animated gif") << "animated-%1.gif" << 21 << true;
    }
    void hostilePicturesCostWhatSmallOnesCost()
    {
        QFETCH(QString, name);
        QFETCH(int, count);
        QFETCH(bool, shown);
        if (!resetPeak() || memoryOf("VmHWM") <= 0)
            QSKIP("the kernel does not report this process's peak memory");
        QTemporaryDir disk;
        QVERIFY(disk.isValid());
        // A large picture on the user's disk, as a vector picture might name one.
        const QString named = disk.filePath(QStringLiteral("photo.png"));
        {
            QFile file(named);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.write(backend::whiteBitmapPng(5700, 5700)) > 0);
        }
        QVERIFY(OwnOpens::watch(named));
        auto stopWatching = qScopeGuard([] { OwnOpens::stop(); });
        {
            // The count sees what Qt opens.
            QFile seen(named);
            QVERIFY(seen.open(QIODevice::ReadOnly));
            QCOMPARE(OwnOpens::count(), 1);
            QVERIFY(OwnOpens::watch(named));
        }
        BackendDouble backend;
        QVERIFY(backend.listen(0));
        backend.setPictureFile(named);
        QmlWarningGuard guard;
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        NetworkImages::install(engine);

        const QString row = QString::fromLatin1(QUrl::toPercentEncoding(QString::fromLatin1(QTest::currentDataTag())));
        const auto urls = [&](const QString &pattern, const QString &run, int n) {
            QStringList out;
            for (int i = 0; i < n; ++i)
                out << backend.url().toString() + QStringLiteral("pictures/") + pattern.arg(i) + QStringLiteral("?")
                        + run + row;
            return out;
        };
        // Once for what a first picture costs at all (the engine's image thread,
        // the disk cache), then the measured runs.
        costOfShowing(engine, backend, urls(QStringLiteral("small-%1.png"), QStringLiteral("warm"), count));
        {
            // The host makes a picture once: fetched before the measure, its making is not counted.
            QNetworkAccessManager plain;
            const QUrl first(urls(name, QStringLiteral("host"), 1).first());
            std::unique_ptr<QNetworkReply> reply(plain.get(QNetworkRequest(first)));
            QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 30000);
        }
        const Cost small = costOfShowing(engine, backend, urls(QStringLiteral("small-%1.png"), QStringLiteral("small"), count));
        QCOMPARE(small.shown, count);
        const Cost hostile = costOfShowing(engine, backend, urls(name, QStringLiteral("hostile"), count));
        // At most one decode at a time, each within the decoded-size bound; none of it stays.
        constexpr qint64 slack = 8LL * 1024 * 1024;
        constexpr qint64 peakMargin = NetworkImageLoader::maxDecodedBytes + slack;
        const QByteArray report
            = QStringLiteral("small: peak +%1 MB, left +%2 MB (at once +%3 MB); hostile: peak +%4 MB, left +%5 MB (at "
                             "once +%6 MB)")
                  .arg(small.peak >> 20)
                  .arg(small.left >> 20)
                  .arg(small.leftAtOnce >> 20)
                  .arg(hostile.peak >> 20)
                  .arg(hostile.left >> 20)
                  .arg(hostile.leftAtOnce >> 20)
                  .toUtf8();
        qInfo("%s", report.constData());
        QVERIFY2(hostile.peak <= small.peak + peakMargin, report.constData());
        QVERIFY2(hostile.left <= small.left + slack, report.constData());
        QCOMPARE(OwnOpens::count(), 0);
        QCOMPARE(hostile.shown, shown ? count : 0);
        QCOMPARE(hostile.sizes, shown ? QSet<QSize>{QSize(64, 64)} : QSet<QSize>{});
        if (shown) {
            // An animation shows its first frame (red), still, at the size shown.
            const QUrl url(urls(name, QStringLiteral("frame"), 1).first());
            auto item = makeImage(engine, url.toString());
            QVERIFY(item);
            QTRY_VERIFY_WITH_TIMEOUT(item->property("ready").toBool(), 30000);
            NetworkImageProvider provider;
            QSize size;
            const QString id = NetworkImages::providerUrl(url).path().mid(1);
            const QImage frame = provider.requestImage(id, &size, QSize(64, 64));
            QCOMPARE(size, QSize(64, 64));
            QCOMPARE(frame.pixelColor(32, 32), QColor(0xFF0000));
        }
        QVERIFY2(guard.clean(), guard.report().constData());
    }

    // The news page's pictures of large dimensions: the one beyond the bound takes
    // no room, the other is decoded at the height shown, and no decode runs on the
    // UI thread (each large one would freeze the window for a good part of a second).
    void newsPicturesAreDecodedOffTheUiThreadAtTheSizeShown()
    {
        BackendDouble backend;
        QVERIFY(backend.listen(0));
        QmlWarningGuard guard;
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        NetworkImages::install(engine);
        std::atomic<int> decodes{0};
        std::atomic<int> onUiThread{0};
        QThread *ui = QThread::currentThread();
        NetworkImageLoader::setDecodeObserver([&] {
            ++decodes;
            if (QThread::currentThread() == ui)
                ++onUiThread;
        });
        const auto picture = [&](const QString &path) {
            QQmlComponent component(&engine);
            component.setData(QStringLiteral("import QtQuick\nimport Korvalent\nNewsPicture { boxHeight: 200; source: \"%1\" }")
                                  .arg(backend.url().toString() + path)
                                  .toUtf8(),
                              QUrl(QStringLiteral("qrc:/test/NewsPictureTest.qml")));
            auto *item = qobject_cast<QQuickItem *>(component.create());
            if (!item)
                qWarning() << component.errors();
            return std::unique_ptr<QQuickItem>(item);
        };
        auto large = picture(QStringLiteral("news/images/large-2.png"));
        auto huge = picture(QStringLiteral("news/images/huge-3.png"));
        QVERIFY(large && huge);
        QTRY_VERIFY_WITH_TIMEOUT(large->property("shown").toBool(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(huge->property("failed").toBool(), 10000);
        QCOMPARE(huge->width(), 0.0);
        QCOMPARE(large->height(), 200.0);
        QCOMPARE(large->width(), 400.0);
        QQuickItem *image = nullptr;
        for (QQuickItem *child : large->childItems()) {
            if (child->inherits("QQuickImage"))
                image = child;
        }
        QVERIFY(image);
        // Decoded at the size shown (the offscreen screen has a ratio of 1), not at 2800 x 1400.
        QCOMPARE(image->implicitWidth(), 400.0);
        QCOMPARE(image->implicitHeight(), 200.0);
        NetworkImageLoader::setDecodeObserver(nullptr);
        QVERIFY(decodes > 0);
        QCOMPARE(onUiThread.load(), 0);
        QVERIFY2(guard.clean(), guard.report().constData());
    }

    // A redirect is followed only where a first address could go: https, or http
    // on a loopback host. A redirect elsewhere fails the picture without a
    // connection to the target, in the loader and in the engine's own managers.
    void redirectsFollowTheAddressRule_data()
    {
        QTest::addColumn<bool>("throughLoader");
        QTest::addColumn<bool>("toTrap");
        QTest::newRow("loader, loopback to loopback") << true << false;
        QTest::newRow("loader, loopback to another host over http") << true << true;
        QTest::newRow("engine, loopback to loopback") << false << false;
        QTest::newRow("engine, loopback to another host over http") << false << true;
    }
    void redirectsFollowTheAddressRule()
    {
        QFETCH(bool, throughLoader);
        QFETCH(bool, toTrap);
        BackendDouble backend;
        QVERIFY(backend.listen(0));
        TrapServer trap;
        QVERIFY(!NetworkImages::isAllowed(QUrl(trap.url())));
        // The trap can be reached: following the redirect would fetch its picture.
        {
            QNetworkAccessManager plain;
            std::unique_ptr<QNetworkReply> reply(plain.get(QNetworkRequest(QUrl(trap.url()))));
            QTRY_VERIFY(reply->isFinished());
            QCOMPARE(reply->error(), QNetworkReply::NoError);
            QCOMPARE(trap.connections, 1);
            trap.connections = 0;
        }
        NetworkImageLoader::instance()->clearMemory();
        QDir(NetworkImages::cacheDirectory()).removeRecursively();

        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        NetworkImages::install(engine);
        const QString target = toTrap ? trap.url() : backend.url().toString() + QStringLiteral("icons/eth.png");
        // Each row its own address, so nothing comes from an earlier row's caches.
        const QString source = redirectTo(backend, target) + QStringLiteral("&row=")
            + QString::fromLatin1(QUrl::toPercentEncoding(QString::fromLatin1(QTest::currentDataTag())));
        bool ready = false;
        bool failed = false;
        std::unique_ptr<QQuickItem> item;
        if (throughLoader) {
            item = makeImage(engine, source);
            QVERIFY(item);
            QTRY_VERIFY(item->property("ready").toBool() || item->property("failed").toBool());
            ready = item->property("ready").toBool();
            failed = item->property("failed").toBool();
        } else {
            QQmlComponent component(&engine);
            component.setData(QStringLiteral("import QtQuick\nImage { cache: false; source: \"%1\" }").arg(source).toUtf8(),
                              QUrl(QStringLiteral("qrc:/test/PlainImageTest.qml")));
            item.reset(qobject_cast<QQuickItem *>(component.create()));
            QVERIFY(item);
            // Image.Ready is 1, Image.Error 3.
            QTRY_VERIFY(item->property("status").toInt() == 1 || item->property("status").toInt() == 3);
            ready = item->property("status").toInt() == 1;
            failed = !ready;
        }
        QCOMPARE(ready, !toTrap);
        QCOMPARE(failed, toTrap);
        QCOMPARE(trap.connections, 0);
        // The loader asks once; the engine may ask again for a picture it did not keep.
        if (throughLoader)
            QCOMPARE(backend.requestCount(QString()), toTrap ? 1 : 2);
    }

    void aFailedOrRefusedPictureShowsTheFallback_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("collapse");
        QTest::newRow("missing on the server") << "icons/missing-xrp.png" << false;
        QTest::newRow("refused address") << "http://cdn.example.com/a.png" << false;
        QTest::newRow("missing, collapsing") << "news/images/gone-1.png" << true;
        QTest::newRow("a vector picture") << "pictures/linked-1.svg" << false;
        QTest::newRow("a vector picture under a PNG's name and type") << "pictures/linked-2.png" << false;
    }

    void aFailedOrRefusedPictureShowsTheFallback()
    {
        QFETCH(QString, path);
        QFETCH(bool, collapse);
        BackendDouble backend;
        QVERIFY(backend.listen(0));
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        NetworkImages::install(engine);
        const QString url = path.startsWith(QLatin1String("http")) ? path : backend.url().toString() + path;
        auto item = makeImage(engine, url, collapse);
        QVERIFY(item);
        QTRY_VERIFY(item->property("failed").toBool());
        auto *picture = item->findChild<QQuickItem *>(QStringLiteral("networkImagePicture"));
        auto *fallback = item->findChild<QQuickItem *>(QStringLiteral("networkImageFallback"));
        QVERIFY(picture && fallback);
        QVERIFY(!picture->isVisible());
        QCOMPARE(fallback->isVisible(), !collapse);
        QCOMPARE(item->implicitHeight(), collapse ? 0.0 : 64.0);
        if (!path.startsWith(QLatin1String("http")))
            QCOMPARE(backend.requestCount(QString()), 1);
        else
            QCOMPARE(backend.requestCount(QString()), 0);
    }
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QStandardPaths::setTestModeEnabled(true);
    TestNetworkImage test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_network_image.moc"
