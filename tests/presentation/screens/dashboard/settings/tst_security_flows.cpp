/*
 * Each test function, and each data row, gets its own harness from init and loses it in cleanup,
 * which fails the run if the QML reported errors and then puts the language back to English. The
 * helpers wait for items by object name and act on them where they are drawn. They check three
 * places: the backend double's recorded requests and profile values, the session the app holds in
 * its session cubit, and the stored secrets. Screenshot steps first wait until every route loader
 * has faded in, and toast-sensitive steps first wait until the toast queue is empty.
 */
#include "../dashboard_fixture.h"

#include "app_shell.h"
#include "bloc/session_cubit.h"
#include "lang/localization.h"
#include "presentation/common_widgets/pin_field_controller.h"
#include "presentation/screens/dashboard/passcode/passcode_dialog_state.h"
#include "presentation/screens/dashboard/passcode/passcode_view_model.h"
#include "presentation/screens/dashboard/passcode/update_biometrics_view_model.h"
#include "presentation/screens/dashboard/send/send_view_model.h"
#include "presentation/screens/dashboard/settings/settings_view_model.h"
#include "quick_test_utils.h"
#include "stored_secrets.h"
#include "utilities/preference_store.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>

using namespace FrontDoorTest;
using namespace StoredSecrets;

// The privacy and security settings, closing the account and personal
// information end to end: the real shell and its QML against the backend double,
// driven by clicks and keys.
class TestSecurityFlows : public QObject {
    Q_OBJECT

    std::unique_ptr<DashboardTest::Harness> m_h;

    BackendDouble &backend() { return m_h->backend(); }
    QQuickWindow *window() { return m_h->window(); }

    // Pages and dialogs fade in; a screenshot waits until each is drawn in full.
    static bool faded(QQuickItem *item)
    {
        // Only items named routeLoader can make this false. The walk still goes down through every
        // child, so a route loader nested anywhere in the window is found, and the opacity of any
        // other item is ignored.
        if (item->objectName() == QLatin1String("routeLoader") && item->opacity() < 1)
            return false;
        for (QQuickItem *child : item->childItems()) {
            if (!faded(child))
                return false;
        }
        return true;
    }

    // Toasts of earlier steps queue for seconds; screenshots show none of them.
    static void waitForToastsGone()
    {
        // Both conditions are needed: while one toast hides and the next has not yet shown,
        // nothing is showing but others still wait in the queue. The 20 s allow for several queued
        // toasts to run out one after another.
        QTRY_VERIFY_WITH_TIMEOUT(!ToastQueue::instance()->isShowing() && ToastQueue::instance()->pendingCount() == 0,
                                 20000);
    }

    // The step as it is, then at every size of the screenshot runs, each checked.
    void screenshot(const QString &name)
    {
        // A timeout here returns from this helper only; the calling test goes on, already marked
        // failed, and its own next checks run.
        QTRY_VERIFY(faded(window()->contentItem()));
        m_h->screenshot(name);
        // The first picture is at the window's current size; the second call covers the other
        // sizes.
        m_h->screenshotAtEverySize(name);
    }

    // Returns false only when the named item never appears; the click itself is not checked.
    bool click(const QString &name)
    {
        QQuickItem *item = m_h->waitFor(name);
        if (!item)
            return false;
        // A newly shown dialog is laid out at its first frame: click where it is drawn.
        QSignalSpy frame(window(), &QQuickWindow::frameSwapped);
        window()->update();
        // The result of the wait is ignored: if no frame comes within a second, the click still
        // goes to the item's current position.
        frame.wait(1000);
        QuickTestUtils::click(window(), item);
        return true;
    }

    bool typeInto(const QString &name, const QString &text)
    {
        // The click gives the field the focus, so the typed text lands in it rather than in
        // whatever held the focus before.
        if (!click(name))
            return false;
        QuickTestUtils::typeText(window(), text);
        return true;
    }

    // Goes to whichever item holds the focus; the passcode and password dialogs take their focus
    // themselves, so most steps type without a click.
    void type(const QString &text) { QuickTestUtils::typeText(window(), text); }

    QString shownText(const QString &name)
    {
        QQuickItem *item = m_h->waitFor(name);
        // A missing item gives a text that names it, such as "<passcodeDialogTitle not shown>", so
        // a failed QCOMPARE says which item never came.
        return item ? item->property("shownText").toString() : QStringLiteral("<%1 not shown>").arg(name);
    }

    void openSettings()
    {
        QVERIFY(m_h->choosePage(QStringLiteral("Settings")));
        QVERIFY(m_h->waitFor(QStringLiteral("privacyWidget")));
    }

    // Scrolls the settings column until the item is in view.
    void reveal(const QString &name)
    {
        // Fails the calling test if the item or the scroller never shows; the scroll below still
        // runs only when both pointers check out.
        QQuickItem *item = m_h->waitFor(name);
        QQuickItem *scroller = m_h->waitFor(QStringLiteral("settingsScroller"));
        QVERIFY(item && scroller);
        auto *content = scroller->property("contentItem").value<QQuickItem *>();
        // The item's top-left corner in the coordinates of the scroller's content, so y is its
        // distance from the top of the whole column.
        const qreal y = item->mapToItem(content, QPointF(0, 0)).y();
        const qreal most = std::max(0.0, scroller->property("contentHeight").toReal() - scroller->height());
        // The item is put 40 px below the top edge, clamped to the scroll range. With content 1500
        // px high in a 600 px scroller, most is 900; an item at y 1400 asks for 1360 and gets 900,
        // an item at y 20 asks for -20 and gets 0.
        scroller->setProperty("contentY", std::clamp(y - 40, 0.0, most));
        // Lets the new contentY take effect before the caller clicks, so the click goes to the
        // item's new place.
        QCoreApplication::processEvents();
    }

