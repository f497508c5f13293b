/*
 * Tests SplashViewModel, which turns the backend's status answer and the stored credential record
 * into the first route, and SplashState, which times that decision against the splash animation.
 * The view model is built on the repository of a Backend fixture whose shell talks to a
 * BackendDouble, so retries and real status requests reach the double and can be counted. A
 * ManualUiClock drives the retry delay, the animation's end grace and the load timeout; time moves
 * only when a test advances it. Toasts are captured through an observer. Static animation speed
 * changes are restored by scope guards so they cannot leak into later tests.
 */
#include "../front_door_fixture.h"

#include "bloc/session_cubit.h"
#include "presentation/screens/general/splash_view_model.h"
#include "presentation/screens/user_validation/user_validation_view_model.h"
#include "utilities/toasts.h"
#include "utilities/ui_clock.h"

#include <QFile>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QScopeGuard>

#include <limits>

using namespace FrontDoorTest;

// Stands in for the Lottie player, whose type comes with no headers: its
// properties, its status names and start().
class FakePlayer : public QObject {
    Q_OBJECT
    Q_PROPERTY(Status status MEMBER status)
    Q_PROPERTY(int frameRate MEMBER frameRate)
    Q_PROPERTY(int startFrame MEMBER startFrame)
    Q_PROPERTY(int endFrame MEMBER endFrame)
public:
    enum Status { Null, Loading, Ready, Error };
    Q_ENUM(Status)

    Q_INVOKABLE void start() { ++starts; }

    // The player's status, read and written as a property; a test sets it before each play call.
    Status status = Null;
    int frameRate = 30;
    // Frames 10 to 85 at 30 a second give 75 frames, the 2.5 s the rows below expect.
    int startFrame = 10;
    int endFrame = 85;
    // Counts calls to start(), so a test can check the animation was started once or not at all.
    int starts = 0;
};

// The start decision on each answer and each stored record, and what the splash
// does when the answer is one it cannot act on.
class TestSplashViewModel : public QObject {
    Q_OBJECT

    static MainAppResponse answer(const char *json)
    {
        // Only answers that parse are passed, so the parsed result is taken as present.
        return *MainAppResponse::fromJson(Json::parse(json));
    }

private slots:
    void init()
    {
        resetClientState();
        m_backend = std::make_unique<Backend>();
        // Owned by the test and deleted in cleanup before the backend whose repository it uses.
        m_viewModel = new SplashViewModel(m_backend->app->repository());
        m_viewModel->setClock(&m_clock);
        // Records every toast message; the observer is cleared in cleanup before anything it
        // captures goes away.
        Toasts::setObserver([this](const QString &m, int) { m_toasts << m; });
        m_toasts.clear();
    }

    void cleanup()
    {
        // Removed first so no toast raised while tearing down reaches a test that is gone.
        Toasts::setObserver(nullptr);
        delete m_viewModel;
        m_backend.reset();
        resetClientState();
    }

    void liveSession_data()
    {
        QTest::addColumn<QByteArray>("details");
        QTest::addColumn<QString>("path");
        // A live session leads to the lock screen only when its passcode parameter has a non-empty
        // value; every other shape goes to sign-in.
        QTest::newRow("passcode") << QByteArray(R"({"passcode":{"type":"biometrics","value":"123456"}})")
                                  << "/user-validation-route";
        QTest::newRow("no passcode parameter") << QByteArray(R"({"user_name":{"type":"username","value":"x"}})")
                                               << "/auth-route";
        QTest::newRow("passcode without value") << QByteArray(R"({"passcode":{"type":"biometrics"}})")
                                                << "/auth-route";
        // Nothing could ever open a lock screen for it: sign-in leads to passcode creation.
        QTest::newRow("empty passcode") << QByteArray(R"({"passcode":{"type":"biometrics","value":""}})")
                                        << "/auth-route";
    }
    void liveSession()
    {
        QFETCH(QByteArray, details);
        QFETCH(QString, path);
        // Splices the row's details into a status-1 answer with an active session.
        const QByteArray json = R"({"status":1,"msg":"Session active","session":{"details":)" + details + "}}";
        QSignalSpy sessions(m_backend->app->sessionCubit(), &SessionCubit::stateChanged);
        // A live session is decided at once: the route, the "active" status, one cubit state
        // change and no retry pending are all checked without waiting.
        m_viewModel->applyDecision(answer(json.constData()), this);
        QCOMPARE(appRouter()->paths(), QStringList{path});
        QCOMPARE(SessionStatus::value(), QStringLiteral("active"));
        QCOMPARE(sessions.count(), 1);
        QVERIFY(!m_viewModel->retryPending());
    }

