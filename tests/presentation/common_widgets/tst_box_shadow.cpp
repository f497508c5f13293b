#include "presentation/common_widgets/box_shadow.h"
#include "qml_warning_guard.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdlib>

Q_IMPORT_QML_PLUGIN(KorvalentPlugin)

// The shadow under cards and dialogs, drawn from its texture: dark under its
// box, fading out within its extent, the same on either side.
class TestBoxShadow : public QObject {
    Q_OBJECT

private slots:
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
        const qreal k = frame.width() / 400.0;
        auto level = [&](qreal x, qreal y) { return qGray(frame.pixel(int(x * k), int(y * k))); };
        // Dark under the box, lighter towards the blur's edge, white beyond it;
        // the same on either side.
        QVERIFY(level(200, 150) < 40);
        QVERIFY(level(200, 150 + 50 + 8 + 4) > level(200, 150));
        QVERIFY(level(200, 150 + 50 + 8 + 4) < 250);
        QCOMPARE(level(5, 5), 255);
        // Pixels at the same distance outside each edge (a pixel's column is its left edge).
        for (int d : {2, 6, 12, 20}) {
            QVERIFY(std::abs(level(100 - d - 1, 150) - level(300 + d, 150)) <= 1);
            QVERIFY(std::abs(level(200, 100 + 8 - d - 1) - level(200, 200 + 8 + d)) <= 1);
        }
        delete root;
        QVERIFY2(guard.clean(), guard.report().constData());
    }
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    TestBoxShadow test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_box_shadow.moc"
