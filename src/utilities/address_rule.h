#pragma once

#include <QString>
#include <QStringView>

// The one rule for every address the client can send to or store: typed, pasted,
// preset from a beneficiary, looked up from a user name, added or edited as a
// beneficiary, read from the stored list.
//
// What draws nothing or draws as a blank is invisible at the ends of an address:
// it goes. Inside an address nothing of the kind belongs, nor any letter a user
// cannot tell from an ASCII one (a full-width "ｈ", a Cyrillic "а"): an address
// holding one is not valid and is neither checked, priced nor sent. Every address
// of the currencies the backend serves (Bitcoin and Litecoin in base58 or
// bech32, Ethereum and its tokens in hex, Tron in base58) is printable ASCII.
namespace AddressRule {

// White space (Unicode's White_Space, every space separator), what draws nothing
// (TextCutting::drawsNothing: format and control characters, the fillers,
// variation selectors...) and the braille blank U+2800.
bool isBlank(char32_t u);

// Where the address starts and ends in the text once the blanks at its ends are
// left out, in UTF-16 units: [start, end).
struct Span {
    qsizetype start = 0;
    qsizetype end = 0;
};
Span span(QStringView text);

// The text without the blanks at its ends.
QString trimmed(const QString &text);

// Every character of the (trimmed) address is printable ASCII other than the
// space, U+0021 to U+007E. The empty text has nothing wrong in it.
bool isValid(QStringView address);

// The catalogue key of the error line of an address field holding an address
// that is not valid.
inline const char *const invalidKey = "Invalid address";

} // namespace AddressRule
