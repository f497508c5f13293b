/*
 * Stands in for the wallet's backend over HTTP on localhost, so tests can drive the client against
 * a server whose faults and timing they control. Each request is recorded first. GET requests are
 * answered with generated pictures, redirects or an endless chunked body. POST bodies are
 * unwrapped into a backend::Call, checked against the time-based project token, and then either
 * answered by a configured fault or passed to BackendState. The answer can then be patched,
 * reshaped or have its bytes rewritten before it is sent, delayed or held. Faults, patches, figure
 * rewrites and delays are keyed by operation name, and most of them count down per use.
 */
#include "backend_double.h"

#include "backend_catalog.h"
#include "backend_protocol.h"
#include "backend_state.h"

#include <QAbstractHttpServer>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QPointer>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

#include <algorithm>
#include <functional>
#include <memory>

namespace backend {

// QAbstractHttpServer rather than QHttpServer: Qt 6.4's router wants an answer
// when the handler returns, while slow answers and dropped connections need the
// socket and a responder that outlives the handler.
class HttpServer : public QAbstractHttpServer {
public:
    // Holds only a back pointer. The BackendDouble owns this server through m_server and outlives
    // every request it forwards.
    explicit HttpServer(BackendDouble *owner)
        : m_owner(owner)
    {
    }

    // Exposes the protected static makeResponder, so that BackendDouble can build a responder it
    // keeps beyond the handler's return.
    static QHttpServerResponder responderFor(const QHttpServerRequest &request, QTcpSocket *socket)
    {
        return makeResponder(request, socket);
    }

protected:
    // Returns true for every request, so the base class never treats one as unhandled. The answer
    // itself may be written later, from a timer or a release.
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override
    {
        m_owner->onRequest(request, socket);
        return true;
    }

    // Does nothing, because handleRequest claims every request.
    void missingHandler(const QHttpServerRequest &, QTcpSocket *) override { }

private:
    BackendDouble *m_owner;
};

} // namespace backend

using backend::Json;

namespace {

// One HTTP answer before it is written. The defaults give a 200 JSON answer, and an empty location
// or content encoding means that header is left out.
struct Delivery {
    int status = 200;
    QByteArray contentType = "application/json; charset=utf-8";
    QByteArray body;
    QList<QByteArray> setCookies;
    QByteArray location;
    QByteArray contentEncoding;
};

// Writes the answer in one go. The status line comes first, then the fixed headers, one Set-Cookie
// header per cookie in list order, the optional headers, and finally the body.
void write(QHttpServerResponder &responder, const Delivery &d)
{
    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(d.status));
    responder.writeHeader("Content-Type", d.contentType);
    responder.writeHeader("Content-Length", QByteArray::number(d.body.size()));
    responder.writeHeader("Cache-Control", "no-store");
    for (const QByteArray &cookie : d.setCookies)
        responder.writeHeader("Set-Cookie", cookie);
    if (!d.location.isEmpty())
        responder.writeHeader("Location", d.location);
    if (!d.contentEncoding.isEmpty())
        responder.writeHeader("Content-Encoding", d.contentEncoding);
    responder.writeBody(d.body);
}

// Serialises the body compactly with dump(), so the figure rewriting further down sees "key":value
// with no spaces.
Delivery jsonDelivery(int status, const Json &body, QList<QByteArray> cookies = {})
{
    Delivery d;
    d.status = status;
    d.body = QByteArray::fromStdString(body.dump());
    d.setCookies = std::move(cookies);
    return d;
}

