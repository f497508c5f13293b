#pragma once

#include <QString>
#include <QStringList>

// Inter has no Arabic or Devanagari letters. Left to the platform, the fallback
// is whatever the font configuration ranks first (on Debian, DejaVu Sans, whose
// Arabic cannot join Urdu letters). These families, where installed, draw those
// scripts instead; Urdu gets its Nastaliq hand.
namespace ScriptFonts {
// The families to try, in order, for glyphs the theme family lacks.
QStringList fallbacksFor(const QString &locale);
// Puts the installed ones behind the theme family for the fonts resolved from
// now on; false without a GUI application, which has no font database.
bool apply(const QString &locale);
} // namespace ScriptFonts
