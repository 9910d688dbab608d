// Small records kept on disk in several copies, so that a write cut short never loses the last good one. Each copy
// is a 16-byte header (CRC-32 of the record, generation, 8 zeros; little-endian) and the record. Reading takes the
// newest copy that passes its CRC and deletes those that fail it. A lock file beside copy 0 can keep writers of
// several processes apart; the handle operations take no lock and belong to one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr std::size_t kRecordPathSize = 1024;  ///< With the terminator.
inline constexpr std::size_t kRecordHeaderSize = 16;

/// A lock held by the existence of a file.
struct LockFile {
    bool (*tryLock)(LockFile* lock) = nullptr;  ///< Creates the file if it does not exist; true when it did.
    void (*release)(LockFile* lock) = nullptr;  ///< Deletes it.
    void (*destroy)(LockFile* lock) = nullptr;  ///< Frees the object and leaves the file.
    char path[kRecordPathSize] = {};
};

/// One record set: copy i is the pattern with i for its one integer conversion ("state-%d.bin").
struct RecordStore {
    LockFile* lock = nullptr;  ///< Copy 0's path and ".lock".
    char pattern[kRecordPathSize] = {};
    std::int32_t copies = 0;
    std::int32_t generation = 0;  ///< Of the newest copy that this handle last read or wrote; 0 for none yet.
};

/// Null when copy 0's lock path does not fit. Touches no file.
RecordStore* record_store_open(const char* pattern, std::int32_t copies);
/// 1 when at least one copy was written. 0 when none was, or when another writer has written since this handle last
/// read or wrote.
std::int32_t record_store_write(RecordStore* store, const void* record, std::size_t length);
/// 1 and the bytes read (at most `capacity`), or 0 when no copy passes its CRC.
std::int32_t record_store_read(RecordStore* store, void* buffer, std::size_t capacity, std::size_t* length);
/// 1 when the lock was taken, 0 after the time-out.
std::int32_t record_store_lock_wait(RecordStore* store, std::uint32_t timeoutMs);
void record_store_unlock(RecordStore* store);
/// Leaves the lock file alone.
void record_store_close(RecordStore* store);

/// Under the lock; with `force`, goes on without it after the time-out and deletes it at the end.
std::int32_t record_files_write_locked(const char* pattern, std::int32_t copies, const void* record, std::size_t length,
                                       std::uint32_t timeoutMs, bool force);
std::int32_t record_files_read_locked(const char* pattern, std::int32_t copies, void* buffer, std::size_t capacity,
                                      std::size_t* length, std::int32_t* generation, std::uint32_t timeoutMs,
                                      bool force);
void record_files_remove(const char* pattern, std::int32_t copies);
/// Of the whole file; 0 when it cannot be opened.
std::uint32_t file_crc32(const char* path);

/// 0, or -1 and nothing copied when the source does not fit with its terminator.
std::int32_t bounded_strcpy(char* destination, std::size_t capacity, const char* source);
/// 0, or -1 and nothing appended when the two texts and the terminator do not stay below the capacity.
std::int32_t bounded_strcat(char* destination, std::size_t capacity, const char* text);
/// Milliseconds of the wall clock; wraps.
std::uint32_t clock_ms();
void sleep_ms(std::uint32_t milliseconds);
/// Makes every folder that the path names before its last separator ('/' or '\\'); errors are ignored.
void make_parent_dirs(const char* path);
void put_u32_le(std::uint8_t* bytes, std::uint32_t value);
std::uint32_t get_u32_le(const std::uint8_t* bytes);

/// The path of one copy: the pattern's first integer conversion ("%d", "%03u", ...) takes the number, "%%" gives
/// "%", and every other character, '%' included, stands as it is. False when it does not fit.
bool record_copy_path(char* path, std::size_t capacity, const char* pattern, std::int32_t copy);
