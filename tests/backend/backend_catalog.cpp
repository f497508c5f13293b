/*
 * Builds a fixed, seed-driven catalogue of test data for a backend: the supported chains and
 * deposit assets, and a coin market and a news feed whose JSON field names mirror those of a
 * market data service. The chain and asset tables are function-local statics, so the lookup
 * functions return pointers into them that stay valid for the life of the program. Market and
 * NewsFeed each build all of their records in the constructor from a Random seeded by the caller's
 * seed, so the same seed yields the same coins and articles. Their JSON methods only read that
 * state and take the base URL and the current time as arguments. A caller gets a coin with
 * Market::find and then passes it to listEntry or details.
 */
#include "backend_catalog.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace backend {

namespace {

constexpr const char *kBech32 = "qpzry9x8gf2tvdw0s3jn54khce6mua7l";
constexpr const char *kBase58 = "123456789ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz";

// Converts a whole-coin amount to Units through toUnits, so the tables below can be written in
// coins.
Units coins(double value)
{
    return toUnits(value);
}

// Keeps `digits` significant digits. For 43251.5 with 6 digits, magnitude is 4 and scale is 10,
// giving round(432515)/10 = 43251.5; with 3 digits, scale is 0.01 and the result is 43300. Zero
// and non-finite values are returned unchanged because log10 of them is not finite.
double roundSignificant(double value, int digits)
{
    if (value == 0.0 || !std::isfinite(value))
        return value;
    const double magnitude = std::floor(std::log10(std::fabs(value)));
    const double scale = std::pow(10.0, digits - 1 - magnitude);
    return std::round(value * scale) / scale;
}

// Rounds to five decimal places, for example 12.3456789 becomes 12.34568.
double round5(double value)
{
    return std::round(value * 1e5) / 1e5;
}

// Converts to UTC before formatting, so every date in the JSON is in UTC and carries milliseconds.
QString isoDate(const QDateTime &at)
{
    return at.toUTC().toString(Qt::ISODateWithMs);
}

} // namespace

const std::vector<ChainSpec> &chains()
{
    // Built once on first call. findChain returns the addresses of these elements, so the vector
    // must never be modified. Two of the amounts go through coins(), and the second amount is 0
    // for btc and ltc.
    static const std::vector<ChainSpec> list = {
        {"btc", "btc", "Bitcoin", "bitcoin", coins(0.00012), 0,
         "https://www.blockchain.com/explorer/transactions/btc/"},
        {"eth", "eth", "Ethereum", "ethereum", coins(0.00084), coins(0.0021), "https://etherscan.io/tx/"},
        {"ltc", "ltc", "Litecoin", "litecoin", coins(0.0005), 0, "https://blockchair.com/litecoin/transaction/"},
        {"trx", "trx", "Tron", "tron", coins(1.1), coins(13.8), "https://tronscan.org/#/transaction/"},
    };
    return list;
}

const std::vector<AssetSpec> &assets()
{
    // Each deposit asset names the chain it lives on, so findAsset(chain, token) can tell the
    // native coin apart from the USDT tokens that share the eth and trx chains. Only the ltc entry
    // passes the trailing extra argument.
    static const std::vector<AssetSpec> list = {
        {"btc", "Bitcoin", "btc", "coin", "btc", "", "bitcoin", coins(0.0001),
         "Deposits are credited after 2 network confirmations."},
        {"eth", "Ethereum", "eth", "coin", "eth", "", "ethereum", coins(0.005),
         "Deposits are credited after 12 network confirmations."},
        {"usdt-eth", "USDT", "usdt", "token", "eth", "ERC20", "tether", coins(10),
         "Send only USDT on the Ethereum network (ERC20) to this address."},
        {"ltc", "Litecoin", "ltc", "coin", "ltc", "", "litecoin", coins(0.01),
         "Deposits are credited after 6 network confirmations.", true},
        {"trx", "Tron", "trx", "coin", "trx", "", "tron", coins(10),
         "Deposits are credited after 20 network confirmations."},
        {"usdt-trx", "USDT", "usdt", "token", "trx", "TRC20", "tether", coins(5),
         "Send only USDT on the Tron network (TRC20) to this address."},
    };
    return list;
}

// Matches the code without regard to case and returns a pointer into the static table, or null
// when no chain matches.
const ChainSpec *findChain(const QString &code)
{
    for (const ChainSpec &chain : chains()) {
        if (chain.code.compare(code, Qt::CaseInsensitive) == 0)
            return &chain;
    }
    return nullptr;
}