    // Hidden inputs (the PIN field's) count too.
    bool hasFocus(const QString &name)
    {
        QQuickItem *item = m_h->find(name, false);
        return item && item->hasActiveFocus();
    }

    // The dots of the open passcode dialog drawn filled, as the user counts them.
    int filledDots()
    {
        QQuickItem *field = m_h->find(QStringLiteral("passcodeDialogField"));
        // With no passcode field open this stays 0, and a cell that is not found adds nothing.
        int filled = 0;
        for (int i = 0; field && i < PinFieldController::codeLength; ++i) {
            QQuickItem *cell = QuickTestUtils::findItem(field, QStringLiteral("pinCell%1").arg(i));
            // Reads what each cell draws, not the controller's text, so a digit held in the text
            // but not drawn would not count.
            filled += cell && cell->property("cellState").toInt() == PinFieldController::Filled;
        }
        return filled;
    }

    PasscodeDialogState *dialogState(const QString &dialog)
    {
        // Null when the dialog never appears or its dialogState property does not hold a
        // PasscodeDialogState.
        QQuickItem *item = m_h->waitFor(dialog);
        return item ? item->property("dialogState").value<PasscodeDialogState *>() : nullptr;
    }

    QString heldValue(const char *name)
    {
        // Reads the app's own copy from the session, not the backend, so a test can tell whether
        // the app took in what the server now holds.
        const Session &s = AppShell::sessionCubit()->session();
        if (!s.details)
            return QStringLiteral("<none>");
        const std::string key(name);
        // Any name other than twofa_auth and passcode falls through to the user name.
        const std::optional<ParametersModel> &p = key == "twofa_auth" ? s.details->twofaAuth
                                                  : key == "passcode" ? s.details->passcode
                                                                      : s.details->userName;
        return SessionDetails::valueOf(p).value_or(QStringLiteral("<none>"));
    }

    int updatesOf(const char *name)
    {
        int count = 0;
        // Every recorded request counts, refused ones included: a refused toggle still adds one.
        for (const BackendDouble::Request &request : backend().requests()) {
            if (request.operation != QLatin1String("staticUpdateUser"))
                continue;
            const nlohmann::ordered_json body = request.json();
            for (const auto &field : body["staticUpdateUser"]["fields"])
                count += field.value("name", "") == name;
        }
        return count;
    }

    bool onlyDialog(const QString &name)
    {
        // Also fails when an earlier dialog is still stacked underneath, so it proves that one
        // step replaced the other rather than opened on top of it.
        return appRouter()->dialogCount() == 1 && appRouter()->hasDialog(name);
    }

    void waitUntilIdle()
    {
        // Up to 5 s for the loading dialog to close, and only then the store.
        QTRY_COMPARE_WITH_TIMEOUT(appRouter()->hasDialog(QStringLiteral("LoadingDialog")), false, 5000);
        waitForStore();
    }

    // The Send dialog to bob through its summary's "Confirm".
    void sendToBobAndConfirm()
    {
        // Opened straight through the view model instead of through the dashboard's menus.
        SendViewModel::openSendDialog(QStringLiteral("eth"), QStringLiteral("coin"), QStringLiteral("Ethereum"),
                                      TransactionType::send);
        QVERIFY(m_h->waitFor(QStringLiteral("sendPage")));
        QVERIFY(click(QStringLiteral("internalTab")));
        // Each field is clicked before typing, so bob and 0.1 reach the right inputs.
        QVERIFY(typeInto(QStringLiteral("sendUsernameField"), QStringLiteral("bob")));
        QVERIFY(typeInto(QStringLiteral("sendAmountField"), QStringLiteral("0.1")));
        auto *send = AppShell::registeredViewModel<SendViewModel>();
        // Continue is pressed only once the view model's quote status reads 1.
        QTRY_COMPARE_WITH_TIMEOUT(send->quoteStatus(), 1, 5000);
        QVERIFY(click(QStringLiteral("sendContinueButton")));
        // A press counts once the summary has been on show for its presentation delay.
        QTRY_VERIFY_WITH_TIMEOUT(send->confirmReady(), 3000);
        QVERIFY(click(QStringLiteral("summaryConfirmButton")));
    }

    void closeEveryDialog()
    {
        // Dialogs stand above the one page; popping takes the top one.
        while (appRouter()->dialogCount() > 0 && appRouter()->canPop())
            appRouter()->pop();
        QTRY_COMPARE(appRouter()->dialogCount(), 0);
    }

private slots:
    // A new harness for every test function and every data row, so nothing shown or typed carries
    // over.
    void init() { m_h = std::make_unique<DashboardTest::Harness>(); }

    void cleanup()
    {
        // Both values are read before the harness is destroyed, since they come from it.
        const bool clean = m_h->qmlClean();
        const QByteArray report = m_h->qmlReport();
        m_h.reset();
        QVERIFY2(clean, report.constData());
        // Tests that switch the language (the toast rows, the screenshots) leave the next test
        // starting in English with no stored preference.
        PreferenceStore::setString(QStringLiteral("preferred_language"), QString());
        Localization::setCurrentLocale(QStringLiteral("en_US"));
    }

