/*
 * Drives the send flow's stage machine through the real dialogs against the backend double. Each
 * test signs in through the fixture's Harness and opens the Send dialog. It gives the view model a
 * ManualUiClock, so the debounce, quote validity and presentation delays pass only when the test
 * advances them. step() turns a named action into clicks, typed text, clock moves, backend faults
 * or held answers, and settle() then waits for the answers. A stageChanged handler records every
 * move outside kMoves, and stageMoves checks the stage, the open dialogs and the sendCoins count
 * each row ends with. theTableIsTheFlowsRules holds the table itself to SendFlow::allows.
 */
#include "../dashboard_fixture.h"

#include "app_shell.h"
#include "data/repositories/repository.h"
#include "lang/localization.h"
#include "presentation/common_widgets/caret_blink.h"
#include "presentation/common_widgets/on_screen_delay.h"
#include "presentation/common_widgets/pin_field_controller.h"
#include "presentation/screens/dashboard/send/send_view_model.h"
#include "utilities/ui_clock.h"

#include <QAccessible>
#include <QMap>
#include <QMetaEnum>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtQml/qqmlextensionplugin.h>

// Brings the statically linked QML plugin's module into this test binary, so the app's QML types
// load without a plugin on disk.
Q_IMPORT_QML_PLUGIN(KorvalentPlugin)

using namespace DashboardTest;
using SendFlow::Stage;

namespace {

// Bob signs in with 654321 and every other account with 123456. Rows marked two-step start as Bob,
// and the "passcode" step types those same digits.
const QString kBob = QStringLiteral("bob@example.com");

// The flow's rules, written out apart from SendFlow::allows: where each stage may
// go. Leaving the flow (the Send dialog closing) is no move.
const QMap<Stage, QList<Stage>> kMoves{
    {Stage::form, {Stage::quoting, Stage::summary}},
    {Stage::quoting, {Stage::form, Stage::summary}},
    {Stage::summary, {Stage::form, Stage::passcode, Stage::sending}},
    {Stage::passcode, {Stage::summary, Stage::sending}},
    // A refused send is priced afresh on the summary it came from; a taken one is
    // spent, and one of unknown outcome is never confirmed again.
    {Stage::sending, {Stage::summary, Stage::result, Stage::outcomeUnknown}},
    {Stage::result, {}},
    {Stage::outcomeUnknown, {Stage::form}},
};

// True only when the table lists `to` under `from`. QMap::value gives an empty list for a stage
// with no entry, so nothing is ruled from it. For example, ruled(result, form) is false because
// result's list is empty.
bool ruled(Stage from, Stage to)
{
    return kMoves.value(from).contains(to);
}

// Reads the enumerators in declaration order through QMetaEnum, so Stage must be registered with
// the meta-object system. A stage added to the enum appears here without any edit to this file,
// and the table test then fails until kMoves gives it rules.
QList<Stage> allStages()
{
    QList<Stage> stages;
    const QMetaEnum meta = QMetaEnum::fromType<Stage>();
    for (int i = 0; i < meta.keyCount(); ++i)
        stages << Stage(meta.value(i));
    return stages;
}

// flowDialogs() reports open dialogs in this order, so each expected list in the data rows follows
// it, for example SendSummary before SendResult.
const QStringList kFlowDialogs{QStringLiteral("SendSummary"), QStringLiteral("CurrentPasscodeSend"),
                               QStringLiteral("SendProgressDialog"), QStringLiteral("SendResult")};

} // namespace

// The send flow as one stage: the real dialogs against the backend double, on a
// clock the test moves. Each move the flow makes is one its table allows, and the
// dialogs on show are the stage's.
class TestSendStage : public QObject {
    Q_OBJECT

    SendViewModel *vm() { return AppShell::registeredViewModel<SendViewModel>(); }

