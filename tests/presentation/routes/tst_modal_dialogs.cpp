#include "../screens/dashboard/dashboard_fixture.h"
#include "presentation/common_widgets/screen_reader.h"
#include "screen_reader_listening.h"

#include <QAccessible>
#include <QDateTime>
#include <QPointer>
#include <QScopeGuard>
#include <QFile>
#include <QGuiApplication>
#include <QQuickStyle>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(KorvalentPlugin)

namespace {

// The items of the nodes a screen reader finds showing, walking the accessibility
// tree from the window down as it reads it over the bus.
QList<QQuickItem *> showingItems(QAccessibleInterface *node, int depth = 0)
{
    QList<QQuickItem *> out;
    if (!node || depth > 40)
        return out;
    if (auto *item = qobject_cast<QQuickItem *>(node->object()); item && !node->state().invisible)
        out << item;
    for (int i = 0; i < node->childCount(); ++i)
        out << showingItems(node->child(i), depth + 1);
    return out;
}

QStringList namesWithin(const QList<QQuickItem *> &items, const QQuickItem *entry)
{
    QStringList out;
    for (QQuickItem *item : items) {
        if (entry->isAncestorOf(item))
            out << (item->objectName().isEmpty() ? QString::fromLatin1(item->metaObject()->className())
                                                 : item->objectName());
    }
    return out;
}

// How often each node of the page was told hidden and shown, by name and address
// (a node may be gone since).
QPointer<QQuickItem> g_page;
QHash<QString, int> g_hides;
QHash<QString, int> g_shows;
QString keyOf(const QQuickItem *item)
{
    const QString name = item->objectName().isEmpty() ? QString::fromLatin1(item->metaObject()->className())
                                                       : item->objectName();
    return name + QLatin1Char('@') + QString::number(quintptr(item), 16);
}
void countShowing(QAccessibleEvent *event)
{
    auto *item = qobject_cast<QQuickItem *>(event->object());
    if (!item || !g_page || !g_page->isAncestorOf(item))
        return;
    if (event->type() == QAccessible::ObjectHide)
        g_hides[keyOf(item)] += 1;
    else if (event->type() == QAccessible::ObjectShow)
        g_shows[keyOf(item)] += 1;
}

} // namespace

// Dialogs over the real shell are modal for pointer input too: a tap on a dialog
// reaches nothing beneath it, neither an item nor a tap handler, whether the tap
// closes the dialog or not. A dialog taller than the window scrolls: by the wheel,
// and to whichever field takes the keyboard focus.
class TestModalDialogs : public QObject {
    Q_OBJECT

    std::unique_ptr<DashboardTest::Harness> m_h;
    QTemporaryDir m_dir;

