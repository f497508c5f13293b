/*
 * End-to-end tests for the News and Community pages, driving the real shell and its QML against
 * the backend double through a fresh `DashboardTest::Harness` for each test. `init` signs in and
 * swaps the URL opener for one that records into `m_opened`; `cleanup` tears the harness down and
 * fails on any QML warnings it collected. The helpers work on that one harness: `openNews` waits
 * until the first cell is shown and the loading dialog is gone, `grid`/`columns` read the grid's
 * layout, and `screenshot` waits for fades to finish. The tests check the loading dialog, card
 * contents, picture decoding, column count, refresh and failure handling, and article ages under a
 * controlled clock.
 */
#include "dashboard_fixture.h"

#include "lang/localization.h"
#include "presentation/screens/dashboard/news/news_view_model.h"
#include "quick_test_utils.h"
#include "core/service_locator.h"
#include "utilities/network_images.h"
#include "utilities/system_actions.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QThread>

#include <atomic>
#include <cmath>

using QuickTestUtils::findItem;

// The news and community pages end to end: the real shell and its QML against
// the backend double.
class TestNewsFlows : public QObject {
    Q_OBJECT

    std::unique_ptr<DashboardTest::Harness> m_h;
    // URLs that the app asked to open since `init`, in order; cleared for each test.
    QList<QUrl> m_opened;

    // Valid only between `init` and `cleanup`, while `m_h` holds a harness.
    BackendDouble &backend() { return m_h->backend(); }

    // Pages and dialogs fade in; a screenshot waits until each is drawn in full.
    static bool faded(QQuickItem *item)
    {
        // Only items named routeLoader are judged by opacity; the walk goes through every
        // descendant, so one route still fading in anywhere blocks the shot.
        if (item->objectName() == QLatin1String("routeLoader") && item->opacity() < 1)
            return false;
        for (QQuickItem *child : item->childItems()) {
            if (!faded(child))
                return false;
        }
        return true;
    }

    void screenshot(const QString &name)
    {
        // QTRY_VERIFY polls and returns from the test on timeout, so no shot is taken of a
        // half-faded page.
        QTRY_VERIFY(faded(m_h->window()->contentItem()));
        m_h->screenshot(name);
    }


    QQuickItem *grid() { return m_h->waitFor(QStringLiteral("newsGrid")); }

    int columns()
    {
        QQuickItem *g = grid();
        if (!g)
            return 0;
        // Takes 16 off each side of the grid before dividing by the cell width. For example, a
        // 1000 px grid with a 484 px cellWidth gives 968 / 484 = 2 columns.
        const qreal inner = g->width() - 2 * 16;
        // qRound absorbs fractional cell widths, so a cell width that does not divide the inner
        // width exactly still counts as a whole column.
        return qRound(inner / g->property("cellWidth").toReal());
    }

    void openNews()
    {
        QVERIFY(m_h->choosePage(QStringLiteral("News")));
        QVERIFY(m_h->waitFor(QStringLiteral("newsPage")));
        QVERIFY(m_h->waitFor(QStringLiteral("newsCell0")));
        // Waiting for the dialog to close means the first load has finished, not just that the
        // first cell was created.
        QTRY_COMPARE_WITH_TIMEOUT(appRouter()->hasDialog(QStringLiteral("LoadingDialog")), false, 5000);
    }


private slots:
    void init()
    {
        // A fresh harness per test, so backend faults, held answers and toasts never carry over
        // from one test to the next.
        m_h = std::make_unique<DashboardTest::Harness>();
        QVERIFY(m_h->signInToDashboard());
        m_opened.clear();
        // Clicks that open a link land here, and the URL is recorded, so a test can check the URL
        // without any browser being involved.
        Utils::setUrlOpener([this](const QUrl &url) {
            m_opened << url;
            return true;
        });
    }

    void cleanup()
    {
        // Cleared before the harness goes, because the lambda captures `this`.
        Utils::setUrlOpener(nullptr);
        // The result and report are read before `reset` destroys the harness they come from; the
        // verify comes after, so the harness is freed even when it fails.
        const bool clean = m_h->qmlClean();
        const QByteArray report = m_h->qmlReport();
        m_h.reset();
        QVERIFY2(clean, report.constData());
        Localization::setCurrentLocale(QStringLiteral("en_US"));
    }

