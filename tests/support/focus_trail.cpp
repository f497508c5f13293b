/*
 * Keeps a timestamped log of how keyboard focus moved and which keys arrived, for a test to print
 * when it fails. The constructor starts the clock and installs the object as an event filter on
 * the whole application, so `eventFilter` sees focus and key events meant for every object. A
 * window, if given, also adds a line each time its active focus item changes. Each line begins
 * with `stamp()`, and `dump()` joins the lines in the order they were added.
 */
#include "focus_trail.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QQuickItem>
#include <QQuickWindow>
#include <QWindow>

namespace {

QString path(QQuickItem *item)
{
    // Names are gathered from the item up to the root and prepended, so they read root-first;
    // unnamed items add nothing, so an item with no named ancestors gives just " (Type)".
    QStringList names;
    for (QQuickItem *p = item; p; p = p->parentItem()) {
        if (!p->objectName().isEmpty())
            names.prepend(p->objectName());
    }
    const QString type = QString::fromLatin1(item->metaObject()->className());
    return names.join(QLatin1Char('/')) + QStringLiteral(" (") + type + QLatin1Char(')');
}

QString reason(Qt::FocusReason why)
{
    switch (why) {
    case Qt::MouseFocusReason:
        return QStringLiteral("mouse");
    case Qt::TabFocusReason:
        return QStringLiteral("tab");
    case Qt::BacktabFocusReason:
        return QStringLiteral("backtab");
    case Qt::ActiveWindowFocusReason:
        return QStringLiteral("window");
    case Qt::PopupFocusReason:
        return QStringLiteral("popup");
    case Qt::ShortcutFocusReason:
        return QStringLiteral("shortcut");
    case Qt::MenuBarFocusReason:
        return QStringLiteral("menu bar");
    case Qt::OtherFocusReason:
        return QStringLiteral("other");
    case Qt::NoFocusReason:
        break;
    }
    // NoFocusReason, and any reason not listed above, read as "none".
    return QStringLiteral("none");
}

} // namespace

FocusTrail::FocusTrail(QQuickWindow *window)
{
    m_clock.start();
    // Filters every object in the application; the destructor removes it again.
    qApp->installEventFilter(this);
    if (window) {
        connect(window, &QQuickWindow::activeFocusItemChanged, this, [this, window] {
            QQuickItem *item = window->activeFocusItem();
            m_lines << stamp() + QStringLiteral("active focus item ") + (item ? path(item) : QStringLiteral("<none>"));
        });
    }
}

QString FocusTrail::stamp() const
{
    // Pads the milliseconds to six characters so the lines align, e.g. 42 gives "    42 ms ".
    return QString::number(m_clock.elapsed()).rightJustified(6) + QStringLiteral(" ms ");
}

FocusTrail::~FocusTrail()
{
    qApp->removeEventFilter(this);
}

QString FocusTrail::dump() const
{
    return m_lines.join(QLatin1Char('\n'));
}

bool FocusTrail::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
        if (auto *item = qobject_cast<QQuickItem *>(watched)) {
            m_lines << stamp() + QStringLiteral("focus in ") + path(item) + QStringLiteral(", ")
                    + reason(static_cast<QFocusEvent *>(event)->reason());
        } else if (watched->isWindowType()) {
            m_lines << stamp() + QStringLiteral("window focus in, ") + reason(static_cast<QFocusEvent *>(event)->reason());
        }
        break;
    case QEvent::FocusOut:
        if (watched->isWindowType())
            m_lines << stamp() + QStringLiteral("window focus out, ") + reason(static_cast<QFocusEvent *>(event)->reason());
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        // Only the window's copy of a key event is logged, so each key appears once.
        if (watched->isWindowType()) {
            const auto *key = static_cast<QKeyEvent *>(event);
            m_lines << stamp() + (event->type() == QEvent::KeyPress ? QStringLiteral("press ") : QStringLiteral("release "))
                    + QKeySequence(key->key()).toString() + (key->isAutoRepeat() ? QStringLiteral(" (repeat)") : QString())
                    + (event->spontaneous() ? QString() : QStringLiteral(" (posted)"));
        }
        break;
    default:
        break;
    }
    // Only watches: returning false lets every event carry on to its target.
    return false;
}
