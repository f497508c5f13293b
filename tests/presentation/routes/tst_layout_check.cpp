/*
 * Checks LayoutCheck on its own terms: contrastRatio on known colours, faultsIn on small QML
 * scenes drawn into a window and grabbed, drawsScrollBar for each scroll-bar policy, and cutBy for
 * a text inside its view and scrolled past it. Each slot builds its own window and engine, so
 * nothing carries over from one row to the next.
 */
#include "layout_check.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>

#include <memory>

// The checker the screenshot runs rely on: each fault it reports on a small
// scene, and no fault where a screen is drawn as it should be.
class TestLayoutCheck : public QObject {
    Q_OBJECT

private slots:
    void contrastOfKnownColours()
    {
        // The ratio runs from 1 for two equal colours to 21 for black on white.
        QCOMPARE(LayoutCheck::contrastRatio(qRgb(0, 0, 0), qRgb(255, 255, 255)), 21.0);
        QCOMPARE(LayoutCheck::contrastRatio(qRgb(40, 40, 40), qRgb(40, 40, 40)), 1.0);
        // The palest texts of the screens (grey addresses, hints) are read; near-white is not.
        QVERIFY(LayoutCheck::contrastRatio(0xffa5a5b2, 0xffffffff) > LayoutCheck::kUnreadableContrast);
        // kUnreadableContrast has to lie between the palest texts that are read and near-white on
        // white: the first two above it, the last below.
        QVERIFY(LayoutCheck::contrastRatio(0xffbbbcc0, 0xfff7f7f7) > LayoutCheck::kUnreadableContrast);
        QVERIFY(LayoutCheck::contrastRatio(0xfffbfbfb, 0xffffffff) < LayoutCheck::kUnreadableContrast);
    }

    void scenes_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("fault"); // the kind of every fault expected, or empty

