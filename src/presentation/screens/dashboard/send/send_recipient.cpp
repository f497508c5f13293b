/*
 * Cleans the recipient field's text and decides how the recipient is checked and shown, treating
 * user names and addresses differently.
 */
#include "presentation/screens/dashboard/send/send_recipient.h"

#include "utilities/address_rule.h"
#include "utilities/text_cutting.h"

namespace SendRecipient {

QString fromField(const QString &entered, bool internal)
{
    if (internal)
        return TextCutting::withoutInvisibles(AddressRule::trimmed(entered));
    return AddressRule::trimmed(entered);
}

bool refusedAddress(const QString &recipient, bool internal)
{
    // A user name is never refused here.
    return !internal && !AddressRule::isValid(recipient);
}

QString shown(const QString &recipient, bool internal)
{
    return internal ? recipient + QStringLiteral(".korvalent") : recipient;
}

} // namespace SendRecipient
