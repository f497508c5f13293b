/*
 * Drives the sign-up view model through a canned backend that queues answers and records requests,
 * covering e-mail suggestions, the terms box, the code request and check, the password step, the
 * automatic sign-in and both passcode entries. init gives each test a fresh backend, toast log and
 * auth view model, and takes the view model from the locator so the test and the pages share one
 * instance. A test queues an answer with answer() before the action that sends a request, waits
 * with settled(), then checks the recorded fields, the toasts and the sign-up pager's page. The
 * pager's index advances from 0 to 5 as the steps succeed.
 */
#include "../canned_backend.h"

#include "bloc/session_cubit.h"
#include "core/build_config.h"
#include "presentation/common_widgets/pin_field_controller.h"
#include "presentation/screens/auth/auth_view_model.h"
#include "presentation/screens/auth/sign_up/auth_flows.h"
#include "presentation/screens/auth/sign_up/register_view_model.h"
#include "stored_secrets.h"
#include "utilities/credentials.h"
#include "utilities/preference_store.h"
#include "utilities/system_actions.h"
#include "utilities/ui_clock.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QStandardPaths>

using namespace CannedTest;
using Json = nlohmann::ordered_json;

namespace {
// A valid address for every step that must pass validation; tests also compare it with recorded
// request fields, so changing it changes what those checks expect.
const QString kEmail = QStringLiteral("new.user@example.com");
} // namespace

// The sign-up view model: e-mail suggestions, the terms, each request and every
// answer status it may get.
class TestRegisterViewModel : public QObject {
    Q_OBJECT

    std::unique_ptr<CannedBackend> m_backend;
    // Gathers the toasts shown while it lives; tests compare its whole list, so init recreates it
    // to start empty.
    std::unique_ptr<ToastLog> m_toasts;
    // Holds the sign-up pager and the passcode state that the view model drives; the locator
    // registration receives it, so it must exist before vm() is called.
    std::unique_ptr<AuthViewModel> m_auth;
    // Not owned here: the locator holds the instance, and a test may drop and replace it, so such
    // tests read it back through the locator or the repeat page.
    RegisterViewModel *m_vm = nullptr;

    // As the pages find it: registered in the locator.
    RegisterViewModel *vm()
    {
        // Goes through the locator instead of constructing directly, so the instance is built from
        // the backend's repository and this test's auth view model.
        return getItInstance().getOrRegister<RegisterViewModel>(m_backend->app->repository(), m_auth.get());
    }

private slots:
    void initTestCase()
    {
        // Test mode redirects the standard locations, so stored preferences and secrets stay apart
        // from the user's real ones.
        QStandardPaths::setTestModeEnabled(true);
        // Scales page animations down so animated moves finish well within the timed retries used
        // below.
        PageController::setDurationScale(0.01);
    }

    void init()
    {
        // Built first, because vm() reads the repository from the backend's app.
        m_backend = std::make_unique<CannedBackend>();
        m_toasts = std::make_unique<ToastLog>();
        m_auth = std::make_unique<AuthViewModel>();
        m_vm = vm();
        // Resets the e-mail page, so each test starts from an empty address with all five
        // suggestions.
        m_vm->openEmailPage();
    }

    void cleanup()
    {
        // Only the members are released; the locator's view model is not, so the next init relies
        // on openEmailPage to clear its e-mail state.
        m_backend.reset();
        m_toasts.reset();
        m_auth.reset();
        // Restores the default opener; the legal-links test installs a lambda that captures a
        // local list by reference, and that list is gone once the test returns.
        Utils::setUrlOpener(nullptr);
    }

    // Pins the configured domain list and its conversion: each semicolon-separated entry gains a
    // leading at sign in the same order, and the full list is the starting suggestion set, hidden.
    void theSuffixesComeFromTheBuild()
    {
        QCOMPARE(QString::fromUtf8(BuildConfig::emailDomains), QStringLiteral("gmail.com;yahoo.com;outlook.com;hotmail.com;icloud.com"));
        QCOMPARE(RegisterViewModel::emailDomainSuffixes(),
                 (QStringList{"@gmail.com", "@yahoo.com", "@outlook.com", "@hotmail.com", "@icloud.com"}));
        QCOMPARE(m_vm->emailSuggestions(), RegisterViewModel::emailDomainSuffixes());
        QVERIFY(!m_vm->suggestionsVisible());
    }

