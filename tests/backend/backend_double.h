#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class QHttpServerRequest;
class QTcpSocket;

namespace backend {
class BackendState;
class HttpServer;
} // namespace backend

// A stand-in for the wallet backend on 127.0.0.1: one POST endpoint speaking the
// JSON envelopes of the real backend, state in memory, and switches that make
// it misbehave on purpose. It runs on the caller's event loop and never blocks,
// so a test can drive the client and the double in one thread.
class BackendDouble : public QObject {
    Q_OBJECT
public:
    enum class Fault {
        none,
        sessionTimeout,       // 200 {"status":0,"msg":"session timeout"}
        http400LoginRequired, // 400 {"status":0,"msg":"Login is required!"}
        http401,
        http403,
        http500,
        http502,     // 502 with the gateway's JSON error, before the backend acts
        notJson,     // 200 with an HTML page
        wrongTypes,  // numbers as texts, lists as objects
        missingKeys, // the keys the answer record needs are left out
        slow,        // the real answer, after slowDelay()
        noAnswer,    // the connection is closed without an answer
        refused,     // 200 {"status":0,"msg":"Request refused"}, and nothing changes
        droppedAfterActing, // the backend does its work, then the connection closes without an answer
        http502AfterActing, // the backend does its work, then its gateway answers 502 with an error page
        brokenGzip,    // 200 marked gzip whose body does not inflate
        gzipBomb,      // 200 gzip of a few hundred kilobytes that inflates to 64 MB of blanks
        loneSurrogate, // the real answer with a text holding a lone surrogate escape ("\ud800")
        // A gateway in front of the backend answers with an HTML page of its own; the
        // backend never sees the request.
        gateway502,
        gateway503,
        gateway504,
        hugeFigure,  // the real answer with its first figure in "list" (else its first figure) written 1e400
        deepNesting, // 200 {"status":1,"list":...} with the list nested 100,000 deep
    };
    Q_ENUM(Fault)

    struct ReadyAccount {
        QString email;
        QString password;
        QString passcode;
        QString userName;
    };

    struct Request {
        QString operation; // "estimateTransactionCost", not "blockChain"; empty for GET
        QByteArray method;
        QByteArray path;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;

        // The last header of that name, compared without regard to case.
        QByteArray header(const QByteArray &name) const;
        nlohmann::ordered_json json() const;
    };

    static constexpr quint64 kDefaultSeed = 20240305;
    // The key of setFault that stands for every operation.
    static inline const QString anyOperation = QStringLiteral("*");

    explicit BackendDouble(QObject *parent = nullptr, const QString &tokenWord = QStringLiteral("korvalent"),
                           quint64 seed = kDefaultSeed);
    ~BackendDouble() override;

    // Port 0 picks a free one.
    bool listen(quint16 port = 0);
    quint16 port() const { return m_port; }
    QUrl url() const;
    QString tokenWord() const { return m_tokenWord; }

    static QList<ReadyAccount> readyAccounts();
    static QStringList operations();

    // Accounts and sessions.
    QString lastEmailCode(const QString &email) const;
    // Every live session (or those of one account) answers "session timeout" from now on.
    void expireSessions(const QString &email = QString());
    // Opens a live session as a sign-in would and returns its cookie value.
    QString openSession(const QString &email);
    bool hasLiveSession(const QString &email) const;
    bool hasAccount(const QString &email) const;
    bool createAccount(const QString &email, const QString &password, const QString &passcode = QString(),
                       const QString &userName = QString());
    QString accountStatus(const QString &email) const;
    // "suspended" makes "status" refuse the session with a message of its own.
    bool setAccountStatus(const QString &email, const QString &status);
    // More currencies for the account: `count` ERC20 tokens after the usual ones.
    int addTokens(const QString &email, int count);
    // More history: `count` transactions of the coin (a token takes its chain), one every `spacingMs` back from now.
    int addHistory(const QString &email, const QString &coin, const QString &chain, int count, qint64 spacingMs);
    // A profile parameter's value as text ("1" for a number 1); nothing when unset.
    std::optional<QString> profileValue(const QString &email, const QString &name) const;
    // Sets a text parameter of the profile as the backend would store it.
    bool setProfileValue(const QString &email, const QString &name, const QString &type, const QString &value);
    // Removes a parameter from the profile, as for an account that never set it.
    bool clearProfileValue(const QString &email, const QString &name);
    // coin "usdt" needs the chain ("eth" or "trx"); coins take their own code.
    std::optional<double> balance(const QString &email, const QString &coin, const QString &chain = QString()) const;
    bool setBalance(const QString &email, const QString &coin, const QString &chain, double amount);
    // The name the backend gives the currency from now on, in the session's list and
    // its transactions (a hostile backend's text of any length); false for an unknown one.
    bool setCurrencyName(const QString &coin, const QString &chain, const QString &name);
    QString depositAddress(const QString &email, const QString &chain) const;
    // Replaces the account's address on the chain, exactly as given (a hostile backend's).
    bool setDepositAddress(const QString &email, const QString &chain, const QString &address);
    int transactionCount(const QString &email) const;
    QByteArray rawHistoryAnswer(const QString &email) const;
    // The account's "listRawTransactions" answered with these bytes as they are, whatever
    // its ledger holds, so that a bench's large history costs the double nothing per
    // request (it would build the answer anew each time); the session is checked as
    // ever, a patch or a reshaping fault does not apply. Empty: built again.
    bool setPreparedHistory(const QString &email, const QByteArray &body);

