#pragma once

#include "utilities/ui_clock.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// The blink of the shared text fields' caret. It blinks at the platform's
// cursor flash time while the field is in use and comes to rest, shown, once
// the field has been left alone for `blinkLimitMs` (as the Windows caret does by
// default): a caret that blinks for ever makes the window draw a frame twice a
// second while nothing else moves. Any edit or caret move starts the blinking
// again, with the caret shown.
class CaretBlink : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The field has the keyboard focus and takes edits: the caret is wanted.
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    // The field (a TextInput) whose edits and caret moves restart the blink.
    Q_PROPERTY(QQuickItem *field READ field WRITE setField NOTIFY fieldChanged)
    // Whether the caret is drawn at this moment.
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)
    Q_PROPERTY(bool blinking READ blinking NOTIFY blinkingChanged)
public:
    static constexpr int blinkLimitMs = 5000;

    explicit CaretBlink(QObject *parent = nullptr);
    ~CaretBlink() override;

    bool active() const { return m_active; }
    void setActive(bool active);
    QQuickItem *field() const { return m_field; }
    void setField(QQuickItem *field);
    bool shown() const { return m_shown; }
    bool blinking() const { return m_phaseToken != 0; }

    // The text or the caret's place changed: the caret shows and blinks anew.
    Q_INVOKABLE void restart();

    // Tests: a clock of their own and a flash time instead of the platform's
    // (null and a negative time give the platform's back).
    static void setClock(UiClock *clock);
    static void setFlashTime(int ms);
    // A full blink (shown and hidden) in ms; 0 or less: the caret does not blink.
    static int flashTime();

signals:
    void activeChanged();
    void fieldChanged();
    void shownChanged();
    void blinkingChanged();

private:
    void setShown(bool shown);
    void stop();
    void cancelTimers();
    void schedulePhase();

    QPointer<QQuickItem> m_field;
    bool m_active = false;
    bool m_shown = false;
    UiClock::Token m_phaseToken = 0;
    UiClock::Token m_limitToken = 0;
    UiClock *m_clock = nullptr; // the one its timers were started on
};
