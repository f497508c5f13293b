#include "presentation/screens/dashboard/home/wallet_flows.h"

#include "presentation/enums/transaction_type_enum.h"
#include "presentation/screens/dashboard/send/send_view_model.h"

int WalletFlows::openSendDialog(const QVariantMap &values)
{
    const QString flow = values.value(QStringLiteral("transactionType")).toString();
    TransactionType type = TransactionType::receive;
    if (flow == QLatin1String("send"))
        type = TransactionType::send;
    else if (flow == QLatin1String("internalcontacts"))
        type = TransactionType::internalcontacts;
    return SendViewModel::openSendDialog(values.value(QStringLiteral("coin")).toString(),
                                         values.value(QStringLiteral("type")).toString(),
                                         values.value(QStringLiteral("network")).toString(), type);
}