    QUrl write(const QString &name, const QByteArray &qml)
    {
        QFile file(m_dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(qml) != qml.size())
            return {};
        return QUrl::fromLocalFile(file.fileName());
    }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_h = std::make_unique<DashboardTest::Harness>();
        QVERIFY(m_h->signInToDashboard());
    }

    void cleanup()
    {
        const bool clean = m_h->qmlClean();
        const QByteArray report = m_h->qmlReport();
        m_h.reset();
        QVERIFY2(clean, report.constData());
    }

    void aTapReachesOnlyTheTopDialog_data()
    {
        QTest::addColumn<bool>("closes");
        QTest::newRow("the tap closes the dialog") << true;
        QTest::newRow("the dialog stays") << false;
    }
    void aTapReachesOnlyTheTopDialog()
    {
        QFETCH(bool, closes);
        // Beneath: a tappable area larger than the dialog over it, as a list row under a dialog is.
        const QUrl under = write(QStringLiteral("Under.qml"), R"(
import QtQuick
Item {
    objectName: "underDialog"
    property int dialogHandle: 0
    property int taps: 0
    width: 600
    height: 600
    TapHandler { onTapped: parent.taps += 1 }
    HoverHandler { id: hover }
    property bool hovered: hover.hovered
}
)");
        const QUrl over = write(QStringLiteral("Over.qml"), R"(
import QtQuick
import Korvalent
Item {
    objectName: "overDialog"
    property int dialogHandle: 0
    property bool closes: false
    property int taps: 0
    width: 200
    height: 200
    TapHandler {
        onTapped: {
            parent.taps += 1
            if (parent.closes)
                AppRouter.closeDialog(parent.dialogHandle)
        }
    }
}
)");
        QVERIFY(under.isValid() && over.isValid());
        appRouter()->showDialog(under, {}, AppRouter::DialogOptions{QStringLiteral("Under"), 0.2});
        QQuickItem *underItem = m_h->waitFor(QStringLiteral("underDialog"));
        QVERIFY(underItem);
        const int overHandle = appRouter()->showDialog(over, {{QStringLiteral("closes"), closes}},
                                                       AppRouter::DialogOptions{QStringLiteral("Over"), 0.2});
        QQuickItem *overItem = m_h->waitFor(QStringLiteral("overDialog"));
        QVERIFY(overItem);
        QPointer<QQuickItem> watched = overItem;

        QVERIFY(m_h->click(QStringLiteral("overDialog")));
        if (watched)
            QCOMPARE(watched->property("taps").toInt(), 1);
        QCOMPARE(appRouter()->isOpen(overHandle), !closes);
        QCOMPARE(underItem->property("taps").toInt(), 0);
        // While covered it does not even see the pointer pass.
        if (!closes)
            QVERIFY(!underItem->property("hovered").toBool());

        // Once on top, the dialog beneath takes taps again.
        if (!closes)
            appRouter()->closeDialog(overHandle);
        QTRY_VERIFY(!m_h->find(QStringLiteral("overDialog")));
        QVERIFY(m_h->click(QStringLiteral("underDialog")));
        QCOMPARE(underItem->property("taps").toInt(), 1);
    }

    void aTallDialogScrollsToWhatItHolds()
    {
        const QUrl tall = write(QStringLiteral("Tall.qml"), R"(
import QtQuick
Rectangle {
    objectName: "tallDialog"
    property int dialogHandle: 0
    property int clicks: 0
    width: 400
    height: 1000
    TextInput { objectName: "topField"; y: 20; width: 200; height: 30; focus: true; activeFocusOnTab: true }
    TextInput { objectName: "bottomField"; y: 900; width: 200; height: 30; activeFocusOnTab: true }
    MouseArea { objectName: "bottomButton"; y: 950; width: 200; height: 40; onClicked: parent.clicks += 1 }
}
)");
        const QUrl small = write(QStringLiteral("Small.qml"), R"(
import QtQuick
Rectangle { objectName: "smallDialog"; property int dialogHandle: 0; property real tall: 200; width: 300; height: tall }
)");
        QVERIFY(tall.isValid() && small.isValid());
        m_h->resize(800, 700);
        const auto inWindow = [this](const QString &name) {
            QQuickItem *item = m_h->find(name);
            const QRectF r = item ? item->mapRectToScene(QRectF(0, 0, item->width(), item->height())) : QRectF();
            return item && r.top() >= 0 && r.bottom() <= m_h->window()->height();
        };

        // One that fits stands in the middle and does not scroll, even one that
        // leaves less than the edge gap above and below it.
        const int smallHandle = appRouter()->showDialog(small, {}, AppRouter::DialogOptions{QStringLiteral("Small"), 0.2});
        QQuickItem *smallItem = m_h->waitFor(QStringLiteral("smallDialog"));
        QVERIFY(smallItem);
        QTRY_COMPARE(smallItem->mapToScene(QPointF(0, 0)), QPointF(250, 250));
        QQuickItem *smallFrame = smallItem->parentItem();
        while (smallFrame && smallFrame->objectName() != QLatin1String("dialogFrame"))
            smallFrame = smallFrame->parentItem();
        QVERIFY(smallFrame);
        QVERIFY(!smallFrame->property("interactive").toBool());
        smallItem->setProperty("tall", 690);
        QTRY_COMPARE(smallItem->mapToScene(QPointF(0, 0)), QPointF(250, 5));
        QVERIFY(!smallFrame->property("interactive").toBool());
        appRouter()->closeDialog(smallHandle);
        QTRY_VERIFY(!m_h->find(QStringLiteral("smallDialog")));

        appRouter()->showDialog(tall, {}, AppRouter::DialogOptions{QStringLiteral("Tall"), 0.2});
        QQuickItem *dialog = m_h->waitFor(QStringLiteral("tallDialog"));
        QVERIFY(dialog);
        QTRY_COMPARE(dialog->mapToScene(QPointF(0, 0)).y(), 16.0);
        QVERIFY(inWindow(QStringLiteral("topField")));
        QVERIFY(!inWindow(QStringLiteral("bottomButton")));

        // Tab to the field below the fold brings it in; Shift+Tab back brings the top again.
        QTRY_VERIFY(m_h->find(QStringLiteral("topField"))->hasActiveFocus());
        m_h->key(Qt::Key_Tab);
        QTRY_VERIFY(m_h->find(QStringLiteral("bottomField"))->hasActiveFocus());
        QVERIFY(inWindow(QStringLiteral("bottomField")));
        m_h->key(Qt::Key_Backtab, Qt::ShiftModifier);
        QTRY_VERIFY(m_h->find(QStringLiteral("topField"))->hasActiveFocus());
        QVERIFY(inWindow(QStringLiteral("topField")));

        // The wheel scrolls to the end, where the last button takes a click.
        for (int i = 0; i < 10 && !inWindow(QStringLiteral("bottomButton")); ++i) {
            const QPointF pos(400, 350);
            QWheelEvent event(pos, m_h->window()->mapToGlobal(pos), QPoint(), QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            // A notch every 200 ms, each with its own time as a real wheel gives it.
            event.setTimestamp(quint64(QDateTime::currentMSecsSinceEpoch()));
            QGuiApplication::sendEvent(m_h->window(), &event);
            QTest::qWait(200);
        }
        QTRY_VERIFY(inWindow(QStringLiteral("bottomButton")));
        QVERIFY(m_h->click(QStringLiteral("bottomButton")));
        QCOMPARE(dialog->property("clicks").toInt(), 1);
    }

    // A screen reader reads only the top of the route stack: with the Send dialog
    // open over the home page, no node of the page is showing, though the page is
    // drawn dimmed beneath it; once the dialog closes the page shows again.
    void aScreenReaderReadsNothingOfThePageBeneathADialog()
    {
        ScreenReaderListening::Scope listening;
        const QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler(&countShowing);
        const auto restore = qScopeGuard([previous] { QAccessible::installUpdateHandler(previous); });
        g_hides.clear();
        g_shows.clear();

        QQuickItem *page = m_h->find(QStringLiteral("page:/dashboard-route"));
        QVERIFY(page);
        g_page = page;
        auto *reader = qobject_cast<ScreenReader *>(qmlAttachedPropertiesObject<ScreenReader>(page, false));
        QVERIFY(reader);
        // What the bus is told of the change goes out once the stack has settled.
        const auto settle = [reader] { QCoreApplication::sendPostedEvents(reader, QEvent::MetaCall); };
        QAccessibleInterface *window = QAccessible::queryAccessibleInterface(m_h->window());
        QVERIFY(window);
        const QStringList before = namesWithin(showingItems(window), page);
        for (const QString &name : {QStringLiteral("homeSendButton"), QStringLiteral("assetRow:0")})
            QVERIFY2(before.contains(name), qPrintable(before.join(QLatin1Char(' '))));
        QQuickItem *sendButton = m_h->find(QStringLiteral("homeSendButton"));
        QAccessibleInterface *sendNode = QAccessible::queryAccessibleInterface(sendButton);
        QVERIFY(sendNode && !sendNode->state().invisible);

        QVERIFY(m_h->click(QStringLiteral("homeSendButton")));
        QVERIFY(m_h->click(QStringLiteral("currencyChoiceRow:ETH:Ethereum")));
        QQuickItem *send = m_h->waitFor(QStringLiteral("sendPage"));
        QVERIFY(send);
        settle();
        QVERIFY(sendNode->state().invisible);
        QVERIFY(page->isVisible());
        const QList<QQuickItem *> open = showingItems(window);
        QVERIFY2(namesWithin(open, page).isEmpty(), qPrintable(namesWithin(open, page).join(QLatin1Char(' '))));
        QVERIFY2(namesWithin(open, send).contains(QStringLiteral("sendCancelButton")),
                 qPrintable(namesWithin(open, send).join(QLatin1Char(' '))));
        // Each node told once, not at each step of the way there (the currency choice
        // gave way to the Send dialog), and never shown in between.
        QCOMPARE(g_hides.value(keyOf(sendButton)), 1);
        for (auto it = g_hides.cbegin(); it != g_hides.cend(); ++it)
            QVERIFY2(it.value() == 1, qPrintable(it.key()));
        QVERIFY2(g_shows.isEmpty(), qPrintable(g_shows.keys().join(QLatin1Char(' '))));

        QVERIFY(m_h->click(QStringLiteral("sendCancelButton")));
        QTRY_COMPARE(appRouter()->dialogCount(), 0);
        QTRY_VERIFY(!sendNode->state().invisible);
        settle();
        QCOMPARE(g_shows.value(keyOf(sendButton)), 1);
        for (auto it = g_shows.cbegin(); it != g_shows.cend(); ++it)
            QVERIFY2(it.value() == 1, qPrintable(it.key()));
        const QStringList after = namesWithin(showingItems(window), page);
        for (const QString &name : {QStringLiteral("homeSendButton"), QStringLiteral("assetRow:0")})
            QVERIFY2(after.contains(name), qPrintable(after.join(QLatin1Char(' '))));
    }
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QStandardPaths::setTestModeEnabled(true);
    TestModalDialogs test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_modal_dialogs.moc"
