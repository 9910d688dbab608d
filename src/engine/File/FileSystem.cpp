#include "engine/File/FileSystem.h"

#include <algorithm>
#include <cctype>

namespace QO::File {

namespace {

constexpr std::size_t kLongestDeviceName = kPathCapacity - 2;
constexpr std::string_view kEveryEntry = "*";

std::optional<std::string_view> DeviceNameOf(std::string_view name) {
    const std::size_t colon = name.find(':');
    return colon <= kLongestDeviceName ? std::optional(name.substr(0, colon)) : std::nullopt;
}

std::optional<std::string_view> MountableNameOf(std::string_view name) {
    const std::optional<std::string_view> device = DeviceNameOf(name);
    const auto isLetterOrDigit = [](unsigned char character) { return std::isalnum(character) != 0; };
    return device && std::ranges::all_of(*device, isLetterOrDigit) ? device : std::nullopt;
}

struct Search {
    std::string_view directory;
    std::string_view pattern;
};

/// Only the last component can be a pattern.
Search SplitSearch(std::string_view path) {
    const std::size_t separator = path.find_last_of(kSeparators);
    const bool hasDirectory = separator != std::string_view::npos;
    const std::string_view directory = hasDirectory ? path.substr(0, separator) : "";
    const std::string_view last = hasDirectory ? path.substr(separator + 1) : path;
    if (last.find_first_of("*?[]") != std::string_view::npos) {
        return {directory, last};
    }
    return {last.empty() ? directory : path, kEveryEntry};
}

void CopyModificationTime(const FileSystem::Location& source, const FileSystem::Location& destination) {
    FindData from;
    FindData to;
    if (source.device->GetFileInfo(source.path, from) == SUCCEEDED &&
        destination.device->GetFileInfo(destination.path, to) == SUCCEEDED) {
        to.modified = from.modified;
        destination.device->SetFileTime(destination.path, to);
    }
}

}  // namespace

FileSystem& FileSystem::Instance() {
    // Never destroyed: the request thread may outlive the static objects.
    static FileSystem& instance = *new FileSystem;
    return instance;
}

void FileSystem::Clear() {
    const auto any = [](const auto&) { return true; };
    while (OpenFile* file = files.FindIf(any)) {
        file->device.Close(*file);
    }
    while (FindContext* search = searches.FindIf(any)) {
        search->device.FindClose(*search);
    }
    for (MountSlot& slot : m_mounts) {
        slot.device.reset();
    }
    m_nextHandle = 1;
    m_lastSystemError = 0;
}

std::int32_t FileSystem::Mount(const char* name, std::string_view hostDirectory) {
    const std::optional<std::string_view> deviceName = MountableNameOf(name);
    PathText root;
    if (!deviceName || !root.Append(hostDirectory)) {
        return INVALID_ARGUMENT;
    }
    if (!hostDirectory.starts_with('.') && !hostDirectory.starts_with('/') && !hostDirectory.starts_with("cache:")) {
        return NO_SUCH_DEVICE;
    }
    const auto slot = std::ranges::find_if(m_mounts, [](const MountSlot& mount) { return !mount.device; });
    if (slot == m_mounts.end()) {
        return TOO_MANY_MOUNT_DEVICE;
    }
    slot->device.emplace(*this, *deviceName, root);
    slot->order = m_mountCount++;
    return SUCCEEDED;
}

std::int32_t FileSystem::Unmount(const char* name) {
    const std::optional<std::string_view> deviceName = MountableNameOf(name);
    if (!deviceName) {
        return INVALID_ARGUMENT;
    }
    MountSlot* slot = FindMount(*deviceName);
    if (slot == nullptr) {
        return NO_SUCH_DEVICE;
    }
    const auto usesDevice = [&](const auto& entry) { return &entry.device == &*slot->device; };
    if (files.FindIf(usesDevice) != nullptr || searches.FindIf(usesDevice) != nullptr) {
        return INVALID_OPERATION;
    }
    const std::int32_t result = slot->device->PrepareUnmount();
    if (result == SUCCEEDED) {
        slot->device.reset();
    }
    return result;
}

FileSystem::MountSlot* FileSystem::FindMount(std::string_view deviceName) {
    MountSlot* earliest = nullptr;
    for (MountSlot& slot : m_mounts) {
        if (slot.device && slot.device->Name() == deviceName && (earliest == nullptr || slot.order < earliest->order)) {
            earliest = &slot;
        }
    }
    return earliest;
}

FileSystem::Location FileSystem::Resolve(const char* name) {
    const std::optional<std::string_view> deviceName = DeviceNameOf(name);
    if (!deviceName) {
        return {.code = INVALID_ARGUMENT};
    }
    MountSlot* slot = FindMount(*deviceName);
    if (slot == nullptr) {
        return {.code = NO_SUCH_DEVICE};
    }
    return {.device = &*slot->device, .path = name + deviceName->size() + 1};
}

std::int32_t FileSystem::Close(std::int32_t file) {
    OpenFile* entry = files.Find(file);
    return entry != nullptr ? entry->device.Close(*entry) : BAD_FILE_DESCRIPTOR;
}

std::int32_t FileSystem::Copy(const char* source, const char* destination, std::uint32_t flag) {
    return TransferFile(Transfer::Copy, source, destination, flag);
}

std::int32_t FileSystem::Move(const char* source, const char* destination, std::uint32_t flag) {
    return TransferFile(Transfer::Move, source, destination, flag);
}

std::int32_t FileSystem::TransferFile(Transfer transfer, const char* source, const char* destination,
                                      std::uint32_t flag) {
    const Location from = Resolve(source);
    const Location to = Resolve(destination);
    if (from.code != SUCCEEDED || to.code != SUCCEEDED) {
        return from.code != SUCCEEDED ? from.code : to.code;
    }
    if (from.device->Kind() == to.device->Kind()) {
        const auto operation = transfer == Transfer::Move ? &Device::Move : &Device::Copy;
        const std::int32_t result = (from.device->*operation)(from.path, *to.device, to.path, flag);
        if (result != NOT_IMPLEMENTED) {
            return result;
        }
    }
    const std::int32_t copied = CopyByReading(from, to);
    return copied == SUCCEEDED && transfer == Transfer::Move ? from.device->Remove(from.path) : copied;
}

std::int32_t FileSystem::CopyByReading(const Location& source, const Location& destination) {
    const std::int32_t from =
        source.device->Open(source.path, Access::Read, Disposition::OpenExisting, kDefaultPriority, 0);
    if (from < 0) {
        return from;
    }
    const std::int32_t to =
        destination.device->Open(destination.path, Access::Write, Disposition::CreateAlways, kDefaultPriority, 0);
    const std::int32_t copied = to < 0 ? to : CopyContents(*files.Find(from), *files.Find(to));
    const int copyError = m_lastSystemError;

    Close(from);
    const std::int32_t closed = Close(to);
    if (copied < 0) {
        m_lastSystemError = copyError;
        return copied;
    }
    if (closed == SUCCEEDED) {
        CopyModificationTime(source, destination);
    }
    return closed;
}

std::int32_t FileSystem::CopyContents(OpenFile& source, OpenFile& destination) {
    std::int64_t remaining = source.device.GetSize(source);
    while (remaining > 0) {
        const std::int64_t wanted = std::min(remaining, std::ssize(m_copyBuffer));
        const std::int64_t read = source.device.Read(source, m_copyBuffer.data(), wanted);
        const std::int64_t written = read > 0 ? destination.device.Write(destination, m_copyBuffer.data(), read) : read;
        if (written < 0) {
            return static_cast<std::int32_t>(written);
        }
        if (read == 0 || written != read) {
            return SYSTEM;  // The source has shrunk, or the disk is full.
        }
        remaining -= read;
    }
    return static_cast<std::int32_t>(remaining);
}

std::int32_t FileSystem::FindFirst(const char* name, FindData& found) {
    const Location location = Resolve(name);
    if (location.code != SUCCEEDED) {
        return location.code;
    }
    // A directory is listed even when its name looks like a pattern.
    const std::int32_t listing = location.device->FindFirst(location.path, kEveryEntry, found);
    if (listing != NO_FILE_ENTRY && listing != NO_SUCH_FILE) {
        return listing;
    }
    const Search search = SplitSearch(location.path);
    return location.device->FindFirst(search.directory, search.pattern, found);
}

}  // namespace QO::File
