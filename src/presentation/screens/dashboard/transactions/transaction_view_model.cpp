/*
 * Loads the transaction history through the customers API, keeps it as a shared
 * TransactionHistory, and publishes the filtered rows to a list model for the page and to a
 * HistoryHolder for other screens. Filter edits change a pending set built with replacing and
 * without; closing a dialog copies the pending set to the applied one, and the applied set is what
 * TransactionFilters::apply reads. A load ends in applyAnswer, which replaces the history and
 * either reapplies the filters or shows everything. publishDisplayed then refreshes the table, the
 * holder and the signals in that order. A search narrows the displayed rows and keeps its own
 * history pointer, so its rows stay valid after a reload replaces m_history.
 */
#include "presentation/screens/dashboard/transactions/transaction_view_model.h"

#include "app_shell.h"
#include "bloc/session_cubit.h"
#include "data/api/customers_api.h"
#include "data/repositories/repository.h"
#include "lang/localization.h"
#include "presentation/routes/app_router.h"
#include "presentation/screens/dashboard/dashboard_dialogs.h"
#include "shared_holders.h"
#include "utilities/dialog_utils.h"
#include "utilities/format_utils.h"
#include "utilities/toasts.h"

#include <QLocale>
#include <QLoggingCategory>
#include <QTimer>

#include <cmath>

Q_LOGGING_CATEGORY(lcHistory, "korvalent.history")

namespace {

// Integers are negated when negative. The qint64 minimum has no positive counterpart and is
// returned as it is. Reals go through fabs. Example: -5 gives 5.
Number absolute(const Number &n)
{
    if (n.isInteger())
        return n.toInteger() < 0 && n.toInteger() != std::numeric_limits<qint64>::min() ? Number::integer(-n.toInteger())
                                                                                       : n;
    return Number::real(std::fabs(n.toDouble()));
}

// A fixed US English locale keeps month names in English whatever the app's locale is.
QString englishDate(const QDateTime &dt, const QString &pattern)
{
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english.toString(dt, pattern);
}

QString assetUrl(const QString &path)
{
    return QStringLiteral("qrc:/") + path;
}

// Keeps the entries whose type is not listed, in order, sharing the same entry objects.
FilterEntries without(const FilterEntries &entries, std::initializer_list<FilterType> kinds)
{
    FilterEntries out;
    for (const auto &e : entries)
        if (std::find(kinds.begin(), kinds.end(), e->filterType) == kinds.end())
            out.append(e);
    return out;
}

// The pending list with each entry that `replaces` picks swapped for a fresh one,
// in its place; with none to swap, the fresh entry goes at the end when `append`.
FilterEntries replacing(const FilterEntries &entries, const std::function<bool(const FilterModel &)> &replaces,
                        const std::function<std::shared_ptr<const FilterModel>()> &make, bool append = true)
{
    FilterEntries out;
    bool replaced = false;
    for (const auto &e : entries) {
        if (replaces(*e)) {
            // make() runs once per matching entry, so each swapped entry is a new object.
            out.append(make());
            replaced = true;
        } else {
            out.append(e);
        }
    }
    // The currency filter passes append false when its selection became empty, so no empty
    // currency entry is added.
    if (!replaced && append)
        out.append(make());
    return out;
}

} // namespace

// Parented to the owner, so the owner's destruction deletes the model.
TransactionRowsModel::TransactionRowsModel(TransactionViewModel *owner) : QAbstractListModel(owner), m_owner(owner) {}

int TransactionRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QHash<int, QByteArray> TransactionRowsModel::roleNames() const
{
    return {{TypeIconRole, "typeIcon"},       {TypeLabelRole, "typeLabel"},     {CoinIconRole, "coinIcon"},
            {NetworkIconRole, "networkIcon"}, {AmountTextRole, "amountText"},   {DateTextRole, "dateText"},
            {HighlightedRole, "highlighted"}, {PendingRole, "pending"},         {LastRole, "last"},
            {CoinCodeRole, "coinCode"}};
}

// Rows past the end, or a model with no history yet, give an invalid variant. The highlighted and
// last roles depend only on the row's position. Every other role is built by the owner from the
// record at that position.
QVariant TransactionRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size()) || !m_history)
        return {};
    switch (role) {
    case HighlightedRole: return m_owner->highlightedIndex() == index.row();
    case LastRole: return index.row() == int(m_rows.size()) - 1;
    default: return m_owner->rowData(m_history->at(m_rows[size_t(index.row())]), role);
    }
}

