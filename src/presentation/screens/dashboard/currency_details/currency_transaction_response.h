#pragma once

#include "presentation/screens/dashboard/transactions/transactions_model.h"

#include <QList>
#include <optional>

// The answer of "listTransactions": one currency's history.
struct CurrencyTransactionResponse {
    QList<TransactionsModel> list;

    static std::optional<CurrencyTransactionResponse> fromJson(const JsonNode &json);
};
