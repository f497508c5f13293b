/*
 * Filters the window's key events while `item` holds the active focus, passing Return, Enter and
 * Space only as KeyGateRule allows and every other event untouched. The rule's set of pressed keys
 * is cleared whenever the item, its window or its focus changes, so a key has to be pressed afresh
 * on the dialog.
 */
#include "presentation/common_widgets/key_gate.h"

#include <QKeyEvent>
#include <QQuickWindow>

bool KeyGateRule::watches(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
}

bool KeyGateRule::press(int key, bool autoRepeat)
{
    if (!watches(key))
        return true;
    if (autoRepeat)
        return false;
    m_down.insert(key);
    return true;
}

bool KeyGateRule::release(int key, bool autoRepeat)
{
    if (!watches(key))
        return true;
    // Auto-repeat comes as release and press pairs; only the last release is the key going up.
    if (autoRepeat)
        return false;
    // remove is true only for a key whose fresh press passed here; a release of a key pressed
    // before the gate watched, or before a reset, is dropped.
    return m_down.remove(key);
}

KeyGate::KeyGate(QObject *parent) : QObject(parent) {}

KeyGate::~KeyGate()
{
    if (m_window)
        m_window->removeEventFilter(this);
}

void KeyGate::setItem(QQuickItem *item)
{
    if (item == m_item)
        return;
    if (m_item)
        disconnect(m_item, nullptr, this, nullptr);
    m_item = item;
    m_rule.reset();
    if (m_item) {
        connect(m_item, &QQuickItem::windowChanged, this, &KeyGate::watchWindow);
        connect(m_item, &QQuickItem::activeFocusChanged, this, &KeyGate::focusChanged);
        watchWindow(m_item->window());
    } else {
        watchWindow(nullptr);
    }
    emit itemChanged();
}

void KeyGate::watchWindow(QQuickWindow *window)
{
    if (window == m_window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    m_rule.reset();
    if (m_window)
        m_window->installEventFilter(this);
}

void KeyGate::focusChanged()
{
    if (!m_item || !m_item->hasActiveFocus())
        m_rule.reset();
}

bool KeyGate::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true drops the event; while the item lacks focus, nothing is filtered.
    if (watched != m_window || !m_item || !m_item->hasActiveFocus())
        return false;
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool passes = event->type() == QEvent::KeyPress ? m_rule.press(key->key(), key->isAutoRepeat())
                                                          : m_rule.release(key->key(), key->isAutoRepeat());
    return !passes;
}
