/*
 * Drives the market screen. MarketViewModel loads the coin list and one coin's details through the
 * repository's customers API and keeps each piece of screen state in a bloc that emits its own
 * change signal. It feeds the shown rows into MarketListModel for QML. Loaded rows are ordered by
 * market-cap rank and kept whole in m_allMarketList. Search, sorting by a column and reversal each
 * build a new shown list, which goes through showRows to both the list model and the bloc. Opening
 * a coin fetches its details and derives the chart points, texts and figures from them.
 */
#include "presentation/screens/dashboard/market/market_view_model.h"

#include "app_shell.h"
#include "bloc/lang_cubit.h"
#include "data/repositories/repository.h"
#include "lang/localization.h"
#include "presentation/screens/dashboard/market/widgets/price_chart.h"
#include "utilities/dialog_utils.h"
#include "utilities/format_utils.h"
#include "utilities/toasts.h"

#include <QLoggingCategory>
#include <QTimer>

#include <algorithm>

Q_LOGGING_CATEGORY(lcMarket, "korvalent.market")

MarketListModel::MarketListModel(QObject *parent) : QAbstractListModel(parent) {}

int MarketListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: any valid parent has no child rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant MarketListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size())
        return {};
    const MarketModel &m = m_rows.at(index.row());
    switch (role) {
    case IdRole: return m.id;
    case NameRole: return m.name;
    // Positions count from 1 at the top, or from the row count down when reversed: with 5 rows
    // reversed, row 0 shows 5 and row 4 shows 1.
    case PositionRole: return m_reversed ? int(m_rows.size()) - index.row() : index.row() + 1;
    case SymbolRole: return m.symbol.toUpper();
    case ImageRole: return m.image;
    case MarketCapTextRole:
        return QStringLiteral("$") + Utils::formatNumberToTextIntl(Number::integer(m.marketCap));
    case PriceTextRole: return QStringLiteral("$") + Utils::formatNumberCoinPrice(Number::real(m.currentPrice));
    case ChangeTextRole: return MarketViewModel::changeText(m.priceChangePercentage24h);
    case FallingRole: return MarketViewModel::isFalling(m.priceChangePercentage24h);
    default: return {};
    }
}

QHash<int, QByteArray> MarketListModel::roleNames() const
{
    return {{IdRole, "coinId"},
            {NameRole, "name"},
            {PositionRole, "position"},
            {SymbolRole, "symbol"},
            {ImageRole, "image"},
            {MarketCapTextRole, "marketCapText"},
            {PriceTextRole, "priceText"},
            {ChangeTextRole, "changeText"},
            {FallingRole, "falling"}};
}

void MarketListModel::setRows(QList<MarketModel> rows, bool reversed)
{
    // The count is taken before the reset so countChanged fires only when the number of rows
    // differs; re-sorting the same rows emits none.
    const int before = count();
    beginResetModel();
    m_rows = std::move(rows);
    m_reversed = reversed;
    endResetModel();
    if (before != count())
        emit countChanged();
}

void MarketListModel::setReversed(bool reversed)
{
    if (reversed == m_reversed)
        return;
    m_reversed = reversed;
    // Only the position numbers depend on the flag, so a reversal refreshes PositionRole on every
    // row without a model reset.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(int(m_rows.size()) - 1), {PositionRole});
}

