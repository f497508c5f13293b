/*
 * Drives an ApiClient subclass against a local recording server (recorder::Server) and a scripted
 * secret store (FakeSecrets), and checks several behaviours: the headers and project token on the
 * wire, how the session cookie is read from the store and written back, how failed, undecodable or
 * stalled answers are reported, and how an expired session moves the app router and SessionStatus.
 * init builds a fresh secret backend, server and client for each test and clears the stored
 * cookie, credentials, routes, service locator, session status and learned session-cookie name;
 * cleanup tears them down again. Most tests script an answer with answerWith, call
 * ProbeClient::post, which waits for the one callback, then call settle before reading state that
 * changes after the callback returns. Each data-driven slot has a _data twin whose rows QTest
 * feeds in through QFETCH.
 */
#include "tst_api_client_recorder.h"
#include "tst_api_client_support.h"

#include "bloc/session_status.h"
#include "app_shell.h"
#include "data/api/api_client.h"
#include "data/api/authentication_api.h"
#include "data/api/customers_api.h"
#include "backend_double.h"
#include "presentation/routes/app_router.h"
#include "presentation/screens/user_validation/session_recovery.h"
#include "presentation/screens/user_validation/user_validation_view_model.h"
#include "utilities/api_utils.h"
#include "utilities/credentials.h"
#include "utilities/preference_store.h"

#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTimeZone>
#include <QtTest>

// Registered so that QList<std::optional<QString>> can serve as a QTest column; cookieHeader_data
// uses it to script successive secret-store reads, with an empty optional standing for a read that
// finds nothing.
Q_DECLARE_METATYPE(std::optional<QString>)

using apitest::await;
using apitest::FakeSecrets;
using apitest::settle;
using recorder::Answer;

namespace {

// Inherits ApiClient's constructors and exposes postData to the tests. It adds post, which turns
// the callback API into a plain return value so that each test can assert on one ApiResult.
class ProbeClient : public ApiClient {
public:
    using ApiClient::ApiClient;
    using ApiClient::postData;

    // Posts with no context object, so no QObject's lifetime can drop the callback. withCookie
    // decides whether the stored cookie is read and sent at all. name, when given, replaces the
    // default cookie name in the Cookie header, as the createUserCookie rows show.
    ApiResult post(const Json &body, bool withCookie, const std::optional<QString> &name = std::nullopt)
    {
        // await gives an empty optional when done was never called; the lambda captures body, name
        // and withCookie by reference for the duration of that wait.
        std::optional<ApiResult> r = await<ApiResult>(
            [&](auto done) { postData(body, withCookie, name, nullptr, std::move(done)); });
        // A missing callback becomes an ApiException with code -1 and a test-only message. The
        // calling test then fails on its variant check instead of dereferencing an empty optional.
        if (!r)
            return ApiException{QStringLiteral("test: no callback"), -1};
        return *r;
    }
};

// Every client here uses this config. headersOnTheWire shows that tokenWord is the word hashed
// into the project header. The default transfer timeout is 30 s; the trickle and hang tests pass
// 400 and 300 ms so that they end quickly.
ApiConfig configFor(const QUrl &endpoint, int timeoutMs = 30000)
{
    ApiConfig c;
    c.endpoint = endpoint;
    c.tokenWord = "korvalent";
    c.transferTimeoutMs = timeoutMs;
    return c;
}

// The body most tests post. headersOnTheWire expects it on the wire byte for byte in this compact
// form, so dump must produce no added spaces.
Json statusEnvelope()
{
    return Json::parse(R"({"status":{"responseFormat":"json"}})");
}

// One scripted round in sessionCookieThroughABalancer: the envelope to post, the JSON status the
// answer carries (1 unless a row says otherwise), and the Set-Cookie lines sent with that answer.
struct Step {
    Json envelope;
    int status = 1;
    QList<QByteArray> setCookies;
};

// Builds a one-key envelope. For example, operation("listCoins") gives
// {"listCoins":{"responseFormat":"json"}}. The balancer rows use it for requests that are neither
// a sign-in nor a resumption.
Json operation(const char *name)
{
    Json envelope = Json::object();
    envelope[name] = Json{{"responseFormat", "json"}};
    return envelope;
}

// A sign-in envelope keyed by staticLoginUser. In the balancer rows, only an answer with status 1
// to this envelope or to resume() may teach a session cookie under a name other than the default.
Json signIn()
{
    return Json::parse(R"({"staticLoginUser":{"fields":{},"responseFormat":"json"}})");
}

Json resume()
{
    // A status envelope carrying resumeSession and a passcode. The last balancer row expects its
    // answer to hand over the session the same way a sign-in does.
    return Json::parse(R"({"status":{"resumeSession":"token","passcode":"123456","responseFormat":"json"}})");
}

// A credentials record in the form the app stores, holding the given passcode. The expiredSession
// rows expect its decoded text to reach the lock screen's view model.
QString passcodeRecord(const QString &passcode = QStringLiteral("123456"))
{
    return Utils::CredentialsRecord::encode(passcode, QStringLiteral("Centralized"));
}

// Base64 of raw bytes. It is used to hand-build credentials records that differ from what
// CredentialsRecord::encode writes (another type, passcode 0, no value, no type, not JSON).
QString encodedText(const QByteArray &json)
{
    return QString::fromLatin1(json.toBase64());
}

// g_mutex guards g_log, because the message handler may be called from any thread, including a
// worker that decodes large answers.
QMutex g_logMutex;
QStringList g_log;
// The handler that captureLog replaced. Messages are still forwarded to it, and
// secretsNeverReachTheLog reinstalls it afterwards.
QtMessageHandler g_previousHandler = nullptr;

// Appends each message under the lock, then releases the lock before forwarding, so the previous
// handler never runs while the lock is held.
void captureLog(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    {
        QMutexLocker lock(&g_logMutex);
        g_log << message;
    }
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

} // namespace

// Needed so that QList<Step> can be a QTest column in sessionCookieThroughABalancer_data.
Q_DECLARE_METATYPE(Step)

class TestApiClient : public QObject {
    Q_OBJECT

private slots:
    // Runs once for the whole class. Test mode sends QStandardPaths to test-only locations, so
    // stored preferences do not touch the user's own. Secret-store waits are bounded at 2 s.
    void initTestCase()
    {
        // The moves that follow an expired session, as the shell installs them.
        SessionRecovery::install();
        QStandardPaths::setTestModeEnabled(true);
        Utils::setSecretStoreTimeout(std::chrono::milliseconds(2000));
    }

    void init()
    {
        // A fresh fake for every test, so its values, read counts and scripted reads start empty.
        // It is installed as the backend before the store is reset.
        m_secrets = std::make_shared<FakeSecrets>();
        Utils::setSecretBackend(m_secrets);
        Utils::resetSecretStore();
        // Clears what an earlier test may have stored under "cookie" and "credentials", so each
        // row starts from a known state.
        PreferenceStore::remove(QStringLiteral("cookie"));
        PreferenceStore::remove(QStringLiteral("credentials"));
        // The router, the service locator and SessionStatus are process-wide. Resetting them keeps
        // one row's navigation or registered view model from leaking into the next.
        appRouter()->resetToInitial();
        getItInstance().reset();
        SessionStatus::set(QString());
        // Without this, a cookie name learned in one balancer row (such as SID) would still count
        // as the session's in the next row.
        ApiClient::forgetLearnedSessionName();
        // A new server per test, so requests() and last() cover only this test's traffic.
        m_server = std::make_unique<recorder::Server>();
        QVERIFY(m_server->isListening());
        // Built after the server, because its endpoint is the server's URL.
        m_client = std::make_unique<ProbeClient>(configFor(m_server->url()));
    }

