// What the download engine is told: at its start, and after each update check.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace kovra {

/// 0, or a code with the top bit set.
using Result = std::int32_t;
inline constexpr Result kOk = 0;
inline constexpr Result kFailure = static_cast<Result>(0x80000000);
inline constexpr Result kImportFailed = -1;  ///< Reading the file or writing the store.
inline constexpr Result kExportNotCreated = static_cast<Result>(0x80000033);
inline constexpr Result kExportFailed = static_cast<Result>(0x80000034);

/// The major number in the upper half, the minor number in the lower. A larger word is newer; 0 is none.
using Version = std::uint32_t;
inline constexpr Version kNoSuchMajor = 0xFFFFFFFF;

constexpr std::uint32_t MajorOf(Version version) {
    return version >> 16;
}

constexpr std::uint32_t MinorOf(Version version) {
    return version & 0xFFFF;
}

constexpr Version MakeVersion(std::uint32_t major, std::uint32_t minor) {
    return major << 16 | minor;
}

/// IPv4, in network byte order.
using Address = std::uint32_t;

/// The same in every cabinet of a shop.
using PacketKey = std::array<std::uint32_t, 2>;

enum class LineType : std::uint8_t { None, Mobile, Isdn, Broadband };

/// One version that the update check offers: the newest image of one major. Entry i of a list has major i + 1.
struct vantu_version_entry {
    bool operator==(const vantu_version_entry&) const = default;

    Version version = 0;
    std::uint32_t checkCrc = 0;   ///< Of the whole check file.
    std::uint64_t checkSize = 0;  ///< Bytes.
    std::uint64_t imageSize = 0;
    std::string checkUrl;
    std::string imageUrl;
};

/// How the maker's file server is to be asked, as the update check gives it.
struct vantu_download_param {
    std::uint64_t interval = 0;     ///< Milliseconds between two pieces.
    std::uint32_t receiveSize = 0;  ///< Bytes in a piece.
    std::string credentials;        ///< "user:password", 1 to 31 characters. Never shown.
};

struct StoreParams {
    std::string storePath;       ///< A file or partition that exists already.
    std::uint64_t size = 0;      ///< Bytes of it that may be used; 0 for all.
    bool noZeroFill = false;     ///< Leaves the old bytes where a version replaces others.
    std::uint32_t minMajor = 0;  ///< Lower majors are neither checked nor fetched; 0 counts as 1.
};

struct KovraParams {
    std::uint32_t groupId = 0;  ///< Marks this game's store and packets.
    Version execVersion = 0;
    std::uint16_t extPort = 0;  ///< For a URL that names none.
    std::uint16_t lanPort = 0;  ///< With 0 the engine stays off the shop's network.
    PacketKey packetKey{};
    bool lanSilent = false;  ///< Listens and serves, but announces nothing.
    LineType lineType = LineType::None;

    /// Names a version's image file: the last two "%02d" take major and minor, and nothing else in it is special.
    std::string imagePathPattern;
    StoreParams store;

    /// Both run on engine threads, and must not call the engine's store operations.
    std::function<void(Version version, const std::string& text, int code)> onMessage;
    std::function<void(Version version)> onComplete;

    int codeCheckCrc = 0;  ///< The codes of the messages.
    int codeChunkCrc = 0;
    int codeHttp = 0;
    int codeInternal = 0;
    bool internalMessages = false;  ///< Whether the download loop reports its own troubles. The store always does.

    std::uint32_t cpuMask = 0;  ///< Processors 0 to 7 for the engine's threads; 0 for any.

    /// For the large buffers; set both or neither.
    void* (*allocHook)(std::size_t alignment, std::size_t size) = nullptr;
    void (*freeHook)(void* memory) = nullptr;

    /// How long one second of a pause lasts. Time-outs on sockets are not affected.
    std::chrono::microseconds pauseSecond = std::chrono::seconds(1);
};

}  // namespace kovra
