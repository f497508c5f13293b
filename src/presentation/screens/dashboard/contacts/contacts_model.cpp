#include "presentation/screens/dashboard/contacts/contacts_model.h"

#include <QFile>
#include <QRegularExpression>

namespace {

// A required text: present and a text.
std::optional<QString> requiredText(const Json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end())
        return std::nullopt;
    return JsonValue::text(*it);
}

// An optional text: absent and null give `absent`; another kind breaks the entry.
bool optionalText(const Json &object, const char *key, std::optional<QString> *out)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        *out = std::nullopt;
        return true;
    }
    *out = JsonValue::text(*it);
    return out->has_value();
}

bool optionalText(const Json &object, const char *key, const QString &fallback, QString *out)
{
    std::optional<QString> value;
    if (!optionalText(object, key, &value))
        return false;
    *out = value.value_or(fallback);
    return true;
}

} // namespace

std::optional<ContactsModel> ContactsModel::fromJson(const Json &json)
{
    if (!json.is_object())
        return std::nullopt;
    ContactsModel m;
    const auto name = requiredText(json, "name");
    const auto image = requiredText(json, "image");
    const auto icon = requiredText(json, "addressCurrencyImage");
    const auto coin = requiredText(json, "coin");
    const auto currency = requiredText(json, "currency");
    if (!name || !image || !icon || !coin || !currency)
        return std::nullopt;
    m.name = *name;
    m.image = *image;
    m.addressCurrencyImage = *icon;
    m.coin = *coin;
    m.currency = *currency;
    if (!optionalText(json, "username", &m.username) || !optionalText(json, "address", &m.address)
        || !optionalText(json, "status", &m.status)
        || !optionalText(json, "selectedAssetType", QStringLiteral("coin"), &m.selectedAssetType)
        || !optionalText(json, "tokenNetwork", QString(), &m.tokenNetwork))
        return std::nullopt;
    const auto internal = json.find("isInternal");
    if (internal != json.end() && !internal->is_null()) {
        if (!internal->is_boolean())
            return std::nullopt;
        m.isInternal = internal->get<bool>();
    }
    return m;
}

Json ContactsModel::toJson() const
{
    Json j = Json::object();
    j["name"] = ::toJson(name);
    j["image"] = ::toJson(image);
    j["username"] = ::toJson(username);
    j["address"] = ::toJson(address);
    j["isInternal"] = isInternal;
    j["addressCurrencyImage"] = ::toJson(addressCurrencyImage);
    j["coin"] = ::toJson(coin);
    j["currency"] = ::toJson(currency);
    j["status"] = ::toJson(status);
    j["selectedAssetType"] = ::toJson(selectedAssetType);
    j["tokenNetwork"] = ::toJson(tokenNetwork);
    return j;
}

QString ContactsList::encode(const QList<ContactsModel> &entries)
{
    QString out = QStringLiteral("[");
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (i > 0)
            out += QStringLiteral(", ");
        out += QString::fromStdString(JsonText::dump(entries.at(i).toJson()));
    }
    out += QLatin1Char(']');
    return out;
}

ContactsList::Read ContactsList::decode(const QString &text)
{
    Read read;
    const std::optional<Json> value = JsonText::parse(text.toUtf8());
    if (!value || !value->is_array()) {
        read.skipped = text.trimmed().isEmpty() ? 0 : 1;
        return read;
    }
    for (const Json &item : *value) {
        if (std::optional<ContactsModel> entry = ContactsModel::fromJson(item))
            read.entries.append(std::move(*entry));
        else
            ++read.skipped;
    }
    return read;
}

QString ContactsText::initials(const QString &name)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList words = name.split(blanks, Qt::SkipEmptyParts);
    if (words.isEmpty())
        return QString();
    auto firstCharacter = [](const QString &word) {
        const bool pair = word.size() > 1 && word.at(0).isHighSurrogate() && word.at(1).isLowSurrogate();
        return word.left(pair ? 2 : 1);
    };
    QString out = firstCharacter(words.first());
    if (words.size() > 1)
        out += firstCharacter(words.last());
    return out.toUpper();
}

QString ContactsText::shortAddress(const QString &address)
{
    const QList<uint> characters = address.toUcs4();
    if (characters.size() <= 10)
        return address;
    const QList<uint> head = characters.first(6);
    const QList<uint> tail = characters.last(4);
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(head.constData()), head.size()) + QLatin1String("...")
        + QString::fromUcs4(reinterpret_cast<const char32_t *>(tail.constData()), tail.size());
}

QString ContactsText::bundledImage(const QString &image)
{
    static const QRegularExpression assetPath(QStringLiteral("^(?:qrc:/|:/)?(assets/images/[A-Za-z0-9_\\-/]+\\.(?:png|svg|jpg))$"));
    const QRegularExpressionMatch match = assetPath.match(image);
    if (!match.hasMatch() || match.captured(1).contains(QLatin1String("..")))
        return QString();
    const QString path = match.captured(1);
    if (!QFile::exists(QStringLiteral(":/") + path))
        return QString();
    return QStringLiteral("qrc:/") + path;
}
