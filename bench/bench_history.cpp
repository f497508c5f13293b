/*
 * Times the transaction history at three sizes. Each body gets two bare simdjson parses, one into
 * a fresh parser and one into a parser kept warm. It is then decoded through the client's reading
 * path, with and without spare room behind the bytes, and the decoded list is prepared into a
 * TransactionHistory. measureSize fills a Figures of medians and hands the decoded answer and
 * history back to main. main then runs the type, currency, date range, period and combined filters
 * and one search over that history. Each figure is the median of kRuns runs.
 */
#include "backend_double.h"
#include "bench_history_sizes.h"
#include "bench_memory.h"
#include "data/models/json_reader.h"
#include "data/models/session.h"
#include "presentation/screens/dashboard/transactions/transaction_filters.h"
#include "presentation/screens/dashboard/transactions/transactions_model.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <simdjson.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

// The history of the backend double's busiest account (50,000 transactions), and
// the same answer cut to 5,000 and grown to 200,000: each read into records beside
// a bare simdjson parse of the same bytes (into fresh buffers, and into buffers
// already mapped), the history's per-answer preparation, each filter kind, a
// combination and a search keystroke. Medians of several runs.
namespace {

// Odd, so median picks a real middle run: index 4 of 9 sorted times.
constexpr int kRuns = 9;

// Takes the vector by value, so sorting leaves the caller's runs untouched; returns the middle
// element, not an average of two.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double elapsedMs(const QElapsedTimer &clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
}

// Runs work kRuns times, timing each call on its own clock, and returns the median, so a single
// run slowed by page faults or scheduling does not move the figure.
double timeMs(const std::function<void()> &work)
{
    std::vector<double> runs;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer clock;
        clock.start();
        work();
        runs.push_back(elapsedMs(clock));
    }
    return median(runs);
}

// Sets only name, coin, type and network; other fields keep CurrencyModel's defaults.
CurrencyModel currency(const char *name, const char *coin, const char *type, const char *network)
{
    CurrencyModel c;
    c.name = QString::fromLatin1(name);
    c.coin = QString::fromLatin1(coin);
    c.type = QString::fromLatin1(type);
    c.network = QString::fromLatin1(network);
    return c;
}

// All figures are in milliseconds; a zeroed Figures is what measureSize returns when the answer
// could not be read.
struct Figures {
    double bare, bareWarm, decode, decodePadded, destroy, prepare;
};

