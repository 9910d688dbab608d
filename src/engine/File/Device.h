// What the file layer asks of a mounted device. Every operation runs on the file request thread, one at a time.
#pragma once

#include <atomic>
#include <cstdint>
#include <string_view>

#include "engine/File/FileTypes.h"
#include "engine/File/FixedText.h"

namespace QO::File {

class Device;
class FileSystem;

struct OpenFile {
    OpenFile(std::int32_t handle, Device& device, int priority, int hostFile)
        : handle(handle), device(device), priority(priority), hostFile(hostFile) {}

    std::int32_t handle;
    Device& device;
    int priority;
    int hostFile;  ///< The host's descriptor, which also keeps the position.
    std::atomic<std::uint32_t> readUnit = kDefaultReadUnit;
    std::atomic<bool> canceled = false;
};

/// A running directory search.
struct FindContext {
    FindContext(std::int32_t handle, Device& device, const PathText& pattern, void* stream)
        : handle(handle), device(device), pattern(pattern), stream(stream) {}

    std::int32_t handle;
    Device& device;
    PathText pattern;
    void* stream;  ///< The device's own.
};

/// Paths come without the device's name. A negative result is a Code.
class Device {
public:
    Device(FileSystem& owner, std::string_view name) : m_owner(owner) { m_name.Append(name); }
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;
    virtual ~Device() = default;

    std::string_view Name() const { return m_name.View(); }

    /// The same number for all devices of one implementation.
    virtual std::int32_t Kind() const = 0;
    /// 0 allows the unmount.
    virtual std::int32_t PrepareUnmount() = 0;

    /// Enters the file into the owner's table and returns its handle; Close takes it out again.
    virtual std::int32_t Open(const char* path, Access access, Disposition disposition, int priority,
                              std::uint32_t reserved) = 0;
    virtual std::int32_t Close(OpenFile& file) = 0;
    /// One step each: they return the bytes moved, which may be fewer than asked. A read of 0 is the end of the file.
    virtual std::int64_t Read(OpenFile& file, void* buffer, std::int64_t size) = 0;
    virtual std::int64_t Write(OpenFile& file, const void* buffer, std::int64_t size) = 0;
    virtual std::int64_t Seek(OpenFile& file, std::int64_t offset, Origin origin) = 0;
    virtual std::int64_t GetSize(OpenFile& file) = 0;

    virtual std::int32_t Remove(const char* path) = 0;
    /// The target is of this device's kind. NOT_IMPLEMENTED makes the layer read and write the file instead.
    virtual std::int32_t Copy(const char* source, Device& target, const char* destination, std::uint32_t flag) = 0;
    virtual std::int32_t Move(const char* source, Device& target, const char* destination, std::uint32_t flag) = 0;
    virtual std::int32_t GetFileInfo(const char* path, FindData& info) = 0;
    /// Applies the record's access and modification times.
    virtual std::int32_t SetFileTime(const char* path, const FindData& info) = 0;

    virtual std::int32_t GetCurrentDirectory(char* buffer, std::size_t length) = 0;
    virtual std::int32_t ChangeDirectory(const char* path) = 0;
    virtual std::int32_t MakeDirectory(const char* path) = 0;
    virtual std::int32_t RemoveDirectory(const char* path) = 0;

    /// Enters the search into the owner's table and returns its handle; FindClose takes it out again.
    virtual std::int32_t FindFirst(std::string_view directory, std::string_view pattern, FindData& found) = 0;
    virtual std::int32_t FindNext(FindContext& search, FindData& found) = 0;
    virtual std::int32_t FindClose(FindContext& search) = 0;

    virtual std::int32_t DeviceControl(const char* path) = 0;

protected:
    FileSystem& m_owner;

private:
    PathText m_name;
};

}  // namespace QO::File
