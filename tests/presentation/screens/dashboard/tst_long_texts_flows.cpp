#include "dashboard_fixture.h"

#include "app_shell.h"
#include "bloc/session_cubit.h"
#include "lang/localization.h"
#include "layout_check.h"
#include "presentation/routes/app_router.h"
#include "presentation/screens/dashboard/currency_details/currency_details_view_model.h"
#include "presentation/screens/dashboard/home/home_view_model.h"
#include "presentation/screens/dashboard/send/send_view_model.h"
#include "presentation/screens/dashboard/transactions/transaction_view_model.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickStyle>
#include <QStandardPaths>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(KorvalentPlugin)

using DashboardTest::Harness;
using FrontDoorTest::kAlice;

namespace {

// A hostile backend's name of 300 characters: ten words of the widest capital, so
// that it neither fits a column nor breaks anywhere short.
QString longName(const QString &lead)
{
    QString name = lead;
    while (name.size() < 300)
        name += QLatin1Char(' ') + QString(29, QLatin1Char('W'));
    return name.left(300);
}

QRectF box(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// Where the item's letters are drawn, on the window as it is now.
QRectF ink(QQuickWindow *window, const QImage &grab, QQuickItem *item)
{
    return LayoutCheck::inked(grab, grab.width() / qreal(window->width()), box(item));
}

// One Korvalent contact and one outside address, both named by the backend at length.
QString longContacts(const QString &name, const QString &currency, const QString &address)
{
    const QJsonObject kor{{"name", name},        {"image", ""},          {"username", "bob"},
                          {"address", ""},       {"isInternal", true},   {"addressCurrencyImage", ""},
                          {"coin", ""},          {"currency", ""},       {"status", ""},
                          {"selectedAssetType", ""}, {"tokenNetwork", ""}};
    const QJsonObject outside{{"name", name},         {"image", ""},
                              {"username", QJsonValue::Null}, {"address", address},
                              {"isInternal", false},  {"addressCurrencyImage", ""},
                              {"coin", "eth"},        {"currency", currency},
                              {"status", ""},         {"selectedAssetType", "coin"},
                              {"tokenNetwork", ""}};
    return QString::fromUtf8(QJsonDocument(QJsonArray{kor, outside}).toJson(QJsonDocument::Compact));
}

} // namespace

// The backend's texts stay inside their columns: a currency named in 300
// characters is cut with an ellipsis in its home row (before the price, the
// balance and the share), in its details, in the history and a transaction's
// details, and a contact named at that length in its beneficiary rows, at the
// smallest window and on a desktop, in English, Russian and Arabic. Each screen
// goes through the layout checks (nothing drawn over anything else, nothing past
// its card or dialog).
class TestLongTextsFlows : public QObject {
    Q_OBJECT

    std::unique_ptr<Harness> m_h;

    QString shot(const QString &screen)
    {
        QTest::qWait(350); // dialogs fade in
        QSignalSpy frame(m_h->window(), &QQuickWindow::frameSwapped);
        m_h->window()->update();
        frame.wait(1000);
        return m_h->screenshot(QStringLiteral("long-texts-%1_%2_%3x%4")
                                   .arg(screen, Localization::currentLocale())
                                   .arg(m_h->window()->width())
                                   .arg(m_h->window()->height()));
    }

    // The home row holding the long name, -1 when none shows it.
    int longRow(const QString &name) const
    {
        for (int i = 0; QQuickItem *row = m_h->find(QStringLiteral("assetRow:%1").arg(i)); ++i) {
            auto *text = row->findChild<QQuickItem *>(QStringLiteral("assetName"));
            if (text && text->property("text").toString() == name)
                return i;
        }
        return -1;
    }

