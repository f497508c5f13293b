/*
 * Splits a currency's transactions into local calendar days keyed as yyyy-MM-dd, with the days
 * kept in first-seen order.
 */
#include "presentation/screens/dashboard/currency_details/timed_currency_transaction_result.h"

#include <QDateTime>
#include <QHash>

QString TimedCurrencyTransactionResult::dayKeyOf(qint64 timeMs)
{
    return QDateTime::fromMSecsSinceEpoch(timeMs, Qt::LocalTime).date().toString(QStringLiteral("yyyy-MM-dd"));
}

QList<TimedCurrencyTransactionResult> TimedCurrencyTransactionResult::groupByDay(const QList<TransactionsModel> &list)
{
    QList<TimedCurrencyTransactionResult> groups;
    // positions maps each day key to its index in groups, so a later transaction of a day already
    // seen finds its group without a search.
    QHash<QString, qsizetype> positions;
    for (const TransactionsModel &t : list) {
        const QString key = dayKeyOf(t.time);
        auto it = positions.constFind(key);
        if (it == positions.constEnd()) {
            positions.insert(key, groups.size());
            groups.append(TimedCurrencyTransactionResult{key, {t}});
        } else {
            // Prepending reverses each day: arrivals a, b, d of one day end as [d, b, a].
            groups[*it].transactions.prepend(t);
        }
    }
    return groups;
}
