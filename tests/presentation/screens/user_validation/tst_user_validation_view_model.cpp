/*
 * Tests UserValidationViewModel, the lock screen, against the backend double, a manual UI clock
 * and a PinFieldController owned by the test. viewModel() fetches the instance from the service
 * locator and injects the clock and the field on each call, so timing is advanced by hand rather
 * than waited for. With an active session status the typed code is compared with the session's
 * passcode and no request is sent. With a timed-out status it is compared with the stored
 * credentials, and a match resumes the session through a status request carrying a resumption
 * token. Outcomes are read from the router's paths, the double's request counts, the stored cookie
 * and credentials and the captured toasts.
 */
#include "../front_door_fixture.h"

#include "bloc/lang_cubit.h"
#include "bloc/session_cubit.h"
#include "presentation/common_widgets/pin_field_controller.h"
#include "presentation/screens/user_validation/user_validation_view_model.h"
#include "utilities/preference_store.h"
#include "utilities/toasts.h"
#include "utilities/ui_clock.h"

#include <QGuiApplication>
#include <QStandardPaths>
#include <QTimeZone>

using namespace FrontDoorTest;

// The lock screen: the resumption token, both comparisons, the wrong-passcode
// reset, resumption, the language check and "Log Out".
class TestUserValidationViewModel : public QObject {
    Q_OBJECT

    static Session sessionFrom(const char *json)
    {
        // Dereferenced without a check, so every JSON string passed here must parse into a
        // Session.
        return *Session::fromJson(Json::parse(json));
    }

    UserValidationViewModel *viewModel()
    {
        // The clock and the field are set again on every fetch, so a view model the locator
        // creates here never runs on the real clock.
        auto *vm = getItInstance().getOrRegister<UserValidationViewModel>(m_backend->app->repository());
        vm->setClock(&m_clock);
        vm->setPasscodeController(&m_passcode);
        return vm;
    }

    // Simulates typing by setting the whole field text at once.
    void type(const QString &code) { m_passcode.setText(code); }

    // Counts every request the double received, of any kind.
    int requests() const { return m_backend->double_.requestCount(); }

private slots:
    void init()
    {
        resetClientState();
        m_backend = std::make_unique<Backend>();
        appRouter()->replace(AppRouter::UserValidationRoute);
        // The field lives as long as the test object, so it is reset by hand between tests.
        m_passcode.reset();
        m_toasts.clear();
        Toasts::setObserver([this](const QString &m, int) { m_toasts << m; });
    }

    void cleanup()
    {
        Toasts::setObserver(nullptr);
        resetClientState();
        m_backend.reset();
    }

    // Worked by hand: "abc123" + (2024+3+5+14+7 = 2053), MD5 of "abc1232053" in hex, Base64 of the hex.
    void resumptionToken_data()
    {
        QTest::addColumn<QString>("cookie");
        QTest::addColumn<QDateTime>("utc");
        QTest::addColumn<QString>("token");
        const QTimeZone utc = QTimeZone::utc();
        QTest::newRow("2024-03-05 14:07") << "abc123" << QDateTime(QDate(2024, 3, 5), QTime(14, 7, 0), utc)
                                          << "ZTRjNWUxMzVkNjA1MWY4YTQzZmNiMWM4Y2NlNDhmODA=";
        // Same token as the row above, because the sum takes minutes and ignores seconds.
        QTest::newRow("seconds do not count") << "abc123" << QDateTime(QDate(2024, 3, 5), QTime(14, 7, 59), utc)
                                              << "ZTRjNWUxMzVkNjA1MWY4YTQzZmNiMWM4Y2NlNDhmODA=";
        // Here the number appended to the cookie is 2024+12+31+23+59 = 2149.
        QTest::newRow("last minute of a year") << "3f9a1c0e5b7d"
                                               << QDateTime(QDate(2024, 12, 31), QTime(23, 59, 30), utc)
                                               << "ZTZlNjFmOTY3OWU1MzczY2VlMTFmZjNhODJlZGFiNTQ=";
        // An empty cookie still yields a token; the text hashed is just 2025+1+1+0+0 = 2027.
        QTest::newRow("no cookie stored") << "" << QDateTime(QDate(2025, 1, 1), QTime(0, 0), utc)
                                          << "OWY2MmI4NjI1ZjkxNGEwMDI0OTYzMzUwMzdlOWFkOTc=";
        // Local time is turned to UTC first: 16:07 at UTC+2 is 14:07 UTC.
        QTest::newRow("local time") << "abc123"
                                    << QDateTime(QDate(2024, 3, 5), QTime(16, 7), QTimeZone(7200))
                                    << "ZTRjNWUxMzVkNjA1MWY4YTQzZmNiMWM4Y2NlNDhmODA=";
    }
    void resumptionToken()
    {
        QFETCH(QString, cookie);
        QFETCH(QDateTime, utc);
        QFETCH(QString, token);
        QCOMPARE(UserValidationViewModel::resumptionToken(cookie, utc), token);
        // An MD5 digest is 32 hex characters, and Base64 of 32 bytes is 44 characters with one
        // pad, so every row checks this length.
        QCOMPARE(token.size(), 44);
        // The double builds the same token from the UTC time, so the client and the double agree
        // on every row.
        QCOMPARE(BackendDouble::resumeToken(cookie, utc.toUTC()), token.toLatin1());
    }

