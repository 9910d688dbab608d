#include "APP/Network/MakerService/client/Records/RecordFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "APP/Network/MakerService/engine/Kovra.h"

namespace {

constexpr char kLockSuffix[] = ".lock";
constexpr std::size_t kCheckPiece = 1024;
constexpr std::size_t kFileCrcPiece = 512;
constexpr std::size_t kParentScan = 512;
constexpr mode_t kFolderMode = 0777;
constexpr mode_t kLockMode = 0600;

struct CopyHeader {
    std::uint32_t crc = 0;
    std::int32_t generation = 0;
};

struct Newest {
    std::int32_t copy = -1;
    std::int32_t generation = -1;

    bool IsFound() const { return copy >= 0; }
};

std::uint32_t Crc(const void* data, std::size_t size, std::uint32_t crc = 0) {
    return kovra::Crc32Update(std::span(static_cast<const std::uint8_t*>(data), size), crc);
}

bool CopyPath(char (&path)[kRecordPathSize], const char* pattern, std::int32_t copy) {
    return record_copy_path(path, sizeof(path), pattern, copy);
}

bool ReadHeader(std::FILE* file, CopyHeader& header) {
    std::uint8_t bytes[kRecordHeaderSize];
    if (std::fread(bytes, 1, sizeof(bytes), file) != sizeof(bytes)) {
        return false;
    }
    header.crc = get_u32_le(bytes);
    header.generation = static_cast<std::int32_t>(get_u32_le(bytes + 4));
    return true;
}

/// The copy with the highest generation; the lowest number among equals. Copies in `skipped` do not count.
Newest FindNewest(const char* pattern, std::int32_t copies, const std::set<std::int32_t>& skipped = {}) {
    Newest newest;
    for (std::int32_t copy = 0; copy < copies; ++copy) {
        char path[kRecordPathSize];
        if (skipped.contains(copy) || !CopyPath(path, pattern, copy)) {
            continue;
        }
        std::FILE* file = std::fopen(path, "rb");
        if (file == nullptr) {
            continue;
        }
        CopyHeader header;
        if (ReadHeader(file, header) && header.generation > newest.generation) {
            newest = {copy, header.generation};
        }
        std::fclose(file);
    }
    return newest;
}

bool IsCopyValid(const char* path) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        return false;
    }
    CopyHeader header;
    bool valid = ReadHeader(file, header);
    std::uint32_t crc = 0;
    std::uint8_t piece[kCheckPiece];
    for (std::size_t count = 0; valid && (count = std::fread(piece, 1, sizeof(piece), file)) > 0;) {
        crc = Crc(piece, count, crc);
    }
    valid = valid && std::ferror(file) == 0 && crc == header.crc;
    std::fclose(file);
    return valid;
}

/// True only when the whole copy reached the file.
bool WriteCopy(const char* path, std::uint32_t crc, std::int32_t generation, const void* record, std::size_t length) {
    make_parent_dirs(path);
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) {
        return false;
    }
    std::uint8_t header[kRecordHeaderSize] = {};
    put_u32_le(header, crc);
    put_u32_le(header + 4, static_cast<std::uint32_t>(generation));
    bool written = std::fwrite(header, 1, sizeof(header), file) == sizeof(header);
    written = written && (length == 0 || std::fwrite(record, 1, length, file) == length);
    written = std::fclose(file) == 0 && written;
    return written;
}

bool WriteAllCopies(const char* pattern, std::int32_t copies, std::int32_t generation, const void* record,
                    std::size_t length) {
    const std::uint32_t crc = Crc(record, length);
    bool any = false;
    for (std::int32_t copy = 0; copy < copies; ++copy) {
        char path[kRecordPathSize];
        any = (CopyPath(path, pattern, copy) && WriteCopy(path, crc, generation, record, length)) || any;
    }
    return any;
}

