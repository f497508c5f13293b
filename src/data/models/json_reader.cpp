#include "data/models/json_reader.h"

#include <QDate>
#include <QDateTime>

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

std::optional<double> JsonValue::numberOrNumericText(const Json &value)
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

bool JsonValue::isIsoDate(const Json &value)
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

std::optional<Json> JsonText::parse(const QByteArray &bytes, int maxDepth)
{
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : bytes) {
        // Never part of JSON text; the parser would take it for the end of the input.
        if (c == '\0')
            return std::nullopt;
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
        case '"': inString = true; break;
        case '{':
        case '[':
            if (++depth > maxDepth)
                return std::nullopt;
            break;
        case '}':
        case ']': --depth; break;
        default: break;
        }
    }
    try {
        Json value = Json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false);
        if (value.is_discarded())
            return std::nullopt;
        return value;
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

std::string JsonText::dump(const Json &value)
{
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

JsonReader::JsonReader(const Json &object) : m_object(object), m_ok(object.is_object()) {}

const Json *JsonReader::find(std::string_view key) const
{
    if (!m_object.is_object())
        return nullptr;
    auto it = m_object.find(key);
    return it == m_object.end() ? nullptr : &*it;
}

bool JsonReader::has(std::string_view key) const
{
    const Json *v = find(key);
    return v && !v->is_null();
}

const Json *JsonReader::required(std::string_view key)
{
    const Json *v = find(key);
    if (!v || v->is_null()) {
        m_ok = false;
        return nullptr;
    }
    return v;
}

QString JsonReader::text(std::string_view key)
{
    const Json *v = required(key);
    std::optional<QString> t = v ? JsonValue::text(*v) : std::nullopt;
    if (!t) {
        m_ok = false;
        return {};
    }
    return *t;
}

qint64 JsonReader::integer(std::string_view key)
{
    const Json *v = required(key);
    std::optional<qint64> i = v ? JsonValue::integer(*v) : std::nullopt;
    if (!i) {
        m_ok = false;
        return 0;
    }
    return *i;
}

double JsonReader::real(std::string_view key)
{
    const Json *v = required(key);
    std::optional<double> d = v ? JsonValue::real(*v) : std::nullopt;
    if (!d) {
        m_ok = false;
        return 0;
    }
    return *d;
}

Number JsonReader::number(std::string_view key)
{
    const Json *v = required(key);
    std::optional<Number> n = v ? JsonValue::number(*v) : std::nullopt;
    if (!n) {
        m_ok = false;
        return {};
    }
    return *n;
}

std::optional<QString> JsonReader::optText(std::string_view key)
{
    if (!has(key))
        return std::nullopt;
    std::optional<QString> t = JsonValue::text(*find(key));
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
    if (!has(key))
        return std::nullopt;
    std::optional<qint64> i = JsonValue::integer(*find(key));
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
    if (!has(key))
        return std::nullopt;
    std::optional<double> d = JsonValue::real(*find(key));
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
    if (!has(key))
        return std::nullopt;
    std::optional<Number> n = JsonValue::number(*find(key));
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
    const Json *v = required(key);
    if (v && !JsonValue::isIsoDate(*v))
        m_ok = false;
}

void JsonReader::requireTextList(std::string_view key)
{
    const Json *v = required(key);
    if (!v)
        return;
    if (!v->is_array()) {
        m_ok = false;
        return;
    }
    for (const Json &item : *v) {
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
    const Json *v = required(key);
    if (v && !JsonValue::numberOrNumericText(*v))
        m_ok = false;
}

const Json *JsonReader::array(std::string_view key)
{
    const Json *v = required(key);
    if (v && !v->is_array()) {
        m_ok = false;
        return nullptr;
    }
    return v;
}

QList<double> JsonReader::realList(std::string_view key)
{
    const Json *v = array(key);
    std::optional<QList<double>> list = v ? readList<double>(*v, &JsonValue::real) : std::nullopt;
    if (!list) {
        m_ok = false;
        return {};
    }
    return *list;
}

const Json *JsonReader::object(std::string_view key)
{
    const Json *v = required(key);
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
