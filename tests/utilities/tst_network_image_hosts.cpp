/*
 * Table-driven check of which picture URLs NetworkImages accepts once a backend URL is set: each
 * row sets the backend through setBackend, then compares isAllowed on one picture with the
 * expected answer. The rows require that https pictures pass, that plain http passes only when the
 * backend itself is plain http on a loopback host and the picture uses that same host name, and
 * that file URLs are refused. setBackend is shared state, so each row sets it before it asks.
 */
#include "utilities/network_images.h"

#include <QTest>

// Which picture addresses may be fetched, by the backend the client talks to:
// plain http only from the host of a plain-http loopback backend.
class TestNetworkImageHosts : public QObject {
    Q_OBJECT

private slots:
    void plainHttpOnlyFromADevelopmentBackendsHost_data()
    {
        // Each row holds a backend URL (an empty string for none), a picture URL, and whether that
        // picture must be allowed.
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<bool>("allowed");
        const QString https = QStringLiteral("https://api.korvalent.com/");
        const QString loopback = QStringLiteral("http://127.0.0.1:8787/");
        QTest::newRow("https backend, https picture") << https << "https://cdn.example.com/a.png" << true;
        QTest::newRow("https backend, http on loopback") << https << "http://127.0.0.1:8787/icons/btc.png" << false;
        QTest::newRow("https backend, http localhost") << https << "http://localhost/a.png" << false;
        QTest::newRow("no backend set, http on loopback") << QString() << "http://127.0.0.1/a.png" << false;
        // A plain-http backend is not enough on its own: this host is not loopback, so even
        // pictures from the backend's own host are refused.
        QTest::newRow("http backend elsewhere, its own host")
            << "http://api.example.com/" << "http://api.example.com/a.png" << false;
        QTest::newRow("loopback backend, its host") << loopback << "http://127.0.0.1:8787/icons/btc.png" << true;
        // The port plays no part in the match: only the host has to equal the backend's.
        QTest::newRow("loopback backend, its host on another port") << loopback << "http://127.0.0.1:9/a.png" << true;
        QTest::newRow("loopback backend, another loopback host")
            << loopback << "http://127.0.0.2:8799/lo2.png" << false;
        QTest::newRow("loopback backend, localhost") << loopback << "http://localhost:8787/a.png" << false;
        QTest::newRow("loopback backend, ipv6 loopback") << loopback << "http://[::1]:8787/a.png" << false;
        QTest::newRow("loopback backend, https anywhere") << loopback << "https://cdn.example.com/a.png" << true;
        QTest::newRow("loopback backend, file") << loopback << "file:///etc/passwd" << false;
        // Case does not matter in the host name: LOCALHOST matches a backend on localhost.
        QTest::newRow("localhost backend, localhost in capitals")
            << "http://localhost:8787/" << "http://LOCALHOST:8787/a.png" << true;
        QTest::newRow("localhost backend, 127.0.0.1") << "http://localhost:8787/" << "http://127.0.0.1:8787/a.png"
                                                      << false;
        QTest::newRow("ipv6 loopback backend, its host") << "http://[::1]:8787/" << "http://[::1]/a.png" << true;
        // The backend's scheme matters as well: an https backend on loopback does not allow plain
        // http from its host.
        QTest::newRow("https loopback backend, http on its host")
            << "https://127.0.0.1:8787/" << "http://127.0.0.1:8787/a.png" << false;
    }

    void plainHttpOnlyFromADevelopmentBackendsHost()
    {
        QFETCH(QString, backend);
        QFETCH(QString, picture);
        QFETCH(bool, allowed);
        NetworkImages::setBackend(QUrl(backend));
        QCOMPARE(NetworkImages::isAllowed(QUrl(picture)), allowed);
    }
};

QTEST_GUILESS_MAIN(TestNetworkImageHosts)
#include "tst_network_image_hosts.moc"