    // Besides the POST endpoint it serves pictures under /icons/, /coins/ and
    // /news/images/ (GET), and GET /redirect?to=<address>, a 302 to that address.
    // Under /pictures/ it serves what a hostile picture host would, whatever the
    // name ends with (the type follows the ending: .png, .svg, .gif):
    // "linked-*" a vector picture declared 64 x 64 that names pictureFile() by its
    // path, "heavy-*" a vector picture of 90,000 circles (some 5 MB), "animated-*"
    // a GIF of 2800 x 2800 in 4 frames (red, then blue, green, grey; some 22 KB),
    // "flicker-*" the same at 96 x 96, and "small-*" a 64 x 64 PNG.
    void setPictureFile(const QString &path) { m_pictureFile = path; }
    QString pictureFile() const { return m_pictureFile; }

    // "/pictures/endless-*": a PNG's first bytes and then filler, chunked with no
    // Content-Length, made as the connection drains and never held: up to
    // endlessBodyBytes, stopped when the client goes or after endlessBodyMs.
    static constexpr qint64 endlessBodyBytes = 1LL << 30;
    static constexpr int endlessBodyMs = 60000;
    struct EndlessBody {
        QByteArray path;
        qint64 sent = 0;  // body bytes handed to the connection
        bool ended = false; // the client went, or the bound was reached
    };
    QList<EndlessBody> endlessBodies() const { return m_endless; }

    // A sticky load balancer in front of the backend: every answer, a picture's
    // too, sets its cookie (this Set-Cookie line) before the backend's own or after.
    enum class BalancerPlacement { beforeBackend, afterBackend };
    void setBalancerCookie(const QByteArray &setCookie, BalancerPlacement placement = BalancerPlacement::afterBackend)
    {
        m_balancerCookie = setCookie;
        m_balancerPlacement = placement;
    }
    // The account whose session (live or not) the cookie value names; empty for none.
    QString sessionAccount(const QString &cookie) const;

    // What the answers still waiting in this process's sockets hold: an answer the
    // client stopped reading stays until the closed connection is noticed.
    qint64 unsentBytes() const;

    // What the client sent.
    int requestCount(const QString &operation = QString()) const;
    std::optional<Request> lastRequest(const QString &operation) const;
    QByteArray lastRequestBody(const QString &operation) const;
    QList<QPair<QByteArray, QByteArray>> lastRequestHeaders(const QString &operation) const;
    QList<Request> requests() const { return m_requests; }
    void clearRequests();

    // Faults. times < 0: until cleared; otherwise for that many requests.
    void setFault(const QString &operation, Fault fault, int times = -1);
    // Also forgets the delays of delayAnswers no request has taken yet.
    void clearFaults();
    // Merged into the operation's answer body (RFC 7386: a null removes a key, a list
    // replaces the list) after the backend has done its work. times as for faults.
    void setAnswerPatch(const QString &operation, const nlohmann::ordered_json &patch, int times = -1);
    void clearAnswerPatches() { m_patches.clear(); }
    // The operation's answer with every figure under the key written as this text,
    // as the backend put it on the wire: a figure no JSON library holds as it is
    // ("1e400", an integer of 400 digits, a fraction of 400 digits). Each key of an
    // operation has its own; times as for faults.
    void setFigureText(const QString &operation, const QByteArray &key, const QByteArray &text, int times = -1);
    // The next requests of the operation, one delay each in the order they come,
    // have their answer (whatever a fault makes of it) held back that long; the
    // backend acts on each request at once. Crosses the answers of requests in flight.
    void delayAnswers(const QString &operation, const QList<int> &milliseconds);
    // As a delay of delayAnswers: the answer waits until releaseAnswers, so that a
    // test decides the order of answers without racing a timer.
    static constexpr int untilReleased = -1;
    // Sends the held answers of the operation, in the order their requests came;
    // with a count, only that many of the oldest, the rest held still.
    void releaseAnswers(const QString &operation, int count = -1);
    int heldAnswers(const QString &operation) const;
    void setSlowDelay(int milliseconds) { m_slowDelayMs = milliseconds; }
    int slowDelay() const { return m_slowDelayMs; }

