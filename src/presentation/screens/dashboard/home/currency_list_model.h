#pragma once

#include "data/models/currency_model.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

// The icon address of the first currency whose name, lower-cased, is the network's
// name, lower-cased, or of the list's first currency when none is; it draws the
// network badge on a token's icon. The empty text for an empty list.
QString getNetworkImage(const QString &network, const QList<CurrencyModel> &currencies);

// The share of the total a currency's worth is, as the home table shows it:
// "0%" when the total is 0, otherwise the percentage with exactly two decimals.
QString portfolioShareText(const CurrencyModel &currency, const Number &accountValueInDollar);

// The currencies of the session as rows: what the home table and the currency
// choice show of each, already formatted. The rows keep the order they were given.
class CurrencyListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by its view model")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Roles {
        NameRole = Qt::UserRole + 1,
        CoinRole,        // the coin code in capitals
        IconRole,
        IsTokenRole,
        NetworkRole,
        StandardRole,
        NetworkIconRole,
        PriceRole,       // "$" and the coin price
        BalanceRole,     // balance, a blank and the coin code, in capitals
        FiatRole,        // "$", the fiat worth and " USD"
        ShareRole,       // the portfolio share
        HighlightedRole, // selected or under the pointer
    };

    explicit CurrencyListModel(QObject *parent = nullptr);

    // The rows, the session's whole list (for the network badges) and its total.
    void setCurrencies(const QList<CurrencyModel> &rows, const QList<CurrencyModel> &sessionCurrencies,
                       const Number &accountValueInDollar);
    void setHighlight(const std::optional<CurrencyModel> &selected, const std::optional<CurrencyModel> &hovered);

    const QList<CurrencyModel> &currencies() const { return m_rows; }
    std::optional<CurrencyModel> at(int row) const;
    int count() const { return int(m_rows.size()); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    bool isHighlighted(const CurrencyModel &currency) const;

    QList<CurrencyModel> m_rows;
    QList<CurrencyModel> m_sessionCurrencies;
    Number m_total = Number::integer(0);
    std::optional<CurrencyModel> m_selected;
    std::optional<CurrencyModel> m_hovered;
};
