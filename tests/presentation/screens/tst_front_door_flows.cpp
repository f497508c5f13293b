#include "front_door_fixture.h"

#include "bloc/lang_cubit.h"
#include "bloc/session_cubit.h"
#include "fake_connectivity.h"
#include "lang/localization.h"
#include "layout_check.h"
#include "log_lines.h"
#include "presentation/common_widgets/pin_field_controller.h"
#include "presentation/components/framed_page_layout.h"
#include "presentation/screens/auth/page_controller.h"
#include "presentation/screens/general/onboard_view_model.h"
#include "presentation/screens/general/splash_view_model.h"
#include "qml_warning_guard.h"
#include "quick_test_utils.h"
#include "utilities/system_actions.h"
#include "utilities/toasts.h"
#include "walk_check.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(KorvalentPlugin)

using namespace FrontDoorTest;
using QuickTestUtils::findItem;
using QuickTestUtils::waitForItem;

// The start-up and sign-in screens end to end: the real shell and its QML against
// the backend double, driven by clicks and keys.
class TestFrontDoorFlows : public QObject {
    Q_OBJECT

    void startShell()
    {
        MyApp::Options options;
        options.api = ApiConfig{m_backend->url(), m_backend->tokenWord().toUtf8()};
        options.connectivity = m_connectivity.get();
        options.prepareWindow = false;
        m_app = std::make_unique<MyApp>(options);
        m_engine = std::make_unique<QQmlApplicationEngine>();
        m_window = m_app->start(*m_engine);
        QVERIFY(m_window);
        m_window->resize(1280, 720);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }

    QQuickItem *waitFor(const QString &name, int timeoutMs = 8000)
    {
        QQuickItem *item = waitForItem(m_window, name, timeoutMs);
        if (!item)
            qWarning() << "not shown:" << name << "routes:" << appRouter()->paths();
        return item;
    }

    void click(const QString &name)
    {
        QQuickItem *item = waitFor(name);
        QVERIFY2(item, qPrintable(name));
        QuickTestUtils::click(m_window, item);
    }

    void typeInto(const QString &name, const QString &text)
    {
        click(name);
        QuickTestUtils::typeText(m_window, text);
    }

    // To sign-in straight away: a readable record without a passcode.
    void startAtSignIn()
    {
        Utils::setCredentials(Utils::CredentialsRecord::encode(QStringLiteral("0"), QStringLiteral("Centralized")));
        waitForStore();
        startShell();
        QVERIFY(waitFor(QStringLiteral("loginPage")));
    }

    void signIn(const QString &email)
    {
        typeInto(QStringLiteral("emailFieldInput"), email);
        typeInto(QStringLiteral("passwordFieldInput"), kPassword);
        click(QStringLiteral("signInButton"));
    }

    QObject *lockPasscode()
    {
        QQuickItem *field = waitFor(QStringLiteral("lockPasscodeField"));
        return field ? field->property("controller").value<QObject *>() : nullptr;
    }

private slots:
    void initTestCase()
    {
        SplashState::setAnimationSpeed(10);
        OnboardViewModel::setPlaybackRate(4);
    }

    void init()
    {
        m_qmlWarnings = std::make_unique<QmlWarningGuard>();
        resetClientState();
        m_backend = std::make_unique<BackendDouble>();
        QVERIFY(m_backend->listen(0));
        m_connectivity = std::make_unique<FakeConnectivity>();
        m_toasts.clear();
        Toasts::setObserver([this](const QString &m, int) { m_toasts << m; });
    }

    void cleanup()
    {
        Toasts::setObserver(nullptr);
        m_engine.reset();
        m_app.reset();
        m_window = nullptr;
        resetClientState();
        m_connectivity.reset();
        m_backend.reset();
        // Every flow runs without a single QML warning, the closing of its screens included.
        const bool clean = m_qmlWarnings->clean();
        const QByteArray report = m_qmlWarnings->report();
        m_qmlWarnings.reset();
        QVERIFY2(clean, report.constData());
    }

