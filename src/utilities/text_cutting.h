#pragma once

#include <QString>

// Backend texts reach toasts and labels as they came. A text of megabytes would
// hold the UI thread for seconds in text shaping (and a toast shows one line
// anyway), so every shown text is cut to a length no catalogue text comes near.
namespace TextCutting {

// The longest catalogue text is under 400 characters.
inline constexpr qsizetype kMaxShownLength = 500;

// The text itself when it is at most maxLength UTF-16 units long; otherwise its
// start, ended on a grapheme boundary (never inside a surrogate pair or between
// a letter and its combining marks), followed by an ellipsis.
QString cut(const QString &text, qsizetype maxLength = kMaxShownLength);

} // namespace TextCutting
