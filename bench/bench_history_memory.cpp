// What a long session's visits to the history page leave behind in the real
// application: the shell and its QML (offscreen, software renderer) against the
// backend double, as a user goes: through the lock screen to home, then the
// market once and home again (every page the route takes has been built once), then
// the history of the user with 50,000 transactions, the market, the history again,
// ten times (COLD=1: no market before the first open, whose first visit then
// counts in the reopens). The resident memory is read once each history open has shown its
// answer, settled (SETTLE_MS, default 1500), and the reader has given back what it
// keeps for a reload; beside it, the memory while the reader keeps it and each
// open's peak. The anchor is what the first open added to home's; each reopen is
// counted against it. VERBOSE=1 prints each run; HISTORY_PLATFORM=xcb runs under X;
// ARENAS=1 (with --client) where the memory lies; COLLECT=1 collects the QML engine's garbage first;
// TRIM=1 gives the allocator's free pages back to the system first;
// SMAPS=DIR writes each reading's mappings that hold anonymous pages (range, size, resident and
// anonymous KiB), the threads, the time and the allocator's arenas (malloc_info) to DIR/<pid>-<open>.txt.
//   bench_history_memory                 the double once, RUNS clients (default 5), medians
//   bench_history_memory --serve FILE    the backend double, its address, token word and
//                                        session cookie written to FILE
//   bench_history_memory --client FILE   one measured client against that double
// The double runs in a process of its own, so that neither its data nor the answers
// it writes are counted in the client's memory.
#include "backend_double.h"
#include "bench_memory.h"
#include "bench_shell.h"
#include "data/models/json_reader.h"
#include "presentation/screens/dashboard/transactions/transaction_view_model.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <ctime>

#include <dirent.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

Q_IMPORT_QML_PLUGIN(KorvalentPlugin)

namespace {

constexpr int kOpens = 11; // the first open and ten reopens
const char *const kEmail = "busy@example.com";
const char *const kPasscode = "222222";

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

using BenchShell::choosePage;
using BenchShell::spin;
using BenchShell::waitFor;

// Heap in use and held by the allocator (glibc), for the breakdown of what stays.
struct Heap {
    double usedMiB = 0;
    double freeMiB = 0;
};

Heap heap()
{
#if defined(__GLIBC__)
    const struct mallinfo2 m = mallinfo2();
    return {double(m.uordblks + m.hblkhd) / (1024.0 * 1024.0), double(m.fordblks) / (1024.0 * 1024.0)};
#else
    return {};
#endif
}

// How long each page is left to settle before its memory is read (SETTLE_MS, default 1500).
int settleMs()
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("SETTLE_MS", &ok);
    return ok ? ms : 1500;
}

// Opens the history and waits for the answer of the load that the opening starts,
// drawn and settled.
bool openHistory(QQuickWindow *window)
{
    TransactionViewModel *viewModel = BenchShell::openHistory(window, 60000);
    if (!viewModel || viewModel->rows()->rowCount() < 50000 || !waitFor(window, QStringLiteral("transactionRow0")))
        return false;
    window->update();
    spin(settleMs());
    return true;
}

// The reader keeps its parser, and the pages of the list it replaced, for a reload
// that comes within a few seconds; the memory a page leaves is read once they are gone.
bool waitForReaderIdle()
{
    QElapsedTimer timer;
    timer.start();
    while (JsonText::keptParserCapacity() > 1024 * 1024) {
        if (timer.elapsed() > 3 * JsonText::kKeptIdleMs)
            return false;
        spin(50);
    }
    spin(300);
    return true;
}

bool openMarket(QQuickWindow *window)
{
    if (!choosePage(window, "Market") || !waitFor(window, QStringLiteral("marketRow_bitcoin")))
        return false;
    spin(1000);
    return true;
}

