#pragma once

#include "data/api/api_client.h"
#include "data/models/currency_rate_response.h"
#include "data/models/delete_account_response.h"
#include "data/models/main_app_response.h"
#include "data/models/send_quote_model.h"
#include "data/models/send_response_model.h"
#include "data/models/username_addresses_response.h"
#include "data/models/username_availability_response.h"
#include "data/models/validate_address_response.h"
#include "presentation/screens/dashboard/currency_details/currency_transaction_response.h"
#include "presentation/screens/dashboard/market/coin_details_model.h"
#include "presentation/screens/dashboard/market/market_model.h"
#include "presentation/screens/dashboard/news/news_model.h"
#include "presentation/screens/dashboard/transactions/transactions_model.h"

// Everything else the signed-in user does. Every request carries the cookie.
// `kind` is a currency's kind ("coin" or "token"); "token" in any letter case
// chooses the token forms. Every method completes with its record, or with its
// fallback record when anything fails; none fails towards its caller.
class CustomersApi : public ApiClient {
    Q_OBJECT
public:
    using ApiClient::ApiClient;

    void updateSetting(const Json &field, QObject *context, Done<MainAppResponse> done);
    void addContact(const Json &contactsField, QObject *context, Done<MainAppResponse> done);
    void checkUsernameAvailability(const QString &username, QObject *context,
                                   Done<UsernameAvailabilityResponse> done);
    void getInternalUsernameAddresses(const QString &username, QObject *context,
                                      Done<UsernameAddressesResponse> done);
    void validateAddress(const QString &address, QObject *context, Done<ValidateAddressResponse> done);
    void getCoinRate(const QString &coin, QObject *context, Done<CurrencyRateResponse> done);
    void getSendQuote(const QString &address, const QString &amount, const QString &chain, const QString &token,
                      const QString &kind, QObject *context, Done<SendQuoteModel> done);
    // coin: the currency's "net" in lower case; token: its coin code.
    void send(const QString &address, const QString &amount, const QString &coin, const QString &token,
              const QString &kind, QObject *context, Done<SendResponseModel> done);
    void getCurrencyTransaction(const QString &chain, const QString &token, const QString &kind, QObject *context,
                                Done<CurrencyTransactionResponse> done);
    void getAllCurrenciesTransaction(QObject *context, Done<TransactionResponseModel> done);
    void getMarketsData(QObject *context, Done<MarketResponse> done);
    void getCoinDetails(const QString &coin, QObject *context, Done<CoinDetailsResponse> done);
    void getNewsData(QObject *context, Done<NewsResponse> done);
    void getAppStatus(QObject *context, Done<MainAppResponse> done);
    // Touches neither the stored cookie nor the credentials record.
    void logout(QObject *context, Done<MainAppResponse> done);
    void deleteAccount(const QString &password, QObject *context, Done<DeleteAccountResponse> done);
    void recoverAccount(const QString &password, QObject *context, Done<DeleteAccountResponse> done);

    static bool isToken(const QString &kind) { return kind.compare(QLatin1String("token"), Qt::CaseInsensitive) == 0; }

signals:
    // Every readable history of all currencies, whoever asked for it.
    void transactionsListed(const QList<TransactionsModel> &list);
};