    void firstRunShowsOnboardingThenSignIn()
    {
        // Every stack the router passes through, and what the window showed as the
        // onboarding handed over: on a loaded machine the onboarding may give up on
        // its video and move on before a poll for its page would ever see it.
        // Each stack as its paths from the bottom, " > " between them.
        const auto stack = [] { return appRouter()->paths().join(QStringLiteral(" > ")); };
        QStringList stacks{stack()};
        const auto recordStack = connect(appRouter(), &AppRouter::stackChanged, this, [&] {
            if (stacks.last() != stack())
                stacks << stack();
        });
        // The next page goes in before the onboarding's goes out; before it goes in,
        // the window shows what it showed with the onboarding on top.
        bool handingOver = false;
        bool onboardShown = false;
        bool signInShown = false;
        const auto recordHandOver = connect(appRouter(), &QAbstractItemModel::rowsAboutToBeInserted, this, [&] {
            if (handingOver || appRouter()->paths() != QStringList{"/onboard-route"})
                return;
            handingOver = true;
            onboardShown = findItem(m_window, QStringLiteral("onboardPage"));
            signInShown = findItem(m_window, QStringLiteral("loginPage"));
        });
        const auto stopRecording = qScopeGuard([&] {
            disconnect(recordStack);
            disconnect(recordHandOver);
        });
        startShell();
        QVERIFY(findItem(m_window, QStringLiteral("splashPage")));
        QVERIFY(waitFor(QStringLiteral("loginPage"), 30000));
        // From the splash, the onboarding, then sign-in and nothing between them.
        QCOMPARE(stacks.first(), QStringLiteral("/"));
        QVERIFY2(stacks.size() >= 3, qPrintable(stacks.join(QStringLiteral(" | "))));
        QCOMPARE(stacks.mid(stacks.size() - 2), (QStringList{"/onboard-route", "/auth-route"}));
        QVERIFY(handingOver);
        QVERIFY(onboardShown);
        QVERIFY(!signInShown);
        QCOMPARE(appRouter()->paths(), QStringList{"/auth-route"});
        QVERIFY(findItem(m_window, QStringLiteral("signInTab")));
    }

    void signInWithPasscodeAndUserNameOpensTheDashboard()
    {
        startAtSignIn();
        signIn(kAlice);
        QVERIFY(waitFor(QStringLiteral("dashboardPage")));
        QCOMPARE(appRouter()->paths(), QStringList{"/dashboard-route"});
        QCOMPARE(storedRecord()->value, QStringLiteral("123456"));
        QCOMPARE(m_toasts, QStringList{"Login Successful"});
    }

    void signInWithoutPasscodeCreatesPasscodeThenUserName()
    {
        startAtSignIn();
        signIn(kNoPass);
        QVERIFY(waitFor(QStringLiteral("createPasscodeField")));
        // Letters never get in: the passcode is the six digits.
        QuickTestUtils::typeText(m_window, QStringLiteral("2a4b6810"));
        // The claim page is found as a screen reader finds it.
        QQuickItem *field = QuickTestUtils::waitForAccessible(m_window, QStringLiteral("Username"),
                                                              QAccessible::EditableText);
        QVERIFY(field);
        QVERIFY(field->hasActiveFocus());
        QCOMPARE(m_backend->profileValue(kNoPass, "passcode"), QStringLiteral("246810"));
        QCOMPARE(storedRecord()->value, QStringLiteral("246810"));
        QQuickItem *suffix = findItem(m_window, QStringLiteral("usernameSuffix"));
        QCOMPARE(suffix->property("text").toString(), QStringLiteral(".korvalent"));

        QuickTestUtils::typeText(m_window, QStringLiteral("new user"));
        QVERIFY(QuickTestUtils::waitForAccessible(m_window, QStringLiteral("✔ Username available"),
                                                  QAccessible::StaticText, 3000));
        QCOMPARE(field->property("text").toString(), QStringLiteral("newuser"));
        QQuickItem *create = QuickTestUtils::findAccessible(m_window, QStringLiteral("Create Username"),
                                                            QAccessible::Button);
        QVERIFY(create);
        QuickTestUtils::click(m_window, create);
        QVERIFY(waitFor(QStringLiteral("dashboardPage")));
        QCOMPARE(m_backend->profileValue(kNoPass, "user_name"), QStringLiteral("newuser"));
        QCOMPARE(m_toasts, (QStringList{"Login Successful", "Passcode added successfully"}));
    }

    void aClosingAccountCanBeRecovered()
    {
        startAtSignIn();
        signIn(kClosed);
        QVERIFY(waitFor(QStringLiteral("recoverAccountPopup")));
        QCOMPARE(appRouter()->paths(), (QStringList{"/auth-route", "dialog:RecoverAccountPopup"}));
        click(QStringLiteral("recoverLogInButton"));
        QVERIFY(waitFor(QStringLiteral("dashboardPage")));
        QCOMPARE(appRouter()->paths(), QStringList{"/dashboard-route"});
        QCOMPARE(m_backend->accountStatus(kClosed), QStringLiteral("enabled"));
    }

