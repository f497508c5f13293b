/*
 * Builds the signed-in user's requests: profile updates; look-ups of names, addresses, rates,
 * markets, coins and news; transfer quotes and transfers; transaction histories; logout; and
 * account deletion or recovery. Most go through the inherited request() with an envelope, a
 * decoder and a fallback record. Chain-specific calls wrap their parameters with chainEnvelope,
 * and a kind string passed to isToken switches on the token forms. Two calls read the raw result
 * themselves. The all-currencies history also emits transactionsListed on a readable answer.
 * Logout marks the session as timed out when a refused answer says a login is required.
 */
#include "data/api/customers_api.h"

#include "bloc/session_status.h"

namespace {
// Builds an object with one key; the QString is stored as its UTF-8 std::string.
Json textParameter(const char *key, const QString &value)
{
    Json p = Json::object();
    p[key] = value.toStdString();
    return p;
}

// {"blockChain": {chain: {"wallet": {operation: parameters}}, "responseFormat": "json"}}
Json chainEnvelope(const QString &chain, const char *operation, Json parameters)
{
    // The envelope is built from the inside out. For example, chain "eth", operation
    // "listTransactions" and parameters {} give
    // {"blockChain":{"eth":{"wallet":{"listTransactions":{}}},"responseFormat":"json"}}. Note that
    // responseFormat sits beside the chain key, not inside it.
    Json wallet = Json::object();
    wallet[operation] = std::move(parameters);
    Json chainObject = Json::object();
    chainObject["wallet"] = std::move(wallet);
    Json inner = Json::object();
    inner[chain.toStdString()] = std::move(chainObject);
    inner["responseFormat"] = "json";
    Json envelope = Json::object();
    envelope["blockChain"] = std::move(inner);
    return envelope;
}
} // namespace

void CustomersApi::updateSetting(const Json &field, QObject *context, Done<MainAppResponse> done)
{
    request(fieldsEnvelope("staticUpdateUser", {field}), true, std::nullopt, context, std::move(done),
            &MainAppResponse::fromJson, MainAppResponse::failure(QStringLiteral("Error occured notification enable")));
}

void CustomersApi::addContact(const Json &contactsField, QObject *context, Done<MainAppResponse> done)
{
    // Has the same shape as updateSetting (one field under "staticUpdateUser") and even the same
    // notification fallback message.
    request(fieldsEnvelope("staticUpdateUser", {contactsField}), true, std::nullopt, context, std::move(done),
            &MainAppResponse::fromJson, MainAppResponse::failure(QStringLiteral("Error occured notification enable")));
}

void CustomersApi::checkUsernameAvailability(const QString &username, QObject *context,
                                             Done<UsernameAvailabilityResponse> done)
{
    request(parametersEnvelope("userNameExists", textParameter("username", username)), true, std::nullopt, context,
            std::move(done), &UsernameAvailabilityResponse::fromJson, UsernameAvailabilityResponse{0, false});
}

void CustomersApi::getInternalUsernameAddresses(const QString &username, QObject *context,
                                                Done<UsernameAddressesResponse> done)
{
    // Like the other look-ups, any failure completes with a value-initialised record.
    request(parametersEnvelope("getUserName", textParameter("username", username)), true, std::nullopt, context,
            std::move(done), &UsernameAddressesResponse::fromJson, UsernameAddressesResponse{});
}

void CustomersApi::validateAddress(const QString &address, QObject *context, Done<ValidateAddressResponse> done)
{
    request(parametersEnvelope("validateAddress", textParameter("address", address)), true, std::nullopt, context,
            std::move(done), &ValidateAddressResponse::fromJson, ValidateAddressResponse{});
}

void CustomersApi::getCoinRate(const QString &coin, QObject *context, Done<CurrencyRateResponse> done)
{
    request(parametersEnvelope("exchangeRate", textParameter("coin", coin)), true, std::nullopt, context,
            std::move(done), &CurrencyRateResponse::fromJson, CurrencyRateResponse{});
}

