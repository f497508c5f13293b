/*
 * Tests the resend countdown on the e-mail code page. It drives the countdown from a ManualUiClock
 * that the test advances by hand, and builds wall time as kStart plus that clock's elapsed time.
 * Each test gets a fresh CannedBackend, AuthViewModel and RegisterViewModel from init, so every
 * countdown starts against an untouched view model. The tests expect that building a countdown
 * sets the view model's e-mail end time five minutes past the current time. The cases cover mm:ss
 * formatting, flooring of the milliseconds left, the switch from the time to the resend link, one
 * resend per tap, the reset-password purpose, lookup through the locator, and that a destroyed
 * countdown leaves no pending ticks.
 */
#include "../canned_backend.h"

#include "presentation/screens/auth/auth_view_model.h"
#include "presentation/screens/auth/reset_password/reset_password_view_model.h"
#include "presentation/screens/auth/sign_up/register_view_model.h"
#include "presentation/screens/auth/sign_up/verifying_countdown.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QStandardPaths>

using namespace CannedTest;

namespace {
// A Monday in 2024, in milliseconds since the epoch.
constexpr qint64 kStart = 1710151200000;
} // namespace

// The resend countdown on the e-mail code page, on a clock the test moves.
class TestVerifyingCountdown : public QObject {
    Q_OBJECT

    std::unique_ptr<CannedBackend> m_backend;
    std::unique_ptr<AuthViewModel> m_auth;
    std::unique_ptr<ManualUiClock> m_clock;
    // Parented to the test object, but deleted by hand in cleanup so that each test function
    // starts with a new one.
    RegisterViewModel *m_vm = nullptr;

