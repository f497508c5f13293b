#include "../dashboard_fixture.h"
#include "market_fixture.h"

#include "backend_protocol.h"

#include "presentation/screens/dashboard/market/market_view_model.h"
#include "utilities/network_images.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(KorvalentPlugin)

using DashboardTest::Harness;
using FrontDoorTest::kAlice;

namespace {

using MarketFixture::Json;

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

// A picture host on a second loopback address (127.0.0.2) that answers any
// request with a small PNG and counts the connections it gets.
class SecondLoopbackHost {
public:
    SecondLoopbackHost()
    {
        m_server.listen(QHostAddress(QStringLiteral("127.0.0.2")), 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                ++connections;
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    if (!socket->readAll().contains("\r\n\r\n"))
                        return;
                    const QByteArray png = backend::solidPng(64, 64, 0x00FF00);
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nConnection: close\r\nContent-Length: "
                                  + QByteArray::number(png.size()) + "\r\n\r\n" + png);
                    socket->disconnectFromHost();
                });
            }
        });
    }
    bool listening() const { return m_server.isListening(); }
    QString url(const QString &name) const
    {
        return QStringLiteral("http://127.0.0.2:%1/%2").arg(m_server.serverPort()).arg(name);
    }
    int connections = 0;

private:
    QTcpServer m_server;
};

} // namespace

// Pictures of the Market list from a hostile backend: bodies without end, and
// addresses on another loopback host.
class TestMarketPictureFlows : public QObject {
    Q_OBJECT

    std::unique_ptr<Harness> m_h;
    // The growth of peak memory while the list showed small icons alone.
    qint64 m_smallIconsPeak = -1;

    static MarketViewModel *vm() { return AppShell::registeredViewModel<MarketViewModel>(AppShell::IfNone::none); }

    // "listCoins" answers these icons, one coin a row in this order.
    void serveIcons(const QStringList &icons)
    {
        Json list = Json::array();
        for (int i = 0; i < icons.size(); ++i) {
            MarketFixture::Row row{"coin-" + std::to_string(i), "c" + std::to_string(i), "Coin " + std::to_string(i),
                                   qint64(i + 1), 1.0 + i, 0};
            Json coin = MarketFixture::coin(row);
            coin["image"] = icons.at(i).toStdString();
            list.push_back(coin);
        }
        m_h->backend().setAnswerPatch(QStringLiteral("listCoins"), Json{{"list", list}});
    }

    bool openMarket()
    {
        if (!m_h->choosePage(QStringLiteral("Market")) || !m_h->waitFor(QStringLiteral("marketPage")))
            return false;
        return QTest::qWaitFor([] { return vm() && vm()->hasRows(); }, 10000);
    }

    // The picture item of the coin's row: its "ready" and "failed".
    QQuickItem *rowIcon(int index) const
    {
        QQuickItem *row = m_h->find(QStringLiteral("marketRow_coin-%1").arg(index));
        QQuickItem *picture = row ? QuickTestUtils::findItem(row, QStringLiteral("networkImagePicture"), false) : nullptr;
        return picture ? picture->parentItem() : nullptr;
    }

    bool settled(int index) const
    {
        QQuickItem *icon = rowIcon(index);
        return icon && (icon->property("ready").toBool() || icon->property("failed").toBool());
    }

    QString small(const QString &tag, int i) const
    {
        return m_h->backend().url().toString() + QStringLiteral("coins/%1-%2.png").arg(tag).arg(i);
    }

private slots:
    void init()
    {
        NetworkImageLoader::instance()->clearMemory();
        QDir(NetworkImages::cacheDirectory()).removeRecursively();
        m_h = std::make_unique<Harness>();
        QVERIFY(m_h->signInToDashboard());
    }

    void cleanup()
    {
        const bool clean = m_h->qmlClean();
        const QByteArray report = m_h->qmlReport();
        m_h.reset();
        QVERIFY2(clean, report.constData());
    }

