#include "data/models/json_reader.h"

#include "utilities/ui_clock.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QThread>
#include <QThreadPool>

#include <simdjson.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <charconv>
#include <cstring>
#include <mutex>
#include <unordered_set>

#include <cmath>
#include <limits>

std::optional<QString> JsonValue::text(const Json &value)
{
    if (!value.is_string())
        return std::nullopt;
    const auto &s = value.get_ref<const std::string &>();
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

std::optional<qint64> JsonValue::integer(const Json &value)
{
    const std::optional<Number> n = number(value);
    if (!n || !n->isInteger())
        return std::nullopt;
    return n->toInteger();
}

std::optional<double> JsonValue::real(const Json &value)
{
    const std::optional<Number> n = number(value);
    if (!n)
        return std::nullopt;
    return n->toDouble();
}

std::optional<Number> JsonValue::number(const Json &value)
{
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (!std::isfinite(d))
            return std::nullopt;
        return Number::real(d);
    }
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        // Beyond 64-bit signed the integer kind cannot be kept; such a figure is
        // not one this backend sends, so it is refused rather than rounded.
        if (u > std::uint64_t(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return Number::integer(qint64(u));
    }
    if (value.is_number_integer())
        return Number::integer(value.get<std::int64_t>());
    return std::nullopt;
}

std::optional<QString> JsonValue::text(const JsonNode &value)
{
    if (!value.is_string())
        return std::nullopt;
    const std::string_view s = value.string();
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

std::optional<qint64> JsonValue::integer(const JsonNode &value)
{
    if (value.kind() == JsonNode::Kind::Integer)
        return value.int64();
    const std::optional<Number> n = number(value);
    if (!n || !n->isInteger())
        return std::nullopt;
    return n->toInteger();
}

std::optional<double> JsonValue::real(const JsonNode &value)
{
    const std::optional<Number> n = number(value);
    if (!n)
        return std::nullopt;
    return n->toDouble();
}

std::optional<Number> JsonValue::number(const JsonNode &value)
{
    switch (value.kind()) {
    case JsonNode::Kind::Integer: return Number::integer(value.int64());
    case JsonNode::Kind::Unsigned: {
        // Beyond 64-bit signed the integer kind cannot be kept; such a figure is
        // not one this backend sends, so it is refused rather than rounded.
        const quint64 u = value.uint64();
        if (u > quint64(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return Number::integer(qint64(u));
    }
    case JsonNode::Kind::Real: {
        const double d = value.real();
        if (!std::isfinite(d))
            return std::nullopt;
        return Number::real(d);
    }
    default: return std::nullopt;
    }
}

std::optional<double> JsonValue::numberOrNumericText(const JsonNode &value)
{
    if (value.is_string()) {
        bool ok = false;
        const double d = text(value)->trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(d))
            return std::nullopt;
        return d;
    }
    return real(value);
}

bool JsonValue::isIsoDate(const JsonNode &value)
{
    const std::optional<QString> s = text(value);
    if (!s || s->isEmpty())
        return false;
    if (QDateTime::fromString(*s, Qt::ISODateWithMs).isValid() || QDate::fromString(*s, Qt::ISODate).isValid())
        return true;
    QString spaced = *s;
    const qsizetype blank = spaced.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return false;
    spaced[blank] = QLatin1Char('T');
    return QDateTime::fromString(spaced, Qt::ISODateWithMs).isValid();
}

// simdjson's handles are plain values of two words; nodes carry them as bytes so
// that simdjson's header stays out of every file that reads a record.
static_assert(JsonText::kBodyPadding > qsizetype(simdjson::SIMDJSON_PADDING));
static_assert(sizeof(simdjson::dom::element) == sizeof(JsonNode::Raw));
static_assert(std::is_trivially_copyable_v<simdjson::dom::element>);
static_assert(sizeof(simdjson::dom::array::iterator) == sizeof(JsonNode::Raw));
static_assert(std::is_trivially_copyable_v<simdjson::dom::array::iterator>);

struct JsonNodeAccess {
    static simdjson::dom::element element(const JsonNode &node)
    {
        simdjson::dom::element e;
        std::memcpy(static_cast<void *>(&e), node.m_raw.bytes, sizeof e);
        return e;
    }
    static JsonNode make(const simdjson::dom::element &e)
    {
        JsonNode node;
        set(node, e);
        return node;
    }
    // In place: a node built aside and copied over costs a stall of the loads that copy
    // it, written as they were a word at a time, for each field of each record.
    static void set(JsonNode &node, const simdjson::dom::element &e)
    {
        std::memcpy(node.m_raw.bytes, static_cast<const void *>(&e), sizeof e);
        node.m_present = true;
    }
    template <typename Iterator>
    static Iterator iterator(const unsigned char *raw)
    {
        Iterator it;
        std::memcpy(static_cast<void *>(&it), raw, sizeof it);
        return it;
    }
    template <typename Iterator>
    static void store(unsigned char *raw, const Iterator &it)
    {
        std::memcpy(raw, static_cast<const void *>(&it), sizeof it);
    }
};

namespace {

// Most of a large answer's parse goes to the page faults of fresh buffers (a 21 MB
// history: some 70 ms, against 27 ms into buffers already mapped), so one parser is
// kept for the next answer, whichever thread reads it, sized for the largest answer
// it has read. Its buffers take about 14 bytes per byte of text (only what a parse
// touched is resident), so a parser sized past kKeptCapacity is kept only while
// answers come: it goes after kKeptIdleMs without a parse, or when the screen that
// loads such answers closes, rather than holding several times the answer's size
// for as long as the client runs.
constexpr size_t kKeptCapacity = 1024 * 1024;

// Two parsers are kept: one for small answers, for good, and one sized for large ones
// while they come. A small answer never takes the large one, so the look-ups and
// quotes of a screen neither hold it nor put off its give-back.
struct KeptParser {
    std::mutex lock;
    std::unique_ptr<simdjson::dom::parser> small;
    std::unique_ptr<simdjson::dom::parser> parser;
    // Counts the give-backs of a large parser: an idle give-back started before a
    // later parse finds another count and keeps the parser.
    quint64 generation = 0;
    // Freed pages wait for the parser's give-back (releaseFreedMemoryWithParser).
    bool trimPending = false;
    // The block of a replaced list, which goes with the large parser (keepSpareList).
    const std::type_info *spareKind = nullptr;
    qsizetype spareCapacity = 0;
    qint64 spareBytes = 0;
    std::shared_ptr<void> spare;
    // The UI thread's alone.
    UiClock *clock = nullptr;
    UiClock::Token idle = 0;
};

KeptParser &kept()
{
    static KeptParser *const k = new KeptParser;
    return *k;
}

// A parser for a text of `size` bytes: the large one for a large text (else the small
// one, which then grows), the small one for a small text.
std::unique_ptr<simdjson::dom::parser> takeParser(size_t size)
{
    {
        KeptParser &k = kept();
        const std::lock_guard<std::mutex> lock(k.lock);
        if (size > kKeptCapacity && k.parser)
            return std::move(k.parser);
        if (k.small)
            return std::move(k.small);
    }
    return std::make_unique<simdjson::dom::parser>();
}

// Lets go of a large kept parser when none was given back since `generation`
// (none: whatever the count).
void releaseLarge(std::optional<quint64> generation)
{
    std::unique_ptr<simdjson::dom::parser> gone;
    std::shared_ptr<void> spare;
    bool trim = false;
    {
        KeptParser &k = kept();
        const std::lock_guard<std::mutex> lock(k.lock);
        if (generation && *generation != k.generation)
            return;
        gone = std::move(k.parser);
        spare = std::exchange(k.spare, nullptr);
        k.spareKind = nullptr;
        k.spareBytes = 0;
        trim = std::exchange(k.trimPending, false);
        ++k.generation;
    }
    gone.reset();
    spare.reset();
    if (trim)
        JsonText::releaseFreedMemory();
}

// On the UI thread: the idle give-back of the large parser of `generation`, from now.
void startIdle(quint64 generation)
{
    KeptParser &k = kept();
    UiClock *clock = k.clock ? k.clock : UiClock::system();
    clock->cancel(k.idle);
    k.idle = clock->start(JsonText::kKeptIdleMs, [generation] {
        kept().idle = 0;
        releaseLarge(generation);
    });
}

void giveBack(std::unique_ptr<simdjson::dom::parser> parser)
{
    if (!parser)
        return;
    KeptParser &k = kept();
    quint64 generation = 0;
    {
        const std::lock_guard<std::mutex> lock(k.lock);
        if (parser->capacity() <= kKeptCapacity) {
            if (!k.small)
                k.small = std::move(parser);
            return;
        }
        // Of two large parsers the larger is kept: it reads the next large answer in mapped memory.
        if (k.parser && k.parser->capacity() >= parser->capacity())
            return;
        k.parser = std::move(parser);
        generation = ++k.generation;
    }
    // The give-back is timed on the UI thread's loop, whichever thread parsed.
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [generation] { startIdle(generation); }, Qt::QueuedConnection);
}

} // namespace

void JsonText::releaseDecodingMemory()
{
    // The idle give-back has nothing left to do: it is called off, so that it wakes
    // nothing seconds later (it is the UI thread's, as this call is).
    KeptParser &k = kept();
    if (k.idle && QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread()) {
        (k.clock ? k.clock : UiClock::system())->cancel(k.idle);
        k.idle = 0;
    }
    releaseLarge(std::nullopt);
}

void JsonText::releaseFreedMemoryWithParser()
{
    {
        KeptParser &k = kept();
        const std::lock_guard<std::mutex> lock(k.lock);
        if (k.parser) {
            k.trimPending = true;
            return;
        }
    }
    releaseFreedMemory();
}

void JsonText::keepSpareList(const std::type_info &kind, qsizetype capacity, qint64 bytes, std::shared_ptr<void> list)
{
    // What this replaces, or the list itself when no parser is kept, is freed outside the lock.
    std::shared_ptr<void> gone;
    KeptParser &k = kept();
    const std::lock_guard<std::mutex> lock(k.lock);
    if (!k.parser) {
        gone = std::move(list);
        return;
    }
    gone = std::exchange(k.spare, std::move(list));
    k.spareKind = &kind;
    k.spareCapacity = capacity;
    k.spareBytes = bytes;
}

std::shared_ptr<void> JsonText::takeSpareList(const std::type_info &kind, qsizetype count)
{
    KeptParser &k = kept();
    const std::lock_guard<std::mutex> lock(k.lock);
    if (!k.spare || *k.spareKind != kind || k.spareCapacity < count || k.spareCapacity / 2 > count)
        return nullptr;
    k.spareKind = nullptr;
    k.spareCapacity = 0;
    k.spareBytes = 0;
    return std::exchange(k.spare, nullptr);
}

qint64 JsonText::keptSpareListBytes()
{
    KeptParser &k = kept();
    const std::lock_guard<std::mutex> lock(k.lock);
    return k.spareBytes;
}

size_t JsonText::keptParserCapacity()
{
    KeptParser &k = kept();
    const std::lock_guard<std::mutex> lock(k.lock);
    return k.parser ? k.parser->capacity() : k.small ? k.small->capacity() : 0;
}

void JsonText::setDecodingClock(UiClock *clock)
{
    KeptParser &k = kept();
    (k.clock ? k.clock : UiClock::system())->cancel(k.idle);
    k.idle = 0;
    k.clock = clock;
}

namespace {

// Sizes the parser for the text: its buffers grow when they are too small and are
// kept otherwise.
bool fit(simdjson::dom::parser &parser, size_t size, int maxDepth)
{
    if (parser.capacity() >= size && parser.max_depth() == size_t(maxDepth))
        return true;
    return parser.allocate(std::max(size, parser.capacity()), size_t(maxDepth)) == simdjson::SUCCESS;
}

} // namespace

struct JsonDocument::Impl {
    std::unique_ptr<simdjson::dom::parser> parser;
    simdjson::dom::element root;

    ~Impl() { giveBack(std::move(parser)); }
};

JsonDocument::JsonDocument() : m_impl(std::make_unique<Impl>()) {}
JsonDocument::~JsonDocument() = default;

JsonNode JsonDocument::root() const
{
    return JsonNodeAccess::make(m_impl->root);
}

namespace {

// An exponent of three digits or more (leading zeros aside) after the '-' at minus.
bool longNegativeExponent(const char *p, qsizetype n, qsizetype minus)
{
    qsizetype i = minus + 1;
    while (i < n && p[i] == '0')
        ++i;
    const qsizetype first = i;
    while (i < n && i - first < 3 && p[i] >= '0' && p[i] <= '9')
        ++i;
    return i - first >= 3;
}

struct TextSurvey {
    // Commas and opening brackets outnumber the values of any JSON text, so their
    // count (those inside texts included) bounds what a parse can cost before it starts.
    qsizetype valueBound = 0;
    // A figure below the smallest double needs some 320 zeros after its point or an
    // exponent past -320, so the text shows a block of sixteen zeros or an "e-" with
    // an exponent of three digits or more. A hit (a hash of zeros, say) is looked at
    // closely by JsonText::holdsVanishingFigure.
    bool mayHoldVanishingFigure = false;
};

// One pass over an answer before it is parsed.
TextSurvey survey(const char *p, qsizetype n)
{
    TextSurvey out;
    qsizetype &count = out.valueBound;
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i comma = _mm_set1_epi8(',');
    const __m128i brace = _mm_set1_epi8('{');
    const __m128i bracket = _mm_set1_epi8('[');
    const __m128i zero = _mm_set1_epi8('0');
    const __m128i e = _mm_set1_epi8('e');
    const __m128i lower = _mm_set1_epi8(0x20);
    const __m128i minus = _mm_set1_epi8('-');
    // Each hit subtracts -1 from its byte lane; the lanes are summed before any can
    // pass 255 (a bit count per block is a library call without the POPCNT instruction).
    // The block after each is read one byte on for the "e-", so the last stays for the tail.
    while (i + 17 <= n) {
        __m128i lanes = _mm_setzero_si128();
        const qsizetype end = std::min<qsizetype>(n - 16, i + 255 * 16);
        for (; i < end; i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
            const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, comma), _mm_cmpeq_epi8(v, brace)),
                                             _mm_cmpeq_epi8(v, bracket));
            lanes = _mm_sub_epi8(lanes, hit);
            if (out.mayHoldVanishingFigure)
                continue;
            const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i + 1));
            const int zeros = _mm_movemask_epi8(_mm_cmpeq_epi8(v, zero));
            int exponents = _mm_movemask_epi8(
                _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(v, lower), e), _mm_cmpeq_epi8(next, minus)));
            if (zeros == 0xFFFF)
                out.mayHoldVanishingFigure = true;
            while (exponents && !out.mayHoldVanishingFigure) {
                out.mayHoldVanishingFigure = longNegativeExponent(p, n, i + __builtin_ctz(unsigned(exponents)) + 1);
                exponents &= exponents - 1;
            }
        }
        const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
        count += qsizetype(_mm_cvtsi128_si64(sums)) + qsizetype(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
    }
