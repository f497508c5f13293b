/*
 * Checks BackendDouble over real HTTP. Each test gets a fresh double, posts JSON envelopes to it
 * through one QNetworkAccessManager, and compares status codes, bodies and cookies with the
 * protocol rules. The free helpers build the request envelopes and the project token without the
 * double's code. Reply gathers what one answer carried, and start, finish and post turn an
 * envelope into a Reply. Sessions travel by hand in a Cookie header because the manager's jar
 * keeps nothing, and tests move time with the double's clock controls instead of waiting.
 */
#include "backend_double.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using Json = nlohmann::ordered_json;

namespace {

// The client's side of the protocol, written out again here so that the
// double is checked against the rules and not against itself.
QByteArray token(const QString &text, const QDateTime &utc)
{
    // Converted to UTC first, so a local-time argument yields the same token as its UTC
    // equivalent.
    const QDateTime t = utc.toUTC();
    // A sum of calendar fields, not a timestamp: for 2024-03-05 10:00 it is 2024+3+5+10+0 = 2042,
    // so every second inside one minute gives the same token.
    const int sum = t.date().year() + t.date().month() + t.date().day() + t.time().hour() + t.time().minute();
    // MD5 of the text followed by the sum, hex-encoded and then base64-encoded: 32 hex characters
    // become 44 base64 characters, the length projectToken checks.
    return QCryptographicHash::hash((text + QString::number(sum)).toUtf8(), QCryptographicHash::Md5).toHex().toBase64();
}

QString md5(const QString &text)
{
    // Lower-case hex digest of the UTF-8 text; field ids are built with it.
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

// Builds one entry of a fields envelope. The id hashes a text naming type, name and value, so
// changing any of them, the value included, changes the id. profileFields relies on that to send
// an entry whose id no longer fits its content.
Json field(const QString &type, const QString &name, const Json &value)
{
    // Strings enter the hashed text without quotes, other values as their JSON dump, so false is
    // hashed as false and 1 as 1.
    const QString shown
        = value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString::fromStdString(value.dump());
    const std::string id = md5(QStringLiteral("{type: %1, name: %2, value: %3}").arg(type, name, shown)).toStdString();
    return Json{
        {"fieldId", id},
        {"fieldMap", {{"id", id}, {"type", type.toStdString()}, {"name", name.toStdString()}, {"value", value}}}};
}

// Like field() but for an e-mailed code: the hashed text also names the target e-mail, and the
// entry gets a target key, tying the code to that address.
Json codeField(const QString &email, const QString &code)
{
    const std::string id
        = md5(QStringLiteral("{type: otp, target: %1, name: otp, value: %2}").arg(email, code)).toStdString();
    return Json{{"fieldId", id},
                {"fieldMap",
                 {{"id", id},
                  {"type", "otp"},
                  {"name", "otp"},
                  {"value", code.toStdString()},
                  {"target", email.toStdString()}}}};
}

// Keys each fieldMap by its fieldId inside one object; two identical fields share an id, so the
// later replaces the earlier.
Json fieldsEnvelope(const char *operation, std::initializer_list<Json> list)
{
    Json fields = Json::object();
    for (const Json &f : list)
        fields[f["fieldId"].get<std::string>()] = f["fieldMap"];
    return Json{{operation, {{"fields", fields}, {"responseFormat", "json"}}}};
}

// Takes params by value, so adding responseFormat leaves the caller's object untouched; the
// operation name becomes the only top-level key.
Json paramsEnvelope(const char *operation, Json params = Json::object())
{
    params["responseFormat"] = "json";
    return Json{{operation, params}};
}

// Nests the operation as blockChain, chain, wallet, operation, with responseFormat beside the
// chain key rather than inside params.
Json chainEnvelope(const QString &chain, const char *operation, const Json &params)
{
    return Json{
        {"blockChain", {{chain.toStdString(), {{"wallet", {{operation, params}}}}}, {"responseFormat", "json"}}}};
}

// An empty token leaves the key out, so a coin quote carries only address and amount.
Json quoteEnvelope(const QString &chain, const QString &token, const QString &address, const QString &amount)
{
    Json params = Json::object();
    if (!token.isEmpty())
        params["token"] = token.toStdString();
    params["address"] = address.toStdString();
    params["amount"] = amount.toStdString();
    return chainEnvelope(chain, "estimateTransactionCost", params);
}

// The coin form carries no responseFormat key while the token form does; both shapes are posted
// exactly as built.
Json sendEnvelope(const QString &chain, const QString &token, const QString &address, const QString &amount)
{
    if (token.isEmpty())
        return Json{
            {"sendCoins",
             {{"coin", chain.toStdString()}, {"amount", amount.toStdString()}, {"address", address.toStdString()}}}};
    return Json{{"sendCoins",
                 {{"coin", chain.toStdString()},
                  {"token", token.toStdString()},
                  {"address", address.toStdString()},
                  {"amount", amount.toStdString()},
                  {"responseFormat", "json"}}}};
}

// A jar that neither hands out nor stores cookies, so each session travels only in the Cookie
// header start() sets, and one test can hold several sessions at once.
class NoCookies : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl &) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie> &, const QUrl &) override { return false; }
};

// Everything finish() read from one reply, kept after the QNetworkReply itself is deleted.
struct Reply {
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    // Invalid when no HTTP answer arrived, as for a dropped connection.
    QVariant status;
    QByteArray contentType;
    QByteArray body;
    // A discarded value when the body is not JSON, since finish() parses without exceptions.
    Json json;
    // One entry per Set-Cookie line of the answer.
    QList<QByteArray> setCookies;

    // 0 stands for no HTTP status at all; faultsAfterActing compares against it.
    int http() const { return status.isValid() ? status.toInt() : 0; }
    // Returns the value of the first REAXMQTNZ cookie. The prefix is 10 bytes, so for
    // REAXMQTNZ=ab12; Path=/ the ';' sits at 14 and mid(10, 4) gives ab12. A null string means no
    // such cookie was set.
    QString cookie() const
    {
        for (const QByteArray &c : setCookies) {
            if (c.startsWith("REAXMQTNZ="))
                return QString::fromLatin1(c.mid(10, c.indexOf(';') - 10));
        }
        return QString();
    }
    QString msg() const
    {
        // Empty when the answer has no msg key.
        return json.contains("msg") ? QString::fromStdString(json["msg"].get<std::string>()) : QString();
    }
};

// QCOMPARE cannot take a JSON value: its conversions make the comparison ambiguous.
// The texts also keep the integer/real distinction: 1 and 1.0 differ.
#define COMPARE_JSON(actual, expected)                                                                                 \
    QCOMPARE(QString::fromStdString(Json(actual).dump()), QString::fromStdString(Json(expected).dump()))

// Seeded addresses; kPassword is the password signIn sends by default and the seeded accounts used
// below accept it.
const QString kAlice = QStringLiteral("alice@example.com");
const QString kBob = QStringLiteral("bob@example.com");
const QString kPassword = QStringLiteral("Passw0rd!");

} // namespace

// Each test function runs against a new double created in init() and destroyed in cleanup().
// Balances, sessions, faults and the clock therefore never carry over between tests, while the
// network manager is shared and set up once.
class tst_BackendDouble : public QObject {
    Q_OBJECT

private:
    // Held in a unique_ptr so a test can destroy the double mid-test, as
    // slowAnswerLeavesTheLoopFree does; cleanup() then resets an empty pointer.
    std::unique_ptr<BackendDouble> m_backend;
    QNetworkAccessManager m_nam;

    // Sends without waiting, so a test can keep a reply pending. A null cookie sends no Cookie
    // header. An absent project argument sends a token computed now from the double's word, and
    // projectToken passes an empty value for its no-header row.
    QNetworkReply *start(const QByteArray &body, const QString &cookie, const std::optional<QByteArray> &project)
    {
        QNetworkRequest request(m_backend->url());
        request.setRawHeader("Accept", "application/json");
        request.setRawHeader("Content-Type", "application/json");
        request.setRawHeader("Access-Control-Allow-Headers", "Access-Control-Allow-Origin");
        if (!cookie.isNull())
            request.setRawHeader("Cookie", cookie.toLatin1());
        // Computed at send time, so a request near a minute boundary may carry the previous
        // minute's token, which the double has to accept.
        request.setRawHeader("project",
                             project.value_or(token(m_backend->tokenWord(), QDateTime::currentDateTimeUtc())));
        return m_nam.post(request, body);
    }