    void aClosingAccountCanStayLoggedOut()
    {
        startAtSignIn();
        signIn(kClosed);
        QVERIFY(waitFor(QStringLiteral("recoverAccountPopup")));
        // The offer at the window's opening size and its smallest, in three languages,
        // each picture checked for layout faults.
        QStringList faults;
        for (const char *locale : {"en_US", "ru_RU", "ar_AE"}) {
            m_app->langCubit()->onUpdateLanguage(QString::fromLatin1(locale));
            for (const QSize size : {QSize(1280, 720), QSize(800, 700)}) {
                m_window->resize(size);
                QTRY_COMPARE(m_window->size(), size);
                QTest::qWait(400);
                const QString name = QStringLiteral("recover_account_%1_%2x%3")
                                         .arg(QLatin1String(locale)).arg(size.width()).arg(size.height());
                const QImage picture(QuickTestUtils::saveScreenshot(m_window, name));
                for (const QString &fault : LayoutCheck::faults(m_window, picture))
                    faults << name + QStringLiteral(": ") + fault;
            }
        }
        m_app->langCubit()->onUpdateLanguage(QStringLiteral("en_US"));
        m_window->resize(1280, 720);
        QVERIFY2(faults.isEmpty(), faults.join(QLatin1Char('\n')).toUtf8().constData());
        click(QStringLiteral("stayLoggedOutButton"));
        QTRY_VERIFY_WITH_TIMEOUT(!findItem(m_window, QStringLiteral("recoverAccountPopup")), 5000);
        QCOMPARE(appRouter()->paths(), QStringList{"/auth-route"});
        QVERIFY(findItem(m_window, QStringLiteral("loginPage")));
        waitForStore();
        QCOMPARE(storedCookie(), QString());
        QCOMPARE(storedCredentials(), QString());
        QCOMPARE(m_backend->accountStatus(kClosed), QStringLiteral("deleted"));
    }

    void aReturningUserUnlocksWithThePasscode()
    {
        signedInAs(*m_backend, kAlice, QStringLiteral("123456"));
        startShell();
        QVERIFY(waitFor(QStringLiteral("lockPasscodeField")));
        QCOMPARE(findItem(m_window, QStringLiteral("lockGreeting"))->property("shownText").toString(),
                 QStringLiteral("Welcome back\n alice.korvalent"));
        QuickTestUtils::typeText(m_window, QStringLiteral("123456"));
        QVERIFY(waitFor(QStringLiteral("dashboardPage")));
        QCOMPARE(appRouter()->paths(), QStringList{"/dashboard-route"});
        // The live session's own passcode decided: no resumption was asked for.
        QCOMPARE(m_backend->requestCount(QStringLiteral("status")), 1);
    }

    void aWrongPasscodeTurnsRedShakesAndClears()
    {
        signedInAs(*m_backend, kAlice, QStringLiteral("123456"));
        startShell();
        auto *passcode = qobject_cast<PinFieldController *>(lockPasscode());
        QVERIFY(passcode);
        QSignalSpy shakes(passcode, &PinFieldController::shakeRequested);
        QuickTestUtils::typeText(m_window, QStringLiteral("000000"));
        QQuickItem *incorrect = findItem(m_window, QStringLiteral("incorrectPasscodeText"), false);
        QTRY_VERIFY_WITH_TIMEOUT(incorrect->isVisible(), 2000);
        QElapsedTimer shown;
        shown.start();
        QCOMPARE(shakes.count(), 1);
        QQuickItem *firstCell = findItem(findItem(m_window, QStringLiteral("pinCell0")), QStringLiteral("pinCellBox"));
        QTRY_COMPARE_WITH_TIMEOUT(firstCell->property("color").value<QColor>(), QColor(0xEF, 0x44, 0x44), 1000);
        QVERIFY(passcode->isErrorShown());
        QCOMPARE(passcode->text(), QStringLiteral("000000"));
        QTRY_COMPARE_WITH_TIMEOUT(passcode->text(), QString(), 3000);
        QVERIFY2(shown.elapsed() >= 900, qPrintable(QString::number(shown.elapsed())));
        QVERIFY(!incorrect->isVisible());
        QQuickItem *input = findItem(m_window, QStringLiteral("lockPasscodeFieldInput"), false);
        QVERIFY(input);
        QTRY_VERIFY(input->hasActiveFocus());
        // Focused again: the right passcode can be typed at once.
        QuickTestUtils::typeText(m_window, QStringLiteral("123456"));
        QVERIFY(waitFor(QStringLiteral("dashboardPage")));
    }

