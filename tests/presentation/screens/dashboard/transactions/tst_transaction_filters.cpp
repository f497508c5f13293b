/*
 * Checks the history filters and search of TransactionFilters on a fixed list of eleven records,
 * with the clock passed in as a fixed local time. Each table case runs its Step builders in order
 * on an empty AppliedFilters, applies the result to a TransactionHistory made from history(), and
 * compares the trIds of the kept rows, in order, with the expected list. Currency steps name
 * currencies by index into the one static Session, so the Currency enum must follow that session's
 * list. Further tests check the history's equality classes against the records' own equality in
 * any list order, an empty history, the text search, and that equal currencies from different
 * sessions differ.
 */
#include "data/models/session.h"
#include "presentation/screens/dashboard/transactions/transaction_filters.h"

#include <QtTest>

#include <functional>

// The history filters as one table over a fixed history and a fixed clock. Times
// are local, so the day and month boundaries hold in any time zone.
namespace {

// No zone is given, so the time is local; noon by default keeps a record well inside its day, and
// the boundary records pass the hour, second and millisecond they need.
QDateTime local(int y, int m, int d, int h = 12, int min = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s, ms));
}

// Only the fields the filters read are filled; the rest keep their defaults. The time is stored as
// milliseconds since the epoch, and time with sender is what makes two records equal.
TransactionsModel tx(const char *id, const char *category, const char *currency, const char *coinName,
                     const char *assetType, const char *network, const QDateTime &at, const char *from)
{
    TransactionsModel t;
    t.trId = QString::fromLatin1(id);
    t.category = QString::fromLatin1(category);
    t.currency = QString::fromLatin1(currency);
    t.coinName = QString::fromLatin1(coinName);
    t.assetType = QString::fromLatin1(assetType);
    t.assetNetwork = QString::fromLatin1(network);
    t.time = at.toMSecsSinceEpoch();
    t.from = QString::fromLatin1(from);
    return t;
}

// The backend's order: newest first.
QList<TransactionsModel> history()
{
    // Boundary records: b2 sits at 00:00:00.000 on 1 March and e1 at 23:59:59 on 10 March;
    // "Receive", "SEND" and "usdt" test letter case; ue and ut are one token on two networks; dupA
    // and dupB share time and sender "dup" but differ in category.
    return {
        tx("n25", "receive", "ETH", "Ethereum", "coin", "", local(2025, 11, 30), "a"),
        tx("b1", "receive", "BTC", "Bitcoin", "coin", "", local(2025, 4, 15, 10), "b"),
        tx("e1", "send", "ETH", "Ethereum", "coin", "", local(2025, 3, 10, 23, 59, 59), "c"),
        tx("ue", "Receive", "usdt", "Ethereum", "token", "erc20", local(2025, 3, 5, 8), "d"),
        tx("b2", "SEND", "BTC", "Bitcoin", "coin", "", local(2025, 3, 1, 0, 0, 0, 0), "e"),
        tx("x1", "exchange", "ETH", "Ethereum", "coin", "", local(2025, 1, 10, 9), "f"),
        tx("ut", "receive", "USDT", "Tron", "token", "TRC20", local(2024, 12, 20, 18), "g"),
        tx("dupA", "receive", "LTC", "Litecoin", "coin", "", local(2024, 6, 1), "dup"),
        tx("dupB", "send", "LTC", "Litecoin", "coin", "", local(2024, 6, 1), "dup"),
        tx("a24", "send", "TRX", "Tron", "coin", "", local(2024, 4, 10, 7), "h"),
        tx("d23", "receive", "LTC", "Litecoin", "coin", "", local(2023, 12, 5, 11), "i"),
    };
}

CurrencyModel currency(const char *name, const char *coin, const char *type, const char *network)
{
    CurrencyModel c;
    c.name = QString::fromLatin1(name);
    c.coin = QString::fromLatin1(coin);
    c.type = QString::fromLatin1(type);
    c.network = QString::fromLatin1(network);
    return c;
}

