#include "dashboard/dashboard_fixture.h"

#include "app_shell.h"
#include "atspi_bus.h"
#include "presentation/screens/auth/auth_view_model.h"
#include "presentation/screens/auth/sign_up/auth_flows.h"
#include "presentation/screens/dashboard/send/send_view_model.h"
#include "x_clipboard.h"
#include "x_keyboard.h"
#include "x_test_main.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QSet>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(KorvalentPlugin)

using namespace DashboardTest;

namespace {

const QString kCodeName = QStringLiteral("Enter 6-digit code");
const QString kPasscode = QStringLiteral("123456");
// One digit off, as a slip of the finger.
const QString kWrongPasscode = QStringLiteral("123457");
// New passwords: of letters no text said on the way holds ("Invalid verification
// code", "Password updated successfully", "The new password must differ from the
// current one"), so that any of their characters heard is a leak; the digits are
// the passcodes' own.
const QString kNewPassword = QStringLiteral("ZQ8#zjJX2");
const QString kMistypedPassword = QStringLiteral("XJ2#jzQZ8");
const QString kOtherNewPassword = QStringLiteral("QZ2#jzXJ8");

bool isFocusOn(const QJsonObject &event, const QString &name)
{
    return event.value(QLatin1String("type")).toString() == QLatin1String("object:state-changed:focused")
        && event.value(QLatin1String("detail1")).toInt() == 1
        && event.value(QLatin1String("name")).toString() == name;
}

} // namespace

// What a screen reader hears while a user types a secret: the client in a real
// window on an X server of its own, the keys pressed by that server, and a
// listener on the AT-SPI bus (atspi_events.py) taking every event of the client
// as Orca would. No event of a PIN or password field (a text insertion or
// deletion, a caret move, a name, description or value change, an announcement)
// carries a character of what was typed into it, pasted into it, or cleared from
// it after a wrong entry, nor does the text the reader reads from the field where
// its caret moves or it takes the focus; and no event of any object carries a
// whole secret. A wrong passcode is told as an alert.
class TestSecretAccessibilityBus : public QObject {
    Q_OBJECT

    std::unique_ptr<Harness> m_h;
    std::unique_ptr<AtspiBus::Listener> m_listener;
    XClipboardOwner m_clipboard;
    QStringList m_secrets;
    QStringList m_fieldNames;

    void keys(const QString &text) { QVERIFY(XKeyboard::type(text)); }

    // Starts the listener and proves that it hears the field: the keyboard moves
    // out of it and back until the reader hears the field take the focus.
    void listenTo(const QString &busName)
    {
        m_listener = std::make_unique<AtspiBus::Listener>();
        QVERIFY2(m_listener->waitUntilListening(), "the listener did not start");
        QVERIFY2(m_listener->provenBy(
                     [] {
                         XKeyboard::tap({QStringLiteral("Tab")});
                         XKeyboard::tap({QStringLiteral("shift+Tab")});
                     },
                     [&](const QJsonObject &e) { return isFocusOn(e, busName); }),
                 qPrintable(QStringLiteral("the reader never heard \"%1\" take the focus; heard:\n%2")
                                .arg(busName, m_listener->dump())));
    }

    // The field named so on the bus is one whose events must not tell its secrets.
    void secret(const QString &busName, const QStringList &secrets)
    {
        if (!m_fieldNames.contains(busName))
            m_fieldNames << busName;
        m_secrets << secrets;
    }

    // Clicked until it holds the keyboard: on a loaded machine the click can come
    // before the field's first frame at its place.
    void focusField(const QString &name)
    {
        QTRY_VERIFY_WITH_TIMEOUT(m_h->clickDrawn(name) && m_h->find(name)->hasActiveFocus(), 5000);
    }

    // A code field's input holds the keyboard (it is named, not shown: its cells draw it).
    bool inputFocused(const QString &inputName) const
    {
        QQuickItem *focus = m_h->window()->activeFocusItem();
        return focus && focus->objectName() == inputName;
    }

