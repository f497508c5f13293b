/*
 * Drives the application's real shell and auth screens, in a QQmlApplicationEngine, against a
 * local BackendDouble: clicks and keys take it through sign-up, passcode creation, username claim
 * and password reset. init() builds a fresh backend, connectivity fake, MyApp and engine for every
 * test row, and cleanup() tears them down. cleanup() then fails the row if any QML warning was
 * logged or any screenshot from shoot() showed layout faults. The helpers share m_window and wait
 * for the router's LoadingDialog to close and for page slots to settle before acting, so each step
 * works on a screen at rest.
 */
#include "backend_double.h"
#include "bloc/lang_cubit.h"
#include "bloc/session_cubit.h"
#include "core/service_locator.h"
#include "data/repositories/repository.h"
#include "fake_connectivity.h"
#include "layout_check.h"
#include "lang/localization.h"
#include "my_app.h"
#include "presentation/common_widgets/pin_field_controller.h"
#include "presentation/routes/app_router.h"
#include "presentation/screens/auth/page_controller.h"
#include "presentation/screens/dashboard/claim_username/username_claim_view_model.h"
#include "qml_warning_guard.h"
#include "quick_test_utils.h"
#include "stored_secrets.h"
#include "utilities/credentials.h"
#include "utilities/secure_storage.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <memory>
#include <QtQml/qqmlextensionplugin.h>

// Pulls the statically linked QML module's registration into this executable so the engine started
// in init() can resolve its imports.
Q_IMPORT_QML_PLUGIN(KorvalentPlugin)

using QuickTestUtils::findItem;
using QuickTestUtils::waitForItem;

namespace {
// The password each flow sets and then signs in with at the end; typed into both the new and the
// confirm fields.
const QString kNewPassword = QStringLiteral("N3w-Passw0rd!");
// Six digits, typed as the created passcode and later compared with the backend profile and with
// StoredSecrets; "000000" serves as the deliberate mismatch on the repeat page.
const QString kPasscode = QStringLiteral("482915");
// Used only by the keyboard reset, so that the reset sets a password different from the one its
// own sign-up created.
const QString kPassword2 = QStringLiteral("An0ther-Passw0rd!");
} // namespace

// Sign-up through every page and a password reset, each against the backend
// double through the real shell and screens, each ending with a fresh sign-in.
class TestSignUpFlow : public QObject {
    Q_OBJECT

    BackendDouble *m_backend = nullptr;
    // Handed to MyApp through the options in init(); owned by the test and deleted in cleanup()
    // after the app.
    FakeConnectivity *m_connectivity = nullptr;
    // Created per row in init() and deleted in cleanup() after the engine and before the
    // connectivity fake and backend.
    MyApp *m_app = nullptr;
    QQmlApplicationEngine *m_engine = nullptr;
    // The root window returned by MyApp::start; every helper searches for items and sends keys
    // through it.
    QQuickWindow *m_window = nullptr;
    // Filled by shoot() and judged only in cleanup(), so a layout fault never stops a flow midway
    // and all of a row's faults are reported together.
    QStringList m_layoutFaults;
    // Created first in init() so it sees warnings from the app's start; cleanup() reads its
    // verdict only after the engine and app are deleted.
    std::unique_ptr<QmlWarningGuard> m_qmlWarnings;

    // True once the router shows no LoadingDialog, waiting up to 5 s; clicks and screenshots wait
    // for this before they act.
    bool idle()
    {
        return QTest::qWaitFor([] { return !appRouter()->hasDialog(QStringLiteral("LoadingDialog")); }, 5000);
    }

    QQuickItem *page(const QString &name)
    {
        // The page that has arrived: in view, with its pager at rest.
        QQuickItem *item = waitForItem(m_window, name, 8000);
        // Returns null if the item does not appear within 8 s. Otherwise it also waits up to 5 s
        // for the parent slot's x to come within half a pixel of 0, but ignores that wait's
        // result, so a slow slide still hands back the item.
        if (item) {
            QQuickItem *slot = item->parentItem();
            (void)QTest::qWaitFor([slot] { return qAbs(slot->x()) < 0.5; }, 5000);
        }
        return item;
    }