#endif
    qsizetype zeros = 0;
    for (; i < n; ++i) {
        count += (p[i] == ',') | (p[i] == '{') | (p[i] == '[');
        zeros = p[i] == '0' ? zeros + 1 : 0;
        if (zeros >= 16 || ((p[i] | 0x20) == 'e' && i + 1 < n && p[i + 1] == '-' && longNegativeExponent(p, n, i + 1)))
            out.mayHoldVanishingFigure = true;
    }
    return out;
}

// Whether a real out of the double's range lies below it (read as zero, as simdjson
// does) rather than above it: from the place of its first significant digit and its
// exponent.
bool tendsToZero(std::string_view real)
{
    size_t i = real.front() == '-' ? 1 : 0;
    qint64 place = -1;
    bool significant = false;
    qint64 leadingZeros = 0;
    for (; i < real.size() && real[i] >= '0' && real[i] <= '9'; ++i) {
        if (real[i] != '0' || significant) {
            significant = true;
            ++place;
        }
    }
    if (i < real.size() && real[i] == '.') {
        for (++i; i < real.size() && real[i] >= '0' && real[i] <= '9'; ++i) {
            if (!significant && real[i] == '0')
                ++leadingZeros;
            else
                significant = true;
        }
        if (place < 0)
            place = -(leadingZeros + 1);
    }
    qint64 exponent = 0;
    if (i < real.size() && (real[i] == 'e' || real[i] == 'E')) {
        ++i;
        const bool negative = i < real.size() && real[i] == '-';
        if (i < real.size() && (real[i] == '-' || real[i] == '+'))
            ++i;
        for (; i < real.size() && real[i] >= '0' && real[i] <= '9'; ++i)
            exponent = std::min<qint64>(exponent * 10 + (real[i] - '0'), 1'000'000);
        if (negative)
            exponent = -exponent;
    }
    return place + exponent < 0;
}

} // namespace

