/*
 * Chooses, for each locale, the font families that draw the scripts the theme family lacks, and
 * registers the installed ones as that family's substitutions. apply() removes the theme's old
 * substitutions before it inserts new ones, so a repeated call replaces the list rather than
 * adding to it.
 */
#include "lang/script_fonts.h"

#include "core/constants/app_styles.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>

namespace ScriptFonts {

QStringList fallbacksFor(const QString &locale)
{
    // Debian's fonts-noto-core first, then what Windows ships for the same scripts.
    QStringList families;
    // Urdu's Nastaliq families come first; every other locale gets only the shared list below.
    if (locale == QLatin1String("ur_PK"))
        families << QStringLiteral("Noto Nastaliq Urdu") << QStringLiteral("Urdu Typesetting");
    families << QStringLiteral("Noto Sans Arabic") << QStringLiteral("Noto Naskh Arabic")
             << QStringLiteral("Noto Sans Devanagari") << QStringLiteral("Nirmala UI") << QStringLiteral("Segoe UI");
    return families;
}

bool apply(const QString &locale)
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    const QStringList installed = QFontDatabase::families();
    QStringList families;
    for (const QString &family : fallbacksFor(locale)) {
        // Families that are not installed are dropped, and the given order is kept.
        if (installed.contains(family, Qt::CaseInsensitive))
            families << family;
    }
    const QString theme = QString::fromLatin1(FontFamily::inter);
    QFont::removeSubstitutions(theme);
    if (!families.isEmpty())
        QFont::insertSubstitutions(theme, families);
    return true;
}

} // namespace ScriptFonts
