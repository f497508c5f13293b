#pragma once

#include "lang/catalogue.h"

#include <QString>
#include <memory>

// The catalogue lookup. Every text the client shows is an English key passed
// through i18n() just before it is displayed. UI thread only.
class Localization {
public:
    // The key's text in the current locale. The client's catalogue is read
    // from its resources at the first call of a run.
    static QString i18n(const QString &key);

    // The catalogue root's locale, as its text form ("en_US", "ur_PK", ...).
    static QString currentLocale();
    static void setCurrentLocale(const QString &locale);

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
