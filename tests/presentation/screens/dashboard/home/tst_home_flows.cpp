/*
 * End-to-end tests of the home page on the real shell and its QML. Each slot builds its own
 * Harness, signs in through the lock screen, then drives the page by object names. It checks what
 * the rows, totals, dialogs and router show, and what the backend double was asked. The helpers
 * below read texts and highlight state and count the double's raw history. They also make the
 * wheel and one-call drag input that the Harness lacks. Tests that hold the double's answers
 * release them before checking the late state, and every test ends on qmlClean().
 */
#include "../dashboard_fixture.h"

#include "app_shell.h"
#include "bloc/session_cubit.h"
#include "data/repositories/repository.h"
#include "presentation/common_widgets/pull_refresh.h"
#include "presentation/screens/dashboard/currency_details/currency_details_view_model.h"
#include "presentation/screens/dashboard/home/home_view_model.h"
#include "utilities/format_utils.h"
#include "utilities/ui_clock.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickStyle>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QWheelEvent>
#include <QtQml/qqmlextensionplugin.h>

// The QML module's plugin is linked in statically, so it must be imported by name for the shell's
// QML to find its types.
Q_IMPORT_QML_PLUGIN(KorvalentPlugin)

using DashboardTest::Harness;
using FrontDoorTest::kAlice;

namespace {

// How many transactions of the coin (not a token on its chain) the double holds
// for the account: the history a currency's details must show, each once.
int coinTransactions(const BackendDouble &backend, const QString &email, const QString &coin)
{
    // Reads the double's raw history answer as JSON. Text that does not parse, or an answer
    // without "list", gives an empty array and so a count of 0.
    const QJsonArray list = QJsonDocument::fromJson(backend.rawHistoryAnswer(email)).object().value(u"list").toArray();
    return int(std::count_if(list.begin(), list.end(), [&](const QJsonValue &v) {
        const QJsonObject t = v.toObject();
        // Both fields must equal the coin. A token's transaction carried on the coin's chain
        // differs in one of them and is left out, which matches the rows the coin's details list.
        return t.value(u"Currency").toString() == coin && t.value(u"Coin").toString() == coin;
    }));
}

// Searches hidden items too (visibleOnly false), so a label inside a row that is laid out but not
// shown can still be read.
QString textOf(QQuickItem *root, const QString &objectName)
{
    // A missing item gives an empty string, so a comparison fails with a readable message instead
    // of dereferencing null.
    QQuickItem *item = QuickTestUtils::findItem(root, objectName, false);
    return item ? item->property("text").toString() : QString();
}

bool highlighted(QQuickItem *row)
{
    // A null row gives false, so a QTRY_VERIFY on a row that is not made yet keeps retrying
    // instead of crashing.
    QQuickItem *wash = row ? QuickTestUtils::findItem(row, QStringLiteral("assetRowHighlight"), false) : nullptr;
    // The highlight item always exists in a row; only its visibility says whether the row is
    // highlighted.
    return wash && wash->isVisible();
}

// This is a reference into the session cubit's state. Tests that compare a session before and
// after a refresh take a copy first.
const Session &session() { return AppShell::sessionCubit()->session(); }

void wheelUp(QQuickWindow *window, QQuickItem *over, int angle)
{
    // Aims 20 px below the item's top, inside the scroll view, so the event reaches the Flickable
    // and not a header above it.
    const QPointF pos = over->mapToScene(QPointF(over->width() / 2, 20));
    // Gives no pixel delta and a positive angle delta, which Qt reads as a scroll up, toward the
    // top. An angle of 120 is one notch of a mouse wheel.
    QWheelEvent event(pos, window->mapToGlobal(pos), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // The event is delivered at once, without the event queue, so the next line already sees its
    // effect.
    QGuiApplication::sendEvent(window, &event);
}

// A mouse drag down from the item's top by `distance` pixels, in steps.
void dragDown(QQuickWindow *window, QQuickItem *over, int distance)
{
    // Unlike Harness::pullDown, this releases the button in the same call, so the pull is let go
    // as soon as it reaches its distance.
    const QPoint start = over->mapToScene(QPointF(over->width() / 2, 30)).toPoint();
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, start);
    for (int y = 10; y <= distance; y += 10)
        QTest::mouseMove(window, start + QPoint(0, y), 16);
    // For a distance of 200 there are 20 moves 16 ms apart, about 320 ms of dragging before the
    // release.
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, start + QPoint(0, distance), 16);
}

} // namespace

