/*
 * Runs the three steps of the password reset on the sign-in pager. A valid address requests a
 * code, the code is checked, and a submitted password form sets the new password. Each request
 * shows a loading dialog; every reply closes it and then emits requestFinished with its step's
 * name. Page moves go through the screen's AuthViewModel.
 */
#include "presentation/screens/auth/reset_password/reset_password_view_model.h"

#include "app_shell.h"
#include "bloc/session_cubit.h"
#include "data/repositories/repository.h"
#include "lang/localization.h"
#include "presentation/routes/app_router.h"
#include "presentation/screens/auth/auth_view_model.h"
#include "utilities/api_utils.h"
#include "utilities/format_utils.h"
#include "utilities/toasts.h"

ResetPasswordViewModel::ResetPasswordViewModel(Repository *repository, AuthViewModel *authViewModel, QObject *parent)
    : EmailCodeViewModel(repository, authViewModel, parent)
{
}

void ResetPasswordViewModel::moveSignIn(int page, int durationMs)
{
    // Without an auth view model the move is dropped.
    if (m_authViewModel)
        m_authViewModel->moveSignIn(page, durationMs);
}

void ResetPasswordViewModel::goBackFromCode()
{
    moveSignIn(1, AuthViewModel::goBackMs);
}

void ResetPasswordViewModel::openEmailPage()
{
    setEmail(QString());
}

void ResetPasswordViewModel::emailEdited(const QString &text)
{
    setEmail(text);
}

void ResetPasswordViewModel::continueWithEmail()
{
    // An invalid address sets the error and sends nothing; a valid one clears the error first.
    if (!ExtString::isValidEmail(email())) {
        setEmailError(QStringLiteral("Invalid Email Address"));
        return;
    }
    setEmailError(std::nullopt);
    emailRequestOTP();
}

void ResetPasswordViewModel::goBackToSignIn()
{
    moveSignIn(0);
}

void ResetPasswordViewModel::emailRequestOTP()
{
    const int loading = showLoading();
    m_repository->authenticationApi()->resetPasswordEmailRequestOTP(
        ApiUtils::makeEmailField(email()), this, [this, loading](const ResetPasswordResponseModel &answer) {
            // Status 0.5, or a status 0 whose message says "Otp already sent", moves to the code
            // page. Other status 0 answers show an error, and any other status only closes the
            // loading.
            if (answer.status == 0.5) {
                toast(translatedMessage(answer.msg), ToastKind::success);
                moveSignIn(2);
            } else if (answer.status == 0) {
                if (answer.msg.value_or(QString()).contains(QLatin1String("Otp already sent"))) {
                    moveSignIn(2);
                    toast(translatedMessage(answer.msg), ToastKind::success);
                } else {
                    Toasts::error(translatedMessage(answer.msg).value_or(QString()));
                }
            }
            closeLoading(loading);
            emit requestFinished(QStringLiteral("code request"));
        });
}

void ResetPasswordViewModel::resetPasswordValidateEmailOTP(const QString &code)
{
    const int loading = showLoading();
    m_repository->authenticationApi()->resetPasswordValidateEmailOTP(
        ApiUtils::makeEmailField(email()), ApiUtils::makeCodeField(email(), code), this,
        [this, loading](const MainAppResponse &answer) {
            // No answer says nothing about the code.
            const bool refused = answer.hasStatus(0) && !answer.transportFailure;
            // A transport failure gets the toast but leaves the code field unmarked.
            if (answer.hasStatus(0)) {
                Toasts::error(translatedMessage(answer.msg).value_or(QString()));
                if (refused)
                    setOtpError(true);
            } else if (answer.isSuccess()) {
                // The session from the answer is stored before moving to the new-password page.
                if (SessionCubit *cubit = AppShell::sessionCubit())
                    cubit->onUpdateSession(answer.session);
                moveSignIn(3);
            }
            closeLoading(loading);
            // Called after the loading closes, so the wait dialog no longer stands above the code
            // field.
            if (refused)
                codeFieldTakesKeyboardBack();
            emit requestFinished(QStringLiteral("code check"));
        });
}

void ResetPasswordViewModel::continueWithPassword()
{
    // submit decides whether the form may be sent; a refused form sends nothing.
    if (passwordForm()->submit())
        resetPasswordCreateNewPassword();
}

void ResetPasswordViewModel::resetPasswordCreateNewPassword()
{
    const int loading = showLoading();
    m_repository->authenticationApi()->resetPasswordCreateNewPassowrd(
        ApiUtils::makePasswordField(passwordForm()->password()), this, [this, loading](const MainAppResponse &answer) {
            if (answer.hasStatus(0)) {
                Toasts::error(translatedMessage(answer.msg).value_or(QString()));
            } else if (answer.isSuccess()) {
                toast(Localization::i18n(QStringLiteral("Password updated successfully")), ToastKind::success);
                // Only a successful answer replaces the route with the dashboard.
                appRouter()->replace(AppRouter::DashboardRoute);
            }
            // The replace took the dialog with it; the handle then closes nothing else.
            closeLoading(loading);
            emit requestFinished(QStringLiteral("new password"));
        });
}
