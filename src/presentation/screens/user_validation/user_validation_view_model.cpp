/*
 * Runs the passcode lock screen. A state object built for each opening wires a fresh pin field to
 * the shared view model. The view model compares a finished passcode with the session's passcode
 * or the stored record's, then routes to the dashboard, the user-name page or sign-in. With no
 * live session, a match resumes the session through the backend with a token built from the
 * cookie. A wrong passcode shakes the field and starts a timer on the view model's clock that
 * clears the field a second later.
 */
#include "presentation/screens/user_validation/user_validation_view_model.h"

#include "app_shell.h"
#include "bloc/lang_cubit.h"
#include "bloc/session_cubit.h"
#include "bloc/session_status.h"
#include "core/service_locator.h"
#include "data/repositories/repository.h"
#include "lang/localization.h"
#include "presentation/common_widgets/control_rules.h"
#include "presentation/common_widgets/pin_field_controller.h"
#include "presentation/screens/general/front_door.h"
#include "presentation/screens/user_validation/passcode_input.h"
#include "utilities/api_utils.h"
#include "utilities/credentials.h"
#include "utilities/dialog_utils.h"
#include "utilities/secure_storage.h"
#include "utilities/toasts.h"

#include <QLoggingCategory>
#include <QTimer>
#include <QValidator>

Q_LOGGING_CATEGORY(lcLock, "korvalent.lock")

UserValidationViewModel::UserValidationViewModel(Repository *repository, QObject *parent)
    : QObject(parent), m_repository(repository), m_wrongPasscode(false, [this] { emit wrongPasscodeChanged(); }),
      m_clock(UiClock::system())
{
}

UserValidationViewModel::~UserValidationViewModel()
{
    // Cancels a pending reset so the clock never runs the lambda that captures this after
    // destruction.
    cancelReset();
}

bool UserValidationViewModel::hasStoredPasscode() const
{
    const std::optional<Utils::CredentialsRecord> record = Utils::CredentialsRecord::decode(m_storedCredentials);
    return record && record->canUnlock();
}

void UserValidationViewModel::setClock(UiClock *clock)
{
    // A pending token belongs to the old clock, so it is cancelled there before switching; null
    // falls back to the system clock.
    cancelReset();
    m_clock = clock ? clock : UiClock::system();
}

void UserValidationViewModel::setPasscodeController(PinFieldController *controller)
{
    // The reset lambda reads the controller when it fires, so a reset left from the last opening
    // would otherwise clear the new, empty field.
    cancelReset();
    m_passcodeController = controller;
}

QString UserValidationViewModel::resumptionToken(const QString &cookie, const QDateTime &utc)
{
    return Utils::generateTimeToken(cookie, utc);
}

// Both possible changes run after the current event-loop turn. Example: stored "en_us" with
// "ar_AE" current builds "en_US" and, if supported, switches to it; stored "ar_ae" with "ar_AE"
// current does nothing.
void UserValidationViewModel::checkUserLanguage(const Session &session)
{
    const LangCubit *lang = AppShell::langCubit();
    const QString current = lang ? lang->locale() : Localization::currentLocale();
    const std::optional<QString> stored = session.preferredLanguage();
    // A profile with no language receives the app's current locale through updateLanguage.
    if (!FrontDoor::hasText(stored)) {
        QTimer::singleShot(0, this, [this, current] { updateLanguage(current); });
        return;
    }
    // Compared with the lower-case text, so a profile language written as the
    // locale text ("ar_AE") is applied again at every opening; that is harmless.
    if (*stored == current.toLower())
        return;
    const QStringList parts = stored->split(QLatin1Char('_'));
    const QString locale = parts.first() + QLatin1Char('_') + parts.last().toUpper();
    if (!Localization::supportedLocales().contains(locale)) {
        qCInfo(lcLock) << "the profile names a language the client does not have; the current one stays";
        return;
    }
    QTimer::singleShot(0, this, [code = *stored, locale] { Utils::changeLanguage(code, locale); });
}

// Sends the locale as the profile's preferred language; on failure only the loading indicator is
// closed, and no error is shown.
void UserValidationViewModel::updateLanguage(const QString &locale)
{
    if (!m_repository)
        return;
    const int loading = Utils::showLoading();
    const ApiUtils::Json field =
        ApiUtils::makeField(QStringLiteral("language"), QStringLiteral("preferred_language"), locale.toStdString());
    m_repository->customersApi()->updateSetting(field, this, [loading](MainAppResponse answer) {
        if (answer.isSuccess()) {
            if (SessionCubit *cubit = AppShell::sessionCubit())
                cubit->onUpdateSession(std::move(answer.session));
        }
        Utils::closeLoading(loading);
    });
}

