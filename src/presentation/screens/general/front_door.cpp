#include "presentation/screens/general/front_door.h"

#include <QLoggingCategory>
#include <QMetaObject>

Q_LOGGING_CATEGORY(lcFrontDoor, "korvalent.frontdoor")

namespace FrontDoor {
namespace {

struct WaitingMove {
    std::optional<AppRouter::Route> route;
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

} // namespace

void replaceTopRoute(AppRouter::Route route)
{
    WaitingMove &w = waiting();
    if (!offlineScreenOnTop()) {
        dropWaitingMove();
        appRouter()->replace(route);
        return;
    }
    qCInfo(lcFrontDoor) << "the offline screen is showing; the move to" << AppRouter::routeName(route)
                        << "waits for it";
    w.route = route;
    if (w.connection)
        return;
    w.connection = QObject::connect(appRouter(), &AppRouter::stackChanged, appRouter(), [] {
        if (offlineScreenOnTop())
            return;
        WaitingMove &pending = waiting();
        const std::optional<AppRouter::Route> next = pending.route;
        dropWaitingMove();
        if (next)
            appRouter()->replace(*next);
    });
}

void dropWaitingMove()
{
    WaitingMove &w = waiting();
    w.route.reset();
    if (w.connection)
        QObject::disconnect(w.connection);
    w.connection = {};
}

bool hasText(const std::optional<QString> &value)
{
    return value && !value->isEmpty();
}

} // namespace FrontDoor
