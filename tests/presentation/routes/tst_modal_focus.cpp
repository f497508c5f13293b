#include "../screens/dashboard/dashboard_fixture.h"

#include "presentation/common_widgets/focus_ring_rules.h"
#include "presentation/routes/modal_focus.h"

#include <QFile>
#include <QGuiApplication>
#include <QQuickStyle>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(KorvalentPlugin)

namespace {

// A dialog with one of each kind of keyboard stop: a plain button, a button that
// reads Enter itself, a field, a two-page swiping view and a list longer than its box.
const QByteArray kKeysDialog = R"(
import QtQuick
import QtQuick.Controls.Basic
FocusScope {
    id: dialog
    objectName: "keysDialog"
    property int dialogHandle: 0
    property int plainPresses: 0
    property int ownPresses: 0
    property int ownEnters: 0
    property int dialogEnters: 0
    property alias pageIndex: pages.currentIndex
    width: 400
    height: 420
    Keys.onReturnPressed: dialog.dialogEnters += 1
    Rectangle { anchors.fill: parent; color: "white" }
    Column {
        Button { objectName: "plainButton"; text: "Plain"; onClicked: dialog.plainPresses += 1 }
        Button {
            objectName: "ownEnterButton"
            text: "Own"
            Keys.onReturnPressed: dialog.ownEnters += 1
            onClicked: dialog.ownPresses += 1
        }
        TextField { objectName: "field"; width: 200 }
        SwipeView {
            id: pages
            objectName: "pages"
            focusPolicy: Qt.NoFocus
            activeFocusOnTab: false
            width: 200
            height: 50
            clip: true
            Item {
                Button { objectName: "firstPageButton"; text: "First" }
                Flickable {
                    x: 100
                    width: 100
                    height: 50
                    clip: true
                    contentHeight: 200
                    Button { objectName: "belowTheFold"; y: 150; text: "Below" }
                }
            }
            Item { Button { objectName: "secondPageButton"; text: "Second" } }
        }
        ListView {
            objectName: "list"
            width: 200
            height: 100
            clip: true
            cacheBuffer: 200
            model: 30
            delegate: Button { objectName: "row" + index; text: "Row " + index; width: 200; height: 40 }
        }
    }
}
)";

} // namespace

// The top entry of the route stack holds the keyboard: Tab cycles inside it and
// stops only where a control can be seen or scrolled to, nothing beneath it
// keeps the focus, Enter presses the focused button unless the button reads
// Enter itself, Escape closes nothing, and the focus comes back where it was, as
// the keyboard's or the pointer's by the user's last input.
class TestModalFocus : public QObject {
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

    QQuickItem *focused() const { return m_h->window()->activeFocusItem(); }

    QString focusName() const { return m_h->focusName(); }

    bool focusWithin(const QString &name) const { return m_h->focusWithin(name); }

    int openKeysDialog()
    {
        const QUrl url = write(QStringLiteral("Keys.qml"), kKeysDialog);
        const int handle = appRouter()->showDialog(url, {}, AppRouter::DialogOptions{QStringLiteral("Keys"), 0.2});
        return m_h->waitFor(QStringLiteral("keysDialog")) ? handle : 0;
    }

    QQuickItem *keysEntry() const { return m_h->find(QStringLiteral("dialog:Keys")); }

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