    // Waits up to 10 s for an unfinished reply, then copies out status, headers and body and
    // schedules the reply for deletion. After a timeout, the Reply holds whatever the unfinished
    // reply reports.
    static Reply finish(QNetworkReply *reply)
    {
        if (!reply->isFinished()) {
            QSignalSpy done(reply, &QNetworkReply::finished);
            done.wait(10000);
        }
        Reply r;
        r.error = reply->error();
        r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        r.contentType = reply->rawHeader("Content-Type");
        r.body = reply->readAll();
        // The third argument false makes a non-JSON body yield a discarded value instead of
        // throwing.
        r.json = Json::parse(r.body.toStdString(), nullptr, false);
        // Qt joins repeated Set-Cookie headers with newlines, so splitting restores one entry per
        // cookie.
        for (const QByteArray &line : reply->rawHeader("Set-Cookie").split('\n')) {
            if (!line.isEmpty())
                r.setCookies << line;
        }
        reply->deleteLater();
        return r;
    }

    // Blocking round trip; leaving project empty sends a valid token.
    Reply post(const Json &envelope, const QString &cookie = QString(), const std::optional<QByteArray> &project = {})
    {
        return finish(start(QByteArray::fromStdString(envelope.dump()), cookie, project));
    }

    // Signs in with a REAXMQTNZ=null cookie, the form a client without a session sends. Returns
    // the new session value, or a null string when status is not 1.
    QString signIn(const QString &email, const QString &password = kPassword)
    {
        Reply r = post(fieldsEnvelope("staticLoginUser",
                                      {field("email", "email_address", email.toStdString()),
                                       field("password", "password", password.toStdString())}),
                       QStringLiteral("REAXMQTNZ=null"));
        // value() gives 0 when status is missing, so a malformed answer also counts as failure.
        return r.json.value("status", 0) == 1 ? r.cookie() : QString();
    }

    // Cookie header text for a session value; cookie("null") builds the no-session form.
    static QString cookie(const QString &value) { return QStringLiteral("REAXMQTNZ=") + value; }

    Json history(const QString &session)
    {
        // listRawTransactions for a session; the tests read element 0 as the transfer they just
        // made.
        return post(paramsEnvelope("listRawTransactions"), cookie(session)).json["list"];
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_nam.setCookieJar(new NoCookies(&m_nam));
        // Requests go straight to the local port even where a system proxy is configured.
        m_nam.setProxy(QNetworkProxy::NoProxy);
    }

    void init()
    {
        m_backend = std::make_unique<BackendDouble>();
        QVERIFY(m_backend->listen());
    }

    void cleanup() { m_backend.reset(); }

    // Rows vary the token's minute relative to the double's fixed clock, the word, and whether the
    // header is sent at all.
    void projectToken_data()
    {
        QTest::addColumn<qint64>("offsetSeconds");
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("sendHeader");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("this minute") << 0LL << "korvalent" << true << true;
        QTest::newRow("the minute before") << -60LL << "korvalent" << true << true;
        // Two minutes back is too old: only the current and the previous minute pass.
        QTest::newRow("two minutes before") << -120LL << "korvalent" << true << false;
        // A later minute is refused even though it is only one minute off.
        QTest::newRow("the minute after") << 60LL << "korvalent" << true << false;
        QTest::newRow("another word") << 0LL << "wallet" << true << false;
        QTest::newRow("no header") << 0LL << "korvalent" << false << false;
    }

    // With the clock at 10:00:20, -60 s gives 09:59 (sum 2100), -120 s gives 09:58 (2099) and +60
    // s gives 10:01 (2043), against 2042 for the current minute.
    void projectToken()
    {
        QFETCH(qint64, offsetSeconds);
        QFETCH(QString, word);
        QFETCH(bool, sendHeader);
        QFETCH(bool, accepted);
        // 10:00 follows 09:59, whose sum differs by 58: a crossing request must still pass.
        const QDateTime serverNow(QDate(2024, 3, 5), QTime(10, 0, 20), Qt::UTC);
        // Pins the double's token clock so the case does not depend on when the test runs.
        m_backend->setTokenClock([serverNow] { return serverNow; });
        const QByteArray sent = sendHeader ? token(word, serverNow.addSecs(offsetSeconds)) : QByteArray();
        QCOMPARE(token(word, serverNow).size(), 44);

        Reply r = post(paramsEnvelope("status"), QString(), sent);
        if (accepted) {
            QCOMPARE(r.http(), 200);
            // Acceptance shows as reaching the session check, which fails because no cookie is
            // sent.
            QCOMPARE(r.body, QByteArray(R"({"status":0,"msg":"session timeout"})"));
        } else {
            QCOMPARE(r.http(), 403);
            // A refused token answers with HTTP 403 before any session handling.
            QCOMPARE(r.body, QByteArray(R"({"status":0,"msg":"invalid project"})"));
        }
    }

    void sessionCookie()
    {
        // Both the literal null cookie and a missing Cookie header count as no session.
        QCOMPARE(post(paramsEnvelope("status"), cookie("null")).body,
                 QByteArray(R"({"status":0,"msg":"session timeout"})"));
        QCOMPARE(post(paramsEnvelope("listCoins")).msg(), QStringLiteral("session timeout"));

        // Differs only in the case of one letter: passwords compare exactly, and a failed sign-in
        // sets no cookie.
        Reply wrong = post(fieldsEnvelope(
            "staticLoginUser",
            {field("email", "email_address", kAlice.toStdString()), field("password", "password", "passw0rd!")}));
        COMPARE_JSON(wrong.json["status"], 0);
        QVERIFY(wrong.setCookies.isEmpty());

        Reply login = post(fieldsEnvelope("staticLoginUser",
                                          {field("email", "email_address", "Alice@Example.com"),
                                           field("password", "password", kPassword.toStdString())}),
                           cookie("null"));
        COMPARE_JSON(login.json["status"], 1);
        QCOMPARE(login.setCookies.size(), 1);
        // Session values are 40 lower-case hex characters; the cookie carries Path=/ and HttpOnly
        // and no expiry.
        QVERIFY(QRegularExpression("^REAXMQTNZ=[0-9a-f]{40}; Path=/; HttpOnly$").match(login.setCookies[0]).hasMatch());
        const Json &session = login.json["session"];
        COMPARE_JSON(session["account status"], "enabled");
        COMPARE_JSON(session["profile"], "Centralized");
        COMPARE_JSON(session["details"]["user_name"]["value"], "alice");
        COMPARE_JSON(session["details"]["passcode"]["value"], "123456");
        // Notification flags come back as JSON integers, not strings or booleans.
        QVERIFY(session["details"]["news_notifications"]["value"].is_number_integer());
        QCOMPARE(session["currencyList"].size(), size_t(6));
        double worth = 0;
        for (const Json &c : session["currencyList"]) {
            QVERIFY(c["balance"].is_number_float());
            QVERIFY(c["AmountInDollar"].is_number());
            QVERIFY(c["minSendingValue"].is_number());
            worth += c["AmountInDollar"].get<double>();
        }
        // The account total is the sum of the six AmountInDollar values rounded to cents, e.g.
        // 1234.567 becomes 1234.57.
        QCOMPARE(session["accountValueInDollar"].get<double>(), std::round(worth * 100) / 100);
        COMPARE_JSON(session["currencyList"][2]["type"], "token");
        COMPARE_JSON(session["currencyList"][2]["networkId"], "eth");
        const QString live = login.cookie();

        Reply status = post(paramsEnvelope("status"), cookie(live));
        COMPARE_JSON(status.json["status"], 1);
        // A status check answers with the same cookie value, so checking does not rotate the
        // session.
        QCOMPARE(status.cookie(), live);

        // A resumption token is made from the cookie of the expired session.
        m_backend->expireSessions();
        QCOMPARE(post(paramsEnvelope("status"), cookie(live)).msg(), QStringLiteral("session timeout"));
        auto resume = [&](const QByteArray &resumeToken, const char *passcode) {
            return post(Json{{"status",
                              {{"resumeSession", resumeToken.toStdString()},
                               {"passcode", passcode},
                               {"responseFormat", "json"}}}},
                        cookie(live));
        };
        // The resume token uses the project-header formula, with the expired session value in
        // place of the word.
        const QByteArray good = token(live, QDateTime::currentDateTimeUtc());
        QCOMPARE(resume(good, "654321").msg(), QStringLiteral("Incorrect passcode"));
        // A token made from any other text is refused even with the right passcode.
        COMPARE_JSON(resume(token(live + "x", QDateTime::currentDateTimeUtc()), "123456").json["status"], 0);
        Reply resumed = resume(good, "123456");
        COMPARE_JSON(resumed.json["status"], 1);
        const QString fresh = resumed.cookie();
        // Resuming issues a new session value distinct from the expired one.
        QVERIFY(!fresh.isEmpty() && fresh != live);
        // A resume token works once; reusing it is refused.
        COMPARE_JSON(resume(good, "123456").json["status"], 0);
        COMPARE_JSON(post(paramsEnvelope("status"), cookie(fresh)).json["status"], 1);

        // 31 minutes pass on the double's clock with no real waiting, and the session expires.
        m_backend->advanceClock(31 * 60 * 1000);
        QCOMPARE(post(paramsEnvelope("status"), cookie(fresh)).msg(), QStringLiteral("session timeout"));

        const QString again = signIn(kAlice);
        Reply logout = post(Json{{"logout", Json::object()}}, cookie(again));
        COMPARE_JSON(logout.json["status"], 1);
        // Logout clears the cookie by giving it an expiry at the epoch.
        QVERIFY(logout.setCookies.value(0).contains("Expires=Thu, 01 Jan 1970"));
        QCOMPARE(post(paramsEnvelope("status"), cookie(again)).msg(), QStringLiteral("session timeout"));
    }