    void anExpiredSessionIsResumed()
    {
        signedInAs(*m_backend, kAlice, QStringLiteral("123456"));
        m_backend->expireSessions();
        startShell();
        QVERIFY(waitFor(QStringLiteral("lockPasscodeField")));
        QCOMPARE(appRouter()->paths(), (QStringList{"/", "/user-validation-route"}));
        QCOMPARE(SessionStatus::value(), QStringLiteral("timeout"));
        QCOMPARE(findItem(m_window, QStringLiteral("lockGreeting"))->property("shownText").toString(),
                 QStringLiteral("Welcome back\n "));
        QuickTestUtils::typeText(m_window, QStringLiteral("123456"));
        QVERIFY(waitFor(QStringLiteral("dashboardPage")));
        // The splash the recovery's lock screen came over goes with it.
        QCOMPARE(appRouter()->paths(), QStringList{"/dashboard-route"});
        const Json resume = m_backend->lastRequest(QStringLiteral("status"))->json()["status"];
        QCOMPARE(QString::fromStdString(resume["resumeSession"].get<std::string>()).size(), 44);
        QVERIFY(m_backend->hasLiveSession(kAlice));
    }

    void aFailedResumptionForgetsTheSessionAndSignsIn()
    {
        // The record still holds a passcode the account has changed since.
        signedInAs(*m_backend, kAlice, QStringLiteral("111111"));
        m_backend->expireSessions();
        startShell();
        QVERIFY(waitFor(QStringLiteral("lockPasscodeField")));
        QuickTestUtils::typeText(m_window, QStringLiteral("111111"));
        QVERIFY(waitFor(QStringLiteral("loginPage")));
        QCOMPARE(appRouter()->currentPath(), QStringLiteral("/auth-route"));
        waitForStore();
        QCOMPARE(storedCookie(), QString());
        QCOMPARE(storedCredentials(), QString());
    }

    void theOfflineScreenGoesOnlyOnceALinkIsBack()
    {
        startAtSignIn();
        m_connectivity->setLinks(LinkKind::None);
        QVERIFY(waitFor(QStringLiteral("internetConnectionPage")));
        QVERIFY(!findItem(m_window, QStringLiteral("loginPage")));
        click(QStringLiteral("tryAgainButton"));
        QCOMPARE(m_toasts, QStringList{"Please check your internet connection"});
        QVERIFY(findItem(m_window, QStringLiteral("internetConnectionPage")));
        m_connectivity->setLinks(LinkKind::Ethernet);
        QVERIFY(findItem(m_window, QStringLiteral("internetConnectionPage")));
        click(QStringLiteral("tryAgainButton"));
        QVERIFY(waitFor(QStringLiteral("loginPage")));
        QCOMPARE(appRouter()->paths(), QStringList{"/auth-route"});
        QVERIFY(!findItem(m_window, QStringLiteral("internetConnectionPage")));
    }

    void backToOfficialWebsiteOpensTheHomePage()
    {
        QUrl opened;
        Utils::setUrlOpener([&opened](const QUrl &url) {
            opened = url;
            return true;
        });
        startAtSignIn();
        click(QStringLiteral("backToWebsiteButton"));
        QCOMPARE(opened, FramedPageLayout::homePage());
        Utils::setUrlOpener(nullptr);
    }

    // The logo file is drawn for twice its logical size: it is decoded at the size it is
    // drawn, so that no frame (a fade-in draws dozens) halves it again, and keeps its shape.
    void theFramedPagesLogoIsDecodedAtTheSizeItIsDrawn()
    {
        startAtSignIn();
        QQuickItem *logo = waitFor(QStringLiteral("framedPageLogo"));
        QVERIFY(logo);
        QTRY_COMPARE(logo->property("status").toInt(), 1); // Image.Ready
        QCOMPARE(logo->width(), 520.0);
        QCOMPARE(logo->implicitWidth(), logo->width());
        QCOMPARE(logo->height(), 92.0);
        QCOMPARE(logo->implicitHeight(), logo->height());
    }

