/*
 * Builds one TransactionRow from inline QML in its own engine, with pending set per data row, and
 * checks that its child rowPendingMark is visible only when pending, that the mark's picture
 * finishes loading, and that no QML warning was raised. main sets the Basic style before the tests
 * run.
 */
#include "qml_warning_guard.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(KorvalentPlugin)

// One history row on its own: a pending transaction carries its mark, in the
// picture and in what a screen reader says; a confirmed one carries none.
class TestTransactionRow : public QObject {
    Q_OBJECT

private slots:
    void pendingRowsAreMarked_data()
    {
        QTest::addColumn<bool>("pending");
        QTest::newRow("pending") << true;
        QTest::newRow("confirmed") << false;
    }

    void pendingRowsAreMarked()
    {
        QFETCH(bool, pending);
        // Made before the engine, so warnings from loading or creating the row are counted.
        QmlWarningGuard guard;
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        // The URL given is the base against which the component's relative paths resolve.
        component.setData(QStringLiteral("import QtQuick\nimport Korvalent\n"
                                         "TransactionRow { width: 900; index: 0; typeIcon: \"\"; typeLabel: \"Sent\";"
                                         " coinIcon: \"\"; networkIcon: \"\"; coinCode: \"btc\"; amountText: \"-0.5 BTC\";"
                                         " dateText: \"05 March 2024\"; highlighted: false; last: false;"
                                         " pending: %1 }")
                              .arg(pending ? QStringLiteral("true") : QStringLiteral("false"))
                              .toUtf8(),
                          QUrl(QStringLiteral("qrc:/test/TransactionRowTest.qml")));
        // The created row has no parent, so the unique_ptr owns and deletes it.
        std::unique_ptr<QQuickItem> row(qobject_cast<QQuickItem *>(component.create()));
        QVERIFY2(row, qPrintable(component.errorString()));
        auto *mark = row->findChild<QQuickItem *>(QStringLiteral("rowPendingMark"));
        QVERIFY(mark);
        QCOMPARE(mark->isVisible(), pending);
        // In QtQuick's Image, status 1 is Image.Ready; QTRY keeps polling while the picture loads.
        QTRY_COMPARE(mark->property("status").toInt(), 1); // the picture is in the resources
        QVERIFY2(guard.clean(), guard.report().constData());
    }
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // QQuickStyle::setStyle takes effect only before Qt Quick Controls are first loaded, so it
    // comes before any component.
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    TestTransactionRow test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_transaction_row.moc"
