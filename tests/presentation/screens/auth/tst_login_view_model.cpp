/*
 * Tests LoginViewModel's sign-in and its closed-account recovery offer against the BackendDouble
 * from the FrontDoorTest fixture. init resets client state, builds a Backend, routes to the auth
 * page and sends every toast into m_toasts; cleanup undoes this. The signIn helper fills both
 * fields, calls login, then waits for the double's answer, for the loading dialog to close and for
 * the store. Tests then read the route, the stored credentials and cookie, the toasts and the
 * locator to see where each sign-in leads and what it leaves behind.
 */
#include "../front_door_fixture.h"

#include "bloc/session_cubit.h"
#include "presentation/screens/auth/login_view_model.h"
#include "utilities/toasts.h"

#include <QGuiApplication>
#include <QStandardPaths>

using namespace FrontDoorTest;

// Sign-in and the recovery offer against the backend double.
class TestLoginViewModel : public QObject {
    Q_OBJECT

    // The view model as the sign-in page finds it: registered in the locator.
    LoginViewModel *viewModel()
    {
        // Returns the registered instance if there is one, otherwise builds and registers one.
        // Repeated calls within a test therefore share a single view model until the locator is
        // reset.
        return getItInstance().getOrRegister<LoginViewModel>(m_backend->app->repository());
    }

    void signIn(const QString &email, const QString &password)
    {
        LoginViewModel *vm = viewModel();
        vm->setEmail(email);
        vm->setPassword(password);
        // The spy is made before login, so an answer that comes back quickly is not missed.
        QSignalSpy answered(&m_backend->double_, &BackendDouble::answered);
        vm->login();
        QVERIFY(answered.wait(5000));
        // The continuation runs once the answer is read.
        QTRY_COMPARE_WITH_TIMEOUT(appRouter()->hasDialog(QStringLiteral("LoadingDialog")), false, 5000);
        // Lets storage settle before the tests read the stored credentials.
        waitForStore();
    }

private slots:
    void init()
    {
        resetClientState();
        m_backend = std::make_unique<Backend>();
        appRouter()->replace(AppRouter::AuthRoute);
        m_toasts.clear();
        // Each toast is recorded with its message and kind, in order.
        Toasts::setObserver([this](const QString &m, int kind) { m_toasts.append({m, kind}); });
    }

    void cleanup()
    {
        // Unhooked first, so toasts raised during the teardown that follows are not recorded.
        Toasts::setObserver(nullptr);
        resetClientState();
        m_backend.reset();
    }