    void screenshots_data() { DashboardTest::Harness::addScreenshotLocales(); }
    void screenshots()
    {
        QFETCH(QString, locale);
        m_h->setLocale(locale);
        // "ar_AE" gives "ar", so each locale's shots get distinct names.
        const QString tag = locale.left(2);
        openNews();
        // These widths give 3, 2 and 1 columns, matching the thresholds checked in
        // theGridFollowsTheWindowWidth.
        for (const int width : {2058, 1440, 900}) {
            m_h->resize(width, 900);
            QQuickItem *first = m_h->waitFor(QStringLiteral("newsCell0"));
            QVERIFY(first);
            // Waits until the first picture has taken room, so the shot shows it rather than an
            // empty frame.
            QTRY_VERIFY_WITH_TIMEOUT(findItem(first, QStringLiteral("newsPicture"), false)->width() > 0, 5000);
            screenshot(QStringLiteral("news-grid-%1-%2").arg(width).arg(tag));
        }
        m_h->screenshotAtEverySize(QStringLiteral("news-grid"));
        m_h->resize(1440, 900);
        // Backend operations only: pictures may still be on their way.
        const auto posts = [this] {
            int n = 0;
            for (const BackendDouble::Request &r : backend().requests())
                n += r.method == "POST" ? 1 : 0;
            return n;
        };
        const int requests = posts();
        QVERIFY(m_h->choosePage(QStringLiteral("Community")));
        QQuickItem *heading = m_h->waitFor(QStringLiteral("communityHeading"));
        QVERIFY(heading);
        QCOMPARE(heading->property("shownText").toString(), Localization::i18n(QStringLiteral("Coming Soon")));
        QCOMPARE(posts(), requests);
        screenshot(QStringLiteral("community-page-%1").arg(tag));
        m_h->screenshotAtEverySize(QStringLiteral("community-page"));
        QVERIFY2(m_h->layoutClean(), m_h->layoutReport().constData());
    }

    void theFirstLoadWaitsUnderTheLoadingDialog()
    {
        // The answer is held until the dialog has been seen over an empty page: a timed
        // delay could run out while the page is still being made on a loaded machine.
        backend().delayAnswers(QStringLiteral("news"), {BackendDouble::untilReleased});
        // With the answer held, the page can only be in its loading state while the following
        // checks run.
        QVERIFY(m_h->choosePage(QStringLiteral("News")));
        QVERIFY(m_h->waitFor(QStringLiteral("newsPage")));
        QTRY_VERIFY_WITH_TIMEOUT(appRouter()->hasDialog(QStringLiteral("LoadingDialog")), 2000);
        QVERIFY(!findItem(m_h->window(), QStringLiteral("newsCard")));
        // Confirms the request actually reached the double and is waiting there, before checking
        // that the dialog is still up and no card is shown yet.
        QTRY_COMPARE_WITH_TIMEOUT(backend().heldAnswers(QStringLiteral("news")), 1, 5000);
        QVERIFY(appRouter()->hasDialog(QStringLiteral("LoadingDialog")));
        QVERIFY(!findItem(m_h->window(), QStringLiteral("newsCard")));
        backend().releaseAnswers(QStringLiteral("news"));
        QVERIFY(m_h->waitFor(QStringLiteral("newsCell0"), 5000));
        QTRY_COMPARE_WITH_TIMEOUT(appRouter()->hasDialog(QStringLiteral("LoadingDialog")), false, 5000);
        // A successful first load must raise no toast.
        QVERIFY(m_h->toasts.isEmpty());
    }

