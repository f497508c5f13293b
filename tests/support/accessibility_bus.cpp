/*
 * Records Qt accessibility events for tests and sends text edits as the events a field would
 * raise. record installs recordEvent as the update handler, and from then on each event adds one
 * entry for each text it carries to a process-wide list until clear empties it. eventsOf and
 * maskedEventsOf count one object's entries, the latter only texts made wholly of the mask
 * character.
 */
#include "accessibility_bus.h"

#include <QAccessible>

namespace AccessibilityBus {
namespace {

QList<Event> g_events;

void recordEvent(QAccessibleEvent *event)
{
    const QObject *object = event->object();
    const int type = int(event->type());
    auto add = [object, type](const QString &text) { g_events.append({object, type, text}); };
    switch (event->type()) {
    case QAccessible::TextUpdated: {
        auto *e = static_cast<QAccessibleTextUpdateEvent *>(event);
        // A text update adds two entries, inserted then removed, so eventsOf counts it twice.
        add(e->textInserted());
        add(e->textRemoved());
        break;
    }
    case QAccessible::TextInserted:
        add(static_cast<QAccessibleTextInsertEvent *>(event)->textInserted());
        break;
    case QAccessible::TextRemoved:
        add(static_cast<QAccessibleTextRemoveEvent *>(event)->textRemoved());
        break;
    case QAccessible::ValueChanged:
        add(static_cast<QAccessibleValueChangeEvent *>(event)->value().toString());
        break;
    default:
        // Kept with empty text so that eventsOf still counts the event.
        add(QString());
        break;
    }
}

} // namespace

void record()
{
    QAccessible::installUpdateHandler(&recordEvent);
}

void clear()
{
    g_events.clear();
}

const QList<Event> &events()
{
    return g_events;
}

int eventsOf(const QObject *object)
{
    int count = 0;
    for (const Event &e : std::as_const(g_events))
        count += e.object == object ? 1 : 0;
    return count;
}

int maskedEventsOf(const QObject *object, QChar mask)
{
    int count = 0;
    for (const Event &e : std::as_const(g_events)) {
        // Empty texts are skipped, since a zero-length string would match any mask.
        if (e.object == object && !e.text.isEmpty() && e.text == QString(e.text.size(), mask))
            ++count;
    }
    return count;
}

void sendTextChange(QObject *field, const QString &before, const QString &after)
{
    QAccessibleTextUpdateEvent updated(field, 0, before, after);
    updated.setCursorPosition(int(after.size()));
    QAccessible::updateAccessibility(&updated);
    // An insertion follows only when the new text extends the old: "ab" to "abc" inserts "c" at 2.
    if (after.startsWith(before) && after.size() > before.size()) {
        QAccessibleTextInsertEvent inserted(field, int(before.size()), after.mid(before.size()));
        inserted.setCursorPosition(int(after.size()));
        QAccessible::updateAccessibility(&inserted);
    }
    QAccessibleValueChangeEvent value(field, after);
    QAccessible::updateAccessibility(&value);
}

} // namespace AccessibilityBus
