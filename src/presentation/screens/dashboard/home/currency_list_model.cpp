/*
 * Turns a session's currencies into formatted rows for QML. setCurrencies resets the whole model
 * with three things: the rows, the session list used to look up token network badges, and the
 * total used for portfolio shares. setHighlight records each row's highlight flag, stores the new
 * selected and hovered currencies, and signals only the rows whose flag flipped. data formats
 * every role on demand from the stored row.
 */
#include "presentation/screens/dashboard/home/currency_list_model.h"

#include "utilities/format_utils.h"

QString getNetworkImage(const QString &network, const QList<CurrencyModel> &currencies)
{
    // The comparison ignores case, so a token on network "Ethereum" matches a currency named
    // "ethereum".
    const QString wanted = network.toLower();
    for (const CurrencyModel &currency : currencies) {
        if (currency.name.toLower() == wanted)
            return currency.icon;
    }
    return currencies.isEmpty() ? QString() : currencies.first().icon;
}

QString portfolioShareText(const CurrencyModel &currency, const Number &accountValueInDollar)
{
    // Checking for a zero total first keeps the division below from running with a zero divisor.
    if (accountValueInDollar.isZero())
        return QStringLiteral("0%");
    // Computed in double; a holding worth 25 out of a total of 200 gives 12.5, shown as "12.50%".
    const double share = currency.AmountInDollar.toDouble() / accountValueInDollar.toDouble() * 100.0;
    return QString::number(share, 'f', 2) + QLatin1Char('%');
}

CurrencyListModel::CurrencyListModel(QObject *parent) : QAbstractListModel(parent) {}

void CurrencyListModel::setCurrencies(const QList<CurrencyModel> &rows, const QList<CurrencyModel> &sessionCurrencies,
                                      const Number &accountValueInDollar)
{
    beginResetModel();
    m_rows = rows;
    m_sessionCurrencies = sessionCurrencies;
    m_total = accountValueInDollar;
    endResetModel();
    emit countChanged();
}

void CurrencyListModel::setHighlight(const std::optional<CurrencyModel> &selected,
                                     const std::optional<CurrencyModel> &hovered)
{
    // Flags are captured before the new currencies are stored, so moving the hover from row 2 to
    // row 3 signals just those two rows rather than the whole table.
    QList<bool> before;
    before.reserve(m_rows.size());
    for (const CurrencyModel &c : m_rows)
        before << isHighlighted(c);
    m_selected = selected;
    m_hovered = hovered;
    for (int i = 0; i < m_rows.size(); ++i) {
        if (before[i] != isHighlighted(m_rows[i]))
            emit dataChanged(index(i), index(i), {HighlightedRole});
    }
}

bool CurrencyListModel::isHighlighted(const CurrencyModel &currency) const
{
    // Matching uses CurrencyModel equality, so every row equal to the selected or hovered currency
    // is highlighted, not just one position.
    return (m_selected && *m_selected == currency) || (m_hovered && *m_hovered == currency);
}

std::optional<CurrencyModel> CurrencyListModel::at(int row) const
{
    // Out-of-range rows give nullopt, which the home view model treats as "do nothing".
    if (row < 0 || row >= m_rows.size())
        return std::nullopt;
    return m_rows[row];
}

int CurrencyListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant CurrencyListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const CurrencyModel &c = m_rows[index.row()];
    switch (role) {
    case NameRole: return c.name;
    case CoinRole: return c.coin.toUpper();
    case IconRole: return c.icon;
    case IsTokenRole: return c.isToken();
    case NetworkRole: return c.network;
    case StandardRole: return c.standard;
    // Only tokens get a network badge; plain coins return an empty string.
    case NetworkIconRole: return c.isToken() ? getNetworkImage(c.network, m_sessionCurrencies) : QString();
    case PriceRole: return QStringLiteral("$") + Utils::formatNumberCoinPrice(c.marketPriceVsDollar);
    case BalanceRole:
        return (Utils::getBalanceFraction(c.balance, c.coin) + QLatin1Char(' ') + c.coin).toUpper();
    case FiatRole: return QStringLiteral("$") + Utils::formatNumberFiat(c.AmountInDollar) + QStringLiteral(" USD");
    case ShareRole: return portfolioShareText(c, m_total);
    case HighlightedRole: return isHighlighted(c);
    }
    return {};
}

QHash<int, QByteArray> CurrencyListModel::roleNames() const
{
    return {{NameRole, "name"},
            {CoinRole, "coin"},
            {IconRole, "icon"},
            {IsTokenRole, "isToken"},
            {NetworkRole, "network"},
            {StandardRole, "standard"},
            {NetworkIconRole, "networkIcon"},
            {PriceRole, "price"},
            {BalanceRole, "balance"},
            {FiatRole, "fiat"},
            {ShareRole, "share"},
            {HighlightedRole, "highlighted"}};
}
