// Cuts the power of the process that loads it in the middle of a save. Loaded with LD_PRELOAD, it takes the C library's
// file calls, counts those that change a file below one folder, and kills the process at a chosen one:
//
//     CABINET_CUT_FOLDER   the folder whose files count, as an absolute path
//     CABINET_CUT_AT       the number of the change, from 1, at which the process is killed; unset or 0: never
//     CABINET_CUT_LOG      a file that gets a line "NUMBER KIND PATH" for each change, and " cut" after the last
//
// A write at the cut is left half done; every other call has had its effect when the process dies. An open counts
// when it creates or empties a file, a sync or a close only after a change through that descriptor. A process that
// forks hands its count on to the child, which goes on alone.
#undef _FORTIFY_SOURCE

#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <stdarg.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

enum class Change { Open, Write, Sync, Close, Rename, Remove, Truncate };
constexpr const char* kChangeNames[] = {"open", "write", "sync", "close", "rename", "remove", "truncate"};

constexpr int kMostDescriptors = 4096;
constexpr size_t kLongestPath = 512;

struct Settings {
    std::string folder;  ///< With a slash at its end; empty when nothing is watched.
    long cutAt = 0;
    int log = -1;
};

/// Read on the first call, without any call that this library takes itself.
const Settings& GetSettings() {
    static const Settings settings = [] {
        Settings read;
        if (const char* folder = std::getenv("CABINET_CUT_FOLDER"); folder != nullptr && folder[0] == '/') {
            read.folder = std::filesystem::path(folder).lexically_normal().string();
            if (!read.folder.ends_with('/')) {
                read.folder += '/';
            }
        }
        if (const char* cutAt = std::getenv("CABINET_CUT_AT")) {
            read.cutAt = std::strtol(cutAt, nullptr, 10);
        }
        if (const char* log = std::getenv("CABINET_CUT_LOG")) {
            read.log =
                static_cast<int>(syscall(SYS_openat, AT_FDCWD, log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
        }
        return read;
    }();
    return settings;
}

/// The descriptors that are open for writing on a watched file. Without a lock, so that a forked child never waits
/// for a thread that it does not have; a descriptor belongs to one caller between its open and its close.
struct Watched {
    std::atomic<bool> isWatched{false};
    std::atomic<bool> isChanged{false};  ///< Since it was opened.
    char path[kLongestPath] = {};
};
Watched g_watched[kMostDescriptors];

std::atomic<long> g_changes{0};

template <class Function>
Function* Real(const char* name) {
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

#define REAL(name)                                                  \
    static auto* const real_##name = Real<decltype(::name)>(#name); \
    if (real_##name == nullptr) {                                   \
        std::abort();                                               \
    }

std::string Absolute(int directory, const char* path) {
    if (path == nullptr) {
        return {};
    }
    std::string base;
    if (path[0] != '/') {
        char from[PATH_MAX];
        if (directory == AT_FDCWD) {
            if (getcwd(from, sizeof from) == nullptr) {
                return {};
            }
        } else {
            char link[64];
            std::snprintf(link, sizeof link, "/proc/self/fd/%d", directory);
            const ssize_t length = readlink(link, from, sizeof from - 1);
            if (length < 0) {
                return {};
            }
            from[length] = '\0';
        }
        base = std::string(from) + '/';
    }
    return std::filesystem::path(base + path).lexically_normal().string();
}

bool IsWatched(const std::string& path) {
    const std::string& folder = GetSettings().folder;
    return !folder.empty() && path.starts_with(folder);
}

bool IsWatched(int descriptor) {
    return descriptor >= 0 && descriptor < kMostDescriptors && g_watched[descriptor].isWatched;
}

void Watch(int descriptor, const std::string& path) {
    if (descriptor >= 0 && descriptor < kMostDescriptors) {
        Watched& slot = g_watched[descriptor];
        std::snprintf(slot.path, sizeof slot.path, "%s", path.c_str());
        slot.isChanged = false;
        slot.isWatched = true;
    }
}

void Forget(int descriptor) {
    if (IsWatched(descriptor)) {
        g_watched[descriptor].isWatched = false;
    }
}

/// Answers whether the process is to die at this change.
bool Count(Change change, const char* path) {
    const Settings& settings = GetSettings();
    const long number = ++g_changes;
    const bool isCut = number == settings.cutAt;
    if (settings.log >= 0) {
        char line[kLongestPath + 64];
        const int length = std::snprintf(line, sizeof line, "%ld %s %s%s\n", number,
                                         kChangeNames[static_cast<int>(change)], path, isCut ? " cut" : "");
        syscall(SYS_write, settings.log, line, static_cast<size_t>(std::min<int>(length, sizeof line - 1)));
    }
    return isCut;
}

/// A change through the descriptor; a sync or close counts only after one.
bool Count(Change change, int descriptor) {
    Watched& slot = g_watched[descriptor];
    if (change == Change::Sync || change == Change::Close) {
        if (!slot.isChanged) {
            return false;
        }
    } else {
        slot.isChanged = true;
    }
    return Count(change, slot.path);
}

[[noreturn]] void Cut() {
    kill(getpid(), SIGKILL);
    for (;;) {
        pause();
    }
}

bool IsForWriting(int flags) {
    return (flags & O_ACCMODE) != O_RDONLY;
}

bool Exists(int directory, const char* path) {
    struct stat status;
    return syscall(SYS_newfstatat, directory, path, &status, 0) == 0;
}

/// Once the file is open: watches it, and counts the open if it has made or emptied the file.
int AfterOpen(int descriptor, int directory, const char* path, int flags, bool existed) {
    if (descriptor < 0 || !IsForWriting(flags)) {
        return descriptor;
    }
    const std::string absolute = Absolute(directory, path);
    if (!IsWatched(absolute)) {
        return descriptor;
    }
    Watch(descriptor, absolute);
    const bool changes = (flags & O_TRUNC) || ((flags & O_CREAT) && !existed);
    if (changes && Count(Change::Open, descriptor)) {
        Cut();
    }
    return descriptor;
}

bool IsStreamForWriting(const char* mode) {
    return mode != nullptr && (std::strchr(mode, 'w') || std::strchr(mode, 'a') || std::strchr(mode, '+'));
}

FILE* AfterStreamOpen(FILE* stream, const char* path, const char* mode, bool existed) {
    if (stream == nullptr || !IsStreamForWriting(mode)) {
        return stream;
    }
    const std::string absolute = Absolute(AT_FDCWD, path);
    if (!IsWatched(absolute)) {
        return stream;
    }
    const int descriptor = fileno(stream);
    Watch(descriptor, absolute);
    const bool changes = std::strchr(mode, 'w') || !existed;
    if (changes && IsWatched(descriptor) && Count(Change::Open, descriptor)) {
        Cut();
    }
    return stream;
}

int TakeMode(int flags, va_list arguments) {
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(arguments, int) : 0;
}

/// Writes the first half of the pieces.
void WriteHalf(int descriptor, const iovec* pieces, int count) {
    REAL(write);
    size_t total = 0;
    for (int i = 0; i < count; ++i) {
        total += pieces[i].iov_len;
    }
    size_t left = total / 2;
    for (int i = 0; i < count && left > 0; ++i) {
        const size_t length = std::min(left, pieces[i].iov_len);
        real_write(descriptor, pieces[i].iov_base, length);
        left -= length;
    }
}

int AfterPathChange(int result, Change change, const std::string& path) {
    if (result == 0 && IsWatched(path) && Count(change, path.c_str())) {
        Cut();
    }
    return result;
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
    REAL(open);
    va_list arguments;
    va_start(arguments, flags);
    const int mode = TakeMode(flags, arguments);
    va_end(arguments);
    const bool existed = (flags & O_CREAT) && Exists(AT_FDCWD, path);
    return AfterOpen(real_open(path, flags, mode), AT_FDCWD, path, flags, existed);
}

int open64(const char* path, int flags, ...) {
    REAL(open64);
    va_list arguments;
    va_start(arguments, flags);
    const int mode = TakeMode(flags, arguments);
    va_end(arguments);
    const bool existed = (flags & O_CREAT) && Exists(AT_FDCWD, path);
    return AfterOpen(real_open64(path, flags, mode), AT_FDCWD, path, flags, existed);
}

int openat(int directory, const char* path, int flags, ...) {
    REAL(openat);
    va_list arguments;
    va_start(arguments, flags);
    const int mode = TakeMode(flags, arguments);
    va_end(arguments);
    const bool existed = (flags & O_CREAT) && Exists(directory, path);
    return AfterOpen(real_openat(directory, path, flags, mode), directory, path, flags, existed);
}

int openat64(int directory, const char* path, int flags, ...) {
    REAL(openat64);
    va_list arguments;
    va_start(arguments, flags);
    const int mode = TakeMode(flags, arguments);
    va_end(arguments);
    const bool existed = (flags & O_CREAT) && Exists(directory, path);
    return AfterOpen(real_openat64(directory, path, flags, mode), directory, path, flags, existed);
}

int creat(const char* path, mode_t mode) {
    return open(path, O_WRONLY | O_CREAT | O_TRUNC, mode);
}

int creat64(const char* path, mode_t mode) {
    return open64(path, O_WRONLY | O_CREAT | O_TRUNC, mode);
}

FILE* fopen(const char* path, const char* mode) {
    REAL(fopen);
    const bool existed = IsStreamForWriting(mode) && Exists(AT_FDCWD, path);
    return AfterStreamOpen(real_fopen(path, mode), path, mode, existed);
}

FILE* fopen64(const char* path, const char* mode) {
    REAL(fopen64);
    const bool existed = IsStreamForWriting(mode) && Exists(AT_FDCWD, path);
    return AfterStreamOpen(real_fopen64(path, mode), path, mode, existed);
}

ssize_t write(int descriptor, const void* data, size_t length) {
    REAL(write);
    if (IsWatched(descriptor) && Count(Change::Write, descriptor)) {
        real_write(descriptor, data, length / 2);
        Cut();
    }
    return real_write(descriptor, data, length);
}

ssize_t pwrite(int descriptor, const void* data, size_t length, off_t offset) {
    REAL(pwrite);
    if (IsWatched(descriptor) && Count(Change::Write, descriptor)) {
        real_pwrite(descriptor, data, length / 2, offset);
        Cut();
    }
    return real_pwrite(descriptor, data, length, offset);
}

ssize_t pwrite64(int descriptor, const void* data, size_t length, off64_t offset) {
    REAL(pwrite64);
    if (IsWatched(descriptor) && Count(Change::Write, descriptor)) {
        real_pwrite64(descriptor, data, length / 2, offset);
        Cut();
    }
    return real_pwrite64(descriptor, data, length, offset);
}

ssize_t writev(int descriptor, const iovec* pieces, int count) {
    REAL(writev);
    if (IsWatched(descriptor) && Count(Change::Write, descriptor)) {
        WriteHalf(descriptor, pieces, count);
        Cut();
    }
    return real_writev(descriptor, pieces, count);
}

size_t fwrite(const void* data, size_t size, size_t count, FILE* stream) {
    REAL(fwrite);
    const int descriptor = fileno(stream);
    if (IsWatched(descriptor) && Count(Change::Write, descriptor)) {
        real_fwrite(data, 1, size * count / 2, stream);
        fflush(stream);
        Cut();
    }
    return real_fwrite(data, size, count, stream);
}

int fsync(int descriptor) {
    REAL(fsync);
    const int result = real_fsync(descriptor);
    if (IsWatched(descriptor) && Count(Change::Sync, descriptor)) {
        Cut();
    }
    return result;
}

int fdatasync(int descriptor) {
    REAL(fdatasync);
    const int result = real_fdatasync(descriptor);
    if (IsWatched(descriptor) && Count(Change::Sync, descriptor)) {
        Cut();
    }
    return result;
}

int ftruncate(int descriptor, off_t length) {
    REAL(ftruncate);
    const int result = real_ftruncate(descriptor, length);
    if (IsWatched(descriptor) && Count(Change::Truncate, descriptor)) {
        Cut();
    }
    return result;
}

int ftruncate64(int descriptor, off64_t length) {
    REAL(ftruncate64);
    const int result = real_ftruncate64(descriptor, length);
    if (IsWatched(descriptor) && Count(Change::Truncate, descriptor)) {
        Cut();
    }
    return result;
}

int close(int descriptor) {
    REAL(close);
    if (!IsWatched(descriptor)) {
        return real_close(descriptor);
    }
    char path[kLongestPath];
    std::memcpy(path, g_watched[descriptor].path, sizeof path);
    const bool isChanged = g_watched[descriptor].isChanged;
    Forget(descriptor);
    const int result = real_close(descriptor);
    if (isChanged && Count(Change::Close, path)) {
        Cut();
    }
    return result;
}

int fclose(FILE* stream) {
    REAL(fclose);
    const int descriptor = fileno(stream);
    if (!IsWatched(descriptor)) {
        return real_fclose(stream);
    }
    char path[kLongestPath];
    std::memcpy(path, g_watched[descriptor].path, sizeof path);
    const bool isChanged = g_watched[descriptor].isChanged;
    Forget(descriptor);
    const int result = real_fclose(stream);
    if (isChanged && Count(Change::Close, path)) {
        Cut();
    }
    return result;
}

int rename(const char* from, const char* to) {
    REAL(rename);
    const std::string target = Absolute(AT_FDCWD, to);
    return AfterPathChange(real_rename(from, to), Change::Rename, target);
}

int renameat(int fromDirectory, const char* from, int toDirectory, const char* to) {
    REAL(renameat);
    const std::string target = Absolute(toDirectory, to);
    return AfterPathChange(real_renameat(fromDirectory, from, toDirectory, to), Change::Rename, target);
}

int renameat2(int fromDirectory, const char* from, int toDirectory, const char* to, unsigned int flags) {
    REAL(renameat2);
    const std::string target = Absolute(toDirectory, to);
    return AfterPathChange(real_renameat2(fromDirectory, from, toDirectory, to, flags), Change::Rename, target);
}

int unlink(const char* path) {
    REAL(unlink);
    const std::string target = Absolute(AT_FDCWD, path);
    return AfterPathChange(real_unlink(path), Change::Remove, target);
}

int unlinkat(int directory, const char* path, int flags) {
    REAL(unlinkat);
    const std::string target = Absolute(directory, path);
    return AfterPathChange(real_unlinkat(directory, path, flags), Change::Remove, target);
}

int remove(const char* path) {
    REAL(remove);
    const std::string target = Absolute(AT_FDCWD, path);
    return AfterPathChange(real_remove(path), Change::Remove, target);
}

}  // extern "C"