// A full reset, because both the history and the row positions may change together. Holding the
// shared history keeps the rows valid after the view model swaps in a new one.
void TransactionRowsModel::show(std::shared_ptr<const TransactionHistory> history, Rows rows)
{
    beginResetModel();
    m_history = std::move(history);
    m_rows = std::move(rows);
    endResetModel();
}

// Only the old and new highlighted rows are refreshed, and either is skipped if the table has
// since become too short to hold it.
void TransactionRowsModel::highlightChanged(std::optional<int> before, std::optional<int> after)
{
    for (const std::optional<int> &row : {before, after}) {
        if (row && *row >= 0 && *row < int(m_rows.size()))
            emit dataChanged(index(*row), index(*row), {HighlightedRole});
    }
}

// The clock and the session are reached through stored callables. By default they are the current
// local time and the session cubit's session, or null when there is no cubit.
TransactionViewModel::TransactionViewModel(Repository *repository, QObject *parent)
    : QObject(parent), m_repository(repository), m_now([] { return QDateTime::currentDateTime(); }),
      m_session([]() -> std::shared_ptr<const Session> {
          SessionCubit *cubit = AppShell::sessionCubit();
          return cubit ? cubit->sessionPtr() : nullptr;
      }),
      m_rows(new TransactionRowsModel(this)), m_history(std::make_shared<TransactionHistory>())
{
    m_holder = AppShell::registeredHolder<HistoryHolder>();
    // Another screen that may have changed the history (a send of unknown outcome)
    // asks for a reload; a load already on its way is that reload.
    connect(m_holder, &HistoryHolder::reloadRequested, this, [this] {
        if (!loading())
            getTransactions(true);
    });
    std::optional<int> previous;
    // previous lives in the mutable lambda, so each notification knows which row to un-highlight.
    m_highlightedIndex.listen([this, previous](const auto &state) mutable {
        m_rows->highlightChanged(previous, state.data);
        previous = state.data;
        emit highlightedIndexChanged();
    });
}

TransactionViewModel::~TransactionViewModel() = default;

std::shared_ptr<const Session> TransactionViewModel::session() const
{
    // With no session provider set, there is no session.
    return m_session ? m_session() : nullptr;
}

void TransactionViewModel::getTransactions(bool reapplyFilters)
{
    // The loading dialog appears only while there is nothing to show. A reload of a visible list
    // runs without blocking the page.
    const bool opensDialog = !m_displayed || m_displayed->empty();
    const int dialog = opensDialog ? Utils::showLoading() : 0;
    ++m_inFlight;
    CustomersApi *api = m_repository ? m_repository->customersApi() : nullptr;
    // With no API the counter is restored and the dialog closed, so the page does not wait
    // forever.
    if (!api) {
        --m_inFlight;
        if (opensDialog)
            Utils::closeLoading(dialog);
        return;
    }
    api->getAllCurrenciesTransaction(this, [this, reapplyFilters, opensDialog, dialog](TransactionResponseModel answer) {
        --m_inFlight;
        applyAnswer(std::move(answer), reapplyFilters);
        // With no other load on its way, what the reader keeps for a next large answer
        // (its parser, the pages of the list just replaced) goes now, while the page is
        // busy with this one: given back seconds later, its freeing was the only work
        // of a page otherwise at rest (some 0.05 CPU s in the 10 s after it showed).
        if (m_inFlight == 0)
            JsonText::releaseDecodingMemory();
        if (opensDialog)
            Utils::closeLoading(dialog);
        emit historyLoaded();
        if (m_holder)
            m_holder->answerApplied();
    });
}

