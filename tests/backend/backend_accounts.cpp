/*
 * Serves a simulated backend's account calls and keeps all of its state in memory: accounts,
 * sign-ups, reset tickets and sessions keyed by cookie. handle picks a handler by the call's
 * operation name. Most handlers parse a "fields" map, check the caller's session, change the state
 * and answer with a status, a message, the session JSON where one applies, and Set-Cookie headers.
 * Sign-up and password reset each take three requests (ask for a code, verify it, set a password),
 * and the handler picks the step from the fields a request carries. The helpers at the end read
 * and change the same state by email, with no call or session.
 */
#include "backend_state.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace backend {

namespace {

// The only preferred_language values updateUser accepts. The match ignores case, but the value is
// stored as it was sent.
const QStringList kLanguages = {"en_US", "es_AR", "ar_AE", "ur_PK", "hi_IN", "pt_BR", "ru_RU"};
// Names refused by updateUser and reported as taken by userNameExists. The candidate is lowercased
// before the lookup, so "Admin" is caught too.
const QStringList kReservedUserNames = {"admin", "support", "korvalent", "wallet", "system", "root"};

// The text with every number written as 0, for a check of the list's shape alone.
std::string numbersAsZero(const std::string &text)
{
    // Walks the text once and tracks whether it is inside a JSON string, so digits in keys and
    // string values stay. Outside strings, each run that starts with a minus or a digit collapses
    // to a single 0. Example: [{"a":1e400,"b":"x9"}] becomes [{"a":0,"b":"x9"}].
    std::string out;
    bool inString = false;
    bool escaped = false;
    // Characters that may continue a number once it has started. The run ends at the first other
    // character, so -12.5e+3 is consumed whole.
    const auto inNumber = [](char d) {
        return d == '-' || d == '+' || d == '.' || d == 'e' || d == 'E' || (d >= '0' && d <= '9');
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // A backslash makes the next character literal, so \" does not close the string and a
            // digit after it is still copied.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            // Moves i to the last character of the number. The continue then skips the copy below,
            // so the whole run is replaced by one 0.
            while (i + 1 < text.size() && inNumber(text[i + 1]))
                ++i;
            out += '0';
            continue;
        }
        // Every character outside a number is copied unchanged, including quotes and string
        // contents.
        out += c;
    }
    return out;
}

bool isEmail(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]{2,}$"));
    return pattern.match(text).hasMatch();
}

bool isStrongPassword(const QString &password)
{
    // A password meets the symbol rule if it contains any one character from this set. contains
    // tests each character of the password against it.
    static const QString symbols = QStringLiteral("!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~")
        + QString::fromUtf8("\u00b7\u2014\u2018\u2019\u201c\u201d\u2026\u3001\u3002\u300a\u300b\u3010\u3011"
                            "\uff01\uff08\uff09\uff0c\uff1a\uff1b\uff1f\uffe5");
    bool special = false;
    bool capital = false;
    bool digit = false;
    // The three flags only ever turn on, so the order of characters does not matter. The length
    // rule counts QChar units, not letters.
    for (const QChar c : password) {
        special = special || symbols.contains(c);
        capital = capital || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
        digit = digit || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
    }
    // Example: "Abcdefg1!" passes. "abcdefg1!" fails because it has no capital, and "Ab1!" fails
    // because it is too short.
    return password.size() >= 8 && special && capital && digit;
}

// The whole name must be 4 to 20 ASCII letters, digits or underscores. "ab_1" passes; "ab" and
// "a-bc" fail.
bool isValidUserName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_]{4,20}$"));
    return pattern.match(name).hasMatch();
}

// Whole statuses become JSON integers, so 1 is written as 1 and not 1.0. Fractional ones such as
// 0.5 stay doubles.
Json statusValue(double status)
{
    return std::floor(status) == status ? Json(static_cast<int>(status)) : Json(status);
}

// Shared by setSignupPassword and setNewPassword when isStrongPassword refuses the new password.
const QString kWeakPassword
    = QStringLiteral("Password must have at least 8 characters, a special character, a capital letter and a number");
// Returned by updateUser while the account's status is "deleted", before any field is checked.
const QString kClosing = QStringLiteral("Your account is being closed. Recover it to continue.");

} // namespace

// The random source, the market and the news are all built from the same seed. m_tokenNow reads
// the wall clock in UTC, while every other time comes from the injected m_now.
BackendState::BackendState(quint64 seed, std::function<qint64()> nowMs)
    : m_random(seed)
    , m_now(std::move(nowMs))
    , m_tokenNow([] { return QDateTime::currentDateTimeUtc(); })
    , m_market(seed)
    , m_news(seed)
{
    // Runs in the body, after every member is built, and is given the injected clock's current
    // time.
    this->seed(m_now());
}

Answer BackendState::handle(const Call &call)
{
    // The clock is read once per call, so every check and timestamp in one handler uses the same
    // now.
    const Context ctx{call, m_now()};
    const QString &op = call.operation;
    if (op == QLatin1String("staticLoginUser"))
        return login(ctx);
    if (op == QLatin1String("staticCreateUser"))
        return createUser(ctx);
    if (op == QLatin1String("staticResetPassword"))
        return resetPassword(ctx);
    if (op == QLatin1String("staticUpdateUser"))
        return updateUser(ctx);
    // A "status" call that carries resumeSession is a resume attempt with a passcode. Without it,
    // the call only checks the session.
    if (op == QLatin1String("status"))
        return call.params.contains("resumeSession") ? resume(ctx) : status(ctx);
    if (op == QLatin1String("logout"))
        return logout(ctx);
    if (op == QLatin1String("userNameExists"))
        return userNameExists(ctx);
    if (op == QLatin1String("getUserName"))
        return getUserName(ctx);
    if (op == QLatin1String("validateAddress"))
        return validateAddress(ctx);
    if (op == QLatin1String("exchangeRate"))
        return exchangeRate(ctx);
    if (op == QLatin1String("estimateTransactionCost"))
        return estimate(ctx);
    if (op == QLatin1String("sendCoins"))
        return sendCoins(ctx);
    if (op == QLatin1String("listTransactions"))
        return listTransactions(ctx);
    if (op == QLatin1String("listRawTransactions"))
        return listRawTransactions(ctx);
    if (op == QLatin1String("listCoins"))
        return listCoins(ctx);
    if (op == QLatin1String("getCoin"))
        return getCoin(ctx);
    if (op == QLatin1String("news"))
        return news(ctx);
    if (op == QLatin1String("deleteMyAccount"))
        return deleteAccount(ctx);
    if (op == QLatin1String("recoverMyAccount"))
        return recoverAccount(ctx);
    // Unknown operations get a status-0 body and, in addition, HTTP 400.
    Answer unknown = message(0, QStringLiteral("Unknown operation"));
    unknown.httpStatus = 400;
    return unknown;
}

