/*
 * Loads whole files in the background and flushes written data to disk, through one Service with a
 * request pool. A load fills a LoadRequest slot with an order and sets the handle to loading;
 * execute then opens, measures, allocates and reads, and writes data, size and, last, the result
 * into the handle. Transient failures leave the handle loading and ask for another run. Flushes
 * use the same slots but are tracked by two counters, asked and done, rather than by a handle.
 * Initialize must come first, and Finalize removes the service before it unmounts the device.
 */
#include "APP/System/File/File.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

#include "APP/System/Heap/Heap.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Thread/Mutex.h"
#include "APP/System/Thread/RequestPool.h"
#include "APP/System/Thread/Sleep.h"
#include "engine/Core/Print.h"
#include "engine/File/File.h"
#include "engine/Memory/Memory.h"

namespace Sys {
namespace {

constexpr const char* kDevice = "sim:";
constexpr std::size_t kSlotCount = 1024;
constexpr std::size_t kMaxPathLength = 255;
constexpr std::uint32_t kReadPiece = 32768;
constexpr std::uint32_t kFullQueuePause = 5000;  ///< Microseconds.
constexpr std::uint32_t kLoadPollPause = 16;     ///< Microseconds.

/// What an empty file fails with: it has no contents to hand over.
constexpr std::int32_t kEmptyFile = QO::File::NO_FILE_ENTRY;

int ToKilobytes(std::uint32_t bytes) {
    constexpr std::size_t kKilobyte = 1024;
    return static_cast<int>((bytes + kKilobyte - 1) / kKilobyte);
}

/// A missing file is an answer that many callers expect (a save not written yet, a scene without its camera flight),
/// so it is a warning here; a caller that cannot do without its file says so at the error level.
void LogMissing(const char* path) {
    Printf(kLogWarning, "[FS] file not found. (%s)\n", path);
}

// Shortages that can pass by themselves; a load that meets one asks to be run again instead of
// failing.
bool IsTransientOpenFailure(std::int32_t code) {
    return code == QO::File::ALLOC_MEMORY_FAILED || code == QO::File::TOO_MANY_REQUEST ||
           code == QO::File::TOO_MANY_OPEN_FILE || code == QO::File::TOO_MANY_MOUNT_DEVICE;
}

// Must get the heap that the buffer was allocated with; null stands for the platform's own
// allocator.
void FreeBuffer(void* buffer, VXL::Heap* heap) {
    if (heap != nullptr) {
        VXL::Free(buffer, heap);
    } else {
        qoMemoryFree(buffer);
    }
}

// Flushes by number: each asked for takes the next, and one that ends has flushed what was written before every
// number asked for as it began.
std::atomic<std::uint64_t> g_uiSyncsAsked{0};
std::atomic<std::uint64_t> g_uiSyncsDone{0};

std::mutex g_flusherMutex;
File::Flusher g_flusher;  ///< Empty for the system's flush.

/// What was written before the flush of number `covered` was asked for is on the disk.
void EndFlush(std::uint64_t covered) {
    // Raises the counter to covered but never lowers it, as flushes may end out of order: with 5
    // done, a late 3 changes nothing. A failed exchange reloads done and tests again.
    std::uint64_t done = g_uiSyncsDone.load();
    while (done < covered && !g_uiSyncsDone.compare_exchange_weak(done, covered)) {
    }
}

void Flush() {
    // Read before the flush starts. A number taken later may stand for writes that this flush
    // misses, so it must wait for the next one.
    const std::uint64_t covered = g_uiSyncsAsked.load();
    File::Flusher flusher;
    {
        // Copied here and called without the lock, so a slow flusher does not hold up SetFlusher.
        const std::lock_guard lock(g_flusherMutex);
        flusher = g_flusher;
    }
    if (!flusher) {
        sync();
        EndFlush(covered);
        return;
    }
    // The flusher reports its end through the callback, which captures by value and so may run
    // after Flush has returned.
    flusher([covered] { EndFlush(covered); });
}

/// 0, or the code of the failure.
std::int32_t ReadInPieces(std::int32_t file, std::uint8_t* buffer, std::uint32_t length) {
    while (length > 0) {
        // 80000 bytes are asked for as 32768, 32768 and 14464, with a yield after each piece.
        const std::int64_t count = qoFileRead(file, buffer, std::min(length, kReadPiece));
        if (count <= 0) {
            // A file that ends early has shrunk since it was measured.
            return count < 0 ? static_cast<std::int32_t>(count) : QO::File::INTERNAL;
        }
        buffer += count;
        length -= count;
        VXL::Yield();
    }
    return QO::File::SUCCEEDED;
}

/// One slot of the service: a load or a flush.
class LoadRequest final : public VXQ::Request {
public:
    enum class Kind { Free = 0, Load = 1, Sync = 4 };

