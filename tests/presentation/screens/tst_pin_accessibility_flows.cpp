#include "dashboard/dashboard_fixture.h"

#include "accessibility_bus.h"
#include "app_shell.h"
#include "presentation/common_widgets/password_accessibility.h"
#include "presentation/screens/dashboard/send/send_view_model.h"
#include "screen_reader_listening.h"

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>

using namespace FrontDoorTest;

namespace {

// Every text an accessibility client can read from the node and what lies below it.
QStringList readableTexts(QAccessibleInterface *iface, int depth = 0)
{
    QStringList out;
    if (!iface || depth > 8)
        return out;
    for (QAccessible::Text t : {QAccessible::Name, QAccessible::Value, QAccessible::Description})
        out << iface->text(t);
    if (QAccessibleTextInterface *text = iface->textInterface())
        out << text->text(0, -1) << text->text(0, text->characterCount());
    for (int i = 0; i < iface->childCount(); ++i)
        out << readableTexts(iface->child(i), depth + 1);
    return out;
}

const QString kCodeName = QStringLiteral("Enter 6-digit code");

} // namespace

// Every PIN field (the lock screen, the passcode change, the two-step dialog of a
// send, the e-mail code, the passcode creation) is a password text on the
// accessibility bus: after typing, the field and everything below it read back
// mask characters, never the digits, and no text event carries them.
class TestPinAccessibilityFlows : public QObject {
    Q_OBJECT

    std::unique_ptr<DashboardTest::Harness> m_h;

    void type(const QString &text) { QuickTestUtils::typeText(m_h->window(), text); }

    bool click(const QString &name)
    {
        QQuickItem *item = m_h->waitFor(name);
        if (!item)
            return false;
        // A newly shown dialog is laid out at its first frame: click where it is drawn.
        QSignalSpy frame(m_h->window(), &QQuickWindow::frameSwapped);
        m_h->window()->update();
        frame.wait(1000);
        QuickTestUtils::click(m_h->window(), item);
        return true;
    }

    void checkMasked(const QString &fieldName, const QString &typed, const QString &outerName)
    {
        QQuickItem *field = m_h->waitFor(fieldName);
        QQuickItem *input = m_h->find(fieldName + QStringLiteral("Input"), false);
        QVERIFY2(field && input, qPrintable(fieldName));
        QTRY_COMPARE(input->property("text").toString(), typed);

        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(input);
        QVERIFY(iface);
        QCOMPARE(iface->role(), QAccessible::EditableText);
        QVERIFY2(iface->state().passwordEdit, qPrintable(fieldName));
        QCOMPARE(iface->text(QAccessible::Name), outerName);
        const QString masks(typed.size(), QChar(0x25CF));
        QCOMPARE(iface->text(QAccessible::Value), masks);
        QVERIFY(iface->textInterface());
        // What a screen reader's getText(0, -1) asks for.
        QCOMPARE(iface->textInterface()->text(0, -1), masks);
        QCOMPARE(iface->textInterface()->characterCount(), int(typed.size()));

        QAccessibleInterface *outer = QAccessible::queryAccessibleInterface(field);
        QVERIFY(outer);
        QCOMPARE(outer->text(QAccessible::Name), outerName);
        // The typing reached the bus, an event a key at least (caret moves: all Qt 6.4
        // sends of an edit); the text events a bridge also gets of an edit go out as
        // mask characters.
        QVERIFY2(AccessibilityBus::eventsOf(input) >= typed.size(), qPrintable(fieldName));
        AccessibilityBus::sendTextChange(input, typed.left(typed.size() - 1), typed);
        QVERIFY2(AccessibilityBus::maskedEventsOf(input, QChar(0x25CF)) >= 3, qPrintable(fieldName));
        QStringList busTexts;
        for (const AccessibilityBus::Event &event : AccessibilityBus::events())
            busTexts << event.text;
        for (const QString &text : readableTexts(outer) + readableTexts(iface) + busTexts)
            QVERIFY2(!text.contains(typed), qPrintable(fieldName + QStringLiteral(": ") + text));
    }

    void clear(int count)
    {
        for (int i = 0; i < count; ++i)
            m_h->key(Qt::Key_Backspace);
    }

private slots:
    void initTestCase()
    {
        AccessibilityBus::record();
        PasswordAccessibility::install();
        // Qt Quick sends its text events only while a screen reader listens.
        ScreenReaderListening::set(true);
    }

    void init()
    {
        m_h = std::make_unique<DashboardTest::Harness>();
        AccessibilityBus::clear();
    }

    void cleanup()
    {
        const bool clean = m_h->qmlClean();
        const QByteArray report = m_h->qmlReport();
        m_h.reset();
        QVERIFY2(clean, report.constData());
    }

    void cleanupTestCase() { ScreenReaderListening::set(false); }

