/*
 * Tests BoxShadow two ways. One compares its nine-patch Layout against the single image render()
 * gives for the same arguments, pixel by pixel. The other loads a BoxShadow item into a QQuickView
 * and checks the grabbed window, either against render() drawn over white or against the shadow's
 * expected shape. render() and layout() take the same arguments, so one data row feeds both. The
 * on-screen tests wrap their QML in a QmlWarningGuard and fail if anything was logged while it
 * existed.
 */
#include "presentation/common_widgets/box_shadow.h"
#include "qml_warning_guard.h"

#include <QGuiApplication>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdlib>

// Registers the statically linked QML plugin, so the components loaded below can import its module
// and create BoxShadow items.
Q_IMPORT_QML_PLUGIN(KorvalentPlugin)

// The shadow under cards and dialogs, drawn from its texture: dark under its
// box, fading out within its extent, the same on either side.
class TestBoxShadow : public QObject {
    Q_OBJECT

private slots:
    // A large box's shadow is drawn as nine patches of a small one: put together,
    // they give what blurring the whole box gives, corners, edges and middle.
    void thePatchesMakeTheWholeShadow_data()
    {
        QTest::addColumn<QSizeF>("box");
        QTest::addColumn<qreal>("cornerRadius");
        QTest::addColumn<qreal>("blurRadius");
        QTest::addColumn<QPointF>("offset");
        QTest::addColumn<qreal>("dpr");
        // How many pieces layout() must return: 9 where the box is big enough to split, 1 where
        // the shadow is drawn whole.
        QTest::addColumn<int>("patches");
        QTest::newRow("framed page card") << QSizeF(600, 583) << 24.0 << 40.0 << QPointF(0, 8) << 1.0 << 9;
        QTest::newRow("dialog, offset down") << QSizeF(544, 420) << 12.0 << 16.0 << QPointF(0, 8) << 1.0 << 9;
        QTest::newRow("offset every way") << QSizeF(300.5, 257.25) << 32.0 << 16.0 << QPointF(-6, 5) << 1.0 << 9;
        // Even without blur the nine pieces must reproduce the whole exactly, with no fade around
        // the seams.
        QTest::newRow("no blur") << QSizeF(200, 120) << 8.0 << 0.0 << QPointF(0, 0) << 1.0 << 9;
        QTest::newRow("pixel ratio 2") << QSizeF(400, 300) << 24.0 << 16.0 << QPointF(0, 8) << 2.0 << 9;
        QTest::newRow("pixel ratio 1.5") << QSizeF(400, 300) << 24.0 << 16.0 << QPointF(0, 8) << 1.5 << 9;
        // Smaller than its two corners: rendered whole.
        QTest::newRow("loading box") << QSizeF(48, 48) << 6.0 << 16.0 << QPointF(0, 8) << 1.0 << 1;
    }