    // Clicks the field, sends End, then one Backspace per count; in the sign-up flow count 3
    // removes exactly the "123" typed before.
    void erase(const QString &field, int count)
    {
        clickOn(field);
        // A click leaves the caret where it lands; right to left that is before the text.
        QTest::keyClick(m_window, Qt::Key_End);
        for (int i = 0; i < count; ++i)
            QTest::keyClick(m_window, Qt::Key_Backspace);
    }

    // A failing QVERIFY here returns only from this helper; the calling test goes on and fails at
    // its next check, with this failure already recorded.
    void clickOn(const QString &name)
    {
        QQuickItem *item = waitForItem(m_window, name);
        QVERIFY2(item, qPrintable(name));
        QVERIFY(idle());
        QuickTestUtils::click(m_window, item);
    }

    // The click, not a focus call, decides where the text goes, so the caret rules noted in
    // erase() apply here too.
    void typeInto(const QString &name, const QString &text)
    {
        clickOn(name);
        QuickTestUtils::typeText(m_window, text);
    }

    // Waits for idle plus 50 ms, then saves a screenshot named from step, locale and size, e.g.
    // signup_0_email_en_US_1280x720, and queues each fault LayoutCheck finds with that name.
    void shoot(const QString &name)
    {
        QVERIFY(idle());
        QTest::qWait(50);
        const QString shot = QStringLiteral("%1_%2_%3x%4")
                                 .arg(name, Localization::currentLocale())
                                 .arg(m_window->width())
                                 .arg(m_window->height());
        const QImage picture(QuickTestUtils::saveScreenshot(m_window, shot));
        // Content past its frame, controls over one another, unreadable text: judged in cleanup().
        for (const QString &fault : LayoutCheck::faults(m_window, picture))
            m_layoutFaults << shot + QStringLiteral(": ") + fault;
    }

    // Presses the key (Tab or Shift+Tab) until the named control has the keyboard
    // focus; the walk is bounded, and every stop on the way is a field or a button.
    bool walkTo(const QString &name, Qt::Key key)
    {
        // At most 16 presses. Focus is checked before each press, so a control that already has
        // focus returns true with no key sent. An unnamed focused item counts when its parent
        // carries the name.
        for (int i = 0; i < 16; ++i) {
            QQuickItem *focused = m_window->activeFocusItem();
            if (focused && (focused->objectName() == name || (focused->parentItem() && focused->objectName().isEmpty()
                                                              && focused->parentItem()->objectName() == name)))
                return true;
            QTest::keyClick(m_window, key);
            QTest::qWait(10);
        }
        // Logs the item that holds focus after the last press, so a failed walk shows where the
        // round ended.
        qWarning() << "focus never reached" << name << "; it is on" << m_window->activeFocusItem();
        return false;
    }

    // The window at this size with the sign-in card laid out for it.
    void resizeTo(const QSize &size)
    {
        // QTRY waits for the resize to take effect; then the sign-up tab's right edge, mapped to
        // the scene, must lie inside the new width, which shows the card has been laid out for it.
        m_window->resize(size);
        QTRY_COMPARE(m_window->size(), size);
        QQuickItem *tab = waitForItem(m_window, QStringLiteral("signUpTab"));
        QVERIFY(tab);
        QTRY_VERIFY(tab->mapToScene(QPointF(tab->width(), 0)).x() <= size.width());
    }

    // Unlike walkTo, only the exact object name counts, never a parent; waits up to 3 s.
    bool hasFocus(const QString &name)
    {
        return QTest::qWaitFor([&] {
            QQuickItem *focused = m_window->activeFocusItem();
            return focused && focused->objectName() == name;
        }, 3000);
    }

    // The dots of a passcode field drawn filled, as the user counts them.
    int filledDots(const QString &field)
    {
        // Checks cells pinCell0 through pinCell(codeLength-1) inside the field. A missing cell
        // counts as not filled and a missing field gives 0; each comparison's bool adds 1 or 0.
        QQuickItem *item = waitForItem(m_window, field);
        int filled = 0;
        for (int i = 0; item && i < PinFieldController::codeLength; ++i) {
            QQuickItem *cell = findItem(item, QStringLiteral("pinCell%1").arg(i));
            filled += cell && cell->property("cellState").toInt() == PinFieldController::Filled;
        }
        return filled;
    }

