/*
 * Backs the currency details dialog. openFor tells the home table the currency is opening,
 * prepares the registered view model with open, and then opens the dialog with the currency's
 * coin, type and network. open resets the history to its loading state. On the next turn of the
 * event loop, getCurrencyTransaction asks the customers API, and the answer is grouped by day and
 * fed both to CurrencyHistoryModel, which the list reads row by row, and to the bloc behind
 * historyState. m_generation rises with every opening and every close, so a late answer for an
 * earlier opening is dropped.
 */
#include "presentation/screens/dashboard/currency_details/currency_details_view_model.h"

#include "app_shell.h"
#include "bloc/session_cubit.h"
#include "data/repositories/repository.h"
#include "lang/localization.h"
#include "presentation/screens/dashboard/dashboard_dialogs.h"
#include "shared_holders.h"
#include "presentation/screens/dashboard/home/currency_list_model.h"
#include "presentation/screens/dashboard/home/wallet_flows.h"
#include "utilities/dialog_utils.h"
#include "utilities/format_utils.h"

#include <QLoggingCategory>
#include <QTimer>
#include <cmath>

Q_LOGGING_CATEGORY(lcCurrencyDetails, "korvalent.currency-details")

namespace {

// Drops the sign but keeps the number's kind: integer -5 gives integer 5 and real -0.25 gives real
// 0.25, because the history shows direction with a "+" rather than a sign.
Number absolute(const Number &n)
{
    return n.isInteger() ? Number::integer(n.toInteger() < 0 ? -n.toInteger() : n.toInteger())
                         : Number::real(std::fabs(n.toDouble()));
}

QList<CurrencyModel> sessionCurrencies()
{
    SessionCubit *cubit = AppShell::sessionCubit();
    // With no session cubit the list is empty, so networkIcon still has a list to search.
    return cubit ? cubit->session().currencyList : QList<CurrencyModel>{};
}

QVariantMap dialogValues(const CurrencyModel &currency)
{
    // The same three values go to the details dialog in openFor and, with transactionType added,
    // to the send flow in runAction.
    return {{QStringLiteral("coin"), currency.coin},
            {QStringLiteral("type"), currency.type},
            {QStringLiteral("network"), currency.network}};
}

} // namespace

CurrencyHistoryModel::CurrencyHistoryModel(QObject *parent) : QAbstractListModel(parent) {}

void CurrencyHistoryModel::setGroups(const QList<TimedCurrencyTransactionResult> &groups,
                                     const CurrencyModel &currency)
{
    // The coin is kept so that data() can format each amount and its upper-case code without the
    // currency.
    beginResetModel();
    m_rows.clear();
    m_coin = currency.coin;
    // Example: a backend list a, b (day 1), c (day 2), d (day 1) is grouped as day 1 = [d, b, a]
    // and day 2 = [c]. Reading each group backward gives the rows a, b, d, c, so a day's rows stay
    // together even when the backend mixed the days.
    for (const TimedCurrencyTransactionResult &group : groups) {
        const QString title = Utils::formatDateText(group.dayKey);
        // The group holds its day reversed; read top to bottom the day shows the backend's order.
        for (auto it = group.transactions.crbegin(); it != group.transactions.crend(); ++it)
            m_rows.append(Row{group.dayKey, title, *it});
    }
    endResetModel();
    emit countChanged();
}

void CurrencyHistoryModel::clear()
{
    // An empty model is left alone, so a repeated clear causes no reset and no countChanged.
    if (m_rows.isEmpty())
        return;
    beginResetModel();
    m_rows.clear();
    endResetModel();
    emit countChanged();
}

std::optional<TransactionsModel> CurrencyHistoryModel::at(int row) const
{
    // Rows out of range, negative ones included, give nullopt, so openTransaction can take a row
    // from QML as it comes.
    if (row < 0 || row >= m_rows.size())
        return std::nullopt;
    return m_rows[row].transaction;
}

int CurrencyHistoryModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant CurrencyHistoryModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row &row = m_rows[index.row()];
    const TransactionsModel &t = row.transaction;
    // Only the exact lower-case "send" counts as outgoing here, while getCategoryText compares
    // without regard to case.
    const bool send = t.category == QLatin1String("send");
    switch (role) {
    case DayKeyRole: return row.dayKey;
    case DayTitleRole: return row.dayTitle;
    case IconRole: return QStringLiteral("qrc:/") + Utils::getImageForTransaction(t.category);
    case LabelRole: return CurrencyDetailsViewModel::getCategoryText(t.category);
    case PendingRole: return t.isPending();
    case DescriptionRole: return CurrencyDetailsViewModel::getTransactionDescription(t);
    case AmountRole:
        // Example: a receive of -3 in coin "btc" shows "+", then the formatted 3, then " BTC". A
        // send of the same amount shows no sign.
        return (send ? QString() : QStringLiteral("+")) + Utils::getBalanceFraction(absolute(t.fullAmount), m_coin)
            + QLatin1Char(' ') + m_coin.toUpper();
    case IsSendRole: return send;
    }
    return {};
}