    void signUp()
    {
        const QString email = QStringLiteral("carol@example.com");
        // Both spies exist before the request so the code's emission cannot be missed.
        QSignalSpy codes(m_backend.get(), &BackendDouble::emailCodeSent);
        QSignalSpy log(m_backend.get(), &BackendDouble::logLine);

        Reply asked = post(fieldsEnvelope("staticCreateUser", {field("email", "email_address", email.toStdString())}));
        // 0.75 marks the step awaiting the e-mailed code. It has to be a JSON real, which
        // COMPARE_JSON's text comparison enforces on its own.
        COMPARE_JSON(asked.json["status"], 0.75);
        QVERIFY(asked.json["status"].is_number_float());
        COMPARE_JSON(asked.json["otps"][0]["status"], 1);
        // No cookie is issued until the code is verified.
        QVERIFY(asked.setCookies.isEmpty());
        QCOMPARE(codes.size(), 1);
        const QString code = m_backend->lastEmailCode(email);
        QVERIFY(QRegularExpression("^[0-9]{6}$").match(code).hasMatch());
        // emailCodeSent's second argument carries the code itself.
        QCOMPARE(codes[0][1].toString(), code);
        bool logged = false;
        for (const QList<QVariant> &line : log)
            logged = logged || line[0].toString() == QStringLiteral("EMAIL CODE %1 %2").arg(email, code);
        QVERIFY(logged);

        // Any six digits other than the real code; if the code happens to be 000000, 111111 is
        // used instead.
        const QString wrongCode = code == "000000" ? "111111" : "000000";
        Reply refused
            = post(fieldsEnvelope("staticCreateUser",
                                  {field("email", "email_address", email.toStdString()), codeField(email, wrongCode)}),
                   cookie("null"));
        // A wrong code keeps the overall step at 0.75 and reports 0 for that code.
        COMPARE_JSON(refused.json["status"], 0.75);
        COMPARE_JSON(refused.json["otps"][0]["status"], 0);

        Reply verified
            = post(fieldsEnvelope("staticCreateUser",
                                  {field("email", "email_address", email.toStdString()), codeField(email, code)}),
                   cookie("null"));
        // 0.9 marks a verified e-mail awaiting a password; a sign-up cookie comes with it.
        COMPARE_JSON(verified.json["status"], 0.9);
        const QString signupCookie = verified.cookie();
        QVERIFY(!signupCookie.isEmpty());

        const Json strong = fieldsEnvelope("staticCreateUser", {field("password", "password", "Sunrise#2024")});
        // Sent under the session cookie name, the sign-up value does not finish sign-up, and the
        // answer stays at 0.75.
        COMPARE_JSON(post(strong, cookie(signupCookie)).json["status"], 0.75);
        // Under the createUserCookie name, this weaker password is refused while Sunrise#2024 is
        // accepted.
        COMPARE_JSON(post(fieldsEnvelope("staticCreateUser", {field("password", "password", "sunrise2024")}),
                          "createUserCookie=" + signupCookie)
                         .json["status"],
                     0);
        Reply created = post(strong, "createUserCookie=" + signupCookie);
        COMPARE_JSON(created.json["status"], 1);
        QVERIFY(m_backend->hasAccount(email));
        // Asking to sign up an existing address again fails at the first step.
        COMPARE_JSON(post(fieldsEnvelope("staticCreateUser", {field("email", "email_address", email.toStdString())}))
                         .json["status"],
                     0);

        const QString session = signIn(email, "Sunrise#2024");
        QVERIFY(!session.isEmpty());
        const Json details = post(paramsEnvelope("status"), cookie(session)).json["session"]["details"];
        // A fresh account has no passcode or user name in its details until it stores one.
        QVERIFY(!details.contains("passcode"));
        QVERIFY(!details.contains("user_name"));

        auto update = [&](std::initializer_list<Json> fields) {
            return post(fieldsEnvelope("staticUpdateUser", fields), cookie(session));
        };
        // A passcode containing a letter is refused; passcode updates carry the device id beside
        // it.
        COMPARE_JSON(update({field("biometrics", "passcode", "12a456"), field("device_id", "device_id", "MID-1")})
                         .json["status"],
                     0);
        Reply passcode = update({field("biometrics", "passcode", "246810"), field("device_id", "device_id", "MID-1")});
        COMPARE_JSON(passcode.json["status"], 1);
        COMPARE_JSON(passcode.json["session"]["details"]["passcode"]["value"], "246810");

        // Status 0 means the name is taken: Alice is refused against the stored alice, and carol
        // counts as free until it is set.
        COMPARE_JSON(post(paramsEnvelope("userNameExists", {{"username", "Alice"}}), cookie(session)).json["status"],
                     0);
        COMPARE_JSON(post(paramsEnvelope("userNameExists", {{"username", "carol"}}), cookie(session)).json["status"],
                     1);
        // Taking a name that another account holds fails.
        COMPARE_JSON(update({field("username", "user_name", "alice")}).json["status"], 0);
        COMPARE_JSON(update({field("username", "user_name", "carol")}).json["session"]["details"]["user_name"]["value"],
                     "carol");
        COMPARE_JSON(post(paramsEnvelope("userNameExists", {{"username", "carol"}}), cookie(session)).json["status"],
                     0);
    }

