#pragma once

#include "presentation/screens/dashboard/transactions/transactions_model.h"

#include <QList>
#include <QString>

// One local day's transactions: the day as "yyyy-MM-dd" and the day's list. A
// currency's details and a beneficiary's shared history both build them.
struct TimedCurrencyTransactionResult {
    QString dayKey;
    QList<TransactionsModel> transactions;

    bool operator==(const TimedCurrencyTransactionResult &) const = default;

    // Groups by the local calendar day of each transaction's time. Days follow
    // the order in which they first occur; each day's list is the reverse of the
    // order its transactions came in (views lay a day out from the bottom up).
    static QList<TimedCurrencyTransactionResult> groupByDay(const QList<TransactionsModel> &list);
    static QString dayKeyOf(qint64 timeMs);
};