    /// Files are asked for while the race runs, so an order keeps its path in place.
    struct Order {
        std::array<char, kMaxPathLength + 1> path = {};  ///< Ends with a 0.
        File::Handle* handle = nullptr;
        VXL::Heap* heap = nullptr;
        std::uint32_t alignment = 0;
    };

    /// Under the service's mutex.
    bool TryTake(Kind kind) {
        // Both tests are needed: execute frees the kind before it returns, while the pool is still
        // handling the request.
        if (m_eKind != Kind::Free || !IsFinished()) {
            return false;
        }
        SetState(State::Idle);
        m_eKind = kind;
        return true;
    }

    void SetOrder(const Order& order) { m_order = order; }

    Result execute() override {
        Result result = Result::Failed;
        if (m_eKind == Kind::Load) {
            result = Load();
        } else if (m_eKind == Kind::Sync) {
            Flush();
            result = Result::Done;
        }
        // A retry keeps the kind and the order, so the next run repeats the same load and the slot
        // cannot be taken meanwhile.
        if (result != Result::Retry) {
            m_eKind = Kind::Free;
        }
        return result;
    }

private:
    struct Outcome {
        std::int32_t code = QO::File::SUCCEEDED;
        void* data = nullptr;
        std::uint32_t length = 0;
        bool retry = false;
    };

    Result Load() {
        const char* const path = m_order.path.data();
        const Outcome outcome = OpenAndRead(path);
        if (outcome.retry) {
            return Result::Retry;
        }
        if (outcome.code != QO::File::SUCCEEDED) {
            Complete(outcome);
            return Result::Failed;
        }
        Printf(kLogInfo, "[FS] load finish %s (%d KB)\n", path, ToKilobytes(outcome.length));
        // From here the owner may reuse or destroy the handle, so the next line uses only the
        // slot's own path and the local outcome.
        Complete(outcome);
        Printf(kLogInfo, "[FS] load end callback %s (%d KB)\n", path, ToKilobytes(outcome.length));
        return Result::Done;
    }

    Outcome OpenAndRead(const char* path) const {
        const std::int32_t file = qoFileOpen(path, QO::File::Access::Read, QO::File::Disposition::OpenExisting);
        if (IsTransientOpenFailure(file)) {
            Printf(kLogWarning, "[FS] file open retry. (%s)(%s)\n", path, qoFileGetErrorName(file));
            return {.retry = true};
        }
        if (file == QO::File::NO_SUCH_FILE) {
            LogMissing(path);
            return {file};
        }
        if (file < 0) {
            Printf(kLogWarning, "[FS] file open failed. (%s)(%s)\n", path, qoFileGetErrorName(file));
            return {file};
        }
        const Outcome outcome = Read(file, path);
        // Repeats while the request queue is full, so that the file does not stay open; other
        // close results do not change the outcome.
        while (qoFileClose(file) == QO::File::TOO_MANY_REQUEST) {
            VXL::Yield();
        }
        return outcome;
    }

    Outcome Read(std::int32_t file, const char* path) const {
        const std::int64_t fileSize = qoFileGetSize(file);
        if (fileSize == 0) {
            Printf(kLogWarning, "[FS] file size zero [%d]\n", 0);
            return {kEmptyFile};
        }
        if (fileSize < 0) {
            return FailRead(path, static_cast<std::int32_t>(fileSize), 0);
        }

        // A file whose size exceeds 32 bits is clamped, so length no longer equals fileSize and
        // the load fails as if memory had run out.
        const auto length = static_cast<std::uint32_t>(std::min<std::int64_t>(fileSize, UINT32_MAX));
        void* const buffer = length == fileSize ? AllocateBuffer(length) : nullptr;
        if (buffer == nullptr) {
            Printf(kLogWarning, "[FS] heap allocate failed. %d byte (%d KB)(%s)\n", length, ToKilobytes(length), path);
            qoDebugBreak();
            // Final, unlike the same code from the file calls, which leads to a retry. The
            // handle's size then tells how much was wanted.
            return {.code = QO::File::ALLOC_MEMORY_FAILED, .length = length};
        }

        const std::int32_t code = ReadInPieces(file, static_cast<std::uint8_t*>(buffer), length);
        if (code != QO::File::SUCCEEDED) {
            FreeBuffer(buffer, m_order.heap);
            return FailRead(path, code, length);
        }
        return {.data = buffer, .length = length};
    }

