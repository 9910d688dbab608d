// The queue of file requests, and the thread that runs them.
#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <new>
#include <optional>

#include "engine/File/FileTypes.h"
#include "engine/Thread/Thread.h"

namespace QO::File {

/// Whom a request reports to.
struct Completion {
    qoFileCallback callback = nullptr;
    void* user = nullptr;
};

/// What one step of a request comes to: the request's result, or nothing when there is more to do.
using StepResult = std::optional<std::int64_t>;

class Request {
public:
    virtual ~Request() = default;

    /// Does one step, and calls the callback if it was the last. True when the request must be executed again.
    bool Execute();

    std::int32_t id = 0;
    int priority = kDefaultPriority;
    Completion completion;

private:
    virtual StepResult Step() = 0;
};

/// Any thread may submit. Nothing is allocated: requests are built in a pool.
class RequestManager {
public:
    static RequestManager& Instance();

    void Start(qoThreadClass priorityClass);
    /// Waits for the running step and drops the queue. Threads that wait for a dropped request get CANCELED.
    void Stop();

    /// Queues a function that does one step at each call. Returns the request's id, or a Code.
    template <class Function>
    std::int32_t Submit(int priority, Completion completion, const Function& step) {
        static_assert(sizeof(RequestFor<Function>) <= sizeof(Slot::storage));
        const std::scoped_lock lock(m_mutex);
        if (!m_bRunning) {
            return INVALID_OPERATION;
        }
        if (m_queueSize == kCapacity) {
            return TOO_MANY_REQUEST;
        }
        Slot& slot = FreeSlot();
        slot.request = new (slot.storage) RequestFor<Function>(step);
        return Enqueue(slot, priority, completion);
    }

    bool IsPending(std::int32_t id);

private:
    static constexpr std::size_t kCapacity = 16;

    template <class Function>
    class RequestFor final : public Request {
    public:
        explicit RequestFor(const Function& step) : m_step(step) {}

    private:
        StepResult Step() override { return m_step(); }

        Function m_step;
    };

    struct Slot {
        alignas(std::max_align_t) std::byte storage[5 * kPathCapacity];  ///< The largest request holds two full names.
        Request* request = nullptr;                                      ///< Null while the slot is free.
    };

    Slot& FreeSlot();
    std::int32_t Enqueue(Slot& slot, int priority, Completion completion);
    void Retire(Slot& slot);
    void Run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    qoThread m_thread;
    bool m_bRunning = false;
    std::int32_t m_nextId = 1;
    std::array<Slot, kCapacity> m_slots;
    std::array<Slot*, kCapacity> m_queue{};  ///< By priority, then by age. A request stays in it while it runs.
    std::size_t m_queueSize = 0;
};

}  // namespace QO::File