    void cardsShowAgePictureAndOpenTheirPage()
    {
        m_h->resize(1440, 900);
        openNews();
        QQuickItem *first = m_h->waitFor(QStringLiteral("newsCell0"));
        // The double's first two articles differ in age by one minute, so their labels differ.
        QCOMPARE(findItem(first, QStringLiteral("newsAge"))->property("shownText").toString(),
                 QStringLiteral("Just now"));
        QCOMPARE(findItem(m_h->waitFor(QStringLiteral("newsCell1")), QStringLiteral("newsAge"))
                     ->property("shownText")
                     .toString(),
                 QStringLiteral("1 minute ago"));
        // The first article's picture loads; the ninth has none and takes no room.
        QTRY_VERIFY_WITH_TIMEOUT(findItem(first, QStringLiteral("newsPicture"), false)->width() > 0, 5000);
        QQuickItem *noPicture = m_h->waitFor(QStringLiteral("newsCell8"));
        QVERIFY(noPicture);
        // The ninth card (index 8) has no picture, and its picture item must collapse to zero
        // width.
        QCOMPARE(findItem(noPicture, QStringLiteral("newsPicture"), false)->width(), 0.0);
        screenshot(QStringLiteral("news-grid-cards-en"));
        QVERIFY(m_h->click(QStringLiteral("newsCell7")));
        QCOMPARE(m_opened.size(), 1);
        QCOMPARE(m_opened.first().scheme(), QStringLiteral("https"));
        QCOMPARE(m_opened.first().host(), QStringLiteral("news.example.org"));
    }

    // The double's third article has a picture of 2800 x 1400, its fourth one of
    // 5700 x 5700 (a few KB on the wire, 130 MB decoded): the first is decoded at
    // the height shown, the second takes no room, and no picture is decoded on
    // the UI thread.
    void picturesOfLargeDimensionsAreBoundedAndDecodedAtTheSizeShown()
    {
        // Atomic because the observer may be called from loader threads as well as this one.
        std::atomic<int> decodes{0};
        std::atomic<int> onUiThread{0};
        QThread *ui = QThread::currentThread();
        NetworkImageLoader::setDecodeObserver([&] {
            ++decodes;
            if (QThread::currentThread() == ui)
                ++onUiThread;
        });
        m_h->resize(1440, 900);
        openNews();
        QQuickItem *large = findItem(m_h->waitFor(QStringLiteral("newsCell2")), QStringLiteral("newsPicture"), false);
        QQuickItem *huge = findItem(m_h->waitFor(QStringLiteral("newsCell3")), QStringLiteral("newsPicture"), false);
        QVERIFY(large && huge);
        QTRY_VERIFY_WITH_TIMEOUT(large->property("shown").toBool(), 10000);
        // The 5700 x 5700 picture must end up failed rather than shown.
        QTRY_VERIFY_WITH_TIMEOUT(huge->property("failed").toBool(), 10000);
        QCOMPARE(huge->width(), 0.0);
        QQuickItem *image = nullptr;
        for (QQuickItem *child : large->childItems()) {
            if (child->inherits("QQuickImage"))
                image = child;
        }
        QVERIFY(image);
        const qreal ratio = m_h->window()->effectiveDevicePixelRatio();
        // Decoded at the displayed height in physical pixels, rounded up: a 150 px item at ratio
        // 1.5 needs a 225 px decode.
        QCOMPARE(image->implicitHeight() * ratio, std::ceil(large->height() * ratio));
        // Twice as wide as high keeps the source's 2800 x 1400 aspect ratio.
        QCOMPARE(image->implicitWidth(), 2 * image->implicitHeight());
        NetworkImageLoader::setDecodeObserver(nullptr);
        QVERIFY(decodes > 0);
        QCOMPARE(onUiThread.load(), 0);
    }

    void theGridFollowsTheWindowWidth()
    {
        openNews();
        // Each pair sits on either side of a threshold: 2058 is the narrowest width with three
        // columns, and 1000 the narrowest with two.
        const QList<QPair<int, int>> widths{{2058, 3}, {2057, 2}, {1000, 2}, {999, 1}};
        for (const auto &[width, expected] : widths) {
            m_h->resize(width, 900);
            // Polled, because the grid relayouts after the resize rather than at once.
            QTRY_COMPARE(columns(), expected);
        }
    }

