/*
 * Computes per-record facts for a loaded transaction history, then runs the type, currency,
 * date-range and period filters and the text search over those facts as lists of row positions.
 * TransactionHistory's constructor reads the list once. It turns lower-cased texts into small ids,
 * gives records with the same time and sender one equality class, and stores each record's local
 * month, year and Julian day through LocalDates. apply builds one match list per filter entry and
 * keeps the equality classes found in every non-empty list; search narrows rows already shown. A
 * Rows value indexes the history it was computed from, so the two must be used together.
 */
#include "presentation/screens/dashboard/transactions/transaction_filters.h"

#include "data/models/session.h"

#include <QTimeZone>

#include <algorithm>

// Gives null when there is no session or the index is outside its currency list. Otherwise it
// points into the session's list, which stays alive as long as this ref holds the session.
const CurrencyModel *CurrencyRef::get() const
{
    // Both ends of the index are checked, so the default index of -1 resolves to null.
    if (!session || index < 0 || index >= session->currencyList.size())
        return nullptr;
    return &session->currencyList.at(index);
}

namespace {

// Local calendar dates of many instants. Converting each through the time-zone
// rules costs about a microsecond; the offset changes only at the zone's
// transitions, so it is looked up once per stretch between two of them.
class LocalDates {
public:
    // Builds a table of UTC instants where the offset changes. The first entry starts at the
    // smallest qint64, so every instant falls in some stretch, and the offset in force at fromMs
    // applies until the first transition inside the range.
    LocalDates(qint64 fromMs, qint64 toMs) : m_zone(QTimeZone::systemTimeZone())
    {
        // An empty history arrives with fromMs at the maximum and toMs at the minimum, and an
        // invalid zone cannot be queried. Either case leaves m_ready false, so date() falls back
        // to the per-instant Qt conversion.
        if (!m_zone.isValid() || fromMs > toMs)
            return;
        const QDateTime from = QDateTime::fromMSecsSinceEpoch(fromMs, Qt::UTC);
        const QDateTime to = QDateTime::fromMSecsSinceEpoch(toMs, Qt::UTC);
        m_starts.push_back(std::numeric_limits<qint64>::min());
        m_offsets.push_back(m_zone.offsetFromUtc(from));
        // A zone without transitions keeps the single offset taken at `from` for every instant.
        if (m_zone.hasTransitions()) {
            for (const QTimeZone::OffsetData &t : m_zone.transitions(from, to)) {
                m_starts.push_back(t.atUtc.toMSecsSinceEpoch());
                m_offsets.push_back(t.offsetFromUtc);
            }
        }
        m_ready = true;
    }

    // Finds the stretch holding ms with upper_bound and adds its offset to get local milliseconds,
    // then takes the floor day. Example: a local value of -1 ms gives day 0 with remainder -1, so
    // day becomes -1 and the Julian day is 2440587, the day before the epoch.
    QDate date(qint64 ms) const
    {
        if (!m_ready)
            return QDateTime::fromMSecsSinceEpoch(ms).date();
        // upper_bound returns the first start greater than ms. Because m_starts[0] is the minimum
        // qint64, the result is never begin(), so the index below is at least 0.
        const auto it = std::upper_bound(m_starts.begin(), m_starts.end(), ms);
        const int offset = m_offsets[size_t(it - m_starts.begin() - 1)];
        const qint64 local = ms + qint64(offset) * 1000;
        // C++ division truncates toward zero, so pre-epoch instants need the correction below to
        // land on the earlier day.
        qint64 day = local / 86400000;
        if (local % 86400000 < 0)
            --day;
        // 2440588 is the Julian day of 1970-01-01, the day that day 0 counts from.
        return QDate::fromJulianDay(day + 2440588);
    }

private:
    QTimeZone m_zone;
    std::vector<qint64> m_starts;
    std::vector<int> m_offsets;
    bool m_ready = false;
};

// Counts months continuously across years, so consecutive months always differ by 1. Example:
// 2023-12 gives 24287 and 2024-01 gives 24288.
int monthIndexOf(const QDate &d)
{
    return d.year() * 12 + d.month() - 1;
}

} // namespace

