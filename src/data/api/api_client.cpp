#include "data/api/api_client.h"

#include "bloc/session_status.h"
#include "data/api/session_expiry.h"
#include "utilities/api_utils.h"
#include "utilities/credentials.h"
#include "utilities/secure_storage.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

Q_LOGGING_CATEGORY(lcApi, "korvalent.api")

struct ApiClient::PendingRequest : QObject {
    using QObject::QObject;
    ~PendingRequest() override
    {
        if (reply) {
            reply->disconnect(this);
            reply->abort();
            delete reply;
        }
    }

    QByteArray payload;
    QString operation;
    bool withCookie = false;
    QString cookieName;
    QString cookieHeader;
    bool hadContext = false;
    // The session generation the request was sent in.
    int sessionGeneration = 0;
    QPointer<QObject> context;
    AnswerCallback done;
    Decoder decoder;
    std::unique_ptr<QNetworkCookieJar> jar;
    // The cookies a 2xx answer set for the endpoint, kept once the answer has been read.
    QList<QNetworkCookie> answerCookies;
    // The request is one whose answer can give a session.
    bool mayGiveSession = false;
    QNetworkReply *reply = nullptr;
    // The answer's body so far.
    QByteArray body;
    bool tooLarge = false;
    bool timedOut = false;
    bool replyFinished = false;
    bool drainQueued = false;

    // Moves at most one chunk of what has arrived from the reply into `body`; true
    // when more is waiting. Taking the body as it comes, a chunk per turn of the
    // event loop, keeps the UI thread from copying the whole answer in one go
    // (most of a second for an answer near the size cap): the network thread
    // piles up tens of megabytes whenever the UI thread is busy.
    bool takeChunk()
    {
        if (!reply)
            return false;
        const qint64 available = std::min(reply->bytesAvailable(), kReadChunkBytes);
        if (available <= 0)
            return false;
        const qsizetype old = body.size();
        if (old + available > kMaxAnswerBytes) {
            tooLarge = true;
            reply->abort();
            return false;
        }
        // With room behind the text for the parser's padding, so that it is read in place.
        if (body.capacity() < old + available + JsonText::kBodyPadding)
            body.reserve(qsizetype(std::min<qint64>(kMaxAnswerBytes + JsonText::kBodyPadding,
                                                    std::max<qint64>(old + available + JsonText::kBodyPadding,
                                                                     2 * body.capacity()))));
        body.resize(old + available);
        const qint64 got = reply->read(body.data() + old, available);
        body.resize(old + std::max<qint64>(got, 0));
        return got > 0 && reply->bytesAvailable() > 0;
    }
};