    // Only the session's user name decides where a match leads: a non-empty one goes to the
    // dashboard, and a missing or empty one to the user-name screen.
    void liveSessionComparesWithTheSessionAndSendsNothing_data()
    {
        QTest::addColumn<QByteArray>("details");
        QTest::addColumn<QString>("path");
        QTest::newRow("with user name")
            << QByteArray(R"({"passcode":{"value":"123456"},"user_name":{"value":"alice"}})") << "/dashboard-route";
        QTest::newRow("without user name") << QByteArray(R"({"passcode":{"value":"123456"}})")
                                           << "/user-forget-usermame-route";
        QTest::newRow("empty user name") << QByteArray(R"({"passcode":{"value":"123456"},"user_name":{"value":""}})")
                                         << "/user-forget-usermame-route";
    }
    void liveSessionComparesWithTheSessionAndSendsNothing()
    {
        QFETCH(QByteArray, details);
        QFETCH(QString, path);
        // An active status means the session in memory is compared directly, so no request is
        // needed.
        SessionStatus::set(QStringLiteral("active"));
        const Session session = sessionFrom(("{\"details\":" + details + "}").constData());
        viewModel()->complete(QStringLiteral("123456"), session);
        QCOMPARE(appRouter()->paths(), QStringList{path});
        QCOMPARE(m_backend->inFlight(), 0);
        QCOMPARE(requests(), 0);
        // Unlike a resumption, a local match leaves the view model registered in the locator.
        QVERIFY(AppShell::registeredViewModel<UserValidationViewModel>(AppShell::IfNone::none));
    }

    void wrongPasscodeShowsForOneSecond()
    {
        SessionStatus::set(QStringLiteral("active"));
        UserValidationViewModel *vm = viewModel();
        QSignalSpy focus(vm, &UserValidationViewModel::focusRequested);
        QSignalSpy shakes(&m_passcode, &PinFieldController::shakeRequested);
        type(QStringLiteral("654321"));
        // 654321 against a session passcode of 123456 is a mismatch.
        vm->complete(m_passcode.text(), sessionFrom(R"({"details":{"passcode":{"value":"123456"}}})"));
        QVERIFY(vm->wrongPasscode());
        QCOMPARE(shakes.count(), 1);
        QVERIFY(m_passcode.isErrorShown());
        // One millisecond before wrongPasscodeResetMs the error and the typed text still stand;
        // the final millisecond clears both and asks for focus once.
        m_clock.advance(UserValidationViewModel::wrongPasscodeResetMs - 1);
        QVERIFY(vm->wrongPasscode());
        QCOMPARE(m_passcode.text(), QStringLiteral("654321"));
        m_clock.advance(1);
        QVERIFY(!vm->wrongPasscode());
        QCOMPARE(m_passcode.text(), QString());
        QCOMPARE(focus.count(), 1);
        // A wrong code never leaves the lock screen.
        QCOMPARE(appRouter()->paths(), QStringList{"/user-validation-route"});
    }

