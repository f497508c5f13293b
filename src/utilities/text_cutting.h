#pragma once

#include <QString>

// Backend texts reach toasts and labels as they came. A text of megabytes would
// hold the UI thread for seconds in text shaping (and a toast shows one line
// anyway), so every shown text is cut to a length no catalogue text comes near.
namespace TextCutting {

// The longest catalogue text is under 400 characters. Messages (toasts, error
// lines, labels that show a backend message) are cut here.
inline constexpr qsizetype kMaxShownLength = 500;
// Content shown whole (a coin's description after "Read more", an article's
// title): far beyond any real one, still short enough that laying it out does
// not freeze the window.
inline constexpr qsizetype kMaxContentLength = 20000;

// The text itself when it is at most maxLength UTF-16 units long; otherwise its
// start, ended on a grapheme boundary (never inside a surrogate pair or between
// a letter and its combining marks), followed by an ellipsis.
QString cut(const QString &text, qsizetype maxLength = kMaxShownLength);

// The text without explicit direction controls: the embeddings and overrides
// U+202A-U+202E and the isolates U+2066-U+2069. One of them in a backend text
// reverses or reorders what follows it on screen (an address that reads as
// another, a message turned round), and none belongs in what the backend sends.
QString withoutDirectionControls(const QString &text);

// An address (or any text the user must check character by character) as it
// is drawn, copied, shared, encoded and read out: without direction controls
// and without any other character that draws nothing (zero-width spaces and
// joiners, byte-order marks, control characters, variation selectors...). An
// address holding one reads on screen as another text than it is; without
// them, what the user checks by eye is what goes everywhere.
QString withoutInvisibles(const QString &text);
// One character withoutInvisibles takes out.
bool drawsNothing(char32_t u);

// What a view shows of a backend text: without direction controls, then cut.
QString shown(const QString &text, qsizetype maxLength = kMaxShownLength);

// A message as one paragraph: each run of line breaks, line and paragraph
// separators (U+2028, U+2029) and other control characters becomes one space
// between the words it parted, and goes at either end. A backend message with blank lines in it
// would otherwise show its first line alone where the eye looks ("Transaction
// complete" above an error's own words), and a toast is one line.
QString oneParagraph(const QString &text);

// The first character in capitals, the rest as it is: "eTH" gives "ETH", "ALL"
// stays "ALL", "1st" stays "1st". A character outside the basic plane is
// capitalised whole. An empty text stays empty.
QString capitalizeFirst(const QString &text);

} // namespace TextCutting
