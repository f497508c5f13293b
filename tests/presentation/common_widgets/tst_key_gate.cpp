#include "presentation/common_widgets/key_gate.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

namespace {

// Takes the keys it is given and writes them down: "p" a press, "r" a release.
class RecordingItem : public QQuickItem {
public:
    explicit RecordingItem(QQuickItem *parent) : QQuickItem(parent) { setFlag(ItemIsFocusScope); }
    QString seen;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        seen += QLatin1Char('p');
        event->accept();
    }
    void keyReleaseEvent(QKeyEvent *event) override
    {
        seen += QLatin1Char('r');
        event->accept();
    }
};

} // namespace

// The gate that keeps a held key from acting on a dialog that opened while it was down.
class TestKeyGate : public QObject {
    Q_OBJECT

    // Sends what a keyboard sends: "p" a press, "q" an auto-repeated press, "r" a release, "s" an auto-repeated release.
    void keys(const QString &script, int key = Qt::Key_Return)
    {
        for (const QChar c : script) {
            const bool press = c == QLatin1Char('p') || c == QLatin1Char('q');
            const bool repeat = c == QLatin1Char('q') || c == QLatin1Char('s');
            QKeyEvent event(press ? QEvent::KeyPress : QEvent::KeyRelease, key, Qt::NoModifier, QString(), repeat);
            QGuiApplication::sendEvent(m_window.get(), &event);
        }
    }

private slots:
    // The rule alone: "x" is the dialog losing the focus; each press or release gives 1 (passes) or 0.
    void rule_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("passes");
        QTest::newRow("a fresh press and its release") << int(Qt::Key_Return) << "pr" << "11";
        QTest::newRow("held since before the dialog") << int(Qt::Key_Return) << "sqsqr" << "00000";
        QTest::newRow("held after a fresh press: one press, one release")
            << int(Qt::Key_Enter) << "psqsqr" << "100001";
        QTest::newRow("two fresh presses") << int(Qt::Key_Return) << "prpr" << "1111";
        QTest::newRow("Space, held since before") << int(Qt::Key_Space) << "qsr" << "000";
        QTest::newRow("the focus left between press and release") << int(Qt::Key_Return) << "pxr" << "10";
        QTest::newRow("other keys are left alone") << int(Qt::Key_Escape) << "qsr" << "111";
    }
    void rule()
    {
        QFETCH(int, key);
        QFETCH(QString, script);
        QFETCH(QString, passes);
        KeyGateRule gate;
        QString got;
        for (const QChar c : script) {
            if (c == QLatin1Char('x')) {
                gate.reset();
                continue;
            }
            const bool repeat = c == QLatin1Char('q') || c == QLatin1Char('s');
            const bool passed = c == QLatin1Char('p') || c == QLatin1Char('q') ? gate.press(key, repeat)
                                                                               : gate.release(key, repeat);
            got += passed ? QLatin1Char('1') : QLatin1Char('0');
        }
        QCOMPARE(got, passes);
    }

    void init()
    {
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(200, 200);
        m_form = new RecordingItem(m_window->contentItem());
        m_dialog = new RecordingItem(m_window->contentItem());
        m_gate = std::make_unique<KeyGate>();
        m_gate->setItem(m_dialog);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanup()
    {
        m_gate.reset();
        m_window.reset();
    }

    // Enter on the form opens the dialog, which takes the focus while the key is still down.
    void aKeyHeldFromTheFormNeverReachesTheDialog()
    {
        m_form->forceActiveFocus();
        keys(QStringLiteral("p"));
        m_dialog->forceActiveFocus();
        QVERIFY(m_dialog->hasActiveFocus());
        keys(QStringLiteral("sqsqsqr"));
        QCOMPARE(m_form->seen, QStringLiteral("p"));
        QCOMPARE(m_dialog->seen, QString());
        // A press made now is the user's answer to the dialog.
        keys(QStringLiteral("pr"));
        QCOMPARE(m_dialog->seen, QStringLiteral("pr"));
    }

    // The gate speaks only for its dialog: with the focus elsewhere every key goes through.
    void otherItemsGetEveryKey()
    {
        m_form->forceActiveFocus();
        keys(QStringLiteral("sqsqr"));
        QCOMPARE(m_form->seen, QStringLiteral("rprpr"));
        // And the dialog, once it has the focus back, has forgotten what it saw before.
        m_dialog->forceActiveFocus();
        keys(QStringLiteral("p"));
        m_form->forceActiveFocus();
        m_dialog->forceActiveFocus();
        keys(QStringLiteral("r"));
        QCOMPARE(m_dialog->seen, QStringLiteral("p"));
    }

    void aGateWithoutItemOrGoneLetsEverythingThrough()
    {
        m_dialog->forceActiveFocus();
        m_gate->setItem(nullptr);
        keys(QStringLiteral("qs"));
        m_gate.reset();
        keys(QStringLiteral("qs"));
        QCOMPARE(m_dialog->seen, QStringLiteral("prpr"));
    }

private:
    std::unique_ptr<QQuickWindow> m_window;
    RecordingItem *m_form = nullptr;
    RecordingItem *m_dialog = nullptr;
    std::unique_ptr<KeyGate> m_gate;
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    TestKeyGate test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_key_gate.moc"
