#pragma once

#include "data/models/json_reader.h"
#include "utilities/address_rule.h"

#include <QList>
#include <QString>
#include <optional>

// One beneficiary as the profile parameter "contacts" keeps it. The JSON keys
// equal the member names and are written in this order.
struct ContactsModel {
    QString name;
    // A bundled asset's path, empty for none.
    QString image;
    std::optional<QString> username;
    std::optional<QString> address;
    bool isInternal = false;
    QString addressCurrencyImage;
    QString coin;
    QString currency;
    std::optional<QString> status;
    QString selectedAssetType = QStringLiteral("coin");
    QString tokenNetwork;

    // nullopt for a value that is no object, lacks a required key or holds a key
    // of the wrong kind. Null counts as absent for every key that may be absent.
    static std::optional<ContactsModel> fromJson(const Json &json);
    // All eleven keys in order; a member without a value is null.
    Json toJson() const;
    bool operator==(const ContactsModel &) const = default;

    QString usernameText() const { return username.value_or(QString()); }
    // The address as it is shown, checked and sent, by the address rule: a stored one
    // may hold blanks or characters that draw nothing at its ends (saved by another
    // client), which would make the text the user checks another than the one that
    // goes out. What stands inside it stays, for the Send dialog to refuse.
    QString addressText() const { return AddressRule::trimmed(address.value_or(QString())); }
};

// The whole list as the profile keeps it. Only the beneficiaries the client can
// read are shown and changed; every other element stays at its place as its own
// JSON text, so that a save never drops what another version of the client (or a
// hand edit) stored. An element holding a number beyond the double's range
// anywhere in it is one of those. A value that is no JSON array at all cannot be
// placed element by element, and nothing may be written over it.
class StoredContacts {
public:
    // Empty text is the empty list (nothing stored).
    static StoredContacts decode(const QString &text);

    // The value held something that is no JSON array.
    bool isUndecodable() const { return m_undecodable; }
    // The readable beneficiaries in stored order; the indices below refer to them.
    const QList<ContactsModel> &entries() const { return m_entries; }
    int unreadableCount() const;

    void append(const ContactsModel &entry);
    void replace(qsizetype entry, const ContactsModel &edited);
    void remove(qsizetype entry);

    // "[" + each element's compact JSON (a readable one with its eleven keys, any
    // other as it was stored) joined by ", " + "]"; the empty list is "[]".
    QString encode() const;

private:
    struct Slot {
        // Into m_entries; -1 for an element kept as its text.
        qsizetype entry = -1;
        QString text;
    };
    QList<ContactsModel> m_entries;
    QList<Slot> m_slots;
    bool m_undecodable = false;
};

// The stored form of the whole list and its lenient reading.
namespace ContactsList {

struct Read {
    QList<ContactsModel> entries;
    // Entries that could not be read (or the whole value, when it was no list).
    int skipped = 0;
};

// "[" + each entry's compact JSON joined by ", " + "]"; the empty list is "[]".
QString encode(const QList<ContactsModel> &entries);

// Whatever the profile holds: a value that is not a JSON array reads as no
// entries, and an entry that cannot be read is skipped while the others stay,
// in their order.
Read decode(const QString &text);

// The text of each element of a JSON array's text, as written there (blanks
// around it left out); nothing when the text is no array.
std::optional<QStringList> elementTexts(const QString &arrayText);

} // namespace ContactsList

// Texts drawn from a beneficiary that must come out right whatever was stored.
namespace ContactsText {

// The first letters of the first and the last word, in capitals; one word gives
// one letter. Blanks around or between the words do not count as words, and a
// "letter" is the first character, whatever it is, kept whole when it lies
// outside the Basic Multilingual Plane.
QString initials(const QString &name);

// The address shortened to its first 6 and last 4 characters; one too short to
// leave anything out is shown whole.
QString shortAddress(const QString &address);

// A bundled picture for a stored image name ("assets/images/x.png" or a
// qrc: form of it); anything else (a web address, a file path, a path leaving
// the asset folder) gives the empty URL text, and the initials show instead.
QString bundledImage(const QString &image);

} // namespace ContactsText