    void cleanup()
    {
        // The client goes first, then the server it points at. settle then runs events still
        // queued while the fake backend is installed, and only after that is the backend unhooked.
        m_client.reset();
        m_server.reset();
        settle();
        Utils::setSecretBackend(nullptr);
    }

    // The rows pin how projectToken buckets time. Per tokenWorkedVector, only
    // year+month+day+hour+minute in UTC counts, so seconds are ignored and different times with
    // equal sums collide. Other zones are converted first: 17:30 at +3 h is 14:30 UTC, the same
    // token. Midnight on the 6th at -5 h is 05:00 UTC, so its sum is 5 higher.
    void token_data()
    {
        QTest::addColumn<QDateTime>("a");
        QTest::addColumn<QDateTime>("b");
        QTest::addColumn<bool>("equal");
        const QDateTime base(QDate(2024, 3, 5), QTime(14, 30), Qt::UTC);
        QTest::newRow("start and end of one minute")
            << base << QDateTime(QDate(2024, 3, 5), QTime(14, 30, 59, 999), Qt::UTC) << true;
        // 14 + 30 == 15 + 29: the sums match, so the tokens do.
        QTest::newRow("equal sums") << base << QDateTime(QDate(2024, 3, 5), QTime(15, 29), Qt::UTC) << true;
        QTest::newRow("next minute") << base << base.addSecs(60) << false;
        QTest::newRow("the same instant in another zone")
            << base << QDateTime(QDate(2024, 3, 5), QTime(17, 30), QTimeZone(3 * 3600)) << true;
        QTest::newRow("local midnight is not UTC midnight")
            << QDateTime(QDate(2024, 3, 6), QTime(0, 0), Qt::UTC)
            << QDateTime(QDate(2024, 3, 6), QTime(0, 0), QTimeZone(-5 * 3600)) << false;
    }

    // Besides equality, checks the token's shape. Base64 of the 32 hex digits is 44 characters
    // with a single '=': 32 bytes make 11 groups of 4, and since 32 mod 3 = 2, exactly one pad
    // sign remains.
    void token()
    {
        QFETCH(QDateTime, a);
        QFETCH(QDateTime, b);
        QFETCH(bool, equal);
        const QString ta = ApiClient::projectToken("korvalent", a);
        const QString tb = ApiClient::projectToken("korvalent", b);
        QCOMPARE(ta == tb, equal);
        QCOMPARE(ta.size(), 44);
        QVERIFY(ta.endsWith(QLatin1Char('=')) && !ta.endsWith(QLatin1String("==")));
    }

    void tokenWorkedVector()
    {
        // "korvalent" + (2024 + 3 + 5 + 14 + 30) = "korvalent2076"; MD5 hex
        // 06a8afd60df852a1f529965f979a4833; Base64 of those 32 digits.
        const QDateTime at(QDate(2024, 3, 5), QTime(14, 30, 12), Qt::UTC);
        // The 12 seconds do not count, so this is also the token for 14:30:00 that
        // headersOnTheWire expects.
        QCOMPARE(ApiClient::projectToken("korvalent", at),
                 QStringLiteral("MDZhOGFmZDYwZGY4NTJhMWY1Mjk5NjVmOTc5YTQ4MzM="));
        // The word itself feeds the hash, so a client configured with another tokenWord sends
        // another header.
        QVERIFY(ApiClient::projectToken("another", at) != ApiClient::projectToken("korvalent", at));
    }

    void headersOnTheWire_data()
    {
        QTest::addColumn<bool>("withCookie");
        QTest::newRow("with the cookie") << true;
        QTest::newRow("without the cookie") << false;
    }

    // Fixes the clock, so the project header must equal the worked vector. Checks the method, the
    // body and each header. The cookie is read from the store and sent only when withCookie is
    // set; otherwise the store is not read at all.
    void headersOnTheWire()
    {
        QFETCH(bool, withCookie);
        const QDateTime at(QDate(2024, 3, 5), QTime(14, 30), Qt::UTC);
        // setClock replaces the client's time source; 14:30 UTC on 2024-03-05 is the instant whose
        // token tokenWorkedVector gives.
        m_client->setClock([at] { return at; });
        m_secrets->values.insert(QStringLiteral("cookie"), QStringLiteral("s3ss10n-c00kie"));
        m_server->answerWith(Answer::json(200, R"({"status":1})"));
        const ApiResult result = m_client->post(statusEnvelope(), withCookie);
        QVERIFY(std::holds_alternative<ApiAnswer>(result));
        QCOMPARE(m_server->requests().size(), 1);
        const recorder::Request &r = m_server->last();
        QCOMPARE(r.method, QByteArray("POST"));
        QCOMPARE(r.body, QByteArray(R"({"status":{"responseFormat":"json"}})"));
        QCOMPARE(r.header("Access-Control-Allow-Headers"), QByteArray("Access-Control-Allow-Origin"));
        QCOMPARE(r.header("Accept"), QByteArray("application/json"));
        QCOMPARE(r.header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(r.header("project"), QByteArray("MDZhOGFmZDYwZGY4NTJhMWY1Mjk5NjVmOTc5YTQ4MzM="));
        QCOMPARE(r.count("Cookie"), withCookie ? 1 : 0);
        if (withCookie)
            QCOMPARE(r.header("Cookie"), QByteArray("REAXMQTNZ=s3ss10n-c00kie"));
        QCOMPARE(m_secrets->reads.value(QStringLiteral("cookie")), withCookie ? 1 : 0);
    }

    // Each row scripts successive values read for "cookie". Under the default name, a value that
    // is null, empty or shorter than 8 characters triggers a second read, and the second value is
    // sent. Null is sent as the text null. Under createUserCookie any non-empty value is kept
    // after one read. In the last row, CR and LF are dropped from the value, so it stays inside
    // the one Cookie header.
    void cookieHeader_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<std::optional<QString>>>("reads");
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<int>("readCount");
        using Reads = QList<std::optional<QString>>;
        const std::optional<QString> none;
        QTest::newRow("never stored: null, read twice")
            << QString() << Reads{none, none} << QByteArray("REAXMQTNZ=null") << 2;
        QTest::newRow("second read sees the cookie that landed meanwhile")
            << QString() << Reads{none, QStringLiteral("fresh-cookie-value")}
            << QByteArray("REAXMQTNZ=fresh-cookie-value") << 2;
        QTest::newRow("emptied: nothing after the sign, read twice")
            << QString() << Reads{QString(), QString()} << QByteArray("REAXMQTNZ=") << 2;
        QTest::newRow("7 characters: read twice")
            << QString() << Reads{QStringLiteral("abcdefg"), QStringLiteral("abcdefg")}
            << QByteArray("REAXMQTNZ=abcdefg") << 2;
        QTest::newRow("8 characters: read once")
            << QString() << Reads{QStringLiteral("abcdefgh"), QStringLiteral("other")}
            << QByteArray("REAXMQTNZ=abcdefgh") << 1;
        QTest::newRow("createUserCookie, empty: read twice")
            << QStringLiteral("createUserCookie") << Reads{QString(), QString()}
            << QByteArray("createUserCookie=") << 2;
        QTest::newRow("createUserCookie, one character: read once")
            << QStringLiteral("createUserCookie") << Reads{QStringLiteral("x"), QStringLiteral("y")}
            << QByteArray("createUserCookie=x") << 1;
        QTest::newRow("a line break in the stored value never starts a header")
            << QString() << Reads{QStringLiteral("abcdefgh\r\nX-Evil: 1")} << QByteArray("REAXMQTNZ=abcdefghX-Evil: 1")
            << 1;
    }