    // A repeat that did not match: the message, the digits still there and the keys
    // still going to the field, so they are erased and typed again without a click.
    void retypeAfterMismatch(const QString &field, const QString &passcode)
    {
        // The hidden input must still hold exactly codeLength characters after the mismatch, so
        // the wrong digits were kept rather than cleared.
        QVERIFY(waitForItem(m_window, QStringLiteral("passcodeMismatchText")));
        QQuickItem *input = findItem(m_window, field + QStringLiteral("Input"), false);
        QVERIFY(input);
        QCOMPARE(input->property("text").toString().size(), PinFieldController::codeLength);
        QTRY_VERIFY(hasFocus(field + QStringLiteral("Input")));
        // Each Backspace must remove exactly one dot, checked after every key from codeLength-1
        // down to 0, so a key that deleted two or none is caught at once.
        for (int left = PinFieldController::codeLength - 1; left >= 0; --left) {
            QTest::keyClick(m_window, Qt::Key_Backspace);
            QTRY_COMPARE(filledDots(field), left);
        }
        // Five digits, then a check that five dots show, so the test sees the field one short of
        // full before the sixth digit completes the code.
        QuickTestUtils::typeText(m_window, passcode.left(5));
        QTRY_COMPARE(filledDots(field), 5);
        QuickTestUtils::typeText(m_window, passcode.right(1));
    }

    // Requires the login page; after the sign-in button, the router's current path must become the
    // dashboard route within 8 s.
    void signIn(const QString &email, const QString &password)
    {
        QVERIFY(page(QStringLiteral("loginPage")));
        typeInto(QStringLiteral("emailFieldInput"), email);
        typeInto(QStringLiteral("passwordFieldInput"), password);
        clickOn(QStringLiteral("signInButton"));
        QTRY_COMPARE_WITH_TIMEOUT(appRouter()->currentPath(), QStringLiteral("/dashboard-route"), 8000);
    }

    // What signing out does until the settings page comes: the backend's logout,
    // the stored cookie gone, the locator reset, and a fresh sign-in screen.
    void signOut()
    {
        // loggedOut is captured by reference; QTRY keeps the event loop running so the callback
        // can set it within 5 s.
        bool loggedOut = false;
        m_app->repository()->customersApi()->logout(this, [&](const MainAppResponse &answer) {
            loggedOut = answer.isSuccess();
        });
        QTRY_VERIFY_WITH_TIMEOUT(loggedOut, 5000);
        // The cookie is removed and the locator reset only after the backend has confirmed the
        // logout.
        Utils::removeCookie();
        getItInstance().reset();
        // Pops every route that can be popped, then replaces the one left, so the stack ends as
        // the auth route alone, which the QCOMPARE checks.
        while (appRouter()->canPop())
            appRouter()->pop();
        appRouter()->replace(AppRouter::AuthRoute);
        QCOMPARE(appRouter()->paths(), QStringList{QStringLiteral("/auth-route")});
    }

private slots:
    void initTestCase()
    {
        // Test mode points QStandardPaths at test locations instead of the user's own. The 0.05
        // scale shortens page animations, e.g. a 300 ms animation to 15 ms.
        QStandardPaths::setTestModeEnabled(true);
        PageController::setDurationScale(0.05);
    }

    void init()
    {
        m_qmlWarnings = std::make_unique<QmlWarningGuard>();
        // Every row starts from an emptied in-memory secret store and a reset locator and router,
        // so no session or stored passcode carries over.
        Utils::setSecretStoreInMemoryOnly(true);
        Utils::resetSecretStore();
        getItInstance().reset();
        appRouter()->resetToInitial();
        m_backend = new BackendDouble;
        // Port 0 lets the system pick a free port; url() then reports the one chosen.
        QVERIFY(m_backend->listen(0));
        m_connectivity = new FakeConnectivity;
        MyApp::Options options;
        // The app's API points only at the double, with its token word as bytes.
        options.api = ApiConfig{m_backend->url(), m_backend->tokenWord().toUtf8()};
        options.connectivity = m_connectivity;
        options.prepareWindow = false;
        m_app = new MyApp(options);
        m_engine = new QQmlApplicationEngine;
        m_window = m_app->start(*m_engine);
        QVERIFY(m_window);
        // Opens at 1920x1080; rows that need another size call resizeTo() or resize().
        m_window->resize(1920, 1080);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        appRouter()->replace(AppRouter::AuthRoute);
        QQuickItem *auth = waitForItem(m_window, QStringLiteral("authPage"));
        QVERIFY(auth);
        // The route fades in over 300 ms.
        QTRY_COMPARE(auth->parentItem()->opacity(), 1.0);
    }

