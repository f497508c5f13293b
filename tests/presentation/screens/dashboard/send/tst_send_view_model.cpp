/*
 * Drives the send view model through the whole send flow against a backend double that records
 * every request and keeps each user's balances and transactions. The flow runs from the form,
 * through the debounced user-name look-up and quote, to the summary with its re-quoting countdown,
 * then the passcode and the send itself. Each test signs a user in through the real client so the
 * session holds its currency list. It then opens the dialog with a manual clock, whose readings
 * are offset by a wall-clock epoch, and moves the flow on by advancing that clock and waiting for
 * requests in flight to drain. Toasts are caught by an observer that init sets and cleanup
 * removes. The checks compare the double's request counts and the bodies of its last requests with
 * what the view model shows.
 */
#include "../../front_door_fixture.h"

#include "bloc/session_cubit.h"
#include "bloc/session_status.h"
#include "data/repositories/repository.h"
#include "presentation/common_widgets/on_screen_delay.h"
#include "presentation/common_widgets/pin_field_controller.h"
#include "presentation/screens/dashboard/send/send_view_model.h"
#include "presentation/screens/dashboard/send/unknown_send_outcomes.h"
#include "presentation/screens/dashboard/transactions/transactions_model.h"
#include "utilities/format_utils.h"
#include "utilities/toasts.h"
#include "utilities/ui_clock.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>

#include <functional>
#include <map>
#include <tuple>

using namespace FrontDoorTest;

