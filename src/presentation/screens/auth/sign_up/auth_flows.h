#pragma once

#include "presentation/common_widgets/pin_field_controller.h"
#include "presentation/screens/auth/auth_view_model.h"
#include "presentation/screens/auth/reset_password/reset_password_view_model.h"
#include "presentation/screens/auth/sign_up/register_view_model.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

// The sign-up and reset pages' way to their view models in the service locator.
// Each getter registers a view model made with the shell's Repository and the
// pager's AuthViewModel when none is registered, and gives the registered one
// otherwise. The locator owns them; the views never do.
class AuthFlows : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit AuthFlows(QObject *parent = nullptr) : QObject(parent) {}

    static RegisterViewModel *registerViewModelFor(AuthViewModel *authViewModel);
    static ResetPasswordViewModel *resetPasswordViewModelFor(AuthViewModel *authViewModel);

    // The page passed as holder keeps the view model it gets until the page goes,
    // even when the locator is reset meanwhile (ServiceLocator::hold).
    Q_INVOKABLE RegisterViewModel *registerViewModel(AuthViewModel *authViewModel, QObject *holder = nullptr);
    Q_INVOKABLE ResetPasswordViewModel *resetPasswordViewModel(AuthViewModel *authViewModel,
                                                               QObject *holder = nullptr);
    // purpose: an OtpLoginType.
    Q_INVOKABLE EmailCodeViewModel *codeViewModel(int purpose, AuthViewModel *authViewModel,
                                                  QObject *holder = nullptr);
    // The passcode page opened; gives the first entry's controller.
    Q_INVOKABLE PinFieldController *openCreatePasscode(AuthViewModel *authViewModel);
    // "Done" on the success page: the dashboard over the sign-in screen.
    Q_INVOKABLE void signUpDone();
};

// The repeat-passcode page's hold on the sign-up view model, taken when the page is
// complete with an empty second entry. The automatic sign-in of the passcode step
// drops the view model it registered; should that happen while the page is open,
// the page takes the fresh one once the drop is over, and starts its entry afresh.
class RepeatPasscodeState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(AuthViewModel *authViewModel READ authViewModel WRITE setAuthViewModel NOTIFY authViewModelChanged)
    Q_PROPERTY(RegisterViewModel *viewModel READ viewModel NOTIFY viewModelChanged)
public:
    explicit RepeatPasscodeState(QObject *parent = nullptr);

    AuthViewModel *authViewModel() const { return m_authViewModel; }
    void setAuthViewModel(AuthViewModel *authViewModel);
    RegisterViewModel *viewModel() const { return m_viewModel; }

    void classBegin() override {}
    void componentComplete() override { take(); }

signals:
    void authViewModelChanged();
    void viewModelChanged();

private:
    void take();

    QPointer<AuthViewModel> m_authViewModel;
    QPointer<RegisterViewModel> m_viewModel;
};
