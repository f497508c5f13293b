#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

// What the two user-name claims (the sign-up page and the lock screen's
// follow-up page) share.
namespace UsernameRules {

// Shorter names are never checked or claimed.
inline constexpr int minimumLength = 4;

// The alternatives offered for a taken name; none for an empty one.
QStringList suggestionsFor(const QString &taken);

// The availability line by state (0 none yet, 1 available, 2 taken), in the
// current language.
QStringList availabilityTexts();
// Green for an available name, red otherwise.
QColor availabilityColor(int state);

// What follows the field: ".korvalent" after a name, the placeholder
// "Username.korvalent" in an empty field. Shown as it stands in every language.
QString suffixText(bool emptyField);

// The field's one input filter: every character of the regular-expression class
// "\s" (white space, the Unicode spaces, line breaks) is dropped.
bool isWhitespace(QChar c);
QString withoutWhitespace(const QString &text);
// Where the caret stands once the whitespace before it is dropped.
int caretWithoutWhitespace(const QString &text, int caretPosition);

} // namespace UsernameRules
