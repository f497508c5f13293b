#pragma once

#include "backend_catalog.h"
#include "backend_protocol.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace backend {

// What one request asks of the backend, once the envelope has been taken apart.
struct Call {
    QString operation;
    QString chain; // only for the "blockChain" operations
    Json params = Json::object();
    QList<QPair<QString, QString>> cookies;
};

struct Answer {
    int httpStatus = 200;
    Json body = Json::object();
    QList<QByteArray> setCookies;
    // Sent as they are instead of the body when set (an account's prepared history).
    QByteArray preparedBody;
};

// The backend's memory: accounts, sessions, pending e-mail codes, quotes and
// the ledger. Every operation is a plain function of a call and the clock, so
// the HTTP side decides alone when and how an answer is delivered.
class BackendState {
public:
    BackendState(quint64 seed, std::function<qint64()> nowMs);

    static constexpr const char *kCookieName = "REAXMQTNZ";
    static constexpr const char *kSignupCookieName = "createUserCookie";

    Answer handle(const Call &call);

    void setBaseUrl(const QString &url);
    void setTokenClock(std::function<QDateTime()> utcNow) { m_tokenNow = std::move(utcNow); }
    void setQuoteValidityMs(qint64 ms) { m_quoteValidityMs = ms; }
    void setSessionIdleTimeoutMs(qint64 ms) { m_sessionIdleMs = ms; }
    void setStrictFieldIds(bool strict) { m_strictFieldIds = strict; }
    Market &market() { return m_market; }
    std::function<void(const QString &email, const QString &code)> onEmailCode;

    // Inspection and set-up for tests.
    bool hasAccount(const QString &email) const;
    QString lastEmailCode(const QString &email) const;
    void expireSessions(const QString &email);
    QString openSession(const QString &email);
    bool hasLiveSession(const QString &email) const;
    QString sessionAccount(const QString &cookie) const;
    std::optional<double> balance(const QString &email, const QString &assetKey) const;
    bool setBalance(const QString &email, const QString &assetKey, double coins);
    void setAssetName(const QString &assetKey, const QString &name) { m_assetNames[assetKey] = name; }
    // The asset's name as answered: the catalogue's, or the one a test gave it.
    QString assetName(const AssetSpec &asset) const { return m_assetNames.value(asset.key, asset.name); }
    QString accountStatus(const QString &email) const;
    bool setAccountStatus(const QString &email, const QString &status);
    // Gives the account `count` more ERC20 tokens, each with a balance, after the catalogue's currencies.
    int addTokens(const QString &email, int count);
    // `count` transactions of the asset, alternately received and sent, one every
    // `spacingMs` back from now; returns how many were recorded.
    int addHistory(const QString &email, const QString &assetKey, int count, qint64 spacingMs);
    std::optional<QString> profileValue(const QString &email, const QString &name) const;
    bool setProfileValue(const QString &email, const QString &name, const QString &type, const QString &value);
    // Removes the parameter, as for a profile that never had it.
    bool clearProfileValue(const QString &email, const QString &name);
    QString depositAddress(const QString &email, const QString &chain) const;
    bool setDepositAddress(const QString &email, const QString &chain, const QString &address);
    int transactionCount(const QString &email) const;
    // The body "listRawTransactions" answers for the account (benchmarks read it without a request).
    QByteArray rawHistoryAnswer(const QString &email) const;
    bool setPreparedHistory(const QString &email, const QByteArray &body);
    bool createAccount(const QString &email, const QString &password, const QString &passcode, const QString &userName);

    static constexpr qint64 kCodeLifetimeMs = 10 * 60 * 1000;
    static constexpr qint64 kCodeResendAfterMs = 60 * 1000;
    static constexpr int kCodeSendsPerHour = 5;
    static constexpr int kCodeAttempts = 5;
    static constexpr qint64 kVerificationLifetimeMs = 30 * 60 * 1000;
    static constexpr qint64 kClosingPeriodMs = 30LL * 24 * 60 * 60 * 1000;
    static constexpr qint64 kResumableForMs = 30LL * 24 * 60 * 60 * 1000;
    static constexpr qint64 kPendingConfirmationMs = 60 * 1000;
    static constexpr int kResumeAttempts = 5;

private:
    enum class Trust { confirmed, pending, unstated };

    struct Transaction {
        QString id;
        QString from;
        QString to;
        Units amount = 0;
        Units fee = 0;
        QString asset;
        qint64 time = 0;
        QString category; // "send" or "receive"
        bool internal = false;
        QString userName; // the counterpart of an internal transfer
        Trust trust = Trust::confirmed;
        qint64 confirmAt = 0;
        double rate = 0; // dollar price when it happened
    };

    struct Account {
        int id = 0;
        QString email;
        QString password;
        QString status = QStringLiteral("enabled");
        qint64 closingSince = 0;
        Json details = Json::object();
        std::map<QString, Units> balances;
        std::map<QString, QString> addresses;
        QString selfCustodyAddress;
        std::vector<Transaction> ledger; // oldest first
        QByteArray preparedHistory;      // "listRawTransactions" answered with these bytes when set
    };

