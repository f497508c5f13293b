/*
 * Builds small QML scenes inside a white 300 by 200 rectangle, shows each in a window, grabs the
 * rendered image and passes the scene's root item, its rectangle and the grab to
 * SizeCheck::faultsIn. Each data row pairs a scene body with the prefix that every reported fault
 * must start with, or an empty string when nothing may be reported. PaintedLabel, registered once
 * before any scene is built, lets rows cover text drawn by a QQuickPaintedItem as well as text
 * held by a Text item. main selects the Basic style before the run, and each scene also imports
 * QtQuick.Controls.Basic.
 */
#include "size_check.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickPaintedItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>

#include <memory>

// A painted item that draws a text in a font it holds, as the price chart draws its labels.
class PaintedLabel : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(QFont labelFont MEMBER m_font)
public:
    // Draws the fixed text "12 AM" across the whole bounding rectangle in m_font, so the label's
    // size in the grab depends only on the font that the scene sets through labelFont.
    void paint(QPainter *painter) override
    {
        painter->setFont(m_font);
        painter->drawText(boundingRect(), QStringLiteral("12 AM"));
    }

private:
    // Stays a default QFont until QML writes labelFont; the rows set only its pixel size, so every
    // other attribute keeps its default.
    QFont m_font;
};

// The checks the screenshot runs add to the layout check: each fault on a small
// scene, and none where the scene is drawn as it should be.
class TestSizeCheck : public QObject {
    Q_OBJECT

private slots:
    // Must run before any scene is created, because each scene imports SizeCheckTest to use
    // PaintedLabel.
    void initTestCase() { qmlRegisterType<PaintedLabel>("SizeCheckTest", 1, 0, "PaintedLabel"); }

    void scenes_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("fault"); // the kind of every fault expected, or empty