// Builds the smallest body, {status, msg}. The other answer builders start from it.
Answer BackendState::message(double status, const QString &msg)
{
    Answer answer;
    answer.body["status"] = statusValue(status);
    answer.body["msg"] = msg.toStdString();
    return answer;
}

Answer BackendState::sessionTimeout()
{
    return message(0, QStringLiteral("session timeout"));
}

// The session JSON is added only when both an account and a session are given. Otherwise the
// answer is a plain message.
Answer BackendState::mainAnswer(double status, const QString &msg, const Account *account, const Session *session,
                                qint64 now) const
{
    Answer answer = message(status, msg);
    if (account && session)
        answer.body["session"] = sessionJson(*account, *session, now);
    return answer;
}

// Reads a parameter as text. Numbers are rendered with dump, so a passcode sent as 123456 compares
// as "123456". A missing key or any other JSON type gives an empty string.
QString BackendState::text(const Json &params, const char *key)
{
    const auto it = params.find(key);
    if (it == params.end())
        return QString();
    if (it->is_string())
        return QString::fromStdString(it->get<std::string>());
    if (it->is_number())
        return QString::fromStdString(it->dump());
    return QString();
}

// Needs a non-empty "fields" object whose entries each have a string type, a string name and some
// value. The first bad entry sets *error and returns nullopt, so error must not be null.
std::optional<std::vector<BackendState::Field>> BackendState::parseFields(const Json &params, QString *error) const
{
    const auto fields = params.find("fields");
    if (fields == params.end() || !fields->is_object() || fields->empty()) {
        *error = QStringLiteral("Invalid request");
        return std::nullopt;
    }
    std::vector<Field> out;
    for (const auto &entry : fields->items()) {
        const Json &map = entry.value();
        if (!map.is_object() || !map.contains("type") || !map["type"].is_string() || !map.contains("name")
            || !map["name"].is_string() || !map.contains("value")) {
            *error = QStringLiteral("Invalid field");
            return std::nullopt;
        }
        // In strict mode, both the entry's key and its own "id" must equal the MD5 hex of
        // fieldTextForm of the entry. The key, the id and the contents must therefore all agree.
        if (m_strictFieldIds) {
            const std::string id = md5Hex(fieldTextForm(map).toUtf8()).toStdString();
            if (entry.key() != id || !map.contains("id") || map["id"] != id) {
                *error = QStringLiteral("Invalid field id");
                return std::nullopt;
            }
        }
        Field field;
        field.type = QString::fromStdString(map["type"].get<std::string>());
        field.name = QString::fromStdString(map["name"].get<std::string>());
        field.value = map["value"];
        // target is optional. The code-verifying steps compare it with the email, and an absent
        // target stays empty.
        if (map.contains("target") && map["target"].is_string())
            field.target = QString::fromStdString(map["target"].get<std::string>());
        out.push_back(std::move(field));
    }
    return out;
}

namespace {

// Returns the first field of the type, so later duplicates of that type are ignored.
template <typename F> const F *fieldOfType(const std::vector<F> &fields, const char *type)
{
    for (const F &field : fields) {
        if (field.type == QLatin1String(type))
            return &field;
    }
    return nullptr;
}

// A missing field and a non-string value both give nullopt, so an email sent as a number counts as
// missing.
template <typename F> std::optional<QString> stringValue(const F *field)
{
    if (!field || !field->value.is_string())
        return std::nullopt;
    return QString::fromStdString(field->value.template get<std::string>());
}

} // namespace

// Trims the query and ignores case. Stored emails are trimmed by addAccount, so the two forms
// meet. Purged accounts are skipped, which lets a new account reuse a purged account's email; the
// first account found that is not purged wins.
BackendState::Account *BackendState::accountByEmail(const QString &email)
{
    const qint64 now = m_now();
    for (Account &account : m_accounts) {
        if (account.email.compare(email.trimmed(), Qt::CaseInsensitive) == 0 && !isPurged(account, now))
            return &account;
    }
    return nullptr;
}

const BackendState::Account *BackendState::accountByEmail(const QString &email) const
{
    // Shares the rules of the non-const overload. The result is returned as a const pointer, so
    // callers cannot modify the account through it.
    return const_cast<BackendState *>(this)->accountByEmail(email);
}

BackendState::Account *BackendState::accountByUserName(const QString &name)
{
    // An empty name never matches. Without this check, any account with no user_name would match,
    // because userName returns an empty string for it.
    if (name.isEmpty())
        return nullptr;
    const qint64 now = m_now();
    for (Account &account : m_accounts) {
        if (userName(account).compare(name, Qt::CaseInsensitive) == 0 && !isPurged(account, now))
            return &account;
    }
    return nullptr;
}

// The chain is looked up as an exact key, but the address is compared without regard to case.
BackendState::Account *BackendState::accountByAddress(const QString &chain, const QString &address)
{
    const qint64 now = m_now();
    for (Account &account : m_accounts) {
        const auto it = account.addresses.find(chain);
        if (it != account.addresses.end() && it->second.compare(address, Qt::CaseInsensitive) == 0
            && !isPurged(account, now))
            return &account;
    }
    return nullptr;
}

bool BackendState::isPurged(const Account &account, qint64 now) const
{
    // Only "deleted" accounts count, and only once more than kClosingPeriodMs has passed since
    // closingSince. Until then they can still be found and recovered.
    return account.status == QLatin1String("deleted") && now - account.closingSince > kClosingPeriodMs;
}

