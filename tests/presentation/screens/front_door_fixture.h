#pragma once

// What the start-up and sign-in tests share: the backend double with the shell's
// holders pointed at it, the secret store kept in memory, and synchronous reads
// of what the client stored.

#include "backend_double.h"
#include "bloc/session_status.h"
#include "core/service_locator.h"
#include "lang/localization.h"
#include "my_app.h"
#include "presentation/routes/app_router.h"
#include "presentation/screens/general/front_door.h"
#include "requests_in_flight.h"
#include "stored_secrets.h"
#include "utilities/credentials.h"
#include "utilities/secure_storage.h"
#include "utilities/toasts.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <optional>

namespace FrontDoorTest {

using namespace StoredSecrets;

inline const QString kPassword = QStringLiteral("Passw0rd!");
inline const QString kAlice = QStringLiteral("alice@example.com");
inline const QString kNoPass = QStringLiteral("nopass@example.com");
inline const QString kClosed = QStringLiteral("closed@example.com");

// Every test starts from nothing stored, the splash alone, no session status and no toast.
inline void resetClientState()
{
    Utils::setSecretStoreInMemoryOnly(true);
    Utils::resetSecretStore();
    getItInstance().reset();
    FrontDoor::dropWaitingMove();
    appRouter()->resetToInitial();
    SessionStatus::set(QString());
    // The toasts of an earlier test would otherwise still queue, seconds each.
    ToastQueue::instance()->clear();
    // The locator deletes later; let it happen before the next test registers anew.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A live session for the account, as a sign-in on this machine would leave it.
inline void signedInAs(BackendDouble &backend, const QString &email, const QString &passcode)
{
    Utils::setCookie(backend.openSession(email));
    if (!passcode.isNull())
        Utils::setCredentials(Utils::CredentialsRecord::encode(passcode, QStringLiteral("Centralized")));
    waitForStore();
}

// The backend double and a shell (not started) whose Repository talks to it.
struct Backend {
    Backend()
    {
        double_.listen(0);
        MyApp::Options options;
        options.api = ApiConfig{double_.url(), double_.tokenWord().toUtf8()};
        app = std::make_unique<MyApp>(options);
    }
    // What the client still has on its way to the double, once the steps under way have run.
    int inFlight() const { return RequestsInFlight::afterPendingSteps(app->repository()); }

    BackendDouble double_;
    std::unique_ptr<MyApp> app;
};

} // namespace FrontDoorTest
