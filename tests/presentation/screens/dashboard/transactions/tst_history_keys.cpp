#include "../dashboard_fixture.h"

#include "presentation/screens/dashboard/transactions/transaction_view_model.h"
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

// The history's filter chips under a real keyboard: the client in a real window on
// an X server of its own, keys pressed on that server, so that what reaches the
// client is what a user's keyboard sends (a press and a release of each key, the
// window's X focus, the releases that come after a dialog has gone).
class TestHistoryKeys : public QObject {
    Q_OBJECT

    std::unique_ptr<Harness> m_h;

    static TransactionViewModel *vm() { return getItInstance().get<TransactionViewModel>(); }

    static QString textIn(QQuickItem *item, const char *name)
    {
        QQuickItem *child = item ? item->findChild<QQuickItem *>(QString::fromLatin1(name)) : nullptr;
        return child ? child->property("text").toString() : QString();
    }

    bool openHistory()
    {
        if (!m_h->signInToDashboard(kAlice, QStringLiteral("123456"), 1280, 720) || !XKeyboard::focus(m_h->window())
            || !m_h->choosePage(QStringLiteral("Transactions")))
            return false;
        return QTest::qWaitFor([] { return vm() && vm()->arrived() && !vm()->loading(); }, 15000)
            && QTest::qWaitFor([] { return !appRouter()->hasDialog(QStringLiteral("LoadingDialog")); }, 5000);
    }

    // The day of the month shown that holds the keyboard, with its ring drawn.
    bool keyboardOn(const QDate &day)
    {
        const QString name = QStringLiteral("day-%1").arg(day.day());
        if (!QTest::qWaitFor([&] { return m_h->focusWithin(name); }, 3000)) {
            qWarning().noquote() << "the keyboard is not on" << day << "but on" << m_h->focusName();
            return false;
        }
        QQuickItem *title = m_h->find(QStringLiteral("monthTitle"));
        const QString month = QLocale(QLocale::English).toString(day, QStringLiteral("MMMM yyyy"));
        if (!title || title->property("text").toString() != month) {
            qWarning().noquote() << "the month shown is not" << month;
            return false;
        }
        QQuickItem *ring = focusRingOf(m_h->find(name));
        if (!ring || !ring->isVisible()) {
            qWarning().noquote() << "no ring drawn around" << name;
            return false;
        }
        return true;
    }

    bool tabTo(const QString &name) { return XKeyboard::tabTo(m_h->window(), name, 60); }

private slots:
    void initTestCase()
    {
        QString why;
        QVERIFY2(XKeyboard::available(&why), qPrintable(why));
    }

    void init() { m_h = std::make_unique<Harness>(); }
    void cleanup() { m_h.reset(); }

    // The type chip gets the focus back from a dialog that Enter closed, shown as
    // the keyboard's, though a click had focused it before.
    void theChipShowsItsRingAfterEnterClosedItsDialog_data()
    {
        QTest::addColumn<bool>("clickedBefore");
        QTest::newRow("reached by Tab") << false;
        QTest::newRow("clicked once before") << true;
    }

    void theChipShowsItsRingAfterEnterClosedItsDialog()
    {
        QFETCH(bool, clickedBefore);
        const QString dialog = QStringLiteral("TransactionTypeDialog");
        QVERIFY(m_h->signInToDashboard(kAlice, QStringLiteral("123456"), 1280, 720));
        QVERIFY(XKeyboard::focus(m_h->window()));
        QVERIFY(m_h->choosePage(QStringLiteral("Transactions")));
        QVERIFY(QuickTestUtils::historyShown(m_h->window()));
        QQuickItem *chip = m_h->find(QStringLiteral("typeChip"));
        QQuickItem *ring = focusRingOf(chip);
        QVERIFY(chip && ring);

        if (clickedBefore) {
            QVERIFY(m_h->clickDrawn(QStringLiteral("typeChip")));
            QTRY_VERIFY(appRouter()->hasDialog(dialog));
            QVERIFY(m_h->clickDrawn(QStringLiteral("filterDialogClose")));
            QTRY_VERIFY(!appRouter()->hasDialog(dialog));
            QTRY_VERIFY2(chip->hasActiveFocus(), qPrintable(m_h->focusName()));
            QVERIFY(!ring->isVisible());
        }
        QVERIFY(tabTo(QStringLiteral("typeChip")));
        QVERIFY(XKeyboard::tap({QStringLiteral("Return")}));
        QTRY_VERIFY(appRouter()->hasDialog(dialog));
        QVERIFY(tabTo(QStringLiteral("filterDialogClose")));
        QVERIFY(XKeyboard::tap({QStringLiteral("Return")}));
        QTRY_VERIFY(!appRouter()->hasDialog(dialog));
        QTRY_VERIFY2(chip->hasActiveFocus(), qPrintable(m_h->focusName()));
        QVERIFY(ring->isVisible());
        QVERIFY2(m_h->qmlClean(), m_h->qmlReport().constData());
    }