namespace {

// E-mail addresses of the two recipients used here; carol's account is made anew in each init.
const QString kBob = QStringLiteral("bob@example.com");
const QString kCarol = QStringLiteral("carol@example.com");

// Any JSON value that is not a string, such as a number or null, yields an empty QString rather
// than throwing from get.
QString text(const nlohmann::ordered_json &value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

// Builds a QString from a u"" literal, so the test rows can name single code points by escape.
QString utf16(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// The coin amount of a summary text such as "0.1 ETH".
double leadingNumber(const QString &text)
{
    return text.section(QLatin1Char(' '), 0, 0).toDouble();
}

} // namespace

// The send flow's rules against the backend double: every request the view model
// makes reaches the double, which records it and keeps both users' books.
class TestSendViewModel : public QObject {
    Q_OBJECT

    qint64 now() const { return m_epoch + m_clock.now(); }

    // A live session for the account, held by the shell as a sign-in leaves it.
    void signIn(const QString &email)
    {
        // Signs in through the fixture, then asks for the app status and hands the answer's
        // session to the session cubit, as a sign-in leaves it.
        signedInAs(m_backend->double_, email, QString());
        bool done = false;
        m_backend->app->repository()->customersApi()->getAppStatus(this, [&](MainAppResponse answer) {
            m_backend->app->sessionCubit()->onUpdateSession(answer.session);
            done = true;
        });
        // QTRY_ spins the event loop, which is what lets the callback run and set done; five
        // seconds without an answer fails the test.
        QTRY_VERIFY_WITH_TIMEOUT(done, 5000);
        // Fails here, at the sign-in, if the session came back without currencies, rather than
        // later inside open().
        QVERIFY(!m_backend->app->sessionCubit()->session().currencyList.isEmpty());
    }

    // Every helper and test reaches the view model through this call rather than keeping its own
    // pointer.
    SendViewModel *vm() { return getItInstance().getOrRegister<SendViewModel>(m_backend->app->repository()); }

    // Counts the requests the client has sent that have not yet been answered; settle waits for
    // this to reach zero.
    int pending() const { return m_backend->app->repository()->customersApi()->pendingRequests(); }

    // Lets every request in flight be answered.
    void settle()
    {
        // A held answer keeps this count above zero and fails the wait, which is why
        // olderLookupLast releases its held answer before settling.
        QTRY_COMPARE_WITH_TIMEOUT(pending(), 0, 5000);
    }

    // The debouncer fires, then what it asked for is answered (a look-up, then its quote).
    void debounce()
    {
        // The view model's timers run on the manual clock, so advancing it by exactly debounceMs
        // fires the waiting check with no real wait.
        m_clock.advance(SendViewModel::debounceMs);
        // A single settle could return in the gap after the look-up is answered and before its
        // quote leaves, when pending() is briefly zero.
        settle();
        settle();
    }

    // The defaults open ETH as a coin on Ethereum with the plain send type, the case most tests
    // use.
    void open(const QString &coin = QStringLiteral("eth"), const QString &kind = QStringLiteral("coin"),
              const QString &network = QStringLiteral("Ethereum"), TransactionType type = TransactionType::send)
    {
        SendViewModel *model = vm();
        // The view model's timers get the manual clock, and its now() is offset by the wall-clock
        // epoch, so time stamps look current while timers move only when a test advances the
        // clock.
        model->setClock(&m_clock, [this] { return now(); });
        // dialogOpened is then called directly with the returned handle and the same arguments,
        // since no window here draws the dialog to report that it opened.
        m_dialog = SendViewModel::openSendDialog(coin, kind, network, type);
        model->dialogOpened(m_dialog, coin, kind, network, int(type));
        QVERIFY(model->hasCurrency());
        settle(); // the dollar rate
        // Later tests divide by this rate (dollar entry, the smallest-unit check), so it must have
        // arrived and be positive.
        QVERIFY(model->usdRate() > 0);
    }

    void internalTo(const QString &userName, const QString &amount)
    {
        // Index 1 selects sending by user name; no clock time passes between the two setters, so
        // the shared debouncer sees both values when it fires.
        vm()->selectSendingType(1);
        vm()->setAmount(amount);
        vm()->setRecipient(userName);
    }

    // Counts every sendCoins request the double received, whatever it answered.
    int sends() const { return m_backend->double_.requestCount(QStringLiteral("sendCoins")); }

    nlohmann::ordered_json lastSend() const
    {
        // The body of the most recent sendCoins request, under its sendCoins key; this file calls
        // it only after a send has been seen.
        return m_backend->double_.lastRequest(QStringLiteral("sendCoins"))->json()["sendCoins"];
    }

    // "Confirm" once the summary (or passcode dialog) has been on show for its presentation delay.
    void confirmWhenShown()
    {
        // The clock runs through the whole presentation delay first, so the press lands after the
        // dialog counts as shown.
        shownForTheDelay();
        vm()->confirm();
    }

    // No window draws the dialogs here: their first frame is said to be on screen now.
    void shownForTheDelay()
    {
        // Marks the first frame as drawn, then moves the manual clock on by the whole presentation
        // delay.
        vm()->onScreenDelay()->drawn();
        m_clock.advance(SendViewModel::presentationDelayMs);
    }

    // "Continue", then "Confirm" twice: what the summary showed is kept for the comparison.
    void continueAndConfirm()
    {
        // The summary's recipient and receive amount are read right after Continue, before any
        // re-quote, so verifyOneSendTo compares the send with what the user saw.
        vm()->continueToSummary();
        m_shownRecipient = vm()->summaryRecipient();
        m_shownAmount = vm()->summaryReceiveAmount();
        // The second, immediate confirm() is a double press; every caller expects it to add no
        // second send.
        confirmWhenShown();
        vm()->confirm();
        // Lets the send and anything it sets off be answered before the caller counts.
        settle();
    }

    // The one send of what the summary showed, to the address of the named user.
    void verifyOneSendTo(const QString &email)
    {
        // Exactly one send, even though continueAndConfirm pressed Confirm twice.
        QCOMPARE(sends(), 1);
        const nlohmann::ordered_json sent = lastSend();
        // The address must be the named user's ETH deposit address in the double, whoever the form
        // was first filled in for.
        QCOMPARE(QString::fromStdString(sent["address"].get<std::string>()),
                 m_backend->double_.depositAddress(email, QStringLiteral("eth")));
        // Compared as numbers, since the sent string and the shown text may write the same amount
        // with different digits, e.g. "0.10" against "0.1 ETH".
        QCOMPARE(QString::fromStdString(sent["amount"].get<std::string>()).toDouble(), leadingNumber(m_shownAmount));
        // A send that went through leaves the result dialog open.
        QVERIFY(appRouter()->hasDialog(QStringLiteral("SendResult")));
    }

private slots:
    void initTestCase()
    {
        // Set once for the whole run: the toast and error texts compared below are the English
        // ones.
        Localization::setCurrentLocale(QStringLiteral("en_US"));
    }

    void init()
    {
        // Client state is cleared before a new backend is built, so nothing from the previous
        // test's session carries into this one.
        resetClientState();
        m_backend = std::make_unique<Backend>();
        // Carol is a second user with an ETH deposit address, for the tests that switch recipient.
        m_backend->double_.createAccount(kCarol, kPassword, QStringLiteral("222222"), QStringLiteral("carol"));
        // A fresh manual clock, so no timer set in the previous test can still fire.
        m_clock = ManualUiClock();
        // The wall-clock start that now() adds to the manual clock's reading.
        m_epoch = QDateTime::currentMSecsSinceEpoch();
        m_toasts.clear();
        // Collects every toast message in order; the second argument is ignored.
        Toasts::setObserver([this](const QString &m, int) { m_toasts << m; });
        // Handle of the send dialog; zero until open() sets it.
        m_dialog = 0;
        m_shownRecipient.clear();
        m_shownAmount.clear();
    }

    void cleanup()
    {
        // The observer captures this object, so it is removed before anything else is torn down.
        Toasts::setObserver(nullptr);
        // Client state goes before the backend that served it.
        resetClientState();
        m_backend.reset();
    }

    // Each mended path ends with no send or exactly one send of what the summary showed.
    void mendedCases_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("recipient"); // the e-mail of who gets the one send; empty: no send
        // A script that changes the amount or recipient after the quote, or meets a bad look-up or
        // quote, must end with nothing sent, because no valid quote matches the form.
        QTest::newRow("amount changed after the quote") << "amountAfterQuote" << "";
        QTest::newRow("recipient changed after the quote") << "recipientAfterQuote" << "";
        // Here the later name wins, even where the earlier name's answer arrives last.
        QTest::newRow("another user name pasted") << "pasteOtherName" << kCarol;
        QTest::newRow("an older name's look-up answers last") << "olderLookupLast" << kCarol;
        QTest::newRow("a failed look-up") << "failedLookup" << "";
        QTest::newRow("a user with no address for the currency") << "emptyAddress" << "";
        QTest::newRow("a quote with a zero rate") << "zeroRate" << "";
        QTest::newRow("a failed quote after a good one") << "failedQuote" << "";
        // Its script does nothing unusual: the second press comes from continueAndConfirm, and bob
        // gets exactly one send.
        QTest::newRow("Confirm pressed twice") << "doubleConfirm" << kBob;
        QTest::newRow("the amount field shown anew") << "pageShownAnew" << "";
    }
    void mendedCases()
    {
        QFETCH(QString, script);
        QFETCH(QString, recipient);
        signIn(kAlice);
        open();
        // Each script brings the form to its case; all of them are followed by the same Continue
        // and double Confirm below.
        const std::map<QString, std::function<void()>> scripts = {
            {"amountAfterQuote",
             [&] {
                 internalTo(QStringLiteral("bob"), QStringLiteral("0.1"));
                 debounce();
                 QCOMPARE(vm()->quoteStatus(), 1);
                 // The quote was priced for 0.1, and 0.2 is never debounced, so no quote matches
                 // the form at Continue.
                 vm()->setAmount(QStringLiteral("0.2"));
             }},
            {"recipientAfterQuote",
             [&] {
                 internalTo(QStringLiteral("bob"), QStringLiteral("0.1"));
                 debounce();
                 QVERIFY(!vm()->internalAddress().isEmpty());
                 vm()->setRecipient(QStringLiteral("carol"));
                 // A new user name clears the looked-up address at once, before its own look-up
                 // has run.
                 QCOMPARE(vm()->internalAddress(), QString());
             }},
            {"pasteOtherName",
             [&] {
                 internalTo(QStringLiteral("bob"), QStringLiteral("0.1"));
                 debounce();
                 // A paste replaces the user name and drops the quote at once.
                 vm()->pasteText(QStringLiteral("carol"));
                 QCOMPARE(vm()->quoteStatus(), FeeAndAmountAfterSendModel::noQuote);
                 debounce();
                 // After its own debounce, carol's look-up sets her address.
                 QCOMPARE(vm()->internalAddress(), m_backend->double_.depositAddress(kCarol, "eth"));
             }},
            {"olderLookupLast",
             [&] {
                 // Bob's answer is held until carol's look-up and quote are done: a timed
                 // delay could run out first on a loaded machine.
                 m_backend->double_.delayAnswers(QStringLiteral("getUserName"), {BackendDouble::untilReleased});
                 internalTo(QStringLiteral("bob"), QStringLiteral("0.1"));
                 m_clock.advance(SendViewModel::debounceMs); // bob's look-up leaves, held
                 // Waits until the double really holds bob's answer, so carol's request is surely
                 // the later one.
                 QTRY_COMPARE_WITH_TIMEOUT(m_backend->double_.heldAnswers(QStringLiteral("getUserName")), 1, 5000);
                 vm()->setRecipient(QStringLiteral("carol"));
                 m_clock.advance(SendViewModel::debounceMs);
                 // The delay list has one entry, so only the first getUserName answer, bob's, is
                 // held; carol's look-up and her quote go through.
                 QTRY_COMPARE_WITH_TIMEOUT(vm()->quoteStatus(), 1, 5000);
                 // One request is still in flight: bob's held look-up.
                 QTRY_COMPARE_WITH_TIMEOUT(pending(), 1, 5000);
                 QCOMPARE(vm()->internalAddress(), m_backend->double_.depositAddress(kCarol, "eth"));
                 m_backend->double_.releaseAnswers(QStringLiteral("getUserName"));
                 settle(); // bob's answer lands last
                 // Bob's answer arriving last must overwrite neither carol's address nor her
                 // quote.
                 QCOMPARE(vm()->internalAddress(), m_backend->double_.depositAddress(kCarol, "eth"));
                 QCOMPARE(vm()->quoteStatus(), 1);
             }},
            {"failedLookup",
             [&] {
                 // Every getUserName answer is now an HTTP 500.
                 m_backend->double_.setFault(QStringLiteral("getUserName"), BackendDouble::Fault::http500);
                 internalTo(QStringLiteral("bob"), QStringLiteral("0.1"));
                 debounce();
                 QCOMPARE(vm()->internalAddress(), QString());
                 QCOMPARE(vm()->quoteStatus(), FeeAndAmountAfterSendModel::unknownUser);
                 // A failed look-up reads to the user as an unknown user name, with exactly one
                 // toast.
                 QCOMPARE(m_toasts, QStringList{"Please enter valid username"});
             }},
            {"emptyAddress",
             [&] {
                 // The answer lists only a decentralized-scope entry, where the accepted look-ups
                 // below list a centralized one; the view model takes this as no address, so no
                 // quote is asked.
                 m_backend->double_.setAnswerPatch(
                     QStringLiteral("getUserName"),
                     {{"list", {{{"address", "0xabc"}, {"blockchain", "eth"}, {"scope", "decentralized"}}}}});
                 internalTo(QStringLiteral("bob"), QStringLiteral("0.1"));
                 debounce();
                 QCOMPARE(m_backend->double_.requestCount(QStringLiteral("estimateTransactionCost")), 0);
                 QCOMPARE(vm()->quoteStatus(), FeeAndAmountAfterSendModel::unknownUser);
             }},
            {"zeroRate",
             [&] {
                 // The quote answers with a dollar rate of zero, which must not become an infinite
                 // dollar figure.
                 m_backend->double_.setAnswerPatch(QStringLiteral("estimateTransactionCost"),
                                                   {{"dollarExchangeRate", 0}});
                 internalTo(QStringLiteral("bob"), QStringLiteral("0.1"));
                 debounce();
                 QCOMPARE(vm()->quoteStatus(), FeeAndAmountAfterSendModel::noQuote);
                 QCOMPARE(vm()->errorText(), QStringLiteral("Failed to estimate cost for this transaction"));
                 QVERIFY(!vm()->summaryReceiveUsd().contains(QLatin1String("inf"), Qt::CaseInsensitive));
                 // The dollar rate from opening is kept; the quote's zero does not replace it.
                 QVERIFY(vm()->usdRate() > 0);
             }},
            {"failedQuote",
             [&] {
                 internalTo(QStringLiteral("bob"), QStringLiteral("0.1"));
                 debounce();
                 // From here on, quote requests get no answer.
                 m_backend->double_.setFault(QStringLiteral("estimateTransactionCost"), BackendDouble::Fault::noAnswer);
                 vm()->continueToSummary();
                 m_clock.advance(SendViewModel::quoteValidityMs); // the countdown re-quotes, and that fails
                 settle();
                 QCOMPARE(vm()->quoteStatus(), FeeAndAmountAfterSendModel::noQuote);
                 // A request with no answer is reported to the user as a connection problem.
                 QVERIFY(m_toasts.contains("Please check your connection and try again."));
             }},
            {"doubleConfirm",
             [&] {
                 internalTo(QStringLiteral("bob"), QStringLiteral("0.1"));
                 debounce();
             }},
            {"pageShownAnew",
             [&] {
                 internalTo(QStringLiteral("bob"), QStringLiteral("0.1"));
                 debounce();
                 vm()->selectTab(1);
                 // Going to the other tab and back empties the amount, so the earlier quote has
                 // nothing to be sent for.
                 vm()->selectTab(0);
                 QCOMPARE(vm()->amount(), QString());
             }},
        };
        // at() throws for a script name missing from the map, so a misspelled row fails rather
        // than running no script.
        scripts.at(script)();
        continueAndConfirm();
        if (recipient.isEmpty()) {
            QCOMPARE(sends(), 0);
            // Nothing sent, and no progress dialog left behind.
            QVERIFY(!appRouter()->hasDialog(QStringLiteral("SendProgressDialog")));
        } else {
            verifyOneSendTo(recipient);
            // The summary showed the double's user name for that address with a suffix added, not
            // the e-mail.
            QCOMPARE(m_shownRecipient, m_backend->double_.profileValue(recipient, "user_name").value() + ".korvalent");
        }
    }

    // Every way a recipient's address comes in goes by the address rule: blanks and
    // what draws nothing at the ends go, and the quote and the send carry the address
    // alone; anything of the kind inside, or a letter outside printable ASCII, makes
    // the field's error line say the address is not valid, and nothing is priced or
    // sent ("Continue" says so as well).
    void recipientsGoByTheAddressRule_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("insideAt");
        QTest::addColumn<QString>("inside");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("accepted");
        const QString none;
        // Before and after wrap the address, and inside is put in at index insideAt; the accepted
        // rows add characters at the ends only.
        QTest::newRow("typed, a no-break space at the end") << "typed" << none << 0 << none << utf16(u"\u00A0") << true;
        // A figure space at index 20 of the address must be refused, not removed.
        QTest::newRow("typed, a figure space inside") << "typed" << none << 20 << utf16(u"\u2007") << none << false;
        QTest::newRow("pasted, braille blanks at both ends")
            << "pasted" << utf16(u"\u2800") << 0 << none << utf16(u"\u2800\u2800") << true;
        QTest::newRow("pasted, an ideographic space inside") << "pasted" << none << 6 << utf16(u"\u3000") << none << false;
        QTest::newRow("preset from a beneficiary, a zero-width space and a space at the ends")
            << "preset" << utf16(u"\u200B") << 0 << none << QStringLiteral(" ") << true;
        QTest::newRow("preset from a beneficiary, a full-width h at the end")
            << "preset" << none << 42 << utf16(u"\uFF48") << none << false;
        // Addresses from a look-up go by the same rule: an override mark and a zero-width space
        // inside are refused.
        QTest::newRow("looked up, an override and a zero-width space inside")
            << "lookedUp" << none << 10 << utf16(u"\u202E\u200B") << none << false;
        QTest::newRow("looked up, a Hangul filler and a tab at the ends")
            << "lookedUp" << utf16(u"\u3164") << 0 << none << QStringLiteral("\t") << true;
    }
    void recipientsGoByTheAddressRule()
    {
        QFETCH(QString, how);
        QFETCH(QString, before);
        QFETCH(int, insideAt);
        QFETCH(QString, inside);
        QFETCH(QString, after);
        QFETCH(bool, accepted);
        signIn(kAlice);
        const QString address = m_backend->double_.depositAddress(kCarol, QStringLiteral("eth"));
        // E.g. with insideAt 6 and inside U+3000, entered is the address's first six characters,
        // the ideographic space, then the rest of the address.
        const QString entered = before + address.left(insideAt) + inside + address.mid(insideAt) + after;
        // What the recipient field holds: the address, or what it was given without its ends.
        const QString held = accepted ? address : address.left(insideAt) + inside + address.mid(insideAt);
        const bool internal = how == QLatin1String("lookedUp");
        if (how == QLatin1String("preset")) {
            // As a beneficiary's "Send" does: the recipient first, then the dialog.
            vm()->presetRecipient(entered, false);
            // The ends are cut when the recipient is preset, before any dialog exists.
            QCOMPARE(vm()->recipient(), held);
            open(QStringLiteral("eth"), QStringLiteral("coin"), QStringLiteral("Ethereum"), TransactionType::externalcontacts);
            // Opening with the external-contacts type keeps the preset recipient.
            QCOMPARE(vm()->recipient(), held);
            vm()->setAmount(QStringLiteral("0.1"));
        } else if (internal) {
            // The double answers carol's look-up with the entered text as her address, so the rule
            // is checked on what the backend returns.
            m_backend->double_.setAnswerPatch(
                QStringLiteral("getUserName"),
                {{"list", {{{"address", entered.toStdString()}, {"blockchain", "eth"}, {"scope", "centralized"}}}}});
            open();
            internalTo(QStringLiteral("carol"), QStringLiteral("0.1"));
        } else {
            open();
            vm()->setAmount(QStringLiteral("0.1"));
            if (how == QLatin1String("typed"))
                vm()->setRecipient(entered);
            else
                vm()->pasteText(entered);
            // Typed and pasted text leave the same value in the field.
            QCOMPARE(vm()->recipient(), held);
        }
        // One debounce settles the look-up, where there is one, and any quote.
        debounce();
        const int quotes = m_backend->double_.requestCount(QStringLiteral("estimateTransactionCost"));
        if (accepted) {
            QCOMPARE(vm()->recipientError(), QString());
            QCOMPARE(vm()->quoteStatus(), 1);
            QCOMPARE(quotes, 1);
            const nlohmann::ordered_json quote
                = m_backend->double_.lastRequest(QStringLiteral("estimateTransactionCost"))->json();
            QStringList quoted;
            // Only the object entries under blockChain hold a wallet; each one's address is
            // collected, so a quote for two chains would show two.
            for (const auto &chain : quote["blockChain"]) {
                if (chain.is_object())
                    quoted << text(chain["wallet"]["estimateTransactionCost"]["address"]);
            }
            // The quote carries the bare address, its ends gone.
            QCOMPARE(quoted, QStringList{address});
            if (internal)
                QCOMPARE(vm()->internalAddress(), address);
            continueAndConfirm();
            QCOMPARE(sends(), 1);
            // The accepted address reaches the send bare as well.
            QCOMPARE(text(lastSend()["address"]), address);
            return;
        }
        QCOMPARE(vm()->recipientError(), QStringLiteral("Invalid address"));
        // A refused address keeps no looked-up address either.
        QCOMPARE(vm()->internalAddress(), QString());
        QCOMPARE(quotes, 0);
        vm()->continueToSummary();
        // Continue refuses with its own toast.
        QCOMPARE(m_toasts.last(), QStringLiteral("Please enter valid address"));
        settle();
        QCOMPARE(m_backend->double_.requestCount(QStringLiteral("estimateTransactionCost")), 0);
        // The flow stays on the form stage.
        QCOMPARE(vm()->stage(), SendFlow::Stage::form);
        QCOMPARE(sends(), 0);
        // The field's own text, once mended, is priced.
        if (!internal) {
            vm()->setRecipient(address);
            QCOMPARE(vm()->recipientError(), QString());
            debounce();
            QCOMPARE(vm()->quoteStatus(), 1);
        }
    }

