/*
 * Checks four helpers against small QML scenes: HeldText writing a view model's text into a field,
 * FocusHandOver passing the keyboard from one item to another, ScrollReveal's contentYShowing
 * arithmetic, and FocusInFrame scrolling a Flickable to the row that takes the focus. load
 * compiles a snippet behind "import QtQuick", parents its root into a fresh window, shows it and
 * waits for it to be exposed. child looks items up by objectName through the item tree under that
 * root. Each test loads its own scene, and cleanup deletes the root, then the engine, then the
 * window.
 */
#include "presentation/common_widgets/focus_hand_over.h"
#include "presentation/common_widgets/focus_ring_rules.h"
#include "presentation/common_widgets/held_text.h"
#include "presentation/common_widgets/scroll_reveal.h"
#include "presentation/routes/dialog_frame.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

// The small helpers that keep the send screens' QML to bindings: a field's text held
// by its view model, the keyboard handed on once a button is ready, and a row reached
// by Tab scrolled into view.
class TestFocusHelpers : public QObject {
    Q_OBJECT

    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<QQmlEngine> m_engine;
    // Owned by hand and deleted in cleanup; it is null between tests.
    QObject *m_root = nullptr;

    // Returns null on a compile error, which is logged, or when the window is never exposed;
    // callers QVERIFY the result.
    QQuickItem *load(const QByteArray &qml)
    {
        m_engine = std::make_unique<QQmlEngine>();
        QQmlComponent component(m_engine.get());
        component.setData("import QtQuick\n" + qml, QUrl());
        auto *item = qobject_cast<QQuickItem *>(component.create());
        if (!item) {
            qWarning() << component.errorString();
            return nullptr;
        }
        // Recorded before the window step, so cleanup still deletes the item if exposure fails.
        m_root = item;
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(300, 200);
        // Parented into the window's content item so it can take the active focus and receive the
        // key events sent to the window.
        item->setParentItem(m_window->contentItem());
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            return nullptr;
        return item;
    }

    // By the item tree: a Repeater's rows are no QObject children of anything here.
    static QQuickItem *find(QQuickItem *item, const QString &name)
    {
        // Depth first, the item itself first; the first match wins, and a null item gives null.
        if (!item || item->objectName() == name)
            return item;
        for (QQuickItem *child : item->childItems())
            if (QQuickItem *found = find(child, name))
                return found;
        return nullptr;
    }
    QQuickItem *child(const char *name) const
    {
        QQuickItem *found = find(qobject_cast<QQuickItem *>(m_root), QString::fromLatin1(name));
        // A missing name is logged here so a failing QVERIFY shows which item it was.
        if (!found)
            qWarning() << "no item" << name;
        return found;
    }

private slots:
    void cleanup()
    {
        // The root goes before the engine and the window it sits in.
        delete m_root;
        m_root = nullptr;
        m_engine.reset();
        m_window.reset();
    }

    // Written only where the field differs, and on every write, an equal text too.
    void aHeldTextIsPutBackOnEveryWrite()
    {
        QQuickItem *field = load("TextInput { width: 200; height: 30 }");
        QVERIFY(field);
        HeldText held;
        held.setTarget(field);
        held.setText(QStringLiteral("bc1q"));
        // Not before the component is complete: a field may still be taking its first values.
        QCOMPARE(field->property("text").toString(), QString());
        // Called by hand, as the QML engine would call it once the component is built.
        held.componentComplete();
        QCOMPARE(field->property("text").toString(), QStringLiteral("bc1q"));

        field->forceActiveFocus();
        // End then 'x' appends, so the field holds "bc1qx" with the caret at 5.
        QTest::keyClick(m_window.get(), Qt::Key_End);
        QTest::keyClick(m_window.get(), 'x');
        QCOMPARE(field->property("text").toString(), QStringLiteral("bc1qx"));
        const int cursor = field->property("cursorPosition").toInt();
        held.setText(QStringLiteral("bc1qx"));
        // Equal: the field is left alone, its caret where typing left it.
        QCOMPARE(field->property("cursorPosition").toInt(), cursor);

        // The model kept less than the field holds and says so with the same text.
        QTest::keyClick(m_window.get(), ' ');
        QCOMPARE(field->property("text").toString(), QStringLiteral("bc1qx "));
        // Same text as the last write, yet the field differs by the typed space, so it is written
        // back.
        held.setText(QStringLiteral("bc1qx"));
        QCOMPARE(field->property("text").toString(), QStringLiteral("bc1qx"));
        // An empty text clears the field like any other.
        held.setText(QString());
        QCOMPARE(field->property("text").toString(), QString());
    }

    // Only from the item that holds the keyboard, and only as `when` turns true.
    void theKeyboardGoesOnOnlyFromItsHolder()
    {
        QQuickItem *root = load("FocusScope { width: 300; height: 200\n"
                                "  Item { objectName: 'dialog'; width: 100; height: 100; activeFocusOnTab: true }\n"
                                "  Item { objectName: 'button'; y: 100; width: 100; height: 50; activeFocusOnTab: true }\n"
                                "  Item { objectName: 'other'; x: 150; width: 100; height: 50; activeFocusOnTab: true } }");
        QVERIFY(root);
        QQuickItem *dialog = child("dialog");
        QQuickItem *button = child("button");
        QQuickItem *other = child("other");
        QVERIFY(dialog && button && other);
        FocusHandOver handOver;
        handOver.setFrom(dialog);
        handOver.setTo(button);

        // When turns true while another item holds the keyboard, so nothing moves.
        other->forceActiveFocus();
        handOver.setWhen(true);
        QVERIFY(other->hasActiveFocus());

        handOver.setWhen(false);
        dialog->forceActiveFocus();
        QVERIFY(dialog->hasActiveFocus());
        // A second false is no turn to true, so the dialog keeps the focus.
        handOver.setWhen(false);
        QVERIFY(dialog->hasActiveFocus());
        // Only this false-to-true turn with the dialog holding the keyboard hands it to the
        // button.
        handOver.setWhen(true);
        QVERIFY(button->hasActiveFocus());
    }

