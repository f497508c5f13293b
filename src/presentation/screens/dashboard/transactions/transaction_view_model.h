#pragma once

#include "bloc/generic_bloc.h"
#include "presentation/screens/dashboard/transactions/transaction_filters.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

Q_DECLARE_LOGGING_CATEGORY(lcHistory)

class HistoryHolder;
class Repository;
class TransactionViewModel;

// The rows the history table shows: the search result while the search text is
// not empty, the displayed list otherwise. Texts are made when a row is asked for,
// so a history of 50,000 rows costs only the rows in view.
class TransactionRowsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by TransactionViewModel.")
public:
    enum Role {
        TypeIconRole = Qt::UserRole + 1, // asset path of the category's icon (qrc URL)
        TypeLabelRole,                   // translated "Sent" / "Received"
        CoinIconRole,                    // icon address of the currency, or empty
        NetworkIconRole,                 // a token's network badge, empty for a coin
        AmountTextRole,                  // "+0.5 BTC", "12.5 USDT"
        DateTextRole,                    // "05 March 2024"
        HighlightedRole,
        PendingRole,
        LastRole,
        CoinCodeRole,                    // the currency's code ("ltc"), for a stand-in when its icon fails
    };

    explicit TransactionRowsModel(TransactionViewModel *owner);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void show(std::shared_ptr<const TransactionHistory> history, Rows rows);
    void highlightChanged(std::optional<int> before, std::optional<int> after);
    const Rows &rows() const { return m_rows; }
    // The history the rows are positions in (not always the loaded one: a search
    // result stays on the table across a new load).
    const std::shared_ptr<const TransactionHistory> &history() const { return m_history; }

private:
    TransactionViewModel *m_owner;
    std::shared_ptr<const TransactionHistory> m_history;
    Rows m_rows;
};

// The whole transaction history, its filters (applied and pending), the search and
// the transaction that the details dialog shows. One per service locator: the
// history page, a currency's details and a beneficiary's shared history share it.
class TransactionViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Taken from the service locator through TransactionState.")
    // The history has arrived at least once (the displayed list is not none).
    Q_PROPERTY(bool arrived READ arrived NOTIFY transactionListChanged)
    Q_PROPERTY(bool showEmptyState READ showEmptyState NOTIFY transactionListChanged)
    Q_PROPERTY(bool showTable READ showTable NOTIFY transactionListChanged)
    // No history could be loaded yet: the page says so, never that there is none.
    Q_PROPERTY(bool showLoadFailed READ showLoadFailed NOTIFY transactionListChanged)
    Q_PROPERTY(TransactionRowsModel *rows READ rows CONSTANT)
    Q_PROPERTY(int highlightedIndex READ highlightedIndexOrMinus NOTIFY highlightedIndexChanged)
    Q_PROPERTY(QString searchText READ searchText NOTIFY searchTextChanged)
    // Translated options of the type and period dialogs.
    Q_PROPERTY(QStringList transactionTypeTexts READ transactionTypeTexts CONSTANT)
    Q_PROPERTY(QStringList datePeriodTexts READ datePeriodTexts CONSTANT)
    Q_PROPERTY(int pendingTypeIndex READ pendingTypeIndex NOTIFY pendingChanged)
    Q_PROPERTY(int pendingPeriodIndex READ pendingPeriodIndex NOTIFY pendingChanged)
    // The chips.
    // Each chip: the lead text ("Transaction type: ", "Date Range: 01, March 2024")
    // and the part in semi-bold (the chosen type or period).
    Q_PROPERTY(bool typeApplied READ typeApplied NOTIFY appliedChanged)
    Q_PROPERTY(QString typeChipLead READ typeChipLead NOTIFY appliedChanged)
    Q_PROPERTY(QString typeChipValue READ typeChipValue NOTIFY appliedChanged)
    Q_PROPERTY(bool dateChipActive READ dateChipActive NOTIFY pendingChanged)
    Q_PROPERTY(QString dateChipLead READ dateChipLead NOTIFY pendingChanged)
    Q_PROPERTY(QString dateChipValue READ dateChipValue NOTIFY pendingChanged)
    Q_PROPERTY(bool currenciesApplied READ currenciesApplied NOTIFY appliedChanged)
    Q_PROPERTY(QString currencyChipLead READ currencyChipLead NOTIFY appliedChanged)
    // {icon, badge, name, code, label} of each applied currency, in the order of choice (label: currencyLabel()).
    Q_PROPERTY(QVariantList currencyChipItems READ currencyChipItems NOTIFY appliedChanged)
    // What a screen reader says after the lead: the chosen currencies' labels, in the order of choice.
    Q_PROPERTY(QString currencyChipSpoken READ currencyChipSpoken NOTIFY appliedChanged)
    // The currency dialog: {icon, badge, name, code, label, selected} of each session currency; its boxes show the label.
    Q_PROPERTY(QVariantList currencyOptions READ currencyOptions NOTIFY pendingChanged)
