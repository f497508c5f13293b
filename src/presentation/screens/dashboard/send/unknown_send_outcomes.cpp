/*
 * Keeps the sends of the current session whose outcome is unknown, one record per CustomersApi,
 * kept as its child and found again through of. remember adds a send and mayHaveGone tells whether
 * a recipient, coin and network match one. Each history listing the api reports drops the sends it
 * shows. Once the session generation moves on, the next call empties the list, and changed follows
 * each change that is made.
 */
#include "presentation/screens/dashboard/send/unknown_send_outcomes.h"

#include "bloc/session_status.h"
#include "data/api/customers_api.h"
#include "presentation/screens/dashboard/transactions/transactions_model.h"

#include <cmath>

UnknownSendOutcomes::UnknownSendOutcomes(CustomersApi *api) : QObject(api), m_generation(SessionStatus::generation())
{
    connect(api, &CustomersApi::transactionsListed, this, &UnknownSendOutcomes::historyListed);
}

UnknownSendOutcomes *UnknownSendOutcomes::of(CustomersApi *api)
{
    if (!api)
        return nullptr;
    // Only a direct child counts, so repeated calls share one record, which the api owns as its
    // parent.
    auto *record = api->findChild<UnknownSendOutcomes *>(QString(), Qt::FindDirectChildrenOnly);
    return record ? record : new UnknownSendOutcomes(api);
}

void UnknownSendOutcomes::remember(const Send &send)
{
    dropEnded();
    m_sends.append(send);
    emit changed();
}

bool UnknownSendOutcomes::mayHaveGone(const QString &address, const QString &coin, const QString &network) const
{
    dropEnded();
    // An empty address never matches, even one remembered with an empty address.
    if (address.isEmpty())
        return false;
    for (const Send &send : std::as_const(m_sends)) {
        if (send.address == address && send.coin.compare(coin, Qt::CaseInsensitive) == 0
            && send.network.compare(network, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool UnknownSendOutcomes::lists(const TransactionsModel &transaction, const Send &send)
{
    if (transaction.category.compare(QLatin1String("send"), Qt::CaseInsensitive) != 0 || transaction.to != send.address)
        return false;
    if (transaction.currency.compare(send.coin, Qt::CaseInsensitive) != 0
        || transaction.assetNetwork.compare(send.network, Qt::CaseInsensitive) != 0)
        return false;
    // Within half a unit of the eighth decimal the send carried.
    if (!(std::fabs(transaction.amount.toDouble() - send.amountText.toDouble()) < 5e-9))
        return false;
    // With sentAtMs 10000, a transaction stamped as early as 10000 minus clockSlackMs still lists
    // the send; anything earlier does not.
    return transaction.time >= send.sentAtMs - clockSlackMs;
}

void UnknownSendOutcomes::historyListed(const QList<TransactionsModel> &list)
{
    dropEnded();
    const qsizetype before = m_sends.size();
    // A send is dropped when any listed transaction matches it; changed is emitted only when some
    // send went.
    m_sends.removeIf([&list](const Send &send) {
        return std::any_of(list.begin(), list.end(),
                           [&send](const TransactionsModel &transaction) { return lists(transaction, send); });
    });
    if (m_sends.size() != before)
        emit changed();
}

void UnknownSendOutcomes::clear()
{
    if (m_sends.isEmpty())
        return;
    m_sends.clear();
    emit changed();
}

int UnknownSendOutcomes::count() const
{
    dropEnded();
    return int(m_sends.size());
}

// Const readers call this first, so a session change empties the list before it is read.
void UnknownSendOutcomes::dropEnded() const
{
    if (m_generation == SessionStatus::generation())
        return;
    m_generation = SessionStatus::generation();
    m_sends.clear();
}
