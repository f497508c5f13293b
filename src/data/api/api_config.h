#pragma once

#include <QByteArray>
#include <QUrl>

// Where the backend is and the fixed word of the request token. Production takes
// both from the build; tests point the client at their own backend double.
struct ApiConfig {
    QUrl endpoint;
    QByteArray tokenWord;
    // Bound on a whole request; a request that takes longer counts as no answer.
    int transferTimeoutMs = 30000;

    static ApiConfig fromBuild();
};
