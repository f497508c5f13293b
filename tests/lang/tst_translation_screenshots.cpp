#include "../presentation/screens/dashboard/dashboard_fixture.h"

#include "app_shell.h"
#include "lang/localization.h"
#include "presentation/screens/auth/auth_view_model.h"
#include "presentation/screens/dashboard/passcode/passcode_view_model.h"
#include "presentation/screens/dashboard/send/send_view_model.h"
#include "presentation/screens/dashboard/transactions/transaction_view_model.h"
#include "quick_test_utils.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QQuickStyle>
#include <QStandardPaths>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(KorvalentPlugin)

using namespace DashboardTest;

namespace {
const char *const kLocales[] = {"en_US", "ar_AE", "hi_IN", "ur_PK", "pt_BR", "es_AR", "ru_RU"};

QString t(const char *key)
{
    return Localization::i18n(QString::fromUtf8(key));
}
} // namespace

// The screens whose texts native readers judge side by side, in all seven
// languages and from one start of the window: the passcode change dialogs, the
// history with a row's details, the send summary and the sign-up passcode
// pages. Each shows the texts its language's catalogue gives, and the pictures
// go to the build's test-output folder as translations_<screen>_<locale>.png.
class TestTranslationScreenshots : public QObject {
    Q_OBJECT

    std::unique_ptr<Harness> m_h;

    void shoot(const QString &screen)
    {
        // Dialogs and pages fade in.
        QTest::qWait(350);
        m_h->screenshot(QStringLiteral("translations_%1_%2").arg(screen, Localization::currentLocale()));
    }

    // A newly shown dialog is laid out at its first frame: click where it is drawn.
    bool clickDrawn(const QString &name)
    {
        if (!m_h->waitFor(name))
            return false;
        QSignalSpy frame(m_h->window(), &QQuickWindow::frameSwapped);
        m_h->window()->update();
        frame.wait(1000);
        return m_h->click(name);
    }

    bool typeIntoDrawn(const QString &name, const QString &text)
    {
        if (!clickDrawn(name))
            return false;
        QuickTestUtils::typeText(m_h->window(), text);
        return true;
    }

    // The visible item of that name inside the dialog of that name.
    QQuickItem *inDialog(const QString &dialog, const QString &name)
    {
        QQuickItem *box = m_h->waitFor(dialog);
        QQuickItem *item = nullptr;
        if (box)
            (void)QTest::qWaitFor([&] { return (item = QuickTestUtils::findItem(box, name)) != nullptr; }, 5000);
        return item;
    }

    // What the control shows, without the direction mark it may lead with.
    static QString shownText(QQuickItem *item)
    {
        QString text = item ? item->property("shownText").toString() : QString();
        return text.remove(QChar(0x200E)).remove(QChar(0x200F));
    }

    void typePasscode(const QString &dialog, const QString &digits)
    {
        QQuickItem *field = inDialog(dialog, QStringLiteral("passcodeDialogField"));
        QVERIFY2(field, qPrintable(dialog));
        QuickTestUtils::click(m_h->window(), field);
        QuickTestUtils::typeText(m_h->window(), digits);
    }

private slots:
    void initTestCase()
    {
        m_h = std::make_unique<Harness>();
        QVERIFY(m_h->signInToDashboard(kAlice, QStringLiteral("123456"), 1280, 720));
    }

    void cleanupTestCase()
    {
        const bool clean = m_h->qmlClean();
        const QByteArray report = m_h->qmlReport();
        m_h->setLocale(QStringLiteral("en_US"));
        m_h.reset();
        QVERIFY2(clean, report.constData());
    }