// SMAPS=DIR: this reading's mappings that hold anonymous pages, the threads, the time (to
// line up with a trace of the process's mmap calls, e.g. strace -f -tt, which tells which
// thread made each arena) and the allocator's arenas, to DIR/<pid>-<open>.txt.
void writeMappings(int open)
{
    const QByteArray dir = qgetenv("SMAPS");
    if (dir.isEmpty())
        return;
    char path[4096];
    std::snprintf(path, sizeof path, "%s/%d-%02d.txt", dir.constData(), int(getpid()), open);
    std::FILE *out = std::fopen(path, "w");
    std::FILE *in = std::fopen("/proc/self/smaps", "r");
    if (!out || !in) {
        if (out)
            std::fclose(out);
        if (in)
            std::fclose(in);
        return;
    }
    // A mapping's head line, then its fields; a mapping is written once its last field has been read.
    char line[1024];
    uintptr_t start = 0, end = 0;
    char perms[8] = {};
    std::string name;
    long rss = 0, anon = 0;
    bool have = false;
    const auto flush = [&] {
        if (have && anon > 0)
            std::fprintf(out, "%lx-%lx %s %ld %ld %ld %s\n", static_cast<unsigned long>(start),
                         static_cast<unsigned long>(end), perms, long((end - start) / 1024), rss, anon,
                         name.empty() ? "-" : name.c_str());
        have = false;
    };
    while (std::fgets(line, sizeof line, in)) {
        unsigned long a = 0, b = 0;
        char p[8] = {};
        int consumed = 0;
        if (std::sscanf(line, "%lx-%lx %7s %*s %*s %*s%n", &a, &b, p, &consumed) == 3 && consumed > 0) {
            flush();
            start = a;
            end = b;
            std::memcpy(perms, p, sizeof perms);
            std::string rest = line + consumed;
            rest.erase(0, rest.find_first_not_of(" \t"));
            rest.erase(rest.find_last_not_of("\n ") + 1);
            name = rest;
            rss = anon = 0;
            have = true;
        } else if (std::strncmp(line, "Rss:", 4) == 0) {
            rss = std::atol(line + 4);
        } else if (std::strncmp(line, "Anonymous:", 10) == 0) {
            anon = std::atol(line + 10);
        }
    }
    flush();
    std::fclose(in);
    if (DIR *tasks = opendir("/proc/self/task")) {
        while (const dirent *e = readdir(tasks)) {
            if (e->d_name[0] == '.')
                continue;
            char commPath[256];
            std::snprintf(commPath, sizeof commPath, "/proc/self/task/%s/comm", e->d_name);
            if (std::FILE *c = std::fopen(commPath, "r")) {
                char comm[64] = {};
                if (std::fgets(comm, sizeof comm, c))
                    std::fprintf(out, "thread %s %s", e->d_name, comm);
                std::fclose(c);
            }
        }
        closedir(tasks);
    }
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::fprintf(out, "time %ld.%06ld\n", long(now.tv_sec), long(now.tv_nsec / 1000));
#if defined(__GLIBC__)
    const struct mallinfo2 m = mallinfo2();
    std::fprintf(out, "malloc arena %zu used %zu free %zu mmapped %zu in %zu top %zu\n", m.arena, m.uordblks,
                 m.fordblks, m.hblkhd, m.hblks, m.keepcost);
    malloc_info(0, out);
#endif
    std::fclose(out);
}