    void expiredSession_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("handsRecordToLockScreen");
        // Encodes a JSON record in base64, the form the stored credentials take here.
        const auto record = [](const char *json) { return QString::fromLatin1(QByteArray(json).toBase64()); };
        // With nothing or an empty record stored the user is sent to onboarding and the session
        // status is left as it was; an unreadable record goes to sign-in, also without touching
        // the status.
        QTest::newRow("nothing stored") << QString() << "/onboard-route" << "before" << false;
        QTest::newRow("emptied record") << "" << "/onboard-route" << "before" << false;
        QTest::newRow("not base64") << "%%%%" << "/auth-route" << "before" << false;
        QTest::newRow("no object") << record("[1,2]") << "/auth-route" << "before" << false;
        QTest::newRow("value of another kind") << record(R"({"biometrics_type":"passcode","value":12})")
                                               << "/auth-route" << "before" << false;
        // Only a readable passcode record with a value other than empty or "0" opens the lock
        // screen, and only then is the status set to "timeout" with the record handed on.
        QTest::newRow("passcode record") << record(R"({"biometrics_type":"passcode","value":"123456"})")
                                         << "/user-validation-route" << "timeout" << true;
        QTest::newRow("value 0") << record(R"({"biometrics_type":"passcode","value":"0"})") << "/auth-route"
                                 << "timeout" << false;
        QTest::newRow("no value") << record(R"({"biometrics_type":"passcode"})") << "/auth-route" << "timeout"
                                  << false;
        QTest::newRow("empty passcode") << record(R"({"biometrics_type":"passcode","value":""})") << "/auth-route"
                                        << "timeout" << false;
        QTest::newRow("another type") << record(R"({"biometrics_type":"fingerprint","value":"1"})")
                                      << "/auth-route" << "timeout" << false;
    }
    void expiredSession()
    {
        QFETCH(QString, stored);
        QFETCH(QString, path);
        QFETCH(QString, status);
        QFETCH(bool, handsRecordToLockScreen);
        if (!stored.isNull())
            Utils::setCredentials(stored);
        SessionStatus::set(QStringLiteral("before"));
        QSignalSpy decided(m_viewModel, &SplashViewModel::decided);
        m_viewModel->applyDecision(answer(R"({"status":0,"msg":"session timeout"})"), this);
        // The expired-session decision arrives later, signalled by decided, so the checks wait up
        // to 2 s for it.
        QVERIFY(decided.wait(2000));
        QCOMPARE(appRouter()->paths(), QStringList{path});
        QCOMPARE(SessionStatus::value(), status);
        auto *lock = AppShell::registeredViewModel<UserValidationViewModel>(AppShell::IfNone::none);
        QCOMPARE(lock != nullptr, handsRecordToLockScreen);
        if (lock)
            QCOMPARE(lock->storedCredentials(), QString::fromLatin1(QByteArray::fromBase64(stored.toLatin1())));
    }

    // An expired session's recovery may already have put the page the decision
    // leads to on top: it stays as it is, not built again under the user's typing.
    void thePageAlreadyShowingStays_data()
    {
        QTest::addColumn<QString>("passcode");
        QTest::addColumn<int>("route");
        QTest::addColumn<QString>("path");
        QTest::newRow("lock screen") << "654321" << int(AppRouter::UserValidationRoute) << "/user-validation-route";
        QTest::newRow("sign-in") << "0" << int(AppRouter::AuthRoute) << "/auth-route";
    }
    void thePageAlreadyShowingStays()
    {
        QFETCH(QString, passcode);
        QFETCH(int, route);
        QFETCH(QString, path);
        Utils::setCredentials(Utils::CredentialsRecord::encode(passcode, QStringLiteral("x")));
        // Puts the page the decision would choose on top of the splash before the answer is
        // applied.
        appRouter()->push(AppRouter::Route(route));
        QSignalSpy decided(m_viewModel, &SplashViewModel::decided);
        // No stack change may follow, so the page on top is neither replaced nor pushed again.
        QSignalSpy stack(appRouter(), &AppRouter::stackChanged);
        m_viewModel->applyDecision(answer(R"({"status":0,"msg":"session timeout"})"), this);
        QVERIFY(decided.wait(2000));
        QCOMPARE(appRouter()->paths(), (QStringList{"/", path}));
        QCOMPARE(stack.count(), 0);
        QCOMPARE(SessionStatus::value(), QStringLiteral("timeout"));
        // The page kept still gets the record, with the passcode of this row.
        if (route == AppRouter::UserValidationRoute)
            QVERIFY(AppShell::registeredViewModel<UserValidationViewModel>(AppShell::IfNone::none)->storedCredentials().contains("654321"));
    }

    void unreadableAnswersTakeNoStepButAskAgain_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("toast");
        // A status-0 answer without a message shows the connection toast; a message whose case
        // differs from "session timeout" is not taken as a timeout; status 2 just shows its
        // message.
        QTest::newRow("failed request") << QByteArray(R"({"status":0})")
                                        << "Please check your connection and try again.";
        QTest::newRow("message in other case") << QByteArray(R"({"status":0,"msg":"Session Timeout"})")
                                               << "Session Timeout";
        QTest::newRow("status 2") << QByteArray(R"({"status":2,"msg":"Maintenance"})") << "Maintenance";
    }
    void unreadableAnswersTakeNoStepButAskAgain()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, toast);
        m_viewModel->applyDecision(answer(json.constData()), this);
        QCOMPARE(appRouter()->paths(), QStringList{"/"});
        QCOMPARE(m_toasts, QStringList{toast});
        QVERIFY(m_viewModel->retryPending());
        // Nothing is sent until the retry delay has fully passed: one millisecond short, still no
        // status request.
        QCOMPARE(m_backend->double_.requestCount(QStringLiteral("status")), 0);
        m_clock.advance(SplashViewModel::retryDelayMs - 1);
        QCOMPARE(m_backend->double_.requestCount(QStringLiteral("status")), 0);
        m_clock.advance(1);
        // The second try meets the real backend: no session, nothing stored.
        QTRY_COMPARE_WITH_TIMEOUT(appRouter()->paths(), QStringList{"/onboard-route"}, 5000);
        QCOMPARE(m_backend->double_.requestCount(QStringLiteral("status")), 1);
    }

    void noAnswerKeepsTryingEveryFewSeconds()
    {
        // The double lets each status request go unanswered, so every try fails and raises one
        // toast.
        m_backend->double_.setFault(QStringLiteral("status"), BackendDouble::Fault::noAnswer);
        m_viewModel->getAppStatus(this);
        QTRY_COMPARE_WITH_TIMEOUT(m_toasts.size(), 1, 5000);
        // Only the clock starts the next try; two failed tries leave exactly two toasts and the
        // splash alone.
        m_clock.advance(SplashViewModel::retryDelayMs);
        QTRY_COMPARE_WITH_TIMEOUT(m_toasts.size(), 2, 5000);
        QCOMPARE(appRouter()->paths(), QStringList{"/"});
        m_backend->double_.clearFaults();
        m_clock.advance(SplashViewModel::retryDelayMs);
        QTRY_COMPARE_WITH_TIMEOUT(appRouter()->paths(), QStringList{"/onboard-route"}, 5000);
        // The successful third try adds no toast and leaves no retry pending.
        QCOMPARE(m_toasts.size(), 2);
        QVERIFY(!m_viewModel->retryPending());
    }

    void retriesWaitWhileCoveredAndStopWithTheSplash()
    {
        // Given as the screen the retry belongs to; deleting it later must cancel the retry.
        auto *screen = new QObject;
        m_viewModel->applyDecision(answer(R"({"status":0})"), screen);
        appRouter()->push(AppRouter::InternetConnectionRoute);
        // While the offline screen covers the splash, the due retry waits instead of sending.
        m_clock.advance(SplashViewModel::retryDelayMs);
        QCOMPARE(m_backend->double_.requestCount(QStringLiteral("status")), 0);
        QVERIFY(m_viewModel->retryPending());
        appRouter()->pop();
        // Once the screen object is gone the waiting retry is dropped: nothing sent, nothing in
        // flight, nothing pending.
        delete screen;
        m_clock.advance(SplashViewModel::retryDelayMs);
        QCOMPARE(m_backend->inFlight(), 0);
        QCOMPARE(m_backend->double_.requestCount(QStringLiteral("status")), 0);
        QVERIFY(!m_viewModel->retryPending());
    }

    void decisionWaitsForTheOfflineScreenToGo()
    {
        appRouter()->push(AppRouter::InternetConnectionRoute);
        // A decision made while the offline screen is on top is held until that screen is popped.
        m_viewModel->applyDecision(answer(R"({"status":1,"session":{"details":{"passcode":{"value":"123456"}}}})"),
                                   this);
        QCOMPARE(appRouter()->paths(), (QStringList{"/", "/internet-connection-route"}));
        appRouter()->pop();
        // After the pop the decision replaces the whole stack, leaving only the lock screen for
        // passcode 123456.
        QCOMPARE(appRouter()->paths(), QStringList{"/user-validation-route"});
    }

    void asksTheBackendWithTheCookie()
    {
        // Stores a cookie for a session the double knows and a passcode record, so a real status
        // request finds a live session.
        signedInAs(m_backend->double_, kAlice, QStringLiteral("123456"));
        QSignalSpy decided(m_viewModel, &SplashViewModel::decided);
        m_viewModel->getAppStatus(this);
        QVERIFY(decided.wait(5000));
        QCOMPARE(appRouter()->paths(), QStringList{"/user-validation-route"});
        // The session cubit holds the user name from the double's answer.
        QCOMPARE(m_backend->app->sessionCubit()->session().userName(), QStringLiteral("alice"));
    }

    void theDecisionStartsOnceTheAnimationHasPlayed()
    {
        QFile file(QStringLiteral(":/assets/lottie/lottie-splash.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const Json lottie = Json::parse(file.readAll().toStdString());
        // The animation's length in frames is its out point minus its in point, and its duration
        // is frames divided by the frame rate; the asset is expected to run 2500 ms.
        const double frames = lottie["op"].get<double>() - lottie["ip"].get<double>();
        const double rate = lottie["fr"].get<double>();
        const int drawnMs = int(frames / rate * 1000);
        QCOMPARE(drawnMs, 2500);

        SplashState splash;
        splash.setClock(&m_clock);
        splash.animationStarted(frames, rate);
        // A player that never reports the end still leads on, once the animation would have ended.
        m_clock.advance(drawnMs + SplashState::endGraceMs - 1);
        QVERIFY(!splash.decisionStarted());
        m_clock.advance(1);
        QVERIFY(splash.decisionStarted());
        // A finish reported after the fallback already decided sends no second status request.
        splash.animationFinished();
        QTRY_COMPARE_WITH_TIMEOUT(appRouter()->paths(), QStringList{"/onboard-route"}, 5000);
        QCOMPARE(m_backend->double_.requestCount(QStringLiteral("status")), 1);
    }

    void theAnimationPlaysOncePerSplash()
    {
        SplashState splash;
        splash.setClock(&m_clock);
        QVERIFY(splash.startPlaying(75, 30));
        // Starting the same state again is refused, and a state whose animation is already
        // reported finished will not start.
        QVERIFY(!splash.startPlaying(75, 30));
        splash.animationFinished();
        SplashState later;
        later.setClock(&m_clock);
        later.animationFinished();
        QVERIFY(!later.startPlaying(75, 30));
        QTRY_COMPARE_WITH_TIMEOUT(appRouter()->paths(), QStringList{"/onboard-route"}, 5000);
    }

    // Benchmarks of the start's own work skip the animation: the decision runs as it loads.
    void aSkippedAnimationDecidesAsSoonAsItLoads()
    {
        SplashState::setAnimationSpeed(std::numeric_limits<qreal>::infinity());
        // The speed is static, so it is set back to 1 whatever the outcome of this test.
        const auto restore = qScopeGuard([] { SplashState::setAnimationSpeed(1); });
        SplashState splash;
        splash.setClock(&m_clock);
        // At infinite speed nothing is played and the decision starts as soon as playback is asked
        // for.
        QVERIFY(!splash.startPlaying(75, 30));
        QVERIFY(splash.decisionStarted());
        QTRY_COMPARE_WITH_TIMEOUT(appRouter()->paths(), QStringList{"/onboard-route"}, 5000);
        QCOMPARE(m_backend->double_.requestCount(QStringLiteral("status")), 1);
    }

    void theReportedEndDecidesAtOnceAndOnlyOnce()
    {
        SplashState splash;
        splash.setClock(&m_clock);
        splash.animationStarted(75, 30);
        splash.animationFinished();
        QVERIFY(splash.decisionStarted());
        // A minute later the end fallback has not sent a second status request.
        m_clock.advance(60000);
        QTRY_COMPARE_WITH_TIMEOUT(appRouter()->paths(), QStringList{"/onboard-route"}, 5000);
        QCOMPARE(m_backend->double_.requestCount(QStringLiteral("status")), 1);
    }

    // The player's reports, one after the other, at a speed: how often it is started,
    // at what rate, and when the decision starts (0: at once).
    void thePlayerStartsOnceWhenLoaded_data()
    {
        QTest::addColumn<QList<int>>("statuses");
        QTest::addColumn<qreal>("speed");
        QTest::addColumn<int>("starts");
        QTest::addColumn<int>("frameRate");
        QTest::addColumn<int>("decidesAtMs");
        // 75 frames at 30 a second: 2.5 s, and the grace beyond.
        const int drawn = 2500 + SplashState::endGraceMs;
        QTest::newRow("loads, then ready") << QList<int>{FakePlayer::Loading, FakePlayer::Ready} << 1.0 << 1 << 30
                                           << drawn;
        QTest::newRow("ready before the view and again") << QList<int>{FakePlayer::Ready, FakePlayer::Ready} << 1.0
                                                         << 1 << 30 << drawn;
        QTest::newRow("four times as fast") << QList<int>{FakePlayer::Ready} << 4.0 << 1 << 120
                                            << 625 + SplashState::endGraceMs;
        // A file that fails to load is never started and the decision starts at once; one that
        // never gets past loading is decided at the load timeout.
        QTest::newRow("a file that cannot be read") << QList<int>{FakePlayer::Loading, FakePlayer::Error} << 1.0 << 0
                                                    << 30 << 0;
        QTest::newRow("not loaded yet") << QList<int>{FakePlayer::Null, FakePlayer::Loading} << 1.0 << 0 << 30
                                        << SplashState::loadTimeoutMs;
        QTest::newRow("skipped") << QList<int>{FakePlayer::Ready} << std::numeric_limits<qreal>::infinity() << 0 << 30
                                 << 0;
    }

    void thePlayerStartsOnceWhenLoaded()
    {
        QFETCH(QList<int>, statuses);
        QFETCH(qreal, speed);
        QFETCH(int, starts);
        QFETCH(int, frameRate);
        QFETCH(int, decidesAtMs);
        SplashState::setAnimationSpeed(speed);
        const auto restore = qScopeGuard([] { SplashState::setAnimationSpeed(1); });
        SplashState splash;
        splash.setClock(&m_clock);
        FakePlayer player;
        for (int status : statuses) {
            player.status = FakePlayer::Status(status);
            // Each status in the row is offered to the splash in turn, so repeats test that a
            // ready player is started only once.
            splash.play(&player);
        }
        // Letting go of the player afterwards leaves the start count and frame rate checked below
        // as they were.
        splash.play(nullptr);
        QCOMPARE(player.starts, starts);
        QCOMPARE(player.frameRate, frameRate);
        // A delayed decision must start exactly at decidesAtMs: not one millisecond before.
        if (decidesAtMs > 0) {
            QVERIFY(!splash.decisionStarted());
            m_clock.advance(decidesAtMs - 1);
            QVERIFY(!splash.decisionStarted());
            m_clock.advance(1);
        }
        QVERIFY(splash.decisionStarted());
        QTRY_COMPARE_WITH_TIMEOUT(appRouter()->paths(), QStringList{"/onboard-route"}, 5000);
        QCOMPARE(m_backend->double_.requestCount(QStringLiteral("status")), 1);
    }

    void anAnimationThatNeverLoadsStillLeadsOn()
    {
        SplashState splash;
        splash.setClock(&m_clock);
        // With no player ever given, the load timeout alone starts the decision.
        m_clock.advance(SplashState::loadTimeoutMs);
        QVERIFY(splash.decisionStarted());
        QTRY_COMPARE_WITH_TIMEOUT(appRouter()->paths(), QStringList{"/onboard-route"}, 5000);
    }

private:
    std::unique_ptr<Backend> m_backend;
    // Raw pointer to the view model under test, deleted in cleanup.
    SplashViewModel *m_viewModel = nullptr;
    ManualUiClock m_clock;
    // Messages of the toasts shown during the current test, in order.
    QStringList m_toasts;
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // Redirects standard locations to test folders, so files written there stay out of the user's
    // own.
    QStandardPaths::setTestModeEnabled(true);
    TestSplashViewModel test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_splash_view_model.moc"
