/*
 * Keeps the cookie and the credentials record in a keychain-backed store through one queue that
 * runs a single request at a time on the application's thread. The public functions build a
 * Request and submit it. SecretStore takes requests in order and answers each one from memory,
 * from the legacy preference file, or from the backend under an armed time-out. Every backend
 * answer carries the serial of its step and is ignored once a time-out or a reset has moved the
 * serial on. The shared State holds the backend choice, values kept in memory, the unavailable
 * flag and the warnings already logged.
 */
#include "utilities/secure_storage.h"

#include "utilities/preference_store.h"

#include <QCoreApplication>
#include <QHash>
#include <QLoggingCategory>
#include <QMutex>
#include <QPointer>
#include <QSet>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <deque>
#include <qt6keychain/keychain.h>

namespace {
Q_LOGGING_CATEGORY(lcSecrets, "korvalent.store")

const QString kCookie = QStringLiteral("cookie");
const QString kCredentials = QStringLiteral("credentials");

// Adapts QtKeychain's asynchronous jobs to SecretBackend callbacks: each call creates a job,
// connects its finished signal to the callback and starts it.
class KeychainBackend final : public Utils::SecretBackend {
public:
    explicit KeychainBackend(QString service) : m_service(std::move(service)) { }

    void read(const QString &key, ReadDone done) override
    {
        auto *job = new QKeychain::ReadPasswordJob(m_service);
        prepare(job, key);
        // The job itself is the connection's context, so the connection ends when the auto-deleted
        // job goes away. The cast is needed because only ReadPasswordJob carries textData.
        // EntryNotFound becomes NotFound rather than Failed, so the store goes on to look in the
        // preference file.
        QObject::connect(job, &QKeychain::Job::finished, job, [done = std::move(done)](QKeychain::Job *finished) {
            auto *reader = static_cast<QKeychain::ReadPasswordJob *>(finished);
            switch (finished->error()) {
            case QKeychain::NoError:
                done(Outcome::Found, reader->textData(), {});
                break;
            case QKeychain::EntryNotFound:
                done(Outcome::NotFound, {}, {});
                break;
            default:
                done(Outcome::Failed, {}, finished->errorString());
                break;
            }
        });
        job->start();
    }

    void write(const QString &key, const QString &value, WriteDone done) override
    {
        auto *job = new QKeychain::WritePasswordJob(m_service);
        prepare(job, key);
        job->setTextData(value);
        QObject::connect(job, &QKeychain::Job::finished, job, [done = std::move(done)](QKeychain::Job *finished) {
            // Any error code other than NoError counts as not written, and the error text is
            // passed on for the log.
            done(finished->error() == QKeychain::NoError, finished->errorString());
        });
        job->start();
    }

private:
    static void prepare(QKeychain::Job *job, const QString &key)
    {
        // QtKeychain's insecure fallback would write the secret into a plain
        // settings file; a failure is handled by keeping the value in memory.
        job->setInsecureFallback(false);
        // A job that never finishes is never deleted: QtKeychain's backends keep
        // raw pointers to it until they answer.
        job->setAutoDelete(true);
        job->setKey(key);
    }

