#pragma once

#include "data/api/session_expiry.h"

// The moves that follow an expired session: the route stack changes here and the
// lock screen's view model receives the stored record. The shell installs it at
// start; the backend client only decides when a session has ended.
class SessionRecovery : public SessionExpiryHandler {
public:
    // Installs the one recovery as the client's handler; installing again keeps it.
    static void install();

    void startOver() override;
    void lockInPlace() override;
    void signInAgain() override;
    void unlockWith(const QString &recordText, ApiClient *client) override;
};