    void suggestionsWhileTyping_data()
    {
        // Each row feeds its typed strings in order, then checks visibility, the filtered list,
        // and that email() equals the last string.
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QStringList>("suggestions");
        const QStringList all{"@gmail.com", "@yahoo.com", "@outlook.com", "@hotmail.com", "@icloud.com"};
        QTest::newRow("letters only") << QStringList{"ali"} << false << all;
        QTest::newRow("an at sign") << QStringList{"ali", "ali@"} << true << all;
        // 'ou' also keeps a suffix where it is not at the start, so the filter tests for a
        // substring, not a prefix.
        QTest::newRow("anywhere, not only at the start")
            << QStringList{"ali@", "ali@ou"} << true << QStringList{"@outlook.com", "@icloud.com"};
        // A single letter keeps every suffix that contains it and drops only the one without it.
        QTest::newRow("one letter") << QStringList{"ali@l"} << true
                                    << QStringList{"@gmail.com", "@outlook.com", "@hotmail.com", "@icloud.com"};
        // 'oux' matches nothing: the list keeps the previous filter's result instead of emptying,
        // and it hides.
        QTest::newRow("nothing matches: hidden, list kept")
            << QStringList{"ali@ou", "ali@oux"} << false << QStringList{"@outlook.com", "@icloud.com"};
        // With two at signs, only the text after the last one ('ya') is matched.
        QTest::newRow("the part after the last at sign")
            << QStringList{"a@b@ya"} << true << QStringList{"@yahoo.com"};
        // The partial domain still matches its suffix, yet the list hides because the whole text
        // already passes as an address.
        QTest::newRow("a valid address hides the list") << QStringList{"ali@gmail.co"} << false
                                                        << QStringList{"@gmail.com"};
        // Clearing the field restores the full list and hides it.
        QTest::newRow("emptied") << QStringList{"ali@", ""} << false << all;
    }
    void suggestionsWhileTyping()
    {
        QFETCH(QStringList, typed);
        QFETCH(bool, visible);
        QFETCH(QStringList, suggestions);
        // Keystroke states are fed one by one because the result can depend on the previous state,
        // as the 'nothing matches' row shows.
        for (const QString &text : typed)
            m_vm->onEmailFieldValueChange(text);
        QCOMPARE(m_vm->suggestionsVisible(), visible);
        QCOMPARE(m_vm->emailSuggestions(), suggestions);
        QCOMPARE(m_vm->email(), typed.last());
    }