int atHome(QQuickWindow *window, QQmlApplicationEngine &engine)
{
    // The market is visited once before the first open: its first visit keeps what
    // any page keeps once built (its components, its view model's list, its pictures),
    // which is not the history's; it is read apart, as the growth of home over it.
    spin(1500);
    std::printf("start %.2f\n", BenchMemory::residentMiB());
    if (!qEnvironmentVariableIsSet("COLD")) {
        if (!openMarket(window) || !choosePage(window, "Dashboard") || !waitFor(window, QStringLiteral("assetRow:0")))
            return 1;
        spin(1500);
    }
    const double home = BenchMemory::residentMiB();
    const Heap homeHeap = heap();
    std::printf("home %.2f %.2f %.2f\n", home, homeHeap.usedMiB, homeHeap.freeMiB);
    for (int i = 0; i < kOpens; ++i) {
        // The peak counts from here: the load and both lists side by side while the new one is read.
        BenchMemory::resetPeak();
        if (!openHistory(window))
            return 1;
        const double held = BenchMemory::residentMiB();
        if (!waitForReaderIdle())
            return 1;
        // COLLECT=1: the QML engine's garbage collected before the reading, to tell its heap
        // (chunks of its own, outside the allocator's) from what the client keeps.
        if (qEnvironmentVariableIsSet("COLLECT")) {
            engine.collectGarbage();
            spin(300);
        }
#if defined(__GLIBC__)
        // TRIM=1: the allocator's free pages given back first, to tell what is freed memory
        // not yet given back (in any thread's arena) from what is in use.
        if (qEnvironmentVariableIsSet("TRIM"))
            malloc_trim(0);
#endif
        const Heap h = heap();
        std::printf("history %.2f %.2f %.2f %.2f %.2f\n", BenchMemory::residentMiB(), h.usedMiB, h.freeMiB, held,
                    BenchMemory::peakMiB());
        // ARENAS=1: where the resident memory is (anonymous, files, shared) and the allocator's arenas, on stderr.
        if (qEnvironmentVariableIsSet("ARENAS")) {
            std::fprintf(stderr, "open %d: anonymous %.1f MiB, files %.1f MiB, shared %.1f MiB\n", i + 1,
                         BenchMemory::statusKiB("RssAnon") / 1024.0, BenchMemory::statusKiB("RssFile") / 1024.0,
                         BenchMemory::statusKiB("RssShmem") / 1024.0);
#if defined(__GLIBC__)
            malloc_stats();
#endif
        }
        writeMappings(i + 1);
        std::fflush(stdout);
        if (i + 1 < kOpens && !openMarket(window))
            return 1;
    }
    return 0;
}

int client(const QString &served)
{
    return BenchShell::runAtHome("bench_history_memory", served, QString::fromLatin1(kPasscode), atHome);
}

int serve(const QString &path)
{
    const QString email = QString::fromLatin1(kEmail);
    return BenchShell::serveDouble("bench_history_memory", path, email,
                                   [&](BackendDouble &backend) -> std::optional<QList<QByteArray>> {
        return QList<QByteArray>{QByteArray::number(backend.rawHistoryAnswer(email).size())};
    });
}

struct Figures {
    double start = 0;
    double home = 0;
    std::vector<double> rss, used, free, held, peak;
};

