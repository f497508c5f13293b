#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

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

// What the machine charges for memory touched for the first time: the microseconds a
// fresh 4 KiB page costs when it is first written (the kernel's fault, zeroing and
// mapping), the median of `rounds` passes over `mib` MiB mapped anew each pass. Much of
// a large answer's decode is such pages, and this cost varies tenfold between
// machines and with their load, so the benches print it beside their figures.
inline double freshPageMicros(int mib = 64, int rounds = 5)
{
    const size_t page = 4096;
    const size_t bytes = size_t(mib) * 1024 * 1024;
    std::vector<double> perPage;
    for (int r = 0; r < rounds; ++r) {
        void *p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED)
            return -1;
        // No huge pages: the figure is the ordinary page's, as the allocator's blocks get them.
        madvise(p, bytes, MADV_NOHUGEPAGE);
        auto *c = static_cast<volatile char *>(p);
        const auto start = std::chrono::steady_clock::now();
        for (size_t off = 0; off < bytes; off += page)
            c[off] = 1;
        const auto end = std::chrono::steady_clock::now();
        munmap(p, bytes);
        perPage.push_back(std::chrono::duration<double, std::micro>(end - start).count() / double(bytes / page));
    }
    std::sort(perPage.begin(), perPage.end());
    return perPage[perPage.size() / 2];
}

inline std::string cpuModel()
{
    std::FILE *f = std::fopen("/proc/cpuinfo", "r");
    if (!f)
        return "unknown CPU";
    char line[512];
    std::string model = "unknown CPU";
    while (std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, "model name", 10) == 0) {
            if (const char *colon = std::strchr(line, ':')) {
                model = colon + 1;
                model.erase(0, model.find_first_not_of(' '));
                model.erase(model.find_last_not_of("\n ") + 1);
            }
            break;
        }
    }
    std::fclose(f);
    return model;
}

inline double loadAverage()
{
    double load[1] = {-1};
    return getloadavg(load, 1) == 1 ? load[0] : -1;
}

// One line naming the machine and its state beside a bench's figures: cores, CPU
// model, the one-minute load average and the cost of a fresh page.
inline void printMachine(const char *when = "")
{
    std::printf("machine%s: %ld cores, %s; load %.1f; a fresh 4 KiB page %.2f us (first write, median of 5 x 64 MiB)\n",
                when, sysconf(_SC_NPROCESSORS_ONLN), cpuModel().c_str(), loadAverage(), freshPageMicros());
    std::fflush(stdout);
}

} // namespace BenchMemory
