#pragma once

#include <QString>

// The catalogue lookup. Every text the client shows is an English key passed
// through i18n() just before it is displayed.
class Localization {
public:
    static QString i18n(const QString &key);

    // The catalogue root's locale, as its text form ("en_US", "ur_PK", ...).
    static QString currentLocale();
    static void setCurrentLocale(const QString &locale);

    // Right-to-left layout is chosen by the locale text alone.
    static bool isRightToLeft(const QString &locale);
    static bool isRightToLeft() { return isRightToLeft(currentLocale()); }
};
