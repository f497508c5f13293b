#include "front_door_fixture.h"

#include "bloc/lang_cubit.h"
#include "bloc/session_cubit.h"
#include "fake_connectivity.h"
#include "layout_check.h"
#include "presentation/screens/auth/auth_view_model.h"
#include "presentation/screens/general/splash_view_model.h"
#include "quick_test_utils.h"
#include "walk_check.h"

#include <QGuiApplication>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(KorvalentPlugin)

using namespace FrontDoorTest;

// Pictures of the splash, the onboarding, sign-in and the reset's e-mail page, the
// sign-up e-mail page, the lock screen, its follow-up pages and the offline screen
// at the window's opening size and at its smallest, in English, Russian and
// Arabic, left in the build's test-output folder. (The sign-up and reset flows
// photograph the pages that need a backend answer to reach.)
class TestFrontDoorScreenshots : public QObject {
    Q_OBJECT

    // Waits for the page's fade-in, then writes the picture and checks the page on it
    // (content past the window, controls over one another, unreadable text).
    void shoot(const QString &page, const QString &name)
    {
        QVERIFY2(QuickTestUtils::waitForItem(m_window, page, 8000), qPrintable(page));
        QTest::qWait(450);
        const QString path = QuickTestUtils::saveScreenshot(m_window, name);
        const QImage picture(path);
        QCOMPARE(picture.size(), m_window->size() * m_window->devicePixelRatio());
        for (const QString &fault : LayoutCheck::faults(m_window, picture) + WalkCheck::faults(m_window, picture))
            m_layoutFaults << name + QStringLiteral(": ") + fault;
        // "Back to Official Website" on one line: two lines reach the button's border.
        if (QQuickItem *back = QuickTestUtils::findItem(m_window, QStringLiteral("backToWebsiteButton"))) {
            QQuickItem *label = QuickTestUtils::findItem(back, QStringLiteral("buttonLabel"));
            if (!label || label->property("lineCount").toInt() != 1)
                m_layoutFaults << name + QStringLiteral(": the back button's label on %1 lines in %2 px")
                                             .arg(label ? label->property("lineCount").toInt() : 0)
                                             .arg(back->width());
        }
    }

private slots:
    void initTestCase()
    {
        resetClientState();
        SplashState::setAnimationSpeed(4);
        QVERIFY(m_backend.listen(0));
        // The start decision waits: every screen here is opened by hand.
        m_backend.setSlowDelay(600000);
        m_backend.setFault(QStringLiteral("status"), BackendDouble::Fault::slow);
        MyApp::Options options;
        options.api = ApiConfig{m_backend.url(), m_backend.tokenWord().toUtf8()};
        options.connectivity = &m_connectivity;
        options.prepareWindow = false;
        m_app = std::make_unique<MyApp>(options);
        m_window = m_app->start(m_engine);
        QVERIFY(m_window);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }

    void cleanupTestCase()
    {
        m_app->langCubit()->onUpdateLanguage(QStringLiteral("en_US"));
        resetClientState();
    }

    void screens_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QSize>("size");
        for (const char *locale : {"en_US", "ru_RU", "ar_AE"}) {
            for (const QSize size : {QSize(1280, 720), QSize(800, 700)})
                QTest::addRow("%s %dx%d", locale, size.width(), size.height()) << QString::fromLatin1(locale) << size;
        }
        QTest::addRow("hi_IN 1280x720") << QStringLiteral("hi_IN") << QSize(1280, 720);
    }
    void screens()
    {
        m_layoutFaults.clear();
        QFETCH(QString, locale);
        QFETCH(QSize, size);
        m_app->langCubit()->onUpdateLanguage(locale);
        m_window->resize(size);
        QTRY_COMPARE(m_window->size(), size);
        const QString suffix = QStringLiteral("_%1_%2x%3").arg(locale).arg(size.width()).arg(size.height());

        appRouter()->resetToInitial();
        QVERIFY(QuickTestUtils::waitForItem(m_window, QStringLiteral("splashPage")));
        // The animation's last frame, which stays while the decision runs.
        QTest::qWait(1200);
        shoot(QStringLiteral("splashPage"), QStringLiteral("splash") + suffix);

        appRouter()->replace(AppRouter::OnboardRoute);
        shoot(QStringLiteral("onboardPage"), QStringLiteral("onboarding") + suffix);

        appRouter()->replace(AppRouter::AuthRoute);
        shoot(QStringLiteral("loginPage"), QStringLiteral("sign_in") + suffix);
        // Each tab's label keeps room beside it within its tab (Russian "Sign Up" is
        // long): a label filling its tab runs up to the card's edge.
        for (const char *name : {"signInTab", "signUpTab"}) {
            QQuickItem *tab = QuickTestUtils::waitForItem(m_window, QString::fromLatin1(name));
            QVERIFY(tab);
            auto *label = tab->property("contentItem").value<QQuickItem *>();
            QVERIFY(label);
            const qreal room = (tab->width() - label->property("contentWidth").toReal()) / 2;
            QVERIFY2(room >= 24, qPrintable(QStringLiteral("%1%2: %3 px beside its label")
                                                .arg(QLatin1String(name), suffix).arg(room)));
        }
        QQuickItem *authPage = QuickTestUtils::waitForItem(m_window, QStringLiteral("authPage"));
        QVERIFY(authPage);
        auto *auth = authPage->findChild<AuthViewModel *>();
        QVERIFY(auth);
        auth->moveSignIn(1, 0);
        shoot(QStringLiteral("resetPasswordPage"), QStringLiteral("reset_email") + suffix);
        QuickTestUtils::click(m_window, QuickTestUtils::waitForItem(m_window, QStringLiteral("signUpTab")));
        shoot(QStringLiteral("registerPage"), QStringLiteral("sign_up_email") + suffix);

        Json details = Json::parse(R"({"passcode":{"value":"123456"},"user_name":{"value":"alice"}})");
        // The profile's language is the one shown, so that opening the lock screen changes nothing.
        details["preferred_language"]["value"] = locale.toLower().toStdString();
        m_app->sessionCubit()->onUpdateSession(*Session::fromJson(Json{{"details", details}}));
        SessionStatus::set(QStringLiteral("active"));
        appRouter()->replace(AppRouter::UserValidationRoute);
        shoot(QStringLiteral("userValidationPage"), QStringLiteral("lock_screen") + suffix);

        appRouter()->replace(AppRouter::UserForgetPasscodeRoute);
        shoot(QStringLiteral("userForgetPasscodePage"), QStringLiteral("create_passcode") + suffix);
        appRouter()->replace(AppRouter::UserForgetUsermameRoute);
        shoot(QStringLiteral("userForgetUsernamePage"), QStringLiteral("create_username") + suffix);

        appRouter()->push(AppRouter::InternetConnectionRoute);
        shoot(QStringLiteral("internetConnectionPage"), QStringLiteral("offline") + suffix);
        appRouter()->pop();
        QCOMPARE(m_app->langCubit()->locale(), locale);
        QVERIFY2(m_layoutFaults.isEmpty(), m_layoutFaults.join(QLatin1Char('\n')).toUtf8().constData());
    }

private:
    BackendDouble m_backend;
    FakeConnectivity m_connectivity;
    std::unique_ptr<MyApp> m_app;
    QQmlApplicationEngine m_engine;
    QQuickWindow *m_window = nullptr;
    QStringList m_layoutFaults;
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QStandardPaths::setTestModeEnabled(true);
    TestFrontDoorScreenshots test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_front_door_screenshots.moc"
