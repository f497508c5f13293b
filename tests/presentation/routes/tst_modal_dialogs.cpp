#include "../screens/dashboard/dashboard_fixture.h"

#include <QFile>
#include <QGuiApplication>
#include <QQuickStyle>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(KorvalentPlugin)

// Dialogs over the real shell are modal for pointer input too: a tap on a dialog
// reaches nothing beneath it, neither an item nor a tap handler, whether the tap
// closes the dialog or not.
class TestModalDialogs : public QObject {
    Q_OBJECT

    std::unique_ptr<DashboardTest::Harness> m_h;
    QTemporaryDir m_dir;

    QUrl write(const QString &name, const QByteArray &qml)
    {
        QFile file(m_dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(qml) != qml.size())
            return {};
        return QUrl::fromLocalFile(file.fileName());
    }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_h = std::make_unique<DashboardTest::Harness>();
        QVERIFY(m_h->signInToDashboard());
    }

    void cleanup()
    {
        const bool clean = m_h->qmlClean();
        const QByteArray report = m_h->qmlReport();
        m_h.reset();
        QVERIFY2(clean, report.constData());
    }

    void aTapReachesOnlyTheTopDialog_data()
    {
        QTest::addColumn<bool>("closes");
        QTest::newRow("the tap closes the dialog") << true;
        QTest::newRow("the dialog stays") << false;
    }
    void aTapReachesOnlyTheTopDialog()
    {
        QFETCH(bool, closes);
        // Beneath: a tappable area larger than the dialog over it, as a list row under a dialog is.
        const QUrl under = write(QStringLiteral("Under.qml"), R"(
import QtQuick
Item {
    objectName: "underDialog"
    property int dialogHandle: 0
    property int taps: 0
    width: 600
    height: 600
    TapHandler { onTapped: parent.taps += 1 }
    HoverHandler { id: hover }
    property bool hovered: hover.hovered
}
)");
        const QUrl over = write(QStringLiteral("Over.qml"), R"(
import QtQuick
import Korvalent
Item {
    objectName: "overDialog"
    property int dialogHandle: 0
    property bool closes: false
    property int taps: 0
    width: 200
    height: 200
    TapHandler {
        onTapped: {
            parent.taps += 1
            if (parent.closes)
                AppRouter.closeDialog(parent.dialogHandle)
        }
    }
}
)");
        QVERIFY(under.isValid() && over.isValid());
        appRouter()->showDialog(under, {}, AppRouter::DialogOptions{QStringLiteral("Under"), 0.2});
        QQuickItem *underItem = m_h->waitFor(QStringLiteral("underDialog"));
        QVERIFY(underItem);
        const int overHandle = appRouter()->showDialog(over, {{QStringLiteral("closes"), closes}},
                                                       AppRouter::DialogOptions{QStringLiteral("Over"), 0.2});
        QQuickItem *overItem = m_h->waitFor(QStringLiteral("overDialog"));
        QVERIFY(overItem);
        QPointer<QQuickItem> watched = overItem;

        QVERIFY(m_h->click(QStringLiteral("overDialog")));
        if (watched)
            QCOMPARE(watched->property("taps").toInt(), 1);
        QCOMPARE(appRouter()->isOpen(overHandle), !closes);
        QCOMPARE(underItem->property("taps").toInt(), 0);
        // While covered it does not even see the pointer pass.
        if (!closes)
            QVERIFY(!underItem->property("hovered").toBool());

        // Once on top, the dialog beneath takes taps again.
        if (!closes)
            appRouter()->closeDialog(overHandle);
        QTRY_VERIFY(!m_h->find(QStringLiteral("overDialog")));
        QVERIFY(m_h->click(QStringLiteral("underDialog")));
        QCOMPARE(underItem->property("taps").toInt(), 1);
    }
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QStandardPaths::setTestModeEnabled(true);
    TestModalDialogs test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_modal_dialogs.moc"
