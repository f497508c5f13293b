/*
 * Tests the privacy and security view models held by the shell against the backend double. init
 * signs the user in, opens the dashboard and holds a session with a passcode of 123456 and a user
 * name but no two-step value. Tests replace that session through holdSession and read it back
 * through held. Timed behaviour of the passcode fields is stepped with a ManualUiClock, and
 * answers from the double are awaited through each view model's answered signal for up to five
 * seconds. Toasts are recorded in order through an observer that cleanup removes.
 */
#include "../../front_door_fixture.h"
#include "app_shell.h"
#include "utilities/toasts.h"

#include "bloc/session_cubit.h"
#include "presentation/common_widgets/pin_field_controller.h"
#include "presentation/screens/dashboard/passcode/passcode_view_model.h"
#include "presentation/screens/dashboard/passcode/update_biometrics_view_model.h"
#include "presentation/screens/dashboard/personal_information/personal_information_view_model.h"
#include "presentation/screens/dashboard/settings/settings_view_model.h"
#include "presentation/screens/user_validation/passcode_input.h"
#include "utilities/ui_clock.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QStandardPaths>

using namespace FrontDoorTest;
using Json = nlohmann::ordered_json;
Q_DECLARE_METATYPE(Json)

// The view models of the privacy and security settings against the backend
// double: the passcode change and creation, the two-step switch, the password
// change and the closing of the account, and personal information.
class TestSecurityViewModels : public QObject {
    Q_OBJECT

    std::unique_ptr<Backend> m_backend;
    // Each toast's text and kind, in the order shown; cleared in init.
    QList<QPair<QString, int>> m_toasts;

    BackendDouble &backend() { return m_backend->double_; }

    // The held session: the given profile parameters (texts), nothing else.
    static void holdSession(const std::map<std::string, std::string> &parameters, const char *wallet = "Centralized")
    {
        // Every parameter becomes a text entry: passcode 123456 gives details.passcode as
        // {"type":"text","value":"123456"}.
        Json details = Json::object();
        for (const auto &[name, value] : parameters)
            details[name] = Json{{"type", "text"}, {"value", value}};
        // The wallet goes in as the profile; a session that fails to parse fails the test here.
        const std::optional<Session> session = Session::fromJson(Json{{"details", details}, {"profile", wallet}});
        QVERIFY(session);
        // A parameter left out of this call is absent from the held session afterwards, which the
        // tests without a passcode depend on.
        AppShell::sessionCubit()->onUpdateSession(*session);
    }

    static QString held(const char *name)
    {
        const Session &s = AppShell::sessionCubit()->session();
        if (!s.details)
            return QStringLiteral("<none>");
        const SessionDetails &d = *s.details;
        const std::string key(name);
        const std::optional<ParametersModel> &p = key == "twofa_auth" ? d.twofaAuth
                                                  : key == "passcode" ? d.passcode
                                                                      : d.userName;
        return SessionDetails::valueOf(p).value_or(QStringLiteral("<none>"));
    }

    // Texts alone, so comparisons ignore the kind.
    QStringList toastTexts() const
    {
        QStringList out;
        for (const auto &toast : m_toasts)
            out << toast.first;
        return out;
    }

    // Waits until the loading dialog has closed, then for pending store writes, before the test
    // reads the router or stored values.
    void settleLoading()
    {
        QTRY_COMPARE_WITH_TIMEOUT(appRouter()->hasDialog(QStringLiteral("LoadingDialog")), false, 5000);
        waitForStore();
    }

    // One passcode dialog's entry as its state makes it.
    static PinFieldController *entry(QObject *parent)
    {
        // Owned by parent, so it is freed with the owner or the view model.
        auto *controller = new PinFieldController(parent);
        // Applies the same refusal of non-digits that the passcode dialogs use.
        PasscodeInput::refuseNonDigits(controller);
        return controller;
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        resetClientState();
        Localization::setCurrentLocale(QStringLiteral("en_US"));
        m_backend = std::make_unique<Backend>();
        signedInAs(backend(), kAlice, QStringLiteral("123456"));
        appRouter()->replace(AppRouter::DashboardRoute);
        // No twofa_auth is held here; the privacy tests hold their own session before starting the
        // section.
        holdSession({{"passcode", "123456"}, {"user_name", "alice"}});
        m_toasts.clear();
        Toasts::setObserver([this](const QString &m, int kind) { m_toasts.append({m, kind}); });
    }

    void cleanup()
    {
        Toasts::setObserver(nullptr);
        resetClientState();
        m_backend.reset();
    }