    // The market. "listCoins" serves 262 coins unless grown (for loads of a realistic
    // size, such as 5,000); an odd coin comes after every ranked one and is found by
    // its name: "Shortline" (10 prices), "Flatline" (168 equal prices), "Brokenpic"
    // (pictures that answer 404), "Noprice" (no prices), "Wrapped Staked Liquid
    // Restaking..." (a name and symbol wider than any column). Each returns the coin's id.
    enum class MarketCoin { shortSeries, flatSeries, brokenIcon, noPrices, longName };
    QString addMarketCoin(MarketCoin shape);
    void setMarketSize(int coins);
    int marketSize() const;

    // Time. The backend's own clock (quotes, codes, sessions, history) runs at the
    // system time plus an offset; the "project" token is checked against a clock
    // of its own, the system's UTC time unless replaced.
    void setClockOffset(qint64 milliseconds) { m_clockOffsetMs = milliseconds; }
    void advanceClock(qint64 milliseconds) { m_clockOffsetMs += milliseconds; }
    qint64 clockOffset() const { return m_clockOffsetMs; }
    QDateTime now() const;
    void setTokenClock(std::function<QDateTime()> utcNow);
    void setQuoteValidity(int milliseconds);
    void setSessionIdleTimeout(qint64 milliseconds);
    // Field ids are checked against the MD5 of the field's text form unless switched off.
    void setStrictFieldIds(bool strict);

    static QByteArray projectToken(const QString &word, const QDateTime &utc);
    static QByteArray resumeToken(const QString &cookie, const QDateTime &utc);
    // The bytes in the gzip format (RFC 1952), as a server compresses its answer.
    static QByteArray gzip(const QByteArray &bytes);

Q_SIGNALS:
    void requestReceived(const QString &operation);
    // httpStatus 0: the client had gone before a delayed answer was due.
    void answered(const QString &operation, int httpStatus);
    void emailCodeSent(const QString &email, const QString &code);
    // Free-text lines for the program's log; no password, passcode, cookie or body.
    void logLine(const QString &line);

private:
    friend class backend::HttpServer;

    void onRequest(const QHttpServerRequest &request, QTcpSocket *socket);
    void serveFile(const QHttpServerRequest &request, QTcpSocket *socket, const QByteArray &path);
    void serveEndless(QTcpSocket *socket, const QByteArray &path);
    Fault takeFault(const QString &operation);
    static void reshape(nlohmann::ordered_json &body, Fault fault, const QString &operation);

    struct FaultEntry {
        Fault fault = Fault::none;
        int remaining = -1;
    };

    QString m_tokenWord;
    std::unique_ptr<backend::BackendState> m_state;
    std::unique_ptr<backend::HttpServer> m_server;
    std::function<QDateTime()> m_tokenNow;
    quint16 m_port = 0;
    qint64 m_clockOffsetMs = 0;
    int m_slowDelayMs = 3000;
    QString m_pictureFile;
    std::map<QString, FaultEntry> m_faults;
    struct PatchEntry {
        nlohmann::ordered_json patch;
        int remaining = -1;
    };
    std::map<QString, PatchEntry> m_patches;
    struct FigureEntry {
        QByteArray key;
        QByteArray text;
        int remaining = -1;
    };
    std::map<QString, QList<FigureEntry>> m_figures;
    std::map<QString, QList<int>> m_answerDelays;
    std::map<QString, QList<std::function<void()>>> m_heldAnswers;
    QList<Request> m_requests;
    QList<EndlessBody> m_endless;
    QByteArray m_balancerCookie;
    BalancerPlacement m_balancerPlacement = BalancerPlacement::afterBackend;
};
