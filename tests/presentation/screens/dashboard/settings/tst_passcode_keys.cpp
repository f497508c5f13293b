#include "../dashboard_fixture.h"

#include "presentation/common_widgets/caret_blink.h"
#include "presentation/common_widgets/pin_field_controller.h"
#include "presentation/screens/dashboard/passcode/passcode_dialog_state.h"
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

namespace {
const QString kBob = QStringLiteral("bob@example.com");
const QString kBobPasscode = QStringLiteral("654321");
} // namespace

// Passcode fields under a real keyboard: the client in a real window on an X server
// of its own, digits pressed and held on that server, so that the repeats are the
// server's own. A PIN field takes a digit only from a press made while it held the
// focus: a digit held since before it showed fills nothing, and nothing it did not
// take is sent.
class TestPasscodeKeys : public QObject {
    Q_OBJECT

    PasscodeDialogState *dialogState(const QString &dialog)
    {
        QQuickItem *item = m_h->waitFor(dialog);
        return item ? item->property("dialogState").value<PasscodeDialogState *>() : nullptr;
    }

    bool fieldHasFocus()
    {
        QQuickItem *input = m_h->find(QStringLiteral("passcodeDialogFieldInput"), false);
        return input && input->hasActiveFocus();
    }

    // The passcodes that went out in "staticUpdateUser", in order.
    QStringList passcodesSent()
    {
        QStringList sent;
        for (const BackendDouble::Request &request : m_h->backend().requests()) {
            if (request.operation != QLatin1String("staticUpdateUser"))
                continue;
            const nlohmann::ordered_json body = request.json();
            for (const auto &field : body["staticUpdateUser"]["fields"]) {
                if (field.value("name", "") == "passcode")
                    sent << QString::fromStdString(field.value("value", ""));
            }
        }
        return sent;
    }

    void openChangePasscode()
    {
        QVERIFY(m_h->signInToDashboard(kBob, kBobPasscode, 1280, 720));
        QVERIFY(XKeyboard::focus(m_h->window()));
        QVERIFY(m_h->choosePage(QStringLiteral("Settings")));
        QVERIFY(m_h->waitFor(QStringLiteral("privacyWidget")));
        QVERIFY(m_h->ensureVisible(QStringLiteral("privacyRow1")));
        QVERIFY(m_h->clickDrawn(QStringLiteral("privacyRow1")));
        QVERIFY(dialogState(QStringLiteral("currentPasscodeDialog")));
        QTRY_VERIFY(fieldHasFocus());
    }

private slots:
    void initTestCase()
    {
        QString why;
        QVERIFY2(XKeyboard::available(&why), qPrintable(why));
        // Repeats after a quarter of a second, 30 a second: a hold of 2.5 s brings
        // some 65 of them, enough to fill two fields and more.
        QVERIFY(XKeyboard::setAutoRepeat(250, 30));
    }

    void init()
    {
        QVERIFY(XKeyboard::setDetectableAutoRepeat(false));
        m_h = std::make_unique<Harness>();
    }

    void cleanup()
    {
        const bool clean = m_h->qmlClean();
        const QByteArray report = m_h->qmlReport();
        m_h.reset();
        CaretBlink::setClock(nullptr);
        QVERIFY2(clean, report.constData());
    }