std::shared_ptr<const JsonDocument> JsonDocument::parse(const QByteArray &bytes, int maxDepth)
{
    if (bytes.isEmpty())
        return nullptr;
    const TextSurvey surveyed = survey(bytes.constData(), bytes.size());
    if (surveyed.valueBound > JsonText::kMaxValues)
        return nullptr;
    std::shared_ptr<JsonDocument> doc(new JsonDocument);
    doc->m_impl->parser = takeParser(size_t(bytes.size()));
    if (!fit(*doc->m_impl->parser, size_t(bytes.size()), maxDepth))
        return nullptr;
    // A body with room for simdjson's padding behind it is read where it is; any
    // other is copied into the parser's own padded buffer first.
    const bool padded = bytes.capacity() - bytes.size() > qsizetype(simdjson::SIMDJSON_PADDING);
    simdjson::dom::element root;
    simdjson::error_code error =
        doc->m_impl->parser->parse(bytes.constData(), size_t(bytes.size()), !padded).get(root);
    if (error == simdjson::NUMBER_ERROR) {
        // An integer too long for 64 bits is a real to the records (only readers that
        // take any number accept it); simdjson refuses the whole text. Just those
        // integers are written as reals and the text parsed again, so that one such
        // figure costs a copy of the text rather than a tree of the whole answer.
        // The parse again keeps the nesting bound and refuses a NUL as the first one does.
        const std::optional<std::string> text = JsonText::withWideNumbersRewritten(bytes);
        if (!text || !fit(*doc->m_impl->parser, text->size(), maxDepth))
            return nullptr;
        error = doc->m_impl->parser->parse(text->data(), text->size(), false).get(root);
    }
    if (error != simdjson::SUCCESS)
        return nullptr;
    // simdjson reads a figure below the smallest double as zero without a word: a
    // price or balance of 0.000...01 would show as $0.00. The client cannot hold it,
    // and refuses the answer as it refuses one beyond the largest double.
    if (surveyed.mayHoldVanishingFigure && JsonText::holdsVanishingFigure(bytes))
        return nullptr;
    doc->m_impl->root = root;
    return doc;
}