// The first number after "list" (else the first at all) written 1e400: valid JSON
// whose figure no double holds.
QByteArray withHugeFigure(QByteArray body)
{
    // The search starts at the "list" key when there is one. For
    // {"status":1,"list":[{"amount":5}]} it turns the 5 into 1e400. Without a "list" key, the
    // status figure is the one changed.
    const qsizetype list = body.indexOf(R"("list":)");
    // After a key's closing quote: a time of day inside a text has colons before digits too.
    static const QRegularExpression number(QStringLiteral(R"(":(-?\d[\d.eE+-]*))"));
    const QString text = QString::fromUtf8(body);
    // The match offset is counted in QString characters, so the byte offset of "list" is converted
    // by decoding the text before it.
    const QRegularExpressionMatch m = number.match(text, list < 0 ? 0 : QString::fromUtf8(body.left(list)).size());
    if (!m.hasMatch())
        return body;
    return text.left(m.capturedStart(1)).toUtf8() + "1e400" + text.mid(m.capturedEnd(1)).toUtf8();
}

// Every figure under "key" written as text instead.
QByteArray withFigureText(const QByteArray &body, const QByteArray &key, const QByteArray &text)
{
    // For key amount and text "\"5\"", the fragment "amount":5 becomes "amount":"5". Every
    // occurrence in the body is rewritten, not only the first.
    const QRegularExpression figure(QStringLiteral("(\"%1\":)(-?\\d[\\d.eE+-]*)")
                                        .arg(QRegularExpression::escape(QString::fromUtf8(key))));
    QString out = QString::fromUtf8(body);
    out.replace(figure, QStringLiteral("\\1") + QString::fromUtf8(text));
    return out.toUtf8();
}

// The JSON "status" 0 marks failure inside the body, independent of the HTTP status passed in.
Delivery canned(int status, const char *msg)
{
    return jsonDelivery(status, Json{{"status", 0}, {"msg", msg}});
}

// Takes the envelope apart: {"op": {...}} or, for the chain operations,
// {"blockChain": {chain: {"wallet": {"op": {...}}}, "responseFormat": "json"}}.
bool unwrap(const Json &envelope, backend::Call &call)
{
    // Anything but an object with exactly one key is unreadable. For a plain operation the single
    // value becomes the params.
    if (!envelope.is_object() || envelope.size() != 1)
        return false;
    // The operation is set before the shape checks, so a request that fails them is still recorded
    // under this name.
    call.operation = QString::fromStdString(envelope.begin().key());
    const Json &outer = envelope.begin().value();
    if (!outer.is_object())
        return false;
    if (call.operation != QLatin1String("blockChain")) {
        call.params = outer;
        return true;
    }
    // Only the first key other than "responseFormat" is examined. Its value must hold a wallet
    // object with exactly one operation, and the chain code is taken from the key.
    for (const auto &entry : outer.items()) {
        if (entry.key() == "responseFormat")
            continue;
        const Json &chain = entry.value();
        if (!chain.is_object() || !chain.contains("wallet") || !chain["wallet"].is_object()
            || chain["wallet"].size() != 1)
            return false;
        const Json &wallet = chain["wallet"];
        call.chain = QString::fromStdString(entry.key());
        call.operation = QString::fromStdString(wallet.begin().key());
        call.params = wallet.begin().value();
        return call.params.is_object();
    }
    return false;
}

// Numbers become their JSON text, and arrays become objects keyed by index. For example, [1,2]
// becomes {"0":"1","1":"2"}. Strings, booleans and null stay as they are.
void toWrongTypes(Json &value)
{
    if (value.is_number()) {
        value = value.dump();
    } else if (value.is_array()) {
        Json object = Json::object();
        for (size_t i = 0; i < value.size(); ++i) {
            Json item = value[i];
            toWrongTypes(item);
            object[std::to_string(i)] = std::move(item);
        }
        value = std::move(object);
    } else if (value.is_object()) {
        for (auto &entry : value.items())
            toWrongTypes(entry.value());
    }
}

// Packs the first three bytes of the path's MD5 into a 0xRRGGBB value, so a given path always gets
// the same picture colour.
quint32 colourOf(const QByteArray &key)
{
    const QByteArray hash = QCryptographicHash::hash(key, QCryptographicHash::Md5);
    return (static_cast<quint8>(hash[0]) << 16) | (static_cast<quint8>(hash[1]) << 8) | static_cast<quint8>(hash[2]);
}

// Returns the first catalog asset whose coin matches, ignoring case. A coin matches whatever chain
// is given, while a token must also be on the named chain. The catalog's order therefore decides
// between several matching coins.
const backend::AssetSpec *assetFor(const QString &coin, const QString &chain)
{
    for (const backend::AssetSpec &asset : backend::assets()) {
        if (asset.coin.compare(coin, Qt::CaseInsensitive) != 0)
            continue;
        if (!asset.isToken() || asset.chain.compare(chain, Qt::CaseInsensitive) == 0)
            return &asset;
    }
    return nullptr;
}

} // namespace

// Compares header names without regard to case. When a header appears more than once, the last
// value wins, and an absent header gives an empty array.
QByteArray BackendDouble::Request::header(const QByteArray &name) const
{
    QByteArray found;
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            found = value;
    }
    return found;
}

nlohmann::ordered_json BackendDouble::Request::json() const
{
    // Parses without exceptions, so a malformed body yields a discarded value that callers must
    // test.
    return Json::parse(body.toStdString(), nullptr, false);
}

BackendDouble::BackendDouble(QObject *parent, const QString &tokenWord, quint64 seed)
    : QObject(parent)
    , m_tokenWord(tokenWord)
    , m_tokenNow([] { return QDateTime::currentDateTimeUtc(); })
{
    // The state's clock and now() share m_clockOffsetMs, so shifting the offset moves both
    // together.
    m_state = std::make_unique<backend::BackendState>(
        seed, [this] { return QDateTime::currentMSecsSinceEpoch() + m_clockOffsetMs; });
    // Each emailed code is both logged and signalled, so a test can read it without parsing the
    // log.
    m_state->onEmailCode = [this](const QString &email, const QString &code) {
        Q_EMIT logLine(QStringLiteral("EMAIL CODE %1 %2").arg(email, code));
        Q_EMIT emailCodeSent(email, code);
    };
    // Created after m_state, because requests reach onRequest, which uses the state.
    m_server = std::make_unique<backend::HttpServer>(this);
}

BackendDouble::~BackendDouble() = default;

