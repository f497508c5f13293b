#pragma once

#include "data/api/api_config.h"
#include "data/models/json_reader.h"
#include "lang/localization.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QLoggingCategory>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>

#include <any>
#include <functional>
#include <optional>
#include <variant>

Q_DECLARE_LOGGING_CATEGORY(lcApi)

class QNetworkAccessManager;
class QNetworkReply;

// An answer with a status code from 200 to 299.
struct ApiAnswer {
    int statusCode = 0;
    // Always JSON: a 2xx body that is not ends as no answer. When the request came with a decoder, only
    // the body's "status" and "msg" are kept here and the record is in `record`.
    Json body;
    // What the decoder made of the body; empty when it could not read it.
    std::any record;
};

// The failure of a request: the "status" of a failed answer's body (null when the
// body had none or was not JSON), or the transport's message when no answer came
// (a 2xx answer that could not be decoded counts as none).
// It is a value, not a thrown exception: each API method turns it into its
// fallback record.
struct ApiException {
    std::variant<QString, Json> message;
    // 0 when no answer came.
    int statusCode = 0;
    // The failed answer's body is a JSON object with a "status": the backend itself
    // refused. A gateway or proxy in front of it answers a 502, 503 or 504 with a page
    // of its own (or nothing), which says nothing about the request.
    bool fromBackend = false;

    bool isTransportFailure() const { return std::holds_alternative<QString>(message); }
    // No answer, or an answer that is not the backend's: the connection or the server
    // failed, and the user is told so, never that the request was refused.
    bool isConnectionOrServerFailure() const { return isTransportFailure() || !fromBackend; }
    // The message itself when it is a text, else "Error occured exc: " and the value.
    QString toString() const;
};

using ApiResult = std::variant<ApiAnswer, ApiException>;

// The one road to the backend. Each request builds its own headers, its own
// cookie jar and its own "project" token; nothing carries over from one request
// to the next except the cookie kept in the secret store.
//
// Answers are delivered on the UI thread through callbacks. Every call takes a
// context object: when it is destroyed before the answer comes, the callback is
// dropped (null means no guard).
class ApiClient : public QObject {
    Q_OBJECT
public:
    template <typename Record>
    using Done = std::function<void(Record)>;
    using AnswerCallback = std::function<void(const ApiResult &)>;
    // Reads a 2xx body into a record (an empty std::any when it cannot). It runs
    // off the UI thread for large answers, so it must touch nothing but the JSON.
    using Decoder = std::function<std::any(const JsonNode &)>;

    static constexpr char kCookieName[] = "REAXMQTNZ";
    // A "Cookie" header shorter than this is read from the store a second time.
    static constexpr int kShortCookieHeader = 18;
    // The largest session cookie taken, name and value together: what browsers
    // keep of a cookie. A larger one is broken or hostile, and would go out with
    // every request after it.
    static constexpr int kMaxCookieBytes = 4096;
    // Larger answers are dropped as no answer rather than held in memory.
    static constexpr qint64 kMaxAnswerBytes = 128LL * 1024 * 1024;
    // Answers from this size on are parsed and read on a worker thread.
    static constexpr qint64 kOffThreadBytes = 256 * 1024;
    // The most of an answer the UI thread takes over from the network in one turn
    // of its event loop (about a millisecond's copy).
    static constexpr qint64 kReadChunkBytes = 1024 * 1024;

    explicit ApiClient(const ApiConfig &config, QObject *parent = nullptr);
    ~ApiClient() override;

    const ApiConfig &config() const { return m_config; }

    // The endpoint must be https://, or http:// on a loopback address.
    static bool isAllowedEndpoint(const QUrl &endpoint);
    bool endpointAllowed() const { return m_endpointAllowed; }

    static QList<QPair<QByteArray, QByteArray>> defaultHeaders();
    // The "project" header for this word at this time (see Utils::generateTimeToken).
    static QString projectToken(const QByteArray &word, const QDateTime &time);
    // name=value, with the four letters null in place of a cookie never stored.
    static QString cookieHeaderValue(const QString &name, const std::optional<QString> &cookie);

    // Requests started and not yet answered (or failed).
    int pendingRequests() const { return int(m_pending.size()); }

