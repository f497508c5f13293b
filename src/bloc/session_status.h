#pragma once

#include <QString>

// The application-wide session status: "active" once the splash found a live
// session, "timeout" whenever an expired session was met.
namespace SessionStatus {
inline constexpr char active[] = "active";
inline constexpr char timeout[] = "timeout";

QString value();
void set(const QString &status);
bool isActive();
} // namespace SessionStatus