    struct Session {
        QString id;
        QString cookie;
        int account = -1;
        qint64 createdAt = 0;
        qint64 lastSeen = 0;
        qint64 expiredAt = 0;
        enum class State { live, expired, ended } state = State::live;
        int resumeFailures = 0;
    };

    struct CodeTicket {
        QString code;
        qint64 sentAt = 0;
        int attempts = 0;
        bool used = true;
        std::vector<qint64> sends;
    };

    struct Signup {
        QString email;
        CodeTicket ticket;
        bool verified = false;
        qint64 verifiedAt = 0;
        QString cookie;
    };

    struct Quote {
        int account = -1;
        QString asset;
        QString address;
        Units amount = 0;
        Units debitFee = 0; // in the asset's own units
        Units chainFee = 0; // in the chain's coin
        int recipient = -1; // another account for an internal transfer
        qint64 issuedAt = 0;
    };

    struct Field {
        QString type;
        QString name;
        Json value;
        QString target;
    };

    struct Context {
        const Call &call;
        qint64 now;
    };

    // Operations.
    Answer login(const Context &ctx);
    Answer createUser(const Context &ctx);
    Answer resetPassword(const Context &ctx);
    Answer updateUser(const Context &ctx);
    Answer status(const Context &ctx);
    Answer resume(const Context &ctx);
    Answer logout(const Context &ctx);
    Answer userNameExists(const Context &ctx);
    Answer getUserName(const Context &ctx);
    Answer validateAddress(const Context &ctx);
    Answer exchangeRate(const Context &ctx);
    Answer estimate(const Context &ctx);
    Answer sendCoins(const Context &ctx);
    Answer listTransactions(const Context &ctx);
    Answer listRawTransactions(const Context &ctx);
    Answer listCoins(const Context &ctx);
    Answer getCoin(const Context &ctx);
    Answer news(const Context &ctx);
    Answer deleteAccount(const Context &ctx);
    Answer recoverAccount(const Context &ctx);

    // Sign-up and reset steps.
    Answer requestSignupCode(const Context &ctx, const QString &email);
    Answer verifySignupCode(const Context &ctx, const QString &email, const Field &code);
    Answer setSignupPassword(const Context &ctx, const QString &password);
    Answer requestResetCode(const Context &ctx, const QString &email);
    Answer verifyResetCode(const Context &ctx, const QString &email, const Field &code);
    Answer setNewPassword(const Context &ctx, const QString &password);

    // Sessions.
    Session *liveSession(const Context &ctx);
    Session *anySession(const QString &cookie);
    Session &openSessionFor(Account &account, qint64 now);
    void endSessionsOf(int account, const Session *keep);
    QByteArray sessionCookieHeader(const Session &session) const;
    QByteArray clearedCookieHeader() const;

    // Accounts and the ledger.
    Account *accountByEmail(const QString &email);
    const Account *accountByEmail(const QString &email) const;
    Account *accountByUserName(const QString &userName);
    Account *accountByAddress(const QString &chain, const QString &address);
    bool isPurged(const Account &account, qint64 now) const;
    Account &addAccount(const QString &email, const QString &password);
    QString userName(const Account &account) const;
    QString passcode(const Account &account) const;
    void setParameter(Account &account, const char *name, const char *type, const Json &value);
    double priceOf(const AssetSpec &asset) const;
    void record(Account &account, Transaction tx);
    bool takeSignupCode(CodeTicket &ticket, const QString &email, qint64 now, QString *message);
    void sendCode(CodeTicket &ticket, const QString &email, qint64 now);

    // Answer bodies.
    Json sessionJson(const Account &account, const Session &session, qint64 now) const;
    Json currencyJson(const Account &account, const AssetSpec &asset, qint64 now) const;
    Json transactionJson(const Transaction &tx, qint64 now) const;
    Answer mainAnswer(double status, const QString &msg, const Account *account, const Session *session,
                      qint64 now) const;
    static Answer message(double status, const QString &msg);
    static Answer sessionTimeout();

    std::optional<std::vector<Field>> parseFields(const Json &params, QString *error) const;
    static QString text(const Json &params, const char *key);
    void seed(qint64 now);
    // Older history of the ready accounts, and the account with a long history.
    void seedHistory(Account &alice, Account &bob, qint64 now);
    void seedBusyAccount(qint64 now);
    QString seededContacts() const;

    Random m_random;
    std::function<qint64()> m_now;
    std::function<QDateTime()> m_tokenNow;
    Market m_market;
    NewsFeed m_news;
    QString m_baseUrl;
    qint64 m_quoteValidityMs = 10000;
    qint64 m_sessionIdleMs = 30 * 60 * 1000;
    bool m_strictFieldIds = true;
    int m_nextSessionId = 1;
    QString m_seededContacts; // alice's list as seeded, rebuilt when the icons move

    std::deque<Account> m_accounts;
    std::map<QString, Session> m_sessions; // by cookie
    std::map<QString, Signup> m_signups;   // by lower-case e-mail
    std::map<QString, CodeTicket> m_resets;
    std::map<QString, QString> m_lastCodes;
    std::vector<Quote> m_quotes;
    std::deque<AssetSpec> m_extraAssets; // added by addTokens, listed after the catalogue's
    QHash<QString, QString> m_assetNames; // by asset key: names that replace the catalogue's
};

} // namespace backend
