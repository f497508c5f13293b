#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

class QQuickWindow;

// The rule of HeldKeyFilter, apart from any window: which presses and releases
// of the keys that act (Return, Enter, Space) may go on to the focused control.
//
// A key held down acts once, on its first press, and never again: every press
// that comes while it is still down is a repeat and is dropped, whatever the
// event says of itself. X servers deliver a held key as pairs of a release and
// a press with one time stamp, and Qt marks only some of the pairs as repeats,
// so a press that follows a release of the same key at the same time is a
// repeat too. A release goes on only when its press went on while the focus
// was where it is now: a Space held on a button that opened a dialog never
// clicks the dialog's button when it comes up.
//
// Digits are typing everywhere but in a PIN field, which takes one digit for each
// press and release and none of a held key's repeats, wherever the hold began: a
// digit held since before it showed (the last one of the code before it, say), or
// held from its first digit, would fill it with repeats that nobody typed, and a
// filled passcode acts on its own.
class HeldKeyRule {
public:
    static bool watches(int key);
    static bool isDigit(int key) { return key >= Qt::Key_0 && key <= Qt::Key_9; }

    // `time` is the event's time stamp in milliseconds, 0 when not known.
    // `editsText`: the focus is in a text field, where a held Space types blanks.
    // `pinField`: the focus is a PIN field's input.
    bool press(int key, bool autoRepeat, quint64 time, bool editsText = false, bool pinField = false);
    bool release(int key, bool autoRepeat, quint64 time);
    // The keyboard focus moved: a key down now no longer acts where it lands.
    void focusMoved() { ++m_scope; }
    // The window lost the keyboard: the releases of keys down now go elsewhere.
    void forget() { m_keys.clear(); }
    // Whether a release and a press that share a time stamp are one held key (X11).
    void setPairsByTime(bool pairs) { m_pairsByTime = pairs; }

private:
    struct Hold {
        bool down = false;
        // The press went on and its release has not come yet.
        bool acted = false;
        quint64 scope = 0;
        quint64 releasedAt = 0;
    };
    QHash<int, Hold> m_keys;
    quint64 m_scope = 0;
    bool m_pairsByTime = false;
};

// Watches every key event of one window, whoever has the focus, and holds back
// what HeldKeyRule drops. The shell puts one on its window at start, so that a
// key is known to be down from its first press on, before any dialog opened.
class HeldKeyFilter : public QObject {
    Q_OBJECT
public:
    explicit HeldKeyFilter(QQuickWindow *window);
    ~HeldKeyFilter() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QQuickWindow> m_window;
    HeldKeyRule m_rule;
};
