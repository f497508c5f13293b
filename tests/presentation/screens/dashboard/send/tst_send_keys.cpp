#include "../dashboard_fixture.h"

#include "app_shell.h"
#include "data/repositories/repository.h"
#include "presentation/common_widgets/caret_blink.h"
#include "presentation/common_widgets/on_screen_delay.h"
#include "presentation/common_widgets/pin_field_controller.h"
#include "presentation/screens/dashboard/send/send_view_model.h"
#include "utilities/ui_clock.h"
#include "x_keyboard.h"
#include "x_test_main.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(KorvalentPlugin)

using namespace DashboardTest;

namespace {

const QString kBob = QStringLiteral("bob@example.com");

} // namespace

// The send flow under a real keyboard: the client in a real window on an X server
// of its own, keys pressed and held on that server, so that what reaches the
// client is what a user's keyboard sends, the server's own auto-repeat included.
class TestSendKeys : public QObject {
    Q_OBJECT

    SendViewModel *vm() { return AppShell::registeredViewModel<SendViewModel>(); }

    void startAtDashboard(const QString &email)
    {
        const QString passcode = email == kBob ? QStringLiteral("654321") : QStringLiteral("123456");
        QVERIFY(m_h->signInToDashboard(email, passcode, 1280, 720));
        m_window = m_h->window();
        m_backend = &m_h->backend();
        QVERIFY(XKeyboard::focus(m_window));
    }

    void openSend()
    {
        SendViewModel::openSendDialog(QStringLiteral("eth"), QStringLiteral("coin"), QStringLiteral("Ethereum"),
                                      TransactionType::send);
        QVERIFY(m_h->waitFor(QStringLiteral("sendPage")));
    }

    bool click(const QString &name) { return m_h->clickDrawn(name); }

    bool typeInto(const QString &name, const QString &text)
    {
        if (!click(name))
            return false;
        QuickTestUtils::typeText(m_window, text);
        return true;
    }