namespace {

// Hands each number of a JSON text that stands outside its strings to visit, in order,
// with whether it is written as an integer (no point, no exponent), while visit
// returns true; false once visit has stopped the walk.
template <typename Visit>
bool eachNumber(const char *p, qsizetype n, Visit &&visit)
{
    bool inString = false;
    bool escaped = false;
    for (qsizetype i = 0; i < n; ++i) {
        const char c = p[i];
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
            continue;
        }
        if (c != '-' && (c < '0' || c > '9'))
            continue;
        qsizetype end = i + 1;
        bool integer = true;
        while (end < n) {
            const char d = p[end];
            if (d == '.' || d == 'e' || d == 'E' || d == '+' || d == '-')
                integer = false;
            else if (d < '0' || d > '9')
                break;
            ++end;
        }
        if (!visit(std::string_view(p + i, size_t(end - i)), integer))
            return false;
        i = end - 1;
    }
    return true;
}

} // namespace

bool JsonText::holdsVanishingFigure(const QByteArray &bytes)
{
    return !eachNumber(bytes.constData(), bytes.size(), [](std::string_view token, bool integer) {
        return integer || !isNumberBelowDouble(token);
    });
}

std::optional<std::string> JsonText::withWideNumbersRewritten(const QByteArray &bytes)
{
    const char *p = bytes.constData();
    const qsizetype n = bytes.size();
    std::string out;
    out.reserve(size_t(n) + 64 + simdjson::SIMDJSON_PADDING);
    qsizetype copied = 0;
    const bool read = eachNumber(p, n, [&](std::string_view token, bool integer) {
        const char *first = token.data();
        const char *last = token.data() + token.size();
        if (!integer) {
            double d = 0;
            const auto real = std::from_chars(first, last, d);
            return !(real.ptr == last && real.ec == std::errc::result_out_of_range && !tendsToZero(token));
        }
        const bool negative = token.front() == '-';
        qint64 s = 0;
        quint64 u = 0;
        const bool fits = negative ? std::from_chars(first, last, s).ec == std::errc()
                                   : std::from_chars(first, last, u).ec == std::errc();
        if (fits)
            return true;
        // Beyond the largest double it is refused, as it always was.
        double d = 0;
        const auto wide = std::from_chars(first, last, d);
        if (wide.ptr != last || wide.ec != std::errc())
            return false;
        const qsizetype at = first - p;
        out.append(p + copied, size_t(at - copied));
        out.append(token);
        out.append(".0");
        copied = at + qsizetype(token.size());
        return true;
    });
    if (!read)
        return std::nullopt;
    out.append(p + copied, size_t(n - copied));
    return out;
}

