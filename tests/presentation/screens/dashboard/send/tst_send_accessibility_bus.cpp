#include "../dashboard_fixture.h"

#include "app_shell.h"
#include "presentation/common_widgets/on_screen_delay.h"
#include "presentation/screens/dashboard/send/send_view_model.h"
#include "atspi_bus.h"
#include "utilities/ui_clock.h"
#include "x_keyboard.h"
#include "x_test_main.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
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

    // Signed in with the window at the opening width and the given height, the Send
    // dialog open for Ethereum.
    void openSendDialog(int height)
    {
        QVERIFY(m_h->signInToDashboard(FrontDoorTest::kAlice, QStringLiteral("123456"), 1280, height));
        SendViewModel::openSendDialog(QStringLiteral("eth"), QStringLiteral("coin"), QStringLiteral("Ethereum"),
                                      TransactionType::send);
        QVERIFY(m_h->waitFor(QStringLiteral("sendPage")));
    }

private slots:
    // The accessibility bus, started as a desktop session starts it for a screen
    // reader; the client's bridge joins it when it comes up. Every test here types
    // on the X server's keyboard.
    void initTestCase()
    {
        QString why;
        if (!XKeyboard::available(&why))
            QSKIP(qPrintable(why));
        AtspiBus::start();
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

        openSendDialog(720);
        if (QTest::currentTestFailed())
            return;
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

    // While an address is typed, the hidden user-name field (the other tab's)
    // tells a listening reader nothing: it holds no copy of what is typed.
    void theHiddenFieldSendsNoEvents()
    {
        openSendDialog(800);
        if (QTest::currentTestFailed())
            return;
        // The user-name tab first, so that its field has been shown and known to the bus.
        QVERIFY(m_h->clickDrawn(QStringLiteral("internalTab")));
        QVERIFY(m_h->waitFor(QStringLiteral("sendUsernameField")));
        QVERIFY(m_h->clickDrawn(QStringLiteral("externalTab")));
        QTRY_VERIFY_WITH_TIMEOUT(m_h->clickDrawn(QStringLiteral("sendAddressFieldInput"))
                                     && m_h->find(QStringLiteral("sendAddressFieldInput"))->hasActiveFocus(),
                                 5000);
        QVERIFY(XKeyboard::focus(m_h->window()));
        AtspiBus::Listener listener;
        QVERIFY(listener.waitUntilListening());
        const auto focusOn = [](const QString &name) {
            return [name](const QJsonObject &e) {
                return e.value(QLatin1String("type")).toString() == QLatin1String("object:state-changed:focused")
                    && e.value(QLatin1String("detail1")).toInt() == 1
                    && e.value(QLatin1String("name")).toString() == name;
            };
        };
        QVERIFY2(listener.provenBy(
                     [] {
                         XKeyboard::tap({QStringLiteral("Tab")});
                         XKeyboard::tap({QStringLiteral("shift+Tab")});
                     },
                     focusOn(QStringLiteral("Wallet Address"))),
                 qPrintable(listener.dump()));
        const int from = listener.count();
        const QString address = QStringLiteral("0x52908400098527886E0F7030069857D2E4169EE7");
        QVERIFY(XKeyboard::type(address));
        QTRY_COMPARE(m_h->find(QStringLiteral("sendAddressFieldInput"))->property("text").toString(), address);
        // Every event of the typing is in once the reader hears the focus move again.
        QVERIFY(listener.provenBy([] { XKeyboard::tap({QStringLiteral("Tab")}); },
                                  [](const QJsonObject &e) {
                                      return e.value(QLatin1String("type")).toString()
                                          == QLatin1String("object:state-changed:focused");
                                  }));
        int typed = 0;
        const QList<QJsonObject> heard = listener.events();
        for (int i = from; i < heard.size(); ++i) {
            const QJsonObject &e = heard.at(i);
            const QString source = e.value(QLatin1String("name")).toString();
            typed += source == QLatin1String("Wallet Address") ? 1 : 0;
            QVERIFY2(source != QLatin1String("Username"),
                     qPrintable(QString::fromUtf8(QJsonDocument(e).toJson(QJsonDocument::Compact))));
        }
        QVERIFY2(typed > 0, qPrintable(listener.dump(from)));
        QVERIFY2(m_h->qmlClean(), m_h->qmlReport().constData());
    }

    // The summary's "Confirm" as a screen reader finds it: not enabled until the summary
    // has been on screen for its presentation delay, enabled then without a press.
    void confirmIsReadAsNotEnabledUntilReady()
    {
        openSendDialog(800);
        if (QTest::currentTestFailed())
            return;
        SendViewModel *vm = AppShell::registeredViewModel<SendViewModel>();
        m_clock = std::make_unique<ManualUiClock>();
        ManualUiClock &clock = *m_clock;
        const qint64 epoch = QDateTime::currentMSecsSinceEpoch();
        vm->setClock(&clock, [&clock, epoch] { return epoch + clock.now(); });
        QVERIFY(m_h->clickDrawn(QStringLiteral("internalTab")));
        QTRY_VERIFY_WITH_TIMEOUT(vm->isInternal(), 5000);
        // Typed on the X server's keyboard, as a user types: each field read back as typed.
        QVERIFY(XKeyboard::focus(m_h->window()));
        QVERIFY(m_h->clickIntoField(QStringLiteral("sendUsernameField")));
        QVERIFY(XKeyboard::type(QStringLiteral("bob")));
        QTRY_COMPARE_WITH_TIMEOUT(vm->recipient(), QStringLiteral("bob"), 5000);
        QVERIFY(m_h->clickIntoField(QStringLiteral("sendAmountField")));
        QVERIFY(XKeyboard::type(QStringLiteral("0.1")));
        QTRY_COMPARE_WITH_TIMEOUT(vm->amount(), QStringLiteral("0.1"), 5000);
        clock.advance(SendViewModel::debounceMs);
        QTRY_COMPARE_WITH_TIMEOUT(vm->quoteStatus(), 1, 5000);
        QVERIFY(m_h->clickDrawn(QStringLiteral("sendContinueButton")));
        QVERIFY(m_h->waitFor(QStringLiteral("sendSummaryDialog")));
        QTRY_VERIFY_WITH_TIMEOUT(vm->onScreenDelay()->counting(), 5000);

        const QString confirm = QStringLiteral("Confirm");
        const QString button = QStringLiteral("push button");
        QList<QJsonObject> tree = AtspiBus::tree();
        QJsonObject found = AtspiBus::findShowing(tree, confirm, button);
        QVERIFY2(!found.isEmpty(), qPrintable(AtspiBus::summary(tree)));
        QCOMPARE(AtspiBus::hasState(found, QStringLiteral("enabled")), false);

        clock.advance(SendViewModel::presentationDelayMs);
        QVERIFY(vm->confirmReady());
        // One reading of the tree a try: QTRY_VERIFY would read it three times more to pass.
        const bool enabled = QTest::qWaitFor(
            [&] {
                found = AtspiBus::findShowing(tree = AtspiBus::tree(), confirm, button);
                return AtspiBus::hasState(found, QStringLiteral("enabled"));
            },
            30000);
        QVERIFY2(enabled, qPrintable(AtspiBus::summary(tree)));
        QVERIFY2(m_h->qmlClean(), m_h->qmlReport().constData());
    }
};

KORVALENT_X_ACCESSIBLE_TEST_MAIN(TestSendAccessibilityBus)

#include "tst_send_accessibility_bus.moc"
