/*
 * Connects the contacts page and the currency choice to the Send dialog. openSendDialog reads a
 * flow name from QML values, maps it to a TransactionType and opens the dialog. sendToBeneficiary
 * presets the registered SendViewModel's recipient, then opens the currency choice for an internal
 * contact or opens Send directly for an external one. installBeneficiaryHandOver registers that
 * routine as the contacts page's send handler.
 */
#include "presentation/screens/dashboard/home/wallet_flows.h"

#include "app_shell.h"
#include "presentation/enums/transaction_type_enum.h"
#include "presentation/screens/dashboard/dashboard_dialogs.h"
#include "presentation/screens/dashboard/send/send_view_model.h"

int WalletFlows::openSendDialog(const QVariantMap &values)
{
    const QString flow = values.value(QStringLiteral("transactionType")).toString();
    // Any other name, including "receive" or an empty value, opens the receive flow.
    TransactionType type = TransactionType::receive;
    if (flow == QLatin1String("send"))
        type = TransactionType::send;
    else if (flow == QLatin1String("internalcontacts"))
        type = TransactionType::internalcontacts;
    else if (flow == QLatin1String("externalcontacts"))
        type = TransactionType::externalcontacts;
    return SendViewModel::openSendDialog(values.value(QStringLiteral("coin")).toString(),
                                         values.value(QStringLiteral("type")).toString(),
                                         values.value(QStringLiteral("network")).toString(), type);
}

int WalletFlows::sendToBeneficiary(const ContactsViewModel::SendHandOver &handOver)
{
    SendViewModel *send = AppShell::registeredViewModel<SendViewModel>();
    // Without a registered send view model, nothing opens and 0 is returned.
    if (!send)
        return 0;
    // The recipient outlives the currency choice: the Send dialog empties it when
    // it closes, not when it opens.
    send->presetRecipient(handOver.recipient, handOver.internal);
    if (handOver.fromPicker)
        send->resetQuoteRefreshCount();
    if (handOver.internal)
        return DashboardDialogs::openDialog(DashboardDialogs::CurrencyChoice,
                                            {{QStringLiteral("transactionType"), QStringLiteral("internalcontacts")}});
    // A stored entry without a kind reads as a coin; its network is then empty.
    const QString kind = handOver.kind.isEmpty() ? QStringLiteral("coin") : handOver.kind;
    return SendViewModel::openSendDialog(handOver.coin, kind, handOver.network,
                                         TransactionType::externalcontacts);
}

void WalletFlows::installBeneficiaryHandOver()
{
    ContactsViewModel::setSendHandler([](const ContactsViewModel::SendHandOver &handOver) {
        // The dialog number returned by sendToBeneficiary is discarded here.
        sendToBeneficiary(handOver);
    });
}