// Unlike the other lookups, this one compares keys with case, so "USDT-ETH" finds nothing.
const AssetSpec *findAsset(const QString &key)
{
    for (const AssetSpec &asset : assets()) {
        if (asset.key == key)
            return &asset;
    }
    return nullptr;
}

// An empty token selects the first non-token asset on the chain; otherwise the asset must be a
// token whose coin matches. For example, ("trx", "") gives trx, ("TRX", "usdt") gives usdt-trx,
// and ("btc", "usdt") gives null.
const AssetSpec *findAsset(const QString &chain, const QString &token)
{
    for (const AssetSpec &asset : assets()) {
        if (asset.chain.compare(chain, Qt::CaseInsensitive) != 0)
            continue;
        if (token.isEmpty() ? !asset.isToken()
                            : (asset.isToken() && asset.coin.compare(token, Qt::CaseInsensitive) == 0))
            return &asset;
    }
    return nullptr;
}

// The chain is compared with case, and every chain other than btc, ltc and trx, eth among them,
// gets a 0x address with 40 hex digits. Each shape here is one that chainOfAddress accepts: "bc1q"
// plus 38 symbols is "bc1" followed by 39 symbols from the same alphabet, which lies within 25 to
// 62.
QString makeAddress(const QString &chain, Random &random)
{
    if (chain == QLatin1String("btc"))
        return QStringLiteral("bc1q") + random.fromAlphabet(kBech32, 38);
    if (chain == QLatin1String("ltc"))
        return QStringLiteral("ltc1q") + random.fromAlphabet(kBech32, 38);
    if (chain == QLatin1String("trx"))
        return QStringLiteral("T") + random.fromAlphabet(kBase58, 33);
    return QStringLiteral("0x") + random.hex(40);
}

// Only eth ids carry the 0x prefix; the other chains get 64 bare hex digits.
QString makeTransactionId(const QString &chain, Random &random)
{
    return chain == QLatin1String("eth") ? QStringLiteral("0x") + random.hex(64) : random.hex(64);
}

// Tries the patterns in order (eth, btc, ltc, trx) and returns the first chain that matches. Text
// that matches none of them gives an empty string.
QString chainOfAddress(const QString &address)
{
    static const QRegularExpression eth(QStringLiteral("^0x[0-9a-fA-F]{40}$"));
    static const QRegularExpression btc(
        QStringLiteral("^(bc1[qpzry9x8gf2tvdw0s3jn54khce6mua7l]{25,62}|[13][1-9A-HJ-NP-Za-km-z]{25,34})$"));
    static const QRegularExpression ltc(
        QStringLiteral("^(ltc1[qpzry9x8gf2tvdw0s3jn54khce6mua7l]{25,62}|[LM][1-9A-HJ-NP-Za-km-z]{26,33})$"));
    // Requires exactly 33 characters after T, which is what makeAddress produces for trx.
    static const QRegularExpression trx(QStringLiteral("^T[1-9A-HJ-NP-Za-km-z]{33}$"));
    if (eth.match(address).hasMatch())
        return QStringLiteral("eth");
    if (btc.match(address).hasMatch())
        return QStringLiteral("btc");
    if (ltc.match(address).hasMatch())
        return QStringLiteral("ltc");
    if (trx.match(address).hasMatch())
        return QStringLiteral("trx");
    return QString();
}