    void signedInScreens_data()
    {
        QTest::addColumn<QString>("locale");
        for (const char *locale : kLocales)
            QTest::newRow(locale) << QString::fromLatin1(locale);
    }
    void signedInScreens()
    {
        QFETCH(QString, locale);
        // A row that failed leaves no dialog for the next one.
        while (appRouter()->dialogCount() > 0)
            appRouter()->pop();
        m_h->setLocale(locale);
        QCOMPARE(Localization::currentLocale(), locale);

        // The passcode change dialog's three steps, left at the last one.
        PasscodeViewModel::openCurrentPasscode(CurrentPasscodeType::passcode);
        const QString current = QStringLiteral("currentPasscodeDialog");
        QCOMPARE(shownText(inDialog(current, QStringLiteral("passcodeDialogPrompt"))), t("Enter Current Passcode"));
        shoot(QStringLiteral("passcode_current"));
        typePasscode(current, QStringLiteral("123456"));
        const QString fresh = QStringLiteral("newPasscodeDialog");
        QCOMPARE(shownText(inDialog(fresh, QStringLiteral("passcodeDialogPrompt"))), t("Enter New Passcode"));
        shoot(QStringLiteral("passcode_new"));
        typePasscode(fresh, QStringLiteral("111111"));
        const QString confirm = QStringLiteral("confirmNewPasscodeDialog");
        QCOMPARE(shownText(inDialog(confirm, QStringLiteral("passcodeDialogPrompt"))), t("Confirm New Passcode"));
        shoot(QStringLiteral("passcode_confirm"));
        QuickTestUtils::click(m_h->window(), inDialog(confirm, QStringLiteral("passcodeDialogCancelButton")));
        QTRY_VERIFY(!appRouter()->hasDialog(QStringLiteral("ConfirmNewPasscode")));

        // The history and the details of its first row.
        QVERIFY(m_h->choosePage(QStringLiteral("Transactions")));
        QVERIFY(m_h->waitFor(QStringLiteral("transactionsPage")));
        QTRY_VERIFY_WITH_TIMEOUT(AppShell::registeredViewModel<TransactionViewModel>(AppShell::IfNone::none)
                                     && AppShell::registeredViewModel<TransactionViewModel>(AppShell::IfNone::none)->arrived(),
                                 15000);
        QTRY_VERIFY(!appRouter()->hasDialog(QStringLiteral("LoadingDialog")));
        QVERIFY(m_h->waitFor(QStringLiteral("transactionRow0")));
        shoot(QStringLiteral("history"));
        QVERIFY(m_h->click(QStringLiteral("transactionRow0")));
        QVERIFY(m_h->waitFor(QStringLiteral("transactionDetailsDialog")));
        shoot(QStringLiteral("history_details"));
        QVERIFY(m_h->ensureVisible(QStringLiteral("transactionDetailsClose")));
        QVERIFY(m_h->click(QStringLiteral("transactionDetailsClose")));
        QTRY_VERIFY(!appRouter()->hasDialog(QStringLiteral("TransactionDetails")));

        // The summary of an internal send, with its countdown.
        SendViewModel::openSendDialog(QStringLiteral("eth"), QStringLiteral("coin"), QStringLiteral("Ethereum"),
                                      TransactionType::send);
        QVERIFY(m_h->waitFor(QStringLiteral("sendPage")));
        QVERIFY(clickDrawn(QStringLiteral("internalTab")));
        QVERIFY(m_h->waitFor(QStringLiteral("sendUsernameHint")));
        QVERIFY(typeIntoDrawn(QStringLiteral("sendUsernameField"), QStringLiteral("bob")));
        QVERIFY(m_h->waitFor(QStringLiteral("sendUsernameSuffix")));
        QVERIFY(typeIntoDrawn(QStringLiteral("sendAmountField"), QStringLiteral("0.25")));
        SendViewModel *send = AppShell::registeredViewModel<SendViewModel>();
        QVERIFY(send);
        QTRY_COMPARE_WITH_TIMEOUT(send->quoteStatus(), 1, 5000);
        QVERIFY(clickDrawn(QStringLiteral("sendContinueButton")));
        QQuickItem *countdown = m_h->waitFor(QStringLiteral("summaryCountdown"));
        QVERIFY(countdown);
        // Pictured once its Confirm is ready, as the user reads it.
        QTRY_VERIFY_WITH_TIMEOUT(send->confirmReady(), 3000);
        shoot(QStringLiteral("send_summary"));
        QVERIFY(m_h->ensureVisible(QStringLiteral("summaryGoBackButton")));
        QVERIFY(clickDrawn(QStringLiteral("summaryGoBackButton")));
        QTRY_VERIFY(!m_h->find(QStringLiteral("sendSummaryDialog")));
        QVERIFY(clickDrawn(QStringLiteral("sendCancelButton")));
        QTRY_VERIFY(!m_h->find(QStringLiteral("sendPage")));
        QVERIFY(m_h->choosePage(QStringLiteral("Dashboard")));
    }

    // Last, as it leaves the dashboard: the sign-up pager's two passcode pages.
    void signUpPasscodePages()
    {
        appRouter()->replace(AppRouter::AuthRoute);
        QQuickItem *authPage = m_h->waitFor(QStringLiteral("authPage"));
        QVERIFY(authPage);
        auto *auth = authPage->findChild<AuthViewModel *>();
        QVERIFY(auth);
        QVERIFY(m_h->click(QStringLiteral("signUpTab")));
        QVERIFY(m_h->waitFor(QStringLiteral("registerPage")));
        for (int page : {3, 4}) {
            auth->moveSignUp(page, 0);
            const QString heading = page == 3 ? QStringLiteral("createPasscodeHeading")
                                              : QStringLiteral("repeatPasscodeHeading");
            QVERIFY(m_h->waitFor(heading));
            // The opening's own sign-in answers, and its loading dialog goes, before any picture.
            QTRY_VERIFY_WITH_TIMEOUT(!appRouter()->hasDialog(QStringLiteral("LoadingDialog")), 5000);
            for (const char *locale : kLocales) {
                m_h->setLocale(QString::fromLatin1(locale));
                QTRY_COMPARE(shownText(m_h->find(heading)),
                             t(page == 3 ? "Create Passcode" : "Repeat Passcode"));
                shoot(page == 3 ? QStringLiteral("signup_create_passcode") : QStringLiteral("signup_repeat_passcode"));
            }
        }
    }
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QStandardPaths::setTestModeEnabled(true);
    TestTranslationScreenshots test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_translation_screenshots.moc"
