#include "../dashboard_fixture.h"

#include "presentation/common_widgets/pin_field_controller.h"
#include "presentation/screens/dashboard/send/send_view_model.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(KorvalentPlugin)

using namespace DashboardTest;
using QuickTestUtils::findItem;

namespace {

const QString kBob = QStringLiteral("bob@example.com");

} // namespace

// The send flow end to end: the real Send dialog, summary, passcode dialog and
// result against the backend double, driven by clicks and keys.
class TestSendFlows : public QObject {
    Q_OBJECT

    SendViewModel *vm() { return FrontDoor::registeredViewModel<SendViewModel>(); }

    QQuickItem *waitFor(const QString &name, int timeoutMs = 8000)
    {
        QQuickItem *item = QuickTestUtils::waitForItem(m_window, name, timeoutMs);
        if (!item)
            qWarning() << "not shown:" << name << "routes:" << appRouter()->paths();
        return item;
    }

    void click(const QString &name)
    {
        QQuickItem *item = waitFor(name);
        QVERIFY2(item, qPrintable(name));
        // A newly shown page is laid out at its first frame: click where it is drawn.
        QSignalSpy frame(m_window, &QQuickWindow::frameSwapped);
        m_window->update();
        frame.wait(1000);
        QuickTestUtils::click(m_window, item);
    }

    void typeInto(const QString &name, const QString &text)
    {
        click(name);
        QuickTestUtils::typeText(m_window, text);
    }

    QString textOf(const QString &name)
    {
        QQuickItem *item = waitFor(name);
        return item ? item->property("shownText").toString() : QString();
    }

    // A returning user unlocks with the passcode and lands on the dashboard.
    void startAtDashboard(const QString &email)
    {
        const QString passcode = email == kBob ? QStringLiteral("654321") : QStringLiteral("123456");
        QVERIFY(m_h->signInToDashboard(email, passcode, 1280, 800));
        m_window = m_h->window();
        m_backend = &m_h->backend();
        m_app = m_h->app();
    }

    void openSend(const QString &coin = QStringLiteral("eth"), const QString &kind = QStringLiteral("coin"),
                  const QString &network = QStringLiteral("Ethereum"))
    {
        SendViewModel::openSendDialog(coin, kind, network, TransactionType::send);
        QVERIFY(waitFor(QStringLiteral("sendPage")));
    }

    void waitForQuote()
    {
        QTRY_COMPARE_WITH_TIMEOUT(vm()->quoteStatus(), 1, 5000);
    }

    void confirmAndWaitForResult()
    {
        click(QStringLiteral("sendContinueButton"));
        QVERIFY(waitFor(QStringLiteral("sendSummaryDialog")));
        click(QStringLiteral("summaryConfirmButton"));
        QVERIFY(waitFor(QStringLiteral("summarySuccessful")));
    }

private slots:
    void init()
    {
        m_h = std::make_unique<Harness>();
        m_window = nullptr;
        m_backend = &m_h->backend();
    }

    void cleanup()
    {
        const bool clean = m_h->qmlClean();
        const QByteArray report = m_h->qmlReport();
        if (m_h->app())
            m_h->setLocale(QStringLiteral("en_US"));
        m_h.reset();
        m_app = nullptr;
        m_backend = nullptr;
        QVERIFY2(clean, report.constData());
    }

    void internalSendByUserName()
    {
        startAtDashboard(kAlice);
        const double alice = m_backend->balance(kAlice, "eth").value();
        const double bob = m_backend->balance(kBob, "eth").value();
        const int aliceTx = m_backend->transactionCount(kAlice);
        const int bobTx = m_backend->transactionCount(kBob);
        openSend();
        QCOMPARE(textOf(QStringLiteral("sendBalance")), QStringLiteral("3.75 ETH"));
        click(QStringLiteral("internalTab"));
        QVERIFY(waitFor(QStringLiteral("sendUsernameHint")));
        typeInto(QStringLiteral("sendUsernameField"), QStringLiteral("bob"));
        QVERIFY(waitFor(QStringLiteral("sendUsernameSuffix")));
        typeInto(QStringLiteral("sendAmountField"), QStringLiteral("0.25"));
        waitForQuote();
        QCOMPARE(textOf(QStringLiteral("sendTotalRow")).section(' ', 0, 1), QStringLiteral("0.25 ETH"));
        confirmAndWaitForResult();
        QCOMPARE(textOf(QStringLiteral("summaryToValue")), QStringLiteral("bob.korvalent"));
        QCOMPARE(m_backend->requestCount(QStringLiteral("sendCoins")), 1);
        QCOMPARE(m_backend->balance(kAlice, "eth").value(), alice - 0.25);
        QCOMPARE(m_backend->balance(kBob, "eth").value(), bob + 0.25);
        QCOMPARE(m_backend->transactionCount(kAlice), aliceTx + 1);
        QCOMPARE(m_backend->transactionCount(kBob), bobTx + 1);
        click(QStringLiteral("summaryDoneButton"));
        QTRY_COMPARE_WITH_TIMEOUT(appRouter()->dialogCount(), 0, 3000);
        QVERIFY(!findItem(m_window, QStringLiteral("sendDialog")));
    }