// The filter titles are matched by text in columnOf and the parameter titles in figures(), so
// renaming one means changing both places.
MarketViewModel::MarketViewModel(Repository *repository, QObject *parent)
    : QObject(parent),
      m_repository(repository),
      m_selectedCoinBloc(std::nullopt, [this] { emit selectedCoinChanged(); }),
      m_isReversedBloc(false, [this] { emit isReversedChanged(); }),
      m_isDescriptionExpandedBloc(false,
                                  [this] {
                                      // showReadMore reads the expanded flag, so its binding has
                                      // to be told as well.
                                      emit isDescriptionExpandedChanged();
                                      emit showReadMoreChanged();
                                  }),
      m_marketListBloc({}, [this] { emit marketListChanged(); }),
      m_graphTypeBloc(QStringLiteral("linear"), [this] { emit graphTypeChanged(); }),
      m_selectedFilterBloc(std::nullopt, [this] { emit selectedFilterChanged(); }),
      m_coinDetailsBloc(std::nullopt,
                        [this] {
                            emit coinDetailsChanged();
                            // showReadMore also reads the details' description, so a new coin
                            // re-evaluates it.
                            emit showReadMoreChanged();
                        }),
      m_graphFilterBloc(0, [this] { emit graphFilterChanged(); }),
      m_graphSpotsBloc(std::nullopt, [this] { emit graphSpotsChanged(); }),
      m_marketsFilters{QStringLiteral("#"), QStringLiteral("Market Cap"), QStringLiteral("Price (USD)"),
                       QStringLiteral("24h")},
      m_graphFilters{QStringLiteral("1D"), QStringLiteral("1W")},
      m_marketCurrencyParameters{{QStringLiteral("Market Cap")},
                                 {QStringLiteral("24h Volume")},
                                 {QStringLiteral("Circulating Supply")}},
      m_marketList(new MarketListModel(this))
{
    // The titles of the details are looked up here; a new language must reach them.
    if (LangCubit *lang = AppShell::langCubit())
        connect(lang, &LangCubit::catalogueLocaleChanged, this, &MarketViewModel::coinDetailsChanged);
}

QString MarketViewModel::selectedFilter() const
{
    const auto &f = m_selectedFilterBloc.data();
    return f ? f->filterName : QString();
}

int MarketViewModel::selectedFilterIndex() const
{
    const auto &f = m_selectedFilterBloc.data();
    // Returns -1 when no column is chosen, and also when the chosen name is not among
    // m_marketsFilters.
    return f ? int(m_marketsFilters.indexOf(f->filterName)) : -1;
}

void MarketViewModel::pageOpened()
{
    // A zero timer runs the load after the current event has been handled rather than inside the
    // page-opening call.
    QTimer::singleShot(0, this, &MarketViewModel::getMarketList);
}

void MarketViewModel::getMarketList()
{
    if (!m_repository)
        return;
    // The loading indicator shows only on a first load, while no rows are shown; a refresh of a
    // shown list runs without it.
    const int loading = m_marketListBloc.data().isEmpty() ? Utils::showLoading() : 0;
    m_repository->customersApi()->getMarketsData(this, [this, loading](MarketResponse answer) {
        // The indicator closes after the answer is applied, and marketListLoaded reports whether
        // the answer was used.
        const bool success = applyMarketList(std::move(answer));
        Utils::closeLoading(loading);
        emit marketListLoaded(success);
    });
}

bool MarketViewModel::applyMarketList(MarketResponse answer)
{
    // Any status other than 1 is a failure. The connection toast appears only when no answer came,
    // not for an error answer from the backend.
    const bool failed = answer.status != 1;
    if (failed && answer.transportFailure)
        Toasts::error(Toasts::connectionFailureText());
    // loadFailed is set only while nothing was ever loaded. A failed refresh keeps the earlier
    // list on screen without the failure state.
    const bool loadFailed = failed && m_allMarketList.isEmpty();
    if (loadFailed != m_loadFailed) {
        m_loadFailed = loadFailed;
        emit loadFailedChanged();
    }
    if (failed)
        return false;
    // A stable sort by rank keeps the backend's order among equal ranks, such as among the
    // unranked coins that all read 0.
    std::stable_sort(answer.list.begin(), answer.list.end(),
                     [](const MarketModel &a, const MarketModel &b) { return a.marketCapRank < b.marketCapRank; });
    m_allMarketList = answer.list;
    // The search keys are rebuilt in step with m_allMarketList so that index i of each names the
    // same coin; searchCurrency relies on that.
    m_searchKeys.clear();
    m_searchKeys.reserve(m_allMarketList.size());
    for (const MarketModel &m : std::as_const(m_allMarketList))
        m_searchKeys.append({m.name.toLower(), m.symbol.toLower()});
    showRows(std::move(answer.list));
    // A chosen sort column is applied again to the fresh rows, which would otherwise show in rank
    // order.
    if (m_selectedFilterBloc.data())
        filterData();
    return true;
}