// Ids are dense and given in first-seen order, and m_texts[id] holds the lower-cased text. Texts
// that differ only in case share one id.
int TransactionHistory::intern(const QString &text)
{
    const QString lower = text.toLower();
    auto it = m_ids.constFind(lower);
    if (it != m_ids.constEnd())
        return it.value();
    const int id = int(m_texts.size());
    m_ids.insert(lower, id);
    m_texts.append(lower);
    return id;
}

// The list is moved out, so letGoOfList decides what happens to its storage instead of the
// member's own destruction.
TransactionHistory::~TransactionHistory()
{
    letGoOfList(std::move(m_list));
}

// The first pass finds the time range for LocalDates, checks whether the list is monotonic in
// either direction, and measures the longest run of equal times. The second pass fills one Facts
// per record.
TransactionHistory::TransactionHistory(QList<TransactionsModel> list) : m_list(std::move(list))
{
    m_facts.resize(size_t(m_list.size()));
    qint64 minMs = std::numeric_limits<qint64>::max();
    qint64 maxMs = std::numeric_limits<qint64>::min();
    bool newestFirst = true;
    bool oldestFirst = true;
    qsizetype run = 0;
    qsizetype longestRun = 0;
    for (qsizetype i = 0; i < m_list.size(); ++i) {
        const qint64 time = m_list.at(i).time;
        minMs = std::min(minMs, time);
        maxMs = std::max(maxMs, time);
        if (i > 0) {
            newestFirst = newestFirst && time <= m_list.at(i - 1).time;
            oldestFirst = oldestFirst && time >= m_list.at(i - 1).time;
        }
        // run counts consecutive records with the same time as the one before. Example: times 5,
        // 5, 5, 4 give runs 1, 2, 3, 1.
        run = i > 0 && time == m_list.at(i - 1).time ? run + 1 : 1;
        longestRun = std::max(longestRun, run);
    }
    // Backends list the history in time order: records of one time then stand side
    // by side, and equal records are found among those few, with no table to probe
    // at random (which, past the caches, made preparing 200,000 cost eight times
    // 50,000). Many records of one time are left to the table.
    const bool ordered = (newestFirst || oldestFirst) && longestRun <= 32;
    // The zone offsets are looked up once, for the span between the oldest and newest record.
    const LocalDates dates(minMs, maxMs);
    // Interned first, so their ids are fixed before any record's category is compared against
    // them.
    const int send = intern(QStringLiteral("send"));
    const int receive = intern(QStringLiteral("receive"));
    // Backends repeat the same few texts, and the reader shares them: a text's id is
    // found by its storage, which the list keeps alive, before it is looked up by
    // value. Texts the reader did not share are each their own storage, so this
    // look-up is bounded.
    using Storage = QPair<quintptr, qsizetype>;
    QHash<Storage, int> byStorage;
    // The cache is capped at 4096 keys. Past the cap, texts are still interned by value; they just
    // miss the pointer shortcut.
    const auto idOf = [this, &byStorage](const QString &text) {
        const Storage key(quintptr(text.constData()), text.size());
        const auto found = byStorage.constFind(key);
        if (found != byStorage.constEnd())
            return found.value();
        const int id = intern(text);
        if (byStorage.size() < 4096)
            byStorage.insert(key, id);
        return id;
    };
    // Senders compared exactly (the record's equality), by the same two steps.
    QHash<Storage, int> senderByStorage;
    QHash<QString, int> senders;
    // Sender ids are separate from interned text ids and are case-sensitive, so "Ab" and "ab" are
    // different senders.
    const auto senderOf = [&senderByStorage, &senders](const QString &text) {
        const Storage key(quintptr(text.constData()), text.size());
        const auto found = senderByStorage.constFind(key);
        if (found != senderByStorage.constEnd())
            return found.value();
        auto known = senders.constFind(text);
        if (known == senders.constEnd())
            known = senders.insert(text, int(senders.size()));
        const int id = known.value();
        if (senderByStorage.size() < 4096)
            senderByStorage.insert(key, id);
        return id;
    };
    // Equality classes through an open-addressed table keyed on the record's time and
    // sender's id, held in the table itself: preparing a list reads each record once,
    // in order, and stays linear in its length.
    struct Slot {
        qint64 time;
        // A sender of -1 marks an empty slot, since real sender ids start at 0.
        int sender = -1;
        int equalClass;
    };
    size_t tableSize = 16;
    // In the unordered case the table grows to a power of two at least twice the record count,
    // which keeps probe chains short. Example: 100 records give 256 slots. The ordered path leaves
    // the table at 16 unused slots.
    while (!ordered && tableSize < size_t(m_list.size()) * 2)
        tableSize *= 2;
    std::vector<Slot> table(tableSize);
    // Works as a modulo only because tableSize is a power of two.
    const size_t mask = tableSize - 1;
    std::vector<int> senderIds(size_t(m_list.size()));
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < m_list.size(); ++i) {
        const TransactionsModel &t = m_list.at(i);
        Facts &f = m_facts[size_t(i)];
        const int sender = senderOf(t.from);
        senderIds[size_t(i)] = sender;
        if (ordered) {
            // runStart marks the first record of the current equal-time run. The backward scan
            // stays inside that run, which holds at most 32 records.
            if (i == 0 || m_list.at(i - 1).time != t.time)
                runStart = i;
            f.equalClass = -1;
            for (qsizetype j = runStart; j < i; ++j) {
                if (senderIds[size_t(j)] == sender) {
                    f.equalClass = m_facts[size_t(j)].equalClass;
                    break;
                }
            }
            if (f.equalClass < 0)
                f.equalClass = m_classCount++;
        } else {
            // Linear probing: the walk stops at an empty slot or at the slot already holding this
            // (time, sender) pair. The table is at least half empty, so an empty slot always
            // exists.
            size_t slot = size_t(qHashMulti(0, t.time, sender)) & mask;
            while (table[slot].sender >= 0 && !(table[slot].time == t.time && table[slot].sender == sender))
                slot = (slot + 1) & mask;
            if (table[slot].sender < 0)
                table[slot] = Slot{t.time, sender, m_classCount++};
            f.equalClass = table[slot].equalClass;
        }
        f.categoryId = idOf(t.category);
        f.category = f.categoryId == send ? Category::Send : f.categoryId == receive ? Category::Receive : Category::Other;
        f.currencyId = idOf(t.currency);
        f.coinNameId = idOf(t.coinName);
        f.networkId = idOf(t.assetNetwork);
        // The local calendar day of the record decides the month, year and Julian day that the
        // period and range filters compare.
        const QDate day = dates.date(t.time);
        f.monthIndex = monthIndexOf(day);
        f.year = day.year();
        f.julianDay = day.toJulianDay();
    }
}

