#include "../dashboard_fixture.h"

#include "data/repositories/repository.h"
#include "lang/localization.h"
#include "presentation/screens/dashboard/market/market_view_model.h"
#include "presentation/screens/dashboard/market/widgets/graph_shape.h"
#include "presentation/screens/dashboard/market/widgets/price_chart.h"
#include "size_check.h"

#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <memory>

Q_IMPORT_QML_PLUGIN(KorvalentPlugin)

using DashboardTest::Harness;
using FrontDoorTest::kAlice;

// The Market page end to end: the real QML against the backend double, from the
// list under its loading overlay to a coin's details and its chart.
class TestMarketFlows : public QObject {
    Q_OBJECT

    std::unique_ptr<Harness> m_h;

    static MarketViewModel *vm() { return AppShell::registeredViewModel<MarketViewModel>(AppShell::IfNone::none); }
    static bool loading() { return appRouter()->hasDialog(QStringLiteral("LoadingDialog")); }

    bool openMarket(int width = 1920, int height = 1080)
    {
        if (!m_h->signInToDashboard(kAlice, QStringLiteral("123456"), width, height))
            return false;
        if (!m_h->choosePage(QStringLiteral("Market")) || !m_h->waitFor(QStringLiteral("marketPage")))
            return false;
        return QTest::qWaitFor([] { return vm() && vm()->hasRows() && !loading(); }, 10000);
    }

    QQuickItem *child(QQuickItem *parent, const QString &name) const
    {
        return parent ? QuickTestUtils::findItem(parent, name) : nullptr;
    }

    QString rowPosition(const QString &coinId) const
    {
        QQuickItem *position = child(m_h->waitFor(QStringLiteral("marketRow_") + coinId), "marketRowPosition");
        return position ? position->property("text").toString() : QString();
    }

    QStringList shownIds() const
    {
        QStringList ids;
        for (const MarketModel &m : vm()->shownRows())
            ids << m.id;
        return ids;
    }

    bool clearSearch()
    {
        if (!m_h->click(QStringLiteral("headerSearchField")))
            return false;
        m_h->key(Qt::Key_A, Qt::ControlModifier);
        m_h->key(Qt::Key_Backspace);
        return true;
    }

    bool openCoin(const QString &coinId)
    {
        if (!m_h->click(QStringLiteral("marketRow_") + coinId) || !m_h->waitFor(QStringLiteral("marketDetails")))
            return false;
        return QTest::qWaitFor([] { return !loading() && vm()->hasDetails(); }, 8000);
    }

    // The coin details' figure cards as drawn: each title with the value beneath it.
    QMap<QString, QString> shownFigures() const
    {
        QMap<QString, QString> figures;
        QList<QQuickItem *> pending{m_h->window()->contentItem()};
        while (!pending.isEmpty()) {
            QQuickItem *item = pending.takeFirst();
            if (!item->isVisible())
                continue;
            if (item->objectName() == QLatin1String("coinFigureTitle")) {
                const QList<QQuickItem *> beside = item->parentItem()->childItems();
                for (QQuickItem *value : beside) {
                    if (value != item && value->isVisible())
                        figures.insert(item->property("text").toString(), value->property("text").toString());
                }
            }
            pending << item->childItems();
        }
        return figures;
    }

    // Each sort chip of the market header whose box leaves the column it heads.
    QStringList chipsPastTheirColumns() const
    {
        QStringList faults;
        for (int i = 0; i < 4; ++i) {
            QQuickItem *chip = m_h->find(QStringLiteral("marketFilterChip%1").arg(i));
            if (!chip) {
                faults << QStringLiteral("no chip %1").arg(i);
                continue;
            }
            QQuickItem *column = chip->parentItem();
            const QRectF box = chip->mapRectToScene(QRectF(0, 0, chip->width(), chip->height()));
            const QRectF cell = column->mapRectToScene(QRectF(0, 0, column->width(), column->height()));
            if (box.left() < cell.left() - 1 || box.right() > cell.right() + 1)
                faults << QStringLiteral("\"%1\" spans %2..%3, past its column %4..%5")
                              .arg(chip->property("label").toString())
                              .arg(box.left())
                              .arg(box.right())
                              .arg(cell.left())
                              .arg(cell.right());
        }
        return faults;
    }

    // "Read more" clicked until the description shows whole. On a loaded machine the
    // page may still be settling (and moving "Read more") under the first click: each
    // try scrolls it into view again. Once expanded, "Read more" is gone and no try
    // looks for it again (a wait for it would run out each time), so that a second
    // click never folds it either.
    bool expandDescription()
    {
        return QTest::qWaitFor(
            [this] {
                if (!vm()->isDescriptionExpanded() && m_h->find(QStringLiteral("coinReadMore"))) {
                    m_h->ensureVisible(QStringLiteral("coinReadMore"));
                    m_h->click(QStringLiteral("coinReadMore"));
                }
                return vm()->isDescriptionExpanded();
            },
            5000);
    }

    GraphShape *chart() const { return qobject_cast<GraphShape *>(m_h->waitFor(QStringLiteral("graphShape"))); }

    // Touches the chart over its point index, as a finger or a pressed mouse would.
    void touchPoint(GraphShape *graph, int index, qreal offset = 4)
    {
        QTRY_VERIFY(!graph->isAnimating());
        const QPointF at = graph->mapToScene(graph->screenPoints().at(index) + QPointF(offset, 0));
        QTest::mousePress(m_h->window(), Qt::LeftButton, Qt::NoModifier, at.toPoint());
        QTest::mouseRelease(m_h->window(), Qt::LeftButton, Qt::NoModifier, at.toPoint());
    }

private slots:
    void init() { m_h = std::make_unique<Harness>(); }

