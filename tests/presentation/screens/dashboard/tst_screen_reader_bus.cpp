#include "dashboard_fixture.h"

#include "atspi_bus.h"
#include "x_test_main.h"

#include <QAccessible>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QRegularExpression>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(KorvalentPlugin)

using namespace DashboardTest;

namespace {

QString name(const QJsonObject &node)
{
    return node.value(QLatin1String("name")).toString();
}

QString role(const QJsonObject &node)
{
    return node.value(QLatin1String("role")).toString();
}

bool showing(const QJsonObject &node)
{
    return node.value(QLatin1String("showing")).toBool();
}

QString line(const QJsonObject &node)
{
    return QString::fromUtf8(QJsonDocument(node).toJson(QJsonDocument::Compact));
}

// The showing nodes whose name a reader would say otherwise than it is drawn: a
// blank at either end, a line break, two blanks in a row.
QStringList nameFaults(const QList<QJsonObject> &tree)
{
    static const QRegularExpression fault(QStringLiteral("^\\s|\\s$|[\\n\\r\\t]|\\s\\s"));
    QStringList faults;
    for (const QJsonObject &node : tree) {
        if (showing(node) && fault.match(name(node)).hasMatch())
            faults << line(node);
    }
    return faults;
}

// The showing labels that say they take the keyboard focus, which no label does.
QStringList focusableLabels(const QList<QJsonObject> &tree)
{
    QStringList faults;
    for (const QJsonObject &node : tree) {
        if (showing(node) && role(node) == QLatin1String("label")
            && AtspiBus::states(node).contains(QLatin1String("focusable")))
            faults << line(node);
    }
    return faults;
}

// The first showing node of that role whose name starts so.
QJsonObject findStarting(const QList<QJsonObject> &tree, const QString &start, const QString &nodeRole)
{
    for (const QJsonObject &node : tree) {
        if (showing(node) && role(node) == nodeRole && name(node).startsWith(start))
            return node;
    }
    return {};
}

// The showing nodes below the first node of that name and role (by depth, in tree order).
QList<QJsonObject> inside(const QList<QJsonObject> &tree, const QJsonObject &node)
{
    QList<QJsonObject> below;
    const int at = int(tree.indexOf(node));
    if (at < 0)
        return below;
    const int depth = node.value(QLatin1String("depth")).toInt();
    for (int i = at + 1; i < tree.size() && tree.at(i).value(QLatin1String("depth")).toInt() > depth; ++i)
        below << tree.at(i);
    return below;
}

QString entryText(const QString &contactName, const QString &username)
{
    return QStringLiteral(R"({"name":"%1","image":"","username":"%2","address":"","isInternal":true,)"
                          R"("addressCurrencyImage":"","coin":"","currency":"","status":"","selectedAssetType":"","tokenNetwork":""})")
        .arg(contactName, username);
}

// The tree in the log (a failure message is cut short), and a pointer to it.
QString told(const QList<QJsonObject> &tree)
{
    qWarning().noquote() << "the tree on the bus:\n" + AtspiBus::summary(tree);
    return QStringLiteral("the tree on the bus is in the log above");
}

} // namespace

// What a screen reader finds of the signed-in screens on the real AT-SPI bus (the
// client in a window on an X server of its own, the tree read by another process
// through pyatspi): names as they are drawn, switches as toggles, dialogs as named
// dialogs with nothing of the page beneath showing.
class TestScreenReaderBus : public QObject {
    Q_OBJECT

    std::unique_ptr<Harness> m_h;

    // The tree once `ready` holds of it (the bridge answers after the scene has settled).
    QList<QJsonObject> treeWhen(const std::function<bool(const QList<QJsonObject> &)> &ready, int timeoutMs = 20000)
    {
        QList<QJsonObject> tree;
        // The caller checks the tree it gets: a timeout shows there as what is missing.
        (void)QTest::qWaitFor([&] { return ready(tree = AtspiBus::tree()); }, timeoutMs);
        return tree;
    }

private slots:
    void initTestCase() { AtspiBus::start(); }

    void init() { m_h = std::make_unique<Harness>(); }

    void cleanup()
    {
        const bool clean = m_h->qmlClean();
        const QByteArray report = m_h->qmlReport();
        m_h.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY2(clean, report.constData());
    }

    // The lock screen's greeting and the settings page: every name on one line,
    // without blanks at its ends; the language row says the language as drawn; no
    // label offers to take the keyboard focus; the language dialog opens with the
    // current language checked.
    void namesReadAsDrawn()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("needs an X server (see tests/CMakeLists.txt)");
        signedInAs(m_h->backend(), kAlice, QStringLiteral("123456"));
        QVERIFY(m_h->startShell(1280, 800));
        QVERIFY(m_h->waitFor(QStringLiteral("lockPasscodeField"), 10000));
        QList<QJsonObject> tree = treeWhen([](const QList<QJsonObject> &t) {
            return !findStarting(t, QStringLiteral("Welcome back"), QStringLiteral("label")).isEmpty();
        });
        QVERIFY2(!findStarting(tree, QStringLiteral("Welcome back"), QStringLiteral("label")).isEmpty(),
                 qPrintable(told(tree)));
        QVERIFY2(nameFaults(tree).isEmpty(), qPrintable(nameFaults(tree).join(QLatin1Char('\n'))));
        QVERIFY2(focusableLabels(tree).isEmpty(), qPrintable(focusableLabels(tree).join(QLatin1Char('\n'))));