    void tokenKindInAnyCase()
    {
        signIn(kAlice);
        // The backend spells the kind "Token" here: the token forms must still be used.
        Session session = m_backend->app->sessionCubit()->session();
        // Every token currency's type is rewritten to "Token" and the session is handed back to
        // the cubit.
        for (CurrencyModel &currency : session.currencyList) {
            if (currency.type == QLatin1String("token"))
                currency.type = QStringLiteral("Token");
        }
        m_backend->app->sessionCubit()->onUpdateSession(session);
        open(QStringLiteral("usdt"), QStringLiteral("Token"), QStringLiteral("Ethereum"));
        QCOMPARE(vm()->currencyKind(), QStringLiteral("Token"));
        internalTo(QStringLiteral("bob"), QStringLiteral("25"));
        debounce();
        QCOMPARE(vm()->quoteStatus(), 1);
        const auto quote = m_backend->double_.lastRequest(QStringLiteral("estimateTransactionCost"))->json();
        // The quote is keyed by the chain, eth, and names the token inside it.
        QVERIFY(quote["blockChain"].contains("eth"));
        QCOMPARE(text(quote["blockChain"]["eth"]["wallet"]["estimateTransactionCost"]["token"]), QStringLiteral("usdt"));
        // The token's own dollar rate (1), not the chain's.
        QCOMPARE(vm()->usdRate(), 1.0);
        // The fee's unit, its second word, is the chain's coin.
        QCOMPARE(vm()->networkFeeText().section(' ', 1, 1), QStringLiteral("ETH"));
        // value_or(0) counts bob as holding nothing if he has no usdt balance in the double yet.
        const double before = m_backend->double_.balance(kBob, "usdt", "eth").value_or(0);
        continueAndConfirm();
        QCOMPARE(sends(), 1);
        QCOMPARE(text(lastSend()["token"]), QStringLiteral("usdt"));
        QCOMPARE(text(lastSend()["responseFormat"]), QStringLiteral("json"));
        // Bob is credited exactly the 25 sent.
        QCOMPARE(m_backend->double_.balance(kBob, "usdt", "eth").value_or(0), before + 25);
    }

