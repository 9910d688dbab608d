// The device that maps onto a directory of the host's file system.
#pragma once

#include <dirent.h>

#include <initializer_list>
#include <optional>

#include "engine/File/Device.h"

namespace QO::File {

/// A path that climbs above the root, or that is too long for the host path's 255 bytes, is an INVALID_ARGUMENT.
class HostDevice final : public Device {
public:
    HostDevice(FileSystem& owner, std::string_view name, const PathText& root);

    std::int32_t Kind() const override;
    std::int32_t PrepareUnmount() override;

    std::int32_t Open(const char* path, Access access, Disposition disposition, int priority,
                      std::uint32_t reserved) override;
    std::int32_t Close(OpenFile& file) override;
    std::int64_t Read(OpenFile& file, void* buffer, std::int64_t size) override;
    std::int64_t Write(OpenFile& file, const void* buffer, std::int64_t size) override;
    std::int64_t Seek(OpenFile& file, std::int64_t offset, Origin origin) override;
    std::int64_t GetSize(OpenFile& file) override;

    std::int32_t Remove(const char* path) override;
    std::int32_t Copy(const char* source, Device& target, const char* destination, std::uint32_t flag) override;
    std::int32_t Move(const char* source, Device& target, const char* destination, std::uint32_t flag) override;
    std::int32_t GetFileInfo(const char* path, FindData& info) override;
    std::int32_t SetFileTime(const char* path, const FindData& info) override;

    std::int32_t GetCurrentDirectory(char* buffer, std::size_t length) override;
    std::int32_t ChangeDirectory(const char* path) override;
    std::int32_t MakeDirectory(const char* path) override;
    std::int32_t RemoveDirectory(const char* path) override;

    std::int32_t FindFirst(std::string_view directory, std::string_view pattern, FindData& found) override;
    std::int32_t FindNext(FindContext& search, FindData& found) override;
    std::int32_t FindClose(FindContext& search) override;

    std::int32_t DeviceControl(const char* path) override;

private:
    std::optional<PathText> HostPath(std::string_view path) const;
    std::optional<PathText> HostPath(std::string_view directory, std::string_view path) const;

    /// Records the errno of a host call that has just returned, and turns its failure into SYSTEM.
    template <class Result>
    Result Checked(Result result);
    /// The same for a call that looks a path up: when it is not there, the result is NO_SUCH_FILE.
    std::int32_t CheckedLookup(int result);

    std::int32_t NextMatch(DIR* stream, std::string_view pattern, FindData& found);

    PathText m_root;
    PathText m_currentDirectory;  ///< Below the root; empty, or ending in a slash.
};

}  // namespace QO::File