    void cleanup()
    {
        // The faults are taken out first and both QVERIFY2 calls come last, so a failure here
        // still leaves every object deleted and the locale back at en_US for the next row.
        const QStringList layoutFaults = std::exchange(m_layoutFaults, {});
        appRouter()->resetToInitial();
        getItInstance().reset();
        // Posted deferred deletions are sent before the engine is deleted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete m_engine;
        delete m_app;
        delete m_connectivity;
        delete m_backend;
        Localization::setCurrentLocale(QStringLiteral("en_US"));
        // Every flow runs without a single QML warning, the closing of its screens included.
        const bool clean = m_qmlWarnings->clean();
        const QByteArray report = m_qmlWarnings->report();
        m_qmlWarnings.reset();
        QVERIFY2(clean, report.constData());
        QVERIFY2(layoutFaults.isEmpty(), layoutFaults.join(QLatin1Char('\n')).toUtf8().constData());
    }

    // At the window's opening size and at its smallest; Arabic reads right to left.
    void flows_data()
    {
        // Three locales by two sizes gives six rows, tagged e.g. "ar_AE 800x700".
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QSize>("size");
        for (const char *locale : {"en_US", "ru_RU", "ar_AE"}) {
            for (const QSize size : {QSize(1280, 720), QSize(800, 700)})
                QTest::addRow("%s %dx%d", locale, size.width(), size.height()) << QString::fromLatin1(locale) << size;
        }
    }