/// Reads the newest valid copy, deleting those that fail their check on the way.
bool ReadNewestValid(const char* pattern, std::int32_t copies, void* buffer, std::size_t capacity, std::size_t* length,
                     std::optional<std::int32_t>& generation) {
    std::set<std::int32_t> skipped;
    for (;;) {
        const Newest newest = FindNewest(pattern, copies, skipped);
        if (!newest.IsFound()) {
            return false;
        }
        generation = newest.generation;
        char path[kRecordPathSize];
        CopyPath(path, pattern, newest.copy);
        if (IsCopyValid(path)) {
            if (std::FILE* file = std::fopen(path, "rb"); file != nullptr) {
                const bool skippedHeader = std::fseek(file, kRecordHeaderSize, SEEK_SET) == 0;
                const std::size_t count = skippedHeader ? std::fread(buffer, 1, capacity, file) : 0;
                const bool good = skippedHeader && std::ferror(file) == 0;
                std::fclose(file);
                if (good) {
                    if (length != nullptr) {
                        *length = count;
                    }
                    return true;
                }
            }
        }
        if (std::remove(path) != 0) {
            skipped.insert(newest.copy);
        }
    }
}

bool TryLockFile(LockFile* lock) {
    const int descriptor = ::open(lock->path, O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, kLockMode);
    if (descriptor < 0) {
        return false;
    }
    ::close(descriptor);
    return true;
}

void ReleaseLockFile(LockFile* lock) {
    ::unlink(lock->path);
}

void DestroyLockFile(LockFile* lock) {
    delete lock;
}

LockFile* MakeLock(const char* pattern) {
    char path[kRecordPathSize];
    if (!CopyPath(path, pattern, 0) || bounded_strcat(path, sizeof(path), kLockSuffix) != 0) {
        return nullptr;
    }
    auto* lock =
        new (std::nothrow) LockFile{.tryLock = TryLockFile, .release = ReleaseLockFile, .destroy = DestroyLockFile};
    if (lock != nullptr) {
        std::memcpy(lock->path, path, sizeof(path));
    }
    return lock;
}

bool WaitForLock(LockFile* lock, std::uint32_t timeoutMs) {
    const std::uint32_t start = clock_ms();
    while (!lock->tryLock(lock)) {
        if (clock_ms() - start > timeoutMs) {
            return false;
        }
        sleep_ms(1);
    }
    return true;
}

/// Holds the lock of a pattern operation, or goes without it when forced, and deletes the lock file at the end.
class PatternLock {
public:
    PatternLock(const char* pattern, std::uint32_t timeoutMs, bool force) : m_lock(MakeLock(pattern)) {
        m_bHeld = m_lock != nullptr && (WaitForLock(m_lock, timeoutMs) || force);
    }
    ~PatternLock() {
        if (m_lock != nullptr) {
            if (m_bHeld) {
                m_lock->release(m_lock);
            }
            m_lock->destroy(m_lock);
        }
    }
    PatternLock(const PatternLock&) = delete;
    PatternLock& operator=(const PatternLock&) = delete;

    bool IsHeld() const { return m_bHeld; }

private:
    LockFile* m_lock;
    bool m_bHeld = false;
};

}  // namespace

bool record_copy_path(char* path, std::size_t capacity, const char* pattern, std::int32_t copy) {
    std::string result;
    bool substituted = false;
    for (const char* at = pattern; *at != '\0'; ++at) {
        if (*at != '%') {
            result += *at;
            continue;
        }
        if (at[1] == '%') {
            result += '%';
            ++at;
            continue;
        }
        const char* end = at + 1;
        end += std::strspn(end, "-+ 0#");
        end += std::strspn(end, "0123456789");
        if (substituted || (*end != 'd' && *end != 'i' && *end != 'u')) {
            result += *at;
            continue;
        }
        // The conversion is checked to be one integer, so it may act as a format of its own.
        const std::string conversion(at, end + 1);
        char number[64];
        std::snprintf(number, sizeof(number), conversion.c_str(), copy);
        result += number;
        substituted = true;
        at = end;
    }
    if (result.size() >= capacity) {
        return false;
    }
    std::memcpy(path, result.c_str(), result.size() + 1);
    return true;
}

RecordStore* record_store_open(const char* pattern, std::int32_t copies) {
    if (std::strlen(pattern) >= kRecordPathSize) {
        return nullptr;
    }
    LockFile* lock = MakeLock(pattern);
    if (lock == nullptr) {
        return nullptr;
    }
    auto* store = new (std::nothrow) RecordStore();
    if (store == nullptr) {
        lock->destroy(lock);
        return nullptr;
    }
    store->lock = lock;
    bounded_strcpy(store->pattern, sizeof(store->pattern), pattern);
    store->copies = copies;
    return store;
}

