/*
 * Reads one history answer, the transactions under "list", and gives nullopt when the reader
 * reports an error.
 */
#include "presentation/screens/dashboard/currency_details/currency_transaction_response.h"

std::optional<CurrencyTransactionResponse> CurrencyTransactionResponse::fromJson(const JsonNode &json)
{
    JsonReader r(json);
    CurrencyTransactionResponse m;
    r.optText("address");
    m.list = r.optList<TransactionsModel>("list");
    if (!r.ok())
        return std::nullopt;
    return m;
}
