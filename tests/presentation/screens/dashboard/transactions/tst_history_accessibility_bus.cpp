#include "../dashboard_fixture.h"

#include "atspi_bus.h"
#include "focus_trail.h"
#include "presentation/screens/dashboard/transactions/transaction_view_model.h"
#include "x_keyboard.h"
#include "x_test_main.h"

#include <QFile>
#include <QJsonObject>
#include <QLocale>
#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(KorvalentPlugin)

using namespace DashboardTest;

// The date dialog's month view as a screen reader finds it: the client in a real
// window on an X server of its own, keys pressed on that server, and the tree read
// from the AT-SPI bus by another process, as Orca reads it. The month is a table
// of its days, each a cell named by its date, selected when in the range picked,
// disabled when it cannot be picked (after today), the keyboard's day focused; the
// month arrow that leads past today is disabled; the range picked is an alert. A
// screen reader listens throughout, so that each key goes the way it goes for a
// user who has one: through the bus's registry before the window has it.
class TestHistoryAccessibilityBus : public QObject {
    Q_OBJECT

    std::unique_ptr<Harness> m_h;
    std::unique_ptr<FocusTrail> m_trail;
    std::unique_ptr<AtspiBus::Listener> m_reader;

    static TransactionViewModel *vm() { return AppShell::registeredViewModel<TransactionViewModel>(AppShell::IfNone::none); }

    // Alice's history at the window's opening size, a screen reader listening, and
    // the date dialog opened from its chip by keys.
    bool openDateDialogByKeys()
    {
        if (!m_h->signInToDashboard(kAlice, QStringLiteral("123456"), 1280, 720) || !XKeyboard::focus(m_h->window()))
            return false;
        m_reader = std::make_unique<AtspiBus::Listener>();
        if (!m_reader->waitUntilListening()) {
            qWarning() << "the screen reader did not come up on the bus";
            return false;
        }
        m_trail = std::make_unique<FocusTrail>(m_h->window());
        if (!m_h->choosePage(QStringLiteral("Transactions")))
            return false;
        // Its rows are made a moment after the answer is read: the keys start once they stand.
        if (!QuickTestUtils::historyShown(m_h->window(), 15000)) {
            qWarning() << "the history did not show";
            return false;
        }
        if (!XKeyboard::tabTo(m_h->window(), QStringLiteral("dateChip")) || !XKeyboard::tap({QStringLiteral("Return")}))
            return false;
        if (!QTest::qWaitFor([] { return appRouter()->hasDialog(QStringLiteral("DateRangeDialog")); }, 5000)) {
            qWarning().noquote() << "no date dialog; routes:" << appRouter()->paths().join(QLatin1Char(' '));
            return false;
        }
        return true;
    }

    static QString dayName(const QDate &day)
    {
        return QLocale(QLocale::English).toString(day, QStringLiteral("d MMMM yyyy"));
    }

private slots:
    void initTestCase() { AtspiBus::start(); }

    void init()
    {
        QString why;
        if (!XKeyboard::available(&why))
            QSKIP(qPrintable(why));
        m_h = std::make_unique<Harness>();
    }