namespace {
// -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
bool isNumberToken(std::string_view token)
{
    size_t i = 0;
    const auto digits = [&] {
        const size_t start = i;
        while (i < token.size() && token[i] >= '0' && token[i] <= '9')
            ++i;
        return i - start;
    };
    if (i < token.size() && token[i] == '-')
        ++i;
    if (i < token.size() && token[i] == '0')
        ++i;
    else if (digits() == 0)
        return false;
    if (i < token.size() && token[i] == '.') {
        ++i;
        if (digits() == 0)
            return false;
    }
    if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
        ++i;
        if (i < token.size() && (token[i] == '+' || token[i] == '-'))
            ++i;
        if (digits() == 0)
            return false;
    }
    return i == token.size();
}

// Out of the double's range, above it (beyondDouble) or below it.
bool outOfRange(std::string_view token, bool beyondDouble)
{
    double d = 0;
    const auto read = std::from_chars(token.data(), token.data() + token.size(), d);
    return read.ptr == token.data() + token.size() && read.ec == std::errc::result_out_of_range
        && tendsToZero(token) != beyondDouble;
}
} // namespace

bool JsonText::isNumberBeyondDouble(std::string_view token)
{
    return isNumberToken(token) && outOfRange(token, true);
}

bool JsonText::isNumberBelowDouble(std::string_view token)
{
    return isNumberToken(token) && outOfRange(token, false);
}

JsonNode::JsonNode(const Json &value)
{
    const std::shared_ptr<const JsonDocument> doc = JsonDocument::parse(QByteArray::fromStdString(JsonText::dump(value)));
    if (!doc)
        return;
    *this = doc->root();
    m_owner = doc;
}

JsonNode::Kind JsonNode::kind() const
{
    if (!m_present)
        return Kind::Null;
    switch (JsonNodeAccess::element(*this).type()) {
    case simdjson::dom::element_type::ARRAY: return Kind::Array;
    case simdjson::dom::element_type::OBJECT: return Kind::Object;
    case simdjson::dom::element_type::INT64: return Kind::Integer;
    case simdjson::dom::element_type::UINT64: return Kind::Unsigned;
    case simdjson::dom::element_type::DOUBLE: return Kind::Real;
    case simdjson::dom::element_type::STRING: return Kind::String;
    case simdjson::dom::element_type::BOOL: return Kind::Boolean;
    case simdjson::dom::element_type::NULL_VALUE: return Kind::Null;
    }
    return Kind::Null;
}

bool JsonNode::is_number() const
{
    const Kind k = kind();
    return k == Kind::Integer || k == Kind::Unsigned || k == Kind::Real;
}

bool JsonNode::boolean() const
{
    bool b = false;
    return m_present && JsonNodeAccess::element(*this).get(b) == simdjson::SUCCESS && b;
}

std::string_view JsonNode::string() const
{
    std::string_view s;
    if (!m_present || JsonNodeAccess::element(*this).get(s) != simdjson::SUCCESS)
        return {};
    return s;
}

qint64 JsonNode::int64() const
{
    if (kind() != Kind::Integer)
        return 0;
    return JsonNodeAccess::element(*this).get_int64().value_unsafe();
}

quint64 JsonNode::uint64() const
{
    if (kind() != Kind::Unsigned)
        return 0;
    return JsonNodeAccess::element(*this).get_uint64().value_unsafe();
}

double JsonNode::real() const
{
    if (kind() != Kind::Real)
        return 0;
    return JsonNodeAccess::element(*this).get_double().value_unsafe();
}

qsizetype JsonNode::size() const
{
    switch (kind()) {
    case Kind::Array: return qsizetype(JsonNodeAccess::element(*this).get_array().value_unsafe().size());
    case Kind::Object: return qsizetype(JsonNodeAccess::element(*this).get_object().value_unsafe().size());
    default: return 0;
    }
}

std::optional<JsonNode> JsonNode::find(std::string_view key) const
{
    if (kind() != Kind::Object)
        return std::nullopt;
    simdjson::dom::element value;
    if (JsonNodeAccess::element(*this).get_object().value_unsafe().at_key(key).get(value) != simdjson::SUCCESS)
        return std::nullopt;
    return JsonNodeAccess::make(value);
}

JsonNode JsonNode::Iterator::operator*() const
{
    return JsonNodeAccess::make(*JsonNodeAccess::iterator<simdjson::dom::array::iterator>(m_raw));
}

JsonNode::Iterator &JsonNode::Iterator::operator++()
{
    auto it = JsonNodeAccess::iterator<simdjson::dom::array::iterator>(m_raw);
    ++it;
    JsonNodeAccess::store(m_raw, it);
    return *this;
}

bool JsonNode::Iterator::operator!=(const Iterator &other) const
{
    return std::memcmp(m_raw, other.m_raw, sizeof m_raw) != 0;
}

JsonNode::Iterator JsonNode::begin() const
{
    Iterator it;
    if (kind() == Kind::Array)
        JsonNodeAccess::store(it.m_raw, JsonNodeAccess::element(*this).get_array().value_unsafe().begin());
    return it;
}

JsonNode::Iterator JsonNode::end() const
{
    Iterator it;
    if (kind() == Kind::Array)
        JsonNodeAccess::store(it.m_raw, JsonNodeAccess::element(*this).get_array().value_unsafe().end());
    return it;
}

