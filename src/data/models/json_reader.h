#pragma once

#include "core/number.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

using Json = nlohmann::ordered_json;

// The conversions below never throw, whatever the JSON holds: a value of another
// kind gives nullopt. Null counts as another kind here; callers decide whether
// null means "absent".
namespace JsonValue {
std::optional<QString> text(const Json &value);
// A JSON number written without a point or exponent that fits 64-bit signed.
std::optional<qint64> integer(const Json &value);
// Any finite JSON number, as a real.
std::optional<double> real(const Json &value);
// Any finite JSON number, keeping whether it was an integer or a real.
std::optional<Number> number(const Json &value);
// A number, or a text that reads as a finite number.
std::optional<double> numberOrNumericText(const Json &value);
// A text that parses as an ISO 8601 date, with or without a time.
bool isIsoDate(const Json &value);
} // namespace JsonValue

// Decodes an answer body; nullopt when it is not JSON. Nesting deeper than maxDepth
// is refused before parsing, because copying or comparing such a value would
// recurse that deep; so is a NUL byte, which the parser would take for the end.
namespace JsonText {
inline constexpr int kMaxDepth = 64;
std::optional<Json> parse(const QByteArray &bytes, int maxDepth = kMaxDepth);
// Compact text; invalid UTF-8 in strings is replaced rather than thrown on.
std::string dump(const Json &value);
} // namespace JsonText

// Reads every item of an array with reader; nullopt as soon as one item fails.
template <typename T, typename Reader>
std::optional<QList<T>> readList(const Json &array, Reader reader)
{
    if (!array.is_array())
        return std::nullopt;
    QList<T> out;
    out.reserve(qsizetype(array.size()));
    for (const Json &item : array) {
        std::optional<T> value = reader(item);
        if (!value)
            return std::nullopt;
        out.append(std::move(*value));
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
    explicit JsonReader(const Json &object);

    bool ok() const { return m_ok; }
    void fail() { m_ok = false; }
    // The value under key, or null when absent (also when this is no object).
    const Json *find(std::string_view key) const;
    // Present and not null.
    bool has(std::string_view key) const;

    QString text(std::string_view key);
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
    const Json *array(std::string_view key);
    // The array of numbers under key (required), each as a real.
    QList<double> realList(std::string_view key);
    // The array under key (required), each item read by T::fromJson.
    template <typename T>
    QList<T> list(std::string_view key)
    {
        const Json *v = array(key);
        return v ? items<T>(*v) : QList<T>();
    }
    // The same for an array that may be absent or null, which reads as empty.
    template <typename T>
    QList<T> optList(std::string_view key)
    {
        return has(key) ? items<T>(*find(key)) : QList<T>();
    }
    // The object under key (required), or null after marking the record unreadable.
    const Json *object(std::string_view key);

private:
    const Json *required(std::string_view key);
    template <typename T>
    QList<T> items(const Json &array)
    {
        std::optional<QList<T>> read = readList<T>(array, &T::fromJson);
        if (!read) {
            m_ok = false;
            return {};
        }
        return std::move(*read);
    }

    const Json &m_object;
    bool m_ok;
};

// A JSON value for an optional text (null when absent).
Json toJson(const std::optional<QString> &text);
Json toJson(const QString &text);
Json toJson(const Number &number);
Json toJson(const std::optional<Number> &number);
