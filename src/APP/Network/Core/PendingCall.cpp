#include "APP/Network/Core/PendingCall.h"

#include <google/protobuf/stubs/callback.h>

#include <mutex>
#include <stdexcept>
#include <utility>

namespace Sys::Net {

namespace detail {

/// Shared by a line and its calls, so that a call ending after its owner has gone still finds it.
struct CallLineage {
    std::mutex mutex;          ///< Orders a call's end against the next call's beginning.
    std::uint64_t latest = 0;  ///< The generation of the latest call begun.
};

}  // namespace detail

CallState::~CallState() = default;

google::protobuf::Closure* CallState::MakeClosure() {
    if (std::exchange(m_bClosureMade, true)) {
        throw std::logic_error("a call is sent once");
    }
    return google::protobuf::NewCallback(&CallState::Complete, shared_from_this());
}

void CallState::Complete(std::shared_ptr<CallState> call) {
    if (!call->m_pLineage) {
        if (call->m_onEnd) {
            call->m_onEnd(call->m_controller);
        }
        call->m_bDone.store(true, std::memory_order_release);
        return;
    }
    const std::lock_guard lock(call->m_pLineage->mutex);
    if (call->m_onEnd && call->m_pLineage->latest == call->m_generation) {
        call->m_onEnd(call->m_controller);
    }
    call->m_bDone.store(true, std::memory_order_release);
}

CallLine::CallLine() : m_pLineage(std::make_shared<detail::CallLineage>()) {}

CallLine::~CallLine() {
    if (m_pLineage) {
        Supersede();
    }
}

CallLine& CallLine::operator=(CallLine&& other) noexcept {
    if (this != &other) {
        if (m_pLineage) {
            Supersede();
        }
        m_pLineage = std::move(other.m_pLineage);
    }
    return *this;
}

void CallLine::Adopt(CallState& call, CallEnd onEnd) {
    if (!m_pLineage) {
        m_pLineage = std::make_shared<detail::CallLineage>();  // This line was moved from.
    }
    const std::lock_guard lock(m_pLineage->mutex);
    call.m_pLineage = m_pLineage;
    call.m_generation = ++m_pLineage->latest;
    call.m_onEnd = std::move(onEnd);
}

void CallLine::Supersede() {
    if (m_pLineage) {
        const std::lock_guard lock(m_pLineage->mutex);
        ++m_pLineage->latest;  // A generation that no call has.
    }
}

bool CallLine::IsLatest(const CallState& call) const {
    if (!m_pLineage || call.m_pLineage != m_pLineage) {
        return false;
    }
    const std::lock_guard lock(m_pLineage->mutex);
    return call.m_generation == m_pLineage->latest;
}

std::uint64_t CallLine::GetGeneration() const {
    if (!m_pLineage) {
        return 0;
    }
    const std::lock_guard lock(m_pLineage->mutex);
    return m_pLineage->latest;
}

}  // namespace Sys::Net
