#pragma once

#include "presentation/routes/app_router.h"

#include <QString>
#include <optional>

// The navigation the start-up and sign-in screens make on their own (answers,
// timers, the video), and the rule their profile checks share.
namespace FrontDoor {

// Replaces the top route. While the offline screen is on top the move waits until
// it has gone: replacing it would drop the offline screen and leave the page the
// move belongs to buried beneath the new one. A later move replaces a waiting one.
void replaceTopRoute(AppRouter::Route route);
// As replaceTopRoute, but the route's page is left alone on the stack: for a move
// out of the lock screen, whose pushed page covers an expired session's pages and
// dialogs; their view models are gone or about to go with the locator's reset.
void replaceAllRoutes(AppRouter::Route route);
void dropWaitingMove();

// A profile parameter counts as set only with a non-empty text: an empty passcode
// can open nothing and an empty user name names nobody.
bool hasText(const std::optional<QString> &value);

} // namespace FrontDoor