// Built once and shared, because a CurrencyRef holds its session object and an index, and refs
// into a second Session with equal values are not equal (see currencyFromAnotherSession).
std::shared_ptr<const Session> session()
{
    static const std::shared_ptr<const Session> s = [] {
        auto made = std::make_shared<Session>();
        made->currencyList = {currency("Bitcoin", "btc", "coin", "Bitcoin"),
                              currency("Ethereum", "eth", "coin", "Ethereum"),
                              currency("USDT", "USDT", "Token", "ERC20"),
                              currency("Litecoin", "ltc", "coin", "Litecoin"),
                              currency("Tron", "trx", "coin", "Tron"),
                              currency("USDT", "usdt", "token", "TRC20")};
        return made;
    }();
    return s;
}

// Indexes into the session's currencyList in its order: BTC is 0, USDT_TRC20 is 5.
enum Currency { BTC, ETH, USDT_ERC20, LTC, TRX, USDT_TRC20 };

// Builders of the applied values, each adding its entry as the dialogs would.
using Step = std::function<void(AppliedFilters &)>;

Step type(int index)
{
    return [index](AppliedFilters &a) {
        auto e = std::make_shared<FilterModel>();
        e->filterType = FilterType::transactionType;
        e->typeText = TransactionFilters::transactionTypes().at(index);
        a.entries.append(e);
        a.typeIndex = index;
    };
}

// The same refs go on the entry and on AppliedFilters.currencies, each pointing into session().
Step currencies(QList<int> indexes)
{
    return [indexes](AppliedFilters &a) {
        QList<CurrencyRef> refs;
        for (int i : indexes)
            refs.append(CurrencyRef{session(), i});
        auto e = std::make_shared<FilterModel>();
        e->filterType = FilterType::selectedCurrencies;
        e->currencies = refs;
        a.entries.append(e);
        a.currencies = refs;
    };
}

// An invalid date leaves that bound unset on both the entry and the applied values, which the
// start-only cases rely on. The end is stored at its day's midnight, yet the cases expect records
// up to 23:59:59 of that day to pass.
Step range(QDate start, QDate end)
{
    return [start, end](AppliedFilters &a) {
        auto e = std::make_shared<FilterModel>();
        e->filterType = FilterType::startAndEndDate;
        if (start.isValid())
            a.startDate = e->startDate = start.startOfDay();
        if (end.isValid())
            a.endDate = e->endDate = end.startOfDay();
        a.entries.append(e);
    };
}

// The label is lowered, as the view model's entry for index 2 reads "last year".
Step period(int index)
{
    return [index](AppliedFilters &a) {
        auto e = std::make_shared<FilterModel>();
        e->filterType = FilterType::datePeriod;
        e->periodText = TransactionFilters::datePeriods().at(index).toLower();
        a.entries.append(e);
        a.periodIndex = index;
    };
}

enum Period { LastMonth, LastQuarter, LastYear };
enum Type { Sent, Received };

// name becomes the data row's name, now is the clock handed to apply, and expected lists the trIds
// kept in the backend's newest-first order.
struct Case {
    const char *name;
    QDateTime now;
    QList<Step> steps;
    QStringList expected;
};

const QDateTime kMay = local(2025, 5, 20);
const QDateTime kJanuary = local(2025, 1, 15);
const QDateTime kDecember = local(2025, 12, 10);

