/*
 * Adds test coins to a Market and multiplies its list. Shaped coins copy the first coin's figures
 * and change only what their shape needs. Any coin already present with the same id is removed
 * first, so adding the same shape twice leaves one copy. growTo clones the existing coins in turn,
 * with renamed ids and scaled prices, until the list reaches a size. Both give new coins ranks
 * above the current highest.
 */
#include "backend_catalog.h"

#include <algorithm>

namespace backend {

namespace {

// Returns one more than the largest rank, or 1 for an empty list or one whose ranks are all at
// most zero.
int nextRank(const std::vector<Market::Coin> &coins)
{
    int rank = 0;
    for (const Market::Coin &c : coins)
        rank = std::max(rank, c.rank);
    return rank + 1;
}

} // namespace

const Market::Coin &Market::addShapedCoin(Shape shape)
{
    // Built from bitcoin's figures so that every field keeps its rules.
    Coin coin = m_coins.front();
    // The rank is taken before the old copy is removed, so a replaced shaped coin comes back with
    // a higher rank.
    coin.rank = nextRank(m_coins);
    coin.supplyAsText = false;
    coin.brokenImage = false;
    switch (shape) {
    case Shape::shortSeries:
        coin.id = QStringLiteral("shortline");
        coin.symbol = QStringLiteral("shl");
        coin.name = QStringLiteral("Shortline");
        coin.price = 2.5;
        coin.sparkline = {2.0, 2.1, 2.05, 2.2, 2.3, 2.25, 2.4, 2.35, 2.45, 2.5};
        coin.description = QStringLiteral("Shortline was listed a few hours ago.");
        break;
    case Shape::flatSeries:
        coin.id = QStringLiteral("flatline");
        coin.symbol = QStringLiteral("fla");
        coin.name = QStringLiteral("Flatline");
        coin.price = 1.0;
        coin.sparkline.assign(168, 1.0);
        coin.description = QStringLiteral("Flatline keeps one price.");
        break;
    case Shape::brokenIcon:
        coin.id = QStringLiteral("brokenpic");
        coin.symbol = QStringLiteral("bpc");
        coin.name = QStringLiteral("Brokenpic");
        coin.brokenImage = true;
        coin.description = QStringLiteral("Brokenpic has no picture to show.");
        break;
    case Shape::noPrices:
        coin.id = QStringLiteral("noprice");
        coin.symbol = QStringLiteral("npc");
        coin.name = QStringLiteral("Noprice");
        // The template's price is kept; only the price series and the description go.
        coin.sparkline.clear();
        coin.description = QString();
        break;
    case Shape::longName:
        coin.id = QStringLiteral("longname");
        coin.symbol = QStringLiteral("wstliqrestakedethereumv2bridgedpolygonpos");
        coin.name = QStringLiteral("Wrapped Staked Liquid Restaking Ethereum V2 (Bridged, Polygon PoS)");
        coin.description = QStringLiteral("A token whose name is longer than any column.");
        break;
    }
    m_coins.erase(std::remove_if(m_coins.begin(), m_coins.end(), [&coin](const Coin &c) { return c.id == coin.id; }),
                  m_coins.end());
    m_coins.push_back(std::move(coin));
    // The reference points into m_coins and lasts only until the vector next changes.
    return m_coins.back();
}

void Market::growTo(int count)
{
    const size_t known = m_coins.size();
    if (known == 0)
        return;
    int rank = nextRank(m_coins);
    // A count at or below the current size adds nothing, and a negative count counts as zero.
    for (size_t i = known; i < static_cast<size_t>(std::max(count, 0)); ++i) {
        // Only the original coins are cloned, since i % known < known. Example: with 3 coins and
        // count 5, coin 0 becomes "…-3" and coin 1 becomes "…-4".
        Coin coin = m_coins[i % known];
        const QString n = QString::number(i);
        coin.id += QLatin1Char('-') + n;
        coin.symbol += n;
        coin.name += QLatin1Char(' ') + n;
        coin.rank = rank++;
        // The factor runs from 0.5 (i % 97 == 0) to about 1.49 (i % 97 == 96), and it scales the
        // price and each series point alike.
        const double factor = 0.5 + static_cast<double>(i % 97) / 97.0;
        coin.price *= factor;
        for (double &p : coin.sparkline)
            p *= factor;
        m_coins.push_back(std::move(coin));
    }
}

} // namespace backend
