/*
 * Wires a FieldFeed to the TextInput of a small QML Item through a FieldFeedView, then checks what
 * the field shows after the feed is driven with replace and clear. Each test gets a fresh warning
 * guard, engine, component and view from init. cleanup tears them down in reverse order and fails
 * the test if the guard caught any QML warning. The field's text starts bound to the root's source
 * property, so the tests can tell a written text from a bound one.
 */
#include "presentation/common_widgets/field_feed.h"
#include "qml_warning_guard.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Brings in the statically linked QML plugin so the engine can resolve its types.
Q_IMPORT_QML_PLUGIN(KorvalentPlugin)

// A text a view model puts into a field reaches it with the caret where the view
// model says, as if typed over what the field held.
class TestFieldFeed : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // Made first so it is in place before any QML is compiled or created.
        m_guard = std::make_unique<QmlWarningGuard>();
        m_engine = std::make_unique<QQmlEngine>();
        QQmlComponent component(m_engine.get());
        component.setData(R"(import QtQuick
Item {
    property string source: "bound"
    property alias field: field
    TextInput { id: field; text: parent.source }
}
)",
                          QUrl(QStringLiteral("qrc:/test/FieldFeedTest.qml")));
        // The test owns the created root through m_root; cleanup deletes it before the engine that
        // made it.
        m_root.reset(qobject_cast<QQuickItem *>(component.create()));
        QVERIFY2(m_root, qPrintable(component.errorString()));
        // The field alias hands back the TextInput, so the test reads its text and cursorPosition
        // as plain properties.
        m_field = m_root->property("field").value<QQuickItem *>();
        QVERIFY(m_field);
        m_view = std::make_unique<FieldFeedView>();
        m_view->setFeed(&m_feed);
        m_view->setField(m_field);
    }

    void cleanup()
    {
        // The view goes first, letting go of the field and feed before the item it points at is
        // deleted; the guard is checked last so warnings raised during teardown count too.
        m_view.reset();
        m_root.reset();
        m_engine.reset();
        QVERIFY2(m_guard->clean(), m_guard->report().constData());
        m_guard.reset();
    }

    void theFieldShowsTheTextWithTheCaretGiven_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("shownCaret");
        QTest::newRow("caret at the end") << "alice@gmail.com" << 15 << 15;
        QTest::newRow("caret inside") << "alice" << 2 << 2;
        QTest::newRow("caret at the start") << "alice" << 0 << 0;
        // "al" is 2 long, so a caret of 9 shows as 2, clamped to the text's end.
        QTest::newRow("caret beyond the end") << "al" << 9 << 2;
        QTest::newRow("emptied") << "" << 0 << 0;
    }

    void theFieldShowsTheTextWithTheCaretGiven()
    {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(int, shownCaret);
        m_feed.replace(text, caret);
        QCOMPARE(m_field->property("text").toString(), text);
        QCOMPARE(m_field->property("cursorPosition").toInt(), shownCaret);
    }

    // The field's text is its own from then on, as after typing: what it was bound
    // to no longer writes over it.
    void theTextGivenOutlastsTheFieldsBinding()
    {
        // Shows the binding still working before the feed writes, so the later check proves the
        // write broke it.
        m_root->setProperty("source", QStringLiteral("changed"));
        QCOMPARE(m_field->property("text").toString(), QStringLiteral("changed"));
        m_feed.clear();
        QCOMPARE(m_field->property("text").toString(), QString());
        m_root->setProperty("source", QStringLiteral("later"));
        QCOMPARE(m_field->property("text").toString(), QString());
    }

    void aFeedOrFieldLetGoIsServedNoMore()
    {
        FieldFeed other;
        // After this m_feed is no longer served, so its replace below leaves the bound text
        // "bound".
        m_view->setFeed(&other);
        m_feed.replace(QStringLiteral("first"), 5);
        QCOMPARE(m_field->property("text").toString(), QStringLiteral("bound"));
        other.replace(QStringLiteral("second"), 6);
        QCOMPARE(m_field->property("text").toString(), QStringLiteral("second"));
        m_view->setField(nullptr);
        other.replace(QStringLiteral("third"), 5);
        QCOMPARE(m_field->property("text").toString(), QStringLiteral("second"));
        // Detaches the local feed before it is destroyed at the end of this test, while m_view
        // lives on until cleanup.
        m_view->setFeed(nullptr);
    }

private:
    std::unique_ptr<QmlWarningGuard> m_guard;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickItem> m_root;
    std::unique_ptr<FieldFeedView> m_view;
    FieldFeed m_feed;
    QQuickItem *m_field = nullptr;
};

int main(int argc, char **argv)
{
    // QML items need a QGuiApplication to exist before the test object runs.
    QGuiApplication app(argc, argv);
    TestFieldFeed test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_field_feed.moc"