    QString m_service;
};

// Everything below is touched on the UI thread only, except the settings that
// tests change before the store is used.
struct State {
    // Set through setSecretBackend; while it is null, backend() uses defaultBackend.
    std::shared_ptr<Utils::SecretBackend> backend;
    // Cached together with the service name it was made for, and rebuilt when secretStoreService()
    // gives a different name, for example after test mode is switched on.
    std::shared_ptr<Utils::SecretBackend> defaultBackend;
    QString defaultService;
    // Read by arm each time a backend step starts, so a change affects only later steps.
    std::chrono::milliseconds timeout{5000};
    bool inMemoryOnly = false;
    // Set when the store stopped answering: QtKeychain runs its jobs one at a
    // time, so every later job would wait behind the hung one as well.
    bool unavailable = false;
    // Values that could not be persisted this run; newer than the store's.
    QHash<QString, QString> memory;
    // Topics that reportOnce has already logged. resetSecretStore clears it, so the same warnings
    // can appear again.
    QSet<QString> reported;
};

State &state()
{
    static State s;
    return s;
}

// Topics combine a kind and a key, such as "persist:" plus the key, so each kind of failure is
// logged once per key.
void reportOnce(const QString &topic, const QString &message)
{
    State &s = state();
    if (s.reported.contains(topic))
        return;
    s.reported.insert(topic);
    qCWarning(lcSecrets).noquote() << message;
}

Utils::SecretBackend &backend()
{
    State &s = state();
    if (s.backend)
        return *s.backend;
    const QString service = Utils::secretStoreService();
    if (!s.defaultBackend || s.defaultService != service) {
        s.defaultBackend = Utils::makeKeychainBackend(service);
        s.defaultService = service;
    }
    return *s.defaultBackend;
}

bool keychainUsable()
{
    return !state().inMemoryOnly && !state().unavailable;
}

void keepInMemory(const QString &key, const QString &value, const QString &reason)
{
    // insert replaces any older value under the key, so the latest failed write is the one that
    // reads return. The log line holds the key and the reason, never the value.
    state().memory.insert(key, value);
    reportOnce(QStringLiteral("persist:") + key,
               QStringLiteral("could not persist \"%1\" in the protected store (%2); keeping it in memory for this run")
                       .arg(key, reason));
}

// A value an earlier installation left in the plain preference file.
std::optional<QString> legacyValue(const QString &key)
{
    // contains is checked first because getString gives the empty text both for a missing key and
    // for a stored empty value. This way a missing key yields nullopt.
    if (!PreferenceStore::contains(key))
        return std::nullopt;
    return PreferenceStore::getString(key);
}

// One queued operation. Read uses key, context and readDone; Write uses key and value; Idle uses
// context and idleDone.
struct Request {
    enum class Kind { Read, Write, Idle };
    Kind kind = Kind::Idle;
    QString key;
    QString value;
    // A QPointer reads null both when no context was given and when the context was destroyed.
    // hasContext tells these apart: enqueueRead with nullptr gives hasContext false, so
    // contextAlive is always true.
    bool hasContext = false;
    QPointer<QObject> context;
    Utils::StoredTextCallback readDone;
    std::function<void()> idleDone;

    bool contextAlive() const { return !hasContext || context; }
};

class SecretStore : public QObject {
public:
    SecretStore()
    {
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, &SecretStore::timedOut);
    }

    static SecretStore *instance();

    void enqueue(Request request)
    {
        m_requests.push_back(std::move(request));
        schedule();
    }

    // Forgets what is queued and the step under way, whose late answer is then
    // taken for nobody's.
    void dropPending()
    {
        m_requests.clear();
        m_current.reset();
        m_timer.stop();
        m_onTimeout = {};
        ++m_serial;
    }

private:
    void schedule()
    {
        // Several enqueues before the event loop turns share one queued runNext.
        if (m_scheduled)
            return;
        m_scheduled = true;
        // Queued even when the answer is at hand, so that a callback never runs
        // inside the call that asked for it.
        QMetaObject::invokeMethod(this, [this] {
            m_scheduled = false;
            runNext();
        }, Qt::QueuedConnection);
    }

    void runNext()
    {
        // Only one request runs at a time. After a request finishes, takeCurrent schedules the
        // next runNext.
        if (m_current || m_requests.empty())
            return;
        m_current = std::move(m_requests.front());
        m_requests.pop_front();
        switch (m_current->kind) {
        case Request::Kind::Idle:
            finishIdle();
            break;
        case Request::Kind::Write:
            startWrite();
            break;
        case Request::Kind::Read:
            startRead();
            break;
        }
    }

    void startWrite()
    {
        const QString key = m_current->key;
        const QString value = m_current->value;
        // With the store unused, whether by setting or after a time-out, the write goes straight
        // to memory and the queue moves on without calling the backend.
        if (!keychainUsable()) {
            keepInMemory(key, value, QStringLiteral("the store is not in use"));
            finishWrite();
            return;
        }
        // If the timer fires before the backend answers, the value is kept in memory and the write
        // finishes; accept then rejects the late answer.
        const quint64 serial = arm([this, key, value] {
            keepInMemory(key, value, QStringLiteral("no answer in time"));
            finishWrite();
        });
        backend().write(key, value, [self = QPointer<SecretStore>(this), serial, key, value](bool written, const QString &error) {
            if (!self || !self->accept(serial))
                return;
            // A stored value makes the in-memory copy obsolete. Removing it lets reads go to the
            // store again and lets secretStoreIsPersistent turn true once memory is empty.
            if (written)
                state().memory.remove(key);
            else
                keepInMemory(key, value, error);
            self->finishWrite();
        });
    }