QHash<int, QByteArray> CurrencyHistoryModel::roleNames() const
{
    return {{DayKeyRole, "dayKey"},   {DayTitleRole, "dayTitle"},       {IconRole, "icon"},
            {LabelRole, "label"},     {PendingRole, "pending"},         {DescriptionRole, "description"},
            {AmountRole, "amount"},   {IsSendRole, "isSend"}};
}

CurrencyDetailsViewModel::CurrencyDetailsViewModel(Repository *repository, QObject *parent)
    : QObject(parent),
      m_repository(repository),
      m_timedTransactions(std::nullopt, [this] { emit historyChanged(); }),
      m_history(new CurrencyHistoryModel(this))
{
}

int CurrencyDetailsViewModel::openFor(const CurrencyModel &currency)
{
    // The home table marks the currency while its details are open.
    AppShell::registeredHolder<CurrencyDetailsHolder>()->detailsOpening(currency);
    // With no registered view model nothing opens and 0 is returned, even though the home table
    // was already told the details are opening.
    CurrencyDetailsViewModel *vm = AppShell::registeredViewModel<CurrencyDetailsViewModel>();
    if (!vm)
        return 0;
    vm->open(currency);
    return DashboardDialogs::openDialog(DashboardDialogs::CurrencyDetails, dialogValues(currency));
}

void CurrencyDetailsViewModel::open(const CurrencyModel &currency)
{
    qCInfo(lcCurrencyDetails) << "session currencies" << sessionCurrencies().size();
    // Raising the generation first voids any load still pending for the previous opening.
    ++m_generation;
    m_selectedCurrency = currency;
    emit currencyChanged();
    m_history->clear();
    // The history goes back to nullopt, so historyState reports Loading until this opening's
    // answer is applied.
    m_timedTransactions.onUpdateData(std::nullopt);
    const quint64 generation = m_generation;
    // The load waits one turn of the event loop, which comes after openFor has opened the dialog.
    // If the dialog closed or another currency opened during that turn, the generation no longer
    // matches and nothing is asked.
    QTimer::singleShot(0, this, [this, generation] {
        if (generation == m_generation)
            getCurrencyTransaction();
    });
}

void CurrencyDetailsViewModel::getCurrencyTransaction()
{
    // Without a repository or a chosen currency nothing is asked and no loading dialog is shown.
    if (!m_repository || !m_selectedCurrency)
        return;
    const CurrencyModel currency = *m_selectedCurrency;
    const bool token = currency.isToken();
    // Example: a token is asked for on its networkId, with its coin as the token code. A native
    // coin is asked for on its net, with an empty token code. Either chain is lower-cased.
    const QString chain = (token ? currency.networkId : currency.net).toLower();
    const QString tokenCode = token ? currency.coin : QString();
    const int loading = Utils::showLoading();
    // The generation and a copy of the currency are captured so the answer can be matched to the
    // opening that asked for it.
    const quint64 generation = m_generation;
    m_repository->customersApi()->getCurrencyTransaction(
        chain, tokenCode, currency.type, this,
        [this, loading, generation, currency](const CurrencyTransactionResponse &answer) {
            if (generation != m_generation || !m_selectedCurrency || !(*m_selectedCurrency == currency)) {
                // Closed, or another currency opened meanwhile: this history belongs to no dialog on show.
                Utils::closeLoading(loading);
                return;
            }
            qCInfo(lcCurrencyDetails) << "value is ======> " << answer.list.size() << "transactions";
            // Grouping once and passing the same groups to both the list and the bloc keeps the
            // rows and historyState in step.
            const auto groups = TimedCurrencyTransactionResult::groupByDay(answer.list);
            m_history->setGroups(groups, currency);
            m_timedTransactions.onUpdateData(groups);
            Utils::closeLoading(loading);
            emit historyLoaded();
        });
}

void CurrencyDetailsViewModel::endOpening()
{
    // Only the counter moves and the currency stays selected, yet any load or answer still pending
    // for this opening is now dropped.
    ++m_generation;
}

void CurrencyDetailsViewModel::closeByIcon(int dialogHandle)
{
    endOpening();
    DashboardDialogs::closeDialog(dialogHandle);
    AppShell::registeredHolder<CurrencyDetailsHolder>()->detailsClosedByIcon();
}

