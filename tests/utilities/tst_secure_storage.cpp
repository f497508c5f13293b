/*
 * Tests the secret store in Utils, which writes and reads the cookie and credentials texts through
 * a queue in front of a backend, normally the system keychain. The store also keeps a copy in
 * memory and moves old values out of the plain preference file once. Helpers start reads whose
 * callback fills a shared Outcome, wait for the queue to drain through whenSecretStoreIdle, and
 * read or delete keychain entries directly. initTestCase probes the keychain once: cases that need
 * it skip when it did not answer, and the rest install FakeBackend to script answers, failures,
 * delays and silence. init resets the backend, memory mode, timeout and store before each case,
 * and cleanup waits for idle and checks that no value reached the store's log.
 */
#include "utilities/credentials.h"
#include "utilities/preference_store.h"
#include "utilities/secure_storage.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QMutex>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <qt6keychain/keychain.h>

// Runs against a real Secret Service: scripts/test.sh starts a session bus with an
// unlocked gnome-keyring. Skipped without one: the cases that need the keychain
// (kNoKeychain). The queue, time-out and memory cases run anyway, on stand-in
// backends.

using namespace std::chrono_literals;
using Utils::SecretBackend;

namespace {
// Upper bound for every wait on the store or the keychain; a wait that runs past it counts as no
// answer.
constexpr int kWaitMs = 10000;
constexpr const char *kNoKeychain = "no Secret Service answers on the session bus (run through scripts/test.sh)";

// Filled by a read's callback; done tells "not answered yet" apart from an answer of nullopt.
struct Outcome {
    bool done = false;
    std::optional<QString> value;
};

using Getter = void (*)(QObject *, Utils::StoredTextCallback);

// Returns at once; the callback holds the shared Outcome, so it stays alive until the read answers
// and the caller can poll it later.
std::shared_ptr<Outcome> startRead(Getter get, QObject *context = nullptr)
{
    auto outcome = std::make_shared<Outcome>();
    get(context, [outcome](std::optional<QString> value) {
        outcome->done = true;
        outcome->value = std::move(value);
    });
    return outcome;
}

// Returns true once the store calls back through whenSecretStoreIdle within ms, and false on
// time-out.
bool waitIdle(int ms = kWaitMs)
{
    auto idle = std::make_shared<bool>(false);
    Utils::whenSecretStoreIdle(nullptr, [idle] { *idle = true; });
    return QTest::qWaitFor([idle] { return *idle; }, ms);
}

// Reads the keychain directly, past the store's queue and memory.
std::pair<SecretBackend::Outcome, QString> keychainValue(const QString &key)
{
    // A fresh backend is built on each call, so neither the store's queue nor its memory copy is
    // involved; no answer within kWaitMs is reported as Failed.
    auto result = std::make_shared<std::optional<std::pair<SecretBackend::Outcome, QString>>>();
    Utils::makeKeychainBackend(Utils::secretStoreService())
            ->read(key, [result](SecretBackend::Outcome outcome, const QString &value, const QString &) {
                *result = std::pair(outcome, value);
            });
    if (!QTest::qWaitFor([result] { return result->has_value(); }, kWaitMs))
        return {SecretBackend::Outcome::Failed, {}};
    return **result;
}

bool deleteFromKeychain(const QString &key)
{
    // Returns true as soon as the job finishes, whether or not the key existed or the deletion
    // worked.
    auto *job = new QKeychain::DeletePasswordJob(Utils::secretStoreService());
    job->setKey(key);
    auto done = std::make_shared<bool>(false);
    QObject::connect(job, &QKeychain::Job::finished, job, [done] { *done = true; });
    job->start();
    return QTest::qWaitFor([done] { return *done; }, kWaitMs);
}

// Stands in for the keychain: answers from a map, fails, answers late, or never.
class FakeBackend : public SecretBackend {
public:
    // Answer replies from values; Fail replies with an error to every call; Hang keeps reads in
    // pendingReads and leaves writes unanswered.
    enum class Mode { Answer, Fail, Hang };
    Mode mode = Mode::Answer;
    // Reads still answer; only writes are refused.
    bool refuseWrites = false;
    QHash<QString, QString> values;
    // Per answer, in the order the calls arrive: how long to wait before answering.
    QList<int> delaysMs;
    // Every call is counted as it arrives, including calls that never get an answer.
    int reads = 0;
    int writes = 0;
    // Callbacks of hung reads, kept so a case can fire one late by hand.
    QList<ReadDone> pendingReads;

