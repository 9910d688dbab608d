/*
 * Keeps asking the server to complete recorded take-overs until it makes the car or refuses for
 * good. A page records an id, which also holds it, and then either confirms it or releases it.
 * Update skips the held id and sends one call at a time for the others, and finishCall decides
 * from the answer whether the stored id is dropped or stays for another attempt. The store is what
 * survives a restart; the hold and the frame counter live in memory alone.
 */
#include "APP/Terminal/Framework/TakeOverCompletion.h"

#include <memory>

#include "APP/Network/Core/ServerCall.h"
#include "APP/System/Log/Log.h"
#include "APP/Terminal/Framework/RequestBuilders.h"

namespace tlayout {
namespace {

namespace pb = k529::protobuf;

/// Answers that asking again would not change: the server knows no such take-over, or has made the card's car for
/// another take-over of the same card.
bool IsFinalRefusal(pb::ErrorCode code) {
    return code == pb::ERR_NOT_FOUND || code == pb::ERR_REQUEST || code == pb::ERR_FORBIDDEN;
}

// A shared pointer, because Start hands the same object to the UpdateManager.
std::shared_ptr<TakeOverCompletion>& Instance() {
    static std::shared_ptr<TakeOverCompletion> instance = std::make_shared<TakeOverCompletion>();
    return instance;
}

}  // namespace

TakeOverCompletion& TakeOverCompletion::Get() {
    return *Instance();
}

void TakeOverCompletion::Start() {
    TakeOverCompletion& completion = Get();
    // A second call would otherwise register the object twice and run Update twice a frame.
    if (completion.m_bStarted) {
        return;
    }
    completion.m_bStarted = true;
    completion.m_store.create();
    Sys::Utility::UpdateManager::Register(Instance());
}

bool TakeOverCompletion::record(std::uint32_t successionId) {
    // A store that has lost its file or table since the start is made afresh rather than leave the card unwritten.
    if (!m_store.record(successionId) && !(m_store.create() && m_store.record(successionId))) {
        Sys::Printf(Sys::kLogErrorT, "TakeOverCompletion: take-over %u cannot be recorded\n", successionId);
        return false;
    }
    // Held only after the store has the id, so a failed record leaves the earlier hold in place.
    // There is one hold: recording another id takes it from the first, which Update may then send.
    m_held = successionId;
    return true;
}

void TakeOverCompletion::confirm(std::uint32_t successionId) {
    m_store.forget(successionId);
    if (m_held == successionId) {
        m_held.reset();
    }
}

void TakeOverCompletion::forget(std::uint32_t successionId) {
    confirm(successionId);
}

// The store is left alone, so the id is now open to Update after 60 frames. An id that is not held
// changes nothing.
void TakeOverCompletion::release(std::uint32_t successionId) {
    if (m_held == successionId) {
        Sys::Printf(Sys::kLogErrorT, "TakeOverCompletion: take-over %u is left to be completed\n", successionId);
        m_held.reset();
        m_niWaitFrames = kFirstFrames;
    }
}

void TakeOverCompletion::finishCall() {
    // Held here, since forgetting the call lets the slot go of it.
    const std::shared_ptr<Sys::Net::PendingCall<pb::SucceedCarResponse>> held = m_call.GetCall();
    const Sys::Net::PendingCall<pb::SucceedCarResponse>& call = *held;
    const pb::SucceedCarResponse& response = call.GetResponse();
    const std::uint32_t id = m_uiSent;
    m_call.Forget();
    // Without an answer the outcome is unknown, so the id stays stored and is sent again later.
    if (call.GetController().Failed() || !response.has_error()) {
        Sys::Printf(Sys::kLogErrorT, "TakeOverCompletion: SucceedCar %u got no answer (%s)\n", id,
                    call.GetController().ErrorText().c_str());
        return;
    }
    if (response.error() == pb::ERR_SUCCESS) {
        Sys::Printf(Sys::kLogInfoT, "TakeOverCompletion: take-over %u completed, car %u\n", id, response.car_id());
        m_store.forget(id);
    } else if (IsFinalRefusal(response.error())) {
        Sys::Printf(Sys::kLogErrorT, "TakeOverCompletion: the server refuses take-over %u (%d); it is dropped\n", id,
                    static_cast<int>(response.error()));
        m_store.forget(id);
    } else {
        Sys::Printf(Sys::kLogErrorT, "TakeOverCompletion: SucceedCar %u answered %d\n", id,
                    static_cast<int>(response.error()));
    }
}

bool TakeOverCompletion::Update() {
    if (m_call.IsOut()) {
        return true;
    }
    if (m_call.IsDone()) {
        finishCall();
        m_niWaitFrames = kRetryFrames;
        // The next recorded one need not wait for the one that was answered.
        if (const auto ids = m_store.pending(); ids && !ids->empty() && ids->front() != m_uiSent) {
            m_niWaitFrames = 0;
        }
    }
    if (m_niWaitFrames > 0) {
        --m_niWaitFrames;
        return true;
    }
    const std::optional<std::vector<std::uint32_t>> ids = m_store.pending();
    // No value means that the store could not be read, unlike an empty list; both are tried again
    // after kRetryFrames.
    if (!ids) {
        m_niWaitFrames = kRetryFrames;
        return true;
    }
    for (const std::uint32_t id : *ids) {
        if (id == m_held) {
            continue;
        }
        Sys::Printf(Sys::kLogInfoT, "TakeOverCompletion: SucceedCar %u\n", id);
        pb::SucceedCarRequest request;
        makeSucceedCarRequest(request, id);
        // finishCall takes the id from here to know which stored entry the answer settles, so it
        // has to be set along with the call.
        m_uiSent = id;
        Sys::Net::SendToServer(m_call.Begin(), &pb::Rpc::succeed_car, request);
        return true;
    }
    // Reached when nothing is stored or the sole stored id is held by a page.
    m_niWaitFrames = kRetryFrames;
    return true;
}

}  // namespace tlayout