void TransactionViewModel::applyAnswer(TransactionResponseModel answer, bool reapplyFilters)
{
    // Any failure kind leaves m_history and m_displayed untouched.
    if (answer.failure != TransactionResponseModel::Failure::None) {
        // The list already shown stays; an account is never shown as having no
        // transactions because one request failed.
        qCWarning(lcHistory) << "history request failed; keeping" << m_history->size() << "transactions";
        // On the first failure before any success, the current rows are published once (an empty
        // list if there were none), so the page leaves its loading state. m_loadFailed then keeps
        // the empty state hidden.
        if (!m_loaded && !m_loadFailed) {
            m_loadFailed = true;
            publishDisplayed(m_displayed.value_or(Rows()));
        }
        Toasts::error(Localization::i18n(answer.failure == TransactionResponseModel::Failure::NoAnswer
                                                     ? QStringLiteral("Please check your connection and try again.")
                                                     : QStringLiteral("Something went wrong")));
        return;
    }
    // The old size is taken before replacement, because the memory release below depends on
    // whether either list was large.
    const qsizetype previous = m_history->size();
    m_loaded = true;
    m_loadFailed = false;
    // The old history lives on while the rows model or a search result still shares it.
    m_history = std::make_shared<TransactionHistory>(std::move(answer.list));
    // Reapplying uses the applied filters only; pending edits are not applied.
    if (reapplyFilters)
        onFilterApplied(false);
    else
        publishDisplayed(TransactionFilters::all(*m_history));
    // The holder lets go of the previous list before its memory is given back.
    publishToHolder();
    // The table has let go of the previous list by now; its pages go back with the
    // parser kept for a reload. A first large list replaces none, but its answer came
    // through blocks of the network thread's own arena, freed by now, whose pages
    // stayed with the process until some later trim (up to 8 MB in some first opens).
    if (previous >= kLargeHistory || m_history->size() >= kLargeHistory)
        JsonText::releaseFreedMemoryWithParser();
}

const QList<TransactionsModel> &TransactionViewModel::allTransactionList() const
{
    return m_history->list();
}

namespace {
// Copies the records at the given positions into a new list, in the order of rows.
QList<TransactionsModel> pick(const TransactionHistory &history, const Rows &rows)
{
    QList<TransactionsModel> out;
    out.reserve(qsizetype(rows.size()));
    for (const int row : rows)
        out.append(history.at(row));
    return out;
}
} // namespace

std::optional<QList<TransactionsModel>> TransactionViewModel::transactionList() const
{
    if (!m_displayed)
        return std::nullopt;
    // Null until rows have been published at least once.
    return pick(*m_history, *m_displayed);
}

std::optional<QList<TransactionsModel>> TransactionViewModel::searchTransactionList() const
{
    if (!m_searchResult)
        return std::nullopt;
    // Uses the search result's own history, which matches its rows even after a reload.
    return pick(*m_searchResult->history, m_searchResult->rows);
}

// The table is refreshed before the holder and listeners hear of the change, so they see matching
// rows.
void TransactionViewModel::publishDisplayed(Rows rows)
{
    m_displayed = std::move(rows);
    refreshTable();
    publishToHolder();
    emit transactionListChanged();
}

void TransactionViewModel::publishToHolder()
{
    // Publishes the whole history, not the filtered rows, or nullopt when arrived() is false.
    if (m_holder)
        m_holder->publish(arrived() ? std::optional<QList<TransactionsModel>>(m_history->list()) : std::nullopt);
}

void TransactionViewModel::refreshTable()
{
    // With no search text the table shows the displayed rows. With text and a result it shows the
    // result. With text and no result yet, for example a search typed before any list arrived, it
    // shows nothing.
    if (m_searchText.isEmpty())
        m_rows->show(m_history, m_displayed ? *m_displayed : Rows());
    else if (m_searchResult)
        m_rows->show(m_searchResult->history, m_searchResult->rows);
    else
        m_rows->show(m_history, Rows());
}

bool TransactionViewModel::showEmptyState() const
{
    // True only when a loaded list shows no rows, no filter is applied and no load has failed.
    return !m_loadFailed && m_displayed && m_displayed->empty() && m_applied.entries.isEmpty();
}

bool TransactionViewModel::showTable() const
{
    // Applied filters keep the table visible even when they match nothing.
    return (m_displayed && !m_displayed->empty()) || !m_applied.entries.isEmpty();
}