    // Codes are six digits. A repeat request within a minute resends the same code, and after a
    // minute a new code replaces it. A code no longer works 11 minutes later, and five wrong
    // guesses block even the right one.
    void emailCodeRules()
    {
        const QString email = QStringLiteral("dave@example.com");
        const Json ask = fieldsEnvelope("staticCreateUser", {field("email", "email_address", email.toStdString())});
        // Returns the raw status; 0.75 means the code was not accepted.
        auto check = [&](const QString &code) {
            return post(fieldsEnvelope("staticCreateUser",
                                       {field("email", "email_address", email.toStdString()), codeField(email, code)}),
                        cookie("null"))
                .json["status"]
                .get<double>();
        };
        QSignalSpy codes(m_backend.get(), &BackendDouble::emailCodeSent);

        post(ask);
        const QString first = m_backend->lastEmailCode(email);
        post(ask);
        QCOMPARE(codes.size(), 2);
        // A second request inside the minute emits the signal again, but with the first code.
        QCOMPARE(codes[1][1].toString(), first);

        m_backend->advanceClock(61 * 1000);
        post(ask);
        const QString second = m_backend->lastEmailCode(email);
        QVERIFY(second != first);
        // Once a new code has been sent, the earlier one no longer works.
        QCOMPARE(check(first), 0.75);

        m_backend->advanceClock(11 * 60 * 1000);
        QCOMPARE(check(second), 0.75);

        m_backend->advanceClock(61 * 1000);
        post(ask);
        const QString third = m_backend->lastEmailCode(email);
        // Five guesses, each with a code chosen to differ from the real one.
        for (int i = 0; i < 5; ++i)
            QCOMPARE(check(third == "999999" ? "888888" : "999999"), 0.75);
        // After five failures the correct code is refused too.
        QCOMPARE(check(third), 0.75);

        // Reset codes follow the same clock; a second request inside a minute says so.
        const Json reset = fieldsEnvelope("staticResetPassword", {field("email", "email_address", kBob.toStdString())});
        // 0.5 marks a reset code sent.
        COMPARE_JSON(post(reset).json["status"], 0.5);
        Reply again = post(reset);
        COMPARE_JSON(again.json["status"], 0);
        QVERIFY(again.msg().contains("Otp already sent"));
        // A correct reset code signs the user in directly, with a session and a cookie.
        Reply accepted = post(fieldsEnvelope("staticResetPassword",
                                             {field("email", "email_address", kBob.toStdString()),
                                              codeField(kBob, m_backend->lastEmailCode(kBob))}),
                              cookie("null"));
        COMPARE_JSON(accepted.json["status"], 1);
        COMPARE_JSON(accepted.json["session"]["details"]["user_name"]["value"], "bob");
        const Json newPassword = fieldsEnvelope("staticResetPassword", {field("password", "password", "N3w&Better")});
        // The new password is set under the cookie from the code step, after which the old
        // password fails.
        COMPARE_JSON(post(newPassword, cookie(accepted.cookie())).json["status"], 1);
        QVERIFY(signIn(kBob).isEmpty());
        QVERIFY(!signIn(kBob, "N3w&Better").isEmpty());
    }

    void profileFields()
    {
        const QString session = signIn(kAlice);
        // Copies a valid twofa_auth entry and changes only its value, so the id still hashes the
        // value 1 and no longer fits the entry.
        Json forged = fieldsEnvelope("staticUpdateUser", {field("privacy", "twofa_auth", "1")});
        Json &fields = forged["staticUpdateUser"]["fields"];
        const std::string id = fields.begin().key();
        Json map = fields.begin().value();
        map["value"] = "0";
        fields[id] = map;
        QCOMPARE(post(forged, cookie(session)).msg(), QStringLiteral("Invalid field id"));

        // One bad field refuses the whole update.
        COMPARE_JSON(post(fieldsEnvelope(
                              "staticUpdateUser",
                              {field("privacy", "twofa_auth", "1"), field("language", "preferred_language", "xx_YY")}),
                          cookie(session))
                         .json["status"],
                     0);
        // The stored value stays 0, not the 1 that the refused update carried alongside the bad
        // language.
        QCOMPARE(m_backend->profileValue(kAlice, "twofa_auth").value_or(QString()), QStringLiteral("0"));

        // The contact list is stored as the JSON text itself and returned unchanged.
        const std::string contacts
            = R"([{"name":"Bob","image":"","username":"bob","address":"","isInternal":true,"addressCurrencyImage":"","coin":"","currency":"","status":"","selectedAssetType":"","tokenNetwork":""}])";
        Reply saved
            = post(fieldsEnvelope("staticUpdateUser", {field("contacts", "contacts", contacts)}), cookie(session));
        COMPARE_JSON(saved.json["session"]["details"]["contacts"]["value"], contacts);
        // Text that does not parse as JSON is refused.
        COMPARE_JSON(
            post(fieldsEnvelope("staticUpdateUser", {field("contacts", "contacts", "{not json")}), cookie(session))
                .json["status"],
            0);

        // Mixed false, 1 and true inputs all come back as the integers 0 and 1.
        Reply flags = post(fieldsEnvelope("staticUpdateUser",
                                          {field("notifications", "price_changes_notifications", false),
                                           field("notifications", "news_notifications", 1),
                                           field("notifications", "promotions_notifications", true)}),
                           cookie(session));
        const Json &details = flags.json["session"]["details"];
        COMPARE_JSON(details["price_changes_notifications"]["value"], 0);
        COMPARE_JSON(details["news_notifications"]["value"], 1);
        COMPARE_JSON(details["promotions_notifications"]["value"], 1);
    }

    void sendBetweenUsers()
    {
        const QString alice = signIn(kAlice);
        const QString bob = signIn(kBob);

        // getUserName lists the user's deposit addresses, one entry per blockchain, all
        // centralized.
        Reply lookup = post(paramsEnvelope("getUserName", {{"username", "bob"}}), cookie(alice));
        COMPARE_JSON(lookup.json["status"], 1);
        QString bobTron;
        for (const Json &entry : lookup.json["list"]) {
            COMPARE_JSON(entry["scope"], "centralized");
            if (entry["blockchain"] == "trx")
                bobTron = QString::fromStdString(entry["address"].get<std::string>());
        }
        QCOMPARE(bobTron, m_backend->depositAddress(kBob, "trx"));
        COMPARE_JSON(post(paramsEnvelope("getUserName", {{"username", "nobody"}}), cookie(alice)).json["status"], 0);

        // By user name: the address it resolves to is internal, so no network fee.
        Reply quote = post(quoteEnvelope("trx", "usdt", bobTron, "25.5"), cookie(alice));
        COMPARE_JSON(quote.json["status"], 1);
        COMPARE_JSON(quote.json["cost"], 0.0);
        QVERIFY(quote.json.contains("dollarExchangeRateToken"));
        Reply sent = post(sendEnvelope("trx", "USDT", bobTron, "25.5"), cookie(alice));
        COMPARE_JSON(sent.json["status"], 1);
        // Alice's 800 USDT on Tron less 25.5 leaves 774.5, and Bob's 300 plus 25.5 gives 325.5.
        // The token is upper-case in the send but lower-case in the quote.
        QCOMPARE(m_backend->balance(kAlice, "usdt", "trx").value(), 774.5);
        QCOMPARE(m_backend->balance(kBob, "usdt", "trx").value(), 325.5);
        const Json out = history(alice)[0];
        COMPARE_JSON(out["Category"], "send");
        COMPARE_JSON(out["Type"], "internal");
        COMPARE_JSON(out["userName"], "bob");
        // The sender sees a negative FullAmount, the receiver a positive Amount.
        COMPARE_JSON(out["FullAmount"], -25.5);
        const Json in = history(bob)[0];
        COMPARE_JSON(in["Category"], "receive");
        COMPARE_JSON(in["userName"], "alice");
        COMPARE_JSON(in["Amount"], 25.5);
        // The per-chain token history carries Alice's Tron deposit address and starts with the
        // same transfer.
        const Json tokenHistory
            = post(chainEnvelope("trx", "listTransactions", {{"token", "usdt"}}), cookie(alice)).json;
        QCOMPARE(tokenHistory["address"].get<std::string>(), m_backend->depositAddress(kAlice, "trx").toStdString());
        COMPARE_JSON(tokenHistory["list"][0]["TrID"], out["TrID"]);

        // By address, to another user's deposit address: still an internal transfer.
        const QString bobBitcoin = m_backend->depositAddress(kBob, "btc");
        COMPARE_JSON(post(quoteEnvelope("btc", "", bobBitcoin, "0.01"), cookie(alice)).json["status"], 1);
        COMPARE_JSON(post(sendEnvelope("btc", "", bobBitcoin, "0.01"), cookie(alice)).json["status"], 1);
        // Bob's BTC rises from 0.1 to 0.11, the full amount, with no fee.
        QCOMPARE(m_backend->balance(kBob, "btc").value(), 0.11);
        COMPARE_JSON(history(bob)[0]["Type"], "internal");

        // To an outside address: the fee is charged and the record stays pending for a while.
        const QString outside = QStringLiteral("0x52908400098527886E0F7030069857D2E4169EE7");
        Reply external = post(quoteEnvelope("eth", "", outside, "0.01"), cookie(alice));
        // The outside ETH fee is 0.00084.
        COMPARE_JSON(external.json["cost"], 0.00084);
        COMPARE_JSON(post(sendEnvelope("eth", "", outside, "0.01"), cookie(alice)).json["status"], 1);
        // 3.75 ETH less 0.01 and the 0.00084 fee leaves 3.73916.
        QCOMPARE(m_backend->balance(kAlice, "eth").value(), 3.73916);
        // An external send stays untrusted until 61 s pass on the double's clock.
        COMPARE_JSON(history(alice)[0]["Trusted"], false);
        m_backend->advanceClock(61 * 1000);
        COMPARE_JSON(history(alice)[0]["Trusted"], true);
    }