// Static, so table_data and table see one list. Worked periods: at 20 May 2025 last month is
// April, only b1; last quarter runs January to April, adding e1, ue, b2 and x1; last year is 2024,
// giving ut, dupA and a24, with dupB merged into dupA. The no-entry case keeps both dupA and dupB,
// so duplicates merge only once a filter is in force.
const QList<Case> &cases()
{
    static const QList<Case> list = {
        {"no entry: the whole list, both duplicates", kMay, {},
         {"n25", "b1", "e1", "ue", "b2", "x1", "ut", "dupA", "dupB", "a24", "d23"}},
        {"sent, in any letter case", kMay, {type(Sent)}, {"e1", "b2", "dupB", "a24"}},
        {"received; exchange passes neither type", kMay, {type(Received)}, {"n25", "b1", "ue", "ut", "dupA", "d23"}},
        {"one coin", kMay, {currencies({BTC})}, {"b1", "b2"}},
        // A coin is matched by its name, so a token on the Ethereum chain counts as Ethereum.
        {"two coins by union, in the backend's order", kMay, {currencies({BTC, ETH})},
         {"n25", "b1", "e1", "ue", "b2", "x1"}},
        {"two coins and received", kMay, {currencies({BTC, ETH}), type(Received)}, {"n25", "b1", "ue"}},
        {"a token on its own network only", kMay, {currencies({USDT_ERC20})}, {"ue"}},
        {"the other network's token", kMay, {currencies({USDT_TRC20})}, {"ut"}},
        {"matched by two currencies, kept once", kMay, {currencies({TRX, USDT_TRC20})}, {"ut", "a24"}},
        {"duplicates by time and sender become one", kMay, {currencies({LTC})}, {"dupA", "d23"}},
        {"range: day end kept, the 00:00:00.000 start not", kMay, {range(QDate(2025, 3, 1), QDate(2025, 3, 10))},
         {"e1", "ue"}},
        {"range with only a start: nothing", kMay, {range(QDate(2025, 3, 1), QDate())}, {}},
        {"range with only a start beside a type: the type alone", kMay,
         {range(QDate(2025, 3, 1), QDate()), type(Sent)}, {"e1", "b2", "dupB", "a24"}},
        {"May, last month: April of this year only", kMay, {period(LastMonth)}, {"b1"}},
        {"May, last quarter: January to April", kMay, {period(LastQuarter)}, {"b1", "e1", "ue", "b2", "x1"}},
        {"May, last year", kMay, {period(LastYear)}, {"ut", "dupA", "a24"}},
        {"January, last month: December of the year before", kJanuary, {period(LastMonth)}, {"ut"}},
        {"January, last quarter: September to December", kJanuary, {period(LastQuarter)}, {"ut"}},
        {"January, last year", kJanuary, {period(LastYear)}, {"ut", "dupA", "a24"}},
        {"December, last month", kDecember, {period(LastMonth)}, {"n25"}},
        {"December, last quarter", kDecember, {period(LastQuarter)}, {"n25"}},
        {"December, last year", kDecember, {period(LastYear)}, {"ut", "dupA", "a24"}},
        {"a period and a range both hold", kMay,
         {period(LastQuarter), range(QDate(2025, 3, 1), QDate(2025, 3, 10))}, {"e1", "ue"}},
        {"kinds that share nothing: empty, not the whole list", kMay, {type(Sent), currencies({USDT_ERC20})}, {}},
        {"a kind in force that finds nothing empties the list", kMay, {currencies({LTC}), period(LastMonth)}, {}},
        {"a type in force with no match", kMay, {type(Received), currencies({TRX})}, {"ut"}},
    };
    return list;
}

QStringList ids(const TransactionHistory &h, const Rows &rows)
{
    QStringList out;
    for (int row : rows)
        out << h.at(row).trId;
    return out;
}

} // namespace