    // A range of two days picked by keys alone in the date dialog: Tab reaches the
    // month's grid on today, the arrows move the keyboard's day (its ring drawn) by a
    // week and by days, Return picks the start and then the end, Tab leaves the grid
    // for the close icon; the history is then filtered by that range and the chip says so.
    void aDateRangeIsPickedByKeys()
    {
        QVERIFY(openHistory());
        QVERIFY(tabTo(QStringLiteral("dateChip")));
        QVERIFY(XKeyboard::tap({QStringLiteral("Return")}));
        QTRY_VERIFY(appRouter()->hasDialog(QStringLiteral("DateRangeDialog")));
        const QDate today = QDate::currentDate();
        QVERIFY(tabTo(QStringLiteral("monthGrid")));
        QVERIFY(keyboardOn(today));

        const QDate start = today.addDays(-7);
        const QDate end = start.addDays(2);
        QVERIFY(XKeyboard::tap({QStringLiteral("Up")}));
        QVERIFY(keyboardOn(start));
        QVERIFY(XKeyboard::tap({QStringLiteral("Return")}));
        QTRY_VERIFY(vm()->pending().startDate);
        QCOMPARE(vm()->pending().startDate->date(), start);
        QVERIFY(!vm()->pending().endDate);
        QVERIFY(XKeyboard::tap({QStringLiteral("Right"), QStringLiteral("Right")}));
        QVERIFY(keyboardOn(end));
        QVERIFY(XKeyboard::tap({QStringLiteral("Return")}));
        QTRY_VERIFY(vm()->pending().endDate);
        QCOMPARE(vm()->pending().endDate->date(), end);
        QCOMPARE(vm()->pending().startDate->date(), start);
        // The ring around the end's disc, clear of it and of the neighbouring days, and
        // the dialog within the window at the opening size and at the smallest.
        for (const QSize size : {QSize(1280, 720), QSize(800, 700)}) {
            m_h->resize(size.width(), size.height());
            QTRY_COMPARE(m_h->window()->size(), size);
            QVERIFY(keyboardOn(end));
            m_h->screenshot(QStringLiteral("history-date-keys_en_US_%1x%2").arg(size.width()).arg(size.height()));
        }
        m_h->resize(1280, 720);
        QVERIFY2(m_h->layoutClean(), m_h->layoutReport().constData());

        // Tab goes on past the grid, not to another day.
        QVERIFY(XKeyboard::tap({QStringLiteral("Tab")}));
        QTRY_VERIFY(!m_h->focusWithin(QStringLiteral("monthGrid")));
        QVERIFY(tabTo(QStringLiteral("filterDialogClose")));
        QVERIFY(XKeyboard::tap({QStringLiteral("Return")}));
        QTRY_VERIFY(!appRouter()->hasDialog(QStringLiteral("DateRangeDialog")));

        QVERIFY(vm()->applied().startDate && vm()->applied().endDate);
        QCOMPARE(vm()->applied().startDate->date(), start);
        QCOMPARE(vm()->applied().endDate->date(), end);
        const QLocale english(QLocale::English);
        QTRY_COMPARE(textIn(m_h->find(QStringLiteral("dateChip")), "chipLead"),
                     QStringLiteral("Date Range: %1  >>  %2")
                         .arg(english.toString(start, QStringLiteral("dd, MMMM yyyy")),
                              english.toString(end, QStringLiteral("dd, MMMM yyyy"))));
        // The list shown is the loaded one within the range: after the start's
        // midnight, up to the end's last moment, a transfer met twice shown once.
        QList<TransactionsModel> within;
        for (const TransactionsModel &t : vm()->allTransactionList()) {
            const QDateTime at = QDateTime::fromMSecsSinceEpoch(t.time);
            if (at > start.startOfDay() && at.date() <= end && !within.contains(t))
                within << t;
        }
        QTRY_VERIFY(vm()->transactionList());
        QCOMPARE(vm()->transactionList()->size(), within.size());
        for (qsizetype i = 0; i < within.size(); ++i)
            QCOMPARE(vm()->transactionList()->at(i).trId, within.at(i).trId);
        QVERIFY2(m_h->qmlClean(), m_h->qmlReport().constData());
    }

