#pragma once

#include <QString>
#include <QStringList>

class QQuickWindow;
class QWindow;

// Keys pressed on the X server the window lives on, through xdotool, as a user's
// keyboard presses them: the server itself delivers them and, while a key is
// held, repeats it at its own auto-repeat rate. Only for tests that run on the
// xcb platform (a display of their own, see tests/CMakeLists.txt).
namespace XKeyboard {
// Whether the platform is xcb and xdotool answers; otherwise why not, in `why`.
bool available(QString *why);
// Gives the window the X input focus and waits until Qt reports it active.
bool focus(QWindow *window);
// The server's auto-repeat: on, starting after `delayMs`, `perSecond` repeats a second.
bool setAutoRepeat(int delayMs, int perSecond);
// How the server delivers a held key to this client: false, as pairs of a release
// and a press (the server's default); true, as presses alone (the "detectable
// auto-repeat" that a client may ask for, and that some desktops ask for it).
bool setDetectableAutoRepeat(bool on);
// X key names ("Return", "space", "Tab").
bool keyDown(const QString &key);
bool keyUp(const QString &key);
// Holds the key for `ms` while the event loop runs, then lets it go.
bool hold(const QString &key, int ms);
// A press and release of each key, in turn.
bool tap(const QStringList &keys);
// Types the text, one key a character (characters typed without Shift, such as digits),
// each a tap: the server's auto-repeat is off while it types, so that a key the loaded
// machine holds down past the repeat delay is not typed twice.
bool type(const QString &text);
// A press and release of each key in turn, `gapMs` from one to the next, while this
// client's event loop runs: each press is taken as it comes, as a user's would be.
bool tapLive(const QStringList &keys, int gapMs);
// Taps Tab until the window's keyboard focus is on the item of that objectName or
// inside it, `most` taps at the most; false, with the last stop in a warning, if not.
bool tabTo(QQuickWindow *window, const QString &objectName, int most = 80);
} // namespace XKeyboard
