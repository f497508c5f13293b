#pragma once

#include "presentation/common_widgets/pin_field_controller.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QValidator>
#include <QtQml/qqmlregistration.h>
#include <nlohmann/json.hpp>

class Repository;

// The settings have a passcode-change view model of the same name; this one is
// the lock screen folder's, hence the namespace.
namespace UserValidation {

// The missing-passcode page after a sign-in whose session has none: stores the
// new passcode in the profile and writes the credentials record. One instance
// lives in the service locator.
class UpdateBiometricsViewModel : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
public:
    explicit UpdateBiometricsViewModel(Repository *repository, QObject *parent = nullptr);

    // The credential writer of sign-in, the sign-up passcode step and this page:
    // stores the Base64 form of map ("biometrics_type", "value", "wallet_type", in
    // that order) as the credentials record without waiting for the write, and
    // returns the stored text. Neither is ever logged.
    static QString saveCredentials(const nlohmann::ordered_json &map);

    // Each opening of the page brings a new, empty one.
    void setPasscodeController(PinFieldController *controller) { m_passcodeController = controller; }
    PinFieldController *passcodeController() const { return m_passcodeController; }

    void updatePasscode(const QString &passcode);

private:
    Repository *m_repository;
    QPointer<PinFieldController> m_passcodeController;
};

} // namespace UserValidation

// One opening of the missing-passcode page.
class UserForgetPasscodeState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PinFieldController *passcode READ passcode CONSTANT)
    Q_PROPERTY(QValidator *digitsOnly READ digitsOnly CONSTANT)
public:
    explicit UserForgetPasscodeState(QObject *parent = nullptr);

    PinFieldController *passcode() const { return m_passcode; }
    QValidator *digitsOnly() const { return m_digitsOnly; }

private:
    QPointer<UserValidation::UpdateBiometricsViewModel> m_viewModel;
    PinFieldController *m_passcode;
    QValidator *m_digitsOnly;
};
