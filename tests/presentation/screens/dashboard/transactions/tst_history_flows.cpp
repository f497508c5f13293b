#include "../dashboard_fixture.h"

#include "presentation/screens/dashboard/dashboard_view_model.h"
#include "presentation/screens/dashboard/transactions/transaction_view_model.h"
#include "data/models/json_reader.h"
#include "lang/localization.h"
#include "utilities/system_actions.h"
#include "utilities/ui_clock.h"

#include <QGuiApplication>
#include <cmath>
#include <QQuickStyle>
#include <QScopeGuard>
#include <QSet>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(KorvalentPlugin)

using DashboardTest::Harness;

// The history page on the real QML against the backend double: its loads, rows,
// search, the three filter dialogs and their chips, filters kept across pages,
// the details dialog, and the screenshots of each.
namespace {

QString textIn(QQuickItem *item, const char *name)
{
    QQuickItem *child = item ? item->findChild<QQuickItem *>(QString::fromLatin1(name)) : nullptr;
    return child ? child->property("text").toString() : QString();
}

} // namespace

class TestHistoryFlows : public QObject {
    Q_OBJECT

    std::unique_ptr<Harness> m_h;

    static TransactionViewModel *vm() { return AppShell::registeredViewModel<TransactionViewModel>(AppShell::IfNone::none); }
    int rows() const { return vm()->rows()->rowCount(); }
    QString rowRole(int row, int role) const { return vm()->rows()->data(vm()->rows()->index(row), role).toString(); }

    bool openHistory()
    {
        if (!m_h->choosePage(QStringLiteral("Transactions")) || !m_h->waitFor(QStringLiteral("transactionsPage")))
            return false;
        return QTest::qWaitFor([] { return vm() && vm()->arrived() && !vm()->loading(); }, 15000)
            && QTest::qWaitFor([] { return !appRouter()->hasDialog(QStringLiteral("LoadingDialog")); }, 5000);
    }

    // Opens a chip's dialog, lets pick() choose in it and closes it with its close icon.
    bool inDialog(const char *chip, const char *dialog, const std::function<bool()> &pick)
    {
        if (!m_h->click(QString::fromLatin1(chip)))
            return false;
        if (!QTest::qWaitFor([&] { return appRouter()->hasDialog(QString::fromLatin1(dialog)); }, 3000))
            return false;
        if (!pick())
            return false;
        if (!m_h->click(QStringLiteral("filterDialogClose")))
            return false;
        return QTest::qWaitFor([&] { return !appRouter()->hasDialog(QString::fromLatin1(dialog)); }, 3000);
    }

    bool clickChipCancel(const char *chip)
    {
        QQuickItem *c = m_h->waitFor(QString::fromLatin1(chip));
        QQuickItem *cancel = c ? c->findChild<QQuickItem *>(QStringLiteral("chipCancel")) : nullptr;
        if (!cancel || !cancel->isVisible())
            return false;
        QuickTestUtils::click(m_h->window(), cancel);
        return true;
    }

    // Pulls the page's column down by a finger's drag and lets go, as a refresh: the
    // indicator shows while pulled and is gone when the drag ends, before any answer.
    bool pullToRefresh()
    {
        QQuickItem *column = m_h->waitFor(QStringLiteral("transactionsColumn"));
        if (!column)
            return false;
        // A pull while the last load's dialog still fades out would be the dialog's.
        if (!QuickTestUtils::dashboardOnTop(m_h->window())) {
            qWarning() << "the loading dialog stays over the history";
            return false;
        }
        const int before = m_h->backend().requestCount(QStringLiteral("listRawTransactions"));
        m_h->pullDown(column, 240, 20);
        const bool shown = m_h->pullIndicatorShown(QStringLiteral("transactionsRefreshIndicator"));
        m_h->letGo();
        if (!shown || m_h->find(QStringLiteral("transactionsRefreshIndicator"))) {
            qWarning() << "the refresh indicator" << (shown ? "stays after the pull" : "did not show in full");
            return false;
        }
        // The request goes out on the network's own thread and comes back in to the
        // double over a socket: on a loaded machine that alone can take seconds.
        if (!QTest::qWaitFor(
                [&] { return m_h->backend().requestCount(QStringLiteral("listRawTransactions")) == before + 1; },
                10000)) {
            qWarning() << "the pull asked for no history";
            return false;
        }
        return true;
    }

    QString trIdOfRow(int row)
    {
        if (!m_h->click(QStringLiteral("transactionRow%1").arg(row)))
            return {};
        if (!QTest::qWaitFor([] { return appRouter()->hasDialog(QStringLiteral("TransactionDetails")); }, 3000))
            return {};
        const QString id = vm()->currencyTransactionModel() ? vm()->currencyTransactionModel()->trId : QString();
        m_h->click(QStringLiteral("transactionDetailsClose"));
        if (!QTest::qWaitFor([] { return !appRouter()->hasDialog(QStringLiteral("TransactionDetails")); }, 3000))
            return {};
        return id;
    }

private slots:
    void init() { m_h = std::make_unique<Harness>(); }
    void cleanup() { m_h.reset(); }

