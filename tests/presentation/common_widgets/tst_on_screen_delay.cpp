#include "presentation/common_widgets/on_screen_delay.h"
#include "utilities/ui_clock.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

// The delay counted from the first frame that draws an item, on a clock the test
// moves and a window of its own.
class TestOnScreenDelay : public QObject {
    Q_OBJECT

    void showWindow()
    {
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(200, 200);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QSignalSpy frame(m_window.get(), &QQuickWindow::frameSwapped);
        m_window->update();
        QVERIFY(frame.wait(5000));
    }

private slots:
    void init()
    {
        m_clock = std::make_unique<ManualUiClock>();
        m_delay = std::make_unique<OnScreenDelay>(600);
        m_delay->setClock(m_clock.get());
    }

    void cleanup()
    {
        m_delay.reset();
        m_window.reset();
        m_clock.reset();
    }

    // Time that passes before the first frame (a loaded machine's) counts for nothing:
    // the delay runs from that frame, and the item is ready at it, not a step before.
    void countsFromTheFirstFrameAfterTheStart()
    {
        showWindow();
        QQuickItem item(m_window->contentItem());
        item.setSize(QSizeF(50, 50));
        QSignalSpy ready(m_delay.get(), &OnScreenDelay::readyChanged);
        m_delay->start(&item);
        m_clock->advance(600);
        QVERIFY(!m_delay->counting());
        QVERIFY(!m_delay->ready());
        QTRY_VERIFY_WITH_TIMEOUT(m_delay->counting(), 5000);
        m_clock->advance(599);
        QVERIFY(!m_delay->ready());
        m_clock->advance(1);
        QVERIFY(m_delay->ready());
        QCOMPARE(ready.count(), 1);

        // Started again (new figures on show): not ready until its next frame and the delay after it.
        m_delay->start(&item);
        QVERIFY(!m_delay->ready());
        QCOMPARE(ready.count(), 2);
        QTRY_VERIFY_WITH_TIMEOUT(m_delay->counting(), 5000);
        m_clock->advance(600);
        QVERIFY(m_delay->ready());
    }

    // An item not yet in a window waits for it, and for a frame of it.
    void anItemWithoutAWindowWaitsForOne()
    {
        showWindow();
        QQuickItem item;
        item.setSize(QSizeF(50, 50));
        m_delay->start(&item);
        QSignalSpy frame(m_window.get(), &QQuickWindow::frameSwapped);
        m_window->update();
        QVERIFY(frame.wait(5000));
        QVERIFY(!m_delay->counting());
        item.setParentItem(m_window->contentItem());
        QTRY_VERIFY_WITH_TIMEOUT(m_delay->counting(), 5000);
        m_clock->advance(600);
        QVERIFY(m_delay->ready());
    }

    // Stopped, nothing counts: later frames and time leave it not ready.
    void stoppedNothingCounts()
    {
        showWindow();
        QQuickItem item(m_window->contentItem());
        m_delay->start(&item);
        m_delay->stop();
        QSignalSpy frame(m_window.get(), &QQuickWindow::frameSwapped);
        m_window->update();
        QVERIFY(frame.wait(5000));
        QCoreApplication::processEvents();
        QVERIFY(!m_delay->counting());
        m_clock->advance(1000);
        QVERIFY(!m_delay->ready());
    }

private:
    std::unique_ptr<ManualUiClock> m_clock;
    std::unique_ptr<OnScreenDelay> m_delay;
    std::unique_ptr<QQuickWindow> m_window;
};

QTEST_MAIN(TestOnScreenDelay)
#include "tst_on_screen_delay.moc"
