#include "bloc/session_status.h"

namespace {
QString &status()
{
    static QString s;
    return s;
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
