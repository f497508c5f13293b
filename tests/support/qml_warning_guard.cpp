#include "qml_warning_guard.h"

#include <QMutexLocker>
#include <QRegularExpression>

#include <cstdio>

namespace {
QmlWarningGuard *g_active = nullptr;
}

QmlWarningGuard::QmlWarningGuard()
{
    g_active = this;
    m_previous = qInstallMessageHandler(&QmlWarningGuard::handler);
}

QmlWarningGuard::~QmlWarningGuard()
{
    qInstallMessageHandler(m_previous);
    if (g_active == this)
        g_active = nullptr;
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
    return QByteArrayLiteral("QML warnings:\n") + m_warnings.join(QLatin1Char('\n')).toUtf8();
}

void QmlWarningGuard::clear()
{
    QMutexLocker lock(&m_mutex);
    m_warnings.clear();
}

bool QmlWarningGuard::isQmlMessage(const QMessageLogContext &context, const QString &message)
{
    const QByteArray category(context.category ? context.category : "");
    if (category == "qml" || category == "js" || category.startsWith("qt.qml"))
        return true;
    static const QRegularExpression location(QStringLiteral("\\.qml:\\d+(:\\d+)?:?\\s"));
    return location.match(message).hasMatch() || message.contains(QLatin1String("TypeError:"))
        || message.contains(QLatin1String("ReferenceError:")) || message.contains(QLatin1String("Binding loop"));
}

void QmlWarningGuard::handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    QmlWarningGuard *guard = g_active;
    if (guard && (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg)
        && isQmlMessage(context, message)) {
        QMutexLocker lock(&guard->m_mutex);
        guard->m_warnings.append(message);
    }
    if (guard && guard->m_previous)
        guard->m_previous(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}
