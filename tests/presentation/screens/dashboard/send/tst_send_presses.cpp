#include "../dashboard_fixture.h"

#include "app_shell.h"
#include "data/repositories/repository.h"
#include "presentation/common_widgets/caret_blink.h"
#include "presentation/common_widgets/on_screen_delay.h"
#include "presentation/common_widgets/pin_field_controller.h"
#include "presentation/screens/dashboard/send/send_view_model.h"
#include "lang/localization.h"
#include "utilities/format_utils.h"
#include "utilities/ui_clock.h"
#include "x_keyboard.h"
#include "x_test_main.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(KorvalentPlugin)

using namespace DashboardTest;

namespace {

const QString kBob = QStringLiteral("bob@example.com");
// The presentation delay as the flow promises it, written here rather than read from
// the flow: a shorter one would let a second press of the one that opened the
// summary (80 ms to 0.4 s later) confirm it.
constexpr int kPresentationDelayMs = 600;
// The smallest step of the flow's clock.
constexpr int kStepMs = 1;

} // namespace

// Presses that come quickly after one another, on a real X server: the client in a
// real window, the keys pressed by the server while the client's event loop runs.
// The flow's delays run on a clock the test moves, so that "too early" and "late
// enough" do not depend on how loaded the machine is.
class TestSendPresses : public QObject {
    Q_OBJECT

    SendViewModel *vm() { return AppShell::registeredViewModel<SendViewModel>(); }

    void startAtDashboard(const QString &email)
    {
        const QString passcode = email == kBob ? QStringLiteral("654321") : QStringLiteral("123456");
        QVERIFY(m_h->signInToDashboard(email, passcode, 1280, 720));
        m_window = m_h->window();
        m_backend = &m_h->backend();
        QVERIFY(XKeyboard::focus(m_window));
        SendViewModel::openSendDialog(QStringLiteral("eth"), QStringLiteral("coin"), QStringLiteral("Ethereum"),
                                      TransactionType::send);
        QVERIFY(m_h->waitFor(QStringLiteral("sendPage")));
        m_clock = std::make_unique<ManualUiClock>();
        const qint64 epoch = QDateTime::currentMSecsSinceEpoch();
        vm()->setClock(m_clock.get(), [this, epoch] { return epoch + m_clock->now(); });
    }

    bool click(const QString &name) { return m_h->clickDrawn(name); }

    // Clicks the field and types into it with the X server's keys.
    bool typeInto(const QString &name, const QString &text)
    {
        return click(name) && XKeyboard::type(text);
    }

    void focusOn(const QString &name)
    {
        QQuickItem *target = m_h->waitFor(name);
        QVERIFY(target);
        target->forceActiveFocus(Qt::TabFocusReason);
        QTRY_VERIFY(m_h->focusWithin(name));
    }

