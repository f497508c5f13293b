#include "presentation/common_widgets/field_start.h"

#include <QEvent>

FieldStart::FieldStart(QObject *parent) : QObject(parent) {}

void FieldStart::setTarget(QQuickItem *target)
{
    if (target == m_target)
        return;
    if (m_target) {
        disconnect(m_target, nullptr, this, nullptr);
        m_target->removeEventFilter(this);
    }
    m_target = target;
    if (m_target) {
        m_target->installEventFilter(this);
        // The text may have been given before this helper met its field.
        connect(m_target, SIGNAL(textChanged()), this, SLOT(moveToStart()));
        moveToStart();
    }
    emit targetChanged();
}

bool FieldStart::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_target)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::Drop:
        // The change it makes arrives while the event is handled; the mark goes
        // once the event loop has moved on.
        if (!m_userInput) {
            m_userInput = true;
            QMetaObject::invokeMethod(
                this, [this] { m_userInput = false; }, Qt::QueuedConnection);
        }
        break;
    default: break;
    }
    return false;
}

void FieldStart::moveToStart()
{
    if (!m_target || m_userInput)
        return;
    if (m_target->property("cursorPosition").toInt() != 0)
        m_target->setProperty("cursorPosition", 0);
}
