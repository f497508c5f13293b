/*
 * Tests UsernameClaimViewModel in its "create" and "update" modes against a CannedBackend. make
 * moves the view model's own Debouncer onto m_clock, so the availability check fires only when the
 * test advances that clock. Replies are queued with answer before the request they serve, and
 * ToastLog collects the toasts. The cases cover the whitespace filter and its caret fix-up, the
 * delayed check and its length rule, suggestions for a taken name, late answers after emptying the
 * field, the claim button's rules and request, claim answers with their pager and dialog effects,
 * texts looked up at construction, and teardown of a waiting check.
 */
#include "../../auth/canned_backend.h"

#include "bloc/session_cubit.h"
#include "data/models/session.h"
#include "lang/localization.h"
#include "presentation/screens/auth/auth_view_model.h"
#include "presentation/screens/dashboard/claim_username/username_claim_view_model.h"
#include "utilities/debouncer.h"
#include "utilities/ui_clock.h"

#include <QGuiApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QStandardPaths>

using namespace CannedTest;
using Json = nlohmann::ordered_json;

namespace {
// Canned userNameExists replies: status 1 is read as Available and status 0 as Taken.
const QByteArray kFree = R"({"status":1,"username":"x"})";
const QByteArray kTaken = R"({"status":0,"username":"x"})";
} // namespace

// The user-name claim in both modes: the input filter, the debounced check, the
// suggestions, the claim button's rules and the claim's answers.
class TestUsernameClaimViewModel : public QObject {
    Q_OBJECT

    std::unique_ptr<CannedBackend> m_backend;
    std::unique_ptr<ToastLog> m_toasts;
    std::unique_ptr<AuthViewModel> m_auth;

    // The check's delay runs on this clock; the tests move it.
    ManualUiClock m_clock;

    // Defaults to "create". If the view model has no Debouncer child, it keeps whatever clock it
    // had.
    std::unique_ptr<UsernameClaimViewModel> make(const QString &mode = QStringLiteral("create"))
    {
        auto vm = std::make_unique<UsernameClaimViewModel>(m_auth.get(), m_backend->app->repository(), mode);
        // Swapped right after construction, before any edit could start a delay on another clock.
        if (auto *delay = vm->findChild<Debouncer *>())
            delay->setClock(&m_clock);
        return vm;
    }

    // The check's delay passes without another edit.
    void delayPasses() { m_clock.advance(UsernameClaimViewModel::debounceMs); }

