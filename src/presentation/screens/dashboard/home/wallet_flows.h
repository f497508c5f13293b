#pragma once

#include "presentation/screens/dashboard/contacts/contacts_view_model.h"

#include <QVariantMap>

namespace WalletFlows {

// Opens the Send dialog for a currency and a kind of flow: the values "coin",
// "type", "network" and "transactionType" ("send", "receive",
// "internalcontacts" or "externalcontacts"; anything else receives). Receiving
// opens it on its "Receive" tab. Returns the dialog's handle.
int openSendDialog(const QVariantMap &values);

// A beneficiary's "Send" (from its details or from the Send dialog's contact
// picker): presets the registered send flow with the beneficiary as recipient,
// then opens the currency choice for an app user (its chosen currency opens the
// Send dialog on "Internal") or the Send dialog of the wallet type for an address.
// Returns the handle of the dialog it opened, or 0 without a shell.
int sendToBeneficiary(const ContactsViewModel::SendHandOver &handOver);

// Makes the beneficiary screens hand their "Send" to sendToBeneficiary. The
// dashboard installs it: neither the beneficiaries nor the send flow knows the other.
void installBeneficiaryHandOver();

} // namespace WalletFlows