bool BackendDouble::listen(quint16 port)
{
    // The returned port is 0 on failure. Passing port 0 binds whatever free port the system picks,
    // and the real one is kept in m_port.
    const quint16 bound = m_server->listen(QHostAddress::LocalHost, port);
    if (bound == 0)
        return false;
    m_port = bound;
    // The base URL is set only after binding, so the addresses the state writes into answers carry
    // the actual port.
    m_state->setBaseUrl(url().toString());
    Q_EMIT logLine(QStringLiteral("Listening on %1").arg(url().toString()));
    return true;
}

QUrl BackendDouble::url() const
{
    // Uses the same loopback address that listen binds to.
    return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(m_port));
}

QList<BackendDouble::ReadyAccount> BackendDouble::readyAccounts()
{
    // The nopass account has neither a passcode nor a user name.
    return {
        {"alice@example.com", "Passw0rd!", "123456", "alice"},
        {"bob@example.com", "Passw0rd!", "654321", "bob"},
        {"nopass@example.com", "Passw0rd!", QString(), QString()},
        {"closed@example.com", "Passw0rd!", "111111", "closed_account"},
        // 50,000 transactions over three years.
        {"busy@example.com", "Passw0rd!", "222222", "busy"},
    };
}

QStringList BackendDouble::operations()
{
    // Operation names the state answers by, as they appear in POST envelopes. Tests use them as
    // keys for faults, delays and patches.
    return {"staticLoginUser",
            "staticCreateUser",
            "staticResetPassword",
            "staticUpdateUser",
            "status",
            "logout",
            "userNameExists",
            "getUserName",
            "validateAddress",
            "exchangeRate",
            "estimateTransactionCost",
            "sendCoins",
            "listTransactions",
            "listRawTransactions",
            "listCoins",
            "getCoin",
            "news",
            "deleteMyAccount",
            "recoverMyAccount"};
}

QString BackendDouble::lastEmailCode(const QString &email) const
{
    return m_state->lastEmailCode(email);
}

void BackendDouble::expireSessions(const QString &email)
{
    m_state->expireSessions(email);
}

QString BackendDouble::openSession(const QString &email)
{
    return m_state->openSession(email);
}

bool BackendDouble::hasLiveSession(const QString &email) const
{
    return m_state->hasLiveSession(email);
}

QString BackendDouble::sessionAccount(const QString &cookie) const
{
    return m_state->sessionAccount(cookie);
}

bool BackendDouble::hasAccount(const QString &email) const
{
    return m_state->hasAccount(email);
}

bool BackendDouble::createAccount(const QString &email, const QString &password, const QString &passcode,
                                  const QString &userName)
{
    return m_state->createAccount(email, password, passcode, userName);
}

bool BackendDouble::setAccountStatus(const QString &email, const QString &status)
{
    return m_state->setAccountStatus(email, status);
}

int BackendDouble::addTokens(const QString &email, int count)
{
    return m_state->addTokens(email, count);
}

int BackendDouble::addHistory(const QString &email, const QString &coin, const QString &chain, int count,
                              qint64 spacingMs)
{
    // With no chain, coin is taken as an asset key such as "usdt-trx". Otherwise it is the token
    // or coin code on that chain. Returns 0 when no asset matches.
    const backend::AssetSpec *asset = chain.isEmpty() ? backend::findAsset(coin) : backend::findAsset(chain, coin);
    return asset ? m_state->addHistory(email, asset->key, count, spacingMs) : 0;
}

QString BackendDouble::accountStatus(const QString &email) const
{
    return m_state->accountStatus(email);
}

bool BackendDouble::setProfileValue(const QString &email, const QString &name, const QString &type,
                                    const QString &value)
{
    return m_state->setProfileValue(email, name, type, value);
}

std::optional<QString> BackendDouble::profileValue(const QString &email, const QString &name) const
{
    return m_state->profileValue(email, name);
}

std::optional<double> BackendDouble::balance(const QString &email, const QString &coin, const QString &chain) const
{
    // Unlike addHistory, this lookup goes through assetFor, so a coin needs no chain while a token
    // does.
    const backend::AssetSpec *asset = assetFor(coin, chain);
    return asset ? m_state->balance(email, asset->key) : std::nullopt;
}

bool BackendDouble::setBalance(const QString &email, const QString &coin, const QString &chain, double amount)
{
    const backend::AssetSpec *asset = assetFor(coin, chain);
    // Fails when the asset is unknown, before the state is consulted.
    return asset && m_state->setBalance(email, asset->key, amount);
}

bool BackendDouble::setCurrencyName(const QString &coin, const QString &chain, const QString &name)
{
    const backend::AssetSpec *asset = assetFor(coin, chain);
    if (!asset)
        return false;
    m_state->setAssetName(asset->key, name);
    return true;
}

QString BackendDouble::depositAddress(const QString &email, const QString &chain) const
{
    return m_state->depositAddress(email, chain);
}

bool BackendDouble::setDepositAddress(const QString &email, const QString &chain, const QString &address)
{
    return m_state->setDepositAddress(email, chain, address);
}

QByteArray BackendDouble::rawHistoryAnswer(const QString &email) const
{
    return m_state->rawHistoryAnswer(email);
}

bool BackendDouble::setPreparedHistory(const QString &email, const QByteArray &body)
{
    return m_state->setPreparedHistory(email, body);
}

int BackendDouble::transactionCount(const QString &email) const
{
    return m_state->transactionCount(email);
}