    // Every figure of the dialog and its summary reads as its number, one blank and
    // its unit: "0.00012 BTC", never "0.00012  BTC".
    void figuresStandOneBlankFromTheirUnit_data()
    {
        QTest::addColumn<QString>("coin");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("network");
        QTest::addColumn<QString>("feeUnit");
        QTest::newRow("coin") << "eth" << "coin" << "Ethereum" << "ETH";
        QTest::newRow("token: the fee in the network's coin") << "usdt" << "token" << "Ethereum" << "ETH";
    }
    void figuresStandOneBlankFromTheirUnit()
    {
        QFETCH(QString, coin);
        QFETCH(QString, kind);
        QFETCH(QString, network);
        QFETCH(QString, feeUnit);
        signIn(kAlice);
        open(coin, kind, network);
        internalTo(QStringLiteral("bob"), QStringLiteral("0.25"));
        debounce();
        QCOMPARE(vm()->quoteStatus(), 1);
        // A run of non-blanks, one space, the unit, then optionally a space and a bracketed dollar
        // figure ending in " USD". "0.25  ETH" fails: after the single space, (\S+) cannot start
        // on the second space.
        const QRegularExpression figure(QStringLiteral("^\\S+ (\\S+)( \\(\\$?\\S+ USD\\))?$"));
        // Coin figures carry the upper-cased code: usdt gives USDT.
        const QString code = coin.toUpper();
        // The two fee figures carry the fee unit; the total, the receive amount and the balance
        // carry the coin's code.
        for (const auto &[name, shown, unit] : {std::tuple{"summaryFee", vm()->summaryFee(), feeUnit},
                                               std::tuple{"networkFeeText", vm()->networkFeeText(), feeUnit},
                                               std::tuple{"totalText", vm()->totalText(), code},
                                               std::tuple{"summaryReceiveAmount", vm()->summaryReceiveAmount(), code},
                                               std::tuple{"balanceText", vm()->balanceText(), code}}) {
            const QRegularExpressionMatch match = figure.match(shown);
            QVERIFY2(match.hasMatch(), qPrintable(QStringLiteral("%1: \"%2\"").arg(QLatin1String(name), shown)));
            QCOMPARE(match.captured(1), unit);
        }
    }

