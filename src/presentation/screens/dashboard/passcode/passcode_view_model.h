#pragma once

#include "bloc/generic_bloc.h"
#include "presentation/common_widgets/pin_field_controller.h"
#include "presentation/enums/current_passcode_type_enum.h"
#include "utilities/ui_clock.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <nlohmann/json.hpp>

class Repository;

// The passcode change of the settings: the current passcode, the new one and its
// confirmation, each in a dialog of its own, then the profile update. The current
// passcode is compared here with the one the backend sent in the session, as the
// lock screen does, and there is no limit on attempts. One instance lives in the
// service locator; the entries belong to the dialogs and come new with each one.
// No passcode is ever a property or a log line.
class PasscodeViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Taken from the service locator through PasscodeDialogState.")
    Q_PROPERTY(bool passcodeMismatch READ passcodeMismatch NOTIFY passcodeMismatchChanged)
    Q_PROPERTY(bool passcodeError READ passcodeError NOTIFY passcodeErrorChanged)
public:
    static constexpr int errorResetMs = 1000;

    explicit PasscodeViewModel(Repository *repository, QObject *parent = nullptr);
    ~PasscodeViewModel() override;

    void setClock(UiClock *clock);

    static QUrl currentPasscodeSource();
    static QUrl newPasscodeSource();
    static QUrl confirmNewPasscodeSource();
    // Opens the first dialog of a change (of the passcode or the password).
    static int openCurrentPasscode(CurrentPasscodeType type);

    bool passcodeMismatch() const { return m_passcodeMismatchBloc.data(); }
    bool passcodeError() const { return m_passcodeErrorBloc.data(); }

    // Each dialog puts its new, empty entry in when it opens.
    void setCurrentPasscodeController(PinFieldController *controller);
    void setNewPasscodeController(PinFieldController *controller);
    void setConfirmPasscodeController(PinFieldController *controller);

    // The current-passcode dialog: its entry completed, a tap on its field, and its closing.
    void checkCurrentPasscode(int dialogHandle, CurrentPasscodeType type);
    void currentPasscodeTapped();
    void currentPasscodeClosed();
    // The new-passcode dialog's entry completed: on to the confirmation.
    void newPasscodeEntered(int dialogHandle);
    // The confirmation dialog: opened, its entry completed, a tap on its field.
    void confirmationOpened();
    void checkConfirmation(int dialogHandle);
    void confirmationTapped();

    // Stores the passcode in the profile; the confirmation dialog stays usable meanwhile.
    void updatePasscode(int dialogHandle, const QString &passcode);
    // The one writer of the credentials record: returns the stored (encoded) text.
    static QString saveCredentials(const nlohmann::ordered_json &record);

signals:
    void passcodeMismatchChanged();
    void passcodeErrorChanged();
    // The current-passcode field takes the focus again after the reset.
    void currentPasscodeFocusRequested();
    // For tests: an update's answer was handled.
    void updateAnswered();

private:
    void cancelReset();

    Repository *m_repository;
    UiClock *m_clock;
    QPointer<PinFieldController> m_newPasscodeController;
    QPointer<PinFieldController> m_currentPasscodeController;
    QPointer<PinFieldController> m_confirmPasscodeController;
    // The new passcode stays readable after its dialog closed, until it is compared.
    QString m_newPasscode;
    GenericBloc<bool> m_passcodeMismatchBloc;
    GenericBloc<bool> m_passcodeErrorBloc;
    UiClock::Token m_reset = 0;
};