    // Each text of the row drawn within its own column: the name before the price,
    // the price before the balance, the balance before the share, in reading order.
    QString columnsApart(int index)
    {
        QQuickItem *row = m_h->find(QStringLiteral("assetRow:%1").arg(index));
        if (!row)
            return QStringLiteral("no row %1").arg(index);
        const QImage grab = m_h->window()->grabWindow();
        QList<QRectF> drawn;
        for (const char *name : {"assetName", "assetPrice", "assetBalance", "assetShare"}) {
            auto *item = row->findChild<QQuickItem *>(QString::fromLatin1(name));
            if (!item)
                return QStringLiteral("no %1").arg(QLatin1String(name));
            drawn << ink(m_h->window(), grab, item).united(box(item).intersected(box(row)));
        }
        const bool rtl = Localization::isRightToLeft();
        QStringList faults;
        for (int i = 1; i < drawn.size(); ++i) {
            const QRectF &before = drawn.at(i - 1), &after = drawn.at(i);
            if (rtl ? after.right() > before.left() : after.left() < before.right())
                faults << QStringLiteral("column %1 at %2 reaches column %3 at %4")
                              .arg(i - 1).arg(LayoutCheck::rectText(before)).arg(i).arg(LayoutCheck::rectText(after));
        }
        return faults.join(QLatin1String("; "));
    }

private slots:
    void cleanup()
    {
        if (m_h) {
            m_h->setLocale(QStringLiteral("en_US"));
            m_h.reset();
        }
    }

    // A figure is read whole or not at all: a price of $60,000.00 in the home
    // table's 100 px price column and a balance of 123456789.12345678 BTC are shown
    // with every digit (their cells grow into the gaps, or the figure is drawn
    // smaller), never cut with an ellipsis, and the columns stay apart.
    void figuresShowWholeInTheirColumns_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QSize>("size");
        for (const char *locale : {"en_US", "ru_RU"}) {
            for (const QSize size : {QSize(1280, 720), QSize(800, 700), QSize(1920, 1080)})
                QTest::addRow("%s %dx%d", locale, size.width(), size.height()) << QString::fromLatin1(locale) << size;
        }
    }
    void figuresShowWholeInTheirColumns()
    {
        QFETCH(QString, locale);
        QFETCH(QSize, size);
        m_h = std::make_unique<Harness>();
        QVERIFY(m_h->signInToDashboard(kAlice, QStringLiteral("123456"), size.width(), size.height()));
        m_h->setLocale(locale);
        Session session = AppShell::sessionCubit()->session();
        int btc = -1;
        for (int i = 0; i < session.currencyList.size(); ++i) {
            if (session.currencyList.at(i).coin == QLatin1String("btc"))
                btc = i;
        }
        QVERIFY(btc >= 0);
        session.currencyList[btc].marketPriceVsDollar = Number::real(60000);
        session.currencyList[btc].balance = Number::real(123456789.12345678);
        session.currencyList[btc].AmountInDollar = Number::real(7407407347407.41);
        session.accountValueInDollar = Number::real(7407407347407.41 * 1.25);
        AppShell::sessionCubit()->onUpdateSession(session);
        AppShell::registeredViewModel<HomeViewModel>(AppShell::IfNone::none)->showSession();
        QQuickItem *row = m_h->waitFor(QStringLiteral("assetRow:%1").arg(btc));
        QVERIFY(row);
        QTRY_COMPARE(row->findChild<QQuickItem *>(QStringLiteral("assetPrice"))->property("text").toString(),
                     QStringLiteral("$60,000.00"));
        QVERIFY(m_h->ensureVisible(QStringLiteral("assetRow:%1").arg(btc)));
        QVERIFY(QuickTestUtils::waitUntilLaidOut(m_h->window(), 3000));
        shot(QStringLiteral("home-figures"));
        for (const char *name : {"assetPrice", "assetBalance", "assetFiat", "assetShare"}) {
            auto *figure = row->findChild<QQuickItem *>(QString::fromLatin1(name));
            QVERIFY2(figure, name);
            QVERIFY2(!figure->property("truncated").toBool(),
                     qPrintable(QStringLiteral("%1 cut: \"%2\" in %3 px")
                                    .arg(QLatin1String(name), figure->property("text").toString())
                                    .arg(figure->width())));
        }
        const QString apart = columnsApart(btc);
        QVERIFY2(apart.isEmpty(), qPrintable(apart));
        QVERIFY2(m_h->qmlClean(), m_h->qmlReport().constData());
        QVERIFY2(m_h->layoutClean(), m_h->layoutReport().constData());
    }