    void cleanup()
    {
        // Whole, as a failure's own message is cut short.
        if (QTest::currentTestFailed() && m_trail)
            qWarning().noquote() << "what moved the focus:\n" + m_trail->dump();
        m_trail.reset();
        m_reader.reset();
        m_h.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void theMonthReadsAsATableOfDays()
    {
        QVERIFY(openDateDialogByKeys());

        // Two days back, the start; two days on, today, the end: the month shown is
        // today's, whatever the day.
        const QDate today = QDate::currentDate();
        const QDate start = today.addDays(-2);
        QVERIFY(XKeyboard::tabTo(m_h->window(), QStringLiteral("monthGrid")));
        QVERIFY(XKeyboard::tap({QStringLiteral("Left"), QStringLiteral("Left"), QStringLiteral("Return"),
                                QStringLiteral("Right"), QStringLiteral("Right"), QStringLiteral("Return")}));
        QTRY_VERIFY(vm()->pending().endDate);
        QCOMPARE(vm()->pending().startDate->date(), start);
        QCOMPARE(vm()->pending().endDate->date(), today);

        const QList<QJsonObject> tree = AtspiBus::tree();
        QVERIFY2(!tree.isEmpty(), "the client is not on the accessibility bus");
        const QString showing = AtspiBus::summary(tree);
        // Whole, beside the screenshots: a failure's message is cut short.
        QFile kept(QuickTestUtils::outputDir() + QStringLiteral("/history-date-dialog-bus.txt"));
        if (kept.open(QIODevice::WriteOnly | QIODevice::Truncate))
            kept.write(showing.toUtf8());
        const QString month = QLocale(QLocale::English).toString(today, QStringLiteral("MMMM yyyy"));
        const QJsonObject table = AtspiBus::findShowing(tree, month, QStringLiteral("table"));
        QVERIFY2(!table.isEmpty(), qPrintable(QStringLiteral("no table \"%1\"; showing:\n%2").arg(month, showing)));

        // Each day of the month once, the neighbouring months' days left out.
        const QList<QJsonObject> cells = AtspiBus::allShowing(tree, QStringLiteral("table cell"));
        QCOMPARE(cells.size(), today.daysInMonth());
        const int depth = table.value(QLatin1String("depth")).toInt();
        for (int d = 1; d <= today.daysInMonth(); ++d) {
            const QDate day(today.year(), today.month(), d);
            const QJsonObject cell = AtspiBus::findShowing(tree, dayName(day), QStringLiteral("table cell"));
            QVERIFY2(!cell.isEmpty(), qPrintable(dayName(day) + QStringLiteral(" is no cell; showing:\n") + showing));
            QVERIFY2(cell.value(QLatin1String("depth")).toInt() == depth + 1, qPrintable(dayName(day)));
            const bool canPick = day <= today;
            const bool inRange = day >= start && day <= today;
            const QString states = AtspiBus::states(cell).join(QLatin1Char(' '));
            const QString what = dayName(day) + QStringLiteral(": ") + states;
            QVERIFY2(AtspiBus::hasState(cell, QStringLiteral("enabled")) == canPick, qPrintable(what));
            QVERIFY2(AtspiBus::hasState(cell, QStringLiteral("sensitive")) == canPick, qPrintable(what));
            QVERIFY2(AtspiBus::hasState(cell, QStringLiteral("selected")) == inRange, qPrintable(what));
            QVERIFY2(AtspiBus::hasState(cell, QStringLiteral("focused")) == (day == today), qPrintable(what));
        }

        // Today's month has no month after it to show; the one before can be shown.
        const QString button = QStringLiteral("push button");
        const QJsonObject next = AtspiBus::findShowing(tree, QStringLiteral("Next month"), button);
        const QJsonObject previous = AtspiBus::findShowing(tree, QStringLiteral("Previous month"), button);
        QVERIFY2(!next.isEmpty() && !previous.isEmpty(), qPrintable(showing));
        QVERIFY2(!AtspiBus::hasState(next, QStringLiteral("enabled")), qPrintable(showing));
        QVERIFY2(!AtspiBus::hasState(next, QStringLiteral("sensitive")), qPrintable(showing));
        QVERIFY2(AtspiBus::hasState(previous, QStringLiteral("enabled")), qPrintable(showing));

        // The range picked, said as an alert in the dialog.
        const QString said = QStringLiteral("Start Date: %1. End Date: %2.").arg(dayName(start), dayName(today));
        QVERIFY2(!AtspiBus::findShowing(tree, said, QStringLiteral("alert")).isEmpty(),
                 qPrintable(QStringLiteral("no alert \"%1\"; showing:\n%2").arg(said, showing)));
        QVERIFY2(m_h->qmlClean(), m_h->qmlReport().constData());
    }

    // A period picked in the dialog is said on its chip, as drawn there; the chip's
    // change reaches the reader as a change of its name, and nothing the bridge
    // cannot carry (a value change of a button, which has no value) is sent.
    void aPeriodPickedIsSaidOnItsChip()
    {
        QVERIFY(openDateDialogByKeys());
        AtspiBus::Listener &reader = *m_reader;
        QVERIFY(XKeyboard::tabTo(m_h->window(), QStringLiteral("periodOption0")));
        const int from = reader.count();
        QVERIFY(XKeyboard::tap({QStringLiteral("space")}));
        const QString name = QStringLiteral("Date Range: Last Month");
        QVERIFY2(reader.waitFor(
                     [&](const QJsonObject &e) {
                         return e.value(QLatin1String("type")).toString().startsWith(QLatin1String("object:property-change:accessible-name"))
                             && e.value(QLatin1String("name")).toString() == name;
                     },
                     15000, from),
                 qPrintable(reader.dump(from)));
        // Beneath the dialog the chip is not showing: read once the dialog has gone.
        QVERIFY(XKeyboard::tabTo(m_h->window(), QStringLiteral("filterDialogClose")));
        QVERIFY(XKeyboard::tap({QStringLiteral("Return")}));
        QTRY_VERIFY(!appRouter()->hasDialog(QStringLiteral("DateRangeDialog")));
        QTRY_VERIFY(m_h->focusWithin(QStringLiteral("dateChip")));
        const QList<QJsonObject> tree = AtspiBus::tree();
        QVERIFY2(!AtspiBus::findShowing(tree, name, QStringLiteral("push button")).isEmpty(),
                 qPrintable(AtspiBus::summary(tree)));
        QVERIFY2(m_h->qmlClean(), m_h->qmlReport().constData());
    }
};

KORVALENT_X_ACCESSIBLE_TEST_MAIN(TestHistoryAccessibilityBus)
#include "tst_history_accessibility_bus.moc"
