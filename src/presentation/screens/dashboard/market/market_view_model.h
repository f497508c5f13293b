#pragma once

#include "bloc/generic_bloc.h"
#include "presentation/screens/dashboard/market/coin_details_model.h"
#include "presentation/screens/dashboard/market/market_model.h"

#include <QAbstractListModel>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class Repository;

// The rows the market list shows, in the order shown. The texts of a row are
// written when a view asks for them, so a new order or a search result costs one
// reset and no formatting of rows nobody sees.
class MarketListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Held by MarketViewModel.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        NameRole,
        // The row's place in the shown list: i + 1, or n - i while reversed.
        PositionRole,
        // The symbol in capitals.
        SymbolRole,
        ImageRole,
        MarketCapTextRole,
        PriceTextRole,
        ChangeTextRole,
        FallingRole,
    };
    Q_ENUM(Role)

    explicit MarketListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_rows.size()); }
    const QList<MarketModel> &rows() const { return m_rows; }
    void setRows(QList<MarketModel> rows, bool reversed);
    // Only the numbering follows the direction.
    void setReversed(bool reversed);

signals:
    void countChanged();

private:
    QList<MarketModel> m_rows;
    bool m_reversed = false;
};

// Everything the Market page, the coin details and the price chart show: the list
// with its sort columns and search, the selected coin, its details and the chart
// series. One instance lives in the service locator until the next reset.
class MarketViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Taken from the service locator through MarketState.")
    Q_PROPERTY(MarketListModel *marketList READ marketList CONSTANT)
    Q_PROPERTY(bool hasRows READ hasRows NOTIFY marketListChanged)
    // The last load failed and no list stands: the page says it could not be loaded
    // (a pull asks again), never shows an empty market.
    Q_PROPERTY(bool loadFailed READ loadFailed NOTIFY loadFailedChanged)
    Q_PROPERTY(QStringList marketsFilters READ marketsFilters CONSTANT)
    // The filterName of the active sort column; empty in the default order.
    Q_PROPERTY(QString selectedFilter READ selectedFilter NOTIFY selectedFilterChanged)
    Q_PROPERTY(int selectedFilterIndex READ selectedFilterIndex NOTIFY selectedFilterChanged)
    Q_PROPERTY(bool isReversed READ isReversed NOTIFY isReversedChanged)
    Q_PROPERTY(bool coinSelected READ coinSelected NOTIFY selectedCoinChanged)
    Q_PROPERTY(QString selectedCoinId READ selectedCoinId NOTIFY selectedCoinChanged)
    Q_PROPERTY(QString selectedCoinName READ selectedCoinName NOTIFY selectedCoinChanged)

    Q_PROPERTY(bool hasDetails READ hasDetails NOTIFY coinDetailsChanged)
    Q_PROPERTY(QString detailsName READ detailsName NOTIFY coinDetailsChanged)
    Q_PROPERTY(QString detailsImage READ detailsImage NOTIFY coinDetailsChanged)
    Q_PROPERTY(QString detailsPriceText READ detailsPriceText NOTIFY coinDetailsChanged)
    Q_PROPERTY(QString detailsChangeText READ detailsChangeText NOTIFY coinDetailsChanged)
    Q_PROPERTY(bool detailsFalling READ detailsFalling NOTIFY coinDetailsChanged)
    // "About <name>", or empty without a description.
    Q_PROPERTY(QString aboutTitle READ aboutTitle NOTIFY coinDetailsChanged)
    // The description with its links reduced to their texts, for plain-text display.
    Q_PROPERTY(QString descriptionText READ descriptionText NOTIFY coinDetailsChanged)
    Q_PROPERTY(bool isDescriptionExpanded READ isDescriptionExpanded NOTIFY isDescriptionExpandedChanged)
    Q_PROPERTY(bool showReadMore READ showReadMore NOTIFY showReadMoreChanged)
    // One {title, value} per figure card, the title translated.
    Q_PROPERTY(QVariantList figures READ figures NOTIFY coinDetailsChanged)

    Q_PROPERTY(QStringList graphFilters READ graphFilters CONSTANT)
    Q_PROPERTY(int graphFilter READ graphFilter NOTIFY graphFilterChanged)
    Q_PROPERTY(QVariantList graphSpots READ graphSpotsVariant NOTIFY graphSpotsChanged)
    Q_PROPERTY(QString graphType READ graphType NOTIFY graphTypeChanged)
