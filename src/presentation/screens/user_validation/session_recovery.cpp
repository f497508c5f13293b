/*
 * Carries out the expiry handler's moves on the app router and hands the stored credentials record
 * to the lock screen's view model.
 */
#include "presentation/screens/user_validation/session_recovery.h"

#include "app_shell.h"
#include "data/api/api_client.h"
#include "data/repositories/repository.h"
#include "presentation/routes/app_router.h"
#include "presentation/screens/user_validation/user_validation_view_model.h"

void SessionRecovery::install()
{
    // A function-local static is built on the first call and kept until exit, so every call
    // installs the same object.
    static SessionRecovery recovery;
    SessionExpiry::setHandler(&recovery);
}

void SessionRecovery::startOver()
{
    appRouter()->replace(AppRouter::SplashRoute);
}

void SessionRecovery::lockInPlace()
{
    appRouter()->replace(AppRouter::UserValidationRoute);
}

void SessionRecovery::signInAgain()
{
    appRouter()->replace(AppRouter::AuthRoute);
}

void SessionRecovery::unlockWith(const QString &recordText, ApiClient *client)
{
    // The repository is the client's parent when that parent is a Repository; with no client, or
    // another parent, null goes to the lookup.
    AppShell::registeredViewModel<UserValidationViewModel>(client ? qobject_cast<Repository *>(client->parent())
                                                                   : nullptr)
        ->setStoredCredentials(recordText);
    // When the lock screen is already on top it only receives the new record, so repeated expiries
    // never stack a second lock screen.
    if (appRouter()->isOnTop(AppRouter::UserValidationRoute))
        return;
    qCInfo(lcApi) << "recovery: lock screen";
    appRouter()->push(AppRouter::UserValidationRoute);
}