    // Puts the caret at the end of the text, as typing does.
    static void type(UsernameClaimViewModel &vm, const QString &text) { vm.usernameEdited(text, int(text.size())); }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // Makes pager moves 100 times faster for the claim tests that move the sign-up pager; it
        // stays set for the whole run.
        PageController::setDurationScale(0.01);
    }

    void init()
    {
        m_backend = std::make_unique<CannedBackend>();
        m_toasts = std::make_unique<ToastLog>();
        m_auth = std::make_unique<AuthViewModel>();
        // Reset in both init and cleanup, because some tests switch to ru_RU and the chosen locale
        // outlives a test.
        Localization::setCurrentLocale(QStringLiteral("en_US"));
    }

    void cleanup()
    {
        m_backend.reset();
        m_toasts.reset();
        m_auth.reset();
        Localization::setCurrentLocale(QStringLiteral("en_US"));
    }

    void createModeStartsEmpty()
    {
        auto vm = make();
        QVERIFY(vm->isCreateMode());
        QVERIFY(vm->usernameIsEmpty());
        QCOMPARE(vm->suffixText(), QStringLiteral("Username.korvalent"));
        QCOMPARE(vm->availabilityText(), QString());
        QVERIFY(vm->suggestions().isEmpty());
        type(*vm, QStringLiteral("a"));
        QCOMPARE(vm->suffixText(), QStringLiteral(".korvalent"));
    }

    void whitespaceIsDroppedFromEveryEdit_data()
    {
        QTest::addColumn<QString>("edited");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<int>("keptCaret");
        // The blank sat before the caret, so the caret moves back by one, from 3 to 2.
        QTest::newRow("a typed blank") << "ab " << 3 << "ab" << 2;
        QTest::newRow("a pasted name with a blank") << "john doe" << 8 << "johndoe" << 7;
        // The caret at 4 sits before "c", with the tab and the first line break before it. Two
        // characters removed there move it to 2.
        QTest::newRow("tab and line breaks") << "a\tb\nc\r\nd" << 4 << "abcd" << 2;
        // Ten characters, five of them blanks counted by the filter (including U+FEFF), so the
        // caret moves from 10 to 5.
        QTest::newRow("unicode spaces") << QString::fromUtf16(u"a\u00A0b\u2003c\u3000d\u2028e\uFEFF") << 10 << "abcde" << 5;
        // Only blanks before the caret shift it: the one blank here moves 2 to 1.
        QTest::newRow("a blank before the caret only") << "a bcd" << 2 << "abcd" << 1;
    }
    void whitespaceIsDroppedFromEveryEdit()
    {
        QFETCH(QString, edited);
        QFETCH(int, caret);
        QFETCH(QString, kept);
        QFETCH(int, keptCaret);
        auto vm = make();
        QSignalSpy replaced(vm.get(), &UsernameClaimViewModel::usernameReplaced);
        vm->usernameEdited(edited, caret);
        QCOMPARE(vm->username(), kept);
        QCOMPARE(replaced.count(), 1);
        QCOMPARE(replaced.first().at(0).toString(), kept);
        QCOMPARE(replaced.first().at(1).toInt(), keptCaret);
    }

    void nothingElseIsFiltered()
    {
        auto vm = make();
        QSignalSpy replaced(vm.get(), &UsernameClaimViewModel::usernameReplaced);
        // Hyphen, underscore, dot, the zero-width space, an accented letter and an emoji all pass
        // the filter.
        const QString odd = QString::fromUtf16(u"Ab-_.\u200B\u00E9\U0001F600");
        type(*vm, odd);
        QCOMPARE(vm->username(), odd);
        // An edit the filter leaves unchanged does not emit usernameReplaced.
        QCOMPARE(replaced.count(), 0);
    }

    void theCheckWaits300MillisecondsAfterTheLastLongEnoughEdit()
    {
        auto vm = make();
        QSignalSpy sent(vm.get(), &UsernameClaimViewModel::checkSent);
        // Three characters is too short, so no check starts waiting.
        type(*vm, QStringLiteral("abc"));
        QVERIFY(!vm->checkPending());
        QCOMPARE(m_backend->inFlight(), 0);
        QCOMPARE(sent.count(), 0);
        m_backend->answer(kFree);
        type(*vm, QStringLiteral("abcd"));
        m_clock.advance(150);
        // Sent 150 ms after the previous edit, which restarts the delay. The check therefore falls
        // due 300 ms after this edit, not after the first one.
        type(*vm, QStringLiteral("abcde"));
        m_clock.advance(UsernameClaimViewModel::debounceMs - 1);
        QCOMPARE(sent.count(), 0);
        QCOMPARE(m_backend->inFlight(), 0);
        // The check fires at exactly the full delay after the last edit, and carries that edit's
        // text.
        m_clock.advance(1);
        QCOMPARE(sent.count(), 1);
        QCOMPARE(sent.first().first().toString(), QStringLiteral("abcde"));
        QSignalSpy answered(vm.get(), &UsernameClaimViewModel::checkAnswered);
        QVERIFY(answered.wait(2000));
        QCOMPARE(vm->availabilityStatus(), int(UsernameClaimViewModel::Available));
        QCOMPARE(vm->availabilityText(), QString::fromUtf8("✔ Username available"));
        QCOMPARE(vm->availabilityColor(), QColor(0x10, 0xB9, 0x81));
        const Json body = m_backend->lastBody();
        QVERIFY(body.contains("userNameExists"));
        QVERIFY(body.dump().find("abcde") != std::string::npos);
    }

    void aShorterEditDoesNotStopAWaitingCheck()
    {
        auto vm = make();
        QSignalSpy sent(vm.get(), &UsernameClaimViewModel::checkSent);
        QSignalSpy answered(vm.get(), &UsernameClaimViewModel::checkAnswered);
        m_backend->answer(kFree);
        // "abcd" starts the delay, and the shorter "abc" does not cancel it. The check then sends
        // the text as it stands when the delay ends.
        type(*vm, QStringLiteral("abcd"));
        type(*vm, QStringLiteral("abc"));
        delayPasses();
        QCOMPARE(sent.count(), 1);
        QCOMPARE(sent.first().first().toString(), QStringLiteral("abc"));
        QVERIFY(answered.wait(2000));
        QCOMPARE(vm->availabilityStatus(), int(UsernameClaimViewModel::Available));
        // The button still refuses the short name.
        vm->claimTapped();
        QCOMPARE(m_toasts->toasts(), (QList<Toast>{{QStringLiteral("Username should be at least 4 characters"), ToastKind::error}}));
        QCOMPARE(m_backend->requestCount(), 1);
    }

    void aTakenNameOffersTwoOthers_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("taken") << kTaken;
        // A failed request is treated like a taken name, including the suggestions.
        QTest::newRow("failed request") << QByteArray();
    }
    void aTakenNameOffersTwoOthers()
    {
        QFETCH(QByteArray, answer);
        auto vm = make();
        QSignalSpy answered(vm.get(), &UsernameClaimViewModel::checkAnswered);
        m_backend->answer(answer.isEmpty() ? Answer::json(500, kBackendFailure) : Answer::json(200, answer));
        type(*vm, QStringLiteral("alice"));
        delayPasses();
        QVERIFY(answered.wait(2000));
        QCOMPARE(vm->availabilityStatus(), int(UsernameClaimViewModel::Taken));
        QCOMPARE(vm->availabilityText(), QStringLiteral("x This username is already taken"));
        QCOMPARE(vm->availabilityColor(), QColor(0xEF, 0x44, 0x44));
        // Suggestions append "12" and "ab" to the checked name: "alice" gives alice12 and aliceab.
        QCOMPARE(vm->suggestions(), (QStringList{"alice12", "aliceab"}));

        // A tap on a suggestion: into the field, the line emptied, its check at once.
        QSignalSpy sent(vm.get(), &UsernameClaimViewModel::checkSent);
        QSignalSpy replaced(vm.get(), &UsernameClaimViewModel::usernameReplaced);
        m_backend->answer(kFree);
        // A suggestion is checked at once, without the delay: the clock is not advanced before the
        // send is counted.
        vm->suggestionTapped(QStringLiteral("alice12"));
        QCOMPARE(sent.count(), 1);
        QCOMPARE(sent.first().first().toString(), QStringLiteral("alice12"));
        QCOMPARE(replaced.count(), 1);
        QCOMPARE(vm->username(), QStringLiteral("alice12"));
        // Status and text are cleared while the suggestion's check is out.
        QCOMPARE(vm->availabilityStatus(), int(UsernameClaimViewModel::None));
        QCOMPARE(vm->availabilityText(), QString());
        QVERIFY(!vm->usernameIsEmpty());
        QVERIFY(answered.wait(2000));
        QCOMPARE(vm->availabilityStatus(), int(UsernameClaimViewModel::Available));
        QVERIFY(vm->suggestions().isEmpty());
    }

    void suggestionsFollowTheTextAtTheAnswer()
    {
        auto vm = make();
        QSignalSpy answered(vm.get(), &UsernameClaimViewModel::checkAnswered);
        m_backend->answer(kTaken);
        type(*vm, QStringLiteral("bobby"));
        QSignalSpy sent(vm.get(), &UsernameClaimViewModel::checkSent);
        delayPasses();
        QCOMPARE(sent.count(), 1);
        // Edited after the check for "bobby" was sent. The suggestions are built from "bob", the
        // text standing when the answer comes.
        type(*vm, QStringLiteral("bob"));
        QVERIFY(answered.wait(2000));
        QCOMPARE(vm->suggestions(), (QStringList{"bob12", "bobab"}));
        QCOMPARE(vm->availabilityStatus(), int(UsernameClaimViewModel::Taken));
    }

    void emptyingClearsAtOnceAndLateAnswersChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("free") << kFree;
        QTest::newRow("taken") << kTaken;
    }
    void emptyingClearsAtOnceAndLateAnswersChangeNothing()
    {
        QFETCH(QByteArray, answer);
        auto vm = make();
        QSignalSpy answered(vm.get(), &UsernameClaimViewModel::checkAnswered);
        m_backend->answer(kTaken);
        type(*vm, QStringLiteral("carol"));
        delayPasses();
        QVERIFY(answered.wait(2000));
        QCOMPARE(vm->suggestions().size(), 2);
        // Queued for the suggestion's check, which is sent at the tap and answered after the field
        // is emptied.
        m_backend->answer(Answer::json(200, answer));
        vm->suggestionTapped(QStringLiteral("carol12"));
        // Emptying the field clears status, suffix and suggestions at once, without waiting for
        // anything.
        type(*vm, QString());
        QVERIFY(vm->usernameIsEmpty());
        QCOMPARE(vm->suffixText(), QStringLiteral("Username.korvalent"));
        QCOMPARE(vm->availabilityStatus(), int(UsernameClaimViewModel::None));
        QVERIFY(vm->suggestions().isEmpty());
        // The late answer, free or taken, leaves the emptied state as it is.
        QVERIFY(answered.wait(2000));
        QCOMPARE(vm->availabilityStatus(), int(UsernameClaimViewModel::None));
        QVERIFY(vm->suggestions().isEmpty());
    }

    void theClaimButtonsRules_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("check");
        QTest::addColumn<QList<Toast>>("shown");
        QTest::addColumn<bool>("claims");
        QTest::newRow("too short") << "abc" << QByteArray()
                                   << QList<Toast>{{QStringLiteral("Username should be at least 4 characters"), ToastKind::error}}
                                   << false;
        QTest::newRow("available") << "dave" << kFree << QList<Toast>{} << true;
        QTest::newRow("taken") << "dave" << kTaken
                               << QList<Toast>{{QStringLiteral("Username is not available"), ToastKind::error}} << false;
        // A long-enough name whose check has not answered cannot be claimed, and no toast says
        // why.
        QTest::newRow("no answer yet") << "dave" << QByteArray() << QList<Toast>{} << false;
    }
    void theClaimButtonsRules()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, check);
        QFETCH(QList<Toast>, shown);
        QFETCH(bool, claims);
        auto vm = make();
        QSignalSpy answered(vm.get(), &UsernameClaimViewModel::checkAnswered);
        type(*vm, name);
        if (!check.isEmpty()) {
            m_backend->answer(Answer::json(200, check));
            delayPasses();
            QVERIFY(answered.wait(2000));
        }
        // Counted after the check, so only requests caused by the tap are compared.
        const int before = m_backend->requestCount();
        m_backend->answer(R"({"status":0,"msg":"stop"})");
        vm->claimTapped();
        if (claims) {
            QVERIFY(settled(*m_backend, before + 1));
            QVERIFY(m_backend->lastBody().contains("staticUpdateUser"));
            const auto fields = m_backend->lastFields("staticUpdateUser");
            QCOMPARE(fields.size(), 1);
            QCOMPARE(fields.first().first, QStringLiteral("user_name"));
            QVERIFY(fields.first().second == Json(name.toStdString()));
            // Rows that claim see the canned refusal's toast instead of the row's own list.
            shown = {{QStringLiteral("Stop"), ToastKind::error}};
        } else {
            QCOMPARE(m_backend->inFlight(), 0);
            QCOMPARE(m_backend->requestCount(), before);
        }
        QCOMPARE(m_toasts->toasts(), shown);
    }

    void claimAnswers_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QList<Toast>>("shown");
        QTest::addColumn<bool>("claimed");
        // A successful reply carries the new session, which is why the session cubit updates once.
        const QByteArray ok = R"({"status":1,"msg":"ok","session":{"details":{"user_name":{"type":"username","value":"erin"}}}})";
        QTest::newRow("create, 1") << "create" << ok << QList<Toast>{} << true;
        QTest::newRow("update, 1") << "update" << ok << QList<Toast>{} << true;
        // The backend's message as it came, even when it is a catalogue key.
        QTest::newRow("create, 0") << "create" << QByteArray(R"({"status":0,"msg":"Cancel"})")
                                   << QList<Toast>{{QStringLiteral("Cancel"), ToastKind::error}} << false;
        QTest::newRow("update, 0 without message") << "update" << QByteArray(R"({"status":0})")
                                                   << QList<Toast>{{QString(), ToastKind::error}} << false;
        // Status 0.5 is neither a success nor a shown failure: no toast and no session update.
        QTest::newRow("create, 0.5") << "create" << QByteArray(R"({"status":0.5,"msg":"x"})") << QList<Toast>{} << false;
        QTest::newRow("create, failed request") << "create" << QByteArray()
                                                << QList<Toast>{{QStringLiteral("Error occured username"), ToastKind::error}}
                                                << false;
    }
    void claimAnswers()
    {
        QFETCH(QString, mode);
        QFETCH(QByteArray, answer);
        QFETCH(QList<Toast>, shown);
        QFETCH(bool, claimed);
        // Under ru_RU the expected toasts remain the backend's message or the untranslated key.
        Localization::setCurrentLocale(QStringLiteral("ru_RU"));
        appRouter()->replace(AppRouter::AuthRoute);
        // Starts on page 5, so a successful create can be seen moving the pager to page 6.
        m_auth->signUpPager()->jumpToPage(5);
        auto vm = make(mode);
        // The handle goes to the view model only in update mode, so only an update can close this
        // dialog.
        const int dialog = appRouter()->showDialog(UsernameClaimViewModel::dialogSource());
        if (mode == QLatin1String("update"))
            vm->setDialogHandle(dialog);
        QSignalSpy answered(vm.get(), &UsernameClaimViewModel::checkAnswered);
        m_backend->answer(kFree);
        type(*vm, QStringLiteral("erin"));
        delayPasses();
        QVERIFY(answered.wait(2000));
        SessionCubit *cubit = m_backend->app->sessionCubit();
        QSignalSpy sessionUpdates(cubit, &SessionCubit::stateChanged);
        QSignalSpy finished(vm.get(), &UsernameClaimViewModel::claimFinished);
        m_backend->answer(answer.isEmpty() ? Answer::json(500, kBackendFailure) : Answer::json(200, answer));
        vm->claimTapped();
        // The loading dialog is open as soon as the tap returns, before the answer comes.
        QVERIFY(appRouter()->hasDialog(QStringLiteral("LoadingDialog")));
        QVERIFY(finished.wait(2000));
        QVERIFY(!appRouter()->hasDialog(QStringLiteral("LoadingDialog")));
        QCOMPARE(m_toasts->toasts(), shown);
        QCOMPARE(sessionUpdates.count(), claimed ? 1 : 0);
        const bool update = mode == QLatin1String("update");
        // The dialog closes only after a successful update; a create leaves it and moves the pager
        // instead.
        QCOMPARE(appRouter()->isOpen(dialog), !(claimed && update));
        QCOMPARE(m_auth->signUpPager()->page(), claimed && !update ? 6 : 5);
        if (claimed && !update)
            QCOMPARE(m_auth->signUpPager()->lastDuration(), 900);
        if (!claimed) {
            // Everything stays, so a second tap claims again.
            QCOMPARE(vm->username(), QStringLiteral("erin"));
            QCOMPARE(vm->availabilityStatus(), int(UsernameClaimViewModel::Available));
        }
    }

    void updateModeOpensWithTheCurrentName()
    {
        Session session = *Session::fromJson(Json::parse(R"({"details":{"user_name":{"type":"username","value":"frank"}}})"));
        m_backend->app->sessionCubit()->onUpdateSession(session);
        auto vm = make(QStringLiteral("update"));
        QVERIFY(!vm->isCreateMode());
        QCOMPARE(vm->username(), QStringLiteral("frank"));
        QVERIFY(!vm->usernameIsEmpty());
        QCOMPARE(vm->suffixText(), QStringLiteral(".korvalent"));
        QCOMPARE(vm->availabilityText(), QString());
        QVERIFY(!vm->checkPending());
        // In update mode the prefilled name, never checked, is not sent, and no toast is shown.
        vm->claimTapped();
        QCOMPARE(m_backend->inFlight(), 0);
        QCOMPARE(m_backend->requestCount(), 0);
        QVERIFY(m_toasts->toasts().isEmpty());
        // Cancel closes the dialog without a request.
        const int dialog = appRouter()->showDialog(UsernameClaimViewModel::dialogSource());
        vm->setDialogHandle(dialog);
        vm->cancel();
        QVERIFY(!appRouter()->isOpen(dialog));
        QCOMPARE(m_backend->requestCount(), 0);
    }

    void updateModeWithoutANameOpensEmpty()
    {
        m_backend->app->sessionCubit()->onUpdateSession(Session{});
        auto vm = make(QStringLiteral("update"));
        QCOMPARE(vm->username(), QString());
        // In update mode an empty name still does not count as empty.
        QVERIFY(!vm->usernameIsEmpty());
    }

    void theStatusTextsAreLookedUpOnceWhenMade()
    {
        auto english = make();
        // The second view model is made under ru_RU, so it looks up its texts in that locale.
        Localization::setCurrentLocale(QStringLiteral("ru_RU"));
        auto russian = make();
        QSignalSpy answered(english.get(), &UsernameClaimViewModel::checkAnswered);
        m_backend->answer(kTaken);
        type(*english, QStringLiteral("gina"));
        delayPasses();
        QVERIFY(answered.wait(2000));
        QCOMPARE(english->availabilityText(), QStringLiteral("x This username is already taken"));
        QCOMPARE(russian->availabilityText(), QString());
        // The catalogue does translate this text, so the English result above shows the lookup
        // happened when the view model was made, not at the answer.
        QVERIFY(Localization::i18n(QStringLiteral("x This username is already taken"))
                != QStringLiteral("x This username is already taken"));
    }

    void goingAwayDropsAWaitingCheck()
    {
        auto vm = make();
        type(*vm, QStringLiteral("henry"));
        // "henry" is long enough, so its check is waiting on m_clock.
        QVERIFY(vm->checkPending());
        // The delay that would send the check is the view model's own, and goes with it.
        QPointer<Debouncer> delay = vm->findChild<Debouncer *>();
        QVERIFY(delay);
        vm.reset();
        QVERIFY(delay.isNull());
        // Destroying the Debouncer with the view model also takes its pending wait off the clock,
        // so nothing is ever sent.
        QCOMPARE(m_clock.pendingCount(), 0);
        QCOMPARE(m_backend->inFlight(), 0);
        QCOMPARE(m_backend->requestCount(), 0);
    }
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    TestUsernameClaimViewModel test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_username_claim_view_model.moc"
