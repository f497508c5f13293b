/*
 * Drives sign-up's pages in order. First the e-mail page with domain suggestions and the terms
 * check, then the code request and check, then the password and registration. An automatic sign-in
 * runs once the create-passcode page opens, followed by the passcode repeat and its registration.
 * Each request shows a tracked loading dialog and answers by status with toasts and a pager move
 * through moveSignUp; it then closes the dialog and emits requestFinished with an operation name.
 * The first passcode lives in the pager's controller and value, which the repeat step compares
 * against.
 */
#include "presentation/screens/auth/sign_up/register_view_model.h"

#include "app_shell.h"
#include "bloc/session_cubit.h"
#include "core/build_config.h"
#include "core/service_locator.h"
#include "data/repositories/repository.h"
#include "lang/localization.h"
#include "presentation/common_widgets/pin_field_controller.h"
#include "presentation/screens/auth/auth_view_model.h"
#include "presentation/screens/user_validation/forget_passcode_view_model.h"
#include "presentation/screens/user_validation/passcode_input.h"
#include "utilities/api_utils.h"
#include "utilities/credentials.h"
#include "utilities/format_utils.h"
#include "utilities/system_actions.h"
#include "utilities/toasts.h"

#include <QPointer>
#include <QTimer>

namespace {
// The name sent with requestFinished after the e-mail, code and registration requests.
const QString kRegistrationOperation = QStringLiteral("staticCreateUser");
} // namespace

RegisterViewModel::RegisterViewModel(Repository *repository, AuthViewModel *authViewModel, QObject *parent)
    : EmailCodeViewModel(repository, authViewModel, parent), m_emailDomainSuffixes(emailDomainSuffixes()),
      m_suggestionsVisibleBloc(false, [this] { emit suggestionsVisibleBlocChanged(); }),
      m_emailSuggestionsBloc(QStringList(), [this] { emit emailSuggestionsBlocChanged(); }),
      m_termsAcceptedBloc(false, [this] { emit termsAcceptedBlocChanged(); }),
      m_confirmPasscodeController(new PinFieldController(this)), m_emailFeed(new FieldFeed(this)),
      m_passcodeMismatchBloc(false, [this] { emit passcodeMismatchBlocChanged(); })
{
    // The repeat entry keeps digits only, as the first entry does.
    PasscodeInput::keepDigits(m_confirmPasscodeController);
    // A chosen suggestion rewrites the field's text through the feed.
    connect(this, &RegisterViewModel::emailReplaced, m_emailFeed, &FieldFeed::replace);
    connect(m_confirmPasscodeController, &PinFieldController::completed, this,
            &RegisterViewModel::repeatPasscodeCompleted);
}

// Traced: " x.test ; @y.test;;" gives "@x.test" and "@y.test". Parts are split on ';' and trimmed,
// empty ones are dropped, and '@' is added where it is missing.
QStringList RegisterViewModel::emailDomainSuffixes()
{
    QStringList suffixes;
    const QStringList domains = QString::fromUtf8(BuildConfig::emailDomains).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString domain : domains) {
        domain = domain.trimmed();
        if (domain.isEmpty())
            continue;
        suffixes.append(domain.startsWith(QLatin1Char('@')) ? domain : QLatin1Char('@') + domain);
    }
    return suffixes;
}

void RegisterViewModel::moveSignUp(int page, int durationMs)
{
    // Without a pager (the QPointer has gone null) the move is skipped.
    if (m_authViewModel)
        m_authViewModel->moveSignUp(page, durationMs);
}

void RegisterViewModel::goBackFromCode()
{
    moveSignUp(0, AuthViewModel::goBackMs);
}

void RegisterViewModel::openEmailPage()
{
    // The e-mail page opened: the address and its error are cleared, and every suffix is offered.
    setEmail(QString());
    setEmailError(std::nullopt);
    m_emailSuggestionsBloc.onUpdateData(m_emailDomainSuffixes);
}

void RegisterViewModel::onEmailFieldValueChange(const QString &text)
{
    setEmail(text);
    if (!text.isEmpty() && text.contains(QLatin1Char('@'))) {
        m_suggestionsVisibleBloc.onUpdateData(true);
        // The part after the last '@' filters by contains, not by prefix. "a@" gives an empty
        // part, which every suffix contains, so all are offered. When nothing matches, the list is
        // hidden and keeps its previous suggestions.
        const QString domainPart = text.mid(text.lastIndexOf(QLatin1Char('@')) + 1);
        QStringList matching;
        for (const QString &suffix : m_emailDomainSuffixes) {
            if (suffix.contains(domainPart))
                matching.append(suffix);
        }
        if (!matching.isEmpty())
            m_emailSuggestionsBloc.onUpdateData(matching);
        else
            m_suggestionsVisibleBloc.onUpdateData(false);
    } else {
        m_suggestionsVisibleBloc.onUpdateData(false);
    }
    // A complete valid address hides the list whatever the filter found.
    if (ExtString::isValidEmail(text))
        m_suggestionsVisibleBloc.onUpdateData(false);
}

