#include "../dashboard_fixture.h"
#include "drawn_as_typed.h"

#include "app_shell.h"
#include "bloc/session_cubit.h"
#include "data/repositories/repository.h"
#include "presentation/common_widgets/caret_blink.h"
#include "presentation/common_widgets/pin_field_controller.h"
#include "presentation/common_widgets/on_screen_delay.h"
#include "presentation/screens/dashboard/send/send_view_model.h"
#include "utilities/toasts.h"
#include "utilities/ui_clock.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <array>

Q_IMPORT_QML_PLUGIN(KorvalentPlugin)

using namespace DashboardTest;
using QuickTestUtils::findItem;

namespace {

const QString kBob = QStringLiteral("bob@example.com");

// The inked part of the box on the grab: what differs from the box's first pixel
// (the card's white behind a text).
QRectF inkOf(const QImage &grab, qreal ratio, const QRectF &box)
{
    const QRect area = QRectF(box.topLeft() * ratio, box.size() * ratio).toAlignedRect().intersected(grab.rect());
    if (area.isEmpty())
        return {};
    const QColor back = grab.pixelColor(area.topLeft());
    int top = area.bottom() + 1, bottom = area.top() - 1, left = area.right() + 1, right = area.left() - 1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = grab.pixelColor(x, y);
            if (qAbs(c.red() - back.red()) + qAbs(c.green() - back.green()) + qAbs(c.blue() - back.blue()) < 60)
                continue;
            top = qMin(top, y);
            bottom = qMax(bottom, y);
            left = qMin(left, x);
            right = qMax(right, x);
        }
    }
    if (top > bottom)
        return {};
    return QRectF(left / ratio, top / ratio, (right - left + 1) / ratio, (bottom - top + 1) / ratio);
}

// How tall the ink stands in the outer quarter of a glyph on each side: an angle
// "›" is open on its left (two arms) and closes to a tip on its right.
bool pointsRight(const QImage &grab, qreal ratio, const QRectF &ink)
{
    auto spread = [&](qreal from, qreal to) {
        const QRectF strip(QPointF(from, ink.top()), QPointF(to, ink.bottom()));
        return inkOf(grab, ratio, strip.adjusted(0, -1, 0, 1)).height();
    };
    const qreal quarter = ink.width() / 4;
    return spread(ink.left(), ink.left() + quarter) > spread(ink.right() - quarter, ink.right());
}

} // namespace

// The send flow end to end: the real Send dialog, summary, passcode dialog and
// result against the backend double, driven by clicks and keys.
class TestSendFlows : public QObject {
    Q_OBJECT

    SendViewModel *vm() { return AppShell::registeredViewModel<SendViewModel>(); }

    QQuickItem *waitFor(const QString &name, int timeoutMs = 8000)
    {
        QQuickItem *item = QuickTestUtils::waitForItem(m_window, name, timeoutMs);
        if (!item)
            qWarning() << "not shown:" << name << "routes:" << appRouter()->paths();
        return item;
    }

    // The dialog on top has been on screen for the presentation delay, counted from
    // its first frame (on the test's clock when it has one).
    void shownForTheDelay()
    {
        if (vm()->confirmReady())
            return;
        OnScreenDelay *delay = vm()->onScreenDelay();
        QTRY_VERIFY_WITH_TIMEOUT(delay->counting() || delay->ready(), 5000);
        if (m_clock && !delay->ready())
            m_clock->advance(SendViewModel::presentationDelayMs);
        QTRY_VERIFY_WITH_TIMEOUT(vm()->confirmReady(), 3000);
    }

    void click(const QString &name)
    {
        // A press on the summary counts once it has been on show for its presentation delay.
        if (name == QLatin1String("summaryConfirmButton") && vm())
            shownForTheDelay();
        QVERIFY2(m_h->clickDrawn(name), qPrintable(name));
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
        QVERIFY(m_h->signInToDashboard(email, passcode, 1280, 720));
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

    // An internal send of the amount to bob, priced and ready for "Continue".
    void quotedToBob(const QString &amount = QStringLiteral("0.1"))
    {
        click(QStringLiteral("internalTab"));
        typeInto(QStringLiteral("sendUsernameField"), QStringLiteral("bob"));
        typeInto(QStringLiteral("sendAmountField"), amount);
        if (m_clock)
            m_clock->advance(SendViewModel::debounceMs);
        waitForQuote();
    }

    // Delays of the send flow (debounce, countdown) on a clock the test moves.
    void useManualClock()
    {
        // A view model made after a locator reset takes the clock the test already moves.
        if (!m_clock)
            m_clock = std::make_unique<ManualUiClock>();
        const qint64 epoch = QDateTime::currentMSecsSinceEpoch();
        vm()->setClock(m_clock.get(), [this, epoch] { return epoch + m_clock->now(); });
    }

    int pendingRequests() { return m_app->repository()->customersApi()->pendingRequests(); }

    // What a keyboard sends for Return, auto-repeats included.
    void returnKey(QEvent::Type type, bool autoRepeat)
    {
        QKeyEvent event(type, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), autoRepeat);
        QGuiApplication::sendEvent(m_window, &event);
    }

    // Return held down: the auto-repeated releases and presses, not the last release.
    void holdReturn(int repeats = 8)
    {
        for (int i = 0; i < repeats; ++i) {
            returnKey(QEvent::KeyRelease, true);
            returnKey(QEvent::KeyPress, true);
        }
    }

    int requestsOf(const QString &operation) const { return m_backend->requestCount(operation); }

    // Where the last request of the operation stands among all the double has seen; -1 for none.
    int lastIndexOf(const QString &operation) const
    {
        const QList<BackendDouble::Request> all = m_backend->requests();
        for (int i = int(all.size()) - 1; i >= 0; --i) {
            if (all.at(i).operation == operation)
                return i;
        }
        return -1;
    }