QString BackendState::userName(const Account &account) const
{
    // Reads details["user_name"]["value"]. A missing entry or a non-string value gives an empty
    // name.
    const auto it = account.details.find("user_name");
    if (it == account.details.end() || !(*it)["value"].is_string())
        return QString();
    return QString::fromStdString((*it)["value"].get<std::string>());
}

QString BackendState::passcode(const Account &account) const
{
    // An empty result means no passcode is set. resume treats that as a wrong passcode every time.
    const auto it = account.details.find("passcode");
    if (it == account.details.end() || !(*it)["value"].is_string())
        return QString();
    return QString::fromStdString((*it)["value"].get<std::string>());
}

void BackendState::setParameter(Account &account, const char *name, const char *type, const Json &value)
{
    // Replaces the whole entry, type and value together, so the last write wins.
    account.details[name] = Json{{"type", type}, {"value", value}};
}

BackendState::Account &BackendState::addAccount(const QString &email, const QString &password)
{
    Account account;
    // The id is the index the account is about to take in m_accounts. Sessions and handlers look
    // accounts up by that index, so accounts are only ever appended.
    account.id = static_cast<int>(m_accounts.size());
    account.email = email.trimmed();
    account.password = password;
    setParameter(account, "email_address", "email", account.email.toStdString());
    // New accounts start with news and price-change notifications on and promotions off. These are
    // the numbers updateUser later accepts and stores.
    setParameter(account, "price_changes_notifications", "notifications", 1);
    setParameter(account, "news_notifications", "notifications", 1);
    setParameter(account, "promotions_notifications", "notifications", 0);
    // Gives one generated address per chain and a zero balance per asset. Lookups such as
    // getUserName and setDepositAddress expect an entry for each chain.
    for (const ChainSpec &chain : chains())
        account.addresses[chain.code] = makeAddress(chain.code, m_random);
    for (const AssetSpec &asset : assets())
        account.balances[asset.key] = 0;
    m_accounts.push_back(std::move(account));
    return m_accounts.back();
}

BackendState::Session &BackendState::openSessionFor(Account &account, qint64 now)
{
    Session session;
    // The counter is zero-padded to six digits: a counter of 7 gives "ses_000007". The
    // 40-hex-character cookie, not the id, is the map key.
    session.id = QStringLiteral("ses_%1").arg(m_nextSessionId++, 6, 10, QLatin1Char('0'));
    session.cookie = m_random.hex(40);
    session.account = account.id;
    session.createdAt = now;
    session.lastSeen = now;
    const QString cookie = session.cookie;
    // Inserts or replaces the entry under the cookie and returns a reference to the stored
    // session.
    return m_sessions[cookie] = std::move(session);
}

BackendState::Session *BackendState::anySession(const QString &cookie)
{
    const auto it = m_sessions.find(cookie);
    return it == m_sessions.end() ? nullptr : &it->second;
}

BackendState::Session *BackendState::liveSession(const Context &ctx)
{
    // Only the cookie named kCookieName is read. A request with no cookie, an unknown cookie or a
    // session that is not live gets null.
    const std::optional<QString> cookie = cookieValue(ctx.call.cookies, QString::fromLatin1(kCookieName));
    if (!cookie)
        return nullptr;
    Session *session = anySession(*cookie);
    if (!session || session->state != Session::State::live)
        return nullptr;
    // The expiry time is backdated to when the idle limit passed, not to now, so the resume window
    // counts from the real lapse. Example: lastSeen 1000, idle limit 600, checked at 2000 gives
    // expiredAt 1600.
    if (ctx.now - session->lastSeen > m_sessionIdleMs) {
        session->state = Session::State::expired;
        session->expiredAt = session->lastSeen + m_sessionIdleMs;
        return nullptr;
    }
    // A session whose account has been purged ends for good and cannot be resumed.
    if (isPurged(m_accounts[static_cast<size_t>(session->account)], ctx.now)) {
        session->state = Session::State::ended;
        return nullptr;
    }
    // Every successful check moves lastSeen forward, so the idle limit counts from the caller's
    // latest call.
    session->lastSeen = ctx.now;
    return session;
}

// Ends every session of the account that is not yet ended, expired ones included, which makes them
// no longer resumable. Passing null for keep ends them all.
void BackendState::endSessionsOf(int account, const Session *keep)
{
    for (auto &[cookie, session] : m_sessions) {
        if (session.account == account && &session != keep && session.state != Session::State::ended)
            session.state = Session::State::ended;
    }
}

QByteArray BackendState::sessionCookieHeader(const Session &session) const
{
    // The header has Path=/ and HttpOnly and no expiry, so the client keeps it for its own session
    // only.
    return QByteArray(kCookieName) + '=' + session.cookie.toLatin1() + "; Path=/; HttpOnly";
}

QByteArray BackendState::clearedCookieHeader() const
{
    // Sends the value "deleted" with an expiry at the epoch, so the client drops the cookie.
    return QByteArray(kCookieName) + "=deleted; Path=/; Expires=Thu, 01 Jan 1970 00:00:00 GMT; HttpOnly";
}

void BackendState::sendCode(CodeTicket &ticket, const QString &email, qint64 now)
{
    // A fresh code resets the attempts and the used flag and records this send. The code is also
    // kept under the lowercased email for lastEmailCode, and passed to onEmailCode when that is
    // set.
    ticket.code = m_random.digits(6);
    ticket.sentAt = now;
    ticket.attempts = 0;
    ticket.used = false;
    ticket.sends.push_back(now);
    m_lastCodes[email.toLower()] = ticket.code;
    if (onEmailCode)
        onEmailCode(email, ticket.code);
}

