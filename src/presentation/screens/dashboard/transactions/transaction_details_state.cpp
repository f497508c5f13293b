/*
 * Builds the transaction details dialog's texts once, in the constructor, from the transaction and
 * currency the history's view model holds, and never changes them afterwards. Without a view
 * model, transaction or currency nothing is read: valid stays false and every text stays empty.
 * close and openExplorer are the dialog's only actions.
 */
#include "presentation/screens/dashboard/transactions/transaction_details_state.h"

#include "app_shell.h"
#include "core/constants/my_colors.h"
#include "lang/localization.h"
#include "presentation/screens/dashboard/transactions/transaction_view_model.h"
#include "utilities/format_utils.h"
#include "utilities/system_actions.h"

#include <QLoggingCategory>

#include <cmath>

namespace {
// Integers are negated exactly, but qint64's minimum has no positive counterpart and is returned
// as it is instead of overflowing; other numbers go through fabs on their double value.
Number absolute(const Number &n)
{
    if (n.isInteger())
        return n.toInteger() < 0 && n.toInteger() != std::numeric_limits<qint64>::min() ? Number::integer(-n.toInteger())
                                                                                       : n;
    return Number::real(std::fabs(n.toDouble()));
}
} // namespace

TransactionDetailsState::TransactionDetailsState(QObject *parent)
    : TransactionDetailsState(AppShell::registeredViewModel<TransactionViewModel>(), parent)
{
}

TransactionDetailsState::TransactionDetailsState(TransactionViewModel *viewModel, QObject *parent)
    : QObject(parent), m_viewModel(viewModel)
{
    read();
}

void TransactionDetailsState::read()
{
    if (!m_viewModel || !m_viewModel->currencyTransactionModel() || !m_viewModel->selectedCurrency())
        return;
    const TransactionsModel &t = *m_viewModel->currencyTransactionModel();
    const CurrencyModel &c = *m_viewModel->selectedCurrency();
    // The headline tests the category exactly against "send", while showFee lower-cases it first.
    const bool send = t.category == QLatin1String("send");
    const bool internal = t.type.toLower() == QLatin1String("internal");
    const bool token = t.assetType == QLatin1String("token");
    m_valid = true;
    m_headline = Localization::i18n(send ? QStringLiteral("Sent Amount") : QStringLiteral("Received Amount"));
    m_currencyIcon = c.icon;
    m_coinCode = c.coin.toUpper();
    m_amountText = Utils::getBalanceFraction(absolute(t.fullAmount), c.coin);
    m_pending = t.isPending();
    m_statusText = Localization::i18n(m_pending ? QStringLiteral("Pending") : QStringLiteral("Successful"));
    m_statusIcon = m_pending ? QStringLiteral("qrc:/assets/images/time-line-icon.png")
                             : QStringLiteral("qrc:/assets/images/check-small.png");
    m_counterpartLabel = Localization::i18n(send ? QStringLiteral("To") : QStringLiteral("From"));
    // An internal transfer with a user name shows the name with a fixed suffix; otherwise the To
    // address of a send or the From address of a receive.
    if (internal && !t.userName.isEmpty())
        m_counterpartValue = t.userName + QStringLiteral(".korvalent");
    else
        m_counterpartValue = send ? t.to : t.from;
    m_counterpartAtEnd = internal;
    m_network = token ? t.assetNetwork : t.coinName;
    m_showFee = t.category.toLower() == QLatin1String("send");
    // The fee's absolute value, truncated, then the token's currency code in upper case, or the
    // coin as stored.
    m_feeText = Utils::plainNumberText(Utils::truncateNumbersResult(Number::real(std::fabs(t.fee))))
        + QLatin1Char(' ') + (token ? t.currency.toUpper() : t.coin);
    // An empty type reads "External"; any other type is itself used as the translation key.
    m_typeText = Localization::i18n(t.type.isEmpty() ? QStringLiteral("External") : t.type);
    m_receivedAmount = Utils::getBalanceFraction(absolute(t.amount), c.coin) + QLatin1Char(' ') + c.coin.toUpper();
    // Internal transfers show neither a transaction id nor an explorer link.
    m_showTxid = !internal;
    m_txid = t.trId;
    m_dateText = Utils::getTimingFormat(QDateTime::fromMSecsSinceEpoch(t.time));
    m_showExplorer = !internal;
    m_explorer = t.explorer;
}

void TransactionDetailsState::close()
{
    if (m_viewModel)
        m_viewModel->clearHighlight();
}

bool TransactionDetailsState::openExplorer()
{
    // Refuses links that fail isSafeLink, logging a warning; otherwise returns what launchURL
    // reports.
    if (!TransactionViewModel::isSafeLink(m_explorer)) {
        qCWarning(lcHistory) << "explorer link refused: not an https address with a host";
        return false;
    }
    return Utils::launchURL(m_explorer);
}

QColor TransactionDetailsState::statusColor() const
{
    return m_pending ? Colors::warningYellow500 : Colors::successGreen500;
}