// Tokens match on code, ignoring case, and on the exact network; the loop does not stop early, so
// the last match wins. Other records match on currency name first, then on the currency code
// against the record's coin name.
std::optional<CurrencyModel> TransactionViewModel::currencyOf(const TransactionsModel &t,
                                                              const QList<CurrencyModel> &currencies)
{
    std::optional<CurrencyModel> found;
    if (t.assetType == QLatin1String("token")) {
        for (const CurrencyModel &c : currencies)
            if (c.coin.compare(t.currency, Qt::CaseInsensitive) == 0 && c.network == t.assetNetwork)
                found = c;
        return found;
    }
    for (const CurrencyModel &c : currencies)
        if (c.name.compare(t.coinName, Qt::CaseInsensitive) == 0)
            return c;
    for (const CurrencyModel &c : currencies)
        if (c.coin.compare(t.coinName, Qt::CaseInsensitive) == 0)
            return c;
    return std::nullopt;
}

// Each call binds the holder to the view model, so the holder's requests reach whichever view
// model is registered.
TransactionViewModel *TransactionViewModel::shared()
{
    TransactionViewModel *viewModel = AppShell::registeredViewModel<TransactionViewModel>();
    if (viewModel && viewModel->m_holder)
        viewModel->m_holder->setViewModel(viewModel);
    return viewModel;
}

void TransactionViewModel::showDetails(const TransactionsModel &transaction, const CurrencyModel &currency)
{
    m_currencyTransaction = transaction;
    m_selectedCurrency = currency;
    DashboardDialogs::openDialog(DashboardDialogs::TransactionDetails);
}

// The connections last as long as context. A load is skipped while one is already running.
void TransactionViewModel::serve(HistoryHolder *holder, QObject *context)
{
    if (!holder || !context)
        return;
    // A beneficiary's shared history, or a currency's details opening a transaction,
    // ask through the holder; the history is made for them when there is none.
    QObject::connect(holder, &HistoryHolder::loadRequested, context, [] {
        TransactionViewModel *viewModel = shared();
        if (viewModel && !viewModel->loading())
            viewModel->getTransactions(false);
    });
    QObject::connect(holder, &HistoryHolder::detailsRequested, context,
                     [](const TransactionsModel &transaction, const CurrencyModel &currency) {
                         if (TransactionViewModel *viewModel = shared())
                             viewModel->showDetails(transaction, currency);
                     });
}

// row is a position in the table as shown, which is the search result when one is active. The
// record is stored before the currency is found, but the highlight and dialog happen only when a
// currency matches.
bool TransactionViewModel::openDetails(int row)
{
    const Rows &rows = m_rows->rows();
    if (row < 0 || row >= int(rows.size()))
        return false;
    const TransactionsModel &t = m_rows->history()->at(rows[size_t(row)]);
    m_currencyTransaction = t;
    const std::shared_ptr<const Session> s = session();
    // Without a session there are no currencies to match, so the details do not open.
    const std::optional<CurrencyModel> currency = currencyOf(t, s ? s->currencyList : QList<CurrencyModel>());
    if (!currency)
        return false;
    m_selectedCurrency = currency;
    m_highlightedIndex.onUpdateData(row);
    DashboardDialogs::openDialog(DashboardDialogs::TransactionDetails);
    emit detailsRequested();
    return true;
}

void TransactionViewModel::clearHighlight()
{
    m_highlightedIndex.onUpdateData(std::nullopt);
}

// The search text is updated even before a list arrives. The search itself waits for displayed
// rows and runs over them, not over the whole history.
void TransactionViewModel::searchTransaction(const QString &query)
{
    if (m_searchText != query) {
        m_searchText = query;
        emit searchTextChanged();
    }
    if (!m_displayed)
        return;
    if (!query.isEmpty()) {
        // The result keeps m_history, so the rows it holds index the history they were computed
        // against.
        m_searchResult = SearchResult{m_history, TransactionFilters::search(*m_history, *m_displayed, query)};
        refreshTable();
        emit searchResultChanged();
        return;
    }
    // An empty query restores the table. With applied filters the displayed rows are republished
    // and then recomputed from the applied set; without filters every row is shown.
    if (!m_applied.entries.isEmpty()) {
        publishDisplayed(*m_displayed);
        onFilterApplied(false);
    } else {
        publishDisplayed(TransactionFilters::all(*m_history));
    }
}

void TransactionViewModel::resetSearchText()
{
    m_searchText.clear();
    // With the text empty the table shows the displayed list and the next keystroke
    // searches afresh; an old result would only keep an earlier history in memory.
    m_searchResult.reset();
    emit searchTextChanged();
    refreshTable();
}