    // An empty name column stands for no name (nullopt). Every row must give exactly one Cookie
    // header, and the number of store reads is counted to tell the retry rule apart from its
    // result.
    void cookieHeader()
    {
        QFETCH(QString, name);
        QFETCH(QList<std::optional<QString>>, reads);
        QFETCH(QByteArray, header);
        QFETCH(int, readCount);
        m_secrets->scripted.insert(QStringLiteral("cookie"), reads);
        m_server->answerWith(Answer::json(200, "{}"));
        const ApiResult result =
            m_client->post(statusEnvelope(), true, name.isEmpty() ? std::nullopt : std::optional<QString>(name));
        QVERIFY(std::holds_alternative<ApiAnswer>(result));
        QCOMPARE(m_server->last().count("Cookie"), 1);
        QCOMPARE(m_server->last().header("Cookie"), header);
        QVERIFY(!m_server->last().has("X-Evil"));
        QCOMPARE(m_secrets->reads.value(QStringLiteral("cookie")), readCount);
    }

    // Rows for which answers write the cookie back. This happens only for a 2xx answer to a
    // request that sent the cookie, and only with a cookie the jar accepts for the endpoint: a
    // foreign Domain or a past Expires keeps the old value. A 401, a 500 or no Set-Cookie also
    // keep it.
    void storedCookie_data()
    {
        QTest::addColumn<bool>("withCookie");
        QTest::addColumn<int>("status");
        QTest::addColumn<QList<QByteArray>>("setCookies");
        QTest::addColumn<QString>("stored");
        QTest::newRow("2xx with the cookie stores it")
            << true << 200 << QList<QByteArray>{"REAXMQTNZ=new-session-1; Path=/; HttpOnly"}
            << QStringLiteral("new-session-1");
        QTest::newRow("201 stores as well") << true << 201 << QList<QByteArray>{"REAXMQTNZ=v201; Path=/"}
                                           << QStringLiteral("v201");
        QTest::newRow("the last cookie for the endpoint wins")
            << true << 200 << QList<QByteArray>{"first=one; Path=/", "REAXMQTNZ=second; Path=/"}
            << QStringLiteral("second");
        QTest::newRow("a cookie for another site is not the endpoint's")
            << true << 200 << QList<QByteArray>{"REAXMQTNZ=elsewhere; Domain=example.com; Path=/"}
            << QStringLiteral("old-cookie-value");
        QTest::newRow("an expired cookie is dropped by the jar")
            << true << 200 << QList<QByteArray>{"REAXMQTNZ=gone; Expires=Thu, 01 Jan 1970 00:00:00 GMT; Path=/"}
            << QStringLiteral("old-cookie-value");
        QTest::newRow("an answer without cookies stores nothing")
            << true << 200 << QList<QByteArray>{} << QStringLiteral("old-cookie-value");
        QTest::newRow("a request without the cookie stores nothing")
            << false << 200 << QList<QByteArray>{"REAXMQTNZ=not-for-me; Path=/"} << QStringLiteral("old-cookie-value");
        QTest::newRow("a failed answer stores nothing")
            << true << 500 << QList<QByteArray>{"REAXMQTNZ=from-error; Path=/"} << QStringLiteral("old-cookie-value");
        QTest::newRow("a 401 stores nothing")
            << true << 401 << QList<QByteArray>{"REAXMQTNZ=from-401; Path=/"} << QStringLiteral("old-cookie-value");
        // A browser keeps a cookie of up to 4 KB, name and value together.
        const int fits = ApiClient::kMaxCookieBytes - int(qstrlen(ApiClient::kCookieName));
        QTest::newRow("a session cookie of 4 KB in all is taken")
            << true << 200 << QList<QByteArray>{"REAXMQTNZ=" + QByteArray(fits, 'k') + "; Path=/"}
            << QString(fits, QLatin1Char('k'));
        QTest::newRow("one byte more is not")
            << true << 200 << QList<QByteArray>{"REAXMQTNZ=" + QByteArray(fits + 1, 'k') + "; Path=/"}
            << QStringLiteral("old-cookie-value");
        // A 64 KB session cookie is refused even with a valid route cookie after it; the route's
        // value is not taken in its place.
        QTest::newRow("nor is one of 64 KB before a route")
            << true << 200
            << QList<QByteArray>{"REAXMQTNZ=" + QByteArray(64 * 1024, 'k') + "; Path=/", "LBROUTE=node-7; Path=/"}
            << QStringLiteral("old-cookie-value");
    }

    void storedCookie()
    {
        QFETCH(bool, withCookie);
        QFETCH(int, status);
        QFETCH(QList<QByteArray>, setCookies);
        QFETCH(QString, stored);
        // Pre-stores a value, so each row can show whether the answer replaced it.
        m_secrets->values.insert(QStringLiteral("cookie"), QStringLiteral("old-cookie-value"));
        Answer answer = Answer::json(status, R"({"status":1})");
        for (const QByteArray &c : setCookies)
            answer.setCookie(c);
        m_server->answerWith(answer);
        // The result is ignored here; only the store's contents after settle matter, because the
        // write-back is checked after the callback has run.
        m_client->post(statusEnvelope(), withCookie);
        settle();
        QCOMPARE(m_secrets->values.value(QStringLiteral("cookie")), stored);
    }

    // The first two requests send no cookie, so they carry no Cookie header even though their
    // answers set two cookies: nothing is replayed from a jar. The third request sends
    // stored-value-1234, and its answer stores from-answer. The fourth request therefore sends
    // from-answer alone, and tracker never travels.
    void cookiesNeverLeakBetweenRequests()
    {
        m_secrets->values.insert(QStringLiteral("cookie"), QStringLiteral("stored-value-1234"));
        m_server->answerWith(Answer::json(200, "{}").setCookie("REAXMQTNZ=from-answer; Path=/").setCookie(
            "tracker=abc; Path=/"));
        m_client->post(statusEnvelope(), false);
        m_client->post(statusEnvelope(), false);
        QCOMPARE(m_server->requests().size(), 2);
        QVERIFY(!m_server->last().has("Cookie"));
        m_client->post(statusEnvelope(), true);
        settle();
        m_client->post(statusEnvelope(), true);
        // Only the stored cookie travels, never what an earlier answer put into a jar;
        // the stored one is the value of the cookie that answer set under the name sent.
        QCOMPARE(m_server->last().count("Cookie"), 1);
        QCOMPARE(m_server->last().header("Cookie"), QByteArray("REAXMQTNZ=from-answer"));
    }