    void choosingASuggestion_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("result");
        QTest::newRow("completes the domain") << "ali@gm" << "@gmail.com" << "ali@gmail.com";
        // Replacement keeps the text up to the first at sign, so 'a@b@ya' loses 'b@ya', while the
        // filter reads after the last at sign.
        QTest::newRow("keeps only the part before the first at sign") << "a@b@ya" << "@yahoo.com" << "a@yahoo.com";
        // With no at sign the whole text is kept and the suffix is appended.
        QTest::newRow("no at sign") << "bob" << "@icloud.com" << "bob@icloud.com";
    }
    void choosingASuggestion()
    {
        QFETCH(QString, typed);
        QFETCH(QString, suffix);
        QFETCH(QString, result);
        m_vm->onEmailFieldValueChange(typed);
        // The spy starts after the typing, so only the replacement's emission is counted.
        QSignalSpy replaced(m_vm, &RegisterViewModel::emailReplaced);
        m_vm->updateEmailControllerValue(suffix);
        QCOMPARE(m_vm->email(), result);
        QVERIFY(!m_vm->suggestionsVisible());
        QCOMPARE(replaced.count(), 1);
        // emailReplaced carries the new text and an int equal to its length; for 'ali' plus a
        // ten-character suffix that is 13.
        QCOMPARE(replaced.first().at(0).toString(), result);
        QCOMPARE(replaced.first().at(1).toInt(), result.size());
    }

    void enterHidesTheList()
    {
        // A bare trailing at sign shows the list, so submitting the field is what hides it.
        m_vm->onEmailFieldValueChange(QStringLiteral("ali@"));
        QVERIFY(m_vm->suggestionsVisible());
        m_vm->emailSubmitted();
        QVERIFY(!m_vm->suggestionsVisible());
    }

    void openingTheEmailPageStartsAfresh()
    {
        m_vm->onEmailFieldValueChange(QStringLiteral("ali@ou"));
        // The address is invalid, so this leaves an e-mail error for openEmailPage to clear.
        m_vm->continueWithEmail();
        m_vm->setTermsAccepted(true);
        m_vm->openEmailPage();
        QCOMPARE(m_vm->email(), QString());
        QCOMPARE(m_vm->emailError(), QString());
        // The filter is reset to all five suffixes, even though 'ali@ou' had narrowed it to two.
        QCOMPARE(m_vm->emailSuggestions().size(), 5);
        // The list keeps showing if it showed when the page was left; the box keeps its state.
        QVERIFY(m_vm->suggestionsVisible());
        QVERIFY(m_vm->termsAccepted());
    }

    void theLegalLinksOpenTheProductPages()
    {
        QList<QUrl> opened;
        // Returns true to report the URL as opened; cleanup restores the default opener.
        Utils::setUrlOpener([&](const QUrl &url) {
            opened.append(url);
            return true;
        });
        m_vm->openPrivacyPolicy();
        m_vm->openTermsOfService();
        const QString site = QString::fromUtf8(BuildConfig::webUrl);
        // Both links are built from the configured web URL, in call order, privacy policy first.
        QCOMPARE(opened, (QList<QUrl>{QUrl(site + "/privacy-policy"), QUrl(site + "/terms-and-services")}));
    }

    void continueChecksTheAddressThenTheTerms_data()
    {
        // The rows fix the order of checks: an invalid address gets the field error whatever the
        // box says, only a valid address with the box unchecked gets the warning toast, and only
        // the last row sends a request.
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("terms");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QList<Toast>>("shown");
        QTest::addColumn<int>("requests");
        QTest::newRow("invalid, box unchecked") << "not-an-address" << false << "Invalid Email Address" << QList<Toast>{} << 0;
        // 'a@b' is rejected too, so a domain without a dot does not pass.
        QTest::newRow("invalid, box checked") << "a@b" << true << "Invalid Email Address" << QList<Toast>{} << 0;
        QTest::newRow("valid, box unchecked")
            << kEmail << false << ""
            << toasts({{"Please read and accept privacy policy and terms of service to proceed", ToastKind::warning}}) << 0;
        QTest::newRow("valid, box checked") << kEmail << true << "" << QList<Toast>{} << 1;
    }
    void continueChecksTheAddressThenTheTerms()
    {
        QFETCH(QString, email);
        QFETCH(bool, terms);
        QFETCH(QString, error);
        QFETCH(QList<Toast>, shown);
        QFETCH(int, requests);
        // A first failing continue sets the error, so every row also shows whether the next
        // continue clears the error (empty expected) or keeps it.
        m_vm->onEmailFieldValueChange(QStringLiteral("x"));
        m_vm->continueWithEmail();
        QCOMPARE(m_vm->emailError(), QStringLiteral("Invalid Email Address"));
        m_vm->onEmailFieldValueChange(email);
        m_vm->setTermsAccepted(terms);
        // Queued even for rows that send nothing; those rows then assert that nothing is in flight
        // and the count stays zero.
        m_backend->answer(R"({"status":1,"msg":"ok"})");
        m_vm->continueWithEmail();
        QCOMPARE(m_vm->emailError(), error);
        if (requests)
            QVERIFY(settled(*m_backend, requests));
        else
            QCOMPARE(m_backend->inFlight(), 0);
        QCOMPARE(m_backend->requestCount(), requests);
        QCOMPARE(m_toasts->toasts(), shown);
    }

    void theCodeRequestIsSentWithoutTheCookie()
    {
        // The cookie is set so that its absence on the request proves the code request leaves it
        // off, unlike the password step.
        Utils::setCookie(QStringLiteral("abc"));
        m_vm->onEmailFieldValueChange(kEmail);
        m_backend->answer(R"({"status":1})");
        m_vm->emailAndPhoneRequestOTP();
        QVERIFY(settled(*m_backend, 1));
        const recorder::Request &request = m_backend->requests().last();
        QVERIFY(!request.has("Cookie"));
        // At this step the 'staticCreateUser' fields hold only the address; the code check adds
        // the code, and the password step sends only the password.
        const auto fields = m_backend->lastFields("staticCreateUser");
        QCOMPARE(fields.size(), 1);
        QCOMPARE(fields.first().first, QStringLiteral("email_address"));
        QVERIFY(fields.first().second == Json(kEmail.toStdString()));
    }

    void codeRequestAnswers_data()
    {
        // For status 0.75, each otps entry shows a toast (success for status 1, error otherwise)
        // and the pager moves to 1 only if none was refused, so an empty list moves too; 0 shows
        // the message as an error; 1 and 0.9 do nothing; a failed request shows a generic error.
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QList<Toast>>("shown");
        QTest::addColumn<int>("page");
        QTest::newRow("0.75, sent") << QByteArray(R"({"status":0.75,"msg":"","otps":[{"status":1,"msg":"Email code sent"}]})")
                                    << toasts({{"Email code sent", ToastKind::success}}) << 1;
        QTest::newRow("0.75, one sent and one refused")
            << QByteArray(R"({"status":0.75,"otps":[{"status":1,"msg":"Sent"},{"status":0,"msg":"Refused"}]})")
            << toasts({{"Sent", ToastKind::success}, {"Refused", ToastKind::error}}) << 0;
        QTest::newRow("0.75, empty list") << QByteArray(R"({"status":0.75,"otps":[]})") << QList<Toast>{} << 1;
        QTest::newRow("0, refused") << QByteArray(R"({"status":0,"msg":"Email already exists"})")
                                    << toasts({{"Email already exists", ToastKind::error}}) << 0;
        QTest::newRow("1") << QByteArray(R"({"status":1,"msg":"What?"})") << QList<Toast>{} << 0;
        QTest::newRow("0.9") << QByteArray(R"({"status":0.9,"msg":"What?"})") << QList<Toast>{} << 0;
        QTest::newRow("failed request") << QByteArray() << toasts({{"Something went wrong", ToastKind::error}}) << 0;
    }
    void codeRequestAnswers()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QList<Toast>, shown);
        QFETCH(int, page);
        m_vm->onEmailFieldValueChange(kEmail);
        m_backend->answer(answer.isEmpty() ? Answer::json(500, kBackendFailure) : Answer::json(200, answer));
        m_vm->emailAndPhoneRequestOTP();
        // The loading dialog is already open right after the call, before settled runs the event
        // loop.
        QVERIFY(appRouter()->hasDialog(QStringLiteral("LoadingDialog")));
        QVERIFY(settled(*m_backend, 1));
        QCOMPARE(m_toasts->toasts(), shown);
        QCOMPARE(m_auth->signUpPager()->page(), page);
        if (page)
            QCOMPARE(m_auth->signUpPager()->lastDuration(), 900);
    }

    void codeCheckAnswers_data()
    {
        // The check reuses the create-user call: at 0.75 every otps message is shown as an error
        // whatever its own status, and the code is flagged; 0.9 moves to page 2; other statuses
        // and a failed request show nothing and stay on the page.
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QList<Toast>>("shown");
        QTest::addColumn<bool>("otpError");
        QTest::addColumn<int>("page");
        QTest::newRow("0.75, refused")
            << QByteArray(R"({"status":0.75,"otps":[{"status":0,"msg":"Invalid code"},{"status":1,"msg":"Try again"}]})")
            << toasts({{"Invalid code", ToastKind::error}, {"Try again", ToastKind::error}}) << true << 0;
        QTest::newRow("0.9, accepted") << QByteArray(R"({"status":0.9,"msg":"Verified"})") << QList<Toast>{} << false << 2;
        QTest::newRow("1, nothing") << QByteArray(R"({"status":1,"msg":"x"})") << QList<Toast>{} << false << 0;
        QTest::newRow("0, nothing") << QByteArray(R"({"status":0,"msg":"x"})") << QList<Toast>{} << false << 0;
        QTest::newRow("failed request, nothing") << QByteArray() << QList<Toast>{} << false << 0;
    }
    void codeCheckAnswers()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QList<Toast>, shown);
        QFETCH(bool, otpError);
        QFETCH(int, page);
        m_vm->onEmailFieldValueChange(kEmail);
        // openCodePage empties the entry before the digits are typed.
        m_vm->openCodePage();
        m_backend->answer(answer.isEmpty() ? Answer::json(500, kBackendFailure) : Answer::json(200, answer));
        // The sixth digit sends the check, 300 ms later.
        QSignalSpy keyboardBack(m_vm->emailOtpController(), &PinFieldController::focusRequested);
        m_vm->emailOtpController()->setText(QStringLiteral("123456"));
        // Nothing is sent when the entry fills; the request waits for the completion delay.
        QCOMPARE(m_backend->requestCount(), 0);
        QVERIFY(settled(*m_backend, 1));
        // A refused code is mended by keys: the cells take the keyboard back.
        QCOMPARE(keyboardBack.count(), otpError ? 1 : 0);
        const auto fields = m_backend->lastFields("staticCreateUser");
        // The fields are the address, then the code, and the last field also carries a 'target'
        // equal to the address.
        QCOMPARE(fields.size(), 2);
        QCOMPARE(fields.at(0).first, QStringLiteral("email_address"));
        QVERIFY(fields.at(1).second == Json("123456"));
        QVERIFY(m_backend->lastBody()["staticCreateUser"]["fields"].back()["target"] == Json(kEmail.toStdString()));
        QCOMPARE(m_toasts->toasts(), shown);
        QCOMPARE(m_vm->otpError(), otpError);
        QCOMPARE(m_auth->signUpPager()->page(), page);
        // The entry keeps its digits after every answer, so a refused code can be corrected in
        // place.
        QCOMPARE(m_vm->emailOtpController()->text(), QStringLiteral("123456"));
    }

    void aCorrectedCodeIsCheckedAgain()
    {
        m_vm->onEmailFieldValueChange(kEmail);
        m_vm->openCodePage();
        // Two answers are queued in order: the first refuses the code and the second accepts the
        // corrected one.
        m_backend->answer(R"({"status":0.75,"otps":[{"status":0,"msg":"Invalid code"}]})");
        m_backend->answer(R"({"status":0.9})");
        PinFieldController *code = m_vm->emailOtpController();
        code->setText(QStringLiteral("123456"));
        QVERIFY(settled(*m_backend, 1));
        QVERIFY(m_vm->otpError());
        // Clearing the flag leaves the digits untouched.
        m_vm->clearOtpError();
        QVERIFY(!m_vm->otpError());
        QCOMPARE(code->text(), QStringLiteral("123456"));
        // Going down to five digits makes the next sixth digit a fresh completion, which sends the
        // second check.
        code->setText(QStringLiteral("12345"));
        code->setText(QStringLiteral("123457"));
        QVERIFY(settled(*m_backend, 2));
        QCOMPARE(m_auth->signUpPager()->page(), 2);
        // A new opening of the page empties the entry.
        m_vm->openCodePage();
        QCOMPARE(code->text(), QString());
    }

    void goBackFromTheCodePageTakesHalfASecond()
    {
        // moveSignUp(1) puts the pager on the code page; going back returns to 0.
        m_auth->moveSignUp(1);
        m_vm->goBackFromCode();
        QCOMPARE(m_auth->signUpPager()->page(), 0);
        QCOMPARE(m_auth->signUpPager()->lastDuration(), 500);
    }

    void aBrokenRuleOrMismatchPostsNothing()
    {
        // A three-character password breaks the rules, and continuing flags the confirm field
        // although it was never edited.
        m_vm->passwordForm()->passwordEdited(QStringLiteral("123"));
        m_vm->continueWithPassword();
        QVERIFY(m_vm->passwordForm()->confirmPasswordError());
        m_vm->passwordForm()->passwordEdited(QStringLiteral("Passw0rd!"));
        m_vm->passwordForm()->confirmPasswordEdited(QStringLiteral("Passw0rd"));
        m_vm->continueWithPassword();
        // Every rule passes for 'Passw0rd!' and the rules come back as string flags, so only the
        // mismatch with 'Passw0rd' stops the post.
        QCOMPARE(m_vm->passwordForm()->passwordRules(), (QStringList{"true", "true", "true", "true"}));
        QVERIFY(m_vm->passwordForm()->confirmPasswordError());
        QCOMPARE(m_backend->inFlight(), 0);
        QCOMPARE(m_backend->requestCount(), 0);
    }

    void passwordStepAnswers_data()
    {
        // Password step: 1 moves to page 3; 0.75 returns to the code page (1) and shows every otps
        // message as an error; 0 shows the message; 0.9 stays silently; a failed request shows the
        // generic error.
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QList<Toast>>("shown");
        QTest::addColumn<int>("page");
        QTest::newRow("1, accepted") << QByteArray(R"({"status":1,"msg":"Created"})") << QList<Toast>{} << 3;
        QTest::newRow("0.75, the code again")
            << QByteArray(R"({"status":0.75,"otps":[{"status":1,"msg":"Code expired"},{"status":0,"msg":"Enter it again"}]})")
            << toasts({{"Code expired", ToastKind::error}, {"Enter it again", ToastKind::error}}) << 1;
        QTest::newRow("0, refused") << QByteArray(R"({"status":0,"msg":"Weak password"})")
                                    << toasts({{"Weak password", ToastKind::error}}) << 2;
        QTest::newRow("0.9, nothing") << QByteArray(R"({"status":0.9})") << QList<Toast>{} << 2;
        QTest::newRow("failed request") << QByteArray() << toasts({{"Something went wrong", ToastKind::error}}) << 2;
    }
    void passwordStepAnswers()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QList<Toast>, shown);
        QFETCH(int, page);
        // The test starts on the password page, so rows that stay expect page 2.
        m_auth->signUpPager()->jumpToPage(2);
        Utils::setCookie(QStringLiteral("cookie-1"));
        m_vm->passwordForm()->open();
        m_vm->passwordForm()->passwordEdited(QStringLiteral("Passw0rd!"));
        m_vm->passwordForm()->confirmPasswordEdited(QStringLiteral("Passw0rd!"));
        m_backend->answer(answer.isEmpty() ? Answer::json(500, kBackendFailure) : Answer::json(200, answer));
        m_vm->continueWithPassword();
        QVERIFY(settled(*m_backend, 1));
        // Unlike the code request, this one carries the cookie, under the name createUserCookie.
        QCOMPARE(m_backend->requests().last().header("Cookie"), QByteArray("createUserCookie=cookie-1"));
        const auto fields = m_backend->lastFields("staticCreateUser");
        QCOMPARE(fields.size(), 1);
        QCOMPARE(fields.first().first, QStringLiteral("password"));
        QVERIFY(fields.first().second == Json("Passw0rd!"));
        QCOMPARE(m_toasts->toasts(), shown);
        QCOMPARE(m_auth->signUpPager()->page(), page);
    }

    void aFirstPasscodeEntryMovesOnWithoutARequest()
    {
        m_auth->signUpPager()->jumpToPage(3);
        // This answer is for the automatic sign-in that opening the page sends; status 0 leaves
        // the pager where it is.
        m_backend->answer(R"({"status":0,"msg":"x"})");
        // The static opener returns the first entry's controller and hands the same one to the
        // auth view model.
        PinFieldController *first = RegisterViewModel::openCreatePasscodePage(m_vm, m_auth.get());
        QVERIFY(first);
        QCOMPARE(m_auth->passcodeController(), first);
        // The automatic sign-in goes out once the page has opened.
        QCOMPARE(m_backend->requestCount(), 0);
        QVERIFY(settled(*m_backend, 1));
        QVERIFY(m_backend->lastBody().contains("staticLoginUser"));
        // Only digits stay, so letters never complete the entry. The completion's
        // delay runs on a clock the test moves.
        ManualUiClock clock;
        first->setClock(&clock);
        first->setText(QStringLiteral("12ab56"));
        // '12ab56' filters to the four digits '1256', so no completion is scheduled and advancing
        // the clock leaves the pager on 3.
        QCOMPARE(first->text(), QStringLiteral("1256"));
        QCOMPARE(clock.pendingCount(), 0);
        clock.advance(10 * PinFieldController::completionDelayMs);
        QCOMPARE(m_auth->signUpPager()->page(), 3);
        first->setText(QStringLiteral("120056"));
        // Six digits schedule exactly one completion on the manual clock.
        QCOMPARE(clock.pendingCount(), 1);
        clock.advance(PinFieldController::completionDelayMs);
        // The page move is still animated, so the test retries with a timeout after the clock
        // fires.
        QTRY_COMPARE_WITH_TIMEOUT(m_auth->signUpPager()->page(), 4, 2000);
        QCOMPARE(m_auth->passcodeValue(), QStringLiteral("120056"));
        // Still one request: the passcode is kept on the auth view model and not posted.
        QCOMPARE(m_backend->requestCount(), 1);
        // Opening the page again gives an empty entry.
        RegisterViewModel::openCreatePasscodePage(nullptr, m_auth.get());
        QCOMPARE(m_auth->passcodeController()->text(), QString());
    }

    void automaticSignInAnswers_data()
    {
        // Sign-in: 0 shows a fixed credentials error instead of the server message; 1 shows the
        // message, updates the session (an answer without an account status leaves 'enabled') and
        // drops the registered view model; a deleted account, in any letter case, updates the
        // session silently and keeps the registration; 0.5 does nothing.
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QList<Toast>>("shown");
        QTest::addColumn<bool>("reset");
        QTest::addColumn<QString>("accountStatus");
        QTest::newRow("0") << QByteArray(R"({"status":0,"msg":"Wrong"})")
                           << toasts({{"Invalid Credentials!", ToastKind::error}}) << false << "";
        QTest::newRow("1") << QByteArray(R"({"status":1,"msg":"Login successful","session":{"profile":"Centralized"}})")
                           << toasts({{"Login successful", ToastKind::success}}) << true << "enabled";
        QTest::newRow("1, deleted")
            << QByteArray(R"({"status":1,"msg":"Login successful","session":{"account status":"DeLeTeD"}})")
            << QList<Toast>{} << false << "DeLeTeD";
        QTest::newRow("0.5") << QByteArray(R"({"status":0.5,"msg":"x"})") << QList<Toast>{} << false << "";
    }
    void automaticSignInAnswers()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QList<Toast>, shown);
        QFETCH(bool, reset);
        QFETCH(QString, accountStatus);
        m_vm->onEmailFieldValueChange(kEmail);
        m_vm->passwordForm()->passwordEdited(QStringLiteral("Passw0rd!"));
        // The QPointer becomes null when the locator deletes the instance.
        QPointer<RegisterViewModel> held(m_vm);
        // Whether the view model was still registered when the loading dialog closed.
        std::optional<bool> registeredAtClose;
        // Records the registration at the first stack change with the dialog gone; the expected
        // true shows the view model is dropped only after the dialog has closed.
        QMetaObject::Connection watch = connect(appRouter(), &AppRouter::stackChanged, this, [&] {
            if (!registeredAtClose && !appRouter()->hasDialog(QStringLiteral("LoadingDialog")))
                registeredAtClose = getItInstance().isRegistered<RegisterViewModel>();
        });
        SessionCubit *cubit = m_backend->app->sessionCubit();
        QSignalSpy sessionUpdates(cubit, &SessionCubit::stateChanged);
        m_backend->answer(Answer::json(200, answer));
        m_vm->login();
        QVERIFY(settled(*m_backend, 1));
        // Disconnected because the lambda captures locals by reference and must not run after this
        // test returns.
        disconnect(watch);
        const auto fields = m_backend->lastFields("staticLoginUser");
        // The sign-in sends the address and the password entered in the password form, in that
        // order.
        QCOMPARE(fields.size(), 2);
        QVERIFY(fields.at(0).second == Json(kEmail.toStdString()));
        QVERIFY(fields.at(1).second == Json("Passw0rd!"));
        QCOMPARE(m_toasts->toasts(), shown);
        QCOMPARE(getItInstance().isRegistered<RegisterViewModel>(), !reset);
        QCOMPARE(sessionUpdates.count(), accountStatus.isEmpty() ? 0 : 1);
        if (!accountStatus.isEmpty())
            QCOMPARE(cubit->session().accountStatus, std::optional<QString>(accountStatus));
        QVERIFY(!appRouter()->hasDialog(QStringLiteral("LoadingDialog")));
        // For every row the pager stays on page 0, where it started.
        QCOMPARE(m_auth->signUpPager()->page(), 0);
        QCOMPARE(registeredAtClose, std::optional<bool>(true));
        if (reset) {
            // The instance goes once the event loop turns; an open page keeps it until then.
            QTRY_VERIFY(held.isNull());
        }
    }

    // The repeat page holds the registered view model and opens its second entry
    // empty; a view model dropped under it is followed, once the drop is over, by
    // the fresh one registered for the same pager, its entry empty too.
    void theRepeatPageTakesTheFreshViewModelAfterADrop()
    {
        // Filled first, so it shows that attaching the state empties the second entry.
        m_vm->confirmPasscodeController()->setText(QStringLiteral("12"));
        RepeatPasscodeState state;
        state.setAuthViewModel(m_auth.get());
        QSignalSpy changed(&state, &RepeatPasscodeState::viewModelChanged);
        QVERIFY(!state.viewModel());
        // componentComplete is what looks the view model up; before it the state holds none.
        state.componentComplete();
        QCOMPARE(state.viewModel(), m_vm);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(m_vm->confirmPasscodeController()->text(), QString());

        // Deleting the instance directly simulates the drop: the state clears at once and picks up
        // a replacement only after the event loop turns.
        delete m_vm;
        m_vm = nullptr;
        QVERIFY(!state.viewModel());
        QCOMPARE(changed.count(), 2);
        QTRY_VERIFY(state.viewModel());
        // The signal count runs 1 on attach, 2 on the drop and 3 on the replacement.
        QCOMPARE(changed.count(), 3);
        m_vm = state.viewModel();
        // The replacement is the locator's registered instance, built with the same auth view
        // model.
        QCOMPARE(getItInstance().get<RegisterViewModel>(), m_vm);
        QCOMPARE(m_vm->authViewModel(), m_auth.get());
        QCOMPARE(m_vm->confirmPasscodeController()->text(), QString());
    }

    void aMismatchShowsTheMessageAndPostsNothing()
    {
        // The first entry's value is set directly; the repeat entry is compared against it.
        m_auth->setPasscodeValue(QStringLiteral("123456"));
        m_vm->openRepeatPasscodePage();
        QSignalSpy refocused(m_vm->confirmPasscodeController(), &PinFieldController::focusRequested);
        m_vm->confirmPasscodeController()->setText(QStringLiteral("123457"));
        // The comparison runs after the completion delay, so the test retries with a timeout.
        QTRY_VERIFY_WITH_TIMEOUT(m_vm->passcodeMismatch(), 2000);
        QCOMPARE(m_backend->requestCount(), 0);
        // A mismatch posts nothing and keeps the wrong digits in place.
        QCOMPARE(m_vm->confirmPasscodeController()->text(), QStringLiteral("123457"));
        // The field takes the keyboard back, to be corrected at once.
        QCOMPARE(refocused.count(), 1);
        // Correcting one digit compares again and registers; the message stays.
        m_backend->answer(R"({"status":0,"msg":"x"})");
        m_vm->confirmPasscodeController()->setText(QStringLiteral("12345"));
        m_vm->confirmPasscodeController()->setText(QStringLiteral("123456"));
        QVERIFY(settled(*m_backend, 1));
        // Matching digits send the update call even though the mismatch flag is still set.
        QVERIFY(m_backend->lastBody().contains("staticUpdateUser"));
        QVERIFY(m_vm->passcodeMismatch());
    }

    void passcodeRegistrationAnswers_data()
    {
        // Registration: 1 moves to page 5 and stores the credentials; 0 shows the message and
        // stays on 4; 0.5 stays silently; a failed request shows its own fixed error text, not the
        // generic one.
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QList<Toast>>("shown");
        QTest::addColumn<int>("page");
        QTest::newRow("1") << QByteArray(R"({"status":1,"msg":"Saved","session":{"profile":"Centralized"}})")
                           << QList<Toast>{} << 5;
        QTest::newRow("0") << QByteArray(R"({"status":0,"msg":"Could not save"})")
                           << toasts({{"Could not save", ToastKind::error}}) << 4;
        QTest::newRow("0.5") << QByteArray(R"({"status":0.5})") << QList<Toast>{} << 4;
        QTest::newRow("failed request") << QByteArray()
                                        << toasts({{"Error occured biometrics enable", ToastKind::error}}) << 4;
    }
    void passcodeRegistrationAnswers()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QList<Toast>, shown);
        QFETCH(int, page);
        // Removed first so that the later check for 'passcode' cannot pass on a value left by an
        // earlier row.
        PreferenceStore::remove(QStringLiteral("biometrics_type"));
        m_auth->signUpPager()->jumpToPage(4);
        // The first entry runs on the real completion timer, so its value is awaited with a
        // timeout.
        PinFieldController *first = RegisterViewModel::openCreatePasscodePage(nullptr, m_auth.get());
        first->setText(QStringLiteral("135790"));
        QTRY_COMPARE_WITH_TIMEOUT(m_auth->passcodeValue(), QStringLiteral("135790"), 2000);
        m_vm->openRepeatPasscodePage();
        m_backend->answer(answer.isEmpty() ? Answer::json(500, kBackendFailure) : Answer::json(200, answer));
        m_vm->confirmPasscodeController()->setText(QStringLiteral("135790"));
        QVERIFY(settled(*m_backend, 1));
        const auto fields = m_backend->lastFields("staticUpdateUser");
        QCOMPARE(fields.size(), 2);
        QCOMPARE(fields.at(0).first, QStringLiteral("passcode"));
        QVERIFY(fields.at(0).second == Json("135790"));
        QCOMPARE(fields.at(1).first, QStringLiteral("device_id"));
        const QString deviceId = Utils::getDeviceId();
        // The device id is sent as a JSON null when the platform reports none.
        QVERIFY(fields.at(1).second == (deviceId.isEmpty() ? Json() : Json(deviceId.toStdString())));
        // The biometrics type is written to preferences for every row, whatever the answer.
        QCOMPARE(PreferenceStore::getString(QStringLiteral("biometrics_type")), QStringLiteral("passcode"));
        QCOMPARE(m_toasts->toasts(), shown);
        QCOMPARE(m_auth->signUpPager()->page(), page);
        const std::optional<QString> stored = StoredSecrets::storedCredentials();
        // Credentials are stored only on success, and the record holds the passcode, 'centralized'
        // for the answer's 'Centralized' profile, and the biometrics type.
        if (page == 5) {
            QVERIFY(stored);
            const auto record = Utils::CredentialsRecord::decodeStored(*stored);
            QVERIFY(record);
            QCOMPARE(record->value, QStringLiteral("135790"));
            QCOMPARE(record->walletType, QStringLiteral("centralized"));
            QCOMPARE(record->biometricsType, QStringLiteral("passcode"));
        } else {
            QVERIFY(!stored);
        }
    }
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    TestRegisterViewModel test;
    // qExec runs initTestCase once, then each test and each data row between init and cleanup, in
    // declaration order.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_register_view_model.moc"
