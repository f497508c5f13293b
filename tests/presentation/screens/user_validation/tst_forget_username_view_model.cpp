/*
 * Tests ClaimUsernameViewModel against an in-process backend double, following what the screen
 * shows as a user name is typed, checked and claimed. Each test starts from a reset client signed
 * in on the double as kNoPass, on the forget-user-name route. It also gets a fresh view model and
 * a toast observer that copies every toast text into m_toasts. cleanup undoes these in reverse and
 * restores the default catalogue and the en_US locale. Edits go through usernameEdited, the
 * debounced userNameExists requests are counted on the double, and answers are awaited through
 * availabilityStatusChanged. claimTapped is judged by the route it leaves and the toasts it
 * raises.
 */
#include "../front_door_fixture.h"

#include "bloc/session_cubit.h"
#include "presentation/screens/user_validation/forget_username_view_model.h"
#include "utilities/debouncer.h"
#include "utilities/toasts.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QStandardPaths>

using namespace FrontDoorTest;
using UserValidation::ClaimUsernameViewModel;

// The missing-user-name page: typing, the check 300 ms after a pause, the names
// offered for a taken one, the suffix and the claim.
class TestForgetUsernameViewModel : public QObject {
    Q_OBJECT

    int checks() const { return m_backend->double_.requestCount(QStringLiteral("userNameExists")); }

    // Waits for the answer of the check in flight to be applied.
    static void awaitAnswer(QSignalSpy &availability)
    {
        // Three seconds covers the 300 ms pause plus the round trip to the double. QVERIFY returns
        // only from this helper, so after a timeout the failure is recorded and the calling test
        // goes on.
        QVERIFY(availability.wait(3000));
    }

private slots:
    void init()
    {
        // Leftover client state from the previous test is cleared before a new backend is built on
        // top of it.
        resetClientState();
        m_backend = std::make_unique<Backend>();
        // The session is signed in on the double before the view model exists, so its repository
        // starts with a live session.
        signedInAs(m_backend->double_, kNoPass, QStringLiteral("246810"));
        appRouter()->replace(AppRouter::UserForgetUsermameRoute);
        // A new view model for each test, so a pending debounce, suggestions or a status never
        // carry over.
        m_vm = std::make_unique<ClaimUsernameViewModel>(m_backend->app->repository());
        // Clearing the flag is why opensWithTheSuffixAfterTheEmptyField expects the bare suffix
        // rather than the placeholder, even though the field is still blank.
        m_vm->setUsernameIsEmpty(false);
        m_toasts.clear();
        // Texts are appended in the order raised, so tests compare the exact sequence; the
        // duration argument is ignored.
        Toasts::setObserver([this](const QString &m, int) { m_toasts << m; });
    }

    void cleanup()
    {
        // The observer captures this, so it is removed before anything else is torn down.
        Toasts::setObserver(nullptr);
        // The view model goes before the backend whose repository it was built from.
        m_vm.reset();
        resetClientState();
        m_backend.reset();
        // Undoes what aRefusedClaimShowsTheBackendsOwnWords sets, so later tests read the built-in
        // English texts.
        Localization::replaceCatalogueForTesting(nullptr);
        Localization::setCurrentLocale(QStringLiteral("en_US"));
    }

    void opensWithTheSuffixAfterTheEmptyField()
    {
        QCOMPARE(m_vm->username(), QString());
        QCOMPARE(m_vm->suffixText(), QStringLiteral(".korvalent"));
        QCOMPARE(m_vm->availabilityText(), QString());
    }

    void whitespaceNeverReachesTheField()
    {
        QSignalSpy replaced(m_vm.get(), &ClaimUsernameViewModel::usernameReplaced);
        // The blank and the tab are dropped. The caret given as 3 sits after "my " and comes back
        // as 2, because one removed blank was before it.
        m_vm->usernameEdited(QStringLiteral("my name\t"), 3);
        QCOMPARE(m_vm->username(), QStringLiteral("myname"));
        // Called with no caret; the signal below carries 6, the length of the cleaned text.
        m_vm->usernameEdited(QStringLiteral("myname "));
        QCOMPARE(m_vm->username(), QStringLiteral("myname"));
        // The field is told each time, so that the blank it holds goes away and the
        // caret stays where it was typed.
        QCOMPARE(replaced.count(), 2);
        QCOMPARE(replaced.at(0), (QVariantList{QStringLiteral("myname"), 2}));
        QCOMPARE(replaced.at(1), (QVariantList{QStringLiteral("myname"), 6}));
    }

