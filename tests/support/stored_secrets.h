#pragma once

// Synchronous reads of what the client put in the secret store, for tests that
// check what a flow left behind.

#include "utilities/credentials.h"
#include "utilities/secure_storage.h"

#include <QTest>

#include <optional>

namespace StoredSecrets {

// Waits until every read and write started so far has finished.
inline void waitForStore()
{
    bool idle = false;
    Utils::whenSecretStoreIdle(nullptr, [&idle] { idle = true; });
    QVERIFY(QTest::qWaitFor([&idle] { return idle; }, 5000));
}

inline std::optional<QString> readStored(bool cookie)
{
    std::optional<QString> value;
    bool done = false;
    auto take = [&](std::optional<QString> v) {
        value = std::move(v);
        done = true;
    };
    if (cookie)
        Utils::getCookie(nullptr, take);
    else
        Utils::getCredentials(nullptr, take);
    (void)QTest::qWaitFor([&done] { return done; }, 5000);
    return value;
}

inline std::optional<QString> storedCookie() { return readStored(true); }
inline std::optional<QString> storedCredentials() { return readStored(false); }
inline std::optional<Utils::CredentialsRecord> storedRecord()
{
    const std::optional<QString> stored = storedCredentials();
    return stored ? Utils::CredentialsRecord::decodeStored(*stored) : std::nullopt;
}

} // namespace StoredSecrets
