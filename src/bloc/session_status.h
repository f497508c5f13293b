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

// A log-out ends the session on this machine. What the ended session still had
// under way (an expired session's recovery waiting for the stored credentials,
// answers to requests sent before) must not move the screens any more: work
// started under an older generation checks it before it navigates.
int generation();
void endSession();
} // namespace SessionStatus
