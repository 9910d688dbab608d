// The geometry thread: deforms vertices while the frame is still being recorded. Jobs run one at a time, in posting
// order, and the draw thread starts a frame only when that frame's jobs are done. Any thread may post.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>

struct qoGeometryRequest {
    static constexpr std::size_t kArgumentBytes = 96;

    using Operation = void (*)(qoGeometryRequest& request);

    Operation execute = nullptr;  ///< Outside every lock.
    Operation finish = nullptr;   ///< Optional; right afterwards, under the manager's mutex, so it posts nothing.
    alignas(16) std::byte arguments[kArgumentBytes] = {};
};

void qoGeometryStart();

/// Jobs that are still pending are not executed, and nobody stays waiting.
void qoGeometryStop();

/// Null while all 512 records are in flight.
qoGeometryRequest* qoGeometryRequestAlloc();

/// Waits for a free record instead, so a job must not call it; null only when the thread is not running.
qoGeometryRequest* qoGeometryRequestAwait();

/// The manager takes the record back after its execution.
void qoGeometryRequestPost(qoGeometryRequest* request);

/// Posts a copy of `job`, whose Execute() is then called on the geometry thread.
template <class Job>
void qoGeometryPostJob(const Job& job) {
    static_assert(std::is_trivially_destructible_v<Job> && sizeof(Job) <= qoGeometryRequest::kArgumentBytes);
    if (qoGeometryRequest* request = qoGeometryRequestAwait()) {
        new (request->arguments) Job(job);
        request->execute = [](qoGeometryRequest& posted) {
            std::launder(reinterpret_cast<Job*>(posted.arguments))->Execute();
        };
        qoGeometryRequestPost(request);
    }
}

/// Every job posted so far belongs to this frame or an earlier one.
void qoGeometryMarkFrame(std::uint64_t frame);
void qoGeometryWaitFrame(std::uint64_t frame);

/// Returns once no job is pending or running.
void qoGeometryWaitIdle();