namespace {

Json toWriterValue(const simdjson::dom::element &e)
{
    switch (e.type()) {
    case simdjson::dom::element_type::ARRAY: {
        Json out = Json::array();
        const simdjson::dom::array items = e.get_array().value_unsafe();
        for (const simdjson::dom::element item : items)
            out.push_back(toWriterValue(item));
        return out;
    }
    case simdjson::dom::element_type::OBJECT: {
        Json out = Json::object();
        auto &fields = static_cast<std::vector<std::pair<const std::string, Json>> &>(out.get_ref<Json::object_t &>());
        const simdjson::dom::object object = e.get_object().value_unsafe();
        // Large objects would make the first-key-wins test quadratic.
        std::unordered_set<std::string_view> seen;
        const bool large = object.size() > 32;
        for (const simdjson::dom::key_value_pair field : object) {
            if (large ? !seen.insert(field.key).second : out.contains(field.key))
                continue;
            fields.emplace_back(std::string(field.key), toWriterValue(field.value));
        }
        return out;
    }
    case simdjson::dom::element_type::INT64: return e.get_int64().value_unsafe();
    case simdjson::dom::element_type::UINT64: return e.get_uint64().value_unsafe();
    case simdjson::dom::element_type::DOUBLE: return e.get_double().value_unsafe();
    case simdjson::dom::element_type::STRING: return std::string(e.get_string().value_unsafe());
    case simdjson::dom::element_type::BOOL: return e.get_bool().value_unsafe();
    case simdjson::dom::element_type::NULL_VALUE: return nullptr;
    }
    return nullptr;
}

} // namespace

Json JsonNode::toJson() const
{
    return m_present ? toWriterValue(JsonNodeAccess::element(*this)) : Json();
}

std::optional<Json> JsonText::parse(const QByteArray &bytes, int maxDepth)
{
    const std::shared_ptr<const JsonDocument> doc = JsonDocument::parse(bytes, maxDepth);
    if (!doc)
        return std::nullopt;
    return doc->root().toJson();
}

// glibc keeps freed blocks in the arena of the thread that made them, and large
// answers are read on whichever pool thread is free: without this, each large list
// replaced leaves its size behind in one more arena, and a client that reloads its
// history grows by a history's worth at each of the first few loads.
void JsonText::releaseFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
    // The trim gives back the free pages inside every arena, but the top of a
    // thread's own arena only shrinks when a block of 64 KiB or more is freed into
    // it. A list's records are made on the decoding thread and freed on the UI thread
    // in blocks far smaller; the trim merges them into that arena's top, where their
    // pages stayed (5-6 MiB at some reopens of a 50,000-transaction history). One
    // such block freed on that thread has glibc shrink its top (below the mapping
    // threshold, so it comes from the arena).
    decodingPool()->start([] {
        void *block = std::malloc(96 * 1024);
        asm volatile("" : : "r"(block) : "memory"); // kept: the pair is the point
        std::free(block);
    });
#endif
}

// glibc gives each thread that allocates an arena of its own and keeps some of every
// arena's freed memory; records made on whichever pool thread was free left about
// 10 MB more behind at each of the first reloads of a 50,000-transaction history.
// Large answers are read on one thread, which also keeps two of them from being
// in memory at once.
QThreadPool *JsonText::decodingPool()
{
    static QThreadPool *const pool = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(1);
        p->setObjectName(QStringLiteral("answer decoding"));
        return p;
    }();
    return pool;
}

