#pragma once

#include "presentation/screens/auth/sign_up/email_code_view_model.h"

// The password reset inside the sign-in pager: the account's address (page 1),
// the e-mail code (page 2) and the new password (page 3). Registered once in the
// service locator; the reset itself never resets the locator.
class ResetPasswordViewModel : public EmailCodeViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Taken from the service locator through AuthFlows.")
public:
    ResetPasswordViewModel(Repository *repository, AuthViewModel *authViewModel, QObject *parent = nullptr);

    OtpLoginType purpose() const override { return OtpLoginType::Forget; }
    void requestCode() override { emailRequestOTP(); }
    void validateCode(const QString &code) override { resetPasswordValidateEmailOTP(code); }
    void goBackFromCode() override;

    // Page 1 opened: an empty field; the error stays until the next "Continue".
    Q_INVOKABLE void openEmailPage();
    Q_INVOKABLE void emailEdited(const QString &text);
    // "Continue" on page 1.
    Q_INVOKABLE void continueWithEmail();
    // "Go Back" on page 1.
    Q_INVOKABLE void goBackToSignIn();
    void emailRequestOTP();

    void resetPasswordValidateEmailOTP(const QString &code);

    // "Continue" on page 3.
    Q_INVOKABLE void continueWithPassword();
    void resetPasswordCreateNewPassword();

signals:
    // A request finished and its loading dialog is closed (tests wait on it).
    void requestFinished(const QString &step);

private:
    void moveSignIn(int page, int durationMs = AuthViewModel::pageMoveMs);
};