    // The recipient and amount typed; with `priced`, the debounced quote is in.
    void filledIn(bool internal, const QString &amount, bool priced = true)
    {
        const QString recipient = internal ? QStringLiteral("bob") : m_backend->depositAddress(kBob, QStringLiteral("eth"));
        if (internal) {
            QVERIFY(click(QStringLiteral("internalTab")));
            QVERIFY(typeInto(QStringLiteral("sendUsernameField"), recipient));
        } else {
            QVERIFY(typeInto(QStringLiteral("sendAddressFieldInput"), recipient));
        }
        // What the server delivered is what was typed (XKeyboard::type waits for it).
        QCOMPARE(vm()->recipient(), recipient);
        QVERIFY(typeInto(QStringLiteral("sendAmountField"), amount));
        QCOMPARE(vm()->amount(), amount);
        if (!priced)
            return;
        // Dollars are priced in coins at the dialog's rate: the quote is asked only once it is in.
        QTRY_VERIFY_WITH_TIMEOUT(vm()->usdRate() > 0, 5000);
        m_clock->advance(SendViewModel::debounceMs);
        QTRY_COMPARE_WITH_TIMEOUT(vm()->quoteStatus(), 1, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(pendingRequests(), 0, 5000);
    }

    int pendingRequests() { return m_h->app()->repository()->customersApi()->pendingRequests(); }
    int requestsOf(const QString &operation) const { return m_backend->requestCount(operation); }

    QString lastAmountOf(const QString &operation)
    {
        const auto request = m_backend->lastRequest(operation);
        if (!request)
            return QString();
        const auto json = request->json();
        const auto &call = operation == QLatin1String("sendCoins")
            ? json["sendCoins"]
            : json["blockChain"]["eth"]["wallet"]["estimateTransactionCost"];
        return QString::fromStdString(call["amount"].get<std::string>());
    }

    // The dialog on top has had its first frame drawn (the flow counts from it).
    void drawn()
    {
        OnScreenDelay *delay = vm()->onScreenDelay();
        QTRY_VERIFY_WITH_TIMEOUT(delay->counting() || delay->ready(), 5000);
    }

    // The dialog on top was drawn and has been on screen for the presentation delay since.
    void shownForTheDelay()
    {
        drawn();
        m_clock->advance(kPresentationDelayMs);
        QVERIFY(vm()->confirmReady());
    }

    // The window's picture of the item.
    QImage drawnImage(const QString &name)
    {
        QQuickItem *item = m_h->find(name);
        if (!item)
            return {};
        QSignalSpy frame(m_window, &QQuickWindow::frameSwapped);
        m_window->update();
        frame.wait(2000);
        const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        const qreal dpr = m_window->effectiveDevicePixelRatio();
        return m_window->grabWindow().copy(QRectF(box.topLeft() * dpr, box.size() * dpr).toRect());
    }

    bool readAsEnabled(const QString &name)
    {
        QQuickItem *item = m_h->find(name);
        QAccessibleInterface *iface = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
        return iface && !iface->state().disabled;
    }

    // Bob, whose sends take the two-step passcode, has a priced send to Alice summed up
    // and confirmed once the summary was shown for the delay: the passcode comes next.
    void confirmedToThePasscode()
    {
        startAtDashboard(kBob);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(click(QStringLiteral("internalTab")));
        QVERIFY(typeInto(QStringLiteral("sendUsernameField"), QStringLiteral("alice")));
        QVERIFY(typeInto(QStringLiteral("sendAmountField"), QStringLiteral("0.1")));
        m_clock->advance(SendViewModel::debounceMs);
        QTRY_COMPARE_WITH_TIMEOUT(vm()->quoteStatus(), 1, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(pendingRequests(), 0, 5000);
        QVERIFY(click(QStringLiteral("sendContinueButton")));
        QVERIFY(m_h->waitFor(QStringLiteral("sendSummaryDialog")));
        shownForTheDelay();
        QVERIFY(click(QStringLiteral("summaryConfirmButton")));
    }

    // Nothing was sent, and nothing waits to be: the presentation delay passes, the
    // requests settle, and still no "sendCoins".
    void nothingSentNorQueued()
    {
        QTRY_COMPARE_WITH_TIMEOUT(pendingRequests(), 0, 5000);
        QCOMPARE(requestsOf(QStringLiteral("sendCoins")), 0);
        shownForTheDelay();
        QTRY_COMPARE_WITH_TIMEOUT(pendingRequests(), 0, 5000);
        QCOMPARE(requestsOf(QStringLiteral("sendCoins")), 0);
        QVERIFY(!vm()->isSending());
        QVERIFY(appRouter()->hasDialog(QStringLiteral("SendSummary")));
    }

    // The user's own press once the summary has been seen sends, once.
    void aLaterPressSendsOnce()
    {
        QTRY_VERIFY(m_h->focusWithin(QStringLiteral("summaryConfirmButton")));
        QVERIFY(XKeyboard::tap({QStringLiteral("Return")}));
        QVERIFY(m_h->waitFor(QStringLiteral("summarySuccessful")));
        QTRY_COMPARE_WITH_TIMEOUT(pendingRequests(), 0, 5000);
        QCOMPARE(requestsOf(QStringLiteral("sendCoins")), 1);
    }

private slots:
    void initTestCase()
    {
        QString why;
        QVERIFY2(XKeyboard::available(&why), qPrintable(why));
        QVERIFY(XKeyboard::setAutoRepeat(250, 30));
    }

    void init()
    {
        QVERIFY(XKeyboard::setDetectableAutoRepeat(false));
        m_h = std::make_unique<Harness>();
        m_backend = &m_h->backend();
    }

    void cleanup()
    {
        if (SendViewModel *model = getItInstance().get<SendViewModel>())
            model->setClock(nullptr, {});
        const bool clean = m_h->qmlClean();
        const QByteArray report = m_h->qmlReport();
        m_h.reset();
        m_clock.reset();
        CaretBlink::setClock(nullptr);
        m_window = nullptr;
        m_backend = nullptr;
        QVERIFY2(clean, report.constData());
    }

    // Two quick presses where "Continue" acts: the first opens the summary, whose
    // "Confirm" takes the focus; the second lands on it before the summary was on
    // show for the presentation delay, and sends nothing, now or later.
    void aSecondQuickPressConfirmsNothing_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("gapMs");
        QTest::addColumn<bool>("internal");
        QTest::newRow("Return twice 80 ms apart in the amount field")
            << "Return" << "sendAmountField" << 80 << true;
        QTest::newRow("Return twice 0.4 s apart in the amount field, to an address")
            << "Return" << "sendAmountField" << 400 << false;
        QTest::newRow("Space twice 80 ms apart on Continue") << "space" << "sendContinueButton" << 80 << true;
    }
    void aSecondQuickPressConfirmsNothing()
    {
        QFETCH(QString, key);
        QFETCH(QString, focus);
        QFETCH(int, gapMs);
        QFETCH(bool, internal);
        startAtDashboard(kAlice);
        filledIn(internal, QStringLiteral("0.1"));
        focusOn(focus);
        if (QTest::currentTestFailed())
            return;

        QVERIFY(XKeyboard::tapLive({key, key}, gapMs));
        QVERIFY(m_h->waitFor(QStringLiteral("sendSummaryDialog")));
        // The summary holds the keyboard; its "Confirm" takes it once ready.
        QTRY_VERIFY(m_h->focusWithin(QStringLiteral("sendSummaryDialog")));
        QVERIFY(!m_h->focusWithin(QStringLiteral("summaryGoBackButton")));
        nothingSentNorQueued();
        aLaterPressSendsOnce();
    }

    // The quote is late: Return, nothing seems to happen, Return again; the summary
    // opens by itself as the quote lands, and a third press right then confirms nothing.
    void pressesAroundALateQuoteConfirmNothing()
    {
        startAtDashboard(kAlice);
        filledIn(true, QStringLiteral("0.1"), false);
        focusOn(QStringLiteral("sendAmountField"));
        if (QTest::currentTestFailed())
            return;
        m_backend->delayAnswers(QStringLiteral("estimateTransactionCost"), {BackendDouble::untilReleased});
        QVERIFY(XKeyboard::tapLive({QStringLiteral("Return")}, 0));
        QTRY_COMPARE_WITH_TIMEOUT(m_backend->heldAnswers(QStringLiteral("estimateTransactionCost")), 1, 5000);
        QCOMPARE(vm()->stage(), SendFlow::Stage::quoting);
        QVERIFY(XKeyboard::tapLive({QStringLiteral("Return")}, 0));
        QCOMPARE(requestsOf(QStringLiteral("estimateTransactionCost")), 1);
        QVERIFY(!appRouter()->hasDialog(QStringLiteral("SendSummary")));

        m_backend->releaseAnswers(QStringLiteral("estimateTransactionCost"));
        QVERIFY(m_h->waitFor(QStringLiteral("sendSummaryDialog")));
        QTRY_VERIFY(m_h->focusWithin(QStringLiteral("sendSummaryDialog")));
        QVERIFY(XKeyboard::tapLive({QStringLiteral("Return")}, 0));
        nothingSentNorQueued();
        aLaterPressSendsOnce();
    }

    // "Confirm" counts from the summary's first frame on screen, read from the
    // window's frames, not from the stage change: here that frame comes late, as on a
    // loaded machine (the flow's clock moves on by a whole delay before it). Until the
    // delay has passed since that frame, "Confirm" is drawn otherwise and read as not
    // enabled, and a press a step before the delay confirms nothing; at the delay it
    // turns ready by itself, and a press then confirms.
    void confirmCountsFromTheSummarysFirstFrame()
    {
        startAtDashboard(kAlice);
        filledIn(true, QStringLiteral("0.1"));
        if (QTest::currentTestFailed())
            return;
        QSignalSpy frames(m_window, &QQuickWindow::frameSwapped);
        // Handled at once, before the window draws again.
        QVERIFY(click(QStringLiteral("sendContinueButton")));
        QCOMPARE(vm()->stage(), SendFlow::Stage::summary);
        m_clock->advance(kPresentationDelayMs);
        QVERIFY(m_h->waitFor(QStringLiteral("sendSummaryDialog")));
        drawn();
        QVERIFY(frames.count() > 0);
        QVERIFY(!vm()->confirmReady());
        QVERIFY(!readAsEnabled(QStringLiteral("summaryConfirmButton")));
        const QImage early = drawnImage(QStringLiteral("summaryConfirmButton"));
        QVERIFY(!early.isNull());

        m_clock->advance(kPresentationDelayMs - kStepMs);
        QVERIFY(!vm()->confirmReady());
        QTRY_VERIFY(m_h->focusWithin(QStringLiteral("sendSummaryDialog")));
        QVERIFY(XKeyboard::tap({QStringLiteral("Return")}));
        QTRY_COMPARE_WITH_TIMEOUT(pendingRequests(), 0, 5000);
        QCOMPARE(requestsOf(QStringLiteral("sendCoins")), 0);
        QCOMPARE(vm()->stage(), SendFlow::Stage::summary);

        m_clock->advance(kStepMs);
        QVERIFY(vm()->confirmReady());
        QVERIFY(readAsEnabled(QStringLiteral("summaryConfirmButton")));
        const QImage ready = drawnImage(QStringLiteral("summaryConfirmButton"));
        QCOMPARE(ready.size(), early.size());
        QVERIFY2(ready != early, "Confirm is drawn the same before and after it is ready");
        aLaterPressSendsOnce();
    }

    // With two-step confirmation the passcode dialog takes no digit until it has been
    // on screen for the presentation delay, counted from its first frame (which comes
    // late here too): six digits typed a step before the delay are dropped and the
    // field shows none of them; typed at the delay, they send.
    void thePasscodeTakesDigitsOnlyOnceShownForTheDelay()
    {
        confirmedToThePasscode();
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(vm()->stage(), SendFlow::Stage::passcode);
        m_clock->advance(kPresentationDelayMs);
        QVERIFY(m_h->waitFor(QStringLiteral("sendPasscodeField")));
        QTRY_VERIFY(m_h->focusWithin(QStringLiteral("sendPasscodeField")));
        drawn();

        m_clock->advance(kPresentationDelayMs - kStepMs);
        QVERIFY(XKeyboard::type(QStringLiteral("654321")));
        PinFieldController *pin = vm()->passcodeController();
        QVERIFY(pin);
        QCOMPARE(pin->text(), QString());
        QCOMPARE(pin->cellCharacters(), QStringList(PinFieldController::codeLength, QString()));
        QQuickItem *input = m_h->find(QStringLiteral("sendPasscodeFieldInput"), false);
        QVERIFY(input);
        QCOMPARE(input->property("text").toString(), QString());
        QTRY_COMPARE_WITH_TIMEOUT(pendingRequests(), 0, 5000);
        QCOMPARE(requestsOf(QStringLiteral("sendCoins")), 0);
        QCOMPARE(vm()->stage(), SendFlow::Stage::passcode);

        m_clock->advance(kStepMs);
        QVERIFY(XKeyboard::type(QStringLiteral("654321")));
        QCOMPARE(pin->text(), QStringLiteral("654321"));
        m_clock->advance(PinFieldController::completionDelayMs);
        QVERIFY(m_h->waitFor(QStringLiteral("summarySuccessful")));
        QTRY_COMPARE_WITH_TIMEOUT(pendingRequests(), 0, 5000);
        QCOMPARE(requestsOf(QStringLiteral("sendCoins")), 1);
    }

    // The passcode is one digit a press and release: a digit held in the field (long
    // enough for the server to repeat it a score of times) types once, and the
    // passcode then typed press by press sends.
    void aHeldDigitTypesOnceInThePasscode()
    {
        confirmedToThePasscode();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(m_h->waitFor(QStringLiteral("sendPasscodeField")));
        QTRY_VERIFY(m_h->focusWithin(QStringLiteral("sendPasscodeField")));
        shownForTheDelay();

        QVERIFY(XKeyboard::hold(QStringLiteral("6"), 2000));
        PinFieldController *pin = vm()->passcodeController();
        QVERIFY(pin);
        QCOMPARE(pin->text(), QStringLiteral("6"));
        QVERIFY(XKeyboard::type(QStringLiteral("54321")));
        QCOMPARE(pin->text(), QStringLiteral("654321"));
        m_clock->advance(PinFieldController::completionDelayMs);
        QVERIFY(m_h->waitFor(QStringLiteral("summarySuccessful")));
        QTRY_COMPARE_WITH_TIMEOUT(pendingRequests(), 0, 5000);
        QCOMPARE(requestsOf(QStringLiteral("sendCoins")), 1);
    }

    // A send of unknown outcome, the Send dialog closed, a new one opened to the same
    // address in the same currency: its summary says an earlier transfer may have
    // gone before its "Confirm" can act. A history load that lists the transfer (the
    // backend acted before the answer was lost) ends it; one that does not, does not.
    void aNewSendDialogAfterAnUnknownOutcomeSaysSo_data()
    {
        QTest::addColumn<BackendDouble::Fault>("fault");
        QTest::addColumn<bool>("acted");
        QTest::newRow("502") << BackendDouble::Fault::http502 << false;
        QTest::newRow("HTML 502") << BackendDouble::Fault::http502AfterActing << true;
        QTest::newRow("connection dropped") << BackendDouble::Fault::droppedAfterActing << true;
        QTest::newRow("200 that cannot be read") << BackendDouble::Fault::notJson << false;
    }
    void aNewSendDialogAfterAnUnknownOutcomeSaysSo()
    {
        QFETCH(BackendDouble::Fault, fault);
        QFETCH(bool, acted);
        startAtDashboard(kAlice);
        filledIn(false, QStringLiteral("0.1"));
        if (QTest::currentTestFailed())
            return;
        m_backend->setFault(QStringLiteral("sendCoins"), fault, 1);
        QVERIFY(click(QStringLiteral("sendContinueButton")));
        QVERIFY(m_h->waitFor(QStringLiteral("sendSummaryDialog")));
        shownForTheDelay();
        QTRY_VERIFY(m_h->focusWithin(QStringLiteral("summaryConfirmButton")));
        QVERIFY(XKeyboard::tap({QStringLiteral("Return")}));
        QTRY_COMPARE_WITH_TIMEOUT(vm()->stage(), SendFlow::Stage::outcomeUnknown, 5000);
        QCOMPARE(requestsOf(QStringLiteral("sendCoins")), 1);

        QVERIFY(click(QStringLiteral("summaryGoBackButton")));
        QTRY_VERIFY(!appRouter()->hasDialog(QStringLiteral("SendSummary")));
        QVERIFY(click(QStringLiteral("sendCancelButton")));
        QTRY_COMPARE(vm()->dialogHandle(), 0);
        QTRY_VERIFY(!m_h->find(QStringLiteral("sendPage"), false));
        SendViewModel::openSendDialog(QStringLiteral("eth"), QStringLiteral("coin"), QStringLiteral("Ethereum"),
                                      TransactionType::send);
        QVERIFY(m_h->waitFor(QStringLiteral("sendPage")));
        filledIn(false, QStringLiteral("0.1"));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(click(QStringLiteral("sendContinueButton")));
        QQuickItem *line = m_h->waitFor(QStringLiteral("summaryWarning"));
        QVERIFY(line);
        QCOMPARE(line->property("shownText").toString(), Localization::i18n(SendViewModel::unknownOutcomeKey));
        QVERIFY(!vm()->confirmReady());
        QVERIFY(!readAsEnabled(QStringLiteral("summaryConfirmButton")));

        bool loaded = false;
        m_h->app()->repository()->customersApi()->getAllCurrenciesTransaction(
            this, [&loaded](const TransactionResponseModel &) { loaded = true; });
        QTRY_VERIFY_WITH_TIMEOUT(loaded, 5000);
        QCOMPARE(vm()->summaryWarning().isEmpty(), acted);
        if (acted)
            QTRY_VERIFY(!m_h->find(QStringLiteral("summaryWarning")));
        else
            QVERIFY(m_h->find(QStringLiteral("summaryWarning")));
        QCOMPARE(requestsOf(QStringLiteral("sendCoins")), 1);
    }

    // Dollars typed, re-quoted on the summary at the countdown's end while the
    // backend's rate has moved: the re-quote asks for the dollars at the new rate,
    // every dollar figure of the summary is what that rate makes of its coins, and
    // what is sent is the dollars typed at the rate of the quote it was priced with.
    void dollarsAfterARequoteAtAnotherRate_data()
    {
        QTest::addColumn<double>("factor");
        QTest::newRow("the rate doubles") << 2.0;
        QTest::newRow("the rate halves") << 0.5;
    }
    void dollarsAfterARequoteAtAnotherRate()
    {
        QFETCH(double, factor);
        startAtDashboard(kAlice);
        QVERIFY(click(QStringLiteral("sendUnitSwitch")));
        QCOMPARE(vm()->amountUnit(), QStringLiteral("USD"));
        filledIn(false, QStringLiteral("60"));
        if (QTest::currentTestFailed())
            return;
        const double first = vm()->usdRate();
        QCOMPARE(lastAmountOf(QStringLiteral("estimateTransactionCost")), QString::number(60 / first, 'f', 8));
        focusOn(QStringLiteral("sendAmountField"));
        QVERIFY(XKeyboard::tap({QStringLiteral("Return")}));
        QVERIFY(m_h->waitFor(QStringLiteral("sendSummaryDialog")));

        const double moved = first * factor;
        m_backend->setAnswerPatch(QStringLiteral("estimateTransactionCost"), {{"dollarExchangeRate", moved}});
        const int quotes = requestsOf(QStringLiteral("estimateTransactionCost"));
        m_clock->advance(SendViewModel::quoteValidityMs + 100);
        QTRY_VERIFY_WITH_TIMEOUT(requestsOf(QStringLiteral("estimateTransactionCost")) > quotes, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(pendingRequests(), 0, 5000);
        QCOMPARE(vm()->usdRate(), moved);
        const QString coins = QString::number(60 / moved, 'f', 8);
        QCOMPARE(lastAmountOf(QStringLiteral("estimateTransactionCost")), coins);

        // The summary: coins at the moved rate, and what that rate makes of them.
        const FeeAndAmountAfterSendModel shown = vm()->feeAndAmount();
        QCOMPARE(QString::number(shown.amount, 'f', 8), coins);
        QVERIFY2(qAbs(shown.amountUsd - shown.amount * moved) < 0.01, qPrintable(QString::number(shown.amountUsd)));
        QCOMPARE(vm()->summaryReceiveUsd(), QStringLiteral("≈60 USD"));
        QVERIFY(qAbs(shown.totalUsd - (shown.total - shown.fee) * moved - shown.feeUsd) < 0.01);
        QQuickItem *receive = m_h->find(QStringLiteral("summaryReceiveValue"));
        QVERIFY(receive);
        QCOMPARE(receive->property("shownText").toString(), vm()->summaryReceiveAmount());
        const QString coinsShown = Utils::plainNumberText(Utils::truncateNumbersResult(Number::real(coins.toDouble())));
        QVERIFY(vm()->summaryReceiveAmount().startsWith(coinsShown));

        // New figures are seen before a press counts.
        QVERIFY(!vm()->confirmReady());
        shownForTheDelay();
        aLaterPressSendsOnce();
        QCOMPARE(lastAmountOf(QStringLiteral("sendCoins")), coins);
    }

private:
    std::unique_ptr<Harness> m_h;
    std::unique_ptr<ManualUiClock> m_clock;
    BackendDouble *m_backend = nullptr;
    QQuickWindow *m_window = nullptr;
};

KORVALENT_X_TEST_MAIN(TestSendPresses)
#include "tst_send_presses.moc"