    void aTapClearsAWrongPasscodeAtOnce()
    {
        SessionStatus::set(QStringLiteral("active"));
        UserValidationViewModel *vm = viewModel();
        type(QStringLiteral("000000"));
        vm->complete(m_passcode.text(), sessionFrom(R"({"details":{"passcode":{"value":"123456"}}})"));
        // Part way through the reset period; the tap clears at once instead of waiting.
        m_clock.advance(400);
        vm->fieldTapped();
        QVERIFY(!vm->wrongPasscode());
        QCOMPARE(m_passcode.text(), QString());
        type(QStringLiteral("12"));
        // What is typed after the tap stays.
        m_clock.advance(2000);
        QCOMPARE(m_passcode.text(), QStringLiteral("12"));
    }

    // Each row leaves nothing to compare: a live session with a missing or empty passcode, or a
    // timed-out one whose record is missing, unparseable, empty or holds "0".
    void nothingToCompareWithSendsToSignIn_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QByteArray>("session");
        QTest::newRow("live session without passcode") << "active" << QString() << QByteArray(R"({"details":{}})");
        QTest::newRow("live session with empty passcode") << "active" << QString()
                                                          << QByteArray(R"({"details":{"passcode":{"value":""}}})");
        QTest::newRow("nothing stored") << "timeout" << QString() << QByteArray("{}");
        QTest::newRow("record of value 0") << "timeout" << R"({"biometrics_type":"passcode","value":"0"})"
                                           << QByteArray("{}");
        QTest::newRow("record with empty passcode") << "timeout" << R"({"biometrics_type":"passcode","value":""})"
                                                    << QByteArray("{}");
        QTest::newRow("no object") << "timeout" << "not json" << QByteArray("{}");
    }
    void nothingToCompareWithSendsToSignIn()
    {
        QFETCH(QString, status);
        QFETCH(QString, stored);
        QFETCH(QByteArray, session);
        SessionStatus::set(status);
        UserValidationViewModel *vm = viewModel();
        // Rows with a live status ignore this record; it is set anyway so that every row takes the
        // same calls.
        vm->setStoredCredentials(stored);
        vm->complete(QStringLiteral("123456"), sessionFrom(session.constData()));
        // With nothing to compare, the user is sent to sign in again, no error is shown and no
        // request goes out.
        QCOMPARE(appRouter()->paths(), QStringList{"/auth-route"});
        QVERIFY(!vm->wrongPasscode());
        QCOMPARE(m_backend->inFlight(), 0);
        QCOMPARE(requests(), 0);
    }

    void expiredSessionIsResumed()
    {
        // The account's sessions expire on the double, so only a resumption can bring the user
        // back.
        signedInAs(m_backend->double_, kAlice, QStringLiteral("123456"));
        m_backend->double_.expireSessions();
        SessionStatus::set(QStringLiteral("timeout"));
        UserValidationViewModel *vm = viewModel();
        vm->setStoredCredentials(QStringLiteral(R"({"biometrics_type":"passcode","value":"123456","wallet_type":"centralized"})"));
        // The guard turns null once the locator destroys the view model after the answer is
        // applied.
        QPointer<UserValidationViewModel> guard(vm);
        type(QStringLiteral("123456"));
        // An empty Session, since with a timeout status the stored record is compared instead.
        vm->complete(m_passcode.text(), Session{});
        QTRY_COMPARE_WITH_TIMEOUT(appRouter()->paths(), QStringList{"/dashboard-route"}, 5000);
        const Json params = m_backend->double_.lastRequest(QStringLiteral("status"))->json()["status"];
        // The status request carries the typed passcode and a 44-character resumption token.
        QCOMPARE(QString::fromStdString(params["passcode"].get<std::string>()), QStringLiteral("123456"));
        QCOMPARE(QString::fromStdString(params["resumeSession"].get<std::string>()).size(), 44);
        QCOMPARE(m_backend->app->sessionCubit()->session().accountStatus, QStringLiteral("enabled"));
        QTRY_VERIFY(guard.isNull());
        QVERIFY(!appRouter()->hasDialog(QStringLiteral("LoadingDialog")));
        // The resumption leaves the stored status as it was.
        QCOMPARE(SessionStatus::value(), QStringLiteral("timeout"));
        QVERIFY(m_backend->double_.hasLiveSession(kAlice));
    }

    // The recovery pushed the lock screen over the expired session's dashboard and
    // its dialogs; the resumed session's dashboard stands alone. With the offline
    // screen over the lock screen the move waits until it has gone.
    void resumptionLeavesTheDashboardAlone_data()
    {
        QTest::addColumn<bool>("offline");
        QTest::newRow("the lock screen on top") << false;
        QTest::newRow("the offline screen over it") << true;
    }
    void resumptionLeavesTheDashboardAlone()
    {
        QFETCH(bool, offline);
        signedInAs(m_backend->double_, kAlice, QStringLiteral("123456"));
        m_backend->double_.expireSessions();
        SessionStatus::set(QStringLiteral("timeout"));
        // Builds the stack a recovery leaves: the dashboard, a dialog over it, then the lock
        // screen.
        appRouter()->replace(AppRouter::DashboardRoute);
        appRouter()->showDialog(QUrl(QStringLiteral("qrc:/x/SendDialog.qml")));
        appRouter()->push(AppRouter::UserValidationRoute);
        if (offline)
            appRouter()->push(AppRouter::InternetConnectionRoute);
        UserValidationViewModel *vm = viewModel();
        vm->setStoredCredentials(QStringLiteral(R"({"biometrics_type":"passcode","value":"123456"})"));
        QPointer<UserValidationViewModel> guard(vm);
        type(QStringLiteral("123456"));
        vm->complete(m_passcode.text(), Session{});
        // The locator lets the view model go once the answer has been applied.
        QTRY_VERIFY_WITH_TIMEOUT(guard.isNull(), 5000);
        if (offline) {
            // While the offline screen is on top the stack is untouched; popping it lets the
            // waiting move to the dashboard run.
            QCOMPARE(appRouter()->paths(), (QStringList{"/dashboard-route", "dialog:SendDialog.qml",
                                                        "/user-validation-route", "/internet-connection-route"}));
            appRouter()->pop();
        }
        QCOMPARE(appRouter()->paths(), QStringList{"/dashboard-route"});
        QVERIFY(m_backend->double_.hasLiveSession(kAlice));
    }

    void failedResumptionForgetsTheSession_data()
    {
        QTest::addColumn<int>("fault");
        // With no fault injected, the double itself refuses the status request.
        QTest::newRow("refused") << int(BackendDouble::Fault::none);
        // Answers that also start an expired session's recovery, whose read of the
        // stored passcode was queued before the sign-out erased it.
        QTest::newRow("session timeout") << int(BackendDouble::Fault::sessionTimeout);
        QTest::newRow("HTTP 401") << int(BackendDouble::Fault::http401);
    }
    void failedResumptionForgetsTheSession()
    {
        QFETCH(int, fault);
        // The record holds a passcode the account no longer has.
        signedInAs(m_backend->double_, kAlice, QStringLiteral("111111"));
        m_backend->double_.expireSessions();
        m_backend->double_.setFault(QStringLiteral("status"), BackendDouble::Fault(fault));
        SessionStatus::set(QStringLiteral("timeout"));
        UserValidationViewModel *vm = viewModel();
        vm->setStoredCredentials(QStringLiteral(R"({"biometrics_type":"passcode","value":"111111"})"));
        type(QStringLiteral("111111"));
        vm->complete(m_passcode.text(), Session{});
        QTRY_COMPARE_WITH_TIMEOUT(appRouter()->paths(), QStringList{"/auth-route"}, 5000);
        // Waiting twice lets writes queued behind other store work land, so the values read below
        // are final.
        waitForStore();
        waitForStore();
        // Checked again so that a late recovery has not put a lock screen over sign-in.
        QCOMPARE(appRouter()->paths(), QStringList{"/auth-route"});
        QCOMPARE(storedCookie(), QString());
        QCOMPARE(storedCredentials(), QString());
        QVERIFY(!appRouter()->hasDialog(QStringLiteral("LoadingDialog")));
    }

    // A resumption that got no answer proves nothing about the record: it stays,
    // and the user hears about the connection.
    void resumptionWithoutAnswerKeepsTheSession()
    {
        signedInAs(m_backend->double_, kAlice, QStringLiteral("111111"));
        // Kept to show below that a timeout leaves the cookie unchanged.
        const std::optional<QString> cookie = storedCookie();
        m_backend->double_.expireSessions();
        // The status request gets no answer at all.
        m_backend->double_.setFault(QStringLiteral("status"), BackendDouble::Fault::noAnswer);
        SessionStatus::set(QStringLiteral("timeout"));
        UserValidationViewModel *vm = viewModel();
        vm->setStoredCredentials(QStringLiteral(R"({"biometrics_type":"passcode","value":"111111"})"));
        type(QStringLiteral("111111"));
        vm->complete(m_passcode.text(), Session{});
        // The longer timeout leaves room for the unanswered request to give up.
        QTRY_VERIFY_WITH_TIMEOUT(!appRouter()->hasDialog(QStringLiteral("LoadingDialog")), 8000);
        // The user stays on the lock screen to try again.
        QCOMPARE(appRouter()->paths(), QStringList{"/user-validation-route"});
        waitForStore();
        QCOMPARE(storedCookie(), cookie);
        QVERIFY(storedCredentials().has_value() && !storedCredentials()->isEmpty());
    }

    // Rows give the profile's preferred_language, the locale expected afterwards and whether the
    // profile is written back.
    void profileLanguage_data()
    {
        QTest::addColumn<QByteArray>("details");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("profileUpdated");
        // With no language in the profile, the current locale is sent through staticUpdateUser.
        QTest::newRow("none in the profile") << QByteArray("{}") << "en_US" << true;
        // en_us matches en_US without regard to case, so nothing changes and nothing is sent.
        QTest::newRow("lower case of the current") << QByteArray(R"({"preferred_language":{"value":"en_us"}})")
                                                   << "en_US" << false;
        QTest::newRow("arabic") << QByteArray(R"({"preferred_language":{"value":"ar_AE"}})") << "ar_AE" << false;
        // The locale takes the client's own casing, ur_PK, for a lower-case value.
        QTest::newRow("urdu in lower case") << QByteArray(R"({"preferred_language":{"value":"ur_pk"}})") << "ur_PK"
                                            << false;
        // A language the client lacks leaves en_US in place and sends nothing.
        QTest::newRow("a language the client lacks")
            << QByteArray(R"({"preferred_language":{"value":"fr_FR"}})") << "en_US" << false;
    }
    void profileLanguage()
    {
        QFETCH(QByteArray, details);
        QFETCH(QString, locale);
        QFETCH(bool, profileUpdated);
        signedInAs(m_backend->double_, kNoPass, QString());
        LangCubit *lang = m_backend->app->langCubit();
        // Every row starts from en_US, and the last line restores it.
        lang->onUpdateLanguage(QStringLiteral("en_US"));
        viewModel()->checkUserLanguage(sessionFrom(("{\"details\":" + details + "}").constData()));
        // Nothing happens inside the opening itself.
        QCOMPARE(lang->locale(), QStringLiteral("en_US"));
        QCOMPARE(requests(), 0);
        if (profileUpdated) {
            QTRY_COMPARE_WITH_TIMEOUT(m_backend->double_.requestCount(QStringLiteral("staticUpdateUser")), 1, 5000);
            QTRY_VERIFY(!appRouter()->hasDialog(QStringLiteral("LoadingDialog")));
            QCOMPARE(m_backend->double_.profileValue(kNoPass, "preferred_language").value_or(QString()),
                     QStringLiteral("en_US"));
        } else {
            QCOMPARE(m_backend->inFlight(), 0);
            QCOMPARE(requests(), 0);
        }
        QCOMPARE(lang->locale(), locale);
        // A switched locale is also stored as the profile spelled it, so the urdu row stores
        // ur_pk.
        if (locale != QLatin1String("en_US"))
            QCOMPARE(PreferenceStore::getString(QStringLiteral("preferred_language")),
                     QString::fromStdString(
                         Json::parse(details.constData())["preferred_language"]["value"].get<std::string>()));
        lang->onUpdateLanguage(QStringLiteral("en_US"));
    }

    // Rows give the session status, a fault for the logout request, the toasts expected in order
    // and whether the request is sent.
    void logOut_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("fault");
        QTest::addColumn<QStringList>("toasts");
        QTest::addColumn<bool>("requestSent");
        // An expired session is logged out locally without asking the backend.
        QTest::newRow("expired session") << "timeout" << int(BackendDouble::Fault::none)
                                         << QStringList{"logout successfully"} << false;
        // Only a successful backend log-out adds its own toast before the local one.
        QTest::newRow("live session") << "active" << int(BackendDouble::Fault::none)
                                      << QStringList{"Logged out", "logout successfully"} << true;
        QTest::newRow("log-out failed") << "active" << int(BackendDouble::Fault::http500)
                                        << QStringList{"logout successfully"} << true;
        // The refusal starts an expired session's recovery, whose read of the
        // stored passcode was queued before the log-out erased it.
        QTest::newRow("session refused") << "active" << int(BackendDouble::Fault::http401)
                                         << QStringList{"logout successfully"} << true;
    }
    void logOut()
    {
        QFETCH(QString, status);
        QFETCH(int, fault);
        QFETCH(QStringList, toasts);
        QFETCH(bool, requestSent);
        signedInAs(m_backend->double_, kAlice, QStringLiteral("123456"));
        m_backend->double_.setFault(QStringLiteral("logout"), BackendDouble::Fault(fault));
        SessionStatus::set(status);
        viewModel()->logout(QStringLiteral("centralized"));
        QTRY_COMPARE_WITH_TIMEOUT(appRouter()->paths(), QStringList{"/onboard-route"}, 5000);
        waitForStore();
        waitForStore();
        // No lock screen of the ended session comes over the onboarding.
        QCOMPARE(appRouter()->paths(), QStringList{"/onboard-route"});
        QCOMPARE(m_toasts, toasts);
        // One request for each active row, none for the expired one.
        QCOMPARE(m_backend->double_.requestCount(QStringLiteral("logout")), requestSent ? 1 : 0);
        // Nothing of the session stays on this machine, whatever the backend said.
        QCOMPARE(storedCredentials(), QString());
        QCOMPARE(storedCookie(), QString());
    }

    void greeting()
    {
        const Session alice = sessionFrom(R"({"details":{"user_name":{"value":"alice"}}})");
        // The name line needs both a user name and the flag; without either, the greeting ends in
        // a newline and a space.
        QCOMPARE(UserValidationState::greetingFor(alice, true), QStringLiteral("Welcome back\n alice.korvalent"));
        QCOMPARE(UserValidationState::greetingFor(alice, false), QStringLiteral("Welcome back\n "));
        QCOMPARE(UserValidationState::greetingFor(Session{}, true), QStringLiteral("Welcome back\n "));
    }

private:
    std::unique_ptr<Backend> m_backend;
    // Time only moves when a test advances this clock, which drives the wrong-passcode reset.
    ManualUiClock m_clock;
    // Shared by every view model fetched through viewModel(); reset in init.
    PinFieldController m_passcode;
    QStringList m_toasts;
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    TestUserValidationViewModel test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_user_validation_view_model.moc"