bool readRun(const QByteArray &out, Figures &f)
{
    for (const QByteArray &line : out.split('\n')) {
        const QList<QByteArray> words = line.simplified().split(' ');
        if (words.size() == 2 && words.at(0) == "start") {
            f.start = words.at(1).toDouble();
        } else if (words.size() == 4 && words.at(0) == "home") {
            f.home = words.at(1).toDouble();
        } else if (words.size() == 6 && words.at(0) == "history") {
            f.peak.push_back(words.at(5).toDouble());
            f.rss.push_back(words.at(1).toDouble());
            f.used.push_back(words.at(2).toDouble());
            f.free.push_back(words.at(3).toDouble());
            f.held.push_back(words.at(4).toDouble());
        }
    }
    return f.home > 0 && f.rss.size() == size_t(kOpens);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 3 && qstrcmp(argv[1], "--serve") == 0)
        return serve(QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && qstrcmp(argv[1], "--client") == 0)
        return client(QString::fromLocal8Bit(argv[2]));

    QCoreApplication app(argc, argv);
    BenchMemory::printMachine();
    const int runs = std::max(1, qEnvironmentVariableIntValue("RUNS") ? qEnvironmentVariableIntValue("RUNS") : 5);
    QTemporaryDir dir;
    const QString served = dir.filePath(QStringLiteral("backend"));
    BenchShell::DoubleProcess backend;
    if (!backend.start(served))
        return 1;

    const double answerMiB = BenchShell::servedLines(served).value(3).toDouble() / (1024.0 * 1024.0);

    std::vector<Figures> all;
    for (int run = 0; run < runs; ++run) {
        const std::optional<QByteArray> out = BenchShell::runClient(served);
        Figures f;
        if (!out || !readRun(*out, f)) {
            std::fprintf(stderr, "a run failed\n");
            return 1;
        }
        if (qEnvironmentVariableIsSet("VERBOSE")) {
            std::printf("run %d: home %.1f MiB; history opens:", run + 1, f.home);
            for (size_t i = 0; i < f.rss.size(); ++i)
                std::printf(" %.1f (heap %.1f + %.1f free; %.1f while the reader keeps its parser; peak %.1f)",
                            f.rss[i], f.used[i], f.free[i], f.held[i], f.peak[i]);
            std::printf("\n");
        }
        all.push_back(std::move(f));
    }

    // Per run: the first open's growth over home, and each later open's over the first.
    std::vector<double> first, firstHeld, firstPeak, market;
    // The highest single reopen of any run over its own first open.
    double highest = -1e9;
    int highestRun = 0, highestOpen = 0;
    std::vector<std::vector<double>> reopen(kOpens), used(kOpens), freeHeld(kOpens), held(kOpens), peak(kOpens);
    for (const Figures &f : all) {
        market.push_back(f.home - f.start);
        first.push_back(f.rss[0] - f.home);
        firstHeld.push_back(f.held[0] - f.home);
        firstPeak.push_back(f.peak[0] - f.home);
        for (int i = 0; i < kOpens; ++i) {
            held[size_t(i)].push_back(f.held[size_t(i)] - f.home);
            peak[size_t(i)].push_back(f.peak[size_t(i)] - f.home);
            reopen[size_t(i)].push_back(f.rss[size_t(i)] - f.rss[0]);
            used[size_t(i)].push_back(f.used[size_t(i)] - f.used[0]);
            freeHeld[size_t(i)].push_back(f.free[size_t(i)] - f.free[0]);
            if (i > 0 && f.rss[size_t(i)] - f.rss[0] > highest) {
                highest = f.rss[size_t(i)] - f.rss[0];
                highestRun = int(&f - all.data()) + 1;
                highestOpen = i + 1;
            }
        }
    }
    const double anchor = median(first);
    const bool cold = qEnvironmentVariableIsSet("COLD");
    std::printf("real application, home -> %shistory (50,000 transactions) -> market -> history ..., "
                "medians of %d runs\n",
                cold ? "" : "market -> home -> ", runs);
    if (!cold)
        std::printf("the market's first visit, before the first open: home %+.1f MiB over home before it\n",
                    median(market));
    std::printf("first open: %+.1f MiB over home (the anchor; %.2f x the %.1f MiB answer); over home while the "
                "reader keeps its parser for a reload (%d s): %+.1f MiB; peak of the open: %+.1f MiB\n",
                anchor, anchor / answerMiB, answerMiB, JsonText::kKeptIdleMs / 1000, median(firstHeld),
                median(firstPeak));
    // Each reopen over the first open (settled), the heap's two parts over the first
    // open's, and over home: while the reader keeps its parser, and the open's peak.
    std::printf("%-6s %12s %14s %14s %16s %14s %14s\n", "open", "over first", "of the anchor", "heap in use",
                "heap held free", "kept: home+", "peak: home+");
    for (int i = 1; i < kOpens; ++i) {
        const double m = median(reopen[size_t(i)]);
        std::printf("%-6d %+8.1f MiB %+12.1f %% %+10.1f MiB %+12.1f MiB %+10.1f MiB %+10.1f MiB\n", i + 1, m,
                    100.0 * m / anchor, median(used[size_t(i)]), median(freeHeld[size_t(i)]),
                    median(held[size_t(i)]), median(peak[size_t(i)]));
    }
    const double last = median(reopen[size_t(kOpens - 1)]);
    std::printf("ten reopens add %+.1f MiB: %.1f %% of the first open's %+.1f MiB (aim 10 %%)\n", last,
                100.0 * last / anchor, anchor);
    std::printf("the highest single reopen of any run: %+.1f MiB over its run's first open (%.1f %%; run %d, open %d)\n",
                highest, 100.0 * highest / anchor, highestRun, highestOpen);
    BenchMemory::printMachine(" (after)");
    return 0;
}
