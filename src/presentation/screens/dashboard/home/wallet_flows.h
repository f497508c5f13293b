#pragma once

#include <QVariantMap>

namespace WalletFlows {

// Opens the Send dialog for a currency and a kind of flow: the values "coin",
// "type", "network" and "transactionType" ("send", "receive" or "internalcontacts").
// While the Send dialog is still the stand-in (it has no "Receive" tab yet),
// receiving opens the receive views on their own and sending opens the stand-in
// without the values it cannot take. Returns the dialog's handle.
int openSendDialog(const QVariantMap &values);

} // namespace WalletFlows