// Fills m_coins in one pass: first the hand-written coins, in table order, with ranks starting at
// 1, then generated coins until there are 262 in all. Every value comes from one Random, so the
// order of the draws below decides the result for a given seed.
Market::Market(quint64 seed)
{
    // A row of the hand-written table. A maxSupply of 0 means no cap.
    struct Known {
        const char *id;
        const char *symbol;
        const char *name;
        double price;
        double circulating;
        double maxSupply;
        const char *description;
    };
    static const Known known[] = {
        {"bitcoin", "btc", "Bitcoin", 43251.5, 19600000, 21000000,
         "Bitcoin is the first decentralized cryptocurrency, launched in 2009 by the pseudonymous "
         "<a href=\"https://en.wikipedia.org/wiki/Satoshi_Nakamoto\">Satoshi Nakamoto</a>. Its supply is capped "
         "at 21 million coins and new blocks are mined roughly every ten minutes."},
        {"ethereum", "eth", "Ethereum", 2280.75, 120170000, 0,
         "Ethereum is a programmable blockchain on which smart contracts and decentralized applications run. "
         "Its native coin, ether, pays for computation on the network; read more on "
         "<a href=\"https://ethereum.org\">ethereum.org</a>."},
        {"tether", "usdt", "Tether", 1.0, 95000000000, 0,
         "Tether is a stablecoin that aims to keep a value of one US dollar. It is issued on several "
         "blockchains, among them Ethereum and Tron."},
        {"binancecoin", "bnb", "BNB", 312.4, 153850000, 200000000,
         "BNB is the coin of the BNB Chain ecosystem and pays for transaction fees on its networks."},
        {"solana", "sol", "Solana", 98.62, 433000000, 0,
         "Solana is a high-throughput blockchain that combines proof of stake with proof of history."},
        {"ripple", "xrp", "XRP", 0.5421, 54000000000, 100000000000,
         "XRP is the native asset of the XRP Ledger, designed for fast and cheap cross-border payments."},
        {"usd-coin", "usdc", "USDC", 1.0, 26000000000, 0,
         "USDC is a fully reserved stablecoin redeemable one to one for US dollars."},
        {"cardano", "ada", "Cardano", 0.5087, 35000000000, 45000000000,
         "Cardano is a proof-of-stake blockchain platform developed through peer-reviewed research."},
        {"avalanche-2", "avax", "Avalanche", 35.12, 367000000, 720000000,
         "Avalanche is a smart-contract platform that runs a network of interoperable subnets."},
        {"dogecoin", "doge", "Dogecoin", 0.0823, 143000000000, 0,
         "Dogecoin started in 2013 as a light-hearted fork of Litecoin and grew into a widely used coin."},
        {"tron", "trx", "TRON", 0.1065, 88000000000, 0,
         "TRON is a blockchain whose low fees made it a popular network for USDT transfers."},
        {"polkadot", "dot", "Polkadot", 7.05, 1300000000, 0,
         "Polkadot connects specialised blockchains, called parachains, under one shared security model."},
        {"chainlink", "link", "Chainlink", 14.62, 570000000, 1000000000,
         "Chainlink is a decentralized oracle network that brings outside data to smart contracts."},
        {"matic-network", "matic", "Polygon", 0.8412, 9300000000, 10000000000,
         "Polygon builds scaling solutions that settle on Ethereum."},
        {"litecoin", "ltc", "Litecoin", 72.4, 74000000, 84000000,
         "Litecoin is one of the earliest forks of Bitcoin, with faster blocks and a larger supply."},
    };

    // Mixes a constant into the seed so the market draws a different sequence than NewsFeed does
    // for the same seed.
    Random random(seed ^ 0x6d61726b6574ull);
    // Builds 168 points backwards from the current price, and index 167 holds the exact price.
    // Each earlier point is the later one divided by 1 + (u - 0.5) * 2 * volatility and rounded to
    // 6 significant digits. For example, if unit() returns 0.5 the volatility is 0.013, and a
    // later draw of 0.75 divides 100 by 1.0065 to give 99.3542.
    auto addSparkline = [&random](Coin &coin) {
        const double volatility = 0.003 + random.unit() * 0.02;
        coin.sparkline.assign(168, 0.0);
        double price = coin.price;
        for (int i = 167; i >= 0; --i) {
            coin.sparkline[static_cast<size_t>(i)] = i == 167 ? coin.price : roundSignificant(price, 6);
            price = price / (1.0 + (random.unit() - 0.5) * 2.0 * volatility);
        }
    };
    // Draws the factors and day counts that listEntry turns into ATH and ATL values and dates,
    // plus the longer-period changes that details reports. The offsets, such as -0.45, tilt these
    // changes toward gains; a draw of 0.5 gives a 14d change of (0.05 * 30) = 1.5.
    auto addFigures = [&random](Coin &coin) {
        coin.volume = coin.price * coin.circulating * (0.005 + random.unit() * 0.08);
        coin.athFactor = 1.05 + random.unit() * 3.0;
        coin.atlFactor = 0.01 + random.unit() * 0.6;
        coin.athDays = 30 + static_cast<qint64>(random.below(900));
        coin.atlDays = 400 + static_cast<qint64>(random.below(2500));
        coin.change14d = round5((random.unit() - 0.45) * 30);
        coin.change30d = round5((random.unit() - 0.45) * 50);
        coin.change60d = round5((random.unit() - 0.45) * 80);
        coin.change200d = round5((random.unit() - 0.4) * 150);
        coin.change1y = round5((random.unit() - 0.35) * 300);
    };

    int rank = 1;
    for (const Known &k : known) {
        Coin coin;
        coin.id = QString::fromLatin1(k.id);
        coin.symbol = QString::fromLatin1(k.symbol);
        coin.name = QString::fromUtf8(k.name);
        coin.rank = rank++;
        coin.price = k.price;
        coin.circulating = k.circulating;
        coin.maxSupply = k.maxSupply;
        // With no cap, total supply falls back to circulating supply, so every hand-written coin
        // has a positive total.
        coin.totalSupply = k.maxSupply > 0 ? k.maxSupply : k.circulating;
        // Only bitcoin has its total supply sent as a string by details.
        coin.supplyAsText = coin.id == QLatin1String("bitcoin");
        coin.description = QString::fromUtf8(k.description);
        addSparkline(coin);
        addFigures(coin);
        m_coins.push_back(std::move(coin));
    }

    // Names are built from these syllables and suffixes. The empty suffixes give some coins a bare
    // stem as their name.
    static const char *syllables[]
        = {"ka",  "lo",  "vin", "tra", "zen", "mor", "qui", "rel", "sa",  "dex", "nor", "pix", "bel", "cor", "fy",
           "gal", "hex", "ion", "jup", "lum", "nex", "ora", "pul", "ryn", "sol", "tor", "umb", "vex", "wyn", "zar"};
    static const char *suffixes[] = {" Coin", " Token", " Network", " Protocol", " Finance", "", "", " Chain"};
    // Holds the ids and symbols already used, so generated coins never repeat one, including those
    // of the hand-written coins.
    QSet<QString> ids;
    QSet<QString> symbols;
    for (const Coin &coin : m_coins) {
        ids.insert(coin.id);
        symbols.insert(coin.symbol);
    }
    const int total = 262;
    while (static_cast<int>(m_coins.size()) < total) {
        QString stem;
        // A stem has two or three syllables. The symbol is its first 3 or 4 characters, and the id
        // is the lower-case name with dashes in place of spaces, for example "Zenmor Coin" gives
        // id "zenmor-coin" and a symbol of "zen" or "zenm".
        const int parts = 2 + static_cast<int>(random.below(2));
        for (int i = 0; i < parts; ++i)
            stem += QString::fromLatin1(syllables[random.below(std::size(syllables))]);
        const QString name
            = stem.left(1).toUpper() + stem.mid(1) + QString::fromLatin1(suffixes[random.below(std::size(suffixes))]);
        const QString id = name.toLower().replace(QLatin1Char(' '), QLatin1Char('-'));
        QString symbol = stem.left(3 + static_cast<int>(random.below(2)));
        // A clash throws the candidate away and loops again. The draws it used are still consumed,
        // so later coins depend on how many clashes happened.
        if (ids.contains(id) || symbols.contains(symbol))
            continue;
        ids.insert(id);
        symbols.insert(symbol);

        Coin coin;
        coin.id = id;
        coin.symbol = symbol;
        coin.name = name;
        // The last two coins have no rank, as a market data source reports for new listings.
        coin.rank = static_cast<int>(m_coins.size()) >= total - 2 ? 0 : rank++;
        // Prices are spread over orders of magnitude, and an exponent draw of 0.5 gives 10^-0.75,
        // which is 0.17783. Circulating supply uses 10^(6 + 4u), so 0.5 gives 100000000.
        coin.price = roundSignificant(std::pow(10.0, -4.0 + random.unit() * 6.5), 5);
        coin.circulating = std::round(std::pow(10.0, 6.0 + random.unit() * 4.0));
        // Kind 0 leaves max supply at 0 (uncapped). Kind 1 sets total supply to 0, which listEntry
        // reports as null and details replaces with circulating supply. Kinds 2 and 3 give both a
        // max and a total supply.
        const quint64 supplyKind = random.below(4);
        coin.maxSupply = supplyKind == 0 ? 0 : std::round(coin.circulating * (1.0 + random.unit()));
        coin.totalSupply = supplyKind == 1 ? 0 : (coin.maxSupply > 0 ? coin.maxSupply : coin.circulating);
        // Text supply is only chosen when total supply is positive.
        coin.supplyAsText = random.below(10) == 0 && coin.totalSupply > 0;
        coin.young = random.below(5) == 0;
        // m_coins.size() is the index this coin will take. The test runs only for generated coins,
        // so indexes 37, 74, 111, 148, 185, 222 and 259 get the broken image path.
        coin.brokenImage = m_coins.size() % 37 == 0;
        // One draw in six gives an empty description and one gives a twelve-line plain text. The
        // other four give a short HTML paragraph with a link and a listing year from 2016 to 2023.
        const quint64 descriptionKind = random.below(6);
        if (descriptionKind == 0) {
            coin.description = QString();
        } else if (descriptionKind == 1) {
            QStringList lines;
            for (int i = 0; i < 12; ++i)
                lines << QStringLiteral("%1 milestone %2: the community voted on a new proposal for the network.")
                             .arg(name)
                             .arg(i + 1);
            coin.description = lines.join(QLatin1Char('\n'));
        } else {
            coin.description = QStringLiteral("%1 (%2) is a digital asset listed since %3. It is used for payments "
                                              "and governance within its <a href=\"https://example.org/%4\">%1</a> "
                                              "ecosystem.")
                                   .arg(name, symbol.toUpper())
                                   .arg(2016 + static_cast<int>(random.below(8)))
                                   .arg(id);
        }
        addSparkline(coin);
        addFigures(coin);
        m_coins.push_back(std::move(coin));
    }
}