    void tabCyclesInsideTheTopDialog()
    {
        QVERIFY(openKeysDialog());
        QTRY_VERIFY2(focusWithin(QStringLiteral("keysDialog")), qPrintable(focusName()));

        QStringList forward;
        for (int i = 0; i < 60; ++i) {
            m_h->key(Qt::Key_Tab);
            QVERIFY2(focusWithin(QStringLiteral("keysDialog")), qPrintable(focusName()));
            if (!forward.isEmpty() && focusName() == forward.first())
                break;
            forward << focusName();
        }
        QCOMPARE(forward.mid(0, 6),
                 (QStringList{"plainButton", "ownEnterButton", "field", "firstPageButton", "belowTheFold", "row0"}));
        QVERIFY2(!forward.contains(QStringLiteral("secondPageButton")), qPrintable(forward.join(' ')));
        QVERIFY2(forward.size() < 60, "Tab never came back to the first stop");

        // Shift+Tab goes the other way round: from the first stop to the list's last row in it.
        QCOMPARE(focusName(), forward.first());
        m_h->key(Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY2(focusName().startsWith(QLatin1String("row")), qPrintable(focusName()));
        m_h->key(Qt::Key_Tab);
        QCOMPARE(focusName(), forward.first());
        m_h->key(Qt::Key_Tab);
        m_h->key(Qt::Key_Tab);
        QCOMPARE(focusName(), QStringLiteral("field"));
        m_h->key(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(focusName(), QStringLiteral("ownEnterButton"));
    }

    void onlyWhatCanBeSeenOrScrolledToTakesTab()
    {
        QVERIFY(openKeysDialog());
        QQuickItem *entry = keysEntry();
        QVERIFY(entry);
        const auto names = [&] {
            QStringList list;
            for (QQuickItem *item : ModalFocus::tabChain(entry))
                list << item->objectName();
            return list;
        };
        // The other page of the swiping view lies beside it, cut away.
        QVERIFY(names().contains(QStringLiteral("firstPageButton")));
        QVERIFY(!names().contains(QStringLiteral("secondPageButton")));
        // Below the fold of a column that scrolls inside the page, though the page's
        // holder clips it too: the column brings it into view.
        QVERIFY(names().contains(QStringLiteral("belowTheFold")));
        m_h->find(QStringLiteral("keysDialog"))->setProperty("pageIndex", 1);
        QTRY_VERIFY(names().contains(QStringLiteral("secondPageButton")));
        QTRY_VERIFY(!names().contains(QStringLiteral("firstPageButton")));
        QTRY_VERIFY(!names().contains(QStringLiteral("belowTheFold")));

        // A row below the list's fold is a stop, and taking the focus brings it into the list's box.
        QQuickItem *list = m_h->find(QStringLiteral("list"));
        QQuickItem *row = m_h->find(QStringLiteral("row5"));
        QVERIFY(list && row);
        QVERIFY(names().contains(QStringLiteral("row5")));
        QCOMPARE(list->property("contentY").toReal(), 0.0);
        row->forceActiveFocus(Qt::TabFocusReason);
        const QRectF inList = row->mapRectToItem(list, QRectF(0, 0, row->width(), row->height()));
        QVERIFY2(inList.top() >= 0 && inList.bottom() <= list->height(),
                 qPrintable(QStringLiteral("row at %1..%2").arg(inList.top()).arg(inList.bottom())));

        // The dashboard beneath offers no stop while the dialog is open, and is not the top.
        QQuickItem *page = m_h->find(QStringLiteral("page:/dashboard-route"));
        QVERIFY(page);
        QVERIFY(!ModalFocus::tabChain(page).isEmpty());
        QVERIFY(!ModalFocus::reachable(m_h->find(QStringLiteral("homeSendButton")), entry));
    }

    void nothingBeneathKeepsTheFocusNorActs()
    {
        QVERIFY(openKeysDialog());
        QTRY_VERIFY(focusWithin(QStringLiteral("keysDialog")));
        m_h->key(Qt::Key_Tab);
        QCOMPARE(focusName(), QStringLiteral("plainButton"));
        // A control beneath that asks for the focus does not get it; Space reaches the dialog only.
        QQuickItem *send = m_h->find(QStringLiteral("homeSendButton"));
        QVERIFY(send);
        send->forceActiveFocus(Qt::TabFocusReason);
        QCOMPARE(focusName(), QStringLiteral("plainButton"));
        m_h->key(Qt::Key_Space);
        QCOMPARE(m_h->find(QStringLiteral("keysDialog"))->property("plainPresses").toInt(), 1);
        QCOMPARE(appRouter()->dialogCount(), 1);
        m_h->key(Qt::Key_Escape);
        QCOMPARE(appRouter()->dialogCount(), 1);
    }

    void enterPressesTheFocusedButton_data()
    {
        QTest::addColumn<QString>("stop");
        QTest::addColumn<bool>("autoRepeat");
        QTest::addColumn<QList<int>>("counts"); // plain presses, own presses, own Enters, dialog Enters
        QTest::newRow("a plain button is pressed, as by Space") << "plainButton" << false << QList<int>{1, 0, 0, 0};
        QTest::newRow("a held Enter presses nothing more") << "plainButton" << true << QList<int>{0, 0, 0, 0};
        QTest::newRow("a button that reads Enter keeps it") << "ownEnterButton" << false << QList<int>{0, 0, 1, 0};
        QTest::newRow("a field leaves Enter to its dialog") << "field" << false << QList<int>{0, 0, 0, 1};
    }
    void enterPressesTheFocusedButton()
    {
        QFETCH(QString, stop);
        QFETCH(bool, autoRepeat);
        QFETCH(QList<int>, counts);
        QVERIFY(openKeysDialog());
        QQuickItem *dialog = m_h->find(QStringLiteral("keysDialog"));
        for (int i = 0; i < 10 && focusName() != stop; ++i)
            m_h->key(Qt::Key_Tab);
        QCOMPARE(focusName(), stop);
        QTest::keyPress(m_h->window(), Qt::Key_Return);
        if (autoRepeat) {
            QKeyEvent held(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
            QCoreApplication::sendEvent(m_h->window(), &held);
        }
        QTest::keyRelease(m_h->window(), Qt::Key_Return);
        const QList<int> seen{dialog->property("plainPresses").toInt(), dialog->property("ownPresses").toInt(),
                              dialog->property("ownEnters").toInt(), dialog->property("dialogEnters").toInt()};
        // The held Enter comes after a first press: only the first one counts.
        const QList<int> expected = autoRepeat ? QList<int>{1, 0, 0, 0} : counts;
        QCOMPARE(seen, expected);
    }

    void theFocusComesBackWhereItWas()
    {
        // Tab on the dashboard to its Send button, as a keyboard user goes.
        for (int i = 0; i < 40 && focusName() != QLatin1String("homeSendButton"); ++i)
            m_h->key(Qt::Key_Tab);
        QCOMPARE(focusName(), QStringLiteral("homeSendButton"));
        const int first = openKeysDialog();
        QVERIFY(first);
        QTRY_VERIFY(focusWithin(QStringLiteral("keysDialog")));
        m_h->key(Qt::Key_Tab);
        m_h->key(Qt::Key_Tab);
        QCOMPARE(focusName(), QStringLiteral("ownEnterButton"));

        // A second dialog over the first: the first gets its button back when the second goes.
        const QUrl small = write(QStringLiteral("Small.qml"), R"(
import QtQuick
import QtQuick.Controls.Basic
Item { objectName: "smallDialog"; property int dialogHandle: 0; width: 200; height: 100
       Button { objectName: "smallButton"; text: "OK" } }
)");
        const int second = appRouter()->showDialog(small, {}, AppRouter::DialogOptions{QStringLiteral("Small"), 0.2});
        QVERIFY(m_h->waitFor(QStringLiteral("smallDialog")));
        QTRY_VERIFY(focusWithin(QStringLiteral("smallDialog")));
        appRouter()->closeDialog(second);
        QTRY_COMPARE(focusName(), QStringLiteral("ownEnterButton"));

        appRouter()->closeDialog(first);
        QTRY_COMPARE(focusName(), QStringLiteral("homeSendButton"));
        // Still shown as the keyboard's: its ring is on.
        QVERIFY(m_h->find(QStringLiteral("homeSendButton"))->property("visualFocus").toBool());
    }

    void theFocusComesBackAsTheLastInputSays_data()
    {
        QTest::addColumn<int>("remembered");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("givenBack");
        using I = ModalFocus::Input;
        const auto row = [](const char *name, Qt::FocusReason remembered, I last, Qt::FocusReason givenBack) {
            QTest::newRow(name) << int(remembered) << int(last) << int(givenBack);
        };
        row("clicked, closed by a key: the keyboard's", Qt::MouseFocusReason, I::Key, Qt::ShortcutFocusReason);
        row("focused as its page opened, closed by a key", Qt::OtherFocusReason, I::Key, Qt::ShortcutFocusReason);
        row("reached by Tab, closed by a key: Tab still", Qt::TabFocusReason, I::Key, Qt::TabFocusReason);
        row("reached by Shift+Tab, closed by a key", Qt::BacktabFocusReason, I::Key, Qt::BacktabFocusReason);
        row("reached by Tab, closed by a click: the pointer's", Qt::TabFocusReason, I::Pointer, Qt::MouseFocusReason);
        row("clicked, closed by a click", Qt::MouseFocusReason, I::Pointer, Qt::MouseFocusReason);
        row("no input yet: as it was focused", Qt::MouseFocusReason, I::None, Qt::MouseFocusReason);
        row("no input yet, focused as its page opened", Qt::OtherFocusReason, I::None, Qt::OtherFocusReason);
    }
    void theFocusComesBackAsTheLastInputSays()
    {
        QFETCH(int, remembered);
        QFETCH(int, last);
        QFETCH(int, givenBack);
        const Qt::FocusReason reason
            = ModalFocus::reasonGivenBack(Qt::FocusReason(remembered), ModalFocus::Input(last));
        QCOMPARE(int(reason), givenBack);
        // After a key the ring shows, after a press it does not.
        if (ModalFocus::Input(last) != ModalFocus::Input::None)
            QCOMPARE(FocusRingRules::shown(true, reason), ModalFocus::Input(last) == ModalFocus::Input::Key);
    }

    void typingGoesOnUnderAWaitIndicator()
    {
        QVERIFY(openKeysDialog());
        QQuickItem *dialog = m_h->find(QStringLiteral("keysDialog"));
        for (int i = 0; i < 10 && focusName() != QLatin1String("field"); ++i)
            m_h->key(Qt::Key_Tab);
        QCOMPARE(focusName(), QStringLiteral("field"));
        const QUrl wait = write(QStringLiteral("Wait.qml"), R"(
import QtQuick
Rectangle { objectName: "waitDialog"; property int dialogHandle: 0; width: 48; height: 48 }
)");
        const int handle = appRouter()->showDialog(wait, {}, AppRouter::DialogOptions{QStringLiteral("Wait"), 0.0});
        QVERIFY(m_h->waitFor(QStringLiteral("waitDialog")));
        // Characters still reach the field; Enter and Tab reach nothing beneath the indicator.
        QuickTestUtils::typeText(m_h->window(), QStringLiteral("12"));
        m_h->key(Qt::Key_Return);
        m_h->key(Qt::Key_Tab);
        QCOMPARE(focusName(), QStringLiteral("field"));
        QCOMPARE(m_h->find(QStringLiteral("field"))->property("text").toString(), QStringLiteral("12"));
        QCOMPARE(dialog->property("dialogEnters").toInt(), 0);
        appRouter()->closeDialog(handle);
        QTRY_VERIFY(!m_h->find(QStringLiteral("waitDialog")));
        QCOMPARE(focusName(), QStringLiteral("field"));

        // Over a button, the indicator takes the keyboard: Space presses nothing beneath it.
        m_h->key(Qt::Key_Backtab, Qt::ShiftModifier);
        m_h->key(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(focusName(), QStringLiteral("plainButton"));
        const int again = appRouter()->showDialog(wait, {}, AppRouter::DialogOptions{QStringLiteral("Wait"), 0.0});
        QVERIFY(m_h->waitFor(QStringLiteral("waitDialog")));
        m_h->key(Qt::Key_Space);
        m_h->key(Qt::Key_Return);
        QCOMPARE(dialog->property("plainPresses").toInt(), 0);
        appRouter()->closeDialog(again);
        QTRY_COMPARE(focusName(), QStringLiteral("plainButton"));
    }
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QStandardPaths::setTestModeEnabled(true);
    TestModalFocus test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_modal_focus.moc"