    void read(const QString &key, ReadDone done) override
    {
        ++reads;
        if (mode == Mode::Hang) {
            pendingReads.append(std::move(done));
            return;
        }
        // mode and values are checked when the timer fires, not when the call arrives, so changing
        // mode in between changes the answer.
        answer([this, key, done = std::move(done)] {
            if (mode == Mode::Fail)
                done(Outcome::Failed, {}, QStringLiteral("locked"));
            else if (values.contains(key))
                done(Outcome::Found, values.value(key), {});
            else
                done(Outcome::NotFound, {}, {});
        });
    }

    void write(const QString &key, const QString &value, WriteDone done) override
    {
        ++writes;
        if (mode == Mode::Hang)
            return;
        answer([this, key, value, done = std::move(done)] {
            // A refused write leaves values unchanged.
            if (mode == Mode::Fail || refuseWrites) {
                done(false, QStringLiteral("locked"));
                return;
            }
            values.insert(key, value);
            done(true, {});
        });
    }

private:
    void answer(std::function<void()> reply)
    {
        // Delays are used up one per answered call, reads and writes alike; with {80, 0, 40, 0}
        // the first call waits 80 ms and the third 40 ms, and once the list is empty every answer
        // is queued with 0 ms, still after the caller returns.
        const int delay = delaysMs.isEmpty() ? 0 : delaysMs.takeFirst();
        QTimer::singleShot(delay, std::move(reply));
    }
};

// Guards g_storeLog, which the message handler appends to and the cases read.
QMutex g_logMutex;
QStringList g_storeLog;
QtMessageHandler g_previousHandler = nullptr;

void captureLog(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Only messages in the store's own category are kept, but every message is still passed on to
    // the handler that was installed before.
    if (context.category && qstrcmp(context.category, "korvalent.store") == 0) {
        QMutexLocker lock(&g_logMutex);
        g_storeLog.append(message);
    }
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

// Walks dir and its subfolders, hidden files included, and reports whether any file holds needle
// as raw bytes; files that cannot be opened are skipped.
bool fileUnderContains(const QString &dir, const QByteArray &needle)
{
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(needle))
            return true;
    }
    return false;
}
} // namespace