std::optional<int> MarketViewModel::columnOf(const QString &filterName)
{
    // "#" is compared exactly, while the other titles are matched ignoring case.
    if (filterName == QLatin1String("#"))
        return rankColumn;
    const QString lower = filterName.toLower();
    if (lower == QLatin1String("market cap"))
        return marketCapColumn;
    if (lower == QLatin1String("price (usd)"))
        return priceColumn;
    if (lower == QLatin1String("24h"))
        return changeColumn;
    return std::nullopt;
}

bool MarketViewModel::ascendingOrder(int column, bool reversed)
{
    // Rank and cap start ascending (rank 1 first) and turn descending when reversed. Price and
    // change start descending, largest first, and turn ascending when reversed.
    return column == rankColumn || column == marketCapColumn ? !reversed : reversed;
}

void MarketViewModel::sortRows(QList<MarketModel> &rows, int column, bool reversed)
{
    // "Market Cap" orders by rank, as "#" does: the rank is the cap's order, and
    // coins without a rank (0) stay together at one end.
    const auto byRank = [](const MarketModel &a, const MarketModel &b) { return a.marketCapRank < b.marketCapRank; };
    const auto byPrice = [](const MarketModel &a, const MarketModel &b) { return a.currentPrice < b.currentPrice; };
    const auto byChange = [](const MarketModel &a, const MarketModel &b) {
        return a.priceChangePercentage24h < b.priceChangePercentage24h;
    };
    // Descending order swaps the comparison's arguments instead of reversing afterwards, so equal
    // rows keep their relative order in both directions.
    const auto sortBy = [&rows](auto less, bool ascending) {
        if (ascending)
            std::stable_sort(rows.begin(), rows.end(), less);
        else
            std::stable_sort(rows.begin(), rows.end(), [&less](const MarketModel &a, const MarketModel &b) {
                return less(b, a);
            });
    };
    switch (column) {
    case rankColumn:
    case marketCapColumn: sortBy(byRank, ascendingOrder(column, reversed)); break;
    case priceColumn: sortBy(byPrice, ascendingOrder(column, reversed)); break;
    case changeColumn: sortBy(byChange, ascendingOrder(column, reversed)); break;
    default: break;
    }
}

void MarketViewModel::onFilterClicked(int index)
{
    if (index < 0 || index >= m_marketsFilters.size())
        return;
    const QString name = m_marketsFilters.at(index);
    const auto &current = m_selectedFilterBloc.data();
    // Clicking the chosen column again flips the direction, and choosing another column starts in
    // its default direction. Both blocs are updated before sortShownRows, which reads them back.
    m_isReversedBloc.onUpdateData(current && current->filterName == name ? !isReversed() : false);
    m_selectedFilterBloc.onUpdateData(MarketFilterModel{name});
    sortShownRows();
}

void MarketViewModel::filterData()
{
    if (m_selectedFilterBloc.data())
        sortShownRows();
}

void MarketViewModel::sortShownRows()
{
    const std::optional<int> column = columnOf(selectedFilter());
    // Sorts the rows shown now, so a search result stays filtered while it is re-sorted.
    QList<MarketModel> rows = m_marketListBloc.data();
    if (column)
        sortRows(rows, *column, isReversed());
    showRows(std::move(rows));
}

void MarketViewModel::searchCurrency(const QString &text)
{
    // An empty search shows every coin in rank order, without re-applying the chosen column.
    if (text.isEmpty()) {
        showRows(m_allMarketList);
        return;
    }
    const QString needle = text.toLower();
    QList<MarketModel> rows;
    for (qsizetype i = 0; i < m_allMarketList.size(); ++i) {
        const SearchKey &key = m_searchKeys.at(i);
        // Matches a lowercased substring of the name or the symbol: "bt" finds a coin whose symbol
        // is "btc".
        if (key.name.contains(needle) || key.symbol.contains(needle))
            rows.append(m_allMarketList.at(i));
    }
    showRows(std::move(rows));
}