// The home page on the real QML against the backend double: figures, rows,
// highlight, refresh and the way into a currency's details.
class TestHomeFlows : public QObject {
    Q_OBJECT

private slots:
    // Every figure the page shows is checked against the session the client holds, formatted by
    // the same utilities the QML uses.
    void homeShowsTheSessionsFigures()
    {
        Harness h;
        QVERIFY(h.signInToDashboard());
        QQuickItem *page = h.waitFor(QStringLiteral("homePage"));
        QVERIFY(page);
        const Session &s = session();
        // The double signs the user in with six currencies; the loop below expects one row for
        // each.
        QCOMPARE(s.currencyList.size(), 6);
        QCOMPARE(textOf(page, QStringLiteral("homeTotal")),
                 QStringLiteral("$") + Utils::formatNumber(s.accountValueInDollar));

        // Adds up each row's share as shown, to check that the rounded parts still make a whole.
        double shares = 0;
        for (int i = 0; i < s.currencyList.size(); ++i) {
            const CurrencyModel &c = s.currencyList[i];
            QQuickItem *row = h.waitFor(QStringLiteral("assetRow:%1").arg(i));
            QVERIFY2(row, qPrintable(c.coin));
            QCOMPARE(textOf(row, QStringLiteral("assetPrice")),
                     QStringLiteral("$") + Utils::formatNumberCoinPrice(c.marketPriceVsDollar));
            QCOMPARE(textOf(row, QStringLiteral("assetFiat")),
                     QStringLiteral("$") + Utils::formatNumberFiat(c.AmountInDollar) + QStringLiteral(" USD"));
            const QString share = textOf(row, QStringLiteral("assetShare"));
            // Each row's share of the total worth, to two decimals: 250 dollars of 1000 gives
            // "25.00%".
            QCOMPARE(share, QString::number(c.AmountInDollar.toDouble() / s.accountValueInDollar.toDouble() * 100,
                                            'f', 2)
                                + QLatin1Char('%'));
            // chopped(1) drops the trailing '%' before the text is read as a number.
            shares += share.chopped(1).toDouble();
        }
        // Six shares, each rounded by at most 0.005, differ from 100 by at most 0.03 in all; 0.05
        // leaves room for that.
        QVERIFY(qAbs(shares - 100) < 0.05);
        // The double's own balances, as the table writes them.
        QCOMPARE(textOf(h.find(QStringLiteral("assetRow:0")), QStringLiteral("assetBalance")),
                 QStringLiteral("0.5234 BTC"));
        // Shows that trailing zeros are kept as the double writes them ("1250.50"), not trimmed.
        QCOMPARE(textOf(h.find(QStringLiteral("assetRow:2")), QStringLiteral("assetBalance")),
                 QStringLiteral("1250.50 USDT"));
        QCOMPARE(textOf(h.find(QStringLiteral("assetRow:4")), QStringLiteral("assetBalance")),
                 QStringLiteral("15000 TRX"));
        QVERIFY2(h.qmlClean(), h.qmlReport().constData());
    }