// Applies the resend rules. Returns false with a message when no code may go
// out now; within the resend interval the code already sent is sent again.
bool BackendState::takeSignupCode(CodeTicket &ticket, const QString &email, qint64 now, QString *message)
{
    // Drops sends older than an hour before counting. Example: sends at 0 and 30 minutes, checked
    // at 70 minutes, leaves one send.
    ticket.sends.erase(std::remove_if(ticket.sends.begin(), ticket.sends.end(),
                                      [now](qint64 at) { return now - at > 60 * 60 * 1000; }),
                       ticket.sends.end());
    // The limit is checked before the resend branch, so resending the same code also uses up a
    // send.
    if (static_cast<int>(ticket.sends.size()) >= kCodeSendsPerHour) {
        *message = QStringLiteral("Too many code requests, please try again later");
        return false;
    }
    // Within kCodeResendAfterMs of the last fresh code, the same code goes out again. sentAt and
    // attempts stay unchanged, so the code's lifetime and its wrong tries still count from the
    // first send.
    if (!ticket.used && now - ticket.sentAt < kCodeResendAfterMs) {
        ticket.sends.push_back(now);
        if (onEmailCode)
            onEmailCode(email, ticket.code);
        return true;
    }
    sendCode(ticket, email, now);
    return true;
}

// Signs in with an email field and a password field. On success it opens a new session and sets
// its cookie.
Answer BackendState::login(const Context &ctx)
{
    QString error;
    const auto fields = parseFields(ctx.call.params, &error);
    if (!fields)
        return message(0, error);
    const auto email = stringValue(fieldOfType(*fields, "email"));
    const auto password = stringValue(fieldOfType(*fields, "password"));
    if (!email || !password)
        return message(0, QStringLiteral("Email and password are required"));
    Account *account = accountByEmail(*email);
    // An unknown email and a wrong password get the same message. The password must match exactly.
    if (!account || account->password != *password)
        return message(0, QStringLiteral("Invalid Credentials!"));

    // A sign-in replaces the session the client came with, whoever it belonged to.
    if (const auto cookie = cookieValue(ctx.call.cookies, QString::fromLatin1(kCookieName))) {
        // The old session is ended even when it belonged to another account.
        if (Session *old = anySession(*cookie))
            old->state = Session::State::ended;
    }
    Session &session = openSessionFor(*account, ctx.now);
    Answer answer = mainAnswer(1, QStringLiteral("Login Successful"), account, &session, ctx.now);
    answer.setCookies << sessionCookieHeader(session);
    return answer;
}

// Picks the sign-up step from the fields present. Email with an otp field verifies the code, email
// alone asks for a code, and password alone sets the password. Email, otp and password together
// still go to the verify step.
Answer BackendState::createUser(const Context &ctx)
{
    QString error;
    const auto fields = parseFields(ctx.call.params, &error);
    if (!fields)
        return message(0, error);
    const auto email = stringValue(fieldOfType(*fields, "email"));
    const Field *code = fieldOfType(*fields, "otp");
    const auto password = stringValue(fieldOfType(*fields, "password"));
    if (email && code)
        return verifySignupCode(ctx, *email, *code);
    // Email with any other field that is not an otp is refused, because the email-only step needs
    // exactly one field.
    if (email && fields->size() == 1)
        return requestSignupCode(ctx, *email);
    if (password && fields->size() == 1)
        return setSignupPassword(ctx, *password);
    return message(0, QStringLiteral("Invalid sign-up request"));
}

// Builds {status, msg, otps}. otps lists a {status, msg} object for each pair given and may be
// empty.
static Answer registration(double status, const QString &msg, const QList<QPair<double, QString>> &codes)
{
    Answer answer;
    answer.body["status"] = statusValue(status);
    answer.body["msg"] = msg.toStdString();
    Json otps = Json::array();
    for (const auto &[s, m] : codes)
        otps.push_back(Json{{"status", statusValue(s)}, {"msg", m.toStdString()}});
    answer.body["otps"] = otps;
    return answer;
}

Answer BackendState::requestSignupCode(const Context &ctx, const QString &email)
{
    if (!isEmail(email))
        return message(0, QStringLiteral("Invalid Email Address"));
    if (accountByEmail(email))
        return message(0, QStringLiteral("An account with this email already exists"));
    // The sign-up is keyed by the trimmed, lowercased email and is created on the first request.
    Signup &signup = m_signups[email.trimmed().toLower()];
    signup.email = email.trimmed();
    QString refusal;
    // A refusal keeps the same top-level status as a success and carries status 0 in its otps
    // entry.
    if (!takeSignupCode(signup.ticket, signup.email, ctx.now, &refusal))
        return registration(0.75, refusal, {{0, refusal}});
    // A new request undoes an earlier verification, so the password step then needs the new code
    // verified first.
    signup.verified = false;
    const QString sent = QStringLiteral("Verification code sent to %1").arg(signup.email);
    return registration(0.75, QStringLiteral("Verification code sent"), {{1, sent}});
}

Answer BackendState::verifySignupCode(const Context &ctx, const QString &email, const Field &code)
{
    auto refuse = [](const QString &msg) { return registration(0.75, msg, {{0, msg}}); };
    // target is compared with the email without regard to case but is not trimmed, so a padded
    // target is refused.
    if (code.target.compare(email, Qt::CaseInsensitive) != 0)
        return refuse(QStringLiteral("The code does not belong to this email address"));
    const auto it = m_signups.find(email.trimmed().toLower());
    // A code that has already been used counts as never requested.
    if (it == m_signups.end() || it->second.ticket.used)
        return refuse(QStringLiteral("No verification code was requested for this email address"));
    Signup &signup = it->second;
    CodeTicket &ticket = signup.ticket;
    // Past kCodeLifetimeMs since sentAt the code is refused. Because a resend keeps sentAt, a
    // resent code expires with the first one.
    if (ctx.now - ticket.sentAt > kCodeLifetimeMs)
        return refuse(QStringLiteral("The verification code has expired, please request a new one"));
    // Attempts are checked before the comparison, so after kCodeAttempts wrong tries even the
    // right code is refused. Only a fresh code from sendCode resets the count.
    if (ticket.attempts >= kCodeAttempts)
        return refuse(QStringLiteral("Too many wrong codes, please request a new one"));
    // A number is dumped as text, so a code sent as the number 12345 becomes "12345" and cannot
    // match the stored "012345".
    const QString typed = code.value.is_string() ? QString::fromStdString(code.value.get<std::string>())
                                                 : QString::fromStdString(code.value.dump());
    if (typed != ticket.code) {
        ++ticket.attempts;
        return refuse(QStringLiteral("Invalid verification code"));
    }
    // Marking the code used stops it from verifying twice. The new random cookie ties this
    // verification to the password step.
    ticket.used = true;
    signup.verified = true;
    signup.verifiedAt = ctx.now;
    signup.cookie = m_random.hex(40);
    Answer answer = registration(0.9, QStringLiteral("Email verified"), {{1, QStringLiteral("Email verified")}});
    // The answer sets the cookie that setSignupPassword later matches against signup.cookie.
    answer.setCookies << QByteArray(kCookieName) + '=' + signup.cookie.toLatin1() + "; Path=/; HttpOnly";
    return answer;
}