    // Six bodies of 1 GB without a length, one after another among small icons
    // on one screen, more than the transport opens at once to one host, so that
    // some wait behind those being cut. Each is cut near the bound on the wire,
    // and the list costs at most one decode budget and what the transfers in flight
    // may hold together more than small icons alone (some 30 MB here; with no bound
    // on the transfers together, 52-57 MB).
    // The first row only warms the process up (the page's code, the caches).
    void endlessBodiesAreCutInEverySequence_data()
    {
        QTest::addColumn<int>("endless");
        QTest::addColumn<bool>("measured");
        QTest::newRow("warm-up, small icons") << 0 << false;
        QTest::newRow("small icons") << 0 << true;
        QTest::newRow("six endless bodies among small icons") << 6 << true;
    }

    void endlessBodiesAreCutInEverySequence()
    {
        QFETCH(int, endless);
        QFETCH(bool, measured);
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).section(QLatin1Char(','), 0, 0).left(6);
        constexpr int rows = 10;
        constexpr int firstEndless = 2;
        QStringList icons;
        for (int i = 0; i < rows; ++i) {
            const bool hostile = i >= firstEndless && i < firstEndless + endless;
            icons << (hostile ? m_h->backend().url().toString() + QStringLiteral("pictures/endless-%1.png").arg(i)
                              : small(tag, i));
        }
        serveIcons(icons);

        QVERIFY(resetPeak());
        const qint64 before = memoryOf("VmRSS");
        QVERIFY(openMarket());
        QTRY_VERIFY_WITH_TIMEOUT(m_h->backend().endlessBodies().size() == endless
                                     && std::all_of(m_h->backend().endlessBodies().cbegin(),
                                                    m_h->backend().endlessBodies().cend(),
                                                    [](const auto &b) { return b.ended; }),
                                 BackendDouble::endlessBodyMs + 5000);
        for (int i = 0; i < rows; ++i)
            QTRY_VERIFY2_WITH_TIMEOUT(settled(i), qPrintable(QStringLiteral("row %1").arg(i)), 10000);
        const qint64 peak = memoryOf("VmHWM") - before;