    QString textOf(QQuickItem *input) { return input ? input->property("text").toString() : QString(); }

    // Waits until the PIN input holds `count` characters.
    void waitForLength(const QString &inputName, int count)
    {
        QTRY_COMPARE_WITH_TIMEOUT(textOf(m_h->find(inputName, false)).size(), count, 10000);
    }

    // A wrong code typed into the PIN field, told, shaken and emptied by the screen,
    // then the right one.
    void wrongThenRight(const QString &inputName, const QString &wrong, const QString &right, bool told = false)
    {
        const int from = m_listener->count();
        keys(wrong);
        waitForLength(inputName, int(wrong.size()));
        // A reader says an alert as it shows (Orca: an alert's "showing").
        if (told)
            QVERIFY2(m_listener->waitFor(
                         [](const QJsonObject &e) {
                             return e.value(QLatin1String("type")).toString()
                                 == QLatin1String("object:state-changed:showing")
                                 && e.value(QLatin1String("detail1")).toInt() == 1
                                 && e.value(QLatin1String("role")).toString() == QLatin1String("alert")
                                 && e.value(QLatin1String("name")).toString() == QLatin1String("Incorrect passcode");
                         },
                         10000, from),
                     qPrintable(QStringLiteral("no alert heard; heard:\n") + m_listener->dump(from)));
        // The screen empties the field a moment after the shake.
        waitForLength(inputName, 0);
        keys(right);
    }

    // Emptied by keys, as a user empties a field.
    void emptyField(const QString &inputName)
    {
        focusField(inputName);
        QVERIFY(XKeyboard::tap({QStringLiteral("ctrl+a"), QStringLiteral("BackSpace")}));
        QTRY_COMPARE(textOf(m_h->find(inputName)), QString());
    }

    // Pasted from another X client's clipboard.
    void pasteInto(const QString &inputName, const QString &text)
    {
        focusField(inputName);
        QVERIFY(m_clipboard.own(text));
        QVERIFY(XKeyboard::tap({QStringLiteral("ctrl+v")}));
        QTRY_COMPARE(textOf(m_h->find(inputName)), text);
        m_clipboard.release();
    }

    // A new-password page (`prefix` "createPassword" or "forgetPassword"): the
    // password typed, its confirmation mistyped and refused by Return with both
    // fields in the error look, then emptied and `confirmation` pasted in its place.
    // Both fields hold secrets from here on; the reader listens already.
    void typedMistypedAndPasted(QQuickItem *page, const QString &prefix, const QString &password,
                                const QString &confirmation)
    {
        const QString field = prefix + QStringLiteral("NewFieldInput");
        const QString confirm = prefix + QStringLiteral("ConfirmFieldInput");
        secret(QStringLiteral("Password"), {password, kMistypedPassword, confirmation});
        secret(QStringLiteral("Confirm Password"), {password, kMistypedPassword, confirmation});
        auto *form = page->property("form").value<QObject *>();
        QVERIFY(form);
        focusField(field);
        // Heard by the reader from the field itself: out to its eye and back.
        QVERIFY(m_listener->provenBy(
            [] {
                XKeyboard::tap({QStringLiteral("Tab")});
                XKeyboard::tap({QStringLiteral("shift+Tab")});
            },
            [](const QJsonObject &e) { return isFocusOn(e, QStringLiteral("Password")); }));
        QTRY_VERIFY(m_h->find(field)->hasActiveFocus());
        keys(password);
        QTRY_COMPARE(textOf(m_h->find(field)), password);
        focusField(confirm);
        keys(kMistypedPassword);
        QTRY_COMPARE(textOf(m_h->find(confirm)), kMistypedPassword);
        QVERIFY(!form->property("confirmPasswordError").toBool());
        QVERIFY(XKeyboard::tap({QStringLiteral("Return")}));
        QTRY_VERIFY(form->property("confirmPasswordError").toBool());
        emptyField(confirm);
        pasteInto(confirm, confirmation);
        // Equal texts take the error look away.
        QTRY_COMPARE(form->property("confirmPasswordError").toBool(), confirmation != password);
    }

