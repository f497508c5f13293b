#pragma once

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>

// This client as a screen reader finds it on the real AT-SPI bus: the client in a
// window on an X server of its own with Qt's bridge on (QT_LINUX_ACCESSIBILITY_ALWAYS_ON,
// set by KORVALENT_X_ACCESSIBLE_TEST_MAIN of x_test_main.h), the accessibility bus
// started as a desktop session starts it (start()), and the bus read by another
// process through pyatspi, as Orca reads it (tests/data/accessibility/atspi_*.py).
// The bridge answers the reader's calls from this process's event loop, which every
// wait here runs.
namespace AtspiBus {

// Asks the session bus for the accessibility bus, which starts it.
void start();

// Every object of this client on the bus (one JSON object each: name, role, depth,
// interfaces, showing, states, text, actions), waiting until the bridge has
// registered the client (empty, with a warning, if it never does); with `act`
// ({name, role}), the first action of the first object of that name and role is
// performed and the last entry says {"acted": ...}.
QList<QJsonObject> tree(const QStringList &act = {});

// The first showing object of that name and role; empty when none.
QJsonObject findShowing(const QList<QJsonObject> &tree, const QString &name, const QString &role);
// Every showing object of that role, in the tree's order.
QList<QJsonObject> allShowing(const QList<QJsonObject> &tree, const QString &role);
// The tree's showing objects, one a line indented by depth, for failure messages.
QString summary(const QList<QJsonObject> &tree);
// The object's states (AT-SPI's names: "enabled", "focused", "checked", "showing" ...).
QStringList states(const QJsonObject &node);
bool hasState(const QJsonObject &node, const QString &state);

// A screen reader listening to every event of this client while it lives: what it
// heard, one JSON object an event ({type, name, role, detail1, detail2, data,
// description}, the name, role and description those of the event's source; and
// "text", the source's text as a reader reads it on a caret move, a text change
// or the focus, where it has one).
class Listener {
public:
    Listener();
    ~Listener();
    Listener(const Listener &) = delete;
    Listener &operator=(const Listener &) = delete;

    // Whether the listener registered with the bus within the time.
    bool waitUntilListening(int timeoutMs = 30000);
    // Waits until an event heard from now on (or from `from`) matches.
    bool waitFor(const std::function<bool(const QJsonObject &)> &matches, int timeoutMs = 15000,
                 int from = -1);
    // Runs `step` again and again (pressing a key, say) until an event heard since
    // then matches: the proof that this client's events of that kind reach the
    // reader, which the bridge starts sending a moment after a reader registers.
    bool provenBy(const std::function<void()> &step, const std::function<bool(const QJsonObject &)> &matches,
                  int timeoutMs = 30000);

    const QList<QJsonObject> &events();
    int count() { return int(events().size()); }
    // The events from index `from` on, one a line, for failure messages.
    QString dump(int from = 0);

private:
    void readLines();

    QProcess m_process;
    QByteArray m_pending;
    QList<QJsonObject> m_events;
    bool m_listening = false;
};

} // namespace AtspiBus
