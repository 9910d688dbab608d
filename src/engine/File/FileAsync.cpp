// The request kinds. Each checks its arguments and queues the function that the request thread then calls.
#include "engine/File/File.h"
#include "engine/File/FileSystem.h"
#include "engine/File/RequestManager.h"

using namespace QO::File;

namespace {

/// A device's name and a path on it.
using FullName = FixedText<2 * kPathCapacity>;

FileSystem& Files() {
    return FileSystem::Instance();
}

template <class Value>
bool IsWithin(Value value, Value first, Value last) {
    return first <= value && value <= last;
}

bool CopyName(FullName& copy, const char* name) {
    return name != nullptr && copy.Append(name);
}

/// The operation takes the name.
template <class Operation>
std::int32_t SubmitOnName(const char* name, Completion completion, Operation operation,
                          int priority = kDefaultPriority) {
    FullName copy;
    if (!CopyName(copy, name)) {
        return INVALID_ARGUMENT;
    }
    return RequestManager::Instance().Submit(priority, completion, [=] { return operation(copy.CString()); });
}

/// The operation takes both names.
template <class Operation>
std::int32_t SubmitOnNames(const char* first, const char* second, Completion completion, Operation operation) {
    FullName copy;
    if (!CopyName(copy, second)) {
        return INVALID_ARGUMENT;
    }
    return SubmitOnName(first, completion, [=](const char* name) { return operation(name, copy.CString()); });
}

/// The operation takes the device and the path on it.
template <class Operation>
std::int32_t SubmitOnPath(const char* name, Completion completion, Operation operation,
                          int priority = kDefaultPriority) {
    const auto resolveAndRun = [=](const char* fullName) -> std::int32_t {
        const FileSystem::Location location = Files().Resolve(fullName);
        return location.code != SUCCEEDED ? location.code : operation(*location.device, location.path);
    };
    return SubmitOnName(name, completion, resolveAndRun, priority);
}

/// The operation takes the open file, which is looked up for every step: an urgent close may come in between.
template <class Operation>
std::int32_t SubmitOnFile(std::int32_t handle, bool argumentsAreValid, Completion completion, Operation operation) {
    if (handle <= 0) {
        return BAD_FILE_DESCRIPTOR;
    }
    if (!argumentsAreValid) {
        return INVALID_ARGUMENT;
    }
    int priority = kDefaultPriority;
    Files().files.Visit(handle, [&](const OpenFile& file) { priority = file.priority; });
    return RequestManager::Instance().Submit(priority, completion, [=]() mutable -> StepResult {
        OpenFile* file = Files().files.Find(handle);
        return file != nullptr ? StepResult(operation(*file)) : BAD_FILE_DESCRIPTOR;
    });
}

/// The operation takes the search.
template <class Operation>
std::int32_t SubmitOnSearch(std::int32_t handle, Completion completion, Operation operation) {
    if (handle <= 0) {
        return BAD_FIND_DESCRIPTOR;
    }
    return RequestManager::Instance().Submit(kDefaultPriority, completion, [=]() -> std::int32_t {
        FindContext* search = Files().searches.Find(handle);
        return search != nullptr ? operation(*search) : BAD_FIND_DESCRIPTOR;
    });
}

/// How far a read or a write has come. It survives a retry.
struct Progress {
    std::int64_t size;
    std::int64_t done = 0;

    std::int64_t Remaining() const { return size - done; }

    /// Takes what a device step answered.
    StepResult Advance(std::int64_t count) {
        if (count < 0) {
            return count;
        }
        if (count > Remaining()) {
            return INTERNAL;
        }
        done += count;
        return done == size ? StepResult(size) : std::nullopt;
    }
};

struct ReadStep {
    std::byte* buffer;
    Progress progress;

    StepResult operator()(OpenFile& file) {
        if (file.canceled) {
            return CANCELED;
        }
        const std::int64_t count = file.device.Read(file, buffer + progress.done, progress.Remaining());
        return count == 0 ? progress.done : progress.Advance(count);
    }
};

struct WriteStep {
    const std::byte* buffer;
    Progress progress;

    StepResult operator()(OpenFile& file) {
        // A device that takes nothing would keep the request at the head of the queue for ever.
        const std::int64_t count = file.device.Write(file, buffer + progress.done, progress.Remaining());
        return count == 0 ? SYSTEM : progress.Advance(count);
    }
};

}  // namespace

std::int32_t qoFileMountAsync(const char* device, const char* hostDirectory, qoFileCallback callback, void* user) {
    return SubmitOnNames(device, hostDirectory, {callback, user},
                         [](const char* name, const char* root) { return Files().Mount(name, root); });
}

std::int32_t qoFileUnmountAsync(const char* device, qoFileCallback callback, void* user) {
    return SubmitOnName(device, {callback, user}, [](const char* name) { return Files().Unmount(name); });
}

