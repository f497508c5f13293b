/*
 * Records one logging category's messages while a LogLines lives: its handler, installed on
 * construction, stores matching lines under the mutex and forwards every message to the replaced
 * handler, which destruction reinstates.
 */
#include "log_lines.h"

#include <QMutexLocker>

namespace {
LogLines *g_recorder = nullptr;
QtMessageHandler g_previous = nullptr;
} // namespace

LogLines::LogLines(const char *category) : m_category(category)
{
    Q_ASSERT(!g_recorder);
    g_recorder = this;
    m_previous = qInstallMessageHandler(&LogLines::handler);
    g_previous = m_previous;
}

LogLines::~LogLines()
{
    qInstallMessageHandler(m_previous);
    g_recorder = nullptr;
    g_previous = nullptr;
}

QStringList LogLines::lines() const
{
    QMutexLocker lock(&m_mutex);
    return m_lines;
}

void LogLines::handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Compares the category by content, and never records uncategorised messages.
    if (g_recorder && context.category && g_recorder->m_category == context.category) {
        QMutexLocker lock(&g_recorder->m_mutex);
        g_recorder->m_lines << message;
    }
    if (g_previous)
        g_previous(type, context, message);
}