    // Settings -> Change Passcode, "1" held for 2.5 s: from the current passcode's
    // last digit, the new passcode and its confirmation stay empty; from the new
    // passcode's first digit, it takes that one digit and none of the repeats, and so
    // does the confirmation from its own first digit. No "staticUpdateUser" with
    // 111111 goes out; the passcode the user then types in full does, and is the only one.
    void aHeldDigitNeverConfirmsANewPasscode_data()
    {
        QTest::addColumn<bool>("pressesAlone");
        QTest::addColumn<bool>("fromCurrent");
        for (const bool alone : {false, true}) {
            const char *way = alone ? "repeats as presses alone" : "repeats as release and press";
            QTest::addRow("%s: held from the current passcode's last digit", way) << alone << true;
            QTest::addRow("%s: held from the new passcode's first digit", way) << alone << false;
        }
    }
    void aHeldDigitNeverConfirmsANewPasscode()
    {
        QFETCH(bool, pressesAlone);
        QFETCH(bool, fromCurrent);
        QVERIFY(XKeyboard::setDetectableAutoRepeat(pressesAlone));
        openChangePasscode();
        if (QTest::currentTestFailed())
            return;
        if (fromCurrent) {
            QVERIFY(XKeyboard::type(kBobPasscode.left(5)));
        } else {
            QVERIFY(XKeyboard::type(kBobPasscode));
            QVERIFY(dialogState(QStringLiteral("newPasscodeDialog")));
            QTRY_VERIFY(fieldHasFocus());
        }
        QVERIFY(XKeyboard::hold(QStringLiteral("1"), 2500));
        // Letting the key repeat fill both fields sends 111111 some 1.7 s into the hold.
        QCOMPARE(passcodesSent(), QStringList());
        if (!fromCurrent) {
            // One press, one digit: the new passcode holds "1" and waits for five more.
            PasscodeDialogState *fresh = dialogState(QStringLiteral("newPasscodeDialog"));
            QVERIFY(fresh);
            QCOMPARE(fresh->passcode()->text(), QStringLiteral("1"));
            QVERIFY(!appRouter()->hasDialog(QStringLiteral("ConfirmNewPasscode")));
            QVERIFY(XKeyboard::type(QStringLiteral("11111")));
            QVERIFY(dialogState(QStringLiteral("confirmNewPasscodeDialog")));
            QTRY_VERIFY(appRouter()->hasDialog(QStringLiteral("ConfirmNewPasscode")));
            QTRY_VERIFY(fieldHasFocus());
            // And so in the confirmation, held from its first digit.
            QVERIFY(XKeyboard::hold(QStringLiteral("1"), 2500));
            QCOMPARE(passcodesSent(), QStringList());
            PasscodeDialogState *confirming = dialogState(QStringLiteral("confirmNewPasscodeDialog"));
            QVERIFY(confirming);
            QCOMPARE(confirming->passcode()->text(), QStringLiteral("1"));
            QVERIFY(!appRouter()->hasDialog(QStringLiteral("LoadingDialog")));
            QVERIFY(XKeyboard::type(QStringLiteral("11111")));
            QTRY_COMPARE_WITH_TIMEOUT(passcodesSent(), QStringList{QStringLiteral("111111")}, 5000);
            QTRY_COMPARE_WITH_TIMEOUT(m_h->backend().profileValue(kBob, QStringLiteral("passcode")),
                                      std::optional<QString>(QStringLiteral("111111")), 5000);
            return;
        }

        // The step the hold leaves the user at, its field empty and waiting for keys.
        PasscodeDialogState *waiting
            = dialogState(fromCurrent ? QStringLiteral("newPasscodeDialog") : QStringLiteral("confirmNewPasscodeDialog"));
        QVERIFY(waiting);
        QTRY_VERIFY(appRouter()->hasDialog(fromCurrent ? QStringLiteral("NewPasscode")
                                                       : QStringLiteral("ConfirmNewPasscode")));
        QTRY_VERIFY(fieldHasFocus());
        QCOMPARE(waiting->passcode()->text(), QString());
        QVERIFY(!appRouter()->hasDialog(QStringLiteral("LoadingDialog")));

        // Typed press by press, the passcode goes out, once: any update the hold had
        // set off would stand before it.
        const QString chosen = fromCurrent ? QStringLiteral("246810") : QStringLiteral("111111");
        if (fromCurrent) {
            QVERIFY(XKeyboard::type(chosen));
            QVERIFY(dialogState(QStringLiteral("confirmNewPasscodeDialog")));
            QTRY_VERIFY(fieldHasFocus());
        }
        QVERIFY(XKeyboard::type(chosen));
        QTRY_COMPARE_WITH_TIMEOUT(passcodesSent(), QStringList{chosen}, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(m_h->backend().profileValue(kBob, QStringLiteral("passcode")),
                                  std::optional<QString>(chosen), 5000);
    }

    // Sign-up's create and repeat passcode: the create passcode's last digit held
    // for 2.5 s leaves the repeat empty and registers nothing; the passcode then
    // typed in full is registered, once.
    void aHeldDigitNeverRepeatsTheSignUpPasscode()
    {
        const QString email = QStringLiteral("newcomer.keys@example.com");
        const QString passcode = QStringLiteral("482915");
        QVERIFY(m_h->startShell(1280, 720));
        // After the onboarding, which runs on the wall clock.
        QVERIFY(m_h->waitFor(QStringLiteral("loginPage"), 30000));
        QVERIFY(XKeyboard::focus(m_h->window()));
        QVERIFY(m_h->clickDrawn(QStringLiteral("signUpTab")));
        QVERIFY(page(QStringLiteral("registerPage")));
        QVERIFY(m_h->typeInto(QStringLiteral("registerEmailFieldInput"), QStringLiteral("newcomer.keys@")));
        QVERIFY(m_h->waitFor(QStringLiteral("emailSuggestions")));
        QuickTestUtils::typeText(m_h->window(), QStringLiteral("example.com"));
        QTRY_VERIFY(!m_h->find(QStringLiteral("emailSuggestions")));
        QVERIFY(m_h->clickDrawn(QStringLiteral("termsCheckBox")));
        QVERIFY(m_h->clickDrawn(QStringLiteral("registerContinueButton")));
        QVERIFY(page(QStringLiteral("emailVerifyingPage")));
        QTRY_VERIFY_WITH_TIMEOUT(!m_h->backend().lastEmailCode(email).isEmpty(), 5000);
        QVERIFY(idle());
        // Typed on the server: the field takes one digit a press, and two of the same
        // digit typed by the test's own events can share a time stamp and read as one held.
        QVERIFY(m_h->clickDrawn(QStringLiteral("emailCodeField")));
        QVERIFY(XKeyboard::type(m_h->backend().lastEmailCode(email)));
        QVERIFY(page(QStringLiteral("createPasswordPage")));
        QVERIFY(m_h->typeInto(QStringLiteral("createPasswordNewFieldInput"), QStringLiteral("N3w-Passw0rd!")));
        QVERIFY(m_h->typeInto(QStringLiteral("createPasswordConfirmFieldInput"), QStringLiteral("N3w-Passw0rd!")));
        QVERIFY(m_h->clickDrawn(QStringLiteral("createPasswordContinueButton")));
        QVERIFY(page(QStringLiteral("createPasscodePage")));
        // The page signs the newcomer in first.
        QTRY_VERIFY_WITH_TIMEOUT(m_h->backend().requestCount(QStringLiteral("staticLoginUser")) == 1, 5000);
        QVERIFY(idle());
        QVERIFY(m_h->clickDrawn(QStringLiteral("createPasscodeField")));
        QTRY_VERIFY(m_h->focusWithin(QStringLiteral("createPasscodeField")));

        QVERIFY(XKeyboard::type(passcode.left(5)));
        QVERIFY(XKeyboard::hold(passcode.right(1), 2500));
        QCOMPARE(passcodesSent(), QStringList());
        QQuickItem *repeat = page(QStringLiteral("repeatPasscodePage"));
        QVERIFY(repeat);
        QQuickItem *repeatField = m_h->waitFor(QStringLiteral("repeatPasscodeField"));
        QVERIFY(repeatField);
        auto *repeated = repeatField->property("controller").value<PinFieldController *>();
        QVERIFY(repeated);
        QTRY_VERIFY(m_h->focusWithin(QStringLiteral("repeatPasscodeField")));
        QCOMPARE(repeated->text(), QString());
        QVERIFY(!m_h->find(QStringLiteral("passcodeMismatchText")));

        QVERIFY(XKeyboard::type(passcode));
        QTRY_COMPARE_WITH_TIMEOUT(passcodesSent(), QStringList{passcode}, 5000);
        QVERIFY(page(QStringLiteral("claimUsernamePage")));
        QCOMPARE(m_h->backend().profileValue(email, QStringLiteral("passcode")), std::optional<QString>(passcode));
    }

private:
    // A sign-up page that has arrived: in view, with its pager at rest.
    QQuickItem *page(const QString &name)
    {
        QQuickItem *item = m_h->waitFor(name);
        if (item) {
            QQuickItem *slot = item->parentItem();
            (void)QTest::qWaitFor([slot] { return qAbs(slot->x()) < 0.5; }, 5000);
        }
        return item;
    }

    bool idle()
    {
        return QTest::qWaitFor([] { return !appRouter()->hasDialog(QStringLiteral("LoadingDialog")); }, 5000);
    }

    std::unique_ptr<Harness> m_h;
};

KORVALENT_X_TEST_MAIN(TestPasscodeKeys)
#include "tst_passcode_keys.moc"
