#include "x_keyboard.h"

#include "quick_test_utils.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

// The XKB header names a member "explicit".
#define explicit xkb_explicit
#include <xcb/xkb.h>
#undef explicit
#include <cstdlib>

namespace {

// Watches the key events that reach any window for the release of Shift that
// ends each step: the server delivers its events in order, so once that release
// is in, every event of the keys before it has been delivered too. It watches the
// windows themselves, not the application: while a screen reader listens, Qt's
// accessibility bridge takes each key as it comes (an application's filter sees
// it then), asks the bus's registry whether the reader wants it, and hands it to
// the window only when the answer is back, a tenth of a second or so later. A
// release seen as it came would be seen while the keys before it still wait.
class SentinelWatch : public QObject {
public:
    SentinelWatch()
    {
        for (QWindow *window : QGuiApplication::topLevelWindows()) {
            window->installEventFilter(this);
            m_windows << window;
        }
    }
    ~SentinelWatch() override
    {
        for (const QPointer<QWindow> &window : std::as_const(m_windows)) {
            if (window)
                window->removeEventFilter(this);
        }
    }
    bool seen = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Shift)
            seen = true;
        return false;
    }

private:
    QList<QPointer<QWindow>> m_windows;
};

bool run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(10000)) {
        qWarning().noquote() << program << arguments.join(QLatin1Char(' ')) << "did not finish";
        process.kill();
        return false;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning().noquote() << program << arguments.join(QLatin1Char(' ')) << "failed:"
                             << process.readAllStandardError();
        return false;
    }
    return true;
}

bool xdotool(const QStringList &arguments)
{
    return run(QStringLiteral("xdotool"), arguments);
}

// The server's auto-repeat as the test last set it; the server's own default until then.
struct AutoRepeat {
    bool set = false;
    int delayMs = 0;
    int perSecond = 0;
};
AutoRepeat &autoRepeat()
{
    static AutoRepeat repeat;
    return repeat;
}

bool restoreAutoRepeat()
{
    const AutoRepeat &repeat = autoRepeat();
    if (!run(QStringLiteral("xset"), {QStringLiteral("r"), QStringLiteral("on")}))
        return false;
    return !repeat.set
        || run(QStringLiteral("xset"), {QStringLiteral("r"), QStringLiteral("rate"), QString::number(repeat.delayMs),
                                        QString::number(repeat.perSecond)});
}

} // namespace

namespace XKeyboard {

bool available(QString *why)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        *why = QStringLiteral("the platform is %1, not xcb").arg(QGuiApplication::platformName());
        return false;
    }
    if (!xdotool({QStringLiteral("version")})) {
        *why = QStringLiteral("xdotool does not answer (scripts/install-deps.sh installs it)");
        return false;
    }
    return true;
}

bool focus(QWindow *window)
{
    window->requestActivate();
    if (!xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(window->winId())}))
        return false;
    return QTest::qWaitForWindowActive(window);
}

bool setAutoRepeat(int delayMs, int perSecond)
{
    autoRepeat() = {true, delayMs, perSecond};
    return run(QStringLiteral("xset"), {QStringLiteral("r"), QStringLiteral("on")})
        && run(QStringLiteral("xset"),
               {QStringLiteral("r"), QStringLiteral("rate"), QString::number(delayMs), QString::number(perSecond)});
}

bool setDetectableAutoRepeat(bool on)
{
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    xcb_xkb_use_extension_reply_t *use
        = xcb_xkb_use_extension_reply(connection, xcb_xkb_use_extension(connection, 1, 0), nullptr);
    const bool supported = use && use->supported;
    std::free(use);
    if (!supported)
        return false;
    const uint32_t flag = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
    xcb_xkb_per_client_flags_reply_t *reply = xcb_xkb_per_client_flags_reply(
        connection,
        xcb_xkb_per_client_flags(connection, XCB_XKB_ID_USE_CORE_KBD, flag, on ? flag : 0, 0, 0, 0), nullptr);
    const bool done = reply && bool(reply->value & flag) == on;
    std::free(reply);
    return done;
}

bool keyDown(const QString &key)
{
    return xdotool({QStringLiteral("keydown"), key});
}

bool keyUp(const QString &key)
{
    return xdotool({QStringLiteral("keyup"), key});
}

// Presses and releases Shift (which acts on nothing by itself) and waits until its
// release has been delivered.
static bool settle()
{
    SentinelWatch watch;
    return xdotool({QStringLiteral("key"), QStringLiteral("Shift_L")})
        && QTest::qWaitFor([&] { return watch.seen; }, 5000);
}

bool hold(const QString &key, int ms)
{
    if (!keyDown(key))
        return false;
    QTest::qWait(ms);
    return keyUp(key) && settle();
}

bool tap(const QStringList &keys)
{
    // As typed text (below): a Tab held up past the repeat delay on a loaded machine
    // would move the focus two stops.
    if (!run(QStringLiteral("xset"), {QStringLiteral("r"), QStringLiteral("off")}))
        return false;
    QStringList arguments{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60")};
    arguments << keys;
    const bool tapped = xdotool(arguments);
    return restoreAutoRepeat() && tapped && settle();
}

bool type(const QString &text)
{
    // Typed text is taps. On a loaded machine the server (or xdotool) may be held up
    // between a key's press and its release for longer than the server's auto-repeat
    // delay, and the server then repeats the key: an address typed so would arrive
    // with a character twice. The server's auto-repeat is off while it types, and as
    // it was after.
    if (!run(QStringLiteral("xset"), {QStringLiteral("r"), QStringLiteral("off")}))
        return false;
    const bool typed = xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"), text});
    return restoreAutoRepeat() && typed && settle();
}

bool tapLive(const QStringList &keys, int gapMs)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"),
                  QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QString::number(gapMs)} + keys);
    if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 10000)) {
        process.kill();
        process.waitForFinished(1000);
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 && settle();
}

bool tabTo(QQuickWindow *window, const QString &objectName, int most)
{
    const auto reached = [&] {
        QQuickItem *item = QuickTestUtils::findItem(window, objectName);
        QQuickItem *focus = window->activeFocusItem();
        return item && focus && (item == focus || item->isAncestorOf(focus));
    };
    for (int i = 0; i < most; ++i) {
        if (reached())
            return true;
        if (!tap({QStringLiteral("Tab")}))
            return false;
    }
    if (reached())
        return true;
    QString stop = QStringLiteral("<none>");
    for (QQuickItem *p = window->activeFocusItem(); p; p = p->parentItem()) {
        if (!p->objectName().isEmpty()) {
            stop = p->objectName();
            break;
        }
    }
    qWarning().noquote() << "Tab did not reach" << objectName << "; last stop" << stop;
    return false;
}

} // namespace XKeyboard