    // A refused sign-in's toast stands clear of the page's buttons, "Back to Official
    // Website" below the card among them, at the sizes a user keeps the window.
    void aSignInToastStandsClearOfThePage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QSize>("size");
        for (const char *locale : {"en_US", "ru_RU", "ar_AE"}) {
            for (const QSize size : {QSize(1280, 720), QSize(800, 700)})
                QTest::addRow("%s %dx%d", locale, size.width(), size.height()) << QString::fromLatin1(locale) << size;
        }
    }

    void aSignInToastStandsClearOfThePage()
    {
        QFETCH(QString, locale);
        QFETCH(QSize, size);
        QTRY_VERIFY_WITH_TIMEOUT(!ToastQueue::instance()->isShowing() && ToastQueue::instance()->pendingCount() == 0,
                                 20000);
        startAtSignIn();
        m_app->langCubit()->onUpdateLanguage(locale);
        m_window->resize(size);
        QTRY_COMPARE(m_window->size(), size);
        typeInto(QStringLiteral("emailFieldInput"), kAlice);
        typeInto(QStringLiteral("passwordFieldInput"), QStringLiteral("not the password"));
        click(QStringLiteral("signInButton"));
        QTRY_COMPARE(m_toasts, QStringList{Localization::i18n(QStringLiteral("Invalid Credentials!"))});
        QQuickItem *toast = findItem(m_window, QStringLiteral("toastBox"), false);
        QQuickItem *back = waitFor(QStringLiteral("backToWebsiteButton"));
        QVERIFY(toast && back);
        QTRY_VERIFY(toast->opacity() > 0.99);
        const auto inWindow = [](QQuickItem *item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); };
        QTRY_VERIFY2(!inWindow(toast).intersects(inWindow(back)),
                     qPrintable(QStringLiteral("toast %1 over %2").arg(QDebug::toString(inWindow(toast)),
                                                                       QDebug::toString(inWindow(back)))));
        QVERIFY(toast->opacity() > 0.99);
        const QString name = QStringLiteral("sign-in-toast_%1_%2x%3").arg(locale).arg(size.width()).arg(size.height());
        const QImage picture(QuickTestUtils::saveScreenshot(m_window, name));
        const QStringList faults = WalkCheck::faults(m_window, picture) + LayoutCheck::faults(m_window, picture);
        QVERIFY2(faults.isEmpty(), faults.join(QLatin1Char('\n')).toUtf8().constData());
        m_app->langCubit()->onUpdateLanguage(QStringLiteral("en_US"));
    }

    // The e-mail pages of the sign-up and the reset with no error to show, before
    // and after one: an empty error line is no text to look up, and the catalogue's
    // report of missing entries never names an empty one.
    void anEmptyErrorLineIsLookedUpNowhere()
    {
        // A fresh catalogue: a missing entry is reported once a run.
        Localization::replaceCatalogueForTesting(nullptr);
        const LogLines reports("korvalent.i18n");
        startAtSignIn();
        click(QStringLiteral("signUpTab"));
        QQuickItem *signUpField = waitFor(QStringLiteral("registerEmailField"));
        QVERIFY(signUpField);
        QCOMPARE(signUpField->property("errorText").toString(), QString());
        click(QStringLiteral("signInTab"));
        QVERIFY(waitFor(QStringLiteral("loginPage")));
        click(QStringLiteral("forgotPasswordButton"));
        // The pager at rest, so that the clicks land on the field where it stays.
        QTRY_VERIFY_WITH_TIMEOUT(!findItem(m_window, QStringLiteral("loginPage")), 3000);
        QQuickItem *resetField = waitFor(QStringLiteral("resetEmailField"));
        QVERIFY(resetField);
        QCOMPARE(resetField->property("errorText").toString(), QString());
        typeInto(QStringLiteral("resetEmailFieldInput"), QStringLiteral("not-an-address"));
        click(QStringLiteral("resetContinueButton"));
        QTRY_COMPARE(resetField->property("errorText").toString(), QStringLiteral("Invalid Email Address"));
        // Mended: the line is empty again as the code goes out.
        click(QStringLiteral("resetEmailFieldInput"));
        QTest::keyClick(m_window, Qt::Key_A, Qt::ControlModifier);
        QuickTestUtils::typeText(m_window, kAlice);
        click(QStringLiteral("resetContinueButton"));
        QTRY_COMPARE(resetField->property("errorText").toString(), QString());
        QTRY_VERIFY_WITH_TIMEOUT(!m_backend->lastEmailCode(kAlice).isEmpty(), 5000);
        QVERIFY(waitFor(QStringLiteral("emailVerifyingPage")));
        for (const QString &line : reports.lines())
            QVERIFY2(!line.endsWith(QLatin1String("\"\"")), qPrintable(line));
        QVERIFY2(!Localization::missingKeys().contains(Catalogue::Pair(QStringLiteral("en_us"), QString())),
                 "an empty text was looked up");
    }

    void forgotPasswordMovesTheSignInPagerOnly()
    {
        startAtSignIn();
        click(QStringLiteral("forgotPasswordButton"));
        QTRY_VERIFY_WITH_TIMEOUT(!findItem(m_window, QStringLiteral("loginPage")), 3000);
        QVERIFY(findItem(m_window, QStringLiteral("signInPagerPage1")));
        click(QStringLiteral("signUpTab"));
        QVERIFY(waitFor(QStringLiteral("signUpPagerPage0")));
        click(QStringLiteral("signInTab"));
        QVERIFY(waitFor(QStringLiteral("signInPagerPage1")));
        // A drag over the pager turns no page.
        QQuickItem *pager = findItem(m_window, QStringLiteral("signInPager"));
        auto *pages = qobject_cast<PageController *>(pager->property("controller").value<QObject *>());
        QVERIFY(pages);
        QQuickItem *shown = findItem(m_window, QStringLiteral("signInPagerPage1"));
        QVERIFY(shown);
        const QPointF at = shown->mapToScene(QPointF(0, 0));
        const QPoint from = QuickTestUtils::centreOf(pager);
        QTest::mousePress(m_window, Qt::LeftButton, {}, from);
        for (int dx = 20; dx <= 300; dx += 20)
            QTest::mouseMove(m_window, from + QPoint(dx, 0));
        QTest::mouseRelease(m_window, Qt::LeftButton, {}, from + QPoint(300, 0));
        // The controller alone moves the pager: it stays on its page with no move under way.
        QCOMPARE(pages->page(), 1);
        QVERIFY(!pages->isMoving());
        QCOMPARE(pages->position(), 1.0);
        QCOMPARE(findItem(m_window, QStringLiteral("signInPagerPage1")), shown);
        QCOMPARE(shown->mapToScene(QPointF(0, 0)), at);
        QVERIFY(!findItem(m_window, QStringLiteral("signInPagerPage0")));
    }

    void theTabsWorkRightToLeft()
    {
        startAtSignIn();
        m_app->langCubit()->onUpdateLanguage(QStringLiteral("ar_AE"));
        QQuickItem *signInTab = findItem(m_window, QStringLiteral("signInTab"));
        QQuickItem *signUpTab = findItem(m_window, QStringLiteral("signUpTab"));
        QVERIFY(signInTab && signUpTab);
        // Mirrored: the first tab stands on the right.
        QTRY_VERIFY(QuickTestUtils::centreOf(signInTab).x() > QuickTestUtils::centreOf(signUpTab).x());
        click(QStringLiteral("signUpTab"));
        QVERIFY(waitFor(QStringLiteral("signUpPagerPage0")));
        QTRY_VERIFY(!findItem(m_window, QStringLiteral("loginPage")));
        click(QStringLiteral("signInTab"));
        QVERIFY(waitFor(QStringLiteral("loginPage")));
        m_app->langCubit()->onUpdateLanguage(QStringLiteral("en_US"));
    }

    // No answer is no refusal: the connection text, never "Invalid Credentials!" or
    // an empty toast; a real refusal keeps its own text.
    void aRequestWithoutAnAnswerAsksToCheckTheConnection()
    {
        const QString connection = QStringLiteral("Please check your connection and try again.");
        startAtSignIn();
        // Not once only: the network stack sends a request again by itself when a kept-alive
        // connection closes before the answer.
        m_backend->setFault(QStringLiteral("staticLoginUser"), BackendDouble::Fault::noAnswer);
        signIn(kAlice);
        QTRY_COMPARE(m_toasts, QStringList{connection});
        QCOMPARE(appRouter()->paths(), QStringList{"/auth-route"});
        m_backend->setFault(QStringLiteral("staticLoginUser"), BackendDouble::Fault::none);

        m_toasts.clear();
        click(QStringLiteral("passwordFieldInput"));
        QTest::keyClick(m_window, Qt::Key_A, Qt::ControlModifier);
        QuickTestUtils::typeText(m_window, QStringLiteral("not the password"));
        click(QStringLiteral("signInButton"));
        QTRY_COMPARE(m_toasts, QStringList{"Invalid Credentials!"});

        // The sign-up e-mail step showed an empty red toast here.
        m_toasts.clear();
        m_backend->setFault(QStringLiteral("staticCreateUser"), BackendDouble::Fault::noAnswer);
        click(QStringLiteral("signUpTab"));
        typeInto(QStringLiteral("registerEmailFieldInput"), QStringLiteral("someone.new@example.com"));
        click(QStringLiteral("termsCheckBox"));
        click(QStringLiteral("registerContinueButton"));
        QTRY_COMPARE(m_toasts, QStringList{connection});
        QVERIFY(findItem(m_window, QStringLiteral("registerPage")));
    }

    // A sign-in answer the client cannot decode is no refusal either, and no English
    // of the transport's: the connection text in the user's language.
    // The sign-up's e-mail step as well: a 502 page that is not JSON, before or after
    // the backend acted, is the server's failure, never a refusal of the address.
    void anUndecodableAnswerAsksToCheckTheConnection_data()
    {
        QTest::addColumn<BackendDouble::Fault>("fault");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("signUp");
        QTest::newRow("gzip that does not inflate") << BackendDouble::Fault::brokenGzip << "ru_RU" << false;
        QTest::newRow("gzip past the transport's bound") << BackendDouble::Fault::gzipBomb << "es_AR" << false;
        QTest::newRow("a lone surrogate escape") << BackendDouble::Fault::loneSurrogate << "ar_AE" << false;
        QTest::newRow("an error page") << BackendDouble::Fault::notJson << "en_US" << false;
        // A gateway before the backend fails: the server failed, not the password.
        QTest::newRow("a gateway's 502 page") << BackendDouble::Fault::gateway502 << "en_US" << false;
        QTest::newRow("a gateway's 503 page") << BackendDouble::Fault::gateway503 << "ru_RU" << false;
        QTest::newRow("a gateway's 504 page") << BackendDouble::Fault::gateway504 << "ar_AE" << false;
        QTest::newRow("a 502 page after the backend acted") << BackendDouble::Fault::http502AfterActing << "es_AR"
                                                            << false;
        QTest::newRow("sign-up, a gateway's 502 page") << BackendDouble::Fault::gateway502 << "en_US" << true;
        QTest::newRow("sign-up, a 502 page after the backend acted")
            << BackendDouble::Fault::http502AfterActing << "ru_RU" << true;
    }

    void anUndecodableAnswerAsksToCheckTheConnection()
    {
        QFETCH(BackendDouble::Fault, fault);
        QFETCH(QString, locale);
        QFETCH(bool, signUp);
        startAtSignIn();
        m_app->langCubit()->onUpdateLanguage(locale);
        const QString connection = Localization::i18n(QStringLiteral("Please check your connection and try again."));
        QVERIFY(locale == QLatin1String("en_US")
                || connection != QLatin1String("Please check your connection and try again."));
        auto missingBefore = Localization::missingKeys();
        if (signUp) {
            m_backend->setFault(QStringLiteral("staticCreateUser"), fault, 1);
            click(QStringLiteral("signUpTab"));
            typeInto(QStringLiteral("registerEmailFieldInput"), QStringLiteral("someone.new@example.com"));
            click(QStringLiteral("termsCheckBox"));
            click(QStringLiteral("registerContinueButton"));
            QTRY_COMPARE_WITH_TIMEOUT(m_toasts, QStringList{connection}, 15000);
            QTRY_COMPARE(m_backend->requestCount(QStringLiteral("staticCreateUser")), 1);
            QVERIFY(findItem(m_window, QStringLiteral("registerPage")));
        } else {
            m_backend->setFault(QStringLiteral("staticLoginUser"), fault, 1);
            signIn(kAlice);
            QTRY_COMPARE_WITH_TIMEOUT(m_toasts, QStringList{connection}, 15000);
        }
        QCOMPARE(appRouter()->paths(), QStringList{"/auth-route"});
        QCOMPARE(Localization::missingKeys(), missingBefore);
    }

    // A refusal the backend itself sends keeps its text whatever the status code: only
    // an answer that is not the backend's says the connection or the server failed.
    void aRefusalOfTheBackendKeepsItsText_data()
    {
        QTest::addColumn<BackendDouble::Fault>("fault");
        QTest::addColumn<QString>("locale");
        QTest::newRow("200, status 0") << BackendDouble::Fault::refused << "ru_RU";
        QTest::newRow("403 with the backend's body") << BackendDouble::Fault::http403 << "en_US";
        QTest::newRow("500 with the backend's body") << BackendDouble::Fault::http500 << "ar_AE";
    }

    void aRefusalOfTheBackendKeepsItsText()
    {
        QFETCH(BackendDouble::Fault, fault);
        QFETCH(QString, locale);
        startAtSignIn();
        m_app->langCubit()->onUpdateLanguage(locale);
        m_backend->setFault(QStringLiteral("staticLoginUser"), fault, 1);
        signIn(kAlice);
        QTRY_COMPARE_WITH_TIMEOUT(m_toasts, QStringList{Localization::i18n(QStringLiteral("Invalid Credentials!"))},
                                  15000);
        QCOMPARE(appRouter()->paths(), QStringList{"/auth-route"});
    }

    // The form from the keyboard alone: the first field has the focus, Tab and
    // Shift+Tab walk the fields and the eye, the eye takes Space and swallows what
    // is typed at it, and Enter signs in.
    void theKeyboardAloneSignsIn_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("showName");
        QTest::addColumn<QString>("hideName");
        QTest::newRow("english") << "en_US" << "Show password" << "Hide password";
        QTest::newRow("arabic") << "ar_AE" << "إظهار كلمة المرور" << "إخفاء كلمة المرور";
    }
    void theKeyboardAloneSignsIn()
    {
        QFETCH(QString, locale);
        QFETCH(QString, showName);
        QFETCH(QString, hideName);
        startAtSignIn();
        m_app->langCubit()->onUpdateLanguage(locale);
        QQuickItem *email = waitFor(QStringLiteral("emailFieldInput"));
        QQuickItem *password = waitFor(QStringLiteral("passwordFieldInput"));
        QQuickItem *eye = waitFor(QStringLiteral("passwordVisibilityButton"));
        QVERIFY(email && password && eye);
        QTRY_VERIFY(email->hasActiveFocus());
        QuickTestUtils::typeText(m_window, kAlice);
        QTest::keyClick(m_window, Qt::Key_Tab);
        QTRY_VERIFY(password->hasActiveFocus());
        QuickTestUtils::typeText(m_window, kPassword);
        QTest::keyClick(m_window, Qt::Key_Tab);
        QTRY_VERIFY(eye->hasActiveFocus());
        QuickTestUtils::typeText(m_window, QStringLiteral("zz"));
        QCOMPARE(password->property("text").toString(), kPassword);
        const int hidden = password->property("echoMode").toInt();
        // The eye says what a press does, in the user's language, as every eye button does.
        const auto eyeName = [eye] { return QAccessible::queryAccessibleInterface(eye)->text(QAccessible::Name); };
        QCOMPARE(eyeName(), showName);
        QTest::keyClick(m_window, Qt::Key_Space);
        QTRY_VERIFY(password->property("echoMode").toInt() != hidden);
        QTRY_COMPARE(eyeName(), hideName);
        QTest::keyClick(m_window, Qt::Key_Space);
        QTRY_COMPARE(password->property("echoMode").toInt(), hidden);
        QCOMPARE(eyeName(), showName);
        QTest::keyClick(m_window, Qt::Key_Backtab);
        QTRY_VERIFY(password->hasActiveFocus());
        QTest::keyClick(m_window, Qt::Key_Backtab);
        QTRY_VERIFY(email->hasActiveFocus());
        QCOMPARE(email->property("text").toString(), kAlice);
        QTest::keyClick(m_window, Qt::Key_Return);
        QVERIFY(waitFor(QStringLiteral("dashboardPage")));
        QCOMPARE(m_toasts, QStringList{Localization::i18n(QStringLiteral("Login Successful"))});
        m_app->langCubit()->onUpdateLanguage(QStringLiteral("en_US"));
    }

    // One press, one request: a sign-in or sign-up step whose connection drops
    // before the answer is not sent again behind the user's back; the user hears
    // of the connection and presses again.
    void aPressWhoseConnectionDropsSendsOneRequest()
    {
        const QString connection = QStringLiteral("Please check your connection and try again.");
        startAtSignIn();
        m_backend->setFault(QStringLiteral("staticLoginUser"), BackendDouble::Fault::noAnswer, 1);
        signIn(kAlice);
        QTRY_COMPARE(m_toasts, QStringList{connection});
        QCOMPARE(m_backend->requestCount(QStringLiteral("staticLoginUser")), 1);
        QCOMPARE(appRouter()->paths(), QStringList{"/auth-route"});

        m_toasts.clear();
        m_backend->setFault(QStringLiteral("staticCreateUser"), BackendDouble::Fault::noAnswer, 1);
        click(QStringLiteral("signUpTab"));
        typeInto(QStringLiteral("registerEmailFieldInput"), QStringLiteral("someone.new@example.com"));
        click(QStringLiteral("termsCheckBox"));
        click(QStringLiteral("registerContinueButton"));
        QTRY_COMPARE(m_toasts, QStringList{connection});
        QCOMPARE(m_backend->requestCount(QStringLiteral("staticCreateUser")), 1);
        QVERIFY(findItem(m_window, QStringLiteral("registerPage")));
    }

private:
    std::unique_ptr<BackendDouble> m_backend;
    std::unique_ptr<FakeConnectivity> m_connectivity;
    std::unique_ptr<MyApp> m_app;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;
    QStringList m_toasts;
    std::unique_ptr<QmlWarningGuard> m_qmlWarnings;
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QStandardPaths::setTestModeEnabled(true);
    TestFrontDoorFlows test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_front_door_flows.moc"
