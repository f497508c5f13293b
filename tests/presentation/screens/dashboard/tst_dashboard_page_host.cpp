#include "presentation/screens/dashboard/dashboard_page_host.h"
#include "presentation/screens/dashboard/dashboard_view_model.h"
#include "qml_warning_guard.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(KorvalentPlugin)

// The signed-in shell's page loader and drawer, driven by its view model: the
// page is built when the view asks and again each time another page is chosen,
// with what it is made with; the menu button opens the drawer where there is one.
class TestDashboardPageHost : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_guard = std::make_unique<QmlWarningGuard>();
        m_engine = std::make_unique<QQmlEngine>();
        QQmlComponent component(m_engine.get());
        // Stand-ins that count the calls a Loader and a Drawer would get.
        component.setData(R"(import QtQuick
Item {
    property alias loader: loader
    property alias drawer: drawer
    Item {
        id: loader
        property int loads: 0
        property string url
        property string walletType
        property int propertyCount: -1
        function setSource(url, properties) {
            loads += 1
            loader.url = url
            loader.walletType = properties.walletType || ""
            loader.propertyCount = Object.keys(properties).length
        }
    }
    QtObject {
        id: drawer
        property int opened: 0
        function open() { opened += 1 }
    }
}
)",
                          QUrl(QStringLiteral("qrc:/test/DashboardPageHostTest.qml")));
        m_root.reset(qobject_cast<QQuickItem *>(component.create()));
        QVERIFY2(m_root, qPrintable(component.errorString()));
        m_loader = m_root->property("loader").value<QQuickItem *>();
        m_drawer = m_root->property("drawer").value<QObject *>();
        QVERIFY(m_loader && m_drawer);
        m_viewModel = std::make_unique<DashboardViewModel>();
        m_host = std::make_unique<DashboardPageHost>();
        // As the shell's view does: the request goes to the loader's setSource.
        connect(m_host.get(), &DashboardPageHost::pageRequested, m_loader,
                [this](const QUrl &url, const QVariantMap &properties) {
                    QMetaObject::invokeMethod(m_loader, "setSource", Q_ARG(QVariant, url.toString()),
                                              Q_ARG(QVariant, properties));
                });
        m_host->setDrawer(m_drawer);
        m_host->setViewModel(m_viewModel.get());
    }

    void cleanup()
    {
        m_host.reset();
        m_viewModel.reset();
        m_root.reset();
        m_engine.reset();
        QVERIFY2(m_guard->clean(), m_guard->report().constData());
        m_guard.reset();
    }

    // The menu entries chosen after the view asked for the first page.
    void thePageIsBuiltAnewOnlyForAnotherPage_data()
    {
        QTest::addColumn<QStringList>("chosen");
        QTest::addColumn<int>("loads");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("walletType");
        QTest::newRow("opened") << QStringList{} << 1 << "home/HomePage.qml" << "";
        QTest::newRow("the page shown chosen again") << QStringList{"Dashboard"} << 1 << "home/HomePage.qml" << "";
        QTest::newRow("another page") << QStringList{"Transactions"} << 2 << "transactions/TransactionsPage.qml" << "";
        QTest::newRow("settings, with the wallet type") << QStringList{"Settings"} << 2 << "settings/SettingsPage.qml"
                                                        << "centralized";
        QTest::newRow("there and back") << QStringList{"Market", "Market", "Dashboard"} << 3 << "home/HomePage.qml"
                                        << "";
        QTest::newRow("an unknown entry") << QStringList{"Nowhere"} << 1 << "home/HomePage.qml" << "";
    }

    void thePageIsBuiltAnewOnlyForAnotherPage()
    {
        QFETCH(QStringList, chosen);
        QFETCH(int, loads);
        QFETCH(QString, page);
        QFETCH(QString, walletType);
        // Nothing is built before the view is complete and asks.
        QCOMPARE(m_loader->property("loads").toInt(), 0);
        m_host->load();
        for (const QString &entry : chosen)
            m_viewModel->chooseEntry(entry);
        QCOMPARE(m_loader->property("loads").toInt(), loads);
        QCOMPARE(m_loader->property("url").toString(),
                 QStringLiteral("qrc:/Korvalent/presentation/screens/dashboard/") + page);
        QCOMPARE(m_loader->property("walletType").toString(), walletType);
        QCOMPARE(m_loader->property("propertyCount").toInt(), walletType.isEmpty() ? 0 : 1);
    }

    void theMenuButtonOpensTheDrawerWhereThereIsOne()
    {
        m_viewModel->requestDrawer();
        QCOMPARE(m_drawer->property("opened").toInt(), 1);
        // From the desktop size up the menu is a column and there is no drawer.
        m_host->setDrawer(nullptr);
        m_viewModel->requestDrawer();
        QCOMPARE(m_drawer->property("opened").toInt(), 1);
        m_host->setDrawer(m_drawer);
        m_viewModel->requestDrawer();
        QCOMPARE(m_drawer->property("opened").toInt(), 2);
        // Nothing of it builds a page.
        QCOMPARE(m_loader->property("loads").toInt(), 0);
    }

    // A view model replaced: the first one's choices move nothing.
    void onlyTheViewModelGivenIsFollowed()
    {
        DashboardViewModel second;
        m_host->setViewModel(&second);
        m_viewModel->chooseEntry(QStringLiteral("Transactions"));
        m_viewModel->requestDrawer();
        QCOMPARE(m_loader->property("loads").toInt(), 0);
        QCOMPARE(m_drawer->property("opened").toInt(), 0);
        second.chooseEntry(QStringLiteral("News"));
        QCOMPARE(m_loader->property("loads").toInt(), 1);
        QCOMPARE(m_loader->property("url").toString(),
                 QStringLiteral("qrc:/Korvalent/presentation/screens/dashboard/news/NewsPage.qml"));
        m_host->setViewModel(nullptr);
    }

private:
    std::unique_ptr<QmlWarningGuard> m_guard;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickItem> m_root;
    std::unique_ptr<DashboardViewModel> m_viewModel;
    std::unique_ptr<DashboardPageHost> m_host;
    QQuickItem *m_loader = nullptr;
    QObject *m_drawer = nullptr;
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    TestDashboardPageHost test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_dashboard_page_host.moc"
