/*
 * Backs the offline screen's "Try Again". It reads the current links from the shell's connectivity
 * source and shows a warning toast when none is usable. Otherwise it pops the offline screen, but
 * only when that screen is on top and something lies beneath it.
 */
#include "presentation/screens/internet/internet_connection_state.h"

#include "app_shell.h"
#include "presentation/routes/app_router.h"
#include "utilities/connectivity.h"
#include "utilities/toasts.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcOffline, "korvalent.connectivity.screen")

InternetConnectionState::InternetConnectionState(QObject *parent) : QObject(parent) {}

QString InternetConnectionState::offlineMessage()
{
    return QStringLiteral("Please check your internet connection");
}

bool InternetConnectionState::tryAgain()
{
    const ConnectivitySource *source = AppShell::connectivity();
    // Without a source the client behaves as online, as the watcher does.
    const LinkKinds links = source ? source->links() : LinkKinds(LinkKind::Unknown);
    if (!ConnectivityWatcher::hasUsableLink(links)) {
        Toasts::show(offlineMessage(), ToastKind::warning);
        return false;
    }
    // A link is up but there is nothing to pop. This returns false without a toast.
    if (!appRouter()->isOnTop(AppRouter::InternetConnectionRoute) || !appRouter()->canPop())
        return false;
    qCInfo(lcOffline) << "a link is up again; leaving the offline screen";
    appRouter()->pop();
    return true;
}
