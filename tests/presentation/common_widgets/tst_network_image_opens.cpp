/*
 * Counts how often this process opens one chosen file by defining its own open, open64, openat,
 * openat64, __open_2, __open64_2, fopen and fopen64. Each one forwards to the next definition of
 * the same symbol and then hands the result to counted(). counted() compares the opened file's
 * device and inode with those that watch() recorded, and adds one on a match. The shared atomics
 * tie the two sides together: call watch() before the opens, read count() after them, and call
 * stop() to end counting.
 */
#include "tst_network_image_opens.h"

#include <QFile>

#include <atomic>
#include <cstdarg>
#include <cstdio>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>

// The process's own open functions stand in front of the C library's: Qt's file
// engine, its image readers and QtSvg all reach them through their imports. They
// carry the C library's symbol names (the headers may rename or inline "open").
namespace {

// Atomics, because the opens may come from any thread of the process while the test thread calls
// watch() and stop(). The device and inode are compared only while this flag is set.
std::atomic<bool> g_watching{false};
std::atomic<dev_t> g_device{0};
std::atomic<ino_t> g_inode{0};
std::atomic<int> g_count{0};

// RTLD_NEXT finds the next definition of the name after this object in lookup order, which is the
// one these wrappers stand in front of. The caller supplies the function type to cast it to.
template <typename F>
F next(const char *name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// Matches by device and inode, so any path, link or relative name that reaches the file counts.
// Failed opens (fd < 0) are never counted. The descriptor is returned untouched, so the caller
// sees the real result.
int counted(int fd)
{
    struct stat s;
    if (fd >= 0 && g_watching.load() && fstat(fd, &s) == 0 && s.st_dev == g_device.load()
        && s.st_ino == g_inode.load())
        ++g_count;
    return fd;
}

// A null stream is passed through uncounted. Otherwise the stream's descriptor is checked.
FILE *counted(FILE *file)
{
    if (file)
        counted(fileno(file));
    return file;
}

// A mode argument exists only when a file may be created. O_TMPFILE spans several bits, one of
// them shared with O_DIRECTORY, so only the full mask counts. Without these flags no vararg is
// read and 0 is passed on, which the real call does not use.
mode_t modeOf(int flags, va_list args)
{
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? mode_t(va_arg(args, int)) : 0;
}

} // namespace

extern "C" {

// The asm label gives this function the exported name "open", so callers that bind to open reach
// it. The static lookup runs once, on the first call.
int ownOpen(const char *path, int flags, ...) __asm__("open");
int ownOpen(const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    static const auto real = next<int (*)(const char *, int, ...)>("open");
    return counted(real(path, flags, mode));
}

int ownOpen64(const char *path, int flags, ...) __asm__("open64");
int ownOpen64(const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    static const auto real = next<int (*)(const char *, int, ...)>("open64");
    return counted(real(path, flags, mode));
}

int ownOpenat(int dir, const char *path, int flags, ...) __asm__("openat");
int ownOpenat(int dir, const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    static const auto real = next<int (*)(int, const char *, int, ...)>("openat");
    return counted(real(dir, path, flags, mode));
}

int ownOpenat64(int dir, const char *path, int flags, ...) __asm__("openat64");
int ownOpenat64(int dir, const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    static const auto real = next<int (*)(int, const char *, int, ...)>("openat64");
    return counted(real(dir, path, flags, mode));
}

// The fortified entry points take no mode, so no varargs are handled.
int ownOpen2(const char *path, int flags) __asm__("__open_2");
int ownOpen2(const char *path, int flags)
{
    static const auto real = next<int (*)(const char *, int)>("__open_2");
    return counted(real(path, flags));
}

int ownOpen64_2(const char *path, int flags) __asm__("__open64_2");
int ownOpen64_2(const char *path, int flags)
{
    static const auto real = next<int (*)(const char *, int)>("__open64_2");
    return counted(real(path, flags));
}

FILE *ownFopen(const char *path, const char *mode) __asm__("fopen");
FILE *ownFopen(const char *path, const char *mode)
{
    static const auto real = next<FILE *(*)(const char *, const char *)>("fopen");
    return counted(real(path, mode));
}

FILE *ownFopen64(const char *path, const char *mode) __asm__("fopen64");
FILE *ownFopen64(const char *path, const char *mode)
{
    static const auto real = next<FILE *(*)(const char *, const char *)>("fopen64");
    return counted(real(path, mode));
}

} // extern "C"

namespace OwnOpens {

// The device and inode are stored before the count is reset and the flag is set. If stat fails, it
// returns false and leaves the earlier watch state as it was.
bool watch(const QString &path)
{
    struct stat s;
    if (stat(QFile::encodeName(path).constData(), &s) != 0)
        return false;
    g_device = s.st_dev;
    g_inode = s.st_ino;
    g_count = 0;
    g_watching = true;
    return true;
}

int count()
{
    return g_count.load();
}

// Only counting stops: the count stays readable through count().
void stop()
{
    g_watching = false;
}

} // namespace OwnOpens