    // The countdown's idea of wall time: kStart plus however far the test has moved m_clock.
    // Advancing by 1000 therefore moves the time by exactly one second. The lambda holds the raw
    // clock pointer, so it must not be called after m_clock is replaced.
    VerifyingCountdown::Now now()
    {
        return [clock = m_clock.get()] { return kStart + clock->now(); };
    }

private slots:
    // Makes QStandardPaths return test locations, so nothing written during the tests lands in the
    // user's real folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        m_backend = std::make_unique<CannedBackend>();
        m_auth = std::make_unique<AuthViewModel>();
        m_clock = std::make_unique<ManualUiClock>();
        // Takes the raw AuthViewModel pointer, which is why cleanup deletes this view model before
        // resetting m_auth.
        m_vm = new RegisterViewModel(m_backend->app->repository(), m_auth.get(), this);
        // Gives the register view model an address before any countdown is built on it.
        m_vm->onEmailFieldValueChange(QStringLiteral("new@example.com"));
    }

    void cleanup()
    {
        // Deleted first, because it was built with a pointer into m_auth and must not outlive it.
        delete m_vm;
        m_auth.reset();
        m_backend.reset();
    }

    void timeText_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        // Minutes and seconds are each padded to two digits: 300 gives 5 and 0, shown as 05:00.
        QTest::newRow("five minutes") << 300 << "05:00";
        QTest::newRow("one less") << 299 << "04:59";
        QTest::newRow("a minute") << 60 << "01:00";
        QTest::newRow("under a minute") << 7 << "00:07";
        QTest::newRow("last second") << 1 << "00:01";
    }
    void timeText()
    {
        QFETCH(int, seconds);
        QFETCH(QString, text);
        QCOMPARE(VerifyingCountdown::timeText(seconds), text);
    }

    void remainingSecondsRoundDown_data()
    {
        QTest::addColumn<qint64>("left");
        QTest::addColumn<int>("seconds");
        // remainingSecondsUntil(end, now) floors the milliseconds left. 299999 gives 299, 999
        // gives 0, and -1 gives -1, not 0, so negatives round down rather than toward zero.
        QTest::newRow("exact") << qint64(300000) << 300;
        QTest::newRow("a bit under") << qint64(299999) << 299;
        QTest::newRow("just over one") << qint64(1001) << 1;
        QTest::newRow("under one") << qint64(999) << 0;
        QTest::newRow("past") << qint64(-1) << -1;
    }
    void remainingSecondsRoundDown()
    {
        QFETCH(qint64, left);
        QFETCH(int, seconds);
        QCOMPARE(VerifyingCountdown::remainingSecondsUntil(kStart + left, kStart), seconds);
    }

    void countsDownFromFiveMinutesToTheLink()
    {
        // Built with the clock at 0, so the end time becomes kStart plus 300000.
        VerifyingCountdown countdown(m_vm, m_clock.get(), now());
        QCOMPARE(m_vm->emailEndTime(), kStart + 300000);
        QCOMPARE(countdown.label(), QStringLiteral("Resend code in 05:00"));
        QVERIFY(!countdown.linkShown());

        m_clock->advance(1000);
        QCOMPARE(countdown.label(), QStringLiteral("Resend code in 04:59"));
        m_clock->advance(59000);
        QCOMPARE(countdown.label(), QStringLiteral("Resend code in 04:00"));
        // After 1000 + 59000 + 233000 = 293000 ms, 7000 ms are left, shown as 00:07.
        m_clock->advance(233000);
        QCOMPARE(countdown.label(), QStringLiteral("Resend code in 00:07"));
        m_clock->advance(6000);
        QCOMPARE(countdown.label(), QStringLiteral("Resend code in 00:01"));
        QVERIFY(!countdown.linkShown());
        // At 300000 ms elapsed no whole second is left, so the label turns into the link.
        m_clock->advance(1000);
        QVERIFY(countdown.linkShown());
        QCOMPARE(countdown.label(), QString::fromUtf8("Didn’t receive code?"));
        // Nothing ticks once the link shows.
        QCOMPARE(m_clock->pendingCount(), 0);
        // Reaching zero sends nothing on its own; only resend() talks to the backend.
        QCOMPARE(m_backend->requestCount(), 0);
    }

    void oneResendPerTapThenFiveMinutesAgain()
    {
        VerifyingCountdown countdown(m_vm, m_clock.get(), now());
        // A tap while the time shows does nothing.
        countdown.resend();
        QCOMPARE(m_backend->requestCount(), 0);

        m_clock->advance(300000);
        QVERIFY(countdown.linkShown());
        // The reply is queued on the backend before the tap that triggers the request.
        m_backend->answer(R"({"status":0.75,"msg":"","otps":[{"status":1,"msg":"Code sent"}]})");
        countdown.resend();
        // The second tap finds the restarted time showing, so it falls under the same no-op rule
        // as the first tap.
        countdown.resend();
        QVERIFY(settled(*m_backend, 1));
        QCOMPARE(m_backend->requestCount(), 1);
        QVERIFY(m_backend->lastBody().contains("staticCreateUser"));
        // The new end is the current time (kStart + 300000) plus five minutes.
        QCOMPARE(m_vm->emailEndTime(), kStart + 600000);
        QCOMPARE(countdown.label(), QStringLiteral("Resend code in 05:00"));
        m_clock->advance(1000);
        QCOMPARE(countdown.label(), QStringLiteral("Resend code in 04:59"));
    }

    void aFailedResendRestartsAllTheSame()
    {
        VerifyingCountdown countdown(m_vm, m_clock.get(), now());
        m_clock->advance(300000);
        m_backend->answer(Answer::json(500, "{}"));
        countdown.resend();
        // The end time restarts at the tap, before the 500 reply settles. It stays restarted after
        // the failure, so the link remains hidden.
        QCOMPARE(m_vm->emailEndTime(), kStart + 600000);
        QVERIFY(!countdown.linkShown());
        QVERIFY(settled(*m_backend, 1));
        QVERIFY(!countdown.linkShown());
    }

    void restartsWhenTheEndTimeChanges()
    {
        VerifyingCountdown countdown(m_vm, m_clock.get(), now());
        m_clock->advance(200000);
        QCOMPARE(countdown.remainingSeconds(), 100);
        // 65000 ms past the current time floors to 65 seconds, shown as 01:05.
        m_vm->setEmailEndTime(kStart + 200000 + 65000);
        QCOMPARE(countdown.label(), QStringLiteral("Resend code in 01:05"));
        // Only 500 ms left floors to 0 seconds, which shows the link at once.
        m_vm->setEmailEndTime(kStart + 200000 + 500);
        QVERIFY(countdown.linkShown());
    }

    void theResetPurposeResendsTheResetRequest()
    {
        ResetPasswordViewModel reset(m_backend->app->repository(), m_auth.get());
        reset.emailEdited(QStringLiteral("alice@example.com"));
        VerifyingCountdown countdown(&reset, m_clock.get(), now());
        // The purpose follows the view model the countdown was given: a reset view model yields
        // Forget.
        QCOMPARE(countdown.purpose(), OtpLoginType::Forget);
        m_clock->advance(300000);
        m_backend->answer(R"({"status":0.5,"msg":"Code sent"})");
        countdown.resend();
        QVERIFY(settled(*m_backend, 1));
        QVERIFY(m_backend->lastBody().contains("staticResetPassword"));
        QCOMPARE(countdown.remainingSeconds(), 300);
    }

    void aViewFindsTheViewModelOfItsPurpose()
    {
        getItInstance().registerSingleton(new ResetPasswordViewModel(m_backend->app->repository(), m_auth.get()));
        // Built with no view model and no clock, as a QML view would build it. It has only its
        // purpose to go by.
        VerifyingCountdown countdown;
        countdown.setPurpose(OtpLoginType::Forget);
        countdown.classBegin();
        // Called in the order the QML engine uses, classBegin then componentComplete. The
        // countdown finds the registered view model only at completion.
        countdown.componentComplete();
        const qint64 end = AppShell::registeredViewModel<ResetPasswordViewModel>(AppShell::IfNone::none)->emailEndTime();
        // This one runs on the real wall clock, so the five-minute end is checked with 5 seconds
        // of slack.
        QVERIFY(qAbs(end - QDateTime::currentMSecsSinceEpoch() - 300000) < 5000);
        QVERIFY(countdown.remainingSeconds() >= 299);
    }

    void goingAwayStopsTheTicks()
    {
        {
            VerifyingCountdown countdown(m_vm, m_clock.get(), now());
            // One pending tick is scheduled while the countdown lives.
            QCOMPARE(m_clock->pendingCount(), 1);
        }
        QCOMPARE(m_clock->pendingCount(), 0);
        m_vm->setEmailEndTime(kStart + 1000000);
        // A later end-time change schedules nothing, so the destroyed countdown no longer follows
        // the view model.
        QCOMPARE(m_clock->pendingCount(), 0);
    }
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    TestVerifyingCountdown test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_verifying_countdown.moc"
