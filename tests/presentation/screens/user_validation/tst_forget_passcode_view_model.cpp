/*
 * Qt Test suite for the passcode-recovery view model and the credential writer. Each test starts
 * from a reset client state, a fresh Backend, the forget-passcode route and a toast observer that
 * records into m_toasts, and cleanup undoes these. Tests obtain UpdateBiometricsViewModel from the
 * locator against the backend double, then check router paths, profile values, session signals,
 * toasts and the stored record. The input test steps the PIN field's completion delay on a manual
 * clock, so the timing checks are deterministic.
 */
#include "../front_door_fixture.h"

#include "bloc/session_cubit.h"
#include "presentation/common_widgets/pin_field_controller.h"
#include "presentation/screens/user_validation/forget_passcode_view_model.h"
#include "presentation/screens/user_validation/passcode_input.h"
#include "utilities/toasts.h"
#include "utilities/ui_clock.h"

#include <QGuiApplication>
#include <QStandardPaths>
#include <QValidator>

using namespace FrontDoorTest;
using UserValidation::UpdateBiometricsViewModel;

// The missing-passcode page and the credential writer it shares with sign-in.
class TestForgetPasscodeViewModel : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        resetClientState();
        m_backend = std::make_unique<Backend>();
        appRouter()->replace(AppRouter::UserForgetPasscodeRoute);
        m_toasts.clear();
        // The lambda captures this, so cleanup must clear the observer before the test object goes
        // away.
        Toasts::setObserver([this](const QString &m, int kind) { m_toasts.append({m, kind}); });
    }

    void cleanup()
    {
        // Cleared first so toasts raised while state is reset are not appended to m_toasts.
        Toasts::setObserver(nullptr);
        resetClientState();
        m_backend.reset();
    }

    void saveCredentialsStoresTheRecord()
    {
        const QString stored = UpdateBiometricsViewModel::saveCredentials(
            Utils::CredentialsRecord::toMap(QStringLiteral("135790"), QStringLiteral("Centralized")));
        // The returned string is Base64 of JSON: the passcode type is fixed, and the wallet type
        // "Centralized" is stored lowercased as "centralized".
        QCOMPARE(QByteArray::fromBase64(stored.toLatin1()),
                 QByteArray(R"({"biometrics_type":"passcode","value":"135790","wallet_type":"centralized"})"));
        // What was persisted must equal what the call returned.
        QCOMPARE(storedCredentials(), stored);
    }

    void passcodesAreSixDigits_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("digits") << "123456" << "123456";
        QTest::newRow("letters dropped") << "12ab34" << "1234";
        QTest::newRow("symbols and blanks dropped") << "1 2-3" << "123";
        // Only ASCII 0-9 count as digits, so these characters are all dropped and nothing is kept.
        QTest::newRow("arabic-indic digits dropped") << QString::fromUtf8("١٢٣") << "";
    }
    void passcodesAreSixDigits()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        // The completion's delay runs on the test's clock: a real 300 ms timer could
        // fire after any bound on a loaded machine.
        ManualUiClock clock;
        PinFieldController controller;
        controller.setClock(&clock);
        PasscodeInput::keepDigits(&controller);
        QSignalSpy completed(&controller, &PinFieldController::completed);
        controller.setText(typed);
        QCOMPARE(controller.text(), kept);
        QObject owner;
        QValidator *validator = PasscodeInput::makeDigitsValidator(&owner);
        QString probe = typed;
        int at = 0;
        // The validator accepts only input the filter leaves unchanged: "123456" is Acceptable,
        // but "12ab34" (kept as "1234") is not.
        QCOMPARE(validator->validate(probe, at) == QValidator::Acceptable, typed == kept);
        // Stopping one millisecond short and then stepping one more pins the exact boundary of the
        // delay.
        clock.advance(PinFieldController::completionDelayMs - 1);
        QCOMPARE(completed.count(), 0);
        clock.advance(1);
        // Only the "digits" row keeps six characters, so only it emits completed.
        QCOMPARE(completed.count(), kept.size() == 6 ? 1 : 0);
    }

    void theNewPasscodeGoesToTheProfile_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("path");
        // The route string is compared exactly as the router reports it.
        QTest::newRow("no user name yet") << kNoPass << "/user-forget-usermame-route";
        QTest::newRow("with a user name") << kAlice << "/dashboard-route";
    }
    void theNewPasscodeGoesToTheProfile()
    {
        QFETCH(QString, email);
        QFETCH(QString, path);
        signedInAs(m_backend->double_, email, QString());
        auto *vm = getItInstance().getOrRegister<UpdateBiometricsViewModel>(m_backend->app->repository());
        QSignalSpy sessions(m_backend->app->sessionCubit(), &SessionCubit::stateChanged);
        vm->updatePasscode(QStringLiteral("246810"));
        // The update completes asynchronously, so the path is polled for up to 5000 ms.
        QTRY_COMPARE_WITH_TIMEOUT(appRouter()->paths(), QStringList{path}, 5000);
        QCOMPARE(m_backend->double_.profileValue(email, "passcode"), QStringLiteral("246810"));
        // A successful update changes the session state exactly once.
        QCOMPARE(sessions.count(), 1);
        QCOMPARE(m_toasts, (QList<QPair<QString, int>>{{"Passcode added successfully", ToastKind::success}}));
        // storedRecord is read only after waitForStore returns.
        waitForStore();
        QCOMPARE(storedRecord()->value, QStringLiteral("246810"));
        QCOMPARE(storedRecord()->walletType, QStringLiteral("centralized"));
        QVERIFY(!appRouter()->hasDialog(QStringLiteral("LoadingDialog")));
        // The locator is not reset here.
        QCOMPARE(AppShell::registeredViewModel<UpdateBiometricsViewModel>(AppShell::IfNone::none), vm);
    }

    void aFailedUpdateSaysSoAndStays()
    {
        signedInAs(m_backend->double_, kNoPass, QString());
        // The update request gets no answer at all, as opposed to an error reply.
        m_backend->double_.setFault(QStringLiteral("staticUpdateUser"), BackendDouble::Fault::noAnswer);
        auto *vm = getItInstance().getOrRegister<UpdateBiometricsViewModel>(m_backend->app->repository());
        vm->updatePasscode(QStringLiteral("246810"));
        QTRY_COMPARE_WITH_TIMEOUT(m_toasts.size(), 1, 5000);
        // No answer at all: the connection text, not the refusal.
        QCOMPARE(m_toasts.first(),
                 qMakePair(QStringLiteral("Please check your connection and try again."), int(ToastKind::error)));
        // Polled because the loading dialog may close after the toast is shown.
        QTRY_VERIFY(!appRouter()->hasDialog(QStringLiteral("LoadingDialog")));
        // A failure leaves the user on the forget-passcode route and writes no credentials.
        QCOMPARE(appRouter()->paths(), QStringList{"/user-forget-passcode-route"});
        QVERIFY(!storedCredentials());
    }

    void somethingOtherThanSixDigitsIsNeverSent()
    {
        signedInAs(m_backend->double_, kNoPass, QString());
        auto *vm = getItInstance().getOrRegister<UpdateBiometricsViewModel>(m_backend->app->repository());
        vm->updatePasscode(QStringLiteral("12ab56"));
        vm->updatePasscode(QStringLiteral("12345"));
        // Both the non-digit input and the five-digit input are rejected before any request is
        // made.
        QCOMPARE(m_backend->inFlight(), 0);
        QCOMPARE(m_backend->double_.requestCount(), 0);
    }

private:
    std::unique_ptr<Backend> m_backend;
    QList<QPair<QString, int>> m_toasts;
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // Redirects QStandardPaths to test locations, so stored credentials do not land in the user's
    // real data directories.
    QStandardPaths::setTestModeEnabled(true);
    TestForgetPasscodeViewModel test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_forget_passcode_view_model.moc"
