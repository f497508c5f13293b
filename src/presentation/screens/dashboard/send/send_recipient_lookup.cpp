/*
 * Scans a user's address entries and keeps the address of the last centralized one that fits the
 * currency.
 */
#include "presentation/screens/dashboard/send/send_recipient_lookup.h"

namespace SendRecipientLookup {

QString addressFor(const QList<UsernameAddressModel> &entries, const CurrencyModel &currency)
{
    QString result;
    for (const UsernameAddressModel &entry : entries) {
        if (entry.scope.toLower() != QLatin1String("centralized"))
            continue;
        const QString blockchain = entry.blockchain.toLower();
        // The entry's chain is lowered, but the currency's fields are compared as stored.
        if (blockchain == currency.coin || blockchain == currency.networkId
            || entry.blockChainRel.toLower() == currency.network)
            result = entry.address;
    }
    return result;
}

} // namespace SendRecipientLookup
