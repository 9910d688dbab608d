// The requests that change the server, and how the communication page learns what the server did with one whose
// answer was lost on the way or arrived garbled: the server may well have applied it, so the player is told nothing
// before a lookup has shown whether it did. Main thread only.
//
//     if (isAnswerLost(result) && check != nullptr) { ask step 0; ...once its holder is done: judge step 0 }
#pragma once

#include <cstdint>

namespace tlayout {

class CLocalShared;
class RPCCtrlResBase;

/// What a lookup found.
enum class LostAnswerFinding {
    Applied,     ///< The server did what the request asked; where the page reads the answer, the lookup stands in.
    NotApplied,  ///< It did not, or it cannot say: the request is told as failed.
    AskMore,     ///< The next lookup step decides.
};

/// What a lookup keeps between its steps.
struct LostAnswerLookup {
    int step = 0;
    std::uint32_t lotteriesBefore = 0;  ///< The player's lotteries as last known, before a lottery's save.
};

/// One request that changes the server.
struct LostAnswerCheck {
    std::uint16_t request;  ///< Its request number, as the communication page waits for it.
    /// Sends the lookup's step `lookup.step` and returns the holder that it waits on.
    RPCCtrlResBase& (*ask)(CLocalShared& shared, LostAnswerLookup& lookup);
    /// Reads that step's answer once its holder is done.
    LostAnswerFinding (*judge)(CLocalShared& shared, const LostAnswerLookup& lookup);
};

/// The check of `request`, or null for a request that changes nothing, or whose failure is told as it is.
const LostAnswerCheck* findLostAnswerCheck(std::uint16_t request);

}  // namespace tlayout