    // Large answers being read on worker threads, across every client. Their result
    // can only be dropped once the window has closed; waiting for them would keep
    // the closed client's process alive for seconds (see main).
    static int backgroundDecodes();

    // Forgets the session cookie's name learned from a backend that names it
    // otherwise than the client (kept for the run, across clients); tests start afresh.
    static void forgetLearnedSessionName();

    // The clock of the "project" token; tests pin it.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    // The expired-session recovery: reads the stored record and tells the installed
    // SessionExpiryHandler what it allows: the lock screen when a passcode record is
    // stored (with the record), sign-in for another readable record, and a fresh lock
    // screen in place of the top route when nothing readable is stored.
    void getCredentials();

protected:
    // Posts one envelope. On a 2xx answer it can read stores the session cookie it
    // sets (only for a request sent with the cookie; a cookie under another name, a
    // load balancer's, is never taken for it) and checks for an expired session; any
    // other outcome ends in ApiException.
    void postData(const Json &body, bool withCookie, const std::optional<QString> &customizedCookie,
                  QObject *context, AnswerCallback done, Decoder decoder = {});

    // Posts and reads the answer into its record; every failure gives the fallback.
    template <typename Record, typename Reader>
    void request(const Json &envelope, bool withCookie, const std::optional<QString> &cookieName, QObject *context,
                 Done<Record> done, Reader reader, Record fallback)
    {
        Decoder decoder = [reader = std::move(reader)](const JsonNode &body) -> std::any {
            std::optional<Record> record = reader(body);
            return record ? std::any(std::move(*record)) : std::any();
        };
        postData(envelope, withCookie, cookieName, context,
                 [done = std::move(done), fallback = std::move(fallback)](const ApiResult &result) {
                     if (const auto *answer = std::get_if<ApiAnswer>(&result)) {
                         if (const Record *record = std::any_cast<Record>(&answer->record)) {
                             done(*record);
                             return;
                         }
                         qCWarning(lcApi) << "answer could not be read";
                     } else {
                         const ApiException &failure = std::get<ApiException>(result);
                         logFailure(failure);
                         if (failure.isConnectionOrServerFailure()) {
                             done(networkFailureRecord(fallback));
                             return;
                         }
                     }
                     done(fallback);
                 },
                 std::move(decoder));
    }

    // {operation: {"fields": {id: fieldMap, ...}, "responseFormat": "json"}}; the
    // code field (one with a "target") takes its wire form with the target.
    static Json fieldsEnvelope(const char *operation, const QList<Json> &fields);
    // {operation: {parameters..., "responseFormat": "json"}}
    static Json parametersEnvelope(const char *operation, Json parameters = Json::object());

    static void logFailure(const ApiException &failure);

    // The fallback record of a request that got no answer, or none from the backend
    // (ApiException::isConnectionOrServerFailure): marked as such where the record can
    // say it (`transportFailure`), and carrying the connection text as its message, so
    // a screen that shows the message says what went wrong.
    template <typename Record>
    static Record networkFailureRecord(Record record)
    {
        if constexpr (requires { record.transportFailure = true; })
            record.transportFailure = true;
        if constexpr (requires { record.msg = QString(); })
            record.msg = QString::fromLatin1(kConnectionFailureKey);
        return record;
    }

private:
    struct PendingRequest;
    struct Decoded {
        Json body;
        std::any record;
    };

    void send(PendingRequest *request);
    // Takes what has arrived, a chunk per turn of the event loop, and finishes once
    // the reply has ended and all of it is taken.
    void drain(PendingRequest *request);
    void finish(PendingRequest *request, QNetworkReply *reply);
    static Decoded decode(const QByteArray &bytes, const Decoder &decoder);
    void answered(PendingRequest *request, int code, Decoded decoded);
    void deliver(PendingRequest *request, ApiResult result);
    void recoverFromCredentials(const std::optional<QString> &stored);

    ApiConfig m_config;
    bool m_endpointAllowed = false;
    QNetworkAccessManager *m_network = nullptr;
    std::function<QDateTime()> m_clock;
    QList<PendingRequest *> m_pending;
};