        // Inside the 300 × 200 frame and touching nothing, so no fault is expected.
        QTest::newRow("fits")
            << QByteArray("Text { x: 20; y: 20; text: 'Quote will expire in'; color: '#5F5F6F' }\n"
                          "Button { x: 20; y: 120; width: 200; text: 'Confirm' }\n")
            << QString();
        // 180 + 50 reaches 230, past the frame's 200 height.
        QTest::newRow("a button below the box")
            << QByteArray("Button { x: 20; y: 180; width: 200; height: 50; text: 'Cancel' }\n")
            << QStringLiteral("runs past its frame");
        // Unwrapped, the line starts at 200 in a 60-wide box and spills out; elided, in the next
        // row, no fault is expected.
        QTest::newRow("a line longer than its box")
            << QByteArray("Text { x: 200; y: 20; width: 60; wrapMode: Text.NoWrap; text: 'Help & Support and more' }\n")
            << QStringLiteral("runs past its frame");
        QTest::newRow("an elided line")
            << QByteArray("Text { x: 200; y: 20; width: 60; elide: Text.ElideRight; text: 'Help & Support and more' }\n")
            << QString();
        // With clip the button at 500 stays hidden until scrolled to; without it, in the next row,
        // it is drawn below the frame.
        QTest::newRow("a tall column that scrolls")
            << QByteArray("Flickable { anchors.fill: parent; clip: true; contentHeight: 600\n"
                          "Button { y: 500; text: 'Share' } }\n")
            << QString();
        QTest::newRow("a tall column that does not clip")
            << QByteArray("Flickable { anchors.fill: parent; contentHeight: 600\n"
                          "Button { y: 500; text: 'Share' } }\n")
            << QStringLiteral("runs past its frame");
        QTest::newRow("text under a button")
            << QByteArray("Button { x: 20; y: 100; width: 200; height: 50; text: 'Confirm' }\n"
                          "Text { x: 30; y: 110; text: 'Recipient will receive' }\n")
            << QStringLiteral("overlap");
        // The texts start only 40 apart on nearly the same line, so the first runs into the
        // second.
        QTest::newRow("two texts on one line")
            << QByteArray("Text { x: 20; y: 20; text: 'Quote will expire in' }\n"
                          "Text { x: 60; y: 22; text: '00:09' }\n")
            << QStringLiteral("overlap");
        // The second row's text sits 6 above its row, inside the first row's box, yet no fault is
        // expected because the two texts do not meet.
        QTest::newRow("list rows judged by their texts")
            << QByteArray("Item { y: 10; width: 200; height: 88; Accessible.role: Accessible.Button\n"
                          "Text { text: 'Bitcoin' } }\n"
                          "Item { y: 98; width: 200; height: 88; Accessible.role: Accessible.Button\n"
                          "Text { y: -6; text: '3.75 ETH' } }\n")
            << QString();
        // y −14 puts the wrapped heading above the card's top edge at 40, across its border.
        QTest::newRow("a heading wrapped onto its card's border")
            << QByteArray("Rectangle { x: 10; y: 40; width: 200; height: 100; border.width: 1; border.color: '#E4E4E8'\n"
                          "Text { x: 150; y: -14; width: 40; wrapMode: Text.WordWrap; text: 'Portfolio share %' } }\n")
            << QStringLiteral("runs past its card");
        // The field ends at 260 and its rightPadding of 90 ends the text at 170, so Paste from 175
        // sits in the padding; without the padding, in the next row, it covers the text.
        QTest::newRow("a button in a field's padding")
            << QByteArray("TextField { x: 10; y: 10; width: 250; height: 50; rightPadding: 90; text: '0x8b14' }\n"
                          "Button { x: 175; y: 15; width: 80; height: 40; text: 'Paste' }\n")
            << QString();
        QTest::newRow("a button over a field's text")
            << QByteArray("TextField { x: 10; y: 10; width: 250; height: 50; text: '0x8b14' }\n"
                          "Button { x: 175; y: 15; width: 80; height: 40; text: 'Paste' }\n")
            << QStringLiteral("overlap");
        // The opaque box raised by z 2 covers most of Continue, and its own button ends at 104,
        // above Continue at 120, so no fault; in the next row the box is half transparent and its
        // button, moved to 116, lies over Continue.
        QTest::newRow("a drop-down lying over the button below its field")
            << QByteArray("Button { x: 20; y: 120; width: 200; height: 50; text: 'Continue' }\n"
                          "Rectangle { x: 20; y: 60; z: 2; width: 200; height: 100; color: 'white'; border.width: 1\n"
                          "Button { width: 200; height: 44; text: '@example.com' } }\n")
            << QString();
        QTest::newRow("a raised box that lets the page show through")
            << QByteArray("Button { x: 20; y: 120; width: 200; height: 50; text: 'Continue' }\n"
                          "Rectangle { x: 20; y: 60; z: 2; width: 200; height: 100; color: '#80FFFFFF'\n"
                          "Button { y: 56; width: 200; height: 44; text: '@example.com' } }\n")
            << QStringLiteral("overlap");
        // The 90-wide chip cannot hold the unwrapped label, left or right aligned; the third chip
        // sets no width and no fault is expected.
        QTest::newRow("a chip's label past its chip")
            << QByteArray("Button { x: 20; y: 20; width: 90; height: 40\n"
                          "contentItem: Text { text: 'Capitalização de mercado'; wrapMode: Text.NoWrap } }\n")
            << QStringLiteral("runs past its control");
        QTest::newRow("a chip's label past its chip, right to left")
            << QByteArray("Button { x: 190; y: 20; width: 90; height: 40\n"
                          "contentItem: Text { text: 'القيمة السوقية للعملة'; wrapMode: Text.NoWrap;\n"
                          "horizontalAlignment: Text.AlignRight } }\n")
            << QStringLiteral("runs past its control");
        QTest::newRow("a chip's label within its chip")
            << QByteArray("Button { x: 20; y: 20; height: 40\n"
                          "contentItem: Text { text: 'Valor de mercado'; wrapMode: Text.NoWrap } }\n")
            << QString();
        // Contrast is judged on the colours drawn: near-white on the white scene and a white mark
        // on a pale fill are unreadable, white on violet is not.
        QTest::newRow("near white on white")
            << QByteArray("Text { x: 20; y: 20; text: 'Bitcoin'; font.pixelSize: 18; color: '#FBFBFB' }\n")
            << QStringLiteral("unreadable");
        QTest::newRow("white on violet")
            << QByteArray("Rectangle { x: 10; y: 10; width: 200; height: 40; color: '#825BE6'\n"
                          "Text { anchors.centerIn: parent; text: 'External'; font.pixelSize: 18; color: 'white' } }\n")
            << QString();
        QTest::newRow("a check mark white on white")
            << QByteArray("Rectangle { x: 10; y: 10; width: 200; height: 40; color: '#F3EFFD'\n"
                          "Text { anchors.centerIn: parent; text: '\\u2713'; font.pixelSize: 18; color: 'white' } }\n")
            << QStringLiteral("unreadable");
    }

    void scenes()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, fault);
        QQuickWindow window;
        window.resize(400, 300);
        window.setColor(Qt::white);
        QQmlEngine engine;
        QQmlComponent component(&engine);
        // The body goes inside a white 300 × 200 Rectangle, the frame given to faultsIn, within a
        // 400 × 300 window.
        component.setData("import QtQuick\nimport QtQuick.Controls.Basic\n"
                          "Rectangle { width: 300; height: 200; color: 'white'\n" +
                              body + "\n}",
                          QUrl(QStringLiteral("qrc:/scene.qml")));
        std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem *>(component.create()));
        QVERIFY2(root, qPrintable(component.errorString()));
        root->setParentItem(window.contentItem());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // faultsIn takes the grabbed pixels along with the items; the contrast and see-through
        // rows differ only in the colours drawn.
        const QImage grab = window.grabWindow();
        const QStringList found = LayoutCheck::faultsIn(root.get(), QRectF(0, 0, 300, 200), grab);
        // An empty fault column means nothing may be found; otherwise at least one fault, and each
        // reported text must begin with the expected kind.
        if (fault.isEmpty()) {
            QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
        } else {
            QVERIFY2(!found.isEmpty(), "no fault found");
            for (const QString &f : found)
                QVERIFY2(f.startsWith(fault), qPrintable(f));
        }
    }

    // A scroll bar tells of more below only where it is drawn at rest: Basic's
    // shows itself only while the content moves unless it is always on.
    void scrollBarsDrawnAtRest_data()
    {
        QTest::addColumn<QByteArray>("policy");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("as needed") << QByteArray("ScrollBar.AsNeeded") << false;
        QTest::newRow("always on") << QByteArray("ScrollBar.AlwaysOn") << true;
        // AlwaysOff never draws the bar, so only AlwaysOn counts as drawn.
        QTest::newRow("always off") << QByteArray("ScrollBar.AlwaysOff") << false;
    }
    void scrollBarsDrawnAtRest()
    {
        QFETCH(QByteArray, policy);
        QFETCH(bool, drawn);
        QQuickWindow window;
        window.resize(300, 200);
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport QtQuick.Controls.Basic\n"
                          "Flickable { width: 250; height: 100; clip: true; contentHeight: 300\n"
                          "ScrollBar.vertical: ScrollBar { policy: " + policy + " }\n"
                          "Text { text: 'Date' } }",
                          QUrl(QStringLiteral("qrc:/scene.qml")));
        std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem *>(component.create()));
        QVERIFY2(root, qPrintable(component.errorString()));
        root->setParentItem(window.contentItem());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(LayoutCheck::drawsScrollBar(root.get()), drawn);
        // Whole inside the view, and cut by it once scrolled past.
        QQuickItem *text = root->findChild<QQuickItem *>();
        // findChildren searches every descendant, so the loop keeps the last QQuickText it meets.
        for (QQuickItem *child : root->findChildren<QQuickItem *>()) {
            if (child->inherits("QQuickText"))
                text = child;
        }
        QVERIFY(text);
        // At contentY 0 the text at the top of the view is whole, so nothing cuts it.
        QCOMPARE(LayoutCheck::cutBy(text, QRectF(0, 0, 300, 200), nullptr), nullptr);
        // Scrolling by 10 moves the text's top above the clipping Flickable, and cutBy then names
        // that Flickable, the root.
        root->setProperty("contentY", 10);
        QCOMPARE(LayoutCheck::cutBy(text, QRectF(0, 0, 300, 200), nullptr), root.get());
    }
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // Basic is set before any engine is created, matching the scenes' explicit Basic import.
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    TestLayoutCheck test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_layout_check.moc"