    void anEntryTakesSixDigitsAndRefusesAnythingElseWithTheErrorLook_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("errorLook");
        // Digits 0-9 are taken. A change with a letter, a blank or other digits leaves the text as
        // it was and shows the error look, as with "12" then "12a".
        QTest::newRow("digits") << "12" << "123" << "123" << false;
        QTest::newRow("six digits") << "" << "123456" << "123456" << false;
        QTest::newRow("a letter") << "12" << "12a" << "12" << true;
        QTest::newRow("a pasted word") << "" << "abcdef" << "" << true;
        QTest::newRow("pasted digits with blanks") << "1" << "12 345" << "1" << true;
        // Arabic-Indic digits are refused like letters.
        QTest::newRow("arabic-indic digits") << "" << QString::fromUtf8("١٢٣٤٥٦") << "" << true;
    }
    void anEntryTakesSixDigitsAndRefusesAnythingElseWithTheErrorLook()
    {
        QFETCH(QString, before);
        QFETCH(QString, change);
        QFETCH(QString, after);
        QFETCH(bool, errorLook);
        // A stack owner frees the field when the row ends.
        QObject owner;
        PinFieldController *field = entry(&owner);
        // The first text sets the starting state, so the second shows whether a refused change
        // keeps it.
        field->setText(before);
        field->setText(change);
        QCOMPARE(field->text(), after);
        QCOMPARE(field->isErrorShown(), errorLook);
    }

    void thePasteConfirmationIsRefusedToo()
    {
        QObject owner;
        PinFieldController *field = entry(&owner);
        ManualUiClock clock;
        // The manual clock lets the completion delay pass without waiting.
        field->setClock(&clock);
        QSignalSpy completed(field, &PinFieldController::completed);
        // The clipboard holds mixed text: the paste is offered, but confirming it is refused like
        // typing.
        QGuiApplication::clipboard()->setText(QStringLiteral("12ab56"));
        QVERIFY(field->requestPaste());
        field->confirmPaste();
        QCOMPARE(field->text(), QString());
        QVERIFY(field->isErrorShown());
        // Even after the full completion delay there is no completed signal, since nothing was
        // entered.
        clock.advance(PinFieldController::completionDelayMs);
        QCOMPARE(completed.size(), 0);
    }

    void theCurrentPasscodeLeadsOnByType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("next");
        // The type alone picks the next dialog.
        QTest::newRow("passcode") << int(CurrentPasscodeType::passcode) << "NewPasscode";
        QTest::newRow("password") << int(CurrentPasscodeType::password) << "ChangePassword";
    }
    void theCurrentPasscodeLeadsOnByType()
    {
        QFETCH(int, type);
        QFETCH(QString, next);
        auto *vm = AppShell::registeredViewModel<PasscodeViewModel>();
        // Opened as a static call; the returned id is the dialog that checkCurrentPasscode closes.
        const int dialog = PasscodeViewModel::openCurrentPasscode(CurrentPasscodeType(type));
        PinFieldController *field = entry(vm);
        vm->setCurrentPasscodeController(field);
        field->setText(QStringLiteral("123456"));
        // The typed value matches the held passcode 123456, so the dialog closes and the next one
        // opens without any request to the backend.
        vm->checkCurrentPasscode(dialog, CurrentPasscodeType(type));
        QVERIFY(!appRouter()->isOpen(dialog));
        QVERIFY(appRouter()->hasDialog(next));
        QVERIFY(!vm->passcodeError());
        QCOMPARE(backend().requestCount(QStringLiteral("staticUpdateUser")), 0);
    }

    void aWrongCurrentPasscodeIsRedForOneSecondThenEmptied_data()
    {
        QTest::addColumn<QString>("sessionPasscode");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("tapped");
        QTest::newRow("wrong") << "123456" << "654321" << false;
        QTest::newRow("wrong, then a tap") << "123456" << "123457" << true;
        // Here holdSession drops the passcode, so every entry is a miss and the final
        // right-passcode step is skipped.
        QTest::newRow("no passcode in the session") << "" << "123456" << false;
    }
    void aWrongCurrentPasscodeIsRedForOneSecondThenEmptied()
    {
        QFETCH(QString, sessionPasscode);
        QFETCH(QString, typed);
        QFETCH(bool, tapped);
        if (sessionPasscode.isEmpty())
            holdSession({{"user_name", "alice"}});
        auto *vm = AppShell::registeredViewModel<PasscodeViewModel>();
        ManualUiClock clock;
        // Stepped by hand so the test can stop one tick short of errorResetMs.
        vm->setClock(&clock);
        const int dialog = PasscodeViewModel::openCurrentPasscode(CurrentPasscodeType::password);
        PinFieldController *field = entry(vm);
        vm->setCurrentPasscodeController(field);
        QSignalSpy shakes(field, &PinFieldController::shakeRequested);
        QSignalSpy focus(vm, &PasscodeViewModel::currentPasscodeFocusRequested);
        field->setText(typed);
        // A miss keeps the dialog open, marks the error and shakes the field once.
        vm->checkCurrentPasscode(dialog, CurrentPasscodeType::password);
        QVERIFY(appRouter()->isOpen(dialog));
        QVERIFY(vm->passcodeError());
        QCOMPARE(shakes.size(), 1);
        if (tapped) {
            // A tap clears the red look early, but the field is still emptied on schedule.
            vm->currentPasscodeTapped();
            QVERIFY(!vm->passcodeError());
        }
        // At errorResetMs - 1 the typed value stays. One more tick empties the field, clears the
        // error and asks for focus once.
        clock.advance(PasscodeViewModel::errorResetMs - 1);
        QCOMPARE(field->text(), typed);
        QCOMPARE(vm->passcodeError(), !tapped);
        clock.advance(1);
        QCOMPARE(field->text(), QString());
        QVERIFY(!vm->passcodeError());
        QCOMPARE(focus.size(), 1);
        QVERIFY(!appRouter()->hasDialog(QStringLiteral("ChangePassword")));
        // No limit: the right passcode still leads on after any number of misses.
        if (!sessionPasscode.isEmpty()) {
            field->setText(sessionPasscode);
            vm->checkCurrentPasscode(dialog, CurrentPasscodeType::password);
            QVERIFY(appRouter()->hasDialog(QStringLiteral("ChangePassword")));
        }
        // The clock is a local, so it is detached before the function returns.
        vm->setClock(nullptr);
    }

    void closingTheDialogDropsTheResetStillToCome()
    {
        auto *vm = AppShell::registeredViewModel<PasscodeViewModel>();
        ManualUiClock clock;
        vm->setClock(&clock);
        PinFieldController *field = entry(vm);
        vm->setCurrentPasscodeController(field);
        field->setText(QStringLiteral("000000"));
        // The id is not one the test opened; only the error state matters here.
        vm->checkCurrentPasscode(0, CurrentPasscodeType::passcode);
        QVERIFY(vm->passcodeError());
        // Closing clears the error and cancels the pending reset, leaving nothing on the clock.
        vm->currentPasscodeClosed();
        QVERIFY(!vm->passcodeError());
        QCOMPARE(clock.pendingCount(), 0);
        vm->setClock(nullptr);
    }

    void aChangedPasscodeIsConfirmedStoredAndRecorded_data()
    {
        QTest::addColumn<QString>("newPasscode");
        QTest::addColumn<QStringList>("confirmations");
        QTest::addColumn<int>("requests");
        // Each row lists confirmations typed in turn, and requests is how many updates reach the
        // double. Reusing the current passcode is allowed, a mismatch followed by the right value
        // sends once, and two mismatches send nothing.
        QTest::newRow("equal") << "246810" << QStringList{"246810"} << 1;
        QTest::newRow("the current one again") << "123456" << QStringList{"123456"} << 1;
        QTest::newRow("one character off, then mended") << "246810" << QStringList{"246811", "246810"} << 1;
        QTest::newRow("never equal") << "246810" << QStringList{"246811", "000000"} << 0;
    }
    void aChangedPasscodeIsConfirmedStoredAndRecorded()
    {
        QFETCH(QString, newPasscode);
        QFETCH(QStringList, confirmations);
        QFETCH(int, requests);
        auto *vm = AppShell::registeredViewModel<PasscodeViewModel>();
        PinFieldController *fresh = entry(vm);
        vm->setNewPasscodeController(fresh);
        fresh->setText(newPasscode);
        // Entering the new passcode opens the confirmation dialog; the test then shows one itself
        // to get an id it can check.
        vm->newPasscodeEntered(0);
        QVERIFY(appRouter()->hasDialog(QStringLiteral("ConfirmNewPasscode")));
        const int dialog = appRouter()->showDialog(PasscodeViewModel::confirmNewPasscodeSource(), {},
                                                   AppRouter::DialogOptions{QStringLiteral("Confirmation"), 0.2});
        PinFieldController *confirmation = entry(vm);
        vm->setConfirmPasscodeController(confirmation);
        // Tells the view model that the confirmation is on screen before anything is typed.
        vm->confirmationOpened();
        QSignalSpy answered(vm, &PasscodeViewModel::updateAnswered);
        QSignalSpy refocused(confirmation, &PinFieldController::focusRequested);
        int mismatches = 0;
        for (const QString &typed : confirmations) {
            confirmation->setText(typed);
            vm->checkConfirmation(dialog);
            // The flag is set exactly when the typed value differs from the new passcode.
            QCOMPARE(vm->passcodeMismatch(), typed != newPasscode);
            mismatches += typed != newPasscode;
            // The entered characters stay on a mismatch; a tap hides the message.
            QCOMPARE(confirmation->text(), typed);
            // A mismatch gives the field the keyboard back.
            QCOMPARE(refocused.count(), mismatches);
            if (vm->passcodeMismatch()) {
                vm->confirmationTapped();
                QVERIFY(!vm->passcodeMismatch());
            }
        }
        // Success closes the dialog and writes the passcode to the double's profile, the held
        // session and the stored record, with the wallet type stored in lower case.
        if (requests) {
            QVERIFY(answered.wait(5000));
            waitForStore();
            QVERIFY(!appRouter()->isOpen(dialog));
            QCOMPARE(backend().profileValue(kAlice, "passcode"), newPasscode);
            QCOMPARE(held("passcode"), newPasscode);
            QCOMPARE(toastTexts(), QStringList{"Passcode updated successfully"});
            const auto record = storedRecord();
            QVERIFY(record);
            QCOMPARE(record->biometricsType, QStringLiteral("passcode"));
            QCOMPARE(record->value, newPasscode);
            QCOMPARE(record->walletType, QStringLiteral("centralized"));
        } else {
            // With no match the dialog stays open and nothing is sent.
            QVERIFY(appRouter()->isOpen(dialog));
        }
        QCOMPARE(backend().requestCount(QStringLiteral("staticUpdateUser")), requests);
    }

    void theCredentialsRecordIsTheEncodedMapInItsOrder()
    {
        // The record is the base64 of the map as JSON, with keys biometrics_type, value and
        // wallet_type in that order and the wallet lower-cased. Both view models produce the same
        // string.
        const QString stored = PasscodeViewModel::saveCredentials(
            Utils::CredentialsRecord::toMap(QStringLiteral("246810"), QStringLiteral("Centralized")));
        QCOMPARE(Utils::base64DecodeString(stored),
                 QStringLiteral(R"({"biometrics_type":"passcode","value":"246810","wallet_type":"centralized"})"));
        QCOMPARE(UpdateBiometricsViewModel::saveCredentials(
                     Utils::CredentialsRecord::toMap(QStringLiteral("246810"), QStringLiteral("Centralized"))),
                 stored);
        waitForStore();
        // saveCredentials also stores the record, which can be read once the store settles.
        QCOMPARE(storedCredentials(), stored);
    }

    void aRefusedOrFailedUpdateKeepsEverything_data()
    {
        QTest::addColumn<BackendDouble::Fault>("fault");
        QTest::addColumn<QString>("toast");
        // A refusal and a server error share the passcode error, while a missing answer gives the
        // connection message.
        QTest::newRow("refused") << BackendDouble::Fault::refused << "Error updating passcode";
        QTest::newRow("no answer") << BackendDouble::Fault::noAnswer << "Please check your connection and try again.";
        QTest::newRow("server error") << BackendDouble::Fault::http500 << "Error updating passcode";
    }
    void aRefusedOrFailedUpdateKeepsEverything()
    {
        QFETCH(BackendDouble::Fault, fault);
        QFETCH(QString, toast);
        backend().setFault(QStringLiteral("staticUpdateUser"), fault);
        // Taken before both attempts so the record can be checked unchanged afterwards.
        const QString recordBefore = storedCredentials().value_or(QString());

        auto *change = AppShell::registeredViewModel<PasscodeViewModel>();
        // A real dialog gives the update an id whose staying open can be checked.
        const int confirmation = appRouter()->showDialog(PasscodeViewModel::confirmNewPasscodeSource(), {},
                                                         AppRouter::DialogOptions{QStringLiteral("Confirmation"), 0.2});
        QSignalSpy changeAnswered(change, &PasscodeViewModel::updateAnswered);
        // Called directly with a valid passcode, skipping the entry fields.
        change->updatePasscode(confirmation, QStringLiteral("246810"));
        QVERIFY(changeAnswered.wait(5000));
        QVERIFY(appRouter()->isOpen(confirmation));

        auto *create = AppShell::registeredViewModel<UpdateBiometricsViewModel>();
        // The creation path runs through UpdateBiometricsViewModel with its own dialog.
        const int creation = UpdateBiometricsViewModel::openPasscodeUpdate();
        QSignalSpy createAnswered(create, &UpdateBiometricsViewModel::updateAnswered);
        create->updatePasscode(creation, QStringLiteral("246810"));
        QVERIFY(createAnswered.wait(5000));
        settleLoading();
        QVERIFY(appRouter()->isOpen(creation));

        // Each path shows one toast, and both have the same text.
        QCOMPARE(toastTexts(), (QStringList{toast, toast}));
        // The held session, the stored record and the double's profile all keep 123456.
        QCOMPARE(held("passcode"), QStringLiteral("123456"));
        QCOMPARE(storedCredentials().value_or(QString()), recordBefore);
        QCOMPARE(backend().profileValue(kAlice, "passcode"), QStringLiteral("123456"));
    }

    void aCreatedPasscodeIsStoredAtOnceAndClosesItsDialog()
    {
        // No passcode is held, so this is the creation path.
        holdSession({{"user_name", "alice"}});
        auto *create = AppShell::registeredViewModel<UpdateBiometricsViewModel>();
        const int dialog = UpdateBiometricsViewModel::openPasscodeUpdate();
        QSignalSpy answered(create, &UpdateBiometricsViewModel::updateAnswered);
        // Only six digits ever go out.
        create->updatePasscode(dialog, QStringLiteral("12345a"));
        // The value with a letter sends nothing, and with no answer there is nothing to wait for.
        QCOMPARE(backend().requestCount(QStringLiteral("staticUpdateUser")), 0);
        create->updatePasscode(dialog, QStringLiteral("135790"));
        QVERIFY(answered.wait(5000));
        settleLoading();
        // Success closes the dialog and stores 135790 everywhere at once, with no confirmation
        // step.
        QVERIFY(!appRouter()->isOpen(dialog));
        QCOMPARE(toastTexts(), QStringList{"Passcode added successfully"});
        QCOMPARE(backend().profileValue(kAlice, "passcode"), QStringLiteral("135790"));
        QCOMPARE(held("passcode"), QStringLiteral("135790"));
        QCOMPARE(storedRecord()->value, QStringLiteral("135790"));
    }

    void thePrivacySectionStartsFromTheSession_data()
    {
        QTest::addColumn<QString>("twofa");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("requests");
        // A missing twofa_auth makes startPrivacy store 0 with one request, and 1 and 0 show as
        // they are. Any other value shows "null" and sends nothing.
        QTest::newRow("no value: stores 0") << "" << "0" << 1;
        QTest::newRow("on") << "1" << "1" << 0;
        QTest::newRow("off") << "0" << "0" << 0;
        QTest::newRow("odd value: unchanged") << "yes" << "null" << 0;
    }
    void thePrivacySectionStartsFromTheSession()
    {
        QFETCH(QString, twofa);
        QFETCH(QString, shown);
        QFETCH(int, requests);
        if (twofa.isEmpty())
            holdSession({{"passcode", "123456"}});
        else
            holdSession({{"passcode", "123456"}, {"twofa_auth", twofa.toStdString()}});
        SettingsViewModel *vm = AppShell::registeredViewModel<SettingsViewModel>();
        QSignalSpy answered(vm, &SettingsViewModel::twoFactorAnswered);
        vm->startPrivacy();
        // Only a request gives an answer to wait for.
        if (requests)
            QVERIFY(answered.wait(5000));
        QCOMPARE(vm->twoFactorSwitch(), shown);
        QCOMPARE(backend().requestCount(QStringLiteral("staticUpdateUser")), requests);
        if (requests) {
            QCOMPARE(backend().profileValue(kAlice, "twofa_auth"), QStringLiteral("0"));
            QCOMPARE(held("twofa_auth"), QStringLiteral("0"));
        }
    }

    void theTwoStepSwitchMovesOnlyOnSuccess_data()
    {
        QTest::addColumn<BackendDouble::Fault>("fault");
        QTest::addColumn<bool>("moves");
        QTest::newRow("accepted") << BackendDouble::Fault::none << true;
        QTest::newRow("refused") << BackendDouble::Fault::refused << false;
        QTest::newRow("no answer") << BackendDouble::Fault::noAnswer << false;
    }
    void theTwoStepSwitchMovesOnlyOnSuccess()
    {
        QFETCH(BackendDouble::Fault, fault);
        QFETCH(bool, moves);
        holdSession({{"passcode", "123456"}, {"twofa_auth", "0"}});
        SettingsViewModel *vm = AppShell::registeredViewModel<SettingsViewModel>();
        vm->startPrivacy();
        // The fault is set after startPrivacy, which sends nothing while twofa_auth is 0, so it
        // hits only the switch.
        backend().setFault(QStringLiteral("staticUpdateUser"), fault);
        QSignalSpy answered(vm, &SettingsViewModel::twoFactorAnswered);
        vm->enableDisable2FaAuth(1);
        // The switch shows the cell, which waits for the answer.
        QVERIFY(!vm->twoFactorOn());
        QVERIFY(answered.wait(5000));
        // The switch and the held value turn on only when the double accepts. A failure leaves
        // both at 0 and shows no toast.
        QCOMPARE(vm->twoFactorOn(), moves);
        QCOMPARE(held("twofa_auth"), moves ? QStringLiteral("1") : QStringLiteral("0"));
        QVERIFY(m_toasts.isEmpty());
        const Json sent = backend().lastRequest(QStringLiteral("staticUpdateUser"))->json();
        // The fields object is keyed by an id, and its first entry repeats that id and carries the
        // privacy field. It is compared as dumped text, so key order counts too.
        const Json field = sent["staticUpdateUser"]["fields"].begin().value();
        QCOMPARE(QString::fromStdString(field.dump()), QStringLiteral(R"({"id":")")
                     + QString::fromStdString(sent["staticUpdateUser"]["fields"].begin().key())
                     + QStringLiteral(R"(","type":"privacy","name":"twofa_auth","value":"1"})"));
    }

    void thePasscodeRowOpensByTheSessionOfTheSectionsStart_data()
    {
        QTest::addColumn<bool>("hasPasscode");
        QTest::addColumn<QString>("dialog");
        // With a passcode held, the row opens the current-passcode check; without one, it opens
        // the creation dialog.
        QTest::newRow("with a passcode") << true << "CurrentPasscode";
        QTest::newRow("without one") << false << "PasscodeUpdate";
    }
    void thePasscodeRowOpensByTheSessionOfTheSectionsStart()
    {
        QFETCH(bool, hasPasscode);
        QFETCH(QString, dialog);
        if (hasPasscode)
            holdSession({{"passcode", "123456"}, {"twofa_auth", "0"}});
        else
            holdSession({{"twofa_auth", "0"}});
        SettingsViewModel *vm = AppShell::registeredViewModel<SettingsViewModel>();
        // The session held at this moment decides which dialog the passcode row opens.
        vm->startPrivacy();
        // A later session does not change the choice until the section starts again.
        holdSession(hasPasscode ? std::map<std::string, std::string>{{"twofa_auth", "0"}}
                                : std::map<std::string, std::string>{{"passcode", "1"}, {"twofa_auth", "0"}});
        // Row 1 opens that dialog and returns a positive id, row 0 returns 0 and row 2 returns a
        // positive id.
        QVERIFY(vm->choosePrivacyRow(1) > 0);
        QVERIFY(appRouter()->hasDialog(dialog));
        QCOMPARE(vm->choosePrivacyRow(0), 0);
        QVERIFY(vm->choosePrivacyRow(2) > 0);
    }

    void continueChangesThePasswordOnlyWhenEveryRuleHoldsAndBothAgree_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QStringList>("rules");
        QTest::addColumn<QStringList>("toasts");
        QTest::addColumn<bool>("sent");
        // Each rule's entry is "true" when the rule holds, or the rule's index as text when it
        // fails. "Ab1!" fails only rule 0, and "Abcdefg1 " only rule 1, since a space is no
        // special character.
        QTest::newRow("both empty") << "" << "" << QStringList{"0", "1", "2", "3"} << QStringList{} << false;
        QTest::newRow("too short") << "Ab1!" << "Ab1!" << QStringList{"0", "true", "true", "true"} << QStringList{}
                                   << false;
        // All rules hold but the two entries differ, so a toast shows and nothing is sent.
        QTest::newRow("all rules, differing") << "N3w&Better" << "N3w&Bettex"
                                              << QStringList{"true", "true", "true", "true"}
                                              << QStringList{"password and confirm password are not matched."}
                                              << false;
        QTest::newRow("a space is no special character") << "Abcdefg1 " << "Abcdefg1 "
                                                         << QStringList{"true", "1", "true", "true"} << QStringList{}
                                                         << false;
        // Eight characters are enough, and a full-width exclamation mark counts as special.
        QTest::newRow("exactly eight, full-width mark") << QString::fromUtf8("Abcdef1！") << QString::fromUtf8("Abcdef1！")
                                                        << QStringList{"true", "true", "true", "true"}
                                                        << QStringList{"Password updated successfully"} << true;
    }
    void continueChangesThePasswordOnlyWhenEveryRuleHoldsAndBothAgree()
    {
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(QStringList, rules);
        QFETCH(QStringList, toasts);
        QFETCH(bool, sent);
        SettingsViewModel *vm = AppShell::registeredViewModel<SettingsViewModel>();
        const int dialog = appRouter()->showDialog(SettingsViewModel::changePasswordDialogSource(), {},
                                                   AppRouter::DialogOptions{QStringLiteral("ChangePassword"), 0.2});
        // Opening resets the form, so each row starts from empty fields.
        vm->changePasswordOpened(dialog);
        vm->passwordEdited(password);
        vm->confirmPasswordEdited(confirmation);
        QSignalSpy answered(vm, &SettingsViewModel::changePasswordAnswered);
        vm->continueChangePassword();
        QCOMPARE(vm->changePasswordForm()->passwordRules(), rules);
        if (sent) {
            QVERIFY(answered.wait(5000));
            settleLoading();
            QVERIFY(!appRouter()->isOpen(dialog));
            const Json body = backend().lastRequest(QStringLiteral("staticResetPassword"))->json();
            const Json &fields = body["staticResetPassword"]["fields"];
            // The new password alone.
            QCOMPARE(int(fields.size()), 1);
            QCOMPARE(QString::fromStdString(fields.begin().value()["value"].get<std::string>()), password);
            QCOMPARE(QString::fromStdString(fields.begin().value()["type"].get<std::string>()),
                     QStringLiteral("password"));
        } else {
            // Every unsent row marks the confirmation field in error and keeps the dialog open,
            // even when only the rules fail.
            QVERIFY(vm->changePasswordForm()->confirmPasswordError());
            QVERIFY(appRouter()->isOpen(dialog));
        }
        // At most one reset request is made, and only for the row that is sent.
        QCOMPARE(backend().requestCount(QStringLiteral("staticResetPassword")), sent ? 1 : 0);
        QCOMPARE(toastTexts(), toasts);
    }

    void aRefusedPasswordChangeShowsTheBackendsWords_data()
    {
        QTest::addColumn<BackendDouble::Fault>("fault");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("toast");
        // No fault is set: the double itself refuses the current password with its own message,
        // which is shown as given.
        QTest::newRow("the same password") << BackendDouble::Fault::none << kPassword
                                           << "The new password must differ from the current one";
        // A refusal shows the double's text, not a fixed one.
        QTest::newRow("refused") << BackendDouble::Fault::refused << "N3w&Better" << "Request refused";
        QTest::newRow("no answer") << BackendDouble::Fault::noAnswer << "N3w&Better"
                                   << "Please check your connection and try again.";
    }
    void aRefusedPasswordChangeShowsTheBackendsWords()
    {
        QFETCH(BackendDouble::Fault, fault);
        QFETCH(QString, password);
        QFETCH(QString, toast);
        backend().setFault(QStringLiteral("staticResetPassword"), fault);
        SettingsViewModel *vm = AppShell::registeredViewModel<SettingsViewModel>();
        const int dialog = appRouter()->showDialog(SettingsViewModel::changePasswordDialogSource(), {},
                                                   AppRouter::DialogOptions{QStringLiteral("ChangePassword"), 0.2});
        vm->changePasswordOpened(dialog);
        vm->passwordEdited(password);
        vm->confirmPasswordEdited(password);
        QSignalSpy answered(vm, &SettingsViewModel::changePasswordAnswered);
        vm->continueChangePassword();
        QVERIFY(answered.wait(5000));
        settleLoading();
        QVERIFY(appRouter()->isOpen(dialog));
        QCOMPARE(toastTexts(), QStringList{toast});
        // The toast is of the error kind.
        QCOMPARE(m_toasts.constFirst().second, int(ToastKind::error));
    }

    void theChangePasswordDialogOpensEmptyAndHiddenEveryTime()
    {
        SettingsViewModel *vm = AppShell::registeredViewModel<SettingsViewModel>();
        PasswordForm *form = vm->changePasswordForm();
        // The second opening must undo everything the first left behind: shown passwords, texts,
        // the error and the judged rules.
        vm->changePasswordOpened(1);
        vm->passwordEdited(QStringLiteral("N3w&Better"));
        vm->confirmPasswordEdited(QStringLiteral("other"));
        form->togglePasswordObscure();
        form->toggleConfirmPasswordObscure();
        vm->continueChangePassword();
        vm->changePasswordOpened(2);
        QVERIFY(form->passwordObscure());
        QVERIFY(form->confirmPasswordObscure());
        QVERIFY(!form->confirmPasswordError());
        QCOMPARE(form->password(), QString());
        QCOMPARE(form->confirmPassword(), QString());
        // Not judged yet: four absent states.
        QCOMPARE(form->passwordRules(), QStringList(4, QString()));
    }

    void closingTheAccount_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<Json>("patch");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("accepted");
        // An empty password is stopped before any request; otherwise the answer decides. A plain
        // wrong password shows "Incorrect password", an empty error falls back to msg, and neither
        // gives the general message; only acceptance opens the alert popup and deletes the
        // account.
        QTest::newRow("empty") << "" << Json() << "Please enter account password" << false;
        QTest::newRow("wrong: the error") << "nope" << Json() << "Incorrect password" << false;
        QTest::newRow("refused with a message only")
            << "nope" << Json{{"error", ""}, {"msg", "Closing is paused"}} << "Closing is paused" << false;
        QTest::newRow("refused with neither")
            << "nope" << Json{{"error", nullptr}, {"msg", nullptr}} << "Something went wrong" << false;
        QTest::newRow("accepted") << kPassword << Json() << "" << true;
    }
    void closingTheAccount()
    {
        QFETCH(QString, password);
        QFETCH(Json, patch);
        QFETCH(QString, toast);
        QFETCH(bool, accepted);
        // A null patch leaves the double's answer as it is.
        if (!patch.is_null())
            backend().setAnswerPatch(QStringLiteral("deleteMyAccount"), patch);
        SettingsViewModel *vm = AppShell::registeredViewModel<SettingsViewModel>();
        const int sheet = vm->openCloseAccount();
        vm->closeAccountOpened(sheet);
        vm->deletePasswordEdited(password);
        QSignalSpy answered(vm, &SettingsViewModel::deleteAccountAnswered);
        vm->agreeToCloseAccount();
        // An empty password sends nothing, so there is no answer to wait for.
        if (!password.isEmpty())
            QVERIFY(answered.wait(5000));
        settleLoading();
        QCOMPARE(backend().requestCount(QStringLiteral("deleteMyAccount")), password.isEmpty() ? 0 : 1);
        // The sheet stays open in every row, accepted or not.
        QVERIFY(appRouter()->isOpen(sheet));
        QCOMPARE(appRouter()->hasDialog(QStringLiteral("DeleteAlertPopup")), accepted);
        QCOMPARE(toastTexts(), toast.isEmpty() ? QStringList{} : QStringList{toast});
        QCOMPARE(backend().accountStatus(kAlice), accepted ? QStringLiteral("deleted") : QStringLiteral("enabled"));
    }

    void okSignsOutAndEmptiesWhatIsStored()
    {
        SettingsViewModel *vm = AppShell::registeredViewModel<SettingsViewModel>();
        const int popup = appRouter()->showDialog(SettingsViewModel::deleteAlertPopupSource(), {},
                                                  AppRouter::DialogOptions{QStringLiteral("DeleteAlertPopup"), 0.54});
        // OK signs out to the auth route, clears the stored cookie and credentials, and shows one
        // success toast.
        vm->confirmAccountClosed(popup);
        waitForStore();
        // Retried until the route list matches, within QTRY's default timeout.
        QTRY_COMPARE(appRouter()->paths(), QStringList{"/auth-route"});
        QCOMPARE(storedCookie().value_or(QString()), QString());
        QCOMPARE(storedCredentials().value_or(QString()), QString());
        QCOMPARE(toastTexts(), QStringList{"Account deleted successfully"});
    }

    void theCloseAccountFieldOpensEmptyAndHidden()
    {
        SettingsViewModel *vm = AppShell::registeredViewModel<SettingsViewModel>();
        vm->closeAccountOpened(1);
        vm->deletePasswordEdited(QStringLiteral("typed"));
        vm->toggleShowDeletePassword();
        QVERIFY(vm->showDeletePassword());
        QCOMPARE(vm->deletePasswordIcon(), QUrl(QStringLiteral("qrc:/assets/images/eye_icon.png")));
        // Reopening hides the password again and clears what was typed, so agreeing asks for a
        // password.
        vm->closeAccountOpened(2);
        QVERIFY(!vm->showDeletePassword());
        QCOMPARE(vm->deletePasswordIcon(), QUrl(QStringLiteral("qrc:/assets/images/eye_closed_icon.png")));
        vm->agreeToCloseAccount();
        QCOMPARE(toastTexts(), QStringList{"Please enter account password"});
    }

    void personalInformationShowsTheHeldUserName_data()
    {
        QTest::addColumn<QString>("userName");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("initial");
        // The field shows the name with a fixed suffix, and the initial is its first character
        // upper-cased. A symbol stays as it is, and no name gives empty texts.
        QTest::newRow("lower-case") << "alice" << "alice.korvalent" << "A";
        QTest::newRow("none") << "" << "" << "";
        QTest::newRow("a symbol first") << "_bob" << "_bob.korvalent" << "_";
    }
    void personalInformationShowsTheHeldUserName()
    {
        QFETCH(QString, userName);
        QFETCH(QString, field);
        QFETCH(QString, initial);
        if (userName.isEmpty())
            holdSession({{"passcode", "123456"}});
        else
            holdSession({{"user_name", userName.toStdString()}});
        // Made after this row's session is held.
        PersonalInformationViewModel info;
        QCOMPARE(info.usernameController(), field);
        QCOMPARE(info.initial(), initial);
    }

    void personalInformationCardWidths_data()
    {
        QTest::addColumn<qreal>("windowWidth");
        QTest::addColumn<qreal>("cardWidth");
        // Windows 1366 wide and wider get 544-wide cards; anything narrower, down to 800, gets
        // 450.
        QTest::newRow("desktop") << 1366.0 << 544.0;
        QTest::newRow("below desktop") << 1365.0 << 450.0;
        QTest::newRow("minimum") << 800.0 << 450.0;
    }
    void personalInformationCardWidths()
    {
        QFETCH(qreal, windowWidth);
        QFETCH(qreal, cardWidth);
        QCOMPARE(PersonalInformationViewModel::cardWidthFor(windowWidth), cardWidth);
    }

    void changeClosesPersonalInformationAndOpensTheClaim()
    {
        PersonalInformationViewModel info;
        // Any source will do here: change closes the given id, opens the claim dialog and returns
        // a positive id.
        const int dialog = appRouter()->showDialog(QUrl(QStringLiteral("qrc:/x.qml")), {},
                                                   AppRouter::DialogOptions{QStringLiteral("PersonalInformation"), 0.2});
        QVERIFY(info.change(dialog) > 0);
        QVERIFY(!appRouter()->isOpen(dialog));
        QVERIFY(appRouter()->hasDialog(QStringLiteral("ClaimUsername")));
    }
};

// QTEST_MAIN builds a GUI application here, which the clipboard test needs.
QTEST_MAIN(TestSecurityViewModels)
#include "tst_security_view_models.moc"