    // A prepared history is served byte for byte to the account's live sessions only;
    // emptied, the history is built from the ledger again.
    void preparedHistory()
    {
        const QString alice = signIn(kAlice);
        const QString bob = signIn(kBob);
        // Kept to compare with once the prepared history is cleared.
        const QByteArray built = post(paramsEnvelope("listRawTransactions"), cookie(alice)).body;
        const QByteArray prepared = R"({"status":1,"msg":"Transactions","list":[{"TrID":"prepared"}]})";
        QVERIFY(m_backend->setPreparedHistory(kAlice, prepared));
        // Refused for an address with no account.
        QVERIFY(!m_backend->setPreparedHistory(QStringLiteral("nobody@example.com"), prepared));
        QCOMPARE(post(paramsEnvelope("listRawTransactions"), cookie(alice)).body, prepared);
        QVERIFY(post(paramsEnvelope("listRawTransactions"), cookie(bob)).body != prepared);
        m_backend->expireSessions(kAlice);
        QCOMPARE(post(paramsEnvelope("listRawTransactions"), cookie(alice)).msg(), QStringLiteral("session timeout"));
        const QString again = signIn(kAlice);
        // An empty body clears the prepared history and reports success.
        QVERIFY(m_backend->setPreparedHistory(kAlice, QByteArray()));
        QCOMPARE(post(paramsEnvelope("listRawTransactions"), cookie(again)).body, built);
    }

    // Each row quotes a send from Alice. A to value of the form user:chain names that user's
    // deposit address, resolved in sendRules. An empty message matches any msg.
    void sendRules_data()
    {
        QTest::addColumn<QString>("chain");
        QTest::addColumn<QString>("tokenCode");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        const QString outsideEth = QStringLiteral("0x52908400098527886E0F7030069857D2E4169EE7");
        QTest::newRow("below the minimum, outside")
            << "eth"
            << "" << outsideEth << "0.001" << 0 << "Minimum withdrawal is 0.005 ETH";
        // The minimum applies only to outside addresses; a send to a user passes.
        QTest::newRow("below the minimum, to a user") << "ltc"
                                                      << ""
                                                      << "bob:ltc"
                                                      << "0.001" << 1 << "";
        QTest::newRow("amount plus fee above the balance") << "btc"
                                                           << ""
                                                           << "bc1qar0srrr7xfkvy5l643lydnw9re59gtzzwf5mdq"
                                                           << "0.5234" << 0 << "Insufficient balance";
        // 1250 USDT to an outside Ethereum address must be refused for balance.
        QTest::newRow("token fee in tokens") << "eth"
                                             << "usdt" << outsideEth << "1250" << 0 << "Insufficient balance";
        QTest::newRow("own address") << "eth"
                                     << ""
                                     << "alice:eth"
                                     << "0.01" << 0 << "own address";
        QTest::newRow("address of another chain") << "eth"
                                                  << ""
                                                  << "bc1qar0srrr7xfkvy5l643lydnw9re59gtzzwf5mdq"
                                                  << "0.01" << 0 << "Invalid address";
        // Only plain unsigned decimals count as amounts: a sign or an exponent is refused even
        // where the value would otherwise fit.
        QTest::newRow("signed amount") << "eth"
                                       << "" << outsideEth << "-1" << 0 << "Invalid amount";
        QTest::newRow("exponent") << "eth"
                                  << "" << outsideEth << "1e-2" << 0 << "Invalid amount";
    }

    void sendRules()
    {
        QFETCH(QString, chain);
        QFETCH(QString, tokenCode);
        QFETCH(QString, to);
        QFETCH(QString, amount);
        QFETCH(int, status);
        QFETCH(QString, message);
        if (to.contains(':')) {
            const QStringList parts = to.split(':');
            to = m_backend->depositAddress(parts[0] + "@example.com", parts[1]);
        }
        // Signs in afresh for every row, since init() gives each row a new double.
        Reply quote = post(quoteEnvelope(chain, tokenCode, to, amount), cookie(signIn(kAlice)));
        COMPARE_JSON(quote.json["status"], status);
        // QVERIFY2 prints the actual msg when the check fails.
        QVERIFY2(quote.msg().contains(message), qPrintable(quote.msg()));
    }

    // A send needs a matching quote from the last 10 s, and 10001 ms is too late. A send with a
    // different amount is refused, though the same value written as 20.00000000 matches. One quote
    // serves one send.
    void quoteExpiry()
    {
        const QString alice = signIn(kAlice);
        const QString to = QStringLiteral("TJCnKsPa7y5okkXvQAidZBzqx3QyQ6sxMW");
        const Json quote = quoteEnvelope("trx", "", to, "20");
        const Json send = sendEnvelope("trx", "", to, "20");

        // No quote yet, so the send is refused.
        COMPARE_JSON(post(send, cookie(alice)).json["status"], 0);
        COMPARE_JSON(post(quote, cookie(alice)).json["status"], 1);
        m_backend->advanceClock(10001);
        Reply late = post(send, cookie(alice));
        COMPARE_JSON(late.json["status"], 0);
        QVERIFY(late.msg().contains("expired"));
        // The refused send leaves 15000 TRX untouched.
        QCOMPARE(m_backend->balance(kAlice, "trx").value(), 15000.0);

        COMPARE_JSON(post(quote, cookie(alice)).json["status"], 1);
        COMPARE_JSON(post(sendEnvelope("trx", "", to, "20.5"), cookie(alice)).json["status"], 0);
        m_backend->advanceClock(9000);
        COMPARE_JSON(post(sendEnvelope("trx", "", to, "20.00000000"), cookie(alice)).json["status"], 1);
        // 15000 less 20 and a 1.1 TRX fee for the outside address.
        QCOMPARE(m_backend->balance(kAlice, "trx").value(), 15000.0 - 20 - 1.1);
        // The quote was used up by the send above.
        COMPARE_JSON(post(send, cookie(alice)).json["status"], 0);
    }

    // Rows with an empty body are checked by shape in faults() instead of byte for byte.
    void faults_data()
    {
        QTest::addColumn<BackendDouble::Fault>("fault");
        QTest::addColumn<int>("http");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("session timeout") << BackendDouble::Fault::sessionTimeout << 200
                                         << QByteArray(R"({"status":0,"msg":"session timeout"})");
        QTest::newRow("login required") << BackendDouble::Fault::http400LoginRequired << 400
                                        << QByteArray(R"({"status":0,"msg":"Login is required!"})");
        QTest::newRow("401") << BackendDouble::Fault::http401 << 401 << QByteArray();
        QTest::newRow("403") << BackendDouble::Fault::http403 << 403 << QByteArray();
        QTest::newRow("500") << BackendDouble::Fault::http500 << 500 << QByteArray();
        QTest::newRow("502") << BackendDouble::Fault::http502 << 502 << QByteArray();
        QTest::newRow("not JSON") << BackendDouble::Fault::notJson << 200 << QByteArray();
        QTest::newRow("wrong types") << BackendDouble::Fault::wrongTypes << 200 << QByteArray();
        QTest::newRow("missing keys") << BackendDouble::Fault::missingKeys << 200 << QByteArray();
        QTest::newRow("refused") << BackendDouble::Fault::refused << 200
                                 << QByteArray(R"({"status":0,"msg":"Request refused"})");
        QTest::newRow("gateway 502") << BackendDouble::Fault::gateway502 << 502 << QByteArray();
        QTest::newRow("gateway 503") << BackendDouble::Fault::gateway503 << 503 << QByteArray();
        QTest::newRow("gateway 504") << BackendDouble::Fault::gateway504 << 504 << QByteArray();
        QTest::newRow("huge figure") << BackendDouble::Fault::hugeFigure << 200 << QByteArray();
        QTest::newRow("deep nesting") << BackendDouble::Fault::deepNesting << 200 << QByteArray();
    }

