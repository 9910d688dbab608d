// Files on mounted devices ("sim:data/..."). Every operation is a request that one thread runs, in priority order.
//
// A result is 0 or more for success, or a QO::File::Code. The plain form of an operation blocks until its request has
// run. The Async form returns the request's id and reports to the callback; if it returns a code instead, nothing was
// queued and no callback follows. Paths are copied; buffers and records must stay valid until the request has finished.
// Limits: 8 devices, 16 requests, 16 open files, 4 searches. Any thread.
#pragma once

#include "engine/File/FileTypes.h"
#include "engine/Thread/Thread.h"

/// Starts the layer, with nothing mounted. Before that, and after qoFileTerm, requests answer INVALID_OPERATION.
void qoFileInit();
void qoFileInitEx(qoThreadClass priorityClass);
/// Stops the request thread and closes what is open. Queued asynchronous requests are dropped without their callbacks.
void qoFileTerm();

/// "SUCCEEDED", a code's name, or "NO_SUCH_ERROR".
const char* qoFileGetErrorName(std::int64_t result);
/// The errno of the last device operation, 0 after a success.
int qoFileGetLastSystemError();
bool qoFileIsRequestPending(std::int32_t requestId);
/// Sets the most that one step of a read moves, and so how long an urgent request may wait; 0 means no limit.
std::int32_t qoFileSetReadUnit(std::int32_t file, std::uint32_t bytes);
/// From now until the file is closed, its reads end with CANCELED.
std::int32_t qoFileCancel(std::int32_t file);

/// The device is a name of letters and digits with its colon; the host directory begins with '.' or '/'.
std::int32_t qoFileMount(const char* device, const char* hostDirectory);
/// INVALID_OPERATION while files or searches of the device are open.
std::int32_t qoFileUnmount(const char* device);

/// Returns the file's handle. The priority also holds for every later request on the handle.
std::int32_t qoFileOpen(const char* path, QO::File::Access access, QO::File::Disposition disposition,
                        int priority = QO::File::kDefaultPriority, std::uint32_t reserved = 0);
std::int32_t qoFileClose(std::int32_t file);
/// Returns the bytes read, fewer than asked only at the end of the file. A size of 0 is INVALID_ARGUMENT.
std::int64_t qoFileRead(std::int32_t file, void* buffer, std::int64_t size);
/// Writes everything or fails. A size of 0 is INVALID_ARGUMENT.
std::int64_t qoFileWrite(std::int32_t file, const void* buffer, std::int64_t size);
/// Returns the new position.
std::int64_t qoFileSeek(std::int32_t file, std::int64_t offset, QO::File::Origin origin);
std::int64_t qoFileGetSize(std::int32_t file);

std::int32_t qoFileDelete(const char* path);
/// Both replace the destination and keep the modification time. The flag is for devices that copy by themselves.
std::int32_t qoFileCopy(const char* source, const char* destination, std::uint32_t flag = 0);
std::int32_t qoFileMove(const char* source, const char* destination, std::uint32_t flag = 0);
std::int32_t qoFileGetInfo(const char* path, QO::File::FindData* info);
std::int32_t qoFileDeviceCommand(const char* path);

/// The text is not terminated when it fills the buffer.
std::int32_t qoFileGetCurrentDirectory(const char* device, std::size_t length, char* buffer);
/// The path counts from the device's root.
std::int32_t qoFileChangeDirectory(const char* path);
std::int32_t qoFileCreateDirectory(const char* path);
std::int32_t qoFileRemoveDirectory(const char* path);

/// Lists a directory, or the entries that match a qoWildcardMatch pattern in the path's last component, unsorted and
/// with "." and "..". Returns the search's handle, which must be closed; the end of the list is NO_FILE_ENTRY.
std::int32_t qoFileFindFirst(const char* path, QO::File::FindData* found);
std::int32_t qoFileFindNext(std::int32_t search, QO::File::FindData* found);
std::int32_t qoFileFindClose(std::int32_t search);

std::int32_t qoFileMountAsync(const char* device, const char* hostDirectory, qoFileCallback callback, void* user);
std::int32_t qoFileUnmountAsync(const char* device, qoFileCallback callback, void* user);
std::int32_t qoFileOpenAsync(const char* path, QO::File::Access access, QO::File::Disposition disposition, int priority,
                             std::uint32_t reserved, qoFileCallback callback, void* user);
std::int32_t qoFileCloseAsync(std::int32_t file, qoFileCallback callback, void* user);
std::int32_t qoFileReadAsync(std::int32_t file, void* buffer, std::int64_t size, qoFileCallback callback, void* user);
std::int32_t qoFileWriteAsync(std::int32_t file, const void* buffer, std::int64_t size, qoFileCallback callback,
                              void* user);
std::int32_t qoFileSeekAsync(std::int32_t file, std::int64_t offset, QO::File::Origin origin, qoFileCallback callback,
                             void* user);
std::int32_t qoFileGetSizeAsync(std::int32_t file, qoFileCallback callback, void* user);
std::int32_t qoFileDeleteAsync(const char* path, qoFileCallback callback, void* user);
std::int32_t qoFileCopyAsync(const char* source, const char* destination, std::uint32_t flag, qoFileCallback callback,
                             void* user);
std::int32_t qoFileMoveAsync(const char* source, const char* destination, std::uint32_t flag, qoFileCallback callback,
                             void* user);
std::int32_t qoFileGetInfoAsync(const char* path, QO::File::FindData* info, qoFileCallback callback, void* user);
std::int32_t qoFileDeviceCommandAsync(const char* path, qoFileCallback callback, void* user);
std::int32_t qoFileGetCurrentDirectoryAsync(const char* device, std::size_t length, char* buffer,
                                            qoFileCallback callback, void* user);
std::int32_t qoFileChangeDirectoryAsync(const char* path, qoFileCallback callback, void* user);
std::int32_t qoFileCreateDirectoryAsync(const char* path, qoFileCallback callback, void* user);
std::int32_t qoFileRemoveDirectoryAsync(const char* path, qoFileCallback callback, void* user);
std::int32_t qoFileFindFirstAsync(const char* path, QO::File::FindData* found, qoFileCallback callback, void* user);
std::int32_t qoFileFindNextAsync(std::int32_t search, QO::File::FindData* found, qoFileCallback callback, void* user);
std::int32_t qoFileFindCloseAsync(std::int32_t search, qoFileCallback callback, void* user);
