#pragma once

#include <QString>
#include <QUrl>
#include <QVariantMap>

// The progress dialogs that cover a backend call. Each opener returns the
// handle of the dialog it opened; the caller closes exactly that dialog.
namespace Utils {

// Where the dialogs open: the route stack registers itself as the host when it
// is made. Without a host nothing opens and the openers return 0.
class DialogHost {
public:
    virtual ~DialogHost() = default;
    // Opens the dialog over the top page, named for lookups, over black at dim
    // (0 leaves the window as it is). Returns the handle that closes it.
    virtual int openDialog(const QUrl &source, const QVariantMap &properties, const QString &name, double dim) = 0;
    // Closes the dialog the handle names if it is still open; whether it was.
    virtual bool closeDialog(int handle) = 0;
};

// Null removes the host.
void setDialogHost(DialogHost *host);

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
