#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// This client as a screen reader finds it on the AT-SPI bus: the tree read by
// another process through pyatspi (tests/data/accessibility/atspi_tree.py), as
// Orca reads it, while this process's event loop answers the reader's calls. For
// tests on an X server of their own with Qt's bridge on (KORVALENT_X_ACCESSIBLE_TEST_MAIN).
namespace AtspiTree {

// Starts the accessibility bus as a desktop session starts it for a screen reader;
// the client's bridge joins it when it comes up.
void startBus();

// Every object of this client on the bus, one JSON object each (name, role, depth,
// interfaces, showing, states, text, actions); with `act` = {name, role}, the first
// action of that object is performed and a last entry {"acted": bool} says whether
// it was. Waits for the bridge to register the client; empty if it never does.
QList<QJsonObject> read(const QStringList &act = {});

// The first showing object of that name and role; empty when none.
QJsonObject find(const QList<QJsonObject> &tree, const QString &name, const QString &role);
// Every showing object of that role.
QList<QJsonObject> all(const QList<QJsonObject> &tree, const QString &role);
bool hasState(const QJsonObject &node, const QString &state);
// The showing objects, indented by depth, for a failure's message.
QString summary(const QList<QJsonObject> &tree);

} // namespace AtspiTree