std::string JsonText::dump(const Json &value)
{
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

namespace {

// The first eight bytes of a text (fewer, zero-filled, for a shorter one), read with
// loads of a fixed size: a copy of a variable length goes through a library call,
// and this runs for every field of every record.
inline quint64 headOf(const char *p, size_t n)
{
    quint64 head = 0;
    if (n >= 8) {
        std::memcpy(&head, p, 8);
    } else if (n >= 4) {
        quint32 low = 0;
        quint32 high = 0;
        std::memcpy(&low, p, 4);
        std::memcpy(&high, p + n - 4, 4);
        head = quint64(low) | (quint64(high) << (8 * (n - 4)));
    } else {
        for (size_t i = 0; i < n; ++i)
            head |= quint64(static_cast<unsigned char>(p[i])) << (8 * i);
    }
    return head;
}

// A hash of a short text from its length and three 8-byte loads (head, middle, tail):
// the repeated texts of a list (codes, names, addresses) differ in one of them.
inline quint64 hashOf(std::string_view text)
{
    const char *p = text.data();
    const size_t n = text.size();
    quint64 h = headOf(p, n) * 0x9E3779B97F4A7C15ULL;
    if (n > 8) {
        quint64 tail = 0;
        std::memcpy(&tail, p + n - 8, 8);
        h ^= tail * 0xC2B2AE3D27D4EB4FULL;
    }
    if (n > 16) {
        quint64 middle = 0;
        std::memcpy(&middle, p + n / 2 - 4, 8);
        h ^= middle * 0x165667B19E3779F9ULL;
    }
    h ^= quint64(n) * 0xFF51AFD7ED558CCDULL;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ULL;
    h ^= h >> 32;
    return h;
}

} // namespace

// Open addressing over a table twice the pool's size, each look-up probing at most
// kProbes slots: texts whose hashes crowd one place (a hostile list) are then made
// afresh rather than searched for, so a look-up costs the same whatever the list holds.
struct JsonTextPool::Impl {
    static constexpr size_t kSlots = 2 * kMaxTexts;
    static constexpr size_t kProbes = 16;
    static_assert((kSlots & (kSlots - 1)) == 0);
    struct Entry {
        quint64 hash;
        // A copy: a pool may outlive the document whose texts it took.
        std::string key;
        QString text;
    };
    std::vector<Entry> entries;
    std::vector<qint32> places = std::vector<qint32>(kSlots, -1);
};

namespace {
thread_local JsonTextPool::Impl *t_pool = nullptr;
} // namespace

JsonTextPool::JsonTextPool()
{
    if (!t_pool) {
        m_impl = std::make_unique<Impl>();
        t_pool = m_impl.get();
    }
}

JsonTextPool::~JsonTextPool()
{
    if (m_impl)
        t_pool = nullptr;
}

QString JsonTextPool::text(std::string_view utf8)
{
    if (!t_pool || utf8.size() > kMaxTextBytes)
        return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    Impl &pool = *t_pool;
    const quint64 hash = hashOf(utf8);
    size_t slot = size_t(hash) & (Impl::kSlots - 1);
    qint32 *free = nullptr;
    for (size_t probe = 0; probe < Impl::kProbes; ++probe, slot = (slot + 1) & (Impl::kSlots - 1)) {
        const qint32 at = pool.places[slot];
        if (at < 0) {
            free = &pool.places[slot];
            break;
        }
        const Impl::Entry &e = pool.entries[size_t(at)];
        if (e.hash == hash && e.key.size() == utf8.size() && std::memcmp(e.key.data(), utf8.data(), utf8.size()) == 0)
            return e.text;
    }
    QString made = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    if (free && pool.entries.size() < kMaxTexts) {
        *free = qint32(pool.entries.size());
        pool.entries.push_back(Impl::Entry{hash, std::string(utf8), made});
    }
    return made;
}

namespace {
// Fills a reader's key where it stands (see JsonNodeAccess::set).
template <typename Key>
inline void writeKey(Key &k, std::string_view key)
{
    k.head = headOf(key.data(), key.size());
    k.tail = 0;
    if (key.size() > 8)
        std::memcpy(&k.tail, key.data() + key.size() - 8, 8);
    k.text = key.data();
    k.size = quint32(key.size());
}
} // namespace

inline JsonReader::Key JsonReader::keyOf(std::string_view key)
{
    Key k;
    writeKey(k, key);
    return k;
}

inline bool JsonReader::same(const Key &a, const Key &b)
{
    if (a.size != b.size || a.head != b.head || a.tail != b.tail)
        return false;
    return a.size <= 16 || std::memcmp(a.text + 8, b.text + 8, a.size - 16) == 0;
}

// The key's hash: its top six bits are its slot in the table, two other groups of six
// its two bits among the keys asked.
inline quint64 JsonReader::mix(const Key &key)
{
    return (key.head ^ (quint64(key.size) * 0x9E3779B97F4A7C15ULL)) * 0xFF51AFD7ED558CCDULL;
}

static_assert(sizeof(simdjson::dom::object::iterator) == sizeof(JsonNode::Raw));
static_assert(std::is_trivially_copyable_v<simdjson::dom::object::iterator>);

JsonReader::JsonReader(const JsonNode &object) : m_object(object), m_ok(object.is_object())
{
    if (!m_ok)
        return;
    const simdjson::dom::object fields = JsonNodeAccess::element(object).get_object().value_unsafe();
    const size_t count = fields.size();
    if (count > size_t(kTableFields)) {
        m_mode = Mode::Search;
        return;
    }
    m_mode = Mode::InOrder;
    m_count = quint32(count);
    m_fields.reserve(qsizetype(count));
    JsonNodeAccess::store(m_next.bytes, fields.begin());
}

JsonReader::~JsonReader() = default;

void JsonReader::readField() const
{
    auto it = JsonNodeAccess::iterator<simdjson::dom::object::iterator>(m_next.bytes);
    // Written where it stays (see JsonNodeAccess::set), the key and the value read apart
    // rather than as one pair built aside.
    Field &f = m_fields.emplace_back();
    writeKey(f.key, it.key());
    JsonNodeAccess::set(f.value, it.value());
    ++it;
    JsonNodeAccess::store(m_next.bytes, it);
}

void JsonReader::buildTable() const
{
    while (quint32(m_fields.size()) < m_count)
        readField();
    m_mode = Mode::Table;
    std::memset(m_slots, 0xff, sizeof m_slots);
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        const Key &key = m_fields[i].key;
        unsigned slot = unsigned(mix(key) >> 58);
        bool repeated = false;
        while (m_slots[slot] != 0xff) {
            if (same(m_fields[m_slots[slot]].key, key)) {
                repeated = true;
                break;
            }
            slot = (slot + 1) % kSlots;
        }
        // Of repeated keys the first counts, as in JsonNode::find.
        if (!repeated)
            m_slots[slot] = quint8(i);
    }
}

const JsonNode *JsonReader::find(std::string_view key) const
{
    if (m_mode == Mode::None)
        return nullptr;
    if (m_mode == Mode::Search) {
        std::optional<JsonNode> found = m_object.find(key);
        if (!found)
            return nullptr;
        m_found.push_back(std::move(*found));
        return &m_found.back();
    }
    const Key wanted = keyOf(key);
    const quint64 hash = mix(wanted);
    if (m_mode == Mode::InOrder) {
        const quint64 first = 1ULL << (hash >> 58);
        const quint64 second = 1ULL << ((hash >> 52) & 63);
        const bool askedBefore = (m_asked[0] & first) && (m_asked[1] & second);
        const qsizetype next = m_fields.size();
        // The fields before the next one are the keys matched so far: one of them could
        // be this key only if it was asked before.
        if (!askedBefore && quint32(next) < m_count) {
            readField();
            const Field &f = m_fields[next];
            if (same(f.key, wanted)) {
                m_asked[0] |= first;
                m_asked[1] |= second;
                return &f.value;
            }
        }
        buildTable();
    }
    for (unsigned slot = unsigned(hash >> 58); m_slots[slot] != 0xff; slot = (slot + 1) % kSlots) {
        const Field &f = m_fields[m_slots[slot]];
        if (same(f.key, wanted))
            return &f.value;
    }
    return nullptr;
}

