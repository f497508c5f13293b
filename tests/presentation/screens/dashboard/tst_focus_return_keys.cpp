#include "dashboard_fixture.h"

#include "presentation/routes/modal_focus.h"
#include "x_keyboard.h"
#include "x_test_main.h"

#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(KorvalentPlugin)

using namespace DashboardTest;

namespace {

QString entryText(const QString &contactName, const QString &username)
{
    return QStringLiteral(R"({"name":"%1","image":"","username":"%2","address":"","isInternal":true,)"
                          R"("addressCurrencyImage":"","coin":"","currency":"","status":"","selectedAssetType":"","tokenNetwork":""})")
        .arg(contactName, username);
}

} // namespace

// Where the focus lands for a keyboard user when a screen comes on top with no
// control of its own to give it to: on a control of that screen that the user can
// see, with its ring. Keys pressed on a real X server (the test's own).
class TestFocusReturnKeys : public QObject {
    Q_OBJECT

    std::unique_ptr<Harness> m_h;

    bool tabTo(const QString &name, int most = 80)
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

    // The focused item is a Tab stop that is shown, its ring drawn.
    bool onAShownControlWithItsRing() const
    {
        QQuickItem *focus = m_h->window()->activeFocusItem();
        for (QQuickItem *p = focus; p; p = p->parentItem()) {
            if (p->activeFocusOnTab()) {
                QQuickItem *ring = focusRingOf(p);
                return p->isVisible() && p->opacity() > 0 && ring && ring->isVisible();
            }
        }
        return false;
    }

private slots:
    void initTestCase()
    {
        QString why;
        QVERIFY2(XKeyboard::available(&why), qPrintable(why));
    }

    void init() { m_h = std::make_unique<Harness>(); }

    void cleanup()
    {
        const bool clean = m_h->qmlClean();
        const QByteArray report = m_h->qmlReport();
        m_h.reset();
        QVERIFY2(clean, report.constData());
    }

    // The passcode typed on the lock screen: the dashboard gives its first control
    // the focus, with its ring.
    void theDashboardFocusesItsFirstControlOnArrival()
    {
        signedInAs(m_h->backend(), kAlice, QStringLiteral("123456"));
        QVERIFY(m_h->startShell(1280, 720));
        QVERIFY(m_h->waitFor(QStringLiteral("lockPasscodeField"), 10000));
        QVERIFY(XKeyboard::focus(m_h->window()));
        QTRY_VERIFY(m_h->focusWithin(QStringLiteral("lockPasscodeField")));
        QVERIFY(XKeyboard::type(QStringLiteral("123456")));
        QVERIFY(m_h->waitFor(QStringLiteral("dashboardPage"), 10000));
        QQuickItem *entry = m_h->find(QStringLiteral("page:/dashboard-route"));
        QVERIFY(entry);
        QTRY_VERIFY_WITH_TIMEOUT(!ModalFocus::tabChain(entry).isEmpty(), 5000);
        QQuickItem *first = ModalFocus::tabChain(entry).value(0);
        QTRY_VERIFY2(m_h->window()->activeFocusItem() && (m_h->window()->activeFocusItem() == first
                                                           || first->isAncestorOf(m_h->window()->activeFocusItem())),
                     qPrintable(m_h->focusName()));
        QTRY_VERIFY2(onAShownControlWithItsRing(), qPrintable(m_h->focusName()));
    }

    // A contact deleted from its details by keys: the row that opened them is gone,
    // and the focus goes to a control of the page that shows, with its ring.
    void deletingAContactLeavesTheFocusOnAShownControl()
    {
        m_h->backend().setProfileValue(kAlice, QStringLiteral("contacts"), QStringLiteral("contacts"),
                                       QStringLiteral("[%1]").arg(entryText(QStringLiteral("Sam"), QStringLiteral("bob"))));
        QVERIFY(m_h->signInToDashboard(kAlice, QStringLiteral("123456"), 1280, 720));
        QVERIFY(XKeyboard::focus(m_h->window()));
        QVERIFY(m_h->choosePage(QStringLiteral("Contacts")));
        QVERIFY(m_h->waitFor(QStringLiteral("korContactRow0"), 10000));
        QVERIFY(tabTo(QStringLiteral("korContactRow0")));
        QVERIFY(XKeyboard::tap({QStringLiteral("Return")}));
        QVERIFY(m_h->waitFor(QStringLiteral("contactsDetailsDialog")));
        QTRY_VERIFY_WITH_TIMEOUT(!appRouter()->hasDialog(QStringLiteral("LoadingDialog")), 8000);
        QVERIFY(tabTo(QStringLiteral("deleteContactButton")));
        QVERIFY(XKeyboard::tap({QStringLiteral("Return")}));
        QTRY_VERIFY_WITH_TIMEOUT(!m_h->find(QStringLiteral("contactsDetailsDialog")), 8000);
        QTRY_COMPARE(appRouter()->dialogCount(), 0);
        QTRY_VERIFY2(onAShownControlWithItsRing(), qPrintable(m_h->focusName()));
        QVERIFY(m_h->focusWithin(QStringLiteral("contactsPage")) || m_h->focusWithin(QStringLiteral("dashboardPage")));
    }
};

KORVALENT_X_TEST_MAIN(TestFocusReturnKeys)
#include "tst_focus_return_keys.moc"
