#include "data/models/json_reader.h"
#include "utilities/ui_clock.h"

#include <QCoreApplication>
#include <QTest>
#include <QThreadPool>

#include <atomic>

// What the answer reader keeps between answers: the parser of a large answer stays
// for a reload and goes once answers stop coming (on the UI thread's clock) or when
// the screen that loads them closes; a small answer's parser simply stays.
class TestDecodingMemory : public QObject {
    Q_OBJECT

    ManualUiClock m_clock;

    // A history-like answer of about 2 MB: past what is kept for good.
    static QByteArray largeAnswer()
    {
        QByteArray text = "{\"status\":1,\"list\":[";
        for (int i = 0; i < 40000; ++i) {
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

private slots:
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