    void startRead()
    {
        const QString key = m_current->key;
        // Values in memory are newer than anything persisted, so they answer the read without a
        // backend call.
        if (state().memory.contains(key)) {
            finishRead(state().memory.value(key));
            return;
        }
        if (!keychainUsable()) {
            finishRead(legacyValue(key));
            return;
        }
        // A read that times out falls back to the preference file's value, or nullopt.
        const quint64 serial = arm([this, key] { finishRead(legacyValue(key)); });
        backend().read(key, [self = QPointer<SecretStore>(this), serial, key](Utils::SecretBackend::Outcome outcome,
                                                                          const QString &value, const QString &error) {
            if (!self || !self->accept(serial))
                return;
            switch (outcome) {
            case Utils::SecretBackend::Outcome::Found:
                self->dropStaleCopy(key);
                self->finishRead(value);
                break;
            case Utils::SecretBackend::Outcome::NotFound:
                // moveLegacyValue finishes the read itself, possibly after a second backend step.
                self->moveLegacyValue(key);
                break;
            case Utils::SecretBackend::Outcome::Failed:
                reportOnce(QStringLiteral("read:") + key,
                           QStringLiteral("could not read \"%1\" from the protected store (%2)").arg(key, error));
                self->finishRead(legacyValue(key));
                break;
            }
        });
    }

    // The one-time move out of the preference file. The plain copy is removed
    // only once the protected store holds the value, so a failing store loses
    // nothing; the value is not persisted anywhere new either.
    void moveLegacyValue(const QString &key)
    {
        // The legacy value is written to the backend under a new armed time-out. On a time-out the
        // reader still gets the value, and the plain copy stays in the file.
        const std::optional<QString> legacy = legacyValue(key);
        if (!legacy) {
            finishRead(std::nullopt);
            return;
        }
        const QString value = *legacy;
        const quint64 serial = arm([this, value] { finishRead(value); });
        backend().write(key, value, [self = QPointer<SecretStore>(this), serial, key, value](bool written, const QString &error) {
            if (!self || !self->accept(serial))
                return;
            if (written) {
                // The plain copy is removed only after the backend confirmed the write.
                PreferenceStore::remove(key);
                qCInfo(lcSecrets) << "moved" << key << "from the preference file to the protected store";
            } else {
                reportOnce(QStringLiteral("move:") + key,
                           QStringLiteral("could not move \"%1\" to the protected store (%2); it stays where it was")
                                   .arg(key, error));
            }
            self->finishRead(value);
        });
    }

    // The protected store has the value, so a plain copy would only ever be a
    // leak: nothing reads it any more.
    void dropStaleCopy(const QString &key)
    {
        if (PreferenceStore::contains(key)) {
            PreferenceStore::remove(key);
            qCInfo(lcSecrets) << "removed a stale plain copy of" << key << "from the preference file";
        }
    }

    // Starts the time-out of the current step; returns the step's serial.
    quint64 arm(std::function<void()> onTimeout)
    {
        // Each armed step gets a new serial. Backend callbacks compare theirs in accept, so only
        // the newest step's answer is taken.
        const quint64 serial = ++m_serial;
        m_onTimeout = std::move(onTimeout);
        m_timer.start(state().timeout);
        return serial;
    }

    void timedOut()
    {
        // Ignores a timer that fires after the step already finished or was dropped.
        if (!m_current || !m_onTimeout)
            return;
        // A late answer must not be taken for a later step's.
        ++m_serial;
        // Stays set until resetSecretStore. Until then keychainUsable is false: writes go to
        // memory, and reads use memory or the preference file.
        state().unavailable = true;
        reportOnce(QStringLiteral("unavailable"),
                   QStringLiteral("the protected store did not answer within %1 ms; values are kept in memory "
                                  "for this run")
                           .arg(state().timeout.count()));
        // The callback reaches takeCurrent, which assigns to m_onTimeout. Moving the function out
        // first keeps the running lambda alive while it executes.
        std::exchange(m_onTimeout, {})();
    }

    bool accept(quint64 serial)
    {
        // Rejects answers from superseded steps. For an accepted answer it stops the timer so the
        // time-out cannot fire for the same step.
        if (serial != m_serial || !m_current)
            return false;
        m_timer.stop();
        m_onTimeout = {};
        return true;
    }

    // schedule is called before returning, so the next request starts in a later event-loop pass,
    // after the caller's callback has run.
    Request takeCurrent()
    {
        m_timer.stop();
        m_onTimeout = {};
        Request request = std::move(*m_current);
        m_current.reset();
        schedule();
        return request;
    }

    void finishRead(const std::optional<QString> &value)
    {
        const Request request = takeCurrent();
        if (request.contextAlive() && request.readDone)
            request.readDone(value);
    }

