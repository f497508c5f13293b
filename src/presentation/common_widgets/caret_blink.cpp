/*
 * Drives a caret's shown state from timers on a UiClock. restart shows the caret and starts a
 * phase timer that flips shown every half flash time and re-arms itself. It also starts a one-shot
 * limit timer that, after blinkLimitMs, stops the phase and leaves the caret shown. A nonzero
 * phase token is what blinking reports, so cancelTimers clears both tokens. The clock and the
 * flash time are process-wide and can be replaced.
 */
#include "presentation/common_widgets/caret_blink.h"

#include <QGuiApplication>
#include <QPointer>
#include <QStyleHints>
#include <QtQuick/private/qquicktextinput_p.h>

namespace {
UiClock *g_clock = nullptr;
int g_flashTime = -1; // the platform's
UiClock *uiClock() { return g_clock ? g_clock : UiClock::system(); }
} // namespace

void CaretBlink::setClock(UiClock *clock) { g_clock = clock; }
void CaretBlink::setFlashTime(int ms) { g_flashTime = ms; }

int CaretBlink::flashTime()
{
    if (g_flashTime >= 0)
        return g_flashTime;
    // With no style hints (no QGuiApplication), a full blink of 1000 ms is assumed.
    return QGuiApplication::styleHints() ? QGuiApplication::styleHints()->cursorFlashTime() : 1000;
}

CaretBlink::CaretBlink(QObject *parent) : QObject(parent) {}

CaretBlink::~CaretBlink()
{
    cancelTimers();
}

void CaretBlink::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    emit activeChanged();
    if (active)
        restart();
    else {
        stop();
        // Deactivating hides the caret, unlike the blink limit, which leaves it shown.
        setShown(false);
    }
}

void CaretBlink::setField(QQuickItem *field)
{
    if (field == m_field)
        return;
    if (m_field)
        disconnect(m_field, nullptr, this, nullptr);
    m_field = field;
    // A field that is not a QQuickTextInput is stored but never restarts the blink.
    if (auto *input = qobject_cast<QQuickTextInput *>(field)) {
        connect(input, &QQuickTextInput::textChanged, this, &CaretBlink::restart);
        connect(input, &QQuickTextInput::cursorPositionChanged, this, &CaretBlink::restart);
    }
    emit fieldChanged();
}

void CaretBlink::restart()
{
    if (!m_active)
        return;
    // Read before cancelTimers, which zeroes the phase token that blinking tests.
    const bool was = blinking();
    cancelTimers();
    setShown(true);
    // Half the flash time shown, half hidden; a platform without blinking keeps it shown.
    if (flashTime() / 2 <= 0) {
        // e.g. a flash time of 1 halves to 0: the caret stays shown, and blinking can only report
        // going false.
        if (was)
            emit blinkingChanged();
        return;
    }
    // Kept so that cancelTimers cancels on the clock that issued the tokens, even after setClock
    // changes it.
    m_clock = uiClock();
    schedulePhase();
    QPointer<CaretBlink> self(this);
    m_limitToken = m_clock->start(blinkLimitMs, [self] {
        if (!self)
            return;
        // This timer has already fired, so its token is cleared before stop cancels the timers.
        self->m_limitToken = 0;
        self->stop();
        self->setShown(true);
    });
    if (!was)
        emit blinkingChanged();
}

void CaretBlink::schedulePhase()
{
    QPointer<CaretBlink> self(this);
    m_phaseToken = m_clock->start(flashTime() / 2, [self] {
        if (!self)
            return;
        self->setShown(!self->m_shown);
        // Each phase arms the next and replaces m_phaseToken; the chain runs until cancelTimers.
        self->schedulePhase();
    });
}

void CaretBlink::cancelTimers()
{
    // m_clock is null until a restart first schedules, so then there is nothing to cancel.
    if (m_clock) {
        m_clock->cancel(m_phaseToken);
        m_clock->cancel(m_limitToken);
    }
    m_phaseToken = 0;
    m_limitToken = 0;
}

void CaretBlink::stop()
{
    const bool was = blinking();
    cancelTimers();
    if (was)
        emit blinkingChanged();
}

void CaretBlink::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    emit shownChanged();
}
