/*
 * Holds the table of file functions that streams read through, and fills it with stdio versions by
 * default. Those hand out handles 765 to 780, one for each of 16 slots. Open claims a slot under a
 * mutex; the other functions find it from the handle without locking, relying on the atomic flag
 * and on one thread using a handle at a time.
 */
#include "sound/Support/Files.h"

#include <array>
#include <cstdio>
#include <utility>

#include "sound/Api/Streams.h"
#include "sound/Support/Thread.h"

namespace QO::Sound2 {
namespace {

constexpr int kFirstHandle = 765;
constexpr int kFileCount = 16;

struct FileFunctions {
    qoSound2FileOpenFunc open = nullptr;
    qoSound2FileCloseFunc close = nullptr;
    qoSound2FileReadFunc read = nullptr;
    qoSound2FileSeekFunc seek = nullptr;
    qoSound2FileCancelFunc cancel = nullptr;
};

struct FileEntry {
    Shared<bool> used;
    std::FILE* stream = nullptr;  ///< Touched only by the thread that holds the handle.
};

FileFunctions g_functions;
CqoSound2Mutex g_tableMutex;
std::array<FileEntry, kFileCount> g_files;

FileEntry* FindFile(int handle) {
    // Subtracted in 64 bits, so even the lowest int can't overflow. 765 gives index 0 and 780
    // gives 15; the range is tested before the slot is touched.
    const int64_t index = int64_t{handle} - kFirstHandle;
    return IsIndex(index, kFileCount) && g_files[index].used ? &g_files[index] : nullptr;
}

int TakeFreeHandle() {
    // Makes finding and marking a slot one step; otherwise two streams opening at once could get
    // the same handle.
    const std::lock_guard lock(g_tableMutex);
    for (int index = 0; index < kFileCount; ++index) {
        if (!g_files[index].used) {
            g_files[index].used = true;
            return kFirstHandle + index;
        }
    }
    return kNoFileHandle;
}

qoSound2Result Close(int handle) {
    FileEntry* file = FindFile(handle);
    if (!file) {
        return kBadFileHandle;
    }
    // Null when Open calls this after a failed fopen; then only the slot is given back.
    if (file->stream) {
        std::fclose(std::exchange(file->stream, nullptr));
    }
    // Comes last: once the flag is clear another thread may claim the slot and store its own
    // stream there.
    file->used = false;
    return kOk;
}

int Open(const char* path, uint32_t /*parameter*/) {
    const int handle = TakeFreeHandle();
    FileEntry* file = FindFile(handle);
    // With the table full, the handle is kNoFileHandle and goes back to the caller as the error.
    if (!file) {
        return handle;
    }
    file->stream = std::fopen(path, "rb");
    if (!file->stream) {
        Close(handle);
        return kCannotOpenFile;
    }
    return handle;
}

int64_t Read(int handle, void* buffer, uint32_t size, uint32_t /*sizeHigh*/) {
    const FileEntry* file = FindFile(handle);
    // Near the end of the file the count is smaller than asked for, and at the end it is 0.
    return file ? static_cast<int64_t>(std::fread(buffer, 1, size, file->stream)) : kBadFileHandle;
}

int64_t Seek(int handle, uint32_t offset, uint32_t offsetHigh) {
    const FileEntry* file = FindFile(handle);
    if (!file) {
        return kBadFileHandle;
    }
    // Joins the two halves: high 1 and low 16 give 4294967312.
    const auto position = static_cast<int64_t>(uint64_t{offsetHigh} << 32 | offset);
    return std::fseek(file->stream, position, SEEK_SET) == 0 ? position : kSeekFailed;
}

// Interrupts nothing, because Read returns only once fread has finished; it merely checks the
// handle.
qoSound2Result Cancel(int handle) {
    return FindFile(handle) ? kOk : kBadFileHandle;
}

}  // namespace

void InstallDefaultFileFunctions() {
    // Only `open` decides. A game that sets it beforehand must supply the other functions as well,
    // since none is filled in singly.
    if (!g_functions.open) {
        g_functions = {Open, Close, Read, Seek, Cancel};
    }
}

void CloseDefaultFiles() {
    for (int index = 0; index < kFileCount; ++index) {
        // Unused slots answer with an error that is ignored. Slots still in use are closed too, so
        // no thread may be reading by then.
        Close(kFirstHandle + index);
    }
}

}  // namespace QO::Sound2

using QO::Sound2::g_functions;

qoSound2FileOpenFunc qoSound2SetFileOpenFunc(qoSound2FileOpenFunc function) {
    // The answer is the function just stored, not the one it replaces; the other setters do the
    // same.
    return g_functions.open = function;
}

qoSound2FileOpenFunc qoSound2GetFileOpenFunc() {
    return g_functions.open;
}

qoSound2FileCloseFunc qoSound2SetFileCloseFunc(qoSound2FileCloseFunc function) {
    return g_functions.close = function;
}

qoSound2FileCloseFunc qoSound2GetFileCloseFunc() {
    return g_functions.close;
}

qoSound2FileReadFunc qoSound2SetFileReadFunc(qoSound2FileReadFunc function) {
    return g_functions.read = function;
}

qoSound2FileReadFunc qoSound2GetFileReadFunc() {
    return g_functions.read;
}

qoSound2FileSeekFunc qoSound2SetFileSeekFunc(qoSound2FileSeekFunc function) {
    return g_functions.seek = function;
}

qoSound2FileSeekFunc qoSound2GetFileSeekFunc() {
    return g_functions.seek;
}

qoSound2FileCancelFunc qoSound2SetFileCancelFunc(qoSound2FileCancelFunc function) {
    return g_functions.cancel = function;
}

qoSound2FileCancelFunc qoSound2GetFileCancelFunc() {
    return g_functions.cancel;
}
