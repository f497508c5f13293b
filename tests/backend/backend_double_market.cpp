/*
 * Forwards the test double's market set-up to the shared state's market: it adds a coin of a
 * chosen shape and returns its id, grows the coin list to a size, and reads the size back.
 */
#include "backend_double.h"
#include "backend_state.h"

QString BackendDouble::addMarketCoin(MarketCoin shape)
{
    using Shape = backend::Market::Shape;
    // Any value that none of the first four tests match, noPrices included, falls through to
    // Shape::noPrices.
    const Shape s = shape == MarketCoin::shortSeries ? Shape::shortSeries
                    : shape == MarketCoin::flatSeries ? Shape::flatSeries
                    : shape == MarketCoin::brokenIcon ? Shape::brokenIcon
                    : shape == MarketCoin::longName   ? Shape::longName
                                                      : Shape::noPrices;
    return m_state->market().addShapedCoin(s).id;
}

void BackendDouble::setMarketSize(int coins)
{
    m_state->market().growTo(coins);
}

int BackendDouble::marketSize() const
{
    return static_cast<int>(m_state->market().coins().size());
}