std::int32_t record_store_write(RecordStore* store, const void* record, std::size_t length) {
    const Newest newest = FindNewest(store->pattern, store->copies);
    if (newest.IsFound() && store->generation != 0 && store->generation != newest.generation) {
        return 0;
    }
    // From the newest copy on disk, so that a fresh handle never writes below what is there.
    const std::int32_t base = newest.IsFound() ? std::max(newest.generation, store->generation) : store->generation;
    store->generation = base + 1;
    return WriteAllCopies(store->pattern, store->copies, store->generation, record, length) ? 1 : 0;
}

std::int32_t record_store_read(RecordStore* store, void* buffer, std::size_t capacity, std::size_t* length) {
    std::optional<std::int32_t> generation;
    const bool found = ReadNewestValid(store->pattern, store->copies, buffer, capacity, length, generation);
    store->generation = generation.value_or(store->generation);
    return found ? 1 : 0;
}

std::int32_t record_store_lock_wait(RecordStore* store, std::uint32_t timeoutMs) {
    return WaitForLock(store->lock, timeoutMs) ? 1 : 0;
}

void record_store_unlock(RecordStore* store) {
    store->lock->release(store->lock);
}

void record_store_close(RecordStore* store) {
    if (store != nullptr) {
        store->lock->destroy(store->lock);
        delete store;
    }
}

std::int32_t record_files_write_locked(const char* pattern, std::int32_t copies, const void* record, std::size_t length,
                                       std::uint32_t timeoutMs, bool force) {
    const PatternLock lock(pattern, timeoutMs, force);
    if (!lock.IsHeld() || copies <= 0) {
        return 0;
    }
    const Newest newest = FindNewest(pattern, copies);
    const std::int32_t generation = newest.IsFound() ? newest.generation + 1 : 1;
    return WriteAllCopies(pattern, copies, generation, record, length) ? 1 : 0;
}

std::int32_t record_files_read_locked(const char* pattern, std::int32_t copies, void* buffer, std::size_t capacity,
                                      std::size_t* length, std::int32_t* generation, std::uint32_t timeoutMs,
                                      bool force) {
    const PatternLock lock(pattern, timeoutMs, force);
    if (!lock.IsHeld()) {
        return 0;
    }
    std::optional<std::int32_t> found;
    if (!ReadNewestValid(pattern, copies, buffer, capacity, length, found)) {
        return 0;
    }
    if (generation != nullptr) {
        *generation = *found;
    }
    return 1;
}

void record_files_remove(const char* pattern, std::int32_t copies) {
    for (std::int32_t copy = 0; copy < copies; ++copy) {
        char path[kRecordPathSize];
        if (CopyPath(path, pattern, copy)) {
            std::remove(path);
        }
    }
}

std::uint32_t file_crc32(const char* path) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        return 0;
    }
    std::uint32_t crc = 0;
    std::uint8_t piece[kFileCrcPiece];
    for (std::size_t count = 0; (count = std::fread(piece, 1, sizeof(piece), file)) > 0;) {
        crc = Crc(piece, count, crc);
    }
    std::fclose(file);
    return crc;
}

std::int32_t bounded_strcpy(char* destination, std::size_t capacity, const char* source) {
    const std::size_t length = std::strlen(source);
    if (length >= capacity) {
        return -1;
    }
    std::memcpy(destination, source, length + 1);
    return 0;
}

std::int32_t bounded_strcat(char* destination, std::size_t capacity, const char* text) {
    const std::size_t length = std::strlen(destination);
    const std::size_t added = std::strlen(text);
    if (length + added + 1 >= capacity) {
        return -1;
    }
    std::memcpy(destination + length, text, added + 1);
    return 0;
}

std::uint32_t clock_ms() {
    timeval now{};
    gettimeofday(&now, nullptr);
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(now.tv_sec) * 1000 + now.tv_usec / 1000);
}

void sleep_ms(std::uint32_t milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void make_parent_dirs(const char* path) {
    std::string prefix;
    for (std::size_t i = 0; i < kParentScan && path[i] != '\0'; ++i) {
        if ((path[i] == '/' || path[i] == '\\') && !prefix.empty()) {
            ::mkdir(prefix.c_str(), kFolderMode);
        }
        prefix += path[i];
    }
}

void put_u32_le(std::uint8_t* bytes, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

std::uint32_t get_u32_le(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}
