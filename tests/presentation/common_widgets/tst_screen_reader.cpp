#include "presentation/common_widgets/password_accessibility.h"
#include "presentation/common_widgets/screen_reader.h"
#include "quick_test_utils.h"
#include "screen_reader_listening.h"

#include <QAccessible>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(KorvalentPlugin)

namespace {

// A page with one node of each kind a screen reader reads, and a control beside it.
const QByteArray kScene = R"(
import QtQuick
import QtQuick.Controls.Basic
import Korvalent
Item {
    width: 400
    height: 400
    Item {
        id: page
        objectName: "page"
        anchors.fill: parent
        Column {
            Button { objectName: "pageButton"; text: "Send" }
            Text {
                objectName: "pageText"
                text: "Bitcoin"
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            TextField { objectName: "pageField"; width: 200 }
            TextInput {
                objectName: "pageSecret"
                property bool maskedForAccessibility: true
                property string accessibleName: "Password"
                width: 200
                height: 20
                echoMode: TextInput.Password
                text: "secret"
                Component.onCompleted: AccessibleMasking.adopt(this)
            }
            Item {
                objectName: "pageList"
                Accessible.role: Accessible.List
                Accessible.name: "Assets"
                width: 200
                height: 40
                Rectangle {
                    objectName: "pageRow"
                    Accessible.role: Accessible.ListItem
                    Accessible.name: "Ethereum"
                    width: 200
                    height: 20
                }
            }
            Button { objectName: "pageGone"; text: "Gone"; visible: false }
        }
    }
    Button { objectName: "beside"; text: "Close"; y: 300 }
}
)";

struct Told {
    QAccessible::Event type;
    QString name;
};
QList<Told> g_told;

void record(QAccessibleEvent *event)
{
    if (event->type() != QAccessible::ObjectShow && event->type() != QAccessible::ObjectHide)
        return;
    const QObject *object = event->object();
    g_told.append({event->type(), object ? object->objectName() : QString()});
}

// How often the bus was told that of the named node.
int told(const QString &name, QAccessible::Event type)
{
    int n = 0;
    for (const Told &t : std::as_const(g_told))
        n += t.name == name && t.type == type;
    return n;
}

} // namespace

// An item hidden from screen readers stays drawn, but it and every node in it are
// not showing on the accessibility bus until it is hidden no more; a screen reader
// that knows those nodes is told of each once at every change, and nothing is
// made or sent while none listens.
class TestScreenReader : public QObject {
    Q_OBJECT

    std::unique_ptr<QQuickView> m_view;
    QTemporaryDir m_dir;

    QQuickItem *item(const QString &name) const
    {
        return QuickTestUtils::findItem(m_view->rootObject(), name, false);
    }
    QAccessibleInterface *node(const QString &name) const
    {
        return QAccessible::queryAccessibleInterface(item(name));
    }
    bool showing(const QString &name) const
    {
        QAccessibleInterface *iface = node(name);
        return iface && !iface->state().invisible;
    }
    QQuickItem *page() const { return item(QStringLiteral("page")); }
    ScreenReader *pageReader() const
    {
        return qobject_cast<ScreenReader *>(qmlAttachedPropertiesObject<ScreenReader>(page(), true));
    }
    // Runs what was left for the turn's end: the announcements.
    void settle() const { QCoreApplication::sendPostedEvents(pageReader(), QEvent::MetaCall); }

    static QStringList pageNodes()
    {
        return {QStringLiteral("pageButton"), QStringLiteral("pageText"), QStringLiteral("pageField"),
                QStringLiteral("pageSecret"), QStringLiteral("pageList"), QStringLiteral("pageRow")};
    }

    // A screen reader is listening from the start unless the test says otherwise:
    // Qt Quick's controls join the accessibility tree only once one is.
    bool load(bool listening = true)
    {
        m_view.reset();
        ScreenReaderListening::set(listening);
        m_view = std::make_unique<QQuickView>();
        m_view->engine()->addImportPath(QStringLiteral("qrc:/"));
        m_view->setResizeMode(QQuickView::SizeRootObjectToView);
        QFile scene(m_dir.filePath(QStringLiteral("Scene.qml")));
        if (!scene.open(QIODevice::WriteOnly) || scene.write(kScene) != kScene.size())
            return false;
        scene.close();
        m_view->setSource(QUrl::fromLocalFile(scene.fileName()));
        if (m_view->status() != QQuickView::Ready) {
            qWarning() << m_view->errors();
            return false;
        }
        m_view->resize(400, 400);
        m_view->show();
        const bool exposed = QTest::qWaitForWindowExposed(m_view.get());
        g_told.clear();
        return exposed;
    }

private slots:
    void initTestCase()
    {
        QQuickStyle::setStyle(QStringLiteral("Basic"));
        QAccessible::installUpdateHandler(&record);
        PasswordAccessibility::install();
    }

    void init() { QVERIFY(load()); }

    void cleanup()
    {
        ScreenReaderListening::set(false);
        m_view.reset();
    }

    // First of all, so that no ScreenReader has been made in this run yet: the
    // page's text was given its interface as it was made, before any.
    void aNodeMadeBeforeAnyHiddenItemKeepsToTheRule()
    {
        QVERIFY(showing(QStringLiteral("pageText")));
        pageReader()->setHidden(true);
        QVERIFY(!showing(QStringLiteral("pageText")));
        QVERIFY(showing(QStringLiteral("beside")));
    }