    void hoverAndSelectionHighlightRows()
    {
        // Installed before the shell starts. The selection's clear delay then runs only on time
        // that advance() moves, not on the wall clock.
        ManualUiClock clock;
        HomeViewModel::setClock(&clock);
        Harness h;
        QVERIFY(h.signInToDashboard());
        QQuickItem *first = h.waitFor(QStringLiteral("assetRow:0"));
        QQuickItem *second = h.waitFor(QStringLiteral("assetRow:1"));
        QVERIFY(first && second);

        // The pointer alone highlights a row, and moving to another row moves the highlight.
        QTest::mouseMove(h.window(), QuickTestUtils::centreOf(first));
        QTRY_VERIFY(highlighted(first));
        QTest::mouseMove(h.window(), QuickTestUtils::centreOf(second));
        QTRY_VERIFY(highlighted(second));
        QTRY_VERIFY(!highlighted(first));

        // Opening a row selects it; the highlight outlasts the pointer.
        QuickTestUtils::click(h.window(), first);
        // Clicking a row opens its details and selects it. The highlight now comes from the
        // selection, not the hover.
        QQuickItem *dialog = h.waitFor(QStringLiteral("currencyDetailsDialog"));
        QVERIFY(dialog);
        // The loading dialog covers the page while the history loads; the checks wait until it has
        // gone.
        QTRY_VERIFY(!h.find(QStringLiteral("loadingDialog")));
        QVERIFY(highlighted(first));
        // The pointer is moved to a corner far from any row, so from here on only the selection
        // can explain the highlight.
        QTest::mouseMove(h.window(), QPoint(5, 5));

        QVERIFY(h.click(QStringLiteral("currencyDetailsClose")));
        QTRY_VERIFY(!h.find(QStringLiteral("currencyDetailsDialog")));
        QVERIFY(highlighted(first));
        // One millisecond short of the delay the row is still highlighted, and at exactly the
        // delay it clears: this checks the boundary itself.
        clock.advance(HomeViewModel::selectionClearDelayMs - 1);
        QVERIFY(highlighted(first));
        clock.advance(1);
        QVERIFY(!highlighted(first));
        // The clock is a static setting, so it would otherwise outlive this test and its clock
        // object.
        HomeViewModel::setClock(nullptr);
        QVERIFY2(h.qmlClean(), h.qmlReport().constData());
    }

    void pullToRefreshShowsTheNewBalance()
    {
        Harness h;
        QVERIFY(h.signInToDashboard());
        QQuickItem *scroll = h.waitFor(QStringLiteral("homeScroll"));
        QVERIFY(scroll);
        QCOMPARE(textOf(h.find(QStringLiteral("assetRow:0")), QStringLiteral("assetBalance")),
                 QStringLiteral("0.5234 BTC"));

        // A mouse drag past the top: the indicator shows while the page is pulled.
        QVERIFY(h.backend().setBalance(kAlice, QStringLiteral("btc"), QString(), 2.25));
        // Counts the status requests made so far, so the ones the refresh adds can be told apart.
        const int before = h.backend().requestCount(QStringLiteral("status"));
        QVERIFY(!h.find(QStringLiteral("homeRefreshIndicator")));
        // The refresh's answer is held until the old balance has been read: a timed
        // delay could run out first on a loaded machine.
        h.backend().delayAnswers(QStringLiteral("status"), {BackendDouble::untilReleased});
        // The button is held down, so the pull stays open and the indicator can be checked
        // mid-drag.
        h.pullDown(scroll, 200);
        QVERIFY(h.pullIndicatorShown(QStringLiteral("homeRefreshIndicator")));
        // No request yet: a refresh starts only when the pull is let go.
        QCOMPARE(h.backend().requestCount(QStringLiteral("status")), before);
        h.letGo();
        // Letting go sends exactly one status request.
        QTRY_COMPARE(h.backend().requestCount(QStringLiteral("status")), before + 1);
        // The indicator does not wait for the answer.
        QVERIFY(!h.find(QStringLiteral("homeRefreshIndicator")));
        // The answer is still held, so the row keeps the balance it had.
        QCOMPARE(textOf(h.find(QStringLiteral("assetRow:0")), QStringLiteral("assetBalance")),
                 QStringLiteral("0.5234 BTC"));
        // Exactly one answer waits in the double: the refresh's own.
        QCOMPARE(h.backend().heldAnswers(QStringLiteral("status")), 1);
        h.backend().releaseAnswers(QStringLiteral("status"));
        // The longer timeout covers the new answer's trip through the client to the rows on a
        // loaded machine.
        QTRY_COMPARE_WITH_TIMEOUT(textOf(h.find(QStringLiteral("assetRow:0")), QStringLiteral("assetBalance")),
                                  QStringLiteral("2.25 BTC"), 8000);
        QVERIFY(!h.find(QStringLiteral("homeRefreshIndicator")));
        // The total follows the new session too, not only the row.
        QCOMPARE(textOf(h.find(QStringLiteral("homePage")), QStringLiteral("homeTotal")),
                 QStringLiteral("$") + Utils::formatNumber(session().accountValueInDollar));

        // The touchpad's scroll past the top: one notch shows the indicator, the next refreshes.
        QVERIFY(h.backend().setBalance(kAlice, QStringLiteral("btc"), QString(), 3));
        // The first notch past the top only shows the indicator. The request count stays where the
        // mouse pull left it.
        wheelUp(h.window(), scroll, 120);
        QVERIFY(h.find(QStringLiteral("homeRefreshIndicator")));
        QCOMPARE(h.backend().requestCount(QStringLiteral("status")), before + 1);
        wheelUp(h.window(), scroll, 120);
        // The second notch starts the refresh and hides the indicator at once, without waiting for
        // the answer.
        QVERIFY(!h.find(QStringLiteral("homeRefreshIndicator")));
        QTRY_COMPARE(textOf(h.find(QStringLiteral("assetRow:0")), QStringLiteral("assetBalance")),
                     QStringLiteral("3 BTC"));
        QCOMPARE(h.backend().requestCount(QStringLiteral("status")), before + 2);
        // A successful refresh raises no toast.
        QVERIFY(h.toasts.isEmpty());
        QVERIFY2(h.qmlClean(), h.qmlReport().constData());
    }

