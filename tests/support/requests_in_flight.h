#pragma once

// What the client has on its way to the backend. A check that nothing was sent
// asks this instead of waiting a while and counting what the backend received: a
// request counts here from the moment the client starts it (before its cookie is
// even read) until its answer or failure is delivered, and the backend counts it
// from its arrival, so no moment falls between the two.

#include "data/repositories/repository.h"
#include "stored_secrets.h"

#include <QCoreApplication>

namespace RequestsInFlight {

// The requests started and not yet answered, across the client's backend clients.
inline int count(const Repository *repository)
{
    return repository->authenticationApi()->pendingRequests() + repository->customersApi()->pendingRequests();
}

// Lets what is already under way take its next steps first: each round lets every
// secret-store read and write started so far finish and delivers what they and the
// code under test posted (a request may wait on a cookie read, a second read and a
// posted send). Then the requests in flight.
inline int afterPendingSteps(const Repository *repository)
{
    for (int round = 0; round < 4; ++round) {
        StoredSecrets::waitForStore();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    return count(repository);
}

} // namespace RequestsInFlight
