/*
 * Runs each Repository API call from the shared row table against a local recorder server, then
 * checks both the request sent and the record the call reports. init builds fresh fake secrets
 * holding the stored cookie, resets the router and the service locator, then starts a server and a
 * Repository pointed at its URL. cleanup tears these down in reverse order. calls checks the good
 * path, and failures replays a list of bad answers against each row's fallback record.
 * stateChangingCallsGoOutOnce drops the first connection to see which operations are resent. Every
 * call goes through run, which awaits the call's sink and then settles the event loop.
 */
#include "tst_api_client_recorder.h"
#include "tst_api_client_support.h"
#include "tst_api_calls_rows.h"

#include "core/service_locator.h"
#include "data/repositories/repository.h"
#include "presentation/routes/app_router.h"
#include "utilities/preference_store.h"

#include <QStandardPaths>
#include <QtTest>

#include <nlohmann/json.hpp>

using apitest::await;
using apitest::FakeSecrets;
using apitest::settle;
using recorder::Answer;

class TestApiCalls : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Test mode redirects QStandardPaths to test locations, so removing the stored cookie and
        // credentials does not touch a real user's preferences.
        QStandardPaths::setTestModeEnabled(true);
        PreferenceStore::remove(QStringLiteral("cookie"));
        PreferenceStore::remove(QStringLiteral("credentials"));
    }

    void init()
    {
        // Each test gets a new fake backend seeded with the stored cookie, installed before the
        // secret store is reset and before the Repository is built.
        m_secrets = std::make_shared<FakeSecrets>();
        m_secrets->values.insert(QStringLiteral("cookie"), kStoredCookie);
        Utils::setSecretBackend(m_secrets);
        Utils::resetSecretStore();
        // Router and locator state are cleared, so nothing from a previous test reaches this one.
        appRouter()->resetToInitial();
        getItInstance().reset();
        m_server = std::make_unique<recorder::Server>();
        // Stops the test at once if the recorder could not start listening.
        QVERIFY(m_server->isListening());
        ApiConfig config;
        config.endpoint = m_server->url();
        config.tokenWord = "korvalent";
        m_repository = std::make_unique<Repository>(config);
    }

    void cleanup()
    {
        // The repository goes first, while its server still exists. settle() then lets queued
        // events finish before the secret backend is detached.
        m_repository.reset();
        m_server.reset();
        settle();
        Utils::setSecretBackend(nullptr);
    }

    void calls_data()
    {
        // All three tests share this row table; each test fetches only the columns it uses.
        addCallRows();
    }

    void calls()
    {
        QFETCH(Call, call);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, cookie);
        QFETCH(QByteArray, good);
        QFETCH(QString, goodRecord);

        // The same good answer is given to every request in this test.
        m_server->answerWith(Answer::json(200, good));
        const std::optional<QString> record = run(call);
        QVERIFY(record);
        // A successful call must send exactly one request.
        QCOMPARE(m_server->requests().size(), 1);
        const recorder::Request &r = m_server->last();
        QCOMPARE(r.method, QByteArray("POST"));
        QCOMPARE(r.body, body);
        QCOMPARE(r.header("Access-Control-Allow-Headers"), QByteArray("Access-Control-Allow-Origin"));
        QCOMPARE(r.header("Accept"), QByteArray("application/json"));
        QCOMPARE(r.header("Content-Type"), QByteArray("application/json"));
        // Only the length of the project header is checked, 44 bytes, not its value.
        QCOMPARE(r.header("project").size(), 44);
        // When the row's cookie is empty, the header must be absent, not merely empty: count
        // checks presence and header checks the value.
        QCOMPARE(r.count("Cookie"), cookie.isEmpty() ? 0 : 1);
        QCOMPARE(r.header("Cookie"), cookie);
        QCOMPARE(*record, goodRecord);
    }

    void failures_data()
    {
        calls_data();
    }

    void failures()
    {
        QFETCH(Call, call);
        QFETCH(QString, fallback);
        QFETCH(QByteArray, wrongType);
        QFETCH(QByteArray, missingKey);

        // Pairs a label, used in failure messages and for the special cases below, with the answer
        // the server gives.
        struct Kind {
            const char *name;
            Answer answer;
        };
        // "no answer" must stay first, because its record is captured on that pass and the
        // undecodable kinds later are compared with it.
        QList<Kind> kinds = {
            {"no answer", Answer::close()},
            {"400", Answer::json(400, R"({"status":0,"msg":"bad request"})")},
            {"401", Answer::json(401, R"({"status":0,"msg":"unauthorized"})")},
            {"403", Answer::json(403, R"({"status":0,"msg":"forbidden"})")},
            {"500", Answer::json(500, R"({"status":0,"msg":"server error"})")},
            {"not JSON", Answer::json(200, "<html><body>Bad gateway</body></html>")},
            {"empty body", Answer::json(200, "")},
            {"a JSON array", Answer::json(200, "[1,2,3]")},
            // A raw literal with an odd number of quotes would throw moc off the class.
            {"truncated JSON", Answer::json(200, "{\"status\":1,\"msg\":\"o")},
            {"wrong types", Answer::json(200, wrongType)},
        };
        // Rows whose missingKey is empty skip this kind.
        if (!missingKey.isEmpty())
            kinds.append({"missing keys", Answer::json(200, missingKey)});
        // A 2xx body that cannot be decoded says nothing the backend said: it ends as
        // no answer does.
        const QList<QByteArray> undecodable = {"not JSON", "empty body", "truncated JSON"};
        std::optional<QString> noAnswerRecord;
        for (const Kind &kind : kinds) {
            m_server->answerWith(kind.answer);
            const std::optional<QString> record = run(call);
            // Every kind of failure must still deliver a record through the sink.
            QVERIFY2(record, kind.name);
            if (QByteArray(kind.name) == "no answer")
                noAnswerRecord = record;
            if (undecodable.contains(QByteArray(kind.name))) {
                QVERIFY(noAnswerRecord);
                QVERIFY2(*record == *noAnswerRecord,
                         qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(kind.name), *record)));
                continue;
            }
            QString shown = *record;
            // Without an answer the fallback record carries the connection text as its message.
            if (QByteArray(kind.name) == "no answer") {
                // Parsing with exceptions disabled yields a discarded value on bad text, which the
                // is_object checks below reject.
                auto got = nlohmann::ordered_json::parse(shown.toStdString(), nullptr, false);
                const auto want = nlohmann::ordered_json::parse(fallback.toStdString(), nullptr, false);
                // If either record lacks an object with msg, shown stays the raw record and must
                // equal the fallback exactly.
                if (got.is_object() && want.is_object() && got.contains("msg") && want.contains("msg")) {
                    const QString msg = QString::fromStdString(got["msg"].dump());
                    // The message may be either the connection text or the row's own fallback
                    // message. It is then swapped for the fallback's msg, so the remaining keys
                    // are compared exactly.
                    QVERIFY2(msg == QStringLiteral("\"Please check your connection and try again.\"")
                                 || msg == QString::fromStdString(want["msg"].dump()),
                             qPrintable(msg));
                    got["msg"] = want["msg"];
                    shown = QString::fromStdString(got.dump());
                }
            }
            QVERIFY2(shown == fallback, qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(kind.name), *record)));
        }
    }

    // A connection that drops before the answer makes the transport send the
    // request again by itself. Only reads may go out twice: whatever changes
    // something on the backend is sent once, and the caller hears of no answer.
    void stateChangingCallsGoOutOnce_data()
    {
        calls_data();
    }
    void stateChangingCallsGoOutOnce()
    {
        QFETCH(Call, call);
        QFETCH(QByteArray, good);
        // Top-level keys of request bodies whose operations change backend state.
        static const QStringList changing = {"staticLoginUser",  "staticCreateUser", "staticResetPassword",
                                             "staticUpdateUser", "logout",           "deleteMyAccount",
                                             "recoverMyAccount", "sendCoins"};
        // seen counts requests: the first is answered by closing the connection, and every later
        // one gets the row's good answer.
        int seen = 0;
        m_server->answerWith([&seen, good](const recorder::Request &) {
            return ++seen == 1 ? Answer::close() : Answer::json(200, good);
        });
        const std::optional<QString> record = run(call);
        QVERIFY(record);
        QVERIFY(!m_server->requests().isEmpty());
        // ordered_json keeps the key order of the body text, so begin() is the operation name. For
        // example, login gives "staticLoginUser" and getAppStartPage gives "status".
        const auto envelope = nlohmann::ordered_json::parse(m_server->last().body.toStdString(), nullptr, false);
        QVERIFY(envelope.is_object() && !envelope.empty());
        const QString operation = QString::fromStdString(envelope.begin().key());
        if (changing.contains(operation)) {
            // A state-changing call must reach the server once and no more, even though the drop
            // made it report no answer.
            QCOMPARE(m_server->requests().size(), 1);
        } else {
            // A read is repeated and gets its answer: the dropped connection is one
            // the transport would resend on, so the rows above prove something.
            QVERIFY2(m_server->requests().size() >= 2, qPrintable(operation));
        }
    }

private:
    // Starts the call with a completion sink and waits for its record. The following settle()
    // drains follow-up events, so request counts and the next answer are not affected by this
    // call.
    std::optional<QString> run(const Call &call)
    {
        std::optional<QString> record =
            await<QString>([&](auto done) { call.start(m_repository.get(), std::move(done)); });
        settle();
        return record;
    }

    // Held here so the fake backend stays alive while it is installed; cleanup detaches it.
    std::shared_ptr<FakeSecrets> m_secrets;
    std::unique_ptr<recorder::Server> m_server;
    std::unique_ptr<Repository> m_repository;
};

QTEST_GUILESS_MAIN(TestApiCalls)
#include "tst_api_calls.moc"