void RegisterViewModel::updateEmailControllerValue(const QString &suffix)
{
    const QString current = email();
    const qsizetype at = current.indexOf(QLatin1Char('@'));
    // Keeps the text before the first '@', or all of it when there is none, and appends the
    // suffix. The length sent with emailReplaced puts the cursor at the end.
    const QString replaced = (at < 0 ? current : current.left(at)) + suffix;
    setEmail(replaced);
    m_suggestionsVisibleBloc.onUpdateData(false);
    emit emailReplaced(replaced, int(replaced.size()));
}

void RegisterViewModel::emailSubmitted()
{
    m_suggestionsVisibleBloc.onUpdateData(false);
}

void RegisterViewModel::setTermsAccepted(bool accepted)
{
    m_termsAcceptedBloc.onUpdateData(accepted);
}

void RegisterViewModel::openPrivacyPolicy()
{
    Utils::launchURL(QString::fromUtf8(BuildConfig::webUrl) + QStringLiteral("/privacy-policy"));
}

void RegisterViewModel::openTermsOfService()
{
    Utils::launchURL(QString::fromUtf8(BuildConfig::webUrl) + QStringLiteral("/terms-and-services"));
}

void RegisterViewModel::continueWithEmail()
{
    // The address check comes before the terms check, so an invalid address shows the field error
    // even while the terms are unaccepted.
    if (!ExtString::isValidEmail(email())) {
        setEmailError(QStringLiteral("Invalid Email Address"));
        return;
    }
    setEmailError(std::nullopt);
    if (termsAccepted())
        emailAndPhoneRequestOTP();
    else
        toast(Localization::i18n(QStringLiteral("Please read and accept privacy policy and terms of service to proceed")),
              ToastKind::warning);
}

void RegisterViewModel::emailAndPhoneRequestOTP()
{
    const int loading = showLoading();
    m_repository->authenticationApi()->emailAndPhoneRequestOTP(
        ApiUtils::makeEmailField(email()), this, [this, loading](const RegistrationResponseModel &answer) {
            // Status 0.75: each otp entry is toasted, a status 0 entry as an error and any other
            // as a success, and any status 0 entry keeps the page. Status 0 shows the translated
            // message; other statuses only close the dialog.
            if (answer.status == 0.75) {
                bool refused = false;
                for (const OtpModel &otp : answer.otps) {
                    refused = refused || otp.status == 0;
                    if (otp.status != 0)
                        toast(Localization::i18n(otp.msg), ToastKind::success);
                    else
                        Toasts::error(Localization::i18n(otp.msg));
                }
                if (!refused)
                    moveSignUp(1);
            } else if (answer.status == 0) {
                Toasts::error(translatedMessage(answer.msg).value_or(QString()));
            }
            closeLoading(loading);
            emit requestFinished(kRegistrationOperation);
        });
}

void RegisterViewModel::validateEmailOTP(const QString &code)
{
    const int loading = showLoading();
    m_repository->authenticationApi()->validateEmailOTP(
        ApiUtils::makeEmailField(email()), ApiUtils::makeCodeField(email(), code), this,
        [this, loading](const RegistrationResponseModel &answer) {
            // 0.75 toasts each message and turns the cells red. 0.9 moves to page 2. A transport
            // failure shows the connection text. Any other answer only closes the dialog.
            const bool refused = answer.status == 0.75;
            if (refused) {
                for (const OtpModel &otp : answer.otps)
                    Toasts::error(Localization::i18n(otp.msg));
                setOtpError(true);
            } else if (answer.status == 0.9) {
                moveSignUp(2);
            } else if (answer.transportFailure) {
                Toasts::error(Toasts::connectionFailureText());
            }
            closeLoading(loading);
            // The keyboard goes back to the cells only after the dialog is closed.
            if (refused)
                codeFieldTakesKeyboardBack();
            emit requestFinished(kRegistrationOperation);
        });
}

void RegisterViewModel::continueWithPassword()
{
    // submit judges the rules and the confirmation and sets the error look itself when it fails.
    if (passwordForm()->submit())
        register_();
}

void RegisterViewModel::register_()
{
    const int loading = showLoading();
    m_repository->authenticationApi()->register_(
        ApiUtils::makePasswordField(password()), this, [this, loading](const RegistrationResponseModel &answer) {
            // Status 1 moves to page 3. 0.75 toasts each otp message and returns to page 1. 0
            // shows the translated message.
            if (answer.status == 1) {
                moveSignUp(3);
            } else if (answer.status == 0.75) {
                for (const OtpModel &otp : answer.otps)
                    Toasts::error(Localization::i18n(otp.msg));
                moveSignUp(1);
            } else if (answer.status == 0) {
                Toasts::error(translatedMessage(answer.msg).value_or(QString()));
            }
            closeLoading(loading);
            emit requestFinished(kRegistrationOperation);
        });
}