// Searches ids first across every coin, then symbols and names, all without regard to case. An id
// therefore wins over another coin's symbol or name with the same text. When several coins match
// at one stage, the one earliest in m_coins is returned.
const Market::Coin *Market::find(const QString &key) const
{
    for (const Coin &coin : m_coins) {
        if (coin.id.compare(key, Qt::CaseInsensitive) == 0)
            return &coin;
    }
    for (const Coin &coin : m_coins) {
        if (coin.symbol.compare(key, Qt::CaseInsensitive) == 0 || coin.name.compare(key, Qt::CaseInsensitive) == 0)
            return &coin;
    }
    return nullptr;
}

// An unknown key gives a price of 0 rather than an error.
double Market::price(const QString &key) const
{
    const Coin *coin = find(key);
    return coin ? coin->price : 0.0;
}

// Copies the prices, in order, into a JSON array.
static Json priceList(const std::vector<double> &prices)
{
    Json list = Json::array();
    for (const double p : prices)
        list.push_back(p);
    return list;
}

// Zero or negative values become JSON null, which is how supply is reported as unknown or
// uncapped.
static Json nullableNumber(double value)
{
    return value > 0 ? Json(value) : Json(nullptr);
}

Json Market::listEntry(const Coin &coin, const QString &baseUrl, const QDateTime &now) const
{
    // A coin listed less than a week ago has fewer than 168 prices, perhaps none.
    const std::vector<double> p = coin.sparkline.empty() ? std::vector<double>{coin.price} : coin.sparkline;
    // With 168 points, dayStart is 143, so the last 25 points (today's price and the 24 before it)
    // form the 24-hour window. With a single point, dayStart is 0 and the 24h change is 0.
    const size_t dayStart = p.size() > 25 ? p.size() - 25 : 0;
    const double dayAgo = p[dayStart];
    const auto [low, high] = std::minmax_element(p.begin() + static_cast<std::ptrdiff_t>(dayStart), p.end());
    const double change = round8(coin.price - dayAgo);
    // Divides by the price at the start of the window. With a price of 100 and dayAgo of 80, the
    // change is 20 and the percentage is 25.
    const double changePercent = round5((coin.price / dayAgo - 1.0) * 100.0);
    const qint64 marketCap = std::llround(coin.price * coin.circulating);
    const double fdvSupply = coin.maxSupply > 0 ? coin.maxSupply : coin.totalSupply;
    // The ATH is scaled from the higher of the current price and the 24h high. With a price of
    // 100, a high of 102 and an athFactor of 2, it is 204 and ath_change_percentage is -50.98039.
    const double ath = roundSignificant(std::max(coin.price, *high) * coin.athFactor, 6);
    const double atl = roundSignificant(coin.price * coin.atlFactor, 6);

    Json e;
    e["id"] = coin.id.toStdString();
    e["symbol"] = coin.symbol.toStdString();
    e["name"] = coin.name.toStdString();
    const QString image = baseUrl + QStringLiteral("coins/") + coin.id
        + (coin.brokenImage ? QStringLiteral("/missing-large.png") : QStringLiteral("/large.png"));
    e["image"] = image.toStdString();
    e["current_price"] = coin.price;
    e["market_cap"] = marketCap;
    // Coins with rank 0 report a null rank.
    e["market_cap_rank"] = coin.rank > 0 ? Json(coin.rank) : Json(nullptr);
    e["fully_diluted_valuation"] = fdvSupply > 0 ? Json(std::llround(coin.price * fdvSupply)) : Json(nullptr);
    e["total_volume"] = std::llround(coin.volume);
    e["high_24h"] = *high;
    e["low_24h"] = *low;
    e["price_change_24h"] = change;
    e["price_change_percentage_24h"] = changePercent;
    // Computed from the rounded market cap and yesterday's price times the current circulating
    // supply, then rounded with round2.
    e["market_cap_change_24h"] = round2(marketCap - dayAgo * coin.circulating);
    e["market_cap_change_percentage_24h"] = changePercent;
    e["circulating_supply"] = coin.circulating;
    e["total_supply"] = nullableNumber(coin.totalSupply);
    e["max_supply"] = nullableNumber(coin.maxSupply);
    e["ath"] = ath;
    e["ath_change_percentage"] = round5((coin.price / ath - 1.0) * 100.0);
    // ATH and ATL dates are counted back from `now` by the drawn day counts, so they move with the
    // request time.
    e["ath_date"] = isoDate(now.addDays(-coin.athDays)).toStdString();
    e["atl"] = atl;
    e["atl_change_percentage"] = round5((coin.price / atl - 1.0) * 100.0);
    e["atl_date"] = isoDate(now.addDays(-coin.atlDays)).toStdString();
    e["roi"] = nullptr;
    e["last_updated"] = isoDate(now.addSecs(-37)).toStdString();
    e["sparkline_in_7d"] = Json{{"price", priceList(coin.sparkline)}};
    e["price_change_percentage_24h_in_currency"] = changePercent;
    return e;
}

