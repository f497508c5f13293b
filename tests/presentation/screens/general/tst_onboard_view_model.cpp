/*
 * Drives OnboardViewModel by hand and checks when it leaves the onboarding route for sign-in. Each
 * test resets the shared client state, puts the router on the onboarding route and gives a fresh
 * view model a ManualUiClock, so its start and stall timeouts fire only when a test advances that
 * clock. The cases cover the last-second rule by itself, the single hand-over with its one pause
 * request, the fallbacks when the video ends early, fails, never starts or stalls, the wiring of a
 * real QMediaPlayer's signals, and the video file installed from the resources.
 */
#include "../front_door_fixture.h"

#include "presentation/screens/general/onboard_view_model.h"
#include "utilities/ui_clock.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMediaPlayer>
#include <QSignalSpy>
#include <QStandardPaths>

using namespace FrontDoorTest;

// When the onboarding video hands over to sign-in.
class TestOnboardViewModel : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        resetClientState();
        appRouter()->replace(AppRouter::OnboardRoute);
        // The clock is built before the view model and outlives it, because members are destroyed
        // in reverse order and cleanup drops the view model first.
        m_clock = std::make_unique<ManualUiClock>();
        m_viewModel = std::make_unique<OnboardViewModel>();
        m_viewModel->setClock(m_clock.get());
    }

    void cleanup()
    {
        // Released while the clock it was given is still alive, before the shared state is reset.
        m_viewModel.reset();
        resetClientState();
    }

    void lastWholeSecond_data()
    {
        // With n whole seconds in the duration, the rows hold only for positions from (n−1)·1000
        // up to n·1000 ms; for 12700 ms that is 11000–11999, so the partial tail 12000–12700 is
        // not the last second, and a duration under 1000 ms has none.
        QTest::addColumn<qint64>("position");
        QTest::addColumn<qint64>("duration");
        QTest::addColumn<bool>("last");
        QTest::newRow("12.7 s at 10.999") << 10999LL << 12700LL << false;
        QTest::newRow("12.7 s at 11") << 11000LL << 12700LL << true;
        QTest::newRow("12.7 s at 11.9") << 11900LL << 12700LL << true;
        QTest::newRow("12.7 s at 12") << 12000LL << 12700LL << false;
        QTest::newRow("12 s at 11") << 11000LL << 12000LL << true;
        QTest::newRow("12 s at 10.9") << 10900LL << 12000LL << false;
        QTest::newRow("12 s at the end") << 12000LL << 12000LL << false;
        QTest::newRow("duration not known yet") << 0LL << 0LL << false;
        QTest::newRow("shorter than a second") << 0LL << 800LL << false;
        QTest::newRow("1.5 s at the start") << 0LL << 1500LL << true;
    }
    void lastWholeSecond()
    {
        QFETCH(qint64, position);
        QFETCH(qint64, duration);
        QFETCH(bool, last);
        QCOMPARE(OnboardViewModel::isLastSecond(position, duration), last);
    }

    void handsOverOnceAtTheLastSecond()
    {
        // Counts pause requests, which must come exactly once across every later report below.
        QSignalSpy pause(m_viewModel.get(), &OnboardViewModel::pauseRequested);
        m_viewModel->playerChanged(0, 6000);
        // For 6000 ms the last whole second starts at 5000, so 4990 still leaves the route alone
        // and 5000 hands over.
        m_viewModel->playerChanged(4990, 6000);
        QCOMPARE(appRouter()->paths(), QStringList{"/onboard-route"});
        m_viewModel->playerChanged(5000, 6000);
        QCOMPARE(appRouter()->paths(), QStringList{"/auth-route"});
        QCOMPARE(pause.count(), 1);
        QVERIFY(m_viewModel->handedOver());
        m_viewModel->playerChanged(5100, 6000);
        m_viewModel->playerEnded();
        // A minute of clock passes every timeout, proving none of them hands over a second time.
        m_clock->advance(60000);
        QCOMPARE(pause.count(), 1);
        QCOMPARE(appRouter()->paths(), QStringList{"/auth-route"});
    }

    void neverLeavesTheUserWithoutAWayOn_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("ended before the last second was seen") << 0;
        QTest::newRow("cannot play") << 1;
        QTest::newRow("never starts") << 2;
        QTest::newRow("stalls") << 3;
    }
    void neverLeavesTheUserWithoutAWayOn()
    {
        QFETCH(int, how);
        switch (how) {
        case 0: m_viewModel->playerEnded(); break;
        case 1: m_viewModel->playerFailed(QStringLiteral("no decoder")); break;
        case 2:
            // One millisecond short of the start timeout still shows the video; the final
            // millisecond hands over.
            m_clock->advance(OnboardViewModel::startTimeoutMs - 1);
            QCOMPARE(appRouter()->paths(), QStringList{"/onboard-route"});
            m_clock->advance(1);
            break;
        case 3:
            m_clock->advance(OnboardViewModel::startTimeoutMs - 100);
            // A first report 100 ms before the start timeout counts as a start, so from here the
            // stall timeout applies instead.
            m_viewModel->playerChanged(1000, 6000);
            m_clock->advance(OnboardViewModel::stallTimeoutMs - 1);
            // Position reports of the same place are no progress.
            m_viewModel->playerChanged(1000, 6000);
            QCOMPARE(appRouter()->paths(), QStringList{"/onboard-route"});
            m_clock->advance(1);
            break;
        }
        QCOMPARE(appRouter()->paths(), QStringList{"/auth-route"});
    }

    // The player's own reports, given to the view model: which of them hand over.
    void thePlayersReportsReachTheViewModel_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("error");
        QTest::addColumn<bool>("handsOver");
        QTest::newRow("loaded") << int(QMediaPlayer::LoadedMedia) << false << false;
        QTest::newRow("buffering") << int(QMediaPlayer::BufferingMedia) << false << false;
        QTest::newRow("ended") << int(QMediaPlayer::EndOfMedia) << false << true;
        QTest::newRow("invalid media") << int(QMediaPlayer::InvalidMedia) << false << true;
        QTest::newRow("an error") << int(QMediaPlayer::LoadedMedia) << true << true;
    }

    void thePlayersReportsReachTheViewModel()
    {
        QFETCH(int, status);
        QFETCH(bool, error);
        QFETCH(bool, handsOver);
        // A real player whose signals are emitted by hand; the view model only sees what it emits.
        QMediaPlayer player;
        m_viewModel->setMediaPlayer(&player);
        // Loaded and buffering keep the video; end of media, invalid media or any error hand over.
        emit player.mediaStatusChanged(QMediaPlayer::MediaStatus(status));
        if (error)
            emit player.errorOccurred(QMediaPlayer::FormatError, QStringLiteral("no decoder"));
        QCOMPARE(m_viewModel->handedOver(), handsOver);
        QCOMPARE(appRouter()->paths(), QStringList{handsOver ? "/auth-route" : "/onboard-route"});
    }

    // A player let go reports nothing more; the hand-over pauses the one given.
    void theHandOverPausesThePlayerGiven()
    {
        QMediaPlayer first;
        QMediaPlayer second;
        m_viewModel->setMediaPlayer(&first);
        // Giving a second player replaces the first, so the first's end-of-media below must be
        // ignored.
        m_viewModel->setMediaPlayer(&second);
        emit first.mediaStatusChanged(QMediaPlayer::EndOfMedia);
        QVERIFY(!m_viewModel->handedOver());

        // Plays the real installed video so the pause can be seen on the player's own state; both
        // waits allow up to 10 s.
        second.setSource(OnboardViewModel::installedVideo());
        second.play();
        QTRY_COMPARE_WITH_TIMEOUT(second.playbackState(), QMediaPlayer::PlayingState, 10000);
        m_viewModel->playerEnded();
        QTRY_COMPARE_WITH_TIMEOUT(second.playbackState(), QMediaPlayer::PausedState, 10000);
        // Stopped before the locals go out of scope.
        second.stop();
    }

    void theVideoIsInstalledAsAFile()
    {
        // The video is copied out of the resources to a local file: same size as the resource,
        // under 300 KiB, and the same URL on a second call.
        const QUrl url = OnboardViewModel::installedVideo();
        QVERIFY(url.isLocalFile());
        QCOMPARE(QFileInfo(url.toLocalFile()).size(), QFile(QStringLiteral(":/assets/videos/onboard-intro.mp4")).size());
        QVERIFY(QFileInfo(url.toLocalFile()).size() < 300 * 1024);
        QCOMPARE(OnboardViewModel::installedVideo(), url);
    }

private:
    std::unique_ptr<ManualUiClock> m_clock;
    std::unique_ptr<OnboardViewModel> m_viewModel;
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // Redirects standard locations to test folders, so files the tests install there stay out of
    // the user's own.
    QStandardPaths::setTestModeEnabled(true);
    TestOnboardViewModel test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_onboard_view_model.moc"