qint64 BackendDouble::unsentBytes() const
{
    qint64 bytes = 0;
    // Sums what is still queued on every socket that is a child of the server. An endless body
    // sent to a client that stopped reading shows up here.
    for (const QTcpSocket *socket : m_server->findChildren<QTcpSocket *>())
        bytes += socket->bytesToWrite();
    return bytes;
}

int BackendDouble::requestCount(const QString &operation) const
{
    // An empty name counts every request. GET and other non-POST requests are recorded with an
    // empty operation, so they count only here.
    if (operation.isEmpty())
        return static_cast<int>(m_requests.size());
    return static_cast<int>(std::count_if(m_requests.begin(), m_requests.end(),
                                          [&](const Request &r) { return r.operation == operation; }));
}

std::optional<BackendDouble::Request> BackendDouble::lastRequest(const QString &operation) const
{
    // Searches from the newest record backwards.
    for (auto it = m_requests.rbegin(); it != m_requests.rend(); ++it) {
        if (it->operation == operation)
            return *it;
    }
    return std::nullopt;
}

QByteArray BackendDouble::lastRequestBody(const QString &operation) const
{
    const auto request = lastRequest(operation);
    return request ? request->body : QByteArray();
}

QList<QPair<QByteArray, QByteArray>> BackendDouble::lastRequestHeaders(const QString &operation) const
{
    const auto request = lastRequest(operation);
    return request ? request->headers : QList<QPair<QByteArray, QByteArray>>();
}

void BackendDouble::clearRequests()
{
    m_requests.clear();
}

void BackendDouble::setFault(const QString &operation, Fault fault, int times)
{
    // A count of 0 or Fault::none removes the entry. A negative count never reaches zero in
    // takeFault, so it lasts until it is cleared.
    if (fault == Fault::none || times == 0)
        m_faults.erase(operation);
    else
        m_faults[operation] = FaultEntry{fault, times};
}

void BackendDouble::setAnswerPatch(const QString &operation, const Json &patch, int times)
{
    // Counting works as in setFault: 0 removes the patch and a negative count keeps it for good.
    if (times == 0)
        m_patches.erase(operation);
    else
        m_patches[operation] = PatchEntry{patch, times};
}

void BackendDouble::setFigureText(const QString &operation, const QByteArray &key, const QByteArray &text, int times)
{
    // Replaces any earlier entry for the same key, so each key has at most one pending rewrite per
    // operation.
    QList<FigureEntry> &figures = m_figures[operation];
    figures.removeIf([&key](const FigureEntry &f) { return f.key == key; });
    if (times != 0)
        figures.append(FigureEntry{key, text, times});
}

void BackendDouble::clearFaults()
{
    // Leaves answer patches, figure rewrites and held answers in place.
    m_faults.clear();
    m_answerDelays.clear();
}

void BackendDouble::delayAnswers(const QString &operation, const QList<int> &milliseconds)
{
    // Each request for the operation takes the next value. Once the list is empty, answers go out
    // undelayed.
    m_answerDelays[operation] = milliseconds;
}

void BackendDouble::releaseAnswers(const QString &operation, int count)
{
    QList<std::function<void()>> &waiting = m_heldAnswers[operation];
    // A negative count releases every held answer. For example, with 3 held and count 2, the two
    // oldest are sent and one stays.
    const qsizetype taken = count < 0 ? waiting.size() : std::min<qsizetype>(count, waiting.size());
    const QList<std::function<void()>> held = waiting.first(taken);
    // The answers are removed before they are sent, so anything a send triggers sees the list
    // already shortened.
    waiting.remove(0, taken);
    for (const std::function<void()> &send : held)
        send();
}

int BackendDouble::heldAnswers(const QString &operation) const
{
    const auto it = m_heldAnswers.find(operation);
    return it == m_heldAnswers.end() ? 0 : int(it->second.size());
}

BackendDouble::Fault BackendDouble::takeFault(const QString &operation)
{
    // An entry for the exact operation is used before one for anyOperation. Only the first entry
    // found is consumed.
    for (const QString &key : {operation, anyOperation}) {
        const auto it = m_faults.find(key);
        if (it == m_faults.end())
            continue;
        const Fault fault = it->second.fault;
        // The fault is still returned on its last use. With times 2, the first request leaves 1
        // and the second removes the entry.
        if (it->second.remaining > 0 && --it->second.remaining == 0)
            m_faults.erase(it);
        return fault;
    }
    return Fault::none;
}

QDateTime BackendDouble::now() const
{
    return QDateTime::currentDateTimeUtc().addMSecs(m_clockOffsetMs);
}

void BackendDouble::setTokenClock(std::function<QDateTime()> utcNow)
{
    // A null function restores the real clock. The state receives the same clock, so the project
    // header check and the state's tokens agree.
    m_tokenNow = utcNow ? std::move(utcNow) : [] { return QDateTime::currentDateTimeUtc(); };
    m_state->setTokenClock(m_tokenNow);
}

void BackendDouble::setQuoteValidity(int milliseconds)
{
    m_state->setQuoteValidityMs(milliseconds);
}