    void cleanup()
    {
        const bool clean = m_h->qmlClean();
        const QByteArray report = m_h->qmlReport();
        m_h.reset();
        QVERIFY2(clean, report.constData());
    }

    void listLoadsUnderTheOverlayAndSortsByEachColumn()
    {
        // The first load's answer is held until the overlay has been seen: a timed delay
        // could run out while the page is still being made on a loaded machine.
        m_h->backend().delayAnswers(QStringLiteral("listCoins"), {BackendDouble::untilReleased});
        QVERIFY(m_h->signInToDashboard());
        QVERIFY(m_h->choosePage(QStringLiteral("Market")));
        QVERIFY(m_h->waitFor(QStringLiteral("marketPage")));
        QTRY_VERIFY(loading());
        QVERIFY(!m_h->find(QStringLiteral("marketFilter")));
        QTRY_COMPARE_WITH_TIMEOUT(m_h->backend().heldAnswers(QStringLiteral("listCoins")), 1, 5000);
        QVERIFY(loading());
        m_h->backend().releaseAnswers(QStringLiteral("listCoins"));
        QTRY_VERIFY_WITH_TIMEOUT(vm() && vm()->hasRows(), 8000);
        QTRY_VERIFY(!loading());
        const int n = int(vm()->shownRows().size());
        QCOMPARE(n, 262);
        // The two coins without a rank count as 0 and come first.
        QCOMPARE(vm()->shownRows().at(0).marketCapRank, 0);
        QCOMPARE(vm()->shownRows().at(1).marketCapRank, 0);
        QCOMPARE(vm()->shownRows().at(2).id, QStringLiteral("bitcoin"));
        QCOMPARE(rowPosition(QStringLiteral("bitcoin")), QStringLiteral("3"));
        QVERIFY(m_h->find(QStringLiteral("marketFilter")));

        auto sortedBy = [](auto key, bool ascending) {
            const QList<MarketModel> &rows = vm()->shownRows();
            return std::is_sorted(rows.begin(), rows.end(), [&](const MarketModel &a, const MarketModel &b) {
                return ascending ? key(a) < key(b) : key(b) < key(a);
            });
        };
        const auto price = [](const MarketModel &m) { return m.currentPrice; };
        const auto change = [](const MarketModel &m) { return m.priceChangePercentage24h; };
        const auto rank = [](const MarketModel &m) { return m.marketCapRank; };

        QVERIFY(m_h->click(QStringLiteral("marketFilterChip2")));
        QVERIFY(sortedBy(price, false));
        QQuickItem *arrow = child(m_h->find(QStringLiteral("marketFilterChip2")), "marketSortArrow");
        QVERIFY(arrow);
        QCOMPARE(arrow->rotation(), 0.0);
        QVERIFY(!child(m_h->find(QStringLiteral("marketFilterChip0")), "marketSortArrow"));

        QVERIFY(m_h->click(QStringLiteral("marketFilterChip2")));
        QVERIFY(sortedBy(price, true));
        QCOMPARE(arrow->rotation(), 180.0);
        // Reversed, the rows count down from n.
        QCOMPARE(rowPosition(vm()->shownRows().first().id), QString::number(n));

        QVERIFY(m_h->click(QStringLiteral("marketFilterChip3")));
        QVERIFY(sortedBy(change, false));
        QVERIFY(!vm()->isReversed());
        QVERIFY(m_h->click(QStringLiteral("marketFilterChip3")));
        QVERIFY(sortedBy(change, true));

        QVERIFY(m_h->click(QStringLiteral("marketFilterChip0")));
        QVERIFY(sortedBy(rank, true));
        QVERIFY(m_h->click(QStringLiteral("marketFilterChip0")));
        QVERIFY(sortedBy(rank, false));
        QCOMPARE(vm()->shownRows().last().marketCapRank, 0);
        QVERIFY(m_h->click(QStringLiteral("marketFilterChip0")));
        QVERIFY(sortedBy(rank, true));

        QVERIFY(m_h->click(QStringLiteral("marketFilterChip1")));
        QVERIFY(sortedBy(rank, true));
        QVERIFY(m_h->click(QStringLiteral("marketFilterChip1")));
        QVERIFY(sortedBy(rank, false));
        QCOMPARE(rowPosition(vm()->shownRows().first().id), QString::number(n));
        QCOMPARE(m_h->backend().requestCount(QStringLiteral("listCoins")), 1);
    }

    void searchInAnyCaseAndEmptyingItRestoresRankOrder()
    {
        QVERIFY(openMarket());
        const QStringList rankOrder = shownIds();
        QVERIFY(m_h->click(QStringLiteral("marketFilterChip2")));
        QVERIFY(m_h->typeInto(QStringLiteral("headerSearchField"), QStringLiteral("BTC")));
        QTRY_VERIFY(shownIds().contains(QStringLiteral("bitcoin")));
        for (const MarketModel &m : vm()->shownRows())
            QVERIFY(m.name.contains(QStringLiteral("btc"), Qt::CaseInsensitive)
                    || m.symbol.contains(QStringLiteral("btc"), Qt::CaseInsensitive));

        QVERIFY(clearSearch());
        QVERIFY(m_h->typeInto(QStringLiteral("headerSearchField"), QStringLiteral("zzqx")));
        QTRY_VERIFY(!vm()->hasRows());
        QVERIFY(!m_h->find(QStringLiteral("marketFilter")));
        QVERIFY(m_h->find(QStringLiteral("marketDivider")));

        QVERIFY(clearSearch());
        QTRY_COMPARE(shownIds(), rankOrder);
        QVERIFY(m_h->find(QStringLiteral("marketFilter")));
        QVERIFY(child(m_h->find(QStringLiteral("marketFilterChip2")), "marketSortArrow"));
        QCOMPARE(vm()->selectedFilter(), QStringLiteral("Price (USD)"));
    }