    void signInLeadsOn_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("storedPasscode");
        // A user with a passcode lands on the dashboard and has it stored. A user without one goes
        // to the forget-passcode route with an empty stored value.
        QTest::newRow("passcode and user name") << kAlice << "/dashboard-route" << "123456";
        QTest::newRow("no passcode") << kNoPass << "/user-forget-passcode-route" << "";
    }
    void signInLeadsOn()
    {
        QFETCH(QString, email);
        QFETCH(QString, path);
        QFETCH(QString, storedPasscode);
        QSignalSpy sessions(m_backend->app->sessionCubit(), &SessionCubit::stateChanged);
        // Watched through a QPointer, so the test can see when this instance is deleted.
        QPointer<LoginViewModel> vm = viewModel();
        signIn(email, kPassword);
        QCOMPARE(appRouter()->paths(), QStringList{path});
        // A successful sign-in updates the session exactly once.
        QCOMPARE(sessions.count(), 1);
        const std::optional<Utils::CredentialsRecord> record = storedRecord();
        QVERIFY(record);
        QCOMPARE(record->biometricsType, QStringLiteral("passcode"));
        QCOMPARE(record->value, storedPasscode);
        QCOMPARE(record->walletType, QStringLiteral("centralized"));
        QVERIFY(!storedCookie().value_or(QString()).isEmpty());
        QCOMPARE(m_toasts, (QList<QPair<QString, int>>{{"Login Successful", ToastKind::success}}));
        // The locator was reset: the next sign-in page finds a fresh view model.
        QCOMPARE(AppShell::registeredViewModel<LoginViewModel>(AppShell::IfNone::none), nullptr);
        // Polled, because the old instance is not necessarily gone when the sign-in call returns.
        QTRY_VERIFY(vm.isNull());
    }

    void refusedSignInSaysSoAndStays()
    {
        signIn(kAlice, QStringLiteral("wrong"));
        QCOMPARE(appRouter()->paths(), QStringList{"/auth-route"});
        QCOMPARE(m_toasts, (QList<QPair<QString, int>>{{"Invalid Credentials!", ToastKind::error}}));
        // A refused sign-in keeps the same view model registered and stores no credentials.
        QVERIFY(AppShell::registeredViewModel<LoginViewModel>(AppShell::IfNone::none));
        QVERIFY(!storedCredentials());
    }

    void emptyFieldsAreSentAsTheyStand()
    {
        signIn(QString(), QString());
        // Reads the recorded login request, whose fields list name and value pairs in the order
        // they were sent.
        const Json body = m_backend->double_.lastRequest(QStringLiteral("staticLoginUser"))->json();
        QStringList values;
        for (const auto &[id, field] : body["staticLoginUser"]["fields"].items())
            values << QString::fromStdString(field["name"].get<std::string>()) + "="
                          + QString::fromStdString(field["value"].get<std::string>());
        QCOMPARE(values, (QStringList{"email_address=", "password="}));
        QCOMPARE(m_toasts.size(), 1);
    }

    void aClosingAccountIsOfferedItsRecovery()
    {
        LoginViewModel *vm = viewModel();
        // The closed account's sign-in stores credentials and marks the session deleted. It shows
        // no toast and keeps the view model registered for the popup.
        signIn(QStringLiteral("CLOSED@example.com"), kPassword);
        QVERIFY(appRouter()->hasDialog(QStringLiteral("RecoverAccountPopup")));
        QCOMPARE(AppShell::registeredViewModel<LoginViewModel>(AppShell::IfNone::none), vm);
        QCOMPARE(storedRecord()->value, QStringLiteral("111111"));
        QCOMPARE(m_backend->app->sessionCubit()->session().accountStatus, QStringLiteral("deleted"));
        QVERIFY(m_toasts.isEmpty());

        // "Log in" with the password still standing in the field.
        QSignalSpy answered(&m_backend->double_, &BackendDouble::answered);
        vm->recoverAccount();
        QTRY_COMPARE_WITH_TIMEOUT(appRouter()->paths(), QStringList{"/dashboard-route"}, 5000);
        QCOMPARE(m_backend->double_.accountStatus(kClosed), QStringLiteral("enabled"));
        // A successful recovery leads on like a normal sign-in: dashboard route, account enabled,
        // locator reset.
        QCOMPARE(AppShell::registeredViewModel<LoginViewModel>(AppShell::IfNone::none), nullptr);
    }

    void aRefusedRecoveryKeepsTheOffer()
    {
        LoginViewModel *vm = viewModel();
        signIn(kClosed, kPassword);
        // The password changes after sign-in, so the recovery sends a password the double refuses.
        vm->setPassword(QStringLiteral("changed meanwhile"));
        vm->recoverAccount();
        QTRY_COMPARE_WITH_TIMEOUT(m_toasts.size(), 1, 5000);
        QCOMPARE(m_toasts.first(), qMakePair(QStringLiteral("Incorrect password"), int(ToastKind::error)));
        // The loading dialog closes, but the recovery popup stays open for another try.
        QTRY_VERIFY(!appRouter()->hasDialog(QStringLiteral("LoadingDialog")));
        QVERIFY(appRouter()->hasDialog(QStringLiteral("RecoverAccountPopup")));
    }

    void stayLoggedOutLeavesNothingBehind_data()
    {
        QTest::addColumn<BackendDouble::Fault>("fault");
        QTest::newRow("log-out accepted") << BackendDouble::Fault::none;
        QTest::newRow("log-out failed") << BackendDouble::Fault::http500;
        // The refusal starts an expired session's recovery, whose read of the
        // stored credentials was queued before the log-out erased them.
        QTest::newRow("session refused") << BackendDouble::Fault::http401;
    }
    void stayLoggedOutLeavesNothingBehind()
    {
        QFETCH(BackendDouble::Fault, fault);
        // With any fault, the double still holds the session afterwards, which is checked below.
        const bool backendFails = fault != BackendDouble::Fault::none;
        LoginViewModel *vm = viewModel();
        signIn(kClosed, kPassword);
        m_backend->double_.setFault(QStringLiteral("logout"), fault);
        vm->logout();
        QTRY_VERIFY_WITH_TIMEOUT(!appRouter()->hasDialog(QStringLiteral("RecoverAccountPopup")), 5000);
        QVERIFY(!appRouter()->hasDialog(QStringLiteral("LoadingDialog")));
        // Waited twice, so store work queued while the first wait completes also settles before
        // the checks.
        waitForStore();
        waitForStore();
        QCOMPARE(storedCredentials(), QString());
        QCOMPARE(storedCookie(), QString());
        QCOMPARE(appRouter()->paths(), QStringList{"/auth-route"});
        // Whatever the fault, the client side is cleared; only the backend session differs.
        QCOMPARE(m_backend->double_.hasLiveSession(kClosed), backendFails);
        if (backendFails)
            QCOMPARE(m_toasts.last(), qMakePair(QStringLiteral("Error occured logout"), int(ToastKind::error)));
        else
            QVERIFY(m_toasts.isEmpty());
    }

    void passwordIconFollowsTheCell()
    {
        LoginViewModel *vm = viewModel();
        QSignalSpy changed(vm, &LoginViewModel::passwordVisibleChanged);
        QVERIFY(!vm->passwordVisible());
        QVERIFY(vm->passwordIcon().toString().endsWith("eye_closed_icon.png"));
        // Toggling flips visibility, switches the icon file and emits passwordVisibleChanged once.
        vm->togglePasswordVisible();
        QVERIFY(vm->passwordVisible());
        QVERIFY(vm->passwordIcon().toString().endsWith("/eye_icon.png"));
        QCOMPARE(changed.count(), 1);
        QSignalSpy cleared(vm, &LoginViewModel::passwordCleared);
        vm->setEmail(QStringLiteral("a@b.cd"));
        // Empties the e-mail and emits passwordCleared once, leaving the password field to whoever
        // listens.
        vm->clearFields();
        QCOMPARE(vm->email(), QString());
        QCOMPARE(cleared.count(), 1);
    }

private:
    std::unique_ptr<Backend> m_backend;
    QList<QPair<QString, int>> m_toasts;
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // Set before any test runs, so stored credentials and cookies go to test locations.
    QStandardPaths::setTestModeEnabled(true);
    TestLoginViewModel test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_login_view_model.moc"