    // An internal send of the amount to the user, priced and ready for "Continue".
    void quotedTo(const QString &user, const QString &amount)
    {
        QVERIFY(click(QStringLiteral("internalTab")));
        QVERIFY(typeInto(QStringLiteral("sendUsernameField"), user));
        QVERIFY(typeInto(QStringLiteral("sendAmountField"), amount));
        if (m_clock)
            m_clock->advance(SendViewModel::debounceMs);
        QTRY_COMPARE_WITH_TIMEOUT(vm()->quoteStatus(), 1, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(pendingRequests(), 0, 5000);
    }

    void useManualClock()
    {
        m_clock = std::make_unique<ManualUiClock>();
        const qint64 epoch = QDateTime::currentMSecsSinceEpoch();
        vm()->setClock(m_clock.get(), [this, epoch] { return epoch + m_clock->now(); });
    }

    int pendingRequests() { return m_h->app()->repository()->customersApi()->pendingRequests(); }
    int requestsOf(const QString &operation) const { return m_backend->requestCount(operation); }

    QString lastAmountOf(const QString &operation, bool quote)
    {
        const auto request = m_backend->lastRequest(operation);
        if (!request)
            return QString();
        const auto json = request->json();
        const auto &call = quote ? json["blockChain"]["eth"]["wallet"]["estimateTransactionCost"] : json["sendCoins"];
        return QString::fromStdString(call["amount"].get<std::string>());
    }

private slots:
    void initTestCase()
    {
        QString why;
        QVERIFY2(XKeyboard::available(&why), qPrintable(why));
        // What a desktop's keyboard settings commonly are: repeats after a quarter of a
        // second, 30 a second, so that a held second brings some twenty of them.
        QVERIFY(XKeyboard::setAutoRepeat(250, 30));
    }

    void init()
    {
        QVERIFY(XKeyboard::setDetectableAutoRepeat(false));
        m_clock.reset();
        m_h = std::make_unique<Harness>();
        m_backend = &m_h->backend();
    }

    void cleanup()
    {
        if (SendViewModel *model = AppShell::registeredViewModel<SendViewModel>(AppShell::IfNone::none))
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

    // A key held on the form opens the summary at most once and never confirms it,
    // however long it is held; a fresh press then sends once, and holding the key on
    // the result closes it once and opens nothing beneath.
    void heldKeysOnTheFormNeverSend_data()
    {
        QTest::addColumn<bool>("pressesAlone");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("ms");
        for (const bool alone : {false, true}) {
            const char *way = alone ? "repeats as presses alone" : "repeats as release and press";
            QTest::addRow("%s: Return in the amount field, a second", way)
                << alone << "Return" << "sendAmountField" << 1000;
            QTest::addRow("%s: Return in the amount field, two and a half seconds", way)
                << alone << "Return" << "sendAmountField" << 2500;
            QTest::addRow("%s: Space on Continue, a second", way) << alone << "space" << "sendContinueButton" << 1000;
        }
    }
    void heldKeysOnTheFormNeverSend()
    {
        QFETCH(bool, pressesAlone);
        QFETCH(QString, key);
        QFETCH(QString, focus);
        QFETCH(int, ms);
        QVERIFY(XKeyboard::setDetectableAutoRepeat(pressesAlone));
        startAtDashboard(kAlice);
        openSend();
        quotedTo(QStringLiteral("bob"), QStringLiteral("0.1"));
        if (QTest::currentTestFailed())
            return;
        QQuickItem *target = m_h->waitFor(focus);
        QVERIFY(target);
        target->forceActiveFocus(Qt::TabFocusReason);
        QTRY_VERIFY(m_h->focusWithin(focus));

        QVERIFY(XKeyboard::hold(key, ms));
        QVERIFY(appRouter()->hasDialog(QStringLiteral("SendSummary")));
        QCOMPARE(requestsOf(QStringLiteral("sendCoins")), 0);
        QVERIFY(!vm()->isSending());
        QCOMPARE(appRouter()->dialogCount(), 2);

        // The user's own press on the summary, once it has been on show for its
        // presentation delay (a press that ends the hold on the button opens it late), confirms, once.
        QTRY_VERIFY_WITH_TIMEOUT(vm()->confirmReady(), 3000);
        QVERIFY(XKeyboard::tap({QStringLiteral("Return")}));
        QVERIFY(m_h->waitFor(QStringLiteral("summarySuccessful")));
        QCOMPARE(requestsOf(QStringLiteral("sendCoins")), 1);
        QVERIFY(XKeyboard::hold(QStringLiteral("Return"), ms));
        QTRY_COMPARE_WITH_TIMEOUT(appRouter()->dialogCount(), 0, 3000);
        QCOMPARE(requestsOf(QStringLiteral("sendCoins")), 1);
        QCOMPARE(appRouter()->paths(), QStringList{QStringLiteral("/dashboard-route")});
    }

    // Enter held on the form asks one quote for "Continue", not one a repeat, when
    // the quote is refused.
    void heldEnterPricesOnce_data()
    {
        QTest::addColumn<bool>("pressesAlone");
        QTest::newRow("repeats as release and press") << false;
        QTest::newRow("repeats as presses alone") << true;
    }
    void heldEnterPricesOnce()
    {
        QFETCH(bool, pressesAlone);
        QVERIFY(XKeyboard::setDetectableAutoRepeat(pressesAlone));
        startAtDashboard(kAlice);
        openSend();
        quotedTo(QStringLiteral("bob"), QStringLiteral("0.1"));
        m_backend->setFault(QStringLiteral("estimateTransactionCost"), BackendDouble::Fault::refused);
        // Another amount, priced and refused: no quote is left to open the summary with.
        const int asked = requestsOf(QStringLiteral("estimateTransactionCost"));
        QVERIFY(typeInto(QStringLiteral("sendAmountField"), QStringLiteral("2")));
        QTRY_COMPARE_WITH_TIMEOUT(requestsOf(QStringLiteral("estimateTransactionCost")), asked + 1, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(pendingRequests(), 0, 5000);
        QCOMPARE(vm()->quoteStatus(), int(FeeAndAmountAfterSendModel::noQuote));
        QVERIFY(m_h->focusWithin(QStringLiteral("sendAmountField")));

        const int before = requestsOf(QStringLiteral("estimateTransactionCost"));
        QVERIFY(XKeyboard::hold(QStringLiteral("Return"), 1000));
        QTRY_COMPARE_WITH_TIMEOUT(pendingRequests(), 0, 5000);
        QCOMPARE(requestsOf(QStringLiteral("estimateTransactionCost")), before + 1);
        QVERIFY(!appRouter()->hasDialog(QStringLiteral("SendSummary")));
    }

    // With two-step confirmation, the quote confirmed is the one sent, however long the
    // passcode takes and whatever the rate does meanwhile: the countdown runs out twice
    // under the passcode dialog while the backend's rate halves.
    void twoStepSendsWhatWasConfirmed()
    {
        startAtDashboard(kBob);
        openSend();
        useManualClock();
        QVERIFY(click(QStringLiteral("sendUnitSwitch")));
        QCOMPARE(vm()->amountUnit(), QStringLiteral("USD"));
        quotedTo(QStringLiteral("alice"), QStringLiteral("60"));
        const QString quoted = lastAmountOf(QStringLiteral("estimateTransactionCost"), true);
        QVERIFY(!quoted.isEmpty());
        QVERIFY(click(QStringLiteral("sendContinueButton")));
        QVERIFY(m_h->waitFor(QStringLiteral("sendSummaryDialog")));
        const QString shown = vm()->summaryReceiveAmount();
        QCOMPARE(QString::number(vm()->feeAndAmount().amount, 'f', 8), quoted);

        // A press counts once the summary has been on screen for its presentation
        // delay, from its first frame; "Confirm" takes the keyboard then.
        OnScreenDelay *delay = vm()->onScreenDelay();
        QTRY_VERIFY_WITH_TIMEOUT(delay->counting() || delay->ready(), 5000);
        m_clock->advance(SendViewModel::presentationDelayMs);
        QTRY_VERIFY(m_h->focusWithin(QStringLiteral("summaryConfirmButton")));
        QVERIFY(XKeyboard::tap({QStringLiteral("Return")}));
        QVERIFY(m_h->waitFor(QStringLiteral("sendPasscodeField")));
        // Its first frame drawn, the dialog's delay runs on the clock moved below.
        QTRY_VERIFY_WITH_TIMEOUT(delay->counting() || delay->ready(), 5000);
        const double rate = vm()->usdRate();
        m_backend->setAnswerPatch(QStringLiteral("estimateTransactionCost"), {{"dollarExchangeRate", rate / 2}});
        for (int i = 0; i < 2; ++i) {
            m_clock->advance(SendViewModel::quoteValidityMs + 100);
            QTRY_COMPARE_WITH_TIMEOUT(pendingRequests(), 0, 5000);
        }
        QVERIFY(XKeyboard::type(QStringLiteral("654321")));
        QTRY_COMPARE_WITH_TIMEOUT(vm()->passcodeController() ? vm()->passcodeController()->text().size() : -1, 6, 3000);
        m_clock->advance(PinFieldController::completionDelayMs);
        QVERIFY(m_h->waitFor(QStringLiteral("summarySuccessful")));
        QCOMPARE(requestsOf(QStringLiteral("sendCoins")), 1);
        QCOMPARE(lastAmountOf(QStringLiteral("sendCoins"), false), quoted);
        QCOMPARE(vm()->summaryReceiveAmount(), shown);
    }

private:
    std::unique_ptr<Harness> m_h;
    std::unique_ptr<ManualUiClock> m_clock;
    BackendDouble *m_backend = nullptr;
    QQuickWindow *m_window = nullptr;
};

KORVALENT_X_TEST_MAIN(TestSendKeys)
#include "tst_send_keys.moc"