    // Reuses the six rows of flows_data().
    void signUpThroughEveryPage_data() { flows_data(); }
    void signUpThroughEveryPage()
    {
        QFETCH(QString, locale);
        QFETCH(QSize, size);
        const QString tag = QStringLiteral("%1%2").arg(locale.left(2)).arg(size.width());
        const QString email = QStringLiteral("newcomer.%1@example.com").arg(tag);
        const QString userName = QStringLiteral("newcomer_%1").arg(tag);

        resizeTo(size);
        m_app->langCubit()->onUpdateLanguage(locale);
        clickOn(QStringLiteral("signUpTab"));
        QVERIFY(page(QStringLiteral("registerPage")));
        shoot(QStringLiteral("signup_0_email"));
        // Typing up to the @ brings up the domain suggestions; once the domain is typed in full,
        // the list must close.
        typeInto(QStringLiteral("registerEmailFieldInput"), QStringLiteral("newcomer.") + tag + QLatin1Char('@'));
        QQuickItem *suggestions = waitForItem(m_window, QStringLiteral("emailSuggestions"));
        QVERIFY(suggestions);
        // The list lies over the page below the field's box, never over what is typed.
        QQuickItem *input = waitForItem(m_window, QStringLiteral("registerEmailFieldInput"));
        QVERIFY(suggestions->mapToScene(QPointF(0, 0)).y() >= input->mapToScene(QPointF(0, input->height())).y());
        shoot(QStringLiteral("signup_0_email_suggestions"));
        QuickTestUtils::typeText(m_window, QStringLiteral("example.com"));
        QTRY_VERIFY(!findItem(m_window, QStringLiteral("emailSuggestions")));
        clickOn(QStringLiteral("termsCheckBox"));
        clickOn(QStringLiteral("registerContinueButton"));

        QVERIFY(page(QStringLiteral("emailVerifyingPage")));
        // The double keeps the code it would have mailed; the test reads it from there, waiting up
        // to 5 s.
        QTRY_VERIFY_WITH_TIMEOUT(!m_backend->lastEmailCode(email).isEmpty(), 5000);
        QVERIFY(idle());
        // The countdown runs on the wall clock: on a loaded machine a second or two may
        // have gone by since the page appeared.
        const QString countdown =
            findItem(m_window, QStringLiteral("resendCountdownText"))->property("shownText").toString().right(5);
        // Only the last five characters, mm:ss, are compared, so any words around the time in
        // other locales do not matter; 04:5x allows up to ten seconds gone.
        QVERIFY2(countdown == QLatin1String("05:00") || countdown.startsWith(QLatin1String("04:5")),
                 qPrintable(countdown));
        shoot(QStringLiteral("signup_1_code"));
        typeInto(QStringLiteral("emailCodeField"), m_backend->lastEmailCode(email));

        QVERIFY(page(QStringLiteral("createPasswordPage")));
        shoot(QStringLiteral("signup_2_password"));
        // Three characters and Continue, photographed with the page's response, then erase()
        // removes exactly those three before the real password.
        typeInto(QStringLiteral("createPasswordNewFieldInput"), QStringLiteral("123"));
        clickOn(QStringLiteral("createPasswordContinueButton"));
        shoot(QStringLiteral("signup_2_password_rules"));
        erase(QStringLiteral("createPasswordNewFieldInput"), 3);
        QuickTestUtils::typeText(m_window, kNewPassword);
        typeInto(QStringLiteral("createPasswordConfirmFieldInput"), kNewPassword);
        clickOn(QStringLiteral("createPasswordContinueButton"));

        QVERIFY(page(QStringLiteral("createPasscodePage")));
        // The automatic sign-in of this page.
        QTRY_VERIFY_WITH_TIMEOUT(m_backend->requestCount(QStringLiteral("staticLoginUser")) == 1, 5000);
        QVERIFY(idle());
        QTRY_VERIFY(m_app->sessionCubit()->isUpdated());
        shoot(QStringLiteral("signup_3_passcode"));
        typeInto(QStringLiteral("createPasscodeField"), kPasscode);

        QVERIFY(page(QStringLiteral("repeatPasscodePage")));
        // A wrong repeat on purpose, to reach the mismatch state that retypeAfterMismatch then
        // clears.
        typeInto(QStringLiteral("repeatPasscodeField"), QStringLiteral("000000"));
        QVERIFY(waitForItem(m_window, QStringLiteral("passcodeMismatchText")));
        shoot(QStringLiteral("signup_4_repeat_passcode"));
        retypeAfterMismatch(QStringLiteral("repeatPasscodeField"), kPasscode);

        QVERIFY(page(QStringLiteral("claimUsernamePage")));
        // The passcode has reached the backend profile by the time the claim page shows.
        QCOMPARE(m_backend->profileValue(email, QStringLiteral("passcode")), std::optional<QString>(kPasscode));
        shoot(QStringLiteral("signup_5_username"));
        // The claim page is found as a screen reader finds it.
        QQuickItem *field = QuickTestUtils::waitForAccessible(
            m_window, Localization::i18n(QStringLiteral("Username")), QAccessible::EditableText);
        QVERIFY(field);
        QVERIFY(idle());
        QuickTestUtils::click(m_window, field);
        QuickTestUtils::typeText(m_window, QStringLiteral("alice"));
        // A taken name brings a suggested name, found as a button by its accessible name alice12.
        QVERIFY(QuickTestUtils::waitForAccessible(m_window, QStringLiteral("alice12"), QAccessible::Button));
        shoot(QStringLiteral("signup_5_username_taken"));
        // Five Backspaces clear the five letters of "alice".
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(m_window, Qt::Key_Backspace);
        QuickTestUtils::typeText(m_window, userName);
        // i18n gives the label in the row's locale, so the same lookup works for Russian and
        // Arabic.
        QVERIFY(QuickTestUtils::waitForAccessible(m_window, Localization::i18n(QString::fromUtf8("✔ Username available")),
                                                  QAccessible::StaticText));
        QQuickItem *claim = QuickTestUtils::findAccessible(
            m_window, Localization::i18n(QStringLiteral("Create Username")), QAccessible::Button);
        QVERIFY(claim);
        QVERIFY(idle());
        QuickTestUtils::click(m_window, claim);

        QVERIFY(page(QStringLiteral("signupSuccessPage")));
        QCOMPARE(m_backend->profileValue(email, QStringLiteral("user_name")), std::optional<QString>(userName));
        shoot(QStringLiteral("signup_6_success"));
        clickOn(QStringLiteral("signupDoneButton"));
        // Done leaves the auth route under the dashboard on the stack.
        QTRY_COMPARE(appRouter()->paths(), (QStringList{"/auth-route", "/dashboard-route"}));

        // The passcode kept in the secret store must be the one typed.
        const auto record = StoredSecrets::storedRecord();
        QVERIFY(record);
        QCOMPARE(record->value, kPasscode);

        // The claim's update mode opens over the dashboard with the name just claimed.
        const int dialog = UsernameClaimViewModel::openUpdateDialog();
        QVERIFY(waitForItem(m_window, QStringLiteral("claimUsernameDialog")));
        QCOMPARE(QuickTestUtils::findAccessible(m_window, Localization::i18n(QStringLiteral("Username")),
                                                QAccessible::EditableText)
                     ->property("text")
                     .toString(),
                 userName);
        shoot(QStringLiteral("claim_username_update"));
        clickOn(QStringLiteral("claimUsernameCancelButton"));
        QTRY_VERIFY(!appRouter()->isOpen(dialog));

        // Ends by signing out and signing in with the new password against the same backend.
        signOut();
        signIn(email, kNewPassword);
    }

