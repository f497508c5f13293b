/*
 * Holds what the user-name field shares. It offers suggestions for a taken name, gives the
 * availability text and colour for a state number, and gives the suffix label. It also filters
 * whitespace out of the typed text and works out where the caret lands once that whitespace is
 * gone.
 */
#include "utilities/username_rules.h"

#include "core/constants/my_colors.h"
#include "lang/localization.h"

#include <algorithm>

namespace UsernameRules {

QStringList suggestionsFor(const QString &taken)
{
    if (taken.isEmpty())
        return {};
    // For "alice" this gives "alice12" and "aliceab".
    return {taken + QStringLiteral("12"), taken + QStringLiteral("ab")};
}

QStringList availabilityTexts()
{
    // The list is indexed by state: 0 is an empty line, 1 is available, 2 is taken. Each call
    // looks the texts up again through Localization::i18n.
    return {QString(), Localization::i18n(QStringLiteral("✔ Username available")),
            Localization::i18n(QStringLiteral("x This username is already taken"))};
}

QColor availabilityColor(int state)
{
    // Any state other than 1, including 0, gives red.
    return state == 1 ? Colors::successGreen500 : Colors::errorRed500;
}

QString suffixText(bool emptyField)
{
    return emptyField ? QStringLiteral("Username.korvalent") : QStringLiteral(".korvalent");
}

bool isWhitespace(QChar c)
{
    switch (c.unicode()) {
    case 0x0009: case 0x000A: case 0x000B: case 0x000C: case 0x000D: case 0x0020: case 0x00A0: case 0x1680:
    case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000: case 0xFEFF:
        return true;
    default:
        // U+2000 to U+200A are checked as one range instead of case by case.
        return c.unicode() >= 0x2000 && c.unicode() <= 0x200A;
    }
}

QString withoutWhitespace(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (!isWhitespace(c))
            out.append(c);
    }
    return out;
}

int caretWithoutWhitespace(const QString &text, int caretPosition)
{
    // Counts the kept characters before the caret. For text "a b" with caret 3 this gives 2. The
    // clamp keeps a negative or past-the-end caret inside the text.
    return int(withoutWhitespace(text.left(std::clamp(caretPosition, 0, int(text.size())))).size());
}

} // namespace UsernameRules
