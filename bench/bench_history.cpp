#include "backend_double.h"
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

// The history of the backend double's busiest account (50,000 transactions): the
// answer read into records beside a bare simdjson parse of the same bytes, the
// history's per-answer preparation, each filter kind, a combination and a search
// keystroke. Medians of several runs.
namespace {

constexpr int kRuns = 9;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double timeMs(const std::function<void()> &work)
{
    std::vector<double> runs;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer clock;
        clock.start();
        work();
        runs.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    return median(runs);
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

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    BackendDouble double_;
    const QByteArray bytes = double_.rawHistoryAnswer(QStringLiteral("busy@example.com"));
    std::optional<TransactionResponseModel> answer;

    std::size_t sink = 0;
    const double bare = timeMs([&] {
        simdjson::dom::parser parser;
        simdjson::dom::element root;
        if (parser.parse(bytes.constData(), size_t(bytes.size())).get(root) == simdjson::SUCCESS)
            sink += root["list"].get_array().size();
    });
    // The same parse into memory that is already mapped: what the parser itself
    // costs, without the fresh buffers' page faults that every answer pays.
    simdjson::dom::parser warm;
    const double bareWarm = timeMs([&] {
        simdjson::dom::element root;
        if (warm.parse(bytes.constData(), size_t(bytes.size())).get(root) == simdjson::SUCCESS)
            sink += root["list"].get_array().size();
    });
    const double decode = timeMs([&] {
        const auto doc = JsonDocument::parse(bytes);
        answer = doc ? TransactionResponseModel::fromJson(doc->root()) : std::nullopt;
    });
    if (!answer || answer->list.size() != 50000) {
        std::fprintf(stderr, "the double's history could not be read\n");
        return 1;
    }
    std::shared_ptr<const TransactionHistory> history;
    const double prepare = timeMs([&] { history = std::make_shared<TransactionHistory>(answer->list); });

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
        e->currencies = QList<CurrencyRef>{{session, 0}, {session, 5}};
        currencies.entries << e;
        currencies.currencies = *e->currencies;
    }
    AppliedFilters range;
    {
        auto e = entry(FilterType::startAndEndDate);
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
    AppliedFilters all = type;
    all.entries << currencies.entries << period.entries << range.entries;
    all.currencies = currencies.currencies;
    all.periodIndex = 1;
    all.startDate = range.startDate;
    all.endDate = range.endDate;

    const Rows everything = TransactionFilters::all(*history);
    struct Row {
        const char *name;
        const AppliedFilters *filters;
    };
    std::printf("history of %lld transactions, %.1f MB, medians of %d runs\n", qlonglong(answer->list.size()),
                double(bytes.size()) / (1024.0 * 1024.0), kRuns);
    std::printf("%-34s %9.2f ms\n", "bare simdjson parse, fresh parser", bare);
    std::printf("%-34s %9.2f ms  (%.0f MB/s)\n", "bare parse, buffers reused", bareWarm,
                double(bytes.size()) / (1024.0 * 1024.0) / (bareWarm / 1000.0));
    std::printf("%-34s %9.2f ms  (%.1f x the bare parse into reused buffers)\n", "decode into records", decode,
                decode / bareWarm);
    std::printf("%-34s %9.2f ms\n", "prepare for filtering (per answer)", prepare);
    for (const Row &r : {Row{"filter: type", &type}, Row{"filter: two currencies", &currencies},
                         Row{"filter: date range", &range}, Row{"filter: last quarter", &period},
                         Row{"filter: all four kinds", &all}}) {
        std::size_t kept = 0;
        const double ms = timeMs([&] { kept = TransactionFilters::apply(*history, *r.filters, now).size(); });
        std::printf("%-34s %9.3f ms  (%zu kept)\n", r.name, ms, kept);
    }
    std::size_t found = 0;
    const double search = timeMs([&] { found = TransactionFilters::search(*history, everything, QStringLiteral("us")).size(); });
    std::printf("%-34s %9.3f ms  (%zu found)\n", "search keystroke \"us\"", search, found);
    return sink == 0 ? 1 : 0;
}
