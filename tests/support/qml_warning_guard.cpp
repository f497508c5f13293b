/*
 * Collects QML warnings for as long as a QmlWarningGuard lives, so a test can fail on any.
 * Construction installs a static handler and remembers the one it replaces. The handler records
 * the warning, critical and fatal messages that isQmlMessage accepts, and passes every message on.
 * The list is read, reported or cleared under the mutex, and destruction reinstates the replaced
 * handler.
 */
#include "qml_warning_guard.h"

#include <QMutexLocker>

namespace {
QmlWarningGuard *g_guard = nullptr;
QtMessageHandler g_previous = nullptr;
} // namespace

QmlWarningGuard::QmlWarningGuard()
{
    g_guard = this;
    m_previous = qInstallMessageHandler(&QmlWarningGuard::handler);
    g_previous = m_previous;
}

QmlWarningGuard::~QmlWarningGuard()
{
    qInstallMessageHandler(m_previous);
    g_guard = nullptr;
    g_previous = nullptr;
}

bool QmlWarningGuard::isQmlMessage(const QMessageLogContext &context, const QString &message)
{
    // With no category, only the text checks below decide.
    const QByteArray category = context.category ? QByteArray(context.category) : QByteArray();
    if (category == "qml" || category == "js" || category.startsWith("qt.qml"))
        return true;
    // What the accessibility bridge finds wrong in an item the QML made (an event of
    // a kind its role cannot carry, say): only while a screen reader's bridge is on.
    if (category.startsWith("qt.accessibility"))
        return true;
    // Messages from other categories count only by their text: a .qml file position, a JavaScript
    // TypeError or ReferenceError, or a binding loop.
    return message.contains(QLatin1String(".qml:")) || message.contains(QLatin1String("TypeError"))
           || message.contains(QLatin1String("ReferenceError")) || message.contains(QLatin1String("Binding loop"));
}

void QmlWarningGuard::handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (g_guard && type != QtDebugMsg && type != QtInfoMsg && isQmlMessage(context, message)) {
        QMutexLocker lock(&g_guard->m_mutex);
        g_guard->m_warnings << message;
    }
    if (g_previous)
        g_previous(type, context, message);
}

bool QmlWarningGuard::clean() const
{
    QMutexLocker lock(&m_mutex);
    return m_warnings.isEmpty();
}

QStringList QmlWarningGuard::warnings() const
{
    QMutexLocker lock(&m_mutex);
    return m_warnings;
}

QByteArray QmlWarningGuard::report() const
{
    QMutexLocker lock(&m_mutex);
    return ("QML warnings:\n" + m_warnings.join(QLatin1Char('\n'))).toUtf8();
}

void QmlWarningGuard::clear()
{
    QMutexLocker lock(&m_mutex);
    m_warnings.clear();
}