    // A load balancer or CDN sets cookies of its own beside the session's, before or
    // after it: the next request still carries the session.
    void sessionCookieBesideOthers_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<QByteArray>>("setCookies");
        QTest::addColumn<QByteArray>("next");
        using Cookies = QList<QByteArray>;
        // The session cookie must be found by name wherever it stands among the others.
        QTest::newRow("session, then the balancer's route")
            << QString() << Cookies{"REAXMQTNZ=session-7f3a9c; Path=/; HttpOnly", "LBROUTE=balancer-node-7; Path=/"}
            << QByteArray("REAXMQTNZ=session-7f3a9c");
        QTest::newRow("the balancer's route, then the session")
            << QString() << Cookies{"LBROUTE=balancer-node-7; Path=/", "REAXMQTNZ=session-7f3a9c; Path=/; HttpOnly"}
            << QByteArray("REAXMQTNZ=session-7f3a9c");
        QTest::newRow("session between two others")
            << QString() << Cookies{"cdn_edge=fra-2; Path=/", "REAXMQTNZ=session-7f3a9c; Path=/", "LBROUTE=node-7; Path=/"}
            << QByteArray("REAXMQTNZ=session-7f3a9c");
        QTest::newRow("the caller's own name, a route after it")
            << QStringLiteral("createUserCookie")
            << Cookies{"createUserCookie=signup-41d2; Path=/", "LBROUTE=balancer-node-7; Path=/"}
            << QByteArray("createUserCookie=signup-41d2");
        // When the caller names its own cookie, a cookie under that name wins over one under the
        // usual session name in the same answer.
        QTest::newRow("the caller's own name before the usual one")
            << QStringLiteral("createUserCookie")
            << Cookies{"createUserCookie=signup-41d2; Path=/", "REAXMQTNZ=session-7f3a9c; Path=/"}
            << QByteArray("createUserCookie=signup-41d2");
        // Neither cookie uses the session's name, so the stored value stays and is sent again.
        QTest::newRow("none under the session's name: the session stays")
            << QString() << Cookies{"LBROUTE=balancer-node-7; Path=/", "tracker=t-99887766; Path=/"}
            << QByteArray("REAXMQTNZ=old-cookie-value");
        // Sent under createUserCookie, the answer carries the session only under the usual name.
        // The next request then sends that session value, still under createUserCookie.
        QTest::newRow("the sign-up step sent under its own name gets the session under the usual one")
            << QStringLiteral("createUserCookie")
            << Cookies{"LBROUTE=balancer-node-7; Path=/", "REAXMQTNZ=session-7f3a9c; Path=/", "AWSALB=a1b2c3; Path=/"}
            << QByteArray("createUserCookie=session-7f3a9c");
    }

    // Both posts use the same cookie name. The first answer carries the row's cookies, and the
    // second request's single Cookie header must equal next.
    void sessionCookieBesideOthers()
    {
        QFETCH(QString, name);
        QFETCH(QList<QByteArray>, setCookies);
        QFETCH(QByteArray, next);
        const std::optional<QString> cookieName = name.isEmpty() ? std::nullopt : std::optional<QString>(name);
        m_secrets->values.insert(QStringLiteral("cookie"), QStringLiteral("old-cookie-value"));
        Answer answer = Answer::json(200, R"({"status":1})");
        for (const QByteArray &c : setCookies)
            answer.setCookie(c);
        m_server->answerWith(answer);
        // settle after the first post lets the cookie write-back land before the second request
        // reads the store.
        QVERIFY(std::holds_alternative<ApiAnswer>(m_client->post(statusEnvelope(), true, cookieName)));
        settle();
        m_server->answerWith(Answer::json(200, R"({"status":1})"));
        QVERIFY(std::holds_alternative<ApiAnswer>(m_client->post(statusEnvelope(), true, cookieName)));
        QCOMPARE(m_server->requests().size(), 2);
        QCOMPARE(m_server->last().count("Cookie"), 1);
        QCOMPARE(m_server->last().header("Cookie"), next);
    }

    // A sticky load balancer sets its cookie on every answer, alone or beside the
    // session's, in either order. Each step is one answer; the request after the
    // last step must carry `next`. A backend that names its session cookie otherwise
    // is told apart only by the answer that gives the session: its last cookie is
    // the session, and that name is the session's from then on.
    void sessionCookieThroughABalancer_data()
    {
        QTest::addColumn<QList<Step>>("steps");
        QTest::addColumn<QByteArray>("next");
        const QByteArray route = "LBROUTE=node-7; Path=/";
        const QByteArray alb = "AWSALB=Yk9xT2Jw4q8fZ1pR+node; Path=/";
        QTest::newRow("the session, then answers with the route alone")
            << QList<Step>{{signIn(), 1, {"REAXMQTNZ=session-7f3a9c; Path=/", route}},
                           {operation("listCoins"), 1, {route}},
                           {operation("news"), 1, {route}}}
            << QByteArray("REAXMQTNZ=session-7f3a9c");
        QTest::newRow("the balancer first on every answer, before sign-in too")
            << QList<Step>{{operation("status"), 0, {alb}},
                           {signIn(), 1, {alb, "REAXMQTNZ=session-7f3a9c; Path=/"}},
                           {operation("listRawTransactions"), 1, {alb}}}
            << QByteArray("REAXMQTNZ=session-7f3a9c");
        // An answer with status 0 to a non-sign-in request, carrying only the balancer's cookie,
        // teaches nothing.
        QTest::newRow("an answer before sign-in that sets the balancer's alone stores nothing")
            << QList<Step>{{operation("status"), 0, {alb}}} << QByteArray("REAXMQTNZ=old-cookie-value");
        // A sign-in answer with status 0 is a refusal, so even a lone cookie on it is not taken as
        // the session.
        QTest::newRow("a sign-in the backend refused keeps nothing of the balancer's")
            << QList<Step>{{signIn(), 0, {alb}}} << QByteArray("REAXMQTNZ=old-cookie-value");
        // A new session value beside the route, in a later answer with status 1, replaces the
        // stored one. The following route-only answer keeps it.
        QTest::newRow("a renewed session beside the route replaces the stored one")
            << QList<Step>{{signIn(), 1, {"REAXMQTNZ=session-1; Path=/", route}},
                           {operation("listCoins"), 1, {route, "REAXMQTNZ=session-2; Path=/"}},
                           {operation("news"), 1, {route}}}
            << QByteArray("REAXMQTNZ=session-2");
        // SID is unknown before sign-in, so the route on the status answer is ignored. The sign-in
        // teaches SID, after which SID=sid-2 replaces the value even with the route before it. The
        // value is always sent under the usual name.
        QTest::newRow("a backend that names its session otherwise: learned at sign-in")
            << QList<Step>{{operation("status"), 0, {route}},
                           {signIn(), 1, {"SID=sid-1; Path=/"}},
                           {operation("listCoins"), 1, {route, "SID=sid-2; Path=/"}},
                           {operation("news"), 1, {route}}}
            << QByteArray("REAXMQTNZ=sid-2");
        // At sign-in the answer's last cookie is taken as the session. Here that cookie is the
        // route, so node-7 becomes the stored session value.
        QTest::newRow("a backend that names its session otherwise, the balancer beside it at sign-in")
            << QList<Step>{{signIn(), 1, {"SID=sid-1; Path=/", route}}} << QByteArray("REAXMQTNZ=node-7");
        QTest::newRow("a session resumption gives the session as a sign-in does")
            << QList<Step>{{resume(), 1, {"SID=sid-9; Path=/"}}, {operation("listCoins"), 1, {route}}}
            << QByteArray("REAXMQTNZ=sid-9");
    }