void UserValidationViewModel::complete(const QString &passcode, const Session &remembered)
{
    // Checks run in order: format, then the live session's passcode, then the stored record. A
    // text that is not six digits never reaches either comparison.
    if (!PasscodeInput::isPasscode(passcode)) {
        showWrongPasscode();
        return;
    }
    if (SessionStatus::isActive()) {
        const std::optional<QString> expected = remembered.passcode();
        if (!FrontDoor::hasText(expected)) {
            sendToSignIn();
            return;
        }
        if (passcode != *expected) {
            showWrongPasscode();
            return;
        }
        // A matched live session goes to the dashboard when it has a user name, and otherwise to
        // the missing-user-name page.
        FrontDoor::replaceAllRoutes(FrontDoor::hasText(remembered.userName())
                                       ? AppRouter::DashboardRoute
                                       : AppRouter::UserForgetUsermameRoute);
        return;
    }
    // hasStoredPasscode decodes the same text, so when it returns true the decode in the
    // comparison below yields a record.
    if (!hasStoredPasscode()) {
        sendToSignIn();
        return;
    }
    if (passcode != Utils::CredentialsRecord::decode(m_storedCredentials)->value) {
        showWrongPasscode();
        return;
    }
    resumeSession();
}

void UserValidationViewModel::sendToSignIn()
{
    qCInfo(lcLock) << "nothing to compare the passcode with; on to sign-in";
    FrontDoor::replaceAllRoutes(AppRouter::AuthRoute);
}

void UserValidationViewModel::showWrongPasscode()
{
    // Each wrong passcode restarts the full delay: two wrong entries half a second apart clear the
    // field one second after the second one.
    setWrongPasscode(true);
    if (m_passcodeController)
        m_passcodeController->shake();
    cancelReset();
    m_reset = m_clock->start(wrongPasscodeResetMs, [this] {
        // Zeroed first, so a later cancelReset does not try to cancel a token that has already
        // fired.
        m_reset = 0;
        if (m_passcodeController)
            m_passcodeController->reset();
        emit focusRequested();
        setWrongPasscode(false);
    });
}

void UserValidationViewModel::cancelReset()
{
    // Token 0 means no reset is pending.
    if (m_reset) {
        m_clock->cancel(m_reset);
        m_reset = 0;
    }
}

void UserValidationViewModel::fieldTapped()
{
    // A pending reset is cancelled only while the wrong look shows; in every case the flag ends
    // false.
    if (wrongPasscode()) {
        // The pending reset would otherwise wipe what is typed next.
        cancelReset();
        if (m_passcodeController)
            m_passcodeController->reset();
    }
    setWrongPasscode(false);
}

void UserValidationViewModel::resumeSession()
{
    if (!m_repository)
        return;
    const int loading = Utils::showLoading();
    // The passcode is read before the cookie is fetched. The token takes the time at which the
    // cookie arrives, and a missing cookie gives an empty string.
    const QString passcode = m_passcodeController ? m_passcodeController->text() : QString();
    Utils::getCookie(this, [this, loading, passcode](std::optional<QString> cookie) {
        const QString token = resumptionToken(cookie.value_or(QString()), QDateTime::currentDateTimeUtc());
        m_repository->authenticationApi()->resumeSession(passcode, token, this, [loading](MainAppResponse answer) {
            if (answer.isSuccess()) {
                if (SessionCubit *cubit = AppShell::sessionCubit())
                    cubit->onUpdateSession(std::move(answer.session));
                getItInstance().reset();
                // A lock screen that the recovery pushed covers the expired session's
                // dashboard and dialogs, bound to the view models just dropped: every
                // way out of the lock screen leaves its new page alone on the stack.
                FrontDoor::replaceAllRoutes(AppRouter::DashboardRoute);
            } else if (answer.transportFailure) {
                // Nothing was refused: the session stays for the next try.
                qCInfo(lcLock) << "the session could not be resumed: no answer";
                Toasts::error(Toasts::connectionFailureText());
            } else {
                qCInfo(lcLock) << "the session could not be resumed; signing out of it";
                // A refusal that reads as an expired session has started a recovery
                // of its own; it must not bring the lock screen back over sign-in.
                SessionStatus::endSession();
                // The stored record and the cookie are emptied, so the next opening finds nothing
                // to compare and leaves for sign-in.
                Utils::setCredentials(QString());
                Utils::removeCookie();
                FrontDoor::replaceAllRoutes(AppRouter::AuthRoute);
            }
            Utils::closeLoading(loading);
        });
    });
}

