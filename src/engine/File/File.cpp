#include "engine/File/File.h"

#include "engine/File/FileSystem.h"
#include "engine/File/RequestManager.h"

using namespace QO::File;

namespace {

struct CodeName {
    Code code;
    const char* name;
};

constexpr CodeName kCodeNames[] = {
    {NO_SUCH_DEVICE, "NO_SUCH_DEVICE"},
    {NO_SUCH_FILE, "NO_SUCH_FILE"},
    {EXISTENT_FILE, "EXISTENT_FILE"},
    {TOO_MANY_MOUNT_DEVICE, "TOO_MANY_MOUNT_DEVICE"},
    {INVALID_ARGUMENT, "INVALID_ARGUMENT"},
    {TOO_MANY_OPEN_FILE, "TOO_MANY_OPEN_FILE"},
    {BAD_FILE_DESCRIPTOR, "BAD_FILE_DESCRIPTOR"},
    {TOO_MANY_REQUEST, "TOO_MANY_REQUEST"},
    {INVALID_SAVE_MODE, "INVALID_SAVE_MODE"},
    {NOT_IMPLEMENTED, "NOT_IMPLEMENTED"},
    {TOO_MANY_FIND_FILE, "TOO_MANY_FIND_FILE"},
    {BAD_FIND_DESCRIPTOR, "BAD_FIND_DESCRIPTOR"},
    {ALLOC_MEMORY_FAILED, "ALLOC_MEMORY_FAILED"},
    {INVALID_OPERATION, "INVALID_OPERATION"},
    {NO_FILE_ENTRY, "NO_FILE_ENTRY"},
    {TRAY_OPENED, "TRAY_OPENED"},
    {INTERNAL, "INTERNAL"},
    {SYSTEM, "SYSTEM"},
    {CANCELED, "CANCELED"},
    {FATAL, "FATAL"},
    {SAVE_UNFORMATTED, "SAVE_UNFORMATTED"},
    {SAVE_NOT_ENOUGH_SPACE, "SAVE_NOT_ENOUGH_SPACE"},
    {SAVE_EXISTENT_ENTRY, "SAVE_EXISTENT_ENTRY"},
    {SAVE_INVALID_DEVICE, "SAVE_INVALID_DEVICE"},
    {SAVE_DEVICE_UNAVAILABLE, "SAVE_DEVICE_UNAVAILABLE"},
    {SAVE_NON_EXISTENT_ENTRY, "SAVE_NON_EXISTENT_ENTRY"},
    {SAVE_NO_ENTRY, "SAVE_NO_ENTRY"},
    {SAVE_NOT_PERMITTED, "SAVE_NOT_PERMITTED"},
    {SAVE_BROKEN_ENTRY, "SAVE_BROKEN_ENTRY"},
    {SAVE_INTERNAL, "SAVE_INTERNAL"},
    {SAVE_NOT_OPENED, "SAVE_NOT_OPENED"},
};

/// Queues a request through its asynchronous form and waits for the result.
template <class Result = std::int32_t, class Submit, class... Arguments>
Result Await(Submit submit, Arguments... arguments) {
    qoSemaphore waiter;
    if (const std::int32_t id = submit(arguments..., qoSemaphorePostResult, &waiter); id < 0) {
        return id;
    }
    qoSemaphoreWait(&waiter);
    return static_cast<Result>(waiter.result);
}

}  // namespace

void qoFileInit() {
    qoFileInitEx(qoThreadClass::High);
}

void qoFileInitEx(qoThreadClass priorityClass) {
    qoFileTerm();
    RequestManager::Instance().Start(priorityClass);
}

void qoFileTerm() {
    RequestManager::Instance().Stop();
    FileSystem::Instance().Clear();
}

const char* qoFileGetErrorName(std::int64_t result) {
    if (result >= 0) {
        return "SUCCEEDED";
    }
    const auto found = std::ranges::find(kCodeNames, result, &CodeName::code);
    return found != std::end(kCodeNames) ? found->name : "NO_SUCH_ERROR";
}