void BackendDouble::setSessionIdleTimeout(qint64 milliseconds)
{
    m_state->setSessionIdleTimeoutMs(milliseconds);
}

void BackendDouble::setStrictFieldIds(bool strict)
{
    m_state->setStrictFieldIds(strict);
}

QByteArray BackendDouble::projectToken(const QString &word, const QDateTime &utc)
{
    return backend::timeToken(word, utc);
}

QByteArray BackendDouble::gzip(const QByteArray &bytes)
{
    // qCompress writes a 4-byte length, the 2-byte zlib header, the deflate stream
    // and a 4-byte Adler-32; gzip wants the bare stream between its own header and
    // a CRC-32 and length trailer.
    const QByteArray zlib = qCompress(bytes, 9);
    // Drops the 6 leading bytes (the length and the zlib header) and the 4-byte Adler-32, leaving
    // the raw deflate stream.
    const QByteArray deflate = zlib.mid(6, zlib.size() - 10);
    // Bitwise reflected CRC-32. The mask 0u - (crc & 1u) is all ones when the low bit is set, so
    // the polynomial is applied only then.
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    crc = ~crc;
    // The gzip trailer holds the size modulo 2^32, written little-endian after the CRC, just as
    // the loop below writes both words.
    const quint32 size = quint32(bytes.size());
    // The fixed ten-byte gzip header is written literally.
    QByteArray out("\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\xff", 10);
    out += deflate;
    for (const quint32 word : {crc, size})
        for (int shift = 0; shift < 32; shift += 8)
            out += char((word >> shift) & 0xFF);
    return out;
}

QByteArray BackendDouble::resumeToken(const QString &cookie, const QDateTime &utc)
{
    return backend::timeToken(cookie, utc);
}

void BackendDouble::reshape(Json &body, Fault fault, const QString &operation)
{
    // Wrong types rewrite the whole body. Missing keys remove only the keys listed below.
    if (fault == Fault::wrongTypes) {
        toWrongTypes(body);
        return;
    }
    // The keys each answer record cannot do without.
    static const std::map<QString, std::vector<const char *>> required = {
        {"staticLoginUser", {"status", "session"}},
        {"staticResetPassword", {"status", "session"}},
        {"staticUpdateUser", {"status", "session"}},
        {"status", {"status", "session"}},
        {"staticCreateUser", {"status", "otps"}},
        {"userNameExists", {"status", "username"}},
        {"getUserName", {"status", "list"}},
        {"validateAddress", {"status", "details"}},
        {"exchangeRate", {"usd"}},
        {"estimateTransactionCost", {"status", "msg", "cost"}},
        {"sendCoins", {"status", "msg"}},
        {"listTransactions", {"list"}},
        {"listRawTransactions", {"status", "list"}},
        {"listCoins", {"status", "list"}},
        {"getCoin", {"status", "list"}},
        {"news", {"data", "total_pages"}},
    };
    const auto it = required.find(operation);
    // An operation with no entry loses only its "status" key.
    const std::vector<const char *> keys = it == required.end() ? std::vector<const char *>{"status"} : it->second;
    for (const char *key : keys)
        body.erase(key);
}

void BackendDouble::serveEndless(QTcpSocket *socket, const QByteArray &path)
{
    // The index into m_endless identifies this body to both closures. Entries are only appended
    // here, so it keeps pointing at the same record.
    const qsizetype index = m_endless.size();
    m_endless.append(EndlessBody{path, 0, false});
    // The raw HTTP head is written directly to the socket instead of through a responder, because
    // a chunked body of no fixed length cannot go through write(), which always sets a
    // Content-Length.
    QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nTransfer-Encoding: chunked\r\n"
                      "Cache-Control: no-store\r\nConnection: close\r\n";
    if (!m_balancerCookie.isEmpty())
        head += "Set-Cookie: " + m_balancerCookie + "\r\n";
    socket->write(head + "\r\n");
    Q_EMIT logLine(QStringLiteral("GET %1 -> endless body").arg(QString::fromLatin1(path)));

    // One chunk made once and sent again and again: the body is never held.
    static const QByteArray chunk = [] {
        // A 64 KiB chunk of filler that begins with the PNG signature, framed once as an HTTP
        // chunk with its hexadecimal size line.
        QByteArray data(64 * 1024, '\x5a');
        data.replace(0, 8, QByteArray("\x89PNG\r\n\x1a\n", 8));
        return QByteArray::number(data.size(), 16) + "\r\n" + data + "\r\n";
    }();
    constexpr qint64 payload = 64 * 1024;
    // What waits in the socket's own buffer: enough to keep the connection busy.
    constexpr qint64 queued = 256 * 1024;
    // The guard turns null if the socket is deleted, so later timers and signals never touch a
    // freed socket.
    QPointer<QTcpSocket> guard(socket);
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    auto end = std::make_shared<std::function<void()>>();
    auto pump = std::make_shared<std::function<void()>>();
    *end = [this, index, guard, pump] {
        // Ends at most once, whether from disconnection, the timer or the pump.
        if (m_endless[index].ended)
            return;
        m_endless[index].ended = true;
        Q_EMIT logLine(QStringLiteral("endless body ended after %1 bytes").arg(m_endless[index].sent));
        if (guard) {
            // Removes every connection this object made to the socket, so bytesWritten no longer
            // drives the pump.
            guard->disconnect(this);
            if (guard->state() == QAbstractSocket::ConnectedState) {
                // The zero-length chunk ends the chunked body properly before the close.
                guard->write("0\r\n\r\n");
                guard->disconnectFromHost();
            }
        }
        // The two hold each other; let go once done, outside the pump that may be running.
        QTimer::singleShot(0, this, [pump] { *pump = nullptr; });
    };
    *pump = [this, index, guard, started, end] {
        EndlessBody &body = m_endless[index];
        if (body.ended)
            return;
        // The body stops when the client is gone, when the byte cap is reached or when the time
        // cap has passed.
        if (!guard || guard->state() != QAbstractSocket::ConnectedState || body.sent >= endlessBodyBytes
            || started->elapsed() > endlessBodyMs) {
            (*end)();
            return;
        }
        // Tops the socket buffer up to 256 KiB, so the first call queues four chunks. The count
        // adds payload only, without the chunk framing.
        while (guard->bytesToWrite() < queued && body.sent < endlessBodyBytes) {
            guard->write(chunk);
            body.sent += payload;
        }
    };
    // Each write the socket completes refills the buffer. Once the pump has been reset, the check
    // skips the call.
    connect(socket, &QTcpSocket::bytesWritten, this, [pump] {
        if (*pump)
            (*pump)();
    });
    connect(socket, &QTcpSocket::disconnected, this, [end] { (*end)(); });
    // A client that stops reading leaves the socket full and bytesWritten silent.
    QTimer::singleShot(endlessBodyMs + 1000, this, [end] { (*end)(); });
    (*pump)();
}