    void externalSendToAnAddress()
    {
        startAtDashboard(kAlice);
        openSend();
        const QString address = m_backend->depositAddress(kBob, "eth");
        typeInto(QStringLiteral("sendAddressFieldInput"), address);
        typeInto(QStringLiteral("sendAmountField"), QStringLiteral("0.1"));
        waitForQuote();
        confirmAndWaitForResult();
        QCOMPARE(textOf(QStringLiteral("summaryNetworkValue")), QStringLiteral("Ethereum"));
        const auto sent = m_backend->lastRequest(QStringLiteral("sendCoins"))->json()["sendCoins"];
        QCOMPARE(QString::fromStdString(sent["address"].get<std::string>()), address);
        QCOMPARE(QString::fromStdString(sent["amount"].get<std::string>()), QStringLiteral("0.1"));
    }

    void dollarAmountConvertsWithEightDecimals()
    {
        startAtDashboard(kAlice);
        openSend();
        click(QStringLiteral("sendUnitSwitch"));
        QCOMPARE(textOf(QStringLiteral("sendAmountUnit")), QStringLiteral("USD"));
        click(QStringLiteral("internalTab"));
        typeInto(QStringLiteral("sendUsernameField"), QStringLiteral("bob"));
        typeInto(QStringLiteral("sendAmountField"), QStringLiteral("50"));
        waitForQuote();
        const auto quote = m_backend->lastRequest(QStringLiteral("estimateTransactionCost"))->json();
        const QString amount = QString::fromStdString(
            quote["blockChain"]["eth"]["wallet"]["estimateTransactionCost"]["amount"].get<std::string>());
        QCOMPARE(amount, QString::number(50 / vm()->usdRate(), 'f', 8));
        confirmAndWaitForResult();
        QCOMPARE(QString::fromStdString(
                     m_backend->lastRequest(QStringLiteral("sendCoins"))->json()["sendCoins"]["amount"].get<std::string>()),
                 amount);
    }

    void amountErrors()
    {
        startAtDashboard(kAlice);
        openSend();
        typeInto(QStringLiteral("sendAmountField"), QStringLiteral("4"));
        QCOMPARE(textOf(QStringLiteral("sendAmountError")), QStringLiteral("Insufficient balance"));
        QuickTestUtils::typeText(m_window, QStringLiteral("\b0.001"));
        QCOMPARE(textOf(QStringLiteral("sendAmountError")), QStringLiteral("Minimum withdrawal: 0.005 eth"));
        click(QStringLiteral("sendContinueButton"));
        QCOMPARE(m_h->toasts, QStringList{"Please enter recipient address before proceeding"});
    }

    void inputFilter_data()
    {
        QTest::addColumn<QString>("coin");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("usdt: 2 decimals") << "usdt" << "token" << "1.234" << "1.23";
        QTest::newRow("eth: 10 decimals") << "eth" << "coin" << "0.123456789012" << "0.1234567890";
        QTest::newRow("letters and a second point") << "eth" << "coin" << "1a.2.b3" << "1.23";
    }
    void inputFilter()
    {
        QFETCH(QString, coin);
        QFETCH(QString, kind);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        startAtDashboard(kAlice);
        openSend(coin, kind);
        typeInto(QStringLiteral("sendAmountField"), typed);
        QCOMPARE(findItem(m_window, QStringLiteral("sendAmountField"))->property("text").toString(), kept);
        QCOMPARE(vm()->amount(), kept);
    }

    void twoStepPasscode()
    {
        startAtDashboard(kBob);
        openSend();
        click(QStringLiteral("internalTab"));
        typeInto(QStringLiteral("sendUsernameField"), QStringLiteral("alice"));
        typeInto(QStringLiteral("sendAmountField"), QStringLiteral("0.1"));
        waitForQuote();
        click(QStringLiteral("sendContinueButton"));
        click(QStringLiteral("summaryConfirmButton"));
        QVERIFY(waitFor(QStringLiteral("sendPasscodeField")));
        QuickTestUtils::typeText(m_window, QStringLiteral("111111"));
        QTRY_VERIFY_WITH_TIMEOUT(vm()->passcodeError(), 3000);
        QTRY_COMPARE_WITH_TIMEOUT(findItem(m_window, QStringLiteral("sendIncorrectPasscode"))->opacity(), 1.0, 3000);
        // Cleared after a second, the field ready again.
        QTRY_VERIFY_WITH_TIMEOUT(!vm()->passcodeError(), 3000);
        QCOMPARE(vm()->passcodeController()->text(), QString());
        QCOMPARE(m_backend->requestCount(QStringLiteral("sendCoins")), 0);
        QuickTestUtils::typeText(m_window, QStringLiteral("654321"));
        QVERIFY(waitFor(QStringLiteral("summarySuccessful")));
        QCOMPARE(m_backend->requestCount(QStringLiteral("sendCoins")), 1);
    }