void CustomersApi::getSendQuote(const QString &address, const QString &amount, const QString &chain,
                                const QString &token, const QString &kind, QObject *context,
                                Done<SendQuoteModel> done)
{
    Json parameters = Json::object();
    // Only the token form names the token; for a coin the chain in the envelope says what is
    // quoted. isToken ignores case, so a kind of "Token" or "TOKEN" also adds the key.
    if (isToken(kind))
        parameters["token"] = token.toStdString();
    parameters["address"] = address.toStdString();
    parameters["amount"] = amount.toStdString();
    SendQuoteModel fallback;
    fallback.msg = QStringLiteral("get quote error");
    // The chain picks the envelope's key rather than travelling as a parameter.
    request(chainEnvelope(chain, "estimateTransactionCost", std::move(parameters)), true, std::nullopt, context,
            std::move(done), &SendQuoteModel::fromJson, fallback);
}

void CustomersApi::send(const QString &address, const QString &amount, const QString &coin, const QString &token,
                        const QString &kind, QObject *context, Done<SendResponseModel> done)
{
    // The object keeps insertion order, so the order of these assignments is the order in the
    // request; "coin" always comes first.
    Json parameters = Json::object();
    parameters["coin"] = coin.toStdString();
    // For example, kind "TOKEN" gives the keys coin, token, address, amount and responseFormat in
    // that order. Kind "coin" gives coin, amount, address.
    if (isToken(kind)) {
        parameters["token"] = token.toStdString();
        parameters["address"] = address.toStdString();
        parameters["amount"] = amount.toStdString();
        parameters["responseFormat"] = "json";
    } else {
        // The coin form has no "responseFormat", and "amount" comes before "address".
        parameters["amount"] = amount.toStdString();
        parameters["address"] = address.toStdString();
    }
    // No helper envelope is used here. The parameters sit directly under "sendCoins", the
    // operation name that ApiConfig::timeoutFor gives the longer bound.
    Json envelope = Json::object();
    envelope["sendCoins"] = std::move(parameters);
    SendResponseModel fallback;
    fallback.msg = QStringLiteral("send error");
    fallback.hash = QString();
    // Only a readable answer can say the coins did not move.
    fallback.outcomeUnknown = true;
    request(envelope, true, std::nullopt, context, std::move(done), &SendResponseModel::fromJson, fallback);
}

void CustomersApi::getCurrencyTransaction(const QString &chain, const QString &token, const QString &kind,
                                          QObject *context, Done<CurrencyTransactionResponse> done)
{
    Json parameters = Json::object();
    // For a coin the parameters stay an empty object, not an absent one.
    if (isToken(kind))
        parameters["token"] = token.toStdString();
    request(chainEnvelope(chain, "listTransactions", std::move(parameters)), true, std::nullopt, context,
            std::move(done), &CurrencyTransactionResponse::fromJson, CurrencyTransactionResponse{});
}

void CustomersApi::getAllCurrenciesTransaction(QObject *context, Done<TransactionResponseModel> done)
{
    using Failure = TransactionResponseModel::Failure;
    // A body that does not decode becomes an empty std::any, which the any_cast below reads as
    // null and sends down the Unreadable path.
    Decoder decoder = [](const JsonNode &body) -> std::any {
        std::optional<TransactionResponseModel> record = TransactionResponseModel::fromJson(body);
        return record ? std::any(std::move(*record)) : std::any();
    };
    postData(
        parametersEnvelope("listRawTransactions"), true, std::nullopt, context,
        [this, done = std::move(done)](const ApiResult &result) {
            if (const auto *answer = std::get_if<ApiAnswer>(&result)) {
                // An answer can arrive yet carry no record; that case is logged and reported as
                // Unreadable, with no signal.
                if (const auto *record = std::any_cast<TransactionResponseModel>(&answer->record)) {
                    // The signal goes out before done, so listeners get the list before the caller
                    // does. A failed read emits nothing.
                    emit transactionsListed(record->list);
                    done(*record);
                    return;
                }
                qCWarning(lcApi) << "answer could not be read";
                done(TransactionResponseModel::failed(Failure::Unreadable));
                return;
            }
            const ApiException &failure = std::get<ApiException>(result);
            logFailure(failure);
            // Connection or server failures become NoAnswer. Every other exception counts as
            // Unreadable, the same as an undecodable body.
            done(TransactionResponseModel::failed(failure.isConnectionOrServerFailure() ? Failure::NoAnswer
                                                                                         : Failure::Unreadable));
        },
        std::move(decoder));
}

