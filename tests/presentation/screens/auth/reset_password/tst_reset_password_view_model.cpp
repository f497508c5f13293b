/*
 * Drives ResetPasswordViewModel through its three requests (sending a code by email, checking the
 * code, setting the new password) against a CannedBackend, which answers each request with the
 * next queued answer. Every test gets a fresh backend, toast log and AuthViewModel, obtains the
 * view model from the service locator, moves the sign-in pager to page 1 and opens the email page.
 * As the checks use them, pager pages 0 to 3 are sign-in, email, code and new password. In the
 * data rows, an empty answer stands for a failed request and is served as HTTP 500 with the
 * backend's own failure body. Checks read the last request's fields, the logged toasts, the pager
 * page and the router path.
 */
#include "../canned_backend.h"

#include "bloc/session_cubit.h"
#include "presentation/common_widgets/pin_field_controller.h"
#include "presentation/screens/auth/auth_view_model.h"
#include "presentation/screens/auth/reset_password/reset_password_view_model.h"
#include "presentation/screens/auth/sign_up/auth_flows.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QStandardPaths>

using namespace CannedTest;
using Json = nlohmann::ordered_json;

namespace {
const QString kEmail = QStringLiteral("alice@example.com");
} // namespace

// The password reset: the code request, the code check and the new password,
// with every answer status each may get.
class TestResetPasswordViewModel : public QObject {
    Q_OBJECT

    std::unique_ptr<CannedBackend> m_backend;
    // Recreated for each test, after the backend, so that it logs only that test's toasts.
    std::unique_ptr<ToastLog> m_toasts;
    std::unique_ptr<AuthViewModel> m_auth;
    // Held by the service locator and not owned here; the next init's CannedBackend resets the
    // locator before getOrRegister runs again.
    ResetPasswordViewModel *m_vm = nullptr;

private slots:
    void initTestCase()
    {
        // Standard paths point at Qt's test locations for the whole run.
        QStandardPaths::setTestModeEnabled(true);
        // Set once, before any pager exists.
        PageController::setDurationScale(0.01);
    }

    void init()
    {
        // Built first because its constructor resets the secret store, the locator and the router,
        // which the view model and AuthViewModel created next rely on.
        m_backend = std::make_unique<CannedBackend>();
        m_toasts = std::make_unique<ToastLog>();
        m_auth = std::make_unique<AuthViewModel>();
        m_vm = getItInstance().getOrRegister<ResetPasswordViewModel>(m_backend->app->repository(), m_auth.get());
        // Page 1 is the email page, where the code request starts in most tests.
        m_auth->signInPager()->jumpToPage(1);
        m_vm->openEmailPage();
    }

    void cleanup()
    {
        // The backend goes first; its destructor resets the locator and router and flushes
        // deferred deletes, and only then are the toast log and AuthViewModel dropped.
        m_backend.reset();
        m_toasts.reset();
        m_auth.reset();
    }

    // A malformed address must be rejected locally: an error is set, nothing is queued, nothing
    // reaches the server and no toast appears.
    void anInvalidAddressPostsNothing()
    {
        m_vm->emailEdited(QStringLiteral("alice@"));
        m_vm->continueWithEmail();
        QCOMPARE(m_vm->emailError(), QStringLiteral("Invalid Email Address"));
        // inFlight counts requests the client still has under way; requestCount counts those the
        // server received. Both must be zero.
        QCOMPARE(m_backend->inFlight(), 0);
        QCOMPARE(m_backend->requestCount(), 0);
        QVERIFY(m_toasts->toasts().isEmpty());
        // The error stays when the page opens again, until the next "Continue".
        m_vm->openEmailPage();
        QCOMPARE(m_vm->email(), QString());
        QCOMPARE(m_vm->emailError(), QStringLiteral("Invalid Email Address"));
    }

    // Each way back is a pure page move: sign-in at page 0 with a 900 duration, email at page 1
    // from the code page with 500, and no request.
    void goBackReturnsToSignInWithoutARequest()
    {
        m_vm->goBackToSignIn();
        QCOMPARE(m_auth->signInPager()->page(), 0);
        QCOMPARE(m_auth->signInPager()->lastDuration(), 900);
        m_auth->signInPager()->jumpToPage(2);
        m_vm->goBackFromCode();
        QCOMPARE(m_auth->signInPager()->page(), 1);
        QCOMPARE(m_auth->signInPager()->lastDuration(), 500);
        QCOMPARE(m_backend->requestCount(), 0);
    }

