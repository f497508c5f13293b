#include "../dashboard_fixture.h"

#include "app_shell.h"
#include "presentation/common_widgets/on_screen_delay.h"
#include "presentation/screens/dashboard/send/send_view_model.h"
#include "utilities/ui_clock.h"
#include "x_keyboard.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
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
    std::unique_ptr<ManualUiClock> m_clock;

    // Every object of this client on the bus, as the reader script lists them; with
    // `act`, {name, role} of the object whose first action it performs.
    QList<QJsonObject> busTree(const QStringList &act = {})
    {
        // The bridge registers the client a moment after the bus comes up.
        QList<QJsonObject> tree;
        QTest::qWaitFor([&] { return !(tree = readBus(act)).isEmpty(); }, 30000);
        return tree;
    }

    QList<QJsonObject> readBus(const QStringList &act)
    {
        QProcess reader;
        reader.setProgram(QStringLiteral("/usr/bin/python3"));
        reader.setArguments(QStringList{qEnvironmentVariable("KORVALENT_TEST_DATA")
                                            + QStringLiteral("/accessibility/atspi_tree.py"),
                                        QString::number(QCoreApplication::applicationPid())}
                            + (act.isEmpty() ? QStringList() : QStringList{QStringLiteral("--act")} + act));
        reader.start();
        // The bridge answers the reader's calls from this event loop.
        if (!QTest::qWaitFor([&] { return reader.state() == QProcess::NotRunning; }, 60000)) {
            reader.kill();
            reader.waitForFinished();
            qWarning() << "the reader did not finish";
            return {};
        }
        if (reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0) {
            qWarning().noquote() << "the reader failed:" << reader.readAllStandardError();
            return {};
        }
        QList<QJsonObject> tree;
        for (const QByteArray &line : reader.readAllStandardOutput().split('\n')) {
            if (!line.trimmed().isEmpty())
                tree.append(QJsonDocument::fromJson(line).object());
        }
        return tree;
    }

    // The showing object of that name and role.
    static QJsonObject findOn(const QList<QJsonObject> &tree, const QString &name, const QString &role)
    {
        for (const QJsonObject &o : tree) {
            if (o.value(QLatin1String("name")).toString() == name && o.value(QLatin1String("role")).toString() == role
                && o.value(QLatin1String("showing")).toBool())
                return o;
        }
        return {};
    }

    static QString summary(const QList<QJsonObject> &tree)
    {
        QStringList lines;
        for (const QJsonObject &o : tree) {
            if (!o.value(QLatin1String("showing")).toBool())
                continue;
            lines << QString(o.value(QLatin1String("depth")).toInt(), QLatin1Char(' '))
                    + QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
        }
        return lines.join(QLatin1Char('\n'));
    }

private slots:
    // The accessibility bus, started as a desktop session starts it for a screen
    // reader; the client's bridge joins it when it comes up.
    void initTestCase()
    {
        QProcess::execute(QStringLiteral("dbus-send"),
                          {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                           QStringLiteral("--dest=org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                           QStringLiteral("org.a11y.Bus.GetAddress")});
    }

    void init() { m_h = std::make_unique<Harness>(); }

    void cleanup()
    {
        if (SendViewModel *model = getItInstance().get<SendViewModel>())
            model->setClock(nullptr, {});
        m_h.reset();
        m_clock.reset();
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

        const QList<QJsonObject> tree = busTree();
        QVERIFY2(!tree.isEmpty(), "the client is not on the accessibility bus");
        const QJsonObject found = findOn(tree, name, QStringLiteral("text"));
        QVERIFY2(!found.isEmpty(), qPrintable(QStringLiteral("no text field \"%1\" on the bus; showing:\n%2")
                                                  .arg(name, summary(tree))));
        const QStringList interfaces = found.value(QLatin1String("interfaces")).toVariant().toStringList();
        QVERIFY2(interfaces.contains(QLatin1String("Text")), qPrintable(interfaces.join(QLatin1Char(' '))));
        QVERIFY2(interfaces.contains(QLatin1String("Action")), qPrintable(interfaces.join(QLatin1Char(' '))));
        QCOMPARE(found.value(QLatin1String("text")).toString(), typed);
        QVERIFY(!found.value(QLatin1String("actions")).toArray().isEmpty());

        // The reader's activation puts the keyboard in the field.
        const QList<QJsonObject> acted = busTree({name, QStringLiteral("text")});
        QVERIFY(!acted.isEmpty());
        QVERIFY(acted.last().value(QLatin1String("acted")).toBool());
        QTRY_VERIFY(input->hasActiveFocus());
        QVERIFY2(m_h->qmlClean(), m_h->qmlReport().constData());
    }

    // The summary's "Confirm" as a screen reader finds it: not enabled until the summary
    // has been on screen for its presentation delay, enabled then without a press.
    void confirmIsReadAsNotEnabledUntilReady()
    {
        QString why;
        if (!XKeyboard::available(&why))
            QSKIP(qPrintable(why));
        QVERIFY(m_h->signInToDashboard(FrontDoorTest::kAlice, QStringLiteral("123456"), 1280, 800));
        SendViewModel::openSendDialog(QStringLiteral("eth"), QStringLiteral("coin"), QStringLiteral("Ethereum"),
                                      TransactionType::send);
        QVERIFY(m_h->waitFor(QStringLiteral("sendPage")));
        SendViewModel *vm = AppShell::registeredViewModel<SendViewModel>();
        m_clock = std::make_unique<ManualUiClock>();
        ManualUiClock &clock = *m_clock;
        const qint64 epoch = QDateTime::currentMSecsSinceEpoch();
        vm->setClock(&clock, [&clock, epoch] { return epoch + clock.now(); });
        QVERIFY(m_h->clickDrawn(QStringLiteral("internalTab")));
        QVERIFY(m_h->clickDrawn(QStringLiteral("sendUsernameField")));
        QuickTestUtils::typeText(m_h->window(), QStringLiteral("bob"));
        QVERIFY(m_h->clickDrawn(QStringLiteral("sendAmountField")));
        QuickTestUtils::typeText(m_h->window(), QStringLiteral("0.1"));
        clock.advance(SendViewModel::debounceMs);
        QTRY_COMPARE_WITH_TIMEOUT(vm->quoteStatus(), 1, 5000);
        QVERIFY(m_h->clickDrawn(QStringLiteral("sendContinueButton")));
        QVERIFY(m_h->waitFor(QStringLiteral("sendSummaryDialog")));
        QTRY_VERIFY_WITH_TIMEOUT(vm->onScreenDelay()->counting(), 5000);

        const QString confirm = QStringLiteral("Confirm");
        const QString button = QStringLiteral("push button");
        QList<QJsonObject> tree = busTree();
        QJsonObject found = findOn(tree, confirm, button);
        QVERIFY2(!found.isEmpty(), qPrintable(summary(tree)));
        QCOMPARE(found.value(QLatin1String("enabled")).toBool(), false);

        clock.advance(SendViewModel::presentationDelayMs);
        QVERIFY(vm->confirmReady());
        QTRY_VERIFY_WITH_TIMEOUT(
            (found = findOn(tree = busTree(), confirm, button)).value(QLatin1String("enabled")).toBool(), 30000);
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