    void faults()
    {
        QFETCH(BackendDouble::Fault, fault);
        QFETCH(int, http);
        QFETCH(QByteArray, body);
        const QString session = signIn(kAlice);
        // Count 1: the fault hits the next listRawTransactions only.
        m_backend->setFault("listRawTransactions", fault, 1);

        Reply r = post(paramsEnvelope("listRawTransactions"), cookie(session));
        QCOMPARE(r.http(), http);
        if (!body.isEmpty())
            QCOMPARE(r.body, body);
        switch (fault) {
        case BackendDouble::Fault::notJson:
            QVERIFY(r.contentType.startsWith("text/html"));
            QVERIFY(r.json.is_discarded());
            break;
        case BackendDouble::Fault::wrongTypes:
            COMPARE_JSON(r.json["status"], "1");
            QVERIFY(r.json["list"].is_object());
            // wrongTypes gives status as a string, list as an object keyed by index, and Time as a
            // string.
            QVERIFY(r.json["list"]["0"]["Time"].is_string());
            break;
        case BackendDouble::Fault::missingKeys:
            QVERIFY(!r.json.contains("status") && !r.json.contains("list"));
            break;
        case BackendDouble::Fault::gateway502:
        case BackendDouble::Fault::gateway503:
        case BackendDouble::Fault::gateway504:
            QVERIFY(r.contentType.startsWith("text/html"));
            QVERIFY(r.body.contains("<title>" + QByteArray::number(http)));
            QVERIFY(r.json.is_discarded());
            break;
        case BackendDouble::Fault::hugeFigure: {
            // The figure where the transactions' first one stood; the rest of the answer as it was.
            const qsizetype list = r.body.indexOf(R"("list":[{)");
            QVERIFY(list > 0);
            // 1e400 lies beyond the range of a double, so a client parser meets an out-of-range
            // number.
            QVERIFY(r.body.indexOf(":1e400", list) > list);
            QVERIFY(r.body.startsWith(R"({"status":1,)"));
            break;
        }
        case BackendDouble::Fault::deepNesting:
            QVERIFY(r.body.startsWith(R"({"status":1,"list":[[[[)"));
            // The whole body holds exactly 100000 '[' characters.
            QCOMPARE(r.body.count('['), 100000);
            QVERIFY(r.body.endsWith("]]]]}"));
            break;
        default:
            COMPARE_JSON(r.json["status"], 0);
            break;
        }
        // The one-shot fault is spent, so the same request succeeds.
        COMPARE_JSON(post(paramsEnvelope("listRawTransactions"), cookie(session)).json["status"], 1);

        // Without a count the fault stays until clearFaults(), and anyOperation applies it to
        // every operation.
        m_backend->setFault(BackendDouble::anyOperation, fault);
        QCOMPARE(post(paramsEnvelope("listCoins"), cookie(session)).http(), http);
        m_backend->clearFaults();
        QCOMPARE(post(paramsEnvelope("listCoins"), cookie(session)).http(), 200);
    }

    // A refused send changes nothing; a patched answer is the real one with the patch merged in.
    void refusalsAndPatches()
    {
        const QString alice = signIn(kAlice);
        const QString bobEth = m_backend->depositAddress(kBob, "eth");
        COMPARE_JSON(post(quoteEnvelope("eth", "", bobEth, "0.1"), cookie(alice)).json["status"], 1);
        m_backend->setFault("sendCoins", BackendDouble::Fault::refused, 1);
        COMPARE_JSON(post(sendEnvelope("eth", "", bobEth, "0.1"), cookie(alice)).json["status"], 0);
        // The refused send leaves 3.75 ETH untouched.
        QCOMPARE(m_backend->balance(kAlice, "eth").value(), 3.75);

        // A patch merges into the real answer: a value replaces a key and null removes it. Count 1
        // limits the patch to one answer.
        m_backend->setAnswerPatch("estimateTransactionCost", {{"dollarExchangeRate", 0}, {"unit", nullptr}}, 1);
        const Json patched = post(quoteEnvelope("eth", "", bobEth, "0.1"), cookie(alice)).json;
        COMPARE_JSON(patched["status"], 1);
        COMPARE_JSON(patched["dollarExchangeRate"], 0);
        QVERIFY(!patched.contains("unit"));
        // The next quote is unpatched again.
        QVERIFY(post(quoteEnvelope("eth", "", bobEth, "0.1"), cookie(alice)).json["dollarExchangeRate"] != 0);
        m_backend->setAnswerPatch("sendCoins", {{"status", 2}});
        COMPARE_JSON(post(sendEnvelope("eth", "", bobEth, "0.1"), cookie(alice)).json["status"], 2);
        // The patch changes only the answer; the send still moves 0.1, taking 3.75 to 3.65.
        QCOMPARE(m_backend->balance(kAlice, "eth").value(), 3.65);
    }

    // A send whose answer is lost on the way back still moves the coins.
    void faultsAfterActing_data()
    {
        // A dropped connection shows as HTTP 0, a gateway error as 502 with an HTML body.
        QTest::addColumn<BackendDouble::Fault>("fault");
        QTest::addColumn<int>("http");
        QTest::newRow("connection dropped") << BackendDouble::Fault::droppedAfterActing << 0;
        QTest::newRow("gateway error") << BackendDouble::Fault::http502AfterActing << 502;
    }
    void faultsAfterActing()
    {
        QFETCH(BackendDouble::Fault, fault);
        QFETCH(int, http);
        const QString alice = signIn(kAlice);
        const QString bobEth = m_backend->depositAddress(kBob, "eth");
        COMPARE_JSON(post(quoteEnvelope("eth", "", bobEth, "0.1"), cookie(alice)).json["status"], 1);
        // Until cleared: the transport may send a request again on a new connection by itself.
        m_backend->setFault("sendCoins", fault);
        const Reply r = post(sendEnvelope("eth", "", bobEth, "0.1"), cookie(alice));
        QCOMPARE(r.http(), http);
        if (http == 0)
            QVERIFY(r.error != QNetworkReply::NoError);
        else
            QVERIFY(r.contentType.startsWith("text/html"));
        // At most 3.65 rather than exactly, since a repeated request may have moved a second 0.1.
        QVERIFY(m_backend->balance(kAlice, "eth").value() <= 3.65);
    }

    // A slowed answer must not hold up the double: other requests are answered in the meantime.
    void slowAnswerLeavesTheLoopFree()
    {
        const QString session = signIn(kAlice);
        // Status answers wait 1000 ms; the fault has no count, so every status request in this
        // test is delayed.
        m_backend->setSlowDelay(1000);
        m_backend->setFault("status", BackendDouble::Fault::slow);
        QElapsedTimer clock;
        clock.start();
        QNetworkReply *slow = start(QByteArray::fromStdString(paramsEnvelope("status").dump()), cookie(session), {});
        Reply fast = post(paramsEnvelope("exchangeRate", {{"coin", "Bitcoin"}}), cookie(session));
        COMPARE_JSON(fast.json["usd"], 43251.5);
        // The slow reply is still pending after the fast one finished.
        QVERIFY(!slow->isFinished());
        Reply late = finish(slow);
        QVERIFY(clock.elapsed() >= 1000);
        COMPARE_JSON(late.json["status"], 1);

        // A client that gives up first leaves nothing for the delayed answer to write to.
        QSignalSpy answered(m_backend.get(), &BackendDouble::answered);
        QNetworkReply *abandoned
            = start(QByteArray::fromStdString(paramsEnvelope("status").dump()), cookie(session), {});
        // requestCount includes the earlier slow status request, so 2 means this one has arrived.
        QTRY_VERIFY_WITH_TIMEOUT(m_backend->requestCount("status") == 2, 5000);
        abandoned->abort();
        abandoned->deleteLater();
        QTRY_VERIFY_WITH_TIMEOUT(!answered.isEmpty(), 5000);
        // For the aborted request, the last answered signal carries 0 in its second argument.
        QCOMPARE(answered.last().at(1).toInt(), 0);
        // The double keeps serving after the answer whose client was gone.
        COMPARE_JSON(post(paramsEnvelope("listCoins"), cookie(session)).json["status"], 1);

        // A test may end while an answer is still due: the double goes, the client sees the connection close.
        QNetworkReply *orphan = start(QByteArray::fromStdString(paramsEnvelope("status").dump()), cookie(session), {});
        QTRY_VERIFY_WITH_TIMEOUT(m_backend->requestCount("status") == 3, 5000);
        // Destroying the double with an answer still due has to close the connection, which the
        // client sees as an error.
        m_backend.reset();
        QVERIFY(finish(orphan).error != QNetworkReply::NoError);
    }

