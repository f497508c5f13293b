#pragma once

#include "core/number.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>

class QThreadPool;
class UiClock;

#include <nlohmann/json.hpp>

#include <concepts>
#include <list>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <typeinfo>

using Json = nlohmann::ordered_json;

namespace JsonText {
inline constexpr int kMaxDepth = 64;
// Values (items, fields, scalars) one answer may hold. The largest answers
// (a history of 50,000 transactions, a market of 5,000 coins with their price
// lists) hold about a million.
inline constexpr qsizetype kMaxValues = 6'000'000;
// What the records read from one list may take in memory, estimated from the
// item count and the record's size, before any of them is made.
inline constexpr qint64 kMaxListBytes = 256LL * 1024 * 1024;
} // namespace JsonText

class JsonDocument;

// One value of a parsed answer, read in place in its JsonDocument: reading a
// history of tens of thousands of transactions must not build a tree of its own.
// A node is valid while its document lives. A node made from a writer-side Json
// value (fixtures, values kept in records) holds a document of its own.
class JsonNode {
public:
    enum class Kind : quint8 { Null, Boolean, Integer, Unsigned, Real, String, Array, Object };

    // Null.
    JsonNode() = default;
    // Reads the value's text back with the answer parser; a value the answer rules
    // refuse (nesting beyond JsonText::kMaxDepth) reads as null.
    JsonNode(const Json &value); // NOLINT(google-explicit-constructor): fixtures pass Json where answers pass nodes

    Kind kind() const;
    bool is_null() const { return kind() == Kind::Null; }
    bool is_boolean() const { return kind() == Kind::Boolean; }
    bool is_string() const { return kind() == Kind::String; }
    bool is_array() const { return kind() == Kind::Array; }
    bool is_object() const { return kind() == Kind::Object; }
    bool is_number() const;

    // The value of that kind, or the kind's zero for a value of another kind.
    bool boolean() const;
    std::string_view string() const;
    qint64 int64() const;
    quint64 uint64() const;
    double real() const;

    // Items of an array or fields of an object; 0 for anything else.
    qsizetype size() const;
    // The first field named key of an object.
    std::optional<JsonNode> find(std::string_view key) const;
    bool contains(std::string_view key) const { return find(key).has_value(); }

    // The items of an array (none for anything else).
    class Iterator {
    public:
        JsonNode operator*() const;
        Iterator &operator++();
        bool operator!=(const Iterator &other) const;

    private:
        friend class JsonNode;
        alignas(8) unsigned char m_raw[16] = {};
    };
    Iterator begin() const;
    Iterator end() const;

    // A writer-side copy. Of repeated keys the first is kept, as find() does.
    Json toJson() const;

    struct Raw {
        alignas(8) unsigned char bytes[16];
    };

private:
    friend class JsonDocument;
    friend class JsonReader;
    friend struct JsonNodeAccess;

    Raw m_raw = {};
    bool m_present = false;
    std::shared_ptr<const JsonDocument> m_owner;
};

// A parsed answer (simdjson's DOM: about 2 GB/s, integers and reals kept apart,
// UTF-8 validated). Refused: text that is not JSON, NUL bytes, nesting deeper than
// maxDepth (copying or destroying such a value would recurse that deep), and more
// values than kMaxValues, counted before parsing, so that an answer of millions
// of tiny objects is turned away before it costs memory.
class JsonDocument {
public:
    ~JsonDocument();
    JsonDocument(const JsonDocument &) = delete;
    JsonDocument &operator=(const JsonDocument &) = delete;