        for (int i = 0; i < rows; ++i) {
            const bool hostile = i >= firstEndless && i < firstEndless + endless;
            QCOMPARE(rowIcon(i)->property("ready").toBool(), !hostile);
        }
        for (const BackendDouble::EndlessBody &body : m_h->backend().endlessBodies()) {
            qInfo().noquote() << body.path << "sent" << body.sent;
            // The bound, the buffers between the two ends (the socket's, the kernel's
            // on both sides, the transport's) and one chunk of the double's.
            QVERIFY2(body.sent <= NetworkImageLoader::maxBytes + 8LL * 1024 * 1024,
                     qPrintable(QStringLiteral("%1: %2 bytes sent").arg(QString::fromLatin1(body.path)).arg(body.sent)));
        }
        if (!measured)
            return;
        qInfo() << "peak growth" << peak / 1024 / 1024 << "MB";
        if (endless == 0) {
            m_smallIconsPeak = peak;
            return;
        }
        QVERIFY(m_smallIconsPeak >= 0);
        QVERIFY2(peak <= m_smallIconsPeak + NetworkImageLoader::maxDecodedBytes + NetworkImageLoader::transferBudget,
                 qPrintable(QStringLiteral("peak growth %1 MB, small icons alone %2 MB")
                                .arg(peak / 1024 / 1024)
                                .arg(m_smallIconsPeak / 1024 / 1024)));
    }

    // A hostile backend (itself on 127.0.0.1, plain http) names a picture on
    // another loopback host, straight and through its own redirect: neither
    // reaches that host, and the rows beside them show their icons.
    void pictureOnAnotherLoopbackHostIsNeverFetched()
    {
        SecondLoopbackHost other;
        QVERIFY(other.listening());
        // The other host answers whoever asks: the client would get a picture from it.
        {
            QNetworkAccessManager plain;
            std::unique_ptr<QNetworkReply> reply(plain.get(QNetworkRequest(QUrl(other.url("probe.png")))));
            QTRY_VERIFY(reply->isFinished());
            QCOMPARE(reply->error(), QNetworkReply::NoError);
            QCOMPARE(other.connections, 1);
            other.connections = 0;
        }
        const QString redirect = m_h->backend().url().toString() + QStringLiteral("redirect?to=")
            + QString::fromLatin1(QUrl::toPercentEncoding(other.url("lo2-r.png")));
        serveIcons({small(QStringLiteral("lo"), 0), other.url("lo2.png"), redirect, small(QStringLiteral("lo"), 3)});
        QVERIFY(openMarket());
        for (int i = 0; i < 4; ++i)
            QTRY_VERIFY2_WITH_TIMEOUT(settled(i), qPrintable(QStringLiteral("row %1").arg(i)), 10000);
        // The redirect was asked for and answered: its target was refused, not unseen.
        QTRY_VERIFY(std::any_of(m_h->backend().requests().cbegin(), m_h->backend().requests().cend(),
                                [](const BackendDouble::Request &r) { return r.path == "/redirect"; }));
        QCOMPARE(other.connections, 0);
        QVERIFY(rowIcon(0)->property("ready").toBool());
        QVERIFY(rowIcon(1)->property("failed").toBool());
        QVERIFY(rowIcon(2)->property("failed").toBool());
        QVERIFY(rowIcon(3)->property("ready").toBool());
    }

    // Picture hosts set cookies of their own (here the load balancer in front of the
    // double, on every answer, a picture's and a redirect's too). None is kept: the
    // pictures asked for once the first ones and their cookies were in, straight or
    // through a redirect, go out without a cookie, as the first ones did.
    void picturesGoWithoutCookies()
    {
        BackendDouble &backend = m_h->backend();
        backend.setBalancerCookie("LBROUTE=node-7; Path=/");
        const auto icons = [this](const QString &tag) {
            return QStringList{small(tag, 0), small(tag, 1),
                               m_h->backend().url().toString() + QStringLiteral("redirect?to=")
                                   + QString::fromLatin1(QUrl::toPercentEncoding(small(tag, 2)))};
        };
        const auto fetched = [&backend](const QByteArray &tag) {
            int count = 0;
            for (const BackendDouble::Request &r : backend.requests())
                count += r.method == "GET" && r.path.startsWith("/coins/" + tag + '-');
            return count;
        };
        serveIcons(icons(QStringLiteral("first")));
        QVERIFY(openMarket());
        for (int i = 0; i < 3; ++i)
            QTRY_VERIFY2_WITH_TIMEOUT(settled(i) && rowIcon(i)->property("ready").toBool(),
                                      qPrintable(QStringLiteral("row %1").arg(i)), 10000);
        QCOMPARE(fetched("first"), 3);

        serveIcons(icons(QStringLiteral("later")));
        QSignalSpy loaded(vm(), &MarketViewModel::marketListLoaded);
        QQuickItem *list = m_h->waitFor(QStringLiteral("marketList"));
        QVERIFY(list);
        m_h->pullDown(list, 200);
        QVERIFY(m_h->pullIndicatorShown(QStringLiteral("marketRefreshIndicator")));
        m_h->letGo();
        QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, 8000);
        QTRY_COMPARE_WITH_TIMEOUT(fetched("later"), 3, 10000);
        for (int i = 0; i < 3; ++i)
            QTRY_VERIFY2_WITH_TIMEOUT(rowIcon(i) && rowIcon(i)->property("ready").toBool(),
                                      qPrintable(QStringLiteral("row %1").arg(i)), 10000);

        int pictures = 0;
        for (const BackendDouble::Request &r : backend.requests()) {
            if (r.method != "GET")
                continue;
            ++pictures;
            QVERIFY2(r.header("Cookie").isEmpty(),
                     qPrintable(QStringLiteral("%1 went out with %2")
                                    .arg(QString::fromLatin1(r.path), QString::fromLatin1(r.header("Cookie")))));
        }
        // Both rounds and both redirects.
        QVERIFY(pictures >= 8);
    }
};

QTEST_MAIN(TestMarketPictureFlows)
#include "tst_market_picture_flows.moc"