    void theCheckWaits300MillisecondsAfterTheLastChange()
    {
        QCOMPARE(m_vm->debouncer()->milliseconds(), 300);
        // Four characters are enough to arm the debouncer.
        m_vm->usernameEdited(QStringLiteral("fres"));
        QVERIFY(m_vm->debouncer()->isPending());
        QElapsedTimer sinceLastChange;
        // The second edit restarts the wait, so the elapsed time is measured from it, not from the
        // first edit.
        m_vm->usernameEdited(QStringLiteral("fresh"));
        sinceLastChange.start();
        QCOMPARE(checks(), 0);
        QSignalSpy availability(m_vm.get(), &ClaimUsernameViewModel::availabilityStatusChanged);
        QSignalSpy received(&m_backend->double_, &BackendDouble::requestReceived);
        QVERIFY(received.wait(2000));
        // One millisecond of slack for timer granularity; on failure the message prints the
        // measured time.
        QVERIFY2(sinceLastChange.elapsed() >= 299, qPrintable(QString::number(sinceLastChange.elapsed())));
        awaitAnswer(availability);
        QCOMPARE(checks(), 1);
        // The body nests the name under the operation's own key, and it carries the last edit, not
        // the first.
        const Json sent = m_backend->double_.lastRequest(QStringLiteral("userNameExists"))->json();
        QCOMPARE(QString::fromStdString(sent["userNameExists"]["username"].get<std::string>()), QStringLiteral("fresh"));
        // Across these tests 1 reads as available, 2 as taken and 0 as no answer yet.
        QCOMPARE(m_vm->availabilityStatus(), 1);
        QCOMPARE(m_vm->availabilityText(), QStringLiteral("✔ Username available"));
        QCOMPARE(m_vm->availabilityColor(), QColor(0x10, 0xB9, 0x81));
    }

    void shortNamesAreNotChecked()
    {
        m_vm->usernameEdited(QStringLiteral("fresh"));
        // Dropping below four characters cancels the check armed by the previous edit, so no
        // request ever leaves and the status stays 0.
        m_vm->usernameEdited(QStringLiteral("fre"));
        QVERIFY(!m_vm->debouncer()->isPending());
        QCOMPARE(m_backend->inFlight(), 0);
        QCOMPARE(checks(), 0);
        QCOMPARE(m_vm->availabilityStatus(), 0);
    }

    void aTakenNameOffersTwoOthers()
    {
        QSignalSpy availability(m_vm.get(), &ClaimUsernameViewModel::availabilityStatusChanged);
        // The double reports this name as taken.
        m_vm->usernameEdited(QStringLiteral("wallet"));
        awaitAnswer(availability);
        QCOMPARE(m_vm->availabilityStatus(), 2);
        QCOMPARE(m_vm->availabilityText(), QStringLiteral("x This username is already taken"));
        QCOMPARE(m_vm->availabilityColor(), QColor(0xEF, 0x44, 0x44));
        // Each suggestion is the typed name with one of two fixed endings appended, in this order.
        QCOMPARE(m_vm->suggestions(), (QStringList{"wallet12", "walletab"}));

        m_vm->suggestionTapped(QStringLiteral("walletab"));
        QCOMPARE(m_vm->username(), QStringLiteral("walletab"));
        QCOMPARE(m_vm->availabilityStatus(), 0);
        // Checked at once, without waiting for a pause.
        QVERIFY(!m_vm->debouncer()->isPending());
        // 250 ms is below the 300 ms debounce, so the second request can only have come from the
        // tap itself.
        QTRY_COMPARE_WITH_TIMEOUT(checks(), 2, 250);
        QTRY_COMPARE_WITH_TIMEOUT(m_vm->availabilityStatus(), 1, 3000);
        // An available answer empties the suggestions again.
        QCOMPARE(m_vm->suggestions(), QStringList());
    }

    void aFailedCheckReadsAsTaken()
    {
        // Every userNameExists request now fails with HTTP 500.
        m_backend->double_.setFault(QStringLiteral("userNameExists"), BackendDouble::Fault::http500);
        QSignalSpy availability(m_vm.get(), &ClaimUsernameViewModel::availabilityStatusChanged);
        m_vm->usernameEdited(QStringLiteral("Bravo"));
        awaitAnswer(availability);
        QCOMPARE(m_vm->availabilityStatus(), 2);
        // Offered as typed: the first letter is not raised or lowered.
        QCOMPARE(m_vm->suggestions(), (QStringList{"Bravo12", "Bravoab"}));
    }

    void emptyingTheFieldClearsEverything()
    {
        QSignalSpy availability(m_vm.get(), &ClaimUsernameViewModel::availabilityStatusChanged);
        m_vm->usernameEdited(QStringLiteral("wallet"));
        awaitAnswer(availability);
        // An empty edit resets everything at once, with no wait for the debouncer.
        m_vm->usernameEdited(QString());
        QVERIFY(m_vm->usernameIsEmpty());
        // While empty, the line shows the placeholder word before the suffix.
        QCOMPARE(m_vm->suffixText(), QStringLiteral("Username.korvalent"));
        QCOMPARE(m_vm->suggestions(), QStringList());
        QCOMPARE(m_vm->availabilityStatus(), 0);
        QCOMPARE(m_vm->availabilityText(), QString());
    }

