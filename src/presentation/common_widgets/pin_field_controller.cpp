/*
 * Holds the PIN text and derives the cells from it. setText() is the central path: it cuts the
 * text to codeLength and, while not accepting, refuses any change but emptying. On a change it
 * drops the error and any pending completion, emits, and at full length asks the view to drop
 * focus and schedules completed on the clock. Pasting takes two steps: requestPaste() offers a
 * candidate, and confirmPaste() sends it through setText().
 */
#include "presentation/common_widgets/pin_field_controller.h"

#include "utilities/system_actions.h"

PinFieldController::PinFieldController(QObject *parent) : QObject(parent), m_clock(UiClock::system()) {}

PinFieldController::~PinFieldController()
{
    // The pending completion callback captures this, so it is cancelled.
    cancelCompletion();
}

void PinFieldController::setClock(UiClock *clock)
{
    // The token belongs to the old clock, so it is cancelled there; a pending completion is
    // dropped, not moved.
    cancelCompletion();
    m_clock = clock ? clock : UiClock::system();
}

void PinFieldController::setText(const QString &text)
{
    // "1234567" becomes "123456"; a longer text matching the kept six changes nothing.
    const QString cut = text.left(codeLength);
    if (cut == m_text)
        return;
    // Any non-empty change is refused while not accepting, deletions included; only emptying goes
    // through.
    if (!m_accepting && !cut.isEmpty()) {
        // The view's input holds what it was refused: it takes the kept text back.
        emit textChanged();
        return;
    }
    m_text = cut;
    // A report still waiting belongs to a text that is gone.
    cancelCompletion();
    setErrorShown(false);
    emit textChanged();
    emit cellsChanged();
    emit changed(m_text);
    if (m_text.size() == codeLength) {
        emit focusReleaseRequested();
        const QString code = m_text;
        // The code is copied when the completion is scheduled; any later change cancels it first.
        m_completion = m_clock->start(completionDelayMs, [this, code] {
            m_completion = 0;
            emit completed(code);
        });
    }
}

void PinFieldController::setFocused(bool focused)
{
    if (focused == m_focused)
        return;
    m_focused = focused;
    emit cellsChanged();
}

PinFieldController::CellState PinFieldController::cellState(int index, int filled, bool focused)
{
    // The last cell stays Next when full: with six filled and focus, cell 5 is Next; with two,
    // cell 2 is Next and cells 0 and 1 are Filled.
    const int next = std::min(filled, codeLength - 1);
    if (focused && index == next)
        return Next;
    return index < filled ? Filled : Empty;
}

QVariantList PinFieldController::cellStates() const
{
    QVariantList states;
    for (int i = 0; i < codeLength; ++i)
        states.append(int(cellState(i, int(m_text.size()), m_focused)));
    return states;
}

QStringList PinFieldController::cellCharacters() const
{
    QStringList out;
    for (int i = 0; i < codeLength; ++i)
        out.append(i < m_text.size() ? QString(m_text.at(i)) : QString());
    return out;
}

void PinFieldController::shake()
{
    setErrorShown(true);
    emit shakeRequested();
}

void PinFieldController::clearError()
{
    setErrorShown(false);
}

void PinFieldController::reset()
{
    cancelCompletion();
    // A reset also closes the paste confirmation, and emptying works even while not accepting.
    cancelPaste();
    setErrorShown(false);
    setText(QString());
}

void PinFieldController::takeKeyboardBack()
{
    emit focusRequested();
}

bool PinFieldController::requestPaste()
{
    const auto clipboard = Utils::getClipboardText();
    if (!clipboard)
        return false;
    const QString code = pasteCandidate(*clipboard);
    // The offer opens only for non-empty text after trimming; an empty clipboard gives false.
    if (code.isEmpty())
        return false;
    // The same code offered again emits nothing but still returns true.
    if (code != m_pasteCode) {
        m_pasteCode = code;
        emit pasteCodeChanged();
    }
    return true;
}

QString PinFieldController::pasteCandidate(const QString &clipboardText)
{
    // "  12345678 " gives "123456"; the characters are not checked.
    return clipboardText.trimmed().left(codeLength);
}

void PinFieldController::confirmPaste()
{
    // Copied before cancelPaste() clears it; setText() then applies its usual rules, so it is
    // refused while not accepting.
    const QString code = m_pasteCode;
    cancelPaste();
    if (!code.isEmpty())
        setText(code);
}

void PinFieldController::cancelPaste()
{
    if (m_pasteCode.isEmpty())
        return;
    m_pasteCode.clear();
    emit pasteCodeChanged();
}

void PinFieldController::setErrorShown(bool shown)
{
    if (shown == m_errorShown)
        return;
    m_errorShown = shown;
    emit errorShownChanged();
}

void PinFieldController::cancelCompletion()
{
    if (m_completion) {
        // Only a live token is cancelled, and zero marks none.
        m_clock->cancel(m_completion);
        m_completion = 0;
    }
}