// Gives the pager's first-entry controller, creating it on the first open and resetting it on
// later ones. Returns null without a pager.
PinFieldController *RegisterViewModel::openCreatePasscodePage(RegisterViewModel *viewModel, AuthViewModel *authViewModel)
{
    if (!authViewModel)
        return nullptr;
    PinFieldController *controller = authViewModel->passcodeController();
    if (!controller) {
        // Parented to the pager, so the controller lives as long as the pager, not this view
        // model.
        controller = new PinFieldController(authViewModel);
        authViewModel->setPasscodeController(controller);
        // Six digits only: the lock screen compares digits, so any other
        // character would lock the new user out.
        PasscodeInput::keepDigits(controller);
        QPointer<AuthViewModel> auth(authViewModel);
        // The pager is guarded by a QPointer, and codes that fail isPasscode are ignored. A valid
        // code is stored as the passcode value and page 4 follows.
        connect(controller, &PinFieldController::completed, authViewModel, [auth](const QString &code) {
            if (!auth || !PasscodeInput::isPasscode(code))
                return;
            auth->setPasscodeValue(code);
            auth->moveSignUp(4);
        });
    } else {
        controller->reset();
    }
    if (viewModel) {
        // Once the page has opened.
        QTimer::singleShot(0, viewModel, &RegisterViewModel::login);
    }
    return controller;
}

void RegisterViewModel::login()
{
    const int loading = showLoading();
    m_repository->authenticationApi()->login(
        ApiUtils::makeEmailField(email()), ApiUtils::makePasswordField(password()), this,
        [this, loading](const MainAppResponse &answer) {
            // Status 0 shows a failure toast with a fallback text. Success updates the session.
            // For an account status of "deleted", compared case-insensitively, the toast and the
            // reset are skipped and the request ends like any other answer.
            if (answer.hasStatus(0)) {
                Toasts::failure(answer, Localization::i18n(QStringLiteral("Invalid Credentials!")));
            } else if (answer.isSuccess()) {
                if (SessionCubit *cubit = AppShell::sessionCubit())
                    cubit->onUpdateSession(answer.session);
                const bool deleted =
                    answer.session.accountStatus.value_or(QString()).toLower() == QLatin1String("deleted");
                if (!deleted) {
                    toast(translatedMessage(answer.msg), ToastKind::success);
                    // Closed and announced before the reset, which drops this view model.
                    closeLoading(loading);
                    emit requestFinished(QStringLiteral("staticLoginUser"));
                    // Drops this view model too (later); pages already open keep what they hold.
                    getItInstance().reset();
                    return;
                }
            }
            closeLoading(loading);
            emit requestFinished(QStringLiteral("staticLoginUser"));
        });
}

void RegisterViewModel::openRepeatPasscodePage()
{
    // The repeat page opened: an empty second entry.
    m_confirmPasscodeController->reset();
}

void RegisterViewModel::repeatPasscodeCompleted(const QString &code)
{
    // An incomplete or non-digit code is ignored.
    if (!PasscodeInput::isPasscode(code))
        return;
    // With no pager or a different code, the mismatch look shows, and the cells take the keyboard
    // back with their digits kept.
    if (m_authViewModel && code == m_authViewModel->passcodeValue()) {
        addPasscodeRegistration();
        return;
    }
    m_passcodeMismatchBloc.onUpdateData(true);
    m_confirmPasscodeController->takeKeyboardBack();
}

void RegisterViewModel::addPasscodeRegistration()
{
    const int loading = showLoading();
    QString passcode;
    if (m_authViewModel)
        passcode = m_authViewModel->passcodeController() ? m_authViewModel->passcodeController()->text()
                                                          : m_authViewModel->passcodeValue();
    Utils::setBiometricType();
    const QString deviceId = Utils::getDeviceId();
    const Json passcodeField =
        ApiUtils::makeField(QStringLiteral("biometrics"), QStringLiteral("passcode"), passcode.toStdString());
    const Json deviceIdField = ApiUtils::makeField(QStringLiteral("device_id"), QStringLiteral("device_id"),
                                                   deviceId.isEmpty() ? Json() : Json(deviceId.toStdString()));
    m_repository->authenticationApi()->enableBiometrics(
        passcodeField, deviceIdField, this, [this, loading, passcode](const MainAppResponse &answer) {
            if (answer.isSuccess()) {
                if (SessionCubit *cubit = AppShell::sessionCubit())
                    cubit->onUpdateSession(answer.session);
                // On success the session is updated, page 5 follows, and the passcode is saved
                // with the session's wallet type. Status 0 toasts the message.
                moveSignUp(5);
                UserValidation::UpdateBiometricsViewModel::saveCredentials(
                    Utils::CredentialsRecord::toMap(passcode, answer.session.walletType.value_or(QString())));
            } else if (answer.hasStatus(0)) {
                Toasts::error(translatedMessage(answer.msg).value_or(QString()));
            }
            closeLoading(loading);
            emit requestFinished(QStringLiteral("staticUpdateUser"));
        });
}
