/*
 * Keeps the status text and the session generation in function-local statics, so both start empty
 * and zero on first use and live for the whole process.
 */
#include "bloc/session_status.h"

namespace {
QString &status()
{
    static QString s;
    return s;
}

int &currentGeneration()
{
    static int g = 0;
    return g;
}
} // namespace

QString SessionStatus::value()
{
    return status();
}

void SessionStatus::set(const QString &s)
{
    status() = s;
}

bool SessionStatus::isActive()
{
    return status() == QLatin1String(active);
}

int SessionStatus::generation()
{
    return currentGeneration();
}

void SessionStatus::endSession()
{
    ++currentGeneration();
}
