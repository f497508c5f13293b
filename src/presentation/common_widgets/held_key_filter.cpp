#include "presentation/common_widgets/held_key_filter.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

bool HeldKeyRule::watches(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
}

bool HeldKeyRule::press(int key, bool autoRepeat, quint64 time, bool editsText, bool pinField)
{
    if (!watches(key) && !isDigit(key))
        return true;
    Hold &hold = m_keys[key];
    const bool pairedWithRelease = m_pairsByTime && time != 0 && hold.releasedAt == time;
    if (autoRepeat || hold.down || pairedWithRelease) {
        hold.down = true;
        // A PIN field takes one digit a press: a repeat is never typing there.
        if (isDigit(key))
            return !pinField;
        // Blanks typed by a held Space stay where the hold began.
        return editsText && key == Qt::Key_Space && hold.acted && hold.scope == m_scope;
    }
    hold.down = true;
    hold.acted = true;
    hold.scope = m_scope;
    return true;
}

bool HeldKeyRule::release(int key, bool autoRepeat, quint64 time)
{
    if (!watches(key) && !isDigit(key))
        return true;
    Hold &hold = m_keys[key];
    // A release that Qt knows to be a repeat: the key is still down.
    if (autoRepeat)
        return isDigit(key);
    // A digit's release types nothing wherever it lands.
    const bool passes = isDigit(key) || (hold.acted && hold.scope == m_scope);
    hold.down = false;
    // A digit's hold goes on when a press with this time stamp follows (X11): its
    // repeats still belong to where it was pressed.
    if (!isDigit(key))
        hold.acted = false;
    hold.releasedAt = time;
    return passes;
}

HeldKeyFilter::HeldKeyFilter(QQuickWindow *window) : QObject(window), m_window(window)
{
    m_rule.setPairsByTime(QGuiApplication::platformName() == QLatin1String("xcb"));
    if (!m_window)
        return;
    // On the application, so that it sees the window's key events before any filter
    // of the window's own (the dialogs' focus keeper turns Enter into a button press).
    qApp->installEventFilter(this);
    connect(m_window, &QQuickWindow::activeFocusItemChanged, this, [this] { m_rule.focusMoved(); });
}

HeldKeyFilter::~HeldKeyFilter()
{
    qApp->removeEventFilter(this);
}

bool HeldKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    // Only what the platform delivers to the window: keys that controls send on to
    // other items are not the user's presses.
    if (!m_window || watched != m_window)
        return false;
    if (event->type() == QEvent::FocusOut) {
        m_rule.forget();
        return false;
    }
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (event->type() == QEvent::KeyRelease)
        return !m_rule.release(key->key(), key->isAutoRepeat(), key->timestamp());
    const QQuickItem *focus = m_window->activeFocusItem();
    const bool editsText = focus && (focus->inherits("QQuickTextInput") || focus->inherits("QQuickTextEdit"));
    const bool pinField = focus && focus->property("pinInput").toBool();
    return !m_rule.press(key->key(), key->isAutoRepeat(), key->timestamp(), editsText, pinField);
}