void CustomersApi::getMarketsData(QObject *context, Done<MarketResponse> done)
{
    request(parametersEnvelope("listCoins"), true, std::nullopt, context, std::move(done), &MarketResponse::fromJson,
            MarketResponse{});
}

void CustomersApi::getCoinDetails(const QString &coin, QObject *context, Done<CoinDetailsResponse> done)
{
    request(parametersEnvelope("getCoin", textParameter("coin", coin)), true, std::nullopt, context, std::move(done),
            &CoinDetailsResponse::fromJson, CoinDetailsResponse{});
}

void CustomersApi::getNewsData(QObject *context, Done<NewsResponse> done)
{
    Json parameters = Json::object();
    parameters["crypto"] = Json::object();
    // News is asked with an empty "crypto" object. The fallback is an empty first member with its
    // second member set to true.
    request(parametersEnvelope("news", std::move(parameters)), true, std::nullopt, context, std::move(done),
            &NewsResponse::fromJson, NewsResponse{{}, true});
}

void CustomersApi::getAppStatus(QObject *context, Done<MainAppResponse> done)
{
    // This is the same bare "status" request as AuthenticationApi::getAppStartPage.
    request(parametersEnvelope("status"), true, std::nullopt, context, std::move(done), &MainAppResponse::fromJson,
            MainAppResponse::failure());
}

void CustomersApi::logout(QObject *context, Done<MainAppResponse> done)
{
    Json envelope = Json::object();
    envelope["logout"] = Json::object();
    // Decoded here rather than through request() because the status code is checked as well as the
    // record.
    postData(envelope, true, std::nullopt, context, [done = std::move(done)](const ApiResult &result) {
        const MainAppResponse fallback = MainAppResponse::failure(QStringLiteral("Error occured logout"));
        const auto *answer = std::get_if<ApiAnswer>(&result);
        if (!answer) {
            logFailure(std::get<ApiException>(result));
            done(fallback);
            return;
        }
        std::optional<MainAppResponse> record = MainAppResponse::fromJson(answer->body);
        // For example, a 401 whose msg is "Login is required" sets the session to timeout, and
        // done still gets the decoded record. A 200, a missing msg or an unreadable body never
        // touches the session. Lowering first makes any letter case match.
        if (answer->statusCode != 200 && record && record->msg
            && record->msg->toLower().contains(QLatin1String("login is required"))) {
            SessionStatus::set(QString::fromLatin1(SessionStatus::timeout));
        }
        // An unreadable body, whatever its status code, completes with the logout fallback.
        done(record ? std::move(*record) : fallback);
    });
}

void CustomersApi::deleteAccount(const QString &password, QObject *context, Done<DeleteAccountResponse> done)
{
    // deleteAccount and recoverAccount differ only in the operation name. Both send the password
    // as a text parameter and decode the same answer type.
    request(parametersEnvelope("deleteMyAccount", textParameter("password", password)), true, std::nullopt, context,
            std::move(done), &DeleteAccountResponse::fromJson, DeleteAccountResponse{});
}

void CustomersApi::recoverAccount(const QString &password, QObject *context, Done<DeleteAccountResponse> done)
{
    request(parametersEnvelope("recoverMyAccount", textParameter("password", password)), true, std::nullopt, context,
            std::move(done), &DeleteAccountResponse::fromJson, DeleteAccountResponse{});
}
