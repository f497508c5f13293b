/*
 * Loads a small QML scene with two TextInputs, a long NumberAnimation and a PinInputLink bound to
 * the first input and the animation. It checks that the link carries a PinFieldController's
 * requests into the scene: focus given or released, the controller's text written back into the
 * input, and the shake restarted. It also checks that the link holds the input's caret hidden at
 * the end of the text. init() connects a new controller on a ManualUiClock and moves focus to the
 * other input. cleanup() fails the test if QmlWarningGuard collected any QML warning.
 */
#include "presentation/common_widgets/pin_field_controller.h"
#include "presentation/common_widgets/pin_input_link.h"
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

// Pulls in the statically linked plugin that registers the Korvalent module, so the scene's
// "import Korvalent" and its PinInputLink resolve.
Q_IMPORT_QML_PLUGIN(KorvalentPlugin)

// The PIN field's hidden input follows its controller: focus requests, the text
// the controller keeps and the error shake; and it keeps its caret hidden and at
// the end of its text.
class TestPinInputLink : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // The guard is made before anything is loaded, so warnings from building the scene are
        // caught too.
        m_guard = std::make_unique<QmlWarningGuard>();
        m_view = std::make_unique<QQuickView>();
        QQmlComponent component(m_view->engine());
        // The 60-second animation stays running for the whole of any test, so its running flag
        // shows whether a shake has started.
        component.setData(R"(import QtQuick
import Korvalent
Item {
    width: 300; height: 100
    TextInput { id: input; objectName: "input"; width: 100; height: 20; cursorVisible: false }
    TextInput { objectName: "other"; y: 40; width: 100; height: 20; focus: true }
    NumberAnimation { id: shake; objectName: "shake"; target: input; property: "x"; from: 0; to: 10; duration: 60000 }
    PinInputLink { objectName: "link"; input: input; shake: shake }
}
)",
                          QUrl(QStringLiteral("qrc:/test/PinInputLinkTest.qml")));
        m_root = qobject_cast<QQuickItem *>(component.create());
        QVERIFY2(m_root, qPrintable(component.errorString()));
        // The root comes from a component rather than from setSource, so it is placed into the
        // view by hand.
        m_root->setParentItem(m_view->contentItem());
        m_view->resize(300, 100);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
        m_input = QuickTestUtils::findItem(m_root, QStringLiteral("input"));
        m_other = QuickTestUtils::findItem(m_root, QStringLiteral("other"));
        m_link = m_root->findChild<PinInputLink *>(QStringLiteral("link"));
        m_shake = m_root->findChild<QObject *>(QStringLiteral("shake"));
        QVERIFY(m_input && m_other && m_link && m_shake);
        m_clock = std::make_unique<ManualUiClock>();
        m_controller = std::make_unique<PinFieldController>();
        m_controller->setClock(m_clock.get());
        m_link->setController(m_controller.get());
        // Every test starts with the input unfocused. The "away" rows depend on this.
        m_other->forceActiveFocus();
        QVERIFY(m_other->hasActiveFocus());
    }

    void cleanup()
    {
        // component.create() leaves the root to the caller. It goes first, taking the link with
        // it, before the view, controller and clock. The guard is checked last so warnings raised
        // during teardown count.
        delete m_root;
        m_root = nullptr;
        m_view.reset();
        m_controller.reset();
        m_clock.reset();
        QVERIFY2(m_guard->clean(), m_guard->report().constData());
        m_guard.reset();
    }

    // What the controller asks for, from an input without the focus ("away") or with it.
    void controllerRequestsReachTheInput_data()
    {
        QTest::addColumn<QString>("request");
        QTest::addColumn<bool>("focusedBefore");
        QTest::addColumn<bool>("focusedAfter");
        QTest::addColumn<QString>("inputText");
        QTest::newRow("keyboard taken back") << "take keyboard back" << false << true << "";
        QTest::newRow("sixth character drops the focus") << "six characters" << true << false << "123456";
        QTest::newRow("screen sets a shorter text") << "three characters" << true << true << "123";
        QTest::newRow("a refused character goes again") << "refused character" << true << true << "12";
        QTest::newRow("emptied") << "reset" << true << true << "";
    }

    void controllerRequestsReachTheInput()
    {
        QFETCH(QString, request);
        QFETCH(bool, focusedBefore);
        QFETCH(bool, focusedAfter);
        QFETCH(QString, inputText);
        // Precondition: the controller's text has reached the input before any request is made.
        m_controller->setText(QStringLiteral("12"));
        QCOMPARE(m_input->property("text").toString(), QStringLiteral("12"));
        if (focusedBefore)
            m_input->forceActiveFocus();
        QCOMPARE(m_input->hasActiveFocus(), focusedBefore);

        if (request == QLatin1String("take keyboard back")) {
            // Focus is taken back, and then the text is emptied so both sides end at "".
            m_controller->takeKeyboardBack();
            m_controller->setText(QString());
        } else if (request == QLatin1String("six characters")) {
            m_controller->setText(QStringLiteral("123456"));
        } else if (request == QLatin1String("three characters")) {
            m_controller->setText(QStringLiteral("123"));
        } else if (request == QLatin1String("refused character")) {
            // The input took a key that the controller, not accepting, drops.
            m_controller->setAccepting(false);
            // The input shows "129", but the controller keeps "12", and the link must write "12"
            // back into the input.
            m_input->setProperty("text", QStringLiteral("129"));
            m_controller->setText(QStringLiteral("129"));
        } else {
            m_controller->reset();
        }
        // With six characters the controller asks for the focus to be released, so the input loses
        // it.
        QCOMPARE(m_input->hasActiveFocus(), focusedAfter);
        QCOMPARE(m_input->property("text").toString(), inputText);
        QCOMPARE(m_controller->text(), inputText);
    }

    void eachShakeStartsTheAnimationOver()
    {
        // The animation's type is private to Qt Quick: its signal is named.
        QSignalSpy running(m_shake, SIGNAL(runningChanged(bool)));
        QVERIFY(!m_shake->property("running").toBool());
        // The first shake gives one change (false to true). The second adds a stop and a start,
        // for 3, with false and then true.
        m_controller->shake();
        QVERIFY(m_shake->property("running").toBool());
        QCOMPARE(running.count(), 1);
        // Still running when the next shake comes: it stops and starts from the beginning.
        m_controller->shake();
        QVERIFY(m_shake->property("running").toBool());
        QCOMPARE(running.count(), 3);
        QCOMPARE(running.at(1).at(0).toBool(), false);
        QCOMPARE(running.at(2).at(0).toBool(), true);
    }

    void theInputKeepsItsCaretHiddenAndAtTheEnd_data()
    {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("caret moved to the start") << QByteArrayLiteral("cursorPosition") << QVariant(0);
        QTest::newRow("caret moved inside") << QByteArrayLiteral("cursorPosition") << QVariant(2);
        QTest::newRow("caret turned on") << QByteArrayLiteral("cursorVisible") << QVariant(true);
    }

    void theInputKeepsItsCaretHiddenAndAtTheEnd()
    {
        QFETCH(QByteArray, property);
        QFETCH(QVariant, value);
        m_controller->setText(QStringLiteral("1234"));
        m_input->forceActiveFocus();
        // setProperty returns true only for an existing property. Afterwards the link has put the
        // caret back at 4, the length of "1234", and hidden again.
        QVERIFY(m_input->setProperty(property.constData(), value));
        QCOMPARE(m_input->property("cursorPosition").toInt(), 4);
        QCOMPARE(m_input->property("cursorVisible").toBool(), false);
    }

    // Another controller given to the field: the first one's requests go nowhere.
    void aReplacedControllerIsServedNoMore()
    {
        // The second controller runs on the same manual clock as the first.
        PinFieldController second;
        second.setClock(m_clock.get());
        m_link->setController(&second);
        // Focus, text and shake from the replaced controller must leave the input unfocused, empty
        // and still.
        m_controller->takeKeyboardBack();
        m_controller->setText(QStringLiteral("99"));
        m_controller->shake();
        QVERIFY(!m_input->hasActiveFocus());
        QCOMPARE(m_input->property("text").toString(), QString());
        QVERIFY(!m_shake->property("running").toBool());

        second.takeKeyboardBack();
        second.setText(QStringLiteral("42"));
        QVERIFY(m_input->hasActiveFocus());
        QCOMPARE(m_input->property("text").toString(), QStringLiteral("42"));
        // The link is detached before second is destroyed at the end of this function, so no
        // controller is left set for cleanup.
        m_link->setController(nullptr);
    }

private:
    std::unique_ptr<QmlWarningGuard> m_guard;
    std::unique_ptr<QQuickView> m_view;
    std::unique_ptr<ManualUiClock> m_clock;
    std::unique_ptr<PinFieldController> m_controller;
    QQuickItem *m_root = nullptr;
    QQuickItem *m_input = nullptr;
    QQuickItem *m_other = nullptr;
    PinInputLink *m_link = nullptr;
    QObject *m_shake = nullptr;
};

// A custom main sets the Basic style after the application exists and before any QML is loaded,
// which QQuickStyle requires.
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    TestPinInputLink test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_pin_input_link.moc"
