/*
 * Starts the real application shell with a fake connectivity object, moves to the dashboard, adds
 * a sample page and opens a sample dialog, and gives both the same SampleViewModel. The test reads
 * eight texts and switches language through the language cubit. It then checks that the same items
 * now show the translations, that the dialog and route stack are unchanged, and that the view
 * model was made once and kept its old text. It also checks that the layout mirrors only for
 * right-to-left locales, saves a screenshot, and switches back to en_US. Everything init creates,
 * cleanup deletes, and the router and locale are reset on both sides.
 */
#include "bloc/lang_cubit.h"
#include "fake_connectivity.h"
#include "lang/localization.h"
#include "my_app.h"
#include "presentation/routes/app_router.h"
#include "quick_test_utils.h"

#include <QGuiApplication>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickStyle>
#include <QStandardPaths>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(KorvalentPlugin)

// A view model as screens have them: a key it holds for its view, and a text it
// looked up itself when it was raised (which keeps the language of that moment).
class SampleViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString menuTitle READ menuTitle CONSTANT)
    Q_PROPERTY(QString raised READ raised CONSTANT)
public:
    // The raised text is looked up once, in whatever locale is current at construction. made
    // counts every construction in the process, and init resets it just before creating the one
    // instance.
    SampleViewModel() : m_raised(Localization::i18n(QStringLiteral("Transaction in progress..."))) { ++made; }
    // Returns the English key itself, never a translation.
    QString menuTitle() const { return QStringLiteral("Preferred Language"); }
    QString raised() const { return m_raised; }
    static inline int made = 0;

private:
    QString m_raised;
};