    // Each visit of the market comes to rest once its rows stand, the second as the
    // first (its page made anew, its view model's list there from the start): no
    // animation, timer or binding left drawing behind it. A resize then draws at
    // once, so the quiet is that of a window that would show a frame.
    void everyVisitComesToRest()
    {
        QVERIFY(m_h->signInToDashboard(kAlice, QStringLiteral("123456"), 1280, 720));
        for (int visit = 1; visit <= 3; ++visit) {
            QVERIFY(m_h->choosePage(QStringLiteral("Market")));
            QVERIFY(m_h->waitFor(QStringLiteral("marketRow_bitcoin")));
            QTRY_VERIFY(!loading());
            qint64 took = 0;
            QVERIFY2(QuickTestUtils::comesToRest(m_h->window(), 3000, 1000, &took),
                     qPrintable(QStringLiteral("visit %1 still drawing %2 ms after its rows stood").arg(visit).arg(took)));
            QSignalSpy frames(m_h->window(), &QQuickWindow::frameSwapped);
            m_h->resize(1300, 740);
            QVERIFY(frames.wait(3000));
            m_h->resize(1280, 720);
            QVERIFY2(QuickTestUtils::comesToRest(m_h->window(), 3000, 1000, &took),
                     qPrintable(QStringLiteral("visit %1 still drawing %2 ms after a resize").arg(visit).arg(took)));
            QVERIFY(m_h->choosePage(QStringLiteral("Dashboard")));
            QVERIFY(m_h->waitFor(QStringLiteral("assetRow:0")));
        }
        QVERIFY2(m_h->qmlClean(), m_h->qmlReport().constData());
    }

