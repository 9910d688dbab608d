// Sees every take-over of a previous title's card through to the game server once the card may have been written.
// The communication page records the take-over here before it writes the card, completes it itself with SucceedCar
// and confirms it; what a power cut, a failed answer or a stopped page leaves unconfirmed stays in the terminal's
// store, and this sends SucceedCar for it once a while, from the next start-up on, until the server has made the car.
// The server makes a prepared car only once, however often it is asked. Main thread.
#pragma once

#include <cstdint>
#include <optional>

#include "APP/Network/Core/PendingCall.h"
#include "APP/Network/Store/TakeOverStore.h"
#include "APP/System/Frame/UpdateManager.h"
#include "APP/System/Protobuf/service.pb.h"

namespace tlayout {

class TakeOverCompletion final : public Sys::Utility::UpdateInterface {
public:
    /// Frames between two attempts at one take-over, and before the first after a start.
    static constexpr int kRetryFrames = 600;
    static constexpr int kFirstFrames = 60;

    static TakeOverCompletion& Get();
    /// Opens the store and starts the work of every frame; once is enough.
    static void Start();

    /// Before the card is written: the page completes this take-over itself while it holds it. False when it could
    /// not be recorded, and then the card must not be written.
    bool record(std::uint32_t successionId);
    /// The server has made its car.
    void confirm(std::uint32_t successionId);
    /// The card was not written after all: nothing is owed.
    void forget(std::uint32_t successionId);
    /// The page has let go of it without an answer: it is sent from here from now on.
    void release(std::uint32_t successionId);

    /// One frame: at most one SucceedCar out at a time, for the oldest recorded take-over that no page holds.
    bool Update() override;

    /// What tests look into.
    bool isSending() const { return m_call.IsOut(); }

private:
    void finishCall();

    Sys::TakeOverStore m_store;
    bool m_bStarted = false;
    std::optional<std::uint32_t> m_held;  ///< The take-over that a page is completing.
    std::uint32_t m_uiSent = 0;           ///< Of the call that is out.
    int m_niWaitFrames = kFirstFrames;
    Sys::Net::CallSlot<k529::protobuf::SucceedCarResponse> m_call;
};

}  // namespace tlayout
