/*
 * Builds field maps for profile and account requests and the text form their ids come from. The
 * make functions build an ordered map. fieldTextForm renders it as brace-wrapped key: value pairs
 * through valueText, which recurses into objects and arrays. initiateField hashes that text with
 * MD5 for the id and copies the known keys out, with null for a missing one. generateTimeToken
 * derives a per-minute token from the same MD5.
 */
#include "utilities/api_utils.h"

#include "utilities/format_utils.h"

#include <QCryptographicHash>

namespace ApiUtils {
namespace {

QString valueText(const Json &value)
{
    // Strings appear without quotes, and null or any other type gives "null", so {"value": "abc",
    // "on": true} renders as {value: abc, on: true}.
    switch (value.type()) {
    case Json::value_t::string: {
        const auto &s = value.get_ref<const std::string &>();
        return QString::fromUtf8(s.data(), qsizetype(s.size()));
    }
    case Json::value_t::boolean: return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    case Json::value_t::number_integer: return QString::number(value.get<std::int64_t>());
    case Json::value_t::number_unsigned: return QString::number(value.get<std::uint64_t>());
    case Json::value_t::number_float: return Utils::plainNumberText(Number::real(value.get<double>()));
    case Json::value_t::object: return fieldTextForm(value);
    case Json::value_t::array: {
        QStringList items;
        for (const Json &item : value)
            items << valueText(item);
        return QLatin1Char('[') + items.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    default: return QStringLiteral("null");
    }
}

Json valueOf(const Json &field, const char *key)
{
    // A non-object yields JSON null, the same as a missing key, so a field that is not a map gets
    // all-null entries.
    if (!field.is_object())
        return nullptr;
    auto it = field.find(key);
    return it == field.end() ? Json() : *it;
}

} // namespace

Json makeField(const QString &type, const QString &name, const Json &value)
{
    Json field = Json::object();
    field["type"] = type.toStdString();
    field["name"] = name.toStdString();
    field["value"] = value;
    return field;
}

Json makeCodeField(const QString &email, const QString &code)
{
    Json field = Json::object();
    field["type"] = "otp";
    field["target"] = email.toStdString();
    field["name"] = "otp";
    field["value"] = code.toStdString();
    return field;
}

Json makeEmailField(const QString &email)
{
    return makeField(QStringLiteral("email"), QStringLiteral("email_address"), email.toStdString());
}

Json makePasswordField(const QString &password)
{
    return makeField(QStringLiteral("password"), QStringLiteral("password"), password.toStdString());
}

QString fieldTextForm(const Json &field)
{
    if (!field.is_object())
        return QStringLiteral("{}");
    QStringList entries;
    for (auto it = field.begin(); it != field.end(); ++it)
        entries << QString::fromStdString(it.key()) + QStringLiteral(": ") + valueText(it.value());
    return QLatin1Char('{') + entries.join(QStringLiteral(", ")) + QLatin1Char('}');
}

InitiatedField initiateField(const Json &field)
{
    // The id hashes the caller's map in its key order, so the same keys in another order give
    // another id.
    const QString id = Utils::generateMd5(fieldTextForm(field));
    Json map = Json::object();
    map["id"] = id.toStdString();
    map["type"] = valueOf(field, "type");
    map["name"] = valueOf(field, "name");
    map["value"] = valueOf(field, "value");
    return {id, std::move(map)};
}

InitiatedField initiateFieldWithTarget(const Json &field)
{
    InitiatedField f = initiateField(field);
    // The ordered map keeps insertion order, so target lands after value.
    f.fieldMap["target"] = valueOf(field, "target");
    return f;
}

} // namespace ApiUtils

QString Utils::generateMd5(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

QString Utils::generateTimeToken(const QString &text, const QDateTime &time)
{
    const QDateTime utc = time.toUTC();
    const QDate d = utc.date();
    const QTime t = utc.time();
    // The parts are added, not joined, so two times whose parts sum alike, such as one hour later
    // and one minute earlier, give the same token.
    const int sum = d.year() + d.month() + d.day() + t.hour() + t.minute();
    const QString digest = generateMd5(text + QString::number(sum));
    return QString::fromLatin1(digest.toUtf8().toBase64());
}