    void thePatchesMakeTheWholeShadow()
    {
        QFETCH(QSizeF, box);
        QFETCH(qreal, cornerRadius);
        QFETCH(qreal, blurRadius);
        QFETCH(QPointF, offset);
        QFETCH(qreal, dpr);
        QFETCH(int, patches);
        // A translucent colour, so alpha and the colour channels are both exercised.
        const QColor color(15, 6, 40, 72);
        const QImage whole = BoxShadow::render(box, cornerRadius, blurRadius, offset, color, dpr);
        const BoxShadow::Layout layout = BoxShadow::layout(box, cornerRadius, blurRadius, offset, color, dpr);
        QCOMPARE(layout.patches.size(), patches);
        // With more than one patch, the shared image must hold fewer than half the whole image's
        // pixels. qint64 keeps the products of two sizes from overflowing int.
        if (patches > 1)
            QVERIFY2(2 * qint64(layout.image.width()) * layout.image.height() < qint64(whole.width()) * whole.height(),
                     "the patches' image is not much smaller than the whole");
        // Same size and format as the whole image, cleared first, so pixels that no patch covers
        // stay transparent.
        QImage drawn(whole.size(), QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        {
            QPainter p(&drawn);
            // Patch targets are in logical pixels. Scaling by the ratio maps them onto this
            // device-pixel image: a target 10 wide at ratio 2 covers 20 pixels.
            p.scale(dpr, dpr);
            // Each patch's source rectangle of the one shared image is stretched into its target
            // rectangle.
            for (const BoxShadow::Patch &patch : layout.patches)
                p.drawImage(patch.target, layout.image, patch.source);
        }
        // The largest difference found and where it lies, kept only for the failure message.
        int worst = 0;
        QPoint at;
        for (int y = 0; y < whole.height(); ++y) {
            for (int x = 0; x < whole.width(); ++x) {
                const QRgb a = whole.pixel(x, y);
                const QRgb b = drawn.pixel(x, y);
                // The largest difference over alpha and the three colour channels of this pixel.
                const int d = std::max({std::abs(qAlpha(a) - qAlpha(b)), std::abs(qRed(a) - qRed(b)),
                                        std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
                if (d > worst) {
                    worst = d;
                    at = QPoint(x, y);
                }
            }
        }
        // Up to 2 levels of 255 are allowed, for rounding where patches are stretched or meet.
        QVERIFY2(worst <= 2, qPrintable(QStringLiteral("differs by %1 at %2,%3 of %4x%5")
                                            .arg(worst).arg(at.x()).arg(at.y()).arg(whole.width()).arg(whole.height())));
    }

    // On screen, before and after the box is resized (which moves the patches and
    // renders nothing), the shadow is the whole box's blurred shadow over white.
    void aPatchedShadowOnScreenIsTheWholeShadow()
    {
        // Collects QML warnings for the whole test; it is checked only after the item is deleted,
        // so teardown warnings count too.
        QmlWarningGuard guard;
        QQuickView view;
        view.engine()->addImportPath(QStringLiteral("qrc:/"));
        // A white window, so the expected frame is render()'s image painted over white.
        view.setColor(Qt::white);
        QQmlComponent component(view.engine());
        component.setData(R"(
import QtQuick
import Korvalent
Item {
    width: 500
    height: 400
    BoxShadow {
        objectName: "shadow"
        x: 0
        y: 0
        width: implicitWidth
        height: implicitHeight
        boxWidth: 360
        boxHeight: 240
        cornerRadius: 12
        blurRadius: 16
        offsetY: 8
        color: "#40000000"
    }
}
)",
                          QUrl(QStringLiteral("qrc:/test/BoxShadowPatches.qml")));
        auto *root = qobject_cast<QQuickItem *>(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        // Parenting into the view's content item is what makes the component's root appear in the
        // view.
        root->setParentItem(view.contentItem());
        view.resize(500, 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto *shadow = root->findChild<QQuickItem *>(QStringLiteral("shadow"));
        QVERIFY(shadow);
        // Returns an empty string when the window matches the box's rendered shadow, otherwise a
        // description of the first pixel that does not.
        const auto expectOnScreen = [&](const QSizeF &box) -> QString {
            const QImage frame = view.grabWindow().convertToFormat(QImage::Format_RGB32);
            // The grab is 500 wide only at pixel ratio 1. At any other ratio the two images would
            // not line up, so the lambda reports that instead.
            if (frame.width() != 500)
                return QStringLiteral("a pixel ratio other than 1");
            QImage expected(frame.size(), QImage::Format_RGB32);
            expected.fill(Qt::white);
            {
                QPainter p(&expected);
                // The item sits at 0,0 with its implicit size, so render()'s image drawn at the
                // origin is what the window should show.
                p.drawImage(0, 0, BoxShadow::render(box, 12, 16, QPointF(0, 8), QColor(0, 0, 0, 0x40), 1));
            }
            for (int y = 0; y < frame.height(); ++y) {
                for (int x = 0; x < frame.width(); ++x) {
                    // Grey levels are compared, allowing 2 of 255 for blending and rounding.
                    const int d = std::abs(qGray(frame.pixel(x, y)) - qGray(expected.pixel(x, y)));
                    if (d > 2)
                        return QStringLiteral("off by %1 at %2,%3").arg(d).arg(x).arg(y);
                }
            }
            return {};
        };
        QString fault = expectOnScreen(QSizeF(360, 240));
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        shadow->setProperty("boxWidth", 300);
        shadow->setProperty("boxHeight", 280);
        // Retried until a later frame shows the resized box, since the window redraws only after
        // the property changes.
        QTRY_VERIFY((fault = expectOnScreen(QSizeF(300, 280))).isEmpty());
        delete root;
        QVERIFY2(guard.clean(), guard.report().constData());
    }

    // The 200×100 box is centred in a 400×300 root sized to the window, so it spans x 100–300 and
    // y 100–200. Its shadow, 8 lower, spans y 108–208.
    void theShadowStandsUnderItsBox()
    {
        QmlWarningGuard guard;
        QQuickView view;
        view.engine()->addImportPath(QStringLiteral("qrc:/"));
        view.setColor(Qt::white);
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        QQmlComponent component(view.engine());
        component.setData(R"(
import QtQuick
import Korvalent
Item {
    width: 400
    height: 300
    BoxShadow {
        objectName: "shadow"
        anchors.centerIn: parent
        width: implicitWidth
        height: implicitHeight
        boxWidth: 200
        boxHeight: 100
        cornerRadius: 16
        blurRadius: 24
        offsetY: 8
        color: "black"
    }
}
)",
                          QUrl(QStringLiteral("qrc:/test/BoxShadowTest.qml")));
        auto *root = qobject_cast<QQuickItem *>(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        root->setParentItem(view.contentItem());
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QImage frame = view.grabWindow();
        QVERIFY(!frame.isNull());
        // Device pixels per logical pixel, taken from the grab's width, so logical points can be
        // read at any ratio: an 800-wide grab gives 2.
        const qreal k = frame.width() / 400.0;
        auto level = [&](qreal x, qreal y) { return qGray(frame.pixel(int(x * k), int(y * k))); };
        // Dark under the box, lighter towards the blur's edge, white beyond it;
        // the same on either side.
        QVERIFY(level(200, 150) < 40);
        // 150 + 50 + 8 + 4 = 212, which lies 4 px under the shadow's lower edge at 208, inside the
        // fade: lighter than the centre but not yet white.
        QVERIFY(level(200, 150 + 50 + 8 + 4) > level(200, 150));
        QVERIFY(level(200, 150 + 50 + 8 + 4) < 250);
        // 5,5 lies beyond every edge of the shadow's extent, so it must read pure white.
        QCOMPARE(level(5, 5), 255);
        // Pixels at the same distance outside each edge (a pixel's column is its left edge).
        for (int d : {2, 6, 12, 20}) {
            // With d = 2 the left pixel is column 97, covering 97–98 and ending 2 before the edge
            // at 100. The right pixel is column 302, starting 2 past the edge at 300.
            QVERIFY(std::abs(level(100 - d - 1, 150) - level(300 + d, 150)) <= 1);
            // Vertically both edges move down by the offset of 8: the pixel above ends d before
            // 108, and the one below starts d after 208.
            QVERIFY(std::abs(level(200, 100 + 8 - d - 1) - level(200, 200 + 8 + d)) <= 1);
        }
        delete root;
        QVERIFY2(guard.clean(), guard.report().constData());
    }
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // The style is set before any QML is loaded, so every control the tests create uses it.
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    TestBoxShadow test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_box_shadow.moc"
