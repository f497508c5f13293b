/*
 * Backs the currency-choice dialog. The list is taken once, at construction, either from the
 * session or from the caller. search narrows that list, and publish pushes the result into the
 * owned CurrencyListModel, always passing the full list alongside. choose reads the currency at a
 * row of the filtered model, closes the dialog through its handle, and opens the send dialog with
 * the coin, type, network and flow kind.
 */
#include "presentation/screens/dashboard/select_currency/currency_select_view_model.h"

#include "app_shell.h"
#include "bloc/session_cubit.h"
#include "presentation/screens/dashboard/dashboard_dialogs.h"
#include "presentation/screens/dashboard/home/wallet_flows.h"

namespace {
QList<CurrencyModel> sessionCurrencies()
{
    SessionCubit *cubit = AppShell::sessionCubit();
    // Without a session cubit, the dialog starts with no currencies.
    return cubit ? cubit->session().currencyList : QList<CurrencyModel>{};
}
} // namespace

CurrencySelectViewModel::CurrencySelectViewModel(QObject *parent)
    : CurrencySelectViewModel(sessionCurrencies(), parent)
{
}

CurrencySelectViewModel::CurrencySelectViewModel(const QList<CurrencyModel> &allCurrencies, QObject *parent)
    : QObject(parent), m_allCurrencies(allCurrencies), m_currencies(new CurrencyListModel(this))
{
    publish(m_allCurrencies);
}

void CurrencySelectViewModel::setTransactionType(const QString &type)
{
    if (type == m_transactionType)
        return;
    m_transactionType = type;
    emit transactionTypeChanged();
}

void CurrencySelectViewModel::setDialogHandle(int handle)
{
    if (handle == m_dialogHandle)
        return;
    m_dialogHandle = handle;
    emit dialogHandleChanged();
}

void CurrencySelectViewModel::publish(const QList<CurrencyModel> &list)
{
    // The shown list changes with the search, but the full list is passed alongside every time.
    m_currencies->setCurrencies(list, m_allCurrencies, Number::integer(0));
}

QList<CurrencyModel> CurrencySelectViewModel::searchCurrency(const QString &text, const QList<CurrencyModel> &all)
{
    if (text.isEmpty())
        return all;
    const QString q = text.toLower();
    QList<CurrencyModel> found;
    for (const CurrencyModel &c : all) {
        // The match is a case-insensitive substring test on the code or the name: "SD" finds a
        // currency whose code is "usdc".
        if (c.coin.toLower().contains(q) || c.name.toLower().contains(q))
            found << c;
    }
    return found;
}

void CurrencySelectViewModel::search(const QString &text)
{
    publish(searchCurrency(text, m_allCurrencies));
}

QString CurrencySelectViewModel::flowFor(const QString &transactionType)
{
    // Only "send" and "internalcontacts" pass through unchanged; any other kind, including the
    // empty text, maps to "receive".
    if (transactionType == QLatin1String("send") || transactionType == QLatin1String("internalcontacts"))
        return transactionType;
    return QStringLiteral("receive");
}

void CurrencySelectViewModel::choose(int row)
{
    const auto currency = m_currencies->at(row);
    // A row outside the filtered list gives no currency, and the call then does nothing.
    if (!currency)
        return;
    const QString flow = flowFor(m_transactionType);
    // The choice dialog closes first; its handle is the one set through the dialogHandle property,
    // 0 until one is set.
    DashboardDialogs::closeDialog(m_dialogHandle);
    const QVariantMap values{{QStringLiteral("coin"), currency->coin},
                             {QStringLiteral("type"), currency->type},
                             {QStringLiteral("network"), currency->network},
                             {QStringLiteral("transactionType"), flow}};
    WalletFlows::openSendDialog(values);
}

void CurrencySelectViewModel::cancel()
{
    DashboardDialogs::closeDialog(m_dialogHandle);
}