    static std::shared_ptr<const JsonDocument> parse(const QByteArray &bytes, int maxDepth = JsonText::kMaxDepth);
    JsonNode root() const;

private:
    JsonDocument();
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// The conversions below never throw, whatever the JSON holds: a value of another
// kind gives nullopt. Null counts as another kind here; callers decide whether
// null means "absent".
namespace JsonValue {
std::optional<QString> text(const Json &value);
std::optional<QString> text(const JsonNode &value);
// A JSON number written without a point or exponent that fits 64-bit signed.
std::optional<qint64> integer(const Json &value);
std::optional<qint64> integer(const JsonNode &value);
// Any finite JSON number, as a real.
std::optional<double> real(const Json &value);
std::optional<double> real(const JsonNode &value);
// Any finite JSON number, keeping whether it was an integer or a real.
std::optional<Number> number(const Json &value);
std::optional<Number> number(const JsonNode &value);
// A number, or a text that reads as a finite number.
std::optional<double> numberOrNumericText(const JsonNode &value);
// A text that parses as an ISO 8601 date, with or without a time.
bool isIsoDate(const JsonNode &value);
} // namespace JsonValue

// Decodes an answer body (JsonDocument's rules) into a writer-side value; nullopt
// when it is not JSON or breaks a limit.
namespace JsonText {
std::optional<Json> parse(const QByteArray &bytes, int maxDepth = kMaxDepth);
// Compact text; invalid UTF-8 in strings is replaced rather than thrown on.
std::string dump(const Json &value);
// The text with each integer too long for 64 bits written as a real (".0"
// appended), which then reads as the nearest double. Nullopt when a number lies
// beyond the largest double, or is no number at all. The string has room behind it
// for simdjson's padding.
std::optional<std::string> withWideNumbersRewritten(const QByteArray &bytes);
// Whether the token is one JSON number, written as the grammar allows, whose value
// lies beyond the largest double ("1e400", "-2E+309", an integer of 400 digits):
// valid JSON that parse() refuses. One below the smallest double is
// isNumberBelowDouble's.
bool isNumberBeyondDouble(std::string_view token);
// Whether the token is one JSON number that is not zero and yet lies below the
// smallest double ("1e-400", "0." and 400 digits ending in 1): it would read as zero.
bool isNumberBelowDouble(std::string_view token);
// Whether the text holds a number, outside any text, that is not zero and yet lies
// below the smallest double, so that it would read as zero ("0." and 400 digits
// ending in 1, "1e-400"). JsonDocument::parse refuses such an answer: a balance or a
// price the client cannot hold is never shown as 0.
bool holdsVanishingFigure(const QByteArray &bytes);
// Hands the pages of freed blocks back to the system, after a large answer's records
// are let go (see the definition); the decoding thread's own arena is trimmed on that
// thread, soon after (decodingPool()->waitForDone() waits for it).
void releaseFreedMemory();
// The same once the kept parser (below) goes, at once when none is kept: a reload
// that comes meanwhile builds its records in those pages instead of faulting in
// fresh ones, and the memory goes back a few seconds later.
void releaseFreedMemoryWithParser();
// Parsers are kept for the next answers, so that a reload parses into memory already
// mapped: one for answers up to 1 MB, for good, and one sized for the largest answer
// past that, which goes kKeptIdleMs after the last large answer (timed on the UI
// thread's loop), or at releaseDecodingMemory() (the screen that loads large answers
// closed, or has no more of them on their way). Small answers never use the large one.
inline constexpr int kKeptIdleMs = 5000;
void releaseDecodingMemory();
// The text size the kept large parser has room for, else the small one's; 0 when none is kept.
size_t keptParserCapacity();
// The clock of the idle give-back (null: the system's); tests step their own.
void setDecodingClock(UiClock *clock);
// Room an answer body leaves behind its text so that the parser reads it in place
// (no copy of a large body into a padded buffer of the parser's).
inline constexpr qsizetype kBodyPadding = 80;
// The one thread that reads large answers off the UI thread, one after another.
QThreadPool *decodingPool();
// A replaced list's block from this size up is kept for the next list of its kind
// (letGoOfList, below): a block that large is mapped for itself and its pages would be
// fresh at each load, where a reload then writes its records into pages it has.
inline constexpr qint64 kSpareListBytes = 1024 * 1024;
// Keeps the block of a replaced list, its items gone, with the kept large parser and
// for as long as it is kept; dropped at once when none is kept.
void keepSpareList(const std::type_info &kind, qsizetype capacity, qint64 bytes, std::shared_ptr<void> list);
// The kept block of a list of that kind with room for count items and not twice that, if any.
std::shared_ptr<void> takeSpareList(const std::type_info &kind, qsizetype count);
// The bytes of the kept block; 0 when none is kept.
qint64 keptSpareListBytes();
} // namespace JsonText

// Lets go of a large list that a newly read one replaces: its items are freed now and
// its block stays, while the reader keeps its parser, for the next list of the kind to
// be read into. A list still shared with another holder is left to that holder.
template <typename T>
void letGoOfList(QList<T> &&list)
{
    QList<T> gone = std::move(list);
    if (!gone.isDetached() || qint64(gone.capacity()) * qint64(sizeof(T)) < JsonText::kSpareListBytes)
        return;
    gone.clear();
    const qsizetype capacity = gone.capacity();
    JsonText::keepSpareList(typeid(QList<T>), capacity, qint64(capacity) * qint64(sizeof(T)),
                            std::make_shared<QList<T>>(std::move(gone)));
}

// Texts that many records of one list repeat (a category, a currency code, the
// account's own address) are made once and shared while a pool is in force on the
// thread: a history of 50,000 transactions otherwise holds 600,000 separate strings,
// most of them copies of a handful of values. The first pool on a thread is the
// one in force until it ends; pools made inside it share its texts. Only short
// texts are kept, and no more than kMaxTexts of them, so a list of distinct values
// costs no more than it would without the pool.
class JsonTextPool {
public:
    JsonTextPool();
    ~JsonTextPool();
    JsonTextPool(const JsonTextPool &) = delete;
    JsonTextPool &operator=(const JsonTextPool &) = delete;