    void verifyNothingTold()
    {
        QVERIFY(m_listener);
        // Whatever arrives late is heard too: the bridge sends in order, so once the
        // field's focus is heard again every event before it is in.
        const QList<QJsonObject> heard = m_listener->events();
        QSet<QChar> characters;
        for (const QString &s : std::as_const(m_secrets)) {
            for (QChar c : s)
                characters.insert(c);
        }
        int fieldTextEvents = 0;
        for (const QJsonObject &e : heard) {
            const QString type = e.value(QLatin1String("type")).toString();
            const QString role = e.value(QLatin1String("role")).toString();
            const QString source = e.value(QLatin1String("name")).toString();
            const bool ofField = m_fieldNames.contains(source) || role == QLatin1String("password text");
            const bool announcement = type.startsWith(QLatin1String("object:announcement"))
                || role == QLatin1String("alert") || role == QLatin1String("notification");
            if (ofField && type.startsWith(QLatin1String("object:text-")))
                ++fieldTextEvents;
            const QString data = e.value(QLatin1String("data")).isString() ? e.value(QLatin1String("data")).toString()
                                                                           : QString();
            // What the reader read of the source's text there.
            const QString read = e.value(QLatin1String("text")).toString();
            const QString line = QString::fromUtf8(QJsonDocument(e).toJson(QJsonDocument::Compact));
            for (const QString &text : {data, read, source, e.value(QLatin1String("description")).toString()}) {
                for (const QString &s : std::as_const(m_secrets))
                    QVERIFY2(!text.contains(s), qPrintable(QStringLiteral("a secret on the bus: ") + line));
            }
            if (!ofField && !announcement)
                continue;
            for (QString text : {data, read, e.value(QLatin1String("description")).toString()}) {
                // A field's own name ("Enter 6-digit code") is no character of its secret.
                for (const QString &name : std::as_const(m_fieldNames))
                    text.remove(name);
                for (QChar c : text)
                    QVERIFY2(!characters.contains(c),
                             qPrintable(QStringLiteral("a character of a secret on the bus: ") + line));
            }
        }
        // The typing itself reached the reader: the check above had something to read.
        QVERIFY2(fieldTextEvents >= 3, qPrintable(m_listener->dump()));
    }

private slots:
    void initTestCase() { AtspiBus::start(); }

    void init()
    {
        QString why;
        if (!XKeyboard::available(&why))
            QSKIP(qPrintable(why));
        m_h = std::make_unique<Harness>();
        m_secrets.clear();
        m_fieldNames.clear();
    }

    void cleanup()
    {
        m_listener.reset();
        m_clipboard.release();
        const bool clean = !m_h || m_h->qmlClean();
        const QByteArray report = m_h ? m_h->qmlReport() : QByteArray();
        m_h.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY2(clean, report.constData());
    }

