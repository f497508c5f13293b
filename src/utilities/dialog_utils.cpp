#include "utilities/dialog_utils.h"

#include "presentation/routes/app_router.h"

#include <QVariantMap>

namespace Utils {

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
    return appRouter()->showDialog(loadingDialogSource(), {}, AppRouter::DialogOptions{QStringLiteral("LoadingDialog"), 0.0});
}

bool closeLoading(int handle)
{
    return handle > 0 && appRouter()->closeDialog(handle);
}

int showTransactionLoading(bool internalSend)
{
    return appRouter()->showDialog(transactionLoadingSource(), {{QStringLiteral("internalSend"), internalSend}},
                                   AppRouter::DialogOptions{QStringLiteral("SendProgressDialog"), 0.1});
}

} // namespace Utils
