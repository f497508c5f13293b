#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// Where the backend is and the fixed word of the request token. Production takes
// both from the build; tests point the client at their own backend double.
struct ApiConfig {
    QUrl endpoint;
    QByteArray tokenWord;
    // Bound on a whole request; a request that takes longer counts as no answer.
    int transferTimeoutMs = 30000;
    // The bound of a transfer ("sendCoins"). Giving up on a transfer does not stop the
    // backend from moving the coins, it only leaves the user without the answer; so a
    // transfer is given far longer than a look-up, and only a backend that is truly
    // gone ends it.
    int sendTimeoutMs = 120000;

    // The bound of one request, by its operation.
    int timeoutFor(const QString &operation) const;

    static ApiConfig fromBuild();
};
