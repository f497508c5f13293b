/*
 * Drives two pyatspi helper scripts as child processes while keeping this process's event loop
 * running, so the bridge can answer them. readTree runs the tree script once and parses one JSON
 * object per output line, and tree retries it until the client appears. Listener runs the events
 * script for as long as it lives and buffers its output into events as lines arrive. Each wait
 * here goes through runUntil.
 */
#include "atspi_bus.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <QTimer>

namespace AtspiBus {
namespace {

QString script(const char *name)
{
    // The script path is the test data directory from the environment, then "/accessibility/",
    // then the name.
    return qEnvironmentVariable("KORVALENT_TEST_DATA") + QStringLiteral("/accessibility/") + QLatin1String(name);
}

// Runs this event loop until `done` holds or the time is up, whichever comes first.
// QTest::qWaitFor sleeps 10 ms between its passes: the reader's calls, each of which
// waits for the bridge's answer from this loop, would each wait out such a sleep,
// which makes a reading of the whole tree take seconds. Here each call is answered
// as it comes; `done` is asked again whenever `wake` signals and every few ms.
template <typename Sender, typename Signal>
bool runUntil(const std::function<bool()> &done, int timeoutMs, const Sender *wake, Signal signal)
{
    // If `done` already holds, this returns at once without starting a loop.
    if (done())
        return true;
    QEventLoop loop;
    QDeadlineTimer deadline(timeoutMs);
    const auto check = [&] {
        // The deadline is only checked when the tick or `wake` fires. The 5 ms tick makes sure a
        // timeout is noticed even when no signal comes.
        if (done() || deadline.hasExpired())
            loop.quit();
    };
    QTimer tick;
    // The loop is the context object, so both connections are dropped when the loop goes out of
    // scope, while `wake` lives on.
    QObject::connect(&tick, &QTimer::timeout, &loop, check);
    QObject::connect(wake, signal, &loop, check);
    tick.start(5);
    loop.exec();
    // This asks `done` again rather than keeping a flag, so a condition that comes true just as
    // time runs out still reports success.
    return done();
}

QList<QJsonObject> readTree(const QStringList &act)
{
    QProcess reader;
    reader.setProgram(QStringLiteral("/usr/bin/python3"));
    // The arguments are the script, this process's id, and then "--act" followed by the act
    // entries, when any are given.
    reader.setArguments(QStringList{script("atspi_tree.py"), QString::number(QCoreApplication::applicationPid())}
                        + (act.isEmpty() ? QStringList() : QStringList{QStringLiteral("--act")} + act));
    reader.start();
    // The bridge answers the reader's calls from this event loop.
    if (!runUntil([&] { return reader.state() == QProcess::NotRunning; }, 60000, &reader, &QProcess::finished)) {
        // The process is killed and reaped so QProcess is not destroyed while it still runs.
        reader.kill();
        reader.waitForFinished();
        qWarning() << "the reader did not finish";
        return {};
    }
    // A crash or a nonzero exit yields an empty list. tree() treats that like a client not yet
    // registered.
    if (reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0) {
        qWarning().noquote() << "the reader failed:" << reader.readAllStandardError();
        return {};
    }
    QList<QJsonObject> tree;
    // A non-blank line that is not a JSON object still adds an empty object to the list.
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

void start()
{
    QProcess::execute(QStringLiteral("dbus-send"),
                      {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                       QStringLiteral("--dest=org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                       QStringLiteral("org.a11y.Bus.GetAddress")});
}

QList<QJsonObject> tree(const QStringList &act)
{
    // The bridge registers the client a moment after the bus comes up.
    QList<QJsonObject> found;
    // Each pass starts a new reader until one returns entries, for up to 30 s. The assignment
    // inside the lambda keeps the last result, empty on timeout.
    if (!QTest::qWaitFor([&] { return !(found = readTree(act)).isEmpty(); }, 30000))
        qWarning() << "the client did not come up on the accessibility bus";
    return found;
}

QJsonObject findShowing(const QList<QJsonObject> &tree, const QString &name, const QString &role)
{
    for (const QJsonObject &o : tree) {
        // An object without a "showing" key counts as not showing.
        if (o.value(QLatin1String("name")).toString() == name && o.value(QLatin1String("role")).toString() == role
            && showing(o))
            return o;
    }
    return {};
}

QList<QJsonObject> allShowing(const QList<QJsonObject> &tree, const QString &role)
{
    QList<QJsonObject> found;
    for (const QJsonObject &o : tree) {
        if (o.value(QLatin1String("role")).toString() == role && showing(o))
            found << o;
    }
    return found;
}

QString summary(const QList<QJsonObject> &tree)
{
    QStringList lines;
    for (const QJsonObject &o : tree) {
        if (!showing(o))
            continue;
        // A missing "depth" indents by zero. Depth 2, for example, gives two leading spaces.
        lines << QString(o.value(QLatin1String("depth")).toInt(), QLatin1Char(' '))
                + QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
    }
    return lines.join(QLatin1Char('\n'));
}

QStringList states(const QJsonObject &node)
{
    return node.value(QLatin1String("states")).toVariant().toStringList();
}

bool hasState(const QJsonObject &node, const QString &state)
{
    return node.value(QLatin1String("states")).toArray().contains(state);
}

Listener::Listener()
{
    m_process.setProgram(QStringLiteral("/usr/bin/python3"));
    m_process.setArguments({script("atspi_events.py"), QString::number(QCoreApplication::applicationPid())});
    // Only stdout is parsed. The script's stderr goes straight to this process's stderr.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QObject::connect(&m_process, &QProcess::readyReadStandardOutput, [this] { readLines(); });
    // The script starts at once. Callers learn it has registered only through waitUntilListening.
    m_process.start();
}

Listener::~Listener()
{
    m_process.kill();
    m_process.waitForFinished(5000);
}

void Listener::readLines()
{
    // A trailing partial line stays in m_pending until its newline arrives. For example,
    // `{"a":1}\n{"b"` yields one event and keeps `{"b"`.
    m_pending += m_process.readAllStandardOutput();
    qsizetype end;
    while ((end = m_pending.indexOf('\n')) >= 0) {
        const QJsonObject o = QJsonDocument::fromJson(m_pending.left(end)).object();
        m_pending.remove(0, end + 1);
        // The "listening" announcement only sets the flag and is not kept as an event. Lines that
        // parse to nothing are dropped.
        if (o.value(QLatin1String("listening")).toBool())
            m_listening = true;
        else if (!o.isEmpty())
            m_events.append(o);
    }
}

const QList<QJsonObject> &Listener::events()
{
    // Reading first drains output that has already arrived but has not yet been parsed.
    readLines();
    return m_events;
}

bool Listener::waitUntilListening(int timeoutMs)
{
    return runUntil(
               [this] {
                   readLines();
                   // If the script exits before announcing, the wait ends early and returns false.
                   return m_listening || m_process.state() == QProcess::NotRunning;
               },
               timeoutMs, &m_process, &QProcess::readyReadStandardOutput)
        && m_listening;
}

bool Listener::waitFor(const std::function<bool(const QJsonObject &)> &matches, int timeoutMs, int from)
{
    // A negative `from` means only events heard after this call count.
    int next = from < 0 ? count() : from;
    bool matched = false;
    return runUntil(
        [&] {
            const QList<QJsonObject> &heard = events();
            // `next` survives between passes, so each event is tested once. The loop stops at the
            // first match.
            for (; !matched && next < heard.size(); ++next)
                matched = matches(heard.at(next));
            return matched;
        },
        timeoutMs, &m_process, &QProcess::readyReadStandardOutput);
}

bool Listener::provenBy(const std::function<void()> &step, const std::function<bool(const QJsonObject &)> &matches,
                        int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    // Each pass waits up to 2 s for a match among the events heard since its own step. With the
    // default of 30000 ms, that makes about 15 steps when nothing matches.
    while (timer.elapsed() < timeoutMs) {
        const int from = count();
        step();
        if (waitFor(matches, 2000, from))
            return true;
    }
    return false;
}

QString Listener::dump(int from)
{
    QStringList lines;
    const QList<QJsonObject> &heard = events();
    // A negative `from` is clamped to 0.
    for (int i = qMax(0, from); i < heard.size(); ++i)
        lines << QString::fromUtf8(QJsonDocument(heard.at(i)).toJson(QJsonDocument::Compact));
    return lines.join(QLatin1Char('\n'));
}

} // namespace AtspiBus