const QStringList &TransactionFilters::transactionTypes()
{
    static const QStringList types{QStringLiteral("Sent"), QStringLiteral("Received")};
    return types;
}

const QStringList &TransactionFilters::datePeriods()
{
    static const QStringList periods{QStringLiteral("Last Month"), QStringLiteral("Last Quarter"),
                                     QStringLiteral("Last Year")};
    return periods;
}

// Period 0 is exactly the previous calendar month, period 1 is one to four months back, and period
// 2 is the previous calendar year. The current month is never included. Example: now 2024-01-15
// and a record on 2023-12-31 give months = 1, which matches periods 0, 1 and 2.
bool TransactionFilters::inPeriod(int periodIndex, const QDate &transaction, const QDate &now)
{
    const int months = monthIndexOf(now) - monthIndexOf(transaction);
    switch (periodIndex) {
    case 0: return months == 1;
    case 1: return months >= 1 && months <= 4;
    case 2: return now.year() - transaction.year() == 1;
    default: return false;
    }
}

// A currency whose type is "token" is matched on code and network together; any other currency is
// matched on coin name. All comparisons ignore case.
bool TransactionFilters::matchesCurrency(const TransactionsModel &transaction, const CurrencyModel &currency)
{
    if (currency.type.toLower() == QLatin1String("token"))
        return transaction.currency.compare(currency.coin, Qt::CaseInsensitive) == 0
            && transaction.assetNetwork.compare(currency.network, Qt::CaseInsensitive) == 0;
    return transaction.coinName.compare(currency.name, Qt::CaseInsensitive) == 0;
}