// The real shell with a page and a dialog open: a change of language shows in both
// at once, and nothing is built again.
class TestLanguageChange : public QObject {
    Q_OBJECT
private slots:
    // The locale and router are reset before the app is built, so every row starts from English on
    // the initial route; prepareWindow is turned off in the options.
    void init()
    {
        Localization::setCurrentLocale(QStringLiteral("en_US"));
        appRouter()->resetToInitial();
        m_connectivity = new FakeConnectivity;
        MyApp::Options options;
        options.connectivity = m_connectivity;
        options.prepareWindow = false;
        m_app = new MyApp(options);
        m_engine = new QQmlApplicationEngine;
        m_window = m_app->start(*m_engine);
        QVERIFY(m_window);
        m_window->resize(1280, 720);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));

        appRouter()->replace(AppRouter::DashboardRoute);
        QQuickItem *dashboard = QuickTestUtils::waitForItem(m_window, QStringLiteral("dashboardPage"));
        QVERIFY(dashboard);
        SampleViewModel::made = 0;
        m_viewModel = new SampleViewModel;
        // The same property map, carrying the one view model, goes to both the page and the
        // dialog.
        const QVariantMap properties{{QStringLiteral("viewModel"), QVariant::fromValue<QObject *>(m_viewModel)}};
        QQmlComponent component(m_engine, QUrl::fromLocalFile(QStringLiteral(QT_TESTCASE_SOURCEDIR "/lang/CatalogueSamplePage.qml")));
        // The caller owns the page created here, and cleanup deletes it; setParentItem only places
        // it visually under the dashboard.
        m_page = qobject_cast<QQuickItem *>(component.createWithInitialProperties(properties));
        QVERIFY2(m_page, qPrintable(component.errorString()));
        m_page->setParentItem(dashboard);
        // The handle is kept so the test can later check that this dialog is still open.
        m_dialogHandle = appRouter()->showDialog(QUrl::fromLocalFile(QStringLiteral(QT_TESTCASE_SOURCEDIR "/lang/CatalogueSampleDialog.qml")),
                                                 properties, AppRouter::DialogOptions{QStringLiteral("sample"), 0.2});
        QQuickItem *dialog = QuickTestUtils::waitForItem(m_window, QStringLiteral("catalogueSampleDialog"));
        QVERIFY(dialog);
        // Pages and dialogs fade in; the screenshots want them whole.
        QTRY_COMPARE_WITH_TIMEOUT(dashboard->parentItem()->opacity(), 1.0, 2000);
        QTRY_COMPARE_WITH_TIMEOUT(dialog->parentItem()->opacity(), 1.0, 2000);
    }

    void cleanup()
    {
        // The page is deleted before the engine it was created in. The view model and the fake
        // connectivity are deleted only after the engine and the app that used them.
        delete m_page;
        m_page = nullptr;
        delete m_engine;
        delete m_app;
        delete m_viewModel;
        delete m_connectivity;
        appRouter()->resetToInitial();
        Localization::setCurrentLocale(QStringLiteral("en_US"));
    }

    // Each row gives a locale, the dashboard title expected in it, and whether the layout should
    // mirror.
    void everyOpenTextFollowsTheLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("rightToLeft");
        QTest::newRow("Russian") << "ru_RU" << "Приборная панель" << false;
        QTest::newRow("Arabic") << "ar_AE" << "الرئيسية" << true;
        QTest::newRow("Urdu") << "ur_PK" << "ڈیش بورڈ" << true;
        QTest::newRow("Hindi") << "hi_IN" << "डैशबोर्ड" << false;
        QTest::newRow("Portuguese") << "pt_BR" << "painel de controle" << false;
        QTest::newRow("Spanish") << "es_AR" << "Tablero de control" << false;
    }
    void everyOpenTextFollowsTheLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(QString, title);
        QFETCH(bool, rightToLeft);
        // names and keys run in parallel, eight entries each. Item i must show key i in English
        // before the switch.
        const QStringList names = {"titleText", "menuText", "sendText", "receiveText", "progressText",
                                   "dialogTitle", "dialogBody", "dialogButtonText"};
        const QStringList keys = {"Dashboard", "Preferred Language", "Send", "Receive",
                                  "Your transaction is currently in progress! It’s being verified by the "
                                  "blockchain. Please note that this process might take a few minutes.",
                                  "Session Expired", "Please check your connection and try again.", "Log in"};
        // QPointer turns null if an item is destroyed, so a text rebuilt during the switch fails
        // with "a text was built again" instead of being read through a dangling pointer.
        QList<QPointer<QQuickItem>> texts;
        for (qsizetype i = 0; i < names.size(); ++i) {
            QQuickItem *item = QuickTestUtils::findItem(m_window, names.at(i));
            QVERIFY2(item, qPrintable(names.at(i)));
            QCOMPARE(item->property("text").toString(), keys.at(i));
            texts << item;
        }
        const QPointer<QQuickItem> dialog = QuickTestUtils::findItem(m_window, QStringLiteral("catalogueSampleDialog"));
        const QString raisedBefore = m_viewModel->raised();
        // Two paths are on the route stack before the switch, and the same list must be there
        // afterwards.
        const QStringList stack = appRouter()->paths();
        QCOMPARE(stack.size(), 2);

        m_app->langCubit()->onUpdateLanguage(locale);

        // Waits up to a second for the first text to reach the expected title, then checks the
        // rest without waiting.
        QTRY_COMPARE_WITH_TIMEOUT(texts.first()->property("text").toString(), title, 1000);
        for (qsizetype i = 0; i < names.size(); ++i) {
            QVERIFY2(texts.at(i), "a text was built again");
            QCOMPARE(texts.at(i)->property("text").toString(), Localization::i18n(keys.at(i)));
            // Also requires each translation to differ from its key, so a key with no entry in
            // that language fails.
            QVERIFY(texts.at(i)->property("text").toString() != keys.at(i));
        }
        QCOMPARE(QuickTestUtils::findItem(m_window, QStringLiteral("catalogueSampleDialog")), dialog.data());
        QVERIFY(appRouter()->isOpen(m_dialogHandle));
        QCOMPARE(appRouter()->paths(), stack);
        // Still 1: the switch did not construct another view model.
        QCOMPARE(SampleViewModel::made, 1);
        // The raised text, both in the model and on screen, keeps the English looked up at
        // construction.
        QCOMPARE(m_viewModel->raised(), raisedBefore);
        QCOMPARE(QuickTestUtils::findItem(m_window, QStringLiteral("raisedText"))->property("text").toString(),
                 raisedBefore);

        QCOMPARE(m_app->langCubit()->isRightToLeft(), rightToLeft);
        QQuickItem *send = QuickTestUtils::findItem(m_window, QStringLiteral("sendButton"));
        QQuickItem *receive = QuickTestUtils::findItem(m_window, QStringLiteral("receiveButton"));
        QVERIFY(send && receive);
        // Send lies to the right of receive in the scene only for right-to-left locales; login's x
        // is above zero only in those locales.
        QCOMPARE(send->mapToScene({}).x() > receive->mapToScene({}).x(), rightToLeft);
        QQuickItem *login = QuickTestUtils::findItem(m_window, QStringLiteral("loginButton"));
        QCOMPARE(login->x() > 0, rightToLeft);

        QuickTestUtils::saveScreenshot(m_window, QStringLiteral("catalogue_") + locale);

        // Switching back checks the round trip: the title returns to "Dashboard" and send is again
        // to the left of receive.
        m_app->langCubit()->onUpdateLanguage(QStringLiteral("en_US"));
        QTRY_COMPARE_WITH_TIMEOUT(texts.first()->property("text").toString(), QStringLiteral("Dashboard"), 1000);
        QCOMPARE(send->mapToScene({}).x() < receive->mapToScene({}).x(), true);
    }

private:
    // All of these are created in init and deleted in cleanup; m_dialogHandle stays -1 until
    // showDialog returns.
    FakeConnectivity *m_connectivity = nullptr;
    MyApp *m_app = nullptr;
    QQmlApplicationEngine *m_engine = nullptr;
    QQuickWindow *m_window = nullptr;
    SampleViewModel *m_viewModel = nullptr;
    QQuickItem *m_page = nullptr;
    int m_dialogHandle = -1;
};

// The Basic style and standard-path test mode are set before the test object exists, and test mode
// keeps the app's files apart from the user's own.
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QStandardPaths::setTestModeEnabled(true);
    TestLanguageChange test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_language_change.moc"