    void loadsOnceUnderTheDialogAndShowsRows()
    {
        QVERIFY(m_h->signInToDashboard());
        // Each load's answer is held until the dialog (or its absence) has been seen:
        // a timed delay could run out first on a loaded machine.
        const QString history = QStringLiteral("listRawTransactions");
        m_h->backend().delayAnswers(history, {BackendDouble::untilReleased});
        QVERIFY(m_h->choosePage(QStringLiteral("Transactions")));
        QTRY_VERIFY(appRouter()->hasDialog(QStringLiteral("LoadingDialog")));
        QTRY_COMPARE_WITH_TIMEOUT(m_h->backend().heldAnswers(history), 1, 5000);
        QVERIFY(appRouter()->hasDialog(QStringLiteral("LoadingDialog")));
        m_h->backend().releaseAnswers(history);
        QTRY_VERIFY_WITH_TIMEOUT(vm()->arrived() && !appRouter()->hasDialog(QStringLiteral("LoadingDialog")), 10000);
        QCOMPARE(AppShell::registeredViewModel<DashboardViewModel>(AppShell::IfNone::none)->transactionViewModel(), vm());
        QVERIFY(rows() > 60);
        // The newest is the seed's pending USDT deposit on Ethereum.
        QCOMPARE(rowRole(0, TransactionRowsModel::TypeLabelRole), QStringLiteral("Received"));
        QCOMPARE(rowRole(0, TransactionRowsModel::AmountTextRole), QStringLiteral("+500.00 USDT"));
        QVERIFY(vm()->rows()->data(vm()->rows()->index(0), TransactionRowsModel::PendingRole).toBool());
        QQuickItem *first = m_h->waitFor(QStringLiteral("transactionRow0"));
        QCOMPARE(textIn(first, "rowAmount"), QStringLiteral("+500.00 USDT"));
        QCOMPARE(textIn(first, "rowDate"), rowRole(0, TransactionRowsModel::DateTextRole));

        // Another page and back: a new load, without the dialog this time.
        QVERIFY(m_h->choosePage(QStringLiteral("Dashboard")));
        QSignalSpy loaded(vm(), &TransactionViewModel::historyLoaded);
        m_h->backend().delayAnswers(history, {BackendDouble::untilReleased});
        QVERIFY(m_h->choosePage(QStringLiteral("Transactions")));
        QVERIFY(m_h->waitFor(QStringLiteral("transactionsPage")));
        QTRY_COMPARE_WITH_TIMEOUT(m_h->backend().heldAnswers(history), 1, 5000);
        QVERIFY(!appRouter()->hasDialog(QStringLiteral("LoadingDialog")));
        QCOMPARE(loaded.count(), 0);
        m_h->backend().releaseAnswers(history);
        QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, 10000);
        QVERIFY(!appRouter()->hasDialog(QStringLiteral("LoadingDialog")));

