#include "presentation/screens/dashboard/home/wallet_flows.h"

#include "presentation/screens/dashboard/dashboard_dialogs.h"

int WalletFlows::openSendDialog(const QVariantMap &values)
{
    const bool standIn = DashboardDialogs::source(DashboardDialogs::Send).fileName()
        == QLatin1String("PlaceholderDialog.qml");
    if (!standIn)
        return DashboardDialogs::openDialog(DashboardDialogs::Send, values);
    if (values.value(QStringLiteral("transactionType")).toString() == QLatin1String("receive"))
        return DashboardDialogs::openDialog(DashboardDialogs::Receive, values);
    return DashboardDialogs::openDialog(DashboardDialogs::Send);
}