    // A refresh that the double refuses because the account is suspended. The client shows the
    // reason and leaves the dashboard.
    void aRefusedRefreshEndsOnTheSplash()
    {
        Harness h;
        QVERIFY(h.signInToDashboard());
        QQuickItem *scroll = h.waitFor(QStringLiteral("homeScroll"));
        QVERIFY(scroll);
        // Only the next status answer changes; the session already shown was made before.
        QVERIFY(h.backend().setAccountStatus(kAlice, QStringLiteral("suspended")));
        dragDown(h.window(), scroll, 200);
        QTRY_VERIFY(!h.toasts.isEmpty());
        QCOMPARE(h.toasts.first(), QStringLiteral("Your account is suspended"));
        // The toast's kind is recorded by the Harness's observer; the first toast must carry kind
        // 0.
        QCOMPARE(h.toastKinds.first(), 0);
        // The splash decides afresh; the dashboard is gone.
        QTRY_VERIFY(!appRouter()->paths().contains(QStringLiteral("/dashboard-route")));
        QVERIFY2(h.qmlClean(), h.qmlReport().constData());
    }

    // A server error on refresh is reported to the view model but not to the user: no toast, no
    // change of route, rows still shown.
    void aFailedRefreshKeepsThePage()
    {
        Harness h;
        QVERIFY(h.signInToDashboard());
        QQuickItem *scroll = h.waitFor(QStringLiteral("homeScroll"));
        HomeViewModel *home = AppShell::registeredViewModel<HomeViewModel>(AppShell::IfNone::none);
        QVERIFY(scroll && home);
        // The spy is made before the drag, so that a quick finish is not missed.
        QSignalSpy finished(home, &HomeViewModel::appStatusFinished);
        // The fault is set for the status operation only, with a count of 1.
        h.backend().setFault(QStringLiteral("status"), BackendDouble::Fault::http500, 1);
        dragDown(h.window(), scroll, 200);
        QTRY_COMPARE(finished.count(), 1);
        // The signal's first argument is false for the failed refresh.
        QCOMPARE(finished.first().first().toBool(), false);
        QVERIFY(h.toasts.isEmpty());
        QCOMPARE(appRouter()->paths(), QStringList{QStringLiteral("/dashboard-route")});
        QVERIFY(h.find(QStringLiteral("assetRow:0")));
        QVERIFY2(h.qmlClean(), h.qmlReport().constData());
    }