    // Held answers go when the test says, the oldest first, all of them or only some.
    void heldAnswersGoWhenReleased()
    {
        const QString session = signIn(kAlice);
        // Two entries hold the next two status answers; untilReleased keeps each until
        // releaseAnswers.
        m_backend->delayAnswers("status", {BackendDouble::untilReleased, BackendDouble::untilReleased});
        const QByteArray status = QByteArray::fromStdString(paramsEnvelope("status").dump());
        QNetworkReply *first = start(status, cookie(session), {});
        QTRY_COMPARE_WITH_TIMEOUT(m_backend->heldAnswers("status"), 1, 5000);
        QNetworkReply *second = start(status, cookie(session), {});
        QTRY_COMPARE_WITH_TIMEOUT(m_backend->heldAnswers("status"), 2, 5000);
        // The delays are spent: a third request is answered at once.
        COMPARE_JSON(post(paramsEnvelope("status"), cookie(session)).json["status"], 1);
        QVERIFY(!first->isFinished() && !second->isFinished());

        QSignalSpy answered(m_backend.get(), &BackendDouble::answered);
        // Releasing emits answered before returning, so the count is already 1 on the next line.
        m_backend->releaseAnswers("status", 1);
        QCOMPARE(answered.count(), 1);
        QCOMPARE(m_backend->heldAnswers("status"), 1);
        COMPARE_JSON(finish(first).json["status"], 1);
        QVERIFY(!second->isFinished());
        m_backend->releaseAnswers("status");
        QCOMPARE(answered.count(), 2);
        QCOMPARE(m_backend->heldAnswers("status"), 0);
        COMPARE_JSON(finish(second).json["status"], 1);
        // Releasing with nothing held emits nothing.
        m_backend->releaseAnswers("status", 1);
        QCOMPARE(answered.count(), 2);
    }

    // A refused or failed save of the beneficiary list leaves the stored list as it was.
    void refusedContactsSaveChangesNothing()
    {
        const QString session = signIn(kAlice);
        const std::optional<QString> before = m_backend->profileValue(kAlice, "contacts");
        // Alice starts with a non-empty contact list, so saving [] is a visible change.
        QVERIFY(before && !before->isEmpty());
        const Json save = fieldsEnvelope("staticUpdateUser", {field("contacts", "contacts", "[]")});
        m_backend->setFault("staticUpdateUser", BackendDouble::Fault::refused, 1);
        Reply refused = post(save, cookie(session));
        // A refused answer arrives with HTTP 200 and status 0.
        QCOMPARE(refused.status.toInt(), 200);
        COMPARE_JSON(refused.json["status"], 0);
        QCOMPARE(m_backend->profileValue(kAlice, "contacts"), before);
        m_backend->setFault("staticUpdateUser", BackendDouble::Fault::http500, 1);
        QCOMPARE(post(save, cookie(session)).status.toInt(), 500);
        QCOMPARE(m_backend->profileValue(kAlice, "contacts"), before);
        // Both one-shot faults are spent, so the same save now stores [].
        COMPARE_JSON(post(save, cookie(session)).json["status"], 1);
        QCOMPARE(m_backend->profileValue(kAlice, "contacts"), QStringLiteral("[]"));
    }

    void noAnswer()
    {
        const QString session = signIn(kAlice);
        // noAnswer has no count, so repeated attempts also go unanswered. The count is only
        // bounded below because the transport may resend.
        m_backend->setFault("news", BackendDouble::Fault::noAnswer);
        Reply r = post(paramsEnvelope("news", {{"crypto", Json::object()}}), cookie(session));
        QVERIFY(r.error != QNetworkReply::NoError);
        // No HTTP status at all.
        QVERIFY(!r.status.isValid());
        QVERIFY(m_backend->requestCount("news") >= 1);
    }

    void recordsWhatTheClientSent()
    {
        // Sent without a cookie, to see how the double records an absent header.
        post(fieldsEnvelope("staticCreateUser", {field("email", "email_address", "erin@example.com")}));
        const auto request = m_backend->lastRequest("staticCreateUser");
        QVERIFY(request);
        // A header that was never sent yields a null array.
        QVERIFY(request->header("cookie").isNull());
        QCOMPARE(request->header("Access-Control-Allow-Headers"), QByteArray("Access-Control-Allow-Origin"));
        COMPARE_JSON(request->json()["staticCreateUser"]["responseFormat"], "json");

        const QString session = signIn(kAlice);
        post(quoteEnvelope("eth", "usdt", "0x52908400098527886E0F7030069857D2E4169EE7", "12"), cookie(session));
        QCOMPARE(m_backend->requestCount("estimateTransactionCost"), 1);
        QCOMPARE(m_backend->lastRequest("estimateTransactionCost")->header("Cookie"), cookie(session).toLatin1());
        // Sign-up, sign-in and quote: three requests reached this test's double.
        QCOMPARE(m_backend->requestCount(), 3);
    }

    void marketAndNews()
    {
        const QString session = signIn(kAlice);
        Reply coins = post(paramsEnvelope("listCoins"), cookie(session));
        COMPARE_JSON(coins.json["status"], 1);
        const Json &list = coins.json["list"];
        // At least 250 coins; marketShapes shows the default count is 262.
        QVERIFY(list.size() >= 250);
        QSet<QString> ids;
        int unranked = 0;
        for (const Json &coin : list) {
            ids.insert(QString::fromStdString(coin["id"].get<std::string>()));
            QVERIFY(coin["market_cap"].is_number_integer());
            QVERIFY(coin["total_volume"].is_number_integer());
            QVERIFY(coin["current_price"].is_number());
            // 168 hourly prices make seven days of 24.
            QCOMPARE(coin["sparkline_in_7d"]["price"].size(), size_t(168));
            QVERIFY(
                QDateTime::fromString(QString::fromStdString(coin["ath_date"].get<std::string>()), Qt::ISODateWithMs)
                    .isValid());
            unranked += coin["market_cap_rank"].is_null() ? 1 : 0;
        }
        QCOMPARE(ids.size(), int(list.size()));
        // Some coins have a null market_cap_rank.
        QVERIFY(unranked > 0);

        // Same seed, same market.
        BackendDouble other;
        // A second double built the same way generates the same market.
        QVERIFY(other.listen());
        Reply twin = finish([&] {
            QNetworkRequest request(other.url());
            request.setRawHeader("Content-Type", "application/json");
            request.setRawHeader("project", token("korvalent", QDateTime::currentDateTimeUtc()));
            // openSession gives a session without a sign-in round trip; the token uses the default
            // word.
            request.setRawHeader("Cookie", cookie(other.openSession(kBob)).toLatin1());
            return m_nam.post(request, QByteArray::fromStdString(paramsEnvelope("listCoins").dump()));
        }());
        COMPARE_JSON(twin.json["list"][100]["sparkline_in_7d"], list[100]["sparkline_in_7d"]);
        COMPARE_JSON(twin.json["list"][100]["id"], list[100]["id"]);

        const Json bitcoin = post(paramsEnvelope("getCoin", {{"coin", "bitcoin"}}), cookie(session)).json;
        COMPARE_JSON(bitcoin["status"], 1);
        QVERIFY(bitcoin["list"]["fully_diluted_valuation"].is_number_integer());
        QVERIFY(bitcoin["list"]["image"]["large"].is_string());
        QVERIFY(QString::fromStdString(bitcoin["list"]["description"].get<std::string>()).contains("<a href"));
        // getCoin's price and exchangeRate agree; exchangeRate takes the name Bitcoin, getCoin the
        // id bitcoin.
        COMPARE_JSON(bitcoin["list"]["current_price"],
                     post(paramsEnvelope("exchangeRate", {{"coin", "Bitcoin"}}), cookie(session)).json["usd"]);
        // Tether is pinned at exactly 1.0, written as a real.
        QCOMPARE(post(paramsEnvelope("exchangeRate", {{"coin", "tether"}}), cookie(session)).body,
                 QByteArray(R"({"usd":1.0})"));
        COMPARE_JSON(post(paramsEnvelope("getCoin", {{"coin", "no-such-coin"}}), cookie(session)).json["status"], 0);

        const Json page = post(paramsEnvelope("news", {{"crypto", Json::object()}}), cookie(session)).json;
        // 20 articles per page across 3 pages; page 4 comes back empty rather than as an error.
        QCOMPARE(page["data"].size(), size_t(20));
        COMPARE_JSON(page["total_pages"], 3);
        // Dates in the RFC 2822 form, e.g. Tue, 5 Mar 2024 10:00:20 +0000.
        const QRegularExpression date("^[A-Z][a-z]{2}, \\d{1,2} [A-Z][a-z]{2} \\d{4} \\d{2}:\\d{2}:\\d{2} [+-]\\d{4}$");
        QString picture;
        QString broken;
        for (const Json &article : page["data"]) {
            QVERIFY(date.match(QString::fromStdString(article["date"].get<std::string>())).hasMatch());
            QVERIFY(article["sentiment"].is_string() && article["topics"].is_array()
                    && article["source_name"].is_string());
            const QString image = article["image_url"].is_string()
                ? QString::fromStdString(article["image_url"].get<std::string>())
                : QString();
            // Image URLs containing gone point at pictures the double answers with 404; the others
            // are served from the double's own URL.
            if (image.contains("gone"))
                broken = image;
            else if (!image.isEmpty())
                picture = image;
        }
        QCOMPARE(post(paramsEnvelope("news", {{"crypto", Json::object()}, {"page", 4}}), cookie(session))
                     .json["data"]
                     .size(),
                 size_t(0));

        // Image requests are plain GETs with no project header and no cookie.
        auto get = [&](const QString &url) { return finish(m_nam.get(QNetworkRequest(QUrl(url)))); };
        QVERIFY(picture.startsWith(m_backend->url().toString()));
        Reply png = get(picture);
        QCOMPARE(png.http(), 200);
        // The body starts with the PNG signature.
        QVERIFY(png.body.startsWith("\x89PNG"));
        QCOMPARE(get(broken).http(), 404);
    }