// Only the pending set changes; an out-of-range index is ignored. A type entry with text is
// swapped, otherwise one is appended.
void TransactionViewModel::transactionTypeFilter(int index)
{
    if (index < 0 || index >= TransactionFilters::transactionTypes().size())
        return;
    m_pending.typeIndex = index;
    const QString text = TransactionFilters::transactionTypes().at(index);
    m_pending.entries = replacing(
        m_pending.entries, [](const FilterModel &e) { return e.filterType == FilterType::transactionType && e.typeText; },
        [&text] {
            auto entry = std::make_shared<FilterModel>();
            entry->filterType = FilterType::transactionType;
            entry->typeText = text;
            return std::shared_ptr<const FilterModel>(entry);
        });
    emit pendingChanged();
}

void TransactionViewModel::transactionDatePeriodFilter(int index)
{
    if (index < 0 || index >= TransactionFilters::datePeriods().size())
        return;
    m_pending.periodIndex = index;
    // The stored text is lower-cased, for example "last month". apply reads periodIndex rather
    // than this text.
    const QString text = TransactionFilters::datePeriods().at(index).toLower();
    m_pending.entries = replacing(
        m_pending.entries, [](const FilterModel &e) { return e.filterType == FilterType::datePeriod && e.periodText; },
        [&text] {
            auto entry = std::make_shared<FilterModel>();
            entry->filterType = FilterType::datePeriod;
            entry->periodText = text;
            return std::shared_ptr<const FilterModel>(entry);
        });
    emit pendingChanged();
}

void TransactionViewModel::setPendingRange(const QDate &start, const QDate &end)
{
    // Each valid date becomes the start of that day in local time. An invalid date clears that end
    // of the range.
    m_pending.startDate = start.isValid() ? std::optional<QDateTime>(start.startOfDay()) : std::nullopt;
    m_pending.endDate = end.isValid() ? std::optional<QDateTime>(end.startOfDay()) : std::nullopt;
    transactionStartAndEndDateFilter();
}

void TransactionViewModel::transactionStartAndEndDateFilter()
{
    // An entry holding both dates is swapped for one carrying the current pending dates. Otherwise
    // a new entry is appended.
    m_pending.entries = replacing(
        m_pending.entries,
        [](const FilterModel &e) { return e.filterType == FilterType::startAndEndDate && e.startDate && e.endDate; },
        [this] {
            auto entry = std::make_shared<FilterModel>();
            entry->filterType = FilterType::startAndEndDate;
            entry->startDate = m_pending.startDate;
            entry->endDate = m_pending.endDate;
            return std::shared_ptr<const FilterModel>(entry);
        });
    emit pendingChanged();
}

void TransactionViewModel::transactionSelectedCurrenciesFilter(int sessionIndex)
{
    const std::shared_ptr<const Session> s = session();
    // The index is checked against the current session and then tied to that session through
    // CurrencyRef.
    if (!s || sessionIndex < 0 || sessionIndex >= s->currencyList.size())
        return;
    transactionSelectedCurrenciesFilter(CurrencyRef{s, sessionIndex});
}

void TransactionViewModel::transactionSelectedCurrenciesFilter(const CurrencyRef &currency)
{
    // Selecting a currency toggles it. Example: pending [A] toggled with A becomes empty, so no
    // entry is appended and any remaining currency entry is dropped.
    QList<CurrencyRef> currencies = m_pending.currencies;
    if (const qsizetype at = currencies.indexOf(currency); at >= 0)
        currencies.removeAt(at);
    else
        currencies.append(currency);
    m_pending.currencies = currencies;

    FilterEntries copy = replacing(
        m_pending.entries,
        [](const FilterModel &e) {
            return e.filterType == FilterType::selectedCurrencies && e.currencies && !e.currencies->isEmpty();
        },
        [&currencies] {
            auto entry = std::make_shared<FilterModel>();
            entry->filterType = FilterType::selectedCurrencies;
            entry->currencies = currencies;
            return std::shared_ptr<const FilterModel>(entry);
        },
        !currencies.isEmpty());
    if (currencies.isEmpty())
        copy = without(copy, {FilterType::selectedCurrencies});
    m_pending.entries = copy;
    emit pendingChanged();
}

