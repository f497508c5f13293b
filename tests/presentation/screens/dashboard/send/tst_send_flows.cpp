#include "../../front_door_fixture.h"

#include "bloc/lang_cubit.h"
#include "bloc/session_cubit.h"
#include "data/repositories/repository.h"
#include "fake_connectivity.h"
#include "presentation/common_widgets/pin_field_controller.h"
#include "presentation/screens/dashboard/send/send_view_model.h"
#include "presentation/screens/general/splash_view_model.h"
#include "quick_test_utils.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(KorvalentPlugin)

using namespace FrontDoorTest;
using QuickTestUtils::findItem;

namespace {

const QString kBob = QStringLiteral("bob@example.com");

// Every warning or error that QML reports while it lives.
class QmlWarnings {
public:
    QmlWarnings()
    {
        s_self = this;
        m_previous = qInstallMessageHandler(&QmlWarnings::handle);
    }
    ~QmlWarnings()
    {
        qInstallMessageHandler(m_previous);
        s_self = nullptr;
    }
    bool clean() const { return m_messages.isEmpty(); }
    QByteArray report() const { return m_messages.join(QLatin1Char('\n')).toUtf8(); }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        const bool qml = QByteArray(context.category ? context.category : "").startsWith("qml")
            || QByteArray(context.category ? context.category : "").startsWith("js")
            || message.contains(QLatin1String(".qml:"));
        if (s_self && type != QtDebugMsg && type != QtInfoMsg && qml)
            s_self->m_messages << message;
        if (s_self && s_self->m_previous)
            s_self->m_previous(type, context, message);
    }
    static inline QmlWarnings *s_self = nullptr;
    QtMessageHandler m_previous = nullptr;
    QStringList m_messages;
};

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

    // A live session held by the shell and the dashboard on top, as unlocking leaves them.
    void startAtDashboard(const QString &email)
    {
        signedInAs(*m_backend, email, QString());
        MyApp::Options options;
        options.api = ApiConfig{m_backend->url(), m_backend->tokenWord().toUtf8()};
        options.connectivity = &m_connectivity;
        options.prepareWindow = false;
        m_app = std::make_unique<MyApp>(options);
        bool done = false;
        m_app->repository()->customersApi()->getAppStatus(this, [&](MainAppResponse answer) {
            m_app->sessionCubit()->onUpdateSession(answer.session);
            done = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(done, 5000);
        SessionStatus::set(QStringLiteral("active"));
        m_engine = std::make_unique<QQmlApplicationEngine>();
        m_window = m_app->start(*m_engine);
        QVERIFY(m_window);
        m_window->resize(1280, 800);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        appRouter()->replace(AppRouter::DashboardRoute);
        QVERIFY(waitFor(QStringLiteral("dashboardPage")));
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
    void initTestCase()
    {
        SplashState::setAnimationSpeed(10);
    }

    void init()
    {
        resetClientState();
        m_backend = std::make_unique<BackendDouble>();
        QVERIFY(m_backend->listen(0));
        m_toasts.clear();
        FrontDoor::setToastObserver([this](const QString &m, int) { m_toasts << m; });
        m_warnings = std::make_unique<QmlWarnings>();
    }

    void cleanup()
    {
        const bool clean = m_warnings->clean();
        const QByteArray report = m_warnings->report();
        m_warnings.reset();
        FrontDoor::setToastObserver(nullptr);
        if (m_app)
            m_app->langCubit()->onUpdateLanguage(QStringLiteral("en_US"));
        m_engine.reset();
        m_app.reset();
        m_window = nullptr;
        resetClientState();
        m_backend.reset();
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
        QCOMPARE(m_toasts, QStringList{"Please enter recipient address before proceeding"});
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
        QTRY_COMPARE_WITH_TIMEOUT(m_toasts, QStringList{"Request refused"}, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!appRouter()->hasDialog(QStringLiteral("SendProgressDialog")), 3000);
        QCOMPARE(vm()->quoteStatus(), int(FeeAndAmountAfterSendModel::noQuote));
        QVERIFY(!findItem(m_window, QStringLiteral("summaryCountdownRow")));
        click(QStringLiteral("summaryConfirmButton"));
        QTest::qWait(100);
        QCOMPARE(m_backend->requestCount(QStringLiteral("sendCoins")), 1);
    }

    void screenshots_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QSize>("size");
        for (const char *locale : {"en_US", "ar_AE"}) {
            for (const QSize size : {QSize(1920, 1080), QSize(1280, 800)})
                QTest::addRow("%s %dx%d", locale, size.width(), size.height()) << QString::fromLatin1(locale) << size;
        }
    }
    void screenshots()
    {
        QFETCH(QString, locale);
        QFETCH(QSize, size);
        startAtDashboard(kBob);
        m_app->langCubit()->onUpdateLanguage(locale);
        m_window->resize(size);
        QTRY_COMPARE(m_window->size(), size);
        const QString suffix = QStringLiteral("_%1_%2x%3").arg(locale).arg(size.width()).arg(size.height());
        auto shoot = [&](const QString &name) {
            QTest::qWait(350);
            const QString path = QuickTestUtils::saveScreenshot(m_window, QStringLiteral("send_") + name + suffix);
            QCOMPARE(QImage(path).size(), m_window->size() * m_window->devicePixelRatio());
        };
        openSend();
        shoot(QStringLiteral("empty"));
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
        shoot(QStringLiteral("progress"));
        QVERIFY(waitFor(QStringLiteral("summarySuccessful"), 8000));
        shoot(QStringLiteral("success"));
        click(QStringLiteral("summaryDoneButton"));
        QTRY_COMPARE_WITH_TIMEOUT(appRouter()->dialogCount(), 0, 3000);
    }

private:
    std::unique_ptr<BackendDouble> m_backend;
    FakeConnectivity m_connectivity;
    std::unique_ptr<MyApp> m_app;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;
    std::unique_ptr<QmlWarnings> m_warnings;
    QStringList m_toasts;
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
