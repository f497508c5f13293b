#pragma once

#include "data/models/currency_model.h"
#include "data/models/username_addresses_response.h"

#include <QList>
#include <QString>

// Which of a user's addresses an internal send of the currency goes to.
namespace SendRecipientLookup {
// The last of the user's wallet-held ("centralized") addresses whose chain is the
// currency's (by coin, network id or network name); empty when there is none.
QString addressFor(const QList<UsernameAddressModel> &entries, const CurrencyModel &currency);
} // namespace SendRecipientLookup
