// The file layer's result codes, open modes and records.
#pragma once

#include <cstddef>
#include <cstdint>

namespace QO::File {

/// Every file operation answers 0 or more for success, or one of these.
enum Code : std::int32_t {
    SUCCEEDED = 0,

    NO_SUCH_DEVICE = static_cast<std::int32_t>(0xFEFFFFFF),
    NO_SUCH_FILE = static_cast<std::int32_t>(0xFEFFFFFE),
    EXISTENT_FILE = static_cast<std::int32_t>(0xFEFFFFFD),
    TOO_MANY_MOUNT_DEVICE = static_cast<std::int32_t>(0xFEFFFFFC),
    INVALID_ARGUMENT = static_cast<std::int32_t>(0xFEFFFFFB),
    TOO_MANY_OPEN_FILE = static_cast<std::int32_t>(0xFEFFFFFA),
    BAD_FILE_DESCRIPTOR = static_cast<std::int32_t>(0xFEFFFFF9),
    TOO_MANY_REQUEST = static_cast<std::int32_t>(0xFEFFFFF8),
    INVALID_SAVE_MODE = static_cast<std::int32_t>(0xFEFFFFF7),
    NOT_IMPLEMENTED = static_cast<std::int32_t>(0xFEFFFFF6),
    TOO_MANY_FIND_FILE = static_cast<std::int32_t>(0xFEFFFFF5),
    BAD_FIND_DESCRIPTOR = static_cast<std::int32_t>(0xFEFFFFF4),
    ALLOC_MEMORY_FAILED = static_cast<std::int32_t>(0xFEFFFFF3),
    INVALID_OPERATION = static_cast<std::int32_t>(0xFEFFFFF2),
    NO_FILE_ENTRY = static_cast<std::int32_t>(0xFEFFFFF1),  ///< A search has no further match.
    TRAY_OPENED = static_cast<std::int32_t>(0xFEFFFFF0),
    INTERNAL = static_cast<std::int32_t>(0xFEFFFFEF),
    SYSTEM = static_cast<std::int32_t>(0xFEFFFFEE),  ///< See qoFileGetLastSystemError.
    CANCELED = static_cast<std::int32_t>(0xFEFFFFED),
    FATAL = static_cast<std::int32_t>(0xFEFFFFEC),

    // Save devices, of which the cabinet has none.
    SAVE_UNFORMATTED = static_cast<std::int32_t>(0xFDFFFFFF),
    SAVE_NOT_ENOUGH_SPACE = static_cast<std::int32_t>(0xFDFFFFFE),
    SAVE_EXISTENT_ENTRY = static_cast<std::int32_t>(0xFDFFFFFD),
    SAVE_INVALID_DEVICE = static_cast<std::int32_t>(0xFDFFFFFC),
    SAVE_DEVICE_UNAVAILABLE = static_cast<std::int32_t>(0xFDFFFFFB),
    SAVE_NON_EXISTENT_ENTRY = static_cast<std::int32_t>(0xFDFFFFFA),
    SAVE_NO_ENTRY = static_cast<std::int32_t>(0xFDFFFFF9),
    SAVE_NOT_PERMITTED = static_cast<std::int32_t>(0xFDFFFFF8),
    SAVE_BROKEN_ENTRY = static_cast<std::int32_t>(0xFDFFFFF7),
    SAVE_INTERNAL = static_cast<std::int32_t>(0xFDFFFFF6),
    SAVE_NOT_OPENED = static_cast<std::int32_t>(0xFDFFFFF5),
};

enum class Access { None = 0, Read = 1, Write = 2, ReadWrite = 3 };

enum class Disposition {
    CreateNew = 1,         ///< EXISTENT_FILE when the file is there.
    CreateAlways = 2,      ///< Deletes an existing file first.
    OpenExisting = 3,      ///< NO_SUCH_FILE when it is missing.
    OpenAlways = 4,        ///< Creates a missing file.
    TruncateExisting = 5,  ///< NO_SUCH_FILE when it is missing.
};

enum class Origin { Start = 0, Current = 1, End = 2 };

/// Requests with a smaller number run first.
inline constexpr int kFirstPriority = 0;
inline constexpr int kStreamPriority = 2;
inline constexpr int kDefaultPriority = 4;

/// Bytes of a name or a host path, the terminator included.
inline constexpr std::size_t kPathCapacity = 256;
/// The most that one step of a read moves, unless qoFileSetReadUnit says otherwise.
inline constexpr std::uint32_t kDefaultReadUnit = 0x8000;

/// Local time.
struct DateTime {
    std::uint8_t weekday = 0;  ///< Always 0.
    std::uint8_t second = 0;
    std::uint8_t minute = 0;
    std::uint8_t hour = 0;
    std::uint8_t day = 0;
    std::uint8_t month = 0;  ///< 1 to 12.
    std::uint16_t year = 0;  ///< Four digits.

    bool operator==(const DateTime&) const = default;
};

/// What a search or qoFileGetInfo tells about one entry.
struct FindData {
    static constexpr std::uint32_t kExists = 0x04;
    static constexpr std::uint32_t kDirectory = 0x08;  ///< Only searches report it.
    static constexpr std::uint32_t kFromGetInfo = 0x10;

    char name[kPathCapacity] = {};
    std::int64_t size = 0;
    DateTime changed;
    DateTime accessed;
    DateTime modified;
    std::uint32_t attributes = 0;

    bool IsDirectory() const { return (attributes & kDirectory) != 0; }
};

/// What a completion callback answers. A retry is granted only after a failure.
inline constexpr std::int32_t kFinish = 0;
inline constexpr std::int32_t kRetry = 1;

}  // namespace QO::File

/// Runs on the file request thread. It may queue further requests, but must not call a synchronous file function.
using qoFileCallback = std::int32_t (*)(std::int32_t requestId, std::int64_t result, void* user);