Answer BackendState::setSignupPassword(const Context &ctx, const QString &password)
{
    auto back = [](const QString &msg) { return registration(0.75, msg, {{0, msg}}); };
    const std::optional<QString> cookie = cookieValue(ctx.call.cookies, QString::fromLatin1(kSignupCookieName));
    Signup *signup = nullptr;
    // Scans every sign-up for the cookie, and the last match wins. Sign-ups with an empty cookie
    // never match.
    for (auto &[key, candidate] : m_signups) {
        if (cookie && !candidate.cookie.isEmpty() && candidate.cookie == *cookie)
            signup = &candidate;
    }
    if (!signup || !signup->verified)
        return back(QStringLiteral("Please verify your email address first"));
    // An expired verification is also cleared, so only a new code can reopen the password step.
    if (ctx.now - signup->verifiedAt > kVerificationLifetimeMs) {
        signup->verified = false;
        return back(QStringLiteral("Your email verification has expired, please enter a new code"));
    }
    if (!isStrongPassword(password))
        return registration(0, kWeakPassword, {});
    // Checked again here, because another account may have taken the email since the code was
    // requested.
    if (accountByEmail(signup->email))
        return registration(0, QStringLiteral("An account with this email already exists"), {});
    addAccount(signup->email, password);
    // The key matches the map key because signup->email is already trimmed. signup points into the
    // erased entry and is not used afterwards.
    m_signups.erase(signup->email.toLower());
    return registration(1, QStringLiteral("Account created successfully"), {});
}

// Chooses its step from the fields exactly as createUser does, for password reset.
Answer BackendState::resetPassword(const Context &ctx)
{
    QString error;
    const auto fields = parseFields(ctx.call.params, &error);
    if (!fields)
        return message(0, error);
    const auto email = stringValue(fieldOfType(*fields, "email"));
    const Field *code = fieldOfType(*fields, "otp");
    const auto password = stringValue(fieldOfType(*fields, "password"));
    if (email && code)
        return verifyResetCode(ctx, *email, *code);
    if (email && fields->size() == 1)
        return requestResetCode(ctx, *email);
    if (password && fields->size() == 1)
        return setNewPassword(ctx, *password);
    return message(0, QStringLiteral("Invalid password reset request"));
}

Answer BackendState::requestResetCode(const Context &ctx, const QString &email)
{
    if (!isEmail(email))
        return message(0, QStringLiteral("Invalid Email Address"));
    const Account *account = accountByEmail(email);
    if (!account)
        return message(0, QStringLiteral("No account found with this email address"));
    // The ticket is keyed by the account's stored email, lowercased, not by the email as typed.
    CodeTicket &ticket = m_resets[account->email.toLower()];
    ticket.sends.erase(std::remove_if(ticket.sends.begin(), ticket.sends.end(),
                                      [&](qint64 at) { return ctx.now - at > 60 * 60 * 1000; }),
                       ticket.sends.end());
    // Unlike a sign-up, a reset request within the resend interval is refused rather than sent
    // again, and this check comes before the hourly limit.
    if (!ticket.used && ctx.now - ticket.sentAt < kCodeResendAfterMs)
        return message(0, QStringLiteral("Otp already sent to your email, please check your inbox"));
    if (static_cast<int>(ticket.sends.size()) >= kCodeSendsPerHour)
        return message(0, QStringLiteral("Too many code requests, please try again later"));
    sendCode(ticket, account->email, ctx.now);
    Answer answer = message(0.5, QStringLiteral("A reset code has been sent to your email"));
    answer.body["otps"] = Json{{"received", "email"}};
    return answer;
}

Answer BackendState::verifyResetCode(const Context &ctx, const QString &email, const Field &code)
{
    Account *account = accountByEmail(email);
    const auto it = account ? m_resets.find(account->email.toLower()) : m_resets.end();
    // An unknown account, a target that does not match, no ticket and a used ticket all get one
    // message.
    if (!account || code.target.compare(email, Qt::CaseInsensitive) != 0 || it == m_resets.end() || it->second.used)
        return message(0, QStringLiteral("No reset code was requested for this email address"));
    CodeTicket &ticket = it->second;
    if (ctx.now - ticket.sentAt > kCodeLifetimeMs)
        return message(0, QStringLiteral("The reset code has expired, please request a new one"));
    if (ticket.attempts >= kCodeAttempts)
        return message(0, QStringLiteral("Too many wrong codes, please request a new one"));
    const QString typed = code.value.is_string() ? QString::fromStdString(code.value.get<std::string>())
                                                 : QString::fromStdString(code.value.dump());
    if (typed != ticket.code) {
        ++ticket.attempts;
        return message(0, QStringLiteral("Invalid reset code"));
    }
    ticket.used = true;
    // Success signs the caller in with a new session, which the set-password step then needs.
    // Other sessions of the account stay as they are until the password changes.
    Session &session = openSessionFor(*account, ctx.now);
    Answer answer = mainAnswer(1, QStringLiteral("Code verified"), account, &session, ctx.now);
    answer.setCookies << sessionCookieHeader(session);
    return answer;
}

