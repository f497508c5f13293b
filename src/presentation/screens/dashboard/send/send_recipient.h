#pragma once

#include <QString>

// The recipient the Send dialog's field gives: an address (external) or a user
// name (internal), and how the summary names it.
namespace SendRecipient {

// The field's text as the recipient: white space and what draws nothing go at the
// ends of an address by the address rule, which finds one with such a character
// inside not valid; a user name loses every character that draws nothing, so the
// user checks the text that goes out.
QString fromField(const QString &entered, bool internal);

// An address the rule refuses: it is neither checked, priced nor sent.
bool refusedAddress(const QString &recipient, bool internal);

// A user name with its ".korvalent", an address as it is.
QString shown(const QString &recipient, bool internal);

} // namespace SendRecipient