    void theTwoStepSwitchDecidesWhetherASendAsksForThePasscode()
    {
        // A profile that never stored the flag gets "0" once when the section starts.
        QVERIFY(backend().clearProfileValue(kAlice, QStringLiteral("twofa_auth")));
        QVERIFY(m_h->signInToDashboard());
        // Before Settings opens, the session holds no flag at all.
        QCOMPARE(heldValue("twofa_auth"), QStringLiteral("<none>"));
        openSettings();
        // Opening Settings is what writes it: the backend holds "0" within 5 s, and the session's
        // copy follows.
        QTRY_COMPARE_WITH_TIMEOUT(backend().profileValue(kAlice, QStringLiteral("twofa_auth")),
                                  std::optional<QString>(QStringLiteral("0")), 5000);
        QTRY_COMPARE(heldValue("twofa_auth"), QStringLiteral("0"));
        // Exactly one update so far: the flag is written once when the section starts, not on
        // every redraw.
        QCOMPARE(updatesOf("twofa_auth"), 1);
        reveal(QStringLiteral("twoFactorSwitch"));
        QQuickItem *toggle = m_h->waitFor(QStringLiteral("twoFactorSwitch"));
        QVERIFY(!toggle->property("on").toBool());

        // A refused change leaves the switch off, without a message.
        backend().setFault(QStringLiteral("staticUpdateUser"), BackendDouble::Fault::refused, 1);
        QVERIFY(click(QStringLiteral("twoFactorSwitch")));
        // The refused request is recorded all the same, so the count goes from 1 to 2 while the
        // stored value stays "0".
        QTRY_COMPARE_WITH_TIMEOUT(updatesOf("twofa_auth"), 2, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(backend().profileValue(kAlice, QStringLiteral("twofa_auth")),
                                  std::optional<QString>(QStringLiteral("0")), 5000);
        QVERIFY(!toggle->property("on").toBool());
        QVERIFY(m_h->toasts.isEmpty());

        // A tap on the card beside the switch does nothing.
        QVERIFY(click(QStringLiteral("privacyRow0")));
        // No dialog opens; the card is not a second way into the switch.
        QCOMPARE(appRouter()->dialogCount(), 0);

        // This time the update goes through: the switch turns on, and both the backend and the
        // session read "1".
        QVERIFY(click(QStringLiteral("twoFactorSwitch")));
        QTRY_VERIFY_WITH_TIMEOUT(toggle->property("on").toBool(), 5000);
        QCOMPARE(backend().profileValue(kAlice, QStringLiteral("twofa_auth")), QStringLiteral("1"));
        QCOMPARE(heldValue("twofa_auth"), QStringLiteral("1"));

        // With the flag on, the confirmed send stops at a passcode field and no coins go out.
        sendToBobAndConfirm();
        QVERIFY(m_h->waitFor(QStringLiteral("sendPasscodeField")));
        QCOMPARE(backend().requestCount(QStringLiteral("sendCoins")), 0);
        // The send dialogs are closed so the switch can be clicked again.
        closeEveryDialog();

        // With the flag off again, the same send completes without the passcode step and sendCoins
        // goes out exactly once.
        QVERIFY(click(QStringLiteral("twoFactorSwitch")));
        QTRY_VERIFY_WITH_TIMEOUT(!toggle->property("on").toBool(), 5000);
        QCOMPARE(backend().profileValue(kAlice, QStringLiteral("twofa_auth")), QStringLiteral("0"));
        sendToBobAndConfirm();
        QVERIFY(m_h->waitFor(QStringLiteral("summarySuccessful")));
        QVERIFY(!appRouter()->hasDialog(QStringLiteral("CurrentPasscodeSend")));
        QCOMPARE(backend().requestCount(QStringLiteral("sendCoins")), 1);
    }

    void thePasscodeChangesAndTheNextStartOpensWithTheNewOne()
    {
        // Alice's current passcode is 123456, the one typed to get past the first step below.
        QVERIFY(m_h->signInToDashboard());
        openSettings();
        reveal(QStringLiteral("privacyRow1"));
        QVERIFY(click(QStringLiteral("privacyRow1")));
        // Waits for the dialog itself; a null result fails here rather than at the first use.
        PasscodeDialogState *current = dialogState(QStringLiteral("currentPasscodeDialog"));
        QVERIFY(current);
        QCOMPARE(shownText(QStringLiteral("passcodeDialogTitle")), QStringLiteral("Change Passcode"));

        // Wrong: red at once, then empty again with the focus after a second.
        type(QStringLiteral("000000"));
        QTRY_VERIFY_WITH_TIMEOUT(current->wrong(), 3000);
        QVERIFY(m_h->find(QStringLiteral("passcodeDialogMessage")));
        QTRY_VERIFY_WITH_TIMEOUT(!current->wrong(), 3000);
        QCOMPARE(current->passcode()->text(), QString());
        QVERIFY(!m_h->find(QStringLiteral("passcodeDialogMessage")));
        QTRY_VERIFY(hasFocus(QStringLiteral("passcodeDialogFieldInput")));

        // The right passcode replaces the current dialog with the new passcode one.
        type(QStringLiteral("123456"));
        QVERIFY(m_h->waitFor(QStringLiteral("newPasscodeDialog")));
        // Exactly one dialog: the current passcode step has closed rather than stayed underneath.
        QTRY_VERIFY(onlyDialog(QStringLiteral("NewPasscode")));
        type(QStringLiteral("246810"));
        PasscodeDialogState *confirm = dialogState(QStringLiteral("confirmNewPasscodeDialog"));
        QVERIFY(confirm);
        QTRY_VERIFY(onlyDialog(QStringLiteral("ConfirmNewPasscode")));

        // A confirmation one digit off: the message, the digits stay, nothing is sent.
        type(QStringLiteral("246811"));
        QTRY_VERIFY_WITH_TIMEOUT(confirm->messageShown(), 3000);
        QCOMPARE(confirm->passcode()->text(), QStringLiteral("246811"));
        // No staticUpdateUser has carried a passcode yet.
        QCOMPARE(updatesOf("passcode"), 0);
        // The keys still go to the field, so the digit is corrected without a click.
        QTRY_VERIFY(hasFocus(QStringLiteral("passcodeDialogFieldInput")));
        // Removes the last digit; the drawn dots and the text both go to five, 24681.
        m_h->key(Qt::Key_Backspace);
        QTRY_COMPARE(filledDots(), 5);
        QCOMPARE(confirm->passcode()->text(), QStringLiteral("24681"));
        // A click on the field clears the mismatch message while the five digits stay.
        QVERIFY(click(QStringLiteral("passcodeDialogField")));
        QVERIFY(!confirm->messageShown());
        // The sixth digit completes 246810, which matches the new passcode, so the confirmation
        // closes and the update goes out.
        type(QStringLiteral("0"));
        QTRY_VERIFY_WITH_TIMEOUT(!appRouter()->hasDialog(QStringLiteral("ConfirmNewPasscode")), 5000);
        waitForStore();
        // One update only, though the confirmation was typed twice.
        QCOMPARE(updatesOf("passcode"), 1);
        QCOMPARE(backend().profileValue(kAlice, QStringLiteral("passcode")), QStringLiteral("246810"));
        QCOMPARE(heldValue("passcode"), QStringLiteral("246810"));
        QCOMPARE(m_h->toasts, QStringList{"Passcode updated successfully"});
        // The stored secret follows the change too, with the wallet type it is kept under.
        QCOMPARE(storedRecord()->value, QStringLiteral("246810"));
        QCOMPARE(storedRecord()->walletType, QStringLiteral("centralized"));

        // After a restart the lock screen takes the new passcode, so it is read from what was
        // stored, not from the old sign-in.
        QVERIFY(m_h->restartShell());
        QVERIFY(m_h->waitFor(QStringLiteral("lockPasscodeField"), 10000));
        type(QStringLiteral("246810"));
        QVERIFY(m_h->waitFor(QStringLiteral("dashboardPage"), 10000));
    }

    void aProfileWithoutPasscodeCreatesOneAndRefusesAPastedWord()
    {
        QVERIFY(m_h->signInToDashboard());
        // Cleared on the backend and in the session both: without the session update the app would
        // still hold the old passcode and show the change dialog instead.
        QVERIFY(backend().clearProfileValue(kAlice, QStringLiteral("passcode")));
        Session withoutPasscode = AppShell::sessionCubit()->session();
        withoutPasscode.details->passcode = ParametersModel{};
        AppShell::sessionCubit()->onUpdateSession(withoutPasscode);
        openSettings();
        reveal(QStringLiteral("privacyRow1"));
        QVERIFY(click(QStringLiteral("privacyRow1")));
        // A profile without a passcode gets the create dialog, under its own object name and
        // title.
        PasscodeDialogState *create = dialogState(QStringLiteral("passcodeUpdateDialog"));
        QVERIFY(create);
        QCOMPARE(shownText(QStringLiteral("passcodeDialogTitle")), QStringLiteral("Create Passcode"));
        QTRY_VERIFY(hasFocus(QStringLiteral("passcodeDialogFieldInput")));

        // Only six digits can unlock the lock screen: a pasted word is refused.
        QGuiApplication::clipboard()->setText(QStringLiteral("12ab56"));
        // Paste with Ctrl+V while the field has the focus.
        m_h->key(Qt::Key_V, Qt::ControlModifier);
        QTRY_VERIFY(create->passcode()->isErrorShown());
        // The paste is refused whole: not even its leading digits 12 are kept.
        QCOMPARE(create->passcode()->text(), QString());
        // Typed keys are filtered one by one: the digit stays, the letter is dropped.
        type(QStringLiteral("1a"));
        QCOMPARE(create->passcode()->text(), QStringLiteral("1"));

        // These five digits after the 1 make 135790; creation has no confirmation step, so the
        // sixth digit sends it.
        type(QStringLiteral("35790"));
        QTRY_VERIFY_WITH_TIMEOUT(!appRouter()->hasDialog(QStringLiteral("PasscodeUpdate")), 5000);
        waitUntilIdle();
        // One update with the new passcode, held by the backend, the session and the stored secret
        // alike.
        QCOMPARE(updatesOf("passcode"), 1);
        QCOMPARE(backend().profileValue(kAlice, QStringLiteral("passcode")), QStringLiteral("135790"));
        QCOMPARE(heldValue("passcode"), QStringLiteral("135790"));
        QCOMPARE(storedRecord()->value, QStringLiteral("135790"));
        QCOMPARE(m_h->toasts, QStringList{"Passcode added successfully"});
        // No dialog stays open after the toast.
        QCOMPARE(appRouter()->dialogCount(), 0);
    }

    void thePasswordChangesWithTheRulesAndSignsInAfterwards()
    {
        QVERIFY(m_h->signInToDashboard());
        openSettings();
        reveal(QStringLiteral("privacyRow2"));
        QVERIFY(click(QStringLiteral("privacyRow2")));
        QVERIFY(m_h->waitFor(QStringLiteral("currentPasscodeDialog")));
        QCOMPARE(shownText(QStringLiteral("passcodeDialogTitle")), QStringLiteral("Change Password"));
        // The current passcode guards the password change too.
        type(QStringLiteral("123456"));
        QVERIFY(m_h->waitFor(QStringLiteral("changePasswordDialog")));
        QTRY_VERIFY(onlyDialog(QStringLiteral("ChangePassword")));
        // The new password field takes the focus by itself, so the password is typed without a
        // click.
        QTRY_VERIFY(hasFocus(QStringLiteral("changePasswordNewFieldInput")));

        const QString password = QStringLiteral("N3w&Better");
        type(password);
        // The confirmation differs only in its last character.
        QVERIFY(typeInto(QStringLiteral("changePasswordConfirmFieldInput"), QStringLiteral("N3w&Bettex")));
        QVERIFY(click(QStringLiteral("changePasswordContinueButton")));
        // The mismatch is caught in the app: a toast and no staticResetPassword request.
        QTRY_COMPARE(m_h->toasts, QStringList{"password and confirm password are not matched."});
        QCOMPARE(backend().requestCount(QStringLiteral("staticResetPassword")), 0);
        QVERIFY(click(QStringLiteral("changePasswordConfirmFieldInput")));
        // End, then Backspace, replaces the last character x with r, so the two now match.
        m_h->key(Qt::Key_End);
        m_h->key(Qt::Key_Backspace);
        type(QStringLiteral("r"));
        // Return submits the dialog like its Continue button.
        m_h->key(Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!appRouter()->hasDialog(QStringLiteral("ChangePassword")), 5000);
        waitUntilIdle();
        QCOMPARE(m_h->toasts.constLast(), QStringLiteral("Password updated successfully"));
        const nlohmann::ordered_json fields
            = backend().lastRequest(QStringLiteral("staticResetPassword"))->json()["staticResetPassword"]["fields"];
        // The request carries a single field.
        QCOMPARE(int(fields.size()), 1);

        // The dialog opens empty and hidden again, whatever the eye showed before.
        reveal(QStringLiteral("privacyRow2"));
        QVERIFY(click(QStringLiteral("privacyRow2")));
        QVERIFY(m_h->waitFor(QStringLiteral("currentPasscodeDialog")));
        type(QStringLiteral("123456"));
        QVERIFY(m_h->waitFor(QStringLiteral("changePasswordDialog")));
        type(QStringLiteral("shown"));
        QVERIFY(click(QStringLiteral("changePasswordNewEye")));
        QVERIFY(click(QStringLiteral("changePasswordCancelButton")));
        QTRY_COMPARE(appRouter()->dialogCount(), 0);
        // The settings column has not scrolled since the previous click, so the row is clicked
        // without revealing it again.
        QVERIFY(click(QStringLiteral("privacyRow2")));
        QVERIFY(m_h->waitFor(QStringLiteral("currentPasscodeDialog")));
        type(QStringLiteral("123456"));
        QQuickItem *field = m_h->waitFor(QStringLiteral("changePasswordNewFieldInput"));
        QVERIFY(field);
        QCOMPARE(field->property("text").toString(), QString());
        // Echo mode 2 is Qt TextInput's Password mode: the characters are hidden again, though the
        // eye was clicked before Cancel.
        QCOMPARE(field->property("echoMode").toInt(), 2);
        QVERIFY(click(QStringLiteral("changePasswordCancelButton")));

        // Logging out and signing in with the new password proves the backend took it.
        reveal(QStringLiteral("logOutLink"));
        QVERIFY(click(QStringLiteral("logOutLink")));
        QVERIFY(m_h->waitFor(QStringLiteral("loginPage"), 10000));
        QVERIFY(typeInto(QStringLiteral("emailFieldInput"), kAlice));
        QVERIFY(typeInto(QStringLiteral("passwordFieldInput"), password));
        QVERIFY(click(QStringLiteral("signInButton")));
        QVERIFY(m_h->waitFor(QStringLiteral("dashboardPage"), 10000));
    }

    // The toast of two passwords that differ speaks the user's language (the
    // English one is checked in the password change above).
    void theUnmatchedPasswordsToastIsTranslated()
    {
        QVERIFY(m_h->signInToDashboard());
        m_h->setLocale(QStringLiteral("ar_AE"));
        // Opened through the router directly, without the passcode step, since only the toast's
        // language is under test.
        appRouter()->showDialog(SettingsViewModel::changePasswordDialogSource(), {},
                                AppRouter::DialogOptions{QStringLiteral("ChangePassword"), 0.2});
        QVERIFY(m_h->waitFor(QStringLiteral("changePasswordDialog")));
        QTRY_VERIFY(hasFocus(QStringLiteral("changePasswordNewFieldInput")));
        type(QStringLiteral("N3w&Better"));
        QVERIFY(typeInto(QStringLiteral("changePasswordConfirmFieldInput"), QStringLiteral("N3w&Bettex")));
        QVERIFY(click(QStringLiteral("changePasswordContinueButton")));
        // The whole list is compared, so this translated message is the only toast.
        QTRY_COMPARE(m_h->toasts, QStringList{QStringLiteral("كلمة المرور وتأكيدها غير متطابقين.")});
        QCOMPARE(backend().requestCount(QStringLiteral("staticResetPassword")), 0);
        closeEveryDialog();
        // Back to English before cleanup, then the toast must run out before the next test.
        m_h->setLocale(QStringLiteral("en_US"));
        // The toast queue outlives the test: later screenshots wait for none.
        waitForToastsGone();
    }

    // A toast that comes while a settings dialog is open stands clear of the
    // dialog's buttons at the sizes a user keeps the window (the language dialog's
    // "Cancel" at the bottom of its card, the password dialog's Cancel, the
    // close-account dialog's bottom), in every direction of reading.
    void aToastStandsClearOfTheOpenDialog_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("dialog");
        // Nine rows, three locales by three dialogs, tagged dialog first, as in "password ar_AE".
        for (const char *locale : {"en_US", "ru_RU", "ar_AE"}) {
            for (const char *dialog : {"language", "password", "closeAccount"})
                QTest::addRow("%s %s", dialog, locale) << QString::fromLatin1(locale) << QString::fromLatin1(dialog);
        }
    }