    void failedLoadChangesNothing()
    {
        QVERIFY(openMarket());
        QVERIFY(m_h->typeInto(QStringLiteral("headerSearchField"), QStringLiteral("bit")));
        QTRY_VERIFY(vm()->shownRows().size() < 262);
        const QStringList searched = shownIds();
        for (BackendDouble::Fault fault : {BackendDouble::Fault::http500, BackendDouble::Fault::wrongTypes}) {
            const int before = m_h->backend().requestCount(QStringLiteral("listCoins"));
            m_h->backend().setFault(QStringLiteral("listCoins"), fault, 1);
            QSignalSpy loaded(vm(), &MarketViewModel::marketListLoaded);
            QVERIFY(m_h->choosePage(QStringLiteral("Dashboard")));
            QVERIFY(m_h->choosePage(QStringLiteral("Market")));
            // The answer may come while the page is chosen, before a wait would start.
            QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, 8000);
            QCOMPARE(loaded.first().first().toBool(), false);
            QCOMPARE(m_h->backend().requestCount(QStringLiteral("listCoins")), before + 1);
            QCOMPARE(shownIds(), searched);
            QCOMPARE(m_h->waitFor(QStringLiteral("headerSearchField"))->property("text").toString(), QString());
            QVERIFY(!loading());
        }
        QVERIFY(m_h->toasts.isEmpty());
    }

    // A first load that fails is no empty market: the list's place says it could not be
    // loaded, in the user's language; a gateway's page says the connection or the server
    // failed, a refusal of the backend nothing more; and a pull of the list loads it again.
    void aFailedFirstLoadIsNoEmptyMarket_data()
    {
        QTest::addColumn<BackendDouble::Fault>("fault");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("toasts");
        // Every price written so on the wire: a figure the client cannot hold is no $0.00.
        QTest::addColumn<QByteArray>("price");
        using Fault = BackendDouble::Fault;
        const QStringList connection{QStringLiteral("Please check your connection and try again.")};
        QTest::newRow("a gateway's 502 page") << Fault::gateway502 << "ru_RU" << connection << QByteArray();
        QTest::newRow("a gateway's 503 page") << Fault::gateway503 << "en_US" << connection << QByteArray();
        QTest::newRow("a figure of 1e400") << Fault::hugeFigure << "ar_AE" << connection << QByteArray();
        QTest::newRow("prices of 400 digits below the smallest double")
            << Fault::none << "en_US" << connection << "0." + QByteArray(398, '0') + "1";
        QTest::newRow("prices of 1e-400") << Fault::none << "ru_RU" << connection << QByteArray("1e-400");
        QTest::newRow("prices of a 400-digit integer") << Fault::none << "es_AR" << connection << QByteArray(400, '9');
        QTest::newRow("coins of the wrong types") << Fault::wrongTypes << "es_AR" << QStringList() << QByteArray();
        QTest::newRow("500 with the backend's body") << Fault::http500 << "en_US" << QStringList() << QByteArray();
    }

    void aFailedFirstLoadIsNoEmptyMarket()
    {
        QFETCH(BackendDouble::Fault, fault);
        QFETCH(QString, locale);
        QFETCH(QStringList, toasts);
        QFETCH(QByteArray, price);
        QVERIFY(m_h->signInToDashboard());
        m_h->setLocale(locale);
        m_h->backend().setFault(QStringLiteral("listCoins"), fault, 1);
        if (!price.isEmpty())
            m_h->backend().setFigureText(QStringLiteral("listCoins"), "current_price", price, 1);
        QVERIFY(m_h->choosePage(QStringLiteral("Market")));
        QVERIFY(m_h->waitFor(QStringLiteral("marketPage")));
        QQuickItem *failed = m_h->waitFor(QStringLiteral("marketLoadFailed"));
        QVERIFY(failed);
        const QString text = Localization::i18n(QStringLiteral("This list could not be loaded."));
        QVERIFY(locale == QLatin1String("en_US") || text != QLatin1String("This list could not be loaded."));
        QCOMPARE(failed->property("shownText").toString(), text);
        QVERIFY(!vm()->hasRows());
        QTRY_VERIFY(!loading());
        QStringList said;
        for (const QString &t : toasts)
            said << Localization::i18n(t);
        QTRY_COMPARE(m_h->toasts, said);

        QSignalSpy loaded(vm(), &MarketViewModel::marketListLoaded);
        QQuickItem *list = m_h->waitFor(QStringLiteral("marketList"));
        QVERIFY(list);
        m_h->pullDown(list, 200);
        QVERIFY(m_h->pullIndicatorShown(QStringLiteral("marketRefreshIndicator")));
        m_h->letGo();
        QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, 8000);
        QCOMPARE(loaded.first().first().toBool(), true);
        QVERIFY(m_h->waitFor(QStringLiteral("marketRow_bitcoin")));
        QVERIFY(!m_h->find(QStringLiteral("marketLoadFailed")));
        m_h->setLocale(QStringLiteral("en_US"));
        QCOMPARE(m_h->toasts, said);
        QVERIFY2(m_h->qmlClean(), m_h->qmlReport().constData());
    }

    // A pull of the list or of a coin's details shows the indicator over its top and
    // draws no row over the card's border; letting go loads once, and the indicator
    // is gone at once, not when the answer comes.
    void aPullShowsTheIndicatorUntilTheLoadStarts()
    {
        QVERIFY(openMarket(1280, 720));
        QQuickItem *card = m_h->waitFor(QStringLiteral("marketWidget"));
        QQuickItem *list = m_h->waitFor(QStringLiteral("marketList"));
        QVERIFY(card && list);
        QVERIFY(!m_h->find(QStringLiteral("marketRefreshIndicator")));
        const int before = m_h->backend().requestCount(QStringLiteral("listCoins"));
        // The refresh's answer is held until the indicator's end has been seen: a timed
        // delay could run out first on a loaded machine.
        m_h->backend().delayAnswers(QStringLiteral("listCoins"), {BackendDouble::untilReleased});
        QSignalSpy loaded(vm(), &MarketViewModel::marketListLoaded);
        m_h->pullDown(list, 200);
        QVERIFY(m_h->pullIndicatorShown(QStringLiteral("marketRefreshIndicator")));
        QCOMPARE(m_h->backend().requestCount(QStringLiteral("listCoins")), before);

        // The card's side borders beside the pulled rows, and its bottom edge, keep their
        // colour (within a pixel: the card may stand at a fraction of one).
        const QImage grab = m_h->window()->grabWindow();
        const QPointF listMiddle = list->mapToScene(QPointF(0, list->height() / 2));
        const QPointF topLeft = card->mapToScene(QPointF(0, 0));
        const auto isBorder = [](QColor c) {
            return qAbs(c.red() - 0xE4) <= 8 && qAbs(c.green() - 0xE4) <= 8 && qAbs(c.blue() - 0xE8) <= 8;
        };
        const QList<std::pair<QPointF, QPoint>> edges{
            {{topLeft.x(), listMiddle.y()}, {1, 0}},
            {{topLeft.x() + card->width() - 1, listMiddle.y()}, {1, 0}},
            {{topLeft.x() + card->width() / 2, topLeft.y() + card->height() - 1}, {0, 1}},
        };
        for (const auto &[edge, across] : edges) {
            const QPoint at = edge.toPoint();
            QVERIFY2(isBorder(grab.pixelColor(at - across)) || isBorder(grab.pixelColor(at))
                         || isBorder(grab.pixelColor(at + across)),
                     qPrintable(QStringLiteral("%1,%2 is %3").arg(at.x()).arg(at.y()).arg(grab.pixelColor(at).name())));
        }

        m_h->letGo();
        QTRY_COMPARE(m_h->backend().requestCount(QStringLiteral("listCoins")), before + 1);
        QVERIFY(!m_h->find(QStringLiteral("marketRefreshIndicator")));
        QCOMPARE(loaded.count(), 0);
        QCOMPARE(m_h->backend().heldAnswers(QStringLiteral("listCoins")), 1);
        m_h->backend().releaseAnswers(QStringLiteral("listCoins"));
        QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, 8000);
        QVERIFY(!m_h->find(QStringLiteral("marketRefreshIndicator")));
        QTRY_VERIFY(!loading());

        // A coin's details: the same indicator over the card's content.
        QVERIFY(openCoin(QStringLiteral("bitcoin")));
        QQuickItem *scroll = m_h->waitFor(QStringLiteral("coinDetailsScroll"));
        QVERIFY(scroll);
        // The details' own load is answered before the pull: a pull while it is on its
        // way asks nothing more, and would leave the count below to chance.
        QTRY_VERIFY_WITH_TIMEOUT(m_h->app()->repository()->customersApi()->pendingRequests() == 0, 10000);
        const int coinBefore = m_h->backend().requestCount(QStringLiteral("getCoin"));
        m_h->pullDown(scroll, 200);
        QVERIFY(m_h->pullIndicatorShown(QStringLiteral("coinDetailsRefreshIndicator")));
        QCOMPARE(m_h->backend().requestCount(QStringLiteral("getCoin")), coinBefore);
        m_h->letGo();
        QTRY_COMPARE_WITH_TIMEOUT(m_h->backend().requestCount(QStringLiteral("getCoin")), coinBefore + 1, 10000);
        QVERIFY(!m_h->find(QStringLiteral("coinDetailsRefreshIndicator")));
        QTRY_VERIFY(!loading());
    }

    // The figure titles are read whole at the minimum window in the longer
    // languages: a second line, never an ellipsis.
    void figureTitlesAreNotCut()
    {
        QVERIFY(openMarket(800, 700));
        m_h->setLocale(QStringLiteral("ru_RU"));
        QVERIFY(openCoin(QStringLiteral("bitcoin")));
        int titles = 0;
        QList<QQuickItem *> pending{m_h->window()->contentItem()};
        while (!pending.isEmpty()) {
            QQuickItem *item = pending.takeFirst();
            if (item->objectName() == QLatin1String("coinFigureTitle")) {
                ++titles;
                QVERIFY2(!item->property("truncated").toBool(), qPrintable(item->property("text").toString()));
                QQuickItem *card = item->parentItem()->parentItem();
                QVERIFY(item->mapRectToItem(card, QRectF(0, 0, item->width(), item->height())).bottom()
                        <= card->height());
            }
            pending << item->childItems();
        }
        QCOMPARE(titles, 3);
        m_h->setLocale(QStringLiteral("en_US"));
    }

    // The labels under the chart are read at the size of the screens' small texts,
    // in both ranges and at the window's opening size and its minimum: their
    // letters ink as high as a capital of the smallest text style does.
    void chartLabelsAreReadable()
    {
        QVERIFY(openMarket(1280, 720));
        QVERIFY(openCoin(QStringLiteral("bitcoin")));
        GraphShape *graph = chart();
        QVERIFY(graph);
        for (const QSize size : {QSize(1280, 720), QSize(800, 700)}) {
            m_h->resize(size.width(), size.height());
            QTRY_COMPARE(m_h->window()->size(), size);
            for (const char *pill : {"graphPill_1D", "graphPill_1W"}) {
                QVERIFY(m_h->ensureVisible(QLatin1String(pill)) && m_h->click(QLatin1String(pill)));
                QTRY_VERIFY(!graph->isAnimating());
                QVERIFY(m_h->ensureVisible(QStringLiteral("graphShape")));
                const QImage grab = m_h->window()->grabWindow();
                const qreal ratio = grab.width() / qreal(m_h->window()->width());
                const qreal top = graph->height() - PriceChart::Layout::bottomMargin - PriceChart::Layout::labelBand
                    + PriceChart::Layout::labelGap;
                const QRect band = QRectF(graph->mapToScene(QPointF(0, top)) * ratio,
                                          QSizeF(graph->width(), PriceChart::Layout::labelBand) * ratio)
                                       .toAlignedRect()
                                       .intersected(grab.rect());
                int inkTop = band.bottom() + 1, inkBottom = band.top() - 1;
                for (int y = band.top(); y <= band.bottom(); ++y) {
                    for (int x = band.left(); x <= band.right(); ++x) {
                        if (LayoutCheck::contrastRatio(grab.pixel(x, y) | 0xff000000u, 0xffffffffu) > 2) {
                            inkTop = qMin(inkTop, y);
                            inkBottom = qMax(inkBottom, y);
                        }
                    }
                }
                const qreal inked = (inkBottom - inkTop + 1) / ratio;
                QVERIFY2(inked >= 0.7 * SizeCheck::kSmallestTextPixels,
                         qPrintable(QStringLiteral("%1 at %2x%3: labels %4 px high")
                                        .arg(QLatin1String(pill)).arg(size.width()).arg(size.height()).arg(inked)));
            }
        }
        QVERIFY2(m_h->qmlClean(), m_h->qmlReport().constData());
    }

    void rowOpensTheDetailsAndEachShowingStartsAt1D()
    {
        QVERIFY(openMarket());
        QVERIFY(openCoin(QStringLiteral("bitcoin")));
        QCOMPARE(m_h->backend().lastRequest(QStringLiteral("getCoin"))->json()["getCoin"]["coin"].get<std::string>(),
                 std::string("bitcoin"));
        QCOMPARE(m_h->waitFor(QStringLiteral("coinDetailsPrice"))->property("text").toString(),
                 QStringLiteral("$43251.5"));
        QCOMPARE(m_h->find(QStringLiteral("coinDetailsName"))->property("shownText").toString(),
                 QStringLiteral("Bitcoin"));
        // The link is kept as its text, and nothing is shown as markup.
        const QString description = m_h->find(QStringLiteral("coinDescription"))->property("shownText").toString();
        QVERIFY(description.contains(QStringLiteral("Satoshi Nakamoto")));
        QVERIFY(!description.contains(QLatin1Char('<')));
        QVERIFY(m_h->find(QStringLiteral("coinFigures")));
        // The cap and the volume are dollars; the supply is Bitcoin's 19.6 million coins.
        const QMap<QString, QString> figures = shownFigures();
        QCOMPARE(figures.keys(), (QStringList{"24h Volume", "Circulating Supply", "Market Cap"}));
        QCOMPARE(figures.value("Circulating Supply"), QStringLiteral("19.6 M"));
        QCOMPARE(figures.value("Market Cap"), vm()->figures().at(0).toMap().value("value").toString());
        QVERIFY2(figures.value("Market Cap").startsWith(QLatin1Char('$')), qPrintable(figures.value("Market Cap")));
        QVERIFY2(figures.value("24h Volume").startsWith(QLatin1Char('$')), qPrintable(figures.value("24h Volume")));
        QCOMPARE(m_h->find(QStringLiteral("coinAboutTitle"))->property("text").toString(),
                 QStringLiteral("About Bitcoin"));
        QVERIFY(expandDescription());
        QVERIFY(!m_h->find(QStringLiteral("coinReadMore")));

        GraphShape *graph = chart();
        QVERIFY(graph);
        QCOMPARE(graph->series().size(), 24);
        QCOMPARE(graph->range(), 0);
        QVERIFY(m_h->click(QStringLiteral("graphPill_1W")));
        QCOMPARE(vm()->graphFilter(), 1);
        QCOMPARE(graph->series().size(), 7);
        touchPoint(graph, 3);
        QTRY_COMPARE(graph->touchedIndex(), 3);
        QCOMPARE(graph->tooltipText(), PriceChart::tooltipText(vm()->graphSpots()->at(3).y()));

        // Back to the list as it was, then the same coin again: held details at once, range on 1D.
        QVERIFY(m_h->click(QStringLiteral("marketBackButton")));
        QVERIFY(m_h->waitFor(QStringLiteral("marketWidget")));
        QVERIFY(!vm()->coinSelected());
        QVERIFY(m_h->click(QStringLiteral("marketRow_bitcoin")));
        QVERIFY(m_h->waitFor(QStringLiteral("coinDetailsCard")));
        QVERIFY(!loading());
        QTRY_COMPARE(vm()->graphFilter(), 0);
        QTRY_COMPARE(chart()->series().size(), 24);
        QTRY_COMPARE(m_h->backend().requestCount(QStringLiteral("getCoin")), 2);
    }

    // "Read more" shows the whole description, however long (a real one runs to a
    // few thousand characters), and a direction override in it turns nothing round.
    void readMoreShowsALongDescriptionWhole()
    {
        QString description;
        for (int i = 0; description.size() < 3000; ++i)
            description += QStringLiteral("Sentence %1 of a long history of the coin. ").arg(i);
        description = description.trimmed();
        m_h->backend().setAnswerPatch(QStringLiteral("getCoin"),
                                      {{"list", {{"description", (QStringLiteral("\u202E") + description).toStdString()}}}});
        QVERIFY(openMarket());
        QVERIFY(openCoin(QStringLiteral("bitcoin")));
        QQuickItem *shown = m_h->waitFor(QStringLiteral("coinDescription"));
        QVERIFY(shown);
        QTRY_VERIFY(shown->property("truncated").toBool());
        QVERIFY(expandDescription());
        QTRY_VERIFY(!shown->property("truncated").toBool());
        QCOMPARE(shown->property("shownText").toString(), description);
    }

    void getCoinFailureShowsItsToastAndKeepsTheOldDetails()
    {
        QVERIFY(openMarket());
        QVERIFY(openCoin(QStringLiteral("bitcoin")));
        QVERIFY(m_h->click(QStringLiteral("marketBackButton")));
        m_h->backend().setFault(QStringLiteral("getCoin"), BackendDouble::Fault::http500, 1);
        QVERIFY(m_h->click(QStringLiteral("marketRow_bitcoin")));
        QTRY_COMPARE(m_h->toasts, QStringList{"Something wrong happened"});
        QCOMPARE(m_h->toastKinds, QList<int>{0});
        QCOMPARE(vm()->detailsName(), QStringLiteral("Bitcoin"));
        QVERIFY(m_h->find(QStringLiteral("coinDetailsCard")));

        // A first showing that fails leaves only the header row with the back arrow.
        QVERIFY(m_h->click(QStringLiteral("marketBackButton")));
        m_h->backend().setFault(QStringLiteral("getCoin"), BackendDouble::Fault::missingKeys, 1);
        QVERIFY(m_h->click(QStringLiteral("marketRow_ethereum")));
        QTRY_COMPARE(m_h->toasts.size(), 2);
        QTRY_VERIFY(!loading());
        QVERIFY(!vm()->hasDetails());
        QVERIFY(!m_h->find(QStringLiteral("coinDetailsCard")));
        QVERIFY(m_h->find(QStringLiteral("marketBackButton")));
    }

    void lateAnswerForAnotherCoinIsDropped()
    {
        QVERIFY(openMarket());
        // Bitcoin's answer is held until Ethereum's has been handled: a timed delay
        // could run out before the second coin is chosen on a loaded machine.
        m_h->backend().delayAnswers(QStringLiteral("getCoin"), {BackendDouble::untilReleased});
        QSignalSpy loaded(vm(), &MarketViewModel::coinDetailsLoaded);
        QVERIFY(m_h->click(QStringLiteral("marketRow_bitcoin")));
        QTRY_COMPARE(m_h->backend().requestCount(QStringLiteral("getCoin")), 1);
        // The loading dialog holds the pointer; the user's way back and to another
        // coin is the view model's, as the back arrow and a row tap call it.
        vm()->clearSelectedCoin();
        const int ethereum = int(shownIds().indexOf(QStringLiteral("ethereum")));
        vm()->selectCoin(ethereum);
        QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, 8000);
        QCOMPARE(m_h->backend().heldAnswers(QStringLiteral("getCoin")), 1);
        m_h->backend().releaseAnswers(QStringLiteral("getCoin"));
        QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 2, 8000);
        QCOMPARE(loaded.at(0).at(0).toBool(), true);
        QCOMPARE(loaded.at(1).at(0).toBool(), false);
        QCOMPARE(vm()->detailsName(), QStringLiteral("Ethereum"));
        QTRY_VERIFY(!loading());
        QVERIFY(m_h->toasts.isEmpty());
    }

    void oddCoinsDrawWhatThereIs()
    {
        m_h->backend().addMarketCoin(BackendDouble::MarketCoin::shortSeries);
        m_h->backend().addMarketCoin(BackendDouble::MarketCoin::flatSeries);
        m_h->backend().addMarketCoin(BackendDouble::MarketCoin::brokenIcon);
        m_h->backend().addMarketCoin(BackendDouble::MarketCoin::noPrices);
        QVERIFY(openMarket());

        QVERIFY(m_h->typeInto(QStringLiteral("headerSearchField"), QStringLiteral("brokenpic")));
        QQuickItem *icon = child(m_h->waitFor(QStringLiteral("marketRow_brokenpic")), "marketRowIcon");
        QVERIFY(icon);
        QTRY_VERIFY_WITH_TIMEOUT(icon->property("failed").toBool(), 8000);
        QVERIFY(child(icon, "networkImageFallback"));

        QVERIFY(clearSearch());
        QVERIFY(m_h->typeInto(QStringLiteral("headerSearchField"), QStringLiteral("Shortline")));
        QVERIFY(openCoin(QStringLiteral("shortline")));
        QTRY_COMPARE(chart()->series().size(), 10);
        QVERIFY(m_h->click(QStringLiteral("graphPill_1W")));
        QCOMPARE(chart()->series().size(), 1);
        QVERIFY(m_h->click(QStringLiteral("marketBackButton")));

        QVERIFY(clearSearch());
        QVERIFY(m_h->typeInto(QStringLiteral("headerSearchField"), QStringLiteral("flatline")));
        QVERIFY(openCoin(QStringLiteral("flatline")));
        QTRY_COMPARE(chart()->series().size(), 24);
        QCOMPARE(vm()->getMinY(), vm()->getMaxY());
        QTRY_VERIFY(!chart()->isAnimating());
        for (const QPointF &p : chart()->screenPoints())
            QCOMPARE(p.y(), chart()->layout().plot.bottom());
        QVERIFY(m_h->click(QStringLiteral("marketBackButton")));

        QVERIFY(clearSearch());
        QVERIFY(m_h->typeInto(QStringLiteral("headerSearchField"), QStringLiteral("noprice")));
        QVERIFY(openCoin(QStringLiteral("noprice")));
        QTRY_VERIFY(vm()->graphSpots() && vm()->graphSpots()->isEmpty());
        QCOMPARE(vm()->getMaxY(), 0.0);
        QVERIFY(chart()->series().isEmpty());
        QVERIFY(!m_h->find(QStringLiteral("coinReadMore")));
    }

    void fiveThousandCoins()
    {
        m_h->backend().setMarketSize(5000);
        QVERIFY(openMarket());
        QCOMPARE(vm()->shownRows().size(), 5000);
        QVERIFY(m_h->click(QStringLiteral("marketFilterChip2")));
        QVERIFY(m_h->click(QStringLiteral("marketFilterChip2")));
        QCOMPARE(rowPosition(vm()->shownRows().first().id), QStringLiteral("5000"));
        QVERIFY(m_h->typeInto(QStringLiteral("headerSearchField"), QStringLiteral("bitcoin 4")));
        QTRY_VERIFY(vm()->shownRows().size() > 1 && vm()->shownRows().size() < 100);
    }

    void keyboardOpensARow()
    {
        QVERIFY(openMarket());
        QQuickItem *list = m_h->waitFor(QStringLiteral("marketList"));
        list->forceActiveFocus();
        QTRY_VERIFY(list->hasActiveFocus());
        m_h->key(Qt::Key_Down);
        m_h->key(Qt::Key_Down);
        const int current = list->property("currentIndex").toInt();
        QVERIFY(current > 0);
        m_h->key(Qt::Key_Return);
        QVERIFY(m_h->waitFor(QStringLiteral("marketDetails")));
        QCOMPARE(vm()->selectedCoinId(), vm()->shownRows().at(current).id);
        QTRY_VERIFY(!loading());
        QTRY_VERIFY(m_h->waitFor(QStringLiteral("marketBackButton"))->hasActiveFocus());
        m_h->key(Qt::Key_Space);
        QVERIFY(m_h->waitFor(QStringLiteral("marketWidget")));
    }

    void longBackendTextsStayInTheirColumns_data() { DashboardTest::Harness::addScreenshotLocales(); }

    // A coin whose name and symbol are wider than any column, in the smallest window:
    // each text stays in its own column, nothing drawn over the price beside it.
    void longBackendTextsStayInTheirColumns()
    {
        QFETCH(QString, locale);
        m_h->backend().addMarketCoin(BackendDouble::MarketCoin::longName);
        QVERIFY(openMarket(800, 700));
        m_h->setLocale(locale);
        QVERIFY(m_h->typeInto(QStringLiteral("headerSearchField"), QStringLiteral("restaked")));
        QTRY_COMPARE(shownIds(), QStringList{QStringLiteral("longname")});
        QQuickItem *row = m_h->waitFor(QStringLiteral("marketRow_longname"));
        QVERIFY(row);
        QQuickItem *symbol = child(row, "marketRowSymbol");
        QVERIFY(symbol);
        QTRY_VERIFY(symbol->property("shownText").toString().startsWith(QLatin1String("WSTLIQ")));
        m_h->screenshot(QStringLiteral("market_long_name_") + locale);
        QVERIFY2(m_h->layoutClean(), m_h->layoutReport().constData());
    }

    void screenshots_data()
    {
        DashboardTest::Harness::addScreenshotLocales();
        // The languages with the longest column names.
        QTest::newRow("pt_BR") << QStringLiteral("pt_BR");
        QTest::newRow("es_AR") << QStringLiteral("es_AR");
    }

    // Each screen at every size of the screenshot runs, one window start per language.
    void screenshots()
    {
        QFETCH(QString, locale);
        QVERIFY(openMarket(1920, 1080));
        m_h->setLocale(locale);
        const QString tag = QStringLiteral("market_");
        auto shot = [&](const char *name) {
            QTest::qWait(50);
            m_h->screenshotAtEverySize(tag + QLatin1String(name));
        };
        shot("list");
        // The coin icons stand in one column, whatever the widths of the names beside them.
        // Read once the rows have been laid out at the size the window took back: on a
        // loaded machine some rows still stand at the last picture's width a frame later.
        const auto iconColumnFault = [&]() -> QString {
            QList<qreal> iconEdges;
            QList<QQuickItem *> pending{m_h->window()->contentItem()};
            while (!pending.isEmpty()) {
                QQuickItem *item = pending.takeFirst();
                if (!item->isVisible())
                    continue;
                if (item->objectName() == QLatin1String("marketRowIcon"))
                    iconEdges << item->mapToScene(QPointF(0, 0)).x();
                pending << item->childItems();
            }
            if (iconEdges.size() <= 3)
                return QStringLiteral("%1 icons shown").arg(iconEdges.size());
            for (const qreal x : std::as_const(iconEdges)) {
                if (x != iconEdges.first() && !qFuzzyCompare(x, iconEdges.first()))
                    return QStringLiteral("an icon at %1, the first at %2").arg(x).arg(iconEdges.first());
            }
            return QString();
        };
        QTRY_COMPARE_WITH_TIMEOUT(iconColumnFault(), QString(), 5000);
        // The sort header at the smallest design size and the window's minimum,
        // its widest chip ("Market Cap" with its arrow) active: every chip and
        // its name stand within its own column, clear of the next.
        QVERIFY(m_h->click(QStringLiteral("marketFilterChip1")));
        for (const QSize size : {QSize(1280, 720), QSize(800, 700)}) {
            m_h->resize(size.width(), size.height());
            QTRY_COMPARE(m_h->window()->size(), size);
            m_h->screenshot(QStringLiteral("market_header_%1_%2x%3").arg(locale).arg(size.width()).arg(size.height()));
            const QStringList faults = chipsPastTheirColumns();
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        }
        m_h->resize(1920, 1080);
        QTRY_COMPARE(m_h->window()->size(), QSize(1920, 1080));
        QVERIFY(m_h->click(QStringLiteral("marketFilterChip2")));
        shot("sorted");
        QVERIFY(m_h->typeInto(QStringLiteral("headerSearchField"), QStringLiteral("co")));
        QTRY_VERIFY(vm()->shownRows().size() < 262);
        shot("searching");
        QVERIFY(clearSearch());
        QTRY_COMPARE(vm()->shownRows().size(), 262);
        QVERIFY(openCoin(QStringLiteral("bitcoin")));
        // Each figure's title keeps to one line ("24h Volume" in Arabic too), and the
        // coin's heading is the coin's, not the settings' "About" of the app.
        for (const QSize size : {QSize(1280, 720), QSize(800, 700)}) {
            m_h->resize(size.width(), size.height());
            QTRY_COMPARE(m_h->window()->size(), size);
            QStringList wrapped;
            QList<QQuickItem *> pending{m_h->window()->contentItem()};
            while (!pending.isEmpty()) {
                QQuickItem *item = pending.takeFirst();
                if (item->objectName() == QLatin1String("coinFigureTitle") && item->property("lineCount").toInt() != 1)
                    wrapped << item->property("shownText").toString();
                pending << item->childItems();
            }
            QVERIFY2(wrapped.isEmpty(), qPrintable(locale + QLatin1String(": ") + wrapped.join(QLatin1String(", "))));
        }
        m_h->resize(1920, 1080);
        QTRY_COMPARE(m_h->window()->size(), QSize(1920, 1080));
        QQuickItem *about = m_h->waitFor(QStringLiteral("coinAboutTitle"));
        QVERIFY(about);
        QVERIFY(!about->property("shownText").toString().startsWith(Localization::i18n(QStringLiteral("About")))
                || locale == QLatin1String("en_US") || locale == QLatin1String("es_AR") || locale == QLatin1String("pt_BR"));
        GraphShape *graph = chart();
        QVERIFY(graph);
        touchPoint(graph, 15);
        QTRY_COMPARE(graph->touchedIndex(), 15);
        shot("details_1d_tooltip");
        QVERIFY(m_h->click(QStringLiteral("graphPill_1W")));
        touchPoint(graph, 4);
        QTRY_COMPARE(graph->touchedIndex(), 4);
        shot("details_1w_tooltip");
        m_h->setLocale(QStringLiteral("en_US"));
        QVERIFY2(m_h->layoutClean(), m_h->layoutReport().constData());
    }
};

QTEST_MAIN(TestMarketFlows)
#include "tst_market_flows.moc"
