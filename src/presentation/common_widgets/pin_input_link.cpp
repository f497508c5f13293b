/*
 * Carries the PIN controller's requests to its QML text input and animation. setController() and
 * setInput() replace the earlier connections. Focus requests, shake and text changes flow from the
 * controller to the input. The input's caret signals are answered at once, keeping the caret
 * hidden and at the end.
 */
#include "presentation/common_widgets/pin_input_link.h"

#include <QtQuick/private/qquickanimation_p.h>
#include <QtQuick/private/qquicktextinput_p.h>

namespace {
// Null for any item that is not a text input, so each step below then does nothing.
QQuickTextInput *textInput(QQuickItem *item)
{
    return qobject_cast<QQuickTextInput *>(item);
}
} // namespace

PinInputLink::PinInputLink(QObject *parent) : QObject(parent) {}

PinFieldController *PinInputLink::controller() const
{
    return m_controller;
}

void PinInputLink::setController(PinFieldController *controller)
{
    if (controller == m_controller)
        return;
    // All connections from the old controller to this object are dropped.
    if (m_controller)
        disconnect(m_controller, nullptr, this, nullptr);
    m_controller = controller;
    if (m_controller) {
        connect(m_controller, &PinFieldController::focusRequested, this, &PinInputLink::takeFocus);
        connect(m_controller, &PinFieldController::focusReleaseRequested, this, &PinInputLink::releaseFocus);
        connect(m_controller, &PinFieldController::shakeRequested, this, &PinInputLink::restartShake);
        connect(m_controller, &PinFieldController::textChanged, this, &PinInputLink::showControllerText);
    }
    emit controllerChanged();
}

void PinInputLink::setInput(QQuickItem *input)
{
    if (input == m_input)
        return;
    // All connections from the old input are dropped too.
    if (m_input)
        disconnect(m_input, nullptr, this, nullptr);
    m_input = input;
    if (QQuickTextInput *field = textInput(m_input)) {
        connect(field, &QQuickTextInput::cursorPositionChanged, this, &PinInputLink::keepCaretAtEnd);
        connect(field, &QQuickTextInput::cursorVisibleChanged, this, &PinInputLink::keepCaretHidden);
        // Hidden at once, since the signal fires only on a later change.
        keepCaretHidden();
    }
    emit inputChanged();
}

void PinInputLink::setShake(QObject *shake)
{
    if (shake == m_shake)
        return;
    m_shake = shake;
    emit shakeChanged();
}

void PinInputLink::takeFocus()
{
    // forceActiveFocus() also passes focus through the enclosing focus scopes.
    if (m_input)
        m_input->forceActiveFocus();
}

void PinInputLink::releaseFocus()
{
    if (m_input)
        m_input->setFocus(false);
}

void PinInputLink::restartShake()
{
    // Only an animation is restarted, from its start even while running; any other object is
    // ignored.
    if (auto *animation = qobject_cast<QQuickAbstractAnimation *>(m_shake.data()))
        animation->restart();
}

void PinInputLink::showControllerText()
{
    QQuickTextInput *field = textInput(m_input);
    // When the controller refuses an entry, it emits textChanged with its text kept; the input is
    // then set back to that text. An equal text is left alone, so the input's own edits are not
    // written back.
    if (field && m_controller && field->text() != m_controller->text())
        field->setText(m_controller->text());
}

void PinInputLink::keepCaretAtEnd()
{
    QQuickTextInput *field = textInput(m_input);
    // Setting the cursor fires the signal again, which then finds it at the end and stops.
    if (field && field->cursorPosition() != field->text().size())
        field->setCursorPosition(int(field->text().size()));
}

void PinInputLink::keepCaretHidden()
{
    QQuickTextInput *field = textInput(m_input);
    // Hiding fires the signal again, which then finds the caret hidden and stops.
    if (field && field->isCursorVisible())
        field->setCursorVisible(false);
}
