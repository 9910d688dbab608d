// Loads whole files of the data tree ("sim:...") on a worker, one at a time and in order. Any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace VXL {
class Heap;
}

namespace Sys::File {

inline constexpr std::uint32_t kDefaultAlignment = 16;

/// One load, as its caller sees it. It must stay where it is until the load has ended, and `data` and `size` may be
/// read only then. The caller owns the data.
struct Handle {
    static constexpr std::int32_t kSucceeded = 0;
    static constexpr std::int32_t kLoading = 1;

    void* data = nullptr;                           ///< Null after a failure.
    std::uint32_t size = 0;                         ///< The file's length in bytes.
    std::atomic<std::int32_t> result = kSucceeded;  ///< Or a negative QO::File::Code. An empty file is a failure.

    // For the caller's own use.
    std::uint32_t userWords[9] = {};
    char userText[256] = {};

    /// Empty without data.
    std::span<std::uint8_t> GetBytes() const { return {static_cast<std::uint8_t*>(data), data != nullptr ? size : 0}; }
};

/// Starts the engine's file layer and mounts "sim:" on the working directory. The engine's memory must be up.
bool Initialize();

/// Drops the queued loads, whose handles never complete, and stops the engine's file layer.
void Finalize();

bool IsInitialized();

/// Zeroes the handle. It frees nothing.
void InitHandle(Handle& handle);

/// Queues a load into a new buffer from `heap`, or from the engine's memory without one. The buffer's length is rounded
/// up to the alignment, a power of two. False, with a failed handle, only when the service is not running.
bool Load(std::string_view path, Handle& handle, VXL::Heap* heap = nullptr,
          std::uint32_t alignment = kDefaultAlignment);

/// The same, but returns when the load has ended. True does not mean that it succeeded: see the handle's result.
bool LoadSync(std::string_view path, Handle& handle, VXL::Heap* heap = nullptr,
              std::uint32_t alignment = kDefaultAlignment);

bool IsLoading(const Handle& handle);

/// Waits for a load that is still under way, then frees the data and forgets it. `heap` is the one given to the load.
void FreeData(Handle& handle, VXL::Heap* heap = nullptr);

/// Has the system's file buffers flushed to disk, ahead of the queued loads. Answers the flush's number, for
/// HasSynced; 0 when the flush cannot be asked for, and then nothing more is done to put a write on the disk.
std::uint64_t RequestSync();

/// Whether a flush has ended that began after the flush of that number was asked for, so that what was written before
/// that request is on the disk. Any thread.
bool HasSynced(std::uint64_t flush);

/// What puts the system's written file buffers on the disk. The service calls it on its request thread, and it calls
/// `ended` once what was written before the call is there: the system's own flush does so before it returns, and one
/// of a test's may do so later from any thread, so that it holds a flush back without holding up the loads.
using Flusher = std::function<void(std::function<void()> ended)>;

/// Puts `flusher` in place of the system's flush, or the system's back when it is empty. Any thread.
void SetFlusher(Flusher flusher);

}  // namespace Sys::File