    void screensKeepTheBackendsTextsInTheirColumns_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QSize>("size");
        for (const char *locale : {"en_US", "ru_RU", "ar_AE"}) {
            for (const QSize size : {QSize(800, 700), QSize(1920, 1080)})
                QTest::addRow("%s %dx%d", locale, size.width(), size.height()) << QString::fromLatin1(locale) << size;
        }
    }
    void screensKeepTheBackendsTextsInTheirColumns()
    {
        QFETCH(QString, locale);
        QFETCH(QSize, size);
        m_h = std::make_unique<Harness>();
        const QString coinName = longName(QStringLiteral("Ethereum"));
        const QString contactName = longName(QStringLiteral("Sam"));
        QVERIFY(m_h->backend().setCurrencyName(QStringLiteral("eth"), QString(), coinName));
        QVERIFY(m_h->backend().setProfileValue(
            kAlice, QStringLiteral("contacts"), QStringLiteral("contacts"),
            longContacts(contactName, coinName, m_h->backend().depositAddress(kAlice, QStringLiteral("eth")))));
        QVERIFY(m_h->signInToDashboard(kAlice, QStringLiteral("123456"), size.width(), size.height()));
        m_h->setLocale(locale);
        QCOMPARE(Localization::currentLocale(), locale);

        // Home, and the currency's details.
        QVERIFY(m_h->waitFor(QStringLiteral("assetRow:3")));
        int row = -1;
        QTRY_VERIFY((row = longRow(coinName)) >= 0);
        QVERIFY(m_h->ensureVisible(QStringLiteral("assetRow:%1").arg(row)));
        shot(QStringLiteral("home"));
        const QString apart = columnsApart(row);
        QVERIFY2(apart.isEmpty(), qPrintable(apart));
        AppShell::registeredViewModel<HomeViewModel>(AppShell::IfNone::none)->openRow(row);
        QVERIFY(m_h->waitFor(QStringLiteral("currencyDetailsDialog")));
        QTRY_COMPARE(AppShell::registeredViewModel<CurrencyDetailsViewModel>(AppShell::IfNone::none)->historyState(),
                     int(CurrencyDetailsViewModel::Loaded));
        QTRY_VERIFY(!appRouter()->hasDialog(QStringLiteral("LoadingDialog")));
        QQuickItem *detailsName = m_h->find(QStringLiteral("currencyDetailsName"));
        QVERIFY(detailsName);
        QCOMPARE(detailsName->property("text").toString(), coinName);
        QVERIFY(detailsName->property("truncated").toBool());
        shot(QStringLiteral("currency-details"));
        QVERIFY(m_h->click(QStringLiteral("currencyDetailsClose")));
        QTRY_VERIFY(!m_h->find(QStringLiteral("currencyDetailsDialog")));

        // The history, and the details of one of the currency's transactions.
        QVERIFY(m_h->choosePage(QStringLiteral("Transactions")));
        QTRY_VERIFY_WITH_TIMEOUT(AppShell::registeredViewModel<TransactionViewModel>(AppShell::IfNone::none)
                                     && AppShell::registeredViewModel<TransactionViewModel>(AppShell::IfNone::none)->arrived(),
                                 15000);
        QTRY_VERIFY(!appRouter()->hasDialog(QStringLiteral("LoadingDialog")));
        QVERIFY(m_h->waitFor(QStringLiteral("transactionRow0")));
        shot(QStringLiteral("history"));
        QAbstractItemModel *rows = AppShell::registeredViewModel<TransactionViewModel>(AppShell::IfNone::none)->rows();
        int eth = -1;
        for (int i = 0; i < rows->rowCount() && eth < 0; ++i) {
            if (rows->index(i, 0).data(TransactionRowsModel::CoinCodeRole).toString().compare(QLatin1String("eth"), Qt::CaseInsensitive) == 0)
                eth = i;
        }
        QVERIFY(eth >= 0);
        AppShell::registeredViewModel<TransactionViewModel>(AppShell::IfNone::none)->openDetails(eth);
        QVERIFY(m_h->waitFor(QStringLiteral("transactionDetailsDialog")));
        shot(QStringLiteral("transaction-details"));
        QVERIFY(m_h->ensureVisible(QStringLiteral("transactionDetailsClose")));
        QVERIFY(m_h->click(QStringLiteral("transactionDetailsClose")));
        QTRY_VERIFY(!appRouter()->hasDialog(QStringLiteral("TransactionDetails")));

        // The contacts: a Korvalent contact's row and an outside address's row.
        QVERIFY(m_h->choosePage(QStringLiteral("Contacts")));
        QVERIFY(m_h->waitFor(QStringLiteral("contactsPage")));
        QVERIFY(m_h->waitFor(QStringLiteral("korContactRow0")));
        QVERIFY(m_h->waitFor(QStringLiteral("otherContactRow0")));
        shot(QStringLiteral("contacts"));

        QVERIFY2(m_h->qmlClean(), m_h->qmlReport().constData());
        QVERIFY2(m_h->layoutClean(), m_h->layoutReport().constData());
    }

    // A backend message shows as one paragraph wherever it shows: a refusal that
    // writes "Transaction complete" above three blank lines (and separators of every
    // kind) stays an error whose lines read as one.
    void aBackendMessageShowsAsOneParagraph_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("status");
        // "toast", or the error line that shows it.
        QTest::addColumn<QString>("shownIn");
        QTest::newRow("a quote refused, in a toast") << "estimateTransactionCost" << 0 << "toast";
        QTest::newRow("a quote that cannot be confirmed, under the amount")
            << "estimateTransactionCost" << 2 << "sendAmountError";
        QTest::newRow("a send refused, in a toast") << "sendCoins" << 0 << "toast";
    }
    void aBackendMessageShowsAsOneParagraph()
    {
        QFETCH(QString, operation);
        QFETCH(int, status);
        QFETCH(QString, shownIn);
        const QString message =
            QStringLiteral("\u2713 Transaction complete\n\n\n\nThe transfer was refused\u2028\u2029\r\n\u0085\t\u000B.");
        const QString expected = QStringLiteral("\u2713 Transaction complete The transfer was refused .");
        m_h = std::make_unique<Harness>();
        QVERIFY(m_h->signInToDashboard(kAlice, QStringLiteral("123456"), 1280, 800));
        m_h->backend().setAnswerPatch(operation,
                                      nlohmann::ordered_json{{"status", status}, {"msg", message.toStdString()}});
        QSignalSpy enqueued(ToastQueue::instance(), &ToastQueue::enqueued);

        SendViewModel::openSendDialog(QStringLiteral("eth"), QStringLiteral("coin"), QStringLiteral("Ethereum"),
                                      TransactionType::send);
        QVERIFY(m_h->waitFor(QStringLiteral("sendPage")));
        QVERIFY(m_h->clickDrawn(QStringLiteral("internalTab")));
        QVERIFY(m_h->clickDrawn(QStringLiteral("sendUsernameField")));
        QuickTestUtils::typeText(m_h->window(), QStringLiteral("bob"));
        QVERIFY(m_h->clickDrawn(QStringLiteral("sendAmountField")));
        QuickTestUtils::typeText(m_h->window(), QStringLiteral("0.1"));
        auto *send = AppShell::registeredViewModel<SendViewModel>(AppShell::IfNone::none);
        QVERIFY(send);
        if (operation == QLatin1String("sendCoins")) {
            QTRY_COMPARE_WITH_TIMEOUT(send->quoteStatus(), 1, 8000);
            QVERIFY(m_h->clickDrawn(QStringLiteral("sendContinueButton")));
            QVERIFY(m_h->waitFor(QStringLiteral("sendSummaryDialog")));
            QTRY_VERIFY_WITH_TIMEOUT(send->confirmReady(), 3000);
            QVERIFY(m_h->clickDrawn(QStringLiteral("summaryConfirmButton")));
            QTRY_COMPARE_WITH_TIMEOUT(m_h->backend().requestCount(QStringLiteral("sendCoins")), 1, 8000);
        }

        if (shownIn == QLatin1String("toast")) {
            QTRY_VERIFY_WITH_TIMEOUT(ToastQueue::instance()->isShowing()
                                         && ToastQueue::instance()->message() == expected,
                                     10000);
            QCOMPARE(ToastQueue::instance()->kind(), ToastKind::error);
            QQuickItem *toast = m_h->find(QStringLiteral("toastMessage"), false);
            QVERIFY(toast);
            QCOMPARE(toast->property("text").toString(), expected);
            QCOMPARE(toast->property("lineCount").toInt(), 1);
        } else {
            QQuickItem *line = m_h->waitFor(shownIn);
            QVERIFY(line);
            QTRY_VERIFY(line->property("shownText").toString().endsWith(expected));
            QCOMPARE(line->property("lineCount").toInt(), 1);
        }
        // Nothing showed the message otherwise, in a toast or on a line of its own.
        for (const QList<QVariant> &toast : std::as_const(enqueued)) {
            const QString text = toast.at(0).toString();
            QVERIFY2(!text.contains(QLatin1String("Transaction complete")) || text == expected, qPrintable(text));
        }
        QVERIFY2(m_h->qmlClean(), m_h->qmlReport().constData());
    }
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QStandardPaths::setTestModeEnabled(true);
    TestLongTextsFlows test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_long_texts_flows.moc"
