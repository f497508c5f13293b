#include "../../dashboard/dashboard_fixture.h"

#include "bloc/session_cubit.h"
#include "presentation/routes/app_router.h"
#include "presentation/screens/auth/page_controller.h"
#include "utilities/system_actions.h"
#include "x_keyboard.h"
#include "x_test_main.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QUrl>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(KorvalentPlugin)

using namespace DashboardTest;

namespace {
const QString kNewPassword = QStringLiteral("N3w-Passw0rd!");
const QString kPasscode = QStringLiteral("482915");
} // namespace

// Sign-up to the dashboard and the change of the user name with the keyboard
// alone: the client in a real window on an X server of its own, every key pressed
// on that server, so that where the keys go is where the X server and Qt send them.
// No click on the way: what a page wants typed has the focus when it opens, and
// every control the user needs is reached by Tab.
class TestSignUpKeys : public QObject {
    Q_OBJECT

    QQuickWindow *window() const { return m_h->window(); }

    // The page that has arrived: in view, with its pager at rest.
    QQuickItem *page(const QString &name)
    {
        QQuickItem *item = QuickTestUtils::waitForItem(window(), name, 8000);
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

    bool focusIn(const QString &name) const
    {
        // A code field's input is drawn by its cells, not by itself: it is named, not shown.
        return QTest::qWaitFor([&] {
            QQuickItem *focus = window()->activeFocusItem();
            return m_h->focusWithin(name) || (focus && focus->objectName() == name);
        }, 3000);
    }

    // Tab (or Shift+Tab) on the X server until the focus is in the named control;
    // bounded, and the stops on the way are told when it is not reached.
    bool tabTo(const QString &name, bool back = false)
    {
        QStringList stops;
        for (int i = 0; i < 24; ++i) {
            if (!XKeyboard::tap({back ? QStringLiteral("shift+Tab") : QStringLiteral("Tab")}))
                return false;
            stops << m_h->focusName();
            if (m_h->focusWithin(name))
                return true;
        }
        qWarning().noquote() << "Tab did not reach" << name << "; stops:" << stops.join(QStringLiteral(", "));
        return false;
    }

    bool key(const QString &name) { return XKeyboard::tap({name}); }

    QAccessible::Role roleOf(const QString &name) const
    {
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(m_h->find(name));
        return face ? face->role() : QAccessible::NoRole;
    }

private slots:
    void initTestCase()
    {
        QString why;
        QVERIFY2(XKeyboard::available(&why), qPrintable(why));
        QVERIFY(XKeyboard::setAutoRepeat(250, 30));
        PageController::setDurationScale(0.05);
    }

    void init()
    {
        QVERIFY(XKeyboard::setDetectableAutoRepeat(false));
        m_h = std::make_unique<Harness>();
    }

    void cleanup()
    {
        Utils::setUrlOpener(nullptr);
        const bool clean = m_h->qmlClean();
        const QByteArray report = m_h->qmlReport();
        m_h.reset();
        QVERIFY2(clean, report.constData());
    }

    void signUpToTheDashboardAndChangeTheUserName()
    {
        const QString email = QStringLiteral("keys.newcomer@example.com");
        const QString userName = QStringLiteral("keysnewcomer");
        const QString changed = QStringLiteral("keysrenamed");
        QList<QUrl> opened;
        Utils::setUrlOpener([&opened](const QUrl &url) {
            opened << url;
            return true;
        });

        QVERIFY(m_h->startShell(1280, 720));
        // A client with nothing stored opens on the onboarding; from there the user goes
        // on to sign up.
        QTRY_COMPARE_WITH_TIMEOUT(appRouter()->currentPath(), QStringLiteral("/onboard-route"), 10000);
        appRouter()->replace(AppRouter::AuthRoute);
        QVERIFY(page(QStringLiteral("loginPage")));
        QVERIFY(XKeyboard::focus(window()));
        QVERIFY(focusIn(QStringLiteral("emailFieldInput")));
        QVERIFY(tabTo(QStringLiteral("signUpTab"), true));
        QVERIFY(key(QStringLiteral("space")));

        // The e-mail step: the address, the acceptance and both texts it accepts.
        QVERIFY(page(QStringLiteral("registerPage")));
        QVERIFY(focusIn(QStringLiteral("registerEmailFieldInput")));
        QVERIFY(XKeyboard::type(email));
        QVERIFY(tabTo(QStringLiteral("termsCheckBox")));
        QVERIFY(key(QStringLiteral("space")));
        QQuickItem *terms = m_h->find(QStringLiteral("termsCheckBox"));
        QVERIFY(terms);
        QTRY_VERIFY(terms->property("checked").toBool());
        QVERIFY(key(QStringLiteral("Tab")));
        QVERIFY2(m_h->focusWithin(QStringLiteral("termsTextLink1")), qPrintable(m_h->focusName()));
        QCOMPARE(roleOf(QStringLiteral("termsTextLink1")), QAccessible::Link);
        QVERIFY(key(QStringLiteral("Return")));
        QTRY_COMPARE(opened.size(), 1);
        QVERIFY(opened.last().path().endsWith(QLatin1String("/privacy-policy")));
        QVERIFY(key(QStringLiteral("Tab")));
        QVERIFY2(m_h->focusWithin(QStringLiteral("termsTextLink3")), qPrintable(m_h->focusName()));
        QVERIFY(key(QStringLiteral("space")));
        QTRY_COMPARE(opened.size(), 2);
        QVERIFY(opened.last().path().endsWith(QLatin1String("/terms-and-services")));
        // Opening them did not go on with the sign-up: no code asked for.
        QVERIFY(idle());
        QCOMPARE(m_h->backend().requestCount(QStringLiteral("staticCreateUser")), 0);
        QVERIFY(tabTo(QStringLiteral("registerContinueButton")));
        QVERIFY(key(QStringLiteral("Return")));

        QVERIFY(page(QStringLiteral("emailVerifyingPage")));
        QTRY_VERIFY_WITH_TIMEOUT(!m_h->backend().lastEmailCode(email).isEmpty(), 5000);
        QVERIFY(idle());
        QVERIFY(focusIn(QStringLiteral("emailCodeFieldInput")));
        QVERIFY(XKeyboard::type(m_h->backend().lastEmailCode(email)));

        QVERIFY(page(QStringLiteral("createPasswordPage")));
        QVERIFY(focusIn(QStringLiteral("createPasswordNewFieldInput")));
        QVERIFY(XKeyboard::type(kNewPassword));
        QVERIFY(tabTo(QStringLiteral("createPasswordConfirmFieldInput")));
        QVERIFY(XKeyboard::type(kNewPassword));
        QVERIFY(key(QStringLiteral("Return")));

        QVERIFY(page(QStringLiteral("createPasscodePage")));
        QTRY_VERIFY_WITH_TIMEOUT(m_h->backend().requestCount(QStringLiteral("staticLoginUser")) == 1, 5000);
        QVERIFY(idle());
        QVERIFY(XKeyboard::type(kPasscode));
        QVERIFY(page(QStringLiteral("repeatPasscodePage")));
        QVERIFY(idle());
        QVERIFY(XKeyboard::type(kPasscode));

        // The last step: the field holds the focus as the page opens, and Tab comes back to it.
        QVERIFY(page(QStringLiteral("claimUsernamePage")));
        QVERIFY(idle());
        QVERIFY2(focusIn(QStringLiteral("usernameInput")), qPrintable(m_h->focusName()));
        QVERIFY(tabTo(QStringLiteral("claimUsernameButton")));
        QVERIFY(tabTo(QStringLiteral("usernameInput")));
        QVERIFY(XKeyboard::type(userName));
        QVERIFY(QuickTestUtils::waitForAccessible(window(), QString::fromUtf8("✔ Username available"),
                                                  QAccessible::StaticText));
        QVERIFY(tabTo(QStringLiteral("claimUsernameButton")));
        QVERIFY(key(QStringLiteral("Return")));

        QVERIFY(page(QStringLiteral("signupSuccessPage")));
        QCOMPARE(m_h->backend().profileValue(email, QStringLiteral("user_name")), std::optional<QString>(userName));
        QVERIFY2(focusIn(QStringLiteral("signupDoneButton")), qPrintable(m_h->focusName()));
        QVERIFY(key(QStringLiteral("Return")));
        QTRY_COMPARE_WITH_TIMEOUT(appRouter()->paths(), (QStringList{"/auth-route", "/dashboard-route"}), 8000);
        QVERIFY(m_h->waitFor(QStringLiteral("dashboardPage"), 8000));
        QVERIFY(m_h->waitUntilFadedIn());

        // Personal information, Change, and the update dialog: a dialog to a screen reader,
        // its field focused as it opens and a stop of Tab's round.
        QVERIFY(tabTo(QStringLiteral("headerAvatar"), true));
        QVERIFY(key(QStringLiteral("space")));
        QVERIFY(m_h->waitFor(QStringLiteral("personalInformationDialog")));
        QVERIFY(tabTo(QStringLiteral("personalInformationChange")));
        QVERIFY(key(QStringLiteral("Return")));
        QVERIFY(m_h->waitFor(QStringLiteral("claimUsernameDialog")));
        QCOMPARE(roleOf(QStringLiteral("claimUsernameDialog")), QAccessible::Dialog);
        QVERIFY2(focusIn(QStringLiteral("usernameInput")), qPrintable(m_h->focusName()));
        QQuickItem *field = m_h->find(QStringLiteral("usernameInput"));
        QVERIFY(field);
        QTRY_COMPARE(field->property("text").toString(), userName);
        QVERIFY(tabTo(QStringLiteral("claimUsernameCancelButton")));
        QVERIFY(tabTo(QStringLiteral("usernameInput")));
        QVERIFY(key(QStringLiteral("End")));
        for (int i = 0; i < userName.size(); ++i)
            QVERIFY(key(QStringLiteral("BackSpace")));
        QTRY_COMPARE(field->property("text").toString(), QString());
        QVERIFY(XKeyboard::type(changed));
        QVERIFY(QuickTestUtils::waitForAccessible(window(), QString::fromUtf8("✔ Username available"),
                                                  QAccessible::StaticText));
        QVERIFY(tabTo(QStringLiteral("claimUsernameButton")));
        QVERIFY(key(QStringLiteral("Return")));
        QTRY_VERIFY_WITH_TIMEOUT(!m_h->find(QStringLiteral("claimUsernameDialog")), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(m_h->backend().profileValue(email, QStringLiteral("user_name")),
                                  std::optional<QString>(changed), 5000);
    }

private:
    std::unique_ptr<Harness> m_h;
};

KORVALENT_X_TEST_MAIN(TestSignUpKeys)
#include "tst_sign_up_keys.moc"
