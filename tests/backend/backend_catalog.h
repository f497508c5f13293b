#pragma once

#include "backend_protocol.h"

#include <QDateTime>
#include <QString>

#include <vector>

namespace backend {

// A blockchain the custodial wallet settles on.
struct ChainSpec {
    QString code;       // "eth": the chain name of requests and the "coin" of a send
    QString coinAsset;  // asset key of the chain's own coin
    QString network;    // "Ethereum": also the name of the chain's coin in the wallet
    QString relName;    // "ethereum": the "blockChainRel" of user-name look-ups
    Units coinFee;      // network fee of a coin transfer, in the chain's coin
    Units tokenFee;     // network fee of a token transfer, in the chain's coin
    QString explorerTx; // block-explorer page of a transaction, the id appended
};

// One currency of every account: a chain's coin or a token on a chain.
struct AssetSpec {
    QString key;      // "usdt-trx"
    QString name;     // "USDT"
    QString coin;     // "usdt"
    QString type;     // "coin" or "token"
    QString chain;    // "trx"
    QString standard; // "TRC20"
    QString cgId;     // market id of the price: "tether"
    Units minSend;    // smallest amount sent to an outside address
    QString notes;
    // Its icon address answers 404, as a stale CDN link would.
    bool iconMissing = false;

    bool isToken() const { return type == QLatin1String("token"); }
};

const std::vector<ChainSpec> &chains();
const std::vector<AssetSpec> &assets();
const ChainSpec *findChain(const QString &code);
const AssetSpec *findAsset(const QString &key);
// The asset that a request names by its chain and, for a token, its code.
const AssetSpec *findAsset(const QString &chain, const QString &token);

// A plausible address of the chain's format; also used for outside addresses.
QString makeAddress(const QString &chain, Random &random);
QString makeTransactionId(const QString &chain, Random &random);
// The chain whose address format the text has, or an empty text.
QString chainOfAddress(const QString &address);

// The market: at least 250 coins with a 7-day hourly price list each, built
// deterministically from a seed; the wallet's dollar prices come from it.
class Market {
public:
    explicit Market(quint64 seed);

    struct Coin {
        QString id;
        QString symbol;
        QString name;
        int rank = 0; // 0: not ranked (null on the wire)
        double price = 0;
        double circulating = 0;
        double totalSupply = 0; // 0: unknown
        double maxSupply = 0;   // 0: none
        bool supplyAsText = false;
        double volume = 0;
        std::vector<double> sparkline; // 168 hourly prices, oldest first, ends at price
        double athFactor = 1;
        double atlFactor = 1;
        qint64 athDays = 0;
        qint64 atlDays = 0;
        double change14d = 0;
        double change30d = 0;
        double change60d = 0;
        double change200d = 0;
        double change1y = 0;
        bool young = false; // no 200-day and 1-year figures
        bool brokenImage = false;
        QString description;
    };

    const std::vector<Coin> &coins() const { return m_coins; }

    // Odd coins a test can add to the list (backend_market_shapes.cpp); each comes
    // after every ranked coin and is found by its name.
    enum class Shape {
        shortSeries, // 10 hourly prices: listed a few hours ago
        flatSeries,  // 168 equal prices
        brokenIcon,  // picture addresses that answer 404
        noPrices,    // an empty price list
        longName,    // a name and symbol longer than any column
    };
    const Coin &addShapedCoin(Shape shape);
    // Grows the list to count coins with made-up coins after the known ones (a
    // smaller count changes nothing), for loads of a realistic size.
    void growTo(int count);
    // By id, symbol or name, in any letter case.
    const Coin *find(const QString &key) const;
    double price(const QString &key) const;

    Json listEntry(const Coin &coin, const QString &baseUrl, const QDateTime &now) const;
    Json details(const Coin &coin, const QString &baseUrl, const QDateTime &now) const;

private:
    std::vector<Coin> m_coins;
};

// Crypto news: a few pages of articles whose ages count from the given time.
class NewsFeed {
public:
    explicit NewsFeed(quint64 seed);

    static constexpr int kPageSize = 20;
    int pageCount() const;
    Json page(int page, const QString &baseUrl, const QDateTime &now) const;

private:
    struct Article {
        QString title;
        QString slug;
        QString source;
        QString text;
        QStringList topics;
        QStringList tickers;
        QString sentiment;
        QString type;
        qint64 ageMinutes = 0;
        int offsetHours = 0;
        int image = 0; // 0 normal, 1 broken link, 2 null, 3 empty text, 4 large, 5 huge
        bool bareUrl = false;
        bool nullText = false;
        bool nullType = false;
    };
    std::vector<Article> m_articles;
};

} // namespace backend