    void theSignedInPinFieldsReadAsMasks()
    {
        QVERIFY(m_h->backend().setProfileValue(kAlice, QStringLiteral("twofa_auth"), QStringLiteral("privacy"),
                                               QStringLiteral("1")));
        signedInAs(m_h->backend(), kAlice, QStringLiteral("123456"));
        QVERIFY(m_h->startShell());

        QVERIFY(m_h->waitFor(QStringLiteral("lockPasscodeField"), 10000));
        type(QStringLiteral("918"));
        checkMasked(QStringLiteral("lockPasscodeField"), QStringLiteral("918"), kCodeName);
        QVERIFY(!QTest::currentTestFailed());
        clear(3);
        type(QStringLiteral("123456"));
        QVERIFY(m_h->waitFor(QStringLiteral("dashboardPage"), 10000));
        QVERIFY(m_h->waitUntilFadedIn());

        // The passcode change.
        QVERIFY(m_h->choosePage(QStringLiteral("Settings")));
        QVERIFY(m_h->ensureVisible(QStringLiteral("privacyRow1")));
        QVERIFY(click(QStringLiteral("privacyRow1")));
        QVERIFY(m_h->waitFor(QStringLiteral("currentPasscodeDialog")));
        type(QStringLiteral("1234"));
        checkMasked(QStringLiteral("passcodeDialogField"), QStringLiteral("1234"), kCodeName);
        QVERIFY(!QTest::currentTestFailed());
        while (appRouter()->dialogCount() > 0 && appRouter()->canPop())
            appRouter()->pop();
        QTRY_COMPARE(appRouter()->dialogCount(), 0);

        // The two-step passcode of a send.
        SendViewModel::openSendDialog(QStringLiteral("eth"), QStringLiteral("coin"), QStringLiteral("Ethereum"),
                                      TransactionType::send);
        QVERIFY(m_h->waitFor(QStringLiteral("sendPage")));
        QVERIFY(click(QStringLiteral("internalTab")));
        QVERIFY(click(QStringLiteral("sendUsernameField")));
        type(QStringLiteral("bob"));
        QVERIFY(click(QStringLiteral("sendAmountField")));
        type(QStringLiteral("0.1"));
        auto *send = AppShell::registeredViewModel<SendViewModel>();
        QTRY_COMPARE_WITH_TIMEOUT(send->quoteStatus(), 1, 5000);
        QVERIFY(click(QStringLiteral("sendContinueButton")));
        // A press counts once the summary has been on show for its presentation delay.
        QTRY_VERIFY_WITH_TIMEOUT(send->confirmReady(), 3000);
        QVERIFY(click(QStringLiteral("summaryConfirmButton")));
        QVERIFY(m_h->waitFor(QStringLiteral("sendPasscodeField")));
        // Digits count once the dialog has been on show for its presentation delay.
        QTRY_VERIFY_WITH_TIMEOUT(send->confirmReady(), 3000);
        type(QStringLiteral("98"));
        checkMasked(QStringLiteral("sendPasscodeField"), QStringLiteral("98"), QStringLiteral("Enter Passcode"));
        QVERIFY(!QTest::currentTestFailed());
        QCOMPARE(m_h->backend().requestCount(QStringLiteral("sendCoins")), 0);
    }

    void theFrontDoorPinFieldsReadAsMasks()
    {
        // Straight to sign-in: a readable record without a passcode.
        Utils::setCredentials(Utils::CredentialsRecord::encode(QStringLiteral("0"), QStringLiteral("Centralized")));
        waitForStore();
        QVERIFY(m_h->startShell(1280, 720));
        QVERIFY(m_h->waitFor(QStringLiteral("loginPage")));

        // The e-mail code of a sign-up: its cells show the digits, the bus does not.
        QVERIFY(click(QStringLiteral("signUpTab")));
        QVERIFY(m_h->typeInto(QStringLiteral("registerEmailFieldInput"), QStringLiteral("someone.new@example.com")));
        QVERIFY(click(QStringLiteral("termsCheckBox")));
        QVERIFY(click(QStringLiteral("registerContinueButton")));
        QVERIFY(m_h->waitFor(QStringLiteral("emailCodeField")));
        type(QStringLiteral("5071"));
        checkMasked(QStringLiteral("emailCodeField"), QStringLiteral("5071"), kCodeName);
        QVERIFY(!QTest::currentTestFailed());
        QVERIFY(click(QStringLiteral("codeGoBackButton")));

        // The passcode creation of a profile without one.
        QVERIFY(click(QStringLiteral("signInTab")));
        // Typed once the sign-in pages have slid in, so that the clicks land on the fields.
        QTRY_COMPARE(m_h->find(QStringLiteral("signInPager"))->x(), 0.0);
        // Each field is typed into once it holds the keyboard: on a loaded machine the
        // click can come before the page's first frame at its place.
        for (const auto &[field, text] : {std::pair{QStringLiteral("emailFieldInput"), kNoPass},
                                          std::pair{QStringLiteral("passwordFieldInput"), kPassword}}) {
            QTRY_VERIFY_WITH_TIMEOUT(m_h->clickDrawn(field) && m_h->find(field)->hasActiveFocus(), 5000);
            QuickTestUtils::typeText(m_h->window(), text);
        }
        QCOMPARE(m_h->find(QStringLiteral("emailFieldInput"))->property("text").toString(), kNoPass);
        QVERIFY(click(QStringLiteral("signInButton")));
        QVERIFY(m_h->waitFor(QStringLiteral("createPasscodeField")));
        type(QStringLiteral("2468"));
        checkMasked(QStringLiteral("createPasscodeField"), QStringLiteral("2468"), kCodeName);
    }
};

QTEST_MAIN(TestPinAccessibilityFlows)
#include "tst_pin_accessibility_flows.moc"