std::int32_t qoFileOpenAsync(const char* path, Access access, Disposition disposition, int priority,
                             std::uint32_t reserved, qoFileCallback callback, void* user) {
    if (!IsWithin(access, Access::None, Access::ReadWrite) ||
        !IsWithin(disposition, Disposition::CreateNew, Disposition::TruncateExisting) ||
        !IsWithin(priority, kFirstPriority, kDefaultPriority)) {
        return INVALID_ARGUMENT;
    }
    const auto open = [=](Device& device, const char* name) {
        return device.Open(name, access, disposition, priority, reserved);
    };
    return SubmitOnPath(path, {callback, user}, open, priority);
}

std::int32_t qoFileCloseAsync(std::int32_t file, qoFileCallback callback, void* user) {
    return SubmitOnFile(file, true, {callback, user}, [](OpenFile& entry) { return entry.device.Close(entry); });
}

std::int32_t qoFileReadAsync(std::int32_t file, void* buffer, std::int64_t size, qoFileCallback callback, void* user) {
    return SubmitOnFile(file, buffer != nullptr && size > 0, {callback, user},
                        ReadStep{static_cast<std::byte*>(buffer), {size}});
}

std::int32_t qoFileWriteAsync(std::int32_t file, const void* buffer, std::int64_t size, qoFileCallback callback,
                              void* user) {
    return SubmitOnFile(file, buffer != nullptr && size > 0, {callback, user},
                        WriteStep{static_cast<const std::byte*>(buffer), {size}});
}

std::int32_t qoFileSeekAsync(std::int32_t file, std::int64_t offset, Origin origin, qoFileCallback callback,
                             void* user) {
    return SubmitOnFile(file, IsWithin(origin, Origin::Start, Origin::End), {callback, user},
                        [=](OpenFile& entry) { return entry.device.Seek(entry, offset, origin); });
}

std::int32_t qoFileGetSizeAsync(std::int32_t file, qoFileCallback callback, void* user) {
    return SubmitOnFile(file, true, {callback, user}, [](OpenFile& entry) { return entry.device.GetSize(entry); });
}

std::int32_t qoFileDeleteAsync(const char* path, qoFileCallback callback, void* user) {
    return SubmitOnPath(path, {callback, user}, [](Device& device, const char* name) { return device.Remove(name); });
}

std::int32_t qoFileCopyAsync(const char* source, const char* destination, std::uint32_t flag, qoFileCallback callback,
                             void* user) {
    return SubmitOnNames(source, destination, {callback, user},
                         [=](const char* from, const char* to) { return Files().Copy(from, to, flag); });
}

std::int32_t qoFileMoveAsync(const char* source, const char* destination, std::uint32_t flag, qoFileCallback callback,
                             void* user) {
    return SubmitOnNames(source, destination, {callback, user},
                         [=](const char* from, const char* to) { return Files().Move(from, to, flag); });
}

std::int32_t qoFileGetInfoAsync(const char* path, FindData* info, qoFileCallback callback, void* user) {
    if (info == nullptr) {
        return INVALID_ARGUMENT;
    }
    return SubmitOnPath(path, {callback, user},
                        [=](Device& device, const char* name) { return device.GetFileInfo(name, *info); });
}

std::int32_t qoFileDeviceCommandAsync(const char* path, qoFileCallback callback, void* user) {
    return SubmitOnPath(path, {callback, user},
                        [](Device& device, const char* name) { return device.DeviceControl(name); });
}

std::int32_t qoFileGetCurrentDirectoryAsync(const char* device, std::size_t length, char* buffer,
                                            qoFileCallback callback, void* user) {
    if (buffer == nullptr) {
        return INVALID_ARGUMENT;
    }
    return SubmitOnPath(device, {callback, user},
                        [=](Device& mounted, const char*) { return mounted.GetCurrentDirectory(buffer, length); });
}

std::int32_t qoFileChangeDirectoryAsync(const char* path, qoFileCallback callback, void* user) {
    return SubmitOnPath(path, {callback, user},
                        [](Device& device, const char* name) { return device.ChangeDirectory(name); });
}

std::int32_t qoFileCreateDirectoryAsync(const char* path, qoFileCallback callback, void* user) {
    return SubmitOnPath(path, {callback, user},
                        [](Device& device, const char* name) { return device.MakeDirectory(name); });
}

std::int32_t qoFileRemoveDirectoryAsync(const char* path, qoFileCallback callback, void* user) {
    return SubmitOnPath(path, {callback, user},
                        [](Device& device, const char* name) { return device.RemoveDirectory(name); });
}

std::int32_t qoFileFindFirstAsync(const char* path, FindData* found, qoFileCallback callback, void* user) {
    if (found == nullptr) {
        return INVALID_ARGUMENT;
    }
    return SubmitOnName(path, {callback, user}, [=](const char* name) { return Files().FindFirst(name, *found); });
}

std::int32_t qoFileFindNextAsync(std::int32_t search, FindData* found, qoFileCallback callback, void* user) {
    if (found == nullptr) {
        return BAD_FIND_DESCRIPTOR;
    }
    return SubmitOnSearch(search, {callback, user},
                          [=](FindContext& entry) { return entry.device.FindNext(entry, *found); });
}

std::int32_t qoFileFindCloseAsync(std::int32_t search, qoFileCallback callback, void* user) {
    return SubmitOnSearch(search, {callback, user}, [](FindContext& entry) { return entry.device.FindClose(entry); });
}
