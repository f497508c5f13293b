/*
 * Drives the toast queue through a manual clock, so every show, fade and hand-over happens at an
 * exact millisecond. Each test gets a fresh clock and queue from init. A connection records the
 * clock time and message of each toastShown, so timings are read from m_shown. From these cases, a
 * toast shows at once when nothing is on screen, stays 3000 ms, fades for 350 ms and then yields
 * to the next waiting one, while clear drops the rest and leaves no timer behind. The last tests
 * check colours by kind, sizes by window class and the shared instance behind the free functions.
 */
#include "core/constants/my_colors.h"
#include "responsive.h"
#include "utilities/toasts.h"
#include "utilities/ui_clock.h"

#include <QSignalSpy>
#include <QTest>

// The toast queue on a clock that only moves when the test moves it.
class TestToasts : public QObject {
    Q_OBJECT

    struct Shown {
        // Clock time in ms at which toastShown fired; the first toast of a test shows at 0 because
        // each test's clock is new.
        qint64 at;
        QString message;
    };

private slots:
    void init()
    {
        // Reset to the desktop size before every test, because placementBySizeClass changes the
        // shared Design window size and later tests would otherwise see its last row.
        Design::instance()->setWindowSize(QSizeF(1920, 1336));
        m_clock = std::make_unique<ManualUiClock>();
        // The queue takes its timing from the manual clock, so nothing moves unless the test calls
        // advance.
        m_queue = std::make_unique<ToastQueue>(m_clock.get());
        m_shown.clear();
        connect(m_queue.get(), &ToastQueue::toastShown, this,
                [this](const QString &message) { m_shown.push_back({m_clock->now(), message}); });
    }

    void threeToastsFollowEachOtherEvery3350ms()
    {
        // The first enqueue shows at once and the other two wait. The trace is: first shown at 0,
        // its fade at 3000, second at 3350, its fade at 6350, third at 6700.
        m_queue->enqueue(QStringLiteral("first"), ToastKind::error, false);
        m_queue->enqueue(QStringLiteral("second"), ToastKind::success, false);
        m_queue->enqueue(QStringLiteral("third"), ToastKind::warning, false);
        QCOMPARE(m_shown.size(), size_t(1));
        QCOMPARE(m_queue->pendingCount(), 2);

        m_clock->advance(2999);
        QVERIFY(!m_queue->isFadingOut());
        m_clock->advance(1);
        QVERIFY(m_queue->isFadingOut());
        // Messages come out with a capital first letter, and the fading toast keeps its message
        // until the hand-over.
        QCOMPARE(m_queue->message(), QStringLiteral("First"));
        m_clock->advance(349);
        QCOMPARE(m_shown.size(), size_t(1));
        m_clock->advance(1);
        QCOMPARE(m_shown.size(), size_t(2));
        QVERIFY(!m_queue->isFadingOut());

        // Long enough to play out the third toast as well; afterwards nothing shows and the clock
        // holds no callbacks, so an idle queue keeps no timer.
        m_clock->advance(20000);
        QCOMPARE(m_shown.size(), size_t(3));
        QCOMPARE(m_shown[0].at, 0);
        QCOMPARE(m_shown[1].at, 3350);
        QCOMPARE(m_shown[2].at, 6700);
        QCOMPARE(m_shown[1].message, QStringLiteral("Second"));
        QCOMPARE(m_shown[2].message, QStringLiteral("Third"));
        QVERIFY(!m_queue->isShowing());
        QCOMPARE(m_clock->pendingCount(), 0);
    }

