#pragma once

#include <QUrl>

// The progress dialogs that cover a backend call. Each opener returns the
// handle of the dialog it opened; the caller closes exactly that dialog.
namespace Utils {

QUrl loadingDialogSource();
QUrl transactionLoadingSource();

// Opens the loading dialog (no dimming, no close on a tap outside).
int showLoading();

// Closes the dialog the handle names, if it is still open, and nothing else: a
// navigation that happened while the call ran (a replaced page takes its dialogs
// with it) must not lose its new top route. Returns whether it closed one.
bool closeLoading(int handle);

// Opens the send progress dialog over black at 10 %: the short message for a
// send to another user (internalSend), the long one for a blockchain address.
int showTransactionLoading(bool internalSend);

} // namespace Utils