    // An internal send changes both users' books in the double.
    void internalSendMovesTheMoney()
    {
        signIn(kAlice);
        open();
        // value() throws if alice or bob has no ETH balance in the double.
        const double alice = m_backend->double_.balance(kAlice, "eth").value();
        const double bob = m_backend->double_.balance(kBob, "eth").value();
        const int aliceTx = m_backend->double_.transactionCount(kAlice);
        const int bobTx = m_backend->double_.transactionCount(kBob);
        internalTo(QStringLiteral("bob"), QStringLiteral("0.25"));
        debounce();
        // A send by user name is labelled Internal in the summary.
        QCOMPARE(vm()->summaryTransactionType(), QStringLiteral("Internal"));
        continueAndConfirm();
        verifyOneSendTo(kBob);
        // Exactly 0.25 leaves alice and reaches bob; QCOMPARE compares doubles fuzzily.
        QCOMPARE(m_backend->double_.balance(kAlice, "eth").value(), alice - 0.25);
        QCOMPARE(m_backend->double_.balance(kBob, "eth").value(), bob + 0.25);
        QCOMPARE(m_backend->double_.transactionCount(kAlice), aliceTx + 1);
        QCOMPARE(m_backend->double_.transactionCount(kBob), bobTx + 1);
        QVERIFY(!vm()->countdownShown());
        // done() closes every dialog and empties the recipient.
        vm()->done();
        QCOMPARE(appRouter()->dialogCount(), 0);
        QCOMPARE(vm()->recipient(), QString());
    }

    void dollarEntryConvertsWithEightDecimals()
    {
        signIn(kAlice);
        open();
        // toggleSwap makes dollars the entry unit, and the other unit becomes ETH.
        vm()->toggleSwap();
        QCOMPARE(vm()->amountUnit(), QStringLiteral("USD"));
        QCOMPARE(vm()->switchUnit(), QStringLiteral("ETH"));
        const double rate = vm()->usdRate();
        internalTo(QStringLiteral("bob"), QStringLiteral("50"));
        debounce();
        const auto quote = m_backend->double_.lastRequest(QStringLiteral("estimateTransactionCost"))->json();
        const QString asked = QString::fromStdString(
            quote["blockChain"]["eth"]["wallet"]["estimateTransactionCost"]["amount"].get<std::string>());
        // The coin amount asked for is the dollars over the rate at 8 decimals: at a rate of 2000
        // it would be 0.02500000.
        QCOMPARE(asked, QString::number(50 / rate, 'f', 8));
        // The quote keeps the dollar figure as it was typed.
        QCOMPARE(vm()->feeAndAmount().amountUsd, 50.0);
        continueAndConfirm();
        // The send carries the same 8-decimal string as the quote.
        QCOMPARE(QString::fromStdString(lastSend()["amount"].get<std::string>()), asked);
    }

    void amountLimits_data()
    {
        QTest::addColumn<bool>("internal");
        QTest::addColumn<bool>("dollars");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("quoted");
        QTest::newRow("above the balance") << false << false << "4" << "Insufficient balance" << false;
        // The whole balance of 3.75 raises no error, yet it is not priced.
        QTest::newRow("the balance itself") << false << false << "3.75" << "" << false;
        QTest::newRow("below the minimum") << false << false << "0.001" << "Minimum withdrawal: 0.005 eth" << false;
        // A send by user name has no minimum, so 0.001 is priced.
        QTest::newRow("no minimum inside") << true << false << "0.001" << "" << true;
        QTest::newRow("dollars above the balance") << false << true << "1000000" << "Insufficient balance" << false;
        // %1 is filled with the currency's dollar minimum in the view model's plain number text.
        QTest::newRow("dollars below the minimum") << false << true << "1" << "Minimum withdrawal: %1 USD" << false;
    }
    void amountLimits()
    {
        QFETCH(bool, internal);
        QFETCH(bool, dollars);
        QFETCH(QString, amount);
        QFETCH(QString, error);
        QFETCH(bool, quoted);
        signIn(kAlice);
        open();
        if (dollars)
            vm()->toggleSwap();
        vm()->selectSendingType(internal ? 1 : 0);
        // External sends go to bob's deposit address, internal ones to his user name.
        vm()->setRecipient(internal ? QStringLiteral("bob") : m_backend->double_.depositAddress(kBob, "eth"));
        vm()->setAmount(amount);
        if (error.contains(QLatin1String("%1")))
            error = error.arg(Utils::plainNumberText(vm()->selectedCurrency()->minSendingValueInDollar));
        // The error shows at once, before any debounce.
        QCOMPARE(vm()->errorText(), error);
        debounce();
        // Only the row without an error gets a quote.
        QCOMPARE(m_backend->double_.requestCount(QStringLiteral("estimateTransactionCost")), quoted ? 1 : 0);
        QCOMPARE(vm()->quoteStatus(), quoted ? 1 : int(FeeAndAmountAfterSendModel::noQuote));
    }

    void inputFilter_data()
    {
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        // USDT and USDC keep 2 decimals whatever their case, other currencies keep 10.
        QTest::newRow("usdt keeps 2 decimals") << "USDT" << "1.234" << "1.23";
        QTest::newRow("usdc in any case") << "usdc" << "0.129" << "0.12";
        QTest::newRow("others keep 10") << "Ethereum" << "0.123456789012" << "0.1234567890";
        // Text is cut at the first letter or the second point; a leading point, or digits outside
        // ASCII, leave nothing.
        QTest::newRow("a letter after the number") << "Ethereum" << "12a" << "12";
        QTest::newRow("a second point") << "Ethereum" << "1.2.3" << "1.2";
        QTest::newRow("a point first") << "Ethereum" << ".5" << "";
        QTest::newRow("other digits") << "Ethereum" << "١٢" << "";
    }
    void inputFilter()
    {
        QFETCH(QString, currency);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        // filterAmount is static, so these rows need no sign-in or dialog.
        QCOMPARE(SendViewModel::filterAmount(typed, currency), kept);
    }

