#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>
#include <optional>

// The translation table: texts keyed by their English text, one text per locale,
// with the lookup's fallbacks and its two diagnostic sets. Localization holds
// the client's one instance; tests build their own from small fixtures.
class Catalogue {
public:
    // (locale text, key), compared by value.
    using Pair = QPair<QString, QString>;

    // Reads the catalogue's data: a JSON array of objects, each mapping locale
    // keys to texts, with its English text, which is also its key, under
    // "en_us". An entry replaces any earlier one of the same key. Anything else
    // (another shape, a value that is not a text, an entry without "en_us")
    // gives no catalogue and the reason in error.
    static std::optional<Catalogue> fromJson(QByteArrayView json, QString *error = nullptr);

    // The key's text in the locale (its text form, "ur_PK"), falling back to
    // another locale of the same language, then to English, then to the key.
    // Never fails; an empty text comes back empty, never null.
    QString lookup(const QString &key, const QString &locale);

    qsizetype size() const { return m_table.size(); }
    bool contains(const QString &key) const { return m_table.contains(key); }
    QStringList keys() const { return m_table.keys(); }
    // The locale keys of the key's entry in their stored order; empty without an entry.
    QStringList localeKeys(const QString &key) const;

    // The report of missing texts keeps at most this many pairs, each key cut to
    // this length.
    static constexpr qsizetype kMaxReported = 4096;
    static constexpr qsizetype kMaxReportedLength = 200;

    const QSet<Pair> &missingKeys() const { return m_missingKeys; }
    const QSet<Pair> &missingTranslations() const { return m_missingTranslations; }

private:
    struct Text {
        qsizetype locale = 0;
        QString text;
    };
    struct Entry {
        QVarLengthArray<Text, 7> texts;
        // The rule whose missing translation of this key is already held, so that
        // a steady Urdu screen costs one probe of the table per lookup.
        qsizetype recordedFor = -1;
    };

    // The current locale reduced once to what each lookup compares.
    struct Rule {
        QString locale;
        QString lowered;
        qsizetype id = -1;
        qsizetype exact = -1;
        qsizetype bare = -1;
        bool hasCountry = false;
        bool english = true;
        QList<bool> sameLanguage;
    };

    Catalogue() = default;
    qsizetype internLocale(const QString &localeKey);
    const Rule &ruleFor(const QString &locale);
    void recordMissingKey(const QString &key);
    void recordMissingTranslation(Entry &entry, const Rule &rule, const QString &key);

    QHash<QString, Entry> m_table;
    // Every locale key that the data holds, as stored; "en_us" is always 0.
    QStringList m_localeKeys;
    Rule m_rule;
    bool m_ruleReady = false;
    // Lower-cased locale texts met so far; a rule's id is its place here.
    QStringList m_ruleLocales;
    QSet<Pair> m_missingKeys;
    QSet<Pair> m_missingTranslations;
};