    void sessionCookieThroughABalancer()
    {
        QFETCH(QList<Step>, steps);
        QFETCH(QByteArray, next);
        m_secrets->values.insert(QStringLiteral("cookie"), QStringLiteral("old-cookie-value"));
        for (const Step &step : steps) {
            // Builds the answer body from the step, e.g. status 0 gives {"status":0}; every step
            // still answers with HTTP 200.
            Answer answer = Answer::json(200, QByteArray(R"({"status":)") + QByteArray::number(step.status) + '}');
            for (const QByteArray &c : step.setCookies)
                answer.setCookie(c);
            m_server->answerWith(answer);
            QVERIFY(std::holds_alternative<ApiAnswer>(m_client->post(step.envelope, true)));
            // settle after each step, so each write-back is in place before the next request reads
            // the cookie.
            settle();
        }
        m_server->answerWith(Answer::json(200, R"({"status":1})"));
        // The final request always uses the listCoins envelope; only its Cookie header is compared
        // with next.
        QVERIFY(std::holds_alternative<ApiAnswer>(m_client->post(operation("listCoins"), true)));
        QCOMPARE(m_server->last().header("Cookie"), next);
    }

    // A 2xx the client cannot decode is no answer: the caller hears of no answer
    // (never of a refusal the backend did not give), the transport's own English
    // stays out of what it gets, and the cookie that came with it is not kept.
    void undecodableAnswerIsNoAnswer_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("encoding");
        const QByteArray good = R"({"status":1,"msg":"ok"})";
        // A gzip header followed by 32 filler bytes, so inflation fails partway through.
        QTest::newRow("a gzip body that does not inflate")
            << QByteArray(BackendDouble::gzip(good).left(14) + QByteArray(32, '\xA5')) << QByteArray("gzip");
        // In a gzip stream the last 8 bytes are the CRC-32 and then the length. Flipping the first
        // byte of the CRC leaves a body that inflates fully but fails its check.
        QByteArray badCheck = BackendDouble::gzip(good);
        badCheck[badCheck.size() - 8] = char(badCheck.at(badCheck.size() - 8) ^ 0x5A);
        QTest::newRow("a whole gzip body whose check fails") << badCheck << QByteArray("gzip");
        // 64 MiB of spaces compresses to little, but inflated it exceeds the bound the row names,
        // so decoding is refused.
        QTest::newRow("a gzip body that inflates past the transport's bound")
            << BackendDouble::gzip("{\"status\":1,\"msg\":\"" + QByteArray(64 * 1024 * 1024, ' ') + "\"}")
            << QByteArray("gzip");
        QTest::newRow("a lone surrogate escape") << QByteArray(R"({"status":1,"msg":"ok \ud800"})") << QByteArray();
        QTest::newRow("an error page") << QByteArray("<html><body>Bad gateway</body></html>") << QByteArray();
    }

    // Each row is checked twice against the same scripted answer: first at the ApiClient level,
    // where it must be a transport failure, then through CustomersApi, where the record must
    // report transportFailure with kConnectionFailureKey as msg. The second request counts as the
    // server's second, and the stored cookie must be untouched.
    void undecodableAnswerIsNoAnswer()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, encoding);
        m_secrets->values.insert(QStringLiteral("cookie"), QStringLiteral("old-cookie-value"));
        Answer answer = Answer::json(200, body).setCookie("REAXMQTNZ=from-undecodable; Path=/");
        // The encoding header is added only for the gzip rows; the others are sent as they are.
        if (!encoding.isEmpty())
            answer.headers.append({"Content-Encoding", encoding});
        m_server->answerWith(answer);
        const ApiResult result = m_client->post(statusEnvelope(), true);
        QVERIFY(std::holds_alternative<ApiException>(result));
        QVERIFY(std::get<ApiException>(result).isTransportFailure());

        CustomersApi api(configFor(m_server->url()));
        const auto status = await<MainAppResponse>([&](auto done) { api.getAppStatus(nullptr, std::move(done)); });
        QVERIFY(status);
        QVERIFY(status->transportFailure);
        QCOMPARE(status->msg, std::optional<QString>(QString::fromLatin1(kConnectionFailureKey)));
        settle();
        QCOMPARE(m_secrets->values.value(QStringLiteral("cookie")), QStringLiteral("old-cookie-value"));
        QCOMPARE(m_server->requests().size(), 2);
    }

    // An answer read as JSON but not as the caller's record is a failed one too.
    void unreadableRecordKeepsNoCookie()
    {
        m_secrets->values.insert(QStringLiteral("cookie"), QStringLiteral("old-cookie-value"));
        CustomersApi api(configFor(m_server->url()));
        m_server->answerWith(
            Answer::json(200, R"({"status":"1","msg":7})").setCookie("REAXMQTNZ=from-unreadable; Path=/"));
        const auto status = await<MainAppResponse>([&](auto done) { api.getAppStatus(nullptr, std::move(done)); });
        QVERIFY(status);
        QVERIFY(!status->isSuccess());
        settle();
        QCOMPARE(m_secrets->values.value(QStringLiteral("cookie")), QStringLiteral("old-cookie-value"));
    }

    // Columns: the HTTP status and body scripted, the stored credentials (empty means none),
    // whether the router starts on the lock screen, whether post yields an ApiAnswer, the
    // SessionStatus expected after settle, the expected route stack, and the record text the lock
    // screen's view model should hold.
    void expiredSession_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("credentials");
        QTest::addColumn<bool>("startOnLockScreen");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<QString>("sessionStatus");
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QString>("handedRecord");

        const QByteArray timeout200 = R"({"status":0,"msg":"session timeout"})";
        const QString record = passcodeRecord();
        const QString recordText = Utils::base64DecodeString(record);
        const QString other = encodedText(R"({"biometrics_type":"fingerprint","value":"1","wallet_type":"centralized"})");
        const QString zero = encodedText(R"({"biometrics_type":"passcode","value":"0"})");
        const QString noValue = encodedText(R"({"biometrics_type":"passcode"})");
        const QString notJson = encodedText("not json at all");
        const QString noType = encodedText(R"({"value":"123456"})");
        const QString dashboard = QStringLiteral("/dashboard-route");
        const QString lock = QStringLiteral("/user-validation-route");
        const QString auth = QStringLiteral("/auth-route");

        // A 200 with status 0 (0.0 counts as 0) and exactly "session timeout" triggers recovery.
        // With a passcode record, the lock screen is pushed above the dashboard and given the
        // decoded record.
        QTest::newRow("200 timeout, passcode record: lock screen pushed")
            << 200 << timeout200 << record << false << true << "timeout" << QStringList{dashboard, lock} << recordText;
        QTest::newRow("200 timeout, status 0.0 counts as 0")
            << 200 << QByteArray(R"({"status":0.0,"msg":"session timeout"})") << record << false << true << "timeout"
            << QStringList{dashboard, lock} << recordText;
        // When the lock screen is already showing, nothing is pushed; the record is only handed to
        // its view model.
        QTest::newRow("200 timeout, lock screen already showing: record handed over only")
            << 200 << timeout200 << record << true << true << "timeout" << QStringList{lock} << recordText;
        // A record of another type, a passcode of "0" or a missing value sends the app to sign-in
        // instead of the lock screen.
        QTest::newRow("200 timeout, another record: sign-in")
            << 200 << timeout200 << other << false << true << "timeout" << QStringList{auth} << QString();
        QTest::newRow("200 timeout, passcode 0: sign-in")
            << 200 << timeout200 << zero << false << true << "timeout" << QStringList{auth} << QString();
        QTest::newRow("200 timeout, record without value: sign-in")
            << 200 << timeout200 << noValue << false << true << "timeout" << QStringList{auth} << QString();
        // No record, one that is not Base64, text that is not JSON or a record without a type all
        // replace the stack with a fresh lock screen that holds no record.
        QTest::newRow("200 timeout, nothing stored: fresh lock screen in place")
            << 200 << timeout200 << QString() << false << true << "timeout" << QStringList{lock} << QString();
        QTest::newRow("200 timeout, undecodable record: fresh lock screen")
            << 200 << timeout200 << QStringLiteral("%%% not base64") << false << true << "timeout"
            << QStringList{lock} << QString();
        QTest::newRow("200 timeout, record text is not JSON: fresh lock screen")
            << 200 << timeout200 << notJson << false << true << "timeout" << QStringList{lock} << QString();
        QTest::newRow("200 timeout, record without a type: fresh lock screen")
            << 200 << timeout200 << noType << false << true << "timeout" << QStringList{lock} << QString();
        // The expiry text is compared case-sensitively, and status must be 0; 201 is not checked
        // for it either. These answers leave the dashboard alone.
        QTest::newRow("200 with another letter case: nothing")
            << 200 << QByteArray(R"({"status":0,"msg":"Session Timeout"})") << record << false << true << ""
            << QStringList{dashboard} << QString();
        QTest::newRow("200 with status 1: nothing")
            << 200 << QByteArray(R"({"status":1,"msg":"session timeout"})") << record << false << true << ""
            << QStringList{dashboard} << QString();
        QTest::newRow("201 timeout answer: nothing")
            << 201 << timeout200 << record << false << true << "" << QStringList{dashboard} << QString();
        // For 4xx answers the rows expect a check of status 0 with a message containing "Login is
        // required" or "session timeout", case-sensitive. A match resets the stack to the splash
        // "/" and sets timeout; post still reports a failure.
        QTest::newRow("400 login required: splash in place")
            << 400 << QByteArray(R"({"status":0,"msg":"Login is required!"})") << record << false << false
            << "timeout" << QStringList{"/"} << QString();
        QTest::newRow("399 session timeout inside the message: splash")
            << 399 << QByteArray(R"({"status":0,"msg":"your session timeout, sorry"})") << record << false << false
            << "timeout" << QStringList{"/"} << QString();
        QTest::newRow("400 login required in other case: nothing")
            << 400 << QByteArray(R"({"status":0,"msg":"login is required"})") << record << false << false << ""
            << QStringList{dashboard} << QString();
        QTest::newRow("400 with status 1: nothing")
            << 400 << QByteArray(R"({"status":1,"msg":"Login is required"})") << record << false << false << ""
            << QStringList{dashboard} << QString();
        // A 401 triggers recovery whatever the body holds, even non-JSON, following the same
        // record rules as the 200 timeout.
        QTest::newRow("401 whatever the JSON says: recovery")
            << 401 << QByteArray(R"({"status":1,"msg":"nope"})") << record << false << false << "timeout"
            << QStringList{dashboard, lock} << recordText;
        QTest::newRow("401 with nothing stored: fresh lock screen")
            << 401 << QByteArray(R"({})") << QString() << false << false << "timeout" << QStringList{lock}
            << QString();
        QTest::newRow("401 with a body that is not JSON: recovery all the same")
            << 401 << QByteArray("<html>denied</html>") << record << false << false << "timeout"
            << QStringList{dashboard, lock} << recordText;
        // 403 and 500 are plain failures: no session status, no navigation.
        QTest::newRow("403 login required: only fails")
            << 403 << QByteArray(R"({"status":0,"msg":"Login is required"})") << record << false << false << ""
            << QStringList{dashboard} << QString();
        QTest::newRow("500: only fails")
            << 500 << QByteArray(R"({"status":0,"msg":"session timeout"})") << record << false << false << ""
            << QStringList{dashboard} << QString();
    }

    void expiredSession()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, credentials);
        QFETCH(bool, startOnLockScreen);
        QFETCH(bool, answered);
        QFETCH(QString, sessionStatus);
        QFETCH(QStringList, paths);
        QFETCH(QString, handedRecord);

        // Credentials are written only for non-empty rows, so the "nothing stored" rows leave the
        // key absent rather than empty.
        if (!credentials.isEmpty())
            m_secrets->values.insert(QStringLiteral("credentials"), credentials);
        appRouter()->replace(startOnLockScreen ? AppRouter::UserValidationRoute : AppRouter::DashboardRoute);
        m_server->answerWith(Answer::json(status, body));

        const ApiResult result = m_client->post(statusEnvelope(), true);
        QCOMPARE(std::holds_alternative<ApiAnswer>(result), answered);
        // A failed answer must carry the HTTP status it came with and must not be confused with a
        // transport failure.
        if (!answered) {
            const auto &failure = std::get<ApiException>(result);
            QCOMPARE(failure.statusCode, status);
            QVERIFY(!failure.isTransportFailure());
        }
        settle();
        QCOMPARE(SessionStatus::value(), sessionStatus);
        QCOMPARE(appRouter()->paths(), paths);
        // IfNone::none asks for the registered view model without creating one, so rows that
        // expect no record compare against an empty string when none exists.
        auto *viewModel = AppShell::registeredViewModel<UserValidationViewModel>(AppShell::IfNone::none);
        QCOMPARE(viewModel ? viewModel->storedCredentials() : QString(), handedRecord);
    }

    // A view model registered before the 401 is reused rather than replaced, and it receives the
    // newly stored record with passcode 654321.
    void recoveryKeepsARegisteredViewModel()
    {
        auto *existing = getItInstance().registerSingleton(new UserValidationViewModel(nullptr));
        m_secrets->values.insert(QStringLiteral("credentials"), passcodeRecord(QStringLiteral("654321")));
        m_server->answerWith(Answer::json(401, "{}"));
        m_client->post(statusEnvelope(), true);
        settle();
        QCOMPARE(AppShell::registeredViewModel<UserValidationViewModel>(AppShell::IfNone::none), existing);
        QVERIFY(existing->storedCredentials().contains(QLatin1String("654321")));
    }

    // A failed answer whose body is not the backend's (an object with a "status") is a
    // failure of the connection or the server: the record says so as for no answer at
    // all. The backend's own refusal keeps its fallback, whatever the status code.
    void aFailedAnswerNotFromTheBackendIsAServerFailure_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("fromBackend");
        QTest::newRow("502 with a gateway's page")
            << 502 << QByteArray("<html><head><title>502 Bad Gateway</title></head></html>") << false;
        QTest::newRow("503 with nothing") << 503 << QByteArray() << false;
        QTest::newRow("504 with a JSON list") << 504 << QByteArray("[]") << false;
        QTest::newRow("502 with a gateway's JSON")
            << 502 << QByteArray(R"({"message":"Internal server error"})") << false;
        QTest::newRow("500 from the backend") << 500 << QByteArray(R"({"status":0,"msg":"nope"})") << true;
        QTest::newRow("502 from the backend") << 502 << QByteArray(R"({"status":0})") << true;
        QTest::newRow("403 from the backend, status null") << 403 << QByteArray(R"({"status":null})") << true;
    }

    // The low-level exception must flag a body that is a JSON object with a status key, even
    // status null, as the backend's own. Any other body is a connection or server failure. Through
    // AuthenticationApi::login the record then has status 0, plus transportFailure with
    // kConnectionFailureKey for non-backend bodies, and no msg for backend refusals.
    void aFailedAnswerNotFromTheBackendIsAServerFailure()
    {
        QFETCH(int, code);
        QFETCH(QByteArray, body);
        QFETCH(bool, fromBackend);
        m_server->answerWith(Answer::json(code, body));
        const ApiResult result = m_client->post(statusEnvelope(), true);
        QVERIFY(std::holds_alternative<ApiException>(result));
        const ApiException &failure = std::get<ApiException>(result);
        QCOMPARE(failure.statusCode, code);
        QVERIFY(!failure.isTransportFailure());
        QCOMPARE(failure.fromBackend, fromBackend);
        QCOMPARE(failure.isConnectionOrServerFailure(), !fromBackend);

        AuthenticationApi api(configFor(m_server->url()));
        const Json email = ApiUtils::makeEmailField(QStringLiteral("a@example.com"));
        const Json password = ApiUtils::makePasswordField(QStringLiteral("pw"));
        const auto signIn = await<MainAppResponse>([&](auto done) { api.login(email, password, nullptr, std::move(done)); });
        QVERIFY(signIn);
        QVERIFY(signIn->hasStatus(0));
        QCOMPARE(signIn->transportFailure, !fromBackend);
        QCOMPARE(signIn->msg, fromBackend ? std::optional<QString>()
                                          : std::optional<QString>(QString::fromLatin1(kConnectionFailureKey)));
    }

    // toString puts a numeric status, integer or real, after a fixed prefix. A missing status or a
    // non-JSON body prints null, and a text status is returned alone. The prefix's spelling is
    // part of the expected text.
    void exceptionCarriesTheStatus_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::newRow("integer status") << QByteArray(R"({"status":0})") << "Error occured exc: 0";
        QTest::newRow("real status") << QByteArray(R"({"status":0.5})") << "Error occured exc: 0.5";
        QTest::newRow("no status") << QByteArray(R"({"msg":"x"})") << "Error occured exc: null";
        QTest::newRow("not JSON") << QByteArray("Internal error") << "Error occured exc: null";
        QTest::newRow("a text status is the message itself") << QByteArray(R"({"status":"bad"})") << "bad";
    }

    void exceptionCarriesTheStatus()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        m_server->answerWith(Answer::json(500, body));
        const ApiResult result = m_client->post(statusEnvelope(), true);
        QVERIFY(std::holds_alternative<ApiException>(result));
        QCOMPARE(std::get<ApiException>(result).toString(), text);
    }

    // A closed connection is a transport failure with some text. It moves no route and sets no
    // session status, so the router keeps its initial "/".
    void noAnswer()
    {
        m_server->answerWith(Answer::close());
        const ApiResult closed = m_client->post(statusEnvelope(), true);
        QVERIFY(std::holds_alternative<ApiException>(closed));
        QVERIFY(std::get<ApiException>(closed).isTransportFailure());
        QVERIFY(!std::get<ApiException>(closed).toString().isEmpty());
        settle();
        QCOMPARE(appRouter()->paths(), QStringList{"/"});
        QCOMPARE(SessionStatus::value(), QString());
    }

    void trickledAnswerIsCutOff()
    {
        // Each byte comes well within the stall limit; the whole answer never does.
        QTcpServer trickle;
        QVERIFY(trickle.listen(QHostAddress::LocalHost));
        QTimer drip;
        QList<QTcpSocket *> sockets;
        connect(&trickle, &QTcpServer::newConnection, this, [&] {
            QTcpSocket *socket = trickle.nextPendingConnection();
            sockets << socket;
            // The header promises 100000 bytes; at one space every 50 ms the whole body would take
            // about 5000 s, far past the 400 ms transfer timeout given to this client.
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n{");
        });
        connect(&drip, &QTimer::timeout, this, [&] {
            for (QTcpSocket *socket : sockets)
                socket->write(" ");
        });
        drip.start(50);
        ProbeClient slow(configFor(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(trickle.serverPort())), 400));
        QElapsedTimer clock;
        clock.start();
        const ApiResult result = slow.post(statusEnvelope(), false);
        QVERIFY(std::holds_alternative<ApiException>(result));
        // The stall must end with the client's own time-out text, and well inside 5 s.
        QCOMPARE(std::get<ApiException>(result).toString(), QStringLiteral("the backend did not answer in time"));
        QVERIFY(clock.elapsed() < 5000);
    }

    // A server that never answers must be ended by the 300 ms transfer timeout and reported as a
    // transport failure.
    void transferTimeoutCountsAsNoAnswer()
    {
        ProbeClient client(configFor(m_server->url(), 300));
        m_server->answerWith(Answer::hang());
        QElapsedTimer clock;
        clock.start();
        const ApiResult result = client.post(statusEnvelope(), false);
        QVERIFY(std::holds_alternative<ApiException>(result));
        QVERIFY(std::get<ApiException>(result).isTransportFailure());
        QVERIFY2(clock.elapsed() < 5000, "the transfer time-out did not end the request");
    }

    void endpointRule_data()
    {
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https") << "https://api.example.com/" << true;
        QTest::newRow("https with a port") << "https://api.example.com:8443/v1" << true;
        QTest::newRow("http on 127.0.0.1") << "http://127.0.0.1:8787/" << true;
        QTest::newRow("http elsewhere in 127/8") << "http://127.4.5.6/" << true;
        QTest::newRow("http on ::1") << "http://[::1]:8787/" << true;
        QTest::newRow("http on localhost") << "http://localhost:8787/" << true;
        QTest::newRow("http on a LAN address") << "http://192.168.1.10/" << false;
        QTest::newRow("http on a name") << "http://api.example.com/" << false;
        QTest::newRow("a name that merely starts like localhost") << "http://localhost.example.com/" << false;
        QTest::newRow("a name that starts like 127") << "http://127.0.0.1.example.com/" << false;
        QTest::newRow("ftp") << "ftp://127.0.0.1/" << false;
        QTest::newRow("no scheme") << "api.example.com" << false;
        QTest::newRow("empty") << "" << false;
    }

    void endpointRule()
    {
        QFETCH(QString, endpoint);
        QFETCH(bool, allowed);
        QCOMPARE(ApiClient::isAllowedEndpoint(QUrl(endpoint)), allowed);
    }

    // This plain-http address is not loopback, so the endpoint rule refuses it. post must fail at
    // once as a transport failure, without waiting on the network and without reading the stored
    // cookie.
    void refusedEndpointFailsAtOnce()
    {
        ProbeClient client(configFor(QUrl(QStringLiteral("http://10.255.255.1:9/"))));
        QVERIFY(!client.endpointAllowed());
        QElapsedTimer clock;
        clock.start();
        const ApiResult result = client.post(statusEnvelope(), true);
        QVERIFY(std::holds_alternative<ApiException>(result));
        QVERIFY(std::get<ApiException>(result).isTransportFailure());
        QVERIFY(clock.elapsed() < 2000);
        QCOMPARE(m_secrets->reads.value(QStringLiteral("cookie")), 0);
    }

    // The context dies right after postData. The callback is then dropped, but the request still
    // completes: pendingRequests drains, the server saw it, and the answer's cookie is stored.
    void callbackDroppedWithItsContext()
    {
        m_server->answerWith(Answer::json(200, R"({"status":1})").setCookie("REAXMQTNZ=still-stored; Path=/"));
        bool called = false;
        auto *context = new QObject;
        m_client->postData(statusEnvelope(), true, std::nullopt, context, [&](const ApiResult &) { called = true; });
        delete context;
        QTRY_COMPARE_WITH_TIMEOUT(m_client->pendingRequests(), 0, 5000);
        QCOMPARE(m_server->requests().size(), 1);
        settle();
        QVERIFY(!called);
        // The request itself still ran to its end.
        QCOMPARE(m_secrets->values.value(QStringLiteral("cookie")), QStringLiteral("still-stored"));
    }

    // The request is held open by the server. Destroying the client while the request is in flight
    // must not run the callback, even after events are processed.
    void clientDestroyedWithRequestsInFlight()
    {
        m_server->answerWith(Answer::hang());
        bool called = false;
        m_client->postData(statusEnvelope(), true, std::nullopt, nullptr, [&](const ApiResult &) { called = true; });
        QTRY_COMPARE_WITH_TIMEOUT(m_server->requests().size(), 1, 5000);
        m_client.reset();
        QCoreApplication::processEvents();
        QVERIFY(!called);
    }

    // 4000 items push the body past kOffThreadBytes, so decoding takes the large-answer path. The
    // list's order and fields must survive, with the last item's Time being 3999.
    void largeAnswersAreReadOffTheUiThread()
    {
        CustomersApi api(configFor(m_server->url()));
        Json list = Json::array();
        const Json item = Json::parse(R"({"From":"0xf","To":"0xt","Time":1,"Fee":0.1,"Currency":"BTC",)"
                                      R"("CoinName":"Bitcoin","Coin":"btc","Trusted":""})");
        for (int i = 0; i < 4000; ++i) {
            Json t = item;
            t["Time"] = i;
            list.push_back(std::move(t));
        }
        const QByteArray body = QByteArray::fromStdString(Json{{"status", 1}, {"list", list}}.dump());
        QVERIFY(body.size() > ApiClient::kOffThreadBytes);
        m_server->answerWith(Answer::json(200, body));
        const auto history = await<TransactionResponseModel>(
            [&](auto done) { api.getAllCurrenciesTransaction(nullptr, std::move(done)); });
        QVERIFY(history);
        QCOMPARE(history->list.size(), 4000);
        QCOMPARE(history->list.last().time, Q_INT64_C(3999));
        QVERIFY(history->list.first().isPending());

        // An unreadable large answer still ends in the fallback.
        m_server->answerWith(Answer::json(200, QByteArray(body).replace("\"Fee\":0.1", "\"Fee\":\"x\"")));
        const auto broken = await<TransactionResponseModel>(
            [&](auto done) { api.getAllCurrenciesTransaction(nullptr, std::move(done)); });
        QVERIFY(broken && broken->list.isEmpty());
    }

    // The pad alone is kOffThreadBytes long, so the timeout answer takes the large path. No
    // credentials are stored, so recovery replaces the dashboard with a fresh lock screen.
    void largeExpiredSessionAnswer()
    {
        CustomersApi api(configFor(m_server->url()));
        appRouter()->replace(AppRouter::DashboardRoute);
        const QByteArray pad(ApiClient::kOffThreadBytes, 'x');
        m_server->answerWith(Answer::json(200, "{\"status\":0,\"msg\":\"session timeout\",\"pad\":\"" + pad + "\"}"));
        const auto status =
            await<MainAppResponse>([&](auto done) { api.getAppStatus(nullptr, std::move(done)); });
        QVERIFY(status);
        QVERIFY(status->hasStatus(0));
        QCOMPARE(status->msg, std::optional<QString>(QStringLiteral("session timeout")));
        settle();
        QCOMPARE(SessionStatus::value(), QStringLiteral("timeout"));
        QCOMPARE(appRouter()->paths(), QStringList{"/user-validation-route"});

        // The worker's result is dropped with the caller that went away meanwhile.
        bool called = false;
        auto *context = new QObject;
        api.getAppStatus(context, [&](MainAppResponse) { called = true; });
        delete context;
        QTRY_COMPARE_WITH_TIMEOUT(api.pendingRequests(), 0, 5000);
        QCOMPARE(m_server->requests().size(), 2);
        QVERIFY(!called);
    }

    // logout treats "LOGIN IS REQUIRED" in a 201 answer as an expiry, setting timeout; a 200 with
    // the same body does not. The router is at "/" in both rows.
    void logoutReadsLoginRequiredFrom2xx_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("sessionStatus");
        QTest::newRow("201: the logout's own test") << 201 << "timeout";
        QTest::newRow("200: not the logout's case") << 200 << "";
    }

    void logoutReadsLoginRequiredFrom2xx()
    {
        QFETCH(int, status);
        QFETCH(QString, sessionStatus);
        CustomersApi api(configFor(m_server->url()));
        m_server->answerWith(Answer::json(status, R"({"status":0,"msg":"LOGIN IS REQUIRED"})"));
        const std::optional<MainAppResponse> r =
            await<MainAppResponse>([&](auto done) { api.logout(nullptr, std::move(done)); });
        QVERIFY(r);
        QVERIFY(r->hasStatus(0));
        QCOMPARE(r->msg.value_or(QString()), QStringLiteral("LOGIN IS REQUIRED"));
        QCOMPARE(SessionStatus::value(), sessionStatus);
        QCOMPARE(appRouter()->paths(), QStringList{"/"});
    }

    // Turns on every korvalent.* log category and captures the output across a 401 expiry and a
    // 200 success. It checks that the request and response banners and the status line were
    // logged, but that none of the password, the stored cookie, the answer's cookie or the project
    // token appears.
    void secretsNeverReachTheLog()
    {
        const QString password = QStringLiteral("Pa55word!Secret");
        const QString cookie = QStringLiteral("c00kie-value-never-logged");
        m_secrets->values.insert(QStringLiteral("cookie"), cookie);
        QLoggingCategory::setFilterRules(QStringLiteral("korvalent.*=true"));
        {
            QMutexLocker lock(&g_logMutex);
            g_log.clear();
        }
        g_previousHandler = qInstallMessageHandler(captureLog);
        Json body = Json::object();
        body["staticLoginUser"]["fields"]["id"]["value"] = password.toStdString();
        m_server->answerWith(Answer::json(401, R"({"status":0,"msg":"session timeout"})")
                                 .setCookie("REAXMQTNZ=answer-cookie-secret; Path=/"));
        const QDateTime at = QDateTime::currentDateTimeUtc();
        // A fixed clock makes the token the client sends equal to the one computed afterwards for
        // the search.
        m_client->setClock([at] { return at; });
        m_client->post(body, true);
        m_server->answerWith(Answer::json(200, R"({"status":1,"msg":"ok"})")
                                 .setCookie("REAXMQTNZ=answer-cookie-secret; Path=/"));
        m_client->post(body, true);
        settle();
        // The previous handler and the filter rules are restored before asserting, so a failed
        // check leaves no capture in place.
        qInstallMessageHandler(g_previousHandler);
        QLoggingCategory::setFilterRules(QString());

        const QString token = ApiClient::projectToken("korvalent", at);
        QMutexLocker lock(&g_logMutex);
        const QString all = g_log.join(QLatin1Char('\n'));
        QVERIFY(all.contains(QLatin1String("================API REQUEST================")));
        QVERIFY(all.contains(QLatin1String("================API RESPONSE================")));
        QVERIFY(all.contains(QLatin1String(" api client STATUS CODE is: 200")));
        for (const QString &secret : {password, cookie, QStringLiteral("answer-cookie-secret"), token})
            QVERIFY2(!all.contains(secret), qPrintable(QStringLiteral("logged: ") + secret.left(4)));
    }

private:
    // Shared with the secret store through setSecretBackend; tests read its values, reads and
    // scripted maps.
    std::shared_ptr<FakeSecrets> m_secrets;
    std::unique_ptr<recorder::Server> m_server;
    std::unique_ptr<ProbeClient> m_client;
};

// A QCoreApplication event loop without GUI is enough for the sockets and timers; the moc include
// is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestApiClient)
#include "tst_api_client.moc"
