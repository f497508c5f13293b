#include "presentation/common_widgets/held_key_filter.h"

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

// The window's filter that lets a held key act once, and never on what opened while it was down.
class TestHeldKeyFilter : public QObject {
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
    // The rule alone. Each event is a letter and a time stamp: "p" a press, "q" a press
    // flagged as a repeat, "r" a release, "s" a release flagged as a repeat, "x" the
    // focus moving, "t" a press in a text field, "n" a press in a PIN field and "m" one
    // flagged as a repeat there; each press or release gives 1 (goes
    // on) or 0. Time stamps shared by a release and the next press are one held key,
    // as an X server delivers it.
    void rule_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("passes");
        QTest::newRow("a fresh press and its release") << int(Qt::Key_Return) << "p1 r2" << "11";
        QTest::newRow("two fresh presses") << int(Qt::Key_Return) << "p1 r2 p3 r4" << "1111";
        QTest::newRow("held, the repeats flagged: one press, one release")
            << int(Qt::Key_Enter) << "p1 s5 q5 s6 q6 r9" << "100001";
        QTest::newRow("held, the repeats not flagged but paired by time")
            << int(Qt::Key_Return) << "p1 r5 p5 r6 p6 r9" << "110000";
        QTest::newRow("held, some repeats flagged and some not")
            << int(Qt::Key_Return) << "p1 s5 q5 r6 p6 r9" << "100100";
        QTest::newRow("pressed again while down: the release went elsewhere")
            << int(Qt::Key_Return) << "p1 p3 r4" << "101";
        QTest::newRow("held since before the focus moved") << int(Qt::Key_Return) << "p1 x s5 q5 r6 p6 r9" << "100000";
        QTest::newRow("Space held on a button that opened a dialog")
            << int(Qt::Key_Space) << "p1 x r5 p5 r6 p6 r9" << "100000";
        QTest::newRow("the focus moved between press and release") << int(Qt::Key_Return) << "p1 x r2" << "10";
        QTest::newRow("a fresh press after the focus moved") << int(Qt::Key_Return) << "p1 x r2 p3 r4" << "1011";
        QTest::newRow("Space held in a text field types on") << int(Qt::Key_Space) << "t1 t5 t6 r7" << "1111";
        QTest::newRow("Return held in a text field acts once") << int(Qt::Key_Return) << "t1 t5 t6 r7" << "1001";
        QTest::newRow("other keys are left alone") << int(Qt::Key_Escape) << "q1 s2 r3" << "111";
        QTest::newRow("unknown times pair nothing") << int(Qt::Key_Return) << "p0 r0 p0 r0" << "1111";
        // A digit held since before a PIN field had the focus (the code's last digit,
        // the dialog after it opening) types nothing there, however its repeats come.
        QTest::newRow("PIN field: a digit held since before, the repeats flagged")
            << int(Qt::Key_1) << "p1 x s5 m5 s6 m6 r9" << "110101";
        QTest::newRow("PIN field: a digit held since before, the repeats paired by time")
            << int(Qt::Key_1) << "p1 x r5 n5 r6 n6 r9" << "110101";
        QTest::newRow("PIN field: a digit held since before, repeats as presses alone")
            << int(Qt::Key_1) << "p1 x m5 m6 r9" << "1001";
        // Nor does one held from a press in the field: each digit is one press and release.
        QTest::newRow("PIN field: a digit held from a press in it types once, the repeats flagged")
            << int(Qt::Key_1) << "n1 s5 m5 s6 m6 r9" << "110101";
        QTest::newRow("PIN field: a digit held from a press in it types once, the repeats paired by time")
            << int(Qt::Key_1) << "n1 r5 n5 r6 n6 r9" << "110101";
        QTest::newRow("PIN field: a digit held from a press in it types once, repeats as presses alone")
            << int(Qt::Key_1) << "n1 m5 m6 r9" << "1001";
        QTest::newRow("PIN field: the next one took the focus during the hold")
            << int(Qt::Key_1) << "n1 r5 n5 x r6 n6 s7 m7 r9" << "11010101";
        QTest::newRow("PIN field: the same digit pressed again types again")
            << int(Qt::Key_1) << "n1 r2 n3 r4 n5 r6" << "111111";
        QTest::newRow("PIN field: a fresh press after the focus moved types")
            << int(Qt::Key_1) << "p1 x r2 n3 r4" << "1111";
        QTest::newRow("a digit held elsewhere types on") << int(Qt::Key_1) << "p1 x s5 q5 r6 p6 r9" << "111111";
    }
    void rule()
    {
        QFETCH(int, key);
        QFETCH(QString, script);
        QFETCH(QString, passes);
        HeldKeyRule rule;
        rule.setPairsByTime(true);
        QString got;
        for (const QString &step : script.split(QLatin1Char(' '))) {
            const QChar c = step.at(0);
            if (c == QLatin1Char('x')) {
                rule.focusMoved();
                continue;
            }
            const quint64 time = step.mid(1).toULongLong();
            bool passed = false;
            if (c == QLatin1Char('p') || c == QLatin1Char('q'))
                passed = rule.press(key, c == QLatin1Char('q'), time);
            else if (c == QLatin1Char('t'))
                passed = rule.press(key, false, time, true);
            else if (c == QLatin1Char('n') || c == QLatin1Char('m'))
                passed = rule.press(key, c == QLatin1Char('m'), time, true, true);
            else
                passed = rule.release(key, c == QLatin1Char('s'), time);
            got += passed ? QLatin1Char('1') : QLatin1Char('0');
        }
        QCOMPARE(got, passes);
    }

    // Off X, a release and a press that share a time stamp are two presses of the user's.
    void timesPairOnlyWhereTheyMeanAHeldKey()
    {
        HeldKeyRule rule;
        QVERIFY(rule.press(Qt::Key_Return, false, 1));
        QVERIFY(rule.release(Qt::Key_Return, false, 5));
        QVERIFY(rule.press(Qt::Key_Return, false, 5));
    }

    void init()
    {
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(200, 200);
        m_form = new RecordingItem(m_window->contentItem());
        m_dialog = new RecordingItem(m_window->contentItem());
        m_filter = std::make_unique<HeldKeyFilter>(m_window.get());
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanup()
    {
        m_filter.reset();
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

    // A key held where the focus stays acts once there too: the form gets the first
    // press and the last release, never the repeats.
    void aHeldKeyActsOnceWhereverTheFocusIs()
    {
        m_form->forceActiveFocus();
        keys(QStringLiteral("psqsqr"));
        QCOMPARE(m_form->seen, QStringLiteral("pr"));
        keys(QStringLiteral("psr"), Qt::Key_Escape);
        QCOMPARE(m_form->seen, QStringLiteral("prprr"));
    }

    // A key whose release went to another window is pressed afresh once the window has the keyboard back.
    void leavingTheWindowForgetsTheKeysDown()
    {
        m_form->forceActiveFocus();
        keys(QStringLiteral("p"));
        QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QGuiApplication::sendEvent(m_window.get(), &out);
        m_form->forceActiveFocus();
        keys(QStringLiteral("pr"));
        QCOMPARE(m_form->seen, QStringLiteral("ppr"));
    }

    void aFilterGoneLetsEverythingThrough()
    {
        m_dialog->forceActiveFocus();
        m_filter.reset();
        keys(QStringLiteral("qs"));
        QCOMPARE(m_dialog->seen, QStringLiteral("pr"));
    }

private:
    std::unique_ptr<QQuickWindow> m_window;
    RecordingItem *m_form = nullptr;
    RecordingItem *m_dialog = nullptr;
    std::unique_ptr<HeldKeyFilter> m_filter;
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    TestHeldKeyFilter test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_held_key_filter.moc"
