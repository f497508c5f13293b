/*
 * Checks NoPointer, a containment mask that holds no point, and FocusInFrame, which scrolls its
 * frame Flickable so the field taking the active focus comes into view. The FocusInFrame slots
 * build inline QML through show(), force the focus onto one field and read the frame's contentY,
 * and a QmlWarningGuard fails each on any QML warning.
 */
#include "presentation/routes/dialog_frame.h"
#include "presentation/routes/pointer_mask.h"
#include "qml_warning_guard.h"
#include "quick_test_utils.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Registers the statically linked Korvalent module, so the inline scenes' `import Korvalent`
// resolves.
Q_IMPORT_QML_PLUGIN(KorvalentPlugin)

// The pieces the route stack's view is made of: the mask that keeps pointer input
// off the entries beneath the top one, and the frame that scrolls to the field
// taking the keyboard focus.
class TestDialogFrame : public QObject {
    Q_OBJECT

    std::unique_ptr<QQuickItem> show(QQuickView &view, const QByteArray &qml)
    {
        // The scene is built in the view's own engine; the URL only serves as the base URL of the
        // inline data.
        QQmlComponent component(view.engine());
        component.setData(qml, QUrl(QStringLiteral("qrc:/test/DialogFrameTest.qml")));
        std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem *>(component.create()));
        // On a QML error the message is logged and null returned, which the caller's QVERIFY(root)
        // turns into a failure.
        if (!root) {
            qWarning().noquote() << component.errorString();
            return root;
        }
        root->setParentItem(view.contentItem());
        view.resize(400, 300);
        view.show();
        // A window that never gets exposed also gives null, so no slot reads focus or scrolling
        // from an unshown scene.
        if (!QTest::qWaitForWindowExposed(&view))
            root.reset();
        return root;
    }

private slots:
    void aMaskedItemHoldsNoPoint_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::newRow("top left corner") << QPointF(0, 0);
        QTest::newRow("middle") << QPointF(50, 25);
        QTest::newRow("bottom right inside") << QPointF(99.5, 49.5);
    }

    void aMaskedItemHoldsNoPoint()
    {
        QFETCH(QPointF, point);
        NoPointer mask;
        // NoPointer itself contains no point, not even the top-left corner.
        QVERIFY(!mask.contains(point));
        QQuickItem item;
        item.setSize(QSizeF(100, 50));
        QVERIFY(item.contains(point));
        // The item holds points of its 100 × 50 box only until the mask is set; clearing the mask
        // restores the box.
        item.setContainmentMask(&mask);
        QVERIFY(!item.contains(point));
        item.setContainmentMask(nullptr);
        QVERIFY(item.contains(point));
    }

    // A frame 300 high over 1000 of content, and which field takes the focus.
    void theFocusedFieldIsScrolledIntoTheFrame_data()
    {
        QTest::addColumn<bool>("followed");
        QTest::addColumn<QString>("field");
        QTest::addColumn<qreal>("contentY");
        // The bottom of the low field (900 + 30) with the edge gap below it, at the frame's bottom.
        QTest::newRow("low field") << true << "lowField" << qreal(930 + DialogFrame::kEdgeGap - 300);
        // The top field, from 20 to 50, is already inside the 300-high frame, so nothing scrolls.
        QTest::newRow("top field") << true << "topField" << qreal(0);
        // outsideField lies beside the Flickable, not in it, so its focus leaves the frame where
        // it was.
        QTest::newRow("a field outside the frame") << true << "outsideField" << qreal(0);
        // With followed false the FocusInFrame's frame is null and no field moves it.
        QTest::newRow("no frame followed") << false << "lowField" << qreal(0);
    }

    void theFocusedFieldIsScrolledIntoTheFrame()
    {
        QFETCH(bool, followed);
        QFETCH(QString, field);
        QFETCH(qreal, contentY);
        QmlWarningGuard guard;
        QQuickView view;
        std::unique_ptr<QQuickItem> root = show(view, QByteArrayLiteral(R"(import QtQuick
import Korvalent
Item {
    id: root
    width: 400; height: 300
    property bool followed: false
    TextInput { objectName: "outsideField"; x: 250; width: 100; height: 30 }
    Flickable {
        id: frame
        objectName: "frame"
        width: 200; height: 300
        contentWidth: 200; contentHeight: 1000
        TextInput { objectName: "topField"; y: 20; width: 200; height: 30 }
        TextInput { objectName: "lowField"; y: 900; width: 200; height: 30 }
    }
    FocusInFrame { frame: root.followed ? frame : null }
}
)"));
        QVERIFY(root);
        // followed is set before any field takes the focus, so the row's frame choice is in place
        // when the focus changes.
        root->setProperty("followed", followed);
        QQuickItem *frame = QuickTestUtils::findItem(root.get(), QStringLiteral("frame"));
        QQuickItem *target = QuickTestUtils::findItem(root.get(), field);
        QVERIFY(frame && target);
        // Every row starts at the top, so any contentY afterwards comes from the focus change
        // alone.
        QCOMPARE(frame->property("contentY").toReal(), 0.0);
        target->forceActiveFocus();
        QVERIFY(target->hasActiveFocus());
        QCOMPARE(frame->property("contentY").toReal(), contentY);
        // The scene goes before the guard is checked, so warnings raised while tearing it down
        // count too.
        root.reset();
        QVERIFY2(guard.clean(), guard.report().constData());
    }

    // The frame follows the focus in the window it is shown in, whichever that is.
    void theFrameFollowsTheFocusInItsOwnWindow()
    {
        QmlWarningGuard guard;
        QQuickView first;
        QQuickView second;
        const QByteArray qml = QByteArrayLiteral(R"(import QtQuick
import Korvalent
Item {
    width: 400; height: 300
    Flickable {
        id: frame
        objectName: "frame"
        width: 200; height: 300
        contentWidth: 200; contentHeight: 1000
        TextInput { objectName: "lowField"; y: 900; width: 200; height: 30 }
    }
    FocusInFrame { frame: frame }
}
)");
        std::unique_ptr<QQuickItem> root = show(first, qml);
        QVERIFY(root);
        second.resize(400, 300);
        second.show();
        QVERIFY(QTest::qWaitForWindowExposed(&second));
        // The scene moves into the second, already exposed window before the focus is forced, so
        // the scrolling has to follow that window.
        root->setParentItem(second.contentItem());
        QQuickItem *frame = QuickTestUtils::findItem(root.get(), QStringLiteral("frame"));
        QQuickItem *low = QuickTestUtils::findItem(root.get(), QStringLiteral("lowField"));
        QVERIFY(frame && low);
        low->forceActiveFocus();
        QVERIFY(low->hasActiveFocus());
        // Same result as the low field row: its bottom at 930 plus the edge gap, less the 300-high
        // frame.
        QCOMPARE(frame->property("contentY").toReal(), 930 + DialogFrame::kEdgeGap - 300);
        root.reset();
        QVERIFY2(guard.clean(), guard.report().constData());
    }
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // The style is chosen before any QML engine exists, since Qt Quick Controls reads it when
    // first loaded.
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    TestDialogFrame test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_dialog_frame.moc"