// Starts from listEntry so the shared fields agree with the list view, then adds the longer-period
// changes, the image set and the supply variants.
Json Market::details(const Coin &coin, const QString &baseUrl, const QDateTime &now) const
{
    const Json entry = listEntry(coin, baseUrl, now);
    const std::vector<double> p = coin.sparkline.empty() ? std::vector<double>{coin.price} : coin.sparkline;
    // The 1h change compares the price with the point just before the last one, and the 7d change
    // compares it with the first point.
    const double change1h = round5((coin.price / p[p.size() > 2 ? p.size() - 2 : 0] - 1.0) * 100.0);
    const double change7d = round5((coin.price / p[0] - 1.0) * 100.0);
    const QString imageBase = baseUrl + QStringLiteral("coins/") + coin.id + QLatin1Char('/')
        + (coin.brokenImage ? QStringLiteral("missing-") : QString());
    const qint64 marketCap = entry["market_cap"].get<qint64>();
    // Unlike listEntry, falls back to circulating supply when both max and total supply are 0, so
    // a positive price always gives a positive FDV here.
    const double fdvSupply
        = coin.maxSupply > 0 ? coin.maxSupply : (coin.totalSupply > 0 ? coin.totalSupply : coin.circulating);
    const qint64 fdv = std::llround(coin.price * fdvSupply);

    Json d;
    d["symbol"] = entry["symbol"];
    d["name"] = entry["name"];
    d["description"] = coin.description.toStdString();
    d["image"] = Json{{"thumb", (imageBase + QStringLiteral("thumb.png")).toStdString()},
                      {"small", (imageBase + QStringLiteral("small.png")).toStdString()},
                      {"large", (imageBase + QStringLiteral("large.png")).toStdString()}};
    d["current_price"] = coin.price;
    d["ath"] = entry["ath"];
    d["ath_change_percentage"] = entry["ath_change_percentage"];
    d["ath_date"] = entry["ath_date"];
    d["atl"] = entry["atl"];
    d["atl_change_percentage"] = entry["atl_change_percentage"];
    d["atl_date"] = entry["atl_date"];
    d["market_cap"] = marketCap;
    d["market_cap_rank"] = coin.rank;
    d["fully_diluted_valuation"] = fdv;
    // Rounded to two decimals, so a market cap of 900 against an FDV of 1000 gives 0.9. An FDV of
    // 0 reports 1.0.
    d["market_cap_fdv_ratio"]
        = fdv > 0 ? std::round(static_cast<double>(marketCap) / static_cast<double>(fdv) * 100.0) / 100.0 : 1.0;
    d["total_volume"] = entry["total_volume"];
    d["high_24h"] = entry["high_24h"];
    d["low_24h"] = entry["low_24h"];
    d["price_change_24h"] = entry["price_change_24h"];
    d["price_change_percentage_24h"] = entry["price_change_percentage_24h"];
    d["price_change_percentage_7d"] = change7d;
    d["price_change_percentage_14d"] = coin.change14d;
    d["price_change_percentage_30d"] = coin.change30d;
    d["price_change_percentage_60d"] = coin.change60d;
    // Coins marked young report null for the 200d and 1y changes, here and in the in-currency
    // copies below.
    d["price_change_percentage_200d"] = coin.young ? Json(nullptr) : Json(coin.change200d);
    d["price_change_percentage_1y"] = coin.young ? Json(nullptr) : Json(coin.change1y);
    d["market_cap_change_24h"] = entry["market_cap_change_24h"];
    d["market_cap_change_percentage_24h"] = entry["market_cap_change_percentage_24h"];
    d["price_change_24h_in_currency"] = entry["price_change_24h"];
    d["price_change_percentage_1h_in_currency"] = change1h;
    d["price_change_percentage_24h_in_currency"] = entry["price_change_percentage_24h"];
    d["price_change_percentage_7d_in_currency"] = change7d;
    d["price_change_percentage_14d_in_currency"] = coin.change14d;
    d["price_change_percentage_30d_in_currency"] = coin.change30d;
    d["price_change_percentage_60d_in_currency"] = coin.change60d;
    d["price_change_percentage_200d_in_currency"] = d["price_change_percentage_200d"];
    d["price_change_percentage_1y_in_currency"] = d["price_change_percentage_1y"];
    d["market_cap_change_24h_in_currency"] = entry["market_cap_change_24h"];
    d["market_cap_change_percentage_24h_in_currency"] = entry["market_cap_change_percentage_24h"];
    const double totalSupply = coin.totalSupply > 0 ? coin.totalSupply : coin.circulating;
    // For coins with supplyAsText, the total is a string with one decimal, for example
    // "21000000.0".
    d["total_supply"]
        = coin.supplyAsText ? Json(QString::number(totalSupply, 'f', 1).toStdString()) : Json(totalSupply);
    d["max_supply"] = nullableNumber(coin.maxSupply);
    d["circulating_supply"] = coin.circulating;
    d["last_updated"] = entry["last_updated"];
    d["sparkline_7d"] = Json{{"price", priceList(coin.sparkline)}};
    return d;
}