    void aToastAskedForLaterWaitsForTheOneOnScreen()
    {
        m_queue->enqueue(QStringLiteral("a"), ToastKind::success, false);
        // At 3200 the first toast is 200 ms into its 350 ms fade, so b waits and shows only when
        // that fade ends at 3350.
        m_clock->advance(3200);
        m_queue->enqueue(QStringLiteral("b"), ToastKind::success, false);
        QCOMPARE(m_queue->message(), QStringLiteral("A"));
        m_clock->advance(150);
        QCOMPARE(m_shown.back().message, QStringLiteral("B"));
        QCOMPARE(m_shown.back().at, 3350);

        // With the queue empty again, the next toast shows at once.
        m_clock->advance(3350);
        QVERIFY(!m_queue->isShowing());
        // b ends at 3350 + 3350 = 6700; 5000 more gives 11700, and c shows there without waiting.
        m_clock->advance(5000);
        m_queue->enqueue(QStringLiteral("c"), ToastKind::success, false);
        QCOMPARE(m_shown.back().at, 11700);
    }

    // Cleared while one shows (fading in or out) and others wait: none shows, no
    // step of the one that was on screen comes later, and the next toast asked for
    // shows at once and keeps its full time.
    void aClearedQueueShowsNothingMore_data()
    {
        QTest::addColumn<int>("shownForMs");
        QTest::newRow("on screen") << 1000;
        // 3100 falls inside the fade that runs from 3000 to 3350.
        QTest::newRow("fading out") << 3100;
    }
    void aClearedQueueShowsNothingMore()
    {
        QFETCH(int, shownForMs);
        m_queue->enqueue(QStringLiteral("first"), ToastKind::error, false);
        m_queue->enqueue(QStringLiteral("second"), ToastKind::error, false);
        m_clock->advance(shownForMs);
        // The spy is made after the first toast showed, so the single change it expects is the one
        // clear makes.
        QSignalSpy current(m_queue.get(), &ToastQueue::currentChanged);
        m_queue->clear();
        QVERIFY(!m_queue->isShowing());
        QVERIFY(!m_queue->isFadingOut());
        QCOMPARE(m_queue->pendingCount(), 0);
        QCOMPARE(current.count(), 1);
        // No timer of the cleared toast is left on the clock, which is why the later 20000 ms adds
        // no shows.
        QCOMPARE(m_clock->pendingCount(), 0);
        m_clock->advance(20000);
        QCOMPARE(m_shown.size(), size_t(1));

        m_queue->enqueue(QStringLiteral("third"), ToastKind::success, false);
        QCOMPARE(m_shown.size(), size_t(2));
        QCOMPARE(m_shown.back().message, QStringLiteral("Third"));
        // 2999 + 351 = 3350: the new toast still gets its 3000 ms on screen and its 350 ms fade,
        // counted from its own start.
        m_clock->advance(2999);
        QVERIFY(!m_queue->isFadingOut());
        m_clock->advance(351);
        QVERIFY(!m_queue->isShowing());
    }

