#include "core/number.h"
#include "data/models/json_reader.h"
#include "utilities/ui_clock.h"

#include <QCoreApplication>
#include <QTest>
#include <QThreadPool>

#include <QFile>

#include <atomic>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <cstdlib>
#include <cstring>
#include <vector>

#include <sys/resource.h>

// What the answer reader keeps between answers: the parser of a large answer stays
// for a reload and goes once answers stop coming (on the UI thread's clock) or when
// the screen that loads them closes; a small answer's parser simply stays.
class TestDecodingMemory : public QObject {
    Q_OBJECT

    ManualUiClock m_clock;

    // A history-like answer of about 2 MB: past what is kept for good.
    static QByteArray largeAnswer(int count = 40000)
    {
        QByteArray text = "{\"status\":1,\"list\":[";
        for (int i = 0; i < count; ++i) {
            if (i > 0)
                text += ',';
            text += "{\"TrID\":\"0x" + QByteArray::number(i * 7919) + "\",\"Amount\":1.5,\"Coin\":\"eth\"}";
        }
        text += "]}";
        return text;
    }

    // Parses on the decoding thread, as the client reads a large answer, then lets the
    // UI thread's loop take what the parse handed to it (the start of the idle wait).
    static bool parseOnDecodingThread(const QByteArray &text)
    {
        std::atomic<bool> ok = false;
        JsonText::decodingPool()->start([&] { ok = JsonDocument::parse(text) != nullptr; });
        JsonText::decodingPool()->waitForDone();
        QCoreApplication::processEvents();
        return ok;
    }

    static constexpr size_t kKeptForGood = 1024 * 1024;

    // A record about as large as a transaction's, with nothing on the heap of its own,
    // so that the pages its list writes are the list's block alone.
    struct Item {
        Number amount = Number::integer(0);
        qint64 spare[45] = {};

        static std::optional<Item> fromJson(const JsonNode &json)
        {
            JsonReader r(json);
            Item item;
            item.amount = r.number("Amount");
            if (!r.ok())
                return std::nullopt;
            return item;
        }
    };

    // A history-like answer of `count` items, read on the decoding thread as the client
    // reads a history; the minor page faults the records took, in `faults`.
    static QList<Item> readItems(qsizetype count, long *faults = nullptr)
    {
        const QByteArray text = largeAnswer(int(count));
        QList<Item> items;
        JsonText::decodingPool()->start([&] {
            const std::shared_ptr<const JsonDocument> doc = JsonDocument::parse(text);
            if (!doc)
                return;
            const long before = threadFaults();
            JsonReader r(doc->root());
            items = r.list<Item>("list");
            if (faults)
                *faults = threadFaults() - before;
        });
        JsonText::decodingPool()->waitForDone();
        QCoreApplication::processEvents();
        return items;
    }

    static long threadFaults()
    {
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        return usage.ru_minflt;
    }

    // The process's resident anonymous memory, in KiB.
    static qint64 residentAnonymousKiB()
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("RssAnon:"))
                return line.mid(8).trimmed().split(' ').value(0).toLongLong();
        return -1;
    }

