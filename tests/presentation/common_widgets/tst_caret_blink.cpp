#include "presentation/common_widgets/caret_blink.h"
#include "qml_warning_guard.h"
#include "quick_test_utils.h"
#include "utilities/ui_clock.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(KorvalentPlugin)

// The caret of the shared text fields blinks while the field is in use and comes
// to rest, shown, once the field has been left alone: a window with a focused
// field then draws nothing.
class TestCaretBlink : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_clock = std::make_unique<ManualUiClock>();
        CaretBlink::setClock(m_clock.get());
        CaretBlink::setFlashTime(1000);
    }

    void cleanup()
    {
        CaretBlink::setClock(nullptr);
        CaretBlink::setFlashTime(-1);
        m_clock.reset();
    }

    // What the caret shows at moments after the field took the focus, with an
    // edit (or a caret move) at `editAt` ms, or none (-1).
    void blinksThenRests_data()
    {
        QTest::addColumn<int>("editAt");
        QTest::addColumn<QList<int>>("moments");
        QTest::addColumn<QList<bool>>("shown");
        QTest::addColumn<QList<bool>>("blinking");
        // Half a second shown, half hidden, for five seconds; then shown for good.
        QTest::newRow("left alone") << -1 << QList<int>{0, 499, 500, 1000, 4500, 4999, 5000, 60000}
                                    << QList<bool>{true, true, false, true, false, false, true, true}
                                    << QList<bool>{true, true, true, true, true, true, false, false};
        // An edit shows the caret at once and gives it five seconds more.
        QTest::newRow("edited at 4.7 s") << 4700 << QList<int>{4699, 4700, 5199, 5200, 9699, 9700, 60000}
                                         << QList<bool>{false, true, true, false, false, true, true}
                                         << QList<bool>{true, true, true, true, true, false, false};
    }

    void blinksThenRests()
    {
        QFETCH(int, editAt);
        QFETCH(QList<int>, moments);
        QFETCH(QList<bool>, shown);
        QFETCH(QList<bool>, blinking);
        CaretBlink caret;
        caret.setActive(true);
        for (qsizetype i = 0; i < moments.size(); ++i) {
            const qint64 to = moments.at(i);
            if (editAt >= 0 && m_clock->now() < editAt && to >= editAt) {
                m_clock->advance(editAt - m_clock->now());
                caret.restart();
            }
            m_clock->advance(to - m_clock->now());
            QVERIFY2(caret.shown() == shown.at(i), qPrintable(QStringLiteral("shown at %1 ms").arg(to)));
            QVERIFY2(caret.blinking() == blinking.at(i), qPrintable(QStringLiteral("blinking at %1 ms").arg(to)));
        }
        // At rest nothing is left to run.
        QCOMPARE(m_clock->pendingCount(), 0);
    }

    void aFieldWithoutFocusHasNoCaretAndNoTimer()
    {
        CaretBlink caret;
        QSignalSpy changes(&caret, &CaretBlink::shownChanged);
        caret.setActive(true);
        m_clock->advance(1200);
        caret.setActive(false);
        QVERIFY(!caret.shown());
        QCOMPARE(m_clock->pendingCount(), 0);
        const int seen = int(changes.count());
        caret.restart(); // an edit made from outside while unfocused shows no caret
        m_clock->advance(10000);
        QVERIFY(!caret.shown());
        QCOMPARE(int(changes.count()), seen);
    }

    void aPlatformWithoutBlinkingShowsASteadyCaret()
    {
        CaretBlink::setFlashTime(0);
        CaretBlink caret;
        caret.setActive(true);
        QVERIFY(caret.shown());
        QVERIFY(!caret.blinking());
        QCOMPARE(m_clock->pendingCount(), 0);
    }

    // In the shared fields: the caret stands where the text ends, and once it has
    // come to rest the window draws no frame at all: the field runs no blink of
    // its own beside it.
    void aFocusedFieldAtRestDrawsNothing_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("properties");
        QTest::newRow("PrimaryInputField") << QStringLiteral("PrimaryInputField") << QStringLiteral("hintText: \"Search\"");
        QTest::newRow("LabeledInputField") << QStringLiteral("LabeledInputField") << QStringLiteral("label: \"E-mail\"");
    }

    void aFocusedFieldAtRestDrawsNothing()
    {
        QFETCH(QString, control);
        QFETCH(QString, properties);
        QmlWarningGuard guard;
        QQuickView view;
        QQuickItem *root = showField(view, control, properties);
        QVERIFY(root);
        QQuickItem *input = QuickTestUtils::findItem(root, QStringLiteral("fieldInput"));
        QVERIFY(input);
        input->forceActiveFocus();
        input->setProperty("text", QStringLiteral("abc"));
        QQuickItem *caret = QuickTestUtils::findItem(input, QStringLiteral("caret"), false);
        QVERIFY(caret);
        QTRY_VERIFY(caret->isVisible());
        const QRectF cursor = input->property("cursorRectangle").toRectF();
        QCOMPARE(caret->x(), cursor.x());
        QVERIFY(caret->height() > 0);

        m_clock->advance(CaretBlink::blinkLimitMs);
        QVERIFY(caret->isVisible());
        QSignalSpy frames(&view, &QQuickWindow::frameSwapped);
        // Let whatever the focus change and the edit still had to draw be drawn.
        QTRY_VERIFY(!frames.wait(300));
        frames.clear();
        // Longer than a whole blink of the platform's caret: a field blinking on its own would draw.
        QVERIFY2(!frames.wait(1300), "a frame was drawn while the focused field was at rest");
        delete root;
        QVERIFY2(guard.clean(), guard.report().constData());
    }

    // The caret of a shared field, hidden halfway through a blink, after a change
    // of its field: an edit or a caret move shows it at once and blinks anew, and
    // nothing else does.
    void aFieldsEditsAndCaretMovesRestartTheBlink_data()
    {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("restarts");
        QTest::newRow("text typed") << QByteArrayLiteral("text") << QVariant(QStringLiteral("abcd")) << true;
        QTest::newRow("text emptied") << QByteArrayLiteral("text") << QVariant(QString()) << true;
        QTest::newRow("caret moved") << QByteArrayLiteral("cursorPosition") << QVariant(1) << true;
        QTest::newRow("faded") << QByteArrayLiteral("opacity") << QVariant(0.9) << false;
        QTest::newRow("colour changed") << QByteArrayLiteral("color") << QVariant(QColor(Qt::red)) << false;
    }

    void aFieldsEditsAndCaretMovesRestartTheBlink()
    {
        QFETCH(QByteArray, property);
        QFETCH(QVariant, value);
        QFETCH(bool, restarts);
        QmlWarningGuard guard;
        QQuickView view;
        QQuickItem *root = showField(view, QStringLiteral("PrimaryInputField"), QStringLiteral("hintText: \"Search\""));
        QVERIFY(root);
        QQuickItem *input = QuickTestUtils::findItem(root, QStringLiteral("fieldInput"));
        QVERIFY(input);
        input->setProperty("text", QStringLiteral("abc"));
        input->forceActiveFocus();
        QQuickItem *caret = QuickTestUtils::findItem(input, QStringLiteral("caret"), false);
        QVERIFY(caret);
        QTRY_VERIFY(caret->isVisible());
        m_clock->advance(CaretBlink::flashTime() / 2);
        QVERIFY(!caret->isVisible());

        QVERIFY(input->setProperty(property.constData(), value));
        QCOMPARE(caret->isVisible(), restarts);
        // A restarted blink runs its whole length again from the change.
        m_clock->advance(CaretBlink::flashTime() / 2);
        QCOMPARE(caret->isVisible(), !restarts);
        delete root;
        QVERIFY2(guard.clean(), guard.report().constData());
    }

private:
    // The control, given the properties, shown in the view; null on failure.
    QQuickItem *showField(QQuickView &view, const QString &control, const QString &properties)
    {
        view.engine()->addImportPath(QStringLiteral("qrc:/"));
        view.setColor(Qt::white);
        QQmlComponent component(view.engine());
        component.setData(QStringLiteral("import QtQuick\nimport Korvalent\nItem {\n    width: 400; height: 200\n"
                                         "    %1 { objectName: \"field\"; x: 20; y: 20; width: 300; %2 }\n}\n")
                              .arg(control, properties)
                              .toUtf8(),
                          QUrl(QStringLiteral("qrc:/test/CaretTest.qml")));
        auto *root = qobject_cast<QQuickItem *>(component.create());
        if (!root) {
            qWarning().noquote() << component.errorString();
            return nullptr;
        }
        root->setParentItem(view.contentItem());
        view.resize(400, 200);
        view.show();
        if (!QTest::qWaitForWindowExposed(&view)) {
            delete root;
            return nullptr;
        }
        return root;
    }

    std::unique_ptr<ManualUiClock> m_clock;
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    TestCaretBlink test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_caret_blink.moc"
