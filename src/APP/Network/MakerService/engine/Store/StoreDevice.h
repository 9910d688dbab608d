// The store's file or partition. It is never created or resized, and its first real error closes it for good.
#pragma once

#include <atomic>
#include <functional>
#include <string>

#include "APP/Network/MakerService/engine/Base/Descriptor.h"
#include "common/ByteReader.h"

namespace kovra {

/// Any thread may read and write between Open and Close.
class StoreDevice {
public:
    /// Told of one error at most.
    using ErrorCallback = std::function<void(const std::string& text)>;

    /// A size of 0 takes the whole device.
    void Open(const std::string& path, std::uint64_t size, ErrorCallback onError);
    void Close();

    bool IsOpen() const { return m_bOpen; }
    /// Also true after an opening that failed; only the error number tells of that.
    bool GetOpenFlag() const { return m_bOpenFlag; }
    int GetLastError() const { return m_niLastError; }

    std::uint64_t GetCapacity() const { return m_uiCapacity; }
    std::uint64_t GetDeviceSize() const { return m_uiDeviceSize; }

    /// A read that fails gives zeros, and overwrites a bad sector with them so that the disk can replace it.
    bool FileReadAt(std::span<std::uint8_t> bytes, std::uint64_t offset);

    /// Neither writes beyond the capacity; both wait until the disk has the bytes.
    bool FileWriteAt(common::ByteSpan bytes, std::uint64_t offset) { return Write(bytes, offset, kWrite); }
    bool RepairHeader(common::ByteSpan bytes, std::uint64_t offset) { return Write(bytes, offset, kRepair); }

    /// Whole pages, as far as they lie within the capacity. Ends early once `isAborted` is set.
    void Wipe(std::uint64_t offset, std::uint64_t size, const std::atomic<bool>& isAborted);

    /// Closes the device when the system no longer knows it.
    void Examine();

private:
    /// How the maker's service knows the place of an error.
    struct Site {
        int line;
        const char* function;
    };

    static constexpr Site kOpen = {1047, "open"};
    static constexpr Site kWrite = {1360, "write"};
    static constexpr Site kRead = {1516, "read"};
    static constexpr Site kMeasure = {2103, "lseek"};
    static constexpr Site kTooSmall = {2110, "(RAW partition size too small)"};
    static constexpr Site kRepair = {6931, "write"};
    static constexpr Site kExamine = {7484, "fstat"};

    void Measure(std::uint64_t size);
    bool Write(common::ByteSpan bytes, std::uint64_t offset, Site site);
    bool WriteUnsynchronised(common::ByteSpan bytes, std::uint64_t offset, Site site);
    bool Synchronise(Site site);
    void FileError(int error, Site site);
    void Report(int error, Site site);

    std::string m_path;
    ErrorCallback m_onError;
    Descriptor m_file;  ///< Kept after an error, since another thread may be reading.
    std::atomic<bool> m_bOpen = false;
    std::atomic<bool> m_bOpenFlag = false;
    std::atomic<bool> m_bReported = false;
    std::atomic<int> m_niLastError = 0;
    std::atomic<std::uint64_t> m_uiCapacity = 0;
    std::uint64_t m_uiDeviceSize = 0;
};

}  // namespace kovra