bool JsonReader::has(std::string_view key) const
{
    const JsonNode *v = find(key);
    return v && !v->is_null();
}

const JsonNode *JsonReader::required(std::string_view key)
{
    const JsonNode *v = find(key);
    if (!v || v->is_null()) {
        m_ok = false;
        return nullptr;
    }
    return v;
}

QString JsonReader::text(std::string_view key)
{
    const JsonNode *v = required(key);
    std::optional<QString> t = v ? JsonValue::text(*v) : std::nullopt;
    if (!t) {
        m_ok = false;
        return {};
    }
    return *t;
}

QString JsonReader::sharedText(std::string_view key)
{
    const JsonNode *v = required(key);
    if (!v || !v->is_string()) {
        m_ok = false;
        return {};
    }
    return JsonTextPool::text(v->string());
}

QString JsonReader::optSharedText(std::string_view key, const QString &fallback)
{
    const JsonNode *v = find(key);
    if (!v || v->is_null())
        return fallback;
    if (!v->is_string()) {
        m_ok = false;
        return fallback;
    }
    return JsonTextPool::text(v->string());
}

qint64 JsonReader::integer(std::string_view key)
{
    const JsonNode *v = required(key);
    std::optional<qint64> i = v ? JsonValue::integer(*v) : std::nullopt;
    if (!i) {
        m_ok = false;
        return 0;
    }
    return *i;
}

double JsonReader::real(std::string_view key)
{
    const JsonNode *v = required(key);
    std::optional<double> d = v ? JsonValue::real(*v) : std::nullopt;
    if (!d) {
        m_ok = false;
        return 0;
    }
    return *d;
}

Number JsonReader::number(std::string_view key)
{
    const JsonNode *v = required(key);
    std::optional<Number> n = v ? JsonValue::number(*v) : std::nullopt;
    if (!n) {
        m_ok = false;
        return {};
    }
    return *n;
}

std::optional<QString> JsonReader::optText(std::string_view key)
{
    const JsonNode *v = find(key);
    if (!v || v->is_null())
        return std::nullopt;
    std::optional<QString> t = JsonValue::text(*v);
    if (!t)
        m_ok = false;
    return t;
}

QString JsonReader::optText(std::string_view key, const QString &fallback)
{
    return optText(key).value_or(fallback);
}

std::optional<qint64> JsonReader::optInteger(std::string_view key)
{
    const JsonNode *v = find(key);
    if (!v || v->is_null())
        return std::nullopt;
    std::optional<qint64> i = JsonValue::integer(*v);
    if (!i)
        m_ok = false;
    return i;
}

qint64 JsonReader::optInteger(std::string_view key, qint64 fallback)
{
    return optInteger(key).value_or(fallback);
}

std::optional<double> JsonReader::optReal(std::string_view key)
{
    const JsonNode *v = find(key);
    if (!v || v->is_null())
        return std::nullopt;
    std::optional<double> d = JsonValue::real(*v);
    if (!d)
        m_ok = false;
    return d;
}

double JsonReader::optReal(std::string_view key, double fallback)
{
    return optReal(key).value_or(fallback);
}

std::optional<Number> JsonReader::optNumber(std::string_view key)
{
    const JsonNode *v = find(key);
    if (!v || v->is_null())
        return std::nullopt;
    std::optional<Number> n = JsonValue::number(*v);
    if (!n)
        m_ok = false;
    return n;
}

Number JsonReader::optNumber(std::string_view key, Number fallback)
{
    return optNumber(key).value_or(fallback);
}

void JsonReader::requireDate(std::string_view key)
{
    const JsonNode *v = required(key);
    if (v && !JsonValue::isIsoDate(*v))
        m_ok = false;
}

void JsonReader::requireTextList(std::string_view key)
{
    const JsonNode *v = required(key);
    if (!v)
        return;
    if (!v->is_array()) {
        m_ok = false;
        return;
    }
    for (const JsonNode &item : *v) {
        if (!item.is_string()) {
            m_ok = false;
            return;
        }
    }
}

void JsonReader::optionalTextList(std::string_view key)
{
    if (has(key))
        requireTextList(key);
}

void JsonReader::requireNumberOrNumericText(std::string_view key)
{
    const JsonNode *v = required(key);
    if (v && !JsonValue::numberOrNumericText(*v))
        m_ok = false;
}

const JsonNode *JsonReader::array(std::string_view key)
{
    const JsonNode *v = required(key);
    if (v && !v->is_array()) {
        m_ok = false;
        return nullptr;
    }
    return v;
}

QList<double> JsonReader::realList(std::string_view key)
{
    const JsonNode *v = array(key);
    std::optional<QList<double>> list =
        v ? readList<double>(*v, [](const JsonNode &item) { return JsonValue::real(item); }) : std::nullopt;
    if (!list) {
        m_ok = false;
        return {};
    }
    return *list;
}

const JsonNode *JsonReader::object(std::string_view key)
{
    const JsonNode *v = required(key);
    if (v && !v->is_object()) {
        m_ok = false;
        return nullptr;
    }
    return v;
}

Json toJson(const std::optional<QString> &text)
{
    return text ? toJson(*text) : Json();
}

Json toJson(const QString &text)
{
    return text.toStdString();
}

Json toJson(const Number &number)
{
    return number.isInteger() ? Json(number.toInteger()) : Json(number.toDouble());
}

Json toJson(const std::optional<Number> &number)
{
    return number ? toJson(*number) : Json();
}
