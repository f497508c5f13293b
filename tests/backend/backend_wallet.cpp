/*
 * The wallet side of the test backend: it builds the JSON for currencies, transactions and
 * sessions, quotes and carries out sends, serves market and news pages, and seeds the starting
 * accounts. Each operation here first needs a live session found from the call. estimate and
 * sendCoins share m_quotes: a send goes through only if a matching quote from the same account is
 * still within m_quoteValidityMs, and it consumes that quote. A send to another account's address
 * moves the balance between both ledgers at once with no chain fee. Any other send debits amount
 * plus fee and records a pending transaction.
 */
#include "backend_state.h"

#include <algorithm>
#include <cmath>

namespace backend {

namespace {

// Answered by estimate and sendCoins while the account's status is "deleted".
const QString kClosing = QStringLiteral("Your account is being closed. Recover it to continue.");

double ceil2(double value)
{
    return std::ceil(value * 100.0 - 1e-9) / 100.0;
}

} // namespace

// The dollar price comes from the market by cgId, so assets sharing a cgId share a price.
double BackendState::priceOf(const AssetSpec &asset) const
{
    return m_market.price(asset.cgId);
}

// Appends without sorting. Callers keep the ledger oldest first, either by recording in time order
// or by sorting afterwards, as seed and addHistory do.
void BackendState::record(Account &account, Transaction tx)
{
    account.ledger.push_back(std::move(tx));
}

// The asset and chain lookups are dereferenced unchecked, so tx.asset must name an asset that
// findAsset knows.
Json BackendState::transactionJson(const Transaction &tx, qint64 now) const
{
    const AssetSpec &asset = *findAsset(tx.asset);
    const ChainSpec &chain = *findChain(asset.chain);
    const bool send = tx.category == QLatin1String("send");
    Json e;
    e["TrID"] = tx.id.toStdString();
    e["From"] = tx.from.toStdString();
    e["To"] = tx.to.toStdString();
    e["Amount"] = toCoins(tx.amount);
    // A confirmed transaction is always trusted. A pending one turns trusted once now reaches
    // confirmAt: sent at t with confirmAt t+60000, it reads false at t+30000 and true at t+60000.
    // An unstated one leaves out the "Trusted" key entirely.
    if (tx.trust == Trust::confirmed)
        e["Trusted"] = true;
    else if (tx.trust == Trust::pending)
        e["Trusted"] = now >= tx.confirmAt;
    // Internal transfers never reach a chain, so they get no explorer link. Any other transfer
    // gets the chain's explorer prefix followed by its id.
    e["Explorer"] = tx.internal ? std::string() : (chain.explorerTx + tx.id).toStdString();
    e["Time"] = tx.time;
    e["Category"] = tx.category.toStdString();
    e["Fee"] = toCoins(tx.fee);
    e["Currency"] = asset.coin.toStdString();
    e["CoinName"] = assetName(asset).toStdString();
    e["Coin"] = chain.code.toStdString();
    e["userName"] = tx.userName.toStdString();
    e["Type"] = tx.internal ? "internal" : "";
    e["AssetType"] = asset.type.toStdString();
    e["AssetNetwork"] = chain.network.toStdString();
    // Sends show what left the account: the amount and the fee, as a negative figure.
    e["FullAmount"] = send ? -toCoins(tx.amount + tx.fee) : toCoins(tx.amount);
    // This is the price stored when the transaction was recorded, so later market moves do not
    // change old rows. For a token the fee is in token units and is valued at that token's rate.
    e["ExchangeRate"] = tx.rate;
    e["FeeInDollar"] = round8(toCoins(tx.fee) * tx.rate);
    return e;
}

// Looks up the balance with at(asset.key) and the address with at(asset.chain), which throw if
// either is missing. The account must therefore hold an entry for each asset it is asked about and
// an address on that asset's chain.
Json BackendState::currencyJson(const Account &account, const AssetSpec &asset, qint64 now) const
{
    const ChainSpec &chain = *findChain(asset.chain);
    const double price = priceOf(asset);
    const Units units = account.balances.at(asset.key);
    Json c;
    c["name"] = assetName(asset).toStdString();
    c["balance"] = toCoins(units);
    // Assets flagged iconMissing point into a separate folder under the same base URL.
    const QString iconFolder = asset.iconMissing ? QStringLiteral("icons/missing/") : QStringLiteral("icons/");
    c["icon"] = (m_baseUrl + iconFolder + asset.coin + QStringLiteral(".png")).toStdString();
    c["coin"] = asset.coin.toStdString();
    c["address"] = account.addresses.at(asset.chain).toStdString();
    // Rounded to cents here; sessionJson adds these rounded figures together.
    c["AmountInDollar"] = round2(toCoins(units) * price);
    c["marketPriceVsDollar"] = price;
    c["network"] = chain.network.toStdString();
    c["networkId"] = chain.code.toStdString();
    c["type"] = asset.type.toStdString();
    c["standard"] = asset.standard.toStdString();
    c["net"] = chain.code.toStdString();
    c["cgId"] = asset.cgId.toStdString();
    c["minSendingValue"] = toCoins(asset.minSend);
    // Rounded up so the dollar minimum never shows below the real minimum. A 0.0001 minimum at a
    // price of 60001 gives 6.0001, which shows as 6.01.
    c["minSendingValueInDollar"] = ceil2(toCoins(asset.minSend) * price);
    c["notes"] = asset.notes.toStdString();
    Json recent = Json::array();
    // Walks the ledger newest first and stops after five entries of this asset, so the list holds
    // at most five, newest first.
    for (auto it = account.ledger.rbegin(); it != account.ledger.rend() && recent.size() < 5; ++it) {
        if (it->asset == asset.key)
            recent.push_back(transactionJson(*it, now));
    }
    c["transactions"] = recent;
    return c;
}

// Every catalogue asset is listed. Assets added by addTokens are listed only for accounts that
// hold a balance in them.
Json BackendState::sessionJson(const Account &account, const Session &session, qint64 now) const
{
    Json s;
    s["id"] = session.id.toStdString();
    s["group"] = "customers";
    s["details"] = account.details;
    s["account status"] = account.status.toStdString();
    s["profile"] = "Centralized";
    Json list = Json::array();
    double total = 0;
    for (const AssetSpec &asset : assets()) {
        Json currency = currencyJson(account, asset, now);
        total += currency["AmountInDollar"].get<double>();
        list.push_back(std::move(currency));
    }
    for (const AssetSpec &asset : m_extraAssets) {
        if (!account.balances.count(asset.key))
            continue;
        Json currency = currencyJson(account, asset, now);
        total += currency["AmountInDollar"].get<double>();
        list.push_back(std::move(currency));
    }
    // The total is the sum of the already rounded per-currency values, rounded again.
    s["accountValueInDollar"] = round2(total);
    s["currencyList"] = list;
    Json others = Json::array();
    // Lists the account's other live sessions and skips the one being answered. Each shows only
    // the first 12 hex digits of the MD5 of its cookie and the MD5 of its id.
    for (const auto &[cookie, other] : m_sessions) {
        if (other.account != account.id || &other == &session || other.state != Session::State::live)
            continue;
        others.push_back(Json{{"id", other.id.toStdString()},
                              {"status", "active"},
                              {"information",
                               {{"cookieJar", ""},
                                {"cookie", md5Hex(cookie.toLatin1()).left(12).toStdString()},
                                {"cookieRaw",
                                 {{"hash", md5Hex(other.id.toLatin1()).toStdString()},
                                  {"time", other.createdAt},
                                  {"project", ""},
                                  {"ip", "127.0.0.1"},
                                  {"ua", "Korvalent desktop"}}}}}});
    }
    s["otherSessions"] = others;
    return s;
}

// The chain is decided only by chainOfAddress from the address's format. An empty result reports
// only the "format" check as done.
Answer BackendState::validateAddress(const Context &ctx)
{
    if (!liveSession(ctx))
        return sessionTimeout();
    const QString address = text(ctx.call.params, "address").trimmed();
    const QString chain = chainOfAddress(address);
    if (chain.isEmpty()) {
        Answer answer = message(0, QStringLiteral("Invalid wallet address"));
        answer.body["checks"] = Json::array({"format"});
        return answer;
    }
    Answer answer = message(1, QStringLiteral("Valid address"));
    answer.body["details"]
        = Json{{"network", findChain(chain)->network.toStdString()}, {"address", address.toStdString()}};
    answer.body["checks"] = Json::array({"format", "network"});
    return answer;
}

// A catalogue asset matches on its name, cgId or coin, ignoring case, and is priced through its
// cgId. If none matches, the coin is looked up in the market list; failing both, status 0 is
// answered.
Answer BackendState::exchangeRate(const Context &ctx)
{
    if (!liveSession(ctx))
        return sessionTimeout();
    const QString coin = text(ctx.call.params, "coin");
    for (const AssetSpec &asset : assets()) {
        if (asset.name.compare(coin, Qt::CaseInsensitive) == 0 || asset.cgId.compare(coin, Qt::CaseInsensitive) == 0
            || asset.coin.compare(coin, Qt::CaseInsensitive) == 0) {
            Answer answer;
            answer.body["usd"] = priceOf(asset);
            return answer;
        }
    }
    if (const Market::Coin *market = m_market.find(coin)) {
        Answer answer;
        answer.body["usd"] = market->price;
        return answer;
    }
    return message(0, QStringLiteral("Unknown coin"));
}

// Checks run in a fixed order, and the first failure answers status 0 without storing a quote. The
// chain comes from the call and the token from the parameters.
Answer BackendState::estimate(const Context &ctx)
{
    Session *session = liveSession(ctx);
    if (!session)
        return sessionTimeout();
    Account &account = m_accounts[static_cast<size_t>(session->account)];
    if (account.status == QLatin1String("deleted"))
        return message(0, kClosing);
    const ChainSpec *chain = findChain(ctx.call.chain);
    if (!chain)
        return message(0, QStringLiteral("Unsupported blockchain"));
    const AssetSpec *asset = findAsset(chain->code, text(ctx.call.params, "token"));
    if (!asset)
        return message(0, QStringLiteral("Unsupported token"));
    const QString address = text(ctx.call.params, "address");
    if (address.isEmpty())
        return message(0, QStringLiteral("A recipient address is required"));
    const std::optional<Units> amount = parseAmount(text(ctx.call.params, "amount").toStdString());
    if (!amount || *amount <= 0)
        return message(0, QStringLiteral("Invalid amount"));
    // Sending to the account's own address on this chain is refused, comparing without regard to
    // case.
    if (account.addresses.at(chain->code).compare(address, Qt::CaseInsensitive) == 0)
        return message(0, QStringLiteral("You cannot send to your own address"));
    // An address owned by another account makes the transfer internal and skips the format check.
    // Any other address must be recognised as belonging to this chain.
    const Account *recipient = accountByAddress(chain->code, address);
    if (!recipient && chainOfAddress(address) != chain->code)
        return message(0, QStringLiteral("Invalid address for this network"));

    // Network fees are paid in the chain's own coin, so they are priced by that coin's asset.
    const double chainPrice = m_market.price(findAsset(chain->coinAsset)->cgId);
    const double assetPrice = priceOf(*asset);
    // Transfers between two accounts of this wallet stay in its books and cost nothing.
    const Units chainFee = recipient ? 0 : (asset->isToken() ? chain->tokenFee : chain->coinFee);
    // A token's network fee is converted into token units and then debited from the token. For
    // example, 0.002 ETH at 3000 dollars for a 1-dollar token gives 6 tokens. For a plain coin the
    // debit fee is the chain fee itself, and for an internal transfer both are zero.
    const double costInToken = asset->isToken() ? round8(toCoins(chainFee) * chainPrice / assetPrice) : 0.0;
    const Units debitFee = asset->isToken() ? toUnits(costInToken) : chainFee;
    // The minimum applies only to outside sends. It is printed through Json so the number appears
    // in its short decimal form.
    if (!recipient && *amount < asset->minSend)
        return message(0,
                       QStringLiteral("Minimum withdrawal is %1 %2")
                           .arg(QString::fromStdString(Json(toCoins(asset->minSend)).dump()), asset->coin.toUpper()));
    // The amount and the fee must both fit in the balance. sendCoins checks this again, because
    // the balance can change between the quote and the send.
    if (*amount + debitFee > account.balances.at(asset->key))
        return message(0, QStringLiteral("Insufficient balance to cover the amount and the network fee"));

    // Quotes pile up in the order they were issued. Past 500 the oldest is dropped, so a very old
    // quote can vanish before it expires.
    Quote quote;
    quote.account = account.id;
    quote.asset = asset->key;
    quote.address = address;
    quote.amount = *amount;
    quote.debitFee = debitFee;
    quote.chainFee = chainFee;
    quote.recipient = recipient ? recipient->id : -1;
    quote.issuedAt = ctx.now;
    m_quotes.push_back(quote);
    if (m_quotes.size() > 500)
        m_quotes.erase(m_quotes.begin());

    // Whole seconds by integer division: 10000 ms shows 10, and 1500 ms shows 1.
    Answer answer = message(1, QStringLiteral("Quote valid for %1 seconds").arg(m_quoteValidityMs / 1000));
    answer.body["cost"] = toCoins(chainFee);
    answer.body["unit"] = chain->code.toUpper().toStdString();
    answer.body["costInDollar"] = round8(toCoins(chainFee) * chainPrice);
    answer.body["dollarExchangeRate"] = chainPrice;
    if (asset->isToken()) {
        answer.body["dollarExchangeRateToken"] = assetPrice;
        answer.body["costInToken"] = costInToken;
    }
    // An absolute time in ms on the backend's clock, not a duration.
    answer.body["expiresAt"] = ctx.now + m_quoteValidityMs;
    return answer;
}

// Carries out a quote made by estimate. The fee and the recipient come from the stored quote, not
// from current prices, so price moves after the quote do not change what is debited.
Answer BackendState::sendCoins(const Context &ctx)
{
    Session *session = liveSession(ctx);
    if (!session)
        return sessionTimeout();
    Account &account = m_accounts[static_cast<size_t>(session->account)];
    if (account.status == QLatin1String("deleted"))
        return message(0, kClosing);
    const AssetSpec *asset = findAsset(text(ctx.call.params, "coin"), text(ctx.call.params, "token"));
    if (!asset)
        return message(0, QStringLiteral("Unsupported currency"));
    const QString address = text(ctx.call.params, "address");
    const std::optional<Units> amount = parseAmount(text(ctx.call.params, "amount").toStdString());
    if (!amount || *amount <= 0)
        return message(0, QStringLiteral("Invalid amount"));

    // The send carries nothing of the quote: it is found again by what it priced.
    auto quote = m_quotes.end();
    // Scans all quotes and keeps the last match, which is the most recently issued one. Age is
    // inclusive: a quote exactly m_quoteValidityMs old still counts.
    for (auto it = m_quotes.begin(); it != m_quotes.end(); ++it) {
        if (it->account == account.id && it->asset == asset->key && it->address == address && it->amount == *amount
            && ctx.now - it->issuedAt <= m_quoteValidityMs)
            quote = it;
    }
    if (quote == m_quotes.end())
        return message(0, QStringLiteral("The quote has expired, please request a new one"));
    // Checked again because another send or transfer may have spent the balance since the quote.
    if (*amount + quote->debitFee > account.balances.at(asset->key))
        return message(0, QStringLiteral("Insufficient balance to cover the amount and the network fee"));

    const ChainSpec &chain = *findChain(asset->chain);
    const double rate = priceOf(*asset);
    // The recipient and fee are read out of the quote before erase, since erasing invalidates the
    // iterator. Erasing also means the quote cannot be used twice.
    Account *recipient = quote->recipient >= 0 ? &m_accounts[static_cast<size_t>(quote->recipient)] : nullptr;
    const Units fee = quote->debitFee;
    m_quotes.erase(quote);
    // The fee is zero for internal transfers, so only the amount leaves the account.
    account.balances[asset->key] -= *amount + fee;

    Transaction out;
    out.from = account.addresses.at(chain.code);
    out.to = address;
    out.amount = *amount;
    out.fee = fee;
    out.asset = asset->key;
    out.time = ctx.now;
    out.category = QStringLiteral("send");
    out.rate = rate;
    // An internal transfer credits the recipient with the amount only. Both ledgers get the same
    // "INT-" id, each names the other side's user name, and the incoming copy has no fee. Both are
    // confirmed at once.
    if (recipient) {
        out.id = QStringLiteral("INT-") + m_random.hex(24).toUpper();
        out.internal = true;
        out.userName = userName(*recipient);
        recipient->balances[asset->key] += *amount;
        Transaction in = out;
        in.category = QStringLiteral("receive");
        in.fee = 0;
        in.userName = userName(account);
        record(*recipient, in);
        record(account, out);
        Answer answer = message(1, QStringLiteral("Transfer completed successfully"));
        answer.body["hash"] = out.id.toStdString();
        answer.body["explorer"] = "";
        return answer;
    }
    // An outside send has no receiving ledger. It stays pending for kPendingConfirmationMs and
    // then reads as trusted.
    out.id = makeTransactionId(chain.code, m_random);
    out.trust = Trust::pending;
    out.confirmAt = ctx.now + kPendingConfirmationMs;
    record(account, out);
    Answer answer = message(1, QStringLiteral("Transaction submitted successfully"));
    answer.body["hash"] = out.id.toStdString();
    answer.body["explorer"] = (chain.explorerTx + out.id).toStdString();
    return answer;
}

// The asset is resolved from the call's chain and the "token" parameter. Its entries are listed
// newest first, together with the account's address on that asset's chain.
Answer BackendState::listTransactions(const Context &ctx)
{
    Session *session = liveSession(ctx);
    if (!session)
        return sessionTimeout();
    const Account &account = m_accounts[static_cast<size_t>(session->account)];
    const AssetSpec *asset = findAsset(ctx.call.chain, text(ctx.call.params, "token"));
    if (!asset)
        return message(0, QStringLiteral("Unsupported currency"));
    Json list = Json::array();
    for (auto it = account.ledger.rbegin(); it != account.ledger.rend(); ++it) {
        if (it->asset == asset->key)
            list.push_back(transactionJson(*it, ctx.now));
    }
    Answer answer = message(1, QStringLiteral("Transactions"));
    answer.body["address"] = account.addresses.at(asset->chain).toStdString();
    answer.body["list"] = list;
    return answer;
}

// A prepared history takes precedence and is sent as raw bytes with no status or message.
// Otherwise every asset's entries are listed newest first.
Answer BackendState::listRawTransactions(const Context &ctx)
{
    Session *session = liveSession(ctx);
    if (!session)
        return sessionTimeout();
    const Account &account = m_accounts[static_cast<size_t>(session->account)];
    if (!account.preparedHistory.isEmpty()) {
        Answer answer;
        answer.preparedBody = account.preparedHistory;
        return answer;
    }
    Json list = Json::array();
    for (auto it = account.ledger.rbegin(); it != account.ledger.rend(); ++it)
        list.push_back(transactionJson(*it, ctx.now));
    Answer answer = message(1, QStringLiteral("Transactions"));
    answer.body["list"] = list;
    return answer;
}

Answer BackendState::listCoins(const Context &ctx)
{
    if (!liveSession(ctx))
        return sessionTimeout();
    // The market entries take the request's time as a UTC date.
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(ctx.now, Qt::UTC);
    Json list = Json::array();
    for (const Market::Coin &coin : m_market.coins())
        list.push_back(m_market.listEntry(coin, m_baseUrl, now));
    Answer answer;
    answer.body["status"] = 1;
    answer.body["list"] = std::move(list);
    return answer;
}

Answer BackendState::getCoin(const Context &ctx)
{
    if (!liveSession(ctx))
        return sessionTimeout();
    const Market::Coin *coin = m_market.find(text(ctx.call.params, "coin"));
    if (!coin)
        return message(0, QStringLiteral("Coin not found"));
    Answer answer;
    answer.body["status"] = 1;
    answer.body["list"] = m_market.details(*coin, m_baseUrl, QDateTime::fromMSecsSinceEpoch(ctx.now, Qt::UTC));
    return answer;
}

// The page can come from a top-level "page" or from "crypto.page". Holders are read in that order,
// so "crypto.page" wins when both exist. A page given as a string that is not a number becomes 0
// through toInt. With neither present, the page is 1.
Answer BackendState::news(const Context &ctx)
{
    if (!liveSession(ctx))
        return sessionTimeout();
    int page = 1;
    for (const Json *holder :
         {&ctx.call.params, ctx.call.params.contains("crypto") ? &ctx.call.params["crypto"] : nullptr}) {
        if (!holder || !holder->is_object() || !holder->contains("page"))
            continue;
        const Json &p = (*holder)["page"];
        if (p.is_number_integer())
            page = p.get<int>();
        else if (p.is_string())
            page = QString::fromStdString(p.get<std::string>()).toInt();
    }
    Answer answer;
    answer.body = m_news.page(page, m_baseUrl, QDateTime::fromMSecsSinceEpoch(ctx.now, Qt::UTC));
    return answer;
}

// Builds alice's seeded contact list: bob as an internal contact, and an outside "Cold storage"
// entry at alice's self-custody address with an eth icon under the current base URL. It reads
// m_accounts.front(), which seed makes alice.
QString BackendState::seededContacts() const
{
    const AssetSpec &eth = *findAsset(QStringLiteral("eth"));
    const Json bob = {{"name", "Bob"},      {"image", ""},
                      {"username", "bob"},  {"address", ""},
                      {"isInternal", true}, {"addressCurrencyImage", ""},
                      {"coin", ""},         {"currency", ""},
                      {"status", ""},       {"selectedAssetType", ""},
                      {"tokenNetwork", ""}};
    const Json cold = {{"name", "Cold storage"},
                       {"image", ""},
                       {"username", nullptr},
                       {"address", m_accounts.front().selfCustodyAddress.toStdString()},
                       {"isInternal", false},
                       {"addressCurrencyImage", (m_baseUrl + QStringLiteral("icons/eth.png")).toStdString()},
                       {"coin", eth.coin.toStdString()},
                       {"currency", eth.name.toStdString()},
                       {"status", ""},
                       {"selectedAssetType", eth.type.toStdString()},
                       {"tokenNetwork", ""}};
    return QStringLiteral("[%1, %2]").arg(QString::fromStdString(bob.dump()), QString::fromStdString(cold.dump()));
}

// The stored contacts are rebuilt with the new base URL only if they still equal the last seeded
// string; contacts a test has edited are left alone. m_baseUrl is assigned first so the rebuilt
// icon link uses it.
void BackendState::setBaseUrl(const QString &url)
{
    Account &alice = m_accounts.front();
    const bool untouched = profileValue(alice.email, QStringLiteral("contacts")) == m_seededContacts;
    m_baseUrl = url;
    if (untouched) {
        m_seededContacts = seededContacts();
        setParameter(alice, "contacts", "contacts", m_seededContacts.toStdString());
    }
}

// Creates the accounts in a fixed order: alice, bob, nopass and closed. Alice must come first
// because seededContacts and setBaseUrl read the front account. nopass gets no profile parameters
// at all. closed is three days into its 30-day closing period.
void BackendState::seed(qint64 now)
{
    constexpr qint64 day = 24LL * 60 * 60 * 1000;
    auto balances = [](Account &account, std::initializer_list<std::pair<const char *, double>> list) {
        for (const auto &[key, amount] : list)
            account.balances[QString::fromLatin1(key)] = toUnits(amount);
    };
    // Makes a fresh address on the chain that belongs to no seeded account.
    auto outside = [this](const char *chain) { return makeAddress(QString::fromLatin1(chain), m_random); };

    Account &alice = addAccount(QStringLiteral("alice@example.com"), QStringLiteral("Passw0rd!"));
    setParameter(alice, "first_name", "text", "Alice");
    setParameter(alice, "last_name", "text", "Martin");
    setParameter(alice, "user_name", "username", "alice");
    setParameter(alice, "passcode", "biometrics", "123456");
    setParameter(alice, "preferred_language", "language", "en_US");
    setParameter(alice, "twofa_auth", "privacy", "0");
    setParameter(alice, "fcm_token", "fcm", "");
    setParameter(alice, "device_id", "device_id", "");
    balances(alice,
             {{"btc", 0.5234}, {"eth", 3.75}, {"usdt-eth", 1250.5}, {"ltc", 12.5}, {"trx", 15000}, {"usdt-trx", 800}});
    alice.selfCustodyAddress = outside("eth");
    m_seededContacts = seededContacts();
    setParameter(alice, "contacts", "contacts", m_seededContacts.toStdString());

    Account &bob = addAccount(QStringLiteral("bob@example.com"), QStringLiteral("Passw0rd!"));
    setParameter(bob, "first_name", "text", "Bob");
    setParameter(bob, "last_name", "text", "Okafor");
    setParameter(bob, "user_name", "username", "bob");
    setParameter(bob, "passcode", "biometrics", "654321");
    setParameter(bob, "preferred_language", "language", "en_US");
    setParameter(bob, "twofa_auth", "privacy", "1");
    setParameter(bob, "contacts", "contacts", "[]");
    balances(bob, {{"btc", 0.1}, {"eth", 1.2}, {"trx", 500}, {"usdt-trx", 300}});

    Account &nopass = addAccount(QStringLiteral("nopass@example.com"), QStringLiteral("Passw0rd!"));
    balances(nopass, {{"eth", 0.05}});

    Account &closed = addAccount(QStringLiteral("closed@example.com"), QStringLiteral("Passw0rd!"));
    setParameter(closed, "user_name", "username", "closed_account");
    setParameter(closed, "passcode", "biometrics", "111111");
    balances(closed, {{"btc", 0.002}});
    closed.status = QStringLiteral("deleted");
    closed.closingSince = now - 3 * day;

    // Builds a confirmed outside transaction with no fee, with a random counterpart address on the
    // asset's chain. For sends the account's own address is the sender; for receipts it is the
    // receiver.
    auto tx = [&](Account &owner, const char *asset, const char *category, double amount, qint64 at) {
        Transaction t;
        const AssetSpec &currency = *findAsset(QString::fromLatin1(asset));
        t.asset = currency.key;
        t.category = QString::fromLatin1(category);
        t.amount = toUnits(amount);
        t.time = at;
        t.rate = priceOf(currency);
        t.id = makeTransactionId(currency.chain, m_random);
        const QString own = owner.addresses.at(currency.chain);
        const QString other = makeAddress(currency.chain, m_random);
        t.from = t.category == QLatin1String("send") ? own : other;
        t.to = t.category == QLatin1String("send") ? other : own;
        return t;
    };
    // Records a matched pair with a shared "INT-" id, the same way sendCoins does. Balances are
    // left alone, since seeding sets them directly.
    auto internal = [&](Account &from, Account &to, const char *asset, double amount, qint64 at) {
        Transaction out = tx(from, asset, "send", amount, at);
        out.id = QStringLiteral("INT-") + m_random.hex(24).toUpper();
        out.internal = true;
        out.to = to.addresses.at(findAsset(out.asset)->chain);
        out.userName = userName(to);
        Transaction in = out;
        in.category = QStringLiteral("receive");
        in.userName = userName(from);
        record(from, out);
        record(to, in);
    };

    // Together these seed one transaction of each trust state. The usdt receipt stays pending
    // until five minutes after seeding.
    record(bob, tx(bob, "btc", "receive", 0.1, now - 30 * day));
    record(alice, tx(alice, "btc", "receive", 0.25, now - 20 * day - 3 * 3600 * 1000));
    Transaction toCold = tx(alice, "eth", "send", 0.5, now - 12 * day);
    toCold.to = alice.selfCustodyAddress;
    toCold.fee = findChain(QStringLiteral("eth"))->coinFee;
    record(alice, toCold);
    internal(bob, alice, "usdt-trx", 150, now - 8 * day);
    internal(alice, bob, "ltc", 2.0, now - 5 * day + 40 * 60 * 1000);
    Transaction trx = tx(alice, "trx", "receive", 5000, now - 2 * day);
    trx.trust = Trust::unstated;
    record(alice, trx);
    Transaction usdt = tx(alice, "usdt-eth", "receive", 500, now - 25 * 60 * 1000);
    usdt.trust = Trust::pending;
    usdt.confirmAt = now + 5 * 60 * 1000;
    record(alice, usdt);
    seedHistory(alice, bob, now);
    seedBusyAccount(now);
    // Seeded entries are appended out of time order. A stable sort restores oldest-first order and
    // keeps equal times in the order they were recorded.
    for (Account *account : {&alice, &bob}) {
        std::stable_sort(account->ledger.begin(), account->ledger.end(),
                         [](const Transaction &a, const Transaction &b) { return a.time < b.time; });
    }
}

} // namespace backend