    // Sign-up and a reset from the keyboard alone, left to right and right to left.
    void keyboardOnly_data()
    {
        QTest::addColumn<QString>("locale");
        // Locale only; this flow always runs at 1280x720.
        QTest::newRow("english") << "en_US";
        QTest::newRow("arabic") << "ar_AE";
    }
    void keyboardOnly()
    {
        QFETCH(QString, locale);
        m_app->langCubit()->onUpdateLanguage(locale);
        m_window->resize(1280, 720);
        const QString email = QStringLiteral("keys.%1@example.com").arg(locale.left(2));

        QVERIFY(page(QStringLiteral("loginPage")));
        // The login page puts focus on the e-mail field by itself; Backtab walks back to the tab
        // bar and Space opens the tab.
        QVERIFY(hasFocus(QStringLiteral("emailFieldInput")));
        QVERIFY(walkTo(QStringLiteral("signUpTab"), Qt::Key_Backtab));
        QTest::keyClick(m_window, Qt::Key_Space);
        QVERIFY(page(QStringLiteral("registerPage")));
        QVERIFY(hasFocus(QStringLiteral("registerEmailFieldInput")));
        QuickTestUtils::typeText(m_window, email);
        QVERIFY(walkTo(QStringLiteral("termsCheckBox"), Qt::Key_Tab));
        QTest::keyClick(m_window, Qt::Key_Space);
        QTRY_VERIFY(findItem(m_window, QStringLiteral("termsCheckBox"))->property("checked").toBool());
        // Return, sent while the checkbox holds focus, moves the e-mail step on.
        QTest::keyClick(m_window, Qt::Key_Return);

        QVERIFY(page(QStringLiteral("emailVerifyingPage")));
        QTRY_VERIFY_WITH_TIMEOUT(!m_backend->lastEmailCode(email).isEmpty(), 5000);
        QVERIFY(idle());
        QVERIFY(hasFocus(QStringLiteral("emailCodeFieldInput")));
        QuickTestUtils::typeText(m_window, m_backend->lastEmailCode(email));

        QVERIFY(page(QStringLiteral("createPasswordPage")));
        QVERIFY(hasFocus(QStringLiteral("createPasswordNewFieldInput")));
        QuickTestUtils::typeText(m_window, kNewPassword);
        QTest::keyClick(m_window, Qt::Key_Tab);
        // Tab from the password stops at its eye button before the confirm field.
        QVERIFY(hasFocus(QStringLiteral("createPasswordNewEye")));
        // Typed at the eye, not into the password beside it.
        QuickTestUtils::typeText(m_window, QStringLiteral("xyz"));
        QCOMPARE(findItem(m_window, QStringLiteral("createPasswordNewFieldInput"))->property("text").toString(),
                 kNewPassword);
        QTest::keyClick(m_window, Qt::Key_Tab);
        QVERIFY(hasFocus(QStringLiteral("createPasswordConfirmFieldInput")));
        QuickTestUtils::typeText(m_window, kNewPassword);
        QTest::keyClick(m_window, Qt::Key_Return);

        QVERIFY(page(QStringLiteral("createPasscodePage")));
        QTRY_VERIFY_WITH_TIMEOUT(m_backend->requestCount(QStringLiteral("staticLoginUser")) == 1, 5000);
        QVERIFY(idle());
        // No click on the passcode pages: the field already receives the keys.
        QuickTestUtils::typeText(m_window, kPasscode);
        QVERIFY(page(QStringLiteral("repeatPasscodePage")));
        QVERIFY(idle());
        QuickTestUtils::typeText(m_window, QStringLiteral("000000"));
        retypeAfterMismatch(QStringLiteral("repeatPasscodeField"), kPasscode);
        QVERIFY(page(QStringLiteral("claimUsernamePage")));
        QCOMPARE(m_backend->profileValue(email, QStringLiteral("passcode")), std::optional<QString>(kPasscode));

        // The reset, from a fresh sign-in screen.
        signOut();
        QVERIFY(page(QStringLiteral("loginPage")));
        QVERIFY(hasFocus(QStringLiteral("emailFieldInput")));
        QVERIFY(walkTo(QStringLiteral("forgotPasswordButton"), Qt::Key_Tab));
        QTest::keyClick(m_window, Qt::Key_Return);
        QVERIFY(page(QStringLiteral("resetPasswordPage")));
        QVERIFY(hasFocus(QStringLiteral("resetEmailFieldInput")));
        QuickTestUtils::typeText(m_window, email);
        QTest::keyClick(m_window, Qt::Key_Return);
        QVERIFY(page(QStringLiteral("emailVerifyingPage")));
        QTRY_VERIFY_WITH_TIMEOUT(!m_backend->lastEmailCode(email).isEmpty(), 5000);
        QVERIFY(idle());
        QVERIFY(hasFocus(QStringLiteral("emailCodeFieldInput")));
        QuickTestUtils::typeText(m_window, m_backend->lastEmailCode(email));
        QVERIFY(page(QStringLiteral("forgetPasswordPage")));
        QVERIFY(hasFocus(QStringLiteral("forgetPasswordNewFieldInput")));
        QuickTestUtils::typeText(m_window, kPassword2);
        QVERIFY(walkTo(QStringLiteral("forgetPasswordConfirmFieldInput"), Qt::Key_Tab));
        QuickTestUtils::typeText(m_window, kPassword2);
        // Return is pressed with the focus back on the first password field.
        QVERIFY(walkTo(QStringLiteral("forgetPasswordNewFieldInput"), Qt::Key_Backtab));
        QTest::keyClick(m_window, Qt::Key_Return);
        // A successful reset lands on the dashboard alone, with no auth route left beneath it.
        QTRY_COMPARE_WITH_TIMEOUT(appRouter()->paths(), QStringList{QStringLiteral("/dashboard-route")}, 5000);
        m_app->langCubit()->onUpdateLanguage(QStringLiteral("en_US"));
    }