class TestTransactionFilters : public QObject {
    Q_OBJECT

private slots:
    // Each row carries only an index; table() looks the case up in cases().
    void table_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < cases().size(); ++i)
            QTest::newRow(cases().at(i).name) << i;
    }

    void table()
    {
        QFETCH(int, index);
        const Case &c = cases().at(index);
        const TransactionHistory h(history());
        AppliedFilters applied;
        for (const Step &step : c.steps)
            step(applied);
        QCOMPARE(ids(h, TransactionFilters::apply(h, applied, c.now)), c.expected);
    }

    // Equality classes follow the record's equality (same time, same sender) in any
    // order of the list: a list in time order finds equal records side by side, any
    // other through a table, and so does one with many records of one time.
    void equalClassesInAnyOrder_data()
    {
        QTest::addColumn<QList<TransactionsModel>>("list");
        // dupC shares dupA's time but not its sender, so it forms a class of its own; dupD shares
        // both and joins dupA and dupB. Inserted at 8 and 9, they part dupA at index 7 from dupB,
        // now at 10.
        QList<TransactionsModel> newest = history();
        const QDateTime t = local(2024, 6, 1);
        newest.insert(8, tx("dupC", "send", "LTC", "Litecoin", "coin", "", t, "other"));
        newest.insert(9, tx("dupD", "send", "LTC", "Litecoin", "coin", "", t, "dup"));
        QTest::newRow("newest first") << newest;
        QList<TransactionsModel> oldest(newest.rbegin(), newest.rend());
        QTest::newRow("oldest first") << oldest;
        QList<TransactionsModel> shuffled = newest;
        // Two swaps leave the list in no time order.
        std::swap(shuffled[0], shuffled[8]);
        std::swap(shuffled[3], shuffled[10]);
        QTest::newRow("out of order") << shuffled;
        QList<TransactionsModel> crowded;
        // Forty records of one time with senders cycling x, y, z: three classes.
        for (int i = 0; i < 40; ++i)
            crowded << tx("c", "send", "LTC", "Litecoin", "coin", "", t, i % 3 == 0 ? "x" : i % 3 == 1 ? "y" : "z");
        QTest::newRow("forty of one time") << crowded;
    }

    void equalClassesInAnyOrder()
    {
        QFETCH(QList<TransactionsModel>, list);
        const TransactionHistory h(list);
        int classes = 0;
        // Every pair is compared both ways; a record starts a new class only when no earlier
        // record equals it, so the count matches classCount(), for example 3 for the crowded list.
        for (qsizetype i = 0; i < list.size(); ++i) {
            bool seen = false;
            for (qsizetype j = 0; j < list.size(); ++j) {
                const bool equal = list.at(i) == list.at(j);
                QCOMPARE(h.facts(i).equalClass == h.facts(j).equalClass, equal);
                seen = seen || (j < i && equal);
            }
            classes += seen ? 0 : 1;
        }
        QCOMPARE(h.classCount(), classes);
    }

    void emptyHistory()
    {
        // Before the first answer nothing is loaded: the result is empty either way.
        const TransactionHistory none;
        // A default TransactionHistory holds no records, and a type in force changes nothing.
        AppliedFilters applied;
        QVERIFY(TransactionFilters::apply(none, applied, kMay).empty());
        type(Sent)(applied);
        QVERIFY(TransactionFilters::apply(none, applied, kMay).empty());
    }

    void search_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("expected");
        // A category must match whole, in any case, while a currency code matches by containment,
        // so "us" finds both usdt and USDT.
        QTest::newRow("a category, whole and in any case") << "SEND" << QStringList{"e1", "b2", "dupB", "a24"};
        QTest::newRow("a category is not a part") << "sen" << QStringList{};
        QTest::newRow("a currency code contains it") << "us" << QStringList{"ue", "ut"};
        QTest::newRow("capitals too") << "US" << QStringList{"ue", "ut"};
        QTest::newRow("nothing") << "zzz" << QStringList{};
    }

    void search()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, expected);
        const TransactionHistory h(history());
        QCOMPARE(ids(h, TransactionFilters::search(h, TransactionFilters::all(h), query)), expected);
    }

    void currencyFromAnotherSession()
    {
        // Currencies are compared as objects: the same values from a later session are another currency.
        auto later = std::make_shared<Session>(*session());
        // Same index, different session objects: not equal, though get() still resolves to the
        // same name.
        const CurrencyRef before{session(), BTC};
        const CurrencyRef after{later, BTC};
        QVERIFY(!(before == after));
        QCOMPARE(after.get()->name, QStringLiteral("Bitcoin"));
    }
};

// No window is needed, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestTransactionFilters)
#include "tst_transaction_filters.moc"