namespace backend {

// Numbering continues across all accounts from the shared m_extraAssets list. A second call for
// two tokens after a first call for two creates tok3 and tok4, with balances of 30 and 40. Each is
// priced as tether, and only accounts holding one list it.
int BackendState::addTokens(const QString &email, int count)
{
    Account *account = accountByEmail(email);
    if (!account || count <= 0)
        return 0;
    for (int i = 0; i < count; ++i) {
        const int n = static_cast<int>(m_extraAssets.size()) + 1;
        AssetSpec token;
        token.key = QStringLiteral("tok%1-eth").arg(n);
        token.name = QStringLiteral("Token %1").arg(n);
        token.coin = QStringLiteral("tok%1").arg(n);
        token.type = QStringLiteral("token");
        token.chain = QStringLiteral("eth");
        token.standard = QStringLiteral("ERC20");
        token.cgId = QStringLiteral("tether");
        token.minSend = toUnits(1);
        m_extraAssets.push_back(token);
        account->balances[token.key] = toUnits(10.0 * n);
    }
    return count;
}

// Balances stay unchanged; only ledger entries are added. Index 1, 4, 7 and so on are sends and
// the rest are receipts. The amounts are 0.01 times (i+1). With count 3 and spacing 1000, the
// times are now-60000, now-61000 and now-62000. The ledger is then re-sorted oldest first.
int BackendState::addHistory(const QString &email, const QString &assetKey, int count, qint64 spacingMs)
{
    Account *account = accountByEmail(email);
    const AssetSpec *asset = findAsset(assetKey);
    if (!account || !asset || count <= 0)
        return 0;
    const qint64 now = m_now();
    for (int i = 0; i < count; ++i) {
        Transaction t;
        t.asset = asset->key;
        t.category = i % 3 == 1 ? QStringLiteral("send") : QStringLiteral("receive");
        t.amount = toUnits(0.01 * (i + 1));
        t.time = now - 60 * 1000 - i * spacingMs;
        t.rate = priceOf(*asset);
        t.id = makeTransactionId(asset->chain, m_random);
        const QString own = account->addresses.at(asset->chain);
        const QString other = makeAddress(asset->chain, m_random);
        t.from = t.category == QLatin1String("send") ? own : other;
        t.to = t.category == QLatin1String("send") ? other : own;
        record(*account, t);
    }
    std::stable_sort(account->ledger.begin(), account->ledger.end(),
                     [](const Transaction &a, const Transaction &b) { return a.time < b.time; });
    return count;
}

// Any string is accepted. Setting "deleted" makes estimate and sendCoins refuse, but closingSince
// is not touched.
bool BackendState::setAccountStatus(const QString &email, const QString &status)
{
    Account *account = accountByEmail(email);
    if (!account)
        return false;
    account->status = status;
    return true;
}

} // namespace backend
