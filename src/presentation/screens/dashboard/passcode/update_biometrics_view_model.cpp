/*
 * Creates a passcode from the settings. openPasscodeUpdate shows the dialog, and updatePasscode
 * sends the passcode to the customers API as the "passcode" field under "biometrics" while a
 * loading indicator is up. The loading handle kept in m_loading does two jobs: it blocks a second
 * request while one is pending, and it lets the destructor close an indicator that is still
 * showing. On success the returned session replaces the held one, the credentials record is saved
 * and the dialog closes. Both the success and the failure path end with updateAnswered.
 */
#include "presentation/screens/dashboard/passcode/update_biometrics_view_model.h"

#include "app_shell.h"
#include "bloc/session_cubit.h"
#include "data/repositories/repository.h"
#include "lang/localization.h"
#include "presentation/routes/app_router.h"
#include "presentation/screens/user_validation/forget_passcode_view_model.h"
#include "presentation/screens/user_validation/passcode_input.h"
#include "utilities/api_utils.h"
#include "utilities/credentials.h"
#include "utilities/dialog_utils.h"
#include "utilities/toasts.h"

UpdateBiometricsViewModel::UpdateBiometricsViewModel(Repository *repository, QObject *parent)
    : QObject(parent), m_repository(repository)
{
}

UpdateBiometricsViewModel::~UpdateBiometricsViewModel()
{
    // m_loading is non-zero only while a request waits for its answer, because the callback resets
    // it before doing anything else.
    if (m_loading > 0)
        Utils::closeLoading(m_loading);
}

QUrl UpdateBiometricsViewModel::dialogSource()
{
    return QUrl(QStringLiteral("qrc:/Korvalent/presentation/screens/dashboard/passcode/PasscodeUpdateDialog.qml"));
}

int UpdateBiometricsViewModel::openPasscodeUpdate()
{
    return appRouter()->showDialog(dialogSource(), {}, AppRouter::DialogOptions{QStringLiteral("PasscodeUpdate"), 0.2});
}

void UpdateBiometricsViewModel::updatePasscode(int dialogHandle, const QString &passcode)
{
    // Drops the call when there is no repository, when the text is not a passcode, or while an
    // earlier request is pending, so a double tap sends only one request.
    if (!m_repository || !PasscodeInput::isPasscode(passcode) || m_loading > 0)
        return;
    const int loading = Utils::showLoading();
    m_loading = loading;
    const ApiUtils::Json field =
        ApiUtils::makeField(QStringLiteral("biometrics"), QStringLiteral("passcode"), passcode.toStdString());
    m_repository->customersApi()->updateSetting(field, this, [this, loading, dialogHandle, passcode](MainAppResponse answer) {
        // Cleared first, so that a new attempt is possible after either path below, including
        // failure.
        m_loading = 0;
        // An answer with status 0 gets a failure toast with the given fallback text; any other
        // unsuccessful answer only closes the indicator and signals.
        if (answer.hasStatus(0))
            Toasts::failure(answer, Localization::i18n(QStringLiteral("Error updating passcode")));
        if (!answer.isSuccess()) {
            Utils::closeLoading(loading);
            emit updateAnswered();
            return;
        }
        // The answer's session is moved into one shared const Session, so the cubit and the
        // credentials record below read the same object.
        auto session = std::make_shared<const Session>(std::move(answer.session));
        if (SessionCubit *cubit = AppShell::sessionCubit())
            cubit->onUpdateSession(session);
        Toasts::success(Localization::i18n(QStringLiteral("Passcode added successfully")));
        Utils::closeLoading(loading);
        // A session without a wallet type is recorded as "Centralized".
        saveCredentials(Utils::CredentialsRecord::toMap(passcode,
                                                        session->walletType.value_or(QStringLiteral("Centralized"))));
        appRouter()->closeDialog(dialogHandle);
        emit updateAnswered();
    });
}

QString UpdateBiometricsViewModel::saveCredentials(const nlohmann::ordered_json &record)
{
    // Delegates to the class of the same name in the UserValidation namespace and returns its
    // result unchanged.
    return UserValidation::UpdateBiometricsViewModel::saveCredentials(record);
}
