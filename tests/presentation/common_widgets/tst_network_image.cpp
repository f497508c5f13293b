#include "backend_double.h"
#include "qml_warning_guard.h"
#include "utilities/network_images.h"

#include <QDir>
#include <QDirIterator>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QStandardPaths>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(KorvalentPlugin)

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

private slots:
    void initTestCase()
    {
        QDir(NetworkImages::cacheDirectory()).removeRecursively();
    }

    void onlySecureOrLoopbackAddressesAreFetched_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https") << "https://cdn.example.com/a.png" << true;
        QTest::newRow("HTTPS in capitals") << "HTTPS://cdn.example.com/a.png" << true;
        QTest::newRow("http elsewhere") << "http://cdn.example.com/a.png" << false;
        QTest::newRow("http loopback") << "http://127.0.0.1:8787/icons/btc.png" << true;
        QTest::newRow("http localhost") << "http://localhost/icons/btc.png" << true;
        QTest::newRow("http ipv6 loopback") << "http://[::1]/a.png" << true;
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

    void aFailedOrRefusedPictureShowsTheFallback_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("collapse");
        QTest::newRow("missing on the server") << "icons/missing-xrp.png" << false;
        QTest::newRow("refused address") << "http://cdn.example.com/a.png" << false;
        QTest::newRow("missing, collapsing") << "news/images/gone-1.png" << true;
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