    static Outcome FailRead(const char* path, std::int32_t code, std::uint32_t length) {
        if (code == QO::File::ALLOC_MEMORY_FAILED || code == QO::File::TOO_MANY_REQUEST) {
            Printf(kLogWarning, "[FS] file read retry. (%s)(%s)\n", path, qoFileGetErrorName(code));
            return {.retry = true};
        }
        Printf(kLogWarning, "[FS] file read failed. (%s)(%s)\n", path, qoFileGetErrorName(code));
        return {.code = code, .length = length};
    }

    void* AllocateBuffer(std::uint32_t length) const {
        const std::size_t size = VXL::AlignUp(length, m_order.alignment);
        return m_order.heap != nullptr ? VXL::Alloc(size, m_order.alignment, m_order.heap)
                                       : qoMemoryAlloc(qoMemoryKind::Main, m_order.alignment, size);
    }

    /// The result goes last: it hands the handle back to its owner.
    void Complete(const Outcome& outcome) const {
        m_order.handle->data = outcome.data;
        m_order.handle->size = outcome.length;
        m_order.handle->result = outcome.code;
    }

    // Atomic because a slot is taken under the service's mutex but freed by execute without it.
    std::atomic<Kind> m_eKind = Kind::Free;
    Order m_order;
};

class Service {
public:
    ~Service() {
        // The pool goes first, since its requests are the slots, which are destroyed after this
        // body.
        m_pool.Destroy();
        m_mutex.remove();
    }

    bool Start() {
        if (!m_mutex.create()) {
            Printf(kLogInfo, "Sys::File::Initialize() : failed create mutex.\n");
            return false;
        }
        if (!m_pool.create(1, qoThreadClass::Low)) {
            Printf(kLogInfo, "Sys::File::Initialize() : failed VXQ::RequestPool::create().\n");
            return false;
        }
        return true;
    }

    const LoadRequest& QueueLoad(const LoadRequest::Order& order) {
        // Between taking and adding, the slot belongs to this thread alone, so the order is
        // written without a lock.
        LoadRequest& slot = TakeSlot(LoadRequest::Kind::Load);
        slot.SetOrder(order);
        m_pool.Add(&slot, VXQ::RequestPool::Priority::Normal);
        return slot;
    }

    bool QueueSync() { return m_pool.Add(&TakeSlot(LoadRequest::Kind::Sync), VXQ::RequestPool::Priority::High); }

    void Wait(const LoadRequest& slot) { m_pool.Wait(&slot); }

private:
    LoadRequest& TakeSlot(LoadRequest::Kind kind) {
        // Blocks the caller, in steps of 5 ms, while the 1024 slots are in use.
        while (true) {
            if (LoadRequest* const slot = TryTakeSlot(kind)) {
                return *slot;
            }
            Printf(kLogInfo, "[FS] full load request.\n");
            VXL::Sleep(kFullQueuePause);
        }
    }

    LoadRequest* TryTakeSlot(LoadRequest::Kind kind) {
        const VXL::ScopedLock lock(m_mutex);
        for (std::size_t tried = 0; tried < kSlotCount; ++tried) {
            LoadRequest& slot = m_slots[m_uiSearchPosition];
            // Moves on even when the slot is busy, so the next search starts after the last slot
            // tried; 1023 wraps to 0.
            m_uiSearchPosition = (m_uiSearchPosition + 1) % kSlotCount;
            if (slot.TryTake(kind)) {
                return &slot;
            }
        }
        return nullptr;
    }