// Only apply=true copies the pending set into the applied one. Both paths recompute the rows
// against m_now().
void TransactionViewModel::onFilterApplied(bool apply)
{
    if (apply) {
        m_applied = m_pending;
        emit appliedChanged();
    }
    publishDisplayed(TransactionFilters::apply(*m_history, m_applied, m_now()));
}

void TransactionViewModel::startEditing()
{
    // Unapplied edits are discarded, so a dialog opens showing what is in force.
    m_pending = m_applied;
    emit pendingChanged();
}

void TransactionViewModel::clearTypeFilter()
{
    // Each clear changes the applied set directly, mirrors it into pending and recomputes the rows
    // at once, without a dialog.
    m_applied.entries = without(m_applied.entries, {FilterType::transactionType});
    m_pending.typeIndex = kNone;
    m_applied.typeIndex = kNone;
    m_pending.entries = m_applied.entries;
    emit appliedChanged();
    emit pendingChanged();
    onFilterApplied(false);
}

void TransactionViewModel::clearDateFilters()
{
    m_applied.entries = without(m_applied.entries, {FilterType::startAndEndDate, FilterType::datePeriod});
    m_applied.periodIndex = m_pending.periodIndex = kNone;
    m_applied.startDate = m_pending.startDate = std::nullopt;
    m_applied.endDate = m_pending.endDate = std::nullopt;
    m_pending.entries = m_applied.entries;
    emit appliedChanged();
    emit pendingChanged();
    onFilterApplied(false);
}

void TransactionViewModel::clearCurrencyFilter()
{
    m_applied.entries = without(m_applied.entries, {FilterType::selectedCurrencies});
    m_applied.currencies.clear();
    m_pending.currencies.clear();
    m_pending.entries = m_applied.entries;
    emit appliedChanged();
    emit pendingChanged();
    onFilterApplied(false);
}

void TransactionViewModel::closeTypeDialog()
{
    // Closing a type dialog untouched, with no type pending or applied, does not recompute the
    // rows.
    if (m_pending.typeIndex != kNone || m_applied.typeIndex != kNone)
        onFilterApplied(true);
}

void TransactionViewModel::closeDateDialog()
{
    // Always applies, because the range and the period are both edited in this one dialog.
    onFilterApplied(true);
}

void TransactionViewModel::closeCurrencyDialog()
{
    // Applies only when a currency is pending or applied. A dialog closed with neither leaves the
    // rows as they are.
    if (!m_pending.currencies.isEmpty() || !m_applied.currencies.isEmpty())
        onFilterApplied(true);
}

QUrl TransactionViewModel::filterDialogSource(FilterDialog dialog)
{
    static const QString base = QStringLiteral("qrc:/Korvalent/presentation/screens/dashboard/transactions/");
    switch (dialog) {
    case FilterDialog::Type: return QUrl(base + QStringLiteral("TransactionTypeDialog.qml"));
    case FilterDialog::DateRange: return QUrl(base + QStringLiteral("DateRangeDialog.qml"));
    case FilterDialog::Currency: return QUrl(base + QStringLiteral("CurrencyFilterDialog.qml"));
    }
    return {};
}

int TransactionViewModel::openFilterDialog(FilterDialog dialog)
{
    const QUrl source = filterDialogSource(dialog);
    // The dialog's name is the file name without ".qml", for example "TransactionTypeDialog".
    return appRouter()->showDialog(source, {}, AppRouter::DialogOptions{source.fileName().chopped(4), 0.2});
}

qreal TransactionViewModel::tableHeight(qreal windowHeight, bool desktop)
{
    // Example: a 1000-pixel desktop window gives 650, and a 1300-pixel window gives 910 on any
    // device.
    const qreal share = windowHeight >= 1260 ? 0.70 : desktop ? 0.65 : 0.53;
    return windowHeight * share;
}

bool TransactionViewModel::closeDialog(int handle)
{
    return DashboardDialogs::closeDialog(handle);
}