// Generates three pages of articles from a separate seed-mixed Random. An article's age, time
// offset, image variant, bare URL and null flags come from its index k, not from the random draws.
NewsFeed::NewsFeed(quint64 seed)
{
    Random random(seed ^ 0x6e657773ull);
    static const char *coinNames[] = {"Bitcoin",  "Ethereum", "Solana",   "XRP",       "Cardano", "Dogecoin",
                                      "Litecoin", "Tron",     "Polkadot", "Chainlink", "USDT",    "Avalanche"};
    static const char *templates[] = {
        "%1 climbs %2% as traders eye the next rate decision",
        "%1 slips %2% after a week of record inflows",
        "Analysts see %1 consolidating before its next move",
        "%1 developers ship an upgrade that cuts fees by %2%",
        "Exchange reserves of %1 fall to a %3 low",
        "Why long-term holders of %1 are not selling",
        "%1 network activity rises %2% in a month",
        "Regulators publish draft custody rules; %1 firms respond",
        "%1 whales moved $%2 million overnight",
        "What the latest %1 options data says about the summer",
    };
    static const char *periods[] = {"three-year", "six-month", "two-year", "record"};
    static const char *sources[]
        = {"CoinDesk", "Decrypt", "The Block", "CryptoSlate", "Bitcoinist", "NewsBTC", "Cointelegraph"};
    static const char *topicList[] = {"markets", "regulation", "defi", "mining", "nft", "stablecoins", "adoption"};
    static const char *sentiments[] = {"Positive", "Neutral", "Negative"};

    const int count = 3 * kPageSize;
    for (int k = 0; k < count; ++k) {
        Article a;
        const QString coin = QString::fromLatin1(coinNames[random.below(std::size(coinNames))]);
        // The placeholders are filled with replace rather than arg. The draws for %2 and %3 happen
        // even when a template lacks them, so every article consumes the same number of draws.
        a.title = QString::fromLatin1(templates[random.below(std::size(templates))])
                      .replace(QStringLiteral("%1"), coin)
                      .replace(QStringLiteral("%2"), QString::number(2 + random.below(40)))
                      .replace(QStringLiteral("%3"), QString::fromLatin1(periods[random.below(std::size(periods))]));
        // Runs of other characters become one dash, dashes at the ends are trimmed, and the index
        // is appended so each slug is unique. For k = 5, "Why long-term holders of Bitcoin are not
        // selling" gives "why-long-term-holders-of-bitcoin-are-not-selling-1005".
        a.slug = a.title.toLower()
                     .replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("-"))
                     .remove(QRegularExpression(QStringLiteral("(^-|-$)")))
            + QLatin1Char('-') + QString::number(1000 + k);
        a.source = QString::fromLatin1(sources[random.below(std::size(sources))]);
        a.text = QStringLiteral("%1: %2. Market participants weighed the news against the wider outlook for digital "
                                "assets.")
                     .arg(a.source, a.title);
        // A second topic is added half the time and may repeat the first.
        a.topics = {QString::fromLatin1(topicList[random.below(std::size(topicList))])};
        if (random.below(2) == 0)
            a.topics << QString::fromLatin1(topicList[random.below(std::size(topicList))]);
        // The ticker is the first three letters of the coin name in capitals, so "Bitcoin" gives
        // "BIT" and "USDT" gives "USD".
        a.tickers = {coin.left(3).toUpper()};
        a.sentiment = QString::fromLatin1(sentiments[random.below(std::size(sentiments))]);
        a.type = random.below(5) == 0 ? QStringLiteral("Video") : QStringLiteral("Article");
        // Ages grow with the square of the index: 0, 1, then 44 minutes for k = 2 and 1100 for k =
        // 10.
        a.ageMinutes = k == 0 ? 0 : (k == 1 ? 1 : static_cast<qint64>(k) * k * 11);
        static const int offsets[] = {-5, 0, 1, -4, 8, 2};
        a.offsetHours = offsets[k % std::size(offsets)];
        // Checked in order, so k = 17 (17 % 6 == 5) gets variant 1 even though other tests could
        // also apply. Articles 2 and 3 are forced to the large and huge variants.
        a.image = k % 6 == 5 ? 1 : (k % 9 == 8 ? 2 : (k % 11 == 10 ? 3 : 0));
        if (k == 2 || k == 3)
            a.image = k == 2 ? 4 : 5;
        a.bareUrl = k % 10 == 7;
        a.nullText = k % 8 == 3;
        a.nullType = k % 13 == 12;
        m_articles.push_back(std::move(a));
    }
}