void MarketViewModel::showRows(QList<MarketModel> rows)
{
    // The list model gets the rows with the current direction for its positions. The bloc keeps
    // the same rows for selection and later re-sorting.
    m_marketList->setRows(rows, isReversed());
    m_marketListBloc.onUpdateData(std::move(rows));
}

void MarketViewModel::selectCoin(int index)
{
    const QList<MarketModel> &rows = m_marketListBloc.data();
    if (index < 0 || index >= rows.size())
        return;
    // The id and name are captured now, because a later search or sort can move a different coin
    // to this index.
    m_selectedCoinId = rows.at(index).id;
    m_selectedCoinName = rows.at(index).name;
    m_selectedCoinBloc.onUpdateData(index);
}

void MarketViewModel::clearSelectedCoin()
{
    m_selectedCoinBloc.onUpdateData(std::nullopt);
}

void MarketViewModel::detailsShown()
{
    // Deferred like the list load. The chart range resets to its first entry each time details
    // open.
    QTimer::singleShot(0, this, [this] {
        getCoinDetails();
        m_graphFilterBloc.onUpdateData(0);
        graphData();
    });
}

void MarketViewModel::getCoinDetails()
{
    if (!m_repository)
        return;
    const std::optional<CoinDetailsModel> &held = m_coinDetailsBloc.data();
    // A different coin clears the old details and collapses the description so the previous coin's
    // text never shows under the new one. Reopening the same coin keeps its details and refreshes
    // them without an indicator.
    const bool needLoading = !held || held->name != m_selectedCoinName;
    if (needLoading) {
        if (held)
            m_coinDetailsBloc.onUpdateData(std::nullopt);
        m_isDescriptionExpandedBloc.onUpdateData(false);
    }
    const int loading = needLoading ? Utils::showLoading() : 0;
    // The id is copied into the callback so the answer can be compared with the coin selected when
    // it arrives.
    const QString coin = m_selectedCoinId;
    m_repository->customersApi()->getCoinDetails(coin, this, [this, loading, coin](CoinDetailsResponse answer) {
        Utils::closeLoading(loading);
        // Answers are not cancelled: one that comes back after another coin was
        // opened belongs to a coin no longer shown and must not fill its details.
        if (coin != m_selectedCoinId) {
            emit coinDetailsLoaded(false);
            return;
        }
        // A status of 1 without a "list" object also counts as a failure.
        if (answer.status == 1 && answer.list)
            m_coinDetailsBloc.onUpdateData(std::move(answer.list));
        else
            Toasts::error(Localization::i18n(QStringLiteral("Something wrong happened")));
        // The chart is rebuilt after every answer for the current coin; on failure it is drawn
        // from the details still held, if any.
        graphData();
        emit coinDetailsLoaded(true);
    });
}

void MarketViewModel::expandDescription()
{
    m_isDescriptionExpandedBloc.onUpdateData(true);
}

void MarketViewModel::onGraphFilterClicked(int index)
{
    if (index < 0 || index >= m_graphFilters.size())
        return;
    m_graphFilterBloc.onUpdateData(index);
    graphData();
}

void MarketViewModel::graphData()
{
    const std::optional<CoinDetailsModel> &details = m_coinDetailsBloc.data();
    if (!details)
        return;
    // PriceChart cuts the series from the 7-day hourly prices according to the chosen range.
    QList<QPointF> points = PriceChart::series(details->sparkline7d.price, graphFilter());
    qCDebug(lcMarket).noquote() << "daySparkline length" << points.size();
    if (!PriceChart::isDay(graphFilter())) {
        for (const QPointF &p : std::as_const(points))
            qCDebug(lcMarket) << p.y();
    }
    m_graphSpotsBloc.onUpdateData(std::move(points));
}

QVariantList MarketViewModel::graphSpotsVariant() const
{
    QVariantList out;
    // Empty until points have been computed.
    if (const auto &spots = graphSpots()) {
        for (const QPointF &p : *spots)
            out.append(p);
    }
    return out;
}