    void refusedSendShowsTheToastAndClearsTheQuote()
    {
        startAtDashboard(kAlice);
        m_backend->setFault(QStringLiteral("sendCoins"), BackendDouble::Fault::refused);
        openSend();
        click(QStringLiteral("internalTab"));
        typeInto(QStringLiteral("sendUsernameField"), QStringLiteral("bob"));
        typeInto(QStringLiteral("sendAmountField"), QStringLiteral("0.1"));
        waitForQuote();
        click(QStringLiteral("sendContinueButton"));
        click(QStringLiteral("summaryConfirmButton"));
        QTRY_COMPARE_WITH_TIMEOUT(m_h->toasts, QStringList{"Request refused"}, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!appRouter()->hasDialog(QStringLiteral("SendProgressDialog")), 3000);
        QCOMPARE(vm()->quoteStatus(), int(FeeAndAmountAfterSendModel::noQuote));
        QVERIFY(!findItem(m_window, QStringLiteral("summaryCountdownRow")));
        click(QStringLiteral("summaryConfirmButton"));
        QTest::qWait(100);
        QCOMPARE(m_backend->requestCount(QStringLiteral("sendCoins")), 1);
    }

    // Every step at every size of the screenshot runs, in one start per language:
    // the open dialog is resized as a user would, and each picture is checked.
    void screenshots_data()
    {
        QTest::addColumn<QString>("locale");
        for (const char *locale : {"en_US", "ar_AE", "ru_RU"})
            QTest::newRow(locale) << QString::fromLatin1(locale);
    }
    void screenshots()
    {
        QFETCH(QString, locale);
        startAtDashboard(kBob);
        m_app->langCubit()->onUpdateLanguage(locale);
        auto shoot = [&](const QString &name) {
            QTest::qWait(350);
            m_h->screenshotAtEverySize(QStringLiteral("send_") + name);
        };
        openSend();
        shoot(QStringLiteral("empty"));
        // The fee's label and value stand on one baseline, whatever fonts their scripts take.
        QQuickItem *feeLabel = waitFor(QStringLiteral("sendFeeLabel"));
        QQuickItem *feeValue = waitFor(QStringLiteral("sendFeeRow"));
        QVERIFY(feeLabel && feeValue);
        QCOMPARE(feeLabel->mapToScene(QPointF(0, feeLabel->baselineOffset())).y(),
                 feeValue->mapToScene(QPointF(0, feeValue->baselineOffset())).y());
        QVERIFY(feeLabel->baselineOffset() > 0);
        click(QStringLiteral("receiveTab"));
        QVERIFY(waitFor(QStringLiteral("receiveQrCode")));
        shoot(QStringLiteral("receive"));
        click(QStringLiteral("sendTab"));
        QVERIFY(waitFor(QStringLiteral("sendAmountField")));
        typeInto(QStringLiteral("sendAmountField"), QStringLiteral("5"));
        QVERIFY(waitFor(QStringLiteral("sendAmountError")));
        shoot(QStringLiteral("insufficient"));
        click(QStringLiteral("internalTab"));
        typeInto(QStringLiteral("sendUsernameField"), QStringLiteral("alice"));
        typeInto(QStringLiteral("sendAmountField"), QStringLiteral("0.1"));
        waitForQuote();
        shoot(QStringLiteral("quoted"));
        click(QStringLiteral("sendContinueButton"));
        QVERIFY(waitFor(QStringLiteral("summaryCountdown")));
        shoot(QStringLiteral("confirmation"));
        m_backend->setSlowDelay(1500);
        m_backend->setFault(QStringLiteral("sendCoins"), BackendDouble::Fault::slow, 1);
        click(QStringLiteral("summaryConfirmButton"));
        QVERIFY(waitFor(QStringLiteral("sendPasscodeField")));
        QuickTestUtils::typeText(m_window, QStringLiteral("65"));
        shoot(QStringLiteral("passcode"));
        QuickTestUtils::typeText(m_window, QStringLiteral("4321"));
        QVERIFY(waitFor(QStringLiteral("sendProgressDialog")));
        m_h->screenshot(QStringLiteral("send_progress_") + locale);
        QVERIFY(waitFor(QStringLiteral("summarySuccessful"), 8000));
        shoot(QStringLiteral("success"));
        click(QStringLiteral("summaryDoneButton"));
        QTRY_COMPARE_WITH_TIMEOUT(appRouter()->dialogCount(), 0, 3000);
        QVERIFY2(m_h->layoutClean(), m_h->layoutReport().constData());
    }

private:
    std::unique_ptr<Harness> m_h;
    BackendDouble *m_backend = nullptr;
    MyApp *m_app = nullptr;
    QQuickWindow *m_window = nullptr;
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QStandardPaths::setTestModeEnabled(true);
    TestSendFlows test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_send_flows.moc"