        // A failed load keeps the rows and says so.
        m_h->backend().setFault(QStringLiteral("listRawTransactions"), BackendDouble::Fault::http500, 1);
        const int before = rows();
        vm()->getTransactions(true);
        QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 2, 10000);
        QCOMPARE(rows(), before);
        QTRY_VERIFY(m_h->toasts.contains(QStringLiteral("Something went wrong")));
        QVERIFY2(m_h->qmlClean(), m_h->qmlReport().constData());
    }

    // The 50,000-transaction history, once shown with no other load on its way, leaves
    // the reader nothing large to give back later, when the page would be at rest: not
    // on the first open, not on a reopen that replaces the list; closing keeps it so.
    void aShownHistoryLeavesTheReaderNothingToGiveBackLater()
    {
        // The idle give-back never runs here: only the load's end may let go of the parser.
        ManualUiClock clock;
        JsonText::setDecodingClock(&clock);
        const auto restore = qScopeGuard([] {
            JsonText::releaseDecodingMemory();
            JsonText::setDecodingClock(nullptr);
        });
        QVERIFY(m_h->signInToDashboard(QStringLiteral("busy@example.com"), QStringLiteral("222222")));
        constexpr size_t kKeptForGood = 1024 * 1024;
        for (int open = 0; open < 2; ++open) {
            if (open == 0) {
                QVERIFY(openHistory());
            } else {
                // The reopen shows the list it has and loads it again, which replaces it.
                QVERIFY(m_h->choosePage(QStringLiteral("Market")));
                QVERIFY(m_h->waitFor(QStringLiteral("marketRow_bitcoin")));
                QSignalSpy loaded(vm(), &TransactionViewModel::historyLoaded);
                QVERIFY(m_h->choosePage(QStringLiteral("Transactions")));
                QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, 30000);
            }
            QCOMPARE(rows(), 50000);
            QVERIFY2(JsonText::keptParserCapacity() <= kKeptForGood,
                     qPrintable(QStringLiteral("open %1 keeps %2 bytes").arg(open + 1).arg(JsonText::keptParserCapacity())));
            // Nor the block of the list the reopen replaced.
            QCOMPARE(JsonText::keptSpareListBytes(), qint64(0));
        }
        QVERIFY(m_h->choosePage(QStringLiteral("Dashboard")));
        QVERIFY(m_h->waitFor(QStringLiteral("assetRow:0")));
        QTRY_VERIFY(JsonText::keptParserCapacity() <= kKeptForGood);
        QCOMPARE(JsonText::keptSpareListBytes(), qint64(0));
        QVERIFY2(m_h->qmlClean(), m_h->qmlReport().constData());
    }

    void searchNarrowsOnEachKeystroke()
    {
        QVERIFY(m_h->signInToDashboard());
        QVERIFY(openHistory());
        const int all = rows();
        QVERIFY(m_h->typeInto(QStringLiteral("headerSearchField"), QStringLiteral("u")));
        QTRY_VERIFY(rows() < all);
        const int u = rows();
        QuickTestUtils::typeText(m_h->window(), QStringLiteral("s"));
        QTRY_VERIFY(rows() <= u);
        QVERIFY(rows() > 0);
        for (int i = 0; i < rows(); ++i)
            QVERIFY(rowRole(i, TransactionRowsModel::AmountTextRole).endsWith(QLatin1String("USDT")));
        m_h->screenshot(QStringLiteral("history-searching_en_US_1920x1080"));
        m_h->key(Qt::Key_Backspace);
        m_h->key(Qt::Key_Backspace);
        QTRY_COMPARE(rows(), all);
        QVERIFY2(m_h->qmlClean(), m_h->qmlReport().constData());
    }

    // A pull to refresh while searching: the table keeps the transactions the search
    // found, whether the new list is longer or shorter, and a tap opens the one shown.
    void searchStaysOnTheTableAcrossAReload()
    {
        QVERIFY(m_h->signInToDashboard());
        QVERIFY(openHistory());
        QVERIFY(m_h->typeInto(QStringLiteral("headerSearchField"), QStringLiteral("usdt")));
        QTRY_VERIFY(vm()->searchTransactionList() && rows() == vm()->searchTransactionList()->size());
        QStringList found;
        const QList<TransactionsModel> result = *vm()->searchTransactionList();
        for (const TransactionsModel &t : result)
            found << t.trId;
        QVERIFY(found.size() >= 3);
        const QString firstAmount = rowRole(0, TransactionRowsModel::AmountTextRole);
        const QString lastId = found.last();

        // Newer transactions at the head of the list: every position moves.
        QVERIFY(m_h->backend().addHistory(FrontDoorTest::kAlice, QStringLiteral("btc"), QString(), 6, 60000) > 0);
        QSignalSpy loaded(vm(), &TransactionViewModel::historyLoaded);
        // The refresh's answer may already be in while the pull waits for its request.
        QVERIFY(pullToRefresh());
        QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, 10000);
        QVERIFY(vm()->allTransactionList().size() > found.size() + 6);
        QCOMPARE(rows(), int(found.size()));
        QCOMPARE(rowRole(0, TransactionRowsModel::AmountTextRole), firstAmount);
        QCOMPARE(trIdOfRow(0), found.first());

        // A list shorter than the result: the last row still opens its own transaction.
        const QByteArray raw = m_h->backend().rawHistoryAnswer(FrontDoorTest::kAlice);
        const Json whole = Json::parse(raw.constData(), raw.constData() + raw.size());
        m_h->backend().setAnswerPatch(QStringLiteral("listRawTransactions"),
                                      Json{{"list", Json::array({whole["list"][0]})}}, 1);
        QVERIFY(pullToRefresh());
        QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 2, 10000);
        QCOMPARE(vm()->allTransactionList().size(), 1);
        QCOMPARE(rows(), int(found.size()));
        // The column springs back to its top after the pull: a scroll made meanwhile would be undone.
        QTRY_VERIFY(!m_h->find(QStringLiteral("transactionsColumn"))->property("moving").toBool());
        QVERIFY(m_h->ensureVisible(QStringLiteral("transactionRow%1").arg(found.size() - 1)));
        QCOMPARE(trIdOfRow(int(found.size()) - 1), lastId);

        // The next keystroke searches the new list.
        QVERIFY(m_h->typeInto(QStringLiteral("headerSearchField"), QStringLiteral("x")));
        QTRY_COMPARE(rows(), 0);
        m_h->key(Qt::Key_Backspace);
        QTRY_COMPARE(vm()->searchText(), QStringLiteral("usdt"));
        QTRY_VERIFY(rows() <= 1);
        QVERIFY2(m_h->qmlClean(), m_h->qmlReport().constData());
    }

    void filterDialogsApplyOnClose()
    {
        QVERIFY(m_h->signInToDashboard());
        QVERIFY(openHistory());
        const int all = rows();

        // Type: nothing chosen, nothing applied: closing changes nothing.
        QVERIFY(inDialog("typeChip", "TransactionTypeDialog", [] { return true; }));
        QCOMPARE(rows(), all);
        QVERIFY(inDialog("typeChip", "TransactionTypeDialog", [this] { return m_h->click(QStringLiteral("typeOption0")); }));
        QTRY_VERIFY(rows() < all);
        for (int i = 0; i < rows(); ++i)
            QCOMPARE(rowRole(i, TransactionRowsModel::TypeLabelRole), QStringLiteral("Sent"));
        QCOMPARE(textIn(m_h->waitFor(QStringLiteral("typeChip")), "chipValue"), QStringLiteral("Sent"));
        const int sent = rows();

        // Currency: one token on its own network.
        QVERIFY(inDialog("currencyChip", "CurrencyFilterDialog",
                         [this] { return m_h->click(QStringLiteral("currencyOption2")); }));
        QTRY_VERIFY(rows() < sent);
        for (int i = 0; i < rows(); ++i)
            QVERIFY(rowRole(i, TransactionRowsModel::AmountTextRole).endsWith(QLatin1String("USDT")));
        QCOMPARE(textIn(m_h->waitFor(QStringLiteral("currencyChip")), "chipCurrencyName"), QStringLiteral("USDT (ETH)"));

        // Filters survive another page and are run on the new list.
        QVERIFY(m_h->choosePage(QStringLiteral("Contacts")));
        const int filtered = rows();
        QVERIFY(openHistory());
        QCOMPARE(rows(), filtered);
        QVERIFY(vm()->typeApplied() && vm()->currenciesApplied());
        m_h->screenshot(QStringLiteral("history-filtered_en_US_1920x1080"));

        // Each chip's cancel clears its own kind.
        QVERIFY(clickChipCancel("currencyChip"));
        QTRY_COMPARE(rows(), sent);
        QVERIFY(clickChipCancel("typeChip"));
        QTRY_COMPARE(rows(), all);

        // Date: a period and a range, cleared together by the date chip.
        QVERIFY(m_h->click(QStringLiteral("dateChip")));
        QTRY_VERIFY(appRouter()->hasDialog(QStringLiteral("DateRangeDialog")));
        QVERIFY(m_h->click(QStringLiteral("periodOption2")));
        // The first day of the month shown, and a second day: a range.
        QVERIFY(m_h->waitFor(QStringLiteral("day-1")));
        QVERIFY(m_h->click(QStringLiteral("day-1")));
        QVERIFY(m_h->click(QStringLiteral("day-2")));
        QVERIFY(m_h->click(QStringLiteral("filterDialogClose")));
        QTRY_VERIFY(!appRouter()->hasDialog(QStringLiteral("DateRangeDialog")));
        QVERIFY(vm()->applied().startDate && vm()->applied().endDate);
        QCOMPARE(vm()->applied().periodIndex, 2);
        QVERIFY(textIn(m_h->waitFor(QStringLiteral("dateChip")), "chipLead").contains(QLatin1String(">>")));
        QVERIFY(clickChipCancel("dateChip"));
        QTRY_COMPARE(rows(), all);
        QVERIFY(!vm()->applied().startDate && vm()->applied().periodIndex == 10);
        QVERIFY2(m_h->qmlClean(), m_h->qmlReport().constData());
    }

    void rowOpensItsDetails()
    {
        QList<QUrl> opened;
        Utils::setUrlOpener([&](const QUrl &url) {
            opened << url;
            return true;
        });
        QVERIFY(m_h->signInToDashboard());
        QVERIFY(openHistory());
        // The newest outside transfer, and an internal one.
        int external = -1, internal = -1;
        for (int i = 0; i < rows() && (external < 0 || internal < 0); ++i) {
            const TransactionsModel &t = vm()->allTransactionList().at(i);
            if (t.type.isEmpty() && external < 0 && t.category == QLatin1String("send"))
                external = i;
            if (t.type == QLatin1String("internal") && internal < 0)
                internal = i;
        }
        QVERIFY(external >= 0 && internal >= 0 && external < 8 && internal < 8);

        QVERIFY(m_h->click(QStringLiteral("transactionRow%1").arg(external)));
        QTRY_VERIFY(appRouter()->hasDialog(QStringLiteral("TransactionDetails")));
        QQuickItem *dialog = m_h->waitFor(QStringLiteral("transactionDetailsDialog"));
        QCOMPARE(textIn(dialog, "detailsHeadline"), QStringLiteral("Sent Amount"));
        QVERIFY(m_h->find(QStringLiteral("detailTxid")));
        QVERIFY(m_h->find(QStringLiteral("detailFee")));
        QCOMPARE(vm()->highlightedIndex(), std::optional<int>(external));
        QVERIFY(m_h->click(QStringLiteral("explorerLink")));
        QCOMPARE(opened.size(), 1);
        QVERIFY(opened.first().scheme() == QLatin1String("https"));
        m_h->screenshot(QStringLiteral("history-details_en_US_1920x1080"));
        QVERIFY(m_h->click(QStringLiteral("transactionDetailsClose")));
        QTRY_VERIFY(!appRouter()->hasDialog(QStringLiteral("TransactionDetails")));
        QCOMPARE(vm()->highlightedIndex(), std::nullopt);

        QVERIFY(m_h->click(QStringLiteral("transactionRow%1").arg(internal)));
        QTRY_VERIFY(appRouter()->hasDialog(QStringLiteral("TransactionDetails")));
        m_h->waitFor(QStringLiteral("transactionDetailsDialog"));
        QVERIFY(!m_h->find(QStringLiteral("detailTxid")));
        QVERIFY(!m_h->find(QStringLiteral("explorerLink")));
        QVERIFY(m_h->click(QStringLiteral("transactionDetailsClose")));
        QTRY_VERIFY(!appRouter()->hasDialog(QStringLiteral("TransactionDetails")));
        Utils::setUrlOpener(nullptr);
        QVERIFY2(m_h->qmlClean(), m_h->qmlReport().constData());
    }

    void emptyHistory()
    {
        QVERIFY(m_h->backend().createAccount(QStringLiteral("fresh@example.com"), QStringLiteral("Passw0rd!"),
                                             QStringLiteral("246810"), QStringLiteral("fresh")));
        QVERIFY(m_h->signInToDashboard(QStringLiteral("fresh@example.com"), QStringLiteral("246810")));
        QVERIFY(openHistory());
        QVERIFY(m_h->waitFor(QStringLiteral("transactionsEmpty")));
        QVERIFY(!m_h->find(QStringLiteral("transactionsColumn")));
        QVERIFY2(m_h->qmlClean(), m_h->qmlReport().constData());
    }

    // A history the client cannot read, or a gateway's page in its place, is no account
    // without transactions: the page says the list could not be loaded, in the user's
    // language, with the reason in a toast, and a pull of the page loads it again.
    void aHistoryThatCannotBeReadIsNoEmptyAccount_data()
    {
        QTest::addColumn<BackendDouble::Fault>("fault");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("toast");
        const QString connection = QStringLiteral("Please check your connection and try again.");
        QTest::newRow("a figure of 1e400") << BackendDouble::Fault::hugeFigure << "en_US" << connection;
        QTest::newRow("lists nested 100,000 deep") << BackendDouble::Fault::deepNesting << "ru_RU" << connection;
        QTest::newRow("a gateway's 502 page") << BackendDouble::Fault::gateway502 << "ar_AE" << connection;
        QTest::newRow("a gateway's 504 page") << BackendDouble::Fault::gateway504 << "en_US" << connection;
        QTest::newRow("records of the wrong types") << BackendDouble::Fault::wrongTypes << "es_AR"
                                                    << QStringLiteral("Something went wrong");
    }

    void aHistoryThatCannotBeReadIsNoEmptyAccount()
    {
        QFETCH(BackendDouble::Fault, fault);
        QFETCH(QString, locale);
        QFETCH(QString, toast);
        QVERIFY(m_h->signInToDashboard());
        m_h->setLocale(locale);
        m_h->backend().setFault(QStringLiteral("listRawTransactions"), fault, 1);
        QVERIFY(openHistory());
        QQuickItem *failed = m_h->waitFor(QStringLiteral("transactionsLoadFailed"));
        QVERIFY(failed);
        const QString text = Localization::i18n(QStringLiteral("This list could not be loaded."));
        QVERIFY(locale == QLatin1String("en_US") || text != QLatin1String("This list could not be loaded."));
        QCOMPARE(failed->property("shownText").toString(), text);
        QVERIFY(!m_h->find(QStringLiteral("transactionsEmpty")));
        QVERIFY(!m_h->find(QStringLiteral("transactionRow0")));
        QTRY_COMPARE(m_h->toasts, QStringList{Localization::i18n(toast)});

        // The page's refresh stays: a pull asks again, and the history shows.
        QVERIFY(pullToRefresh());
        QVERIFY(m_h->waitFor(QStringLiteral("transactionRow0"), 15000));
        QVERIFY(!m_h->find(QStringLiteral("transactionsLoadFailed")));
        QVERIFY(!m_h->find(QStringLiteral("transactionsEmpty")));
        QVERIFY(rows() > 0);
        m_h->setLocale(QStringLiteral("en_US"));
        QVERIFY2(m_h->qmlClean(), m_h->qmlReport().constData());
    }

    // The open details read as the rest of the client: the figure, then its code
    // ("2 LTC", never "LTC 2"), and the counterpart's address ends at the edge the
    // other values end at, the row's end (its left in Arabic). Empty when so.
    QString detailsReadAsEverywhere(const QString &locale)
    {
        auto box = [](QQuickItem *item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); };
        QQuickItem *amount = m_h->find(QStringLiteral("detailsAmount"));
        // The code is the other text of the amount's line.
        QQuickItem *code = nullptr;
        for (QQuickItem *sibling : amount ? amount->parentItem()->childItems() : QList<QQuickItem *>()) {
            if (sibling != amount && sibling->isVisible() && !sibling->property("shownText").toString().isEmpty())
                code = sibling;
        }
        if (!amount || !code)
            return QStringLiteral("no amount or code shown");
        if (box(amount).right() > box(code).left())
            return QStringLiteral("%1 reads \"%2 %3\"").arg(locale, code->property("shownText").toString(),
                                                            amount->property("shownText").toString());
        QQuickItem *from = m_h->find(QStringLiteral("detailCounterpart"));
        QQuickItem *network = m_h->find(QStringLiteral("detailNetwork"));
        auto *fromValue = from ? from->findChild<QQuickItem *>(QStringLiteral("detailValue")) : nullptr;
        auto *networkValue = network ? network->findChild<QQuickItem *>(QStringLiteral("detailValue")) : nullptr;
        if (!fromValue || !networkValue)
            return QStringLiteral("no counterpart or network row");
        const bool rightToLeft = locale == QLatin1String("ar_AE");
        // Where the counterpart's letters end, as laid out: the widest line's end.
        const QRectF fromBox = box(fromValue);
        const qreal fromEnd = rightToLeft ? fromBox.left() : fromBox.left() + fromValue->property("contentWidth").toReal();
        const QRectF networkBox = box(networkValue);
        const qreal edge = rightToLeft ? networkBox.left() : networkBox.right();
        if (std::abs(fromEnd - edge) > 2)
            return QStringLiteral("%1: the counterpart ends at %2, the values at %3").arg(locale).arg(fromEnd).arg(edge);
        return QString();
    }

    // The currency filter as a user reads it at 1280 x 720 and 800 x 700 (and once on
    // a desktop-sized window): the two USDT of the account (on Ethereum and on Tron)
    // are two boxes each naming its network, the chosen one's chip names it too; the
    // date and currency chips stand on a second line below the type chip, beside it
    // on a desktop-sized window; Litecoin, whose icon address the server no longer
    // answers, shows its code in its rows and its box rather than an empty disc.
    void theCurrencyFilterTellsTheTwoUsdtApart_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QSize>("size");
        for (const char *locale : {"en_US", "ru_RU", "ar_AE"}) {
            for (const QSize size : {QSize(1280, 720), QSize(800, 700)})
                QTest::addRow("%s %dx%d", locale, size.width(), size.height()) << QString::fromLatin1(locale) << size;
        }
        QTest::addRow("en_US 1920x1080") << QStringLiteral("en_US") << QSize(1920, 1080);
    }

    void theCurrencyFilterTellsTheTwoUsdtApart()
    {
        QFETCH(QString, locale);
        QFETCH(QSize, size);
        QVERIFY(m_h->signInToDashboard(FrontDoorTest::kAlice, QStringLiteral("123456"), size.width(), size.height()));
        m_h->setLocale(locale);
        QVERIFY(openHistory());
        QVERIFY(m_h->waitFor(QStringLiteral("transactionRow0")));
        QTest::qWait(300);
        // A Litecoin row: its code on a disc where the icon would be.
        int ltc = -1;
        for (int i = 0; i < rows() && ltc < 0; ++i) {
            if (rowRole(i, TransactionRowsModel::CoinCodeRole).compare(QLatin1String("ltc"), Qt::CaseInsensitive) == 0)
                ltc = i;
        }
        QVERIFY(ltc >= 0);
        QVERIFY(m_h->ensureVisible(QStringLiteral("transactionRow%1").arg(ltc)));
        QQuickItem *monogram = nullptr;
        QTRY_VERIFY((monogram = QuickTestUtils::findItem(m_h->find(QStringLiteral("transactionRow%1").arg(ltc)),
                                                         QStringLiteral("coinMonogram"))));
        QCOMPARE(monogram->childItems().value(0)->property("text").toString(), QStringLiteral("LTC"));
        // The type chip's line, and the other two chips on it or on the line below.
        const auto inWindow = [](QQuickItem *item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); };
        QQuickItem *typeChip = m_h->find(QStringLiteral("typeChip"));
        QVERIFY(typeChip);
        const QRectF typeLine = inWindow(typeChip);
        for (const QString &name : {QStringLiteral("dateChip"), QStringLiteral("currencyChip")}) {
            QQuickItem *other = m_h->find(name);
            QVERIFY2(other, qPrintable(name));
            const QRectF box = inWindow(other);
            if (size.width() >= 1366)
                QVERIFY2(qAbs(box.center().y() - typeLine.center().y()) <= 1, qPrintable(name));
            else
                QVERIFY2(box.top() >= typeLine.bottom(), qPrintable(name));
        }
        m_h->screenshot(QStringLiteral("history-chips_%1_%2x%3").arg(locale).arg(size.width()).arg(size.height()));

        QVERIFY(m_h->click(QStringLiteral("currencyChip")));
        QVERIFY(QTest::qWaitFor([] { return appRouter()->hasDialog(QStringLiteral("CurrencyFilterDialog")); }, 3000));
        QStringList shown;
        for (int i = 0; QQuickItem *box = m_h->find(QStringLiteral("currencyOption%1").arg(i)); ++i)
            shown << box->property("text").toString();
        QCOMPARE(shown.size(), 6);
        QCOMPARE(QSet<QString>(shown.cbegin(), shown.cend()).size(), shown.size());
        QVERIFY2(shown.contains(QStringLiteral("USDT (ETH)")) && shown.contains(QStringLiteral("USDT (TRX)")),
                 qPrintable(shown.join(QStringLiteral(", "))));
        const int tron = int(shown.indexOf(QStringLiteral("USDT (TRX)")));
        QVERIFY(m_h->click(QStringLiteral("currencyOption%1").arg(tron)));
        QTest::qWait(300);
        m_h->screenshot(QStringLiteral("history-currency-names_%1_%2x%3").arg(locale).arg(size.width()).arg(size.height()));
        QVERIFY(m_h->click(QStringLiteral("filterDialogClose")));
        QVERIFY(QTest::qWaitFor([] { return !appRouter()->hasDialog(QStringLiteral("CurrencyFilterDialog")); }, 3000));
        QQuickItem *chip = m_h->waitFor(QStringLiteral("currencyChip"));
        QTRY_COMPARE(textIn(chip, "chipCurrencyName"), QStringLiteral("USDT (TRX)"));
        QTest::qWait(300);
        m_h->screenshot(QStringLiteral("history-chips-applied_%1_%2x%3").arg(locale).arg(size.width()).arg(size.height()));
        m_h->setLocale(QStringLiteral("en_US"));
        QVERIFY2(m_h->qmlClean(), m_h->qmlReport().constData());
        QVERIFY2(m_h->layoutClean(), m_h->layoutReport().constData());
    }

    // The details of an external send (its fee, Txid and explorer link: the most
    // rows) at the window's opening size stand whole in the window, the link with
    // them, without a scroll; at the minimum they fit or the dialog draws its scroll
    // bar, and each part scrolled to shows whole.
    void theDetailsStandInTheWindow_data()
    {
        QTest::addColumn<QString>("locale");
        for (const char *locale : {"en_US", "ru_RU", "hi_IN", "pt_BR"})
            QTest::newRow(locale) << QString::fromLatin1(locale);
    }
    void theDetailsStandInTheWindow()
    {
        QFETCH(QString, locale);
        QVERIFY(m_h->signInToDashboard(FrontDoorTest::kAlice, QStringLiteral("123456"), 1280, 720));
        m_h->setLocale(locale);
        QVERIFY(openHistory());
        QVERIFY(m_h->waitFor(QStringLiteral("transactionRow0")));
        int row = 0;
        for (; row < 12; ++row) {
            QVERIFY(m_h->ensureVisible(QStringLiteral("transactionRow%1").arg(row)));
            QVERIFY(m_h->click(QStringLiteral("transactionRow%1").arg(row)));
            QVERIFY(m_h->waitFor(QStringLiteral("transactionDetailsDialog")));
            if (m_h->find(QStringLiteral("detailFee")) && m_h->find(QStringLiteral("explorerLink")))
                break;
            QVERIFY(m_h->ensureVisible(QStringLiteral("transactionDetailsClose")));
            QVERIFY(m_h->click(QStringLiteral("transactionDetailsClose")));
            QTRY_VERIFY(!appRouter()->hasDialog(QStringLiteral("TransactionDetails")));
        }
        QVERIFY2(row < 12, "no external send among the first rows");
        QVERIFY(m_h->waitUntilFadedIn());
        const QStringList parts{"transactionDetailsClose", "detailsAmount", "detailTxid", "detailDate", "explorerLink"};
        for (const QSize size : {QSize(1280, 720), QSize(800, 700)}) {
            m_h->resize(size.width(), size.height());
            QTRY_COMPARE(m_h->window()->size(), size);
            QVERIFY(QuickTestUtils::waitUntilLaidOut(m_h->window(), 3000));
            const QString suffix = QStringLiteral("_%1_%2x%3").arg(locale).arg(size.width()).arg(size.height());
            m_h->screenshot(QStringLiteral("history-details-in-window") + suffix);
            QQuickItem *frame = m_h->find(QStringLiteral("dialogFrame"));
            const QRectF window(QPointF(0, 0), QSizeF(size));
            for (const QString &name : parts) {
                QQuickItem *item = m_h->find(name);
                QVERIFY2(item, qPrintable(name));
                QQuickItem *holder = LayoutCheck::cutBy(item, window, frame);
                if (size == QSize(1280, 720)) {
                    QVERIFY2(!holder, qPrintable(QStringLiteral("%1 at %2 is cut by %3%4")
                                                     .arg(name, LayoutCheck::rectText(item->mapRectToScene(
                                                                    QRectF(0, 0, item->width(), item->height()))),
                                                          holder ? LayoutCheck::describe(holder) : QString(), suffix)));
                    continue;
                }
                if (!holder)
                    continue;
                QVERIFY2(holder->inherits("QQuickFlickable") && LayoutCheck::drawsScrollBar(holder),
                         qPrintable(QStringLiteral("%1 is cut by %2 with no scroll bar drawn%3")
                                        .arg(name, LayoutCheck::describe(holder), suffix)));
                QVERIFY(m_h->ensureVisible(name));
                QTRY_VERIFY2(!LayoutCheck::cutBy(item, window, frame), qPrintable(name + suffix));
            }
        }
        QVERIFY(m_h->ensureVisible(QStringLiteral("transactionDetailsClose")));
        QVERIFY(m_h->click(QStringLiteral("transactionDetailsClose")));
        QTRY_VERIFY(!appRouter()->hasDialog(QStringLiteral("TransactionDetails")));
        QVERIFY2(m_h->qmlClean(), m_h->qmlReport().constData());
        QVERIFY2(m_h->layoutClean(), m_h->layoutReport().constData());
    }

    // Every screen and dialog of the history at every size of the screenshot
    // runs, in one start per account and language, each picture checked.
    void screenshots_data()
    {
        QTest::addColumn<QString>("locale");
        for (const char *locale : {"en_US", "ar_AE", "ru_RU"})
            QTest::newRow(locale) << QString::fromLatin1(locale);
    }

    void screenshots()
    {
        QFETCH(QString, locale);
        QVERIFY(m_h->backend().createAccount(QStringLiteral("fresh@example.com"), QStringLiteral("Passw0rd!"),
                                             QStringLiteral("246810"), QStringLiteral("fresh")));
        QVERIFY(m_h->signInToDashboard(QStringLiteral("fresh@example.com"), QStringLiteral("246810"), 1280, 720));
        m_h->setLocale(locale);
        QVERIFY(openHistory());
        QVERIFY(m_h->waitFor(QStringLiteral("transactionsEmpty")));
        m_h->screenshotAtEverySize(QStringLiteral("history-empty"));
        QVERIFY2(m_h->layoutClean(), m_h->layoutReport().constData());
        m_h.reset();

        m_h = std::make_unique<Harness>();
        QVERIFY(m_h->signInToDashboard(FrontDoorTest::kAlice, QStringLiteral("123456"), 1280, 720));
        m_h->setLocale(locale);
        QVERIFY(openHistory());
        QVERIFY(m_h->waitFor(QStringLiteral("transactionRow0")));
        m_h->screenshotAtEverySize(QStringLiteral("history-loaded"));
        // The chips read in the language's direction on one line and on two (below the desktop size).
        for (const QSize size : {QSize(1920, 1080), QSize(800, 700)}) {
            m_h->resize(size.width(), size.height());
            QTRY_COMPARE(m_h->window()->size(), size);
            QQuickItem *date = m_h->waitFor(QStringLiteral("dateChip"));
            QQuickItem *currency = m_h->waitFor(QStringLiteral("currencyChip"));
            QVERIFY(date && currency);
            const qreal dateX = date->mapToScene(QPointF(0, 0)).x();
            const qreal currencyX = currency->mapToScene(QPointF(0, 0)).x();
            QVERIFY2(locale == QLatin1String("ar_AE") ? dateX > currencyX : dateX < currencyX, qPrintable(locale));
        }
        m_h->resize(1280, 720);

        for (const auto &[chip, dialog, file] : {std::tuple{"typeChip", "TransactionTypeDialog", "history-type-dialog"},
                                                std::tuple{"dateChip", "DateRangeDialog", "history-date-dialog"},
                                                std::tuple{"currencyChip", "CurrencyFilterDialog", "history-currency-dialog"}}) {
            QVERIFY(inDialog(chip, dialog, [&, file = file] {
                if (QString::fromLatin1(file) == QLatin1String("history-type-dialog")) {
                    m_h->click(QStringLiteral("typeOption1"));
                    QQuickItem *sent = m_h->find(QStringLiteral("typeOption0"));
                    QQuickItem *received = m_h->find(QStringLiteral("typeOption1"));
                    if (!sent || !received || !qFuzzyCompare(sent->width(), received->width())) {
                        qWarning() << "the type boxes differ in width";
                        return false;
                    }
                }
                if (QString::fromLatin1(file) == QLatin1String("history-currency-dialog"))
                    m_h->click(QStringLiteral("currencyOption0"));
                if (QString::fromLatin1(file) == QLatin1String("history-date-dialog")) {
                    m_h->click(QStringLiteral("day-1"));
                    m_h->click(QStringLiteral("day-3"));
                    // The ends white on their discs, the days between dark, days after today pale.
                    auto colourOf = [this](int day) {
                        QQuickItem *number = m_h->find(QStringLiteral("dayNumber-%1").arg(day));
                        return number ? number->property("color").value<QColor>() : QColor();
                    };
                    if (!QTest::qWaitFor([&] { return colourOf(1) == QColor(Qt::white); }, 2000)
                        || colourOf(2) != QColor(0x27, 0x27, 0x27)) {
                        qWarning() << "day colours" << colourOf(1) << colourOf(2);
                        return false;
                    }
                    const QDate today = QDate::currentDate();
                    if (today.day() < today.daysInMonth() && colourOf(today.day() + 1) != QColor(0xC0, 0xC0, 0xC9)) {
                        qWarning() << "a day after today" << colourOf(today.day() + 1);
                        return false;
                    }
                }
                QTest::qWait(300);
                m_h->screenshotAtEverySize(QString::fromLatin1(file));
                return true;
            }));
        }
        m_h->screenshotAtEverySize(QStringLiteral("history-filtered"));
        QVERIFY(clickChipCancel("dateChip"));
        QVERIFY(clickChipCancel("currencyChip"));
        QVERIFY(clickChipCancel("typeChip"));
        QTRY_VERIFY(rows() > 0);

        QVERIFY(m_h->typeInto(QStringLiteral("headerSearchField"), QStringLiteral("usdt")));
        QTRY_VERIFY(m_h->find(QStringLiteral("transactionRow0")));
        m_h->screenshotAtEverySize(QStringLiteral("history-searching"));
        for (int i = 0; i < 4; ++i)
            m_h->key(Qt::Key_Backspace);

        QVERIFY(m_h->click(QStringLiteral("transactionRow1")));
        QVERIFY(m_h->waitFor(QStringLiteral("transactionDetailsDialog")));
        QTest::qWait(300);
        m_h->screenshotAtEverySize(QStringLiteral("history-details"));
        for (const QSize size : {QSize(1280, 720), QSize(800, 700)}) {
            m_h->resize(size.width(), size.height());
            QTRY_COMPARE(m_h->window()->size(), size);
            const QString read = detailsReadAsEverywhere(locale);
            QVERIFY2(read.isEmpty(), qPrintable(read));
        }
        // Its last row can be scrolled to at the minimum window, in every language.
        m_h->resize(800, 700);
        QTRY_COMPARE(m_h->window()->size(), QSize(800, 700));
        QQuickItem *last = m_h->find(QStringLiteral("detailDate"));
        QVERIFY(last && m_h->ensureVisible(QStringLiteral("detailDate")));
        QTRY_VERIFY(last->mapRectToScene(QRectF(0, 0, last->width(), last->height())).bottom() <= 700);
        m_h->screenshot(QStringLiteral("history-details-end_%1_800x700").arg(locale));
        QVERIFY(m_h->ensureVisible(QStringLiteral("transactionDetailsClose")));
        QVERIFY(m_h->click(QStringLiteral("transactionDetailsClose")));
        m_h->setLocale(QStringLiteral("en_US"));
        QVERIFY2(m_h->qmlClean(), m_h->qmlReport().constData());
        QVERIFY2(m_h->layoutClean(), m_h->layoutReport().constData());
    }
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QStandardPaths::setTestModeEnabled(true);
    TestHistoryFlows test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_history_flows.moc"
