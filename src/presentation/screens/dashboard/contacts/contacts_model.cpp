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

// Where a walk through valid JSON text stands: inside a string or not. A quote
// outside a string opens one; the first quote inside it that no backslash
// escapes closes it.
class JsonStringWalk {
public:
    bool inString() const { return m_inString; }
    // Takes the next character; true when it belongs to a string, its quotes included.
    bool take(QChar c)
    {
        if (m_inString) {
            if (m_escaped)
                m_escaped = false;
            else if (c == QLatin1Char('\\'))
                m_escaped = true;
            else if (c == QLatin1Char('"'))
                m_inString = false;
            return true;
        }
        if (c == QLatin1Char('"')) {
            m_inString = true;
            return true;
        }
        return false;
    }

private:
    bool m_inString = false;
    bool m_escaped = false;
};

// The text with each number out of the double's range (above or below it) written as null; nothing
// when it holds none. Outside texts, digits only ever stand in numbers.
std::optional<QString> withNumbersBeyondDoubleAsNull(const QString &text)
{
    QString out;
    qsizetype copied = 0;
    JsonStringWalk strings;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (strings.take(c))
            continue;
        if (c != QLatin1Char('-') && !(c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            continue;
        qsizetype end = i + 1;
        while (end < text.size()) {
            const QChar d = text.at(end);
            if (!(d >= QLatin1Char('0') && d <= QLatin1Char('9')) && d != QLatin1Char('.') && d != QLatin1Char('e')
                && d != QLatin1Char('E') && d != QLatin1Char('+') && d != QLatin1Char('-'))
                break;
            ++end;
        }
        const QByteArray token = text.mid(i, end - i).toLatin1();
        const std::string_view number(token.constData(), size_t(token.size()));
        if (JsonText::isNumberBeyondDouble(number) || JsonText::isNumberBelowDouble(number)) {
            out += QStringView(text).mid(copied, i - copied);
            out += QLatin1String("null");
            copied = end;
        }
        i = end - 1;
    }
    if (copied == 0)
        return std::nullopt;
    out += QStringView(text).mid(copied);
    return out;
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
    const StoredContacts stored = StoredContacts::decode(text);
    Read read;
    read.entries = stored.entries();
    read.skipped = stored.isUndecodable() ? 1 : stored.unreadableCount();
    return read;
}

std::optional<QStringList> ContactsList::elementTexts(const QString &arrayText)
{
    // A scan of the structure only: the text is known to be valid JSON, so
    // brackets and commas outside strings are all that delimit the elements.
    QStringList out;
    int depth = 0;
    JsonStringWalk strings;
    bool seenArray = false;
    qsizetype start = -1;
    const auto flush = [&](qsizetype end) {
        if (start >= 0)
            out.append(arrayText.mid(start, end - start).trimmed());
        start = -1;
    };
    for (qsizetype i = 0; i < arrayText.size(); ++i) {
        const QChar c = arrayText.at(i);
        if (strings.inString()) {
            strings.take(c);
            continue;
        }
        if (depth == 1 && start < 0 && !c.isSpace() && c != QLatin1Char(',') && c != QLatin1Char(']'))
            start = i;
        if (strings.take(c))
            continue;
        if (c == QLatin1Char('[') || c == QLatin1Char('{')) {
            if (depth == 0) {
                if (c != QLatin1Char('[') || seenArray)
                    return std::nullopt;
                seenArray = true;
            }
            ++depth;
        } else if (c == QLatin1Char(']') || c == QLatin1Char('}')) {
            if (--depth == 0)
                flush(i);
        } else if (c == QLatin1Char(',') && depth == 1) {
            flush(i);
        }
    }
    if (!seenArray || depth != 0)
        return std::nullopt;
    return out;
}

StoredContacts StoredContacts::decode(const QString &text)
{
    StoredContacts stored;
    if (text.trimmed().isEmpty())
        return stored;
    std::optional<Json> value = JsonText::parse(text.toUtf8());
    // A number beyond the double's range ("1e400") is valid JSON that the reader
    // refuses, and the whole text with it. Read with such numbers as null, the
    // rest of the list is there; the elements that hold one cannot be written
    // back from what was read, so they are kept as they were written.
    std::optional<QStringList> readTexts;
    if (!value) {
        if (const std::optional<QString> nulled = withNumbersBeyondDoubleAsNull(text)) {
            value = JsonText::parse(nulled->toUtf8());
            readTexts = ContactsList::elementTexts(*nulled);
        }
    }
    if (!value || !value->is_array()) {
        stored.m_undecodable = true;
        return stored;
    }
    const std::optional<QStringList> texts = ContactsList::elementTexts(text);
    const bool aligned = texts && texts->size() == qsizetype(value->size());
    if (readTexts && (!aligned || readTexts->size() != texts->size())) {
        // Without each element's own text those numbers would be lost in a save.
        stored.m_undecodable = true;
        return stored;
    }
    qsizetype index = 0;
    for (const Json &item : *value) {
        Slot slot;
        // Wherever the number stands, in a key the client reads or not, nested or
        // not: the element is kept whole rather than shown and then written back
        // without it.
        const bool holdsNumberBeyondDouble = readTexts && readTexts->at(index) != texts->at(index);
        std::optional<ContactsModel> entry;
        if (!holdsNumberBeyondDouble)
            entry = ContactsModel::fromJson(item);
        if (entry) {
            slot.entry = stored.m_entries.size();
            stored.m_entries.append(std::move(*entry));
        } else if (aligned) {
            slot.text = texts->at(index);
        } else {
            slot.text = QString::fromStdString(JsonText::dump(item));
        }
        stored.m_slots.append(std::move(slot));
        ++index;
    }
    return stored;
}

int StoredContacts::unreadableCount() const
{
    return int(m_slots.size() - m_entries.size());
}

void StoredContacts::append(const ContactsModel &entry)
{
    m_slots.append(Slot{m_entries.size(), QString()});
    m_entries.append(entry);
}

void StoredContacts::replace(qsizetype entry, const ContactsModel &edited)
{
    if (entry >= 0 && entry < m_entries.size())
        m_entries[entry] = edited;
}

void StoredContacts::remove(qsizetype entry)
{
    if (entry < 0 || entry >= m_entries.size())
        return;
    m_entries.removeAt(entry);
    for (qsizetype i = m_slots.size() - 1; i >= 0; --i) {
        Slot &slot = m_slots[i];
        if (slot.entry == entry)
            m_slots.removeAt(i);
        else if (slot.entry > entry)
            --slot.entry;
    }
}

QString StoredContacts::encode() const
{
    QString out = QStringLiteral("[");
    for (qsizetype i = 0; i < m_slots.size(); ++i) {
        if (i > 0)
            out += QStringLiteral(", ");
        const Slot &slot = m_slots.at(i);
        out += slot.entry >= 0 ? QString::fromStdString(JsonText::dump(m_entries.at(slot.entry).toJson())) : slot.text;
    }
    out += QLatin1Char(']');
    return out;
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