Answer BackendState::setNewPassword(const Context &ctx, const QString &password)
{
    // Works with any live session, whether it came from the reset code or from a normal sign-in.
    Session *session = liveSession(ctx);
    if (!session)
        return sessionTimeout();
    Account &account = m_accounts[static_cast<size_t>(session->account)];
    if (!isStrongPassword(password))
        return message(0, kWeakPassword);
    if (password == account.password)
        return message(0, QStringLiteral("The new password must differ from the current one"));
    account.password = password;
    // Ends every other session of the account but keeps the caller's, and sends the caller's
    // cookie again.
    endSessionsOf(account.id, session);
    Answer answer = mainAnswer(1, QStringLiteral("Password updated successfully"), &account, session, ctx.now);
    answer.setCookies << sessionCookieHeader(*session);
    return answer;
}

Answer BackendState::updateUser(const Context &ctx)
{
    Session *session = liveSession(ctx);
    if (!session)
        return sessionTimeout();
    Account &account = m_accounts[static_cast<size_t>(session->account)];
    QString error;
    const auto fields = parseFields(ctx.call.params, &error);
    if (!fields)
        return message(0, error);
    if (account.status == QLatin1String("deleted"))
        return message(0, kClosing);

    // Every field is checked before any is applied, so a refused update changes nothing.
    std::vector<std::pair<const Field *, Json>> changes;
    for (const Field &field : *fields) {
        const auto value = stringValue(&field);
        // The type and name must come together in the pairs listed below. Any other pair refuses
        // the whole request.
        if (field.type == QLatin1String("username") && field.name == QLatin1String("user_name")) {
            if (!value || !isValidUserName(*value))
                return message(0, QStringLiteral("A username has 4 to 20 letters, digits or underscores"));
            const Account *holder = accountByUserName(*value);
            // The caller may keep its own name, but a name another account holds is refused
            // whatever its case. Reserved names are refused too.
            if ((holder && holder->id != account.id) || kReservedUserNames.contains(value->toLower()))
                return message(0, QStringLiteral("This username is already taken"));
            changes.emplace_back(&field, Json(value->toStdString()));
        } else if (field.type == QLatin1String("biometrics") && field.name == QLatin1String("passcode")) {
            static const QRegularExpression sixDigits(QStringLiteral("^[0-9]{6}$"));
            if (!value || !sixDigits.match(*value).hasMatch())
                return message(0, QStringLiteral("The passcode must be 6 digits"));
            changes.emplace_back(&field, Json(value->toStdString()));
        } else if (field.type == QLatin1String("device_id") && field.name == QLatin1String("device_id")) {
            // A null value clears the device id to "". Any other value that is not a string also
            // becomes "", and strings are cut to 200 characters.
            changes.emplace_back(
                &field, field.value.is_null() ? Json("") : Json(value.value_or(QString()).left(200).toStdString()));
        } else if (field.type == QLatin1String("language") && field.name == QLatin1String("preferred_language")) {
            if (!value || !kLanguages.contains(*value, Qt::CaseInsensitive))
                return message(0, QStringLiteral("Unsupported language"));
            changes.emplace_back(&field, Json(value->toStdString()));
        } else if (field.type == QLatin1String("privacy") && field.name == QLatin1String("twofa_auth")) {
            // Only the strings "1" and "0" are accepted. A number 1 is refused because stringValue
            // needs a string.
            if (!value || (*value != QLatin1String("1") && *value != QLatin1String("0")))
                return message(0, QStringLiteral("Invalid two-step setting"));
            changes.emplace_back(&field, Json(value->toStdString()));
        } else if (field.type == QLatin1String("contacts") && field.name == QLatin1String("contacts")) {
            // The text may hold up to 100000 QChar units. It is stored as the original text, not
            // in its parsed form.
            if (!value || value->size() > 100000)
                return message(0, QStringLiteral("Invalid contact list"));
            Json list = Json::parse(value->toStdString(), nullptr, false);
            // The backend keeps the text and takes any number JSON allows, one
            // beyond the double's range ("1e400") too; its reader here would not.
            if (list.is_discarded())
                list = Json::parse(numbersAsZero(value->toStdString()), nullptr, false);
            // Each element must be an object: "[{}]" passes, while "{}" and "[1]" fail.
            if (!list.is_array() || !std::all_of(list.begin(), list.end(), [](const Json &e) { return e.is_object(); }))
                return message(0, QStringLiteral("Invalid contact list"));
            changes.emplace_back(&field, Json(value->toStdString()));
        } else if (field.type == QLatin1String("notifications")
                   && (field.name == QLatin1String("news_notifications")
                       || field.name == QLatin1String("price_changes_notifications")
                       || field.name == QLatin1String("promotions_notifications"))) {
            // Older clients send booleans, newer ones the numbers the profile keeps.
            const Json &v = field.value;
            // -1 means the value was not recognised. Examples: true gives 1, 0 gives 0 and "1"
            // gives 1, while 2 or "yes" is refused.
            int on = -1;
            if (v.is_boolean())
                on = v.get<bool>() ? 1 : 0;
            else if (v.is_number_integer() && (v.get<int>() == 0 || v.get<int>() == 1))
                on = v.get<int>();
            else if (v.is_string() && (v == "0" || v == "1"))
                on = v == "1" ? 1 : 0;
            if (on < 0)
                return message(0, QStringLiteral("Invalid notification setting"));
            changes.emplace_back(&field, Json(on));
        } else {
            return message(0, QStringLiteral("Unknown profile field"));
        }
    }
    // Changes are applied in request order, so a name sent twice keeps its last value. The field
    // pointers point into *fields, which lives until the function returns.
    for (const auto &[field, value] : changes) {
        const std::string name = field->name.toStdString();
        const std::string type = field->type.toStdString();
        setParameter(account, name.c_str(), type.c_str(), value);
    }
    Answer answer = mainAnswer(1, QStringLiteral("Profile updated successfully"), &account, session, ctx.now);
    answer.setCookies << sessionCookieHeader(*session);
    return answer;
}

Answer BackendState::status(const Context &ctx)
{
    Session *session = liveSession(ctx);
    if (!session)
        return sessionTimeout();
    // lastSeen has already moved forward in liveSession, so a suspended account's check still
    // keeps its session alive.
    const Account &account = m_accounts[static_cast<size_t>(session->account)];
    if (account.status == QLatin1String("suspended"))
        return message(0, QStringLiteral("Your account is suspended"));
    Answer answer = mainAnswer(1, QStringLiteral("Session active"), &account, session, ctx.now);
    // The cookie is sent again on every successful check.
    answer.setCookies << sessionCookieHeader(*session);
    return answer;
}