    // Space on a currency option of the filter chooses it, and the keyboard stays
    // on that option with its ring, though the choice makes the options anew.
    void spaceOnACurrencyOptionKeepsTheKeyboardThere()
    {
        QVERIFY(m_h->signInToDashboard(kAlice, QStringLiteral("123456"), 1280, 720));
        QVERIFY(XKeyboard::focus(m_h->window()));
        QVERIFY(m_h->choosePage(QStringLiteral("Transactions")));
        QVERIFY(QuickTestUtils::historyShown(m_h->window()));
        QVERIFY(tabTo(QStringLiteral("currencyChip")));
        QVERIFY(XKeyboard::tap({QStringLiteral("Return")}));
        QTRY_VERIFY(appRouter()->hasDialog(QStringLiteral("CurrencyFilterDialog")));
        QVERIFY(tabTo(QStringLiteral("currencyOption1")));
        QQuickItem *before = m_h->find(QStringLiteral("currencyOption1"));
        QVERIFY(before && !before->property("chosen").toBool());
        QVERIFY(XKeyboard::tap({QStringLiteral("space")}));
        QTRY_VERIFY(m_h->find(QStringLiteral("currencyOption1"))
                    && m_h->find(QStringLiteral("currencyOption1"))->property("chosen").toBool());
        QQuickItem *option = m_h->find(QStringLiteral("currencyOption1"));
        QTRY_VERIFY2(option->hasActiveFocus(), qPrintable(m_h->focusName()));
        QQuickItem *ring = focusRingOf(option);
        QVERIFY(ring);
        QTRY_VERIFY(ring->isVisible());
        // A second Space there takes the choice back.
        QVERIFY(XKeyboard::tap({QStringLiteral("space")}));
        QTRY_VERIFY(m_h->find(QStringLiteral("currencyOption1"))
                    && !m_h->find(QStringLiteral("currencyOption1"))->property("chosen").toBool());
        QTRY_VERIFY2(m_h->focusWithin(QStringLiteral("currencyOption1")), qPrintable(m_h->focusName()));
        QVERIFY2(m_h->qmlClean(), m_h->qmlReport().constData());
    }

    // Return in the currency choice's search field moves the keyboard to the first
    // result, with its ring.
    void returnInTheCurrencySearchMovesToTheFirstResult()
    {
        QVERIFY(m_h->signInToDashboard(kAlice, QStringLiteral("123456"), 1280, 720));
        QVERIFY(XKeyboard::focus(m_h->window()));
        QVERIFY(m_h->click(QStringLiteral("homeReceiveButton")));
        QVERIFY(m_h->waitFor(QStringLiteral("currencyChoiceDialog")));
        QTRY_VERIFY(m_h->focusWithin(QStringLiteral("currencySearch")));
        QVERIFY(XKeyboard::type(QStringLiteral("usdt")));
        QTRY_VERIFY(!m_h->find(QStringLiteral("currencyChoiceRow:BTC:Bitcoin")));
        QVERIFY(XKeyboard::tap({QStringLiteral("Return")}));
        QQuickItem *list = m_h->find(QStringLiteral("currencyChoiceList"));
        QVERIFY(list);
        QTRY_VERIFY2(m_h->window()->activeFocusItem()
                         && m_h->window()->activeFocusItem()->objectName().startsWith(QStringLiteral("currencyChoiceRow:USDT")),
                     qPrintable(m_h->focusName()));
        QQuickItem *row = m_h->window()->activeFocusItem();
        QCOMPARE(row, list->property("currentItem").value<QQuickItem *>());
        QQuickItem *ring = focusRingOf(row);
        QVERIFY(ring);
        QTRY_VERIFY(ring->isVisible());
        QVERIFY2(m_h->qmlClean(), m_h->qmlReport().constData());
    }
};

KORVALENT_X_TEST_MAIN(TestHistoryKeys)
#include "tst_history_keys.moc"
