/*
 * Runs the settings' passcode change through three dialogs. checkCurrentPasscode compares the
 * current entry with the session's passcode and either opens the next dialog or shows an error
 * that a UiClock timer clears after errorResetMs. newPasscodeEntered keeps the new code, and
 * checkConfirmation compares the confirmation with it before updatePasscode sends it to the
 * backend. A successful answer replaces the session and writes the credentials record. Each
 * dialog's entry is held through a QPointer, so a closed dialog leaves null, and each use checks
 * it.
 */
#include "presentation/screens/dashboard/passcode/passcode_view_model.h"

#include "app_shell.h"
#include "bloc/session_cubit.h"
#include "data/repositories/repository.h"
#include "lang/localization.h"
#include "presentation/common_widgets/pin_field_controller.h"
#include "presentation/routes/app_router.h"
#include "presentation/screens/dashboard/settings/settings_view_model.h"
#include "presentation/screens/user_validation/forget_passcode_view_model.h"
#include "presentation/screens/user_validation/passcode_input.h"
#include "utilities/api_utils.h"
#include "utilities/credentials.h"
#include "utilities/toasts.h"

namespace {

QUrl passcodeDialog(const char *file)
{
    return QUrl(QStringLiteral("qrc:/Korvalent/presentation/screens/dashboard/passcode/") + QString::fromUtf8(file));
}

int showPasscodeDialog(const QUrl &source, const QString &name, const QVariantMap &properties = {})
{
    // Every dialog of the change opens with the same options; only its name differs.
    return appRouter()->showDialog(source, properties, AppRouter::DialogOptions{name, 0.2});
}

} // namespace

PasscodeViewModel::PasscodeViewModel(Repository *repository, QObject *parent)
    : QObject(parent), m_repository(repository), m_clock(UiClock::system()),
      m_passcodeMismatchBloc(false, [this] { emit passcodeMismatchChanged(); }),
      m_passcodeErrorBloc(false, [this] { emit passcodeErrorChanged(); })
{
}

PasscodeViewModel::~PasscodeViewModel()
{
    // A pending reset must not fire on a destroyed object.
    cancelReset();
}

void PasscodeViewModel::setClock(UiClock *clock)
{
    // The reset is cancelled on the old clock first, because the token belongs to it; a null clock
    // falls back to the system clock.
    cancelReset();
    m_clock = clock ? clock : UiClock::system();
}

QUrl PasscodeViewModel::currentPasscodeSource()
{
    return passcodeDialog("CurrentPasscodeDialog.qml");
}

QUrl PasscodeViewModel::newPasscodeSource()
{
    return passcodeDialog("NewPasscodeDialog.qml");
}

QUrl PasscodeViewModel::confirmNewPasscodeSource()
{
    return passcodeDialog("ConfirmNewPasscodeDialog.qml");
}

int PasscodeViewModel::openCurrentPasscode(CurrentPasscodeType type)
{
    // The type goes to QML as an int for the dialog's type property.
    return showPasscodeDialog(currentPasscodeSource(), QStringLiteral("CurrentPasscode"),
                              {{QStringLiteral("type"), int(type)}});
}

void PasscodeViewModel::setCurrentPasscodeController(PinFieldController *controller)
{
    m_currentPasscodeController = controller;
}

void PasscodeViewModel::setNewPasscodeController(PinFieldController *controller)
{
    m_newPasscodeController = controller;
    // A new dialog drops the code of an earlier, unfinished change.
    m_newPasscode.clear();
}

void PasscodeViewModel::setConfirmPasscodeController(PinFieldController *controller)
{
    m_confirmPasscodeController = controller;
}

void PasscodeViewModel::checkCurrentPasscode(int dialogHandle, CurrentPasscodeType type)
{
    const SessionCubit *cubit = AppShell::sessionCubit();
    // With no session cubit, or no passcode in the session, nothing matches, so every attempt is
    // an error.
    const std::optional<QString> passcode = cubit ? cubit->session().passcode() : std::nullopt;
    const QString typed = m_currentPasscodeController ? m_currentPasscodeController->text() : QString();
    if (passcode && *passcode == typed) {
        appRouter()->closeDialog(dialogHandle);
        // The passcode type goes on to the new-passcode dialog; any other type opens the
        // change-password dialog.
        if (type == CurrentPasscodeType::passcode)
            showPasscodeDialog(newPasscodeSource(), QStringLiteral("NewPasscode"));
        else
            appRouter()->showDialog(SettingsViewModel::changePasswordDialogSource(), {},
                                    AppRouter::DialogOptions{QStringLiteral("ChangePassword"), 0.2});
        return;
    }
    m_passcodeErrorBloc.onUpdateData(true);
    if (m_currentPasscodeController)
        m_currentPasscodeController->shake();
    // Each wrong entry restarts the window: a second miss at 600 ms moves the reset from 1000 ms
    // to 1600 ms.
    cancelReset();
    m_reset = m_clock->start(errorResetMs, [this] {
        // The token has fired, so it is cleared before anything else.
        m_reset = 0;
        if (m_currentPasscodeController)
            m_currentPasscodeController->reset();
        emit currentPasscodeFocusRequested();
        m_passcodeErrorBloc.onUpdateData(false);
    });
}