int qoFileGetLastSystemError() {
    return FileSystem::Instance().LastSystemError();
}

bool qoFileIsRequestPending(std::int32_t requestId) {
    return RequestManager::Instance().IsPending(requestId);
}

std::int32_t qoFileSetReadUnit(std::int32_t file, std::uint32_t bytes) {
    const bool isOpen = FileSystem::Instance().files.Visit(file, [&](OpenFile& entry) { entry.readUnit = bytes; });
    return isOpen ? SUCCEEDED : BAD_FILE_DESCRIPTOR;
}

std::int32_t qoFileCancel(std::int32_t file) {
    const bool isOpen = FileSystem::Instance().files.Visit(file, [](OpenFile& entry) { entry.canceled = true; });
    return isOpen ? SUCCEEDED : BAD_FILE_DESCRIPTOR;
}

std::int32_t qoFileMount(const char* device, const char* hostDirectory) {
    return Await(qoFileMountAsync, device, hostDirectory);
}

std::int32_t qoFileUnmount(const char* device) {
    return Await(qoFileUnmountAsync, device);
}

std::int32_t qoFileOpen(const char* path, Access access, Disposition disposition, int priority,
                        std::uint32_t reserved) {
    return Await(qoFileOpenAsync, path, access, disposition, priority, reserved);
}

std::int32_t qoFileClose(std::int32_t file) {
    return Await(qoFileCloseAsync, file);
}

std::int64_t qoFileRead(std::int32_t file, void* buffer, std::int64_t size) {
    return Await<std::int64_t>(qoFileReadAsync, file, buffer, size);
}

std::int64_t qoFileWrite(std::int32_t file, const void* buffer, std::int64_t size) {
    return Await<std::int64_t>(qoFileWriteAsync, file, buffer, size);
}

std::int64_t qoFileSeek(std::int32_t file, std::int64_t offset, Origin origin) {
    return Await<std::int64_t>(qoFileSeekAsync, file, offset, origin);
}

std::int64_t qoFileGetSize(std::int32_t file) {
    return Await<std::int64_t>(qoFileGetSizeAsync, file);
}

std::int32_t qoFileDelete(const char* path) {
    return Await(qoFileDeleteAsync, path);
}

std::int32_t qoFileCopy(const char* source, const char* destination, std::uint32_t flag) {
    return Await(qoFileCopyAsync, source, destination, flag);
}

std::int32_t qoFileMove(const char* source, const char* destination, std::uint32_t flag) {
    return Await(qoFileMoveAsync, source, destination, flag);
}

std::int32_t qoFileGetInfo(const char* path, FindData* info) {
    return Await(qoFileGetInfoAsync, path, info);
}

std::int32_t qoFileDeviceCommand(const char* path) {
    return Await(qoFileDeviceCommandAsync, path);
}

std::int32_t qoFileGetCurrentDirectory(const char* device, std::size_t length, char* buffer) {
    return Await(qoFileGetCurrentDirectoryAsync, device, length, buffer);
}

std::int32_t qoFileChangeDirectory(const char* path) {
    return Await(qoFileChangeDirectoryAsync, path);
}

std::int32_t qoFileCreateDirectory(const char* path) {
    return Await(qoFileCreateDirectoryAsync, path);
}

std::int32_t qoFileRemoveDirectory(const char* path) {
    return Await(qoFileRemoveDirectoryAsync, path);
}

std::int32_t qoFileFindFirst(const char* path, FindData* found) {
    return Await(qoFileFindFirstAsync, path, found);
}

std::int32_t qoFileFindNext(std::int32_t search, FindData* found) {
    return Await(qoFileFindNextAsync, search, found);
}

std::int32_t qoFileFindClose(std::int32_t search) {
    return Await(qoFileFindCloseAsync, search);
}