    static constexpr size_t kMaxTextBytes = 96;
    static constexpr size_t kMaxTexts = 4096;

    // The text of a UTF-8 value, shared with its earlier readings while a pool is in force.
    static QString text(std::string_view utf8);

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

// Reads every item of an array with reader, which either returns the item (an
// optional) or reads it into a default-made item in the list (returning whether it
// could): a large record is then made where it stays, not moved twice on its way.
// Nullopt as soon as one item fails, or when the records would take more memory than
// JsonText::kMaxListBytes.
template <typename T, typename Reader>
std::optional<QList<T>> readList(const JsonNode &array, Reader reader)
{
    if (!array.is_array())
        return std::nullopt;
    const qsizetype count = array.size();
    if (qint64(count) * qint64(sizeof(T)) > JsonText::kMaxListBytes)
        return std::nullopt;
    QList<T> out;
    if (qint64(count) * qint64(sizeof(T)) >= JsonText::kSpareListBytes) {
        if (std::shared_ptr<void> spare = JsonText::takeSpareList(typeid(QList<T>), count))
            out = std::move(*static_cast<QList<T> *>(spare.get()));
    }
    out.reserve(count);
    const JsonTextPool pool;
    for (const JsonNode &item : array) {
        if constexpr (std::is_invocable_r_v<bool, Reader &, const JsonNode &, T &>) {
            if (!reader(item, out.emplaceBack()))
                return std::nullopt;
        } else {
            std::optional<T> value = reader(item);
            if (!value)
                return std::nullopt;
            out.append(std::move(*value));
        }
    }
    return out;
}

// Reads the fields of one JSON object by the rules of a record. The first broken
// rule marks the record unreadable (ok() false); later reads then return defaults,
// so a reader can be written as a straight list of fields.
//
// "Required" means present, not null and of the stated kind. "Optional" means that
// absent and null both give the default; any other kind breaks the record.
class JsonReader {
public:
    explicit JsonReader(const JsonNode &object);
    ~JsonReader();
    JsonReader(const JsonReader &) = delete;
    JsonReader &operator=(const JsonReader &) = delete;

    bool ok() const { return m_ok; }
    void fail() { m_ok = false; }
    // The value under key, or null when absent (also when this is no object).
    // Stays valid while the reader lives.
    const JsonNode *find(std::string_view key) const;
    // Present and not null.
    bool has(std::string_view key) const;

    QString text(std::string_view key);
    // The same, through the thread's text pool: for values that a list repeats.
    QString sharedText(std::string_view key);
    QString optSharedText(std::string_view key, const QString &fallback);
    qint64 integer(std::string_view key);
    double real(std::string_view key);
    Number number(std::string_view key);