    std::array<LoadRequest, kSlotCount> m_slots;
    std::size_t m_uiSearchPosition = 0;
    VXL::Mutex m_mutex;  ///< Guards the taking of slots.
    VXQ::RequestPool m_pool;
};

/// Never destroyed at exit: static objects that hold handles may outlive any destructor here.
std::atomic<Service*> g_pService = nullptr;

/// Null, with a failed handle, when the service is not running.
const LoadRequest* StartLoad(std::string_view path, File::Handle& handle, VXL::Heap* heap, std::uint32_t alignment) {
    Service* const service = g_pService;
    handle.data = nullptr;
    handle.size = 0;
    if (service == nullptr) {
        Printf(kLogError, "[FS] not initialized\n");
        handle.result = QO::File::NO_SUCH_DEVICE;
        return nullptr;
    }
    // Set before queueing; afterwards it could overwrite the result of a load that had already
    // ended.
    handle.result = File::Handle::kLoading;
    // The order keeps the handle's address, so the handle must not move or die until the result is
    // in. An alignment of 0 is raised to that of an int.
    LoadRequest::Order order{
        .handle = &handle, .heap = heap, .alignment = std::max<std::uint32_t>(alignment, sizeof(int))};
    // The array starts zeroed and its last byte is not written, so the path ends with a 0; one
    // longer than 255 characters is cut.
    path.copy(order.path.data(), kMaxPathLength);
    Printf(kLogInfo, "[FS] load request %s\n", order.path.data());
    return &service->QueueLoad(order);
}

}  // namespace

bool File::Initialize() {
    if (IsInitialized()) {
        return true;
    }
    qoSetLogSink([](qoLogLevel level, const char* format, std::va_list arguments) {
        VPrintf(static_cast<unsigned>(level), format, arguments);
    });
    qoFileInit();
    if (const std::int32_t code = qoFileMount(kDevice, "."); code < 0) {
        Printf(kLogInfo, "Sys::File::Initialize() : failed qoFileMount() %s\n", qoFileGetErrorName(code));
        return false;
    }
    auto service = std::make_unique<Service>();
    if (!service->Start()) {
        return false;
    }
    // Published only once it has started; after a failed start, unique_ptr deletes it instead.
    g_pService = service.release();
    return true;
}

void File::Finalize() {
    // The pointer is cleared before the deletion, so later loads fail as not initialized and
    // FreeData stops waiting.
    delete g_pService.exchange(nullptr);
    if (const std::int32_t code = qoFileUnmount(kDevice); code < 0) {
        Printf(kLogInfo, "Sys::File::Finalize() : failed qoFileUnmount() %s\n", qoFileGetErrorName(code));
    }
    qoFileTerm();
}

bool File::IsInitialized() {
    return g_pService != nullptr;
}

void File::InitHandle(Handle& handle) {
    // Resets the handle in place. Not to be done while a load is pending, as the request would
    // still write to it.
    std::destroy_at(&handle);
    std::construct_at(&handle);
}

bool File::Load(std::string_view path, Handle& handle, VXL::Heap* heap, std::uint32_t alignment) {
    return StartLoad(path, handle, heap, alignment) != nullptr;
}

bool File::LoadSync(std::string_view path, Handle& handle, VXL::Heap* heap, std::uint32_t alignment) {
    const LoadRequest* const slot = StartLoad(path, handle, heap, alignment);
    if (slot != nullptr) {
        g_pService.load()->Wait(*slot);
    }
    // True means that the load was queued and waited for, not that it succeeded; handle.result
    // tells that.
    return slot != nullptr;
}

bool File::IsLoading(const Handle& handle) {
    return handle.result == Handle::kLoading;
}

void File::FreeData(Handle& handle, VXL::Heap* heap) {
    // Freeing earlier would miss the buffer that a running load stores in the handle later.
    // Without the service the wait ends, as a result might never come.
    while (IsLoading(handle) && IsInitialized()) {
        VXL::Yield();
        VXL::Sleep(kLoadPollPause);
    }
    FreeBuffer(std::exchange(handle.data, nullptr), heap);
}

std::uint64_t File::RequestSync() {
    Service* const service = g_pService;
    // Taken before the slot is queued, so the flush that serves it reads a count that includes it.
    const std::uint64_t flush = ++g_uiSyncsAsked;
    if (service != nullptr && service->QueueSync()) {
        Printf(kLogInfo, "[FS] request sync()\n");
        return flush;
    }
    Printf(kLogError, "[FS] not initialized\n");
    // HasSynced(0) is always true, so a caller must check for 0 first.
    return 0;
}

bool File::HasSynced(std::uint64_t flush) {
    // One flush can settle several numbers: with 7 done, the answer is true for 5, 6 and 7.
    return g_uiSyncsDone.load() >= flush;
}

void File::SetFlusher(Flusher flusher) {
    const std::lock_guard lock(g_flusherMutex);
    g_flusher = std::move(flusher);
}

}  // namespace Sys
