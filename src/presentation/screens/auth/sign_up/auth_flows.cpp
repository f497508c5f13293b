/*
 * Hands the screens the locator's RegisterViewModel and ResetPasswordViewModel. It makes and
 * registers one when none exists, or points an existing one at the calling screen's AuthViewModel.
 * Every instance obtain returns is kept under C++ ownership, and the held variants tie it to a
 * holder through the locator's hold. RepeatPasscodeState fetches its instance again whenever the
 * one it holds is destroyed.
 */
#include "presentation/screens/auth/sign_up/auth_flows.h"

#include "app_shell.h"
#include "core/service_locator.h"
#include "presentation/common_widgets/pin_field_controller.h"
#include "presentation/routes/app_router.h"
#include "presentation/screens/auth/auth_view_model.h"
#include "presentation/screens/auth/reset_password/reset_password_view_model.h"
#include "presentation/screens/auth/sign_up/register_view_model.h"

#include <QQmlEngine>

namespace {
template <typename T>
T *obtain(AuthViewModel *authViewModel)
{
    // The lookup makes nothing. With no repository, nothing is made either and null comes back.
    T *viewModel = AppShell::registeredViewModel<T>(AppShell::IfNone::none);
    if (!viewModel) {
        Repository *repository = AppShell::repository();
        if (!repository)
            return nullptr;
        // Made with the screen that pages it, which the one door does not pass on.
        viewModel = getItInstance().registerSingleton(new T(repository, authViewModel));
    } else if (authViewModel) {
        // An instance that outlived an earlier screen is pointed at this one's pager. A null auth
        // view model leaves it as it was.
        viewModel->setAuthViewModel(authViewModel);
    }
    // A view model handed to a view without a parent would otherwise become the view's.
    QQmlEngine::setObjectOwnership(viewModel, QQmlEngine::CppOwnership);
    return viewModel;
}
} // namespace

RegisterViewModel *AuthFlows::registerViewModelFor(AuthViewModel *authViewModel)
{
    return obtain<RegisterViewModel>(authViewModel);
}

ResetPasswordViewModel *AuthFlows::resetPasswordViewModelFor(AuthViewModel *authViewModel)
{
    return obtain<ResetPasswordViewModel>(authViewModel);
}

namespace {
template <typename T>
T *heldBy(T *viewModel, QObject *holder)
{
    getItInstance().hold(viewModel, holder);
    return viewModel;
}
} // namespace

RegisterViewModel *AuthFlows::registerViewModel(AuthViewModel *authViewModel, QObject *holder)
{
    return heldBy(registerViewModelFor(authViewModel), holder);
}

ResetPasswordViewModel *AuthFlows::resetPasswordViewModel(AuthViewModel *authViewModel, QObject *holder)
{
    return heldBy(resetPasswordViewModelFor(authViewModel), holder);
}

EmailCodeViewModel *AuthFlows::codeViewModel(int purpose, AuthViewModel *authViewModel, QObject *holder)
{
    // Only the Forget purpose takes the reset flow; every other purpose takes sign-up.
    if (purpose == int(OtpLoginType::Forget))
        return heldBy(resetPasswordViewModelFor(authViewModel), holder);
    return heldBy(registerViewModelFor(authViewModel), holder);
}

PinFieldController *AuthFlows::openCreatePasscode(AuthViewModel *authViewModel)
{
    PinFieldController *controller =
        RegisterViewModel::openCreatePasscodePage(registerViewModelFor(authViewModel), authViewModel);
    // A null controller is passed back as it is.
    if (controller)
        QQmlEngine::setObjectOwnership(controller, QQmlEngine::CppOwnership);
    return controller;
}

void AuthFlows::signUpDone()
{
    appRouter()->push(AppRouter::DashboardRoute);
}

RepeatPasscodeState::RepeatPasscodeState(QObject *parent) : QObject(parent) {}

void RepeatPasscodeState::setAuthViewModel(AuthViewModel *authViewModel)
{
    if (authViewModel == m_authViewModel)
        return;
    m_authViewModel = authViewModel;
    emit authViewModelChanged();
}

void RepeatPasscodeState::take()
{
    // This state goes with its page: it keeps the view model as long as the page.
    m_viewModel = heldBy(AuthFlows::registerViewModelFor(m_authViewModel), static_cast<QObject *>(this));
    if (m_viewModel) {
        // When the instance goes, the view first reads the null. Then take runs queued, after the
        // deletion has finished, to fetch or make a fresh instance and open its page again.
        connect(m_viewModel, &QObject::destroyed, this, [this] {
            emit viewModelChanged();
            QMetaObject::invokeMethod(this, &RepeatPasscodeState::take, Qt::QueuedConnection);
        });
        m_viewModel->openRepeatPasscodePage();
    }
    emit viewModelChanged();
}