// Positions 0 to n-1, in history order.
Rows TransactionFilters::all(const TransactionHistory &history)
{
    Rows rows(size_t(history.size()));
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = int(i);
    return rows;
}

// Each filter entry fills one match list. A filter in force with no matches empties the result.
// Otherwise a row is kept when its equality class appears in every non-empty list.
Rows TransactionFilters::apply(const TransactionHistory &history, const AppliedFilters &applied, const QDateTime &now)
{
    using Category = TransactionHistory::Category;
    const qsizetype n = history.size();
    Rows typeMatches, currencyMatches, periodMatches, dateMatches;
    if (n > 0) {
        for (const std::shared_ptr<const FilterModel> &entry : applied.entries) {
            switch (entry->filterType) {
            case FilterType::transactionType: {
                // A type entry without text, or with text other than "sent" or "received", adds no
                // rows.
                if (!entry->typeText)
                    break;
                const QString wanted = entry->typeText->toLower();
                const Category category = wanted == QLatin1String("sent")       ? Category::Send
                                        : wanted == QLatin1String("received") ? Category::Receive
                                                                               : Category::Other;
                if (category == Category::Other)
                    break;
                for (qsizetype i = 0; i < n; ++i)
                    if (history.facts(i).category == category)
                        typeMatches.push_back(int(i));
                break;
            }
            case FilterType::selectedCurrencies: {
                // Cleared per entry, so only the last currency entry's matches take part.
                currencyMatches.clear();
                if (!entry->currencies)
                    break;
                // Each chosen currency as the ids of its lower-cased texts; -1 matches no record.
                struct Wanted {
                    bool token;
                    int code;
                    int network;
                    int name;
                };
                std::vector<Wanted> wanted;
                for (const CurrencyRef &ref : *entry->currencies) {
                    const CurrencyModel *c = ref.get();
                    if (!c)
                        continue;
                    // textId gives -1 for a text no record carries. Such a currency then matches
                    // nothing, which the >= 0 checks below enforce.
                    wanted.push_back({c->type.toLower() == QLatin1String("token"), history.textId(c->coin.toLower()),
                                      history.textId(c->network.toLower()), history.textId(c->name.toLower())});
                }
                for (qsizetype i = 0; i < n; ++i) {
                    const TransactionHistory::Facts &f = history.facts(i);
                    for (const Wanted &w : wanted) {
                        const bool hit = w.token ? (w.code >= 0 && f.currencyId == w.code && w.network >= 0
                                                    && f.networkId == w.network)
                                                 : (w.name >= 0 && f.coinNameId == w.name);
                        // A row can be pushed once per currency it matches. Duplicates collapse
                        // later, because classes are emitted only once.
                        if (hit)
                            currencyMatches.push_back(int(i));
                    }
                }
                break;
            }
            case FilterType::startAndEndDate: {
                if (!applied.startDate || !applied.endDate)
                    break;
                // The range bounds come from the applied values, not from the entry itself.
                const qint64 start = applied.startDate->toMSecsSinceEpoch();
                const qint64 end = applied.endDate->toMSecsSinceEpoch();
                const qint64 endDay = applied.endDate->date().toJulianDay();
                for (qsizetype i = 0; i < n; ++i) {
                    const qint64 t = history.at(i).time;
                    // The bounds are exclusive, but every record on the end date's calendar day is
                    // included. Since the end is a start of day, that covers the whole final day.
                    if ((start < t && t < end) || history.facts(i).julianDay == endDay)
                        dateMatches.push_back(int(i));
                }
                break;
            }
            case FilterType::datePeriod: {
                // The period also comes from the applied values. The entry's own text is not read.
                const int period = applied.periodIndex;
                if (period < 0 || period >= datePeriods().size())
                    break;
                const QDate today = now.date();
                const int nowMonth = today.year() * 12 + today.month() - 1;
                for (qsizetype i = 0; i < n; ++i) {
                    const TransactionHistory::Facts &f = history.facts(i);
                    const int months = nowMonth - f.monthIndex;
                    const bool hit = period == 0   ? months == 1
                                   : period == 1 ? (months >= 1 && months <= 4)
                                                 : today.year() - f.year == 1;
                    if (hit)
                        periodMatches.push_back(int(i));
                }
                break;
            }
            }
        }
    }

    const bool typeInForce = applied.typeIndex != kNone;
    const bool currenciesInForce = !applied.currencies.isEmpty();
    const bool periodInForce = applied.periodIndex != kNone;
    const bool rangeInForce = applied.startDate && applied.endDate;
    // in-force flags come from the applied values, not the entries. So a filter whose entry yields
    // nothing still empties the result.
    const bool emptied = (typeInForce && typeMatches.empty()) || (currenciesInForce && currencyMatches.empty())
        || (periodInForce && periodMatches.empty()) || (rangeInForce && dateMatches.empty());

    Rows result;
    if (!emptied) {
        const size_t classes = size_t(history.classCount());
        const Rows *lists[] = {&typeMatches, &currencyMatches, &periodMatches, &dateMatches};
        // For each equality class: in how many non-empty match lists it appears.
        std::vector<quint8> seenIn(classes, 0);
        std::vector<quint8> mark(classes, 0);
        int nonEmpty = 0;
        for (const Rows *list : lists) {
            if (list->empty())
                continue;
            ++nonEmpty;
            std::fill(mark.begin(), mark.end(), 0);
            for (const int row : *list) {
                const int c = history.facts(row).equalClass;
                if (!mark[size_t(c)]) {
                    mark[size_t(c)] = 1;
                    ++seenIn[size_t(c)];
                }
            }
        }
        std::vector<quint8> emitted(classes, 0);
        // Any class emitted must appear in the first non-empty list, and that list is scanned
        // first. So every row comes from it, in ascending history order, with one row per class.
        for (const Rows *list : lists) {
            for (const int row : *list) {
                const size_t c = size_t(history.facts(row).equalClass);
                if (seenIn[c] == nonEmpty && !emitted[c]) {
                    emitted[c] = 1;
                    result.push_back(row);
                }
            }
        }
    }
    // With no entries at all, every row is shown. With entries that matched nothing, the empty
    // result stands.
    if (result.empty() && applied.entries.isEmpty())
        return all(history);
    return result;
}

// The category must equal the lower-cased query, while the currency code only has to contain it.
// Example: "re" matches codes containing "re", but matches no category, since no category is
// exactly "re".
Rows TransactionFilters::search(const TransactionHistory &history, const Rows &shown, const QString &query)
{
    const QString lower = query.toLower();
    const int categoryId = history.textId(lower);
    // Few distinct currency codes: whether each contains the query is worked out once.
    std::vector<quint8> codeHit(size_t(history.texts().size()), 0);
    for (qsizetype id = 0; id < history.texts().size(); ++id)
        codeHit[size_t(id)] = history.texts().at(id).contains(lower) ? 1 : 0;
    Rows rows;
    for (const int row : shown) {
        const TransactionHistory::Facts &f = history.facts(row);
        if ((categoryId >= 0 && f.categoryId == categoryId) || codeHit[size_t(f.currencyId)])
            rows.push_back(row);
    }
    return rows;
}
