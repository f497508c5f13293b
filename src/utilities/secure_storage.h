#pragma once

#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// The session cookie and the credentials record live in the operating system's
// protected per-user store (QtKeychain, service "Korvalent", keys "cookie" and
// "credentials"). Every read goes to the store. Reads and writes run one after
// another in the order they were started, so a read sees every write started
// before it and the write that starts last wins; writes are not awaited.
//
// When the store fails or does not answer in time, a value is kept in memory for
// this run only (never in a plain file) and the failure is logged once, without
// the value. A value left under either key in the preference file by an earlier
// installation is moved to the protected store by the first read that misses.
namespace Utils {

using StoredTextCallback = std::function<void(std::optional<QString>)>;

// The callback runs on the UI thread, unless context was destroyed meanwhile.
void getCookie(QObject *context, StoredTextCallback done);
void setCookie(const QString &value);
void removeCookie();

void getCredentials(QObject *context, StoredTextCallback done);
void setCredentials(const QString &record);

// Runs done (unless context was destroyed) once every read and write started
// before this call has finished.
void whenSecretStoreIdle(QObject *context, std::function<void()> done);

// The protected store behind the functions above. Answers may arrive late or
// never; the store gives each one a time-out of its own.
class SecretBackend {
public:
    enum class Outcome { Found, NotFound, Failed };
    using ReadDone = std::function<void(Outcome outcome, const QString &value, const QString &error)>;
    using WriteDone = std::function<void(bool written, const QString &error)>;

    virtual ~SecretBackend() = default;
    virtual void read(const QString &key, ReadDone done) = 0;
    virtual void write(const QString &key, const QString &value, WriteDone done) = 0;
};

// QtKeychain under the given service name.
std::shared_ptr<SecretBackend> makeKeychainBackend(const QString &service);

// The service name of the default backend: "Korvalent", or "Korvalent (test)"
// while QStandardPaths is in test mode, so that a test run on a desktop never
// touches the user's own session.
QString secretStoreService();

// For tests and diagnostics. Each applies to jobs started afterwards.
void setSecretStoreTimeout(std::chrono::milliseconds timeout);
// Null: the default backend again.
void setSecretBackend(std::shared_ptr<SecretBackend> backend);
// Keeps every value in memory only, as after a failure of the protected store.
void setSecretStoreInMemoryOnly(bool inMemoryOnly);
// False once a write failed or the store stopped answering during this run.
bool secretStoreIsPersistent();
// Forgets the values held in memory, the requests not yet carried out and any
// failure seen so far.
void resetSecretStore();

} // namespace Utils