    // One debouncer serves both fields: only the last change within 500 ms asks.
    void debounceIsShared()
    {
        signIn(kAlice);
        open();
        vm()->selectSendingType(1);
        vm()->setAmount(QStringLiteral("0.1"));
        // Each change comes 1 ms before the debounce would fire, so the timer starts again and
        // nothing leaves.
        m_clock.advance(SendViewModel::debounceMs - 1);
        vm()->setRecipient(QStringLiteral("bob"));
        m_clock.advance(SendViewModel::debounceMs - 1);
        settle();
        QCOMPARE(m_backend->double_.requestCount(QStringLiteral("getUserName")), 0);
        // A full debounce after the last change sends one look-up and one quote.
        debounce();
        QCOMPARE(m_backend->double_.requestCount(QStringLiteral("getUserName")), 1);
        QCOMPARE(m_backend->double_.requestCount(QStringLiteral("estimateTransactionCost")), 1);
        // Emptying the amount drops a check still waiting.
        vm()->setAmount(QStringLiteral("0.2"));
        // Emptying the amount within the debounce means no quote request for 0.2, and the status
        // becomes emptyAmount.
        vm()->setAmount(QString());
        debounce();
        QCOMPARE(m_backend->double_.requestCount(QStringLiteral("estimateTransactionCost")), 1);
        QCOMPARE(vm()->quoteStatus(), int(FeeAndAmountAfterSendModel::emptyAmount));
    }

    // The summary re-quotes when its quote runs out, at most 60 times per opening.
    void countdownRequotesSixtyTimes()
    {
        signIn(kAlice);
        open();
        internalTo(QStringLiteral("bob"), QStringLiteral("0.1"));
        debounce();
        vm()->continueToSummary();
        QVERIFY(appRouter()->hasDialog(QStringLiteral("SendSummary")));
        QCOMPARE(vm()->countdownText(), QStringLiteral("10s"));
        m_clock.advance(2500);
        QCOMPARE(vm()->countdownText(), QStringLiteral("7s"));
        const int quotes = m_backend->double_.requestCount(QStringLiteral("estimateTransactionCost"));
        // Each full validity period asks for one re-quote; two settles let it and anything it
        // starts finish, and the count rises by one each time.
        for (int i = 1; i <= SendViewModel::maxQuoteRefreshes; ++i) {
            m_clock.advance(SendViewModel::quoteValidityMs);
            settle();
            settle();
            QCOMPARE(vm()->quoteRefreshCount(), i);
        }
        // Sixty refreshes, one quote request each.
        QCOMPARE(m_backend->double_.requestCount(QStringLiteral("estimateTransactionCost")), quotes + 60);
        // The next expiry asks nothing and leaves the countdown at 0.
        m_clock.advance(SendViewModel::quoteValidityMs);
        settle();
        QCOMPARE(vm()->countdownText(), QStringLiteral("0"));
        QCOMPARE(m_backend->double_.requestCount(QStringLiteral("estimateTransactionCost")), quotes + 60);
        // "Go Back" and a new summary do not start the count again; a new opening does.
        vm()->goBack();
        QCOMPARE(vm()->quoteRefreshCount(), 60);
        vm()->cancel();
        // Cancel leaves no timer waiting on the manual clock.
        QCOMPARE(m_clock.pendingCount(), 0);
        QVERIFY(!vm()->countdownShown());
        open();
        // Only a new opening starts the refresh count from zero.
        QCOMPARE(vm()->quoteRefreshCount(), 0);
    }

    void closingClearsTheCountdownAndTheRecipient()
    {
        signIn(kAlice);
        open();
        internalTo(QStringLiteral("bob"), QStringLiteral("0.1"));
        debounce();
        vm()->continueToSummary();
        QVERIFY(vm()->countdownShown());
        vm()->done();
        QCOMPARE(appRouter()->dialogCount(), 0);
        QVERIFY(!vm()->countdownShown());
        QCOMPARE(vm()->recipient(), QString());
        // No timer is left, so ten validity periods later no re-quote has run.
        QCOMPARE(m_clock.pendingCount(), 0);
        m_clock.advance(10 * SendViewModel::quoteValidityMs);
        settle();
        QCOMPARE(vm()->quoteRefreshCount(), 0);
    }

    void continueToasts_data()
    {
        QTest::addColumn<QString>("recipient");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("toast");
        QTest::newRow("no recipient") << "" << "0.1" << "Please enter recipient address before proceeding";
        QTest::newRow("no amount") << "bob" << "" << "Please enter valid amount";
        QTest::newRow("unknown user") << "nobody" << "0.1" << "Please enter valid username";
    }
    void continueToasts()
    {
        QFETCH(QString, recipient);
        QFETCH(QString, amount);
        QFETCH(QString, toast);
        signIn(kAlice);
        open();
        // The empty-amount row still types 0.1 first, then empties the field by hand.
        internalTo(recipient, amount.isEmpty() ? QStringLiteral("0.1") : amount);
        if (amount.isEmpty())
            vm()->setAmount(QString()); // emptied by hand
        debounce();
        // Toasts raised while typing are dropped, so only Continue's is compared.
        m_toasts.clear();
        vm()->continueToSummary();
        QCOMPARE(m_toasts, QStringList{toast});
        QVERIFY(!appRouter()->hasDialog(QStringLiteral("SendSummary")));
    }

    void twoStepPasscode()
    {
        // Bob, unlike alice in the other tests, is asked for a passcode after Confirm.
        signIn(kBob);
        open();
        internalTo(QStringLiteral("carol"), QStringLiteral("0.1"));
        debounce();
        vm()->continueToSummary();
        confirmWhenShown();
        QVERIFY(appRouter()->hasDialog(QStringLiteral("CurrentPasscodeSend")));
        shownForTheDelay();
        PinFieldController *pin = vm()->passcodeController();
        QVERIFY(pin);
        pin->setText(QStringLiteral("111111"));
        m_clock.advance(PinFieldController::completionDelayMs);
        // A wrong passcode, once the completion delay has run, shows the error.
        QVERIFY(vm()->passcodeError());
        vm()->confirm();
        // While the error shows, both confirm and even the right passcode are ignored.
        vm()->passcodeEntered(QStringLiteral("654321")); // ignored while the wrong one shows
        m_clock.advance(SendViewModel::passcodeResetMs);
        // After the reset delay the error clears and the field is emptied, with nothing sent.
        QVERIFY(!vm()->passcodeError());
        QCOMPARE(pin->text(), QString());
        QCOMPARE(sends(), 0);
        pin->setText(QStringLiteral("654321"));
        m_clock.advance(PinFieldController::completionDelayMs);
        // The right passcode sends once and replaces the passcode dialog with the result.
        vm()->passcodeEntered(QStringLiteral("654321"));
        settle();
        QVERIFY(!appRouter()->hasDialog(QStringLiteral("CurrentPasscodeSend")));
        QCOMPARE(sends(), 1);
        QVERIFY(appRouter()->hasDialog(QStringLiteral("SendResult")));
    }

