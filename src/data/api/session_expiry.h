#pragma once

#include <QString>

class ApiClient;

// What the backend client hands over once it has decided that the backend ended
// the session. The client keeps the rules (which answers end a session, what the
// stored record allows); the screens above make the moves. Installed by the side
// that owns the route stack; without it the client only records the expired session.
class SessionExpiryHandler {
public:
    virtual ~SessionExpiryHandler() = default;

    // A refusal that asks for a new sign-in: start again from the splash screen.
    virtual void startOver() = 0;
    // Nothing readable is stored: a fresh lock screen in place of the top route.
    virtual void lockInPlace() = 0;
    // A sign-in record is stored: the sign-in screen in place of the top route.
    virtual void signInAgain() = 0;
    // A passcode record is stored (its decoded text): the lock screen, holding the
    // record. The client is the one whose answer ended the session.
    virtual void unlockWith(const QString &recordText, ApiClient *client) = 0;
};

namespace SessionExpiry {
// Null removes the handler.
void setHandler(SessionExpiryHandler *handler);
SessionExpiryHandler *handler();
} // namespace SessionExpiry
