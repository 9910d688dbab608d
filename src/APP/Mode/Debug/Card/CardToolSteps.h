// What the card tools of the developer program share: the touch of the player's IC card, the login that loads the
// player, and the terminal result that ends the player's use of the terminal on the server. Main thread only.
#pragma once

#include <string>

#include "APP/Terminal/Framework/IcCardWrapper.h"
#include "APP/Terminal/Framework/RequestHolders.h"

namespace Mode {

/// A touch wait of 300 frames.
inline constexpr int kCardToolTouchSeconds = 5;

/// How a step of the touch came out.
enum class TouchOutcome {
    Waiting,  ///< Still going on.
    Failed,   ///< The text says why.
    Done,     ///< Started, or a card was read.
};

struct TouchStep {
    TouchOutcome outcome;
    const char* text;  ///< The status text, or null while waiting.
};

TouchStep StartTouch(tlayout::CICCard& card);
TouchStep PollTouch(tlayout::CICCard& card);

/// A request counts as a success only when it went through whole and the server reports no error.
bool IsSuccess(const tlayout::ResResult& result);

void SendLoadUser(tlayout::RPCCtrlRes<tlayout::pb::LoadUserResponse>& holder, const tlayout::CICCard& card);
/// For the player of `loadUser`, with no car order, no taken-over car and no team campaign.
void SendSaveTerminalResult(tlayout::RPCCtrlRes<tlayout::pb::SaveTerminalResultResponse>& holder,
                            const tlayout::pb::LoadUserResponse& loadUser);

/// Cancels a touch wait that is running: once, as a tool that is left does.
void CancelTouch(tlayout::CICCard& card);

}  // namespace Mode
