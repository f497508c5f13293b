#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Resident memory of this process, from /proc (Linux): now, and the peak since the
// last reset (writing 5 to clear_refs resets the peak, Linux 4.0 and later).
namespace BenchMemory {

inline long statusKiB(const char *field)
{
    std::FILE *f = std::fopen("/proc/self/status", "r");
    if (!f)
        return -1;
    char line[256];
    long value = -1;
    const size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, field, n) == 0 && line[n] == ':') {
            value = std::atol(line + n + 1);
            break;
        }
    }
    std::fclose(f);
    return value;
}

inline double residentMiB() { return double(statusKiB("VmRSS")) / 1024.0; }
inline double peakMiB() { return double(statusKiB("VmHWM")) / 1024.0; }

inline bool resetPeak()
{
    std::FILE *f = std::fopen("/proc/self/clear_refs", "w");
    if (!f)
        return false;
    const bool ok = std::fputs("5", f) >= 0;
    return std::fclose(f) == 0 && ok;
}

} // namespace BenchMemory