double MarketViewModel::getMaxX() const
{
    return PriceChart::maxX(graphFilter());
}

double MarketViewModel::getMinY() const
{
    // With no points yet, an empty series is passed.
    return PriceChart::minY(graphSpots().value_or(QList<QPointF>()));
}

double MarketViewModel::getMaxY() const
{
    return PriceChart::maxY(graphSpots().value_or(QList<QPointF>()));
}

QString MarketViewModel::changeText(double percent)
{
    // Always two decimals and a percent sign, so 1.5 reads 1.50%.
    return Utils::fixedDecimalsText(Number::real(percent), 2) + QLatin1Char('%');
}

bool MarketViewModel::isFalling(double percent)
{
    // Decided from the formatted text rather than the value, so it follows the sign the user sees.
    return Utils::plainNumberText(Number::real(percent)).contains(QLatin1Char('-'));
}

QString MarketViewModel::detailsName() const
{
    return hasDetails() ? coinDetails()->name : QString();
}

QString MarketViewModel::detailsImage() const
{
    return hasDetails() ? coinDetails()->image.large : QString();
}

QString MarketViewModel::detailsPriceText() const
{
    return hasDetails() ? QStringLiteral("$") + Utils::plainNumberText(Number::real(coinDetails()->currentPrice))
                        : QString();
}

QString MarketViewModel::detailsChangeText() const
{
    return hasDetails() ? changeText(coinDetails()->priceChangePercentage24h) : QString();
}

bool MarketViewModel::detailsFalling() const
{
    return hasDetails() && isFalling(coinDetails()->priceChangePercentage24h);
}

QString MarketViewModel::aboutTitle() const
{
    if (!hasDetails() || coinDetails()->description.isEmpty())
        return QString();
    // A heading of its own: the settings' "About" names the app, and each language
    // places the coin's name where its grammar wants it.
    const QString marker = QStringLiteral("%s");
    // A translation without %s still names the coin, appended after a space.
    QString pattern = Localization::i18n(QStringLiteral("About %s"));
    const qsizetype at = pattern.indexOf(marker);
    if (at < 0)
        return pattern + QLatin1Char(' ') + coinDetails()->name;
    // Only the first %s is replaced.
    return pattern.replace(at, marker.size(), coinDetails()->name);
}

QString MarketViewModel::descriptionText() const
{
    // The description may hold web-link markup, which Utils::removeUrls takes out before display.
    return hasDetails() ? Utils::removeUrls(coinDetails()->description) : QString();
}

bool MarketViewModel::showReadMore() const
{
    // Shown only while the description is collapsed and there is text to expand.
    return hasDetails() && !isDescriptionExpanded() && !coinDetails()->description.isEmpty();
}

QVariantList MarketViewModel::figures() const
{
    QVariantList out;
    if (!hasDetails())
        return out;
    const CoinDetailsModel &d = *coinDetails();
    for (const MarketCurrenecyParameterModel &p : m_marketCurrencyParameters) {
        // Titles are matched lowercased to pick the value; any title other than the two dollar
        // ones shows the circulating supply.
        const QString key = p.title.toLower();
        // The cap and the volume are dollars; the supply is a number of coins.
        const QString value = key == QLatin1String("market cap")
                                  ? Utils::numberToTextFormat(Number::integer(d.marketCap))
                              : key == QLatin1String("24h volume")
                                  ? Utils::numberToTextFormat(Number::integer(d.totalVolume))
                                  : Utils::numberToShortText(Number::real(d.circulatingSupply));
        // The title is translated on every call, which is why the constructor re-emits
        // coinDetailsChanged when the language changes.
        out.append(QVariantMap{{QStringLiteral("title"), Localization::i18n(p.title)},
                               {QStringLiteral("value"), value}});
    }
    return out;
}

MarketState::MarketState(QObject *parent) : QObject(parent)
{
    // Takes the view model registered with AppShell rather than creating one of its own.
    m_viewModel = AppShell::registeredViewModel<MarketViewModel>();
}
