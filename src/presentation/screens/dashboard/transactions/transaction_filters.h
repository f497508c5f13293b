#pragma once

#include "data/models/currency_model.h"
#include "presentation/screens/dashboard/transactions/transactions_model.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

struct Session;

// A currency of the filter: one entry of one session's currency list. Currencies
// are compared as objects, so an entry of a later session is another currency
// even when its values are the same.
struct CurrencyRef {
    std::shared_ptr<const Session> session;
    int index = -1;

    const CurrencyModel *get() const;
    bool operator==(const CurrencyRef &other) const { return session == other.session && index == other.index; }
};

enum class FilterType { transactionType, selectedCurrencies, startAndEndDate, datePeriod };

// One filter entry. Entries have no value equality: each is its own object.
struct FilterModel {
    FilterType filterType = FilterType::transactionType;
    std::optional<QString> typeText;
    std::optional<QString> periodText;
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    std::optional<QList<CurrencyRef>> currencies;
};
using FilterEntries = QList<std::shared_ptr<const FilterModel>>;

// The applied values that the filter reads beside the entries.
struct AppliedFilters {
    FilterEntries entries;
    int typeIndex = 10;
    int periodIndex = 10;
    QList<CurrencyRef> currencies;
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
};

// The loaded history with what the filters and the search compare, worked out
// once per answer: the record's equality class (same time and sender), the kind of
// its category, lower-cased texts as small numbers, and its local month and day.
// Filters then run on integers, in time linear in the list, with no nested scans.
class TransactionHistory {
public:
    TransactionHistory() = default;
    explicit TransactionHistory(QList<TransactionsModel> list);
    // A large list's block is kept for the next history to be read into (letGoOfList).
    ~TransactionHistory();
    TransactionHistory(const TransactionHistory &) = delete;
    TransactionHistory &operator=(const TransactionHistory &) = delete;

    const QList<TransactionsModel> &list() const { return m_list; }
    qsizetype size() const { return m_list.size(); }
    const TransactionsModel &at(qsizetype i) const { return m_list.at(i); }

    enum class Category : quint8 { Send, Receive, Other };
    struct Facts {
        int equalClass;
        Category category;
        int categoryId;
        int currencyId;
        int coinNameId;
        int networkId;
        // year * 12 + month - 1, local time
        int monthIndex;
        int year;
        qint64 julianDay;
    };
    const Facts &facts(qsizetype i) const { return m_facts[size_t(i)]; }
    int classCount() const { return m_classCount; }
    // The id of a lower-cased text among the texts of the list, or -1.
    int textId(const QString &lowerCased) const { return m_ids.value(lowerCased, -1); }
    const QStringList &texts() const { return m_texts; }

private:
    int intern(const QString &text);

    QList<TransactionsModel> m_list;
    std::vector<Facts> m_facts;
    QHash<QString, int> m_ids;
    QStringList m_texts;
    int m_classCount = 0;
};

// The shown rows: positions in the loaded history, in its order.
using Rows = std::vector<int>;

namespace TransactionFilters {

inline constexpr int kNone = 10;
const QStringList &transactionTypes();
const QStringList &datePeriods();

// The displayed list for the applied values, now being the current local time.
Rows apply(const TransactionHistory &history, const AppliedFilters &applied, const QDateTime &now);

// Every row of the history.
Rows all(const TransactionHistory &history);

// The rows of shown whose category equals the query or whose currency code contains
// it, both compared lower-cased.
Rows search(const TransactionHistory &history, const Rows &shown, const QString &query);

// The period rules count calendar months across years: "last month" in January is
// December of the year before.
bool inPeriod(int periodIndex, const QDate &transaction, const QDate &now);

// Whether a transaction of the currency's list matches it.
bool matchesCurrency(const TransactionsModel &transaction, const CurrencyModel &currency);

} // namespace TransactionFilters
