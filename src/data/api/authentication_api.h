#pragma once

#include "data/api/api_client.h"
#include "data/models/main_app_response.h"
#include "data/models/registration_response_model.h"
#include "data/models/reset_password_response_model.h"

// The account's own operations: sign-in, sign-up, password reset and change,
// user name, notification flags, passcode and device id, the session status asked
// at start and session resumption. Field parameters are field maps
// (ApiUtils::makeField / makeCodeField). Every method completes with its record,
// or with its fallback record when anything fails; none fails towards its caller.
class AuthenticationApi : public ApiClient {
    Q_OBJECT
public:
    using ApiClient::ApiClient;

    void login(const Json &emailField, const Json &passwordField, QObject *context, Done<MainAppResponse> done);
    // The sign-up e-mail step; sent without the cookie.
    void emailAndPhoneRequestOTP(const Json &emailField, QObject *context, Done<RegistrationResponseModel> done);
    // The sign-up password step ("register" in the backend's terms; a C++ keyword
    // here). Sends the cookie under the name "createUserCookie".
    void register_(const Json &passwordField, QObject *context, Done<RegistrationResponseModel> done);
    void validateEmailOTP(const Json &emailField, const Json &codeField, QObject *context,
                          Done<RegistrationResponseModel> done);
    // The first step of a password reset; sent without the cookie.
    void resetPasswordEmailRequestOTP(const Json &emailField, QObject *context,
                                      Done<ResetPasswordResponseModel> done);
    void resetPasswordValidateEmailOTP(const Json &emailField, const Json &codeField, QObject *context,
                                       Done<MainAppResponse> done);
    void resetPasswordCreateNewPassowrd(const Json &passwordField, QObject *context, Done<MainAppResponse> done);
    void changePassword(const Json &passwordField, QObject *context, Done<MainAppResponse> done);
    void addUsername(const Json &usernameField, QObject *context, Done<MainAppResponse> done);
    // Sent in the order price changes, news, promotions.
    void enableNotification(const Json &newsField, const Json &priceChangesField, const Json &promotionsField,
                            QObject *context, Done<MainAppResponse> done);
    void enableBiometrics(const Json &passcodeField, const Json &deviceIdField, QObject *context,
                          Done<MainAppResponse> done);
    void getAppStartPage(QObject *context, Done<MainAppResponse> done);
    // The fallback has no status at all, only its message.
    void resumeSession(const QString &passcode, const QString &token, QObject *context, Done<MainAppResponse> done);
};