    void contentYShowing_data()
    {
        QTest::addColumn<qreal>("top");
        QTest::addColumn<qreal>("height");
        QTest::addColumn<qreal>("contentY");
        QTest::addColumn<qreal>("margin");
        QTest::addColumn<qreal>("expected");
        // A view 100 high over content 300 high.
        QTest::newRow("in view") << qreal(20) << qreal(30) << qreal(0) << qreal(0) << qreal(0);
        QTest::newRow("its whole height in view at the view's bottom")
            << qreal(70) << qreal(30) << qreal(0) << qreal(0) << qreal(0);
        // Top 120 plus height 30 gives bottom 150; 150 minus the view's 100 gives 50.
        QTest::newRow("below: its bottom at the view's") << qreal(120) << qreal(30) << qreal(0) << qreal(0) << qreal(50);
        QTest::newRow("above: its top at the view's") << qreal(40) << qreal(30) << qreal(80) << qreal(0) << qreal(40);
        QTest::newRow("above the content's start: the start")
            << qreal(-5) << qreal(30) << qreal(80) << qreal(0) << qreal(0);
        // Bottom 320 minus 100 is 220, clamped to the last scroll 300 minus 100, which is 200.
        QTest::newRow("past the content's end: the end") << qreal(280) << qreal(40) << qreal(0) << qreal(0) << qreal(200);
        QTest::newRow("below, with its margin") << qreal(120) << qreal(30) << qreal(0) << qreal(6) << qreal(56);
        QTest::newRow("above, with its margin") << qreal(40) << qreal(30) << qreal(80) << qreal(6) << qreal(34);
        // Top 2 minus margin 16 is −14, clamped to 0.
        QTest::newRow("above, its margin past the content's start: the start") << qreal(2) << qreal(30) << qreal(10) << qreal(16) << qreal(0);
        // At 120 it cannot fit the 100-high view, so its top is shown: 150.
        QTest::newRow("taller than the view, from above: its top")
            << qreal(150) << qreal(120) << qreal(0) << qreal(0) << qreal(150);
        QTest::newRow("taller than the view, from below: its top")
            << qreal(50) << qreal(120) << qreal(200) << qreal(0) << qreal(50);
    }
    void contentYShowing()
    {
        QFETCH(qreal, top);
        QFETCH(qreal, height);
        QFETCH(qreal, contentY);
        QFETCH(qreal, margin);
        QFETCH(qreal, expected);
        // The view is 100 high over content 300 high in every row; the bottom is passed as top
        // plus height.
        QCOMPARE(ScrollReveal::contentYShowing(contentY, 100, 300, top, top + height, margin), expected);
    }

    // The row that takes the keyboard comes into view with its focus ring; an item
    // outside the rows moves nothing.
    void aRowReachedByTheKeyboardComesIntoView()
    {
        QQuickItem *root = load("Item { width: 300; height: 200\n"
                                "  Flickable { objectName: 'view'; width: 300; height: 100; contentHeight: rows.height\n"
                                "    Column { id: rows; objectName: 'rows'; width: 300\n"
                                "      Repeater { model: 6; Item { objectName: 'row' + index; width: 300; height: 50;"
                                " activeFocusOnTab: true } } } }\n"
                                "  Item { objectName: 'outside'; y: 150; width: 10; height: 10; activeFocusOnTab: true } }");
        QVERIFY(root);
        QQuickItem *view = child("view");
        QVERIFY(view);
        FocusInFrame reveal;
        reveal.setFrame(view);
        reveal.setRows(child("rows"));
        // The ring's gap and stroke are the margin kept around the focused row.
        const qreal ring = FocusRingRules::kGap + FocusRingRules::kStrokeWidth;

        // Checked up front because child returns null for a missing name.
        for (const char *name : {"row0", "row3", "row4", "row5", "outside"})
            QVERIFY2(child(name), name);
        child("row3")->forceActiveFocus();
        // Six rows of 50 fill 300; row3's bottom is 200, so the view scrolls to 200 plus ring
        // minus 100.
        QCOMPARE(view->property("contentY").toReal(), 200 + ring - 100);
        child("row0")->forceActiveFocus();
        // Row0's top minus the ring is below 0, so the view scrolls back to the start.
        QCOMPARE(view->property("contentY").toReal(), 0.0);
        child("row5")->forceActiveFocus();
        // Row5's bottom 300 plus the ring, minus 100, passes the last scroll of 200 and is clamped
        // to it.
        QCOMPARE(view->property("contentY").toReal(), 200.0);
        child("outside")->forceActiveFocus();
        // The outside item is not under the rows, so contentY stays at 200.
        QCOMPARE(view->property("contentY").toReal(), 200.0);
        child("row4")->forceActiveFocus();
        // With the view at 200, row4's top 200 minus the ring lies above it, so the view scrolls
        // up by the ring.
        QCOMPARE(view->property("contentY").toReal(), 200 - ring);
    }
};

// Supplies main, creating the application object the windows need.
QTEST_MAIN(TestFocusHelpers)
#include "tst_focus_helpers.moc"