    // A QVERIFY failure here leaves only this helper, which is why every caller checks
    // QTest::currentTestFailed() before going on.
    void startAtDashboard(const QString &email)
    {
        // Bob has his own passcode; any other email gets the default one.
        const QString passcode = email == kBob ? QStringLiteral("654321") : QStringLiteral("123456");
        QVERIFY(m_h->signInToDashboard(email, passcode, 1280, 720));
        m_window = m_h->window();
        m_backend = &m_h->backend();
        SendViewModel::openSendDialog(QStringLiteral("eth"), QStringLiteral("coin"), QStringLiteral("Ethereum"),
                                      TransactionType::send);
        QVERIFY(m_h->waitFor(QStringLiteral("sendPage")));
        // A fresh manual clock for each test, installed only once the send page exists and the
        // view model can be reached.
        m_clock = std::make_unique<ManualUiClock>();
        const qint64 epoch = QDateTime::currentMSecsSinceEpoch();
        // The second argument is the wall-clock source: the real time at start plus the manual
        // clock's now(). Timestamps the view model takes therefore move only when the test
        // advances the clock.
        vm()->setClock(m_clock.get(), [this, epoch] { return epoch + m_clock->now(); });
        // Every stage the flow passes through, checked against its table as it goes.
        m_moves.clear();
        // Seeded with the real starting stage, so the first stageChanged compares against where
        // the flow actually began.
        m_last = vm()->stage();
        connect(vm(), &SendViewModel::stageChanged, this, [this] {
            const Stage now = vm()->stage();
            // Moves into form are never recorded, because leaving the flow is no move. So "Done"
            // passes even though result has no moves in the table. Any other stray move lands in
            // m_moves as "from -> to", which stageMoves expects to stay empty.
            if (now != Stage::form && !ruled(m_last, now))
                m_moves << SendFlow::name(m_last) + QStringLiteral(" -> ") + SendFlow::name(now);
            m_last = now;
        });
    }

    // The control's name is the failure message; a failed click stops only this helper.
    void click(const QString &name) { QVERIFY2(m_h->clickDrawn(name), qPrintable(name)); }

    // The click gives the field focus first, because typeText sends keys to whatever in the window
    // has focus.
    void typeInto(const QString &name, const QString &text)
    {
        click(name);
        QuickTestUtils::typeText(m_window, text);
    }

    // Requests the app's customer API still has in flight, as the app sees them.
    int pendingRequests() { return m_h->app()->repository()->customersApi()->pendingRequests(); }
    // Counts what the backend double received for one operation since the test began; with no
    // operation given (as in the address test), it counts every request.
    int requestsOf(const QString &operation) const { return m_backend->requestCount(operation); }

