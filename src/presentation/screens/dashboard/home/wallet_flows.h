#pragma once

#include <QVariantMap>

namespace WalletFlows {

// Opens the Send dialog for a currency and a kind of flow: the values "coin",
// "type", "network" and "transactionType" ("send", "receive" or
// "internalcontacts"; anything else receives). Receiving opens it on its
// "Receive" tab. Returns the dialog's handle.
int openSendDialog(const QVariantMap &values);

} // namespace WalletFlows
