#pragma once

#include <QList>
#include <QString>

class QObject;

// What the accessibility bus would carry: every event that reaches the update
// handler in force, with the object it is about and the text of a text or value
// event. Events reach it only while a screen reader listens
// (ScreenReaderListening); a filter installed after it sits in front of it.
namespace AccessibilityBus {

struct Event {
    const QObject *object = nullptr;
    int type = 0;
    QString text;
};

// Installs the recorder as the update handler.
void record();
void clear();
const QList<Event> &events();

// The events about the object, of any kind.
int eventsOf(const QObject *object);
// The text events about the object whose text is mask characters only (one at least).
int maskedEventsOf(const QObject *object, QChar mask);

// Qt 6.4's text input reports an edit as a caret move only; later versions (and
// other platforms' bridges) also send the change itself. This sends, for the
// field, the text events those send for an edit from `before` to `after`, through
// the update handlers in force.
void sendTextChange(QObject *field, const QString &before, const QString &after);

} // namespace AccessibilityBus