namespace {

std::atomic<int> g_backgroundDecodes{0};

// Qt sends a request again by itself when its connection closes before the answer
// (it takes that for a stale kept-alive connection). A request that changes
// something on the backend must never go out twice (a second sign-in, a second
// account closure, a second transfer): its body can be read once, so such a resend
// fails and the request reports no answer, which the user sees as a connection
// failure. Reads may be repeated by the transport.
bool mustNotRepeat(const QString &operation)
{
    static const QStringList changing = {
        QStringLiteral("staticLoginUser"),  QStringLiteral("staticCreateUser"), QStringLiteral("staticResetPassword"),
        QStringLiteral("staticUpdateUser"), QStringLiteral("logout"),           QStringLiteral("deleteMyAccount"),
        QStringLiteral("recoverMyAccount"), QStringLiteral("sendCoins"),
    };
    return changing.contains(operation);
}

class OneShotBody : public QIODevice {
public:
    OneShotBody(QByteArray data, QObject *parent) : QIODevice(parent), m_data(std::move(data))
    {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    qint64 bytesAvailable() const override { return m_data.size() - m_read + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 n = qMin(maxSize, m_data.size() - m_read);
        std::memcpy(data, m_data.constData() + m_read, size_t(n));
        m_read += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_read = 0;
};

bool isNumberZero(const Json &value)
{
    const std::optional<double> d = JsonValue::real(value);
    return d && *d == 0.0;
}

// The "status" and "msg" of an answer body; null and empty when it is no object.
Json bodyStatus(const Json &body)
{
    if (!body.is_object())
        return nullptr;
    auto it = body.find("status");
    return it == body.end() ? Json() : *it;
}

// The body's "msg" as the backend wrote it (UTF-8); empty when it is no text.
// Read in place: a message of megabytes turned into a QString would hold the UI
// thread for a good part of a second just to be compared.
std::string_view bodyMessage(const Json &body)
{
    if (!body.is_object())
        return {};
    auto it = body.find("msg");
    return it == body.end() || !it->is_string() ? std::string_view() : std::string_view(it->get_ref<const std::string &>());
}

// The name under which a backend that names its session cookie otherwise than
// the client set it, learned from the answer that gave the session. Kept for the
// run: every request sends the session under the client's own name whatever the
// backend calls it.
QByteArray &learnedSessionName()
{
    static QByteArray name;
    return name;
}

// The session cookie among those an answer sets: a load balancer or CDN sets
// cookies of its own beside the session's, or alone, on every answer and in any
// order, and one of them must never stand in for the session. The session is the
// last cookie under the name the request sent, else under the client's session
// name (an answer to the sign-up step sent under another name gives the session
// under it), else under the name learned below. Only an answer that gives a
// session, from a backend whose name is not known yet, is left with nothing to
// tell its cookies apart: then the last one set is the session, and its name is
// learned. Any other answer keeps the stored session as it is.
std::optional<QNetworkCookie> sessionCookie(const QList<QNetworkCookie> &set, const QString &sentName,
                                            bool givesSession, bool *learned)
{
    *learned = false;
    QList<QByteArray> names{sentName.toUtf8(), QByteArray(ApiClient::kCookieName)};
    if (!learnedSessionName().isEmpty())
        names.append(learnedSessionName());
    for (const QByteArray &name : names) {
        for (auto it = set.crbegin(); it != set.crend(); ++it) {
            if (it->name() == name)
                return *it;
        }
    }
    if (!givesSession || !learnedSessionName().isEmpty() || set.isEmpty())
        return std::nullopt;
    *learned = true;
    return set.last();
}

// The answers that give a session: a sign-in, the sign-up and password-reset
// steps, a session resumption; they say so with "status" 1.
bool mayGiveSession(const Json &envelope)
{
    if (!envelope.is_object() || envelope.size() != 1)
        return false;
    const std::string &operation = envelope.begin().key();
    if (operation == "status") {
        const Json &parameters = envelope.begin().value();
        return parameters.is_object() && parameters.contains("resumeSession");
    }
    return operation == "staticLoginUser" || operation == "staticCreateUser" || operation == "staticResetPassword";
}

// Header values come from the store and the build; a line break in one would
// start a header of its own.
QByteArray headerSafe(const QString &value)
{
    QByteArray bytes = value.toUtf8();
    bytes.removeIf([](char c) { return c == '\r' || c == '\n' || c == '\0'; });
    return bytes;
}

} // namespace

void ApiClient::forgetLearnedSessionName()
{
    learnedSessionName().clear();
}

int ApiClient::backgroundDecodes()
{
    return g_backgroundDecodes.load();
}

QString ApiException::toString() const
{
    if (const auto *text = std::get_if<QString>(&message))
        return *text;
    const Json &value = std::get<Json>(message);
    if (value.is_string())
        return *JsonValue::text(value);
    return QStringLiteral("Error occured exc: ") + QString::fromStdString(JsonText::dump(value));
}

ApiClient::ApiClient(const ApiConfig &config, QObject *parent)
    : QObject(parent), m_config(config), m_endpointAllowed(isAllowedEndpoint(config.endpoint)),
      m_network(new QNetworkAccessManager(this)), m_clock([] { return QDateTime::currentDateTimeUtc(); })
{
    // Redirects would carry the cookie somewhere else; a 3xx is a failed answer.
    m_network->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    m_network->setAutoDeleteReplies(false);
    if (!m_endpointAllowed) {
        qCCritical(lcApi).noquote() << "backend endpoint refused: it must be https://, or http:// on a loopback"
                                       " address; every request fails as no answer. Endpoint:"
                                    << config.endpoint.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery);
    }
}

ApiClient::~ApiClient()
{
    const auto pending = std::exchange(m_pending, {});
    qDeleteAll(pending);
}

bool ApiClient::isAllowedEndpoint(const QUrl &endpoint)
{
    if (!endpoint.isValid() || endpoint.host().isEmpty())
        return false;
    const QString scheme = endpoint.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    const QString host = endpoint.host().toLower();
    if (host == QLatin1String("localhost"))
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

QList<QPair<QByteArray, QByteArray>> ApiClient::defaultHeaders()
{
    return {{"Access-Control-Allow-Headers", "Access-Control-Allow-Origin"},
            {"Accept", "application/json"},
            {"Content-Type", "application/json"}};
}

QString ApiClient::projectToken(const QByteArray &word, const QDateTime &time)
{
    return Utils::generateTimeToken(QString::fromUtf8(word), time);
}

QString ApiClient::cookieHeaderValue(const QString &name, const std::optional<QString> &cookie)
{
    return name + QLatin1Char('=') + cookie.value_or(QStringLiteral("null"));
}

Json ApiClient::fieldsEnvelope(const char *operation, const QList<Json> &fields)
{
    Json map = Json::object();
    for (const Json &field : fields) {
        const bool withTarget = field.is_object() && field.contains("target");
        ApiUtils::InitiatedField f =
            withTarget ? ApiUtils::initiateFieldWithTarget(field) : ApiUtils::initiateField(field);
        map[f.fieldId.toStdString()] = std::move(f.fieldMap);
    }
    Json inner = Json::object();
    inner["fields"] = std::move(map);
    inner["responseFormat"] = "json";
    Json envelope = Json::object();
    envelope[operation] = std::move(inner);
    return envelope;
}

Json ApiClient::parametersEnvelope(const char *operation, Json parameters)
{
    parameters["responseFormat"] = "json";
    Json envelope = Json::object();
    envelope[operation] = std::move(parameters);
    return envelope;
}

void ApiClient::logFailure(const ApiException &failure)
{
    if (failure.isTransportFailure())
        qCWarning(lcApi).noquote() << "no answer:" << failure.toString();
    else if (!failure.fromBackend)
        qCWarning(lcApi).noquote() << "failed answer not from the backend, status code" << failure.statusCode;
    else
        qCWarning(lcApi).noquote() << "failed answer, status code" << failure.statusCode;
}

void ApiClient::postData(const Json &body, bool withCookie, const std::optional<QString> &customizedCookie,
                         QObject *context, AnswerCallback done, Decoder decoder)
{
    auto *request = new PendingRequest(this);
    m_pending.append(request);
    request->payload = QByteArray::fromStdString(JsonText::dump(body));
    if (body.is_object() && !body.empty())
        request->operation = QString::fromStdString(body.begin().key());
    request->withCookie = withCookie;
    request->mayGiveSession = mayGiveSession(body);
    request->cookieName = customizedCookie.value_or(QString::fromLatin1(kCookieName));
    request->hadContext = context != nullptr;
    request->sessionGeneration = SessionStatus::generation();
    request->context = context;
    request->done = std::move(done);
    request->decoder = std::move(decoder);

    if (!m_endpointAllowed) {
        QTimer::singleShot(0, request, [this, request] {
            deliver(request, ApiException{QStringLiteral("the backend endpoint was refused"), 0});
        });
        return;
    }
    if (!withCookie) {
        QTimer::singleShot(0, request, [this, request] { send(request); });
        return;
    }
    Utils::getCookie(request, [this, request](std::optional<QString> cookie) {
        request->cookieHeader = cookieHeaderValue(request->cookieName, cookie);
        if (request->cookieHeader.size() >= kShortCookieHeader) {
            send(request);
            return;
        }
        // The write of a cookie from an answer that just came is not awaited; a short
        // header may be one read before it landed.
        Utils::getCookie(request, [this, request](std::optional<QString> again) {
            request->cookieHeader = cookieHeaderValue(request->cookieName, again);
            send(request);
        });
    });
}

void ApiClient::send(PendingRequest *request)
{
    QNetworkRequest r(m_config.endpoint);
    for (const auto &[name, value] : defaultHeaders())
        r.setRawHeader(name, value);
    if (request->withCookie) {
        r.setRawHeader("Cookie", headerSafe(request->cookieHeader));
        // Collects what the answer sets; read once the answer is in.
        request->jar = std::make_unique<QNetworkCookieJar>();
    }
    r.setRawHeader("project", projectToken(m_config.tokenWord, m_clock()).toLatin1());
    // The manager's own jar is never consulted or filled: cookies would leak from
    // one request to the next.
    r.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    r.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    r.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    r.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // Qt's transfer time-out only fires when the transfer stalls; the timer below
    // bounds the whole request, so a backend that trickles its answer is cut off too.
    r.setTransferTimeout(m_config.timeoutFor(request->operation));

    qCInfo(lcApi).noquote() << "================API REQUEST================" << request->operation;
    QNetworkReply *reply = nullptr;
    if (mustNotRepeat(request->operation)) {
        r.setHeader(QNetworkRequest::ContentLengthHeader, request->payload.size());
        r.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
        auto *body = new OneShotBody(request->payload, request);
        reply = m_network->post(r, body);
    } else {
        reply = m_network->post(r, request->payload);
    }
    request->reply = reply;
    connect(reply, &QNetworkReply::metaDataChanged, request, [request, reply] {
        bool known = false;
        const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known && announced > 0 && announced <= kMaxAnswerBytes
            && request->body.capacity() < announced + JsonText::kBodyPadding)
            request->body.reserve(qsizetype(announced + JsonText::kBodyPadding));
    });
    connect(reply, &QIODevice::readyRead, request, [this, request] { drain(request); });
    connect(reply, &QNetworkReply::downloadProgress, request, [request, reply](qint64 received, qint64 total) {
        if (received > kMaxAnswerBytes || total > kMaxAnswerBytes) {
            request->tooLarge = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, request, [this, request] {
        request->replyFinished = true;
        drain(request);
    });
    QTimer::singleShot(m_config.timeoutFor(request->operation), request, [request, reply] {
        if (request->reply == reply && !request->replyFinished) {
            request->timedOut = true;
            reply->abort();
        }
    });
}

void ApiClient::drain(PendingRequest *request)
{
    if (request->takeChunk()) {
        if (!request->drainQueued) {
            request->drainQueued = true;
            QTimer::singleShot(0, request, [this, request] {
                request->drainQueued = false;
                drain(request);
            });
        }
        return;
    }
    // Aborting for size ends the reply at once, and finish() may have run already.
    if (request->replyFinished && request->reply && !request->drainQueued)
        finish(request, request->reply);
}

void ApiClient::finish(PendingRequest *request, QNetworkReply *reply)
{
    request->reply = nullptr;
    reply->disconnect(request);
    reply->deleteLater();

    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (request->tooLarge || request->timedOut || !statusAttribute.isValid()) {
        const QString message = request->tooLarge  ? QStringLiteral("the answer is too large")
            : request->timedOut                     ? QStringLiteral("the backend did not answer in time")
                                                    : reply->errorString();
        qCInfo(lcApi).noquote() << "================API RESPONSE================ no answer";
        deliver(request, ApiException{message, 0});
        return;
    }

    const int code = statusAttribute.toInt();
    qCInfo(lcApi).noquote() << "================API RESPONSE================";
    qCInfo(lcApi).noquote() << " api client STATUS CODE is:" << code;
    const bool success = code >= 200 && code <= 299;
    if (success && request->withCookie && request->jar) {
        const auto set = reply->header(QNetworkRequest::SetCookieHeader).value<QList<QNetworkCookie>>();
        request->jar->setCookiesFromUrl(set, m_config.endpoint);
        request->answerCookies = request->jar->cookiesForUrl(m_config.endpoint);
    }

    QByteArray bytes = std::exchange(request->body, {});
    Decoder decoder = success ? request->decoder : Decoder();
    if (bytes.size() < kOffThreadBytes) {
        Decoded decoded = decode(bytes, decoder);
        answered(request, code, std::move(decoded));
        return;
    }
    // A history or market list of many megabytes takes a good part of a second to
    // parse and read; that work must not stall the window. The result comes back
    // through the event loop, and only if the request still exists then.
    QPointer<PendingRequest> guard(request);
    ++g_backgroundDecodes;
    JsonText::decodingPool()->start([this, guard, code, bytes = std::move(bytes), decoder]() mutable {
        auto decoded = std::make_shared<Decoded>(decode(bytes, decoder));
        bytes.clear();
        --g_backgroundDecodes;
        QMetaObject::invokeMethod(
            qApp,
            [this, guard = std::move(guard), code, decoded] {
                if (guard)
                    answered(guard.data(), code, std::move(*decoded));
            },
            Qt::QueuedConnection);
    });
}

ApiClient::Decoded ApiClient::decode(const QByteArray &bytes, const Decoder &decoder)
{
    Decoded out;
    const std::shared_ptr<const JsonDocument> parsed = JsonDocument::parse(bytes);
    if (!parsed)
        return out;
    const JsonNode root = parsed->root();
    if (!decoder) {
        out.body = root.toJson();
        return out;
    }
    out.record = decoder(root);
    // The caller has its record; it keeps what the session checks look at.
    out.body = Json::object();
    const std::optional<JsonNode> status = root.find("status");
    out.body["status"] = status ? status->toJson() : Json();
    if (const std::optional<JsonNode> msg = root.find("msg"))
        out.body["msg"] = msg->toJson();
    return out;
}

void ApiClient::answered(PendingRequest *request, int code, Decoded decoded)
{
    const Json &body = decoded.body;
    // A session logged out since the request went says nothing about the next one.
    const bool currentSession = request->sessionGeneration == SessionStatus::generation();
    if (code >= 200 && code <= 299) {
        // A body that is not JSON (an error page, a compressed body that did not
        // inflate, text the parser cannot decode) is not the backend's answer: the
        // caller says what it says of no answer, never a refusal, and the cookie
        // that came with it is not kept.
        if (body.is_null()) {
            deliver(request, ApiException{QStringLiteral("the answer could not be decoded"), 0});
            return;
        }
        // An answer the caller cannot read is a failed one: its cookie is not kept either.
        if (!request->answerCookies.isEmpty() && (!request->decoder || decoded.record.has_value())) {
            const Json status = bodyStatus(body);
            const std::optional<double> statusNumber = JsonValue::real(status);
            const bool givesSession = request->mayGiveSession && statusNumber && *statusNumber == 1.0;
            bool learned = false;
            if (const std::optional<QNetworkCookie> session =
                    sessionCookie(request->answerCookies, request->cookieName, givesSession, &learned)) {
                if (session->name().size() + session->value().size() > kMaxCookieBytes) {
                    qCWarning(lcApi) << "a session cookie larger than" << kMaxCookieBytes
                                     << "bytes was not taken; the stored one stays";
                } else {
                    if (learned)
                        learnedSessionName() = session->name();
                    Utils::setCookie(QString::fromUtf8(session->value()));
                }
            }
        }
        if (currentSession && code == 200 && isNumberZero(bodyStatus(body))
            && bodyMessage(body) == "session timeout") {
            qCInfo(lcApi) << "the backend reports an expired session";
            SessionStatus::set(QString::fromLatin1(SessionStatus::timeout));
            getCredentials();
        }
        deliver(request, ApiAnswer{code, std::move(decoded.body), std::move(decoded.record)});
        return;
    }

    if (currentSession && body.is_object()) {
        const std::string_view msg = bodyMessage(body);
        if (code <= 400 && isNumberZero(bodyStatus(body))
            && (msg.find("Login is required") != std::string_view::npos
                || msg.find("session timeout") != std::string_view::npos)) {
            qCInfo(lcApi) << "the backend requires a new sign-in";
            SessionStatus::set(QString::fromLatin1(SessionStatus::timeout));
            if (SessionExpiryHandler *handler = SessionExpiry::handler())
                handler->startOver();
        }
    }
    // A 401 ends the session whatever its body holds, an error page included.
    if (currentSession && code == 401) {
        qCInfo(lcApi) << "the backend refused the session";
        SessionStatus::set(QString::fromLatin1(SessionStatus::timeout));
        getCredentials();
    }
    // The backend's every answer is an object with a "status"; a gateway's error page
    // is HTML, empty, or JSON of its own ({"message": "Internal server error"}).
    deliver(request, ApiException{bodyStatus(body), code, body.is_object() && body.contains("status")});
}

void ApiClient::deliver(PendingRequest *request, ApiResult result)
{
    m_pending.removeOne(request);
    request->deleteLater();
    const bool contextGone = request->hadContext && !request->context;
    AnswerCallback done = std::move(request->done);
    if (!contextGone && done)
        done(result);
}

void ApiClient::getCredentials()
{
    // The read waits behind every store job started before it; a log-out's erase
    // may come after it and find the old record still handed back here.
    const int generation = SessionStatus::generation();
    Utils::getCredentials(this, [this, generation](std::optional<QString> record) {
        if (generation != SessionStatus::generation()) {
            qCInfo(lcApi) << "recovery dropped: the session was logged out meanwhile";
            return;
        }
        recoverFromCredentials(record);
    });
}

void ApiClient::recoverFromCredentials(const std::optional<QString> &stored)
{
    SessionExpiryHandler *handler = SessionExpiry::handler();
    const QString text = Utils::base64DecodeString(stored.value_or(QString()));
    const std::optional<Utils::CredentialsRecord> record = Utils::CredentialsRecord::decode(text);
    if (!record) {
        qCInfo(lcApi) << "recovery: nothing readable stored, lock screen in place of the top route";
        if (handler)
            handler->lockInPlace();
        return;
    }
    if (!record->isPasscodeRecord()) {
        qCInfo(lcApi) << "recovery: sign-in";
        if (handler)
            handler->signInAgain();
        return;
    }
    if (handler)
        handler->unlockWith(text, this);
}

namespace SessionExpiry {
namespace {
SessionExpiryHandler *g_handler = nullptr;
} // namespace

void setHandler(SessionExpiryHandler *handler)
{
    g_handler = handler;
}

SessionExpiryHandler *handler()
{
    return g_handler;
}
} // namespace SessionExpiry