    void aHiddenItemAndAllInItAreNotShowing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("ownShowing");
        QTest::newRow("a button") << "pageButton" << true;
        QTest::newRow("a text") << "pageText" << true;
        QTest::newRow("a field") << "pageField" << true;
        QTest::newRow("a masked password") << "pageSecret" << true;
        QTest::newRow("a row in a list") << "pageRow" << true;
        QTest::newRow("a node hidden of itself") << "pageGone" << false;
    }
    void aHiddenItemAndAllInItAreNotShowing()
    {
        QFETCH(QString, name);
        QFETCH(bool, ownShowing);
        QVERIFY(node(name));
        QCOMPARE(showing(name), ownShowing);

        pageReader()->setHidden(true);
        QVERIFY(!showing(name));
        QVERIFY(item(name)->isVisible() == ownShowing);
        QVERIFY(showing(QStringLiteral("beside")));
        // A point over it finds nothing of the page.
        QAccessibleInterface *window = QAccessible::queryAccessibleInterface(m_view.get());
        QVERIFY(window);
        const QPoint over = m_view->mapToGlobal(QuickTestUtils::centreOf(item(QStringLiteral("pageButton"))));
        QAccessibleInterface *found = window->childAt(over.x(), over.y());
        QVERIFY2(!found || !pageNodes().contains(found->object()->objectName()),
                 qPrintable(found ? found->object()->objectName() : QString()));

        pageReader()->setHidden(false);
        QCOMPARE(showing(name), ownShowing);
        QVERIFY(showing(QStringLiteral("beside")));
    }

    // A screen reader that has met the page's nodes hears of each once when the page is
    // hidden and once when it shows again; of nothing else, and nothing when a change
    // changes nothing.
    void eachKnownNodeIsToldOnceAtEachChange()
    {
        const QStringList known = {QStringLiteral("pageButton"), QStringLiteral("pageText"),
                                   QStringLiteral("pageSecret"), QStringLiteral("pageRow"),
                                   QStringLiteral("pageGone"), QStringLiteral("beside")};
        for (const QString &name : known)
            QVERIFY(node(name));

        pageReader()->setHidden(true);
        pageReader()->setHidden(false);
        pageReader()->setHidden(true);
        settle();
        for (const QString &name : {QStringLiteral("pageButton"), QStringLiteral("pageText"),
                                    QStringLiteral("pageSecret"), QStringLiteral("pageRow")}) {
            QVERIFY2(told(name, QAccessible::ObjectHide) == 1, qPrintable(name));
            QVERIFY2(told(name, QAccessible::ObjectShow) == 0, qPrintable(name));
        }
        // Not shown of itself, beside the page, or never asked for: nothing to tell.
        QCOMPARE(told(QStringLiteral("pageGone"), QAccessible::ObjectHide), 0);
        QCOMPARE(told(QStringLiteral("beside"), QAccessible::ObjectHide), 0);
        QCOMPARE(g_told.size(), 4 + told(QStringLiteral("pageField"), QAccessible::ObjectHide)
                                    + told(QStringLiteral("pageList"), QAccessible::ObjectHide));

        g_told.clear();
        pageReader()->setHidden(true);
        settle();
        QCOMPARE(g_told.size(), 0);

        pageReader()->setHidden(false);
        settle();
        for (const QString &name : {QStringLiteral("pageButton"), QStringLiteral("pageText"),
                                    QStringLiteral("pageSecret"), QStringLiteral("pageRow")}) {
            QVERIFY2(told(name, QAccessible::ObjectShow) == 1, qPrintable(name));
            QVERIFY2(told(name, QAccessible::ObjectHide) == 0, qPrintable(name));
            QVERIFY(showing(name));
        }
    }

    // Another page pushed over this one covers it and hides it in the same turn; Qt
    // Quick tells of the covering itself, and each node is told once. A page shown
    // again while still hidden ends told as hidden.
    void coveringAndHidingTogetherTellEachNodeOnce()
    {
        const QStringList known = {QStringLiteral("pageButton"), QStringLiteral("pageText"),
                                   QStringLiteral("pageRow")};
        for (const QString &name : known)
            QVERIFY(node(name));

        pageReader()->setHidden(true);
        page()->setVisible(false);
        settle();
        for (const QString &name : known) {
            QVERIFY2(told(name, QAccessible::ObjectHide) == 1, qPrintable(name));
            QVERIFY(!showing(name));
        }

        g_told.clear();
        page()->setVisible(true);
        settle();
        for (const QString &name : known) {
            QVERIFY(!showing(name));
            QVERIFY2(!g_told.isEmpty(), qPrintable(name));
            const auto last = std::find_if(g_told.crbegin(), g_told.crend(),
                                           [&](const Told &t) { return t.name == name; });
            QVERIFY2(last != g_told.crend() && last->type == QAccessible::ObjectHide, qPrintable(name));
        }

        g_told.clear();
        pageReader()->setHidden(false);
        settle();
        for (const QString &name : known) {
            QVERIFY2(told(name, QAccessible::ObjectShow) == 1, qPrintable(name));
            QVERIFY(showing(name));
        }
    }

    // With no screen reader, hiding makes no interface and sends nothing; one that
    // starts later reads the states as they are.
    void nothingIsMadeOrSentWhileNoneListens()
    {
        QVERIFY(load(false));
        QVERIFY(!QAccessible::isActive());
        pageReader()->setHidden(true);
        settle();
        pageReader()->setHidden(false);
        pageReader()->setHidden(true);
        settle();
        QCOMPARE(g_told.size(), 0);

        ScreenReaderListening::set(true);
        QVERIFY(!showing(QStringLiteral("pageButton")));
        pageReader()->setHidden(false);
        settle();
        QVERIFY(showing(QStringLiteral("pageButton")));
        QCOMPARE(told(QStringLiteral("pageButton"), QAccessible::ObjectShow), 1);
    }
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    TestScreenReader test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_screen_reader.moc"