private slots:
    void initTestCase()
    {
#if defined(__GLIBC__)
        // As the client's picture loader does at start: the allocator's thresholds
        // stay where they are instead of following the largest block freed.
        mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
#endif
    }

    void init()
    {
        JsonText::setDecodingClock(&m_clock);
        JsonText::releaseDecodingMemory();
    }

    void cleanup()
    {
        JsonText::releaseDecodingMemory();
        JsonText::setDecodingClock(nullptr);
    }

    void aLargeAnswersParserStaysForAReloadThenGoes()
    {
        const QByteArray text = largeAnswer();
        QVERIFY(size_t(text.size()) > kKeptForGood);
        QVERIFY(parseOnDecodingThread(text));
        QVERIFY(JsonText::keptParserCapacity() >= size_t(text.size()));
        QCOMPARE(m_clock.pendingCount(), 1);

        // A reload within the wait reads into it and starts the wait again.
        m_clock.advance(JsonText::kKeptIdleMs - 1000);
        QVERIFY(parseOnDecodingThread(text));
        QCOMPARE(m_clock.pendingCount(), 1);
        m_clock.advance(JsonText::kKeptIdleMs - 1);
        QVERIFY(JsonText::keptParserCapacity() >= size_t(text.size()));
        m_clock.advance(1);
        QVERIFY(JsonText::keptParserCapacity() <= kKeptForGood);
        QCOMPARE(m_clock.pendingCount(), 0);
    }

    // The look-ups and quotes of a screen go on while a large answer's parser is kept:
    // they neither take it nor put off its give-back.
    void smallAnswersLeaveTheLargeParserAndItsWait()
    {
        const QByteArray text = largeAnswer();
        QVERIFY(parseOnDecodingThread(text));
        m_clock.advance(JsonText::kKeptIdleMs - 1000);
        for (int i = 0; i < 3; ++i)
            QVERIFY(JsonDocument::parse(R"({"status":1,"msg":"ok"})") != nullptr);
        QCoreApplication::processEvents();
        QVERIFY(JsonText::keptParserCapacity() >= size_t(text.size()));
        QCOMPARE(m_clock.pendingCount(), 1);
        m_clock.advance(1000);
        QVERIFY(JsonText::keptParserCapacity() <= kKeptForGood);
    }

    void closingTheScreenGivesItBackAtOnce()
    {
        const QByteArray text = largeAnswer();
        QVERIFY(parseOnDecodingThread(text));
        QVERIFY(JsonText::keptParserCapacity() >= size_t(text.size()));
        JsonText::releaseDecodingMemory();
        QVERIFY(JsonText::keptParserCapacity() <= kKeptForGood);

        // The wait that was running ends on nothing; the small answers' parser is not
        // taken with it.
        QVERIFY(JsonDocument::parse(R"({"status":1,"msg":"ok"})") != nullptr);
        const size_t small = JsonText::keptParserCapacity();
        QVERIFY(small > 0 && small <= kKeptForGood);
        m_clock.advance(JsonText::kKeptIdleMs);
        QCOMPARE(JsonText::keptParserCapacity(), small);
    }

    // A list's records are made on the decoding thread and freed on the UI thread when
    // the next list replaces them. Their pages go back to the system when the reader
    // gives back what it freed, not only at some later large free on that thread.
    void recordsFreedOnTheUiThreadGiveTheirPagesBack()
    {
#if !defined(__GLIBC__)
        QSKIP("the give-back of freed pages is the GNU allocator's");
#else
        constexpr int kRecords = 250000;
        constexpr size_t kRecordBytes = 96;
        std::vector<void *> records(kRecords);
        JsonText::decodingPool()->start([&records] {
            for (void *&record : records) {
                record = std::malloc(kRecordBytes);
                std::memset(record, 0x5a, kRecordBytes);
            }
        });
        JsonText::decodingPool()->waitForDone();
        const qint64 made = residentAnonymousKiB();
        for (void *record : records)
            std::free(record);
        JsonText::releaseFreedMemory();
        JsonText::decodingPool()->waitForDone();
        const qint64 after = residentAnonymousKiB();
        QVERIFY(made > 0 && after > 0);
        // Some 27 MiB were made; at least three quarters of them must be gone.
        const qint64 madeKiB = qint64(kRecords) * 112 / 1024;
        QVERIFY2(made - after >= madeKiB * 3 / 4,
                 qPrintable(QStringLiteral("%1 KiB resident after the records were made, %2 KiB after they were "
                                           "freed and given back")
                                .arg(made)
                                .arg(after)));
#endif
    }

    // A large list that a newly read one replaces leaves its block, its items freed, to
    // the next list of its kind read while the reader keeps its parser: that list's
    // records are written into pages the process has, instead of a block mapped afresh
    // (a page fault for every 4 KiB of it). A block twice the size asked for, or too
    // small, is not taken; the block goes with the parser.
    void aReplacedListsBlockTakesTheNextList_data()
    {
        QTest::addColumn<int>("next");
        QTest::addColumn<bool>("taken");
        QTest::newRow("as many") << 40000 << true;
        QTest::newRow("fewer") << 30000 << true;
        QTest::newRow("under half") << 19000 << false;
        QTest::newRow("more") << 44000 << false;
    }

    void aReplacedListsBlockTakesTheNextList()
    {
        QFETCH(int, next);
        QFETCH(bool, taken);
        QList<Item> shown = readItems(40000);
        QCOMPARE(shown.size(), 40000);
        const qint64 blockBytes = qint64(shown.capacity()) * qint64(sizeof(Item));
        // Past the allocator's mapping threshold, as a large history's list is.
        QVERIFY(blockBytes > 4 * 1024 * 1024);
        const Item *block = shown.constData();
        letGoOfList(std::move(shown));
        QCOMPARE(JsonText::keptSpareListBytes(), blockBytes);

        long faults = 0;
        const QList<Item> reread = readItems(next, &faults);
        QCOMPARE(reread.size(), next);
        QCOMPARE(reread.at(next - 1).amount, Number::real(1.5));
        const long blockPages = long(blockBytes / 4096);
        if (taken) {
            QCOMPARE(reread.constData(), block);
            QCOMPARE(JsonText::keptSpareListBytes(), qint64(0));
            QVERIFY2(faults < blockPages / 4, qPrintable(QStringLiteral("%1 page faults").arg(faults)));
        } else {
            QCOMPARE(JsonText::keptSpareListBytes(), blockBytes);
        }
        // The block goes with the parser, after the idle wait.
        m_clock.advance(JsonText::kKeptIdleMs);
        QVERIFY(JsonText::keptParserCapacity() <= kKeptForGood);
        QCOMPARE(JsonText::keptSpareListBytes(), qint64(0));
    }

    // A block is kept only beside a kept parser, and a list that another holder still
    // shares keeps its items for that holder.
    void aListIsKeptOnlyWhileTheParserIsAndWhenNoOneSharesIt()
    {
        QList<Item> shown = readItems(40000);
        QList<Item> alsoHeld = shown;
        letGoOfList(std::move(shown));
        QCOMPARE(JsonText::keptSpareListBytes(), qint64(0));
        QCOMPARE(alsoHeld.size(), 40000);
        QCOMPARE(alsoHeld.at(39999).amount, Number::real(1.5));

        JsonText::releaseDecodingMemory();
        QVERIFY(JsonText::keptParserCapacity() <= kKeptForGood);
        letGoOfList(std::move(alsoHeld));
        QCOMPARE(JsonText::keptSpareListBytes(), qint64(0));
    }

    void aSmallAnswersParserStaysWithoutAWait()
    {
        QVERIFY(parseOnDecodingThread(R"({"status":1,"list":[{"a":1},{"a":2}]})"));
        const size_t kept = JsonText::keptParserCapacity();
        QVERIFY(kept > 0 && kept <= kKeptForGood);
        QCOMPARE(m_clock.pendingCount(), 0);
        m_clock.advance(10 * JsonText::kKeptIdleMs);
        QCOMPARE(JsonText::keptParserCapacity(), kept);
        // Closing a screen leaves it too: it costs little and serves every small answer.
        JsonText::releaseDecodingMemory();
        QCOMPARE(JsonText::keptParserCapacity(), kept);
    }
};

QTEST_GUILESS_MAIN(TestDecodingMemory)
#include "tst_decoding_memory.moc"
