/*
 * Reads this client's accessible tree through a pyatspi script run as a child process, then
 * filters the resulting JSON objects. read() retries readOnce until the bridge has registered the
 * client. find, all and summary consider only objects marked showing.
 */
#include "atspi_tree.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTest>

namespace AtspiTree {
namespace {

QList<QJsonObject> readOnce(const QStringList &act)
{
    QProcess reader;
    reader.setProgram(QStringLiteral("/usr/bin/python3"));
    // The arguments are the tree script, this process's id, and "--act" followed by the act
    // entries, when given.
    reader.setArguments(QStringList{qEnvironmentVariable("KORVALENT_TEST_DATA")
                                        + QStringLiteral("/accessibility/atspi_tree.py"),
                                    QString::number(QCoreApplication::applicationPid())}
                        + (act.isEmpty() ? QStringList() : QStringList{QStringLiteral("--act")} + act));
    reader.start();
    // The bridge answers the reader's calls from this event loop.
    if (!QTest::qWaitFor([&] { return reader.state() == QProcess::NotRunning; }, 60000)) {
        // Killing and reaping keeps QProcess from being destroyed while still running.
        reader.kill();
        reader.waitForFinished();
        qWarning() << "the reader did not finish";
        return {};
    }
    // A crash or nonzero exit yields an empty list, which read() retries.
    if (reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0) {
        qWarning().noquote() << "the reader failed:" << reader.readAllStandardError();
        return {};
    }
    QList<QJsonObject> tree;
    // Each non-blank output line becomes one object. A line that is not a JSON object becomes an
    // empty one.
    for (const QByteArray &line : reader.readAllStandardOutput().split('\n')) {
        if (!line.trimmed().isEmpty())
            tree.append(QJsonDocument::fromJson(line).object());
    }
    return tree;
}

bool showing(const QJsonObject &o)
{
    return o.value(QLatin1String("showing")).toBool();
}

} // namespace

void startBus()
{
    QProcess::execute(QStringLiteral("dbus-send"),
                      {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                       QStringLiteral("--dest=org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                       QStringLiteral("org.a11y.Bus.GetAddress")});
}

QList<QJsonObject> read(const QStringList &act)
{
    // The bridge registers the client a moment after the bus comes up.
    QList<QJsonObject> tree;
    // Each retry launches a new reader, for up to 30 s. The last result is returned, empty on
    // timeout.
    if (!QTest::qWaitFor([&] { return !(tree = readOnce(act)).isEmpty(); }, 30000))
        qWarning() << "the client did not come up on the accessibility bus";
    return tree;
}

QJsonObject find(const QList<QJsonObject> &tree, const QString &name, const QString &role)
{
    for (const QJsonObject &o : tree) {
        // This requires a matching name, a matching role and "showing" true. A missing key never
        // matches.
        if (o.value(QLatin1String("name")).toString() == name && o.value(QLatin1String("role")).toString() == role
            && showing(o))
            return o;
    }
    return {};
}

QList<QJsonObject> all(const QList<QJsonObject> &tree, const QString &role)
{
    QList<QJsonObject> found;
    for (const QJsonObject &o : tree) {
        if (o.value(QLatin1String("role")).toString() == role && showing(o))
            found << o;
    }
    return found;
}

bool hasState(const QJsonObject &node, const QString &state)
{
    // A node without "states" has no states.
    return node.value(QLatin1String("states")).toArray().contains(state);
}

QString summary(const QList<QJsonObject> &tree)
{
    QStringList lines;
    for (const QJsonObject &o : tree) {
        if (!showing(o))
            continue;
        // The indent is one space per level of "depth".
        lines << QString(o.value(QLatin1String("depth")).toInt(), QLatin1Char(' '))
                + QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace AtspiTree