    // Each row pairs a name and whether to await its check with the toasts and the single route
    // path expected after the claim.
    void createUsername_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("waitForAnswer");
        QTest::addColumn<QStringList>("toasts");
        QTest::addColumn<QString>("path");
        // Too short: rejected on the client with a toast, and the route stays.
        QTest::newRow("three characters") << "abc" << false
                                          << QStringList{"Username should be at least 4 characters"}
                                          << "/user-forget-usermame-route";
        // Tapped before the check has answered: no toast, and the route stays.
        QTest::newRow("no answer yet") << "fresh" << false << QStringList() << "/user-forget-usermame-route";
        QTest::newRow("taken") << "wallet" << true << QStringList{"Username is not available"}
                               << "/user-forget-usermame-route";
        // An available name is claimed, and the dashboard replaces the route.
        QTest::newRow("available") << "fresh_one" << true << QStringList() << "/dashboard-route";
    }
    void createUsername()
    {
        QFETCH(QString, name);
        QFETCH(bool, waitForAnswer);
        QFETCH(QStringList, toasts);
        QFETCH(QString, path);
        QSignalSpy availability(m_vm.get(), &ClaimUsernameViewModel::availabilityStatusChanged);
        m_vm->usernameEdited(name);
        if (waitForAnswer)
            awaitAnswer(availability);
        // Without the wait above, the tap comes while the debounced check is still pending.
        m_vm->claimTapped();
        QTRY_COMPARE_WITH_TIMEOUT(appRouter()->paths(), QStringList{path}, 3000);
        // The loading dialog closing marks the claim as finished, so the toasts compared next are
        // complete.
        QTRY_VERIFY(!appRouter()->hasDialog(QStringLiteral("LoadingDialog")));
        QCOMPARE(m_toasts, toasts);
        if (path == QLatin1String("/dashboard-route")) {
            // On success the double's profile and the client's session both carry the new name.
            QCOMPARE(m_backend->double_.profileValue(kNoPass, "user_name"), name);
            QCOMPARE(m_backend->app->sessionCubit()->session().userName(), name);
        }
    }

    void aRefusedClaimShowsTheBackendsOwnWords()
    {
        // The Arabic entries are short markers, so each assertion shows whether a text came from
        // the catalogue.
        const QByteArray table = R"([{"en_us":"A username has 4 to 20 letters, digits or underscores","ar_ae":"AR"},
                                     {"en_us":"✔ Username available","ar_ae":"AR ok"},
                                     {"en_us":".korvalent","ar_ae":"AR suffix"},
                                     {"en_us":"Username.korvalent","ar_ae":"AR placeholder"}])";
        Localization::replaceCatalogueForTesting(std::make_unique<Catalogue>(*Catalogue::fromJson(table)));
        Localization::setCurrentLocale(QStringLiteral("ar_AE"));
        // A local view model, built after the catalogue and the locale have changed.
        auto vm = std::make_unique<ClaimUsernameViewModel>(m_backend->app->repository());
        QSignalSpy availability(vm.get(), &ClaimUsernameViewModel::availabilityStatusChanged);
        vm->usernameEdited(QStringLiteral("no-dash"));
        awaitAnswer(availability);
        QCOMPARE(vm->availabilityText(), QStringLiteral("AR ok"));
        // The suffix is never looked up, whatever the catalogue holds.
        QCOMPARE(vm->suffixText(), QStringLiteral(".korvalent"));
        vm->usernameEdited(QString());
        // The placeholder also stays in English despite its catalogue entry.
        QCOMPARE(vm->suffixText(), QStringLiteral("Username.korvalent"));
        vm->usernameEdited(QStringLiteral("no-dash"));
        awaitAnswer(availability);
        vm->claimTapped();
        QTRY_COMPARE_WITH_TIMEOUT(m_toasts.size(), 1, 3000);
        // The toast is the backend's English text even though the catalogue could translate it, so
        // the refusal is shown without a lookup.
        QCOMPARE(m_toasts, QStringList{"A username has 4 to 20 letters, digits or underscores"});
        QTRY_VERIFY(!appRouter()->hasDialog(QStringLiteral("LoadingDialog")));
        // A refused claim keeps the user on this route.
        QCOMPARE(appRouter()->paths(), QStringList{"/user-forget-usermame-route"});
    }

private:
    std::unique_ptr<Backend> m_backend;
    std::unique_ptr<ClaimUsernameViewModel> m_vm;
    // Toast texts in the order they were raised; cleared in init.
    QStringList m_toasts;
};

int main(int argc, char **argv)
{
    // QGuiApplication supplies the event loop that the debouncer, the signal waits and the QTRY
    // macros run on.
    QGuiApplication app(argc, argv);
    // Test mode sends QStandardPaths to test-only locations, so stored preferences and credentials
    // stay apart from the user's own.
    QStandardPaths::setTestModeEnabled(true);
    TestForgetUsernameViewModel test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_forget_username_view_model.moc"