    QString optText(std::string_view key, const QString &fallback);
    std::optional<QString> optText(std::string_view key);
    std::optional<qint64> optInteger(std::string_view key);
    qint64 optInteger(std::string_view key, qint64 fallback);
    std::optional<double> optReal(std::string_view key);
    double optReal(std::string_view key, double fallback);
    std::optional<Number> optNumber(std::string_view key);
    Number optNumber(std::string_view key, Number fallback);

    // Checks for keys that are read and not held.
    void requireText(std::string_view key) { text(key); }
    void requireInteger(std::string_view key) { integer(key); }
    void requireNumber(std::string_view key) { number(key); }
    void requireDate(std::string_view key);
    void requireTextList(std::string_view key);
    void optionalTextList(std::string_view key);
    void requireNumberOrNumericText(std::string_view key);

    // The array under key (required), or null after marking the record unreadable.
    const JsonNode *array(std::string_view key);
    // The array of numbers under key (required), each as a real.
    QList<double> realList(std::string_view key);
    // The array under key (required), each item read by T::fromJson, or in place by
    // T::read(json, item) where the record has it.
    template <typename T>
    QList<T> list(std::string_view key)
    {
        const JsonNode *v = array(key);
        return v ? items<T>(*v) : QList<T>();
    }
    // The same for an array that may be absent or null, which reads as empty.
    template <typename T>
    QList<T> optList(std::string_view key)
    {
        return has(key) ? items<T>(*find(key)) : QList<T>();
    }
    // The object under key (required), or null after marking the record unreadable.
    const JsonNode *object(std::string_view key);

private:
    // A key is compared by its length and its first and last eight bytes (which cover
    // keys of up to 16 bytes, as a record's are) before any library call.
    struct Key {
        quint64 head;
        quint64 tail;
        const char *text;
        quint32 size;
    };
    struct Field {
        Key key;
        JsonNode value;
    };
    static constexpr int kSlots = 64;
    static constexpr int kTableFields = 48;
    enum class Mode : quint8 { None, InOrder, Table, Search };

    const JsonNode *required(std::string_view key);
    static Key keyOf(std::string_view key);
    static bool same(const Key &a, const Key &b);
    static quint64 mix(const Key &key);
    void readField() const;
    void buildTable() const;
    template <typename T>
    QList<T> items(const JsonNode &array)
    {
        std::optional<QList<T>> read;
        if constexpr (requires(const JsonNode &json, T &item) { { T::read(json, item) } -> std::same_as<bool>; })
            read = readList<T>(array, [](const JsonNode &json, T &item) { return T::read(json, item); });
        else
            read = readList<T>(array, &T::fromJson);
        if (!read) {
            m_ok = false;
            return {};
        }
        return std::move(*read);
    }

    const JsonNode &m_object;
    bool m_ok;
    // Objects of up to kTableFields fields are read in their order while the record
    // asks for its keys in that order, as answers list them: each key is then compared
    // with the next field alone. A key asked out of that order, absent, or perhaps asked
    // again has the object looked up through a small hash table from then on, built
    // once: a record reads a score of keys and must not scan for each.
    mutable Mode m_mode = Mode::None;
    mutable quint32 m_count = 0;
    // The fields read so far, in the object's order (all of them once the table is built);
    // room is made for all at the start, so that a field found stays where it is.
    mutable QVarLengthArray<Field, 24> m_fields;
    // The keys matched in order so far (two bits each): a key whose bits are both set may
    // be asked again, and the table, where the first of repeated keys counts, answers it.
    mutable quint64 m_asked[2] = {};
    // Where the next field not yet read stands in the object.
    mutable JsonNode::Raw m_next = {};
    mutable quint8 m_slots[kSlots];
    // Larger objects are searched in place; what was found stays here.
    mutable std::list<JsonNode> m_found;
};

// A JSON value for an optional text (null when absent).
Json toJson(const std::optional<QString> &text);
Json toJson(const QString &text);
Json toJson(const Number &number);
Json toJson(const std::optional<Number> &number);
