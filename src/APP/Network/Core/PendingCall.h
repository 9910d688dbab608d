// One call to the game server, from the step that sends it to the answer that the step reads: the call's controller,
// its response and whether it has ended, in one object that the owner and the call's closure share. An owner that
// sends again, resets or is destroyed while a call is out only lets go of it; the network thread finishes that call
// into its own response, and nothing it does reaches the next call.
//
//     Sys::Net::CallSlot<pb::LoadCarResponse> m_load;                     // a member of the owner
//     Sys::Net::SendToServer(m_load.Begin(), &pb::Rpc::load_car, request);    // ServerCall.h
//     once a frame, in the owner's step:
//     if (m_load.IsDone()) { const auto& call = *m_load.GetCall(); call.GetController().Failed(); call.GetResponse(); }
//
// A screen never sends or polls: the step that owns the call does, once a frame. Owners with calls of several kinds in
// turn hold a CallLine and keep the pointer that Begin gives them. Calls are sent through ServerCall.h.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "APP/Network/Core/Controller.h"

namespace Sys::Net {

/// Runs on the network thread when a call ends while it is still the latest of its line, before the call is marked
/// done; never for a superseded call. For what must be recorded of every outcome, such as the error log.
using CallEnd = std::function<void(const Network::Controller&)>;

namespace detail {
struct CallLineage;
}

/// What every call has, whatever it answers. PendingCall adds the response; a class that makes its responses at run
/// time derives its own.
class CallState : public std::enable_shared_from_this<CallState> {
public:
    CallState(const CallState&) = delete;
    CallState& operator=(const CallState&) = delete;
    virtual ~CallState();

    /// Any thread. Once true, the network thread has finished with the call, and the owner may read it.
    bool IsDone() const { return m_bDone.load(std::memory_order_acquire); }

    /// 1 for the first call of a line, counting up; 0 for a call on no line.
    std::uint64_t GetGeneration() const { return m_generation; }

    Network::Controller& GetController() { return m_controller; }
    const Network::Controller& GetController() const { return m_controller; }

    /// The closure to pass with the call. It keeps the call alive until it has run, which happens exactly once; a
    /// second closure of the same call is refused with std::logic_error.
    google::protobuf::Closure* MakeClosure();

protected:
    /// `onEnd`, for a call on no line; a line gives its own.
    explicit CallState(CallEnd onEnd = nullptr) : m_onEnd(std::move(onEnd)) {}

private:
    friend class CallLine;

    static void Complete(std::shared_ptr<CallState> call);

    Network::Controller m_controller;
    std::shared_ptr<detail::CallLineage> m_pLineage;  ///< Null for a call on no line, which is never superseded.
    std::uint64_t m_generation = 0;
    CallEnd m_onEnd;
    bool m_bClosureMade = false;  ///< Owner's thread.
    std::atomic<bool> m_bDone = false;
};

/// One call answered by a `Response` of the game server's protocol.
template <typename Response>
class PendingCall final : public CallState {
public:
    /// Its own, on no line: for owners whose calls never supersede one another.
    static std::shared_ptr<PendingCall> Create(CallEnd onEnd = nullptr) {
        return std::shared_ptr<PendingCall>(new PendingCall(std::move(onEnd)));
    }

    /// Written by the network thread; read it once IsDone.
    Response& GetResponse() { return m_response; }
    const Response& GetResponse() const { return m_response; }

    /// Sends the call on `stub` (the network's stubs) with one of its methods, such as &Rpc::load_car. The request is
    /// copied before this returns.
    template <typename Stub, typename Service, typename Request>
    void Send(Stub& stub,
              void (Service::*method)(google::protobuf::RpcController*, const Request*, Response*,
                                      google::protobuf::Closure*),
              const Request& request) {
        (static_cast<Service&>(stub).*method)(&GetController(), &request, &m_response, MakeClosure());
    }

private:
    friend class CallLine;

    explicit PendingCall(CallEnd onEnd = nullptr) : CallState(std::move(onEnd)) {}

    Response m_response;
};

/// The generations of one owner's calls: each call begun supersedes the one before it, of whatever kind. Owner's
/// thread; its calls may end on any.
class CallLine {
public:
    CallLine();
    ~CallLine();  ///< Supersedes the latest call: an owner that is gone is told nothing.
    CallLine(CallLine&&) noexcept = default;
    CallLine& operator=(CallLine&&) noexcept;

    template <typename Response>
    std::shared_ptr<PendingCall<Response>> Begin(CallEnd onEnd = nullptr) {
        std::shared_ptr<PendingCall<Response>> call(new PendingCall<Response>());
        Adopt(*call, std::move(onEnd));
        return call;
    }

    /// Begins a call of a class derived from CallState, made by the owner.
    void Adopt(CallState& call, CallEnd onEnd = nullptr);

    /// From now on no call begun before is the latest.
    void Supersede();

    bool IsLatest(const CallState& call) const;
    /// That of the latest call, unless superseded since; 0 before the first.
    std::uint64_t GetGeneration() const;

private:
    std::shared_ptr<detail::CallLineage> m_pLineage;
};

/// An owner's latest call of one kind. Beginning another, or Forget, supersedes the call that is out.
template <typename Response>
class CallSlot {
public:
    PendingCall<Response>& Begin(CallEnd onEnd = nullptr) {
        m_pCall = m_line.Begin<Response>(std::move(onEnd));
        return *m_pCall;
    }

    /// Back to idle, as before the first call.
    void Forget() {
        m_line.Supersede();
        m_pCall.reset();
    }

    bool IsIdle() const { return !m_pCall; }
    bool IsOut() const { return m_pCall && !m_pCall->IsDone(); }
    bool IsDone() const { return m_pCall && m_pCall->IsDone(); }

    /// The latest call, or null when idle. Keep a copy where a reader must outlive the next Begin.
    const std::shared_ptr<PendingCall<Response>>& GetCall() const { return m_pCall; }

private:
    CallLine m_line;
    std::shared_ptr<PendingCall<Response>> m_pCall;
};

}  // namespace Sys::Net