// Rounds up, so the 3 * kPageSize articles give 3 pages.
int NewsFeed::pageCount() const
{
    return static_cast<int>((m_articles.size() + kPageSize - 1) / kPageSize);
}

// Page numbers start at 1, and 0 or negative numbers are served as page 1. A page past the end
// returns an empty data array but still reports total_pages.
Json NewsFeed::page(int page, const QString &baseUrl, const QDateTime &now) const
{
    Json data = Json::array();
    const size_t first = static_cast<size_t>(std::max(0, page - 1)) * kPageSize;
    for (size_t i = first; i < std::min(first + kPageSize, m_articles.size()); ++i) {
        const Article &a = m_articles[i];
        // Goes back from now by the article's age, then expresses that instant at the article's
        // fixed UTC offset.
        const QDateTime published = now.toUTC().addSecs(-a.ageMinutes * 60).toOffsetFromUtc(a.offsetHours * 3600);
        // Formats the offset as sign, two-digit hours and "00", for example -5 gives "-0500", 8
        // gives "+0800" and 0 gives "+0000".
        const QString offset = (a.offsetHours < 0 ? QStringLiteral("-") : QStringLiteral("+"))
            + QStringLiteral("%1").arg(std::abs(a.offsetHours), 2, 10, QLatin1Char('0')) + QStringLiteral("00");
        // Uses the C locale so day and month names are in English whatever the system locale is.
        const QString date = QLocale::c().toString(published, QStringLiteral("ddd, d MMM yyyy HH:mm:ss ")) + offset;

        Json e;
        const QString host = QStringLiteral("news.example.org/articles/") + a.slug;
        e["news_url"] = (a.bareUrl ? host : QStringLiteral("https://") + host).toStdString();
        // The image number in each URL is the article's index in the whole feed, not its position
        // on the page.
        switch (a.image) {
        case 1:
            e["image_url"] = (baseUrl + QStringLiteral("news/images/gone-%1.png").arg(i)).toStdString();
            break;
        case 2:
            e["image_url"] = nullptr;
            break;
        case 3:
            e["image_url"] = "";
            break;
        case 4:
            e["image_url"] = (baseUrl + QStringLiteral("news/images/large-%1.png").arg(i)).toStdString();
            break;
        case 5:
            e["image_url"] = (baseUrl + QStringLiteral("news/images/huge-%1.png").arg(i)).toStdString();
            break;
        default:
            e["image_url"] = (baseUrl + QStringLiteral("news/images/%1.png").arg(i)).toStdString();
            break;
        }
        e["title"] = a.title.toStdString();
        e["text"] = a.nullText ? Json(nullptr) : Json(a.text.toStdString());
        e["source_name"] = a.source.toStdString();
        e["date"] = date.toStdString();
        Json topics = Json::array();
        for (const QString &t : a.topics)
            topics.push_back(t.toStdString());
        e["topics"] = topics;
        e["sentiment"] = a.sentiment.toStdString();
        e["type"] = a.nullType ? Json(nullptr) : Json(a.type.toStdString());
        Json tickers = Json::array();
        for (const QString &t : a.tickers)
            tickers.push_back(t.toStdString());
        e["tickers"] = tickers;
        data.push_back(std::move(e));
    }
    return Json{{"data", data}, {"total_pages", pageCount()}};
}

} // namespace backend