    double sessionBalance(const QString &coin)
    {
        for (const CurrencyModel &c : m_app->sessionCubit()->session().currencyList) {
            if (c.coin == coin)
                return c.balance.toDouble();
        }
        return -1;
    }

    // Alice's 0.1 ETH to bob, priced on the test's clock: the summary is open.
    void atTheSummary()
    {
        startAtDashboard(kAlice);
        openSend();
        useManualClock();
        quotedToBob();
        click(QStringLiteral("sendContinueButton"));
        QVERIFY(waitFor(QStringLiteral("sendSummaryDialog")));
    }

    // Bob, who confirms sends with his passcode, has confirmed 0.1 ETH to alice on
    // the test's clock: the passcode dialog is open.
    void atTheTwoStepPasscode()
    {
        startAtDashboard(kBob);
        openSend();
        useManualClock();
        click(QStringLiteral("internalTab"));
        typeInto(QStringLiteral("sendUsernameField"), QStringLiteral("alice"));
        typeInto(QStringLiteral("sendAmountField"), QStringLiteral("0.1"));
        m_clock->advance(SendViewModel::debounceMs);
        waitForQuote();
        click(QStringLiteral("sendContinueButton"));
        click(QStringLiteral("summaryConfirmButton"));
        QVERIFY(waitFor(QStringLiteral("sendPasscodeField")));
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
        m_clock.reset();
        m_h = std::make_unique<Harness>();
        m_window = nullptr;
        m_backend = &m_h->backend();
    }

    void cleanup()
    {
        // The view model outlives the test's clock until the locator lets it go.
        if (SendViewModel *model = AppShell::registeredViewModel<SendViewModel>(AppShell::IfNone::none))
            model->setClock(nullptr, {});

        const bool clean = m_h->qmlClean();
        const QByteArray report = m_h->qmlReport();
        if (m_h->app())
            m_h->setLocale(QStringLiteral("en_US"));
        m_h.reset();
        m_clock.reset();
        // The shell's carets cancel their timers on the clock they were started on.
        CaretBlink::setClock(nullptr);
        CaretBlink::setFlashTime(-1);
        m_caretClock.reset();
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

    // The amount field's caret is the shared fields' one: once the field has
    // been left alone it stays still, and the dialog with the focus in the field
    // draws no frame.
    void aFocusedAmountFieldAtRestDrawsNothing()
    {
        m_caretClock = std::make_unique<ManualUiClock>();
        CaretBlink::setClock(m_caretClock.get());
        CaretBlink::setFlashTime(1000);
        startAtDashboard(kAlice);
        openSend();
        useManualClock();
        typeInto(QStringLiteral("sendAmountField"), QStringLiteral("0.1"));
        QQuickItem *field = waitFor(QStringLiteral("sendAmountField"));
        QVERIFY(field->hasActiveFocus());
        QQuickItem *caret = findItem(field, QStringLiteral("caret"), false);
        QVERIFY2(caret, "the amount field draws the platform's own caret");
        m_caretClock->advance(CaretBlink::blinkLimitMs);
        QVERIFY(caret->isVisible());
        QCOMPARE(caret->x(), field->property("cursorRectangle").toRectF().x());
        // A toast draws while it fades.
        QTRY_VERIFY_WITH_TIMEOUT(!ToastQueue::instance()->isShowing() && ToastQueue::instance()->pendingCount() == 0,
                                 20000);
        // Whatever the typing still had to draw is drawn first: the window comes to a
        // stretch without a frame longer than the pause after which a scroll bar the
        // typing showed fades out (450 ms). A QTRY of a wait would wait again for each
        // of its checks, and fail on that fade when it comes after the first.
        qint64 took = 0;
        QVERIFY2(QuickTestUtils::comesToRest(m_window, 5000, 600, &took), "the dialog kept drawing after the typing");
        QSignalSpy frames(m_window, &QQuickWindow::frameSwapped);
        // Longer than a whole blink of the platform's caret.
        QVERIFY2(!frames.wait(1300), "a frame was drawn while the focused amount field was at rest");
        QVERIFY(field->hasActiveFocus());
    }

    // The figure and its code as the eye reads them, left to right across the
    // box: the same in Arabic as in English, as every other amount of the client;
    // and the recipient's user name before its suffix.
    void theAmountReadsFigureThenCode_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("atRight");
        QTest::newRow("en_US") << "en_US" << false;
        QTest::newRow("ar_AE") << "ar_AE" << true;
    }
    void theAmountReadsFigureThenCode()
    {
        QFETCH(QString, locale);
        QFETCH(bool, atRight);
        startAtDashboard(kAlice);
        m_h->setLocale(locale);
        openSend();
        typeInto(QStringLiteral("sendAmountField"), QStringLiteral("0.1"));
        QQuickItem *field = waitFor(QStringLiteral("sendAmountField"));
        QQuickItem *unit = waitFor(QStringLiteral("sendAmountUnit"));
        QQuickItem *box = waitFor(QStringLiteral("sendAmountBox"));
        QTRY_COMPARE(field->property("text").toString(), QStringLiteral("0.1"));
        auto sceneRect = [](QQuickItem *item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); };
        // The row lays its items out again at the next frame after an edit.
        (void)QTest::qWaitFor([&] { return sceneRect(field).right() <= sceneRect(unit).left(); }, 2000);
        const QRectF figureAt = sceneRect(field);
        const QRectF codeAt = sceneRect(unit);
        const QRectF boxAt = sceneRect(box);
        const QString seen = QStringLiteral("%1 at %2..%3, %4 at %5..%6")
                                 .arg(field->property("text").toString()).arg(figureAt.left()).arg(figureAt.right())
                                 .arg(unit->property("shownText").toString()).arg(codeAt.left()).arg(codeAt.right());
        QVERIFY2(figureAt.right() <= codeAt.left(), qPrintable(seen));
        QCOMPARE(unit->property("shownText").toString(), QStringLiteral("ETH"));
        // The pair stands at the box's start: the left in English, the right in Arabic.
        QVERIFY2(boxAt.contains(figureAt.united(codeAt)), qPrintable(seen));
        const qreal left = figureAt.left() - boxAt.left();
        const qreal right = boxAt.right() - codeAt.right();
        QVERIFY2(atRight ? right < left : left < right, qPrintable(seen));