Answer BackendState::resume(const Context &ctx)
{
    const QString refused = QStringLiteral("This session cannot be resumed, please sign in");
    const std::optional<QString> cookie = cookieValue(ctx.call.cookies, QString::fromLatin1(kCookieName));
    Session *old = cookie ? anySession(*cookie) : nullptr;
    // Live and expired sessions may be resumed, but ended ones may not.
    if (!old || old->state == Session::State::ended)
        return message(0, refused);
    // An expired session is resumable only within kResumableForMs of expiredAt.
    if (old->state == Session::State::expired && ctx.now - old->expiredAt > kResumableForMs)
        return message(0, refused);
    Account &account = m_accounts[static_cast<size_t>(old->account)];
    if (account.status == QLatin1String("deleted"))
        return message(0, refused);
    const QByteArray token = QByteArray::fromStdString(text(ctx.call.params, "resumeSession").toStdString());
    // The token is checked against the cookie at wall-clock time from m_tokenNow, not at the
    // injected now.
    if (!timeTokenMatches(*cookie, token, m_tokenNow()))
        return message(0, QStringLiteral("Invalid resume token"));
    const QString typed = text(ctx.call.params, "passcode");
    // An account without a passcode always fails here. Each failure counts toward kResumeAttempts,
    // and reaching that count ends the old session for good.
    if (passcode(account).isEmpty() || typed != passcode(account)) {
        if (++old->resumeFailures >= kResumeAttempts) {
            old->state = Session::State::ended;
            return message(0, QStringLiteral("Too many wrong passcodes, please sign in"));
        }
        return message(0, QStringLiteral("Incorrect passcode"));
    }
    // A successful resume ends the old session and opens a new one with a new cookie, so the old
    // cookie cannot be used again.
    old->state = Session::State::ended;
    Session &session = openSessionFor(account, ctx.now);
    Answer answer = mainAnswer(1, QStringLiteral("Session resumed"), &account, &session, ctx.now);
    answer.setCookies << sessionCookieHeader(session);
    return answer;
}

Answer BackendState::logout(const Context &ctx)
{
    Session *session = liveSession(ctx);
    if (!session)
        return sessionTimeout();
    // Ends only the caller's session and clears its cookie. Other sessions of the account stay
    // live.
    session->state = Session::State::ended;
    Answer answer = message(1, QStringLiteral("Logged out successfully"));
    answer.setCookies << clearedCookieHeader();
    return answer;
}

Answer BackendState::userNameExists(const Context &ctx)
{
    if (!liveSession(ctx))
        return sessionTimeout();
    const QString name = text(ctx.call.params, "username");
    // The caller's own name is reported as taken as well. An empty name is reported available,
    // because accountByUserName never matches it.
    const bool taken = accountByUserName(name) || kReservedUserNames.contains(name.toLower());
    Answer answer
        = message(taken ? 0 : 1,
                  taken ? QStringLiteral("This username is already taken") : QStringLiteral("username is available"));
    answer.body["username"] = name.toStdString();
    return answer;
}

Answer BackendState::getUserName(const Context &ctx)
{
    if (!liveSession(ctx))
        return sessionTimeout();
    const Account *account = accountByUserName(text(ctx.call.params, "username"));
    // An account that is being closed is reported as not found, just like a purged one.
    if (!account || account->status == QLatin1String("deleted")) {
        Answer answer = message(0, QStringLiteral("User not found"));
        answer.body["list"] = Json::array();
        return answer;
    }
    Json list = Json::array();
    // Lists one address per chain, in chains() order, from the addresses addAccount filled for
    // each chain.
    for (const ChainSpec &chain : chains()) {
        list.push_back(Json{{"address", account->addresses.at(chain.code).toStdString()},
                            {"blockchain", chain.code.toStdString()},
                            {"blockChainRel", chain.relName.toStdString()},
                            {"scope", "centralized"}});
    }
    // A linked self-custody wallet is listed too; a custodial send must not pick it.
    if (!account->selfCustodyAddress.isEmpty()) {
        list.push_back(Json{{"address", account->selfCustodyAddress.toStdString()},
                            {"blockchain", "eth"},
                            {"blockChainRel", "ethereum"},
                            {"scope", "decentralized"}});
    }
    Answer answer = message(1, QStringLiteral("User found"));
    answer.body["list"] = list;
    return answer;
}

Answer BackendState::deleteAccount(const Context &ctx)
{
    Session *session = liveSession(ctx);
    if (!session)
        return sessionTimeout();
    Account &account = m_accounts[static_cast<size_t>(session->account)];
    Answer answer;
    // The password is checked before the status, so a wrong password is reported even while the
    // account is already closing.
    if (text(ctx.call.params, "password") != account.password) {
        answer = message(0, QStringLiteral("Your account could not be closed"));
        answer.body["error"] = "Incorrect password";
        return answer;
    }
    if (account.status == QLatin1String("deleted")) {
        answer = message(0, QStringLiteral("Your account is already being closed"));
        answer.body["error"] = "";
        return answer;
    }
    // The closing period starts now. Once kClosingPeriodMs has passed, isPurged hides the account
    // from every lookup.
    account.status = QStringLiteral("deleted");
    account.closingSince = ctx.now;
    // Ends every session, the caller's included, and clears the caller's cookie.
    endSessionsOf(account.id, nullptr);
    answer = message(1, QStringLiteral("Your account will be closed in 30 days"));
    answer.body["error"] = "";
    answer.setCookies << clearedCookieHeader();
    return answer;
}