void BackendDouble::onRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    Request record;
    record.method = request.method() == QHttpServerRequest::Method::Get ? QByteArray("GET")
        : request.method() == QHttpServerRequest::Method::Post          ? QByteArray("POST")
                                                                        : QByteArray("OTHER");
    record.path = request.url().path().toUtf8();
    record.body = request.body();
    record.headers = request.headers();

    // Shared, so that a delayed or held send can still write after this handler returns.
    auto responder = std::make_shared<QHttpServerResponder>(backend::HttpServer::responderFor(request, socket));
    QPointer<QTcpSocket> guard(socket);
    // Holds the delay taken from m_answerDelays, which is read further down. deliver captures it
    // by reference, which holds because deliver is called only before onRequest returns.
    int heldBack = 0;
    auto deliver = [this, responder, guard, &heldBack](const QString &operation, const Delivery &d, int delayMs) {
        // A test's delay adds to the fault's own delay, and a negative value adds nothing.
        delayMs += std::max(heldBack, 0);
        auto send = [this, responder, guard, operation, d] {
            // When the client has gone, answered reports status 0 so tests can tell that no answer
            // arrived.
            if (!guard || guard->state() != QAbstractSocket::ConnectedState) {
                Q_EMIT logLine(QStringLiteral("%1 -> client gone").arg(operation));
                Q_EMIT answered(operation, 0);
                return;
            }
            Delivery out = d;
            // The balancer's cookie goes before or after the backend's own Set-Cookie headers,
            // depending on the chosen placement.
            if (!m_balancerCookie.isEmpty()) {
                if (m_balancerPlacement == BalancerPlacement::beforeBackend)
                    out.setCookies.prepend(m_balancerCookie);
                else
                    out.setCookies.append(m_balancerCookie);
            }
            write(*responder, out);
            Q_EMIT logLine(
                QStringLiteral("%1 -> %2").arg(operation.isEmpty() ? QStringLiteral("-") : operation).arg(d.status));
            Q_EMIT answered(operation, d.status);
        };
        // An answer held until release ignores any delay and waits in m_heldAnswers until
        // releaseAnswers sends it.
        if (heldBack == untilReleased)
            m_heldAnswers[operation].append(send);
        else if (delayMs > 0)
            QTimer::singleShot(delayMs, this, send);
        else
            send();
    };

    // GET requests are recorded with an empty operation. They are never checked for the project
    // token and never receive faults or delays.
    if (record.method == "GET") {
        m_requests.append(record);
        Q_EMIT requestReceived(QString());
        QByteArray path = record.path;
        Delivery d;
        // Any path containing "missing" or "gone" is answered with 404, even under the picture
        // prefixes.
        const bool broken = path.contains("missing") || path.contains("gone");
        // Checked first, because an endless body writes its own head and never goes through
        // deliver.
        if (path.startsWith("/pictures/endless-")) {
            serveEndless(socket, path);
            return;
        }
        if (path == "/redirect") {
            // GET /redirect?to=<address>: a 302 to that address, for the redirect rules.
            d.status = 302;
            d.contentType = "text/plain";
            // The target is decoded from the query and sent back unchanged as the Location header.
            d.location = QUrlQuery(request.url()).queryItemValue(QStringLiteral("to"), QUrl::FullyDecoded).toUtf8();
        } else if (path.endsWith(".png") && !broken
            && (path.startsWith("/icons/") || path.startsWith("/coins/") || path.startsWith("/news/images/"))) {
            const bool article = path.startsWith("/news/");
            d.contentType = "image/png";
            // Pictures of large dimensions, small on the wire: one within the
            // client's decoded-size bound, one far beyond it. Made once.
            if (path.startsWith("/news/images/large-")) {
                // Built on first use and kept for later requests.
                static const QByteArray large = backend::solidPng(2800, 1400, 0x3B82F6);
                d.body = large;
            } else if (path.startsWith("/news/images/huge-")) {
                static const QByteArray huge = backend::whiteBitmapPng(5700, 5700);
                d.body = huge;
            } else
                d.body = backend::solidPng(article ? 320 : 64, article ? 180 : 64, colourOf(path));
        } else if (path.startsWith("/pictures/") && !broken) {
            // Strips the 10-character "/pictures/" prefix. The name's extension picks the content
            // type and its prefix picks the content.
            const QByteArray name = path.mid(10);
            d.contentType = name.endsWith(".svg") ? "image/svg+xml" : name.endsWith(".gif") ? "image/gif" : "image/png";
            const QList<quint32> frameColours{0xFF0000, 0x0000FF, 0x00FF00, 0x808080};
            if (name.startsWith("linked-")) {
                d.body = backend::svgNamingFile(m_pictureFile, 64);
            } else if (name.startsWith("heavy-")) {
                static const QByteArray heavy = backend::heavySvg(90000);
                d.body = heavy;
            } else if (name.startsWith("animated-")) {
                static const QByteArray animated = backend::animatedGif(2800, 2800, frameColours, 4);
                d.body = animated;
            } else if (name.startsWith("flicker-")) {
                // Unlike animated, this small GIF is built again for each request.
                d.body = backend::animatedGif(96, 96, frameColours, 4);
            } else if (name.startsWith("small-")) {
                d.body = backend::solidPng(64, 64, colourOf(path));
            } else {
                d = canned(404, "not found");
            }
        } else {
            d = canned(404, "not found");
        }
        deliver(QString(), d, 0);
        return;
    }
    if (record.method != "POST") {
        // Other methods are recorded and refused with 405 before any parsing takes place.
        m_requests.append(record);
        deliver(QString(), canned(405, "method not allowed"), 0);
        return;
    }

    backend::Call call;
    const Json envelope = Json::parse(record.body.toStdString(), nullptr, false);
    // An unreadable body is still recorded, under whatever operation unwrap managed to set, and it
    // is rejected only after faults have had their turn.
    const bool readable = !envelope.is_discarded() && unwrap(envelope, call);
    record.operation = call.operation;
    m_requests.append(record);
    Q_EMIT requestReceived(call.operation);

    // The token check runs before delays and faults, so a 403 here consumes neither of them.
    if (!backend::timeTokenMatches(m_tokenWord, record.header("project"), m_tokenNow())) {
        deliver(call.operation, canned(403, "invalid project"), 0);
        return;
    }

    // One delay value is consumed per request that passes the token check, including requests that
    // end up answered by a fault.
    if (auto delays = m_answerDelays.find(call.operation); delays != m_answerDelays.end() && !delays->second.isEmpty())
        heldBack = delays->second.takeFirst();
    // Consumed even when the body is unreadable, so a fault can answer a malformed request.
    const Fault fault = takeFault(call.operation);
    switch (fault) {
    case Fault::sessionTimeout:
        // The HTTP status is 200 and the failure lies only in the body's msg, as with refused
        // below.
        deliver(call.operation, canned(200, "session timeout"), 0);
        return;
    case Fault::http400LoginRequired:
        deliver(call.operation, canned(400, "Login is required!"), 0);
        return;
    case Fault::http401:
        deliver(call.operation, canned(401, "Unauthorized"), 0);
        return;
    case Fault::http403:
        deliver(call.operation, canned(403, "Forbidden"), 0);
        return;
    case Fault::http500:
        deliver(call.operation, canned(500, "Internal server error"), 0);
        return;
    case Fault::http502:
        deliver(call.operation, canned(502, "Bad gateway"), 0);
        return;
    case Fault::refused:
        deliver(call.operation, canned(200, "Request refused"), 0);
        return;
    case Fault::notJson: {
        Delivery d;
        d.contentType = "text/html; charset=utf-8";
        d.body = "<!DOCTYPE html>\n<html><head><title>502 Bad Gateway</title></head>"
                 "<body><h1>Bad Gateway</h1><p>The upstream server did not answer.</p></body></html>\n";
        deliver(call.operation, d, 0);
        return;
    }
    case Fault::gateway502:
    case Fault::gateway503:
    case Fault::gateway504: {
        static const std::map<Fault, std::pair<int, const char *>> pages = {
            {Fault::gateway502, {502, "502 Bad Gateway"}},
            {Fault::gateway503, {503, "503 Service Temporarily Unavailable"}},
            {Fault::gateway504, {504, "504 Gateway Time-out"}},
        };
        const auto &[status, title] = pages.at(fault);
        Delivery d;
        d.status = status;
        d.contentType = "text/html";
        d.body = QByteArray("<html>\r\n<head><title>") + title + "</title></head>\r\n<body>\r\n<center><h1>" + title
            + "</h1></center>\r\n<hr><center>nginx</center>\r\n</body>\r\n</html>\r\n";
        deliver(call.operation, d, 0);
        return;
    }
    case Fault::deepNesting: {
        // Valid JSON nested 100,000 arrays deep, about 200 KB in all.
        constexpr int depth = 100000;
        Delivery d;
        d.body = R"({"status":1,"list":)" + QByteArray(depth, '[') + QByteArray(depth, ']') + "}";
        deliver(call.operation, d, 0);
        return;
    }
    case Fault::brokenGzip: {
        Delivery d = canned(200, "compressed");
        d.body = gzip(d.body);
        // The stream is cut after its header and some of its data, and ends in junk.
        d.body = d.body.left(14) + QByteArray(32, '\xA5');
        d.contentEncoding = "gzip";
        deliver(call.operation, d, 0);
        return;
    }
    case Fault::gzipBomb: {
        // 64 MiB of spaces, which compress to a small body. It is built once on first use.
        static const QByteArray bomb = gzip(
            "{\"status\":0,\"msg\":\"" + QByteArray(64 * 1024 * 1024, ' ') + "\"}");
        Delivery d = canned(200, "");
        d.body = bomb;
        d.contentEncoding = "gzip";
        deliver(call.operation, d, 0);
        return;
    }
    // Closes without any answer and without going through deliver, so any delay taken for this
    // request has no effect.
    case Fault::noAnswer:
        Q_EMIT logLine(QStringLiteral("%1 -> connection closed").arg(call.operation));
        QTimer::singleShot(0, this, [guard] {
            if (guard)
                guard->disconnectFromHost();
        });
        return;
    default:
        break;
    }

    if (!readable) {
        deliver(call.operation, canned(400, "Invalid request"), 0);
        return;
    }
    QByteArray cookieHeader;
    // Several Cookie headers are joined with "; " into one, which is then parsed as a single
    // header.
    for (const auto &[name, value] : record.headers) {
        if (name.compare("Cookie", Qt::CaseInsensitive) == 0)
            cookieHeader += (cookieHeader.isEmpty() ? QByteArray() : QByteArray("; ")) + value;
    }
    call.cookies = backend::parseCookieHeader(cookieHeader);

    // From here on the state has acted on the call, so the after-acting faults below leave its
    // effects in place.
    backend::Answer answer = m_state->handle(call);
    if (const auto patch = m_patches.find(call.operation); patch != m_patches.end()) {
        // Applied as a JSON Merge Patch, so a null in the patch removes that key. It counts down
        // like a fault.
        answer.body.merge_patch(patch->second.patch);
        if (patch->second.remaining > 0 && --patch->second.remaining == 0)
            m_patches.erase(patch);
    }
    // Reshaping runs after the patch, so a key the patch added can still be removed or retyped.
    if (fault == Fault::wrongTypes || fault == Fault::missingKeys)
        reshape(answer.body, fault, call.operation);
    // The state has already acted, for example on a send, but the client never learns of it.
    if (fault == Fault::droppedAfterActing) {
        Q_EMIT logLine(QStringLiteral("%1 -> done, connection closed").arg(call.operation));
        QTimer::singleShot(0, this, [guard] {
            if (guard)
                guard->disconnectFromHost();
        });
        return;
    }
    if (fault == Fault::http502AfterActing) {
        Delivery d;
        d.status = 502;
        d.contentType = "text/html; charset=utf-8";
        d.body = "<!DOCTYPE html>\n<html><head><title>502 Bad Gateway</title></head>"
                 "<body><h1>Bad Gateway</h1></body></html>\n";
        deliver(call.operation, d, 0);
        return;
    }
    Delivery d = jsonDelivery(answer.httpStatus, answer.body, answer.setCookies);
    // A prepared body replaces the JSON wholesale, so patches and reshaping have no visible effect
    // on it. The byte rewrites below still apply.
    if (!answer.preparedBody.isEmpty())
        d.body = answer.preparedBody;
    if (fault == Fault::hugeFigure)
        d.body = withHugeFigure(d.body);
    if (const auto figures = m_figures.find(call.operation); figures != m_figures.end()) {
        QList<FigureEntry> left;
        // Each entry is copied, counted down and kept only if uses remain. An entry set with times
        // 1 is dropped after this answer, while a negative count keeps it forever.
        for (FigureEntry f : std::as_const(figures->second)) {
            d.body = withFigureText(d.body, f.key, f.text);
            if (f.remaining < 0 || --f.remaining > 0)
                left.append(f);
        }
        figures->second = left;
    }
    if (fault == Fault::loneSurrogate && d.body.startsWith('{'))
        d.body.insert(1, d.body.size() > 2 ? R"("note":"\ud800",)" : R"("note":"\ud800")");
    // Only the slow fault adds m_slowDelayMs, and deliver adds any delay taken from delayAnswers
    // on top of it.
    deliver(call.operation, d, fault == Fault::slow ? m_slowDelayMs : 0);
}