        // The recipient's user name and its suffix read the same way.
        click(QStringLiteral("internalTab"));
        typeInto(QStringLiteral("sendUsernameField"), QStringLiteral("bob"));
        QQuickItem *name = waitFor(QStringLiteral("sendUsernameField"));
        QQuickItem *suffix = waitFor(QStringLiteral("sendUsernameSuffix"));
        QVERIFY(name && suffix);
        (void)QTest::qWaitFor([&] { return sceneRect(name).right() <= sceneRect(suffix).left(); }, 2000);
        const QString read = QStringLiteral("%1 at %2, %3 at %4")
                                 .arg(name->property("text").toString()).arg(sceneRect(name).left())
                                 .arg(suffix->property("shownText").toString()).arg(sceneRect(suffix).left());
        QVERIFY2(sceneRect(name).right() <= sceneRect(suffix).left(), qPrintable(read));
        QCOMPARE(name->property("text").toString() + suffix->property("shownText").toString(),
                 QStringLiteral("bob.korvalent"));
    }

    // Addresses and user names are compared character by character: the
    // recipient fields draw what is typed, the x of "0x8b14" as the letter, not
    // as the multiplication sign the font's shaping puts between digits.
    void theRecipientIsDrawnAsTyped()
    {
        startAtDashboard(kAlice);
        m_h->setLocale(QStringLiteral("ar_AE"));
        m_h->resize(800, 700);
        openSend();
        // Empty, it shows its Arabic hint, whose letters join only through the shaping.
        QQuickItem *empty = waitFor(QStringLiteral("sendAddressFieldInput"));
        QVERIFY(empty);
        QVERIFY(!(empty->property("font").value<QFont>().styleStrategy() & QFont::PreferNoShaping));
        typeInto(QStringLiteral("sendAddressFieldInput"), QStringLiteral("0x8b14c2f9e0a7"));
        DrawnAsTyped::check(waitFor(QStringLiteral("sendAddressFieldInput")), QStringLiteral("0x8b14c2f9e0a7"));
        if (QTest::currentTestFailed())
            return;
        click(QStringLiteral("internalTab"));
        typeInto(QStringLiteral("sendUsernameField"), QStringLiteral("b0x8"));
        DrawnAsTyped::check(waitFor(QStringLiteral("sendUsernameField")), QStringLiteral("b0x8"));
    }

    // A typed address stays drawn whole in its field while the window grows to a
    // 4K screen's size: the field keeps its height, and its paddings, which grow
    // with the window, give way to the line.
    void theRecipientStaysInItsFieldAsTheWindowGrows()
    {
        startAtDashboard(kAlice);
        openSend();
        const QString address = QStringLiteral("0x8b14bda89a644dd0674b05401ab1dcabda169e1f");
        typeInto(QStringLiteral("sendAddressFieldInput"), address);
        QQuickItem *input = waitFor(QStringLiteral("sendAddressFieldInput"));
        QVERIFY(input);
        for (const QSize size : {QSize(1920, 1080), QSize(3840, 2160), QSize(1280, 720)}) {
            m_h->resize(size.width(), size.height());
            QTRY_COMPARE(m_window->size(), size);
            QVERIFY(QuickTestUtils::waitUntilLaidOut(m_window, 3000));
            const QString suffix = QStringLiteral("_%1x%2").arg(size.width()).arg(size.height());
            const qreal room = input->height() - input->property("topPadding").toReal()
                - input->property("bottomPadding").toReal();
            QVERIFY2(room >= input->property("contentHeight").toReal() - 1,
                     qPrintable(QStringLiteral("%1 px for a line of %2%3")
                                    .arg(room).arg(input->property("contentHeight").toReal()).arg(suffix)));
            QCOMPARE(input->property("text").toString(), address);
            m_h->screenshot(QStringLiteral("send_address_typed") + suffix);
        }
        QVERIFY2(m_h->qmlClean(), m_h->qmlReport().constData());
        QVERIFY2(m_h->layoutClean(), m_h->layoutReport().constData());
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
        // Digits count once the dialog has been on show for its presentation delay.
        QTRY_VERIFY_WITH_TIMEOUT(vm()->confirmReady(), 3000);
        QuickTestUtils::typeText(m_window, QStringLiteral("111111"));
        QTRY_VERIFY_WITH_TIMEOUT(vm()->passcodeError(), 3000);
        QTRY_VERIFY_WITH_TIMEOUT(findItem(m_window, QStringLiteral("sendIncorrectPasscode")), 3000);
        // Cleared after a second, the field ready again.
        QTRY_VERIFY_WITH_TIMEOUT(!vm()->passcodeError(), 3000);
        QCOMPARE(vm()->passcodeController()->text(), QString());
        QCOMPARE(m_backend->requestCount(QStringLiteral("sendCoins")), 0);
        QuickTestUtils::typeText(m_window, QStringLiteral("654321"));
        QVERIFY(waitFor(QStringLiteral("summarySuccessful")));
        QCOMPARE(m_backend->requestCount(QStringLiteral("sendCoins")), 1);
    }

    // With two-step confirmation, the passcode sends the quote that was confirmed,
    // even when re-quoting would have failed meanwhile: the countdown does not run
    // under the passcode dialog, so nothing can clear that quote.
    void aFailingRequoteCannotSilenceTheConfirmedSend()
    {
        atTheTwoStepPasscode();
        if (QTest::currentTestFailed())
            return;
        m_backend->setFault(QStringLiteral("estimateTransactionCost"), BackendDouble::Fault::refused);
        const int quotes = requestsOf(QStringLiteral("estimateTransactionCost"));
        m_clock->advance(SendViewModel::quoteValidityMs + 100);
        QTRY_COMPARE_WITH_TIMEOUT(pendingRequests(), 0, 5000);
        QCOMPARE(requestsOf(QStringLiteral("estimateTransactionCost")), quotes);
        QuickTestUtils::typeText(m_window, QStringLiteral("654321"));
        m_clock->advance(PinFieldController::completionDelayMs);
        QVERIFY(waitFor(QStringLiteral("summarySuccessful")));
        QCOMPARE(requestsOf(QStringLiteral("sendCoins")), 1);
        QCOMPARE(m_h->toasts, QStringList());
    }

    // "Cancel" on the passcode dialog puts the summary's countdown back: an expired
    // quote is asked again at once, and the figures shown are the new ones.
    void cancellingThePasscodeResumesTheCountdown()
    {
        atTheTwoStepPasscode();
        if (QTest::currentTestFailed())
            return;
        m_clock->advance(SendViewModel::quoteValidityMs + 100);
        const int quotes = requestsOf(QStringLiteral("estimateTransactionCost"));
        click(QStringLiteral("sendPasscodeCancel"));
        QTRY_VERIFY_WITH_TIMEOUT(!appRouter()->hasDialog(QStringLiteral("CurrentPasscodeSend")), 3000);
        QTRY_COMPARE_WITH_TIMEOUT(requestsOf(QStringLiteral("estimateTransactionCost")), quotes + 1, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(vm()->countdownText() != QLatin1String("0"), 5000);
        QCOMPARE(requestsOf(QStringLiteral("sendCoins")), 0);
    }

    // A re-quote the summary cannot confirm (no dollar fee in it, or a status other
    // than 1) says why in the summary and in a toast, and so does every "Confirm"
    // that asks again; once a good quote is back, "Confirm" sends.
    void theSummaryNeverDeadEnds_data()
    {
        QTest::addColumn<QString>("patch");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no dollar fee") << R"({"costInDollar":null})"
                                       << "Failed to estimate cost for this transaction";
        QTest::newRow("status 2") << R"({"status":2,"msg":"Quote unavailable"})" << "Quote unavailable";
    }
    void theSummaryNeverDeadEnds()
    {
        QFETCH(QString, patch);
        QFETCH(QString, reason);
        atTheSummary();
        if (QTest::currentTestFailed())
            return;
        m_backend->setAnswerPatch(QStringLiteral("estimateTransactionCost"),
                                  nlohmann::ordered_json::parse(patch.toStdString()));
        int quotes = requestsOf(QStringLiteral("estimateTransactionCost"));
        m_clock->advance(SendViewModel::quoteValidityMs + 100);
        QTRY_COMPARE_WITH_TIMEOUT(requestsOf(QStringLiteral("estimateTransactionCost")), quotes + 1, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(m_h->toasts, QStringList{reason}, 5000);
        QQuickItem *line = waitFor(QStringLiteral("summaryError"));
        QVERIFY(line);
        QCOMPARE(line->property("text").toString(), reason);

        for (int press = 2; press <= 3; ++press) {
            quotes = requestsOf(QStringLiteral("estimateTransactionCost"));
            click(QStringLiteral("summaryConfirmButton"));
            QTRY_COMPARE_WITH_TIMEOUT(requestsOf(QStringLiteral("estimateTransactionCost")), quotes + 1, 5000);
            QTRY_COMPARE_WITH_TIMEOUT(m_h->toasts.size(), press, 5000);
            QCOMPARE(m_h->toasts.last(), reason);
        }
        QCOMPARE(requestsOf(QStringLiteral("sendCoins")), 0);

        m_backend->clearAnswerPatches();
        quotes = requestsOf(QStringLiteral("estimateTransactionCost"));
        click(QStringLiteral("summaryConfirmButton"));
        QTRY_COMPARE_WITH_TIMEOUT(requestsOf(QStringLiteral("estimateTransactionCost")), quotes + 1, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(pendingRequests(), 0, 5000);
        waitForQuote();
        QTRY_VERIFY_WITH_TIMEOUT(!findItem(m_window, QStringLiteral("summaryError")), 3000);
        QCOMPARE(requestsOf(QStringLiteral("sendCoins")), 0);
        click(QStringLiteral("summaryConfirmButton"));
        QVERIFY(waitFor(QStringLiteral("summarySuccessful")));
        QCOMPARE(requestsOf(QStringLiteral("sendCoins")), 1);
    }

    // A refused send leaves the summary open; the refused quote is not offered again,
    // a fresh one is asked and shown, and only a new "Confirm" sends it.
    void refusedSendIsPricedAfreshInTheSummary()
    {
        startAtDashboard(kAlice);
        m_backend->setFault(QStringLiteral("sendCoins"), BackendDouble::Fault::refused, 1);
        openSend();
        quotedToBob();
        click(QStringLiteral("sendContinueButton"));
        const int quotes = requestsOf(QStringLiteral("estimateTransactionCost"));
        click(QStringLiteral("summaryConfirmButton"));
        QTRY_COMPARE_WITH_TIMEOUT(m_h->toasts, QStringList{"Request refused"}, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!appRouter()->hasDialog(QStringLiteral("SendProgressDialog")), 3000);
        QVERIFY(appRouter()->hasDialog(QStringLiteral("SendSummary")));
        QTRY_COMPARE_WITH_TIMEOUT(requestsOf(QStringLiteral("estimateTransactionCost")), quotes + 1, 5000);
        waitForQuote();
        QVERIFY(waitFor(QStringLiteral("summaryCountdownRow")));
        QCOMPARE(requestsOf(QStringLiteral("sendCoins")), 1);
        click(QStringLiteral("summaryConfirmButton"));
        QVERIFY(waitFor(QStringLiteral("summarySuccessful")));
        QCOMPARE(requestsOf(QStringLiteral("sendCoins")), 2);
        QCOMPARE(m_h->toasts, QStringList{"Request refused"});
    }

    // With the quote cleared (a refused send whose fresh quote failed, a failed
    // automatic re-quote), every press of "Confirm", and "Continue" after "Go Back",
    // prices again; nothing is sent that was not shown priced first.
    void pressesAfterAClearedQuoteAct()
    {
        atTheSummary();
        if (QTest::currentTestFailed())
            return;

        // The countdown's re-quote fails: the summary shows no quote.
        m_backend->setFault(QStringLiteral("estimateTransactionCost"), BackendDouble::Fault::refused, 1);
        m_clock->advance(SendViewModel::quoteValidityMs);
        QTRY_COMPARE_WITH_TIMEOUT(m_h->toasts, QStringList{"Request refused"}, 5000);
        QCOMPARE(vm()->quoteStatus(), int(FeeAndAmountAfterSendModel::noQuote));
        int quotes = requestsOf(QStringLiteral("estimateTransactionCost"));
        click(QStringLiteral("summaryConfirmButton"));
        QTRY_COMPARE_WITH_TIMEOUT(requestsOf(QStringLiteral("estimateTransactionCost")), quotes + 1, 5000);
        waitForQuote();
        QVERIFY(!vm()->isSending());
        QCOMPARE(requestsOf(QStringLiteral("sendCoins")), 0);

        // A refused send whose fresh quote is refused too, then "Go Back" and "Continue".
        m_backend->setFault(QStringLiteral("sendCoins"), BackendDouble::Fault::refused, 1);
        m_backend->setFault(QStringLiteral("estimateTransactionCost"), BackendDouble::Fault::refused, 1);
        m_h->toasts.clear();
        click(QStringLiteral("summaryConfirmButton"));
        QTRY_COMPARE_WITH_TIMEOUT(m_h->toasts, QStringList({"Request refused", "Request refused"}), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(pendingRequests(), 0, 5000);
        QCOMPARE(vm()->quoteStatus(), int(FeeAndAmountAfterSendModel::noQuote));
        click(QStringLiteral("summaryGoBackButton"));
        QTRY_VERIFY_WITH_TIMEOUT(!appRouter()->hasDialog(QStringLiteral("SendSummary")), 3000);
        QCOMPARE(vm()->amount(), QStringLiteral("0.1"));
        QCOMPARE(vm()->recipient(), QStringLiteral("bob"));
        quotes = requestsOf(QStringLiteral("estimateTransactionCost"));
        click(QStringLiteral("sendContinueButton"));
        QVERIFY(waitFor(QStringLiteral("sendSummaryDialog")));
        QCOMPARE(requestsOf(QStringLiteral("estimateTransactionCost")), quotes + 1);
        QCOMPARE(vm()->quoteStatus(), 1);
        QCOMPARE(requestsOf(QStringLiteral("sendCoins")), 1);
        click(QStringLiteral("summaryConfirmButton"));
        QVERIFY(waitFor(QStringLiteral("summarySuccessful")));
        QCOMPARE(requestsOf(QStringLiteral("sendCoins")), 2);
    }

    // A send whose answer never came may have moved the coins: the user is told so
    // and sent to the history, the session and the history are asked again at once,
    // and the quote can never be confirmed again.
    void transferAnswerMissing_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("no answer within the transfer's bound") << "time-out";
        QTest::newRow("connection dropped after the backend acted") << "dropped";
        QTest::newRow("gateway error after the backend acted") << "gateway";
    }
    void transferAnswerMissing()
    {
        QFETCH(QString, way);
        if (way == QLatin1String("time-out"))
            m_h->adjustApi = [](ApiConfig &c) { c.sendTimeoutMs = 1500; };
        startAtDashboard(kAlice);
        QVERIFY(m_h->choosePage(QStringLiteral("Transactions")));
        QVERIFY(waitFor(QStringLiteral("transactionsPage")));
        QTRY_COMPARE_WITH_TIMEOUT(pendingRequests(), 0, 5000);
        const double before = m_backend->balance(kAlice, "eth").value();
        openSend();
        quotedToBob();
        if (way == QLatin1String("time-out")) {
            m_backend->setSlowDelay(4000);
            m_backend->setFault(QStringLiteral("sendCoins"), BackendDouble::Fault::slow, 1);
        } else {
            m_backend->setFault(QStringLiteral("sendCoins"), way == QLatin1String("dropped")
                                                                 ? BackendDouble::Fault::droppedAfterActing
                                                                 : BackendDouble::Fault::http502AfterActing,
                                1);
        }
        click(QStringLiteral("sendContinueButton"));
        const int statusRequests = requestsOf(QStringLiteral("status"));
        const int historyRequests = requestsOf(QStringLiteral("listRawTransactions"));
        click(QStringLiteral("summaryConfirmButton"));
        QTRY_COMPARE_WITH_TIMEOUT(m_h->toasts, QStringList{SendViewModel::unknownOutcomeKey}, 8000);
        QCOMPARE(requestsOf(QStringLiteral("sendCoins")), 1);
        QTRY_VERIFY_WITH_TIMEOUT(!appRouter()->hasDialog(QStringLiteral("SendProgressDialog")), 3000);
        QVERIFY(appRouter()->hasDialog(QStringLiteral("SendSummary")));
        QVERIFY(!appRouter()->hasDialog(QStringLiteral("SendResult")));
        QVERIFY(!findItem(m_window, QStringLiteral("summaryCountdownRow")));

        // The session and the history are asked again, after the send.
        QTRY_COMPARE_WITH_TIMEOUT(requestsOf(QStringLiteral("status")), statusRequests + 1, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(requestsOf(QStringLiteral("listRawTransactions")), historyRequests + 1, 5000);
        QVERIFY(lastIndexOf(QStringLiteral("status")) > lastIndexOf(QStringLiteral("sendCoins")));
        // The double moved the coins; the balances now say so.
        QVERIFY(m_backend->balance(kAlice, "eth").value() < before);
        QTRY_COMPARE_WITH_TIMEOUT(sessionBalance(QStringLiteral("eth")), m_backend->balance(kAlice, "eth").value(), 5000);
        QCOMPARE(textOf(QStringLiteral("sendBalance")).section(' ', 0, 0).toDouble(),
                 m_backend->balance(kAlice, "eth").value());

        // The same quote cannot be sent again: "Confirm" only repeats why.
        click(QStringLiteral("summaryConfirmButton"));
        QCOMPARE(m_h->toasts, QStringList({SendViewModel::unknownOutcomeKey, SendViewModel::unknownOutcomeKey}));
        QVERIFY(!vm()->isSending());
        QTRY_COMPARE_WITH_TIMEOUT(pendingRequests(), 0, 5000);
        QCOMPARE(requestsOf(QStringLiteral("sendCoins")), 1);
        QVERIFY(!m_h->toasts.contains(QStringLiteral("Please check your connection and try again.")));
    }

    // The backend expires the session while the Send dialog and its summary are
    // open; the lock screen comes over them and the passcode resumes the session.
    // What the user then finds is one dashboard of the new session: the old one,
    // its dialogs and their bindings to the dropped view models are gone. Twice,
    // so that nothing piles up from one lock to the next.
    void anUnlockAfterAnExpiryLeavesOneDashboard_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("the summary's countdown runs out into an expired session") << "re-quote";
        QTest::newRow("a send answered 502, its session refresh session timeout") << "gateway";
    }
    void anUnlockAfterAnExpiryLeavesOneDashboard()
    {
        QFETCH(QString, way);
        startAtDashboard(kAlice);
        QObject watching;
        connect(m_backend, &BackendDouble::answered, &watching, [this, way](const QString &operation) {
            // The backend moved the coins behind the gateway's error, and the session ended meanwhile.
            if (way == QLatin1String("gateway") && operation == QLatin1String("sendCoins"))
                m_backend->expireSessions(kAlice);
        });
        for (int round = 1; round <= 2; ++round) {
            const QByteArray at = "round " + QByteArray::number(round);
            openSend();
            useManualClock();
            quotedToBob();
            click(QStringLiteral("sendContinueButton"));
            QVERIFY2(waitFor(QStringLiteral("sendSummaryDialog")), at);
            if (way == QLatin1String("re-quote")) {
                // The countdown runs out: what it asks again is answered "session timeout".
                m_backend->expireSessions(kAlice);
                m_clock->advance(SendViewModel::quoteValidityMs);
            } else {
                m_backend->setFault(QStringLiteral("sendCoins"), BackendDouble::Fault::http502AfterActing, 1);
                const int statusRequests = requestsOf(QStringLiteral("status"));
                click(QStringLiteral("summaryConfirmButton"));
                QTRY_COMPARE_WITH_TIMEOUT(requestsOf(QStringLiteral("status")), statusRequests + 1, 8000);
            }
            QVERIFY2(waitFor(QStringLiteral("lockPasscodeField")), at);
            QCOMPARE(appRouter()->currentPath(), QStringLiteral("/user-validation-route"));
            QVERIFY2(appRouter()->hasDialog(QStringLiteral("SendSummary")), "the lock screen covers the summary");

            const int resumptions = requestsOf(QStringLiteral("status"));
            QuickTestUtils::typeText(m_window, QStringLiteral("123456"));
            QTRY_COMPARE_WITH_TIMEOUT(requestsOf(QStringLiteral("status")), resumptions + 1, 5000);
            QTRY_VERIFY_WITH_TIMEOUT(appRouter()->isOnTop(AppRouter::DashboardRoute), 5000);
            QVERIFY2(m_backend->hasLiveSession(kAlice), at);
            QCOMPARE(appRouter()->paths(), QStringList{"/dashboard-route"});
            QCOMPARE(appRouter()->dialogCount(), 0);
            QVERIFY(m_h->waitUntilFadedIn());
            // Pages and dialogs that leave the stack are deleted later.
            QTRY_COMPARE_WITH_TIMEOUT(m_h->countItems(QStringLiteral("dashboardPage")), 1, 3000);
            QCOMPARE(m_h->countItems(QStringLiteral("sendDialog")), 0);
            QCOMPARE(m_h->countItems(QStringLiteral("sendSummaryDialog")), 0);
            QCOMPARE(m_h->countItems(QStringLiteral("lockPasscodeField")), 0);
            QVERIFY2(m_h->qmlClean(), m_h->qmlReport().constData());
        }
    }

    // The other ways out of a lock screen that came over the Send dialog and its
    // summary: "Log Out", and a resumption the backend refuses (the passcode was
    // changed on another device). The page they lead to stands alone; nothing of
    // the expired session is left beneath it.
    void leavingTheLockScreenOtherwiseLeavesNothingOfTheOldSession_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("landing");
        QTest::newRow("Log Out") << "log out" << "/onboard-route";
        QTest::newRow("a refused resumption") << "refused" << "/auth-route";
    }
    void leavingTheLockScreenOtherwiseLeavesNothingOfTheOldSession()
    {
        QFETCH(QString, way);
        QFETCH(QString, landing);
        atTheSummary();
        if (QTest::currentTestFailed())
            return;
        m_backend->expireSessions(kAlice);
        m_clock->advance(SendViewModel::quoteValidityMs);
        QVERIFY(waitFor(QStringLiteral("lockPasscodeField")));
        QVERIFY(appRouter()->hasDialog(QStringLiteral("SendSummary")));
        // The stack as the move out of the lock screen left it (the onboarding moves
        // on by itself once its video has played).
        QStringList left;
        QObject watching;
        connect(appRouter(), &AppRouter::stackChanged, &watching, [&left] {
            if (left.isEmpty() && !appRouter()->paths().contains(QLatin1String("/user-validation-route")))
                left = appRouter()->paths();
        });
        if (way == QLatin1String("log out")) {
            click(QStringLiteral("lockLogOutButton"));
        } else {
            QVERIFY(m_backend->setProfileValue(kAlice, QStringLiteral("passcode"), QStringLiteral("biometrics"),
                                               QStringLiteral("999999")));
            QuickTestUtils::typeText(m_window, QStringLiteral("123456"));
        }
        QTRY_VERIFY_WITH_TIMEOUT(!left.isEmpty(), 5000);
        QCOMPARE(left, QStringList{landing});
        QTRY_COMPARE_WITH_TIMEOUT(m_h->countItems(QStringLiteral("dashboardPage")), 0, 3000);
        QCOMPARE(m_h->countItems(QStringLiteral("sendDialog")), 0);
        QCOMPARE(m_h->countItems(QStringLiteral("sendSummaryDialog")), 0);
        QVERIFY2(m_h->qmlClean(), m_h->qmlReport().constData());
    }

    // A transfer is not cut by the bound of the other requests; the progress dialog
    // stays until its answer. Only a transfer bound far longer ends it.
    void transferOutlastsTheShortBound()
    {
        QVERIFY(ApiConfig{}.timeoutFor(QStringLiteral("sendCoins")) >= 120000);
        QCOMPARE(ApiConfig{}.timeoutFor(QStringLiteral("estimateTransactionCost")), 30000);
        m_h->adjustApi = [](ApiConfig &c) {
            c.transferTimeoutMs = 3000;
            c.sendTimeoutMs = 30000;
        };
        startAtDashboard(kAlice);
        openSend();
        quotedToBob();
        m_backend->setSlowDelay(5000);
        m_backend->setFault(QStringLiteral("sendCoins"), BackendDouble::Fault::slow, 1);
        click(QStringLiteral("sendContinueButton"));
        QElapsedTimer sending;
        click(QStringLiteral("summaryConfirmButton"));
        sending.start();
        QVERIFY(waitFor(QStringLiteral("sendProgressDialog")));
        QVERIFY(waitFor(QStringLiteral("summarySuccessful"), 15000));
        QVERIFY(sending.elapsed() >= 4500);
        QCOMPARE(requestsOf(QStringLiteral("sendCoins")), 1);
        QCOMPARE(m_h->toasts, QStringList());
    }

    // Return held down on the amount field opens the summary; its auto-repeats and
    // its release never confirm. A fresh press does, once; held again, it does not
    // close the result.
    void heldReturnNeverSends()
    {
        startAtDashboard(kAlice);
        openSend();
        quotedToBob();
        QQuickItem *amount = waitFor(QStringLiteral("sendAmountField"));
        QVERIFY(amount && amount->hasActiveFocus());
        returnKey(QEvent::KeyPress, false);
        QVERIFY(waitFor(QStringLiteral("sendSummaryDialog")));
        holdReturn();
        returnKey(QEvent::KeyRelease, false);
        // A send starts at once when confirmed: nothing has.
        QVERIFY(!vm()->isSending());
        QVERIFY(!appRouter()->hasDialog(QStringLiteral("SendProgressDialog")));

        // A fresh press once the summary has been on show for its presentation delay.
        QTRY_VERIFY_WITH_TIMEOUT(vm()->confirmReady(), 3000);
        returnKey(QEvent::KeyPress, false);
        QVERIFY(vm()->isSending());
        QVERIFY(waitFor(QStringLiteral("summarySuccessful")));
        holdReturn();
        returnKey(QEvent::KeyRelease, false);
        QVERIFY(appRouter()->hasDialog(QStringLiteral("SendResult")));
        QCOMPARE(requestsOf(QStringLiteral("sendCoins")), 1);
        returnKey(QEvent::KeyPress, false);
        returnKey(QEvent::KeyRelease, false);
        QTRY_COMPARE_WITH_TIMEOUT(appRouter()->dialogCount(), 0, 3000);
    }

    // A re-quote still in flight when the send is answered is dropped: the result
    // keeps the summary's figures and the countdown does not start again.
    void lateQuoteAfterTheResult()
    {
        atTheSummary();
        if (QTest::currentTestFailed())
            return;
        const QString total = vm()->summaryTotalNumber();
        const QString fee = vm()->summaryFee();
        // The re-quote's answer is held until the send's has been shown: a timed delay
        // could run out before the send is even confirmed on a loaded machine.
        m_backend->delayAnswers(QStringLiteral("estimateTransactionCost"), {BackendDouble::untilReleased});
        m_backend->setAnswerPatch(QStringLiteral("estimateTransactionCost"), {{"cost", 0.25}, {"costInDollar", 500}}, 1);
        const int quotes = requestsOf(QStringLiteral("estimateTransactionCost"));
        QSignalSpy answered(m_backend, &BackendDouble::answered);
        m_clock->advance(SendViewModel::quoteValidityMs);
        QTRY_COMPARE_WITH_TIMEOUT(requestsOf(QStringLiteral("estimateTransactionCost")), quotes + 1, 5000);
        click(QStringLiteral("summaryConfirmButton"));
        QVERIFY(waitFor(QStringLiteral("summarySuccessful")));
        QCOMPARE(m_backend->heldAnswers(QStringLiteral("estimateTransactionCost")), 1);
        m_backend->releaseAnswers(QStringLiteral("estimateTransactionCost"));
        QTRY_VERIFY_WITH_TIMEOUT(std::any_of(answered.cbegin(), answered.cend(),
                                             [](const QList<QVariant> &a) {
                                                 return a.at(0).toString() == QLatin1String("estimateTransactionCost");
                                             }),
                                 5000);
        QTRY_COMPARE_WITH_TIMEOUT(pendingRequests(), 0, 5000);
        QCOMPARE(vm()->summaryTotalNumber(), total);
        QCOMPARE(vm()->summaryFee(), fee);
        QVERIFY(!vm()->countdownShown());
        m_clock->advance(10 * SendViewModel::quoteValidityMs);
        QCOMPARE(pendingRequests(), 0);
        QCOMPARE(requestsOf(QStringLiteral("estimateTransactionCost")), quotes + 1);
    }

    // The Send dialog's currency card reads from its icon: the label and the
    // balance start beside it, at the icon's reading side, and the arrow at the
    // card's end points that way (left in Arabic).
    void theBalanceCardReadsFromItsIcon_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QSize>("size");
        for (const char *locale : {"en_US", "ru_RU", "ar_AE"}) {
            for (const QSize size : {QSize(1280, 720), QSize(800, 700)})
                QTest::addRow("%s_%dx%d", locale, size.width(), size.height()) << QString::fromLatin1(locale) << size;
        }
    }
    void theBalanceCardReadsFromItsIcon()
    {
        QFETCH(QString, locale);
        QFETCH(QSize, size);
        startAtDashboard(kBob);
        m_h->setLocale(locale);
        m_h->resize(size.width(), size.height());
        QTRY_COMPARE(m_window->size(), size);
        openSend();
        QQuickItem *icon = waitFor(QStringLiteral("sendCurrencyCardIcon"));
        QQuickItem *label = waitFor(QStringLiteral("sendBalanceLabel"));
        QQuickItem *balance = waitFor(QStringLiteral("sendBalance"));
        QQuickItem *arrow = waitFor(QStringLiteral("sendCurrencyCardArrow"));
        QQuickItem *card = waitFor(QStringLiteral("sendCurrencyCard"));
        QVERIFY(icon && label && balance && arrow && card);
        QTest::qWait(350); // the dialog's opening
        const QImage grab = m_window->grabWindow();
        const qreal ratio = grab.width() / qreal(m_window->width());
        auto box = [](QQuickItem *item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); };
        const bool rightToLeft = locale == QLatin1String("ar_AE");
        const QRectF iconAt = box(icon);
        for (QQuickItem *text : {label, balance}) {
            const QRectF ink = inkOf(grab, ratio, box(text));
            QVERIFY2(!ink.isEmpty(), qPrintable(text->objectName()));
            const qreal gap = rightToLeft ? iconAt.left() - ink.right() : ink.left() - iconAt.right();
            QVERIFY2(gap >= 0 && gap <= 20, qPrintable(QStringLiteral("%1 stands %2 px from the icon")
                                                            .arg(text->objectName()).arg(gap)));
        }
        const QRectF arrowInk = inkOf(grab, ratio, box(arrow));
        QVERIFY(!arrowInk.isEmpty());
        QVERIFY2(rightToLeft ? arrowInk.right() < box(card).center().x() : arrowInk.left() > box(card).center().x(),
                 "the arrow at the card's end");
        QVERIFY2(pointsRight(grab, ratio, arrowInk) != rightToLeft, "the arrow points to the card's end");
        QVERIFY2(m_h->qmlClean(), m_h->qmlReport().constData());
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
        // The pictures between the quote and the passcode's end take the backend's
        // ten seconds and more on a loaded machine: the walk is about what is drawn,
        // so the quote outlives it (the expiry has tests of its own, on the test's clock).
        m_backend->setQuoteValidity(10 * 60 * 1000);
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
        // Read once laid out again at the size the pictures gave back (a frame may not be
        // enough on a loaded machine).
        QTRY_COMPARE(feeLabel->mapToScene(QPointF(0, feeLabel->baselineOffset())).y(),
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
        // Pictured as the user reads it once Confirm is ready (faded before, it is no
        // label to read).
        shownForTheDelay();
        shoot(QStringLiteral("confirmation"));
        // The transfer's answer is held while the progress dialog is pictured.
        m_backend->delayAnswers(QStringLiteral("sendCoins"), {BackendDouble::untilReleased});
        click(QStringLiteral("summaryConfirmButton"));
        QVERIFY(waitFor(QStringLiteral("sendPasscodeField")));
        // Digits count once the dialog has been on show for its presentation delay.
        shownForTheDelay();
        QuickTestUtils::typeText(m_window, QStringLiteral("65"));
        shoot(QStringLiteral("passcode"));
        QuickTestUtils::typeText(m_window, QStringLiteral("4321"));
        QVERIFY(waitFor(QStringLiteral("sendProgressDialog")));
        m_h->screenshot(QStringLiteral("send_progress_") + locale);
        QTRY_COMPARE_WITH_TIMEOUT(m_backend->heldAnswers(QStringLiteral("sendCoins")), 1, 5000);
        QVERIFY(findItem(m_window, QStringLiteral("sendProgressDialog")));
        m_backend->releaseAnswers(QStringLiteral("sendCoins"));
        QVERIFY(waitFor(QStringLiteral("summarySuccessful"), 8000));
        shoot(QStringLiteral("success"));
        click(QStringLiteral("summaryDoneButton"));
        QTRY_COMPARE_WITH_TIMEOUT(appRouter()->dialogCount(), 0, 3000);
        // The contact picker takes the Send dialog's place.
        openSend();
        click(QStringLiteral("sendContactsLink"));
        QVERIFY(waitFor(QStringLiteral("sendContactsDialog")));
        shoot(QStringLiteral("contact_picker"));
        click(QStringLiteral("pickerCloseButton"));
        QTRY_COMPARE_WITH_TIMEOUT(appRouter()->dialogCount(), 0, 3000);
        QVERIFY2(m_h->layoutClean(), m_h->layoutReport().constData());
    }

private:
    std::unique_ptr<Harness> m_h;
    std::unique_ptr<ManualUiClock> m_clock;
    std::unique_ptr<ManualUiClock> m_caretClock;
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
