// What file requests run against: the mounted devices, the open files and the searches. Request thread only.
#pragma once

#include <array>
#include <atomic>
#include <optional>

#include "engine/File/HandleTable.h"
#include "engine/File/HostDevice.h"

namespace QO::File {

class FileSystem {
public:
    /// Where a full name leads.
    struct Location {
        Code code = SUCCEEDED;
        Device* device = nullptr;
        const char* path = nullptr;  ///< What follows the first colon.
    };

    static FileSystem& Instance();

    /// Closes everything, unmounts everything, and starts the handles again. The request thread must not be running.
    void Clear();

    std::int32_t Mount(const char* name, std::string_view hostDirectory);
    std::int32_t Unmount(const char* name);
    Location Resolve(const char* name);

    std::int32_t Close(std::int32_t file);
    std::int32_t Copy(const char* source, const char* destination, std::uint32_t flag);
    std::int32_t Move(const char* source, const char* destination, std::uint32_t flag);
    std::int32_t FindFirst(const char* name, FindData& found);

    /// Files and searches count together, so that the handle of one never finds the other.
    std::int32_t TakeHandle() { return TakeSerial(m_nextHandle); }

    void SetLastSystemError(int error) { m_lastSystemError = error; }
    int LastSystemError() const { return m_lastSystemError; }  ///< Any thread.

    HandleTable<OpenFile, 16> files;
    HandleTable<FindContext, 4> searches;

private:
    struct MountSlot {
        std::optional<HostDevice> device;
        std::uint64_t order = 0;  ///< Of several mounts under one name, the earliest counts.
    };

    enum class Transfer { Copy, Move };

    MountSlot* FindMount(std::string_view deviceName);
    std::int32_t TransferFile(Transfer transfer, const char* source, const char* destination, std::uint32_t flag);
    std::int32_t CopyByReading(const Location& source, const Location& destination);
    std::int32_t CopyContents(OpenFile& source, OpenFile& destination);

    std::array<MountSlot, 8> m_mounts;
    std::uint64_t m_mountCount = 0;
    std::int32_t m_nextHandle = 1;
    std::atomic<int> m_lastSystemError = 0;
    std::array<std::byte, 0x10000> m_copyBuffer;
};

}  // namespace QO::File