    void marketShapes()
    {
        const QString session = signIn(kAlice);
        // 262 coins before any additions.
        QCOMPARE(m_backend->marketSize(), 262);
        const QString shortId = m_backend->addMarketCoin(BackendDouble::MarketCoin::shortSeries);
        const QString flatId = m_backend->addMarketCoin(BackendDouble::MarketCoin::flatSeries);
        const QString brokenId = m_backend->addMarketCoin(BackendDouble::MarketCoin::brokenIcon);
        const QString emptyId = m_backend->addMarketCoin(BackendDouble::MarketCoin::noPrices);
        // Adding the same shape again replaces it.
        QCOMPARE(m_backend->addMarketCoin(BackendDouble::MarketCoin::flatSeries), flatId);
        // Four shapes added but flatSeries twice, so 262 plus 4 makes 266.
        QCOMPARE(m_backend->marketSize(), 266);

        auto details = [&](const QString &id) {
            return post(paramsEnvelope("getCoin", {{"coin", id.toStdString()}}), cookie(session)).json["list"];
        };
        QCOMPARE(details(shortId)["sparkline_7d"]["price"].size(), size_t(10));
        QCOMPARE(details(emptyId)["sparkline_7d"]["price"].size(), size_t(0));
        const Json flat = details(flatId)["sparkline_7d"]["price"];
        QCOMPARE(flat.size(), size_t(168));
        // Every point of the flat series equals the first.
        QVERIFY(std::all_of(flat.begin(), flat.end(), [&](const Json &p) { return p == flat[0]; }));
        auto get = [&](const std::string &url) {
            return finish(m_nam.get(QNetworkRequest(QUrl(QString::fromStdString(url)))));
        };
        QCOMPARE(get(details(brokenId)["image"]["large"].get<std::string>()).http(), 404);
        QCOMPARE(get(details(shortId)["image"]["large"].get<std::string>()).http(), 200);

        // Grows the market to 5000 generated coins, each with a unique id and a full series.
        m_backend->setMarketSize(5000);
        const Json list = post(paramsEnvelope("listCoins"), cookie(session)).json["list"];
        QCOMPARE(list.size(), size_t(5000));
        QSet<QString> ids;
        for (const Json &coin : list)
            ids.insert(QString::fromStdString(coin["id"].get<std::string>()));
        QCOMPARE(ids.size(), 5000);
        QCOMPARE(list[4999]["sparkline_in_7d"]["price"].size(), size_t(168));
    }

    void closeAndRecover()
    {
        // The seeded closed account still signs in, reports status deleted and cannot quote sends
        // until recovered with its password.
        const QString closed = signIn("closed@example.com");
        const Json session = post(paramsEnvelope("status"), cookie(closed)).json["session"];
        COMPARE_JSON(session["account status"], "deleted");
        COMPARE_JSON(
            post(quoteEnvelope("btc", "", "bc1qar0srrr7xfkvy5l643lydnw9re59gtzzwf5mdq", "0.001"), cookie(closed))
                .json["status"],
            0);
        COMPARE_JSON(post(paramsEnvelope("recoverMyAccount", {{"password", "wrong"}}), cookie(closed)).json["status"],
                     0);
        COMPARE_JSON(post(paramsEnvelope("recoverMyAccount", {{"password", kPassword.toStdString()}}), cookie(closed))
                         .json["status"],
                     1);
        QCOMPARE(m_backend->accountStatus("closed@example.com"), QStringLiteral("enabled"));

        const QString alice = signIn(kAlice);
        // A wrong password is reported under an error key rather than msg.
        Reply refused = post(paramsEnvelope("deleteMyAccount", {{"password", "nope"}}), cookie(alice));
        COMPARE_JSON(refused.json["status"], 0);
        COMPARE_JSON(refused.json["error"], "Incorrect password");
        COMPARE_JSON(post(paramsEnvelope("deleteMyAccount", {{"password", kPassword.toStdString()}}), cookie(alice))
                         .json["status"],
                     1);
        // Deletion ends the session at once.
        QCOMPARE(post(paramsEnvelope("status"), cookie(alice)).msg(), QStringLiteral("session timeout"));
        QCOMPARE(m_backend->accountStatus(kAlice), QStringLiteral("deleted"));
        // A deleted account can still sign in for a time.
        QVERIFY(!signIn(kAlice).isEmpty());

        // After 31 days on the double's clock, the deleted account can no longer sign in.
        m_backend->advanceClock(31LL * 24 * 60 * 60 * 1000);
        QVERIFY(signIn(kAlice).isEmpty());
    }

    void aClearedProfileValueIsAbsentUntilStoredAgain()
    {
        // clearProfileValue returns true only when it removed a value; a second call and an
        // unknown account both give false.
        QVERIFY(m_backend->clearProfileValue(kAlice, QStringLiteral("twofa_auth")));
        QVERIFY(!m_backend->clearProfileValue(kAlice, QStringLiteral("twofa_auth")));
        QVERIFY(!m_backend->clearProfileValue(QStringLiteral("nobody@example.com"), QStringLiteral("passcode")));
        QVERIFY(!m_backend->profileValue(kAlice, QStringLiteral("twofa_auth")));
        const QString session = signIn(kAlice);
        // A cleared key is left out of details rather than sent empty.
        QVERIFY(!post(paramsEnvelope("status"), cookie(session)).json["session"]["details"].contains("twofa_auth"));
        const Reply stored = post(fieldsEnvelope("staticUpdateUser", {field("privacy", "twofa_auth", "0")}), cookie(session));
        COMPARE_JSON(stored.json["session"]["details"]["twofa_auth"]["value"], "0");
    }
};

// Runs without a GUI; the QCoreApplication event loop is enough for the networking.
QTEST_GUILESS_MAIN(tst_BackendDouble)
#include "tst_backend_double.moc"
