/*
 * Sets a new passcode after the old one is forgotten. UserForgetPasscodeState owns a digits-only
 * PIN field and passes each completed code to the registered UpdateBiometricsViewModel. That view
 * model sends the code as the biometrics passcode setting. On success the new session replaces the
 * old one and the credentials record is saved with the new passcode. The user then moves to the
 * dashboard, or to user-name recovery when the session has no user name.
 */
#include "presentation/screens/user_validation/forget_passcode_view_model.h"

#include "app_shell.h"
#include "bloc/session_cubit.h"
#include "core/service_locator.h"
#include "data/repositories/repository.h"
#include "lang/localization.h"
#include "presentation/common_widgets/pin_field_controller.h"
#include "presentation/screens/general/front_door.h"
#include "presentation/screens/user_validation/passcode_input.h"
#include "utilities/api_utils.h"
#include "utilities/credentials.h"
#include "utilities/dialog_utils.h"
#include "utilities/secure_storage.h"
#include "utilities/toasts.h"

#include <QValidator>

namespace UserValidation {

UpdateBiometricsViewModel::UpdateBiometricsViewModel(Repository *repository, QObject *parent)
    : QObject(parent), m_repository(repository)
{
}

QString UpdateBiometricsViewModel::saveCredentials(const nlohmann::ordered_json &map)
{
    // The record map is stored base64-encoded, and the stored text is returned.
    const QString stored = Utils::base64EncodeString(map);
    Utils::setCredentials(stored);
    return stored;
}

void UpdateBiometricsViewModel::updatePasscode(const QString &passcode)
{
    // Without a repository, or with a code that is not a passcode, nothing is sent and no loading
    // indicator appears.
    if (!m_repository || !PasscodeInput::isPasscode(passcode))
        return;
    const int loading = Utils::showLoading();
    const ApiUtils::Json field =
        ApiUtils::makeField(QStringLiteral("biometrics"), QStringLiteral("passcode"), passcode.toStdString());
    m_repository->customersApi()->updateSetting(field, this, [loading, passcode](MainAppResponse answer) {
        // Status 0 gets a failure toast; any other unsuccessful answer closes the loading
        // indicator silently.
        if (answer.hasStatus(0)) {
            Toasts::failure(answer, Localization::i18n(QStringLiteral("Error updating passcode")));
            Utils::closeLoading(loading);
            return;
        }
        if (!answer.isSuccess()) {
            Utils::closeLoading(loading);
            return;
        }
        auto session = std::make_shared<const Session>(std::move(answer.session));
        if (SessionCubit *cubit = AppShell::sessionCubit())
            cubit->onUpdateSession(session);
        Toasts::success(Localization::i18n(QStringLiteral("Passcode added successfully")));
        Utils::closeLoading(loading);
        // The record pairs the new passcode with the session's wallet type, or empty text when it
        // has none.
        saveCredentials(Utils::CredentialsRecord::toMap(passcode, session->walletType.value_or(QString())));
        FrontDoor::replaceTopRoute(FrontDoor::hasText(session->userName())
                                       ? AppRouter::DashboardRoute
                                       : AppRouter::UserForgetUsermameRoute);
    });
}

} // namespace UserValidation

UserForgetPasscodeState::UserForgetPasscodeState(QObject *parent)
    : QObject(parent), m_passcode(new PinFieldController(this)),
      m_digitsOnly(PasscodeInput::makeDigitsValidator(this))
{
    PasscodeInput::keepDigits(m_passcode);
    m_viewModel = AppShell::registeredViewModel<UserValidation::UpdateBiometricsViewModel>();
    // Without a view model the field still keeps only digits, but a completed code goes nowhere.
    if (!m_viewModel)
        return;
    m_viewModel->setPasscodeController(m_passcode);
    connect(m_passcode, &PinFieldController::completed, this, [this](const QString &code) {
        if (m_viewModel)
            m_viewModel->updatePasscode(code);
    });
}
