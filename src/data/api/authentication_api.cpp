/*
 * Builds the account's sign-in, sign-up, password, profile and session requests, each handed to
 * the inherited request() with an envelope, a second-argument flag, an optional cookie name, a
 * decoder and a fallback record. Sign-up and password reset each reuse one backend operation
 * ("staticCreateUser", "staticResetPassword") for every step, so which step is meant comes only
 * from the fields a call sends. No state is kept between calls, so nothing here enforces the order
 * of a flow's steps.
 */
#include "data/api/authentication_api.h"

namespace {
// This is the shared fallback of the three sign-up calls: status is 0.0 and every other member
// keeps its default.
RegistrationResponseModel registrationFallback()
{
    RegistrationResponseModel r;
    r.status = 0.0;
    return r;
}
} // namespace

void AuthenticationApi::login(const Json &emailField, const Json &passwordField, QObject *context,
                              Done<MainAppResponse> done)
{
    // Of all the calls here, only the two e-mail request steps pass false as the second argument;
    // sign-in passes true and falls back to failure() with no message.
    request(fieldsEnvelope("staticLoginUser", {emailField, passwordField}), true, std::nullopt, context,
            std::move(done), &MainAppResponse::fromJson, MainAppResponse::failure());
}

void AuthenticationApi::emailAndPhoneRequestOTP(const Json &emailField, QObject *context,
                                                Done<RegistrationResponseModel> done)
{
    // The e-mail field alone, with no code or password beside it, is what marks this as the first
    // step of "staticCreateUser".
    request(fieldsEnvelope("staticCreateUser", {emailField}), false, std::nullopt, context, std::move(done),
            &RegistrationResponseModel::fromJson, registrationFallback());
}

void AuthenticationApi::register_(const Json &passwordField, QObject *context, Done<RegistrationResponseModel> done)
{
    // This is the only call in the file that names a cookie ("createUserCookie"). A lone password
    // field selects this step of the same operation.
    request(fieldsEnvelope("staticCreateUser", {passwordField}), true, QStringLiteral("createUserCookie"), context,
            std::move(done), &RegistrationResponseModel::fromJson, registrationFallback());
}

void AuthenticationApi::validateEmailOTP(const Json &emailField, const Json &codeField, QObject *context,
                                         Done<RegistrationResponseModel> done)
{
    // E-mail and code sent together select the validation step of "staticCreateUser".
    request(fieldsEnvelope("staticCreateUser", {emailField, codeField}), true, std::nullopt, context,
            std::move(done), &RegistrationResponseModel::fromJson, registrationFallback());
}

void AuthenticationApi::resetPasswordEmailRequestOTP(const Json &emailField, QObject *context,
                                                     Done<ResetPasswordResponseModel> done)
{
    // The first reset step answers with ResetPasswordResponseModel. The later reset steps decode
    // MainAppResponse, so this fallback is built by hand with status 0.0 and a message.
    ResetPasswordResponseModel fallback;
    fallback.status = 0.0;
    fallback.msg = QStringLiteral("Error occured email otp");
    // Like the sign-up e-mail step, this passes false as the second argument.
    request(fieldsEnvelope("staticResetPassword", {emailField}), false, std::nullopt, context, std::move(done),
            &ResetPasswordResponseModel::fromJson, fallback);
}

void AuthenticationApi::resetPasswordValidateEmailOTP(const Json &emailField, const Json &codeField,
                                                      QObject *context, Done<MainAppResponse> done)
{
    request(fieldsEnvelope("staticResetPassword", {emailField, codeField}), true, std::nullopt, context,
            std::move(done), &MainAppResponse::fromJson,
            MainAppResponse::failure(QStringLiteral("Error occured validation email otp")));
}

void AuthenticationApi::resetPasswordCreateNewPassowrd(const Json &passwordField, QObject *context,
                                                       Done<MainAppResponse> done)
{
    // Sends the same envelope as changePassword (one password field under "staticResetPassword").
    // Only the fallback message differs.
    request(fieldsEnvelope("staticResetPassword", {passwordField}), true, std::nullopt, context, std::move(done),
            &MainAppResponse::fromJson, MainAppResponse::failure(QStringLiteral("Error occured create new password")));
}

void AuthenticationApi::changePassword(const Json &passwordField, QObject *context, Done<MainAppResponse> done)
{
    // The request is identical to resetPasswordCreateNewPassowrd, but the fallback reuses the
    // validation step's message.
    request(fieldsEnvelope("staticResetPassword", {passwordField}), true, std::nullopt, context, std::move(done),
            &MainAppResponse::fromJson, MainAppResponse::failure(QStringLiteral("Error occured validation email otp")));
}

void AuthenticationApi::addUsername(const Json &usernameField, QObject *context, Done<MainAppResponse> done)
{
    // User name, notifications and biometrics all go through "staticUpdateUser". The backend tells
    // them apart only by the fields sent.
    request(fieldsEnvelope("staticUpdateUser", {usernameField}), true, std::nullopt, context, std::move(done),
            &MainAppResponse::fromJson, MainAppResponse::failure(QStringLiteral("Error occured username")));
}

void AuthenticationApi::enableNotification(const Json &newsField, const Json &priceChangesField,
                                           const Json &promotionsField, QObject *context,
                                           Done<MainAppResponse> done)
{
    // The signature takes news first, but this list puts price changes first. Reordering the list
    // changes the fields' order in the request, not which flags are set.
    request(fieldsEnvelope("staticUpdateUser", {priceChangesField, newsField, promotionsField}), true, std::nullopt,
            context, std::move(done), &MainAppResponse::fromJson,
            MainAppResponse::failure(QStringLiteral("Error occured notification enable")));
}

void AuthenticationApi::enableBiometrics(const Json &passcodeField, const Json &deviceIdField, QObject *context,
                                         Done<MainAppResponse> done)
{
    // Passcode and device id travel together in one update.
    request(fieldsEnvelope("staticUpdateUser", {passcodeField, deviceIdField}), true, std::nullopt, context,
            std::move(done), &MainAppResponse::fromJson,
            MainAppResponse::failure(QStringLiteral("Error occured biometrics enable")));
}

void AuthenticationApi::getAppStartPage(QObject *context, Done<MainAppResponse> done)
{
    request(parametersEnvelope("status"), true, std::nullopt, context, std::move(done), &MainAppResponse::fromJson,
            MainAppResponse::failure());
}

void AuthenticationApi::resumeSession(const QString &passcode, const QString &token, QObject *context,
                                      Done<MainAppResponse> done)
{
    // Token and passcode become parameters of the same "status" operation that getAppStartPage
    // sends bare. toStdString turns each into UTF-8.
    Json parameters = Json::object();
    parameters["resumeSession"] = token.toStdString();
    parameters["passcode"] = passcode.toStdString();
    // Built by hand rather than with failure(), so only msg differs from a default-built record.
    MainAppResponse fallback;
    fallback.msg = QStringLiteral("Error occured resume session");
    request(parametersEnvelope("status", std::move(parameters)), true, std::nullopt, context, std::move(done),
            &MainAppResponse::fromJson, fallback);
}