    void aToastStandsClearOfTheOpenDialog()
    {
        QFETCH(QString, locale);
        QFETCH(QString, dialog);
        QVERIFY(m_h->signInToDashboard(kAlice, QStringLiteral("123456"), 1280, 720));
        m_h->setLocale(locale);
        openSettings();
        // Toasts left from signing in are gone, so the one toast measured is the one raised in the
        // dialog.
        waitForToastsGone();
        QString cancel;
        if (dialog == QLatin1String("language")) {
            reveal(QStringLiteral("preferenceRow0"));
            QVERIFY(click(QStringLiteral("preferenceRow0")));
            QVERIFY(m_h->waitFor(QStringLiteral("languageDialog")));
            QTRY_VERIFY(faded(window()->contentItem()));
            // A backend's message arriving while the dialog is open.
            Toasts::error(Localization::i18n(QStringLiteral("Something went wrong")));
            cancel = QStringLiteral("dialogCancelButton");
        } else if (dialog == QLatin1String("password")) {
            reveal(QStringLiteral("privacyRow2"));
            QVERIFY(click(QStringLiteral("privacyRow2")));
            QVERIFY(m_h->waitFor(QStringLiteral("currentPasscodeDialog")));
            type(QStringLiteral("123456"));
            QVERIFY(m_h->waitFor(QStringLiteral("changePasswordDialog")));
            QTRY_VERIFY(hasFocus(QStringLiteral("changePasswordNewFieldInput")));
            type(QStringLiteral("N3w&Better"));
            QVERIFY(typeInto(QStringLiteral("changePasswordConfirmFieldInput"), QStringLiteral("N3w&Bettex")));
            // The two passwords differ, so pressing Continue raises the mismatch toast with the
            // dialog still open.
            QVERIFY(click(QStringLiteral("changePasswordContinueButton")));
            cancel = QStringLiteral("changePasswordCancelButton");
        } else {
            reveal(QStringLiteral("closeAccountLink"));
            QVERIFY(click(QStringLiteral("closeAccountLink")));
            QVERIFY(m_h->waitFor(QStringLiteral("closeAccountBottomSheet")));
            QTRY_VERIFY(faded(window()->contentItem()));
            // Agreed without the password: the dialog asks for it in a toast.
            QVERIFY(click(QStringLiteral("closeAccountAgreeButton")));
            cancel = QStringLiteral("closeAccountCancelButton");
        }
        QQuickItem *toast = m_h->find(QStringLiteral("toastBox"), false);
        // Found even when hidden, so a missing toast fails here rather than in the geometry
        // checks.
        QVERIFY(toast);
        // The toast is measured only once it is fully shown.
        QTRY_VERIFY(ToastQueue::instance()->isShowing() && toast->opacity() > 0.99);
        // Both sizes within the 3 s the one toast stays.
        for (const QSize size : {QSize(1280, 720), QSize(800, 700)}) {
            m_h->resize(size.width(), size.height());
            QTRY_COMPARE(window()->size(), size);
            // The window is resized first, then the button is brought into view at the new size
            // before it is measured.
            QVERIFY(m_h->ensureVisible(cancel));
            QQuickItem *button = m_h->find(cancel);
            QVERIFY(button);
            // Both rectangles in window coordinates, so toast and button compare wherever they sit
            // in the item tree.
            const auto inWindow = [](QQuickItem *item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); };
            QTRY_VERIFY2(!inWindow(toast).intersects(inWindow(button)),
                         qPrintable(QStringLiteral("toast %1 over %2").arg(QDebug::toString(inWindow(toast)),
                                                                           QDebug::toString(inWindow(button)))));
            QVERIFY(toast->opacity() > 0.99);
            // The toast stays fully inside the window's height at both sizes.
            QVERIFY(inWindow(toast).bottom() <= size.height() && inWindow(toast).top() >= 0);
            // Named by dialog, locale and size, for example toast-over-closeAccount_ru_RU_800x700.
            m_h->screenshot(QStringLiteral("toast-over-%1_%2_%3x%4").arg(dialog, locale).arg(size.width()).arg(size.height()));
        }
        // Any layout problem reported while the rows ran fails the row, with the report as its
        // message.
        QVERIFY2(m_h->layoutClean(), m_h->layoutReport().constData());
        m_h->setLocale(QStringLiteral("en_US"));
    }

    void closingTheAccountRefusedThenAcceptedThenRecoverable()
    {
        QVERIFY(m_h->signInToDashboard());
        openSettings();
        reveal(QStringLiteral("closeAccountLink"));
        QVERIFY(click(QStringLiteral("closeAccountLink")));
        QVERIFY(m_h->waitFor(QStringLiteral("closeAccountBottomSheet")));
        QVERIFY(click(QStringLiteral("closeAccountAgreeButton")));
        // Agreeing with an empty password gives a toast and sends no deleteMyAccount.
        QTRY_COMPARE(m_h->toasts, QStringList{"Please enter account password"});
        QCOMPARE(backend().requestCount(QStringLiteral("deleteMyAccount")), 0);

        // Refused: the backend's own words, the dialog stays with the password.
        QVERIFY(typeInto(QStringLiteral("closeAccountPasswordFieldInput"), QStringLiteral("nope")));
        QVERIFY(click(QStringLiteral("closeAccountAgreeButton")));
        // The refusal's own toast is the second one.
        QTRY_COMPARE_WITH_TIMEOUT(m_h->toasts.size(), 2, 5000);
        QCOMPARE(m_h->toasts.constLast(), QStringLiteral("Incorrect password"));
        waitUntilIdle();
        // The refused attempt leaves only the bottom sheet open, with the password still in it.
        QVERIFY(onlyDialog(QStringLiteral("CloseAccountBottomSheet")));

        QVERIFY(click(QStringLiteral("closeAccountPasswordFieldInput")));
        // Ctrl+A selects "nope", so the right password typed next replaces it.
        m_h->key(Qt::Key_A, Qt::ControlModifier);
        type(kPassword);
        QVERIFY(click(QStringLiteral("closeAccountAgreeButton")));
        QVERIFY(m_h->waitFor(QStringLiteral("deleteAlertPopup")));
        waitUntilIdle();
        // The first path is skipped; the two dialogs above it stand in this order.
        QCOMPARE(appRouter()->paths().mid(1),
                 (QStringList{"dialog:CloseAccountBottomSheet", "dialog:DeleteAlertPopup"}));
        // The backend marks the account deleted before the user presses OK.
        QCOMPARE(backend().accountStatus(kAlice), QStringLiteral("deleted"));

        QVERIFY(click(QStringLiteral("deleteAlertOkButton")));
        QVERIFY(m_h->waitFor(QStringLiteral("loginPage"), 10000));
        waitForStore();
        // Both the stored cookie and the stored credentials are empty or gone after OK.
        QCOMPARE(storedCookie().value_or(QString()), QString());
        QCOMPARE(storedCredentials().value_or(QString()), QString());
        QCOMPARE(m_h->toasts.constLast(), QStringLiteral("Account deleted successfully"));

        QVERIFY(typeInto(QStringLiteral("emailFieldInput"), kAlice));
        QVERIFY(typeInto(QStringLiteral("passwordFieldInput"), kPassword));
        QVERIFY(click(QStringLiteral("signInButton")));
        // Signing in again to the deleted account offers its recovery rather than the dashboard.
        QVERIFY(m_h->waitFor(QStringLiteral("recoverAccountPopup"), 10000));
    }

    void personalInformationChangesTheUserName()
    {
        QVERIFY(m_h->signInToDashboard());
        QVERIFY(click(QStringLiteral("headerAvatar")));
        QVERIFY(m_h->waitFor(QStringLiteral("personalInformationDialog")));
        QQuickItem *field = m_h->waitFor(QStringLiteral("personalInformationUsernameInput"));
        // The field shows the user name with the .korvalent suffix and cannot be edited here.
        QCOMPARE(field->property("text").toString(), QStringLiteral("alice.korvalent"));
        QVERIFY(field->property("readOnly").toBool());
        QCOMPARE(m_h->find(QStringLiteral("personalInformationInitial"))->property("text").toString(),
                 QStringLiteral("A"));

        QVERIFY(click(QStringLiteral("personalInformationChange")));
        QVERIFY(m_h->waitFor(QStringLiteral("claimUsernameDialog")));
        QTRY_VERIFY(onlyDialog(QStringLiteral("ClaimUsername")));
        // The claim page opens with the current name; its controls are found as a
        // screen reader finds them.
        QQuickItem *name = QuickTestUtils::waitForAccessible(window(), QStringLiteral("Username"),
                                                             QAccessible::EditableText);
        QVERIFY(name);
        // The claim page shows the name without the suffix.
        QCOMPARE(name->property("text").toString(), QStringLiteral("alice"));
        QuickTestUtils::click(window(), name);
        // End, then five Backspaces, removes the five letters of alice.
        m_h->key(Qt::Key_End);
        for (int i = 0; i < 5; ++i)
            m_h->key(Qt::Key_Backspace);
        type(QStringLiteral("zed_user"));
        QVERIFY(QuickTestUtils::waitForAccessible(window(), QStringLiteral("✔ Username available"),
                                                  QAccessible::StaticText));
        QQuickItem *update = QuickTestUtils::findAccessible(window(), QStringLiteral("Update Username"),
                                                            QAccessible::Button);
        QVERIFY(update);
        QuickTestUtils::click(window(), update);
        QTRY_COMPARE_WITH_TIMEOUT(appRouter()->dialogCount(), 0, 5000);
        // The backend holds the new name once the dialog has closed.
        QCOMPARE(backend().profileValue(kAlice, QStringLiteral("user_name")), QStringLiteral("zed_user"));
        // The header's initial follows the new name.
        QTRY_COMPARE(m_h->find(QStringLiteral("headerAvatarInitial"))->property("text").toString(),
                     QStringLiteral("Z"));

        // A new opening shows the new name; the claim's "Cancel" goes back to the page.
        QVERIFY(click(QStringLiteral("headerAvatar")));
        // A new opening reads the new name with its suffix.
        QCOMPARE(m_h->waitFor(QStringLiteral("personalInformationUsernameInput"))->property("text").toString(),
                 QStringLiteral("zed_user.korvalent"));
        QVERIFY(click(QStringLiteral("personalInformationChange")));
        QVERIFY(click(QStringLiteral("claimUsernameCancelButton")));
        // Cancel on the claim page closes it, and no dialog stays open.
        QTRY_COMPARE(appRouter()->dialogCount(), 0);
    }

    void screenshots_data()
    {
        QTest::addColumn<QString>("locale");
        // Each row is one full pass over the screenshots in one language.
        QTest::newRow("en") << "en_US";
        QTest::newRow("ar") << "ar_AE";
        QTest::newRow("ru") << "ru_RU";
    }
    void screenshots()
    {
        QFETCH(QString, locale);
        // The first two letters of the locale tag the pictures: ar_AE gives ar.
        const QString tag = locale.left(2);
        // The language is set before the shell starts: the profile and the stored
        // preference agree, so the lock screen keeps it.
        backend().setProfileValue(kAlice, QStringLiteral("preferred_language"), QStringLiteral("language"), locale);
        PreferenceStore::setString(QStringLiteral("preferred_language"), locale);
        // A larger window than the other tests use, for the pictures.
        QVERIFY(m_h->signInToDashboard(DashboardTest::kAlice, QStringLiteral("123456"), 1440, 1000));
        // The lock screen kept the language set before the shell started.
        QCOMPARE(Localization::currentLocale(), locale);
        openSettings();
        waitForToastsGone();
        reveal(QStringLiteral("privacyWidget"));
        screenshot(QStringLiteral("security-privacy-%1").arg(tag));

        auto *settings = AppShell::registeredViewModel<SettingsViewModel>();
        // Row 1 opened through the view model, as a click on it would.
        settings->choosePrivacyRow(1);
        QVERIFY(m_h->waitFor(QStringLiteral("currentPasscodeDialog")));
        screenshot(QStringLiteral("security-current-passcode-%1").arg(tag));
        PasscodeDialogState *current = dialogState(QStringLiteral("currentPasscodeDialog"));
        type(QStringLiteral("000000"));
        QTRY_VERIFY_WITH_TIMEOUT(current->wrong(), 3000);
        // The filled cells turn red over a short animation, within the second they stay
        // red; the picture waits for it without failing on a slow machine.
        QQuickItem *dot = m_h->waitFor(QStringLiteral("pinCellBox"));
        QVERIFY(dot);
        (void)QTest::qWaitFor([dot] { return dot->property("color").value<QColor>() == QColor(QStringLiteral("#EF4444")); }, 900);
        m_h->screenshot(QStringLiteral("security-current-passcode-wrong-%1").arg(tag));
        QTRY_VERIFY_WITH_TIMEOUT(!current->wrong(), 3000);
        type(QStringLiteral("123456"));
        QVERIFY(m_h->waitFor(QStringLiteral("newPasscodeDialog")));
        // Two digits only, so the picture shows a part-filled field.
        type(QStringLiteral("24"));
        screenshot(QStringLiteral("security-new-passcode-%1").arg(tag));
        // These four digits complete 246810; the confirmation typed next differs in every digit.
        type(QStringLiteral("6810"));
        PasscodeDialogState *confirm = dialogState(QStringLiteral("confirmNewPasscodeDialog"));
        type(QStringLiteral("000000"));
        QTRY_VERIFY_WITH_TIMEOUT(confirm->messageShown(), 3000);
        screenshot(QStringLiteral("security-confirm-passcode-mismatch-%1").arg(tag));
        closeEveryDialog();

        // The returned value is what closes this very dialog below.
        const int create = UpdateBiometricsViewModel::openPasscodeUpdate();
        PasscodeDialogState *creation = dialogState(QStringLiteral("passcodeUpdateDialog"));
        QVERIFY(creation);
        // Set straight on the controller, without the keyboard, to show the refusal of a
        // non-digit.
        creation->passcode()->setText(QStringLiteral("12x"));
        QTRY_VERIFY(creation->passcode()->isErrorShown());
        // The cells' borders turn red over a short animation.
        QQuickItem *cell = m_h->waitFor(QStringLiteral("pinCellBox"));
        QVERIFY(cell);
        QTRY_COMPARE(cell->property("border").value<QObject *>()->property("color").value<QColor>(),
                     QColor(QStringLiteral("#EF4444")));
        screenshot(QStringLiteral("security-create-passcode-refused-%1").arg(tag));
        // Closed by the value returned when it opened, not by popping.
        appRouter()->closeDialog(create);

        appRouter()->showDialog(SettingsViewModel::changePasswordDialogSource(), {},
                                AppRouter::DialogOptions{QStringLiteral("ChangePassword"), 0.2});
        QVERIFY(m_h->waitFor(QStringLiteral("changePasswordDialog")));
        screenshot(QStringLiteral("security-change-password-empty-%1").arg(tag));
        // Typed into the new password field, which takes the focus when the dialog opens.
        type(QStringLiteral("abc1"));
        QVERIFY(click(QStringLiteral("changePasswordContinueButton")));
        screenshot(QStringLiteral("security-change-password-%1").arg(tag));
        closeEveryDialog();

        waitForToastsGone();
        // Opened through the view model; the password is typed into the sheet without a click.
        settings->openCloseAccount();
        QVERIFY(m_h->waitFor(QStringLiteral("closeAccountBottomSheet")));
        type(kPassword);
        screenshot(QStringLiteral("security-close-account-%1").arg(tag));
        // Agreeing really closes the account in this run, so its closing popup can be pictured.
        QVERIFY(click(QStringLiteral("closeAccountAgreeButton")));
        QVERIFY(m_h->waitFor(QStringLiteral("deleteAlertPopup")));
        waitUntilIdle();
        screenshot(QStringLiteral("security-account-closed-%1").arg(tag));
        closeEveryDialog();

        // The personal information dialog opens from the header avatar after the account is
        // closed, as it did before.
        QVERIFY(click(QStringLiteral("headerAvatar")));
        QVERIFY(m_h->waitFor(QStringLiteral("personalInformationDialog")));
        screenshot(QStringLiteral("security-personal-information-%1").arg(tag));
        closeEveryDialog();
        // Any layout problem reported over the whole pass fails the row.
        QVERIFY2(m_h->layoutClean(), m_h->layoutReport().constData());
    }
};

// A plain Qt test main, without an X server of its own.
QTEST_MAIN(TestSecurityFlows)
#include "tst_security_flows.moc"