class TestSecureStorage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // Installed before any store call, so cleanup's check sees every line the store logs.
        g_previousHandler = qInstallMessageHandler(captureLog);

        // A short probe: a session bus without a Secret Service fails at once,
        // a locked keyring that waits for a prompt would stall every case.
        auto backend = Utils::makeKeychainBackend(Utils::secretStoreService());
        auto written = std::make_shared<std::optional<bool>>();
        backend->write(QStringLiteral("probe"), QStringLiteral("probe"),
                       [written](bool ok, const QString &) { *written = ok; });
        // The keychain counts as present only if the probe write reports success within 3 seconds;
        // both a failure and no answer give false.
        m_keychain = QTest::qWaitFor([written] { return written->has_value(); }, 3000) && written->value_or(false);
        if (m_keychain)
            deleteFromKeychain(QStringLiteral("probe"));
        else
            qInfo("no Secret Service answered on the session bus; keychain cases are skipped");
    }

    void init()
    {
        // Every setting a case may change is put back before resetSecretStore, and the plain file
        // is deleted so that no leftover cookie or credentials entry gets moved in.
        Utils::setSecretBackend(nullptr);
        Utils::setSecretStoreInMemoryOnly(false);
        Utils::setSecretStoreTimeout(5s);
        Utils::resetSecretStore();
        QFile::remove(PreferenceStore::filePath());
        if (m_keychain) {
            // Entries left by an earlier case or run would make the first read find a value.
            QVERIFY(deleteFromKeychain(QStringLiteral("cookie")));
            QVERIFY(deleteFromKeychain(QStringLiteral("credentials")));
        }
        QMutexLocker lock(&g_logMutex);
        g_storeLog.clear();
    }

    void cleanup()
    {
        // Waiting for idle first lets late jobs log before the log is checked; the cookie values
        // here all start with secret-, so any such line means a value was logged.
        QVERIFY(waitIdle());
        QMutexLocker lock(&g_logMutex);
        for (const QString &line : std::as_const(g_storeLog))
            QVERIFY2(!line.contains(QLatin1String("secret-")), "a stored value reached the log");
    }

    void roundTrip_data()
    {
        QTest::addColumn<bool>("cookie");
        QTest::addColumn<QString>("value");
        QTest::newRow("cookie") << true << "secret-cookie-a1b2c3d4e5";
        QTest::newRow("cookie, non-ascii") << true << "secret-välue ✓";
        // An empty value is a stored value, not an absent one: the read must give an empty text,
        // not nullopt.
        QTest::newRow("cookie, emptied") << true << "";
        QTest::newRow("record") << false << recordText();
        QTest::newRow("record, emptied") << false << "";
    }
    void roundTrip()
    {
        if (!m_keychain)
            QSKIP(kNoKeychain);
        QFETCH(bool, cookie);
        QFETCH(QString, value);
        const QString key = cookie ? QStringLiteral("cookie") : QStringLiteral("credentials");

        // init deleted both keys, so the first read finds nothing.
        QVERIFY(!read(cookie).has_value());
        if (cookie)
            Utils::setCookie(value);
        else
            Utils::setCredentials(value);
        const std::optional<QString> back = read(cookie);
        QVERIFY(back.has_value());
        QCOMPARE(*back, value);

        // The value must be in the keychain itself and not in the plain preference file.
        QCOMPARE(keychainValue(key), std::pair(SecretBackend::Outcome::Found, value));
        QVERIFY(Utils::secretStoreIsPersistent());
        QVERIFY(!PreferenceStore::contains(key));
    }

    void removeCookieLeavesEmptyText()
    {
        if (!m_keychain)
            QSKIP(kNoKeychain);
        Utils::setCookie(QStringLiteral("secret-before-logout"));
        Utils::removeCookie();
        // removeCookie stores an empty text rather than deleting the entry, so the read gives an
        // empty value, not nullopt.
        QCOMPARE(read(true), std::optional<QString>(QString()));
        QCOMPARE(keychainValue(QStringLiteral("cookie")), std::pair(SecretBackend::Outcome::Found, QString()));
    }

    void readsSeeEveryEarlierWrite()
    {
        if (!m_keychain)
            QSKIP(kNoKeychain);
        Utils::setCookie(QStringLiteral("secret-1"));
        // The first read is queued after secret-1 and before secret-2, so it must answer secret-1
        // whatever the keychain's timing.
        const auto first = startRead(Utils::getCookie);
        Utils::setCookie(QStringLiteral("secret-2"));
        Utils::setCookie(QStringLiteral("secret-3"));
        const auto second = startRead(Utils::getCookie);
        // No read answers before the event loop runs.
        QVERIFY(!first->done);

        QTRY_VERIFY_WITH_TIMEOUT(second->done, kWaitMs);
        QVERIFY(first->done);
        QCOMPARE(first->value, std::optional<QString>(QStringLiteral("secret-1")));
        QCOMPARE(second->value, std::optional<QString>(QStringLiteral("secret-3")));
    }

    // Answers that arrive out of order still leave the order of the calls.
    void slowAnswersKeepTheOrder()
    {
        auto fake = std::make_shared<FakeBackend>();
        // Delays go to the calls in order: write a 80 ms, first read 0, write b 40 ms, second read
        // 0. If the calls were sent all at once, each read would answer before the write queued
        // ahead of it.
        fake->delaysMs = {80, 0, 40, 0};
        Utils::setSecretBackend(fake);

        QList<QString> seen;
        Utils::setCredentials(QStringLiteral("secret-a"));
        Utils::getCredentials(nullptr, [&seen](std::optional<QString> v) { seen.append(v.value_or("absent")); });
        Utils::setCredentials(QStringLiteral("secret-b"));
        Utils::getCredentials(nullptr, [&seen](std::optional<QString> v) { seen.append(v.value_or("absent")); });
        QVERIFY(waitIdle());
        QCOMPARE(seen, (QList<QString>{"secret-a", "secret-b"}));
    }

    void legacyValueMovesOnce_data()
    {
        QTest::addColumn<bool>("cookie");
        QTest::addColumn<QString>("legacy");
        QTest::newRow("cookie") << true << "secret-legacy-cookie";
        QTest::newRow("record") << false << recordText();
        // An empty legacy record still moves, and the read gives an empty text.
        QTest::newRow("emptied record") << false << "";
    }
    void legacyValueMovesOnce()
    {
        if (!m_keychain)
            QSKIP(kNoKeychain);
        QFETCH(bool, cookie);
        QFETCH(QString, legacy);
        const QString key = cookie ? QStringLiteral("cookie") : QStringLiteral("credentials");
        PreferenceStore::setString(QStringLiteral("preferred_language"), QStringLiteral("ar_AE"));
        // The legacy value sits in the plain file next to an unrelated key that must stay.
        PreferenceStore::setString(key, legacy);

        // The first read moves the value: it returns it, removes the key from the plain file, and
        // puts it in the keychain.
        QCOMPARE(read(cookie), std::optional<QString>(legacy));
        QVERIFY(!PreferenceStore::contains(key));
        QFile file(PreferenceStore::filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray plain = file.readAll();
        // The file's bytes are checked as well as contains, so the entry must be gone from disk
        // and not only from what the store reports.
        QVERIFY(!plain.contains(key.toUtf8() + '='));
        QVERIFY(plain.contains("preferred_language=ar_AE"));
        QCOMPARE(keychainValue(key), std::pair(SecretBackend::Outcome::Found, legacy));

        // A second read still gives the same value, now from the keychain alone.
        QCOMPARE(read(cookie), std::optional<QString>(legacy));
    }

    // Once the protected store holds a value, a plain copy is only a leak.
    void stalePlainCopyIsDropped()
    {
        if (!m_keychain)
            QSKIP(kNoKeychain);
        Utils::setCookie(QStringLiteral("secret-current"));
        // Waits so the keychain write has landed before the stale copy is planted.
        QVERIFY(waitIdle());
        PreferenceStore::setString(QStringLiteral("cookie"), QStringLiteral("secret-stale"));
        QCOMPARE(read(true), std::optional<QString>(QStringLiteral("secret-current")));
        QVERIFY(!PreferenceStore::contains(QStringLiteral("cookie")));
    }

    // A store that refuses the move must not cost the value its only copy.
    void failedMoveKeepsThePlainCopy()
    {
        auto fake = std::make_shared<FakeBackend>();
        fake->refuseWrites = true;
        Utils::setSecretBackend(fake);
        PreferenceStore::setString(QStringLiteral("credentials"), QStringLiteral("secret-legacy"));

        QCOMPARE(read(false), std::optional<QString>(QStringLiteral("secret-legacy")));
        // There is exactly one move attempt, which is refused, so the plain copy stays and the
        // read still answers from it.
        QCOMPARE(fake->writes, 1);
        QCOMPARE(PreferenceStore::getString(QStringLiteral("credentials")), QStringLiteral("secret-legacy"));
    }

    void failingStoreKeepsValuesInMemory_data()
    {
        QTest::addColumn<bool>("forced");
        QTest::newRow("memory only") << true;
        QTest::newRow("store refuses") << false;
    }
    void failingStoreKeepsValuesInMemory()
    {
        QFETCH(bool, forced);
        auto fake = std::make_shared<FakeBackend>();
        if (forced) {
            Utils::setSecretStoreInMemoryOnly(true);
        } else {
            fake->mode = FakeBackend::Mode::Fail;
            Utils::setSecretBackend(fake);
        }
        // The row's flag goes into the text, so each row's cookie differs.
        const QString cookie = QStringLiteral("secret-memory-cookie-%1").arg(forced);
        const QString record = Utils::CredentialsRecord::encode(QStringLiteral("424242"), QStringLiteral("Centralized"));

        // The same cookie is set twice; the log check below expects one line for the cookie key,
        // not one per write.
        Utils::setCookie(cookie);
        Utils::setCookie(cookie);
        Utils::setCredentials(record);
        QCOMPARE(read(true), std::optional<QString>(cookie));
        QCOMPARE(read(false), std::optional<QString>(record));
        QVERIFY(!Utils::secretStoreIsPersistent());
        // Nothing reaches the fake's map: in memory-only mode it is never installed, and in Fail
        // mode every write is refused.
        QCOMPARE(fake->values.size(), 0);

        // No file under these data, config and cache folders may hold either value.
        for (const auto location : {QStandardPaths::AppDataLocation, QStandardPaths::GenericDataLocation,
                                    QStandardPaths::GenericConfigLocation, QStandardPaths::GenericCacheLocation}) {
            const QString dir = QStandardPaths::writableLocation(location);
            QVERIFY2(!fileUnderContains(dir, cookie.toUtf8()), qPrintable(dir));
            QVERIFY2(!fileUnderContains(dir, record.toUtf8()), qPrintable(dir));
        }

        QMutexLocker lock(&g_logMutex);
        QCOMPARE(g_storeLog.filter(QStringLiteral("\"cookie\"")).size(), 1);
        QCOMPARE(g_storeLog.filter(QStringLiteral("\"credentials\"")).size(), 1);
        // The record's text must not appear in any log line, though the key names may.
        for (const QString &line : std::as_const(g_storeLog))
            QVERIFY(!line.contains(record));
    }

    // A later successful write makes the store hold the newest value again.
    void recoveredStoreTakesOverFromMemory()
    {
        auto fake = std::make_shared<FakeBackend>();
        fake->mode = FakeBackend::Mode::Fail;
        Utils::setSecretBackend(fake);
        Utils::setCookie(QStringLiteral("secret-held"));
        QVERIFY(waitIdle());
        // The fake answers again, so the next write must reach the map and make the store
        // persistent again.
        fake->mode = FakeBackend::Mode::Answer;
        Utils::setCookie(QStringLiteral("secret-persisted"));
        QCOMPARE(read(true), std::optional<QString>(QStringLiteral("secret-persisted")));
        QCOMPARE(fake->values.value(QStringLiteral("cookie")), QStringLiteral("secret-persisted"));
        QVERIFY(Utils::secretStoreIsPersistent());
    }

    void storeThatNeverAnswersTimesOut()
    {
        auto fake = std::make_shared<FakeBackend>();
        fake->mode = FakeBackend::Mode::Hang;
        Utils::setSecretBackend(fake);
        // 50 ms instead of 5 s makes the hung read time out quickly, and it then answers nullopt.
        Utils::setSecretStoreTimeout(50ms);

        const auto first = startRead(Utils::getCookie);
        QTRY_VERIFY_WITH_TIMEOUT(first->done, kWaitMs);
        QVERIFY(!first->value.has_value());

        // After one time-out the store is not asked again this run: every later
        // job would queue behind the hung one.
        Utils::setSecretStoreTimeout(5s);
        Utils::setCookie(QStringLiteral("secret-after-timeout"));
        const auto second = startRead(Utils::getCookie);
        // The read must answer within 1 s even though the timeout is back at 5 s, which holds only
        // if the hung backend is bypassed.
        QTRY_VERIFY_WITH_TIMEOUT(second->done, 1000);
        QCOMPARE(second->value, std::optional<QString>(QStringLiteral("secret-after-timeout")));
        QCOMPARE(fake->reads, 1);
        QCOMPARE(fake->writes, 0);

        // The hung job answering at last changes nothing.
        QCOMPARE(fake->pendingReads.size(), 1);
        // Fires the hung read's callback by hand with a different value; the read after it must
        // still give the newer value held in memory.
        fake->pendingReads.takeFirst()(SecretBackend::Outcome::Found, QStringLiteral("secret-late"), {});
        QCOMPARE(read(true), std::optional<QString>(QStringLiteral("secret-after-timeout")));
    }

    // A reset between two runs of the client forgets the writes the first one left
    // queued: they would otherwise land in the second one's store.
    void resetForgetsQueuedWrites()
    {
        // Memory-only, so the writes stay inside the store and nothing reaches a backend.
        Utils::setSecretStoreInMemoryOnly(true);
        Utils::setCookie(QStringLiteral("secret-left-behind"));
        Utils::setCredentials(recordText());
        Utils::resetSecretStore();
        // After the reset both reads find nothing, not the values written before it.
        QCOMPARE(read(true), std::nullopt);
        QCOMPARE(read(false), std::nullopt);
    }

    void callbackSkippedWhenContextIsGone()
    {
        Utils::setSecretStoreInMemoryOnly(true);
        // context is deleted before the event loop runs, so the queued read must drop the callback
        // rather than call it.
        auto *context = new QObject;
        bool called = false;
        Utils::getCookie(context, [&called](std::optional<QString>) { called = true; });
        delete context;
        QVERIFY(waitIdle());
        QVERIFY(!called);
    }

private:
    // A credentials record encoded from two fixed fields, shared by several rows.
    static QString recordText()
    {
        return Utils::CredentialsRecord::encode(QStringLiteral("123456"), QStringLiteral("Centralized"));
    }

    // Waits up to kWaitMs; if there is no answer it returns a marker text, so a comparison fails
    // instead of taking the missing answer for nullopt.
    std::optional<QString> read(bool cookie)
    {
        const auto outcome = startRead(cookie ? Utils::getCookie : Utils::getCredentials);
        if (!QTest::qWaitFor([outcome] { return outcome->done; }, kWaitMs)) {
            qWarning("read did not finish");
            return QStringLiteral("<no answer>");
        }
        return outcome->value;
    }

    // Set once by the probe in initTestCase; keychain cases skip when it is false.
    bool m_keychain = false;
};

QTEST_GUILESS_MAIN(TestSecureStorage)
#include "tst_secure_storage.moc"