        QuickTestUtils::typeText(m_h->window(), QStringLiteral("123456"));
        QVERIFY(m_h->waitFor(QStringLiteral("dashboardPage"), 10000));
        QVERIFY(m_h->waitUntilFadedIn());
        m_h->setLocale(QStringLiteral("ru_RU"));
        QVERIFY(m_h->choosePage(QStringLiteral("Settings")));
        QVERIFY(m_h->waitFor(QStringLiteral("preferenceValue1")));
        tree = treeWhen([](const QList<QJsonObject> &t) {
            return !findStarting(t, QStringLiteral("Язык"), QStringLiteral("push button")).isEmpty();
        });
        const QJsonObject languageRow = findStarting(tree, QStringLiteral("Язык"), QStringLiteral("push button"));
        QVERIFY2(!languageRow.isEmpty(), qPrintable(told(tree)));
        // The row is named by its two labels as the reader finds them drawn.
        QStringList labels;
        for (const QJsonObject &node : inside(tree, languageRow)) {
            if (role(node) == QLatin1String("label"))
                labels << name(node);
        }
        QCOMPARE(name(languageRow), labels.join(QStringLiteral(", ")));
        QVERIFY2(name(languageRow).contains(QStringLiteral("Русский")), qPrintable(line(languageRow)));
        QVERIFY2(nameFaults(tree).isEmpty(), qPrintable(nameFaults(tree).join(QLatin1Char('\n'))));
        QVERIFY2(focusableLabels(tree).isEmpty(), qPrintable(focusableLabels(tree).join(QLatin1Char('\n'))));