    void kindsPickTheirColours_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("text");
        // Kinds pass as plain ints through toast(). 0, 1 and 2 map to the three kinds, and any
        // other value, such as 7 or -1, falls back to warning colours.
        QTest::newRow("error") << 0 << Colors::errorRed50 << Colors::errorRed700;
        QTest::newRow("success") << 1 << Colors::successGreen50 << Colors::successGreen700;
        QTest::newRow("warning") << 2 << Colors::warningYellow50 << Colors::warningYellow700;
        QTest::newRow("kind 7 is a warning") << 7 << Colors::warningYellow50 << Colors::warningYellow700;
        QTest::newRow("negative is a warning") << -1 << Colors::warningYellow50 << Colors::warningYellow700;
    }
    void kindsPickTheirColours()
    {
        QFETCH(int, kind);
        QFETCH(QColor, background);
        QFETCH(QColor, text);
        m_queue->toast(QStringLiteral("x"), kind);
        QCOMPARE(m_queue->backgroundColor(), background);
        QCOMPARE(m_queue->textColor(), text);
    }

    void missingMessageShowsAnEmptyBox()
    {
        // A null QVariant message still shows a toast, with empty text and the colours of its
        // kind.
        m_queue->toast(QVariant(), ToastKind::error);
        QVERIFY(m_queue->isShowing());
        QCOMPARE(m_queue->message(), QString());
        QCOMPARE(m_queue->backgroundColor(), Colors::errorRed50);
        // This one is queued behind the first, so it is checked after 3350 ms, once it has taken
        // over.
        m_queue->marginedToast(QVariant::fromValue(nullptr));
        m_clock->advance(3350);
        QVERIFY(m_queue->isMargined());
        QCOMPARE(m_queue->message(), QString());
    }

    void copyConfirmationIsGreenAndKeepsItsText()
    {
        // The third argument marks a copy confirmation: it is margined, forced to success whatever
        // kind is passed, and its text keeps its lowercase first letter.
        m_queue->enqueue(QStringLiteral("copied"), ToastKind::error, true);
        QVERIFY(m_queue->isMargined());
        QCOMPARE(m_queue->kind(), ToastKind::success);
        QCOMPARE(m_queue->message(), QStringLiteral("copied"));
        QCOMPARE(m_queue->textColor(), Colors::successGreen700);
    }

    void placementBySizeClass_data()
    {
        QTest::addColumn<QSizeF>("window");
        QTest::addColumn<bool>("margined");
        QTest::addColumn<qreal>("bottom");
        QTest::addColumn<qreal>("horizontalPadding");
        QTest::addColumn<int>("fontSize");
        QTest::newRow("desktop toast") << QSizeF(1920, 1336) << false << 200.0 << 16.0 << 14;
        QTest::newRow("desktop copy") << QSizeF(1920, 1336) << true << 100.0 << 16.0 << 16;
        // Horizontal padding scales with width against 1920, except for the tablet copy and the
        // fixed 8 on mobile; bottom offset and font size change with the size class.
        QTest::newRow("edge of desktop") << QSizeF(1366, 668) << false << 125.0 << 16 * 1366 / 1920.0 << 10;
        QTest::newRow("tablet toast") << QSizeF(1280, 668) << false << 55.0 << 16 * 1280 / 1920.0 << 13;
        // The copy confirmation keeps paragraph03 at its own 16 logical pixels.
        QTest::newRow("tablet copy") << QSizeF(1280, 668) << true << 75.0 << 16.0 << 16;
        QTest::newRow("mobile toast") << QSizeF(960, 1336) << false << 60.0 << 8.0 << 13;
    }
    void placementBySizeClass()
    {
        QFETCH(QSizeF, window);
        QFETCH(bool, margined);
        QFETCH(qreal, bottom);
        QFETCH(qreal, horizontalPadding);
        QFETCH(int, fontSize);
        Design::instance()->setWindowSize(window);
        m_queue->enqueue(QStringLiteral("m"), ToastKind::success, margined);
        QCOMPARE(m_queue->bottomOffset(), bottom);
        QCOMPARE(m_queue->horizontalPadding(), horizontalPadding);
        // For tablet 1280 x 668: vertical padding is 16 * 668 / 1336 = 8, and the radius is 16 *
        // min(0.667, 0.5) = 8.
        QCOMPARE(m_queue->verticalPadding(), 16 * window.height() / 1336);
        QCOMPARE(m_queue->radius(), 16 * std::min(window.width() / 1920, window.height() / 1336));
        QCOMPARE(m_queue->font().pixelSize(), fontSize);
        QCOMPARE(m_queue->font().family(), QStringLiteral("Inter"));
    }

    void freeFunctionsShareOneQueue()
    {
        // The free functions post to ToastQueue::instance(), not m_queue. Counting the pending
        // toasts plus the one showing makes the check hold whether that instance started idle or
        // busy.
        const int before = ToastQueue::instance()->pendingCount() + (ToastQueue::instance()->isShowing() ? 1 : 0);
        toast(QStringLiteral("one"), ToastKind::error);
        marginedToast(QStringLiteral("two"));
        const int after = ToastQueue::instance()->pendingCount() + (ToastQueue::instance()->isShowing() ? 1 : 0);
        QCOMPARE(after, before + 2);
    }

private:
    std::unique_ptr<ManualUiClock> m_clock;
    std::unique_ptr<ToastQueue> m_queue;
    std::vector<Shown> m_shown;
};

QTEST_MAIN(TestToasts)
#include "tst_toasts.moc"