void CurrencyDetailsViewModel::runAction(int index, int dialogHandle)
{
    // Only 0 (send) and 1 (receive) run. Any other index, or no selected currency, does nothing.
    if (!m_selectedCurrency || index < 0 || index > 1)
        return;
    const CurrencyModel currency = *m_selectedCurrency;
    endOpening();
    DashboardDialogs::closeDialog(dialogHandle);
    QVariantMap values = dialogValues(currency);
    values.insert(QStringLiteral("transactionType"), index == 0 ? QStringLiteral("send") : QStringLiteral("receive"));
    WalletFlows::openSendDialog(values);
}

void CurrencyDetailsViewModel::openTransaction(int row)
{
    const std::optional<TransactionsModel> transaction = m_history->at(row);
    // A row outside the history, or no selected currency, opens nothing.
    if (!transaction || !m_selectedCurrency)
        return;
    // The details dialog reads its transaction from the shared history view model
    // and opens over these details.
    emit transactionRequested(row);
    AppShell::registeredHolder<HistoryHolder>()->requestDetails(*transaction, *m_selectedCurrency);
}

QString CurrencyDetailsViewModel::getCategoryText(const QString &category)
{
    // Any category other than "receive", in any letter case, is labelled Sent.
    return Localization::i18n(category.toLower() == QLatin1String("receive") ? QStringLiteral("Received")
                                                                            : QStringLiteral("Sent"));
}

QString CurrencyDetailsViewModel::getTransactionDescription(const TransactionsModel &t)
{
    // An internal transfer with a known user name shows that name with a fixed suffix; otherwise
    // the raw to or from address is shown. Categories other than send and receive get an empty
    // text.
    const bool internalUser = t.type.toLower() == QLatin1String("internal") && !t.userName.isEmpty();
    if (t.category == QLatin1String("send")) {
        return Localization::i18n(QStringLiteral("To")) + QStringLiteral(": ")
            + (internalUser ? t.userName + QStringLiteral(".korvalent") : t.to);
    }
    if (t.category == QLatin1String("receive")) {
        return Localization::i18n(QStringLiteral("From")) + QStringLiteral(": ")
            + (internalUser ? t.userName + QStringLiteral(".korvalent") : t.from);
    }
    return {};
}

QString CurrencyDetailsViewModel::name() const { return m_selectedCurrency ? m_selectedCurrency->name : QString(); }
QString CurrencyDetailsViewModel::icon() const { return m_selectedCurrency ? m_selectedCurrency->icon : QString(); }
bool CurrencyDetailsViewModel::isToken() const { return m_selectedCurrency && m_selectedCurrency->isToken(); }
QString CurrencyDetailsViewModel::network() const
{
    return m_selectedCurrency ? m_selectedCurrency->network : QString();
}
QString CurrencyDetailsViewModel::standard() const
{
    return m_selectedCurrency ? m_selectedCurrency->standard : QString();
}
QString CurrencyDetailsViewModel::networkIcon() const
{
    // Only a token has a network icon, and it is looked up by network among the session's
    // currencies.
    return isToken() ? getNetworkImage(m_selectedCurrency->network, sessionCurrencies()) : QString();
}
QString CurrencyDetailsViewModel::balanceText() const
{
    return m_selectedCurrency ? Utils::getBalanceFraction(m_selectedCurrency->balance, m_selectedCurrency->coin)
                              : QString();
}
QString CurrencyDetailsViewModel::coinText() const
{
    return m_selectedCurrency ? m_selectedCurrency->coin.toUpper() : QString();
}
QString CurrencyDetailsViewModel::worthText() const
{
    return m_selectedCurrency ? QStringLiteral("≈ ") + Utils::formatNumberFiat(m_selectedCurrency->AmountInDollar)
                              : QString();
}

QVariantList CurrencyDetailsViewModel::actions() const
{
    // runAction reads index 0 as send and 1 as receive, so these two entries must keep this order.
    return {QVariantMap{{QStringLiteral("icon"), QStringLiteral("qrc:/assets/images/withdraw-icon.png")},
                        {QStringLiteral("label"), QStringLiteral("Send")}},
            QVariantMap{{QStringLiteral("icon"), QStringLiteral("qrc:/assets/images/deposit-icon.png")},
                        {QStringLiteral("label"), QStringLiteral("Receive")}}};
}

int CurrencyDetailsViewModel::historyState() const
{
    // nullopt means no answer yet, while an empty list after an answer means Empty.
    const auto &groups = m_timedTransactions.data();
    if (!groups)
        return Loading;
    return groups->isEmpty() ? Empty : Loaded;
}

CurrencyDetailsState::CurrencyDetailsState(QObject *parent) : QObject(parent)
{
    // The view model is looked up once, at construction. The QPointer is null if none was
    // registered then, and turns null if the view model is destroyed.
    m_viewModel = AppShell::registeredViewModel<CurrencyDetailsViewModel>();
}