    // The lock screen and the two-step passcode of a send: a wrong passcode, the
    // reset, the right one.
    void lockScreenAndSendPasscode()
    {
        QVERIFY(m_h->backend().setProfileValue(kAlice, QStringLiteral("twofa_auth"), QStringLiteral("privacy"),
                                               QStringLiteral("1")));
        signedInAs(m_h->backend(), kAlice, kPasscode);
        QVERIFY(m_h->startShell(1280, 800));
        QVERIFY(m_h->waitFor(QStringLiteral("lockPasscodeField"), 10000));
        QVERIFY(XKeyboard::focus(m_h->window()));
        QTRY_VERIFY(m_h->focusWithin(QStringLiteral("lockPasscodeField")));
        secret(kCodeName, {kWrongPasscode, kPasscode});
        listenTo(kCodeName);
        wrongThenRight(QStringLiteral("lockPasscodeFieldInput"), kWrongPasscode, kPasscode, true);
        QVERIFY(m_h->waitFor(QStringLiteral("dashboardPage"), 10000));
        QVERIFY(m_h->waitUntilFadedIn());

        SendViewModel::openSendDialog(QStringLiteral("eth"), QStringLiteral("coin"), QStringLiteral("Ethereum"),
                                      TransactionType::send);
        QVERIFY(m_h->waitFor(QStringLiteral("sendPage")));
        auto *send = AppShell::registeredViewModel<SendViewModel>();
        QVERIFY(m_h->clickDrawn(QStringLiteral("internalTab")));
        // On a busy machine the tab's click can still be on its way when the keys come:
        // the user name goes in only once the dialog asks for one, and each field is
        // read back as typed before the quote is waited for.
        QTRY_VERIFY_WITH_TIMEOUT(send->isInternal(), 5000);
        QVERIFY(m_h->clickIntoField(QStringLiteral("sendUsernameField")));
        keys(QStringLiteral("bob"));
        QTRY_COMPARE_WITH_TIMEOUT(send->recipient(), QStringLiteral("bob"), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(send->usdRate() > 0, 5000);
        QVERIFY(m_h->clickIntoField(QStringLiteral("sendAmountField")));
        keys(QStringLiteral("0.1"));
        QTRY_COMPARE_WITH_TIMEOUT(send->amount(), QStringLiteral("0.1"), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(send->quoteStatus(), 1, 5000);
        QVERIFY(m_h->clickDrawn(QStringLiteral("sendContinueButton")));
        QTRY_VERIFY_WITH_TIMEOUT(send->confirmReady(), 3000);
        QVERIFY(m_h->clickDrawn(QStringLiteral("summaryConfirmButton")));
        QVERIFY(m_h->waitFor(QStringLiteral("sendPasscodeField")));
        QTRY_VERIFY(m_h->focusWithin(QStringLiteral("sendPasscodeField")));
        const QString sendName = QStringLiteral("Enter Passcode");
        secret(sendName, {QStringLiteral("000000")});
        QVERIFY(m_listener->provenBy(
            [] {
                XKeyboard::tap({QStringLiteral("Tab")});
                XKeyboard::tap({QStringLiteral("shift+Tab")});
            },
            [&](const QJsonObject &e) { return isFocusOn(e, sendName); }));
        wrongThenRight(QStringLiteral("sendPasscodeFieldInput"), QStringLiteral("000000"), kPasscode, true);
        QTRY_COMPARE_WITH_TIMEOUT(m_h->backend().requestCount(QStringLiteral("sendCoins")), 1, 10000);
        verifyNothingTold();
    }

    // The settings' passcode change (a wrong current passcode, the right one, the
    // new one, a confirmation that does not match, corrected) and the password
    // change behind the current passcode.
    void settingsPasscodeAndPasswordChange()
    {
        QVERIFY(m_h->signInToDashboard(FrontDoorTest::kAlice, kPasscode, 1280, 800));
        QVERIFY(XKeyboard::focus(m_h->window()));
        QVERIFY(m_h->choosePage(QStringLiteral("Settings")));
        QVERIFY(m_h->ensureVisible(QStringLiteral("privacyRow1")));
        QVERIFY(m_h->clickDrawn(QStringLiteral("privacyRow1")));
        QVERIFY(m_h->waitFor(QStringLiteral("currentPasscodeDialog")));
        QTRY_VERIFY(m_h->focusWithin(QStringLiteral("passcodeDialogField")));
        const QString newPasscode = QStringLiteral("975310");
        secret(kCodeName, {kWrongPasscode, kPasscode, newPasscode, QStringLiteral("975312")});
        listenTo(kCodeName);
        wrongThenRight(QStringLiteral("passcodeDialogFieldInput"), kWrongPasscode, kPasscode);
        QVERIFY(m_h->waitFor(QStringLiteral("newPasscodeDialog")));
        QTRY_VERIFY(m_h->focusWithin(QStringLiteral("passcodeDialogField")));
        keys(newPasscode);
        QVERIFY(m_h->waitFor(QStringLiteral("confirmNewPasscodeDialog")));
        QTRY_VERIFY(m_h->focusWithin(QStringLiteral("passcodeDialogField")));
        keys(QStringLiteral("975312"));
        // The mismatch is told and the field takes the keyboard back, the digits kept.
        QVERIFY(m_h->waitFor(QStringLiteral("passcodeDialogMessage")));
        QTRY_VERIFY(m_h->focusWithin(QStringLiteral("passcodeDialogField")));
        for (int i = 0; i < 6; ++i)
            QVERIFY(XKeyboard::tap({QStringLiteral("BackSpace")}));
        waitForLength(QStringLiteral("passcodeDialogFieldInput"), 0);
        keys(newPasscode);
        QTRY_COMPARE_WITH_TIMEOUT(appRouter()->dialogCount(), 0, 10000);

        // The password change: the current passcode, then the two password fields.
        QVERIFY(m_h->ensureVisible(QStringLiteral("privacyRow2")));
        QVERIFY(m_h->clickDrawn(QStringLiteral("privacyRow2")));
        QVERIFY(m_h->waitFor(QStringLiteral("currentPasscodeDialog")));
        QTRY_VERIFY(m_h->focusWithin(QStringLiteral("passcodeDialogField")));
        keys(newPasscode);
        QVERIFY(m_h->waitFor(QStringLiteral("changePasswordNewField")));
        const QString password = QStringLiteral("Zq8!kwr2Lm");
        secret(QStringLiteral("New Password"), {password});
        secret(QStringLiteral("Confirm New Password"), {password});
        focusField(QStringLiteral("changePasswordNewFieldInput"));
        keys(password);
        QTRY_COMPARE(textOf(m_h->find(QStringLiteral("changePasswordNewFieldInput"))), password);
        // Pasted, then emptied and typed.
        pasteInto(QStringLiteral("changePasswordConfirmFieldInput"), password);
        emptyField(QStringLiteral("changePasswordConfirmFieldInput"));
        keys(password);
        QTRY_COMPARE(textOf(m_h->find(QStringLiteral("changePasswordConfirmFieldInput"))), password);
        verifyNothingTold();
    }

    // The sign-up: the e-mail code typed wrong, refused by the backend, cleared and
    // typed right; the password typed, its confirmation mistyped, refused, emptied
    // and pasted; the passcode created, its repeat typed wrong, cleared and typed
    // right.
    void signUpCodeAndRepeatedPasscode()
    {
        const QString email = QStringLiteral("bus.newcomer@example.com");
        QVERIFY(m_h->startShell(1280, 800));
        QTRY_COMPARE_WITH_TIMEOUT(appRouter()->currentPath(), QStringLiteral("/onboard-route"), 10000);
        appRouter()->replace(AppRouter::AuthRoute);
        QVERIFY(m_h->waitFor(QStringLiteral("loginPage")));
        QVERIFY(XKeyboard::focus(m_h->window()));
        QVERIFY(m_h->clickDrawn(QStringLiteral("signUpTab")));
        QVERIFY(m_h->waitFor(QStringLiteral("registerPage")));
        focusField(QStringLiteral("registerEmailFieldInput"));
        keys(email);
        QVERIFY(m_h->clickDrawn(QStringLiteral("termsCheckBox")));
        QTRY_VERIFY(m_h->find(QStringLiteral("termsCheckBox"))->property("checked").toBool());
        QVERIFY(m_h->clickDrawn(QStringLiteral("registerContinueButton")));

        QQuickItem *codePage = m_h->waitFor(QStringLiteral("emailVerifyingPage"));
        QVERIFY(codePage);
        QTRY_VERIFY_WITH_TIMEOUT(!m_h->backend().lastEmailCode(email).isEmpty(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!appRouter()->hasDialog(QStringLiteral("LoadingDialog")), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(inputFocused(QStringLiteral("emailCodeFieldInput")), 5000);
        const QString code = m_h->backend().lastEmailCode(email);
        // The last digit one off.
        QString wrongCode = code;
        wrongCode[5] = QLatin1Char(code.at(5) == QLatin1Char('9') ? '0' : char(code.at(5).toLatin1() + 1));
        secret(kCodeName, {wrongCode, code});
        listenTo(kCodeName);
        auto *codeModel = codePage->property("viewModel").value<QObject *>();
        QVERIFY(codeModel);
        keys(wrongCode);
        waitForLength(QStringLiteral("emailCodeFieldInput"), 6);
        // Refused: the field shows the fault and keeps the digits until the user clears them.
        QTRY_VERIFY_WITH_TIMEOUT(codeModel->property("otpError").toBool(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!appRouter()->hasDialog(QStringLiteral("LoadingDialog")), 5000);
        QTRY_VERIFY2(inputFocused(QStringLiteral("emailCodeFieldInput")), qPrintable(m_h->focusName()));
        for (int i = 0; i < 6; ++i)
            QVERIFY(XKeyboard::tap({QStringLiteral("BackSpace")}));
        waitForLength(QStringLiteral("emailCodeFieldInput"), 0);
        keys(code);

        QQuickItem *passwordPage = m_h->waitFor(QStringLiteral("createPasswordPage"), 10000);
        QVERIFY(passwordPage);
        // The pager at rest, so that the clicks land on the fields where they stay.
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(passwordPage->parentItem()->x()) < 0.5, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!appRouter()->hasDialog(QStringLiteral("LoadingDialog")), 5000);
        typedMistypedAndPasted(passwordPage, QStringLiteral("createPassword"), kNewPassword, kNewPassword);
        QVERIFY(XKeyboard::tap({QStringLiteral("Return")}));

        QVERIFY(m_h->waitFor(QStringLiteral("createPasscodePage"), 10000));
        QTRY_VERIFY_WITH_TIMEOUT(m_h->backend().requestCount(QStringLiteral("staticLoginUser")) == 1, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!appRouter()->hasDialog(QStringLiteral("LoadingDialog")), 5000);
        const QString passcode = QStringLiteral("482915");
        const QString wrongRepeat = QStringLiteral("482916");
        secret(QStringLiteral("Create Passcode"), {passcode});
        secret(QStringLiteral("Repeat Passcode"), {wrongRepeat, passcode});
        keys(passcode);
        QQuickItem *repeatPage = m_h->waitFor(QStringLiteral("repeatPasscodePage"));
        QVERIFY(repeatPage);
        QTRY_VERIFY_WITH_TIMEOUT(!appRouter()->hasDialog(QStringLiteral("LoadingDialog")), 5000);
        // The automatic sign-in dropped the view model the page began with: typing
        // starts once the page holds the one that is registered now.
        auto *auth = qobject_cast<AuthViewModel *>(repeatPage->property("authViewModel").value<QObject *>());
        QVERIFY(auth);
        QTRY_VERIFY_WITH_TIMEOUT(repeatPage->property("viewModel").value<QObject *>()
                                     == AuthFlows::registerViewModelFor(auth),
                                 5000);
        QTRY_VERIFY_WITH_TIMEOUT(inputFocused(QStringLiteral("repeatPasscodeFieldInput")), 5000);
        keys(wrongRepeat);
        waitForLength(QStringLiteral("repeatPasscodeFieldInput"), 6);
        QVERIFY(m_h->waitFor(QStringLiteral("passcodeMismatchText")));
        QTRY_VERIFY2(inputFocused(QStringLiteral("repeatPasscodeFieldInput")), qPrintable(m_h->focusName()));
        for (int i = 0; i < 6; ++i)
            QVERIFY(XKeyboard::tap({QStringLiteral("BackSpace")}));
        waitForLength(QStringLiteral("repeatPasscodeFieldInput"), 0);
        keys(passcode);
        QVERIFY(m_h->waitFor(QStringLiteral("claimUsernamePage"), 15000));
        verifyNothingTold();
    }

    // The password reset's new password: typed, its confirmation mistyped and
    // refused, then the current password refused by the backend, and a new one
    // pasted into both fields.
    void resetPasswordNewPassword()
    {
        const QString email = QStringLiteral("zed@example.com");
        QVERIFY(m_h->backend().createAccount(email, kOtherNewPassword, kPasscode, QStringLiteral("zed")));
        QVERIFY(m_h->startShell(1280, 720));
        QTRY_COMPARE_WITH_TIMEOUT(appRouter()->currentPath(), QStringLiteral("/onboard-route"), 10000);
        appRouter()->replace(AppRouter::AuthRoute);
        QVERIFY(m_h->waitFor(QStringLiteral("loginPage")));
        QVERIFY(XKeyboard::focus(m_h->window()));
        QVERIFY(m_h->clickDrawn(QStringLiteral("forgotPasswordButton")));
        QVERIFY(m_h->waitFor(QStringLiteral("resetPasswordPage")));
        focusField(QStringLiteral("resetEmailFieldInput"));
        keys(email);
        QVERIFY(XKeyboard::tap({QStringLiteral("Return")}));
        QVERIFY(m_h->waitFor(QStringLiteral("emailVerifyingPage")));
        QTRY_VERIFY_WITH_TIMEOUT(!m_h->backend().lastEmailCode(email).isEmpty(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!appRouter()->hasDialog(QStringLiteral("LoadingDialog")), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(inputFocused(QStringLiteral("emailCodeFieldInput")), 5000);
        const QString code = m_h->backend().lastEmailCode(email);
        secret(kCodeName, {code});
        listenTo(kCodeName);
        keys(code);

        QQuickItem *page = m_h->waitFor(QStringLiteral("forgetPasswordPage"), 10000);
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(page->parentItem()->x()) < 0.5, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!appRouter()->hasDialog(QStringLiteral("LoadingDialog")), 5000);
        // The current password in both fields, the second time pasted: the backend refuses it.
        typedMistypedAndPasted(page, QStringLiteral("forgetPassword"), kOtherNewPassword, kOtherNewPassword);
        QVERIFY(XKeyboard::tap({QStringLiteral("Return")}));
        QTRY_VERIFY_WITH_TIMEOUT(
            m_h->toasts.contains(QStringLiteral("The new password must differ from the current one")), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!appRouter()->hasDialog(QStringLiteral("LoadingDialog")), 5000);
        secret(QStringLiteral("Password"), {kNewPassword});
        secret(QStringLiteral("Confirm Password"), {kNewPassword});
        for (const QString &field : {QStringLiteral("forgetPasswordNewFieldInput"),
                                     QStringLiteral("forgetPasswordConfirmFieldInput")}) {
            emptyField(field);
            pasteInto(field, kNewPassword);
        }
        QVERIFY(XKeyboard::tap({QStringLiteral("Return")}));
        QTRY_COMPARE_WITH_TIMEOUT(appRouter()->paths(), QStringList{QStringLiteral("/dashboard-route")}, 10000);
        QVERIFY(m_h->waitUntilFadedIn());
        // Every event of the typing is in once the reader hears the focus move on the dashboard.
        QVERIFY(m_listener->provenBy([] { XKeyboard::tap({QStringLiteral("Tab")}); },
                                     [](const QJsonObject &e) {
                                         return e.value(QLatin1String("type")).toString()
                                             == QLatin1String("object:state-changed:focused");
                                     }));
        verifyNothingTold();
    }

    // Before sign-in: the password of the sign-in (typed, pasted, cleared) and the
    // passcode creation of a profile without one.
    void frontDoorSecrets()
    {
        Utils::setCredentials(Utils::CredentialsRecord::encode(QStringLiteral("0"), QStringLiteral("Centralized")));
        waitForStore();
        QVERIFY(m_h->startShell(1280, 800));
        QVERIFY(m_h->waitFor(QStringLiteral("loginPage")));
        QVERIFY(XKeyboard::focus(m_h->window()));
        QTRY_COMPARE(m_h->find(QStringLiteral("signInPager"))->x(), 0.0);
        focusField(QStringLiteral("emailFieldInput"));
        keys(FrontDoorTest::kNoPass);
        focusField(QStringLiteral("passwordFieldInput"));
        const QString pasted = QStringLiteral("Xj3$pasted");
        secret(QStringLiteral("Password"), {pasted, FrontDoorTest::kPassword});
        listenTo(QStringLiteral("Password"));
        pasteInto(QStringLiteral("passwordFieldInput"), pasted);
        emptyField(QStringLiteral("passwordFieldInput"));
        // kPassword holds a capital and a "!": typed as the X server types them.
        QVERIFY(XKeyboard::type(FrontDoorTest::kPassword));
        QTRY_COMPARE(textOf(m_h->find(QStringLiteral("passwordFieldInput"))), FrontDoorTest::kPassword);
        QVERIFY(XKeyboard::tap({QStringLiteral("Return")}));
        QVERIFY(m_h->waitFor(QStringLiteral("createPasscodeField"), 10000));
        QTRY_VERIFY(m_h->focusWithin(QStringLiteral("createPasscodeField")));

        secret(kCodeName, {QStringLiteral("135790")});
        keys(QStringLiteral("135790"));
        // On to the user name, once the passcode is stored.
        QVERIFY(m_h->waitFor(QStringLiteral("usernameInput"), 15000));
        verifyNothingTold();
    }

    // The close-account password: typed, refused by the backend, emptied, pasted.
    // Its texts hold none of the letters of the toasts said meanwhile ("Incorrect
    // password"), so that any character of them heard in an announcement is a leak.
    void closeAccountPassword()
    {
        QVERIFY(m_h->signInToDashboard(FrontDoorTest::kAlice, kPasscode, 1280, 720));
        QVERIFY(XKeyboard::focus(m_h->window()));
        QVERIFY(m_h->choosePage(QStringLiteral("Settings")));
        QVERIFY(m_h->ensureVisible(QStringLiteral("closeAccountLink")));
        QVERIFY(m_h->clickDrawn(QStringLiteral("closeAccountLink")));
        QVERIFY(m_h->waitFor(QStringLiteral("closeAccountBottomSheet")));
        const QString typed = QStringLiteral("ZQ8#kxv2JmYz");
        const QString pasted = QStringLiteral("Kz7#QyXv9");
        secret(QStringLiteral("Password"), {typed, pasted});
        focusField(QStringLiteral("closeAccountPasswordFieldInput"));
        listenTo(QStringLiteral("Password"));
        keys(typed);
        QTRY_COMPARE(textOf(m_h->find(QStringLiteral("closeAccountPasswordFieldInput"))), typed);
        QVERIFY(m_h->clickDrawn(QStringLiteral("closeAccountAgreeButton")));
        QTRY_VERIFY_WITH_TIMEOUT(m_h->toasts.contains(QStringLiteral("Incorrect password")), 10000);
        emptyField(QStringLiteral("closeAccountPasswordFieldInput"));
        pasteInto(QStringLiteral("closeAccountPasswordFieldInput"), pasted);
        // Every event of the typing is in once the reader hears the focus move again.
        QVERIFY(m_listener->provenBy([] { XKeyboard::tap({QStringLiteral("Tab")}); },
                                     [](const QJsonObject &e) {
                                         return e.value(QLatin1String("type")).toString()
                                             == QLatin1String("object:state-changed:focused");
                                     }));
        verifyNothingTold();
    }
};

KORVALENT_X_ACCESSIBLE_TEST_MAIN(TestSecretAccessibilityBus)

#include "tst_secret_accessibility_bus.moc"
