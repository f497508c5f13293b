#include "bench_memory.h"
#include "data/models/json_reader.h"
#include "presentation/screens/dashboard/market/market_model.h"
#include "presentation/screens/dashboard/transactions/transaction_filters.h"
#include "presentation/screens/dashboard/transactions/transactions_model.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <QThreadPool>

#include <simdjson.h>
#include <sys/resource.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <vector>

// Decoding speed of the two largest answers: the whole history
// ("listRawTransactions", 50,000 transactions) and the market ("listCoins",
// 5,000 coins with a 7-day hourly price list each), and a 17 MB history with and
// without one integer too long for 64 bits. Each is parsed and read into its record
// several times through the client's reading path, each beside a bare simdjson parse
// of the same bytes into a fresh parser (the anchor, interleaved run by run; simdjson
// refuses the 30-digit integer, so that answer's anchor is the plain one's parse); the
// medians of time, of the ratio and of peak memory are printed. Then a reload of the history, and of one of 200,000
// transactions, as the client makes it: the
// answer decoded on the client's decoding thread twice in a row, the previous
// record kept until the new one is read, against a warm simdjson parse of the same
// bytes in the same run (a parser kept, its buffers mapped).
namespace {

constexpr int kRuns = 7;

QByteArray historyAnswer(int count)
{
    Json list = Json::array();
    for (int i = 0; i < count; ++i) {
        Json t = Json::object();
        t["TrID"] = "0x" + std::to_string(0x9e3779b97f4a7c15ULL * quint64(i + 1));
        t["From"] = "0xa1b2c3d4e5f6a7b8c9d0e1f2a3b4c5d6e7f8" + std::to_string(i % 97);
        t["To"] = "0xf8e7d6c5b4a3f2e1d0c9b8a7f6e5d4c3b2a1" + std::to_string(i % 89);
        t["Amount"] = (i % 3 == 0) ? Json(i % 1000) : Json(double(i % 10007) / 1000.0);
        t["Trusted"] = (i % 11 == 0) ? Json("") : Json(true);
        t["Explorer"] = "https://etherscan.io/tx/0x" + std::to_string(i);
        t["Time"] = std::int64_t(1700000000000) + std::int64_t(i) * 60000;
        t["Category"] = (i % 2) ? "send" : "receive";
        t["Fee"] = 0.00021 + double(i % 13) / 1e6;
        t["Currency"] = (i % 4 == 0) ? "USDT" : "ETH";
        t["CoinName"] = "Ethereum";
        t["Coin"] = "eth";
        t["userName"] = (i % 5 == 0) ? "trader" + std::to_string(i % 50) : "";
        t["Type"] = (i % 5 == 0) ? "internal" : "";
        t["AssetType"] = (i % 4 == 0) ? "token" : "coin";
        t["AssetNetwork"] = (i % 4 == 0) ? "ERC20" : "";
        t["FullAmount"] = double(i % 10007) / 1000.0 + 0.00021;
        t["ExchangeRate"] = 3120.55;
        t["FeeInDollar"] = 0.65;
        list.push_back(std::move(t));
    }
    return QByteArray::fromStdString(Json{{"status", 1}, {"list", std::move(list)}}.dump());
}

QByteArray marketAnswer(int count)
{
    Json list = Json::array();
    for (int i = 0; i < count; ++i) {
        Json prices = Json::array();
        for (int h = 0; h < 168; ++h)
            prices.push_back(100.0 + double((i * 31 + h * 17) % 1000) / 10.0);
        Json c = Json::object();
        c["id"] = "coin-" + std::to_string(i);
        c["symbol"] = "c" + std::to_string(i);
        c["name"] = "Coin " + std::to_string(i);
        c["image"] = "https://assets.example.com/coins/images/" + std::to_string(i) + "/large/coin.png";
        c["current_price"] = 100.0 + double(i % 1000) / 10.0;
        c["market_cap"] = std::int64_t(1000000000000) / (i + 1);
        c["market_cap_rank"] = i + 1;
        c["fully_diluted_valuation"] = nullptr;
        c["total_volume"] = std::int64_t(50000000000) / (i + 1);
        c["high_24h"] = 110.5;
        c["low_24h"] = 95.25;
        c["price_change_24h"] = -1.25;
        c["price_change_percentage_24h"] = double(i % 200 - 100) / 10.0;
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
        c["price_change_percentage_24h_in_currency"] = double(i % 200 - 100) / 10.0;
        list.push_back(std::move(c));
    }
    return QByteArray::fromStdString(Json{{"status", 1}, {"list", std::move(list)}}.dump());
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Times parse and read separately and together, through the client's reading path
// (JsonDocument, records read in place); returns false when an answer could not be read.
template <typename Record>
bool measure(const char *name, const QByteArray &text, int records,
             const std::function<qsizetype(const Record &)> &size, const QByteArray &anchorText = {})
{
    const QByteArray &anchor = anchorText.isEmpty() ? text : anchorText;
    std::vector<double> parseMs, readMs, totalMs, peakMiB, bareMs, ratios;
    std::optional<Record> record;
    for (int run = 0; run < kRuns; ++run) {
        record.reset();
        // The anchor, at the same moment of a shared machine: a bare simdjson parse of the
        // same bytes into a fresh parser (fresh buffers, as the client's first decode has).
        {
            QElapsedTimer bare;
            bare.start();
            simdjson::dom::parser parser;
            simdjson::dom::element root;
            if (parser.parse(anchor.constData(), size_t(anchor.size())).get(root) != simdjson::SUCCESS)
                return false;
            bareMs.push_back(double(bare.nsecsElapsed()) / 1e6);
        }
        // Freed pages and the reader's kept parser go back first, so that each decode
        // is a first one and the peak counts all that the run touches.
        JsonText::releaseDecodingMemory();
        JsonText::releaseFreedMemory();
        BenchMemory::resetPeak();
        const double before = BenchMemory::residentMiB();
        QElapsedTimer clock;
        clock.start();
        const std::shared_ptr<const JsonDocument> doc = JsonDocument::parse(text);
        const qint64 parsed = clock.nsecsElapsed();
        if (!doc)
            return false;
        record = Record::fromJson(doc->root());
        const qint64 read = clock.nsecsElapsed();
        if (!record || size(*record) != records)
            return false;
        parseMs.push_back(double(parsed) / 1e6);
        readMs.push_back(double(read - parsed) / 1e6);
        totalMs.push_back(double(read) / 1e6);
        peakMiB.push_back(BenchMemory::peakMiB() - before);
        ratios.push_back(totalMs.back() / bareMs.back());
    }
    const double mb = double(text.size()) / (1024.0 * 1024.0);
    const double total = median(totalMs);
    std::printf("%-28s %7.2f MB %7d records | parse %7.1f ms  read %7.1f ms  total %7.1f ms | %6.1f MB/s | "
                "bare parse %6.1f ms, total %4.1f x it | peak +%6.1f MiB\n",
                name, mb, records, median(parseMs), median(readMs), total, mb / (total / 1000.0), median(bareMs),
                median(ratios), median(peakMiB));
    return true;
}

// Minor page faults of the calling thread so far.
long minorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

// Runs work on the client's decoding thread and waits for it.
void onDecodingThread(const std::function<void()> &work)
{
    std::atomic<bool> done = false;
    JsonText::decodingPool()->start([&] {
        work();
        done = true;
    });
    JsonText::decodingPool()->waitForDone();
    Q_ASSERT(done);
}

// The reload: each round decodes the answer twice on the decoding thread, as two
// loads of the history would, the history of the one before alive meanwhile and
// replaced once the new one is read, as the view model replaces it; between rounds the reader is left idle as
// after a page closes. Beside it, a bare simdjson parse of the same bytes into a
// parser kept warm, on the same thread.
bool measureReload(const QByteArray &answer, int records)
{
    // The body as the client receives it: with room behind it for the parser's padding.
    QByteArray text;
    text.reserve(answer.size() + JsonText::kBodyPadding);
    text.append(answer);
    constexpr int kRounds = 9;
    std::vector<double> warmMs, firstMs, secondMs, parseMs, readMs, ratios, parseFaults, readFaults;
    std::shared_ptr<const TransactionHistory> shown;
    simdjson::dom::parser warm;
    bool ok = true;
    const auto parseWarm = [&] {
        QElapsedTimer clock;
        clock.start();
        simdjson::dom::element root;
        if (warm.parse(text.constData(), size_t(text.size()), false).get(root) != simdjson::SUCCESS)
            ok = false;
        return double(clock.nsecsElapsed()) / 1e6;
    };
    onDecodingThread(parseWarm);
    // Interleaved, so that each round's ratio compares times of the same moment of a shared machine.
    for (int round = 0; round < kRounds && ok; ++round) {
        double anchor = 0;
        onDecodingThread([&] { anchor = parseWarm(); });
        warmMs.push_back(anchor);
        // The page closed: the reader lets go of what it keeps for the next answer.
        JsonText::releaseDecodingMemory();
        for (int load = 0; load < 2 && ok; ++load) {
            std::optional<TransactionResponseModel> decoded;
            onDecodingThread([&] {
                const long faults0 = minorFaults();
                QElapsedTimer clock;
                clock.start();
                const std::shared_ptr<const JsonDocument> doc = JsonDocument::parse(text);
                const double parsed = double(clock.nsecsElapsed()) / 1e6;
                const long faults1 = minorFaults();
                decoded = doc ? TransactionResponseModel::fromJson(doc->root()) : std::nullopt;
                const double total = double(clock.nsecsElapsed()) / 1e6;
                if (load == 0) {
                    firstMs.push_back(total);
                    return;
                }
                secondMs.push_back(total);
                parseMs.push_back(parsed);
                readMs.push_back(total - parsed);
                ratios.push_back(total / anchor);
                parseFaults.push_back(double(faults1 - faults0));
                readFaults.push_back(double(minorFaults() - faults1));
            });
            if (!decoded || decoded->list.size() != records) {
                ok = false;
                break;
            }
            // The view model takes the new list, as its history; the old one goes, its items
            // freed, its block kept with the parser, the pages of its items given back with it.
            shown = std::make_shared<const TransactionHistory>(std::move(decoded->list));
            JsonText::releaseFreedMemoryWithParser();
        }
    }
    if (!ok)
        return false;
    std::printf("reload of the %d-transaction history (%.1f MB) on the decoding thread, %d interleaved rounds, "
                "medians:\n",
                records, double(text.size()) / (1024.0 * 1024.0), kRounds);
    std::printf("  warm simdjson parse of the same bytes (the anchor)   %7.1f ms\n", median(warmMs));
    std::printf("  first decode (parse + records)                       %7.1f ms\n", median(firstMs));
    std::printf("  second decode, a reload                              %7.1f ms  %4.1f x the anchor (aim 3)\n",
                median(secondMs), median(ratios));
    std::printf("    of it: parse %.1f ms (%.0f page faults), records %.1f ms (%.0f page faults)\n", median(parseMs),
                median(parseFaults), median(readMs), median(readFaults));
    return true;
}

// The answer with its first "Amount" written as an integer of 30 digits, which
// simdjson refuses; the client reads it as a real.
QByteArray withLongInteger(const QByteArray &answer)
{
    const QByteArray key = "\"Amount\":";
    const qsizetype at = answer.indexOf(key) + key.size();
    qsizetype end = at;
    while (end < answer.size() && answer.at(end) != ',' && answer.at(end) != '}')
        ++end;
    QByteArray out = answer;
    out.replace(at, end - at, "123456789012345678901234567890");
    return out;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    BenchMemory::printMachine();
    const int transactions = 50000;
    const int coins = 5000;
    const QByteArray history = historyAnswer(transactions);
#if defined(__GLIBC__)
    // The allocator as the client sets it once it shows a picture (NetworkImageLoader):
    // blocks from 4 MB up mapped for themselves, so a large list is fresh memory each time.
    if (!qEnvironmentVariableIsSet("DYNAMIC_MMAP"))
        mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
#endif
    // The reload of the history and of one four times its size (85 MB).
    const int largeTransactions = 200000;
    const auto reloads = [&] {
        const QByteArray large = historyAnswer(largeTransactions);
        return measureReload(history, transactions) && measureReload(large, largeTransactions);
    };
    // "bench_decode reload": the reloads alone (for a profiler).
    if (app.arguments().contains(QStringLiteral("reload"))) {
        const bool ok = reloads();
        BenchMemory::printMachine(" (after)");
        return ok ? 0 : 1;
    }
    const QByteArray market = marketAnswer(coins);
    // 17 MB, with and without one integer too long for 64 bits.
    const int longCount = 40000;
    const QByteArray plain = historyAnswer(longCount);
    const QByteArray longInteger = withLongInteger(plain);
    const auto count = [](const auto &r) { return r.list.size(); };
    std::printf("medians of %d runs; peak: resident memory above the start of each run\n", kRuns);
    bool ok = measure<TransactionResponseModel>("listRawTransactions", history, transactions, count);
    ok = measure<MarketResponse>("listCoins", market, coins, count) && ok;
    ok = measure<TransactionResponseModel>("history, plain", plain, longCount, count) && ok;
    ok = measure<TransactionResponseModel>("history, one 30-digit int", longInteger, longCount, count, plain) && ok;
    ok = reloads() && ok;
    if (!ok) {
        std::fprintf(stderr, "a generated answer could not be read\n");
        return 1;
    }
    BenchMemory::printMachine(" (after)");
    return 0;
}