// Matches the currency name ignoring case. With no match it falls back to the first currency's
// icon, and to an empty string when the list is empty.
QString TransactionViewModel::getNetworkImage(const QString &network, const QList<CurrencyModel> &currencies)
{
    for (const CurrencyModel &c : currencies)
        if (c.name.toLower() == network.toLower())
            return c.icon;
    return currencies.isEmpty() ? QString() : currencies.first().icon;
}

// Same as above, but matched on the currency code.
QString TransactionViewModel::getCoinImage(const QString &coin, const QList<CurrencyModel> &currencies)
{
    for (const CurrencyModel &c : currencies)
        if (c.coin.toLower() == coin.toLower())
            return c.icon;
    return currencies.isEmpty() ? QString() : currencies.first().icon;
}

QString TransactionViewModel::getCategoryText(const QString &category)
{
    // Any category other than "receive" in any case, including an empty one, is labelled Sent.
    const QString lower = category.toLower();
    if (lower == QLatin1String("receive"))
        return Localization::i18n(QStringLiteral("Received"));
    return Localization::i18n(QStringLiteral("Sent"));
}

QString TransactionViewModel::transactionImageText(const QString &category)
{
    return TransactionsModel::categoryIcon(category, QLatin1StringView("NFT"), QLatin1StringView("Card"));
}