void PasscodeViewModel::currentPasscodeTapped()
{
    // The message goes at once; the entry is still emptied when the second ends.
    m_passcodeErrorBloc.onUpdateData(false);
}

void PasscodeViewModel::currentPasscodeClosed()
{
    // A reset still to come belongs to the dialog that went: the next opening
    // starts without the error look.
    cancelReset();
    if (passcodeError())
        m_passcodeErrorBloc.onUpdateData(false);
}

void PasscodeViewModel::newPasscodeEntered(int dialogHandle)
{
    // The code is copied before the dialog closes; the confirmation is compared against this copy.
    m_newPasscode = m_newPasscodeController ? m_newPasscodeController->text() : QString();
    appRouter()->closeDialog(dialogHandle);
    showPasscodeDialog(confirmNewPasscodeSource(), QStringLiteral("ConfirmNewPasscode"));
}

void PasscodeViewModel::confirmationOpened()
{
    m_passcodeMismatchBloc.onUpdateData(false);
}

void PasscodeViewModel::checkConfirmation(int dialogHandle)
{
    const QString confirmation = m_confirmPasscodeController ? m_confirmPasscodeController->text() : QString();
    // An empty new passcode never confirms, even against an empty entry.
    if (!m_newPasscode.isEmpty() && m_newPasscode == confirmation)
        updatePasscode(dialogHandle, confirmation);
    else {
        m_passcodeMismatchBloc.onUpdateData(true);
        // The mismatch stays shown until a tap or the next opening clears it.
        if (m_confirmPasscodeController)
            m_confirmPasscodeController->takeKeyboardBack();
    }
}

void PasscodeViewModel::confirmationTapped()
{
    m_passcodeMismatchBloc.onUpdateData(false);
}

void PasscodeViewModel::updatePasscode(int dialogHandle, const QString &passcode)
{
    // Without a repository or a valid passcode, nothing is sent and updateAnswered is not emitted.
    if (!m_repository || !PasscodeInput::isPasscode(passcode))
        return;
    const ApiUtils::Json field =
        ApiUtils::makeField(QStringLiteral("biometrics"), QStringLiteral("passcode"), passcode.toStdString());
    m_repository->customersApi()->updateSetting(field, this, [this, dialogHandle, passcode](MainAppResponse answer) {
        // Status 0 gets the failure toast; any other unsuccessful answer only emits
        // updateAnswered.
        if (answer.hasStatus(0)) {
            Toasts::failure(answer, Localization::i18n(QStringLiteral("Error updating passcode")));
        } else if (answer.isSuccess()) {
            // Applied even when the dialog was cancelled meanwhile: the backend holds
            // the new passcode now, and a record with the old one would lock the
            // owner out at the next start.
            auto session = std::make_shared<const Session>(std::move(answer.session));
            if (SessionCubit *cubit = AppShell::sessionCubit())
                cubit->onUpdateSession(session);
            Toasts::success(Localization::i18n(QStringLiteral("Passcode updated successfully")));
            appRouter()->closeDialog(dialogHandle);
            // The record pairs the passcode with the wallet type, using "Centralized" when the
            // session has none.
            saveCredentials(Utils::CredentialsRecord::toMap(
                passcode, session->walletType.value_or(QStringLiteral("Centralized"))));
        }
        emit updateAnswered();
    });
}

QString PasscodeViewModel::saveCredentials(const nlohmann::ordered_json &record)
{
    return UserValidation::UpdateBiometricsViewModel::saveCredentials(record);
}

void PasscodeViewModel::cancelReset()
{
    // A token of 0 means no reset is pending, so a second call does nothing.
    if (m_reset) {
        m_clock->cancel(m_reset);
        m_reset = 0;
    }
}