        // The same text kinds pass here at 14 and 10 px, while the next row fails at 8 px, so the
        // size limit falls between 8 and 10 px.
        QTest::newRow("small texts, secondary grey, apart from the button")
            << QByteArray("Text { x: 20; y: 20; text: '$22637.84 USD'; font.pixelSize: 14; color: '#A5A5B2' }\n"
                          "Text { x: 20; y: 50; text: 'Ethereum'; font.pixelSize: 10; color: '#5F5F6F' }\n"
                          "Button { x: 20; y: 80; width: 200; height: 40; text: 'Cancel' }\n")
            << QString();
        QTest::newRow("a text at 8 px")
            << QByteArray("Text { x: 20; y: 20; text: '12 AM'; font.pixelSize: 8 }\n")
            << QStringLiteral("text too small");
        // Paired with the next row: the same painted item fails at 8 px and passes at 14 px, just
        // like a Text item.
        QTest::newRow("a painted item's labels at 8 px")
            << QByteArray("PaintedLabel { x: 20; y: 20; width: 100; height: 30; labelFont.pixelSize: 8 }\n")
            << QStringLiteral("text too small");
        QTest::newRow("a painted item's labels at 14 px")
            << QByteArray("PaintedLabel { x: 20; y: 20; width: 100; height: 30; labelFont.pixelSize: 14 }\n")
            << QString();
        // A 16 px font in a field only 8 px high.
        QTest::newRow("a field lower than its line")
            << QByteArray("TextField { x: 20; y: 20; width: 200; height: 8; font.pixelSize: 16; text: 'Lunch' }\n")
            << QStringLiteral("squeezed");
        // Trace: 52 - 24 - 24 leaves 4 px for a 16 px line, which is a fault; in the next row 52 -
        // 12 - 12 leaves 28 px, which is enough.
        QTest::newRow("a field whose paddings leave its line less than its height")
            << QByteArray("TextField { x: 20; y: 20; width: 200; height: 52; topPadding: 24; bottomPadding: 24;\n"
                          "font.pixelSize: 16; text: '0x8b14bda89a644dd0674b' }\n")
            << QStringLiteral("squeezed by its paddings");
        QTest::newRow("a field whose paddings leave its line room")
            << QByteArray("TextField { x: 20; y: 20; width: 200; height: 52; topPadding: 12; bottomPadding: 12;\n"
                          "font.pixelSize: 16; text: '0x8b14bda89a644dd0674b' }\n")
            << QString();
        // The clipped Flickable is 100 px high, so a field at y 88 shows only 12 of its 50 px; in
        // the next row, at y 70, it shows 30 px and passes.
        QTest::newRow("a field cut to a sliver by its scroll view")
            << QByteArray("Flickable { x: 10; y: 10; width: 250; height: 100; clip: true; contentHeight: 200\n"
                          "TextField { y: 88; width: 200; height: 50; text: 'Lunch' } }\n")
            << QStringLiteral("squeezed");
        QTest::newRow("a field half shown by its scroll view")
            << QByteArray("Flickable { x: 10; y: 10; width: 250; height: 100; clip: true; contentHeight: 200\n"
                          "TextField { y: 70; width: 200; height: 50; text: 'Lunch' } }\n")
            << QString();
        // The same grey is a fault on ordinary text but passes as a field's placeholder and under
        // a disabled parent in the next two rows.
        QTest::newRow("a secondary text in the hint grey")
            << QByteArray("Text { x: 20; y: 20; text: '2 hours ago'; font.pixelSize: 14; color: '#C0C0C9' }\n")
            << QStringLiteral("paler than a secondary text");
        QTest::newRow("a field's hint in the hint grey")
            << QByteArray("TextField { x: 20; y: 20; width: 200; placeholderText: 'Search currency';\n"
                          "placeholderTextColor: '#C0C0C9' }\n")
            << QString();
        QTest::newRow("a disabled text in the hint grey")
            << QByteArray("Item { enabled: false; x: 20; y: 20; width: 40; height: 30\n"
                          "Text { text: '17'; font.pixelSize: 16; color: '#C0C0C9' } }\n")
            << QString();
        // At rest the row sits 12 px above the top of the clip, so its top is cut; in the next row
        // contentY 30 places it at 20 - 30 = -10, also partly hidden, but the list is scrolled and
        // no fault is expected.
        QTest::newRow("a row cut at the top of its list at rest")
            << QByteArray("Flickable { x: 10; y: 40; width: 250; height: 120; clip: true; contentHeight: 300\n"
                          "Text { y: -12; height: 39; text: '0.5234 BTC'; verticalAlignment: Text.AlignVCenter } }\n")
            << QStringLiteral("cut at the top of its list");
        QTest::newRow("a row cut at the top of a list scrolled down")
            << QByteArray("Flickable { x: 10; y: 40; width: 250; height: 120; clip: true; contentHeight: 300;\n"
                          "contentY: 30\n"
                          "Text { y: 20; height: 39; text: '0.5234 BTC'; verticalAlignment: Text.AlignVCenter } }\n")
            << QString();
        // The text has no set height and takes its font's height; the button starts 19 px below
        // the text's top here and 32 px below it in the next row.
        QTest::newRow("a text touching the button below it")
            << QByteArray("Text { x: 20; y: 100; width: 200; text: 'No mutual transactions found'; font.pixelSize: 16 }\n"
                          "Button { x: 20; y: 119; width: 220; height: 40; text: 'Edit Contact' }\n")
            << QStringLiteral("too close");
        QTest::newRow("a text clear of the button below it")
            << QByteArray("Text { x: 20; y: 100; width: 200; text: 'No mutual transactions found'; font.pixelSize: 16 }\n"
                          "Button { x: 20; y: 132; width: 220; height: 40; text: 'Edit Contact' }\n")
            << QString();
        // The two overlap vertically (96 to 126 against a text at 100) but sit apart horizontally,
        // which must not count as too close.
        QTest::newRow("a text beside a button")
            << QByteArray("Text { x: 20; y: 100; text: 'Amount'; font.pixelSize: 16 }\n"
                          "Button { x: 120; y: 96; width: 100; height: 30; text: 'USD' }\n")
            << QString();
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
        // The scene is wrapped in a 300 by 200 root rectangle, matching the rectangle handed to
        // faultsIn; the URL only gives the inline data a location for resolving and for error
        // messages.
        component.setData("import QtQuick\nimport QtQuick.Controls.Basic\nimport SizeCheckTest\n"
                          "Rectangle { width: 300; height: 200; color: 'white'\n" +
                              body + "\n}",
                          QUrl(QStringLiteral("qrc:/scene.qml")));
        // create() returns an item with no parent; root is declared after the window, so it is
        // destroyed first, while the window still exists.
        std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem *>(component.create()));
        // A null root means the QML failed to compile or create, and the component's errors
        // explain why.
        QVERIFY2(root, qPrintable(component.errorString()));
        root->setParentItem(window.contentItem());
        window.show();
        // The window must be exposed before grabWindow, or the image would not hold the rendered
        // scene.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage grab = window.grabWindow();
        const QStringList found = SizeCheck::faultsIn(root.get(), QRectF(0, 0, 300, 200), grab);
        if (fault.isEmpty()) {
            QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
        } else {
            // At least one fault is required, and every fault found must start with the expected
            // kind, so a row cannot pass because of a fault of some other kind.
            QVERIFY2(!found.isEmpty(), "no fault found");
            for (const QString &f : found)
                QVERIFY2(f.startsWith(fault), qPrintable(f));
        }
    }
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // The style is set before any QML is loaded, so the controls in every scene use the Basic
    // style.
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    TestSizeCheck test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_size_check.moc"
