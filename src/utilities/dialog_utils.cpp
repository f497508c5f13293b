/*
 * Opens the loading and send-progress dialogs on one process-wide host that setDialogHost
 * installs. Handles are what the host returns, and 0 means nothing was opened.
 */
#include "utilities/dialog_utils.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcDialogs, "korvalent.dialogs")

namespace Utils {
namespace {
DialogHost *g_host = nullptr;

int openOnHost(const QUrl &source, const QVariantMap &properties, const QString &name, double dim)
{
    if (!g_host) {
        qCWarning(lcDialogs) << "no dialog host; not opening" << name;
        return 0;
    }
    return g_host->openDialog(source, properties, name, dim);
}
} // namespace

void setDialogHost(DialogHost *host)
{
    g_host = host;
}

QUrl loadingDialogSource()
{
    return QUrl(QStringLiteral("qrc:/Korvalent/presentation/common_widgets/LoadingDialog.qml"));
}

QUrl transactionLoadingSource()
{
    return QUrl(QStringLiteral("qrc:/Korvalent/presentation/common_widgets/SendProgressDialog.qml"));
}

int showLoading()
{
    return openOnHost(loadingDialogSource(), {}, QStringLiteral("LoadingDialog"), 0.0);
}

bool closeLoading(int handle)
{
    // A handle of 0 or below, or no host, closes nothing and gives false without calling the host.
    return handle > 0 && g_host && g_host->closeDialog(handle);
}

int showTransactionLoading(bool internalSend)
{
    // The send-progress dialog gets its internalSend flag and a 0.1 dim, where the loading dialog
    // gets 0.
    return openOnHost(transactionLoadingSource(), {{QStringLiteral("internalSend"), internalSend}},
                      QStringLiteral("SendProgressDialog"), 0.1);
}

} // namespace Utils