bool TransactionViewModel::isSafeLink(const QString &address)
{
    // Strict parsing, the https scheme and a non-empty host are all required.
    const QUrl url(address, QUrl::StrictMode);
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

QStringList TransactionViewModel::transactionTypeTexts() const
{
    QStringList out;
    for (const QString &key : TransactionFilters::transactionTypes())
        out << Localization::i18n(key);
    return out;
}

QStringList TransactionViewModel::datePeriodTexts() const
{
    QStringList out;
    for (const QString &key : TransactionFilters::datePeriods())
        out << Localization::i18n(key);
    return out;
}

QString TransactionViewModel::typeChipLead() const
{
    const QString title = Localization::i18n(QStringLiteral("Transaction type"));
    // The colon is added only when a value follows it.
    return typeApplied() ? title + QStringLiteral(": ") : title;
}

QString TransactionViewModel::typeChipValue() const
{
    const int i = m_applied.typeIndex;
    if (i < 0 || i >= TransactionFilters::transactionTypes().size())
        return {};
    return Localization::i18n(TransactionFilters::transactionTypes().at(i));
}

// Built from the pending values, so the chip shows a range before it is applied. Example: "Date
// Range: 05, March 2024  >>  10, March 2024".
QString TransactionViewModel::dateChipLead() const
{
    QString text = Localization::i18n(QStringLiteral("Date Range"));
    if (m_pending.startDate) {
        text += QStringLiteral(": ") + englishDate(*m_pending.startDate, QStringLiteral("dd, MMMM yyyy"));
        if (m_pending.endDate)
            text += QStringLiteral("  >>  ") + englishDate(*m_pending.endDate, QStringLiteral("dd, MMMM yyyy"));
    } else if (!dateChipValue().isEmpty()) {
        text += QStringLiteral(": ");
    }
    return text;
}

QString TransactionViewModel::dateChipValue() const
{
    const int i = m_pending.periodIndex;
    // A pending range hides the period, so the chip never shows both.
    if (m_pending.startDate || m_pending.endDate || i < 0 || i >= TransactionFilters::datePeriods().size())
        return {};
    return Localization::i18n(TransactionFilters::datePeriods().at(i));
}

QString TransactionViewModel::currencyChipLead() const
{
    const QString title = Localization::i18n(QStringLiteral("Currency"));
    return currenciesApplied() ? title + QStringLiteral(": ") : title;
}

QVariantMap TransactionViewModel::currencyItem(const CurrencyModel &c, const QList<CurrencyModel> &all) const
{
    return {{QStringLiteral("icon"), c.icon},
            {QStringLiteral("badge"), c.isToken() ? getNetworkImage(c.network, all) : QString()},
            {QStringLiteral("name"), c.name},
            {QStringLiteral("code"), c.coin},
            {QStringLiteral("label"), currencyLabel(c)}};
}

// Non-tokens show their name. Tokens add their network in upper case. Example: name "Coin",
// networkId "abc" gives "Coin (ABC)".
QString TransactionViewModel::currencyLabel(const CurrencyModel &c)
{
    if (!c.isToken())
        return c.name;
    // A record without its network id still names its network.
    const QString network = (c.networkId.isEmpty() ? c.network : c.networkId).toUpper();
    return network.isEmpty() ? c.name : c.name + QStringLiteral(" (") + network + QStringLiteral(")");
}

QVariantList TransactionViewModel::currencyChipItems() const
{
    QVariantList out;
    const std::shared_ptr<const Session> s = session();
    // Badges are looked up in the current session's list, even when a ref belongs to an older
    // session.
    const QList<CurrencyModel> all = s ? s->currencyList : QList<CurrencyModel>();
    // Refs whose entry no longer resolves are skipped.
    for (const CurrencyRef &ref : m_applied.currencies)
        if (const CurrencyModel *c = ref.get())
            out << currencyItem(*c, all);
    return out;
}

QString TransactionViewModel::currencyChipSpoken() const
{
    QStringList labels;
    const QVariantList items = currencyChipItems();
    for (const QVariant &item : items)
        labels << item.toMap().value(QStringLiteral("label")).toString();
    return labels.join(QStringLiteral(", "));
}

QVariantList TransactionViewModel::currencyOptions() const
{
    QVariantList out;
    const std::shared_ptr<const Session> s = session();
    if (!s)
        return out;
    for (int i = 0; i < s->currencyList.size(); ++i) {
        QVariantMap item = currencyItem(s->currencyList.at(i), s->currencyList);
        // Selection uses CurrencyRef equality, so only refs to the current session appear
        // selected.
        item.insert(QStringLiteral("selected"), m_pending.currencies.contains(CurrencyRef{s, i}));
        item.insert(QStringLiteral("index"), i);
        out << item;
    }
    return out;
}

QVariant TransactionViewModel::rowData(const TransactionsModel &t, int role) const
{
    // The record's coin is used for coins, and its currency code for tokens.
    const bool token = t.assetType == QLatin1String("token");
    switch (role) {
    case TransactionRowsModel::TypeIconRole: return assetUrl(transactionImageText(t.category));
    case TransactionRowsModel::TypeLabelRole: return getCategoryText(t.category);
    case TransactionRowsModel::CoinCodeRole: return token ? t.currency : t.coin;
    case TransactionRowsModel::CoinIconRole: {
        const std::shared_ptr<const Session> s = session();
        return s ? getCoinImage(token ? t.currency : t.coin, s->currencyList) : QString();
    }
    case TransactionRowsModel::NetworkIconRole: {
        const std::shared_ptr<const Session> s = session();
        return token && s ? getNetworkImage(t.assetNetwork, s->currencyList) : QString();
    }
    case TransactionRowsModel::AmountTextRole: {
        // Only an exact "send" drops the "+" sign. The amount is always shown as an absolute
        // value.
        const QString sign = t.category == QLatin1String("send") ? QString() : QStringLiteral("+");
        return sign + Utils::getBalanceFraction(absolute(t.fullAmount), t.currency) + QLatin1Char(' ')
            + (token ? t.currency.toUpper() : t.coin);
    }
    case TransactionRowsModel::DateTextRole:
        // The instant is converted in local time and shown in English, for example "05 March
        // 2024".
        return englishDate(QDateTime::fromMSecsSinceEpoch(t.time), QStringLiteral("dd MMMM yyyy"));
    case TransactionRowsModel::PendingRole: return t.isPending();
    default: return {};
    }
}

TransactionsPageState::TransactionsPageState(QObject *parent) : QObject(parent)
{
    // shared() also binds the holder to the view model before the page uses it.
    m_viewModel = TransactionViewModel::shared();
    if (!m_viewModel)
        return;
    // A new page starts with no search, so the table shows the displayed rows.
    m_viewModel->resetSearchText();
    // Once the page's first build is over, as the page itself would after a zero delay.
    QTimer::singleShot(0, this, [vm = m_viewModel] {
        if (vm)
            vm->getTransactions(true);
    });
}

TransactionsPageState::~TransactionsPageState()
{
    // When the page goes, the memory the reader kept for decoding goes too.
    JsonText::releaseDecodingMemory();
}

TransactionState::TransactionState(QObject *parent) : QObject(parent)
{
    // Unlike shared(), this does not bind the holder to the view model.
    m_viewModel = AppShell::registeredViewModel<TransactionViewModel>();
}
