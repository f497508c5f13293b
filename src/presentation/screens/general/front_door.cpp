#include "presentation/screens/general/front_door.h"

#include "bloc/lang_cubit.h"
#include "bloc/session_cubit.h"
#include "data/api/api_client.h"
#include "lang/localization.h"
#include "my_app.h"
#include "utilities/toasts.h"

#include <QLoggingCategory>
#include <QMetaObject>

Q_LOGGING_CATEGORY(lcFrontDoor, "korvalent.frontdoor")

namespace FrontDoor {
namespace {

struct WaitingMove {
    std::optional<AppRouter::Route> route;
    bool wholeStack = false;
    QMetaObject::Connection connection;
};

WaitingMove &waiting()
{
    static WaitingMove w;
    return w;
}

bool offlineScreenOnTop()
{
    return appRouter()->isOnTop(AppRouter::InternetConnectionRoute);
}

void makeMove(AppRouter::Route route, bool wholeStack)
{
    if (wholeStack)
        appRouter()->replaceAll(route);
    else
        appRouter()->replace(route);
}

void moveWhenOnline(AppRouter::Route route, bool wholeStack)
{
    WaitingMove &w = waiting();
    if (!offlineScreenOnTop()) {
        dropWaitingMove();
        makeMove(route, wholeStack);
        return;
    }
    qCInfo(lcFrontDoor) << "the offline screen is showing; the move to" << AppRouter::routeName(route)
                        << "waits for it";
    w.route = route;
    w.wholeStack = wholeStack;
    if (w.connection)
        return;
    w.connection = QObject::connect(appRouter(), &AppRouter::stackChanged, appRouter(), [] {
        if (offlineScreenOnTop())
            return;
        WaitingMove &pending = waiting();
        const std::optional<AppRouter::Route> next = pending.route;
        const bool all = pending.wholeStack;
        dropWaitingMove();
        if (next)
            makeMove(*next, all);
    });
}

} // namespace

Repository *repository()
{
    return MyApp::instance() ? MyApp::instance()->repository() : nullptr;
}

SessionCubit *sessionCubit()
{
    return MyApp::instance() ? MyApp::instance()->sessionCubit() : nullptr;
}

LangCubit *langCubit()
{
    return MyApp::instance() ? MyApp::instance()->langCubit() : nullptr;
}

void replaceTopRoute(AppRouter::Route route)
{
    moveWhenOnline(route, false);
}

void replaceAllRoutes(AppRouter::Route route)
{
    moveWhenOnline(route, true);
}

void dropWaitingMove()
{
    WaitingMove &w = waiting();
    w.route.reset();
    w.wholeStack = false;
    if (w.connection)
        QObject::disconnect(w.connection);
    w.connection = {};
}

bool hasText(const std::optional<QString> &value)
{
    return value && !value->isEmpty();
}

std::function<void(const QString &, int)> &toastObserver()
{
    static std::function<void(const QString &, int)> observer;
    return observer;
}

void showToast(const QString &message, int kind)
{
    if (toastObserver())
        toastObserver()(message, kind);
    toast(message, kind);
}

void errorToast(const QString &translatedMessage)
{
    showToast(translatedMessage.isEmpty() ? Localization::i18n(QStringLiteral("Something went wrong"))
                                          : translatedMessage,
              ToastKind::error);
}

QString connectionFailureText()
{
    return Localization::i18n(QString::fromLatin1(kConnectionFailureKey));
}

void successToast(const QString &translatedMessage)
{
    if (!translatedMessage.isEmpty())
        showToast(translatedMessage, ToastKind::success);
}

void setToastObserver(std::function<void(const QString &, int)> observer)
{
    toastObserver() = std::move(observer);
}

} // namespace FrontDoor
