/*
 * Carries one passcode dialog from QML to the registered view models. QML sets step, type and
 * handle first; componentComplete then fixes them and hands the dialog's own PinFieldController to
 * PasscodeViewModel, or to UpdateBiometricsViewModel for the PasscodeUpdate step. A completed
 * entry goes to the method for the current step, and the title, prompt and message state are all
 * chosen by step. Closing a current-passcode dialog tells the view model, so its pending error
 * reset goes with it.
 */
#include "presentation/screens/dashboard/passcode/passcode_dialog_state.h"

#include "app_shell.h"
#include "lang/localization.h"
#include "presentation/common_widgets/pin_field_controller.h"
#include "presentation/routes/app_router.h"
#include "presentation/screens/dashboard/passcode/passcode_view_model.h"
#include "presentation/screens/dashboard/passcode/update_biometrics_view_model.h"
#include "presentation/screens/user_validation/passcode_input.h"

PasscodeDialogState::PasscodeDialogState(QObject *parent) : QObject(parent), m_passcode(new PinFieldController(this))
{
    PasscodeInput::refuseNonDigits(m_passcode);
    // Each full entry goes to completed(), which routes it by step.
    connect(m_passcode, &PinFieldController::completed, this, &PasscodeDialogState::completed);
}

PasscodeDialogState::~PasscodeDialogState()
{
    // Only the current-passcode step has an error reset to drop; the check also covers having no
    // registered view model.
    if (m_step == CurrentPasscode && m_passcodeViewModel)
        m_passcodeViewModel->currentPasscodeClosed();
}

void PasscodeDialogState::setStep(Step step)
{
    // After componentComplete the step is fixed, because the entry has already been handed over
    // for the old step.
    if (m_started || step == m_step)
        return;
    m_step = step;
    emit stepChanged();
}

void PasscodeDialogState::setType(CurrentPasscodeType type)
{
    if (m_started || type == m_type)
        return;
    m_type = type;
    // The type changes the title, so it shares the step's notify signal.
    emit stepChanged();
}

void PasscodeDialogState::setDialogHandle(int handle)
{
    if (handle == m_dialogHandle)
        return;
    m_dialogHandle = handle;
    emit dialogHandleChanged();
}

void PasscodeDialogState::componentComplete()
{
    m_started = true;
    if (m_step == PasscodeUpdate) {
        // This step leaves m_passcodeViewModel null, so messageShown stays false and tapped does
        // nothing.
        m_updateBiometricsViewModel = AppShell::registeredViewModel<UpdateBiometricsViewModel>();
        if (m_updateBiometricsViewModel)
            m_updateBiometricsViewModel->setPasscodeController(m_passcode);
        return;
    }
    m_passcodeViewModel = AppShell::registeredViewModel<PasscodeViewModel>();
    // With no registered view model, the entry is left unattached and completing it does nothing.
    if (!m_passcodeViewModel)
        return;
    switch (m_step) {
    case CurrentPasscode:
        m_passcodeViewModel->setCurrentPasscodeController(m_passcode);
        connect(m_passcodeViewModel, &PasscodeViewModel::passcodeErrorChanged, this,
                &PasscodeDialogState::messageShownChanged);
        // After the error reset, the field takes the keyboard back.
        connect(m_passcodeViewModel, &PasscodeViewModel::currentPasscodeFocusRequested, m_passcode,
                &PinFieldController::takeKeyboardBack);
        break;
    case NewPasscode:
        m_passcodeViewModel->setNewPasscodeController(m_passcode);
        break;
    case ConfirmNewPasscode:
        m_passcodeViewModel->setConfirmPasscodeController(m_passcode);
        connect(m_passcodeViewModel, &PasscodeViewModel::passcodeMismatchChanged, this,
                &PasscodeDialogState::messageShownChanged);
        // This clears a mismatch left by an earlier confirmation.
        m_passcodeViewModel->confirmationOpened();
        break;
    case PasscodeUpdate:
        break;
    }
    // Lets QML read the message state again now that the view model is attached.
    emit messageShownChanged();
}

QString PasscodeDialogState::title() const
{
    switch (m_step) {
    case CurrentPasscode:
        return Localization::i18n(m_type == CurrentPasscodeType::password ? QStringLiteral("Change Password")
                                                                          : QStringLiteral("Change Passcode"));
    case NewPasscode:
    case ConfirmNewPasscode: return Localization::i18n(QStringLiteral("Add Passcode"));
    case PasscodeUpdate: return Localization::i18n(QStringLiteral("Create Passcode"));
    }
    // Reached only by a value outside the enum.
    return QString();
}

QString PasscodeDialogState::prompt() const
{
    switch (m_step) {
    case CurrentPasscode: return Localization::i18n(QStringLiteral("Enter Current Passcode"));
    case NewPasscode: return Localization::i18n(QStringLiteral("Enter New Passcode"));
    case ConfirmNewPasscode: return Localization::i18n(QStringLiteral("Confirm New Passcode"));
    case PasscodeUpdate:
        return Localization::i18n(
            QStringLiteral("Set up your passcode for quick and secure access to all app features."));
    }
    return QString();
}

bool PasscodeDialogState::messageShown() const
{
    if (!m_passcodeViewModel)
        return false;
    if (m_step == CurrentPasscode)
        return m_passcodeViewModel->passcodeError();
    if (m_step == ConfirmNewPasscode)
        return m_passcodeViewModel->passcodeMismatch();
    return false;
}

bool PasscodeDialogState::wrong() const
{
    // The cells turn red only for a wrong current passcode; a confirmation mismatch shows its
    // message line alone.
    return m_step == CurrentPasscode && messageShown();
}

void PasscodeDialogState::tapped()
{
    if (!m_passcodeViewModel)
        return;
    if (m_step == CurrentPasscode)
        m_passcodeViewModel->currentPasscodeTapped();
    else if (m_step == ConfirmNewPasscode)
        m_passcodeViewModel->confirmationTapped();
}

void PasscodeDialogState::cancel()
{
    appRouter()->closeDialog(m_dialogHandle);
}

void PasscodeDialogState::completed(const QString &code)
{
    switch (m_step) {
    case CurrentPasscode:
        if (m_passcodeViewModel)
            m_passcodeViewModel->checkCurrentPasscode(m_dialogHandle, m_type);
        break;
    case NewPasscode:
        if (m_passcodeViewModel)
            m_passcodeViewModel->newPasscodeEntered(m_dialogHandle);
        break;
    case ConfirmNewPasscode:
        if (m_passcodeViewModel)
            m_passcodeViewModel->checkConfirmation(m_dialogHandle);
        break;
    case PasscodeUpdate:
        if (m_updateBiometricsViewModel)
            m_updateBiometricsViewModel->updatePasscode(m_dialogHandle, code);
        break;
    }
}