public:
    enum SortColumn { rankColumn = 0, marketCapColumn = 1, priceColumn = 2, changeColumn = 3 };

    explicit MarketViewModel(Repository *repository, QObject *parent = nullptr);

    MarketListModel *marketList() const { return m_marketList; }
    bool hasRows() const { return !m_marketListBloc.data().isEmpty(); }
    bool loadFailed() const { return m_loadFailed; }
    const QList<MarketModel> &shownRows() const { return m_marketListBloc.data(); }
    const QList<MarketModel> &allMarketList() const { return m_allMarketList; }
    QStringList marketsFilters() const { return m_marketsFilters; }
    QString selectedFilter() const;
    int selectedFilterIndex() const;
    bool isReversed() const { return m_isReversedBloc.data(); }
    bool coinSelected() const { return m_selectedCoinBloc.data().has_value(); }
    std::optional<int> selectedCoin() const { return m_selectedCoinBloc.data(); }
    QString selectedCoinId() const { return m_selectedCoinId; }
    QString selectedCoinName() const { return m_selectedCoinName; }

    const std::optional<CoinDetailsModel> &coinDetails() const { return m_coinDetailsBloc.data(); }
    bool hasDetails() const { return coinDetails().has_value(); }
    QString detailsName() const;
    QString detailsImage() const;
    QString detailsPriceText() const;
    QString detailsChangeText() const;
    bool detailsFalling() const;
    QString aboutTitle() const;
    QString descriptionText() const;
    bool isDescriptionExpanded() const { return m_isDescriptionExpandedBloc.data(); }
    bool showReadMore() const;
    QVariantList figures() const;

    QStringList graphFilters() const { return m_graphFilters; }
    int graphFilter() const { return m_graphFilterBloc.data(); }
    const std::optional<QList<QPointF>> &graphSpots() const { return m_graphSpotsBloc.data(); }
    QVariantList graphSpotsVariant() const;
    QString graphType() const { return m_graphTypeBloc.data(); }
    double getMaxX() const;
    double getMinY() const;
    double getMaxY() const;

    // The page opened: one load once the page has been built.
    Q_INVOKABLE void pageOpened();
    Q_INVOKABLE void getMarketList();
    // What an answer to the load does: with status 1 its rows in rank order become
    // the search base and the rows shown (sorted by the active column); any other
    // status changes nothing but `loadFailed` when no list stands, and a fallback for
    // no answer from the backend says so in a toast. Returns whether it was applied.
    bool applyMarketList(MarketResponse answer);
    Q_INVOKABLE void onFilterClicked(int index);
    void filterData();
    Q_INVOKABLE void searchCurrency(const QString &text);
    // A tap on the row at index of the rows shown.
    Q_INVOKABLE void selectCoin(int index);
    // The details' back arrow.
    Q_INVOKABLE void clearSelectedCoin();

    // The details view appeared: one load and the range back on "1D", once the
    // view has been built.
    Q_INVOKABLE void detailsShown();
    Q_INVOKABLE void getCoinDetails();
    Q_INVOKABLE void expandDescription();
    // A tap on range pill index.
    Q_INVOKABLE void onGraphFilterClicked(int index);
    void graphData();

    // The rows in the order of a column and direction; equal keys keep their order.
    static void sortRows(QList<MarketModel> &rows, int column, bool reversed);
    // Whether the column's rows run from the smallest value up, as sortRows orders them.
    static bool ascendingOrder(int column, bool reversed);
    Q_INVOKABLE bool sortsAscending(int column, bool reversed) const { return ascendingOrder(column, reversed); }
    // The column a filterName names: "#" exactly, the others in any letter case.
    static std::optional<int> columnOf(const QString &filterName);
    // Texts of a change in per cent: 2 decimals and "%", the minus kept.
    static QString changeText(double percent);
    // Whether the change's shortest text holds "-" (negative zero included).
    static bool isFalling(double percent);

signals:
    void marketListChanged();
    void loadFailedChanged();
    void selectedFilterChanged();
    void isReversedChanged();
    void selectedCoinChanged();
    void coinDetailsChanged();
    void isDescriptionExpandedChanged();
    void showReadMoreChanged();
    void graphFilterChanged();
    void graphSpotsChanged();
    void graphTypeChanged();
    // For tests: a list load or a details load has been applied (or dropped).
    void marketListLoaded(bool success);
    void coinDetailsLoaded(bool applied);

private:
    void showRows(QList<MarketModel> rows);
    void sortShownRows();

    QPointer<Repository> m_repository;
    GenericBloc<std::optional<int>> m_selectedCoinBloc;
    GenericBloc<bool> m_isReversedBloc;
    GenericBloc<bool> m_isDescriptionExpandedBloc;
    QList<MarketModel> m_allMarketList;
    bool m_loadFailed = false;
    GenericBloc<QList<MarketModel>> m_marketListBloc;
    GenericBloc<QString> m_graphTypeBloc;
    GenericBloc<std::optional<MarketFilterModel>> m_selectedFilterBloc;
    GenericBloc<std::optional<CoinDetailsModel>> m_coinDetailsBloc;
    GenericBloc<int> m_graphFilterBloc;
    GenericBloc<std::optional<QList<QPointF>>> m_graphSpotsBloc;
    QString m_selectedCoinId;
    QString m_selectedCoinName;
    QStringList m_marketsFilters;
    QStringList m_graphFilters;
    QList<MarketCurrenecyParameterModel> m_marketCurrencyParameters;
    // The lower-case name and symbol of each row of the search base, in its order:
    // a keystroke then compares without case-folding the whole list again.
    struct SearchKey {
        QString name;
        QString symbol;
    };
    QList<SearchKey> m_searchKeys;
    MarketListModel *m_marketList;
};

// The Market page's, the details' and the chart's way to the registered view model.
class MarketState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MarketViewModel *viewModel READ viewModel CONSTANT)
public:
    explicit MarketState(QObject *parent = nullptr);
    MarketViewModel *viewModel() const { return m_viewModel; }

private:
    QPointer<MarketViewModel> m_viewModel;
};