Answer BackendState::recoverAccount(const Context &ctx)
{
    // deleteAccount ended every session, so recovering needs a new one. login still works on a
    // closing account because accountByEmail skips only purged accounts.
    Session *session = liveSession(ctx);
    if (!session)
        return sessionTimeout();
    Account &account = m_accounts[static_cast<size_t>(session->account)];
    Answer answer;
    if (text(ctx.call.params, "password") != account.password) {
        answer = message(0, QStringLiteral("Incorrect password"));
    } else if (account.status != QLatin1String("deleted")) {
        answer = message(0, QStringLiteral("Your account is not being closed"));
    } else {
        // Returns the account to "enabled" and resets closingSince, so isPurged no longer applies.
        account.status = QStringLiteral("enabled");
        account.closingSince = 0;
        answer = message(1, QStringLiteral("Your account has been recovered"));
        answer.setCookies << sessionCookieHeader(*session);
    }
    // error is always empty here, even when the request is refused.
    answer.body["error"] = "";
    return answer;
}

bool BackendState::hasAccount(const QString &email) const
{
    return accountByEmail(email) != nullptr;
}

QString BackendState::lastEmailCode(const QString &email) const
{
    // The query is trimmed and lowercased to match the key sendCode used. An email that never got
    // a code gives an empty string.
    const auto it = m_lastCodes.find(email.trimmed().toLower());
    return it == m_lastCodes.end() ? QString() : it->second;
}

void BackendState::expireSessions(const QString &email)
{
    const qint64 now = m_now();
    // An empty email expires the live sessions of every account, and an unknown email expires
    // none.
    const Account *account = email.isEmpty() ? nullptr : accountByEmail(email);
    if (!email.isEmpty() && !account)
        return;
    for (auto &[cookie, session] : m_sessions) {
        if (session.state != Session::State::live || (account && session.account != account->id))
            continue;
        session.state = Session::State::expired;
        // The expiry is stamped now, not backdated as in liveSession, so the resume window starts
        // at this call.
        session.expiredAt = now;
    }
}

QString BackendState::openSession(const QString &email)
{
    Account *account = accountByEmail(email);
    // Opens a session as login would, but without a password. An unknown email gives an empty
    // cookie.
    return account ? openSessionFor(*account, m_now()).cookie : QString();
}

bool BackendState::hasLiveSession(const QString &email) const
{
    const Account *account = accountByEmail(email);
    if (!account)
        return false;
    const qint64 now = m_now();
    // Applies the idle limit without marking anything. It can return false for a session that
    // liveSession has not yet marked expired.
    return std::any_of(m_sessions.begin(), m_sessions.end(), [&](const auto &entry) {
        const Session &s = entry.second;
        return s.account == account->id && s.state == Session::State::live && now - s.lastSeen <= m_sessionIdleMs;
    });
}

QString BackendState::sessionAccount(const QString &cookie) const
{
    const auto it = m_sessions.find(cookie);
    // Finds sessions in any state, ended ones included. An unknown cookie gives an empty string.
    return it == m_sessions.end() ? QString() : m_accounts[static_cast<size_t>(it->second.account)].email;
}

std::optional<double> BackendState::balance(const QString &email, const QString &assetKey) const
{
    const Account *account = accountByEmail(email);
    // Balances are stored in units and converted with toCoins. An unknown account or asset key
    // gives nullopt.
    if (!account || !account->balances.count(assetKey))
        return std::nullopt;
    return toCoins(account->balances.at(assetKey));
}

bool BackendState::setBalance(const QString &email, const QString &assetKey, double coins)
{
    Account *account = accountByEmail(email);
    // Only assets the account already has can be set, and negative amounts are refused.
    if (!account || !account->balances.count(assetKey) || coins < 0)
        return false;
    account->balances[assetKey] = toUnits(coins);
    return true;
}

QString BackendState::accountStatus(const QString &email) const
{
    const Account *account = accountByEmail(email);
    return account ? account->status : QString();
}

std::optional<QString> BackendState::profileValue(const QString &email, const QString &name) const
{
    const Account *account = accountByEmail(email);
    if (!account)
        return std::nullopt;
    const auto it = account->details.find(name.toStdString());
    if (it == account->details.end())
        return std::nullopt;
    const Json &value = (*it)["value"];
    // String values are returned as they are, and others are dumped: a notification setting of 1
    // reads as "1".
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString::fromStdString(value.dump());
}

bool BackendState::setProfileValue(const QString &email, const QString &name, const QString &type,
                                   const QString &value)
{
    Account *account = accountByEmail(email);
    if (!account)
        return false;
    // Always stores a string value and skips the checks that updateUser makes.
    setParameter(*account, name.toStdString().c_str(), type.toStdString().c_str(), Json(value.toStdString()));
    return true;
}

QString BackendState::depositAddress(const QString &email, const QString &chain) const
{
    const Account *account = accountByEmail(email);
    if (!account)
        return QString();
    // The chain is lowercased before the lookup, so "ETH" finds the same entry as "eth".
    const auto it = account->addresses.find(chain.toLower());
    return it == account->addresses.end() ? QString() : it->second;
}

bool BackendState::setDepositAddress(const QString &email, const QString &chain, const QString &address)
{
    Account *account = accountByEmail(email);
    // Only a chain the account already has can be changed; no new chain is added.
    if (!account || !account->addresses.count(chain.toLower()))
        return false;
    account->addresses[chain.toLower()] = address;
    return true;
}

int BackendState::transactionCount(const QString &email) const
{
    const Account *account = accountByEmail(email);
    // Counts the entries in the account's ledger, and gives 0 for an unknown email.
    return account ? static_cast<int>(account->ledger.size()) : 0;
}

bool BackendState::createAccount(const QString &email, const QString &password, const QString &passcodeText,
                                 const QString &userNameText)
{
    // Skips the code and password-strength steps of sign-up. It still refuses a bad email, an
    // email already in use and a user name another account holds; reserved names and the
    // passcode's format are not checked.
    if (!isEmail(email) || accountByEmail(email) || (!userNameText.isEmpty() && accountByUserName(userNameText)))
        return false;
    Account &account = addAccount(email, password);
    if (!passcodeText.isEmpty())
        setParameter(account, "passcode", "biometrics", passcodeText.toStdString());
    if (!userNameText.isEmpty())
        setParameter(account, "user_name", "username", userNameText.toStdString());
    return true;
}

} // namespace backend