// answer and history are filled for the caller, which filters with them afterwards; on failure
// history stays empty, and main checks that rather than the figures.
Figures measureSize(const QByteArray &bytes, int count, std::optional<TransactionResponseModel> &answer,
                    std::shared_ptr<const TransactionHistory> &history)
{
    Figures f{};
    std::size_t sink = 0;
    // sink adds the list length found by each bare parse, so those parses have a used result; a
    // sink still zero at the end means none of them found a list.
    f.bare = timeMs([&] {
        simdjson::dom::parser parser;
        simdjson::dom::element root;
        if (parser.parse(bytes.constData(), size_t(bytes.size())).get(root) == simdjson::SUCCESS)
            sink += root["list"].get_array().size();
    });
    // The same parse into memory that is already mapped: what the parser itself
    // costs, without the fresh buffers' page faults.
    {
        simdjson::dom::parser warm;
        f.bareWarm = timeMs([&] {
            simdjson::dom::element root;
            if (warm.parse(bytes.constData(), size_t(bytes.size())).get(root) == simdjson::SUCCESS)
                sink += root["list"].get_array().size();
        });
    }
    // The client's reading path: parse and read into records. The previous answer is
    // destroyed outside the clock and timed on its own.
    std::vector<double> decodes, destroys;
    for (int i = 0; i < kRuns; ++i) {
        // Moving out of an optional leaves it holding a moved-from value, hence the reset next;
        // the old answer then dies on its own timed clock, apart from the decode.
        std::optional<TransactionResponseModel> previous = std::move(answer);
        answer.reset();
        QElapsedTimer clock;
        clock.start();
        previous.reset();
        destroys.push_back(elapsedMs(clock));
        // A first decode each time: the parser the reader keeps for a reload goes
        // first (bench_decode times the reload).
        JsonText::releaseDecodingMemory();
        // Restarting the clock keeps releaseDecodingMemory out of the decode time.
        clock.start();
        const auto doc = JsonDocument::parse(bytes);
        answer = doc ? TransactionResponseModel::fromJson(doc->root()) : std::nullopt;
        decodes.push_back(elapsedMs(clock));
    }
    f.decode = median(decodes);
    f.destroy = median(destroys);
    // The same body with room behind it for simdjson's padding, as a body read
    // into a buffer of its own would have: the parser reads it where it is.
    QByteArray padded;
    // 256 bytes of spare capacity past the end; the content is the same, only the buffer differs.
    padded.reserve(bytes.size() + 256);
    padded.append(bytes);
    decodes.clear();
    for (int i = 0; i < kRuns; ++i) {
        answer.reset();
        JsonText::releaseDecodingMemory();
        QElapsedTimer clock;
        clock.start();
        const auto doc = JsonDocument::parse(padded);
        answer = doc ? TransactionResponseModel::fromJson(doc->root()) : std::nullopt;
        decodes.push_back(elapsedMs(clock));
    }
    f.decodePadded = median(decodes);
    // Checked once after both loops: the last decode must hold count transactions.
    if (!answer || answer->list.size() != count || sink == 0)
        return {};
    std::vector<double> prepares;
    for (int i = 0; i < kRuns; ++i) {
        // Freeing the previous history before the clock starts keeps its destruction out of the
        // preparation time.
        history.reset();
        QElapsedTimer clock;
        clock.start();
        history = std::make_shared<TransactionHistory>(answer->list);
        prepares.push_back(elapsedMs(clock));
    }
    f.prepare = median(prepares);
    return f;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    BenchMemory::printMachine();
    BackendDouble double_;
    // The 50,000-transaction answer; the other sizes are derived from it by historyOf.
    const QByteArray base = double_.rawHistoryAnswer(QStringLiteral("busy@example.com"));

    auto session = std::make_shared<Session>();
    session->currencyList = {currency("Bitcoin", "btc", "coin", "Bitcoin"), currency("Ethereum", "eth", "coin", "Ethereum"),
                             currency("USDT", "usdt", "token", "Ethereum"), currency("Litecoin", "ltc", "coin", "Litecoin"),
                             currency("Tron", "trx", "coin", "Tron"), currency("USDT", "usdt", "token", "Tron")};
    const QDateTime now = QDateTime::currentDateTime();
    const auto entry = [](FilterType type) {
        auto e = std::make_shared<FilterModel>();
        e->filterType = type;
        return e;
    };
    AppliedFilters type;
    {
        auto e = entry(FilterType::transactionType);
        e->typeText = QStringLiteral("Sent");
        type.entries << e;
        type.typeIndex = 0;
    }
    AppliedFilters currencies;
    {
        auto e = entry(FilterType::selectedCurrencies);
        // Indices into session->currencyList: 0 is Bitcoin, 5 the USDT on Tron, so the filter
        // names two currencies on different networks.
        e->currencies = QList<CurrencyRef>{{session, 0}, {session, 5}};
        currencies.entries << e;
        currencies.currencies = *e->currencies;
    }
    AppliedFilters range;
    {
        auto e = entry(FilterType::startAndEndDate);
        // Nine to six months before now; now is also passed to every apply call, so the range and
        // the period resolve against one fixed moment.
        range.startDate = e->startDate = now.addMonths(-9);
        range.endDate = e->endDate = now.addMonths(-6);
        range.entries << e;
    }
    AppliedFilters period;
    {
        auto e = entry(FilterType::datePeriod);
        e->periodText = QStringLiteral("last quarter");
        period.entries << e;
        period.periodIndex = 1;
    }
    // Starts from the type filter and adds the other three kinds' entries and fields, so it
    // applies all four at once.
    AppliedFilters all = type;
    all.entries << currencies.entries << period.entries << range.entries;
    all.currencies = currencies.currencies;
    all.periodIndex = 1;
    all.startDate = range.startDate;
    all.endDate = range.endDate;

    std::printf("medians of %d runs; aims: decode within 1.5 x the bare parse into fresh buffers and 3 x the bare parse "
                "into mapped ones, preparation linear (200,000 within 4.5 x 50,000)\n",
                kRuns);
    double prepare50k = 0;
    for (const int count : {5000, 50000, 200000}) {
        // 50,000 uses the double's answer unchanged; 5,000 and 200,000 are cut or grown from it.
        const QByteArray bytes = count == 50000 ? base : historyOf(base, count);
        std::optional<TransactionResponseModel> answer;
        std::shared_ptr<const TransactionHistory> history;
        const Figures f = measureSize(bytes, count, answer, history);
        if (!answer || !history) {
            std::fprintf(stderr, "the history of %d could not be read\n", count);
            return 1;
        }
        std::printf("\nhistory of %d transactions, %.1f MB\n", count, double(bytes.size()) / (1024.0 * 1024.0));
        std::printf("%-36s %9.2f ms\n", "bare simdjson parse, fresh parser", f.bare);
        std::printf("%-36s %9.2f ms  (%.0f MB/s)\n", "bare parse, buffers mapped", f.bareWarm,
                    double(bytes.size()) / (1024.0 * 1024.0) / (f.bareWarm / 1000.0));
        std::printf("%-36s %9.2f ms  (%.2f x fresh, %.2f x mapped)\n", "decode into records", f.decode,
                    f.decode / f.bare, f.decode / f.bareWarm);
        std::printf("%-36s %9.2f ms  (%.2f x fresh, %.2f x mapped)\n", "decode, body with room for padding",
                    f.decodePadded, f.decodePadded / f.bare, f.decodePadded / f.bareWarm);
        std::printf("%-36s %9.2f ms\n", "destroying the previous answer", f.destroy);
        std::printf("%-36s %9.2f ms  (%.2f us a transaction)\n", "prepare for filtering (per answer)", f.prepare,
                    f.prepare * 1000.0 / count);
        // The loop runs 50,000 before 200,000, so the ratio below always has its base; 4.5 x is
        // the linearity aim printed above.
        if (count == 50000)
            prepare50k = f.prepare;
        if (count == 200000 && prepare50k > 0)
            std::printf("%-36s %9.2f x\n", "preparation, 200,000 against 50,000", f.prepare / prepare50k);

        // Every row of the history, given to search as the rows it searches.
        const Rows everything = TransactionFilters::all(*history);
        struct Row {
            const char *name;
            const AppliedFilters *filters;
        };
        for (const Row &r : {Row{"filter: type", &type}, Row{"filter: two currencies", &currencies},
                             Row{"filter: date range", &range}, Row{"filter: last quarter", &period},
                             Row{"filter: all four kinds", &all}}) {
            std::size_t kept = 0;
            // kept is overwritten each run; every run applies the same filters to the same
            // history, so the last value stands for all.
            const double ms = timeMs([&] { kept = TransactionFilters::apply(*history, *r.filters, now).size(); });
            std::printf("%-36s %9.3f ms  (%zu kept)\n", r.name, ms, kept);
        }
        std::size_t found = 0;
        const double search =
            timeMs([&] { found = TransactionFilters::search(*history, everything, QStringLiteral("us")).size(); });
        std::printf("%-36s %9.3f ms  (%zu found)\n", "search keystroke \"us\"", search, found);
    }
    BenchMemory::printMachine(" (after)");
    return 0;
}