    // Every answer in, but a send the test holds back.
    void settle()
    {
        // A held send shows up as one answer the double keeps back. After that exactly one request
        // stays pending; otherwise none may. Each wait gives up after 5 seconds.
        if (m_sendHeld)
            QTRY_COMPARE_WITH_TIMEOUT(m_backend->heldAnswers(QStringLiteral("sendCoins")), 1, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(pendingRequests(), m_sendHeld ? 1 : 0, 5000);
    }

    // The recipient (the other account's user name, or with `address` its address) and the amount.
    void fillIn(const QString &otherEmail, const QString &otherName, bool address, const QString &amount)
    {
        // By address, the other account's eth deposit address goes into the address field.
        // Otherwise the Internal tab is opened and the user name typed there.
        if (address) {
            typeInto(QStringLiteral("sendAddressFieldInput"), m_backend->depositAddress(otherEmail, QStringLiteral("eth")));
        } else {
            click(QStringLiteral("internalTab"));
            typeInto(QStringLiteral("sendUsernameField"), otherName);
        }
        typeInto(QStringLiteral("sendAmountField"), amount);
    }

    void quoted()
    {
        // Advancing by the debounce lets the view model ask its quote. It then waits for
        // quoteStatus() 1, the status a usable quote has in these tests, and for every answer.
        m_clock->advance(SendViewModel::debounceMs);
        QTRY_COMPARE_WITH_TIMEOUT(vm()->quoteStatus(), 1, 5000);
        settle();
    }

    QStringList flowDialogs() const
    {
        QStringList open;
        for (const QString &name : kFlowDialogs) {
            if (appRouter()->hasDialog(name))
                open << name;
        }
        return open;
    }

    // Returns the field `key` of the latest request for `operation`, or an empty string if none
    // was made. A sendCoins body holds its fields under "sendCoins". A quote's fields sit under
    // blockChain, eth, wallet, estimateTransactionCost.
    QString lastOf(const QString &operation, const char *key)
    {
        const auto request = m_backend->lastRequest(operation);
        if (!request)
            return QString();
        const auto json = request->json();
        const auto &call = operation == QLatin1String("sendCoins")
            ? json["sendCoins"]
            : json["blockChain"]["eth"]["wallet"]["estimateTransactionCost"];
        return QString::fromStdString(call[key].get<std::string>());
    }

    // The dialog on top has been drawn, and then shown for the presentation delay.
    void shownForTheDelay()
    {
        // Drawn means the delay has started counting or is already ready. Advancing by the full
        // presentation delay must then leave Confirm ready, or the step fails.
        OnScreenDelay *delay = vm()->onScreenDelay();
        QTRY_VERIFY_WITH_TIMEOUT(delay->counting() || delay->ready(), 5000);
        m_clock->advance(SendViewModel::presentationDelayMs);
        QVERIFY(vm()->confirmReady());
    }

    // A history load, as any screen asks it.
    void historyLoaded()
    {
        // Loads history through the repository directly, the way any screen would, rather than
        // through the send flow. The flag is polled for up to 5 seconds.
        bool done = false;
        m_h->app()->repository()->customersApi()->getAllCurrenciesTransaction(
            this, [&done](const TransactionResponseModel &) { done = true; });
        QTRY_VERIFY_WITH_TIMEOUT(done, 5000);
    }

    // One step of a row of the stage table, as a user (or the backend) takes it.
    void step(const QString &what)
    {
        if (what == QLatin1String("quote")) {
            quoted();
        } else if (what == QLatin1String("late quote")) {
            // From here on, quote answers are held until released, so a "continue" meets the
            // quoting stage and not the summary.
            m_backend->delayAnswers(QStringLiteral("estimateTransactionCost"), {BackendDouble::untilReleased});
        } else if (what == QLatin1String("quote lands")) {
            // Waits until the held quote has actually arrived at the double before releasing it;
            // releasing earlier would free nothing.
            QTRY_COMPARE_WITH_TIMEOUT(m_backend->heldAnswers(QStringLiteral("estimateTransactionCost")), 1, 5000);
            m_backend->releaseAnswers(QStringLiteral("estimateTransactionCost"));
            settle();
        } else if (what == QLatin1String("continue")) {
            click(QStringLiteral("sendContinueButton"));
        } else if (what == QLatin1String("amount edited")) {
            // The amount changes while the quote for the old amount is still held. That answer is
            // released only after the edit, so it lands stale and the row expects the form.
            QTRY_COMPARE_WITH_TIMEOUT(m_backend->heldAnswers(QStringLiteral("estimateTransactionCost")), 1, 5000);
            typeInto(QStringLiteral("sendAmountField"), QStringLiteral("5"));
            m_backend->releaseAnswers(QStringLiteral("estimateTransactionCost"));
            settle();
        } else if (what == QLatin1String("early confirm")) {
            // Confirm must not be ready yet. After the press, the full delay passes, so a press
            // that had been queued would act and the row's zero sends would catch it.
            QVERIFY(!vm()->confirmReady());
            click(QStringLiteral("summaryConfirmButton"));
            m_clock->advance(SendViewModel::presentationDelayMs);
            settle();
        } else if (what == QLatin1String("confirm")) {
            shownForTheDelay();
            click(QStringLiteral("summaryConfirmButton"));
            settle();
        } else if (what == QLatin1String("confirm beneath")) {
            // The summary's "Confirm" under the dialog above it, pressed as a key would.
            m_clock->advance(SendViewModel::presentationDelayMs);
            // Called on the view model, because a click would hit the dialog on top and not the
            // covered summary.
            vm()->confirm();
            settle();
        } else if (what == QLatin1String("go back")) {
            click(QStringLiteral("summaryGoBackButton"));
        } else if (what == QLatin1String("cancel passcode")) {
            click(QStringLiteral("sendPasscodeCancel"));
        } else if (what == QLatin1String("passcode")) {
            // The digits go in only once the field exists and its delay has passed. Advancing by
            // the pin field's completion delay is what lets the entered passcode be taken.
            QVERIFY(m_h->waitFor(QStringLiteral("sendPasscodeField")));
            shownForTheDelay();
            QuickTestUtils::typeText(m_window, QStringLiteral("654321"));
            m_clock->advance(PinFieldController::completionDelayMs);
            settle();
        } else if (what == QLatin1String("send refused")) {
            // Only the next sendCoins answer is refused; in the unknown-outcome test, a later send
            // after such a fault goes through.
            m_backend->setFault(QStringLiteral("sendCoins"), BackendDouble::Fault::refused, 1);
        } else if (what == QLatin1String("send dropped")) {
            // The backend acts on the send but the answer never arrives, which is the case the
            // flow treats as outcome unknown.
            m_backend->setFault(QStringLiteral("sendCoins"), BackendDouble::Fault::droppedAfterActing, 1);
        } else if (what == QLatin1String("send held")) {
            m_backend->delayAnswers(QStringLiteral("sendCoins"), {BackendDouble::untilReleased});
            // Tells settle() to expect one send held, not zero pending requests.
            m_sendHeld = true;
        } else if (what == QLatin1String("send lands")) {
            // The flag is cleared before the release, so settle() waits for nothing to be pending.
            m_sendHeld = false;
            m_backend->releaseAnswers(QStringLiteral("sendCoins"));
            settle();
        } else if (what == QLatin1String("done")) {
            click(QStringLiteral("summaryDoneButton"));
        } else {
            QFAIL(qPrintable(QStringLiteral("no such step: ") + what));
        }
    }

private slots:
    // Runs before each test function and each data row, so every row starts from a new harness and
    // backend. m_backend is set before any sign-in.
    void init()
    {
        m_sendHeld = false;
        m_h = std::make_unique<Harness>();
        m_backend = &m_h->backend();
    }

    void cleanup()
    {
        // Looked up without creating one, for tests that never reached the Send dialog. The clock
        // is detached first, because the harness and the clock are torn down next.
        if (SendViewModel *model = AppShell::registeredViewModel<SendViewModel>(AppShell::IfNone::none))
            model->setClock(nullptr, {});
        // The QML result and report are read before the harness goes. They are checked last, so
        // the teardown runs even when QML reported problems.
        const bool clean = m_h->qmlClean();
        const QByteArray report = m_h->qmlReport();
        m_h.reset();
        m_clock.reset();
        // Clears CaretBlink's clock too, so the next test starts with none set.
        CaretBlink::setClock(nullptr);
        m_window = nullptr;
        m_backend = nullptr;
        QVERIFY2(clean, report.constData());
    }

    // The rules above are the flow's: SendFlow::allows says the same of every pair
    // of stages, and every stage the flow has is given its rules.
    void theTableIsTheFlowsRules()
    {
        const QList<Stage> stages = allStages();
        // Equal sizes with every stage present means kMoves has exactly one entry per enumerator.
        // A stage in the table but not the enum, or the other way round, fails here.
        QCOMPARE(stages.size(), kMoves.size());
        for (const Stage from : stages) {
            QVERIFY2(kMoves.contains(from), qPrintable(QStringLiteral("no rules written for ") + SendFlow::name(from)));
            for (const Stage to : stages) {
                // Every ordered pair is checked, including a stage to itself. The message says
                // which way the table reads, for example "result -> form is no move".
                QVERIFY2(SendFlow::allows(from, to) == ruled(from, to),
                         qPrintable(SendFlow::name(from) + QStringLiteral(" -> ") + SendFlow::name(to)
                                    + (ruled(from, to) ? QStringLiteral(" is a move") : QStringLiteral(" is no move"))));
            }
        }
    }

    // From each stage, what a user or the backend does, and the stage and dialogs it
    // leads to: every move taken is one the table allows, and a press a stage does
    // not take changes nothing.
    void stageMoves_data()
    {
        // twoStep makes Bob the sender, with Alice as recipient; sends is the number of sendCoins
        // requests the backend must have seen by the row's end.
        QTest::addColumn<bool>("twoStep");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<Stage>("stage");
        QTest::addColumn<QStringList>("dialogs");
        QTest::addColumn<int>("sends");
        // Expected dialog lists, each in kFlowDialogs order with the summary underneath.
        const QStringList summary{QStringLiteral("SendSummary")};
        const QStringList result{QStringLiteral("SendSummary"), QStringLiteral("SendResult")};
        const QStringList passcode{QStringLiteral("SendSummary"), QStringLiteral("CurrentPasscodeSend")};
        const QStringList progress{QStringLiteral("SendSummary"), QStringLiteral("SendProgressDialog")};
        QTest::newRow("form: Continue with a quote") << false << QStringList{"quote", "continue"} << Stage::summary
                                                    << summary << 0;
        // With the quote held, Continue waits in quoting and opens no dialog yet.
        QTest::newRow("form: Continue before the quote") << false << QStringList{"late quote", "continue"}
                                                        << Stage::quoting << QStringList() << 0;
        QTest::newRow("quoting: the quote lands") << false << QStringList{"late quote", "continue", "quote lands"}
                                                 << Stage::summary << summary << 0;
        // A second Continue while quoting must not open a second summary once the quote lands.
        QTest::newRow("quoting: Continue again") << false
                                                << QStringList{"late quote", "continue", "continue", "quote lands"}
                                                << Stage::summary << summary << 0;
        QTest::newRow("quoting: the amount changes") << false
                                                    << QStringList{"late quote", "continue", "amount edited"}
                                                    << Stage::form << QStringList() << 0;
        // A Confirm pressed before the presentation delay is dropped: still summary, nothing sent.
        QTest::newRow("summary: Confirm too early") << false << QStringList{"quote", "continue", "early confirm"}
                                                   << Stage::summary << summary << 0;
        QTest::newRow("summary: Go Back") << false << QStringList{"quote", "continue", "go back"} << Stage::form
                                         << QStringList() << 0;
        QTest::newRow("summary: Confirm") << false << QStringList{"quote", "continue", "confirm"} << Stage::result
                                         << result << 1;
        // For the two-step account, Confirm opens the passcode dialog over the summary and sends
        // nothing yet.
        QTest::newRow("summary: Confirm, two-step") << true << QStringList{"quote", "continue", "confirm"}
                                                   << Stage::passcode << passcode << 0;
        // Confirm on the covered summary changes nothing while the passcode dialog is up.
        QTest::newRow("passcode: Confirm beneath") << true << QStringList{"quote", "continue", "confirm", "confirm beneath"}
                                                  << Stage::passcode << passcode << 0;
        QTest::newRow("passcode: Cancel") << true << QStringList{"quote", "continue", "confirm", "cancel passcode"}
                                         << Stage::summary << summary << 0;
        QTest::newRow("passcode: the passcode") << true << QStringList{"quote", "continue", "confirm", "passcode"}
                                               << Stage::result << result << 1;
        // With the send held, a second confirm leaves one send and the progress dialog on top.
        QTest::newRow("sending: Confirm again") << false
                                               << QStringList{"quote", "send held", "continue", "confirm", "confirm beneath"}
                                               << Stage::sending << progress << 1;
        QTest::newRow("sending: taken") << false
                                       << QStringList{"quote", "send held", "continue", "confirm", "send lands"}
                                       << Stage::result << result << 1;
        // A refused send still counts as a request, and the flow returns to the summary to price
        // it afresh.
        QTest::newRow("sending: refused") << false << QStringList{"quote", "send refused", "continue", "confirm"}
                                         << Stage::summary << summary << 1;
        // Without an answer the stage is outcome unknown, and only the summary stays open.
        QTest::newRow("sending: no answer") << false << QStringList{"quote", "send dropped", "continue", "confirm"}
                                           << Stage::outcomeUnknown << summary << 1;
        // A second Confirm in outcome unknown is not taken: the stage stays and the count stays at
        // 1.
        QTest::newRow("outcome unknown: Confirm")
            << false << QStringList{"quote", "send dropped", "continue", "confirm", "confirm"}
            << Stage::outcomeUnknown << summary << 1;
        QTest::newRow("outcome unknown: Go Back")
            << false << QStringList{"quote", "send dropped", "continue", "confirm", "go back"} << Stage::form
            << QStringList() << 1;
        // Once the result shows, a Confirm beneath it neither moves the flow nor sends again.
        QTest::newRow("result: Confirm beneath") << false << QStringList{"quote", "continue", "confirm", "confirm beneath"}
                                                << Stage::result << result << 1;
        // Done returns to the form with no flow dialog left, and closes the Send dialog.
        QTest::newRow("result: Done") << false << QStringList{"quote", "continue", "confirm", "done"} << Stage::form
                                     << QStringList() << 1;
    }
    void stageMoves()
    {
        QFETCH(bool, twoStep);
        QFETCH(QStringList, steps);
        QFETCH(Stage, stage);
        QFETCH(QStringList, dialogs);
        QFETCH(int, sends);
        // The sender depends on the row, and the recipient is always the other account, entered by
        // user name.
        startAtDashboard(twoStep ? kBob : kAlice);
        if (QTest::currentTestFailed())
            return;
        fillIn(twoStep ? kAlice : kBob, twoStep ? QStringLiteral("alice") : QStringLiteral("bob"), false,
               QStringLiteral("0.1"));
        // Stops at the first failed step, since a step's QVERIFY leaves only the step and later
        // steps would act on the wrong stage.
        for (const QString &what : std::as_const(steps)) {
            step(what);
            if (QTest::currentTestFailed())
                return;
        }
        // Stages are compared by name, so a failure prints readable stage names, not numbers.
        QCOMPARE(SendFlow::name(vm()->stage()), SendFlow::name(stage));
        QCOMPARE(flowDialogs(), dialogs);
        QCOMPARE(requestsOf(QStringLiteral("sendCoins")), sends);
        QCOMPARE(m_moves, QStringList());
        // The Send dialog stays under every stage but the one after "Done".
        QCOMPARE(vm()->dialogHandle() != 0, !steps.endsWith(QStringLiteral("done")));
    }

    // Two-step to an address: the quote's countdown runs out twice under the
    // passcode dialog, and nothing is asked meanwhile (no quote, no look-up); the
    // passcode sends the quote that was confirmed.
    void twoStepToAnAddressAsksNothingUnderThePasscode()
    {
        startAtDashboard(kBob);
        if (QTest::currentTestFailed())
            return;
        fillIn(kAlice, QStringLiteral("alice"), true, QStringLiteral("0.1"));
        step(QStringLiteral("quote"));
        step(QStringLiteral("continue"));
        step(QStringLiteral("confirm"));
        QVERIFY(m_h->waitFor(QStringLiteral("sendPasscodeField")));
        // The quote's address and amount are captured while the passcode dialog shows; the send
        // must carry exactly these.
        const QString address = lastOf(QStringLiteral("estimateTransactionCost"), "address");
        const QString amount = lastOf(QStringLiteral("estimateTransactionCost"), "amount");
        QCOMPARE(address, m_backend->depositAddress(kAlice, QStringLiteral("eth")));
        // Request counts snapshotted under the passcode dialog; they must still match after the
        // quote has expired twice.
        const int quotes = requestsOf(QStringLiteral("estimateTransactionCost"));
        const int lookUps = requestsOf(QStringLiteral("getUserName"));
        const int all = m_backend->requestCount();
        for (int i = 0; i < 2; ++i) {
            // Each pass goes 100 ms past the quote's validity, and settle() lets any request that
            // expiry caused be answered.
            m_clock->advance(SendViewModel::quoteValidityMs + 100);
            settle();
        }
        QCOMPARE(requestsOf(QStringLiteral("estimateTransactionCost")), quotes);
        QCOMPARE(requestsOf(QStringLiteral("getUserName")), lookUps);
        QCOMPARE(m_backend->requestCount(), all);
        step(QStringLiteral("passcode"));
        // summarySuccessful is taken as the sign that the send went through after the passcode.
        QVERIFY(m_h->waitFor(QStringLiteral("summarySuccessful")));
        QCOMPARE(requestsOf(QStringLiteral("sendCoins")), 1);
        QCOMPARE(lastOf(QStringLiteral("sendCoins"), "address"), address);
        QCOMPARE(lastOf(QStringLiteral("sendCoins"), "amount"), amount);
    }

    // A send whose outcome is unknown: until the Send dialog closes, the summary says
    // the earlier transfer may have gone and to check the history, and a summary of
    // the same recipient opened again says so from its first frame, before its
    // "Confirm" can act.
    void anUnknownOutcomeIsSaidBeforeTheSameRecipientIsConfirmed_data()
    {
        // Four faults: a dropped connection, a 502, a 502 after acting, and a 200 whose body
        // cannot be read. Each must leave the outcome unknown.
        QTest::addColumn<BackendDouble::Fault>("fault");
        QTest::newRow("connection dropped") << BackendDouble::Fault::droppedAfterActing;
        QTest::newRow("502") << BackendDouble::Fault::http502;
        QTest::newRow("HTML 502") << BackendDouble::Fault::http502AfterActing;
        QTest::newRow("200 that cannot be read") << BackendDouble::Fault::notJson;
    }
    void anUnknownOutcomeIsSaidBeforeTheSameRecipientIsConfirmed()
    {
        QFETCH(BackendDouble::Fault, fault);
        startAtDashboard(kAlice);
        if (QTest::currentTestFailed())
            return;
        fillIn(kBob, QStringLiteral("bob"), false, QStringLiteral("0.1"));
        step(QStringLiteral("quote"));
        // Armed after the quote, so it hits only the coming send.
        m_backend->setFault(QStringLiteral("sendCoins"), fault, 1);
        step(QStringLiteral("continue"));
        step(QStringLiteral("confirm"));
        QCOMPARE(requestsOf(QStringLiteral("sendCoins")), 1);
        // The expected line is looked up by the view model's key, so the check does not depend on
        // the language.
        const QString warning = Localization::i18n(SendViewModel::unknownOutcomeKey);
        QQuickItem *line = m_h->waitFor(QStringLiteral("summaryWarning"));
        QVERIFY(line);
        QCOMPARE(line->property("shownText").toString(), warning);

        // Go Back, Continue: the new summary of the same recipient says it before anything acts.
        step(QStringLiteral("go back"));
        // The old summary must be gone first, or waitFor below could find it and not the new one.
        QTRY_VERIFY(!appRouter()->hasDialog(QStringLiteral("SendSummary")));
        click(QStringLiteral("sendContinueButton"));
        QVERIFY(m_h->waitFor(QStringLiteral("sendSummaryDialog")));
        settle();
        QCOMPARE(vm()->stage(), Stage::summary);
        line = m_h->waitFor(QStringLiteral("summaryWarning"));
        QVERIFY(line);
        QCOMPARE(line->property("shownText").toString(), warning);
        // Not ready on the new summary's first frame, so the press that follows must leave the
        // send count at 1.
        QVERIFY(!vm()->confirmReady());
        click(QStringLiteral("summaryConfirmButton"));
        settle();
        QCOMPARE(requestsOf(QStringLiteral("sendCoins")), 1);
        // Read, then confirmed: the user's choice to send again.
        step(QStringLiteral("confirm"));
        QVERIFY(m_h->waitFor(QStringLiteral("summarySuccessful")));
        QCOMPARE(requestsOf(QStringLiteral("sendCoins")), 2);

        // A new flow to the same recipient says it too, until a history load lists
        // the transfer (here the second send, of the same coins to the same address).
        step(QStringLiteral("done"));
        // A new flow after Done, to the same recipient and amount.
        SendViewModel::openSendDialog(QStringLiteral("eth"), QStringLiteral("coin"), QStringLiteral("Ethereum"),
                                      TransactionType::send);
        QVERIFY(m_h->waitFor(QStringLiteral("sendPage")));
        fillIn(kBob, QStringLiteral("bob"), false, QStringLiteral("0.1"));
        step(QStringLiteral("quote"));
        step(QStringLiteral("continue"));
        QVERIFY(m_h->waitFor(QStringLiteral("sendSummaryDialog")));
        // The warning is still there in a fresh flow, read from the view model, not the screen.
        QCOMPARE(vm()->summaryWarning(), warning);
        // The load lists the second send, and the warning goes from the view model and then from
        // the screen.
        historyLoaded();
        QCOMPARE(vm()->summaryWarning(), QString());
        QTRY_VERIFY(!m_h->find(QStringLiteral("summaryWarning")));
    }

    // An amount whose total with the fee is over the balance, priced by a backend that
    // does not check it: the form says so and opens no summary; nothing is sent.
    void aTotalOverTheBalanceOpensNoSummary()
    {
        startAtDashboard(kAlice);
        if (QTest::currentTestFailed())
            return;
        const double rate = 2000;
        // The patched quote reports status 1 with a fee of 0.001 and no check of the balance, so
        // only the form's own total can refuse the amount.
        m_backend->setAnswerPatch(QStringLiteral("estimateTransactionCost"),
                                  {{"status", 1},
                                   {"msg", "Quote valid for 10 seconds"},
                                   {"cost", 0.001},
                                   {"costInDollar", 2},
                                   {"dollarExchangeRate", rate},
                                   {"unit", "ETH"}});
        // 3.7495 plus the 0.001 fee is 3.7505; the test expects that total to exceed Alice's
        // balance.
        fillIn(kBob, QStringLiteral("bob"), true, QStringLiteral("3.7495"));
        m_clock->advance(SendViewModel::debounceMs);
        // Exactly one quote is asked after the debounce.
        QTRY_COMPARE_WITH_TIMEOUT(requestsOf(QStringLiteral("estimateTransactionCost")), 1, 5000);
        settle();
        QQuickItem *error = m_h->waitFor(QStringLiteral("sendAmountError"));
        QVERIFY(error);
        QCOMPARE(error->property("shownText").toString(), QStringLiteral("Insufficient balance"));
        click(QStringLiteral("sendContinueButton"));
        // The full presentation delay passes, so a summary opened late would be caught below.
        m_clock->advance(SendViewModel::presentationDelayMs);
        settle();
        QVERIFY(!appRouter()->hasDialog(QStringLiteral("SendSummary")));
        QCOMPARE(requestsOf(QStringLiteral("sendCoins")), 0);
    }

    // "Continue" on a quote that ran out while the form showed asks one fresh quote.
    void continueOnAnExpiredQuoteAsksOne()
    {
        startAtDashboard(kAlice);
        if (QTest::currentTestFailed())
            return;
        fillIn(kBob, QStringLiteral("bob"), false, QStringLiteral("0.1"));
        step(QStringLiteral("quote"));
        // 500 ms past validity, while the form alone is on screen.
        m_clock->advance(SendViewModel::quoteValidityMs + 500);
        const int quotes = requestsOf(QStringLiteral("estimateTransactionCost"));
        click(QStringLiteral("sendContinueButton"));
        QVERIFY(m_h->waitFor(QStringLiteral("sendSummaryDialog")));
        settle();
        m_clock->advance(SendViewModel::presentationDelayMs);
        settle();
        QCOMPARE(requestsOf(QStringLiteral("estimateTransactionCost")), quotes + 1);
        // One refresh, and one extra quote request: Continue asks no more than one.
        QCOMPARE(vm()->quoteRefreshCount(), 1);
    }

    // A first quote the backend answers with status 2: its message on the Send
    // dialog's error line, and "Continue" opens nothing.
    void aFirstQuoteOfStatusTwoSaysWhy()
    {
        startAtDashboard(kAlice);
        if (QTest::currentTestFailed())
            return;
        // Every quote answer is status 2 with this message, until the patches are cleared.
        m_backend->setAnswerPatch(QStringLiteral("estimateTransactionCost"),
                                  {{"status", 2}, {"msg", "Quote unavailable"}});
        fillIn(kBob, QStringLiteral("bob"), false, QStringLiteral("0.1"));
        m_clock->advance(SendViewModel::debounceMs);
        QTRY_COMPARE_WITH_TIMEOUT(vm()->quoteStatus(), 2, 5000);
        QQuickItem *error = m_h->waitFor(QStringLiteral("sendAmountError"));
        QVERIFY(error);
        QCOMPARE(error->property("shownText").toString(), QStringLiteral("Quote unavailable"));
        click(QStringLiteral("sendContinueButton"));
        settle();
        QVERIFY(!appRouter()->hasDialog(QStringLiteral("SendSummary")));

        // A good quote takes the line away.
        m_backend->clearAnswerPatches();
        // A new amount set on the view model makes a fresh quote due, and "quote" waits for its
        // status 1.
        vm()->setAmount(QStringLiteral("0.2"));
        step(QStringLiteral("quote"));
        QTRY_VERIFY(!m_h->find(QStringLiteral("sendAmountError")));
    }

    // Without a quote, the form's fee and total rows show no figure; with one, its figures.
    void noQuoteNoFigure()
    {
        startAtDashboard(kAlice);
        if (QTest::currentTestFailed())
            return;
        QQuickItem *fee = m_h->waitFor(QStringLiteral("sendFeeRow"), 3000);
        // Both rows must exist before any value is filled in.
        QQuickItem *total = m_h->find(QStringLiteral("sendTotalRow"), false);
        QVERIFY(fee && total);
        // A hidden row counts as showing no figure.
        auto shown = [](QQuickItem *item) {
            return item->isVisible() ? item->property("shownText").toString() : QString();
        };
        QCOMPARE(shown(fee), QString());
        QCOMPARE(shown(total), QString());
        fillIn(kBob, QStringLiteral("bob"), false, QStringLiteral("0.1"));
        // Recipient and amount alone give no total before a quote.
        QCOMPARE(shown(total), QString());
        step(QStringLiteral("quote"));
        // With a quote, the total begins with the typed amount and its unit, followed by a dollar
        // figure.
        QVERIFY(shown(total).startsWith(QStringLiteral("0.1 ETH ($")));
        QVERIFY(shown(fee).contains(QStringLiteral("ETH")));
    }

    // The Internal tab's user-name field is a text a screen reader reads and an action it can take.
    void theUserNameFieldReadsAndActs()
    {
        startAtDashboard(kAlice);
        if (QTest::currentTestFailed())
            return;
        fillIn(kBob, QStringLiteral("bob"), false, QStringLiteral("0.1"));
        QQuickItem *field = m_h->waitFor(QStringLiteral("sendUsernameField"));
        QVERIFY(field);
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(field);
        QVERIFY(iface);
        // The field must be announced as editable text named "Username", holding what was typed.
        QCOMPARE(iface->role(), QAccessible::EditableText);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Username"));
        QAccessibleTextInterface *text = iface->textInterface();
        QVERIFY(text);
        QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("bob"));
        QAccessibleActionInterface *actions = iface->actionInterface();
        QVERIFY(actions);
        QVERIFY2(actions->actionNames().contains(QAccessibleActionInterface::setFocusAction()),
                 qPrintable(actions->actionNames().join(',')));
        // Focus is dropped first, so the active focus checked below can only come from the
        // set-focus action.
        field->setFocus(false);
        actions->doAction(QAccessibleActionInterface::setFocusAction());
        QTRY_VERIFY(field->hasActiveFocus());
    }

private:
    // The fixture's harness, new for each test; everything reached through it goes with it in
    // cleanup().
    std::unique_ptr<Harness> m_h;
    // The manual clock the view model reads; freed only after the harness.
    std::unique_ptr<ManualUiClock> m_clock;
    // Not owned: the harness's backend double.
    BackendDouble *m_backend = nullptr;
    QQuickWindow *m_window = nullptr;
    // Stray moves as "from -> to"; empty when the flow kept to its table.
    QStringList m_moves;
    // The stage before the latest change, for the table check.
    Stage m_last = Stage::form;
    // True while a send answer is held back on purpose; settle() reads it.
    bool m_sendHeld = false;
};

int main(int argc, char **argv)
{
    // Quick needs a GUI application object before any window or QML item is made.
    QGuiApplication app(argc, argv);
    // The Basic style gives the controls one fixed look, whatever the platform style would be.
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    // Test-mode paths keep settings and data the app writes out of the user's real locations.
    QStandardPaths::setTestModeEnabled(true);
    TestSendStage test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_send_stage.moc"
