#include "presentation/screens/dashboard/currency_details/currency_transaction_response.h"

std::optional<CurrencyTransactionResponse> CurrencyTransactionResponse::fromJson(const Json &json)
{
    JsonReader r(json);
    CurrencyTransactionResponse m;
    r.optText("address");
    if (r.has("list")) {
        std::optional<QList<TransactionsModel>> items =
            readList<TransactionsModel>(*r.find("list"), &TransactionsModel::fromJson);
        if (!items)
            return std::nullopt;
        m.list = std::move(*items);
    }
    if (!r.ok())
        return std::nullopt;
    return m;
}
