/*
 * Runs sign-in, the recovery offer for an account being closed, and the log-out, each as an API
 * request behind a loading dialog that every reply closes. A successful sign-in stores the session
 * and credentials first. It then either opens the offer or resets the service locator and replaces
 * the top route. The offer's buttons reach recoverAccount and logout, and LoginState hands the
 * registered instance to the views.
 */
#include "presentation/screens/auth/login_view_model.h"

#include "app_shell.h"
#include "bloc/session_cubit.h"
#include "bloc/session_status.h"
#include "core/build_config.h"
#include "core/service_locator.h"
#include "data/repositories/repository.h"
#include "lang/localization.h"
#include "presentation/routes/app_router.h"
#include "presentation/screens/auth/sign_up/password_rules.h"
#include "presentation/screens/general/front_door.h"
#include "presentation/screens/user_validation/forget_passcode_view_model.h"
#include "utilities/api_utils.h"
#include "utilities/credentials.h"
#include "utilities/dialog_utils.h"
#include "utilities/secure_storage.h"
#include "utilities/toasts.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcLogin, "korvalent.login")

LoginViewModel::LoginViewModel(Repository *repository, QObject *parent)
    : QObject(parent), m_repository(repository), m_passwordVisible(false, [this] { emit passwordVisibleChanged(); })
{
    // The feed is parented to this view model, and passwordCleared reaches its clear, so
    // clearFields empties the view's field too.
    m_passwordFeed = new FieldFeed(this);
    connect(this, &LoginViewModel::passwordCleared, m_passwordFeed, &FieldFeed::clear);
}

QUrl LoginViewModel::recoverAccountPopupSource()
{
    return QUrl(QStringLiteral("qrc:/Korvalent/presentation/screens/auth/RecoverAccountPopup.qml"));
}

// Emits only on a real change, so clearing an already empty e-mail stays silent.
void LoginViewModel::setEmail(const QString &email)
{
    if (email == m_email)
        return;
    m_email = email;
    emit emailChanged();
}

QUrl LoginViewModel::passwordIcon() const
{
    // The icon follows the opposite of the visibility flag.
    return PasswordForm::eyeIcon(!passwordVisible());
}

QString LoginViewModel::emailHint() const
{
    return QString::fromUtf8(BuildConfig::emailHint);
}

void LoginViewModel::setPassword(const QString &password)
{
    m_password = password;
}

void LoginViewModel::clearFields()
{
    setEmail(QString());
    m_password.clear();
    emit passwordCleared();
}

void LoginViewModel::togglePasswordVisible()
{
    // The bloc's callback emits passwordVisibleChanged, which refreshes passwordIcon too.
    m_passwordVisible.onUpdateData(!m_passwordVisible.data());
}

void LoginViewModel::login()
{
    if (!m_repository)
        return;
    // The returned handle is closed on every path of the reply below.
    const int loading = Utils::showLoading();
    // Sent as typed, empty texts too: the backend judges them.
    const ApiUtils::Json email = ApiUtils::makeEmailField(m_email);
    const ApiUtils::Json password = ApiUtils::makePasswordField(m_password);
    m_repository->authenticationApi()->login(email, password, this, [this, loading](MainAppResponse answer) {
        // Status 0 gets a failure toast with "Invalid Credentials!" as its text. Any other
        // unsuccessful answer only closes the loading.
        if (answer.hasStatus(0)) {
            Toasts::failure(answer, Localization::i18n(QStringLiteral("Invalid Credentials!")));
            Utils::closeLoading(loading);
            return;
        }
        if (!answer.isSuccess()) {
            Utils::closeLoading(loading);
            return;
        }
        // The session is stored and the credentials saved before the status check, so the recovery
        // offer opens with the session already in place.
        auto session = std::make_shared<const Session>(answer.session);
        if (SessionCubit *cubit = AppShell::sessionCubit())
            cubit->onUpdateSession(session);
        const std::optional<QString> passcode = session->passcode();
        UserValidation::UpdateBiometricsViewModel::saveCredentials(Utils::CredentialsRecord::toMap(
            passcode.value_or(QString()), session->walletType.value_or(QString())));

        // The status is lower-cased first, so "Deleted" and "DELETED" match too.
        if (session->accountStatus.value_or(QString()).toLower() == QLatin1String("deleted")) {
            qCInfo(lcLogin) << "the account is being closed; offering its recovery";
            Utils::closeLoading(loading);
            openRecoverPopup();
            return;
        }
        Toasts::success(Localization::i18n(answer.msg.value_or(QString())));
        Utils::closeLoading(loading);
        // This view model goes with the reset; what follows uses no member.
        getItInstance().reset();
        // Goes to the dashboard when FrontDoor::hasText accepts the passcode, else to the
        // forget-passcode route. Both branches read only locals.
        FrontDoor::replaceTopRoute(FrontDoor::hasText(passcode) ? AppRouter::DashboardRoute
                                                                : AppRouter::UserForgetPasscodeRoute);
    });
}

void LoginViewModel::openRecoverPopup()
{
    // Closing first means at most one offer is open from this view model.
    closeRecoverPopup();
    m_popup = appRouter()->showDialog(recoverAccountPopupSource(), {},
                                      AppRouter::DialogOptions{QStringLiteral("RecoverAccountPopup"), recoverPopupDim});
}

void LoginViewModel::closeRecoverPopup()
{
    // A handle of 0 stands for no dialog, and resetting it to 0 makes a second close do nothing.
    if (m_popup)
        appRouter()->closeDialog(m_popup);
    m_popup = 0;
}

void LoginViewModel::recoverAccount()
{
    if (!m_repository)
        return;
    const int loading = Utils::showLoading();
    // Sends the password typed for sign-in again. The reply captures no this, since its reset can
    // delete this view model.
    m_repository->customersApi()->recoverAccount(m_password, this, [loading](DeleteAccountResponse answer) {
        // Status 1 resets the locator and goes to the dashboard, status 0 shows an error toast,
        // and any other status only closes the loading.
        if (answer.status == 1) {
            getItInstance().reset();
            FrontDoor::replaceTopRoute(AppRouter::DashboardRoute);
        } else if (answer.status == 0) {
            Toasts::error(Localization::i18n(answer.msg));
        }
        Utils::closeLoading(loading);
    });
}

void LoginViewModel::logout()
{
    if (!m_repository)
        return;
    const int loading = Utils::showLoading();
    m_repository->customersApi()->logout(this, [this, loading](MainAppResponse answer) {
        // A recovery that the log-out's own answer started must not bring the lock
        // screen over sign-in.
        SessionStatus::endSession();
        // Whatever the backend answered, nothing of the session stays on this
        // machine: a failed log-out must not leave a live cookie behind.
        Utils::setCredentials(QString());
        Utils::removeCookie();
        // Only status 0 shows an error; the local clean-up above runs whatever the status.
        if (answer.hasStatus(0))
            Toasts::error(Localization::i18n(answer.msg.value_or(QString())));
        Utils::closeLoading(loading);
        // With the cookie gone the offer's "Log in" could only fail.
        closeRecoverPopup();
    });
}

LoginState::LoginState(QObject *parent) : QObject(parent)
{
    // Taken once; the QPointer reads null after that instance is deleted.
    m_viewModel = AppShell::registeredViewModel<LoginViewModel>();
}
