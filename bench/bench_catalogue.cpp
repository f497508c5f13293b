// The catalogue's first lookup (reading and building the whole table) and the
// cost of a lookup afterwards, per locale path: exact, language scan, no entry.
#include "bench_memory.h"
#include "lang/localization.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <algorithm>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    BenchMemory::printMachine();

    std::vector<double> firsts;
    for (int run = 0; run < 20; ++run) {
        // Dropping the catalogue before each run makes the timed lookup below a first one, which
        // reads and builds the whole table again.
        Localization::replaceCatalogueForTesting(nullptr);
        Localization::setCurrentLocale(QStringLiteral("ru_RU"));
        QElapsedTimer timer;
        timer.start();
        Localization::i18n(QStringLiteral("Dashboard"));
        firsts.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(firsts.begin(), firsts.end());
    // After sorting, index 10 of the 20 is the median and the last element is the worst run.
    std::printf("first lookup: median %.2f ms, worst %.2f ms (20 runs)\n", firsts[firsts.size() / 2], firsts.back());

    const QStringList keys = Localization::catalogue().keys();
    for (const char *locale : {"en_US", "ru_RU", "ur_PK", "fr_FR"}) {
        Localization::setCurrentLocale(QString::fromLatin1(locale));
        constexpr int rounds = 50;
        QElapsedTimer timer;
        timer.start();
        qsizetype sink = 0;
        for (int r = 0; r < rounds; ++r) {
            for (const QString &key : keys)
                sink += Localization::i18n(key).size();
        }
        // Time per lookup is the elapsed nanoseconds over 50 rounds times the key count; for
        // example, 400 keys make 20,000 lookups.
        const double ns = double(timer.nsecsElapsed()) / (double(rounds) * keys.size());
        // sink is printed, modulo 10, so the lookups' results are used.
        std::printf("%s: %.0f ns a lookup (%lld)\n", locale, ns, static_cast<long long>(sink % 10));
    }
    // A composed text that is no catalogue key, so each of the 100,000 lookups takes the no-entry
    // path.
    const QString composed = QStringLiteral("Minimum withdrawal: 12.5 USD");
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < 100000; ++i)
        Localization::i18n(composed);
    std::printf("no entry: %.0f ns a lookup\n", timer.nsecsElapsed() / 100000.0);
    BenchMemory::printMachine(" (after)");
    return 0;
}