    void sendAnswers_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("toast");
        // A status of 2 in the answer still counts as success.
        QTest::newRow("status 2 counts as success") << "status2" << true << "";
        QTest::newRow("refused") << "refused" << false << "Request refused";
        // Without a readable answer the coins may have left: never "try again".
        QTest::newRow("server error") << "failed" << false << SendViewModel::unknownOutcomeKey;
        // The transport would send the transfer again on a new connection by itself.
        QTest::newRow("connection closed without an answer") << "closed" << false << SendViewModel::unknownOutcomeKey;
        QTest::newRow("an answer that cannot be read") << "unreadable" << false << SendViewModel::unknownOutcomeKey;
    }
    void sendAnswers()
    {
        QFETCH(QString, kind);
        QFETCH(bool, success);
        QFETCH(QString, toast);
        signIn(kAlice);
        open();
        internalTo(QStringLiteral("bob"), QStringLiteral("0.1"));
        debounce();
        if (kind == QLatin1String("status2"))
            m_backend->double_.setAnswerPatch(QStringLiteral("sendCoins"), {{"status", 2}});
        else if (kind == QLatin1String("refused"))
            m_backend->double_.setFault(QStringLiteral("sendCoins"), BackendDouble::Fault::refused, 1);
        else if (kind == QLatin1String("closed"))
            m_backend->double_.setFault(QStringLiteral("sendCoins"), BackendDouble::Fault::noAnswer);
        else if (kind == QLatin1String("unreadable"))
            m_backend->double_.setFault(QStringLiteral("sendCoins"), BackendDouble::Fault::missingKeys);
        else
            m_backend->double_.setFault(QStringLiteral("sendCoins"), BackendDouble::Fault::http500);
        m_toasts.clear();
        // Counts "status" requests, which show which answers make the client reload the session.
        const int sessionRefreshes = m_backend->double_.requestCount(QStringLiteral("status"));
        continueAndConfirm();
        QCOMPARE(sends(), 1);
        QVERIFY(!appRouter()->hasDialog(QStringLiteral("SendProgressDialog")));
        QCOMPARE(appRouter()->hasDialog(QStringLiteral("SendResult")), success);
        QCOMPARE(m_toasts, success ? QStringList() : QStringList{toast});
        // outcomeUnknown is set for the unknown-outcome toast and for nothing else.
        QCOMPARE(vm()->outcomeUnknown(), !success && toast == SendViewModel::unknownOutcomeKey);
        if (success)
            return;
        m_toasts.clear();
        // A refusal means nothing left: no session reload, a fresh quote with its countdown, and
        // one more Confirm sends again.
        if (!vm()->outcomeUnknown()) {
            // The refused quote is gone; the summary shows a fresh one, and only that one is sent.
            QCOMPARE(m_backend->double_.requestCount(QStringLiteral("status")), sessionRefreshes);
            QCOMPARE(vm()->quoteStatus(), 1);
            QVERIFY(vm()->countdownShown());
            confirmWhenShown();
            settle();
            QCOMPARE(sends(), 2);
            QVERIFY(appRouter()->hasDialog(QStringLiteral("SendResult")));
            return;
        }
        // An unknown outcome reloads the session once and hides the countdown; a further Confirm
        // sends nothing and repeats the toast.
        QVERIFY(!vm()->countdownShown());
        QCOMPARE(m_backend->double_.requestCount(QStringLiteral("status")), sessionRefreshes + 1);
        confirmWhenShown();
        settle();
        QCOMPARE(sends(), 1);
        QCOMPARE(m_toasts, QStringList{SendViewModel::unknownOutcomeKey});
        // Sending again takes a new quote, seen in a new summary.
        m_backend->double_.clearFaults();
        vm()->goBack();
        vm()->continueToSummary();
        settle();
        settle();
        QVERIFY(appRouter()->hasDialog(QStringLiteral("SendSummary")));
        QVERIFY(!vm()->outcomeUnknown());
        confirmWhenShown();
        settle();
        QCOMPARE(sends(), 2);
    }

    // A dollar amount that comes to no coin at 8 decimals is no amount: nothing is priced or sent.
    void dollarAmountBelowTheCoinsSmallestUnit_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("priced");
        // Rounded to 8 decimals, 0.0000001 dollars at a rate of 2000 is 0.00000000 coins, while
        // 0.0001 gives 0.00000005.
        QTest::newRow("a ten-millionth of a dollar") << "0.0000001" << false;
        QTest::newRow("a ten-thousandth of a dollar") << "0.0001" << true;
    }
    void dollarAmountBelowTheCoinsSmallestUnit()
    {
        QFETCH(QString, amount);
        QFETCH(bool, priced);
        signIn(kAlice);
        open();
        vm()->toggleSwap();
        // Checks each row's expectation against the real rate, using the same 8-decimal rounding.
        QCOMPARE(QString::number(amount.toDouble() / vm()->usdRate(), 'f', 8).toDouble() > 0, priced);
        internalTo(QStringLiteral("bob"), amount);
        debounce();
        QCOMPARE(m_backend->double_.requestCount(QStringLiteral("estimateTransactionCost")), priced ? 1 : 0);
        m_toasts.clear();
        vm()->continueToSummary();
        settle();
        QCOMPARE(appRouter()->hasDialog(QStringLiteral("SendSummary")), priced);
        if (priced)
            return;
        // Continue refuses with the amount toast; a Confirm then finds no summary, and nothing is
        // priced or sent.
        QCOMPARE(m_toasts, QStringList{"Please enter valid amount"});
        vm()->confirm();
        settle();
        QCOMPARE(m_backend->double_.requestCount(QStringLiteral("estimateTransactionCost")), 0);
        QCOMPARE(sends(), 0);
    }

    void rowsOfTheInitialRecord()
    {
        signIn(kAlice);
        open();
        QCOMPARE(vm()->quoteStatus(), FeeAndAmountAfterSendModel::noQuote);
        // No quote, no figure.
        QCOMPARE(vm()->networkFeeText(), QString());
        QCOMPARE(vm()->totalText(), QString());
        // The total's label shows even before there is a figure.
        QCOMPARE(vm()->totalLabel(), QStringLiteral("Total Amount + Fee"));
        // Alice holds 3.75 ETH in the double, the balance amountLimits tests against.
        QCOMPARE(vm()->balanceText(), QStringLiteral("3.75 ETH"));
        // "Continue" with a recipient and no quote does nothing.
        vm()->setRecipient(m_backend->double_.depositAddress(kBob, "eth"));
        m_toasts.clear();
        vm()->continueToSummary();
        // No quote has been asked for, so Continue raises no toast at all.
        QCOMPARE(m_toasts, QStringList());
    }

    // The currency card and "Contacts" close the Send dialog before the next one opens.
    void handOversCloseTheSendDialog()
    {
        signIn(kAlice);
        open();
        vm()->openContacts();
        QVERIFY(!appRouter()->hasDialog(QStringLiteral("Send")));
        QVERIFY(appRouter()->hasDialog(QStringLiteral("ContactPicker")));
        // Opened again, since the hand-over to Contacts closed it.
        open();
        vm()->openCurrencyDetails();
        QVERIFY(!appRouter()->hasDialog(QStringLiteral("Send")));
        QVERIFY(appRouter()->hasDialog(QStringLiteral("CurrencyDetails")));
        // No Send dialog handle remains after the last hand-over.
        QCOMPARE(vm()->dialogHandle(), 0);
    }

    void openingTypes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("internal");
        QTest::newRow("send") << int(TransactionType::send) << 0 << false;
        // Receive opens on tab 1; only internal contacts select the internal sending type.
        QTest::newRow("receive") << int(TransactionType::receive) << 1 << false;
        QTest::newRow("internal contacts") << int(TransactionType::internalcontacts) << 0 << true;
        QTest::newRow("external contacts") << int(TransactionType::externalcontacts) << 0 << false;
    }
    void openingTypes()
    {
        QFETCH(int, type);
        QFETCH(int, tab);
        QFETCH(bool, internal);
        signIn(kAlice);
        // Preset as a user name before the dialog opens; every opening type keeps it.
        vm()->presetRecipient(QStringLiteral("bob"), true);
        open(QStringLiteral("eth"), QStringLiteral("coin"), QStringLiteral("Ethereum"), TransactionType(type));
        QCOMPARE(vm()->tabIndex(), tab);
        QCOMPARE(vm()->isInternal(), internal);
        QCOMPARE(vm()->recipient(), QStringLiteral("bob"));
        QVERIFY(!vm()->usernameIsEmpty());
    }

    // The session's sends of unknown outcome: one record beside the backend client,
    // asked by recipient address and currency; a history load that lists the
    // transfer (a send of those coins to that address, not stamped well before it)
    // ends its entry, and a sign-out ends them all.
    void theUnknownOutcomesOfTheSession()
    {
        CustomersApi *api = m_backend->app->repository()->customersApi();
        UnknownSendOutcomes *record = UnknownSendOutcomes::of(api);
        QVERIFY(record);
        // of() returns the same record each time for the same client.
        QCOMPARE(UnknownSendOutcomes::of(api), record);
        // Cleared so the counts below start from zero.
        record->clear();
        const qint64 sentAt = QDateTime::currentMSecsSinceEpoch();
        const QString address = QStringLiteral("0x52908400098527886e0f7030069857d2e4169ee7");
        record->remember({address, QStringLiteral("eth"), QStringLiteral("Ethereum"), QStringLiteral("0.1"), sentAt});
        // Currency and network match whatever their case; another currency, another network or
        // another last character of the address does not match.
        QVERIFY(record->mayHaveGone(address, QStringLiteral("ETH"), QStringLiteral("ethereum")));
        QVERIFY(!record->mayHaveGone(address, QStringLiteral("usdt"), QStringLiteral("Ethereum")));
        QVERIFY(!record->mayHaveGone(address, QStringLiteral("eth"), QStringLiteral("Tron")));
        QVERIFY(!record->mayHaveGone(address.left(41) + QLatin1Char('8'), QStringLiteral("eth"), QStringLiteral("Ethereum")));

        TransactionsModel listed;
        listed.category = QStringLiteral("send");
        listed.to = address;
        listed.currency = QStringLiteral("ETH");
        listed.assetNetwork = QStringLiteral("Ethereum");
        listed.amount = Number::real(0.1);
        // Listed 2 s after the send.
        listed.time = sentAt + 2000;
        TransactionsModel otherAmount = listed;
        otherAmount.amount = Number::real(0.2);
        TransactionsModel received = listed;
        received.category = QStringLiteral("receive");
        TransactionsModel longBefore = listed;
        // One millisecond earlier than the slack allows.
        longBefore.time = sentAt - UnknownSendOutcomes::clockSlackMs - 1;
        TransactionsModel otherAddress = listed;
        otherAddress.to = address.left(41) + QLatin1Char('8');
        QSignalSpy changed(record, &UnknownSendOutcomes::changed);
        // None of these four ends the entry or signals a change: another amount, a receive, too
        // early, another address.
        record->historyListed({otherAmount, received, longBefore, otherAddress});
        QCOMPARE(record->count(), 1);
        QCOMPARE(changed.count(), 0);
        // The matching send ends the entry with a single changed signal, even beside one that does
        // not match.
        record->historyListed({otherAmount, listed});
        QCOMPARE(record->count(), 0);
        QCOMPARE(changed.count(), 1);
        QVERIFY(!record->mayHaveGone(address, QStringLiteral("eth"), QStringLiteral("Ethereum")));

        // What a log-out calls ends the session, and with it what the record kept.
        record->remember({address, QStringLiteral("eth"), QStringLiteral("Ethereum"), QStringLiteral("0.1"), sentAt});
        QCOMPARE(record->count(), 1);
        SessionStatus::endSession();
        QCOMPARE(record->count(), 0);
        QVERIFY(!record->mayHaveGone(address, QStringLiteral("eth"), QStringLiteral("Ethereum")));
    }

    // The field of the sending type shown holds the recipient, the hidden one nothing;
    // a recipient the field's text is reduced to is announced again, so the field
    // takes it back.
    void theShownFieldHoldsTheRecipient()
    {
        const QString address = QStringLiteral("0x4bbeeb066ed09b7aed07bf39eee0460dfa261520");
        // Counts announcements of the two field texts.
        QSignalSpy texts(vm(), &SendViewModel::fieldTextsChanged);
        // Preset as an address (false), the recipient fills the address field only; as a user name
        // (true), the username field only.
        vm()->presetRecipient(address, false);
        QCOMPARE(vm()->addressFieldText(), address);
        QCOMPARE(vm()->usernameFieldText(), QString());
        vm()->presetRecipient(QStringLiteral("bob"), true);
        QCOMPARE(vm()->addressFieldText(), QString());
        QCOMPARE(vm()->usernameFieldText(), QStringLiteral("bob"));
        const qsizetype announced = texts.count();
        QVERIFY(announced >= 2);
        // The leading space and the zero-width space are cut; "bob" equals the field's text
        // already, yet it is announced once more.
        vm()->setRecipient(QStringLiteral(" bob") + QChar(0x200B));
        QCOMPARE(texts.count(), announced + 1);
        QCOMPARE(vm()->usernameFieldText(), QStringLiteral("bob"));
        // Switching to sending type 0 leaves both fields empty.
        vm()->selectSendingType(0);
        QCOMPARE(vm()->usernameFieldText(), QString());
        QCOMPARE(vm()->addressFieldText(), QString());
    }

private:
    std::unique_ptr<Backend> m_backend;
    // The view model's timers move on this clock only as far as a test advances it.
    ManualUiClock m_clock;
    qint64 m_epoch = 0;
    // Handle returned by the last openSendDialog.
    int m_dialog = 0;
    QStringList m_toasts;
    // Recipient and receive amount as the summary showed them at Continue.
    QString m_shownRecipient;
    QString m_shownAmount;
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // Test mode points the standard locations at test directories, away from the user's own data.
    QStandardPaths::setTestModeEnabled(true);
    TestSendViewModel test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_send_view_model.moc"