    // Status 0 is a success only when its message matches exactly: the same words in other casing
    // stay an error on page 1. Status 0.5 moves to the code page, and status 1 does nothing at
    // all.
    void codeRequestAnswers_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QList<Toast>>("shown");
        QTest::addColumn<int>("page");
        QTest::newRow("0.5, sent") << QByteArray(R"({"status":0.5,"msg":"Reset code sent"})")
                                   << toasts({{"Reset code sent", ToastKind::success}}) << 2;
        QTest::newRow("0, already sent") << QByteArray(R"({"status":0,"msg":"Otp already sent, check your inbox"})")
                                         << toasts({{"Otp already sent, check your inbox", ToastKind::success}}) << 2;
        QTest::newRow("0, other letters") << QByteArray(R"({"status":0,"msg":"OTP already sent"})")
                                          << toasts({{"OTP already sent", ToastKind::error}}) << 1;
        QTest::newRow("0, unknown address") << QByteArray(R"({"status":0,"msg":"User not found"})")
                                            << toasts({{"User not found", ToastKind::error}}) << 1;
        // With no msg the error toast falls back to a fixed text.
        QTest::newRow("0, no message") << QByteArray(R"({"status":0})") << toasts({{"Something went wrong", ToastKind::error}}) << 1;
        QTest::newRow("1, nothing") << QByteArray(R"({"status":1,"msg":"x"})") << QList<Toast>{} << 1;
        QTest::newRow("failed request") << QByteArray()
                                        << toasts({{"Error occured email otp", ToastKind::error}}) << 1;
    }
    void codeRequestAnswers()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QList<Toast>, shown);
        QFETCH(int, page);
        // A cookie is stored first, so the check at the Cookie header proves that the code request
        // goes out without it.
        Utils::setCookie(QStringLiteral("abc"));
        m_vm->emailEdited(kEmail);
        m_backend->answer(answer.isEmpty() ? Answer::json(500, kBackendFailure) : Answer::json(200, answer));
        m_vm->continueWithEmail();
        QCOMPARE(m_vm->emailError(), QString());
        QVERIFY(settled(*m_backend, 1));
        QVERIFY(!m_backend->requests().last().has("Cookie"));
        // The code request sends exactly one field, holding the typed address.
        const auto fields = m_backend->lastFields("staticResetPassword");
        QCOMPARE(fields.size(), 1);
        QVERIFY(fields.first().second == Json(kEmail.toStdString()));
        QCOMPARE(m_toasts->toasts(), shown);
        QCOMPARE(m_auth->signInPager()->page(), page);
    }

    // Only status 1 moves to page 3 and updates the session; 0.75 changes nothing; a refusal or
    // failure sets otpError and keeps page 2.
    void codeCheckAnswers_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QList<Toast>>("shown");
        QTest::addColumn<bool>("otpError");
        QTest::addColumn<int>("page");
        QTest::newRow("0, refused") << QByteArray(R"({"status":0,"msg":"Invalid code"})")
                                    << toasts({{"Invalid code", ToastKind::error}}) << true << 2;
        QTest::newRow("1, accepted") << QByteArray(R"({"status":1,"msg":"ok","session":{"profile":"Centralized"}})")
                                     << QList<Toast>{} << false << 3;
        QTest::newRow("0.75, nothing") << QByteArray(R"({"status":0.75})") << QList<Toast>{} << false << 2;
        QTest::newRow("failed request")
            << QByteArray() << toasts({{"Error occured validation email otp", ToastKind::error}}) << true << 2;
    }
    void codeCheckAnswers()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QList<Toast>, shown);
        QFETCH(bool, otpError);
        QFETCH(int, page);
        m_vm->emailEdited(kEmail);
        m_auth->signInPager()->jumpToPage(2);
        m_vm->openCodePage();
        SessionCubit *cubit = m_backend->app->sessionCubit();
        // The spy is attached before any answer is given, so it sees only the session update
        // caused by this check.
        QSignalSpy sessionUpdates(cubit, &SessionCubit::stateChanged);
        m_backend->answer(answer.isEmpty() ? Answer::json(500, kBackendFailure) : Answer::json(200, answer));
        // Spied before the code is typed; filling the controller with six digits is the only call
        // that sends the check request.
        QSignalSpy keyboardBack(m_vm->emailOtpController(), &PinFieldController::focusRequested);
        m_vm->emailOtpController()->setText(QStringLiteral("654321"));
        QVERIFY(settled(*m_backend, 1));
        // A refused code is mended by keys: the cells take the keyboard back.
        QCOMPARE(keyboardBack.count(), otpError ? 1 : 0);
        const auto fields = m_backend->lastFields("staticResetPassword");
        // The check sends two fields: the code is the second, and the last field carries the
        // address as its target.
        QCOMPARE(fields.size(), 2);
        QVERIFY(fields.at(1).second == Json("654321"));
        QVERIFY(m_backend->lastBody()["staticResetPassword"]["fields"].back()["target"] == Json(kEmail.toStdString()));
        QCOMPARE(m_toasts->toasts(), shown);
        QCOMPARE(m_vm->otpError(), otpError);
        QCOMPARE(m_auth->signInPager()->page(), page);
        // The session changes once, and only when the code is accepted.
        QCOMPARE(sessionUpdates.count(), page == 3 ? 1 : 0);
    }

    void anAcceptedCodeReplacesTheSessionBeforeThePageMoves()
    {
        m_vm->emailEdited(kEmail);
        SessionCubit *cubit = m_backend->app->sessionCubit();
        bool updatedBeforeMove = false;
        // Records the cubit's state at the moment the page changes, so the check at the end proves
        // the session was replaced before the move.
        connect(m_auth->signInPager(), &PageController::pageChanged, this,
                [&] { updatedBeforeMove = cubit->isUpdated(); });
        m_backend->answer(R"({"status":1,"session":{"profile":"Centralized"}})");
        m_vm->resetPasswordValidateEmailOTP(QStringLiteral("111111"));
        QVERIFY(settled(*m_backend, 1));
        QVERIFY(updatedBeforeMove);
    }

    // On status 1 the toast is a fixed success text rather than the server's msg, and the router
    // moves to the dashboard; every other case stays on /auth-route.
    void newPasswordAnswers_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QList<Toast>>("shown");
        QTest::addColumn<QString>("path");
        QTest::newRow("1") << QByteArray(R"({"status":1,"msg":"Done"})")
                           << toasts({{"Password updated successfully", ToastKind::success}}) << "/dashboard-route";
        QTest::newRow("0") << QByteArray(R"({"status":0,"msg":"Same as before"})")
                           << toasts({{"Same as before", ToastKind::error}}) << "/auth-route";
        QTest::newRow("0.9") << QByteArray(R"({"status":0.9})") << QList<Toast>{} << "/auth-route";
        QTest::newRow("failed request")
            << QByteArray() << toasts({{"Error occured create new password", ToastKind::error}}) << "/auth-route";
    }
    void newPasswordAnswers()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QList<Toast>, shown);
        QFETCH(QString, path);
        // The route starts at the auth route, so a path that stays unchanged can be told apart
        // from a move.
        appRouter()->replace(AppRouter::AuthRoute);
        m_auth->signInPager()->jumpToPage(3);
        m_vm->passwordForm()->open();
        // "N3w-password" meets all four rules: 12 characters, the symbol '-', the capital N and
        // the digit 3.
        m_vm->passwordForm()->passwordEdited(QStringLiteral("N3w-password"));
        m_vm->passwordForm()->confirmPasswordEdited(QStringLiteral("N3w-password"));
        m_backend->answer(answer.isEmpty() ? Answer::json(500, kBackendFailure) : Answer::json(200, answer));
        m_vm->continueWithPassword();
        QVERIFY(settled(*m_backend, 1));
        const auto fields = m_backend->lastFields("staticResetPassword");
        // Only the password is sent, under the name "password"; the confirmation is not.
        QCOMPARE(fields.size(), 1);
        QCOMPARE(fields.first().first, QStringLiteral("password"));
        QVERIFY(fields.first().second == Json("N3w-password"));
        QCOMPARE(m_toasts->toasts(), shown);
        QCOMPARE(appRouter()->currentPath(), path);
        // No dialog may remain open, the loading dialog included, whatever the answer.
        QCOMPARE(appRouter()->dialogCount(), 0);
        // The reset never resets the locator.
        QVERIFY(getItInstance().isRegistered<ResetPasswordViewModel>());
    }

    void aLaterSignInScreenMovesItsOwnPager()
    {
        // The registered view model follows whichever AuthViewModel asks for it: it rebinds to the
        // second screen, and a successful code request then moves that screen's pager to 2.
        QCOMPARE(AuthFlows::resetPasswordViewModelFor(m_auth.get()), m_vm);
        // The first screen goes (a replace of its route) while the view model stays registered.
        m_auth.reset();
        AuthViewModel second;
        QCOMPARE(AuthFlows::resetPasswordViewModelFor(&second), m_vm);
        QCOMPARE(m_vm->authViewModel(), &second);
        second.signInPager()->jumpToPage(1);
        m_vm->emailEdited(kEmail);
        m_backend->answer(R"({"status":0.5,"msg":"Reset code sent"})");
        m_vm->continueWithEmail();
        QVERIFY(settled(*m_backend, 1));
        QCOMPARE(second.signInPager()->page(), 2);
        m_auth = std::make_unique<AuthViewModel>();
    }

    // "short" has five lowercase letters, so all four rules fail; after the submit every slot
    // shows its own index and the confirmation is flagged even though both texts match.
    void aBrokenRuleOnTheNewPasswordPostsNothing()
    {
        m_vm->passwordForm()->open();
        m_vm->passwordForm()->passwordEdited(QStringLiteral("short"));
        m_vm->passwordForm()->confirmPasswordEdited(QStringLiteral("short"));
        m_vm->continueWithPassword();
        QCOMPARE(m_vm->passwordForm()->passwordRules(), (QStringList{"0", "1", "2", "3"}));
        QVERIFY(m_vm->passwordForm()->confirmPasswordError());
        QCOMPARE(m_backend->inFlight(), 0);
        QCOMPARE(m_backend->requestCount(), 0);
    }
};

int main(int argc, char **argv)
{
    // The application object must exist before the test object and the view models that it builds.
    QGuiApplication app(argc, argv);
    TestResetPasswordViewModel test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_reset_password_view_model.moc"