    void aRefreshAndAFailedLoadKeepTheList()
    {
        m_h->resize(1440, 900);
        openNews();
        const int before = backend().requestCount(QStringLiteral("news"));
        QQuickItem *g = grid();
        // The indicator shows while the grid is pulled and ends when the refresh starts.
        QVERIFY(!m_h->find(QStringLiteral("newsRefreshIndicator")));
        // Drags 240 px downward starting a sixth of the way down the grid, and keeps holding;
        // nothing is requested until the drag is released.
        m_h->pullDown(g, 240, g->height() / 6);
        QVERIFY(m_h->pullIndicatorShown(QStringLiteral("newsRefreshIndicator")));
        QCOMPARE(backend().requestCount(QStringLiteral("news")), before);
        m_h->letGo();
        QTRY_COMPARE_WITH_TIMEOUT(backend().requestCount(QStringLiteral("news")), before + 1, 5000);
        QVERIFY(!m_h->find(QStringLiteral("newsRefreshIndicator")));
        // A refresh of a list that is already shown must not bring up the loading dialog.
        QVERIFY(!appRouter()->hasDialog(QStringLiteral("LoadingDialog")));

        // From here on every news request gets no answer; leaving the page and coming back
        // triggers a reload that fails.
        backend().setFault(QStringLiteral("news"), BackendDouble::Fault::noAnswer);
        QVERIFY(m_h->choosePage(QStringLiteral("Dashboard")));
        QVERIFY(m_h->choosePage(QStringLiteral("News")));
        QVERIFY(m_h->waitFor(QStringLiteral("newsCell0")));
        QTRY_COMPARE_WITH_TIMEOUT(m_h->toasts.size(), 1, 5000);
        QCOMPARE(m_h->toasts.first(), QStringLiteral("Please check your connection and try again."));
        // The cards loaded earlier must still be there after the failure.
        QVERIFY(m_h->waitFor(QStringLiteral("newsCell0")));
        backend().clearFaults();
    }

    QString ageShown(int cell)
    {
        QQuickItem *item = m_h->waitFor(QStringLiteral("newsCell%1").arg(cell));
        QQuickItem *age = item ? findItem(item, QStringLiteral("newsAge"), false) : nullptr;
        // Returns a readable marker instead of a null item, so a failed QCOMPARE shows what was
        // found.
        return age ? age->property("shownText").toString() : QStringLiteral("<no card>");
    }

    // The list kept through reloads that fail shows each article's age as it is
    // when the page is shown again and when the failed answer comes, not the age
    // it had when the list arrived.
    void agesFollowTheClockThroughFailedReloads()
    {
        m_h->resize(1440, 900);
        openNews();
        NewsViewModel *vm = AppShell::registeredViewModel<NewsViewModel>(AppShell::IfNone::none);
        QVERIFY(vm);
        // Shared, so the clock held by the view model keeps seeing later changes made by this
        // test.
        auto now = std::make_shared<QDateTime>(backend().now());
        vm->setClock([now] { return *now; });
        QTRY_COMPARE(ageShown(0), QStringLiteral("Just now"));
        QTRY_COMPARE(ageShown(1), QStringLiteral("1 minute ago"));

        backend().setFault(QStringLiteral("news"), BackendDouble::Fault::noAnswer);
        const QList<QPair<qint64, QString>> steps{{5 * 60, QStringLiteral("5 minutes ago")},
                                                  {60 * 60, QStringLiteral("1 hour ago")},
                                                  {2 * 24 * 60 * 60, QStringLiteral("2 days ago")}};
        // The steps add up: 5 min, then 65 min ("1 hour ago"), then 2 days 1 h 5 min ("2 days
        // ago").
        for (const auto &[seconds, age] : steps) {
            *now = now->addSecs(seconds);
            // Taken before each round, so each failed reload must add exactly one toast.
            const qsizetype toasts = m_h->toasts.size();
            QVERIFY(m_h->choosePage(QStringLiteral("Dashboard")));
            QVERIFY(m_h->choosePage(QStringLiteral("News")));
            // Shown again, before the answer.
            QCOMPARE(ageShown(0), age);
            QTRY_COMPARE_WITH_TIMEOUT(m_h->toasts.size(), toasts + 1, 5000);
            QCOMPARE(m_h->toasts.last(), QStringLiteral("Please check your connection and try again."));
            QCOMPARE(ageShown(0), age);
        }
        // A pull that fails while the page stays: the cards shown take the age of
        // the answer's moment.
        *now = now->addSecs(24 * 60 * 60);
        // One more day makes 3 days 1 h 5 min; called directly, so the page is never left.
        vm->getNewsList();
        QTRY_COMPARE_WITH_TIMEOUT(ageShown(0), QStringLiteral("3 days ago"), 5000);
        backend().clearFaults();
    }
};

int main(int argc, char **argv)
{
    // A QGuiApplication must exist before any window or QML item is created.
    QGuiApplication app(argc, argv);
    TestNewsFlows test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_news_flows.moc"