public:
    static constexpr int kNone = TransactionFilters::kNone;
    // A replaced history of this many transactions gives its memory back to the system.
    static constexpr qsizetype kLargeHistory = 5000;

    explicit TransactionViewModel(Repository *repository, QObject *parent = nullptr);
    ~TransactionViewModel() override;

    // The current local time for the period filters; tests pin it.
    void setNow(std::function<QDateTime()> now) { m_now = std::move(now); }
    // The session's currency list; by default the session holder's.
    void setCurrencies(std::function<std::shared_ptr<const Session>()> session) { m_session = std::move(session); }
    std::shared_ptr<const Session> session() const;

    // Loading. Returns at once; reapplyFilters re-runs the applied filters on the
    // new list. The loading dialog opens only while nothing is displayed yet.
    Q_INVOKABLE void getTransactions(bool reapplyFilters);
    bool loading() const { return m_inFlight > 0; }
    // One answer of the history request, as the load applies it.
    void applyAnswer(TransactionResponseModel answer, bool reapplyFilters);

    // The details dialog's transaction and its session currency, set by whoever
    // opens TransactionDetails (the history page, a currency's details, a
    // beneficiary's shared history) just before it opens.
    void setCurrencyTransactionModel(const TransactionsModel &transaction) { m_currencyTransaction = transaction; }
    const std::optional<TransactionsModel> &currencyTransactionModel() const { return m_currencyTransaction; }
    void setSelectedCurrency(const CurrencyModel &currency) { m_selectedCurrency = currency; }
    const std::optional<CurrencyModel> &selectedCurrency() const { return m_selectedCurrency; }

    // The one history every opener of the details shares: the registered view
    // model, stored in the history holder for the dashboard; null without the shell.
    static TransactionViewModel *shared();
    // Shows a transaction of its session currency in the details dialog.
    void showDetails(const TransactionsModel &transaction, const CurrencyModel &currency);
    // Makes the history when the holder's load or details are asked and there is
    // none, and serves them while the context lives. The dashboard installs it: the
    // screens that ask know only the holder.
    static void serve(HistoryHolder *holder, QObject *context);

    // The loaded list (a beneficiary's shared history picks from it); empty before the first answer.
    const QList<TransactionsModel> &allTransactionList() const;
    // The displayed list: none before the first answer.
    std::optional<QList<TransactionsModel>> transactionList() const;
    std::optional<QList<TransactionsModel>> searchTransactionList() const;

    // A history row: finds its currency, highlights it and opens the details; false
    // when no session currency matches (nothing opens).
    Q_INVOKABLE bool openDetails(int row);
    // Publishes none as the highlight (the details dialog's close icon).
    Q_INVOKABLE void clearHighlight();
    std::optional<int> highlightedIndex() const { return m_highlightedIndex.data(); }
    // The session currency of a history transaction, as the row's tap finds it.
    static std::optional<CurrencyModel> currencyOf(const TransactionsModel &transaction,
                                                   const QList<CurrencyModel> &currencies);

    // Search.
    Q_INVOKABLE void searchTransaction(const QString &query);
    QString searchText() const { return m_searchText; }
    // The page opens with an empty search field; the table shows the displayed list.
    void resetSearchText();

    // Editing the pending values (the dialogs).
    Q_INVOKABLE void transactionTypeFilter(int index);
    Q_INVOKABLE void transactionDatePeriodFilter(int index);
    // The picker's selection: an invalid end while only the first day is picked.
    Q_INVOKABLE void setPendingRange(const QDate &start, const QDate &end);
    void transactionStartAndEndDateFilter();
    Q_INVOKABLE void transactionSelectedCurrenciesFilter(int sessionIndex);
    void transactionSelectedCurrenciesFilter(const CurrencyRef &currency);
    Q_INVOKABLE void onFilterApplied(bool apply);
    // The filter bar came into view: the pending values start as the applied ones.
    Q_INVOKABLE void startEditing();
    Q_INVOKABLE void clearTypeFilter();
    Q_INVOKABLE void clearDateFilters();
    Q_INVOKABLE void clearCurrencyFilter();
    // What each dialog's close icon does before the dialog goes.
    Q_INVOKABLE void closeTypeDialog();
    Q_INVOKABLE void closeDateDialog();
    Q_INVOKABLE void closeCurrencyDialog();

    // The filter dialogs (over the dashboard, dimmed, not closed by a tap outside).
    enum class FilterDialog { Type, DateRange, Currency };
    Q_ENUM(FilterDialog)
    static QUrl filterDialogSource(FilterDialog dialog);
    Q_INVOKABLE int openFilterDialog(TransactionViewModel::FilterDialog dialog);
    // The table's height: a share of the window's (70 % from 1260 high, else 65 %
    // on a desktop-sized window and 53 % below it).
    Q_INVOKABLE static qreal tableHeight(qreal windowHeight, bool desktop);
    // A dialog closing itself by its handle.
    Q_INVOKABLE bool closeDialog(int handle);

    // Look-ups shared with the other screens that show transactions.
    static QString getNetworkImage(const QString &network, const QList<CurrencyModel> &currencies);
    static QString getCoinImage(const QString &coin, const QList<CurrencyModel> &currencies);
    // How the currency filter names a currency: a token with its network after its
    // name, so that one token kept on two chains reads as two ("USDT (ETH)", "USDT (TRX)").
    static QString currencyLabel(const CurrencyModel &currency);
    Q_INVOKABLE static QString getCategoryText(const QString &category);
    Q_INVOKABLE static QString transactionImageText(const QString &category);
    // Backend links are opened only as https addresses with a host.
    static bool isSafeLink(const QString &address);

    const AppliedFilters &applied() const { return m_applied; }
    const AppliedFilters &pending() const { return m_pending; }

    TransactionRowsModel *rows() const { return m_rows; }
    bool arrived() const { return m_displayed.has_value(); }
    bool showEmptyState() const;
    bool showTable() const;
    bool showLoadFailed() const { return m_loadFailed; }
    int highlightedIndexOrMinus() const { return m_highlightedIndex.data().value_or(-1); }
    QStringList transactionTypeTexts() const;
    QStringList datePeriodTexts() const;
    int pendingTypeIndex() const { return m_pending.typeIndex; }
    int pendingPeriodIndex() const { return m_pending.periodIndex; }
    bool typeApplied() const { return m_applied.typeIndex != kNone; }
    QString typeChipLead() const;
    QString typeChipValue() const;
    bool dateChipActive() const { return m_pending.startDate || m_pending.periodIndex != kNone; }
    QString dateChipLead() const;
    QString dateChipValue() const;
    bool currenciesApplied() const { return !m_applied.currencies.isEmpty(); }
    QString currencyChipLead() const;
    QVariantList currencyChipItems() const;
    QString currencyChipSpoken() const;
    QVariantList currencyOptions() const;

    // Row texts (the rows model asks).
    QVariant rowData(const TransactionsModel &transaction, int role) const;

