#pragma once

#include "lang/catalogue.h"

#include <QString>
#include <QStringList>
#include <memory>

// The catalogue key shown whenever a request got no answer at all (no connection,
// time-out, TLS failure): a refusal text would blame the user for the network.
inline constexpr char kConnectionFailureKey[] = "Please check your connection and try again.";

// The catalogue lookup. Every text the client shows is an English key passed
// through i18n() just before it is displayed. UI thread only.
class Localization {
public:
    // The key's text in the current locale. The client's catalogue is read
    // from its resources at the first call of a run.
    static QString i18n(const QString &key);

    // The locales the client offers, in the order the language choice lists them.
    static QStringList supportedLocales();
    // "preferred_language" to the start locale; anything outside the table is English.
    static QString startLocale(const QString &stored);

    // The catalogue root's locale, as its text form ("en_US", "ur_PK", ...).
    static QString currentLocale();
    static void setCurrentLocale(const QString &locale);

    // Texts the client joins from parts take their punctuation from the
    // catalogue, so that each language joins them its own way (Arabic and Urdu
    // have their own comma and full stop, Hindi its danda, every language its
    // "and"). The catalogue holds each piece as a pattern around "%s" or "%d".

    // The count - 1 pieces that go between the items of a list, in order: the
    // catalogue's "%s, %s" between items, its "%s & %s" before the last one.
    static QStringList listSeparators(qsizetype count);
    // The sentence ended the language's way: the catalogue's "%s.".
    static QString endedSentence(const QString &sentence);
    // A number of seconds as a countdown shows it: the catalogue's "%ds".
    static QString secondsText(qint64 seconds);
    // The catalogue's pattern `key` around "%s" with the value in its place, where
    // the language's grammar puts it ("Send %s": "%s भेजें" in Hindi).
    static QString filledIn(const QString &key, const QString &value);
    // Two catalogue labels shown as one, `joiner` between them ("Total Amount +
    // Fee"). English writes labels in title case; the other languages with capitals
    // write them in sentence case, where the second label goes on in small letters
    // (a word in capitals throughout, a code, keeps them).
    static QString joinedLabel(const QString &firstKey, const QString &joiner, const QString &secondKey);

    // Right-to-left layout is chosen by the locale text alone.
    static bool isRightToLeft(const QString &locale);
    static bool isRightToLeft() { return isRightToLeft(currentLocale()); }

    // The (locale text, key) pairs met so far in this run; nothing in the client reads them.
    static QSet<Catalogue::Pair> missingKeys();
    static QSet<Catalogue::Pair> missingTranslations();

    // The table every lookup reads, built on first use.
    static Catalogue &catalogue();
    // Tests put a table of their own in place of the client's; null goes back to
    // the client's, read again at the next lookup with empty diagnostic sets.
    static void replaceCatalogueForTesting(std::unique_ptr<Catalogue> catalogue);
};