    // A refresh whose balance, price or worth is a figure the client cannot hold is an
    // answer it cannot read, as one that never came: the connection text and the
    // splash. The session it held stays; its figures never turn into zeros.
    void aFigureTheClientCannotHoldIsNeverZero_data()
    {
        // Each row names the status field to spoil and the text it carries instead.
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("figure");
        // "0." followed by 398 zeros and a 1 is 1e-399. That is far below the smallest positive
        // double (about 4.9e-324), so reading it as a double gives 0.
        const QByteArray vanishing = "0." + QByteArray(398, '0') + "1";
        QTest::newRow("a balance of 400 digits below the smallest double") << QByteArray("balance") << vanishing;
        // The same size of number as the row above, written in exponent form.
        QTest::newRow("a price of 1e-400") << QByteArray("marketPriceVsDollar") << QByteArray("1e-400");
        QTest::newRow("a worth of 400 digits below the smallest double")
            << QByteArray("accountValueInDollar") << vanishing;
        // Four hundred sevens make about 7.8e399, far above the largest double (about 1.8e308).
        QTest::newRow("a balance of a 400-digit integer") << QByteArray("balance") << QByteArray(400, '7');
    }
    void aFigureTheClientCannotHoldIsNeverZero()
    {
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, figure);
        Harness h;
        QVERIFY(h.signInToDashboard());
        QQuickItem *scroll = h.waitFor(QStringLiteral("homeScroll"));
        HomeViewModel *home = AppShell::registeredViewModel<HomeViewModel>(AppShell::IfNone::none);
        QVERIFY(scroll && home);
        QCOMPARE(textOf(h.find(QStringLiteral("assetRow:0")), QStringLiteral("assetBalance")),
                 QStringLiteral("0.5234 BTC"));
        // Copied, since the session the reference points to may change with the refresh.
        const Session held = session();
        QVERIFY(!held.currencyList.isEmpty());
        // A nonzero worth, so that a figure read as zero cannot match the held one by chance.
        QVERIFY(!held.accountValueInDollar.isZero());
        QStringList shown;
        // The connection's context object is destroyed at the end of the test, which ends the
        // connection with it.
        QObject watch;
        // Records the first row's balance each time the view model reports a session shown, so a
        // zero that was briefly shown would be caught.
        QObject::connect(home, &HomeViewModel::sessionShown, &watch,
                         [&shown] { shown << Utils::formatNumber(session().currencyList.value(0).balance); });
        // The status answer's field named by key carries the figure's text as written, which no
        // JSON number in the double would give.
        h.backend().setFigureText(QStringLiteral("status"), key, figure, 1);
        dragDown(h.window(), scroll, 200);
        // Exactly one toast, the connection message: the answer is treated as one that never came.
        QTRY_COMPARE_WITH_TIMEOUT(h.toasts, QStringList{QStringLiteral("Please check your connection and try again.")},
                                  8000);
        // As with a missing answer, the route goes back to the splash.
        QTRY_VERIFY(!appRouter()->paths().contains(QStringLiteral("/dashboard-route")));
        const Session after = session();
        // The held session is unchanged: its worth, its number of currencies, and each balance and
        // price.
        QCOMPARE(after.accountValueInDollar, held.accountValueInDollar);
        QCOMPARE(after.currencyList.size(), held.currencyList.size());
        for (qsizetype i = 0; i < held.currencyList.size(); ++i) {
            QCOMPARE(after.currencyList.at(i).balance, held.currencyList.at(i).balance);
            QCOMPARE(after.currencyList.at(i).marketPriceVsDollar, held.currencyList.at(i).marketPriceVsDollar);
        }
        // If sessionShown never fired, the list is empty and this loop checks nothing.
        for (const QString &balance : std::as_const(shown))
            QCOMPARE(balance, Utils::formatNumber(held.currencyList.at(0).balance));
        QVERIFY2(h.qmlClean(), h.qmlReport().constData());
    }

    void aRowOpensItsHistoryByDay()
    {
        Harness h;
        // Eight transactions nine hours apart span several local days.
        QVERIFY(h.backend().addHistory(kAlice, QStringLiteral("eth"), QString(), 8, 9LL * 3600 * 1000));
        QVERIFY(h.signInToDashboard());
        QVERIFY(h.click(QStringLiteral("assetRow:1")));
        QQuickItem *dialog = h.waitFor(QStringLiteral("currencyDetailsDialog"));
        QVERIFY(dialog);
        CurrencyDetailsViewModel *vm = AppShell::registeredViewModel<CurrencyDetailsViewModel>(AppShell::IfNone::none);
        QVERIFY(vm);
        // The history is read only once the view model reports it loaded.
        QTRY_COMPARE(vm->historyState(), int(CurrencyDetailsViewModel::Loaded));
        // Row 1 of the double's list is Ethereum.
        QCOMPARE(textOf(dialog, QStringLiteral("currencyDetailsName")), QStringLiteral("Ethereum"));

        // The days of the double's ledger, newest first as it lists them, each transaction once.
        const auto &groups = *vm->timedTransactionsBloc().data();
        // The 63 hours above guarantee at least three day groups.
        QVERIFY(groups.size() >= 3);
        int rows = 0;
        for (const auto &g : groups)
            rows += int(g.transactions.size());
        // Each of the coin's transactions appears in exactly one group, no more and no less.
        QCOMPARE(rows, coinTransactions(h.backend(), kAlice, QStringLiteral("eth")));
        QStringList days;
        for (const auto &g : groups) {
            // No day appears twice, and each transaction's own day key matches its group's.
            QVERIFY(!days.contains(g.dayKey));
            days << g.dayKey;
            for (const TransactionsModel &t : g.transactions)
                QCOMPARE(TimedCurrencyTransactionResult::dayKeyOf(t.time), g.dayKey);
        }
        // Each day has its heading on screen, named by its key.
        for (const QString &day : days)
            QVERIFY2(h.waitFor(QStringLiteral("historyDay:") + day), qPrintable(day));

        // Pulling the card down shows the indicator until the history is asked for again.
        QTRY_VERIFY(!h.find(QStringLiteral("loadingDialog")));
        // Counts history requests before the pull, so the refresh's own request can be told apart.
        const int loads = h.backend().requestCount(QStringLiteral("listTransactions"));
        QVERIFY(!h.find(QStringLiteral("currencyDetailsRefreshIndicator")));
        h.pullDown(h.waitFor(QStringLiteral("currencyDetailsScroll")), 200);
        QVERIFY(h.pullIndicatorShown(QStringLiteral("currencyDetailsRefreshIndicator")));
        // While the card is held, the history is not asked for again.
        QCOMPARE(h.backend().requestCount(QStringLiteral("listTransactions")), loads);
        h.letGo();
        QTRY_COMPARE(h.backend().requestCount(QStringLiteral("listTransactions")), loads + 1);
        QVERIFY(!h.find(QStringLiteral("currencyDetailsRefreshIndicator")));
        // The reloaded history settles back to Loaded, and its loading dialog goes away.
        QTRY_COMPARE(vm->historyState(), int(CurrencyDetailsViewModel::Loaded));
        QTRY_VERIFY(!h.find(QStringLiteral("loadingDialog")));
        QVERIFY2(h.qmlClean(), h.qmlReport().constData());
    }

    // A history answer that comes after its dialog has closed must not fill the next currency's
    // details.
    void aLateHistoryNeverFillsAnotherCurrency()
    {
        Harness h;
        QVERIFY(h.signInToDashboard());
        // Counts the history answers as they leave the double, whether held or not.
        int historyAnswers = 0;
        QObject::connect(&h.backend(), &BackendDouble::answered, &h.backend(), [&](const QString &operation, int) {
            if (operation == QLatin1String("listTransactions"))
                ++historyAnswers;
        });
        // The first currency's history is held until the second's has come: a timed
        // delay could run out before the second is even asked for on a loaded machine.
        h.backend().delayAnswers(QStringLiteral("listTransactions"), {BackendDouble::untilReleased});
        // The row is opened through the view model, which needs no click on the table.
        HomeViewModel *home = AppShell::registeredViewModel<HomeViewModel>(AppShell::IfNone::none);
        home->openRow(0);
        QQuickItem *dialog = h.waitFor(QStringLiteral("currencyDetailsDialog"));
        QVERIFY(dialog);
        CurrencyDetailsViewModel *vm = AppShell::registeredViewModel<CurrencyDetailsViewModel>(AppShell::IfNone::none);
        // The first currency's request has gone out, and its answer is held.
        QTRY_COMPARE(h.backend().requestCount(QStringLiteral("listTransactions")), 1);
        // Closed while its answer is on the way (the loading dialog covers the icon, so no click).
        QQuickItem *close = QuickTestUtils::findItem(dialog, QStringLiteral("currencyDetailsClose"));
        QVERIFY(close);
        // Emits the button's clicked signal directly, since the loading dialog on top would take a
        // real click.
        QMetaObject::invokeMethod(close, "clicked");
        QTRY_VERIFY(!h.find(QStringLiteral("currencyDetailsDialog")));
        // Another currency opens and loads first.
        home->openRow(1);
        QVERIFY(h.waitFor(QStringLiteral("currencyDetailsDialog")));
        // Only the first answer is held: the second comes at once, as historyAnswers reaching 1
        // while one answer is still held shows.
        QTRY_COMPARE(historyAnswers, 1);
        QTRY_COMPARE(vm->historyState(), int(CurrencyDetailsViewModel::Loaded));
        QCOMPARE(h.backend().heldAnswers(QStringLiteral("listTransactions")), 1);
        // The late answer for row 0 is released only now, after row 1 has loaded.
        h.backend().releaseAnswers(QStringLiteral("listTransactions"));
        QTRY_COMPARE(historyAnswers, 2);
        // The late answer has reached the client, not just left the double.
        QTRY_COMPARE(h.app()->repository()->customersApi()->pendingRequests(), 0);
        // Lets any queued handling of the late reply run before the state is read.
        QCoreApplication::processEvents();
        // The dialog still shows the second currency, with its history loaded.
        QCOMPARE(vm->selectedCurrency()->coin, QStringLiteral("eth"));
        QCOMPARE(vm->historyState(), int(CurrencyDetailsViewModel::Loaded));
        // Every transaction shown belongs to eth; a row from the late answer would fail here with
        // its coin named.
        for (const auto &g : *vm->timedTransactionsBloc().data()) {
            for (const TransactionsModel &t : g.transactions)
                QVERIFY2(t.coin.toLower() == QLatin1String("eth"), qPrintable(t.coin));
        }
        // Neither answer leaves its loading dialog behind.
        QTRY_VERIFY(!h.find(QStringLiteral("loadingDialog")));
        QVERIFY2(h.qmlClean(), h.qmlReport().constData());
    }

    // Send and Receive on the home page both open the currency choice. A choice there opens the
    // Send dialog on the matching tab.
    void sendAndReceiveReachTheCurrencyChoice()
    {
        Harness h;
        QVERIFY(h.signInToDashboard());
        QVERIFY(h.click(QStringLiteral("homeSendButton")));
        QVERIFY(h.waitFor(QStringLiteral("currencyChoiceDialog")));
        // Choice rows are named by code and network.
        QVERIFY(h.waitFor(QStringLiteral("currencyChoiceRow:BTC:Bitcoin")));
        QVERIFY(h.click(QStringLiteral("currencyChoiceCancel")));
        QTRY_VERIFY(!h.find(QStringLiteral("currencyChoiceDialog")));

        QVERIFY(h.click(QStringLiteral("homeReceiveButton")));
        QVERIFY(h.waitFor(QStringLiteral("currencyChoiceDialog")));
        // The search narrows by code or name in any letter case.
        QVERIFY(h.typeInto(QStringLiteral("currencySearch"), QStringLiteral("US")));
        QTRY_VERIFY(!h.find(QStringLiteral("currencyChoiceRow:BTC:Bitcoin")));
        QVERIFY(h.find(QStringLiteral("currencyChoiceRow:USDT:Ethereum")));
        QVERIFY(h.find(QStringLiteral("currencyChoiceRow:USDT:Tron")));
        QQuickItem *list = h.find(QStringLiteral("currencyChoiceList"));
        // The list's count confirms that no other row is merely hidden behind the two found.
        QCOMPARE(list->property("count").toInt(), 2);
        // A row hands over to the Send dialog, on its "Receive" tab for this currency.
        QVERIFY(h.click(QStringLiteral("currencyChoiceRow:USDT:Tron")));
        QVERIFY(h.waitFor(QStringLiteral("sendDialog")));
        QQuickItem *receive = h.waitFor(QStringLiteral("receiveView"));
        QVERIFY(receive);
        // The Send dialog opens on its receive tab, with no send page.
        QVERIFY(!h.find(QStringLiteral("sendPage")));
        QCOMPARE(receive->property("network").toString(), QStringLiteral("Tron"));
        QTRY_VERIFY(!h.find(QStringLiteral("currencyChoiceDialog")));
        // Its "Cancel" closes the Send dialog.
        QVERIFY(h.click(QStringLiteral("receiveCancel")));
        QTRY_VERIFY(!h.find(QStringLiteral("sendDialog")));

        // Chosen for sending, the Send dialog opens on "Send".
        QVERIFY(h.click(QStringLiteral("homeSendButton")));
        QVERIFY(h.click(QStringLiteral("currencyChoiceRow:BTC:Bitcoin")));
        QVERIFY(h.waitFor(QStringLiteral("sendPage")));
        QVERIFY(!h.find(QStringLiteral("receiveView")));
        QVERIFY2(h.qmlClean(), h.qmlReport().constData());
    }

    // The details' own Send and Receive actions replace the details dialog but keep the home
    // page's selection.
    void theDetailsActionsKeepTheSelection()
    {
        Harness h;
        QVERIFY(h.signInToDashboard());
        // Row 3 is the ltc row, as the check below expects.
        QVERIFY(h.click(QStringLiteral("assetRow:3")));
        QVERIFY(h.waitFor(QStringLiteral("currencyDetailsDialog")));
        QTRY_VERIFY(!h.find(QStringLiteral("loadingDialog")));
        QVERIFY(h.click(QStringLiteral("currencyAction:Receive")));
        QVERIFY(h.waitFor(QStringLiteral("receiveView")));
        // The details dialog closes when the receive view opens.
        QTRY_VERIFY(!h.find(QStringLiteral("currencyDetailsDialog")));
        HomeViewModel *home = AppShell::registeredViewModel<HomeViewModel>(AppShell::IfNone::none);
        // The selection is still set and still names the row that was opened.
        QVERIFY(home->selectedCurrencyBloc().data());
        QCOMPARE(home->selectedCurrencyBloc().data()->coin, QStringLiteral("ltc"));
        QVERIFY(h.click(QStringLiteral("receiveCancel")));
        QTRY_VERIFY(!h.find(QStringLiteral("sendDialog")));

        // Opening another row moves the selection, which Send then keeps too.
        QVERIFY(h.click(QStringLiteral("assetRow:0")));
        QVERIFY(h.waitFor(QStringLiteral("currencyDetailsDialog")));
        QTRY_VERIFY(!h.find(QStringLiteral("loadingDialog")));
        QVERIFY(h.click(QStringLiteral("currencyAction:Send")));
        QVERIFY(h.waitFor(QStringLiteral("sendPage")));
        QCOMPARE(home->selectedCurrencyBloc().data()->coin, QStringLiteral("btc"));
        QVERIFY2(h.qmlClean(), h.qmlReport().constData());
    }
};

int main(int argc, char **argv)
{
    // The application object must exist before any test makes windows or an engine.
    QGuiApplication app(argc, argv);
    // The style must be set before any QML loads, or it has no effect.
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    // Standard paths point to test locations, so stored data never touches the user's own.
    QStandardPaths::setTestModeEnabled(true);
    TestHomeFlows test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_home_flows.moc"
