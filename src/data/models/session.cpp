/*
 * Builds a Session from the backend's session object. SessionDetails::fromJson reads one profile
 * parameter per key through a single shared reader. Session::fromJson adds the account status,
 * wallet type, dollar worth and currency list. A missing or null parameter key gives an empty
 * parameter. A present but malformed one fails the shared reader, which is checked only after
 * every key has been read.
 */
#include "data/models/session.h"

namespace {
template <typename Parameter>
std::optional<Parameter> readParameter(JsonReader &r, std::string_view key)
{
    const JsonNode *v = r.find(key);
    if (!v || v->is_null())
        return Parameter{};
    std::optional<Parameter> p = Parameter::fromJson(*v);
    if (!p) {
        // fail() marks the caller's reader, so its ok() check rejects the whole details record.
        // The empty value returned here is then discarded along with the record.
        r.fail();
        return Parameter{};
    }
    return p;
}
} // namespace

std::optional<SessionDetails> SessionDetails::fromJson(const JsonNode &json)
{
    JsonReader r(json);
    SessionDetails d;
    d.userName = readParameter<ParametersModel>(r, "user_name");
    d.passcode = readParameter<ParametersModel>(r, "passcode");
    d.contacts = readParameter<ParametersModel>(r, "contacts");
    d.preferredLanguage = readParameter<ParametersModel>(r, "preferred_language");
    d.twofaAuth = readParameter<ParametersModel>(r, "twofa_auth");
    d.fcmToken = readParameter<ParametersModel>(r, "fcm_token");
    d.priceChangesNotifications = readParameter<ParametersModelNum>(r, "price_changes_notifications");
    d.newsNotifications = readParameter<ParametersModelNum>(r, "news_notifications");
    d.promotionsNotifications = readParameter<ParametersModelNum>(r, "promotions_notifications");
    if (!r.ok())
        return std::nullopt;
    return d;
}

std::optional<Session> Session::fromJson(const JsonNode &json)
{
    JsonReader r(json);
    Session s;
    if (r.has("details")) {
        std::optional<SessionDetails> d = SessionDetails::fromJson(*r.find("details"));
        if (!d)
            return std::nullopt;
        s.details = std::move(d);
    } else {
        // Without "details", the session still gets a SessionDetails whose parameters are all
        // nullopt.
        s.details = SessionDetails{};
    }
    // "enabled" and "Centralized" are the fallbacks used when these keys are absent.
    s.accountStatus = r.optText("account status", QStringLiteral("enabled"));
    s.walletType = r.optText("profile", QStringLiteral("Centralized"));
    // An object under "accountValueInDollar" is skipped rather than read, which leaves the worth
    // at 0 instead of failing the session.
    if (const JsonNode *worth = r.find("accountValueInDollar"); worth && !worth->is_object())
        s.accountValueInDollar = r.optNumber("accountValueInDollar", s.accountValueInDollar);
    s.currencyList = r.optList<CurrencyModel>("currencyList");
    if (!r.ok())
        return std::nullopt;
    return s;
}
