#include "../dashboard_fixture.h"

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

    bool tabTo(const QString &name, int most = 60)
    {
        for (int i = 0; i < most; ++i) {
            if (m_h->focusWithin(name))
                return true;
            if (!XKeyboard::tap({QStringLiteral("Tab")}))
                return false;
        }
        if (m_h->focusWithin(name))
            return true;
        qWarning().noquote() << "Tab did not reach" << name << "; last stop" << m_h->focusName();
        return false;
    }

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
        QVERIFY(m_h->waitFor(QStringLiteral("transactionRow0"), 15000));
        QTRY_VERIFY_WITH_TIMEOUT(!appRouter()->hasDialog(QStringLiteral("LoadingDialog")), 5000);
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

    // Space on a currency option of the filter chooses it, and the keyboard stays
    // on that option with its ring, though the choice makes the options anew.
    void spaceOnACurrencyOptionKeepsTheKeyboardThere()
    {
        QVERIFY(m_h->signInToDashboard(kAlice, QStringLiteral("123456"), 1280, 720));
        QVERIFY(XKeyboard::focus(m_h->window()));
        QVERIFY(m_h->choosePage(QStringLiteral("Transactions")));
        QVERIFY(m_h->waitFor(QStringLiteral("transactionRow0"), 15000));
        QTRY_VERIFY_WITH_TIMEOUT(!appRouter()->hasDialog(QStringLiteral("LoadingDialog")), 5000);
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