    void resetAPasswordAndSignInWithIt_data() { flows_data(); }
    void resetAPasswordAndSignInWithIt()
    {
        QFETCH(QString, locale);
        QFETCH(QSize, size);
        resizeTo(size);
        m_app->langCubit()->onUpdateLanguage(locale);
        // The reset needs an account the double already has.
        const QString email = QStringLiteral("alice@example.com");
        QVERIFY(page(QStringLiteral("loginPage")));
        clickOn(QStringLiteral("forgotPasswordButton"));
        QVERIFY(page(QStringLiteral("resetPasswordPage")));
        typeInto(QStringLiteral("resetEmailFieldInput"), email);
        shoot(QStringLiteral("reset_1_email"));
        clickOn(QStringLiteral("resetContinueButton"));

        QVERIFY(page(QStringLiteral("emailVerifyingPage")));
        QTRY_VERIFY_WITH_TIMEOUT(!m_backend->lastEmailCode(email).isEmpty(), 5000);
        shoot(QStringLiteral("reset_2_code"));
        typeInto(QStringLiteral("emailCodeField"), m_backend->lastEmailCode(email));

        QVERIFY(page(QStringLiteral("forgetPasswordPage")));
        shoot(QStringLiteral("reset_3_new_password"));
        typeInto(QStringLiteral("forgetPasswordNewFieldInput"), kNewPassword);
        typeInto(QStringLiteral("forgetPasswordConfirmFieldInput"), kNewPassword);
        clickOn(QStringLiteral("forgetPasswordContinueButton"));
        QTRY_COMPARE_WITH_TIMEOUT(appRouter()->paths(), QStringList{QStringLiteral("/dashboard-route")}, 5000);

        signOut();
        signIn(email, kNewPassword);
    }
};

int main(int argc, char **argv)
{
    // A QGuiApplication must exist before any window is built; qExec runs every slot and returns
    // nonzero if any check failed.
    QGuiApplication app(argc, argv);
    TestSignUpFlow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_sign_up_flow.moc"
