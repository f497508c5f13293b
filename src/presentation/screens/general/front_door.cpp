/*
 * Holds back route replacements while the offline screen is on top of the router stack. One static
 * WaitingMove keeps at most one pending route and one stackChanged connection. A later request
 * overwrites the route and reuses the connection, so the latest request wins. On the first stack
 * change that leaves the offline screen uncovered, the waiting move is cleared and then made once.
 */
#include "presentation/screens/general/front_door.h"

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
    // A connection already watches the stack; only the stored route and mode change.
    if (w.connection)
        return;
    w.connection = QObject::connect(appRouter(), &AppRouter::stackChanged, appRouter(), [] {
        if (offlineScreenOnTop())
            return;
        WaitingMove &pending = waiting();
        const std::optional<AppRouter::Route> next = pending.route;
        const bool all = pending.wholeStack;
        // The slot is cleared before the move, so the stackChanged emitted by makeMove finds no
        // connection left to re-enter.
        dropWaitingMove();
        if (next)
            makeMove(*next, all);
    });
}

} // namespace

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
    // The handle is reset after disconnecting so that the `if (w.connection)` tests read the slot
    // as free.
    w.connection = {};
}

bool hasText(const std::optional<QString> &value)
{
    return value && !value->isEmpty();
}

} // namespace FrontDoor