signals:
    void transactionListChanged();
    void searchResultChanged();
    void highlightedIndexChanged();
    void searchTextChanged();
    void pendingChanged();
    void appliedChanged();
    // An answer was applied (tests and the page wait on it).
    void historyLoaded();
    // A row opened the details dialog.
    void detailsRequested();

private:
    void publishDisplayed(Rows rows);
    // What the screens that share the history read of it.
    void publishToHolder();
    void refreshTable();
    QString dateText(const QDateTime &dt, const QString &pattern) const;
    QVariantMap currencyItem(const CurrencyModel &currency, const QList<CurrencyModel> &all) const;

    Repository *m_repository;
    QPointer<HistoryHolder> m_holder;
    std::function<QDateTime()> m_now;
    std::function<std::shared_ptr<const Session>()> m_session;
    TransactionRowsModel *m_rows;

    std::shared_ptr<const TransactionHistory> m_history;
    std::optional<Rows> m_displayed;
    // The search result stays on the table across a new load (until the search text
    // changes), so it holds the history its positions are in, not the loaded one.
    struct SearchResult {
        std::shared_ptr<const TransactionHistory> history;
        Rows rows;
    };
    std::optional<SearchResult> m_searchResult;
    GenericBloc<std::optional<int>> m_highlightedIndex;
    QString m_searchText;
    AppliedFilters m_applied;
    AppliedFilters m_pending;
    std::optional<TransactionsModel> m_currencyTransaction;
    std::optional<CurrencyModel> m_selectedCurrency;
    int m_inFlight = 0;
    bool m_loaded = false;
    // Loads failed and none has succeeded.
    bool m_loadFailed = false;
};

// The history page's companion: registers the view model when it is the first to
// need it, hands it to the dashboard, and starts the load once the page is built.
class TransactionsPageState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(TransactionViewModel *viewModel READ viewModel CONSTANT)
public:
    explicit TransactionsPageState(QObject *parent = nullptr);
    // The page closed: the parser kept for the next history goes with it.
    ~TransactionsPageState() override;
    TransactionViewModel *viewModel() const { return m_viewModel; }

private:
    QPointer<TransactionViewModel> m_viewModel;
};

// The history dialogs' way to the registered view model (registering it when it is
// the first to need it).
class TransactionState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(TransactionViewModel *viewModel READ viewModel CONSTANT)
public:
    explicit TransactionState(QObject *parent = nullptr);
    TransactionViewModel *viewModel() const { return m_viewModel; }

private:
    QPointer<TransactionViewModel> m_viewModel;
};