void UserValidationViewModel::logout(const QString &walletType)
{
    Q_UNUSED(walletType)
    const int loading = Utils::showLoading();
    // Everything the lambda does is local, so it runs whether or not the backend answered.
    const auto leave = [] {
        // A recovery that the log-out's own answer started must not bring the lock
        // screen back over the onboarding.
        SessionStatus::endSession();
        // Whatever the backend said, nothing of the session stays on this machine.
        Utils::setCredentials(QString());
        Utils::removeCookie();
        FrontDoor::replaceAllRoutes(AppRouter::OnboardRoute);
        Toasts::success(Localization::i18n(QStringLiteral("logout successfully")));
    };
    // With a timed-out session, or no repository, the backend is not asked; otherwise the answer
    // is awaited, and a success shows its own toast before leave's.
    if (SessionStatus::value() == QLatin1String(SessionStatus::timeout) || !m_repository) {
        Utils::closeLoading(loading);
        leave();
        return;
    }
    m_repository->customersApi()->logout(this, [loading, leave](MainAppResponse answer) {
        if (answer.isSuccess())
            Toasts::success(Localization::i18n(QStringLiteral("Logged out")));
        leave();
        Utils::closeLoading(loading);
    });
}

UserValidationState::UserValidationState(QObject *parent)
    : QObject(parent), m_passcode(new PinFieldController(this)),
      m_digitsOnly(PasscodeInput::makeDigitsValidator(this))
{
    PasscodeInput::keepDigits(m_passcode);
    m_viewModel = AppShell::registeredViewModel<UserValidationViewModel>();
    SessionCubit *cubit = AppShell::sessionCubit();
    m_session = cubit ? cubit->sessionPtr() : std::make_shared<const Session>();
    // A locale change makes QML read the greeting again through textsChanged.
    connect(ControlRules::instance(), &ControlRules::localeChanged, this, &UserValidationState::textsChanged);
    if (!m_viewModel)
        return;
    m_viewModel->setPasscodeController(m_passcode);
    // The view model is shared between openings, so a flag or text left from the previous opening
    // is cleared here.
    m_viewModel->setWrongPasscode(false);
    m_passcode->reset();
    // A finished field is compared with the snapshot, not with whatever session is current when
    // the sixth digit arrives.
    connect(m_passcode, &PinFieldController::completed, this, [this](const QString &code) {
        if (m_viewModel)
            m_viewModel->complete(code, *m_session);
    });
    connect(m_viewModel, &UserValidationViewModel::focusRequested, m_passcode, &PinFieldController::takeKeyboardBack);
    if (SessionStatus::isActive())
        m_viewModel->checkUserLanguage(*m_session);
    // Runs last, once the controller and view model are wired, because it may hand the view model
    // a record or leave for sign-in.
    checkSomethingToCompare();
}

void UserValidationState::checkSomethingToCompare()
{
    const auto leaveForSignIn = [] {
        // Acts only while the lock screen is still on top, so a page shown since then is left
        // alone.
        if (appRouter()->isOnTop(AppRouter::UserValidationRoute)) {
            qCInfo(lcLock) << "the lock screen has nothing to compare a passcode with; on to sign-in";
            FrontDoor::replaceAllRoutes(AppRouter::AuthRoute);
        }
    };
    if (SessionStatus::isActive()) {
        // Deferred to the next event-loop turn, so the route change does not run inside this
        // constructor.
        if (!FrontDoor::hasText(m_session->passcode()))
            QTimer::singleShot(0, this, leaveForSignIn);
        return;
    }
    // The record is read again: the text handed over earlier may belong to a
    // record that has been emptied since (a log-out, a failed resumption).
    Utils::getCredentials(this, [this, leaveForSignIn](std::optional<QString> stored) {
        // The stored text is Base64, so it is decoded before the record is parsed; the view model
        // keeps the decoded form.
        const QString decoded = stored ? Utils::base64DecodeString(*stored) : QString();
        const std::optional<Utils::CredentialsRecord> record = Utils::CredentialsRecord::decode(decoded);
        if (record && record->canUnlock()) {
            if (m_viewModel)
                m_viewModel->setStoredCredentials(decoded);
            return;
        }
        // A record that cannot unlock is also cleared on the view model, so complete would send
        // the user to sign-in.
        if (m_viewModel)
            m_viewModel->setStoredCredentials(QString());
        leaveForSignIn();
    });
}

QString UserValidationState::greeting() const
{
    // Reads the snapshot of the session but the current status, so a session that ended while the
    // screen was open drops the name.
    return greetingFor(*m_session, SessionStatus::isActive());
}

QString UserValidationState::greetingFor(const Session &remembered, bool active)
{
    // Example: an active session with user name "abc" gives "Welcome back", a line break, a blank,
    // then "abc" and the suffix; when inactive, only the first three.
    QString text = Localization::i18n(QStringLiteral("Welcome back")) + QStringLiteral("\n ");
    const std::optional<QString> name = remembered.userName();
    if (active && FrontDoor::hasText(name))
        text += *name + QStringLiteral(".korvalent");
    return text;
}

void UserValidationState::tapped()
{
    // Once the view model is gone the guarded pointer is null and the tap does nothing; logOut
    // below works the same way.
    if (m_viewModel)
        m_viewModel->fieldTapped();
}

void UserValidationState::logOut(const QString &walletType)
{
    if (m_viewModel)
        m_viewModel->logout(walletType);
}
