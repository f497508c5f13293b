#include "bench_memory.h"
#include "data/models/json_reader.h"
#include "presentation/screens/dashboard/market/market_model.h"
#include "presentation/screens/dashboard/market/market_view_model.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <simdjson.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

// The market list over a "listCoins" answer of 5,000 coins with their 7-day hourly
// prices: the decode of the answer, each sort column in both directions and a
// search keystroke, each through the view model as a tap or a keystroke drives it
// (the shown list model reset included). Medians of several runs. Each figure is
// also given against an anchor timed in the same run, interleaved run by run: the
// decode against a bare simdjson parse of the same bytes into a fresh parser; the
// sorts, the load and the keystrokes against a bare std::sort of the 5,000 prices
// (a fresh copy each run), the least a sorted list can cost.
namespace {

constexpr int kCoins = 5000;
constexpr int kRuns = 15;

QByteArray marketAnswer(int count)
{
    static const char *names[] = {"Bitcoin", "Ethereum", "Tether", "Solana", "Cardano", "Polkadot", "Litecoin"};
    Json list = Json::array();
    for (int i = 0; i < count; ++i) {
        Json prices = Json::array();
        for (int h = 0; h < 168; ++h)
            prices.push_back(100.0 + double((i * 31 + h * 17) % 1000) / 10.0);
        const std::string n = std::to_string(i);
        Json c = Json::object();
        c["id"] = "coin-" + n;
        c["symbol"] = "c" + n;
        c["name"] = std::string(names[i % 7]) + " " + n;
        c["image"] = "https://assets.example.com/coins/images/" + n + "/large/coin.png";
        c["current_price"] = double((i * 7919) % 100000) / 100.0;
        c["market_cap"] = std::int64_t(1000000000000) / (i + 1);
        // Every 50th coin without a rank, the others shuffled.
        c["market_cap_rank"] = i % 50 == 0 ? Json(nullptr) : Json((i * 2654435761u) % 100000);
        c["fully_diluted_valuation"] = nullptr;
        c["total_volume"] = std::int64_t(50000000000) / (i + 1);
        c["high_24h"] = 110.5;
        c["low_24h"] = 95.25;
        c["price_change_24h"] = -1.25;
        c["price_change_percentage_24h"] = double((i * 104729) % 4001 - 2000) / 100.0;
        c["market_cap_change_24h"] = -1000000.5;
        c["market_cap_change_percentage_24h"] = -0.5;
        c["circulating_supply"] = 19700000.0;
        c["total_supply"] = 21000000.0;
        c["max_supply"] = nullptr;
        c["ath"] = 200.0;
        c["ath_change_percentage"] = -40.0;
        c["ath_date"] = "2024-03-14T07:10:36.635Z";
        c["atl"] = 0.5;
        c["atl_change_percentage"] = 20000.0;
        c["atl_date"] = "2015-10-20T00:00:00.000Z";
        c["roi"] = nullptr;
        c["last_updated"] = "2024-05-01T10:00:00.000Z";
        c["sparkline_in_7d"] = Json{{"price", std::move(prices)}};
        c["price_change_percentage_24h_in_currency"] = -0.5;
        list.push_back(std::move(c));
    }
    return QByteArray::fromStdString(Json{{"status", 1}, {"list", std::move(list)}}.dump());
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double timed(const std::function<void()> &work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    return double(clock.nsecsElapsed()) / 1e6;
}

// Runs setup (untimed) then work (timed) kRuns times, each run beside one of the
// anchor; prints the median, the anchor's median and the median of the run-by-run
// ratios, and returns the median in ms.
double measure(const char *name, const std::function<void()> &setup, const std::function<void()> &work,
               const std::function<void()> &anchor)
{
    std::vector<double> ms, anchorMs, ratios;
    for (int run = 0; run < kRuns; ++run) {
        anchorMs.push_back(timed(anchor));
        setup();
        ms.push_back(timed(work));
        ratios.push_back(ms.back() / anchorMs.back());
    }
    const double m = median(ms);
    std::printf("%-34s %9.3f ms | anchor %8.3f ms | %7.1f x it\n", name, m, median(anchorMs), median(ratios));
    return m;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    BenchMemory::printMachine();
    const QByteArray text = marketAnswer(kCoins);
    std::printf("listCoins answer: %d coins, %.1f MB; medians of %d runs\n", kCoins,
                double(text.size()) / (1024.0 * 1024.0), kRuns);

    const auto bareParse = [&] {
        simdjson::dom::parser parser;
        simdjson::dom::element root;
        if (parser.parse(text.constData(), size_t(text.size())).get(root) != simdjson::SUCCESS)
            std::fprintf(stderr, "the anchor could not parse the answer\n");
    };
    std::optional<MarketResponse> decoded;
    // Each run destroys the previous answer before its clock starts.
    measure("decode (parse + read)", [&] { decoded.reset(); }, [&] {
        // The client's reading path: the answer read in place, no tree of its own.
        const std::shared_ptr<const JsonDocument> doc = JsonDocument::parse(text);
        decoded = doc ? MarketResponse::fromJson(doc->root()) : std::nullopt;
    }, bareParse);
    if (!decoded || decoded->list.size() != kCoins) {
        std::fprintf(stderr, "the generated answer could not be read\n");
        return 1;
    }

    std::vector<double> prices;
    for (const auto &coin : decoded->list)
        prices.push_back(coin.currentPrice);
    const auto bareSort = [&] {
        std::vector<double> copy = prices;
        std::sort(copy.begin(), copy.end());
    };

    MarketViewModel viewModel(nullptr);
    measure("load into the list (rank order)", [] {}, [&] { viewModel.applyMarketList(*decoded); }, bareSort);

    static const char *columns[] = {"#", "Market Cap", "Price (USD)", "24h"};
    for (int column = 0; column < 4; ++column) {
        for (int tap = 1; tap <= 2; ++tap) {
            const QByteArray name = QByteArray("sort ") + columns[column] + (tap == 1 ? " (first)" : " (second)");
            measure(name.constData(),
                    [&] {
                        // Each run sorts the list from rank order: a fresh tap on another column first.
                        viewModel.searchCurrency(QString());
                        viewModel.onFilterClicked((column + 1) % 4);
                        viewModel.searchCurrency(QString());
                        if (tap == 2)
                            viewModel.onFilterClicked(column);
                    },
                    [&] { viewModel.onFilterClicked(column); }, bareSort);
        }
    }

    measure("search keystroke \"b\" (all rows)", [&] { viewModel.searchCurrency(QString()); },
            [&] { viewModel.searchCurrency(QStringLiteral("b")); }, bareSort);
    measure("search keystroke \"bit\"", [&] { viewModel.searchCurrency(QStringLiteral("bi")); },
            [&] { viewModel.searchCurrency(QStringLiteral("bit")); }, bareSort);
    measure("search keystroke \"coin 4\"", [&] { viewModel.searchCurrency(QStringLiteral("coin ")); },
            [&] { viewModel.searchCurrency(QStringLiteral("coin 4")); }, bareSort);
    measure("search emptied (all rows back)", [&] { viewModel.searchCurrency(QStringLiteral("bit")); },
            [&] { viewModel.searchCurrency(QString()); }, bareSort);
    BenchMemory::printMachine(" (after)");
    return 0;
}