        // The language dialog opens with the current language checked, and it alone.
        QVERIFY(m_h->clickDrawn(QStringLiteral("preferenceRow0")));
        QVERIFY(m_h->waitFor(QStringLiteral("languageRow_ru_RU")));
        tree = treeWhen([](const QList<QJsonObject> &t) {
            return !findStarting(t, QStringLiteral("Русский"), QStringLiteral("push button")).isEmpty();
        });
        const QJsonObject russian = findStarting(tree, QStringLiteral("Русский"), QStringLiteral("push button"));
        QVERIFY2(!russian.isEmpty(), qPrintable(told(tree)));
        QVERIFY2(AtspiBus::states(russian).contains(QLatin1String("checked")), qPrintable(line(russian)));
        int checkedRows = 0;
        for (const QJsonObject &node : tree)
            checkedRows += showing(node) && AtspiBus::states(node).contains(QLatin1String("checked")) ? 1 : 0;
        QCOMPARE(checkedRows, 1);
    }

    // The notification and two-step switches: controls that toggle (check boxes:
    // Qt 6.4's bridge has no switch or toggle-button role) whose checked state is
    // the position drawn.
    void switchesAreToggles()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("needs an X server (see tests/CMakeLists.txt)");
        QVERIFY(m_h->backend().setProfileValue(kAlice, QStringLiteral("twofa_auth"), QStringLiteral("privacy"),
                                               QStringLiteral("1")));
        QVERIFY(m_h->signInToDashboard(kAlice, QStringLiteral("123456"), 1280, 800));
        QVERIFY(m_h->choosePage(QStringLiteral("Settings")));
        QQuickItem *twoStep = m_h->waitFor(QStringLiteral("twoFactorSwitch"));
        QVERIFY(twoStep);
        QTRY_VERIFY(twoStep->property("on").toBool());
        QQuickItem *first = m_h->waitFor(QStringLiteral("notificationSwitch1"));
        QVERIFY(first);
        QAccessibleInterface *firstInterface = QAccessible::queryAccessibleInterface(first);
        QVERIFY(firstInterface);
        const QString firstName = firstInterface->text(QAccessible::Name);
        QList<QJsonObject> tree = treeWhen([&](const QList<QJsonObject> &t) {
            return !AtspiBus::findShowing(t, firstName, QStringLiteral("check box")).isEmpty();
        });
        // Each notification switch on show says the position drawn.
        int compared = 0;
        for (int id = 0; id < 8; ++id) {
            QQuickItem *item = m_h->find(QStringLiteral("notificationSwitch%1").arg(id));
            QAccessibleInterface *iface = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
            if (!iface)
                continue;
            const QJsonObject node =
                AtspiBus::findShowing(tree, iface->text(QAccessible::Name), QStringLiteral("check box"));
            QVERIFY2(!node.isEmpty(), qPrintable(iface->text(QAccessible::Name) + QLatin1Char(' ') + told(tree)));
            QCOMPARE(AtspiBus::states(node).contains(QLatin1String("checked")), item->property("on").toBool());
            ++compared;
        }
        QVERIFY(compared >= 2);

        QVERIFY(m_h->ensureVisible(QStringLiteral("twoFactorSwitch")));
        tree = treeWhen([](const QList<QJsonObject> &t) {
            return !AtspiBus::findShowing(t, QStringLiteral("2FA Withdrawals"), QStringLiteral("check box")).isEmpty();
        });
        const QJsonObject found =
            AtspiBus::findShowing(tree, QStringLiteral("2FA Withdrawals"), QStringLiteral("check box"));
        QVERIFY2(!found.isEmpty(), qPrintable(told(tree)));
        QVERIFY2(AtspiBus::states(found).contains(QLatin1String("checked")), qPrintable(line(found)));
    }

    // The contact details (named by the beneficiary), the Wallet Type sheet and the
    // side menu's drawer are dialogs with their names; while the drawer is open
    // nothing of the page beneath shows. The contacts' search field is named for
    // what it searches.
    void dialogsAreNamedDialogs()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("needs an X server (see tests/CMakeLists.txt)");
        m_h->backend().setProfileValue(kAlice, QStringLiteral("contacts"), QStringLiteral("contacts"),
                                       QStringLiteral("[%1]").arg(entryText(QStringLiteral("Sam"), QStringLiteral("bob"))));
        QVERIFY(m_h->signInToDashboard(kAlice, QStringLiteral("123456"), 1280, 800));

        // The drawer of a window below the desktop width.
        QVERIFY(m_h->click(QStringLiteral("headerMenuButton")));
        QQuickItem *drawer = m_h->waitFor(QStringLiteral("sideMenuInDrawer"));
        QVERIFY(drawer);
        // Slid in whole.
        QTRY_VERIFY(drawer->mapToScene(QPointF(0, 0)).x() > -0.5);
        QList<QJsonObject> tree = treeWhen([](const QList<QJsonObject> &t) {
            return !AtspiBus::findShowing(t, QStringLiteral("Menu"), QStringLiteral("dialog")).isEmpty();
        });
        const QJsonObject menu = AtspiBus::findShowing(tree, QStringLiteral("Menu"), QStringLiteral("dialog"));
        QVERIFY2(!menu.isEmpty(), qPrintable(told(tree)));
        const QList<QJsonObject> inMenu = inside(tree, menu);
        for (const QJsonObject &node : tree) {
            // Only the drawer and what holds it show; the page's own header, say, does not.
            if (showing(node) && role(node) != QLatin1String("application") && role(node) != QLatin1String("frame")
                && role(node) != QLatin1String("filler") && node != menu && !inMenu.contains(node))
                QVERIFY2(name(node).isEmpty(), qPrintable(QStringLiteral("showing beside the menu: ") + line(node)));
        }
        QVERIFY(m_h->click(QStringLiteral("sideMenuEntry:Contacts")));
        QVERIFY(m_h->waitFor(QStringLiteral("contactsPage")));
        QTRY_VERIFY(!m_h->find(QStringLiteral("sideMenuInDrawer")));
        // The search field is named for what it searches (its hint shows a user name).
        tree = treeWhen([](const QList<QJsonObject> &t) {
            return !AtspiBus::findShowing(t, QStringLiteral("Search contacts"), QStringLiteral("text")).isEmpty();
        });
        QVERIFY2(!AtspiBus::findShowing(tree, QStringLiteral("Search contacts"), QStringLiteral("text")).isEmpty(),
                 qPrintable(told(tree)));

        QVERIFY(m_h->click(QStringLiteral("korContactRow0")));
        QVERIFY(m_h->waitFor(QStringLiteral("contactsDetailsDialog")));
        tree = treeWhen([](const QList<QJsonObject> &t) {
            return !AtspiBus::findShowing(t, QStringLiteral("Sam"), QStringLiteral("dialog")).isEmpty();
        });
        QVERIFY2(!AtspiBus::findShowing(tree, QStringLiteral("Sam"), QStringLiteral("dialog")).isEmpty(),
                 qPrintable(told(tree)));
        while (appRouter()->dialogCount() > 0 && appRouter()->canPop())
            appRouter()->pop();
        QTRY_COMPARE(appRouter()->dialogCount(), 0);

        QVERIFY(m_h->click(QStringLiteral("addNewContactButton")));
        QVERIFY(m_h->click(QStringLiteral("addByAddressCard")));
        QVERIFY(m_h->waitFor(QStringLiteral("addAddressContactsDialog")));
        QVERIFY(m_h->clickDrawn(QStringLiteral("walletTypeBox")));
        QVERIFY(m_h->waitFor(QStringLiteral("networksBottomSheet")));
        tree = treeWhen([](const QList<QJsonObject> &t) {
            return !AtspiBus::findShowing(t, QStringLiteral("Wallet Type"), QStringLiteral("dialog")).isEmpty();
        });
        QVERIFY2(!AtspiBus::findShowing(tree, QStringLiteral("Wallet Type"), QStringLiteral("dialog")).isEmpty(),
                 qPrintable(told(tree)));
    }
};

KORVALENT_X_ACCESSIBLE_TEST_MAIN(TestScreenReaderBus)

#include "tst_screen_reader_bus.moc"
