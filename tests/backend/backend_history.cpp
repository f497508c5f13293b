/*
 * Fills account ledgers with test transactions and serves them back. seedHistory gives two
 * accounts a mixed history of sends, receives, internal transfers between them and pending
 * entries. seedBusyAccount creates a separate account with 50000 transactions spread over three
 * years. rawHistoryAnswer turns an account's ledger into the JSON body of a history answer.
 * setPreparedHistory stores a body on an account. The seeding draws addresses and ids from the
 * state's shared m_random, so the order of calls changes what is generated.
 */
#include "backend_catalog.h"
#include "backend_state.h"

#include <algorithm>

// Histories that the history screen's filters have something to find in: several
// months and years, coins and the USDT token on two networks, sent, received,
// internal and pending transactions.
namespace backend {

namespace {
// Times are qint64 milliseconds, so one day is 86,400,000.
constexpr qint64 kDay = 24LL * 60 * 60 * 1000;
constexpr qint64 kHour = 60LL * 60 * 1000;
// Indices are taken modulo 6 below. The two USDT tokens are the only keys that begin with 'u', and
// the busy account's balances rely on that.
const char *const kAssets[] = {"btc", "eth", "usdt-eth", "ltc", "trx", "usdt-trx"};
} // namespace

void BackendState::seedHistory(Account &alice, Account &bob, qint64 now)
{
    // Both the asset and its chain are dereferenced without a check, so the key must be known. The
    // owner must also hold an address on the asset's chain. Only sends carry a fee: the token fee
    // for tokens and the coin fee otherwise.
    const auto make = [this](Account &owner, const QString &asset, bool send, double amount, qint64 at) {
        const AssetSpec &currency = *findAsset(asset);
        const ChainSpec &chain = *findChain(currency.chain);
        Transaction t;
        t.asset = currency.key;
        t.category = send ? QStringLiteral("send") : QStringLiteral("receive");
        t.amount = toUnits(amount);
        t.fee = send ? (currency.isToken() ? chain.tokenFee : chain.coinFee) : 0;
        t.time = at;
        t.rate = priceOf(currency);
        t.id = makeTransactionId(currency.chain, m_random);
        const QString own = owner.addresses.at(currency.chain);
        const QString other = makeAddress(currency.chain, m_random);
        t.from = send ? own : other;
        t.to = send ? other : own;
        return t;
    };
    // Alice: two to three transactions a month for 26 months; Bob: one a month.
    for (int month = 1; month <= 26; ++month) {
        // Odd months get three entries and even months two, so the 26 months give Alice 65
        // transactions before the stuck one.
        for (int k = 0; k < 2 + month % 2; ++k) {
            // Since k < 3, each (month, k) pair gets its own n. For example, month 1 gives 3, 4
            // and 5, and month 2 gives 6 and 7.
            const int n = month * 3 + k;
            const QString asset = QString::fromLatin1(kAssets[n % 6]);
            const bool send = n % 3 == 0;
            // Example: n = 3 picks "ltc", which is a send because 3 % 3 == 0, with an amount of
            // 0.01 * (3 % 7 + 1) = 0.04. USDT amounts run from 25 + n upward.
            const double amount = asset.startsWith(QLatin1String("usdt")) ? 25.0 + n : 0.01 * (n % 7 + 1);
            // Whole months go back first, then five days per k, then n hours, so no two entries
            // share a time.
            Transaction t = make(alice, asset, send, amount, now - month * 30 * kDay - k * 5 * kDay - n * kHour);
            // Example: n = 5 (month 1, k = 2) picks "usdt-trx". Since 5 % 3 != 0 it is a receive,
            // so Bob's address replaces the sender.
            if (n % 5 == 0) {
                // An internal transfer with Bob, kept by both.
                t.internal = true;
                t.id = QStringLiteral("INT-") + m_random.hex(24).toUpper();
                t.userName = userName(bob);
                const QString bobs = bob.addresses.at(findAsset(asset)->chain);
                (send ? t.to : t.from) = bobs;
                // The copy is made after the edits, so both sides share the id, time, amount and
                // addresses. The fee is dropped on the mirror, and its user name points at Alice.
                Transaction mirror = t;
                mirror.category = send ? QStringLiteral("receive") : QStringLiteral("send");
                mirror.fee = 0;
                mirror.userName = userName(alice);
                record(bob, mirror);
            }
            record(alice, t);
        }
        // Bob sends in even months and receives in odd ones. Example: month 1 picks kAssets[5 % 6]
        // = "usdt-trx" and receives 0.02.
        Transaction b = make(bob, QString::fromLatin1(kAssets[(month * 5) % 6]), month % 2 == 0, 0.02 * month,
                             now - month * 30 * kDay - 2 * kDay);
        if (month == 2) {
            b.trust = Trust::pending;
            // A confirmation time of the largest qint64 keeps the entry pending whatever the
            // current time.
            b.confirmAt = std::numeric_limits<qint64>::max();
        }
        record(bob, b);
    }
    // A pending send from months ago that never confirmed.
    Transaction stuck = make(alice, QStringLiteral("btc"), true, 0.015, now - 45 * kDay);
    stuck.trust = Trust::pending;
    stuck.confirmAt = std::numeric_limits<qint64>::max();
    record(alice, stuck);
}

void BackendState::seedBusyAccount(qint64 now)
{
    Account &busy = addAccount(QStringLiteral("busy@example.com"), QStringLiteral("Passw0rd!"));
    setParameter(busy, "first_name", "text", "Bea");
    setParameter(busy, "last_name", "text", "Busy");
    setParameter(busy, "user_name", "username", "busy");
    setParameter(busy, "passcode", "biometrics", "222222");
    setParameter(busy, "preferred_language", "language", "en_US");
    setParameter(busy, "twofa_auth", "privacy", "0");
    setParameter(busy, "contacts", "contacts", "[]");
    for (const char *asset : kAssets)
        busy.balances[QString::fromLatin1(asset)] = toUnits(asset[0] == 'u' ? 5000 : 10);

    // Made without the random source so that building the double stays quick: ids
    // and counterpart addresses come from the index.
    constexpr int kCount = 50000;
    // The step is kSpan / kCount = 94,608,000,000 / 50000 = 1,892,160 ms, about 31.5 minutes. The
    // last entry therefore lands that far before now, and the entries are pushed oldest first.
    constexpr qint64 kSpan = 3LL * 365 * kDay;
    // Forty counterpart addresses are made for each asset, 240 draws from m_random in all, and
    // entry i reuses address i % 40.
    QStringList others[6];
    for (int a = 0; a < 6; ++a) {
        const QString chain = findAsset(QString::fromLatin1(kAssets[a]))->chain;
        for (int i = 0; i < 40; ++i)
            others[a] << makeAddress(chain, m_random);
    }
    busy.ledger.reserve(kCount);
    for (int i = 0; i < kCount; ++i) {
        const int a = i % 6;
        const AssetSpec &currency = *findAsset(QString::fromLatin1(kAssets[a]));
        const ChainSpec &chain = *findChain(currency.chain);
        Transaction t;
        t.asset = currency.key;
        const bool send = i % 3 == 1;
        t.category = send ? QStringLiteral("send") : QStringLiteral("receive");
        // Token amounts run from 10 to 509, and coin amounts from 0.001 to 0.097.
        t.amount = toUnits(currency.isToken() ? 10.0 + i % 500 : 0.001 * (i % 97 + 1));
        t.fee = send ? (currency.isToken() ? chain.tokenFee : chain.coinFee) : 0;
        t.time = now - kSpan + qint64(i) * (kSpan / kCount);
        t.rate = 1.0;
        // "btc" ids get no prefix and others get "0x". The index is multiplied by an odd constant
        // modulo 2^64, which is one-to-one, so each of the 50000 ids differs from the others.
        t.id = QStringLiteral("%1%2").arg(chain.code == QLatin1String("btc") ? QString() : QStringLiteral("0x"))
                   .arg(quint64(0x9e3779b97f4a7c15ULL * quint64(i + 1)), 16, 16, QLatin1Char('0'));
        const QString own = busy.addresses.at(currency.chain);
        const QString &other = others[a].at(i % 40);
        t.from = send ? own : other;
        t.to = send ? other : own;
        if (i % 7 == 0) {
            t.internal = true;
            // The trader number equals the index of the counterpart address used for the same
            // entry.
            t.userName = QStringLiteral("trader%1").arg(i % 40);
        }
        // Every 250th entry stays pending, which makes 200 of them.
        if (i % 250 == 0) {
            t.trust = Trust::pending;
            t.confirmAt = std::numeric_limits<qint64>::max();
        }
        busy.ledger.push_back(std::move(t));
    }
}

QByteArray BackendState::rawHistoryAnswer(const QString &email) const
{
    const Account *account = accountByEmail(email);
    // An unknown email yields an empty byte array rather than a JSON body.
    if (!account)
        return {};
    Json list = Json::array();
    // Walks the ledger from back to front, so entries stored oldest first come out newest first.
    // One m_now() call per entry decides how each pending entry is shown.
    for (auto it = account->ledger.rbegin(); it != account->ledger.rend(); ++it)
        list.push_back(transactionJson(*it, m_now()));
    Json body = Json::object();
    body["status"] = 1;
    body["msg"] = "Transactions";
    body["list"] = std::move(list);
    return QByteArray::fromStdString(body.dump());
}

// Returns false for an unknown email. Otherwise the body replaces any earlier prepared body for
// that account.
bool BackendState::setPreparedHistory(const QString &email, const QByteArray &body)
{
    Account *account = accountByEmail(email);
    if (!account)
        return false;
    account->preparedHistory = body;
    return true;
}

} // namespace backend
