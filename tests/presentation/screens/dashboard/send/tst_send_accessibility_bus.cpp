#include "../dashboard_fixture.h"

#include "presentation/screens/dashboard/send/send_view_model.h"
#include "atspi_bus.h"
#include "x_keyboard.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickStyle>
#include <QStandardPaths>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(KorvalentPlugin)

using namespace DashboardTest;

// The Send dialog's recipient fields as a screen reader finds them: the client in
// a real window on an X server of its own, its accessibility bridge on the AT-SPI
// bus that at-spi-bus-launcher starts, and the tree read from that bus by another
// process through pyatspi, as Orca reads it. Each field must offer its text (the
// reader says what is typed) and an action (the reader moves the focus into it).
class TestSendAccessibilityBus : public QObject {
    Q_OBJECT

    std::unique_ptr<Harness> m_h;

private slots:
    // The accessibility bus, started as a desktop session starts it for a screen
    // reader; the client's bridge joins it when it comes up.
    void initTestCase() { AtspiBus::start(); }

    void init() { m_h = std::make_unique<Harness>(); }

    void cleanup()
    {
        m_h.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The address field (External) and the user-name field (Internal), each typed
    // into, then read and activated from the bus.
    void recipientFieldsReadAndActivateOnTheBus_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        QTest::newRow("address") << QStringLiteral("externalTab") << QStringLiteral("sendAddressFieldInput")
                                 << QStringLiteral("Wallet Address")
                                 << QStringLiteral("0x52908400098527886E0F7030069857D2E4169EE7");
        QTest::newRow("user name") << QStringLiteral("internalTab") << QStringLiteral("sendUsernameField")
                                   << QStringLiteral("Username") << QStringLiteral("bob");
        QTest::newRow("empty user name") << QStringLiteral("internalTab") << QStringLiteral("sendUsernameField")
                                   << QStringLiteral("Username") << QString();
    }

    void recipientFieldsReadAndActivateOnTheBus()
    {
        QFETCH(QString, tab);
        QFETCH(QString, field);
        QFETCH(QString, name);
        QFETCH(QString, typed);
        QString why;
        if (!XKeyboard::available(&why))
            QSKIP(qPrintable(why));

        QVERIFY(m_h->signInToDashboard(FrontDoorTest::kAlice, QStringLiteral("123456"), 1280, 800));
        SendViewModel::openSendDialog(QStringLiteral("eth"), QStringLiteral("coin"), QStringLiteral("Ethereum"),
                                      TransactionType::send);
        QVERIFY(m_h->waitFor(QStringLiteral("sendPage")));
        QVERIFY(m_h->clickDrawn(tab));
        QVERIFY(m_h->clickDrawn(field));
        QuickTestUtils::typeText(m_h->window(), typed);
        QQuickItem *input = m_h->find(field);
        QVERIFY(input);
        QTRY_COMPARE(input->property("text").toString(), typed);
        // Elsewhere, so that the reader's action has somewhere to move the focus from.
        QVERIFY(m_h->clickDrawn(QStringLiteral("sendAmountField")));
        QTRY_VERIFY(!input->hasActiveFocus());

        const QList<QJsonObject> tree = AtspiBus::tree();
        QVERIFY2(!tree.isEmpty(), "the client is not on the accessibility bus");
        const QJsonObject found = AtspiBus::findShowing(tree, name, QStringLiteral("text"));
        QVERIFY2(!found.isEmpty(), qPrintable(QStringLiteral("no text field \"%1\" on the bus; showing:\n%2")
                                                  .arg(name, AtspiBus::summary(tree))));
        const QStringList interfaces = found.value(QLatin1String("interfaces")).toVariant().toStringList();
        QVERIFY2(interfaces.contains(QLatin1String("Text")), qPrintable(interfaces.join(QLatin1Char(' '))));
        QVERIFY2(interfaces.contains(QLatin1String("Action")), qPrintable(interfaces.join(QLatin1Char(' '))));
        QCOMPARE(found.value(QLatin1String("text")).toString(), typed);
        QVERIFY(!found.value(QLatin1String("actions")).toArray().isEmpty());

        // The reader's activation puts the keyboard in the field.
        const QList<QJsonObject> acted = AtspiBus::tree({name, QStringLiteral("text")});
        QVERIFY(!acted.isEmpty());
        QVERIFY(acted.last().value(QLatin1String("acted")).toBool());
        QTRY_VERIFY(input->hasActiveFocus());
        QVERIFY2(m_h->qmlClean(), m_h->qmlReport().constData());
    }
};

int main(int argc, char **argv)
{
    // A real window on the X server this test was started under (see tests/CMakeLists.txt),
    // and Qt's AT-SPI bridge on the accessibility bus as if a screen reader were running.
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QStandardPaths::setTestModeEnabled(true);
    TestSendAccessibilityBus test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_send_accessibility_bus.moc"