    // Writes have no callback; only their place in the queue matters.
    void finishWrite() { takeCurrent(); }

    void finishIdle()
    {
        const Request request = takeCurrent();
        if (request.contextAlive() && request.idleDone)
            request.idleDone();
    }

    std::deque<Request> m_requests;
    std::optional<Request> m_current;
    quint64 m_serial = 0;
    // Parented to the store, so it moves with the store in moveToThread.
    QTimer m_timer{this};
    std::function<void()> m_onTimeout;
    bool m_scheduled = false;
};

QMutex g_instanceMutex;
QPointer<SecretStore> g_instance;

// Created lazily under a mutex because submit may run on any thread. The instance is moved to the
// application's thread and parented to the application, so it is deleted with the application and
// g_instance then reads null. Before a QCoreApplication exists, this returns null.
SecretStore *SecretStore::instance()
{
    QMutexLocker lock(&g_instanceMutex);
    QCoreApplication *app = QCoreApplication::instance();
    if (!g_instance && app) {
        g_instance = new SecretStore;
        g_instance->moveToThread(app->thread());
        g_instance->setParent(app);
    }
    return g_instance;
}

void submit(Request request)
{
    SecretStore *store = SecretStore::instance();
    if (!store) {
        qCCritical(lcSecrets) << "the protected store needs a running application; the request is dropped";
        return;
    }
    // Requests from other threads are posted to the store's thread, so the queue and State are
    // touched only on that thread.
    if (QThread::currentThread() == store->thread()) {
        store->enqueue(std::move(request));
        return;
    }
    QMetaObject::invokeMethod(store, [store, request = std::move(request)]() mutable {
        store->enqueue(std::move(request));
    }, Qt::QueuedConnection);
}

void enqueueRead(const QString &key, QObject *context, Utils::StoredTextCallback done)
{
    Request request;
    request.kind = Request::Kind::Read;
    request.key = key;
    request.hasContext = context != nullptr;
    request.context = context;
    request.readDone = std::move(done);
    submit(std::move(request));
}

void enqueueWrite(const QString &key, const QString &value)
{
    Request request;
    request.kind = Request::Kind::Write;
    request.key = key;
    request.value = value;
    submit(std::move(request));
}
} // namespace

namespace Utils {

void getCookie(QObject *context, StoredTextCallback done)
{
    enqueueRead(kCookie, context, std::move(done));
}

void setCookie(const QString &value)
{
    enqueueWrite(kCookie, value);
}

void removeCookie()
{
    // Removal is a write of the empty text, so it is ordered like any other write.
    enqueueWrite(kCookie, QStringLiteral(""));
}

void getCredentials(QObject *context, StoredTextCallback done)
{
    enqueueRead(kCredentials, context, std::move(done));
}

void setCredentials(const QString &record)
{
    enqueueWrite(kCredentials, record);
}

// The Idle request reaches the front only after every earlier request has finished, and it then
// completes at once.
void whenSecretStoreIdle(QObject *context, std::function<void()> done)
{
    Request request;
    request.kind = Request::Kind::Idle;
    request.hasContext = context != nullptr;
    request.context = context;
    request.idleDone = std::move(done);
    submit(std::move(request));
}

std::shared_ptr<SecretBackend> makeKeychainBackend(const QString &service)
{
    return std::make_shared<KeychainBackend>(service);
}

QString secretStoreService()
{
    return QStandardPaths::isTestModeEnabled() ? QStringLiteral("Korvalent (test)") : QStringLiteral("Korvalent");
}

void setSecretStoreTimeout(std::chrono::milliseconds timeout)
{
    // A timer already running keeps its old interval.
    state().timeout = timeout;
}

void setSecretBackend(std::shared_ptr<SecretBackend> backend)
{
    state().backend = std::move(backend);
}

void setSecretStoreInMemoryOnly(bool inMemoryOnly)
{
    state().inMemoryOnly = inMemoryOnly;
}

bool secretStoreIsPersistent()
{
    // False while the store is unused, or while any value lives only in memory.
    return keychainUsable() && state().memory.isEmpty();
}

void resetSecretStore()
{
    // A write still queued from before would land after the reset.
    if (SecretStore *store = SecretStore::instance())
        store->dropPending();
    // Clearing unavailable lets the next request try the backend again.
    State &s = state();
    s.unavailable = false;
    s.memory.clear();
    s.reported.clear();
}

} // namespace Utils
